/*
 * Link labels whose colour follows the hover and visited states. Every change of either flag goes
 * through UpdateColour, which writes LinkColour() into the palette. A left-button release inside
 * the label opens the target, and only a successful open marks it visited.
 */
#include "app/desktop/HyperLink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

CHyperLink::CHyperLink(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    UpdateColour();
}

void CHyperLink::SetLink(const QString &text, const QString &target)
{
    // With only a text, the text is also the target; with only a target, the target is also shown.
    m_target = target.isEmpty() ? text : target;
    setText(text.isEmpty() ? m_target : text);
    setToolTip(m_target);
    adjustSize();
}

QString CHyperLink::Target() const
{
    return m_target;
}

bool CHyperLink::Visited() const
{
    return m_visited;
}

QColor CHyperLink::LinkColour() const
{
    if (m_hovered)
        return palette().color(QPalette::Highlight);
    // Hover wins over visited; the fixed blue and purple apply only when the mouse is off the
    // link.
    return m_visited ? QColor(85, 26, 139) : QColor(0, 0, 238);
}

void CHyperLink::UpdateColour()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, LinkColour());
    setPalette(colours);
}

bool CHyperLink::Open()
{
    // fromUserInput takes bare addresses and local paths as well as full URLs.
    if (QDesktopServices::openUrl(QUrl::fromUserInput(m_target))) {
        m_visited = true;
        UpdateColour();
        return true;
    }
    QApplication::beep();
    QMessageBox::warning(this, QString(),
                         "Unable to open hyperlink:\n\nThere is no application associated\n"
                         "with the given filename extension.");
    return false;
}

void CHyperLink::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the label after pressing on it opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    UpdateColour();
    QLabel::enterEvent(event);
}

void CHyperLink::leaveEvent(QEvent *event)
{
    m_hovered = false;
    UpdateColour();
    QLabel::leaveEvent(event);
}
