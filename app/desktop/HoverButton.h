#pragma once
// An image button drawn from a strip of three states: normal, disabled, and pressed or
// hovered. The transparent parts of the picture show the parent's background.

#include <QAbstractButton>
#include <QImage>

class QPainter;

// The dotted frame inside a control of our own drawing that has the keyboard focus.
void DrawFocusFrame(QPainter &painter, const QRect &box);
// Enter presses the image button that has the focus, else the window's main action when it
// can be used; false when nothing was pressed.
bool PressForEnter(QWidget *focus, QAbstractButton *mainAction);

class CHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CHoverButton(QWidget *parent = nullptr);
    // Named after its control number, showing the picture, at the given place.
    CHoverButton(QWidget *parent, int id, int image, const QPoint &at);

    // Resizes the button to one state of the strip.
    void SetImage(int resource);
    int Image() const;
    // The third of the strip painted now: 0 normal, 1 disabled, 2 pressed or hovered.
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
