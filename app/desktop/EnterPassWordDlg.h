#pragma once
// Asks for the password of a protected PDF file.

#include "app/desktop/SkinDialog.h"

class QLineEdit;

class CEnterPassWordDlg : public CSkinDialog
{
    Q_OBJECT
public:
    explicit CEnterPassWordDlg(QWidget *parent = nullptr);

    // The file name shown in the question, without its folder.
    void SetFileName(const QString &name);
    // What was typed when the dialog ended with OK; may be empty.
    QString Password() const;

public slots:
    void accept() override;

private:
    CFontStatic *m_question;
    QLineEdit *m_edit;
    QString m_password;
};
