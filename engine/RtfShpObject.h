#pragma once
// Base of the page's graphic records (pictures and line drawings). The records live in the
// driver's per-page list and are handed to the engine after the page's text is converted.

#include <cstdint>
#include <memory>
#include <vector>

// Kinds of graphic records.
constexpr int32_t kShapePicture = 1;
constexpr int32_t kShapeLine = 2;

class CRtfShpObject
{
public:
    virtual ~CRtfShpObject() = default;
};

using CRtfShpObjectArray = std::vector<std::unique_ptr<CRtfShpObject>>;

// The identifier of the next shape of the document: pictures and drawings share one counter,
// starting at 2028.
int32_t NextShapeId();
// The stacking number (\shpz) of the shape with that identifier: shapes are written in the
// order the PDF draws them, so the numbers increase through the whole document and a later
// drawing is never hidden behind an earlier picture from another page.
int32_t StackingOf(int32_t shapeId);

// When set, the engine writes no picture shapes (the conversion request's choice).
void SetNoPictures(bool noPictures);
bool NoPictures();
