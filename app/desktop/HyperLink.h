#pragma once
// An underlined link: blue until visited, purple after, the highlight colour under the mouse;
// a click opens the target in the desktop's program for it.

#include <QLabel>

class CHyperLink : public QLabel
{
    Q_OBJECT
public:
    explicit CHyperLink(QWidget *parent = nullptr);

    // An empty text shows the target; an empty target takes the text.
    void SetLink(const QString &text, const QString &target);
    QString Target() const;
    bool Visited() const;
    QColor LinkColour() const;

public slots:
    // False, after telling the user, when no program opened the target.
    bool Open();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void UpdateColour();

    QString m_target;
    bool m_visited = false;
    bool m_hovered = false;
};
