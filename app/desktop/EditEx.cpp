#include "app/desktop/EditEx.h"

#include <QKeyEvent>

CEditEx::CEditEx(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool CEditEx::LastIsSeparator() const
{
    return m_record.back() == ',' || m_record.back() == '-';
}

bool CEditEx::AcceptChar(char c)
{
    if (c >= '0' && c <= '9') {
        m_record += c;
        return true;
    }
    if (c == ',') {
        if (m_record.empty() || LastIsSeparator())
            return false;
        m_dash = false;
        m_record += c;
        return true;
    }
    if (c == '-') {
        if (m_record.empty() || LastIsSeparator() || m_dash)
            return false;
        m_dash = true;
        m_record += c;
        return true;
    }
    if (c == '\b') {
        if (!m_record.empty())
            m_record.pop_back();
        m_dash = false;
        return true;
    }
    return false;
}

// Keys that make no character (arrows, Home, End, Delete) move the caret or edit as usual;
// every key that makes a character goes through the filter.
void CEditEx::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->key() == Qt::Key_Backspace ? QStringLiteral("\b") : event->text();
    if (text.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text.front();
    if (text.size() == 1 && c.unicode() < 0x80 && AcceptChar(static_cast<char>(c.unicode())))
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
