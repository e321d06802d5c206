// orvane-pdf-converter: the desktop program. One copy runs at a time; a later start hands its
// files (the desktop's "Open with") to the running copy, which lists them and comes forward.

#include "app/MyConvertPara.h"
#include "app/desktop/InstanceChannel.h"
#include "app/desktop/OrvanePDFConverterDlg.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// A later start needs no display: it only hands its files over.
int HandOver(int argc, char **argv, const CInstanceLock &lock)
{
    QCoreApplication app(argc, argv);
    CInstanceChannel::Send(QString::fromStdString(lock.SocketPath()), QCoreApplication::arguments().mid(1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    CInstanceLock lock;
    if (!lock.Acquire("OrvanePDFConverter")) {
        if (lock.HeldByAnother())
            return HandOver(argc, argv, lock);
        std::fprintf(stderr, "orvane-pdf-converter: %s\n", lock.Error().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane PDF Converter");
    QApplication::setDesktopFileName("orvane-pdf-converter");
    const QStringList files = QApplication::arguments().mid(1);
    MyConvertPara para;
    SetStartupDefaults(para, QDir::homePath().toStdString() + "/");
    CSettingsStore store;
    COrvanePDFConverterDlg window(para, store);
    CInstanceChannel channel;
    QObject::connect(&channel, &CInstanceChannel::FilesReceived, &window, &COrvanePDFConverterDlg::TakeHandedFiles);
    channel.Listen(QString::fromStdString(lock.SocketPath()));
    window.show();
    if (!files.isEmpty())
        window.OpenFiles(files);
    return app.exec();
}
