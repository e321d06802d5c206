#include "app/desktop/TabPage.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/SkinDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPainter>

const char *const g_appTitle = "Orvane PDF Converter";
const char *const g_busyText = "A conversion is running. Please wait until it ends.";

CTabPage::CTabPage(QWidget *parent)
    : QWidget(parent)
    , m_background(CArtwork::Image(175, devicePixelRatioF()))
{
    setFixedSize(CArtwork::LogicalSize(175));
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
    m_stopConfirmed = false;
    m_bridge.Reset();
    m_thread = std::thread(std::move(run));
}

bool CTabPage::ConfirmStop(const std::function<void()> &stop)
{
    m_bridge.Hold();
    if (ShowMessage("Are you sure you want to stop the conversion?", g_appTitle, 1, this) != CMessageBox::eOkYes) {
        m_bridge.Resume();
        return false;
    }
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
    stop();
    m_bridge.Release();
    m_thread.join();
}

// After EndWorker the worker's last report finds the thread already joined.
void CTabPage::OnWorkerEnded()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    ShowResults();
    if (m_stopConfirmed)
        m_convert->setEnabled(ListCount() > 0);
    else
        WorkerFinished();
}

bool CTabPage::OutputFolderRefused()
{
    const QString folder = m_outDir->text();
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

namespace {

// "name: reason" on one line cut to the width, the name shortened first so that the reason stays
// whole where it can; given two lines, one that does not fit becomes the name and, below it, the
// reason.
QStringList FailureLines(const QFontMetrics &metrics, const QString &failure, int width, bool twoLines)
{
    const int colon = failure.indexOf(": ");
    if (colon < 0)
        return {metrics.elidedText(failure, Qt::ElideMiddle, width)};
    const QString name = failure.left(colon);
    const QString reason = failure.mid(colon + 2);
    if (twoLines && metrics.horizontalAdvance(failure) > width)
        return {metrics.elidedText(name + ":", Qt::ElideMiddle, width), metrics.elidedText(reason, Qt::ElideRight, width)};
    const int room = width - metrics.horizontalAdvance(": " + reason);
    if (room < metrics.horizontalAdvance("MMMM"))
        return {metrics.elidedText(failure, Qt::ElideMiddle, width)};
    return {metrics.elidedText(name, Qt::ElideMiddle, room) + ": " + reason};
}

} // namespace

// The box has room for four lines: the heading and up to three files, each cut to the width; a
// single file may take two.
void CTabPage::ReportFailures(const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    CMessageBox box(QString(), g_appTitle, 0, this);
    CFontStatic *text = box.Text();
    QStringList lines{QString("%1 file(s) could not be converted:").arg(failures.size())};
    const int shown = failures.size() > 3 ? 2 : int(failures.size());
    for (int i = 0; i < shown; ++i)
        lines << FailureLines(text->fontMetrics(), failures[i], text->width(), failures.size() == 1);
    if (shown < failures.size())
        lines << QString("and %1 more; the list gives each reason.").arg(failures.size() - shown);
    text->setText(lines.join('\n'));
    box.exec();
}

void CTabPage::CreateCommonControls(int settingsId, int outDirId, int statusId)
{
    m_add = new CHoverButton(this, 1009, 195, QPoint(530, 44));
    m_remove = new CHoverButton(this, 1010, 193, QPoint(530, 80));
    m_removeAll = new CHoverButton(this, 1012, 192, QPoint(530, 116));
    m_settings = new CHoverButton(this, settingsId, 189, QPoint(530, 214));
    AddLabel(1065, QRect(16, 352, 70, 24), "Output", 18);
    m_outDir = new QLineEdit(this);
    m_outDir->setObjectName(ControlName(outDirId));
    m_outDir->setGeometry(90, 352, 410, 24);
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
    list->setTabKeyNavigation(false);
    m_list = list;
    list->installEventFilter(this);
}

bool CTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Delete)) {
        m_remove->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CTabPage::FocusFirstAction()
{
    m_add->setFocus();
}

void CTabPage::ChainFocus(const QList<QWidget *> &chain)
{
    m_chain = chain;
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
    m_outDir->setText(chosen.endsWith('/') ? chosen : chosen + '/');
    m_outDirChosen = true;
}

void CTabPage::SuggestOutputFolder(const QString &file)
{
    if (!m_outDirChosen)
        m_outDir->setText(FolderOf(file));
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
    return folder.endsWith('/') ? folder : folder + '/';
}

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string WithoutTrailingSeparator(const QString &folder)
{
    QString text = folder;
    while (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    return LocalPath(text);
}

bool IsExistingFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
