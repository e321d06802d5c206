/*
 * Reads and updates the shape counter and the no-pictures switch held in the engine's shared
 * state.
 */
#include "engine/RtfShpObject.h"

#include "engine/EngineState.h"

int32_t NextShapeId()
{
    return ++EngineState().m_lastShapeId;
}

int32_t StackingOf(int32_t shapeId)
{
    return shapeId - kFirstShapeId + 1;
}

void SetNoPictures(bool noPictures)
{
    EngineState().m_noPictures = noPictures;
}

bool NoPictures()
{
    return EngineState().m_noPictures;
}
