/*
 * Converts between EOcrMode values and their names; ParseOcrMode tries each mode against
 * OcrModeName, so the names are spelled once.
 */
#include "capture/OcrSettings.h"

bool ParseOcrMode(const std::string &text, EOcrMode &mode)
{
    for (EOcrMode candidate : { eOcrAuto, eOcrAlways, eOcrNever }) {
        if (text == OcrModeName(candidate)) {
            mode = candidate;
            return true;
        }
    }
    return false;
}

const char *OcrModeName(EOcrMode mode)
{
    switch (mode) {
    case eOcrAlways:
        return "always";
    case eOcrNever:
        return "never";
    default:
        return "auto";
    }
}
