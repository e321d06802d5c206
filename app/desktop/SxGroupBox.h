#pragma once
// A group box with an etched frame and its title in Tahoma 8 point, normal weight.

#include <QGroupBox>

class CSxGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit CSxGroupBox(const QString &title = QString(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
