// Writes the application icon as the PNG files the desktop's icon theme looks for:
// make_icon FOLDER SIZE... makes FOLDER/SIZExSIZE/orvane-pdf-converter.png for each size.
// Runs at build time on machines without a display, so it picks the offscreen platform itself.

#include "app/desktop/Artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const int s_icon = 128;

// Drawn at the size asked for, or larger and scaled down smoothly: the lines of the picture
// keep their weight where they would thin out into single pixels.
QImage IconOfSize(int size)
{
    const qreal logical = CArtwork::LogicalSize(s_icon).width();
    const qreal ratio = qMax(1.0, size / logical);
    QImage image = CArtwork::Image(s_icon, ratio);
    image.setDevicePixelRatio(1.0);
    if (image.width() == size)
        return image;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool WriteIcon(const QString &folder, int size)
{
    const QString dir = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
    return QDir().mkpath(dir) && IconOfSize(size).save(dir + "/orvane-pdf-converter.png", "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !WriteIcon(QString::fromLocal8Bit(argv[1]), size)) {
            std::fprintf(stderr, "make_icon: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
