#pragma once
// The document list of the Word/Excel-to-PDF tab, a table like the PDF tab's: the document, its
// size and, after a run, its result (the reason in the row's tooltip); files dropped on it
// handed to the tab; and the rule by which a path is taken into the list.

#include "app/desktop/ListCtrlEx.h"

class CListBoxEx : public CListCtrlEx
{
    Q_OBJECT
public:
    explicit CListBoxEx(QWidget *parent = nullptr);

    // Extensions in lower case, without the dot.
    void SetExtensions(const QStringList &extensions);
    // Appends the path when it names a file with a supported extension that is not listed
    // yet; tells the user why otherwise (a folder or a name without a dot is ignored quietly).
    bool AddFile(const QString &path);
    int count() const { return rowCount(); }
    // The listed path of a row, and the result it shows (empty before a run).
    QString PathAt(int row) const;
    QString ResultAt(int row) const;
    // Shows the result with the reason in the row's tooltip; an empty word clears it.
    void SetResult(int row, const QString &word, const QString &tip);
    void RemoveSelected();
    void RemoveAll();

private:
    bool Listed(const QString &path) const;

    QStringList m_extensions;
};
