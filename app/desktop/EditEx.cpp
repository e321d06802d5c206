#include "app/desktop/EditEx.h"

#include <QKeyEvent>

namespace {

// Keys that edit or move as in any edit without bringing text in.
bool IsEditingShortcut(const QKeyEvent *event)
{
    for (QKeySequence::StandardKey key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                          QKeySequence::Undo, QKeySequence::Redo})
        if (event->matches(key))
            return true;
    return false;
}

} // namespace

CEditEx::CEditEx(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool CEditEx::AcceptChar(char c, const QString &before)
{
    if (c >= '0' && c <= '9')
        return true;
    if (c != ',' && c != '-')
        return false;
    if (before.isEmpty() || before.endsWith(',') || before.endsWith('-'))
        return false;
    // One dash to a range: the entry being typed is what follows the last comma.
    return c == ',' || !before.mid(before.lastIndexOf(',') + 1).contains('-');
}

// Keys that make no character (arrows, Home, End, Delete, Backspace) move the caret or edit as
// usual; every key that makes a character goes through the filter.
void CEditEx::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (IsEditingShortcut(event) || text.isEmpty() || event->key() == Qt::Key_Backspace ||
        event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text.front();
    const QString before = hasSelectedText() ? this->text().left(selectionStart()) : this->text().left(cursorPosition());
    if (text.size() == 1 && c.unicode() < 0x80 && AcceptChar(static_cast<char>(c.unicode()), before))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void CEditEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QLineEdit::mousePressEvent(event);
}
