// Rows of a page: taking, ordering and gluing the items that stand side by side.
#include "engine/RtfPage.h"
