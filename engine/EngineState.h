#pragma once
// What the engine keeps for the whole process rather than for one document, in one place:
// shape numbers run on across the documents of a process, a rotated box is placed against the
// box written before it (also across pages), and the switches and the font map's folder are
// set once per run. One reset brings all of it back to how the process starts.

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
// Back to the state the process started with.
void ResetEngineState();
