/*
 * The skinned message box offers one button, two, or four for the for-all questions. Each button
 * ends the dialog with its own code, and the close button ends it with eClosed.
 */
#include "app/desktop/MessageBox.h"

#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"

CMessageBox::CMessageBox(const QString &text, const QString &caption, int type, QWidget *parent)
    : CSkinDialog(223, caption, parent)
{
    setObjectName(ControlName(222));
    m_text = AddLabel(1066, QRect(20, 34, width() - 40, 84), text);
    const int centre = (width() - 80) / 2;
    const bool yesNo = type != 0;
    const bool forAll = type == eYesNoForAll;
    // The first button shows OK for type 0 and Yes otherwise. Alone it is centred, beside No it
    // sits 55 pixels left of centre, and in the four-button row it comes first at 15.
    CHoverButton *ok = AddButton(1, yesNo ? 224 : 205, QPoint(forAll ? 15 : yesNo ? centre - 55 : centre, 126));
    CHoverButton *no = AddButton(1068, 225, QPoint(forAll ? 195 : centre + 55, 126));
    // Built for every type but shown only for the Yes and No kinds.
    no->setVisible(yesNo);
    SetDefaultButton(ok);
    connect(ok, &QAbstractButton::clicked, this, [this] { done(eOkYes); });
    connect(no, &QAbstractButton::clicked, this, [this] { done(eNo); });
    if (!forAll)
        return;
    CHoverButton *yesToAll = AddButton(1069, 226, QPoint(105, 126));
    CHoverButton *noToAll = AddButton(1070, 227, QPoint(285, 126));
    connect(yesToAll, &QAbstractButton::clicked, this, [this] { done(eYesToAll); });
    connect(noToAll, &QAbstractButton::clicked, this, [this] { done(eNoToAll); });
    // Tab then runs left to right: Yes, Yes to All, No, No to All, although No was created before
    // the for-all buttons.
    setTabOrder(ok, yesToAll);
    setTabOrder(yesToAll, no);
    setTabOrder(no, noToAll);
}

void CMessageBox::reject()
{
    // Escape and the close button give eClosed, not QDialog::Rejected.
    done(eClosed);
}

int ShowMessage(const QString &text, const QString &caption, int type, QWidget *parent)
{
    CMessageBox box(text, caption, type, parent);
    return box.exec();
}
