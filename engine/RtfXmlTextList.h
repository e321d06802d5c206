#pragma once
// Every list of the page's text items; the lists refer to items that the page's
// collector owns, so destroying a list leaves the items alive.

#include "engine/OwningList.h"
#include "engine/SafeList.h"

class CRtfXmlText;

class DebugRtfXmlTextList : public TSafeList<CRtfXmlText>
{
};

// The exception: a list that owns its items (the collector's, and the pieces of a line head).
using COwnedRtfXmlTextList = TOwningList<CRtfXmlText, DebugRtfXmlTextList>;
