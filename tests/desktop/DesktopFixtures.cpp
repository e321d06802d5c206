#include "DesktopFixtures.h"

#include "tests/support/TestPdf.h"

#include <QFile>

QString WriteTextPdf(const QString &path, int pages, const QString &line)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= pages; ++page)
        pdf.AddPage(612, 792, "BT /F1 14 Tf 72 700 Td (" + line.arg(page).toStdString() + ") Tj ET");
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
