#pragma once
// The document model of the engine's document and of its current page: what every layout's
// page analysis found, handed to a writer (CDocumentWriter).

#include "engine/DocumentModel.h"

#include <cstdint>

class CRtfDocument;
class CRtfPage;

// The document's fonts, colours, information and link prefix.
TDocument DocumentModelHead(const CRtfDocument &document);

// The current page in the document's layout. `firstInFile`: no page was written to the file
// before; position bits 1 = first page of the range, 2 = last page. Takes shape identifiers
// for the objects that have none yet, in the order the page writes them.
TDocPage PageModel(CRtfDocument &document, CRtfPage &page, bool firstInFile, uint8_t position);
