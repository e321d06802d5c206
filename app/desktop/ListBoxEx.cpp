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
        if (PathAt(row).startsWith(path, Qt::CaseInsensitive))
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
        ShowMessage("This file format is not supported.", "Orvane PDF Converter", 0, this);
        return false;
    }
    if (Listed(path)) {
        ShowMessage("This file is already in the list.", "Orvane PDF Converter", 0, this);
        return false;
    }
    auto *row = new QListWidgetItem(path, this);
    row->setData(Qt::UserRole, path);
    row->setToolTip(path);
    return true;
}

QString CListBoxEx::PathAt(int row) const
{
    const QListWidgetItem *line = item(row);
    const QString path = line->data(Qt::UserRole).toString();
    return path.isEmpty() ? line->text() : path;
}

void CListBoxEx::SetResult(int row, const QString &word, const QString &tip)
{
    const QString path = PathAt(row);
    QListWidgetItem *line = item(row);
    line->setData(Qt::UserRole, path);
    line->setText(word.isEmpty() ? path : QString("%1   (%2)").arg(path, word));
    line->setToolTip(tip.isEmpty() ? path : tip);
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
