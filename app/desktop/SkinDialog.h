#pragma once
// A dialog in the program's skin: no system caption, shaped by its background's magenta key,
// no taskbar button, moved by its top band or its title label, and a close button that acts
// as Cancel.

#include <QDialog>
#include <QImage>

class CFontStatic;
class CHoverButton;

class CSkinDialog : public QDialog
{
    Q_OBJECT
public:
    // The window takes the size of the background picture.
    CSkinDialog(int background, const QString &title, QWidget *parent = nullptr);

    CFontStatic *Title() const;
    CHoverButton *CloseButton() const;
    // The button Enter presses when the focus is on no other image button.
    void SetDefaultButton(CHoverButton *button);

protected:
    // A button showing the given picture at the given place; its number becomes its name.
    CHoverButton *AddButton(int id, int image, const QPoint &at);
    // A label in the skin's font.
    CFontStatic *AddLabel(int id, const QRect &box, const QString &text);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Enter presses the default button; Escape cancels, as the close button does.
    void keyPressEvent(QKeyEvent *event) override;
    // A dialog opens centred over the window it belongs to.
    void showEvent(QShowEvent *event) override;

private:
    QImage m_background;
    QRegion m_shape;
    CFontStatic *m_title;
    CHoverButton *m_close;
    CHoverButton *m_default = nullptr;
};

// The name a control of the given number carries, e.g. "id1036".
QString ControlName(int id);
