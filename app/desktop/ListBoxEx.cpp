#include "app/desktop/ListBoxEx.h"

#include "app/desktop/ListCtrlEx.h"
#include "app/desktop/MessageBox.h"

#include <QDragEnterEvent>
#include <QFileInfo>

CListBoxEx::CListBoxEx(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
}

void CListBoxEx::SetExtensions(const QStringList &extensions)
{
    m_extensions = extensions;
}

bool CListBoxEx::Listed(const QString &path) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(path, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool CListBoxEx::AddFile(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    if (QFileInfo(path).isDir() || dot < 0)
        return false;
    if (!m_extensions.contains(path.mid(dot + 1).toLower())) {
        ShowMessage("        File format not supported!", "Orvane PDF Converter", 0, this);
        return false;
    }
    if (Listed(path)) {
        ShowMessage("\t                Convert file existing.", "Orvane PDF Converter", 0, this);
        return false;
    }
    addItem(path);
    return true;
}

void CListBoxEx::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptFileDrag(event);
}

void CListBoxEx::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void CListBoxEx::dropEvent(QDropEvent *event)
{
    const QStringList paths = TakeDroppedFiles(event);
    if (!paths.isEmpty())
        emit FilesDropped(paths);
}
