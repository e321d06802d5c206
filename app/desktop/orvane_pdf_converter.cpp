// orvane-pdf-converter: the desktop program. One copy runs at a time; a second one ends at
// once. Files given on the command line (the desktop's "Open with") are put on the lists.

#include "app/MyConvertPara.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    CInstanceLock lock;
    if (!lock.Acquire("OrvanePDFConverter"))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane PDF Converter");
    QApplication::setDesktopFileName("orvane-pdf-converter");
    MyConvertPara para;
    SetStartupDefaults(para, QDir::homePath().toStdString() + "/");
    CSettingsStore store;
    COrvanePDFConverterDlg window(para, store);
    window.show();
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty())
        window.OpenFiles(files);
    return app.exec();
}
