#include "app/desktop/SecurityDlg.h"

#include "app/desktop/SkinDialog.h"
#include "app/desktop/SxGroupBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const int s_margin = 16;
// Inside a group box: the inset of its controls and the top of the first one below the title.
const int s_inset = 12;
const int s_firstTop = 23;
const int s_linePitch = 25;
const int s_checkHeight = 22;
const int s_editHeight = 24;
const int s_passwordTop = 46;
const int s_passwordHeight = 86;
const int s_levelWidth = 160;
const int s_groupGap = 8;

void Place(QWidget *control, const QWidget *group, int line, int left, int width, int height)
{
    control->setGeometry(group->x() + left, group->y() + s_firstTop + line * s_linePitch,
                         width, height);
}

} // namespace

CSecurityDlg::CSecurityDlg(TPdfOptions &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_levels(new QButtonGroup(this))
{
    setObjectName(ControlName(233));
    m_security = AddCheck(2005, "Enable PDF Security", &TPdfOptions::m_securityEnabled);
    m_passwordGroup = new CSxGroupBox("Password", this);
    m_ownerEnabled = AddCheck(1007, "Enable Owner Password", &TPdfOptions::m_ownerPasswordEnabled);
    m_ownerPassword = AddPassword(2023, &TPdfOptions::m_ownerPassword);
    m_userEnabled = AddCheck(3006, "Enable User Password", &TPdfOptions::m_userPasswordEnabled);
    m_userPassword = AddPassword(2015, &TPdfOptions::m_userPassword);
    m_actionsGroup = new CSxGroupBox("Allowed Actions", this);
    // Ticked actions stay allowed; the PDF withholds the others.
    m_allowed = {AddCheck(2008, "Content Copying or Extraction", &TPdfOptions::m_denyCopy, true),
                 AddCheck(2009, "Form Filling, Signing, Commenting", &TPdfOptions::m_denyForms, true),
                 AddCheck(2010, "Changing the Document", &TPdfOptions::m_denyChange, true),
                 AddCheck(2011, "Printing", &TPdfOptions::m_denyPrint, true)};
    m_levelGroup = new CSxGroupBox("Encryption Level", this);
    AddLevel(3012, "Low (40-bit RC4)", kEncryptLow40);
    AddLevel(2013, "High (128-bit RC4)", kEncryptHigh128);
    // RC4 is broken; AES-256 is the level to choose unless old readers must open the PDF.
    AddLevel(2016, "AES-128", kEncryptAes128);
    AddLevel(2017, "AES-256 (best)", kEncryptAes256);
    for (QCheckBox *box : {m_security, m_ownerEnabled, m_userEnabled})
        connect(box, &QAbstractButton::clicked, this, &CSecurityDlg::ApplyRules);
    Load();
}

void CSecurityDlg::Store()
{
    for (const SCheck &check : m_checks)
        m_values.*check.m_field = check.m_box->isChecked() != check.m_allows;
    for (const SPassword &password : m_passwords)
        m_values.*password.m_field = password.m_edit->text().toStdString();
    m_values.m_encryptionLevel = m_levels->checkedId();
}

void CSecurityDlg::Load()
{
    for (const SCheck &check : m_checks)
        check.m_box->setChecked(m_values.*check.m_field != check.m_allows);
    for (const SPassword &password : m_passwords)
        password.m_edit->setText(QString::fromStdString(m_values.*password.m_field));
    QAbstractButton *level = m_levels->button(m_values.m_encryptionLevel);
    (level ? level : m_levels->button(kEncryptLow40))->setChecked(true);
    ApplyRules();
}

// Security off leaves only its own box usable; on, each password edit follows its box.
void CSecurityDlg::ApplyRules()
{
    const bool secured = m_security->isChecked();
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != m_security)
            control->setEnabled(secured);
    }
    m_ownerPassword->setEnabled(secured && m_ownerEnabled->isChecked());
    m_userPassword->setEnabled(secured && m_userEnabled->isChecked());
}

void CSecurityDlg::resizeEvent(QResizeEvent *event)
{
    Arrange();
    QWidget::resizeEvent(event);
}

// The controls are the page's own children laid over the group boxes, so they keep the
// page's font while the boxes draw their titles in theirs.
QCheckBox *CSecurityDlg::AddCheck(int id, const QString &text, bool TPdfOptions::*field, bool allows)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(ControlName(id));
    m_checks.push_back({box, field, allows});
    return box;
}

QLineEdit *CSecurityDlg::AddPassword(int id, std::string TPdfOptions::*field)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(ControlName(id));
    edit->setEchoMode(QLineEdit::Password);
    m_passwords.push_back({edit, field});
    return edit;
}

void CSecurityDlg::AddLevel(int id, const QString &text, int level)
{
    auto *radio = new QRadioButton(text, this);
    radio->setObjectName(ControlName(id));
    m_levels->addButton(radio, level);
}

// "Enable PDF Security" on top; the two passwords side by side, each edit below its box;
// the withheld actions and the key strength share the rest of the page.
void CSecurityDlg::Arrange()
{
    const int inner = width() - 2 * s_margin;
    m_security->setGeometry(s_margin, s_margin, inner, s_checkHeight);
    m_passwordGroup->setGeometry(s_margin, s_passwordTop, inner, s_passwordHeight);
    const int column = (inner - 3 * s_inset) / 2;
    const int second = 2 * s_inset + column;
    Place(m_ownerEnabled, m_passwordGroup, 0, s_inset, column, s_checkHeight);
    Place(m_ownerPassword, m_passwordGroup, 1, s_inset, column, s_editHeight);
    Place(m_userEnabled, m_passwordGroup, 0, second, column, s_checkHeight);
    Place(m_userPassword, m_passwordGroup, 1, second, column, s_editHeight);
    const int lowerTop = s_passwordTop + s_passwordHeight + s_groupGap;
    const int lowerHeight = height() - lowerTop - s_margin;
    const int actionsWidth = inner - s_levelWidth - s_groupGap;
    m_actionsGroup->setGeometry(s_margin, lowerTop, actionsWidth, lowerHeight);
    m_levelGroup->setGeometry(s_margin + actionsWidth + s_groupGap, lowerTop, s_levelWidth,
                              lowerHeight);
    for (size_t line = 0; line < m_allowed.size(); ++line)
        Place(m_allowed[line], m_actionsGroup, int(line), s_inset, actionsWidth - 2 * s_inset,
              s_checkHeight);
    for (QAbstractButton *radio : m_levels->buttons())
        Place(radio, m_levelGroup, m_levels->id(radio), s_inset, s_levelWidth - 2 * s_inset,
              s_checkHeight);
}
