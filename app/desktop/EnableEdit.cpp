/*
 * Lets keys without text through for moving the caret and selecting, plus Copy and Select All;
 * every other key is swallowed, so the text never changes.
 */
#include "app/desktop/EnableEdit.h"

#include <QKeyEvent>

CEnableEdit::CEnableEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void CEnableEdit::keyPressEvent(QKeyEvent *event)
{
    // Delete has no text either, so it is named here to keep it from erasing.
    const bool moves = event->text().isEmpty() && event->key() != Qt::Key_Delete;
    if (moves || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}
