#pragma once
// After a run with failures: every file that was not converted, each with its whole reason,
// wrapped to the window's width and scrolled when there are many.

#include "app/desktop/SkinDialog.h"

class QPlainTextEdit;

class CFailureDlg : public CSkinDialog
{
    Q_OBJECT
public:
    // One "name: reason" per failure.
    explicit CFailureDlg(const QStringList &failures, QWidget *parent = nullptr);

    // The heading and the failures as shown.
    QString Heading() const;
    QString Text() const;

private:
    CFontStatic *m_heading;
    QPlainTextEdit *m_text;
};

// "1 file" or "3 files".
QString FileCount(int count);
