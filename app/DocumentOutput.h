#pragma once
// The last step of every file: its complete document, still under a working name in the
// output folder, becomes the output under its final name. The conversion writes RTF and .docx
// itself; .doc and .odt (and .docx when asked to go through the office) are made by the office
// from the RTF. The office serves all files of the run. When the office cannot make the
// document the RTF is kept, and the file does not count as converted.

#include "pipeline/Rtf2Doc.h"
#include "platform/StopFlag.h"

#include <string>
#include <vector>

class CDocumentOutput
{
public:
    // format: "rtf", "doc", "docx" or "odt"; `viaOffice` makes .docx through the office too.
    CDocumentOutput(const std::string &format, bool overwrite, bool viaOffice = false);

    // The format the conversion itself writes for this output: "docx" or "rtf".
    const std::string &WrittenFormat() const { return m_written; }
    // outDir/base and the format's extension.
    std::string FinalPath(const std::string &outDir, const std::string &base) const;
    // Empty when the final file may be written, else the reason.
    std::string CheckTarget(const std::string &finalPath) const;
    // Takes over `rtfWork` (the written format's file), which is renamed or removed in every case. Empty on success, with
    // the final path in `written`; else the reason, naming the kept RTF when there is one.
    // `notice` receives lines to show before the file's own line (the office is missing).
    std::string Deliver(const std::string &rtfWork, const std::string &outDir, const std::string &base,
                        std::string &written, std::string &notice);
    // One name per converted file, in order: the base name, a dot and the format.
    const std::vector<std::string> &Finished() const { return m_finished; }
    double OfficeStartSeconds() const { return m_rtf2doc.OfficeStartSeconds(); }
    // Once `stop` is raised, a document the office did not finish is no reason to keep the
    // RTF: the file was stopped, and nothing of it stays.
    void StopWith(const CStopFlag *stop) { m_stop = stop; }

private:
    std::string MakeDocument(const std::string &rtfWork, const std::string &finalPath, std::string &notice);
    std::string KeepRtf(const std::string &rtfWork, const std::string &outDir, const std::string &base) const;

    std::string m_format;
    std::string m_written;
    EWordFormat m_wordFormat = kWordDoc;
    bool m_overwrite;
    CRtf2Doc m_rtf2doc;
    std::vector<std::string> m_finished;
    const CStopFlag *m_stop = nullptr;
};
