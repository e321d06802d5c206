/*
 * Builds the PDF options window: a white, framed area where the Description, Security and Advanced
 * pages are stacked, each shown by its own page button, and all three editing the one TPdfOptions
 * in m_values. KeepIn fills m_values and the pages from a store. Open applies the Security rules
 * again and remembers the Advanced selections before running the window modally. OK stores every
 * page and checks the result: if the check fails it puts m_values back and points to the page at
 * fault; if it passes it saves and closes. Cancel reloads the pages from m_values.
 */
#include "app/desktop/SettingDlg2.h"

#include "app/desktop/AdvancedDlg.h"
#include "app/desktop/BmpHoverButton.h"
#include "app/desktop/DescriptionDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/PdfOptionsSettings.h"
#include "app/desktop/SecurityDlg.h"

#include <QFrame>

#include <algorithm>

namespace {

// The page area spans y 62 to 346, so it is 284 high; the page buttons sit above it at y 34, and
// OK and Cancel sit 12 pixels below it.
const int s_margin = 16;
const int s_buttonsTop = 34;
const int s_pageTop = 62;
const int s_pageBottom = 346;
const int s_shownImage = 220;
const int s_otherImage = 221;
// The frame colour of the skin's pictures, around the page area.
const QColor s_frame(150, 164, 182);

} // namespace

CSettingDlg2::CSettingDlg2(QWidget *parent)
    : CSkinDialog(218, "Options", parent)
    , m_placeholder(new QFrame(this))
    , m_description(new CDescriptionDlg(m_values, this))
    , m_security(new CSecurityDlg(m_values, this))
    , m_advanced(new CAdvancedDlg(m_values, this))
{
    setObjectName(ControlName(178));
    m_placeholder->setObjectName(ControlName(1056));
    m_placeholder->setGeometry(s_margin, s_pageTop, width() - 2 * s_margin,
                               s_pageBottom - s_pageTop);
    m_placeholder->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette colours = m_placeholder->palette();
    colours.setColor(QPalette::WindowText, s_frame);
    colours.setColor(QPalette::Window, Qt::white);
    m_placeholder->setPalette(colours);
    m_placeholder->setAutoFillBackground(true);
    AddPage(202, 0, "&Description", m_description);
    AddPage(203, 1, "Sec&urity", m_security);
    AddPage(204, 2, "Ad&vanced", m_advanced);
    CHoverButton *ok = AddButton(1061, 205, QPoint(width() - s_margin - 170, s_pageBottom + 12));
    CHoverButton *cancel = AddButton(2, 206, QPoint(width() - s_margin - 80, s_pageBottom + 12));
    connect(ok, &QAbstractButton::clicked, this, &CSettingDlg2::accept);
    connect(cancel, &QAbstractButton::clicked, this, &CSettingDlg2::reject);
    SetDefaultButton(ok);
    // The Description page is the one shown when the window first opens.
    ShowPage(202);
}

// The pages' controls already show the stored values here; loading them again applies the
// Security page's rules to what the user confirmed last time rather than resetting it.
int CSettingDlg2::Open()
{
    m_security->Load();
    m_advanced->Remember();
    return exec();
}

void CSettingDlg2::StorePages()
{
    m_description->Store();
    m_security->Store();
    m_advanced->Remember();
}

TPdfOptions CSettingDlg2::Options() const
{
    return m_values;
}

void CSettingDlg2::ShowPage(int buttonId)
{
    const auto isPressed = [buttonId](const SPage &page) { return page.m_id == buttonId; };
    // An id that matches no page leaves both the pages and the button pictures as they are.
    if (std::none_of(m_pages.begin(), m_pages.end(), isPressed))
        return;
    for (const SPage &page : m_pages) {
        page.m_page->setVisible(isPressed(page));
        page.m_button->SetImage(isPressed(page) ? s_shownImage : s_otherImage);
    }
}

void CSettingDlg2::KeepIn(CSettingsStore &store)
{
    m_store = &store;
    LoadPdfOptions(store, m_values);
    m_description->Load();
    m_security->Load();
    m_advanced->Restore();
}

// Options no PDF can honour (security without an owner password, among others) are refused
// here, on the page that holds them, rather than by every document of the next run.
void CSettingDlg2::accept()
{
    // The snapshot means a refused confirmation leaves m_values unchanged, while the controls keep
    // the user's edits so they can be corrected.
    const TPdfOptions before = m_values;
    StorePages();
    std::string problem;
    if (!CheckPdfOptions(m_values, problem)) {
        m_values = before;
        // A problem whose text mentions "password" opens the Security page (203); any other
        // problem opens the Advanced page (204).
        ShowPage(problem.find("password") != std::string::npos ? 203 : 204);
        QString text = QString::fromStdString(problem);
        // The message's first letter is raised and a full stop is added before it is shown.
        text[0] = text[0].toUpper();
        ShowMessage(text + ".", windowTitle(), 0, this);
        return;
    }
    // Until KeepIn has been called there is no store, so confirmed options live only in m_values.
    if (m_store)
        SavePdfOptions(*m_store, m_values);
    QDialog::accept();
}

void CSettingDlg2::reject()
{
    // m_values still holds the last confirmed options, since a refused OK restores it, so
    // reloading undoes every edit made since then.
    m_description->Load();
    m_security->Load();
    m_advanced->Restore();
    QDialog::reject();
}

CBmpHoverButton *CSettingDlg2::AddPageButton(int id, int index, const QString &text)
{
    auto *button = new CBmpHoverButton(this);
    button->setObjectName(ControlName(id));
    button->setText(text);
    button->SetImage(s_otherImage);
    // Buttons are laid out left to right, 2 pixels apart; with a hint 90 wide, indexes 0, 1 and 2
    // land at x 16, 108 and 200.
    button->setGeometry(QRect(QPoint(s_margin + index * (button->sizeHint().width() + 2),
                                     s_buttonsTop),
                              button->sizeHint()));
    connect(button, &QAbstractButton::clicked, this, [this, id] { ShowPage(id); });
    return button;
}

// The page lies inside the placeholder's frame, on white.
void CSettingDlg2::AddPage(int buttonId, int index, const QString &text, QWidget *page)
{
    // `index` must be 0, 1 or 2 to fit m_pages.
    m_pages[index] = {buttonId, AddPageButton(buttonId, index, text), page};
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, Qt::white);
    page->setPalette(colours);
    page->setAutoFillBackground(true);
    // The page is inset by one pixel on each side so that it does not cover the placeholder's
    // frame line.
    page->setGeometry(m_placeholder->geometry().adjusted(1, 1, -1, -1));
}
