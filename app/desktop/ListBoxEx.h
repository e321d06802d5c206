#pragma once
// The document list of the Word/Excel-to-PDF tab: one full path per line (after a run followed
// by its result), files dropped on it handed to the tab, and the rule by which a path is taken
// into the list.

#include <QListWidget>
#include <QStringList>

class CListBoxEx : public QListWidget
{
    Q_OBJECT
public:
    explicit CListBoxEx(QWidget *parent = nullptr);

    // Extensions in lower case, without the dot.
    void SetExtensions(const QStringList &extensions);
    // Appends the path when it names a file with a supported extension that is not listed
    // yet; tells the user why otherwise (a folder or a name without a dot is ignored quietly).
    bool AddFile(const QString &path);
    // The listed path of a row, whatever the row shows.
    QString PathAt(int row) const;
    // Shows the result after the path, with the reason in the tooltip; an empty word shows
    // the path alone.
    void SetResult(int row, const QString &word, const QString &tip);

signals:
    void FilesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool Listed(const QString &path) const;

    QStringList m_extensions;
};
