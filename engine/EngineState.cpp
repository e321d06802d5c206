#include "engine/EngineState.h"

namespace {

TEngineState g_engineState;

} // namespace

TEngineState &EngineState()
{
    return g_engineState;
}

void ResetEngineState()
{
    const int32_t liveImages = g_engineState.m_liveImages;
    g_engineState = TEngineState();
    g_engineState.m_liveImages = liveImages;
}
