/*
 * Builds the PDF-to-Word tab: a four-column table of PDF files (path, size, page count, result)
 * whose rows stay in step with m_passwords, the page and format radio pairs, and a Convert button
 * that starts or stops a run. Files arrive from the file dialog or a drop, and each one passes
 * through AddFile, which probes it and asks for its password. Start turns the table and the
 * choices into a TConvertJob and hands a copy to m_worker on a worker thread.
 * m_para.m_pdfConverting marks the run, and WorkerFinished, ShowResults and OnFinishTimer report
 * the outcome back into the table and dialogs.
 */
#include "app/desktop/ConvertDlg.h"

#include "app/ConvertSettings.h"
#include "app/MyConvertPara.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/EditEx.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/MessageBox.h"
#include "app/desktop/SettingDlg.h"
#include "app/desktop/SxGroupBox.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Settings.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

// Placeholder put into the page edit while All Pages is chosen; the edit is disabled then, and
// PrepareJob reads the edit only when Page Number is checked.
const char *const s_pageHint = "e.g.(1,3,5,7-10)";
// Index of the Result column; AddFile gives every row an empty item here, so Start and ShowResults
// can always set its text.
const int s_resultColumn = 3;

QRadioButton *AddRadio(QWidget *parent, int id, const QString &text, const QRect &box)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(ControlName(id));
    radio->setGeometry(box);
    return radio;
}

} // namespace

// Groups the digits in threes from the right: a comma goes before index i when the count of digits
// left to copy (size minus i) is a multiple of three. For "1234567" the commas fall before indexes
// 1 and 4, giving "1,234,567 Byte"; "123" gets no comma.
QString FormatFileSize(const QString &digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + " Byte";
}

CConvertDlg::CConvertDlg(MyConvertPara &para, CSettingsStore &store, QWidget *parent,
                         TCreateRtfEngine createEngine)
    : CTabPage(parent)
    , m_para(para)
    , m_store(store)
    , m_finish(new CFinishDlg(this))
    , m_worker(para, m_bridge, this, createEngine)
{
    // Settings load last because ApplySettings checks the format radios that CreateChoices makes;
    // Word is checked first, and a stored format then overrides it.
    setObjectName(ControlName(232));
    CreateControls();
    CreateChoices();
    SetUpList(m_list);
    ChainFocus({m_list, m_add, m_remove, m_removeAll, m_settings, m_allPages, m_pageNumber, m_pages, m_rtf, m_word,
                m_outDir, m_browse, m_convert});
    LoadSettings();
}

CConvertDlg::~CConvertDlg()
{
    Shutdown();
}

void CConvertDlg::CreateControls()
{
    AddLabel(1064, QRect(16, 10, 420, 26), "Convert PDF To Word/RTF", 18);
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(ControlName(1008));
    m_list->setGeometry(16, 44, 484, 196);
    // Four columns: path, formatted size, page count, and the result that ShowResults fills. Only
    // the last column stretches, and long paths are elided in the middle.
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({"PDF File", "File Size", "Pages", "Result"});
    m_list->setColumnWidth(0, 190);
    m_list->setColumnWidth(1, 110);
    m_list->setColumnWidth(2, 50);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideMiddle);
    CreateCommonControls(1023, 1019, 1043);
    m_progress = new CBmpProgCtrl(this);
    m_progress->setObjectName(ControlName(1031));
    m_progress->setGeometry(16, 392, 484, 14);
    connect(m_add, &QAbstractButton::clicked, this, &CConvertDlg::OnAddFiles);
    connect(m_remove, &QAbstractButton::clicked, this, &CConvertDlg::OnRemove);
    connect(m_removeAll, &QAbstractButton::clicked, this, &CConvertDlg::OnRemoveAll);
    connect(m_settings, &QAbstractButton::clicked, this, &CConvertDlg::OnSettings);
    connect(m_browse, &QAbstractButton::clicked, this, &CConvertDlg::OnBrowse);
    connect(m_convert, &QAbstractButton::clicked, this, &CConvertDlg::OnConvert);
    connect(m_list, &CListCtrlEx::FilesDropped, this, &CConvertDlg::OnFilesDropped);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CConvertDlg::OnSelectionChanged);
}

void CConvertDlg::CreateChoices()
{
    auto *pageBox = new CSxGroupBox("Pages", this);
    pageBox->setGeometry(16, 254, 300, 84);
    m_allPages = AddRadio(this, 2012, "A&ll Pages", QRect(30, 274, 120, 22));
    m_pageNumber = AddRadio(this, 1014, "Page &Number:", QRect(30, 304, 110, 22));
    m_pages = new CEditEx(this);
    m_pages->setObjectName(ControlName(1015));
    m_pages->setGeometry(144, 303, 160, 24);
    auto *formats = new CSxGroupBox("Output Format", this);
    formats->setGeometry(330, 254, 294, 84);
    m_rtf = AddRadio(this, 1017, "Rich &Text Format(*.rtf)", QRect(344, 274, 260, 22));
    m_word = AddRadio(this, 1018, "&Word Document(*.doc)", QRect(344, 304, 260, 22));
    // Each pair of radios gets its own button group, so checking one clears only its partner
    // rather than all four radios on the page.
    auto *pageGroup = new QButtonGroup(this);
    pageGroup->addButton(m_allPages);
    pageGroup->addButton(m_pageNumber);
    auto *formatGroup = new QButtonGroup(this);
    formatGroup->addButton(m_rtf);
    formatGroup->addButton(m_word);
    // Starts on All Pages with the hint in a disabled edit, the same state OnPageChoice sets.
    m_allPages->setChecked(true);
    m_pages->setText(s_pageHint);
    m_pages->setEnabled(false);
    m_word->setChecked(true);
    connect(m_allPages, &QRadioButton::clicked, this, &CConvertDlg::OnPageChoice);
    connect(m_pageNumber, &QRadioButton::clicked, this, &CConvertDlg::OnPageChoice);
    connect(m_rtf, &QRadioButton::clicked, this, &CConvertDlg::OnFormatChoice);
    connect(m_word, &QRadioButton::clicked, this, &CConvertDlg::OnFormatChoice);
}

void CConvertDlg::LoadSettings()
{
    CConvertSettings settings;
    if (settings.Load(m_store))
        ApplySettings(settings);
}

void CConvertDlg::ApplySettings(const CConvertSettings &settings)
{
    // Copies the stored options into the shared request; any format other than "doc" selects RTF.
    m_para.m_autoOpen = settings.m_autoOpen;
    m_para.m_language = settings.m_language;
    m_para.m_logFolder = settings.m_logFolder;
    m_para.m_layout = settings.m_layout;
    m_para.m_imageFilter = settings.m_imageFilter;
    m_para.m_preserve = settings.m_preserve;
    m_para.m_tables = settings.m_tables;
    SelectFormat(settings.m_docFormat == "doc");
}

// Keeps the radio and the request's three format fields in step: Word sets 1, 1 and "doc", and RTF
// sets 0, 0 and "rtf".
void CConvertDlg::SelectFormat(bool word)
{
    (word ? m_word : m_rtf)->setChecked(true);
    m_para.m_docOutput = word ? 1 : 0;
    m_para.m_wordOutput = word ? 1 : 0;
    m_para.m_docFormat = word ? "doc" : "rtf";
}

bool CConvertDlg::Converting() const
{
    // Busy while the run flag is set or the worker thread still lives; after AskStop clears the
    // flag, the thread may still be ending its page, and this stays true until it does.
    return m_para.m_pdfConverting != 0 || WorkerAlive();
}

void CConvertDlg::Shutdown()
{
    // Raises the stop flag through EndWorker, then clears the run flag so that Converting depends
    // only on the thread.
    EndWorker([this] { m_para.m_stop.Raise(); });
    m_para.m_pdfConverting = 0;
}

void CConvertDlg::OnAddFiles()
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    // The dialog opens in the folder currently typed in the output edit.
    const QStringList paths = QFileDialog::getOpenFileNames(this, "Add File(s)", m_outDir->text(),
                                                            "PDF Files (*.pdf *.PDF)");
    if (paths.isEmpty())
        return;
    // The first chosen file sets the suggested output folder, before any file is checked.
    SuggestOutputFolder(paths.front());
    AddFiles(paths);
}

void CConvertDlg::AddFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A skipped file (duplicate or damaged) lets the rest go on; a refused one (missing, wrong
        // extension, password cancelled) ends the loop and keeps the files already added.
        if (AddFile(path, false) == eStopAdding)
            break;
    }
    if (m_list->rowCount() > 0) {
        m_removeAll->setEnabled(true);
        // Convert stays off while a worker thread from an earlier run is still ending.
        m_convert->setEnabled(!WorkerAlive());
        m_status->setText("Ready");
    }
}

void CConvertDlg::OnFilesDropped(const QStringList &paths)
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    bool added = false;
    for (const QString &path : paths) {
        // For a drop, unsupported files are skipped rather than ending the loop, but a folder or a
        // name without a dot ends it.
        const EAddResult result = AddFile(path, true);
        added |= result == eAdded;
        if (result == eStopAdding)
            break;
    }
    // Only a drop that added at least one row updates the folder and buttons, so FilesAdded can
    // read row 0.
    if (added)
        FilesAdded();
}

void CConvertDlg::FilesAdded()
{
    // The suggestion comes from the first row, which may be an earlier file rather than one just
    // dropped.
    SuggestOutputFolder(m_list->item(0, 0)->text());
    m_status->setText("Ready");
    m_removeAll->setEnabled(true);
    m_convert->setEnabled(!WorkerAlive());
}

bool CConvertDlg::Listed(const QString &path) const
{
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->item(row, 0)->text().startsWith(path))
            return true;
    }
    return false;
}

CConvertDlg::EAddResult CConvertDlg::AddFile(const QString &path, bool dropped)
{
    const QFileInfo info(path);
    // dot is -1 when the path has no dot; for a file from the dialog, the extension check below
    // then compares the whole path.
    const int dot = path.lastIndexOf('.');
    if (dropped && (info.isDir() || dot < 0))
        return eStopAdding;
    if (!info.isFile()) {
        ShowMessage("The file does not exist.", g_appTitle, 0, this);
        return eStopAdding;
    }
    // The extension is compared without case, so "A.PDF" passes.
    if (path.mid(dot + 1).toLower() != "pdf") {
        if (!dropped)
            ShowMessage("This file format is not supported.", g_appTitle, 0, this);
        else
            ShowMessage("This file format is not supported.", g_appTitle, 0, this);
        // A dropped file is skipped so the other dropped files are still tried; from the dialog,
        // the whole selection stops.
        return dropped ? eSkipped : eStopAdding;
    }
    if (Listed(path)) {
        if (!dropped)
            ShowMessage("This PDF file is already in the list.", g_appTitle, 0, this);
        return eSkipped;
    }
    // AskPassword leaves pages at the probed count, where 0 marks a file that is not a PDF or is
    // damaged.
    int pages = 0;
    QString password;
    if (!AskPassword(path, pages, password))
        return eStopAdding;
    if (pages == 0) {
        ShowMessage(info.fileName() + " is not a PDF file, or is damaged beyond repair.", g_appTitle, 0, this);
        return eSkipped;
    }
    // Every column gets an item, the Result one included, and the password is appended at the same
    // index, so table row r and m_passwords[r] describe the same file.
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto *name = new QTableWidgetItem(path);
    name->setToolTip(path);
    m_list->setItem(row, 0, name);
    // The size goes through FormatFileSize, so 1234567 bytes shows as "1,234,567 Byte".
    m_list->setItem(row, 1, new QTableWidgetItem(FormatFileSize(QString::number(info.size()))));
    m_list->setItem(row, 2, new QTableWidgetItem(QString::number(pages)));
    m_list->setItem(row, s_resultColumn, new QTableWidgetItem());
    m_passwords << password;
    return eAdded;
}

// False when the user cancelled the password prompt.
bool CConvertDlg::AskPassword(const QString &path, int &pages, QString &password)
{
    const std::string file = LocalPath(path);
    // The first probe uses no password; a file that opens this way keeps the empty password.
    pages = ProbePdf(file.c_str(), nullptr);
    // ProbePdf gives -1 while the file needs a password it has not been given. Each wrong try
    // reopens the dialog with the wrong-password notice, and only Cancel leaves the loop.
    for (bool tried = false; pages == -1; tried = true) {
        CEnterPassWordDlg dialog(this);
        dialog.SetFileName(QFileInfo(path).fileName());
        if (tried)
            dialog.SetWrongPassword();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        password = dialog.Password();
        // typed must outlive the c_str handed to ProbePdf, so it is held in a named string.
        const std::string typed = password.toStdString();
        pages = ProbePdf(file.c_str(), typed.c_str());
    }
    return true;
}

void CConvertDlg::OnRemove()
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    // Walks rows from the bottom so that removing one does not shift the indexes still to visit,
    // and removes the same index from m_passwords to keep the two lists in step.
    for (int row = m_list->rowCount() - 1; row >= 0; --row) {
        if (m_list->item(row, 0)->isSelected()) {
            m_list->removeRow(row);
            m_passwords.removeAt(row);
        }
    }
    if (m_list->rowCount() == 0) {
        m_removeAll->setEnabled(false);
        m_convert->setEnabled(false);
    }
    // The selection is gone after removing, so Remove stays off until a new one is made.
    m_remove->setEnabled(false);
}

void CConvertDlg::OnRemoveAll()
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    m_list->setRowCount(0);
    m_passwords.clear();
    m_removeAll->setEnabled(false);
    m_remove->setEnabled(false);
    m_convert->setEnabled(false);
}

void CConvertDlg::OnSelectionChanged()
{
    // While converting, Remove keeps the state EnableControls gave it.
    if (!Converting())
        m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void CConvertDlg::OnSettings()
{
    // Also refuses while the office side is converting, which Converting does not cover.
    if (Converting() || m_para.m_officeConverting) {
        ShowMessage("A conversion is running. Please wait until it ends.", g_appTitle, 0, this);
        return;
    }
    CSettingDlg dialog(m_store, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySettings(dialog.Settings());
    // After the dialog is accepted, the page selection in the request goes back to "Yes", the
    // value PrepareJob uses for all pages.
    m_para.m_pageSelection = "Yes";
}

void CConvertDlg::OnBrowse()
{
    BrowseOutputFolder();
}

void CConvertDlg::OnPageChoice()
{
    if (m_allPages->isChecked())
        m_pages->setText(s_pageHint);
    // The edit is usable only with Page Number; switching back to All Pages restores the hint and
    // drops any typed pages.
    m_pages->setEnabled(m_pageNumber->isChecked());
}

void CConvertDlg::OnFormatChoice()
{
    SelectFormat(m_word->isChecked());
    // Saves the format to the store as soon as it changes.
    m_store.SetString(g_settingsKey, g_docFormatValue, m_para.m_docFormat);
}

void CConvertDlg::OnConvert()
{
    // The checks run in order. An empty page edit blocks everything, stopping included. While a
    // PDF run is flagged, Convert acts as Stop. While a stopped worker is still ending, the click
    // does nothing.
    if (m_pages->text().isEmpty()) {
        ShowMessage("Please enter the page numbers.", g_appTitle, 0, this);
    } else if (m_para.m_officeConverting) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
    } else if (m_para.m_pdfConverting) {
        AskStop();
    } else if (!WorkerAlive()) {
        Start();
    }
}

bool CConvertDlg::Refused()
{
    if (m_list->rowCount() == 0) {
        ShowMessage("No PDF File", g_appTitle, 0, this);
        return true;
    }
    return OutputFolderRefused();
}

bool CConvertDlg::PrepareJob(TConvertJob &job)
{
    TPdf2WordOptions &options = job.m_options;
    // All Pages stores "Yes" and leaves options.m_pages untouched; otherwise the typed text must
    // parse as page ranges such as "1,3,5,7-10", or the run is refused.
    if (m_allPages->isChecked()) {
        m_para.m_pageSelection = "Yes";
    } else {
        m_para.m_pageSelection = m_pages->text().toStdString();
        CPageRanges pages;
        if (!pages.Parse(m_para.m_pageSelection)) {
            ShowMessage("The page numbers are not valid.", g_appTitle, 0, this);
            return false;
        }
        options.m_pages = m_para.m_pageSelection;
    }
    // Reads the radio again so the request and the options carry the format shown.
    SelectFormat(m_word->isChecked());
    options.m_format = m_para.m_docFormat;
    options.m_layout = LayoutModeOf(m_para.m_layout);
    options.m_noTables = !RebuildsTables(m_para.m_tables);
    // The folder goes in without a trailing separator; replacing is always allowed here because
    // the worker's ConfirmReplace asks the user first.
    options.m_outDir = WithoutTrailingSeparator(m_outDir->text());
    options.m_overwrite = true;
    m_para.m_outputFolder = m_outDir->text().toStdString();
    // The source folder comes from the first row only.
    m_para.m_sourceFolder = LocalPath(FolderOf(m_list->item(0, 0)->text()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        job.m_files.push_back(LocalPath(m_list->item(row, 0)->text()));
        // value(row) gives an empty string past the end of m_passwords, which the worker's
        // PasswordOf treats as no password.
        job.m_passwords.push_back(m_passwords.value(row).toStdString());
    }
    return true;
}

void CConvertDlg::Start()
{
    TConvertJob job;
    // Refused runs first, so PrepareJob can rely on row 0 existing.
    if (Refused() || !PrepareJob(job))
        return;
    // Keeps this run's folder so the finish dialog opens it even if the edit changes afterwards.
    m_runFolder = m_outDir->text();
    // Clears the results of an earlier run before the new one starts.
    for (int row = 0; row < m_list->rowCount(); ++row) {
        m_list->item(row, s_resultColumn)->setText(QString());
        m_list->item(row, s_resultColumn)->setToolTip(QString());
    }
    m_para.m_pdfConverting = 1;
    EnableControls(false);
    m_convert->SetImage(217);
    m_progress->Reset();
    // The lambda holds its own copy of the job, so it stays valid after Start returns.
    StartWorker([this, job] { m_worker.Run(job); });
}

void CConvertDlg::AskStop()
{
    // The worker ends at its next page; until then Convert stays disabled.
    if (!ConfirmStop([this] { m_para.m_stop.Raise(); }))
        return;
    // Reached only when the user confirms: the bar and run flag reset and the controls come back
    // while the thread ends its page.
    m_progress->Reset();
    m_para.m_pdfConverting = 0;
    EnableControls(true);
    m_convert->setEnabled(false);
    m_status->setText("Stopped");
}

void CConvertDlg::EnableControls(bool enable)
{
    // Covers the controls that shape the job; Convert is left out because each caller sets it
    // separately.
    for (QWidget *control : {static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_settings),
                             static_cast<QWidget *>(m_browse), static_cast<QWidget *>(m_outDir),
                             static_cast<QWidget *>(m_allPages), static_cast<QWidget *>(m_pageNumber),
                             static_cast<QWidget *>(m_rtf), static_cast<QWidget *>(m_word)})
        control->setEnabled(enable);
    // The page edit, Remove and Remove All also depend on the radio, the selection and the row
    // count, so re-enabling restores only what applies.
    m_pages->setEnabled(enable && m_pageNumber->isChecked());
    m_remove->setEnabled(enable && !m_list->selectedItems().isEmpty());
    m_removeAll->setEnabled(enable && m_list->rowCount() > 0);
}

int CConvertDlg::ListCount() const
{
    return m_list->rowCount();
}

void CConvertDlg::ShowProgress(int percent)
{
    m_progress->SetPos(percent);
}

// The list keeps its files: the same files can be converted again, to the other format.
void CConvertDlg::WorkerFinished()
{
    // Fills the bar, clears the run flag and turns Convert back on; the status line reports from
    // the number of failures.
    m_progress->SetPos(100);
    m_para.m_pdfConverting = 0;
    EnableControls(true);
    m_convert->SetImage(200);
    m_convert->setEnabled(true);
    m_status->setText(EndOfRunStatus(m_worker.Failures().size()));
    m_finish->Finished() = m_worker.Finished();
    // The finish report waits one second, leaving the full bar and the status in view.
    QTimer::singleShot(1000, this, &CConvertDlg::OnFinishTimer);
}

void CConvertDlg::ShowResults()
{
    const std::vector<TRowResult> &results = m_worker.Results();
    // Walks only the rows that have both a table row and a result.
    for (int row = 0; row < m_list->rowCount() && row < int(results.size()); ++row) {
        QTableWidgetItem *result = m_list->item(row, s_resultColumn);
        result->setText(ResultWord(results[row]));
        result->setToolTip(ResultTip(m_list->item(row, 0)->text(), results[row]));
    }
}

void CConvertDlg::OnFinishTimer()
{
    // Failures are reported first, then success: with Auto Open set to "Yes", the finish dialog
    // opens on the run's folder; otherwise a message appears. The list is then cleared so the next
    // run starts empty.
    ReportFailures(m_worker.Failures());
    if (!m_finish->Finished().isEmpty()) {
        if (m_para.m_autoOpen == "Yes") {
            m_finish->SetOutputFolder(m_runFolder);
            m_finish->exec();
        } else {
            ShowMessage("File(s) converted successfully.", g_appTitle, 0, this);
        }
        m_finish->Finished().clear();
    }
    m_progress->Reset();
}
