#pragma once
// The page-range edit: typed characters pass only when they keep the text a list of pages and
// ranges such as "1,3,5,7-10". The filter judges by its own record of the characters typed,
// not by the edit's text, so a hint put into the edit by the program does not count.

#include <QLineEdit>
#include <string>

class CEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEditEx(QWidget *parent = nullptr);

    // True when the character is to reach the edit; updates the record.
    bool AcceptChar(char c);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool LastIsSeparator() const;

    // Starts non-empty, so a separator typed first after the hint is let through.
    std::string m_record = "1";
    bool m_dash = false;
};
