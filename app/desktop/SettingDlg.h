#pragma once
// Edits the six settings of the PDF-to-Word conversion. The dialog shows what the settings
// store holds and writes back only when confirmed; Cancel, the close button and Escape leave
// the store as it was.

#include "app/ConvertSettings.h"
#include "app/desktop/SkinDialog.h"

#include <string>
#include <vector>

class CSettingsStore;
class QComboBox;
class QLineEdit;

class CSettingDlg : public CSkinDialog
{
    Q_OBJECT
public:
    // The store must outlive the dialog.
    explicit CSettingDlg(CSettingsStore &store, QWidget *parent = nullptr);

    // The values shown on opening, or those confirmed with OK.
    const CConvertSettings &Settings() const;
    // The log folder's default, with a trailing separator: "orvane" in the user's state
    // folder ($XDG_STATE_HOME, else ~/.local/state), where the user may write; the program's
    // own folder is usually not writable.
    static QString DefaultLogFolder();

public slots:
    void OnBrowse();
    void OnDefault();
    void accept() override;

private:
    struct SCombo
    {
        QComboBox *m_combo;
        const std::vector<std::string> *m_items;
        std::string CConvertSettings::*m_field;
    };

    void AddRowLabel(int row, const QString &text);
    void AddCombo(int id, int row, const QString &label, const std::vector<std::string> &items,
                  std::string CConvertSettings::*field);
    void AddLogFolder(int row);
    void Show(const CConvertSettings &settings);
    void Read(CConvertSettings &settings) const;

    CSettingsStore &m_store;
    CConvertSettings m_settings;
    std::vector<SCombo> m_combos;
    QLineEdit *m_logFolder = nullptr;
};
