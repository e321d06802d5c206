#pragma once
// The Word/Excel-to-PDF tab: the document list, the output folder, the PDF options window,
// and the office job on a worker thread whose reports arrive as queued signals.

#include "app/desktop/OfficeWorker.h"
#include "app/desktop/TabPage.h"

#include <QTimer>

class CFinishDlg;
class CListBoxEx;
class CProgress;
class CSettingDlg2;
class MyConvertPara;

class CConvertAllDlg : public CTabPage
{
    Q_OBJECT
public:
    // The request outlives the tab; the tab keeps its converting flag in it.
    explicit CConvertAllDlg(MyConvertPara &para, QWidget *parent = nullptr);
    ~CConvertAllDlg() override;

    bool Converting() const override;
    void Shutdown() override;
    CSettingDlg2 &Options() { return *m_options; }

public slots:
    void OnAddFiles();
    void OnFilesDropped(const QStringList &paths);
    void OnRemove();
    void OnRemoveAll();
    void OnSetting();
    void OnBrowse();
    void OnConvert();

private slots:
    void OnSelectionChanged();
    void OnStatusTick();
    void OnFinishTimer();

private:
    void ShowProgress(int percent) override;
    void WorkerFinished() override;
    void ShowResults() override;
    int ListCount() const override;
    void CreateControls();
    bool RefusedWhileBusy();
    void AddSelection(const QStringList &paths);
    void ListChanged();
    void Start();
    void AskStop();
    void EnableControls(bool enable);

    MyConvertPara &m_para;
    CListBoxEx *m_list;
    CProgress *m_progress;
    CSettingDlg2 *m_options;
    CFinishDlg *m_finish;
    QTimer m_statusTimer;
    // Of the run in progress: the last percentage the job reported, and one document's part.
    int m_reported = 0;
    int m_documentShare = 100;
    COfficeWorker m_worker;
};
