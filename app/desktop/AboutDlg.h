#pragma once
// The about box: the product's name and version, the maker's notices and a link to the maker's
// web site, on a card whose clear surroundings are cut off the window.

#include <QDialog>
#include <QImage>

class CFontStatic;
class CHoverButton;

// The maker's web site: the about box's link and the main window's web button open it.
inline constexpr char g_makerSite[] = "https://orvane.example.com/";

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    // The window takes the size of picture 204 and the shape of its alpha.
    explicit CAboutDlg(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CFontStatic *AddLabel(int id, const QRect &box, const QString &text);
    void AddLink();

    QImage m_picture;
    QRegion m_shape;
};
