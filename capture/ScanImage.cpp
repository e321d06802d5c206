/*
 * Renders a page into an 8-bit Leptonica picture with Poppler's Splash device, and StraightenScan
 * then turns it upright by quarter turns and removes its skew. TPix owns each picture and frees it
 * with pixDestroy, so a picture is freed when its TPix is replaced or goes out of scope.
 */
#include "capture/ScanImage.h"

#include <algorithm>
#include <cmath>

#include <leptonica/allheaders.h>

#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <splash/SplashBitmap.h>

void SPixDeleter::operator()(Pix *pix) const
{
    pixDestroy(&pix);
}

TPix RenderPageGray(PDFDoc *doc, int page, double dpi)
{
    const double inches = doc->getPageCropWidth(page) * doc->getPageCropHeight(page) / (72.0 * 72.0);
    // The crop area in square inches; the negated test also rejects NaN.
    if (!(inches > 0))
        return TPix();
    // A4 (595 by 842 points) is about 96.6 square inches, and sqrt(36e6 / 96.6) ≈ 610 leaves 600
    // dpi as it is; a page of twice that area drops to about 431 dpi.
    dpi = std::min(dpi, std::sqrt(kMaxScanPixels / inches));
    SplashColor white = { 0xff, 0xff, 0xff };
    SplashOutputDev device(splashModeMono8, 4, false, white);
    device.startDoc(doc);
    doc->displayPage(&device, page, dpi, dpi, 0, false, true, false);
    SplashBitmap *bitmap = device.getBitmap();
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
        return TPix();
    const int width = bitmap->getWidth(), height = bitmap->getHeight();
    TPix gray(pixCreate(width, height, 8));
    if (!gray)
        return TPix();
    pixSetResolution(gray.get(), static_cast<int>(dpi + 0.5), static_cast<int>(dpi + 0.5));
    const unsigned char *row = bitmap->getDataPtr();
    l_uint32 *line = pixGetData(gray.get());
    const int wordsPerLine = pixGetWpl(gray.get());
    // The copy goes row by row because Splash's row size and Leptonica's words per line are
    // separate strides.
    for (int y = 0; y < height; ++y, row += bitmap->getRowSize(), line += wordsPerLine)
        for (int x = 0; x < width; ++x)
            SET_DATA_BYTE(line, x, row[x]);
    return gray;
}

namespace {

// Quarter turns, clockwise, that bring the text upright; 0 when the text gives no clear answer.
int UprightTurn(Pix *gray)
{
    TPix binary(pixConvertTo1(gray, 128));
    if (!binary)
        return 0;
    l_int32 rotation = 0;
    TPix turned(pixOrientCorrect(binary.get(), 0.0f, 0.0f, nullptr, nullptr, &rotation, 0));
    // Only the rotation is used; the turned picture is freed here.
    return rotation / 90;
}

} // namespace

TPix StraightenScan(TPix gray, int *rotation, float *skew)
{
    // A page whose orientation cannot be told is normal here, not worth a line of the log.
    setMsgSeverity(L_SEVERITY_ERROR);
    *rotation = 0;
    *skew = 0;
    if (const int quarters = UprightTurn(gray.get())) {
        // When the turn fails, the picture stays as it was and *rotation stays 0.
        if (TPix turned { pixRotateOrth(gray.get(), quarters) }) {
            gray = std::move(turned);
            *rotation = quarters * 90;
        }
    }
    l_float32 angle = 0, confidence = 0;
    TPix straight(pixDeskewGeneral(gray.get(), 0, 10.0f, 0.0f, 0, 0, &angle, &confidence));
    // The deskewed picture is returned only when a non-zero angle was found; otherwise the upright
    // one is.
    if (straight && angle != 0) {
        *skew = angle;
        return straight;
    }
    return gray;
}
