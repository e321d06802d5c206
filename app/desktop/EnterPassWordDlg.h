#pragma once
// Asks for the password of a protected PDF file.

#include "app/desktop/SkinDialog.h"

class QLineEdit;

class CEnterPassWordDlg : public CSkinDialog
{
    Q_OBJECT
public:
    explicit CEnterPassWordDlg(QWidget *parent = nullptr);

    // The file name shown in the question, without its folder; a long name is shortened in
    // its middle so that the question stays whole.
    void SetFileName(const QString &name);
    // The password typed before did not open the file: the question says so.
    void SetWrongPassword();
    // What was typed when the dialog ended with OK; may be empty.
    QString Password() const;

public slots:
    void accept() override;

private:
    QString Question() const;

    CFontStatic *m_question;
    QString m_name;
    bool m_wrong = false;
    QLineEdit *m_edit;
    QString m_password;
};
