#pragma once
// The progress bar of the PDF-to-Word tab: a frame picture with the matching part of a fill
// picture stretched over it.

#include <QImage>
#include <QWidget>

class CBmpProgCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CBmpProgCtrl(QWidget *parent = nullptr);

    // Shows the fill at value of range.
    void SetPos(int value, int range = 100);
    // Hides the fill.
    void Reset();
    bool FillShown() const;
    int Value() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    QImage m_fill;
    int m_value = 0;
    int m_range = 100;
    bool m_shown = false;
};
