#pragma once
// Link markers of the run text turned into RTF: hyperlink fields, or only their display text.

#include <string>

// Replaces each complete "<#dsAnchor#" T "~dsAnchor#>" D "</~dsAnchor#>" by a HYPERLINK field
// to T (with `prefix` removed from its start) showing D; D alone when T comes out empty.
std::string ApplyHyperlinks(const std::string &fragment, const std::string &prefix);
// The same walk keeping only the display texts.
std::string StripHyperlinks(const std::string &fragment);
