#include "app/desktop/ListCtrlEx.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

QStringList DroppedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

CListCtrlEx::CListCtrlEx(QWidget *parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    verticalHeader()->hide();
    setAcceptDrops(true);
}

void CListCtrlEx::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void CListCtrlEx::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void CListCtrlEx::dropEvent(QDropEvent *event)
{
    const QStringList paths = DroppedFiles(event->mimeData());
    event->acceptProposedAction();
    if (!paths.isEmpty())
        emit FilesDropped(paths);
}
