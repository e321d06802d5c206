#pragma once
// The main window: our skin, the two tab pages with their tab buttons, help, about, the web
// site, minimize and close. Closing never cuts a running conversion short without asking. The
// window can be made larger with the grip in its lower right corner, and opens at the size it
// was closed with.

#include <QImage>
#include <QRegion>
#include <QWidget>

class CConvertAllDlg;
class CConvertDlg;
class CHoverButton;
class QSizeGrip;
class CSettingsStore;
class CTabPage;
class MyConvertPara;

// The request's settings when the program starts, before the stored settings are read.
void SetStartupDefaults(MyConvertPara &para, const std::string &homeFolder);

class COrvanePDFConverterDlg : public QWidget
{
    Q_OBJECT
public:
    COrvanePDFConverterDlg(MyConvertPara &para, CSettingsStore &store, QWidget *parent = nullptr);

    CConvertDlg &PdfTab() { return *m_pdfTab; }
    CConvertAllDlg &OfficeTab() { return *m_officeTab; }
    // PDF files go to the PDF-to-Word tab, Word and Excel documents to the Word/Excel-to-PDF
    // tab, which comes into view when it alone got files.
    void OpenFiles(const QStringList &paths);
    // Shown, not minimized, raised and active: files were handed to this copy.
    void BringForward();

public slots:
    // Files a later start of the program handed over: the window comes forward and lists them,
    // after the run in progress when there is one.
    void TakeHandedFiles(const QStringList &paths);

public slots:
    void ShowPdfTab();
    void ShowOfficeTab();
    void OnHelp();
    void OnAbout();
    void OnWebSite();
    void OnCloseButton();

private slots:
    // Files dropped on one tab that the other converts.
    void RouteToOfficeTab(const QStringList &paths, bool only);
    void RouteToPdfTab(const QStringList &paths, bool only);
    // The files handed over during a run, once no tab converts.
    void OpenWaitingFiles();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The window menu of the title band, in place of the system menu a caption would have.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void CreateTitleBand();
    void CreateTabs(MyConvertPara &para, CSettingsStore &store);
    void ChainFocus();
    bool Converting() const;

    QSize StoredSize(const CSettingsStore &store) const;

    QImage m_background;
    CSettingsStore *m_store = nullptr;
    QSizeGrip *m_grip = nullptr;
    CConvertDlg *m_pdfTab;
    CConvertAllDlg *m_officeTab;
    CHoverButton *m_pdfButton;
    CHoverButton *m_officeButton;
    QList<CHoverButton *> m_titleButtons;
    QStringList m_waiting;
};
