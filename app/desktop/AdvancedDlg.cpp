/*
 * Lays the page out in rows at a fixed pitch, with a label on the left and a combo box on the
 * right. Each combo is bound to an int field of the shared TPdfOptions through a pointer to member
 * stored in m_lists. Remember copies each combo's index into its field, and Restore copies the
 * fields back. The constructor ends with Restore so the lists open on the stored values.
 */
#include "app/desktop/AdvancedDlg.h"

#include "app/desktop/ComboBoxEx.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/SkinDialog.h"

#include <QCheckBox>

namespace {

const int s_margin = 16;
const int s_rowPitch = 38;
const int s_rowHeight = 24;
const int s_labelWidth = 200;
// 16 + 200 + 10 = 226, where every combo's left edge sits.
const int s_fieldLeft = s_margin + s_labelWidth + 10;

// Row 2 starts at 16 + 2 * 38 = 92.
int RowTop(int row)
{
    return s_margin + row * s_rowPitch;
}

// Page layout and page mode offer one choice each and never reach the PDF.
const std::vector<std::string> &ContinuousItems()
{
    static const std::vector<std::string> items = {"Continuous"};
    return items;
}

const std::vector<std::string> &NormalItems()
{
    static const std::vector<std::string> items = {"Normal"};
    return items;
}

CFontStatic *AddLabel(QWidget *page, int row, const QString &text)
{
    auto *label = new CFontStatic(page);
    label->SetSkinFont();
    label->setGeometry(s_margin, RowTop(row), s_labelWidth, s_rowHeight);
    label->setText(text);
    return label;
}

} // namespace

CAdvancedDlg::CAdvancedDlg(TPdfOptions &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
{
    setObjectName(ControlName(134));
    AddList(2027, 0, "Page Layout", ContinuousItems(), &TPdfOptions::m_pageLayout);
    AddList(2028, 1, "Page Mode", NormalItems(), &TPdfOptions::m_pageMode);
    AddList(1032, 2, "Document Compression", CompressionItems(), &TPdfOptions::m_compression);
    AddList(1033, 3, "Images Compression", ImageCompressionItems(),
            &TPdfOptions::m_imageCompression);
    AddList(3024, 4, "JPEG Quality", JpegQualityItems(), &TPdfOptions::m_jpegQuality);
    AddList(2026, 5, "PDF Version", PdfVersionItems(), &TPdfOptions::m_pdfVersion);
    AddEmfRendering(6);
    Restore();
}

void CAdvancedDlg::Remember()
{
    for (const SList &list : m_lists)
        m_values.*list.m_field = list.m_combo->currentIndex();
}

void CAdvancedDlg::Restore()
{
    // Each stored field must be an index into its own list's items.
    for (const SList &list : m_lists)
        list.m_combo->setCurrentIndex(m_values.*list.m_field);
}

void CAdvancedDlg::resizeEvent(QResizeEvent *event)
{
    // Only the width follows the page: at 480 wide each combo is 480 - 226 - 16 = 238.
    for (const SList &list : m_lists)
        list.m_combo->resize(width() - s_fieldLeft - s_margin, s_rowHeight);
    QWidget::resizeEvent(event);
}

void CAdvancedDlg::AddList(int id, int row, const QString &label,
                           const std::vector<std::string> &items, int TPdfOptions::*field)
{
    AddLabel(this, row, label);
    auto *combo = new CComboBoxEx(this);
    combo->setObjectName(ControlName(id));
    combo->move(s_fieldLeft, RowTop(row));
    for (const std::string &item : items)
        combo->addItem(QString::fromStdString(item));
    // Entries keep row order, and Remember and Restore loop over them with no code per field.
    m_lists.push_back({combo, field});
}

// The EMF switch stays hidden and does nothing: documents reach the PDF step as the office's
// own PDF.
void CAdvancedDlg::AddEmfRendering(int row)
{
    // Neither widget is added to m_lists, so Remember and Restore never touch it.
    auto *box = new QCheckBox(this);
    box->setObjectName(ControlName(1034));
    box->setGeometry(s_margin, RowTop(row), s_rowHeight, s_rowHeight);
    box->hide();
    CFontStatic *label = AddLabel(this, row, "Alternate EMF Rendering");
    // The label moves right by one row height, past the checkbox's square.
    label->move(s_margin + s_rowHeight, RowTop(row));
    label->hide();
}
