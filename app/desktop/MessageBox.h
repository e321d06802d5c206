#pragma once
// The program's message box in its skin.

#include "app/desktop/SkinDialog.h"

class CMessageBox : public CSkinDialog
{
    Q_OBJECT
public:
    // Type 0 offers OK; eYesNoForAll offers Yes, Yes to All, No and No to All; any other type
    // offers Yes and No.
    CMessageBox(const QString &text, const QString &caption, int type, QWidget *parent = nullptr);

    enum EResult { eOkYes = 6, eNo = 7, eClosed = 8, eYesToAll = 9, eNoToAll = 10 };
    static const int eYesNoForAll = 2;

    // The label holding the message.
    CFontStatic *Text() const { return m_text; }

public slots:
    // The close button and Escape.
    void reject() override;

private:
    CFontStatic *m_text;
};

// Modal; 6 for OK or Yes, 7 for No, 8 for the close button (which callers take as No).
int ShowMessage(const QString &text, const QString &caption, int type = 0, QWidget *parent = nullptr);
