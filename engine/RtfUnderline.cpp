// Thin lines under text taken as the text's underline.
#include "engine/RtfXmlText.h"
