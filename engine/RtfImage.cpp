#include "engine/RtfImage.h"
