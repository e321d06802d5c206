#pragma once
// The progress bar of the Word/Excel-to-PDF tab: a frame with a fill built from a head piece,
// a repeated body and an end cap.

#include <QImage>
#include <QWidget>

class CProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CProgress(QWidget *parent = nullptr);

    void SetRange(int range = 100);
    // Repaints only when the position changes.
    void SetPos(int position = 0);
    int Pos() const;
    // Width of the fill in pixels for the current size.
    int FillWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_frame;
    QImage m_head;
    QImage m_body;
    QImage m_end;
    int m_range = 100;
    int m_position = 0;
};
