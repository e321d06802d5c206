/*
 * Runs the Word/Excel-to-PDF tab: documents enter the list through the file dialog or by dropping,
 * and the Convert button starts a run or asks to stop it. Start sets the converting flag in the
 * shared request, hands the worker copies of the paths, output folder and options, and starts a
 * half-second timer that moves the bar and names the current document. While the flag is set or
 * the worker is alive, list edits and folder changes are refused with a busy message.
 * WorkerFinished clears the flag and restores the controls; a second later, failures are reported
 * and the finish window opens if any document finished.
 */
#include "app/desktop/ConvertAllDlg.h"

#include "app/MyConvertPara.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/ListBoxEx.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/Progress.h"
#include "app/desktop/SettingDlg2.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

namespace {

// At this period a document's share of the bar grows by one percent every half second.
const int s_tickMs = 500;

// Rebuilt on each call; the list, the dialog filter and the suffix check all use it.
QStringList Extensions()
{
    QStringList extensions;
    for (const std::string &extension : SupportedExtensions())
        extensions << QString::fromStdString(extension);
    return extensions;
}

} // namespace

CConvertAllDlg::CConvertAllDlg(MyConvertPara &para, QWidget *parent)
    : CTabPage(parent)
    , m_para(para)
    , m_options(new CSettingDlg2(this))
    , m_finish(new CFinishDlg(this))
    , m_worker(m_bridge, this)
{
    setObjectName(ControlName(230));
    CreateControls();
    SetUpList(m_list);
    ChainFocus({m_list, m_add, m_remove, m_removeAll, m_settings, m_outDir, m_browse, m_convert});
    m_list->SetExtensions(Extensions());
    m_statusTimer.setInterval(s_tickMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &CConvertAllDlg::OnStatusTick);
}

CConvertAllDlg::~CConvertAllDlg()
{
    // Asks the worker to stop through EndWorker, then clears the office flag in the shared
    // request, which outlives the tab.
    Shutdown();
}

void CConvertAllDlg::CreateControls()
{
    AddLabel(1003, QRect(16, 10, 420, 26), "Convert Word/Excel To PDF", 18);
    m_list = new CListBoxEx(this);
    m_list->setObjectName(ControlName(1008));
    m_list->setGeometry(16, 44, 484, 290);
    CreateCommonControls(1055, 1039, 1037);
    m_progress = new CProgress(this);
    m_progress->setObjectName(ControlName(1031));
    m_progress->setGeometry(16, 392, 484, 14);
    connect(m_add, &QAbstractButton::clicked, this, &CConvertAllDlg::OnAddFiles);
    connect(m_remove, &QAbstractButton::clicked, this, &CConvertAllDlg::OnRemove);
    connect(m_removeAll, &QAbstractButton::clicked, this, &CConvertAllDlg::OnRemoveAll);
    connect(m_settings, &QAbstractButton::clicked, this, &CConvertAllDlg::OnSetting);
    connect(m_browse, &QAbstractButton::clicked, this, &CConvertAllDlg::OnBrowse);
    connect(m_convert, &QAbstractButton::clicked, this, &CConvertAllDlg::OnConvert);
    connect(m_list, &CListBoxEx::FilesDropped, this, &CConvertAllDlg::OnFilesDropped);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CConvertAllDlg::OnSelectionChanged);
}

bool CConvertAllDlg::Converting() const
{
    // The worker test still reports busy after a confirmed stop has cleared the flag but before
    // the worker has ended.
    return m_para.m_officeConverting != 0 || WorkerAlive();
}

void CConvertAllDlg::Shutdown()
{
    EndWorker([this] { m_worker.RequestStop(); });
    m_para.m_officeConverting = 0;
}

// Returns true after showing the busy message; callers then do nothing.
bool CConvertAllDlg::RefusedWhileBusy()
{
    if (!Converting())
        return false;
    ShowMessage(g_busyText, g_appTitle, 0, this);
    return true;
}

void CConvertAllDlg::OnAddFiles()
{
    if (RefusedWhileBusy())
        return;
    // The file dialog separates its patterns with blanks; upper-case names match too.
    const QString pattern = "*." + Extensions().join(" *.");
    // The dialog opens in the current output folder. With extensions doc and xls, the filter reads
    // (*.doc *.xls *.DOC *.XLS).
    const QStringList paths = QFileDialog::getOpenFileNames(this, "Add File(s)", m_outDir->text(),
                                                            QString("Word or Excel Files (%1 %2)").arg(pattern, pattern.toUpper()));
    if (!paths.isEmpty())
        AddSelection(paths);
}

void CConvertAllDlg::AddSelection(const QStringList &paths)
{
    // The folder is suggested from the first path before any check, even if that path is then
    // refused.
    SuggestOutputFolder(paths.front());
    // Stops at the first missing or unsupported path with a single message; earlier paths stay in
    // the list and later ones are skipped.
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile()) {
            ShowMessage("The file does not exist.", g_appTitle, 0, this);
            break;
        }
        if (!Extensions().contains(QFileInfo(path).suffix().toLower())) {
            ShowMessage("This file format is not supported.", g_appTitle, 0, this);
            break;
        }
        m_list->AddFile(path);
    }
    m_removeAll->setEnabled(m_list->count() > 0);
    m_convert->setEnabled(m_list->count() > 0 && !WorkerAlive());
    m_progress->SetPos(0);
    m_status->setText("Ready");
}

void CConvertAllDlg::OnFilesDropped(const QStringList &paths)
{
    if (RefusedWhileBusy())
        return;
    bool added = false;
    // Dropped paths are sorted before being added. The AddFile results are ORed, so nothing else
    // changes when no path was added.
    for (const QString &path : SortDroppedFiles(paths, false))
        added |= m_list->AddFile(path);
    if (!added)
        return;
    m_progress->SetPos(0);
    // The folder comes from the list's first row, not from the dropped paths.
    SuggestOutputFolder(m_list->PathAt(0));
    m_status->setText("Ready");
    m_removeAll->setEnabled(true);
    m_convert->setEnabled(!WorkerAlive());
}

void CConvertAllDlg::OnRemove()
{
    if (RefusedWhileBusy())
        return;
    FocusList();
    m_list->RemoveSelected();
    ListChanged();
    // Nothing stays selected after a removal, so Remove is turned off.
    m_remove->setEnabled(false);
}

void CConvertAllDlg::OnRemoveAll()
{
    if (RefusedWhileBusy())
        return;
    FocusList();
    m_list->RemoveAll();
    ListChanged();
    m_remove->setEnabled(false);
}

void CConvertAllDlg::ListChanged()
{
    const bool any = m_list->count() > 0;
    m_removeAll->setEnabled(any);
    // Convert stays off while a stopped run's worker is still ending.
    m_convert->setEnabled(any && !WorkerAlive());
}

void CConvertAllDlg::OnSelectionChanged()
{
    // During a run EnableControls has already set Remove, so selection changes leave it alone.
    if (!Converting())
        m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void CConvertAllDlg::OnSetting()
{
    m_options->Open();
}

void CConvertAllDlg::OnBrowse()
{
    if (!RefusedWhileBusy())
        BrowseOutputFolder();
}

void CConvertAllDlg::OnConvert()
{
    // The order matters: a PDF-to-Word run blocks with a message, a running office job turns the
    // click into a stop request, and a worker still ending blocks. Only after these are the list
    // and output folder checked.
    if (m_para.m_pdfConverting) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
    } else if (m_para.m_officeConverting) {
        AskStop();
    } else if (WorkerAlive()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
    } else if (m_list->count() == 0) {
        ShowMessage("No Word or Excel File", g_appTitle, 0, this);
    } else if (!OutputFolderRefused()) {
        Start();
    }
}

void CConvertAllDlg::Start()
{
    m_status->setText("Ready");
    m_para.m_officeConverting = 1;
    m_convert->SetImage(217);
    m_reported = 0;
    // Each document's part of the bar in whole percent. For example, 3 documents give 33, so
    // creeping from 0 stops at 32 until the job reports.
    m_documentShare = 100 / m_list->count();
    m_statusTimer.start();
    // Called once now so the status names the first document without waiting for the first tick.
    OnStatusTick();
    // The pages are stored before Options is read.
    m_options->StorePages();
    const TPdfOptions options = m_options->Options();
    m_finish->SetOutputFolder(m_outDir->text());
    EnableControls(false);
    std::vector<std::string> documents;
    // Every row's result is cleared, and each path is collected as a local path.
    for (int row = 0; row < m_list->count(); ++row) {
        documents.push_back(LocalPath(m_list->PathAt(row)));
        m_list->SetResult(row, QString(), QString());
    }
    const std::string outDir = WithoutTrailingSeparator(m_outDir->text());
    // The lambda captures copies taken now, so the run uses these values rather than the widgets.
    StartWorker([this, documents, outDir, options] { m_worker.Run(documents, outDir, options); });
}

void CConvertAllDlg::AskStop()
{
    // The document in progress is finished; no other starts. Convert stays disabled until
    // the worker has ended.
    if (!ConfirmStop([this] { m_worker.RequestStop(); }))
        return;
    FocusList();
    m_statusTimer.stop();
    // The flag clears at once, but Converting stays true while the worker lives.
    m_para.m_officeConverting = 0;
    m_status->setText("Stopped");
    EnableControls(true);
    m_progress->SetPos(0);
    // Convert stays off until WorkerFinished turns it back on.
    m_convert->setEnabled(false);
}

void CConvertAllDlg::EnableControls(bool enable)
{
    // Convert and the list are left out here; Remove and Remove All also depend on the selection
    // and the count.
    for (QWidget *control : {static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_settings),
                             static_cast<QWidget *>(m_browse), static_cast<QWidget *>(m_outDir)})
        control->setEnabled(enable);
    m_remove->setEnabled(enable && !m_list->selectedItems().isEmpty());
    m_removeAll->setEnabled(enable && m_list->count() > 0);
}

int CConvertAllDlg::ListCount() const
{
    return m_list->count();
}

void CConvertAllDlg::ShowProgress(int percent)
{
    // This becomes the base from which OnStatusTick creeps.
    m_reported = percent;
    m_progress->SetPos(percent);
}

// The job reports only between documents; meanwhile the bar creeps on through the share of
// the document in progress without reaching its end.
void CConvertAllDlg::OnStatusTick()
{
    // Example: reported 33, share 33, bar at 40 gives min(41, 65) = 41. At 65 the bar holds,
    // because 66 is capped at 65. The bar never moves back.
    const int creep = std::min(m_progress->Pos() + 1, m_reported + m_documentShare - 1);
    if (creep > m_progress->Pos())
        m_progress->SetPos(creep);
    // The job reports each document's end; the one in progress is the next.
    const int count = m_list->count();
    // Example: with 4 documents and 50 reported, current is 50*4/100 = 2, the third file. A report
    // of 100 gives 4, which is capped at 3.
    const int current = std::min(m_reported * count / 100, count - 1);
    m_status->setText(QString("Converting %1 (file %2 of %3)")
                          .arg(QFileInfo(m_list->PathAt(current)).fileName())
                          .arg(current + 1)
                          .arg(count));
}

// The list keeps its documents, each marked with what the run did with it.
void CConvertAllDlg::WorkerFinished()
{
    m_progress->SetPos(100);
    m_statusTimer.stop();
    m_para.m_officeConverting = 0;
    m_status->setText(EndOfRunStatus(m_worker.Failures().size()));
    // Restores the picture that Start replaced with 217.
    m_convert->SetImage(200);
    m_convert->setEnabled(m_list->count() > 0);
    EnableControls(true);
    // Copies the worker's finished list into the finish window, which OnFinishTimer then checks.
    m_finish->Finished() = m_worker.Finished();
    // The bar shows 100 for one second before failures are reported.
    QTimer::singleShot(1000, this, &CConvertAllDlg::OnFinishTimer);
}

void CConvertAllDlg::ShowResults()
{
    const std::vector<TRowResult> &results = m_worker.Results();
    // Marks rows up to whichever is shorter, the list or the results.
    for (int row = 0; row < m_list->count() && row < int(results.size()); ++row)
        m_list->SetResult(row, ResultWord(results[row]), ResultTip(m_list->PathAt(row), results[row]));
}

void CConvertAllDlg::OnFinishTimer()
{
    ReportFailures(m_worker.Failures());
    // exec blocks until the finish window closes. The bar returns to 0 afterwards, or at once when
    // nothing finished.
    if (!m_finish->Finished().isEmpty())
        m_finish->exec();
    m_progress->SetPos(0);
}
