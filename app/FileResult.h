#pragma once
// What became of one input file of orvane-pdf2word: the facts a script reads from --report.
// The child run that converts a file hands its share of them (pages, pictures) to the batch
// as a small record of "key=value" lines, values escaped, in a file of its private folder.

#include "pipeline/RunReport.h"

#include <string>
#include <vector>

struct TFileResult
{
    std::string m_input;
    bool m_converted = false;
    // Not converted because its output was there already (--skip-existing); no failure.
    bool m_skipped = false;
    std::string m_reason; // why not, when not converted
    std::string m_output; // the written file, when converted
    int m_pages = 0;      // pages of the PDF; 0 when it could not be read
    int m_picturesKept = 0;
    int m_picturesLeftOut = 0;
    // The PDF's names of the fonts written as the closest common face.
    std::vector<std::string> m_fontsSubstituted;
    // The run's other reports: pictures left out, notices.
    TRunReports m_reports;
    double m_seconds = 0;
    long m_peakMemoryKb = 0;
};

// The child's record of pages and pictures, and its reading; a line that is not understood
// is skipped, so the record can grow.
std::string ResultRecord(const TFileResult &result);
void ReadResultRecord(const std::string &record, TFileResult &result);

// The run's reports into the result: the fonts as names, the others as they are.
void TakeReports(const TRunReports &reports, TFileResult &result);
// The warning about the fonts substituted, once per file; empty when there were none.
std::string FontWarning(const TFileResult &result);
// What the front ends show of a file's reports, one line each: the reports in order, then
// the font warning.
std::vector<std::string> WarningLines(const TFileResult &result);

// The report: a JSON array of one object per file, in the order given.
std::string ReportJson(const std::vector<TFileResult> &results);

// Writes `text` to `path` under its final name only when complete ("-": standard output).
// Empty on success, else the reason.
std::string WriteReport(const std::string &path, const std::string &text);
// Empty when WriteReport can write at `path` (its folder takes a new file, and it is no
// folder), else the reason; checked before a batch, so a bad path costs no conversions.
std::string CheckReportPath(const std::string &path);
