#include "app/desktop/TabPage.h"

#include "app/desktop/Artwork.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/SkinDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

const char *const g_appTitle = "Orvane PDF Converter";
const char *const g_busyText = "Working now,Hold for a moment!";

CTabPage::CTabPage(QWidget *parent)
    : QWidget(parent)
    , m_background(CArtwork::Image(175, devicePixelRatioF()))
{
    setFixedSize(CArtwork::LogicalSize(175));
}

CHoverButton *CTabPage::AddButton(int id, int image, const QPoint &at)
{
    auto *button = new CHoverButton(this);
    button->setObjectName(ControlName(id));
    button->SetImage(image);
    button->move(at);
    return button;
}

CFontStatic *CTabPage::AddLabel(int id, const QRect &box, const QString &text, int height)
{
    auto *label = new CFontStatic(this);
    label->setObjectName(ControlName(id));
    label->SetFont("Tahoma", height, QColor(50, 50, 50), CFontStatic::eBold | CFontStatic::eLeft);
    label->setGeometry(box);
    label->setText(text);
    return label;
}

void CTabPage::BrowseInto(QLineEdit *box)
{
    const QString chosen = QFileDialog::getExistingDirectory(this, "Output Folder", box->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty())
        box->setText(chosen.endsWith('/') ? chosen : chosen + '/');
}

void CTabPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_background);
}

void CTabPage::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

QString FolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

std::string LocalPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string WithoutTrailingSeparator(const QString &folder)
{
    QString text = folder;
    while (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    return LocalPath(text);
}

bool IsExistingFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
