/*
 * Gives the output folder without its one trailing slash, keeping a lone "/" as it is.
 */
#include "pipeline/ConvertPara.h"

std::string CConvertPara::OutDir() const
{
    if (m_outDir.size() > 1 && m_outDir.back() == '/')
        return m_outDir.substr(0, m_outDir.size() - 1);
    return m_outDir;
}
