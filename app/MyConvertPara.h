#pragma once
// The front ends' request: the pipeline's request plus the application's settings, with the
// reports forwarded to whatever window or terminal shows them.

#include "pipeline/ConvertPara.h"

#include <cstdint>
#include <string>

// Receives the reports of a run; a window or a terminal implements it.
class CConvertObserver
{
public:
    virtual ~CConvertObserver() = default;
    virtual void ShowProgress(int32_t percent) = 0;
    virtual void ShowStatus(const std::string &text) = 0;
    // A report as the run makes it; the fonts are told once the file is done.
    virtual void ShowReport(const TRunReport &report)
    {
        if (report.m_kind != TRunReport::eFontSubstituted)
            ShowStatus(report.m_text);
    }
};

class MyConvertPara : public CConvertPara
{
public:
    void OnProgress(int32_t percent) override;
    void OnMessage(const char *text) override;
    void OnOutputFile(const std::string &source, const std::string &output) override;
    void OnReport(const TRunReport &report) override;

    // The application's settings and selections; the pipeline reads none of them.
    std::string m_docFormat = "rtf";
    std::string m_autoOpen;
    std::string m_logFolder;
    std::string m_layout;
    std::string m_imageFilter;
    std::string m_tables;
    // The Settings window's recognition choices (m_ocr is the request's own).
    std::string m_ocrChoice;
    std::string m_ocrLanguageChoice;
    std::string m_pageSelection;
    std::string m_sourceFolder;
    std::string m_outputFolder;
    int32_t m_wordOutput = 0;
    // Set while a tab of the desktop program converts; each tab refuses to start while the
    // other one runs.
    int32_t m_pdfConverting = 0;
    int32_t m_officeConverting = 0;

    // Null until a front end attaches itself.
    CConvertObserver *m_pMainDlg = nullptr;
};
