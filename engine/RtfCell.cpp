#include "engine/RtfCell.h"
