#include "engine/RtfLine.h"
