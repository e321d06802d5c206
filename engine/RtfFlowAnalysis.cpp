// The page-level steps of the flowing analysis: the ordered item list and the fallback section.
#include "engine/RtfFlowingText.h"
