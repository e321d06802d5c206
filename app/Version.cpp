/*
 * Returns the version text the build defines as ORVANE_VERSION.
 */
#include "app/Version.h"

const char *OrvaneVersion()
{
    return ORVANE_VERSION;
}
