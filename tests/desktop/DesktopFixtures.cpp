/*
 * Writes the small input files that the desktop tests open: PDFs built through CTestPdf with
 * Helvetica as F1, and an RTF letter written with QFile. Each writer returns the path it was
 * given. Contents reads a file back whole, giving an empty array when it cannot open it.
 */
#include "DesktopFixtures.h"

#include "tests/support/TestPdf.h"

#include <QFile>

#include <string>

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteTextPdf(const QString &path, int pages, const QString &line)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= pages; ++page)
        pdf.AddPage(612, 792, "BT /F1 14 Tf 72 700 Td (" + line.arg(page).toStdString() + ") Tj ET");
    pdf.Save(path.toStdString());
    return path;
}

QString WritePicturePdf(const QString &path)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    std::string pixels;
    for (int i = 0; i < 4 * 4; ++i)
        pixels += std::string{char(0x20 * (i % 8)), char(0x80), char(0xF0)};
    pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                   pixels);
    // The cm matrix scales the unit-square image to 100 pt a side, with its corner at (300, 300).
    pdf.AddPage(612, 792, "BT /F1 14 Tf 72 700 Td (A page with a picture) Tj ET q 100 0 0 100 300 300 cm /Im1 Do Q");
    pdf.Save(path.toStdString());
    return path;
}

QString WriteTablePdf(const QString &path)
{
    const int rows = 4, columns = 3;
    const double left = 72, top = 680, width = 140, height = 24;
    std::string content = "BT /F1 12 Tf 72 720 Td (Prices of the season) Tj ET\n0.8 w\n";
    // Five horizontal rules at y 680, 656, 632, 608 and 584 run from x 72 to 492. Four vertical
    // ones at x 72, 212, 352 and 492 follow, bounding 4 rows by 3 columns.
    for (int row = 0; row <= rows; ++row) {
        const double y = top - row * height;
        content += std::to_string(left) + " " + std::to_string(y) + " m " + std::to_string(left + columns * width) +
                   " " + std::to_string(y) + " l S\n";
    }
    for (int column = 0; column <= columns; ++column) {
        const double x = left + column * width;
        content += std::to_string(x) + " " + std::to_string(top) + " m " + std::to_string(x) + " " +
                   std::to_string(top - rows * height) + " l S\n";
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            content += "BT /F1 11 Tf " + std::to_string(left + column * width + 6) + " " +
                       std::to_string(top - row * height - 17) + " Td (Cell " + std::to_string(row + 1) + "." +
                       std::to_string(column + 1) + ") Tj ET\n";
    }
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, content);
    pdf.Save(path.toStdString());
    return path;
}

QString WriteLetter(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + text.toUtf8() + "\\par}");
    return path;
}
