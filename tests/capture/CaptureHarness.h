// Runs the capture device over a PDF the way the conversion driver does, in a private folder.
#pragma once

#include <string>
#include <vector>

class CPageRecognition;

struct SCaptureInfo
{
    const char *m_author = "";
    const char *m_keywords = "";
    const char *m_subject = "";
    const char *m_date = "";
    // Recognises the pages without usable text when set.
    CPageRecognition *m_recognition = nullptr;
};

// Creates the core's global settings once, with the capture run's text encoding.
void EnsureGlobalParams();

// Writes the PDF bytes to "<stem>.pdf", displays every page into the device and returns the
// XML it wrote ("" when the document or the XML file could not be opened).
std::string CaptureXml(const std::string &pdfBytes, const std::string &stem = "doc", const SCaptureInfo &info = SCaptureInfo());

std::vector<std::string> SplitLines(const std::string &text);
// The lines of page n (from its start line to "</page>"), empty when there is no such page.
std::vector<std::string> PageLines(const std::string &xml, int page);
// Only the "<text", data and "</text>" lines of page n, three per element.
std::vector<std::string> TextLines(const std::string &xml, int page);
// Value of name="value" in a line, "" when absent.
std::string Attribute(const std::string &line, const std::string &name);
// What follows the data element of a data line: the element's text.
std::string DataText(const std::string &dataLine);
