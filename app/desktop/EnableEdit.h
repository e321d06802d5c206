#pragma once
// The status line: enabled and readable, its text can be selected and copied, but nothing the
// user types changes it.

#include <QLineEdit>

class CEnableEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEnableEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
