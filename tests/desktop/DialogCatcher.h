#pragma once
// Answers the modal windows that a tab opens while a test drives it: message boxes (recording
// their texts), password prompts and the finish dialog (recording its names).

#include <QObject>
#include <QStringList>
#include <QTimer>

class CDialogCatcher : public QObject
{
    Q_OBJECT
public:
    CDialogCatcher();

    // Answers of message boxes with Yes and No, in order; once used up, Yes (or OK).
    QStringList m_yesNo;
    // Typed into password prompts in order; once used up, the prompt is cancelled.
    QStringList m_passwords;

    QStringList m_messages;
    QStringList m_prompted;
    QStringList m_finished;
    int m_finishShown = 0;

private slots:
    void Poll();

private:
    QTimer m_timer;
};
