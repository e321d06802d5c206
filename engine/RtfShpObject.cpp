#include "engine/RtfShpObject.h"

namespace {

constexpr int32_t kFirstShapeId = 2028;
int32_t g_lastShapeId = kFirstShapeId - 1;
bool g_noPictures = false;

} // namespace

int32_t NextShapeId()
{
    return ++g_lastShapeId;
}

void ResetShapeIds()
{
    g_lastShapeId = kFirstShapeId - 1;
}

int32_t StackingOf(int32_t shapeId)
{
    return shapeId - kFirstShapeId + 1;
}

void SetNoPictures(bool noPictures)
{
    g_noPictures = noPictures;
}

bool NoPictures()
{
    return g_noPictures;
}
