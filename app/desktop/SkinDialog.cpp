/*
 * Gives every skinned dialog its frameless tool window, its background picture painted at the
 * screen's pixel ratio, a mask cut from the key colour, a drag band, a title label and a close
 * button. It also provides the helpers subclasses use to add named buttons and labels.
 */
#include "app/desktop/SkinDialog.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/Skin.h"

#include <QKeyEvent>
#include <QPainter>

QString ControlName(int id)
{
    return QStringLiteral("id%1").arg(id);
}

CSkinDialog::CSkinDialog(int background, const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_background(CArtwork::Image(background, devicePixelRatioF()))
    , m_shape(KeyRegion(CArtwork::Image(background)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(CArtwork::LogicalSize(background));
    setWindowTitle(title);
    // A left press in the top 26 pixels of the dialog starts a drag.
    new CWindowDragger(this, [](const QPoint &at) { return at.y() < g_dragBandHeight; });
    m_title = AddLabel(1059, QRect(12, 4, width() - 48, 20), title);
    m_title->SetDrag(true);
    // The close button sits 26 pixels from the right edge, level with the title.
    m_close = AddButton(1047, 203, QPoint(width() - 26, 4));
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
}

CFontStatic *CSkinDialog::Title() const
{
    return m_title;
}

CHoverButton *CSkinDialog::CloseButton() const
{
    return m_close;
}

void CSkinDialog::SetDefaultButton(CHoverButton *button)
{
    m_default = button;
    // Focus moves to the default button as soon as it is set.
    button->setFocus();
}

CHoverButton *CSkinDialog::AddButton(int id, int image, const QPoint &at)
{
    return new CHoverButton(this, id, image, at);
}

CFontStatic *CSkinDialog::AddLabel(int id, const QRect &box, const QString &text)
{
    auto *label = new CFontStatic(this);
    label->setObjectName(ControlName(id));
    label->SetSkinFont();
    label->setGeometry(box);
    label->setText(text);
    return label;
}

void CSkinDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_background);
}

void CSkinDialog::resizeEvent(QResizeEvent *event)
{
    setMask(m_shape);
    QDialog::resizeEvent(event);
}

void CSkinDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter with any modifier, or an Enter that PressForEnter does not handle, falls through to
    // QDialog, which also turns Escape into reject.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        PressForEnter(focusWidget(), m_default))
        return;
    QDialog::keyPressEvent(event);
}

void CSkinDialog::showEvent(QShowEvent *event)
{
    CenterOverOwner(this);
    QDialog::showEvent(event);
}

