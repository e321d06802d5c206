/*
 * Holds the documents of the Office tab in three columns. AddFile checks a path's extension
 * against the list from SetExtensions and against the listed paths, then appends a row with the
 * grouped size and a blank result. SetResult fills in the result and copies the tip to every cell
 * of the row.
 */
#include "app/desktop/ListBoxEx.h"

#include "app/desktop/MessageBox.h"

#include <QFileInfo>
#include <QHeaderView>

namespace {

enum EColumn { eDocument, eSize, eResult, eColumns };

} // namespace

CListBoxEx::CListBoxEx(QWidget *parent)
    : CListCtrlEx(parent)
{
    setColumnCount(eColumns);
    setHorizontalHeaderLabels({"Document", "File Size", "Result"});
    setColumnWidth(eSize, 110);
    setColumnWidth(eResult, 110);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(eDocument, QHeaderView::Stretch);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
}

void CListBoxEx::SetExtensions(const QStringList &extensions)
{
    m_extensions = extensions;
}

bool CListBoxEx::Listed(const QString &path) const
{
    for (int row = 0; row < count(); ++row) {
        // A prefix test with case ignored: "C:/a/b.doc" counts as listed when "C:/A/B.DOCX" is,
        // because the listed path starts with it.
        if (PathAt(row).startsWith(path, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool CListBoxEx::AddFile(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    // The extension is whatever follows the last dot; a path with no dot is refused without a
    // message.
    if (QFileInfo(path).isDir() || dot < 0)
        return false;
    // Compared in lower case, so "Report.DOCX" passes when "docx" is in the list.
    if (!m_extensions.contains(path.mid(dot + 1).toLower())) {
        ShowMessage("This file format is not supported.", "Orvane PDF Converter", 0, this);
        return false;
    }
    if (Listed(path)) {
        ShowMessage("This file is already in the list.", "Orvane PDF Converter", 0, this);
        return false;
    }
    const int row = rowCount();
    insertRow(row);
    setItem(row, eDocument, new QTableWidgetItem(path));
    setItem(row, eSize, new QTableWidgetItem(FormatFileSize(QString::number(QFileInfo(path).size()))));
    setItem(row, eResult, new QTableWidgetItem());
    // An empty tip sets every cell's tooltip to the path.
    SetResult(row, QString(), QString());
    return true;
}

QString CListBoxEx::PathAt(int row) const
{
    return item(row, eDocument)->text();
}

QString CListBoxEx::ResultAt(int row) const
{
    return item(row, eResult)->text();
}

void CListBoxEx::SetResult(int row, const QString &word, const QString &tip)
{
    item(row, eResult)->setText(word);
    for (int column = 0; column < eColumns; ++column)
        item(row, column)->setToolTip(tip.isEmpty() ? PathAt(row) : tip);
}

void CListBoxEx::RemoveSelected()
{
    // Works from the bottom up, so removing a row does not shift the rows still to be tested.
    for (int row = count() - 1; row >= 0; --row) {
        if (item(row, eDocument)->isSelected())
            removeRow(row);
    }
}

void CListBoxEx::RemoveAll()
{
    setRowCount(0);
}
