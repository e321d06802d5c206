/*
 * Builds picture and line drawing records from the texts of a page's painting operations and
 * appends them to the page's record list.
 */
#include "pipeline/GraphicsRecords.h"

#include "engine/RtfImage.h"
#include "engine/RtfLine.h"

#include <memory>

void AddPicture(CRtfShpObjectArray &records, const std::string &matrixText, const std::string &imageText,
                const std::string &clipText, int32_t objectNumber, int32_t imageNumber)
{
    auto image = std::make_unique<CRtfImage>();
    image->m_matrixText = matrixText;
    image->m_imageText = imageText;
    image->m_clipText = clipText;
    image->m_objectNumber = objectNumber;
    image->m_imageNumber = imageNumber;
    records.push_back(std::move(image));
}

void AddLineDrawing(CRtfShpObjectArray &records, const std::string &pathText, double lineWidth, int32_t objectNumber,
                    int32_t drawingNumber)
{
    auto line = std::make_unique<CRtfLine>();
    line->m_pathText = pathText;
    // The cast truncates toward zero: a width of 1.9 is kept as 1, and 0.5 as 0.
    line->m_lineWidth = static_cast<int32_t>(lineWidth);
    line->m_objectNumber = objectNumber;
    line->m_drawingNumber = drawingNumber;
    records.push_back(std::move(line));
}
