#pragma once
// The PDF-to-Word tab: the list of PDF files with their passwords, the page choice, the output
// format and folder, and the conversion on a worker thread whose reports arrive as queued
// signals.

#include "app/desktop/ConvertWorker.h"
#include "app/desktop/TabPage.h"

#include <QStringList>

class CBmpProgCtrl;
struct CConvertSettings;
class CEditEx;
class CFinishDlg;
class CListCtrlEx;
class CSettingsStore;
class MyConvertPara;
class QButtonGroup;
class QRadioButton;

class CConvertDlg : public CTabPage
{
    Q_OBJECT
public:
    // The request and the store outlive the tab; `createEngine` makes the RTF engine of each
    // file.
    CConvertDlg(MyConvertPara &para, CSettingsStore &store, QWidget *parent = nullptr,
                TCreateRtfEngine createEngine = CreateDocumentEngine);
    ~CConvertDlg() override;

    bool Converting() const override;
    void Shutdown() override;
    // Adds the files as "Add File(s)" does after its file dialog.
    void AddFiles(const QStringList &paths);

public slots:
    void OnAddFiles();
    void OnFilesDropped(const QStringList &paths);
    void OnRemove();
    void OnRemoveAll();
    void OnSettings();
    void OnBrowse();
    void OnConvert();

private slots:
    void OnPageChoice();
    void OnFormatChoice(int choice);
    void OnSelectionChanged();
    void OnFinishTimer();

private:
    void ShowProgress(int percent) override;
    void WorkerFinished() override;
    void ShowResults() override;
    int ListCount() const override;
    enum EAddResult { eAdded, eSkipped, eStopAdding };
    void CreateControls();
    void CreateChoices();
    void LoadSettings();
    void ApplySettings(const CConvertSettings &settings);
    void SelectFormat(const std::string &format);
    EAddResult AddFile(const QString &path, bool dropped);
    bool AskPassword(const QString &path, int &pages, QString &password);
    bool Listed(const QString &path) const;
    void FilesAdded();
    bool Refused();
    bool PagesRefused();
    void Start();
    void PrepareJob(TConvertJob &job);
    void AskStop();
    void EnableControls(bool enable);

    MyConvertPara &m_para;
    CSettingsStore &m_store;
    CListCtrlEx *m_list;
    QRadioButton *m_allPages;
    QRadioButton *m_pageNumber;
    CEditEx *m_pages;
    QButtonGroup *m_formats;
    CBmpProgCtrl *m_progress;
    CFinishDlg *m_finish;
    QStringList m_passwords;
    CConvertWorker m_worker;
    QString m_runFolder;
};

