#pragma once
// The file lists of both tabs: rows selected whole, grid lines, and files dropped on them
// handed to the tab, which decides what to add.

#include <QStringList>
#include <QTableWidget>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

class CListCtrlEx : public QTableWidget
{
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget *parent = nullptr);

signals:
    // Local paths in the order they were dropped.
    void FilesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The local files of a drop; empty when it carries none.
QStringList DroppedFiles(const QMimeData *data);

// The file lists take a drag only when it carries local files.
void AcceptFileDrag(QDragEnterEvent *event);
// Accepts the drop and gives its local files.
QStringList TakeDroppedFiles(QDropEvent *event);

// "1234567" reads "1,234,567 bytes".
QString FormatFileSize(const QString &digits);
