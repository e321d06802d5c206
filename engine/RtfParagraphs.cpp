#include "engine/RtfParagraphs.h"
