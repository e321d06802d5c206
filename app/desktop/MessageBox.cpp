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
    CHoverButton *ok = AddButton(1, yesNo ? 224 : 205, QPoint(yesNo ? centre - 55 : centre, 126));
    CHoverButton *no = AddButton(1068, 225, QPoint(centre + 55, 126));
    no->setVisible(yesNo);
    SetDefaultButton(ok);
    connect(ok, &QAbstractButton::clicked, this, [this] { done(eOkYes); });
    connect(no, &QAbstractButton::clicked, this, [this] { done(eNo); });
}

void CMessageBox::reject()
{
    done(eClosed);
}

int ShowMessage(const QString &text, const QString &caption, int type, QWidget *parent)
{
    CMessageBox box(text, caption, type, parent);
    return box.exec();
}
