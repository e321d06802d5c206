/*
 * Gives a finished working file its final name in the output folder. The file is renamed directly
 * when the conversion already wrote the wanted format; otherwise the office makes the document
 * from the RTF. On success the final path is passed back and the name is added to the finished
 * list. On failure the working files are removed, or the RTF is kept and named in the reason.
 */
#include "app/DocumentOutput.h"

#include "platform/PartFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

CDocumentOutput::CDocumentOutput(const std::string &format, bool overwrite, bool viaOffice)
    : m_format(format), m_written(format == "docx" && !viaOffice ? "docx" : "rtf"), m_overwrite(overwrite)
{
    WordFormatOf(format, m_wordFormat);
}

std::string CDocumentOutput::FinalPath(const std::string &outDir, const std::string &base) const
{
    return outDir + "/" + base + "." + m_format;
}

std::string CDocumentOutput::CheckTarget(const std::string &finalPath) const
{
    if (!m_overwrite && access(finalPath.c_str(), F_OK) == 0)
        return "'" + finalPath + "' exists and was not replaced (use -y to overwrite)";
    return std::string();
}

std::string CDocumentOutput::Deliver(const std::string &rtfWork, const std::string &outDir, const std::string &base,
                                     std::string &written, std::string &notice)
{
    const std::string finalPath = FinalPath(outDir, base);
    std::string error;
    if (m_format == m_written) {
        // If the rename fails, the working file is removed, so nothing of the file stays.
        if (!CommitPartFile(rtfWork, finalPath, m_overwrite)) {
            error = "cannot name the " + std::string(m_format == "rtf" ? "RTF" : "document") + " '" + finalPath +
                    "': " + std::strerror(errno);
            unlink(rtfWork.c_str());
            return error;
        }
    } else {
        error = MakeDocument(rtfWork, finalPath, notice);
        // When the office fails after stop was raised, the working RTF and any notice are dropped
        // and the file counts as stopped.
        if (!error.empty() && m_stop && m_stop->Raised()) {
            unlink(rtfWork.c_str());
            notice.clear();
            return "not converted: stopped";
        }
        if (!error.empty())
            return error + "; the RTF is kept as " + KeepRtf(rtfWork, outDir, base);
        unlink(rtfWork.c_str());
    }
    written = finalPath;
    m_finished.push_back(base + "." + m_format);
    return std::string();
}

std::string CDocumentOutput::MakeDocument(const std::string &rtfWork, const std::string &finalPath,
                                          std::string &notice)
{
    // The document is made under a reserved working name and gets the final name only when it is
    // complete.
    const std::string docWork = ReservePartFile(finalPath);
    if (docWork.empty())
        return std::string("cannot write the document: ") + std::strerror(errno);
    std::string error;
    if (!m_rtf2doc.SaveRtfAsDoc(rtfWork.c_str(), docWork.c_str(), m_wordFormat)) {
        error = m_rtf2doc.LastError();
        // When the office itself is missing, its message becomes the notice shown before the
        // file's line, and the reason stays short.
        if (m_rtf2doc.OfficeMissing()) {
            notice = error;
            error = "no ." + m_format + " file was made";
        }
    } else if (!CommitPartFile(docWork, finalPath, m_overwrite)) {
        error = "cannot name the document '" + finalPath + "': " + std::strerror(errno);
    }
    if (!error.empty())
        unlink(docWork.c_str());
    return error;
}

// Under its own name when that is free (or may be replaced), else under its working name.
std::string CDocumentOutput::KeepRtf(const std::string &rtfWork, const std::string &outDir,
                                     const std::string &base) const
{
    const std::string rtfPath = outDir + "/" + base + ".rtf";
    // If the RTF cannot take its own name, it stays under its working name, and that name is
    // reported.
    return CommitPartFile(rtfWork, rtfPath, m_overwrite) ? rtfPath : rtfWork;
}
