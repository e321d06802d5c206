#pragma once
// The default flowing layout's page: the sections and columns of the flowing analysis written
// as paragraphs that reflow, placed by space before them, on a page whose margins are the
// bounds of its text.

#include "engine/DocumentModel.h"

#include <vector>

class CRtfPage;

// Sets the page's margins to the bounds of its text; the bottom margin keeps half of the
// room below the last line, so that a line set a little taller than on the page stays on it.
// Leaves them as read when the page has no text.
void SetContentMargins(CRtfPage &page);
// Appends the page's sections (their blocks and columns; the page setup is left to the
// caller). Ruled tables before a section of several columns get a section of their own.
void AddReflowSections(CRtfPage &page, std::vector<TDocSection> &sections);
