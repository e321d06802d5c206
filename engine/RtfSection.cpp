#include "engine/RtfSection.h"

CRtfSection::~CRtfSection()
{
    for (auto pos = m_columns.GetHeadPosition(); pos;)
        delete m_columns.GetNext(pos);
}
