#pragma once
// The Security page of the PDF options window: whether the PDF is encrypted, its passwords,
// the actions it withholds and the strength of its key. Only "Enable PDF Security" is usable
// while security is off; the password edits follow their check boxes.

#include "office2pdf/PdfOptions.h"

#include <QWidget>

#include <string>
#include <vector>

class CSxGroupBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CSecurityDlg : public QWidget
{
    Q_OBJECT
public:
    // The page edits the security fields of `values`, which must outlive it.
    explicit CSecurityDlg(TPdfOptions &values, QWidget *parent = nullptr);

    // Controls into the values.
    void Store();
    // Values into the controls, with the enable rules applied to them.
    void Load();

public slots:
    void ApplyRules();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SCheck
    {
        QCheckBox *m_box;
        bool TPdfOptions::*m_field;
        // The box allows what the field withholds: ticked means the field is false.
        bool m_allows;
    };
    struct SPassword
    {
        QLineEdit *m_edit;
        std::string TPdfOptions::*m_field;
    };

    QCheckBox *AddCheck(int id, const QString &text, bool TPdfOptions::*field, bool allows = false);
    QLineEdit *AddPassword(int id, std::string TPdfOptions::*field);
    void AddLevel(int id, const QString &text, int level);
    void Arrange();

    TPdfOptions &m_values;
    std::vector<SCheck> m_checks;
    std::vector<SPassword> m_passwords;
    QCheckBox *m_security;
    CSxGroupBox *m_passwordGroup;
    QCheckBox *m_ownerEnabled;
    QLineEdit *m_ownerPassword;
    QCheckBox *m_userEnabled;
    QLineEdit *m_userPassword;
    CSxGroupBox *m_actionsGroup;
    std::vector<QCheckBox *> m_allowed;
    CSxGroupBox *m_levelGroup;
    QButtonGroup *m_levels;
};
