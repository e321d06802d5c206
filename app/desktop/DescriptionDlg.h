#pragma once
// The Description page of the PDF options window: the document information written into the
// PDF (title, author, subject and keywords).

#include "office2pdf/PdfOptions.h"

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

class CDescriptionDlg : public QWidget
{
    Q_OBJECT
public:
    // The page edits the description fields of `values`, which must outlive it.
    explicit CDescriptionDlg(TPdfOptions &values, QWidget *parent = nullptr);

    // Controls into the values.
    void Store();
    // Values into the controls.
    void Load();

protected:
    // The fields reach the right margin and the keywords the bottom one, whatever the page's
    // size.
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SLine
    {
        QLineEdit *m_edit;
        std::string TPdfOptions::*m_field;
    };

    void AddLabel(int row, const QString &text);
    void AddLine(int id, int row, const QString &label, std::string TPdfOptions::*field);
    void AddKeywords(int row);

    TPdfOptions &m_values;
    std::vector<SLine> m_lines;
    QPlainTextEdit *m_keywords = nullptr;
};
