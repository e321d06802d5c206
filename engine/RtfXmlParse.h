#pragma once
// Reads the intermediate XML for the engine, line by line: the fonts of the whole file, the
// document information, then one page at a time in increasing page order.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CRtfDocument;
class CRtfXmlText;
struct RtfDocInfo;

class CRtfXmlParse
{
public:
    explicit CRtfXmlParse(const std::string &path);
    virtual ~CRtfXmlParse();
    CRtfXmlParse(const CRtfXmlParse &) = delete;
    CRtfXmlParse &operator=(const CRtfXmlParse &) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    const std::string &Path() const { return m_path; }

    // Registers every fontspec of the file with the document: 1 when the root end line was
    // reached, 0 otherwise (a truncated file).
    int32_t ReadFontSpecs(CRtfDocument *document);
    void GetDocInfo(CRtfDocument *document) const;
    // Reads page `number` into the document's current page.
    int32_t ReadPage(CRtfDocument *document, int32_t number);

private:
    bool ReadLine(std::string &line);
    void UnreadLine();
    void ReadHeader();
    int32_t ReadText(CRtfDocument *document, const std::string &textLine);

    std::FILE *m_file = nullptr;
    std::string m_path;
    std::unique_ptr<RtfDocInfo> m_info;
    long m_lineStart = 0;
    int32_t m_pageNumber = 0;
};
