#pragma once
// Shown after a run: the converted files, and the way to open one of them or its folder.

#include "app/desktop/SkinDialog.h"

#include <QStringList>

class QListWidget;

class CFinishDlg : public CSkinDialog
{
    Q_OBJECT
public:
    explicit CFinishDlg(QWidget *parent = nullptr);

    // Names of the files converted in this run (file name with its new extension); the tab
    // appends to it while converting, closing the dialog empties it.
    QStringList &Finished();
    void SetOutputFolder(const QString &folder);
    // Folder and name of the selected line; empty when no line is selected.
    QString SelectedPath() const;

public slots:
    void OpenFile();
    void OpenFolder();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *m_list;
    QStringList m_finished;
    QString m_folder;
};
