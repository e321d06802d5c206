#include "engine/RtfShpObject.h"

namespace {

int32_t g_lastShapeId = 2027;
bool g_noPictures = false;

} // namespace

int32_t NextShapeId()
{
    return ++g_lastShapeId;
}

void SetNoPictures(bool noPictures)
{
    g_noPictures = noPictures;
}

bool NoPictures()
{
    return g_noPictures;
}
