/*
 * Lists the files of a finished run and opens one of them or its folder. Finished() is filled and
 * the folder set before the dialog is shown. Each show rebuilds the sorted list from those names
 * and ends the folder with a slash, so a row's path is the folder plus its name. Open Folder asks
 * the file manager over D-Bus to highlight the file, and otherwise opens the folder itself.
 * Closing empties the names.
 */
#include "app/desktop/FinishDlg.h"

#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"
#include "app/desktop/MessageBox.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>

#ifdef ORVANE_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {

// The file managers that implement the freedesktop interface open the folder with the file
// highlighted; the reply tells whether one did.
bool ShowInFileManager(const QString &path)
{
#ifdef ORVANE_HAVE_QTDBUS
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of file URIs and a startup id; the id is left empty.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    // An error reply, such as when no service owns the name, is not a ReplyMessage, so the caller
    // falls back to opening the folder.
    return reply.type() == QDBusMessage::ReplyMessage;
#else
    (void)path;
    return false;
#endif
}

} // namespace

CFinishDlg::CFinishDlg(QWidget *parent)
    : CSkinDialog(180, "Orvane PDF Converter", parent)
{
    setObjectName(ControlName(136));
    AddLabel(3027, QRect(20, 36, width() - 40, 22), "Conversion complete.");
    m_list = new QListWidget(this);
    m_list->setObjectName(ControlName(5024));
    // Sorted, so row 0 after a show is the first name in sort order, not the first file converted.
    m_list->setSortingEnabled(true);
    m_list->setGeometry(20, 64, width() - 40, 172);
    CHoverButton *openFile = AddButton(3025, 207, QPoint(20, 252));
    CHoverButton *openFolder = AddButton(4026, 209, QPoint(126, 252));
    CHoverButton *close = AddButton(2, 208, QPoint(width() - 100, 252));
    connect(openFile, &QAbstractButton::clicked, this, &CFinishDlg::OpenFile);
    connect(openFolder, &QAbstractButton::clicked, this, &CFinishDlg::OpenFolder);
    connect(close, &QAbstractButton::clicked, this, &CFinishDlg::reject);
    // A double-click runs OpenFile, as the Open button does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CFinishDlg::OpenFile);
    SetDefaultButton(openFile);
}

QStringList &CFinishDlg::Finished()
{
    return m_finished;
}

void CFinishDlg::SetOutputFolder(const QString &folder)
{
    m_folder = folder;
}

QString CFinishDlg::SelectedPath() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // The current row can be unselected, for example after Ctrl+click; that counts as no choice.
    if (!item || !item->isSelected())
        return QString();
    // Plain concatenation relies on showEvent having ended m_folder with a slash: "/out/" and
    // "a.pdf" give "/out/a.pdf".
    return m_folder + item->text();
}

void CFinishDlg::showEvent(QShowEvent *event)
{
    // Cleared first, so a second show does not list the names twice.
    m_list->clear();
    m_list->addItems(m_finished);
    if (!m_folder.endsWith('/'))
        m_folder += '/';
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    // The focus is on the list, not the close button: Enter opens the file selected there.
    m_list->setFocus();
    CSkinDialog::showEvent(event);
}

void CFinishDlg::OpenFile()
{
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        ShowMessage("Please choose a file.", windowTitle(), 0, this);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessage("No program could be found to open " + path + ".", windowTitle(), 0, this);
}

void CFinishDlg::OpenFolder()
{
    QString path = SelectedPath();
    // With nothing selected the first row stands in, so the folder still opens with a file
    // highlighted.
    if (path.isEmpty() && m_list->count() > 0)
        path = m_folder + m_list->item(0)->text();
    // Opens the bare folder when there is no row, the file is gone, or no file manager answered.
    if (path.isEmpty() || !QFileInfo::exists(path) || !ShowInFileManager(path)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder)))
            ShowMessage("No file manager could be found to open " + m_folder + ".", windowTitle(), 0, this);
    }
}

void CFinishDlg::reject()
{
    // Emptied, so the next run's names are not added to these.
    m_finished.clear();
    CSkinDialog::reject();
}
