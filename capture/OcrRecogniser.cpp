/*
 * Wraps one TessBaseAPI. Start checks and loads the languages; Recognise may then be called once
 * per picture and returns false until Start has succeeded. Recognise resets the page and runs the
 * recognition, then ReadLines walks the results word by word, opening a TOcrLine at each text line
 * and keeping only the words that pass the confidence floor.
 */
#include "capture/OcrRecogniser.h"

#include "capture/OcrLanguages.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

// Tesseract's parallel loops run on libgomp; none may become active, so that a worker uses
// one core.
extern "C" void omp_set_max_active_levels(int levels);

namespace {

// Words Tesseract is this unsure of are mostly specks and noise read as letters.
constexpr float kMinConfidence = 20;

// Takes ownership of the text Tesseract returns and frees it with delete[]; null gives an empty
// string.
std::string TakeText(char *text)
{
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

} // namespace

COcrRecogniser::COcrRecogniser() = default;
COcrRecogniser::~COcrRecogniser()
{
    // m_api is null when Start was never called or its Init failed.
    if (m_api)
        m_api->End();
}

std::string COcrRecogniser::Start(const std::string &languages)
{
    // The files are checked before Init, so a missing language yields the message naming its
    // package.
    const std::string missing = MissingOcrLanguages(languages);
    if (!missing.empty())
        return missing;
    // One page is recognised by one thread: the batch runs one worker per core.
    omp_set_max_active_levels(0);
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    if (m_api->Init(OcrDataFolder().c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        // Dropping the API on failure leaves the recogniser unstarted, so Recognise returns false.
        m_api.reset();
        return "the recognition languages '" + languages + "' could not be loaded";
    }
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
    m_api->SetVariable("debug_file", "/dev/null");
    return std::string();
}

bool COcrRecogniser::Recognise(Pix *gray, TOcrPage &page)
{
    // Reset first, so a false return leaves no lines; when Recognize itself fails, the size is
    // already set.
    page = TOcrPage();
    if (!m_api || !gray)
        return false;
    page.m_width = static_cast<int>(pixGetWidth(gray));
    page.m_height = static_cast<int>(pixGetHeight(gray));
    m_api->SetImage(gray);
    if (m_api->Recognize(nullptr) != 0)
        return false;
    ReadLines(page);
    // Clearing drops the picture and the results before the next call.
    m_api->Clear();
    return true;
}

void COcrRecogniser::ReadLines(TOcrPage &page)
{
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD))
        return;
    double confidenceSum = 0;
    do {
        // The empty check opens a line for the first kept word even when no line start is
        // reported.
        if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || page.m_lines.empty()) {
            TOcrLine line;
            int x1, y1, x2, y2;
            if (it->Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2))
                line.m_baseline = (y1 + y2) / 2;
            float height = 0, descenders = 0, ascenders = 0;
            it->RowAttributes(&height, &descenders, &ascenders);
            line.m_size = height - descenders;
            line.m_startsParagraph = it->IsAtBeginningOf(tesseract::RIL_PARA);
            page.m_lines.push_back(line);
        }
        TOcrWord word;
        word.m_text = TakeText(it->GetUTF8Text(tesseract::RIL_WORD));
        word.m_confidence = it->Confidence(tesseract::RIL_WORD);
        int top, bottom;
        // Empty words, words under the confidence floor and words without a box are skipped and
        // count neither in m_words nor in the mean; their line stays open with fewer words, and
        // AddRecognisedText skips a line left with none.
        if (word.m_text.empty() || word.m_confidence < kMinConfidence || !it->BoundingBox(tesseract::RIL_WORD, &word.m_left, &top, &word.m_right, &bottom))
            continue;
        confidenceSum += word.m_confidence;
        ++page.m_words;
        page.m_lines.back().m_words.push_back(word);
    } while (it->Next(tesseract::RIL_WORD));
    // Words at 80 and 60 give a mean of 70; with no words the confidence stays 0.
    if (page.m_words > 0)
        page.m_confidence = confidenceSum / page.m_words;
}
