#include "engine/RtfXmlText.h"
