#pragma once
// The PDF options window of the Word/Excel-to-PDF tab: the Description, Security and Advanced
// pages behind three page buttons. OK keeps what the pages show (in the settings store too,
// once one is given); Cancel, the close button and Escape put back what they held when the
// window was opened.

#include "app/desktop/SkinDialog.h"
#include "office2pdf/PdfOptions.h"

#include <array>

class CAdvancedDlg;
class CBmpHoverButton;
class CDescriptionDlg;
class CSecurityDlg;
class CSettingsStore;
class QFrame;

class CSettingDlg2 : public CSkinDialog
{
    Q_OBJECT
public:
    explicit CSettingDlg2(QWidget *parent = nullptr);

    // Shows the window modally, with the Security page's rules applied to its values and the
    // Advanced selections remembered; returns the dialog's result.
    int Open();
    // Every page stores its controls into its values.
    void StorePages();
    // Shows the options kept in `store`, which must outlive the window, and keeps there what
    // OK confirms, passwords excepted.
    void KeepIn(CSettingsStore &store);
    // The values stored by the three pages.
    TPdfOptions Options() const;
    // Shows the page of the given page button (202, 203 or 204) and hides the others.
    void ShowPage(int buttonId);

public slots:
    void accept() override;
    void reject() override;

private:
    struct SPage
    {
        int m_id;
        CBmpHoverButton *m_button;
        QWidget *m_page;
    };

    CBmpHoverButton *AddPageButton(int id, int index, const QString &text);
    void AddPage(int buttonId, int index, const QString &text, QWidget *page);

    TPdfOptions m_values;
    CSettingsStore *m_store = nullptr;
    QFrame *m_placeholder;
    CDescriptionDlg *m_description;
    CSecurityDlg *m_security;
    CAdvancedDlg *m_advanced;
    std::array<SPage, 3> m_pages;
};
