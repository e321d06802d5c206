#pragma once
// What the engine keeps beside the document objects, in one place: shape numbers run on across
// the pages of a document, a rotated box is placed against the box written before it (also
// across pages), and the switches and the font map's folder are set by each conversion. Every
// document starts its shapes and boxes afresh, so a document converts the same whether it is
// the first of its process or not.

#include "platform/Rect.h"

#include <cstdint>
#include <string>

// The first shape number of a process.
constexpr int32_t kFirstShapeId = 2028;

// The last rotated text box written.
struct TTextBoxState
{
    int32_t m_angle = 0; // 0: no box written yet
    CRect m_box;
    int32_t m_initialTop = 0;
    int32_t m_initialLeft = 0;
    int32_t m_shapeCount = 0;
};

struct TEngineState
{
    int32_t m_lastShapeId = kFirstShapeId - 1;
    // Pictures are left out / ruled tables stay text and drawings.
    bool m_noPictures = false;
    bool m_noTables = false;
    TTextBoxState m_textBox;
    // The settings key whose value names the font map's folder, and that folder once read.
    std::string m_fontMapKey;
    std::string m_fontMapFolder;
    // Picture records alive; a reset leaves the count alone, as it frees none of them.
    int32_t m_liveImages = 0;
};

TEngineState &EngineState();
// What a document derives from the ones before it (shape numbers, the last rotated box),
// back to how the first document of a process starts; called as each document starts.
void ResetDocumentState();
// Back to the state the process started with.
void ResetEngineState();
