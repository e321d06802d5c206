/*
 * Builds the password prompt: a wrapped question naming the file, a masked edit, and OK and
 * Cancel. The question is rebuilt from the stored name and the wrong-password flag whenever either
 * changes. The typed text is copied out only when OK ends the dialog.
 */
#include "app/desktop/EnterPassWordDlg.h"

#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"

#include <QLineEdit>

CEnterPassWordDlg::CEnterPassWordDlg(QWidget *parent)
    : CSkinDialog(181, "Orvane PDF Converter", parent)
{
    setObjectName(ControlName(148));
    m_question = AddLabel(1044, QRect(20, 34, width() - 40, 72), QString());
    m_question->setWordWrap(true);
    AddLabel(1060, QRect(20, 110, 136, 24), "Enter password:");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(ControlName(2022));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setGeometry(160, 110, width() - 180, 24);
    CHoverButton *ok = AddButton(1, 205, QPoint(width() / 2 - 90, 164));
    CHoverButton *cancel = AddButton(2, 206, QPoint(width() / 2 + 10, 164));
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    SetDefaultButton(ok);
    m_edit->setFocus();
}

void CEnterPassWordDlg::SetFileName(const QString &name)
{
    // The name may take two thirds of the label's width; for a 300-pixel label it keeps 200
    // pixels, its middle replaced by an ellipsis.
    m_name = m_question->fontMetrics().elidedText(name, Qt::ElideMiddle, m_question->width() * 2 / 3);
    m_question->setText(Question());
}

void CEnterPassWordDlg::SetWrongPassword()
{
    m_wrong = true;
    m_question->setText(Question());
}

QString CEnterPassWordDlg::Question() const
{
    if (m_wrong)
        return QString("The password for \"%1\" was not correct. Please try again.").arg(m_name);
    return QString("The file \"%1\" is protected by a password. Please enter the password to "
                   "convert it.").arg(m_name);
}

QString CEnterPassWordDlg::Password() const
{
    return m_password;
}

void CEnterPassWordDlg::accept()
{
    // Stored here, so Password() stays empty after Cancel, Escape or closing, which go through
    // reject.
    m_password = m_edit->text();
    QDialog::accept();
}
