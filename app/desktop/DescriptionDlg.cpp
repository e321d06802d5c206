/*
 * Lays out the Description page as rows of label and field: three single-line edits tied by member
 * pointer to the title, author and subject of TPdfOptions, plus a multi-line keywords edit. It
 * moves text between these edits and the shared options. Load runs in the constructor; Store must
 * be called to write the edits back.
 */
#include "app/desktop/DescriptionDlg.h"

#include "app/desktop/FontStatic.h"
#include "app/desktop/SkinDialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const int s_margin = 16;
const int s_rowPitch = 36;
const int s_rowHeight = 24;
const int s_labelWidth = 90;
// Fields start at 16 + 90 + 8 = 114 pixels.
const int s_fieldLeft = s_margin + s_labelWidth + 8;

int RowTop(int row)
{
    // Row 2 starts at 16 + 2 * 36 = 88.
    return s_margin + row * s_rowPitch;
}

} // namespace

CDescriptionDlg::CDescriptionDlg(TPdfOptions &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
{
    setObjectName(ControlName(231));
    AddLine(4021, 0, "Title", &TPdfOptions::m_title);
    AddLine(3026, 1, "Author", &TPdfOptions::m_author);
    AddLine(4023, 2, "Subject", &TPdfOptions::m_subject);
    AddKeywords(3);
    Load();
}

void CDescriptionDlg::Store()
{
    // Each line writes through its member pointer, so adding a field needs only another AddLine
    // call.
    for (const SLine &line : m_lines)
        m_values.*line.m_field = line.m_edit->text().toStdString();
    m_values.m_keywords = m_keywords->toPlainText().toStdString();
}

void CDescriptionDlg::Load()
{
    for (const SLine &line : m_lines)
        line.m_edit->setText(QString::fromStdString(m_values.*line.m_field));
    m_keywords->setPlainText(QString::fromStdString(m_values.m_keywords));
}

void CDescriptionDlg::resizeEvent(QResizeEvent *event)
{
    // On a 500-pixel page, fields are 500 - 114 - 16 = 370 wide, and the keywords take the height
    // left below their top.
    const int fieldWidth = width() - s_fieldLeft - s_margin;
    for (const SLine &line : m_lines)
        line.m_edit->resize(fieldWidth, s_rowHeight);
    m_keywords->resize(fieldWidth, height() - m_keywords->y() - s_margin);
    QWidget::resizeEvent(event);
}

// Each label is as high as the first line of its field, so it reads on that line.
void CDescriptionDlg::AddLabel(int row, const QString &text)
{
    auto *label = new CFontStatic(this);
    label->SetSkinFont();
    label->setGeometry(s_margin, RowTop(row), s_labelWidth, s_rowHeight);
    label->setText(text);
}

void CDescriptionDlg::AddLine(int id, int row, const QString &label,
                              std::string TPdfOptions::*field)
{
    AddLabel(row, label);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(ControlName(id));
    // Only placed here; resizeEvent sets the size.
    edit->move(s_fieldLeft, RowTop(row));
    m_lines.push_back({edit, field});
}

// Keywords may run over several lines; Enter starts a new one, Tab moves on.
void CDescriptionDlg::AddKeywords(int row)
{
    AddLabel(row, "Keywords");
    m_keywords = new QPlainTextEdit(this);
    m_keywords->setObjectName(ControlName(4024));
    m_keywords->setTabChangesFocus(true);
    m_keywords->move(s_fieldLeft, RowTop(row));
}
