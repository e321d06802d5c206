// What a word processor makes of the engine's shapes, read back by LibreOffice.

#include "EngineGraphicsRun.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "tests/support/OfficeRoundTrip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{

// A 1 x 1 grey JPEG.
const char kTinyJpeg[] =
    "FFD8FFE000104A46494600010101004800480000FFDB004300100B0C0E0C0A100E0D0E1211101318281A181616183123251D283A333D"
    "3C3933383740485C4E404457453738506D51575F626768673E4D71797064785C656763FFC0000B080001000101011100FFC4001F0000"
    "010501010101010100000000000000000102030405060708090A0BFFC400B5100002010303020403050504040000017D010203000411"
    "05122131410613516107227114328191A1082342B1C11552D1F02433627282090A161718191A25262728292A3435363738393A434445"
    "464748494A535455565758595A636465666768696A737475767778797A838485868788898A92939495969798999AA2A3A4A5A6A7A8A9"
    "AAB2B3B4B5B6B7B8B9BAC2C3C4C5C6C7C8C9CAD2D3D4D5D6D7D8D9DAE1E2E3E4E5E6E7E8E9EAF1F2F3F4F5F6F7F8F9FAFFDA00080101"
    "00003F004AFFD9";

// Turns each pair of hex digits into one byte; a trailing odd digit is skipped because the loop
// needs i + 1 < size, and std::stoi throws std::invalid_argument on a pair that starts with no hex
// digit.
std::string Bytes(const std::string &hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What a word processor makes of the shapes: LibreOffice reads the RTF with a drawn line and an
// embedded picture, and its own document holds a drawing and a picture frame.
TEST_F(EngineGraphicsRun, WordProcessorOpensTheDrawingAndThePicture)
{
    // The picture file is written beside the RTF output, which is also where the LibreOffice run
    // below writes its document.
    const std::string jpeg = m_run.RtfPath() + ".jpeg";
    std::ofstream(jpeg, std::ios::binary) << Bytes(kTinyJpeg);
    CRtfShpObjectArray graphics;
    auto line = std::make_unique<CRtfLine>();
    // A 1.5 matrix, a solid dash, width 2, black fill and red stroke colour, then one horizontal
    // segment stroked.
    line->m_pathText = "[1.5 0 0 1.5 0 0] cm\n[] 0 d\n2 w\n0 g\n1 0 0 RG\n72 400 m\n500 400 l\nS\n";
    graphics.push_back(std::move(line));
    auto picture = std::make_unique<CRtfImage>();
    ASSERT_EQ(picture->SetFile(jpeg), 1);
    picture->m_orientation = 5;
    picture->m_x = 150, picture->m_y = 300;
    picture->m_a = 300, picture->m_d = 150;
    graphics.push_back(std::move(picture));
    const std::string rtf = Convert(kLayoutFrames, graphics);
    // The picture must be embedded after \jpegblip as the same hex text as kTinyJpeg, closed by a
    // brace.
    ASSERT_NE(rtf.find("\\jpegblip\n" + std::string(kTinyJpeg) + "}"), std::string::npos);

    // Everything before the last slash; with no slash, rfind gives npos and substr keeps the whole
    // path.
    const std::string folder = m_run.RtfPath().substr(0, m_run.RtfPath().rfind('/'));
    // An empty result means no flat ODF text document came back, which the next assertion reports.
    const std::string document = ConvertWithLibreOffice(m_run.RtfPath(), "fodt", folder);
    ASSERT_FALSE(document.empty()) << "LibreOffice could not read the RTF";
    const std::string xml = ReadFile(document);
    // The stroked line must return as a custom shape and the picture as an image, and the page
    // text must survive beside them.
    EXPECT_NE(xml.find("<draw:custom-shape"), std::string::npos) << "no drawing";
    EXPECT_NE(xml.find("<draw:image"), std::string::npos) << "no picture";
    EXPECT_NE(xml.find("Hello"), std::string::npos);
}

} // namespace
