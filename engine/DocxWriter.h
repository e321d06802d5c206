#pragma once
// The Word (.docx) writer of the document model: WordprocessingML written by the program
// itself, page by page into the body, and the package (styles, fonts, settings, properties,
// pictures, relationships) put together and written in one checked write when it finishes.
// Nothing appears at the path before Finish; the caller gives the file its final name.

#include "engine/DocumentWriter.h"
#include "engine/DocxDrawing.h"
#include "engine/DocxParts.h"
#include "engine/XmlStream.h"
#include "engine/ZipPackage.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CDocxWriter : public CDocumentWriter
{
public:
    explicit CDocxWriter(const std::string &path);

    bool Begin(const TDocument &document) override;
    bool WritePage(const TDocument &document, const TDocPage &page) override;
    bool Finish(const TDocument &document) override;
    int Error() const override { return m_error; }
    // What failed when Finish returned false.
    const std::string &ErrorText() const { return m_errorText; }
    int PicturesWritten() const override { return m_drawing.PicturesWritten(); }
    int PicturesLeftOut() const { return m_drawing.PicturesLeftOut(); }

private:
    void WriteSection(const TDocument &document, const TDocSection &section, const std::vector<TDocBlock> *after,
                      bool endsBody);
    void WriteBlock(const TDocument &document, const TDocBlock &block, const std::string *sectionEnd,
                    bool columnBreak);
    void WriteParagraph(const TDocument &document, const TDocParagraph &paragraph, const std::string *sectionEnd,
                        bool columnBreak);
    void WriteParagraphProperties(const TDocParagraph &paragraph, const std::string *sectionEnd);
    void WriteInlines(const TDocument &document, const std::vector<TDocInline> &content);
    void WriteRuns(const TDocument &document, const std::vector<TDocRun> &runs);
    void WriteRun(const TDocument &document, const TDocRun &run);
    void WriteRunProperties(const TDocument &document, const TDocCharFormat &format);
    void WriteTable(const TDocument &document, const TDocTable &table);
    void WriteCell(const TDocument &document, const TDocCell &cell, int span, int32_t width, const char *verticalMerge);
    void WritePendingObjects();
    std::string SectionProperties(const TDocSection &section) const;
    std::string StyleId(const std::string &name);
    std::string HyperlinkRelation(const std::string &target);
    std::vector<TDocxFont> Fonts(const TDocument &document) const;
    std::string Styles(const TDocument &document) const;

    std::string m_path;
    CZipPackage m_package;
    CDocxRelations m_relations;
    CDocxDrawing m_drawing;
    CXmlStream m_body;
    // Objects anchored to the page or between blocks, written with the next paragraph.
    std::vector<const TDocObject *> m_pending;
    std::map<std::string, std::string> m_links;
    // Paragraph styles used: name to id.
    std::map<std::string, std::string> m_styles;
    std::string m_lastSection;
    bool m_lastSectionOpen = false;
    int m_error = 0;
    std::string m_errorText;
};

// The colour's hex value for WordprocessingML, "auto" for an index the table lacks.
std::string DocxColor(const TDocument &document, int32_t index);
// The face of a font number, empty when the table lacks it.
std::string DocxFace(const TDocument &document, int32_t number);
