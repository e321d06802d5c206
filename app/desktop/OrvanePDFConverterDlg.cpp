/*
 * Builds the frameless main window: a title band of hover buttons, two tab pages stacked in one
 * area with only one shown, and a size grip. Files reach a tab in three ways: through OpenFiles,
 * through one tab passing on files the other converts, or through TakeHandedFiles. TakeHandedFiles
 * holds files in m_waiting until no tab converts, and each tab's RunEnded signal retries that
 * queue. The settings store given to the constructor is kept for closeEvent, which saves the
 * window size that StoredSize reads back at the next start. resizeEvent redraws the skin and
 * stretches the pages with the window.
 */
#include "app/desktop/OrvanePDFConverterDlg.h"

#include "app/MyConvertPara.h"
#include "app/desktop/AboutDlg.h"
#include "app/desktop/Artwork.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/ConvertDlg.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/SettingDlg2.h"
#include "app/desktop/Skin.h"
#include "app/desktop/SkinDialog.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <cstdlib>
#include <string>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSizeGrip>
#include <QUrl>

namespace {

// Where the pages sit when the window is at its smallest; resizeEvent keeps the top-left corner
// and grows the size by however much the window exceeds its minimum.
const QRect s_tabArea(10, 72, 640, 460);
const char *const s_windowKey = "SOFTWARE\\PDFConvert\\Window";

} // namespace

void SetStartupDefaults(MyConvertPara &para, const std::string &homeFolder)
{
    // The output, log and source folders all start at the home folder.
    para.m_outputFolder = homeFolder;
    para.m_docFormat = "doc";
    para.m_autoOpen = "Yes";
    para.m_logFolder = homeFolder;
    para.m_layout = "FLOWING";
    para.m_imageFilter = "No";
    para.m_tables = "Yes";
    para.m_ocrChoice = "Automatic";
    para.m_ocrLanguageChoice = "Automatic";
    para.m_pageSelection = "No";
    para.m_sourceFolder = homeFolder;
    para.m_flags = 0;
    para.m_docOutput = 1;
    para.m_wordOutput = 1;
    para.m_officeConverting = 0;
}

// Order matters here. The tabs must exist before ChainFocus and ShowPdfTab use them. The grip must
// exist before resize, because resizeEvent moves it and draws the first skin and mask.
COrvanePDFConverterDlg::COrvanePDFConverterDlg(MyConvertPara &para, CSettingsStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(ControlName(103));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(g_appTitle);
    // Only presses in the top band of g_dragBandHeight pixels move the window; contextMenuEvent
    // uses the same band.
    new CWindowDragger(this, [](const QPoint &at) { return at.y() < g_dragBandHeight; });
    setWindowIcon(QIcon(QPixmap::fromImage(CArtwork::Image(128, 4))));
    setMinimumSize(CArtwork::LogicalSize(174));
    CreateTitleBand();
    CreateTabs(para, store);
    ChainFocus();
    ShowPdfTab();
    m_grip = new QSizeGrip(this);
    m_grip->resize(16, 16);
    resize(StoredSize(store));
}

// The size the window had when it was last closed, never below its smallest.
QSize COrvanePDFConverterDlg::StoredSize(const CSettingsStore &store) const
{
    std::string width, height;
    if (!store.GetString(s_windowKey, "Width", width) || !store.GetString(s_windowKey, "Height", height))
        return minimumSize();
    // A stored value that does not parse reads as 0 through atoi, and expandedTo lifts it to the
    // minimum. With Width "abc", the window opens at its minimum width and its stored height.
    return QSize(std::atoi(width.c_str()), std::atoi(height.c_str())).expandedTo(minimumSize());
}

void COrvanePDFConverterDlg::CreateTitleBand()
{
    auto *logo = new QLabel(this);
    logo->setPixmap(QPixmap::fromImage(CArtwork::Image(202, devicePixelRatioF())));
    logo->setGeometry(8, 3, 20, 20);
    auto *title = new CFontStatic(this);
    title->setObjectName(ControlName(1059));
    title->SetFont("Tahoma", 16, QColor(50, 50, 50), CFontStatic::eBold | CFontStatic::eLeft);
    title->setGeometry(34, 3, 300, 20);
    title->setText(g_appTitle);
    title->SetDrag(true);
    // The tooltip names below, the connects by index and the right-edge offsets in resizeEvent all
    // assume this same five-button order.
    m_titleButtons = {new CHoverButton(this, 1050, 168, QPoint(0, 3)), new CHoverButton(this, 1051, 172, QPoint(0, 3)),
                      new CHoverButton(this, 1061, 166, QPoint(0, 3)), new CHoverButton(this, 1060, 201, QPoint(0, 6)),
                      new CHoverButton(this, 1058, 165, QPoint(0, 6))};
    const QStringList names = {"Help", "About", "Web Site", "Minimize", "Close"};
    for (int i = 0; i < names.size(); ++i) {
        m_titleButtons[i]->setToolTip(names[i]);
        m_titleButtons[i]->setAccessibleName(names[i]);
    }
    connect(m_titleButtons[0], &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::OnHelp);
    connect(m_titleButtons[1], &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::OnAbout);
    connect(m_titleButtons[2], &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::OnWebSite);
    connect(m_titleButtons[3], &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_titleButtons[4], &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::OnCloseButton);
}

// Tab goes from the tab buttons through the page shown to the title band's buttons; the
// window opens with the focus on "Add File(s)".
void COrvanePDFConverterDlg::ChainFocus()
{
    QList<QWidget *> chain{m_pdfButton, m_officeButton};
    chain << m_pdfTab->FocusChain() << m_officeTab->FocusChain();
    for (CHoverButton *button : m_titleButtons)
        chain << button;
    // Each widget is linked to the next, so the hidden tab's controls are in the chain too; Qt
    // skips hidden widgets when moving focus.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void COrvanePDFConverterDlg::CreateTabs(MyConvertPara &para, CSettingsStore &store)
{
    auto *placeholder = new QWidget(this);
    placeholder->setObjectName(ControlName(1001));
    // resizeEvent looks this placeholder up again with findChild, so it must keep this name.
    placeholder->setGeometry(s_tabArea);
    // Kept for closeEvent, which writes the window size.
    m_store = &store;
    m_pdfTab = new CConvertDlg(para, store, this);
    m_officeTab = new CConvertAllDlg(para, this);
    m_officeTab->Options().KeepIn(store);
    // Both pages share one spot; ShowPdfTab and ShowOfficeTab make sure only one is shown at a
    // time.
    m_pdfTab->move(s_tabArea.topLeft());
    m_officeTab->move(s_tabArea.topLeft());
    m_pdfButton = new CHoverButton(this, 1054, 183, QPoint(10, 36));
    m_officeButton = new CHoverButton(this, 1022, 184, QPoint(222, 36));
    connect(m_pdfButton, &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::ShowPdfTab);
    connect(m_officeButton, &QAbstractButton::clicked, this, &COrvanePDFConverterDlg::ShowOfficeTab);
    // Each tab passes on the files the other converts, with `only` telling whether the other tab
    // alone got files; in that case the other tab comes into view.
    connect(m_pdfTab, &CTabPage::OtherFilesDropped, this, &COrvanePDFConverterDlg::RouteToOfficeTab);
    connect(m_officeTab, &CTabPage::OtherFilesDropped, this, &COrvanePDFConverterDlg::RouteToPdfTab);
    // When either tab's run ends, files handed over in the meantime are opened.
    for (CTabPage *tab : {static_cast<CTabPage *>(m_pdfTab), static_cast<CTabPage *>(m_officeTab)})
        connect(tab, &CTabPage::RunEnded, this, &COrvanePDFConverterDlg::OpenWaitingFiles);
}

void COrvanePDFConverterDlg::ShowPdfTab()
{
    m_officeTab->hide();
    m_pdfTab->show();
    m_pdfTab->FocusFirstAction();
    // The two tab buttons swap images to show which tab is selected.
    m_pdfButton->SetImage(183);
    m_officeButton->SetImage(184);
}

void COrvanePDFConverterDlg::ShowOfficeTab()
{
    m_pdfTab->hide();
    m_officeTab->show();
    m_officeTab->FocusFirstAction();
    m_pdfButton->SetImage(182);
    m_officeButton->SetImage(185);
}

// The tab in view takes the files and hands the other tab's to it.
void COrvanePDFConverterDlg::OpenFiles(const QStringList &paths)
{
    if (m_pdfTab->isVisible())
        m_pdfTab->OnFilesDropped(paths);
    else
        m_officeTab->OnFilesDropped(paths);
}

void COrvanePDFConverterDlg::RouteToOfficeTab(const QStringList &paths, bool only)
{
    m_officeTab->OnFilesDropped(paths);
    if (only)
        ShowOfficeTab();
}

void COrvanePDFConverterDlg::RouteToPdfTab(const QStringList &paths, bool only)
{
    m_pdfTab->OnFilesDropped(paths);
    if (only)
        ShowPdfTab();
}

void COrvanePDFConverterDlg::BringForward()
{
    // Clearing only the minimized bit keeps a maximized state intact.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Files handed over during a run wait for its end rather than being refused.
void COrvanePDFConverterDlg::TakeHandedFiles(const QStringList &paths)
{
    BringForward();
    // Appended rather than replaced, so files from several hand-overs during one run all wait;
    // OpenWaitingFiles returns at once while a tab converts.
    m_waiting << paths;
    OpenWaitingFiles();
}

void COrvanePDFConverterDlg::OpenWaitingFiles()
{
    if (Converting() || m_waiting.isEmpty())
        return;
    // The queue is copied and emptied before opening, so each waiting file is opened once.
    const QStringList paths = m_waiting;
    m_waiting.clear();
    OpenFiles(paths);
}

void COrvanePDFConverterDlg::OnHelp()
{
    const std::string help = FindResource("Orvane PDF Converter - Help.html");
    // A help file that cannot be found (empty path) and a failed launch end in the same message.
    if (help.empty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help))))
        ShowMessage("The help page could not be opened.", g_appTitle, 0, this);
}

void COrvanePDFConverterDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void COrvanePDFConverterDlg::OnWebSite()
{
    if (!QDesktopServices::openUrl(QUrl(g_makerSite)))
        ShowMessage(QString("No web browser could be found to open %1.").arg(g_makerSite), g_appTitle, 0, this);
}

bool COrvanePDFConverterDlg::Converting() const
{
    return m_pdfTab->Converting() || m_officeTab->Converting();
}

void COrvanePDFConverterDlg::OnCloseButton()
{
    close();
}

// Every way of closing (the close button, the window menu, Alt+F4) offers to stop a running
// conversion and quit.
void COrvanePDFConverterDlg::closeEvent(QCloseEvent *event)
{
    // The question is asked only while converting; any answer but yes ignores the event, so the
    // window stays open and the run goes on.
    if (Converting() && ShowMessage("A conversion is running. Stop it and quit?", g_appTitle, 1, this) !=
                            CMessageBox::eOkYes) {
        event->ignore();
        return;
    }
    // Both tabs are shut down, the idle one too, before the size is saved and the close accepted.
    m_pdfTab->Shutdown();
    m_officeTab->Shutdown();
    // Stored as text; StoredSize reads it back at the next start.
    m_store->SetString(s_windowKey, "Width", std::to_string(width()));
    m_store->SetString(s_windowKey, "Height", std::to_string(height()));
    event->accept();
}

void COrvanePDFConverterDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks below the title band get no menu.
    if (event->pos().y() >= g_dragBandHeight)
        return;
    QMenu menu(this);
    menu.addAction("Minimize", this, &QWidget::showMinimized);
    menu.addAction("Close", this, &QWidget::close);
    menu.addSeparator();
    menu.addAction("About Orvane PDF Converter", this, &COrvanePDFConverterDlg::OnAbout);
    menu.exec(event->globalPos());
}

void COrvanePDFConverterDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_background);
}

// The skin is drawn anew at the new size; the title band's buttons keep to the right edge and
// the pages take the room below the tab buttons.
void COrvanePDFConverterDlg::resizeEvent(QResizeEvent *event)
{
    // The background is drawn at the screen's pixel ratio so it stays sharp. The mask is cut from
    // a copy at scale 1.0, so its pixels match widget coordinates.
    m_background = CArtwork::Image(174, devicePixelRatioF(), size());
    setMask(KeyRegion(CArtwork::Image(174, 1.0, size())));
    // Distances from the right edge, in the order of m_titleButtons: at width 800 the help button
    // sits at x 664 and close at x 768.
    const int fromRight[] = {136, 112, 88, 58, 32};
    for (int i = 0; i < m_titleButtons.size(); ++i)
        m_titleButtons[i]->move(width() - fromRight[i], m_titleButtons[i]->y());
    // With the window 100 wider and 50 taller than its minimum, the 640 by 460 area becomes 740 by
    // 510.
    const QRect tabArea(s_tabArea.topLeft(), s_tabArea.size() + (size() - minimumSize()));
    findChild<QWidget *>(ControlName(1001))->setGeometry(tabArea);
    m_pdfTab->setGeometry(tabArea);
    m_officeTab->setGeometry(tabArea);
    // The grip sits two pixels in from the lower right corner.
    m_grip->move(width() - m_grip->width() - 2, height() - m_grip->height() - 2);
    QWidget::resizeEvent(event);
}

void COrvanePDFConverterDlg::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // F1 opens help, and the Open shortcut goes to the visible tab. Return and Enter go to
    // PressForEnter for the focused widget. Escape is dropped here rather than passed to QWidget,
    // and every other key goes to QWidget.
    if (key == Qt::Key_F1)
        OnHelp();
    else if (event->matches(QKeySequence::Open))
        QCoreApplication::sendEvent(m_pdfTab->isVisible() ? static_cast<QWidget *>(m_pdfTab) : m_officeTab, event);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        PressForEnter(focusWidget(), nullptr);
    else if (key != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
}

