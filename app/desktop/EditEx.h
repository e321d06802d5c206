#pragma once
// The page-range edit: typed characters pass only when they keep the text a list of pages and
// ranges such as "1,3,5,7-10", judged by the text before the caret. The example is a
// placeholder, never the edit's value. Selecting, copying and cutting work as in any edit;
// pasting and the context menu do not, so nothing but typing brings text in.

#include <QLineEdit>

class CEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEditEx(QWidget *parent = nullptr);

    // True when `c`, typed after `before`, is to reach the edit.
    static bool AcceptChar(char c, const QString &before);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
