/*
 * Shows the failures of a run under a heading that counts them, in a read-only box that wraps each
 * line to its width. The heading and the text can be read back as shown.
 */
#include "app/desktop/FailureDlg.h"

#include "app/desktop/FontStatic.h"
#include "app/desktop/HoverButton.h"

#include <QPlainTextEdit>

CFailureDlg::CFailureDlg(const QStringList &failures, QWidget *parent)
    : CSkinDialog(180, "Orvane PDF Converter", parent)
{
    setObjectName("failures");
    // One failure reads "1 file was not converted:", three read "3 files were not converted:".
    m_heading = AddLabel(3027, QRect(20, 36, width() - 40, 22),
                         FileCount(failures.size()) + (failures.size() == 1 ? " was" : " were") + " not converted:");
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("reasons");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setGeometry(20, 64, width() - 40, 172);
    m_text->setPlainText(failures.join('\n'));
    CHoverButton *ok = AddButton(1, 205, QPoint(width() - 100, 252));
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    SetDefaultButton(ok);
}

QString CFailureDlg::Heading() const
{
    return m_heading->text();
}

QString CFailureDlg::Text() const
{
    return m_text->toPlainText();
}

QString FileCount(int count)
{
    // Only 1 is singular; 0 reads "0 files".
    return QString("%1 file%2").arg(count).arg(count == 1 ? "" : "s");
}
