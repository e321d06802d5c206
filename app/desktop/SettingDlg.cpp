/*
 * Builds the conversion settings dialog as rows of labelled lists plus a log-folder edit. Each
 * list is tied through a member pointer to one string field of CConvertSettings, so Show and Read
 * copy every row between the controls and a settings object by walking m_combos. The constructor
 * loads the store into m_settings and shows it. Default only refills the controls. OK reads the
 * controls back into m_settings and saves them before closing, so nothing reaches the store before
 * OK.
 */
#include "app/desktop/SettingDlg.h"

#include "app/desktop/ComboBoxEx.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace {

// Rows start 44 pixels down and sit 36 apart, with 24-pixel fields, which leaves 12 pixels between
// them; lists begin 280 from the left and are 120 wide.
const int s_firstRowTop = 44;
const int s_rowPitch = 36;
const int s_rowHeight = 24;
const int s_fieldLeft = 280;
const int s_fieldWidth = 120;

// Top of a field row; for example, row 3 gives 44 + 3 * 36 = 152.
int RowTop(int row)
{
    return s_firstRowTop + row * s_rowPitch;
}

} // namespace

CSettingDlg::CSettingDlg(CSettingsStore &store, QWidget *parent)
    : CSkinDialog(219, "Settings", parent)
    , m_store(store)
    , m_settings(CConvertSettings::Absent(DefaultLogFolder().toStdString()))
{
    setObjectName(ControlName(144));
    AddCombo(2030, 0, "Output File Format", DocFormatChoices(), &CConvertSettings::m_docFormat);
    AddCombo(2031, 1, "Open Document After Conversion", YesNoChoices(),
             &CConvertSettings::m_autoOpen);
    // Row 2 holds the log-folder edit instead of a list, so the lists fill rows 0, 1 and 3 to 7.
    AddLogFolder(2);
    AddCombo(2033, 3, "Layout", LayoutChoices(), &CConvertSettings::m_layout);
    AddCombo(2039, 4, "Rebuild Ruled Tables", YesNoChoices(), &CConvertSettings::m_tables);
    AddCombo(1038, 5, "Discard Images", YesNoChoices(), &CConvertSettings::m_imageFilter);
    AddCombo(2040, 6, "Recognise Scanned Pages", OcrChoices(), &CConvertSettings::m_ocr);
    AddCombo(2041, 7, "Recognition Languages", OcrLanguageChoices(),
             &CConvertSettings::m_ocrLanguages);
    // All three buttons sit 50 pixels above the bottom edge; OK and Cancel are placed 90 pixels
    // apart, counted from the right edge.
    const int buttonsTop = height() - 50;
    CHoverButton *byDefault = AddButton(3029, 210, QPoint(20, buttonsTop));
    CHoverButton *ok = AddButton(1, 205, QPoint(width() - 190, buttonsTop));
    SetDefaultButton(ok);
    CHoverButton *cancel = AddButton(2, 206, QPoint(width() - 100, buttonsTop));
    connect(byDefault, &QAbstractButton::clicked, this, &CSettingDlg::OnDefault);
    connect(ok, &QAbstractButton::clicked, this, &CSettingDlg::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Load and Show must come after every AddCombo and AddLogFolder call, because Show fills only
    // the lists already recorded in m_combos and writes to m_logFolder.
    m_settings.Load(m_store);
    Show(m_settings);
}

const CConvertSettings &CSettingDlg::Settings() const
{
    return m_settings;
}

QString CSettingDlg::DefaultLogFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // $XDG_STATE_HOME counts only when it is an absolute path; an empty or relative value falls
    // back to ~/.local/state under the home folder.
    const QString base = state.startsWith('/') ? state : QDir::homePath() + "/.local/state";
    return base + "/orvane/";
}

void CSettingDlg::OnBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, "Log File Folder",
                                                             m_logFolder->text());
    // The dialog returns an empty string when it is cancelled, so cancelling keeps the folder that
    // was typed.
    if (!folder.isEmpty())
        m_logFolder->setText(folder);
}

void CSettingDlg::OnDefault()
{
    // Only the controls change; m_settings and the store stay as they were, so Cancel after
    // Default keeps the stored values.
    Show(CConvertSettings::Defaults(DefaultLogFolder().toStdString()));
}

// A failed write is not reported: the confirmed values still reach the caller.
void CSettingDlg::accept()
{
    // Read must come before Save, since Save writes m_settings, which at this point still holds
    // the values shown on opening.
    Read(m_settings);
    m_settings.Save(m_store);
    QDialog::accept();
}

// The label takes the whole pitch of its row, centred on the field, so a long one can break
// onto a second line.
void CSettingDlg::AddRowLabel(int row, const QString &text)
{
    auto *label = new CFontStatic(this);
    label->SetSkinFont();
    // The label starts (36 - 24) / 2 = 6 pixels above the field and is 36 high, so it is centred
    // on the 24-high field; it runs from x 20 to 270, ending 10 pixels short of the lists.
    label->setGeometry(20, RowTop(row) - (s_rowPitch - s_rowHeight) / 2, s_fieldLeft - 30,
                       s_rowPitch);
    label->setText(text);
}

void CSettingDlg::AddCombo(int id, int row, const QString &label,
                           const std::vector<std::string> &items,
                           std::string CConvertSettings::*field)
{
    AddRowLabel(row, label);
    auto *combo = new CComboBoxEx(this);
    combo->setObjectName(ControlName(id));
    combo->setGeometry(s_fieldLeft, RowTop(row), s_fieldWidth, s_rowHeight);
    for (const std::string &item : items)
        combo->addItem(QString::fromStdString(item));
    // Only a pointer to `items` is kept for Show and Read, so the vector passed in must live as
    // long as the dialog.
    m_combos.push_back({combo, &items, field});
}

void CSettingDlg::AddLogFolder(int row)
{
    AddRowLabel(row, "Log File Folder");
    m_logFolder = new QLineEdit(this);
    m_logFolder->setObjectName(ControlName(3015));
    // The edit runs from x 150 to 10 pixels left of the Browse button, which sits 110 pixels from
    // the right edge and one pixel above the row.
    const int browseLeft = width() - 110;
    m_logFolder->setGeometry(150, RowTop(row), browseLeft - 160, s_rowHeight);
    CHoverButton *browse = AddButton(3010, 191, QPoint(browseLeft, RowTop(row) - 1));
    connect(browse, &QAbstractButton::clicked, this, &CSettingDlg::OnBrowse);
}

// A stored text that begins no item leaves its list without a selection.
void CSettingDlg::Show(const CConvertSettings &settings)
{
    for (const SCombo &combo : m_combos)
        combo.m_combo->setCurrentIndex(MatchChoice(*combo.m_items, settings.*combo.m_field));
    m_logFolder->setText(QString::fromStdString(settings.m_logFolder));
}

// A list without a selection keeps the text it was opened with, so an unknown stored value
// survives a confirmation instead of being replaced by an empty one.
void CSettingDlg::Read(CConvertSettings &settings) const
{
    for (const SCombo &combo : m_combos) {
        if (combo.m_combo->currentIndex() >= 0)
            settings.*combo.m_field = combo.m_combo->currentText().toStdString();
    }
    // The folder text is copied as it stands, even when it is empty.
    settings.m_logFolder = m_logFolder->text().toStdString();
}
