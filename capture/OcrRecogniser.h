// Text recognition of one grey page picture with Tesseract, in process: lines of words with
// their boxes, baselines and sizes in the picture's pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

struct TOcrWord
{
    std::string m_text; // UTF-8
    int m_left = 0;
    int m_right = 0;
    float m_confidence = 0; // 0..100
};

struct TOcrLine
{
    std::vector<TOcrWord> m_words;
    int m_baseline = 0;
    // The size of the line's letters in pixels (ascender to descender).
    float m_size = 0;
    // The line opens a paragraph as Tesseract sees it.
    bool m_startsParagraph = false;
};

struct TOcrPage
{
    int m_width = 0;
    int m_height = 0;
    std::vector<TOcrLine> m_lines;
    int m_words = 0;
    // Mean confidence of the words, 0..100; 0 without words.
    double m_confidence = 0;
};

class COcrRecogniser
{
public:
    COcrRecogniser();
    ~COcrRecogniser();
    COcrRecogniser(const COcrRecogniser &) = delete;
    COcrRecogniser &operator=(const COcrRecogniser &) = delete;

    // Loads the languages ("deu+eng"); empty on success, else the reason.
    std::string Start(const std::string &languages);
    // The picture's text; false when Tesseract could not read it.
    bool Recognise(Pix *gray, TOcrPage &page);

private:
    void ReadLines(TOcrPage &page);

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};
