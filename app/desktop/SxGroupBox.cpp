#include "app/desktop/SxGroupBox.h"

#include <QPainter>

CSxGroupBox::CSxGroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    QFont face("Tahoma");
    face.setPointSize(8);
    face.setBold(false);
    setFont(face);
}

// The etched line is a shadow line with a highlight line one pixel below and right of it;
// the title sits in a gap of the top line.
void CSxGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame);
    if (title().isEmpty())
        return;
    const QRect label(8, 0, metrics.horizontalAdvance(title()) + 6, metrics.height());
    painter.eraseRect(label);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignCenter, title());
}
