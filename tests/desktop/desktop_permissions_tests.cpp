// The actions ticked under "Allowed Actions" are the ones the PDF allows: the options window is
// filled as a user would, the office tab makes the PDF with the real office and Ghostscript,
// and qpdf reads back what the PDF permits.
#include "DesktopFixtures.h"
#include "DialogCatcher.h"

#include "app/MyConvertPara.h"
#include "app/desktop/ConvertAllDlg.h"
#include "app/desktop/SettingDlg2.h"
#include "app/desktop/SkinDialog.h"
#include "platform/Process.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QList<int> s_allowedBoxes = {2008, 2009, 2010, 2011};
// The permission lines of `qpdf --show-encryption` that each box rules at the 40-bit level.
const QStringList s_permissionLines = {"extract for any purpose", "modify annotations",
                                       "modify other", "print low resolution"};

// Security on with an owner password, and exactly the given actions ticked.
void ChooseSecurity(CSettingDlg2 &options, const QList<int> &ticked)
{
    QTimer::singleShot(0, &options, [&options, ticked] {
        Control<QAbstractButton>(options, 203)->click();
        Control<QAbstractButton>(options, 2005)->click();
        Control<QLineEdit>(options, 2023)->setText("owner pw");
        for (int id : s_allowedBoxes)
            Control<QCheckBox>(options, id)->setChecked(ticked.contains(id));
        Control<QAbstractButton>(options, 1061)->click();
    });
    options.Open();
}

// "line: allowed" or "line: not allowed" for each permission line qpdf prints, in the order
// of s_permissionLines.
QStringList Permissions(const QString &pdf, const QString &folder)
{
    TProcessOptions options;
    options.m_stdoutPath = (folder + "/encryption.txt").toStdString();
    options.m_stderrPath = "-";
    RunProcess({"qpdf", "--show-encryption", "--password=owner pw", pdf.toStdString()}, options);
    const QStringList lines = QString::fromStdString(ReadFile(options.m_stdoutPath)).split('\n');
    QStringList permissions;
    for (const QString &name : s_permissionLines)
        permissions << lines.filter(QRegularExpression("^" + name + ":"));
    return permissions;
}

} // namespace

class CPermissionsTest : public QObject
{
    Q_OBJECT
private slots:
    void TickedActionsAreAllowed_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("allowed");
        QTest::newRow("printing only") << QList<int>{2011} << QStringList{"print low resolution"};
        QTest::newRow("form filling only") << QList<int>{2009} << QStringList{"modify annotations"};
        QTest::newRow("copying and changing")
            << QList<int>{2008, 2010} << QStringList{"extract for any purpose", "modify other"};
    }

    void TickedActionsAreAllowed()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, allowed);
        QTemporaryDir dir;
        MyConvertPara para;
        CConvertAllDlg tab(para);
        tab.show();
        CDialogCatcher catcher;
        ChooseSecurity(tab.Options(), ticked);
        tab.OnFilesDropped({WriteLetter(dir.path() + "/letter.doc")});
        Control<QAbstractButton>(tab, 1036)->click();
        QVERIFY(QTest::qWaitFor([&] { return !tab.Converting(); }, 180000));
        QStringList expected;
        for (const QString &line : s_permissionLines)
            expected << line + (allowed.contains(line) ? ": allowed" : ": not allowed");
        QCOMPARE(Permissions(dir.path() + "/letter.pdf", dir.path()), expected);
    }
};

QTEST_MAIN(CPermissionsTest)
#include "desktop_permissions_tests.moc"
