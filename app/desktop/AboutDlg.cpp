/*
 * Builds the frameless about box over one painted card picture. paintEvent draws the picture as
 * the whole background, and resizeEvent applies its alpha as the window mask. The constructor
 * places labels, a link and two hover buttons at fixed positions measured from the card's corner.
 * OK accepts, the close button rejects, and only the card's title band drags the window.
 */
#include "app/desktop/AboutDlg.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/HyperLink.h"
#include "app/desktop/Skin.h"
#include "app/desktop/SkinDialog.h"

#include <QPainter>

namespace {

const int s_picture = 204;
// The card inside picture 204: its title band starts here, below the shadow's edge.
const int s_cardLeft = 8;
const int s_cardTop = 6;
const QColor s_nameColour(24, 78, 140);

} // namespace

// The painted picture follows devicePixelRatioF() to stay sharp; the mask comes from a rendering
// that is not given that ratio.
CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_picture(CArtwork::Image(s_picture, devicePixelRatioF()))
    , m_shape(AlphaRegion(CArtwork::Image(s_picture)))
{
    setObjectName(ControlName(135));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(CArtwork::LogicalSize(s_picture));
    setWindowTitle("About Orvane PDF Converter");
    // A press drags the window only between y = s_cardTop and s_cardTop + g_dragBandHeight, so
    // clicks elsewhere reach the controls.
    new CWindowDragger(this, [](const QPoint &at) { return at.y() >= s_cardTop && at.y() < s_cardTop + g_dragBandHeight; });
    // With the card picture 360 wide, inside is 360 - 2 * 20 = 320. The title is 30 narrower and
    // ends at x = 310, clear of the close button at 326.
    const int inside = width() - 2 * (s_cardLeft + 12);
    CFontStatic *title = AddLabel(1059, QRect(s_cardLeft + 12, s_cardTop + 3, inside - 30, 20),
                                  "About Orvane PDF Converter");
    title->SetSkinFont(16);
    title->SetDrag(true);
    CFontStatic *name = AddLabel(1062, QRect(s_cardLeft + 12, 84, inside, 32), "Orvane PDF Converter 5.0");
    name->SetFont("Tahoma", 24, s_nameColour, CFontStatic::eCentred);
    AddLabel(1063, QRect(s_cardLeft + 12, 122, inside, 18), "Copyright (c) 2026 Orvane. All rights reserved.");
    AddLabel(1064, QRect(s_cardLeft + 12, 140, inside, 18), "Use and copying are subject to its licence.");
    AddLink();
    CHoverButton *close = new CHoverButton(this, 1047, 203, QPoint(width() - s_cardLeft - 26, s_cardTop + 3));
    // The button is centred: (360 - 80) / 2 = 140 for the 80-wide button.
    CHoverButton *ok = new CHoverButton(this, 1, 205, QPoint((width() - 80) / 2, 194));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    // Enter or Space at once closes the box with OK, not with the close button.
    ok->setFocus();
}

// Every label starts in the same grey centred font; callers restyle it afterwards, as the name
// label does.
CFontStatic *CAboutDlg::AddLabel(int id, const QRect &box, const QString &text)
{
    auto *label = new CFontStatic(this);
    label->setObjectName(ControlName(id));
    label->SetFont("Tahoma", 12, QColor(60, 60, 60), CFontStatic::eCentred);
    label->setGeometry(box);
    label->setText(text);
    return label;
}

void CAboutDlg::AddLink()
{
    auto *link = new CHyperLink(this);
    link->setObjectName(ControlName(1065));
    QFont font = link->font();
    font.setFamily("Tahoma");
    font.setPixelSize(12);
    link->setFont(font);
    link->SetLink(QString(), g_makerSite);
    link->move((width() - link->width()) / 2, 162);
}

void CAboutDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
}

void CAboutDlg::resizeEvent(QResizeEvent *event)
{
    setMask(m_shape);
    QDialog::resizeEvent(event);
}

