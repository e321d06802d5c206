/*
 * Holds the single process-wide engine state and resets it per document, or wholly while keeping
 * the live picture count.
 */
#include "engine/EngineState.h"

namespace {

TEngineState g_engineState;

} // namespace

TEngineState &EngineState()
{
    return g_engineState;
}

void ResetDocumentState()
{
    g_engineState.m_lastShapeId = kFirstShapeId - 1;
    g_engineState.m_textBox = TTextBoxState();
}

void ResetEngineState()
{
    const int32_t liveImages = g_engineState.m_liveImages;
    g_engineState = TEngineState();
    g_engineState.m_liveImages = liveImages;
}
