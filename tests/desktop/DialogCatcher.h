#pragma once
// Answers the modal windows that a tab opens while a test drives it: message boxes and the
// list of failures (recording their texts), password prompts, file and folder dialogs, and the finish dialog (recording its
// names).

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class CDialogCatcher : public QObject
{
    Q_OBJECT
public:
    CDialogCatcher();

    // Answers of message boxes with Yes and No ("Yes", "No", "Yes to All", "No to All"), in
    // order; once used up, Yes (or OK).
    QStringList m_yesNo;
    // Typed into password prompts in order; once used up, the prompt is cancelled.
    QStringList m_passwords;
    // Chosen in file and folder dialogs in order; once used up, the dialog is cancelled.
    QStringList m_chosen;
    // Runs while each message box is up, before it is answered.
    std::function<void()> m_whileAsked;

    QStringList m_messages;
    // The questions of the password prompts.
    QStringList m_prompted;
    // File and folder dialogs seen.
    int m_fileDialogs = 0;
    QStringList m_finished;
    int m_finishShown = 0;

private slots:
    void Poll();

private:
    QTimer m_timer;
};
