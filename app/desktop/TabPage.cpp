/*
 * Holds what the converter's tab pages share: the list with its action buttons, the output-folder
 * and status rows, a worker thread that reports to the page through m_bridge, and a layout that
 * stretches with the page. StartWorker runs the conversion on a std::thread. The bridge's Finished
 * signal leads to OnWorkerEnded, which joins the thread; ConfirmStop and EndWorker stop the run
 * early. The free helpers at the end convert paths and folders between QString and local byte
 * strings.
 */
#include "app/desktop/TabPage.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/FailureDlg.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/SkinDialog.h"
#include "office2pdf/OfficeConverter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

const char *const g_appTitle = "Orvane PDF Converter";
const char *const g_busyText = "A conversion is running. Please wait until it ends.";

CTabPage::CTabPage(QWidget *parent)
    : QWidget(parent)
    , m_background(CArtwork::Image(175, devicePixelRatioF()))
{
    setMinimumSize(CArtwork::LogicalSize(175));
    resize(minimumSize());
    // Once a stop has been confirmed, later progress and status reports are dropped, so they do
    // not overwrite what the stop left on screen.
    connect(&m_bridge, &CWorkerBridge::ProgressReported, this, [this](int percent) {
        if (!m_stopConfirmed)
            ShowProgress(percent);
    });
    connect(&m_bridge, &CWorkerBridge::StatusReported, this, [this](const QString &text) {
        if (!m_stopConfirmed)
            m_status->setText(text);
    });
    connect(&m_bridge, &CWorkerBridge::Finished, this, &CTabPage::OnWorkerEnded);
}

void CTabPage::StartWorker(std::function<void()> run)
{
    // The flag is cleared before the thread exists, so the handlers above do not drop the new
    // run's first reports.
    m_stopConfirmed = false;
    m_bridge.Reset();
    // Assigning to a std::thread that is still joinable calls std::terminate, so the previous run
    // must already have been joined.
    m_thread = std::thread(std::move(run));
}

// The run goes on while the question is open; a run that ends meanwhile needs no stop.
bool CTabPage::ConfirmStop(const std::function<void()> &stop)
{
    // The answer must be Yes and the worker must still be running; otherwise nothing changes.
    if (ShowMessage("Are you sure you want to stop the conversion?", g_appTitle, 1, this) != CMessageBox::eOkYes ||
        !WorkerAlive())
        return false;
    m_convert->SetImage(200);
    stop();
    m_stopConfirmed = true;
    m_bridge.Release();
    return true;
}

void CTabPage::EndWorker(const std::function<void()> &stop)
{
    if (!m_thread.joinable())
        return;
    // join waits for the worker to return, so the stop request has to come first or the wait might
    // not end.
    stop();
    m_bridge.Release();
    m_thread.join();
}

// After EndWorker the worker's last report finds the thread already joined.
void CTabPage::OnWorkerEnded()
{
    // A thread that EndWorker has already joined, or one that never started, makes this a no-op.
    if (!m_thread.joinable())
        return;
    m_thread.join();
    ShowResults();
    // After a stop, Convert is enabled only while the list has entries; a run that ends normally
    // is handed to WorkerFinished instead.
    if (m_stopConfirmed)
        m_convert->setEnabled(ListCount() > 0);
    else
        WorkerFinished();
    emit RunEnded();
}

bool CTabPage::OutputFolderRefused()
{
    const QString folder = m_outDir->text();
    // An empty field counts as a folder that does not exist.
    if (!IsExistingFolder(folder)) {
        ShowMessage("The output folder does not exist. Please choose an existing folder.", g_appTitle, 0, this);
        return true;
    }
    if (!QFileInfo(folder).isWritable()) {
        ShowMessage("The output folder cannot be written to. Please choose another folder.", g_appTitle, 0, this);
        return true;
    }
    return false;
}

void CTabPage::ReportFailures(const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    CFailureDlg dialog(failures, this);
    dialog.exec();
}

QStringList CTabPage::SortDroppedFiles(const QStringList &paths, bool pdfTab)
{
    QStringList own, other, neither;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const std::string suffix = info.suffix().toLower().toStdString();
        const bool pdf = suffix == "pdf";
        const std::vector<std::string> &office = SupportedExtensions();
        // With pdfTab true, "b.PDF" stays on this tab because the suffix is lowercased, "a.docx"
        // goes to the other tab, "c.txt" is refused by name, and folders or files without a suffix
        // stay on this tab.
        if (info.isDir() || suffix.empty())
            own << path;
        else if (!pdf && std::find(office.begin(), office.end(), suffix) == office.end())
            neither << info.fileName();
        else
            (pdf == pdfTab ? own : other) << path;
    }
    if (!neither.isEmpty())
        ShowMessage("Not added, as neither a PDF file nor a Word or Excel document: " + neither.join(", ") + ".",
                    g_appTitle, 0, this);
    if (!other.isEmpty())
        emit OtherFilesDropped(other, own.isEmpty());
    return own;
}

void CTabPage::CreateCommonControls(int settingsId, int outDirId, int statusId)
{
    // The action buttons form a column at x 530, 36 pixels apart for Add, Remove and Remove All.
    m_add = new CHoverButton(this, 1009, 195, QPoint(530, 44));
    m_remove = new CHoverButton(this, 1010, 193, QPoint(530, 80));
    m_removeAll = new CHoverButton(this, 1012, 192, QPoint(530, 116));
    m_settings = new CHoverButton(this, settingsId, 189, QPoint(530, 214));
    AddLabel(1065, QRect(16, 352, 70, 24), "Output", 18);
    m_outDir = new QLineEdit(this);
    m_outDir->setObjectName(ControlName(outDirId));
    m_outDir->setGeometry(90, 352, 410, 24);
    // textEdited fires only when the user types, not on setText, so the folder written by
    // SuggestOutputFolder never marks the choice as made.
    connect(m_outDir, &QLineEdit::textEdited, this, [this] { m_outDirChosen = true; });
    m_browse = new CHoverButton(this, 1020, 191, QPoint(530, 351));
    m_convert = new CHoverButton(this, 1036, 200, QPoint(530, 386));
    AddLabel(1004, QRect(16, 420, 70, 24), "Status", 16);
    m_status = new CEnableEdit(this);
    m_status->setObjectName(ControlName(statusId));
    m_status->setGeometry(90, 420, 410, 24);
    m_status->setText("Ready");
    // Readable and copyable with the mouse, but no Tab stop.
    m_status->setFocusPolicy(Qt::ClickFocus);
    m_remove->setEnabled(false);
    m_removeAll->setEnabled(false);
    m_convert->setEnabled(false);
}

void CTabPage::SetUpList(QAbstractItemView *list)
{
    // Tab moves out of the list instead of from item to item.
    list->setTabKeyNavigation(false);
    m_list = list;
    list->installEventFilter(this);
}

bool CTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Delete)) {
        // click() does nothing while Remove is disabled, so Delete on an empty selection is
        // harmless.
        m_remove->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CTabPage::FocusList()
{
    m_list->setFocus();
}

void CTabPage::FocusFirstAction()
{
    m_add->setFocus();
}

void CTabPage::ChainFocus(const QList<QWidget *> &chain)
{
    m_chain = chain;
    // Each widget is linked to the next, so the Tab order follows the chain's order.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

CFontStatic *CTabPage::AddLabel(int id, const QRect &box, const QString &text, int height)
{
    auto *label = new CFontStatic(this);
    label->setObjectName(ControlName(id));
    label->SetFont("Tahoma", height, QColor(50, 50, 50), CFontStatic::eBold | CFontStatic::eLeft);
    label->setGeometry(box);
    label->setText(text);
    return label;
}

void CTabPage::BrowseOutputFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, "Output Folder", m_outDir->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    // A trailing separator is added to match the form FolderOf returns.
    m_outDir->setText(chosen.endsWith('/') ? chosen : chosen + '/');
    m_outDirChosen = true;
}

void CTabPage::SuggestOutputFolder(const QString &file)
{
    // Once the user has typed or browsed a folder, it is never replaced by a suggestion.
    if (!m_outDirChosen)
        m_outDir->setText(FolderOf(file));
}

namespace {

// Where the page's parts lie at its smallest size: the column of buttons right of the list, the
// rows below it, and the right end of the long fields of those rows.
const int s_buttonColumn = 520;
const int s_lowerRows = 250;
const int s_fieldsEnd = 510;

} // namespace

void CTabPage::resizeEvent(QResizeEvent *event)
{
    m_background = CArtwork::Image(175, devicePixelRatioF(), size());
    const QSize grown = size() - minimumSize();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Each child's geometry is recorded the first time it is seen, and placement is always
        // computed from that record, so repeated resizes do not pile up.
        if (!m_designed.contains(child))
            m_designed.insert(child, child->geometry());
        const QRect designed = m_designed.value(child);
        QRect placed = designed;
        if (child == m_list) {
            // The list grows by the full width and height gained.
            placed.setSize(designed.size() + grown);
        } else {
            // Children in the right-hand column shift right. Lower-row fields whose right edge is
            // at x 490 to 509 widen instead: the 410-wide output field ends at 499, so on a page
            // 100 pixels wider it grows to 510 wide while Browse moves from 530 to 630.
            if (designed.left() >= s_buttonColumn)
                placed.moveLeft(designed.left() + grown.width());
            else if (designed.top() >= s_lowerRows && designed.right() >= s_fieldsEnd - 20 && designed.right() < s_fieldsEnd)
                placed.setWidth(designed.width() + grown.width());
            // Everything at or below y 250 moves down by the height gained.
            if (designed.top() >= s_lowerRows)
                placed.moveTop(designed.top() + grown.height());
        }
        child->setGeometry(placed);
    }
    QWidget::resizeEvent(event);
}

void CTabPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_background);
}

// Enter converts unless an image button has the focus; Escape closes nothing; Ctrl+O adds
// files.
void CTabPage::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+O is checked first. Escape is swallowed so it does not reach a parent.
    if (event->matches(QKeySequence::Open))
        m_add->click();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        PressForEnter(focusWidget(), m_convert);
    else if (key != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
}

QString FolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // For example, "/a/b.pdf" gives "/a/", always with a trailing separator.
    return folder.endsWith('/') ? folder : folder + '/';
}

std::string LocalPath(const QString &path)
{
    // Converts to the file-name encoding of the local system, the form the converter's std::string
    // paths use.
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string WithoutTrailingSeparator(const QString &folder)
{
    QString text = folder;
    // Every trailing separator is removed, but a lone "/" is kept; for example, "/a/b//" becomes
    // "/a/b".
    while (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    return LocalPath(text);
}

bool IsExistingFolder(const QString &folder)
{
    // An empty string is never taken as a folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
