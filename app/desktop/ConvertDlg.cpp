#include "app/desktop/ConvertDlg.h"

#include "app/ConvertSettings.h"
#include "app/MyConvertPara.h"
#include "app/desktop/BmpProgCtrl.h"
#include "app/desktop/EditEx.h"
#include "app/desktop/EnableEdit.h"
#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/FailureDlg.h"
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

#include <algorithm>

namespace {

const char *const s_pageHint = "e.g. 1,3,5,7-10";
const int s_resultColumn = 3;

QRadioButton *AddRadio(QWidget *parent, int id, const QString &text, const QRect &box)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(ControlName(id));
    radio->setGeometry(box);
    return radio;
}

} // namespace

CConvertDlg::CConvertDlg(MyConvertPara &para, CSettingsStore &store, QWidget *parent,
                         TCreateRtfEngine createEngine)
    : CTabPage(parent)
    , m_para(para)
    , m_store(store)
    , m_finish(new CFinishDlg(this))
    , m_worker(para, m_bridge, this, createEngine)
{
    setObjectName(ControlName(232));
    CreateControls();
    CreateChoices();
    SetUpList(m_list);
    QList<QWidget *> chain{m_list, m_add, m_remove, m_removeAll, m_settings, m_allPages, m_pageNumber, m_pages};
    for (QAbstractButton *format : m_formats->buttons())
        chain << format;
    ChainFocus(chain << m_outDir << m_browse << m_convert);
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
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({"PDF File", "File Size", "Pages", "Result"});
    // The file column takes what the list gains when the window grows.
    m_list->setColumnWidth(1, 110);
    m_list->setColumnWidth(2, 50);
    m_list->setColumnWidth(3, 110);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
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
    pageBox->setGeometry(16, 254, 250, 84);
    m_allPages = AddRadio(this, 2012, "A&ll Pages", QRect(30, 274, 120, 22));
    m_pageNumber = AddRadio(this, 1014, "Page &Number:", QRect(30, 304, 110, 22));
    m_pages = new CEditEx(this);
    m_pages->setObjectName(ControlName(1015));
    m_pages->setGeometry(144, 303, 112, 24);
    auto *formats = new CSxGroupBox("Output Format", this);
    formats->setGeometry(276, 254, 348, 84);
    // In the order of DocFormatChoices, whose index is each button's id in the group.
    const struct
    {
        int m_id;
        const char *m_text;
        QRect m_box;
    } formatRadios[] = {{1017, "Rich &Text (*.rtf)", QRect(456, 274, 166, 22)},
                        {1018, "Word 97-2003 (*.&doc)", QRect(288, 304, 164, 22)},
                        {1024, "&Word (*.docx)", QRect(288, 274, 164, 22)},
                        {1025, "&OpenDocument (*.odt)", QRect(456, 304, 166, 22)}};
    m_formats = new QButtonGroup(this);
    for (const auto &radio : formatRadios)
        m_formats->addButton(AddRadio(this, radio.m_id, radio.m_text, radio.m_box), m_formats->buttons().size());
    auto *pageGroup = new QButtonGroup(this);
    pageGroup->addButton(m_allPages);
    pageGroup->addButton(m_pageNumber);
    m_allPages->setChecked(true);
    m_pages->setPlaceholderText(s_pageHint);
    m_pages->setEnabled(false);
    connect(m_allPages, &QRadioButton::clicked, this, &CConvertDlg::OnPageChoice);
    connect(m_pageNumber, &QRadioButton::clicked, this, &CConvertDlg::OnPageChoice);
    SelectFormat(m_para.m_docFormat);
    connect(m_formats, &QButtonGroup::idClicked, this, &CConvertDlg::OnFormatChoice);
}

// Without stored settings the run logs where the settings dialog shows it would.
void CConvertDlg::LoadSettings()
{
    CConvertSettings settings = CConvertSettings::Absent(CSettingDlg::DefaultLogFolder().toStdString());
    settings.Load(m_store);
    ApplySettings(settings);
}

void CConvertDlg::ApplySettings(const CConvertSettings &settings)
{
    m_para.m_autoOpen = settings.m_autoOpen;
    m_para.m_logFolder = settings.m_logFolder;
    m_para.m_layout = settings.m_layout;
    m_para.m_imageFilter = settings.m_imageFilter;
    m_para.m_tables = settings.m_tables;
    m_para.m_ocrChoice = settings.m_ocr;
    m_para.m_ocrLanguageChoice = settings.m_ocrLanguages;
    SelectFormat(settings.m_docFormat);
}

// An unknown stored format leaves the choice as it was.
void CConvertDlg::SelectFormat(const std::string &format)
{
    const int choice = MatchChoice(DocFormatChoices(), format);
    if (choice >= 0)
        m_formats->button(choice)->setChecked(true);
    const int chosen = std::max(m_formats->checkedId(), 0);
    m_formats->button(chosen)->setChecked(true);
    m_para.m_docFormat = DocFormatChoices()[chosen];
    m_para.m_docOutput = m_para.m_docFormat == "rtf" ? 0 : 1;
    m_para.m_wordOutput = m_para.m_docOutput;
}

bool CConvertDlg::Converting() const
{
    return m_para.m_pdfConverting != 0 || WorkerAlive();
}

void CConvertDlg::Shutdown()
{
    EndWorker([this] { m_para.m_stop.Raise(); });
    m_para.m_pdfConverting = 0;
}

void CConvertDlg::OnAddFiles()
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    const QStringList paths = QFileDialog::getOpenFileNames(this, "Add File(s)", m_outDir->text(),
                                                            "PDF Files (*.pdf *.PDF)");
    if (paths.isEmpty())
        return;
    SuggestOutputFolder(paths.front());
    AddFiles(paths);
}

void CConvertDlg::AddFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (AddFile(path, false) == eStopAdding)
            break;
    }
    if (m_list->rowCount() > 0) {
        m_removeAll->setEnabled(true);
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
    for (const QString &path : SortDroppedFiles(paths, true)) {
        const EAddResult result = AddFile(path, true);
        added |= result == eAdded;
        if (result == eStopAdding)
            break;
    }
    if (added)
        FilesAdded();
}

void CConvertDlg::FilesAdded()
{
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
    const int dot = path.lastIndexOf('.');
    if (dropped && (info.isDir() || dot < 0))
        return eStopAdding;
    if (!info.isFile()) {
        ShowMessage("The file does not exist.", g_appTitle, 0, this);
        return eStopAdding;
    }
    if (path.mid(dot + 1).toLower() != "pdf") {
        ShowMessage("This file format is not supported.", g_appTitle, 0, this);
        return dropped ? eSkipped : eStopAdding;
    }
    if (Listed(path)) {
        if (!dropped)
            ShowMessage("This PDF file is already in the list.", g_appTitle, 0, this);
        return eSkipped;
    }
    int pages = 0;
    QString password;
    if (!AskPassword(path, pages, password))
        return eStopAdding;
    if (pages == 0) {
        ShowMessage(info.fileName() + " is not a PDF file, or is damaged beyond repair.", g_appTitle, 0, this);
        return eSkipped;
    }
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto *name = new QTableWidgetItem(path);
    name->setToolTip(path);
    m_list->setItem(row, 0, name);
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
    pages = ProbePdf(file.c_str(), nullptr);
    for (bool tried = false; pages == -1; tried = true) {
        CEnterPassWordDlg dialog(this);
        dialog.SetFileName(QFileInfo(path).fileName());
        if (tried)
            dialog.SetWrongPassword();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        password = dialog.Password();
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
    FocusList();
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
    m_remove->setEnabled(false);
}

void CConvertDlg::OnRemoveAll()
{
    if (Converting()) {
        ShowMessage(g_busyText, g_appTitle, 0, this);
        return;
    }
    FocusList();
    m_list->setRowCount(0);
    m_passwords.clear();
    m_removeAll->setEnabled(false);
    m_remove->setEnabled(false);
    m_convert->setEnabled(false);
}

void CConvertDlg::OnSelectionChanged()
{
    if (!Converting())
        m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void CConvertDlg::OnSettings()
{
    if (Converting() || m_para.m_officeConverting) {
        ShowMessage("A conversion is running. Please wait until it ends.", g_appTitle, 0, this);
        return;
    }
    CSettingDlg dialog(m_store, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySettings(dialog.Settings());
    m_para.m_pageSelection = "Yes";
}

void CConvertDlg::OnBrowse()
{
    BrowseOutputFolder();
}

// The typed list stays while All Pages is chosen, for a return to Page Number.
void CConvertDlg::OnPageChoice()
{
    m_pages->setEnabled(m_pageNumber->isChecked());
    if (m_pageNumber->isChecked())
        m_pages->setFocus();
}

void CConvertDlg::OnFormatChoice(int choice)
{
    SelectFormat(DocFormatChoices()[choice]);
    m_store.SetString(g_settingsKey, g_docFormatValue, m_para.m_docFormat);
}

void CConvertDlg::OnConvert()
{
    if (m_para.m_officeConverting) {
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
    return PagesRefused() || OutputFolderRefused();
}

// The list is checked as orvane-pdf2word checks its --pages, and refused with its message.
bool CConvertDlg::PagesRefused()
{
    if (m_allPages->isChecked())
        return false;
    const std::string list = m_pages->text().toStdString();
    if (list.empty()) {
        ShowMessage("Please enter the page numbers.", g_appTitle, 0, this);
        return true;
    }
    QString problem = QString::fromStdString(PageListProblem(list));
    if (problem.isEmpty())
        return false;
    problem[0] = problem[0].toUpper();
    ShowMessage(problem + ".", g_appTitle, 0, this);
    return true;
}

void CConvertDlg::PrepareJob(TConvertJob &job)
{
    TPdf2WordOptions &options = job.m_options;
    if (m_allPages->isChecked()) {
        m_para.m_pageSelection = "Yes";
    } else {
        m_para.m_pageSelection = m_pages->text().toStdString();
        options.m_pages = m_para.m_pageSelection;
    }
    options.m_format = m_para.m_docFormat;
    options.m_layout = LayoutModeOf(m_para.m_layout);
    options.m_noTables = !RebuildsTables(m_para.m_tables);
    options.m_noPictures = DiscardsImages(m_para.m_imageFilter);
    options.m_ocr.m_mode = OcrModeOf(m_para.m_ocrChoice);
    options.m_ocr.m_languages = OcrLanguagesOf(m_para.m_ocrLanguageChoice);
    options.m_outDir = WithoutTrailingSeparator(m_outDir->text());
    options.m_overwrite = true;
    m_para.m_outputFolder = m_outDir->text().toStdString();
    m_para.m_sourceFolder = LocalPath(FolderOf(m_list->item(0, 0)->text()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        job.m_files.push_back(LocalPath(m_list->item(row, 0)->text()));
        job.m_passwords.push_back(m_passwords.value(row).toStdString());
    }
}

void CConvertDlg::Start()
{
    TConvertJob job;
    if (Refused())
        return;
    PrepareJob(job);
    m_runFolder = m_outDir->text();
    for (int row = 0; row < m_list->rowCount(); ++row) {
        m_list->item(row, s_resultColumn)->setText(QString());
        m_list->item(row, s_resultColumn)->setToolTip(QString());
    }
    m_para.m_pdfConverting = 1;
    EnableControls(false);
    m_convert->SetImage(217);
    m_progress->Reset();
    StartWorker([this, job] { m_worker.Run(job); });
}

void CConvertDlg::AskStop()
{
    // The worker ends at its next page; until then Convert stays disabled.
    if (!ConfirmStop([this] { m_para.m_stop.Raise(); }))
        return;
    FocusList();
    m_progress->Reset();
    m_para.m_pdfConverting = 0;
    EnableControls(true);
    m_convert->setEnabled(false);
    m_status->setText("Stopped");
}

void CConvertDlg::EnableControls(bool enable)
{
    for (QWidget *control : {static_cast<QWidget *>(m_add), static_cast<QWidget *>(m_settings),
                             static_cast<QWidget *>(m_browse), static_cast<QWidget *>(m_outDir),
                             static_cast<QWidget *>(m_allPages), static_cast<QWidget *>(m_pageNumber)})
        control->setEnabled(enable);
    for (QAbstractButton *format : m_formats->buttons())
        format->setEnabled(enable);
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
    m_progress->SetPos(100);
    m_para.m_pdfConverting = 0;
    EnableControls(true);
    m_convert->SetImage(200);
    m_convert->setEnabled(true);
    m_status->setText(EndOfRunStatus(m_worker.Failures().size()));
    m_finish->Finished() = m_worker.Finished();
    QTimer::singleShot(1000, this, &CConvertDlg::OnFinishTimer);
}

void CConvertDlg::ShowResults()
{
    const std::vector<TRowResult> &results = m_worker.Results();
    QStringList files;
    for (int row = 0; row < m_list->rowCount() && row < int(results.size()); ++row) {
        QTableWidgetItem *result = m_list->item(row, s_resultColumn);
        files << m_list->item(row, 0)->text();
        result->setText(ResultWord(results[row]));
        result->setToolTip(ResultTip(files.back(), results[row]));
    }
    const QString problem = AppendRunLog(QString::fromStdString(m_para.m_logFolder), files, results);
    if (!problem.isEmpty())
        ShowMessage("The log of this run could not be written: " + problem + ".", g_appTitle, 0, this);
}

void CConvertDlg::OnFinishTimer()
{
    ReportFailures(m_worker.Failures());
    if (!m_finish->Finished().isEmpty()) {
        if (m_para.m_autoOpen == "Yes") {
            m_finish->SetOutputFolder(m_runFolder);
            m_finish->exec();
        } else {
            ShowMessage(FileCount(m_finish->Finished().size()) + " converted.", g_appTitle, 0, this);
        }
        m_finish->Finished().clear();
    }
    m_progress->Reset();
}
