#pragma once
// An image button drawn from a strip of three states (normal, pressed, hovered) with its text
// centred over the picture in grey; the page buttons of the options window.

#include <QAbstractButton>
#include <QImage>

class CBmpHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CBmpHoverButton(QWidget *parent = nullptr);

    void SetImage(int resource);
    int Image() const;
    // The third of the strip painted now: 0 normal, 1 pressed, 2 hovered.
    int State() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_resource = 0;
    QImage m_strip;
    bool m_hovered = false;
};
