/*
 * Gives the file tables whole-row selection and read-only cells, and lets them take drags of local
 * files. The free functions serve any widget that takes such drops and format byte counts with
 * grouped digits.
 */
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
        // Remote URLs are skipped, so a drop holding only those gives an empty list.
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
    AcceptFileDrag(event);
}

void CListCtrlEx::dragMoveEvent(QDragMoveEvent *event)
{
    // Every move is accepted, because dragEnterEvent has already admitted only drags carrying
    // local files.
    event->acceptProposedAction();
}

void CListCtrlEx::dropEvent(QDropEvent *event)
{
    const QStringList paths = TakeDroppedFiles(event);
    // Nothing is emitted when the drop held no local files.
    if (!paths.isEmpty())
        emit FilesDropped(paths);
}

void AcceptFileDrag(QDragEnterEvent *event)
{
    if (DroppedFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

QStringList TakeDroppedFiles(QDropEvent *event)
{
    event->acceptProposedAction();
    return DroppedFiles(event->mimeData());
}

QString FormatFileSize(const QString &digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: "1234567"
        // becomes 1,234,567, and "123" gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    // Only exactly "1" is singular; "0" reads "0 bytes".
    return grouped + (digits == "1" ? " byte" : " bytes");
}
