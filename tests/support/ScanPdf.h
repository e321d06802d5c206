// Scanned PDFs made from PDFs the tests write: every page rendered by Ghostscript into a grey
// picture, turned or skewed as a careless scan would be, and wrapped as an image-only PDF
// (one JPEG per page, the page the picture's size). Word F1 to score recognised text.
#pragma once

#include <string>
#include <vector>

struct TScanPage
{
    double m_skewDegrees = 0; // counter-clockwise
    int m_quarterTurns = 0;   // clockwise
    // Blurred and dimmed, as a photograph of the page.
    bool m_photographed = false;
};

// pages[i] says how page i+1 is scanned; pages past the list are scanned straight. Empty on
// success, else what failed.
std::string MakeScanPdf(const std::string &pdf, const std::string &scanPdf, const std::string &workDir,
                        const std::vector<TScanPage> &pages, int dpi = 300);

// Content of left-aligned paragraphs in 11 point /F1, wrapped at `chars` letters, the first
// baseline at (left, top); the text as the font encodes it.
std::string ParagraphColumn(const std::vector<std::string> &paragraphs, double left, double top, size_t chars);

// F1 of the words of `got` against those of `expected`, as bags of words (NormalizedWords).
double WordF1(const std::string &expected, const std::string &got);
