#pragma once
// The Advanced page of the PDF options window: six lists (page layout, page mode, document
// compression, images compression, JPEG quality, PDF version), of which the last four shape the
// PDF. The page remembers the six selections so that a dismissed window can put them back.

#include "office2pdf/PdfOptions.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;

class CAdvancedDlg : public QWidget
{
    Q_OBJECT
public:
    // The page keeps its six selections in the Advanced fields of `values`, which must outlive
    // it.
    explicit CAdvancedDlg(TPdfOptions &values, QWidget *parent = nullptr);

    // The current selections into the values.
    void Remember();
    // The remembered selections back into the lists.
    void Restore();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SList
    {
        QComboBox *m_combo;
        int TPdfOptions::*m_field;
    };

    void AddList(int id, int row, const QString &label, const std::vector<std::string> &items,
                 int TPdfOptions::*field);
    void AddEmfRendering(int row);

    TPdfOptions &m_values;
    std::vector<SList> m_lists;
};
