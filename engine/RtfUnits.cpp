#include "engine/RtfUnits.h"

#include <cmath>
#include <limits>

namespace
{

// 20 twips per point over 1.5 XML units per point: 40 twips per 3 units, multiplied before
// dividing so that whole points come out whole.
const double kTwipsPerThreeUnits = 40.0;

} // namespace

int32_t ToTwips(int32_t value)
{
    return ToTwips(static_cast<double>(value));
}

int32_t ToTwips(double value)
{
    const double twips = std::trunc(value * kTwipsPerThreeUnits / 3.0);
    // Out-of-range values only come from broken input; pin them instead of overflowing.
    if (!(twips > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (twips > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(twips);
}
