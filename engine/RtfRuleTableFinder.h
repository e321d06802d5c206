#pragma once
// Tables ruled by horizontal lines only, the usual style of papers: a top rule, a rule under
// the header and a bottom rule of one width. Columns come from the gaps that the text of every
// body row leaves, rows from the text lines between the rules.

#include "engine/RtfTableModel.h"
#include "engine/RtfTableRules.h"

#include <memory>
#include <vector>

class CRtfXmlText;

// Rules that no vertical rule meets, and the page's text pieces (not owned).
std::vector<std::unique_ptr<CRtfTable>> FindRuleTables(std::vector<TTableRule> rules,
                                                       const std::vector<CRtfXmlText *> &pieces);
