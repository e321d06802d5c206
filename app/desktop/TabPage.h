#pragma once
// What the two tab pages of the main window share: the panel background, image buttons and
// title labels placed by their control numbers, the output-folder chooser, keys that never
// close anything, and the life of the page's worker thread.

#include "app/desktop/WorkerBridge.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <thread>

class CEnableEdit;
class CFontStatic;
class CHoverButton;
class QAbstractItemView;
class QLineEdit;

// The caption of the program's message boxes.
extern const char *const g_appTitle;
// A tab refuses work while a conversion runs.
extern const char *const g_busyText;

class CTabPage : public QWidget
{
    Q_OBJECT
public:
    explicit CTabPage(QWidget *parent = nullptr);

    // The page's controls in the order Tab visits them; the list is one stop.
    const QList<QWidget *> &FocusChain() const { return m_chain; }
    // Puts the focus on "Add File(s)".
    void FocusFirstAction();

    // True while this page's conversion runs (a stopped worker may still be ending).
    virtual bool Converting() const = 0;
    // Ends a running conversion without asking, waiting for the worker: the window closes.
    virtual void Shutdown() = 0;

signals:
    // Files dropped here that the other tab converts; `only` when the drop held nothing for
    // this tab.
    void OtherFilesDropped(const QStringList &paths, bool only);
    // A run has ended, stopped or not, and its worker is joined.
    void RunEnded();

protected:
    // One run at a time: `run` on a new thread, whose reports reach the page through the
    // bridge until a stop is confirmed.
    void StartWorker(std::function<void()> run);
    // Asks whether to stop while the worker goes on. Yes calls `stop`, releases the worker and
    // shows none of its later reports; false for No, or when the run ended before the answer.
    // The button keeps showing "Stop" while the question is open.
    bool ConfirmStop(const std::function<void()> &stop);
    // Calls `stop`, releases the worker and waits for its end.
    void EndWorker(const std::function<void()> &stop);
    // The thread exists: a worker runs, or a stopped one is still ending.
    bool WorkerAlive() const { return m_thread.joinable(); }
    bool StopConfirmed() const { return m_stopConfirmed; }
    // The page's progress bar.
    virtual void ShowProgress(int percent) = 0;
    // The end of a run that was not stopped; the thread is already joined.
    virtual void WorkerFinished() = 0;
    // After every run, stopped or not: each row shows what the run did with its file.
    virtual void ShowResults() = 0;
    // Refuses, with a message, an output folder that is missing or cannot be written.
    bool OutputFolderRefused();
    // After a run with failures: a message naming each file that was not converted and why.
    void ReportFailures(const QStringList &failures);
    // Rows in the page's list.
    virtual int ListCount() const = 0;
    // The dropped files this tab takes (folders and names without an extension included, for
    // its own rules); those of the other tab go there, and the rest are named in one message.
    QStringList SortDroppedFiles(const QStringList &paths, bool pdfTab);
    // Before buttons are disabled: the focus goes to the list rather than on to the title
    // band's buttons, where Enter would open the help.
    void FocusList();

    CWorkerBridge m_bridge;

protected:
    // What both pages have at the same places: the list buttons, the output folder row, the
    // Convert button and the status line; buttons that need a list start disabled. The page
    // adds its list and progress bar and connects the buttons.
    void CreateCommonControls(int settingsId, int outDirId, int statusId);
    // The list is one Tab stop; Delete removes its selected files, Ctrl+A selects them all.
    void SetUpList(QAbstractItemView *list);
    // Tab visits the controls in this order.
    void ChainFocus(const QList<QWidget *> &chain);
    // Tahoma at the given pixel height, bold for the titles.
    CFontStatic *AddLabel(int id, const QRect &box, const QString &text, int height);
    // Asks for a folder starting at the output box's folder; a folder chosen there, or typed
    // into the box, is the user's and stays.
    void BrowseOutputFolder();
    // Puts the folder of `file` into the output box while the user has chosen none.
    void SuggestOutputFolder(const QString &file);
    void paintEvent(QPaintEvent *event) override;
    // The list takes the room the page gains; the buttons beside it and the rows below it
    // keep their distance to the right and lower edges.
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Delete in the list presses Remove.
    bool eventFilter(QObject *watched, QEvent *event) override;

    CHoverButton *m_add = nullptr;
    CHoverButton *m_remove = nullptr;
    CHoverButton *m_removeAll = nullptr;
    CHoverButton *m_settings = nullptr;
    CHoverButton *m_browse = nullptr;
    CHoverButton *m_convert = nullptr;
    QLineEdit *m_outDir = nullptr;
    CEnableEdit *m_status = nullptr;

private slots:
    void OnWorkerEnded();

private:
    QImage m_background;
    // Each control's place at the page's smallest size.
    QHash<QWidget *, QRect> m_designed;
    bool m_outDirChosen = false;
    QList<QWidget *> m_chain;
    QAbstractItemView *m_list = nullptr;
    std::thread m_thread;
    bool m_stopConfirmed = false;
};

// The folder of a file with a trailing separator.
QString FolderOf(const QString &path);
// A path as the file system spells it, and back.
std::string LocalPath(const QString &path);
QString FromLocalPath(const std::string &path);
// The folder as the file system spells it, without a trailing separator (the root stays "/").
std::string WithoutTrailingSeparator(const QString &folder);
// True when the text names an existing folder.
bool IsExistingFolder(const QString &folder);
