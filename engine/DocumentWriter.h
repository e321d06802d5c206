#pragma once
// What a writer of the document model does: it turns the model into one file, page by page,
// as the conversion fills it. The RTF writer (CRtfModelWriter) is one; a new format is a new
// class of this interface (docs/document-model.md).

#include "engine/DocumentModel.h"

#include <string>

class CDocumentWriter
{
public:
    virtual ~CDocumentWriter() = default;

    // Starts the file with the document's tables as far as they are known; false on a failed
    // write.
    virtual bool Begin(const TDocument &document) = 0;
    // Writes one page of the document.
    virtual bool WritePage(const TDocument &document, const TDocPage &page) = 0;
    // Ends the file; the tables may have grown since Begin. The file is complete under its
    // final name only when this returns true.
    virtual bool Finish(const TDocument &document) = 0;
    // errno of the first failed write, 0 while none.
    virtual int Error() const = 0;
    // Pictures the file holds so far.
    virtual int PicturesWritten() const = 0;
};
