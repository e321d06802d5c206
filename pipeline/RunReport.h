#pragma once
// What a conversion could not do as asked, said once where it happens and carried to every
// front end as it is: the command line prints it after the file's name, the desktop shows it
// on the file's row, the batch's child run hands it to its parent.

#include <cstdint>
#include <string>
#include <vector>

struct TRunReport
{
    enum EKind
    {
        ePictureLeftOut, // one picture of a page, or the pictures of a page past the bound
        ePicturesSummary, // the run's count of pictures left out
        eFontSubstituted, // m_text is the PDF's name of the font
        eNotice,          // anything else worth a line (the kept XML could not be written)
        ePageRecognised,  // the page's text was recognised; m_text is the words' mean confidence
        ePageRefused,     // a page past what a page may cost: the reason the file failed
        eXmlNotKept,      // the --keep-xml copy failed: the file fails, its document written
    };
    EKind m_kind = eNotice;
    // The page it concerns; 0 for the whole document.
    int32_t m_page = 0;
    // The line shown after the file's name.
    std::string m_text;
};

using TRunReports = std::vector<TRunReport>;
