/*
 * Turns each undecoded picture of a page into a raster file. It pairs the picture, in record
 * order, with the next picture found in the page's PostScript and runs Ghostscript on a small job
 * cut out around it. FilterPage drives the loop, and FindNextPicture leaves the shared stream m_ps
 * on the picture's first dictionary line. WriteJob then copies that picture's lines behind the
 * prologue while noting /Width and /Height, and WriteFinalJob adds the page size, orientation and
 * placement chosen by LayoutFor. RunGhostscript renders the final job, StorePicture copies the
 * placement into the record, and ResetPicture clears the per-picture fields before the next one.
 */
#include "pipeline/PsImageFilter.h"

#include "engine/RtfFormat.h"
#include "engine/RtfImage.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the prologue's document setup and opens page 1 with a default line and colour state and a
// saved graphics state; its %%PageOrientation line is where WriteFinalJob puts the page's
// orientation commands.
const char kPageSetup[] = "\n%%EndSetup\n%%Page: 1 1\n%%BeginPageSetup\n%%PageOrientation: Portrait\n"
                          "pdfStartPage\n%%EndPageSetup\n[] 0 d\n0 i\n0 j\n0 J\n10 M\n1 w\n0 g\n0 G\nq\n";
// Supplies the %-EOD- mark that CopyPictureLines stops at without copying, then Q restores the
// state kPageSetup saved, and the rest ends the page and the document.
const char kTrailer[] = "\n%-EOD-\nQ\n[1 0 0 1 0 0] Tm\n0 0 Td\n300.75 466.5 Td\n0 g\n0 Tc\n-0.1875 Tw\n"
                        "/F10_0 9.75 Tf\nshowpage\n%%PageTrailer\npdfEndPage\n%%Trailer\nend\n"
                        "%%DocumentSuppliedResources:\n%%EOF";
// A picture is recognised when the line after its matrix contains one of these; on a line holding
// several, the first in this order becomes m_keyword.
const char *const kColourKeywords[] = {"/DeviceRGB", "/CIEBasedABC", "/DeviceGray", "/DeviceBasedA",
                                       "/CIEBasedDEF", "/CIEBasedDEFG", "/DeviceCMYK", "/ImageType"};

// Up to six blank-separated numbers of "[a b c d e f]" (brackets and what follows them ignored).
int ParseMatrix(const std::string &text, float m[6])
{
    const size_t open = text.find('[');
    const size_t close = text.find(']', open == std::string::npos ? 0 : open);
    const size_t from = open == std::string::npos ? 0 : open + 1;
    // Without a ']' the rest of the text is read. For example, "[1 0 0 -1 5 7] cm" gives 1, 0, 0,
    // -1, 5, 7 and returns 6. Entries past the count returned keep whatever they held.
    std::istringstream numbers(text.substr(from, close == std::string::npos ? std::string::npos : close - from));
    int count = 0;
    std::string token;
    while (count < 6 && numbers >> token)
        m[count++] = std::strtof(token.c_str(), nullptr);
    return count;
}

bool LooksLikeMatrixLine(const std::string &line)
{
    const size_t open = line.find('[');
    const size_t close = open == std::string::npos ? open : line.find(']', open);
    // True for any '[' followed by ']' and then "cm" anywhere later on the line; how many numbers
    // the brackets hold is not checked here.
    return close != std::string::npos && line.find("cm", close) != std::string::npos;
}

bool IsMatrixLine(const std::string &line)
{
    if (!LooksLikeMatrixLine(line))
        return false;
    const size_t open = line.find('[');
    std::istringstream tokens(line.substr(open + 1, line.find(']', open) - open - 1));
    int count = 0;
    std::string token;
    while (tokens >> token)
        ++count;
    // Exactly six tokens between the brackets, so "[1 0 0 1 0 0] cm" qualifies, while "[] 0 d" or
    // a five-entry array does not.
    return count == 6;
}

// Neither upright nor a quarter turn: the picture cannot be given as a box.
bool IsSkewed(const float a[6])
{
    const float scale = std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]) + std::fabs(a[3]);
    // The threshold scales with the matrix, so rounding noise in a large matrix is not taken as a
    // turn; an all-zero matrix gives a zero threshold and is not skewed.
    const float tiny = scale * 1e-6f;
    auto nonzero = [tiny](float v) { return std::fabs(v) > tiny; };
    // Skewed only when both an off-diagonal and a diagonal entry are nonzero: [2 0 0 3] and [0 -2
    // 3 0] pass, while [1 0.5 0 1] is skewed.
    return (nonzero(a[1]) || nonzero(a[2])) && (nonzero(a[0]) || nonzero(a[3]));
}

std::string Extension(const std::string &device)
{
    static const char *const kTable[][2] = {{"bmp16m", "bmp"}, {"png16m", "png"}, {"tiff24nc", "tiff"},
                                            {"pcx24b", "pcx"}, {"pbm", "pbm"}, {"pnm", "pnm"}, {"ppm", "ppm"}};
    for (const auto &entry : kTable)
        if (device == entry[0])
            return entry[1];
    // Any device not in the table gets the "jpeg" extension.
    return "jpeg";
}

// Where and how one picture lands on its job's page.
struct TJobLayout
{
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    std::string m_orientation;
    std::string m_placement;
};

// An upright picture on a page turned by `rotation`.
TJobLayout UprightLayout(int rotation, float w, float h)
{
    TJobLayout layout;
    // On a quarter-turned page the picture's width runs up the page, so the page takes the
    // picture's height as its width.
    const bool across = rotation == 90 || rotation == 270;
    layout.m_pageWidth = static_cast<int>(std::ceil(across ? h : w));
    layout.m_pageHeight = static_cast<int>(std::ceil(across ? w : h));
    switch (rotation) {
    case 90:
        // Maps the unit image square to x in [0, h] and y in [0, w]; with w = 640 and h = 480 the
        // page is 480 by 640 and the call reads "[0 -640 480 0 0 640] cm".
        layout.m_placement = Format("[0 -%g %g 0 0 %g] cm\n", w, h, w);
        break;
    case 180:
        // Flips the picture vertically within the page, while m_orientation turns the whole page
        // half a turn within its own bounds.
        layout.m_placement = Format("[%g 0 0 -%g 0 %g] cm\n", w, h, h);
        layout.m_orientation = Format("[-1 0 0 -1 %g %g] concat\n", w, h);
        break;
    case 270:
        layout.m_placement = Format("[0 %g -%g 0 %g 0] cm\n", w, h, h);
        break;
    default:
        // Rotation 0, and any value other than 90, 180 or 270, stretches the unit square straight
        // over a w by h page.
        layout.m_placement = Format("[%g 0 0 %g 0 0] cm\n", w, h);
        break;
    }
    return layout;
}

TJobLayout OtherLayout(int rotation, float w, float h)
{
    // Page size and orientation stay those of the upright layout; only the quarter-turn placements
    // change, to matrices with a negative determinant, i.e. mirrored ones.
    TJobLayout layout = UprightLayout(rotation, w, h);
    if (rotation == 90)
        layout.m_placement = Format("[0 -%g -%g 0 %g %g] cm\n", w, h, h, w);
    else if (rotation == 270)
        layout.m_placement = Format("[0 %g %g 0 0 0] cm\n", w, h);
    return layout;
}

// Quarter-turned pictures are laid out as the upright picture turned by the page and by
// their own quarter turn together, so the raster shows them as the page does.
TJobLayout LayoutFor(int32_t orientation, int rotation, float w, float h)
{
    switch (orientation) {
    case kOrientUpright:
        return UprightLayout(rotation, w, h);
    case kOrientTurnedRight:
        // For example, a turned-right picture on a page with rotation 270 gets (270 + 90) % 360 =
        // 0, the plain upright layout.
        return UprightLayout((rotation + 90) % 360, w, h);
    case kOrientTurnedLeft:
        return UprightLayout((rotation + 270) % 360, w, h);
    case kOrientTransposed: {
        TJobLayout layout;
        layout.m_pageWidth = static_cast<int>(std::ceil(w));
        layout.m_pageHeight = static_cast<int>(std::ceil(h));
        layout.m_placement = Format("[0 -%g %g 0 0 %g] cm\n", w, h, w);
        // The page keeps the picture's own size, and PostScript turns the coordinates a quarter
        // turn, then shifts them by the width truncated to whole units.
        layout.m_orientation = Format("90 rotate\n 0 -%d translate\n", static_cast<int>(w));
        return layout;
    }
    default:
        // kOrientOther and any unknown class come here.
        return OtherLayout(rotation, w, h);
    }
}

// Ghostscript reads '%' in an output name as a page-number format.
std::string GhostscriptOutputName(const std::string &path)
{
    std::string name;
    for (char c : path) {
        name += c;
        // For example, "a%b.png" becomes "a%%b.png", which Ghostscript reads as a literal '%'.
        if (c == '%')
            name += '%';
    }
    return name;
}

// A path Ghostscript cannot take for an option.
std::string PlainPath(const std::string &path)
{
    // For example, "-x.ps" becomes "./-x.ps" so it cannot be read as a switch; absolute paths are
    // kept as they are.
    return !path.empty() && path[0] == '/' ? path : "./" + path;
}

// The first error line Ghostscript wrote, else what the process runner says of the run.
std::string GhostscriptError(const std::string &logPath, const std::string &otherwise)
{
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line))
        if (line.find("Error:") != std::string::npos)
            return "Ghostscript: " + line.substr(line.find("Error:") + 7);
    // Used when the log cannot be opened or holds no such line.
    return otherwise;
}

} // namespace

std::string GhostscriptProgram()
{
    return FindProgram(GhostscriptName());
}

int32_t OrientationClass(const float c[6])
{
    // Classes go by the sign pattern of the linear part: [0 -w h 0] is turned right, [0 w -h 0]
    // turned left, [0 w h 0] transposed, and [w 0 0 h] upright; a flipped [w 0 0 -h] falls to
    // kOrientOther. The two turned tests do not look at c[3].
    if (c[0] == 0 && c[1] < 0 && c[2] > 0)
        return kOrientTurnedRight;
    if (c[0] == 0 && c[1] > 0 && c[2] < 0)
        return kOrientTurnedLeft;
    if (c[0] == 0 && c[1] > 0 && c[2] > 0 && c[3] == 0)
        return kOrientTransposed;
    if (c[0] > 0 && c[1] == 0 && c[2] == 0 && c[3] > 0)
        return kOrientUpright;
    return kOrientOther;
}

CPsImageFilter::CPsImageFilter(CConvertPara &para, TPdfRun &run, const CRtfShpObjectArray &records, int32_t rotation,
                               const std::string &prologuePath)
    : m_para(para), m_run(run), m_records(records), m_rotation(rotation), m_prologuePath(prologuePath)
{
}

bool CPsImageFilter::ReadLine(std::string &line)
{
    // The start of each line is remembered so that PutBack can return the stream to the line just
    // read.
    m_lineStart = m_ps.tellg();
    if (!std::getline(m_ps, line))
        return false;
    // CRLF files lose the '\r', so comparisons such as line == "<<" hold for them too.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void CPsImageFilter::PutBack()
{
    // State flags are cleared first so the seek is not refused after a read has failed.
    m_ps.clear();
    m_ps.seekg(m_lineStart);
}

bool CPsImageFilter::FindNextPicture()
{
    std::string line;
    while (ReadLine(line)) {
        if (!IsMatrixLine(line))
            continue;
        const std::string matrixLine = line;
        if (!ReadLine(line))
            return false;
        // After the matrix line, up to three short lines (seven characters or fewer, other than
        // "<<") are passed over to reach the picture's dictionary.
        for (int skipped = 0; line.size() <= 7 && line != "<<" && skipped < 3; ++skipped)
            if (!ReadLine(line))
                return false;
        // A "<<" line opens the dictionary; the keyword is looked for on the line after it.
        if (line == "<<" && !ReadLine(line))
            return false;
        if (LooksLikeMatrixLine(line)) {
            // A second matrix line means the first drew no picture; the line is put back so the
            // outer loop examines it as the new candidate.
            PutBack();
            continue;
        }
        for (const char *keyword : kColourKeywords)
            if (line.find(keyword) != std::string::npos) {
                m_matrixLine = matrixLine;
                m_keyword = keyword;
                // The stream now stands just after this line, where CopyPictureLines carries on.
                m_firstLine = line;
                return true;
            }
    }
    return false;
}

int32_t CPsImageFilter::FilterPage(const std::string &psPath, int32_t page, const std::string &device)
{
    if (CRtfImage::LiveCount() == 0)
        return 0;
    m_ps.open(psPath, std::ios::binary);
    if (!m_ps)
        return 0;
    const size_t dot = psPath.rfind('.');
    const std::string stem = dot == std::string::npos || dot < psPath.rfind('/') ? psPath : psPath.substr(0, dot);
    m_page = page;
    // The pictures-only run collects files under the output folder, named after the PDF and the
    // page; other runs put the job files beside the page's PostScript.
    m_outputFolder = m_para.m_mode == eRunPicturesOnly ? m_para.OutDir() + "/" + PdfBaseName(m_para.m_pdfPath) + "-" + std::to_string(page)
                                        : stem + "-" + std::to_string(page);
    // An existing folder is used as it is.
    mkdir(m_outputFolder.c_str(), 0700);
    int32_t result = 0;
    int32_t rendered = 0;
    for (const std::unique_ptr<CRtfShpObject> &record : m_records) {
        if (m_para.m_stop.Raised())
            break;
        CRtfImage *image = dynamic_cast<CRtfImage *>(record.get());
        if (!image)
            continue;
        // m_counter grows for every picture record, across calls as well, so each picture's job,
        // log and raster names differ.
        ++m_counter;
        if (image->IsDecoded()) {
            // A decoded picture takes no picture from the PostScript, so the search stays in step
            // with the undecoded records only.
            KeepDecodedPicture(*image);
            continue;
        }
        // Only undecoded pictures count toward kMaxPicturesPerPage; the 101st and later are left
        // out, and the PostScript is not searched for them.
        if (++rendered > kMaxPicturesPerPage) {
            LeaveOutBeyondBound(page);
            continue;
        }
        // Pairing is by order: the nth undecoded record gets the nth picture found in the
        // PostScript.
        if (!FindNextPicture()) {
            ReportLoss(page, "the picture was not found in the page's PostScript");
            continue;
        }
        // The record's own matrix, not the PostScript's, decides skewing and later gives the
        // stored position.
        ParseMatrix(image->m_matrixText, m_recordMatrix);
        if (IsSkewed(m_recordMatrix)) {
            ReportLoss(page, "the picture is drawn at an angle");
            // The page's result records the skew, but the loop goes on with the remaining
            // pictures.
            result = kFilterSkewed;
            ResetPicture();
            continue;
        }
        const std::string picturePath = RenderPicture(*image, device);
        // When m_noPictures is set, a picture whose job could not be written is not reported.
        if (!picturePath.empty())
            StorePicture(*image, page, picturePath);
        else if (!m_para.m_noPictures)
            ReportLoss(page, m_failure);
        ResetPicture();
    }
    return result;
}

// Past the bound every further picture counts as left out, with one message for the page.
void CPsImageFilter::LeaveOutBeyondBound(int32_t page)
{
    // For example, with 103 undecoded pictures the 101st sends the one message, and the 102nd and
    // 103rd only raise m_picturesLeftOut.
    if (m_boundReported == page) {
        ++m_run.m_picturesLeftOut;
        return;
    }
    m_boundReported = page;
    m_run.PictureLeftOut(m_para, page,
                         Format("page %d: more than %d pictures need Ghostscript: the others are left out", page,
                                kMaxPicturesPerPage));
}

void CPsImageFilter::ReportLoss(int32_t page, const std::string &reason)
{
    m_run.PictureLeftOut(m_para, page, Format("page %d: a picture could not be converted: %s", page, reason.c_str()));
}

// Only the graphics-only run keeps picture files; a decoded picture is written as it is.
void CPsImageFilter::KeepDecodedPicture(const CRtfImage &image) const
{
    if (m_para.m_mode != eRunPicturesOnly)
        return;
    // Named by the same counter as rendered pictures, with the extension chosen by the blip's
    // kind.
    const std::string path = m_outputFolder + "/imagefile" + std::to_string(m_counter) + (image.m_blipIsJpeg ? ".jpeg" : ".png");
    std::ofstream(path, std::ios::binary).write(image.m_blip.data(), static_cast<std::streamsize>(image.m_blip.size()));
}

void CPsImageFilter::StorePicture(CRtfImage &image, int32_t page, const std::string &picturePath) const
{
    // In the pictures-only run the file only stays in the output folder; other runs point the
    // record at it.
    if (m_para.m_mode != eRunPicturesOnly)
        image.SetFile(picturePath);
    image.m_a = m_recordMatrix[0];
    image.m_b = m_recordMatrix[1];
    image.m_c = m_recordMatrix[2];
    image.m_d = m_recordMatrix[3];
    image.m_pageNumber = page;
    // The orientation class comes from the PostScript placement that WriteFinalJob parsed, not
    // from the record's matrix.
    image.m_orientation = OrientationClass(m_placement);
    image.m_rotation = m_rotation;
    // On an unrotated page, a record whose first entry is negative keeps the position it had.
    if (m_rotation != 0 || m_recordMatrix[0] >= 0) {
        image.m_x = m_recordMatrix[4];
        image.m_y = m_recordMatrix[5];
    }
}

void CPsImageFilter::ResetPicture()
{
    // WriteFinalJob refuses zero sizes, so a picture without /Width or /Height fails instead of
    // taking the previous picture's size.
    m_width = m_height = 0;
    for (int i = 0; i < 6; ++i)
        m_recordMatrix[i] = m_placement[i] = 0;
    m_matrixLine.clear();
    m_keyword.clear();
    m_firstLine.clear();
}

bool CPsImageFilter::RunGhostscript(const std::string &device, const std::string &finalPath,
                                    const std::string &target)
{
    const std::string program = GhostscriptProgram();
    if (program.empty()) {
        m_failure = "Ghostscript (" + GhostscriptName() + ") was not found";
        return false;
    }
    // Ghostscript's standard output and error both go to one log per picture, which is searched
    // for an error line and then removed.
    const std::string log = m_outputFolder + "/job" + std::to_string(m_counter) + ".log";
    TProcessOptions options;
    options.m_stdoutPath = log;
    options.m_stderrPath = log;
    const TProcessResult result =
        RunProcess({program, "-sDEVICE=" + device, "-dBATCH", "-dNOPROMPT", "-dNOPAUSE",
                    "-sOutputFile=" + GhostscriptOutputName(PlainPath(target)), "-q", PlainPath(finalPath)},
                   options);
    struct stat st;
    // Success needs a clean exit and a non-empty output file; a run that exits cleanly but writes
    // nothing still fails.
    const bool written = result.Succeeded() && stat(target.c_str(), &st) == 0 && st.st_size > 0;
    if (!written)
        m_failure = GhostscriptError(log, DescribeFailure(result, "Ghostscript"));
    unlink(log.c_str());
    return written;
}

// The picture file, or empty when the picture could not be rendered. A picture Ghostscript
// could not write leaves no file behind.
std::string CPsImageFilter::RenderPicture(const CRtfImage &image, const std::string &device)
{
    const std::string number = std::to_string(m_counter);
    const std::string jobPath = m_outputFolder + "/newfile" + number + ".ps";
    const std::string finalPath = m_outputFolder + "/finalfile" + number + ".ps";
    std::string target = m_outputFolder + "/imagefile" + number + "." + Extension(device);
    // Set first so that a failed WriteJob or WriteFinalJob leaves this reason; RunGhostscript
    // replaces it with its own.
    m_failure = "the picture's PostScript could not be cut out";
    // WriteFinalJob runs only after WriteJob succeeded, since it needs the width and height that
    // WriteJob's copying found.
    bool rendered = WriteJob(jobPath, image.m_imageText) && WriteFinalJob(jobPath, finalPath);
    if (rendered) {
        m_para.OnMessage(Format("Processing #%d page...(Filtering image #%d)", m_page, m_counter).c_str());
        // With m_noPictures, Ghostscript is not run and the target path is still returned.
        if (!m_para.m_noPictures && !RunGhostscript(device, finalPath, target)) {
            unlink(target.c_str());
            rendered = false;
        }
    }
    // Both job files are removed whatever happened; only the raster file is kept.
    unlink(finalPath.c_str());
    unlink(jobPath.c_str());
    return rendered ? target : std::string();
}

bool CPsImageFilter::WriteJob(const std::string &jobPath, const std::string &imageText)
{
    // The job starts as a copy of the prologue and is made readable only by its owner.
    if (!CopyFileTo(m_prologuePath, jobPath))
        return false;
    chmod(jobPath.c_str(), 0600);
    std::ofstream job(jobPath, std::ios::binary | std::ios::app);
    // %%ImageMatrixTag1 marks where WriteFinalJob puts the placement matrix.
    job << kPageSetup << imageText << "%%ImageMatrixTag1\n";
    // The "<<" that FindNextPicture may have read past before a /ImageType line is written back,
    // so the dictionary opens again.
    if (m_keyword == "/ImageType")
        job << "<<\n";
    CopyPictureLines(job);
    job << kTrailer;
    job.close();
    // Reports a failure to write or close the job file.
    return !job.fail();
}

// The picture's own lines, from its first dictionary line up to its end-of-data mark, with its
// size noted and its image matrix turned upright when the picture is drawn flipped.
void CPsImageFilter::CopyPictureLines(std::ofstream &job)
{
    // Starts from the line FindNextPicture already read, then reads on from m_ps.
    std::string line = m_firstLine;
    do {
        // Stopping here leaves m_ps just past the mark, so the next search starts after this
        // picture; without a mark, the copy runs to the end of the file.
        if (line.find("%-EOD-") != std::string::npos)
            break;
        size_t at;
        // The number after the key is the size, e.g. "/Width 640" gives 640.
        if ((at = line.find("/Width")) != std::string::npos)
            m_width = std::strtof(line.c_str() + at + 6, nullptr);
        else if ((at = line.find("/Height")) != std::string::npos)
            m_height = std::strtof(line.c_str() + at + 7, nullptr);
        else if ((at = line.find("/ImageMatrix")) != std::string::npos && m_recordMatrix[3] < 0) {
            float n[6] = {};
            ParseMatrix(line.substr(at + 12), n);
            line = Format("/ImageMatrix [%d %d %d %d %d %d]", static_cast<int>(n[0]), static_cast<int>(n[1]),
                          static_cast<int>(n[2]), std::abs(static_cast<int>(n[3])), static_cast<int>(n[4]), 0);
        }
        job << line << "\n";
    } while (ReadLine(line));
}

bool CPsImageFilter::WriteFinalJob(const std::string &jobPath, const std::string &finalPath)
{
    // The placement is the "[...] cm" line that came before the picture in the page's PostScript.
    ParseMatrix(m_matrixLine, m_placement);
    if (m_width <= 0 || m_height <= 0)
        return false;
    // For example, placement [0 -640 480 0 0 640] is turned right; on an unrotated page with
    // /Width 640 and /Height 480 it gets UprightLayout(90, ...), a 480 by 640 page.
    const TJobLayout layout = LayoutFor(OrientationClass(m_placement), m_rotation, m_width, m_height);
    std::ifstream job(jobPath, std::ios::binary);
    std::ofstream final(finalPath, std::ios::binary | std::ios::trunc);
    std::string line;
    while (std::getline(job, line)) {
        // Each tag line is kept, since it is a PostScript comment, and the layout text is written
        // just before it.
        if (line.find("%%PageSizeTag") != std::string::npos)
            final << layout.m_pageWidth << ' ' << layout.m_pageHeight << " false pdfSetup\n";
        else if (line.find("%%PageOrientation:") != std::string::npos)
            final << layout.m_orientation;
        else if (line.find("%%ImageMatrixTag1") != std::string::npos)
            final << layout.m_placement;
        final << line << "\n";
    }
    final.close();
    // The whole job must have been read, and the final file written without error.
    return job.eof() && !final.fail();
}
