#pragma once
// The two ways graphic records enter the page's list: the PostScript pass of a page calls them
// once per painting operation, in drawing order.

#include "engine/RtfShpObject.h"

#include <cstdint>
#include <string>

// Appends a picture record to `records` (matrix "[a b c d e f]", fill-colour line, clip
// fragment).
void AddPicture(CRtfShpObjectArray &records, const std::string &matrixText, const std::string &imageText,
                const std::string &clipText, int32_t objectNumber, int32_t imageNumber);
// Appends a line drawing record; the width is kept truncated.
void AddLineDrawing(CRtfShpObjectArray &records, const std::string &pathText, double lineWidth, int32_t objectNumber,
                    int32_t drawingNumber);
