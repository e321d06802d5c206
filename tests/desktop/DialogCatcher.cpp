/*
 * Answers modal windows for tests. A 20 ms timer polls the active modal widget and, depending on
 * its class, clicks a button or fills a field. It takes answers from the front of the public
 * queues and records what each window showed. A window that matches no case is left alone and is
 * checked again on the next tick.
 */
#include "DialogCatcher.h"

#include "app/desktop/EnterPassWordDlg.h"
#include "app/desktop/FailureDlg.h"
#include "app/desktop/FinishDlg.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

void Click(QWidget *window, int id)
{
    QTest::mouseClick(window->findChild<CHoverButton *>(ControlName(id)), Qt::LeftButton);
}

} // namespace

CDialogCatcher::CDialogCatcher()
{
    connect(&m_timer, &QTimer::timeout, this, &CDialogCatcher::Poll);
    m_timer.start(20);
}

void CDialogCatcher::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<CMessageBox *>(modal)) {
        m_messages << box->findChild<CFontStatic *>(ControlName(1066))->text();
        if (m_whileAsked)
            m_whileAsked();
        // A box whose button 1068 is visible is treated as a question; only questions consume an
        // entry of m_yesNo.
        const bool question = box->findChild<CHoverButton *>(ControlName(1068))->isVisible();
        const QString answer = question && !m_yesNo.isEmpty() ? m_yesNo.takeFirst() : QString();
        // "No", "Yes to All" and "No to All" pick 1068, 1069 and 1070. "Yes", an empty queue or
        // any other string clicks button 1.
        Click(box, answer == "No" ? 1068 : answer == "Yes to All" ? 1069 : answer == "No to All" ? 1070 : 1);
    } else if (auto *prompt = qobject_cast<CEnterPassWordDlg *>(modal)) {
        m_prompted << prompt->findChild<CFontStatic *>(ControlName(1044))->text();
        // With no password left, the prompt is cancelled through button 2.
        if (m_passwords.isEmpty()) {
            Click(prompt, 2);
            return;
        }
        prompt->findChild<QLineEdit *>(ControlName(2022))->setText(m_passwords.takeFirst());
        Click(prompt, 1);
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        ++m_fileDialogs;
        if (m_chosen.isEmpty()) {
            dialog->reject();
            return;
        }
        const QString chosen = m_chosen.takeFirst();
        // Typed as a user would type a whole path into the name box.
        if (dialog->fileMode() == QFileDialog::Directory)
            dialog->setDirectory(chosen);
        else
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(chosen);
        static_cast<QDialog *>(dialog)->accept();
    } else if (auto *failures = qobject_cast<CFailureDlg *>(modal)) {
        m_messages << failures->Heading() + "\n" + failures->Text();
        Click(failures, 1);
    } else if (auto *finish = qobject_cast<CFinishDlg *>(modal)) {
        ++m_finishShown;
        // Only the last finish dialog's names are kept, while m_finishShown counts every one.
        m_finished = finish->Finished();
        finish->reject();
    }
}
