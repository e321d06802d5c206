// The PDF options window run as the Word/Excel-to-PDF tab runs it: the Security page's enable
// rules, what OK stores (in the settings store too, passwords excepted), what Cancel, the close
// button and Escape put back, and the page buttons.
#include "app/desktop/BmpHoverButton.h"
#include "app/desktop/FontStatic.h"
#include "app/desktop/SettingDlg2.h"
#include "app/desktop/SxGroupBox.h"
#include "office2pdf/PdfOptions.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The controls of the Security page, in the order that Enabled reports them; 2023 and 2015 are the
// password edits.
const int s_securityControls[] = {2005, 1007, 2023, 3006, 2015, 2008,
                                  2009, 2010, 2011, 3012, 2013};
// The same controls without the two edits, in the order that Checked reports them.
const int s_securityButtons[] = {2005, 1007, 3006, 2008, 2009, 2010, 2011, 3012, 2013};
// Line edits, in the order that Shown reports them.
const int s_lines[] = {4021, 3026, 4023, 2023, 2015};
// Combo boxes, in the order Shown reports them and ControlsAndTexts lists their items.
const int s_lists[] = {2027, 2028, 1032, 1033, 3024, 2026};
// Page buttons; index i of this array selects page i of s_pages.
const int s_pageButtons[] = {202, 203, 204};
const int s_pages[] = {231, 233, 134};

// Unlike the lookup in the dialog tests, a missing or wrongly typed control stops the run with the
// id in the message, instead of leaving a null pointer.
template <class T>
T *Control(QWidget &window, int id)
{
    T *control = window.findChild<T *>(ControlName(id));
    if (!control)
        qFatal("no control %d of the expected kind", id);
    return control;
}

// Check boxes and radio buttons react to a click on their indicator.
void Click(QWidget &window, int id)
{
    auto *button = Control<QAbstractButton>(window, id);
    // Check boxes and radio buttons are clicked at x=8, halfway down. Every other button is
    // clicked at its centre.
    const bool box = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(8, button->height() / 2) : button->rect().center());
}

void Type(QWidget &window, int id, const QString &text)
{
    QTest::keyClicks(Control<QWidget>(window, id), text);
}

// Opens the window as the tab's "Setting" button does, acts on it while it is up and leaves it
// with the given button, or with Escape for 0; returns the window's result.
int RunOpen(CSettingDlg2 &window, const std::function<void()> &act, int leaveWith)
{
    // Open blocks while the window is up, so the work is queued beforehand. The zero-delay timer
    // fires inside Open's loop, after the window has appeared.
    QTimer::singleShot(0, &window, [&] {
        act();
        if (leaveWith)
            Click(window, leaveWith);
        else
            QTest::keyClick(&window, Qt::Key_Escape);
    });
    return window.Open();
}

// Ids come back in s_securityControls order, so the expected lists in SecurityRules_data must keep
// that order.
QList<int> Enabled(QWidget &window)
{
    QList<int> enabled;
    for (int id : s_securityControls) {
        if (Control<QWidget>(window, id)->isEnabled())
            enabled << id;
    }
    return enabled;
}

// Checked states are taken in s_securityButtons order.
QList<int> Checked(QWidget &window)
{
    QList<int> checked;
    for (int id : s_securityButtons) {
        if (Control<QAbstractButton>(window, id)->isChecked())
            checked << id;
    }
    return checked;
}

// What every control of the three pages shows, one "id=value" entry each.
QStringList Shown(QWidget &window)
{
    QStringList shown;
    for (int id : s_lines)
        shown << QString("%1=%2").arg(id).arg(Control<QLineEdit>(window, id)->text());
    // The keywords box is a plain text edit, so it is read separately from the line edits.
    shown << "4024=" + Control<QPlainTextEdit>(window, 4024)->toPlainText();
    for (int id : s_securityButtons)
        shown << QString("%1=%2").arg(id).arg(Control<QAbstractButton>(window, id)->isChecked());
    for (int id : s_lists)
        shown << QString("%1=%2").arg(id).arg(Control<QComboBox>(window, id)->currentIndex());
    return shown;
}

// Each field becomes one labelled string, so a failing QCOMPARE shows which field differs. The six
// list choices share one entry in the order layout, mode, compression, image compression, JPEG
// quality, PDF version.
QStringList Fields(const TPdfOptions &options)
{
    const auto text = [](const std::string &value) { return QString::fromStdString(value); };
    return {"title=" + text(options.m_title),
            "author=" + text(options.m_author),
            "subject=" + text(options.m_subject),
            "keywords=" + text(options.m_keywords),
            QString("security=%1").arg(options.m_securityEnabled),
            QString("owner enabled=%1").arg(options.m_ownerPasswordEnabled),
            QString("user enabled=%1").arg(options.m_userPasswordEnabled),
            QString("deny copy=%1").arg(options.m_denyCopy),
            QString("deny forms=%1").arg(options.m_denyForms),
            QString("deny change=%1").arg(options.m_denyChange),
            QString("deny print=%1").arg(options.m_denyPrint),
            "owner password=" + text(options.m_ownerPassword),
            QString("level=%1").arg(options.m_encryptionLevel),
            "user password=" + text(options.m_userPassword),
            QString("lists=%1 %2 %3 %4 %5 %6")
                .arg(options.m_pageLayout)
                .arg(options.m_pageMode)
                .arg(options.m_compression)
                .arg(options.m_imageCompression)
                .arg(options.m_jpegQuality)
                .arg(options.m_pdfVersion)};
}

// Turns SecurityArguments' strings into a QStringList so they can be compared directly.
QStringList Arguments(const TPdfOptions &options)
{
    QStringList arguments;
    for (const std::string &argument : SecurityArguments(options))
        arguments << QString::fromStdString(argument);
    return arguments;
}

// A full set of choices on all three pages, confirmed with OK.
void ConfirmChoices(CSettingDlg2 &window)
{
    // A Return between the two keyword clicks stores the keywords as "sales\n2024".
    const int result = RunOpen(window, [&] {
        Type(window, 4021, "Annual report");
        Type(window, 3026, "J. Doe");
        Type(window, 4023, "Figures");
        auto *keywords = Control<QPlainTextEdit>(window, 4024);
        QTest::keyClicks(keywords, "sales");
        QTest::keyClick(keywords, Qt::Key_Return);
        QTest::keyClicks(keywords, "2024");
        Click(window, 203);
        // Control 2005 switches security on and 2013 picks the high level. 2008 and 2011 start
        // ticked, so these clicks untick them and deny copying and printing.
        for (int id : {2005, 2013, 2008, 2011})
            Click(window, id);
        Type(window, 2023, "owner pw");
        Type(window, 2015, "user pw");
        Click(window, 204);
        // LZW is refused by OK (the desktop window tests show it), so Flate stays.
        Control<QComboBox>(window, 1033)->setCurrentIndex(kImagesAutomatic);
        Control<QComboBox>(window, 3024)->setCurrentIndex(kJpegMaximum);
        Control<QComboBox>(window, 2026)->setCurrentIndex(kPdf15);
    }, 1061);
    QCOMPARE(result, int(QDialog::Accepted));
}

// True when no two of the page's visible controls overlap and none passes its edges; the
// group boxes only frame the controls laid over them. A page is laid out when first shown.
bool Tidy(QWidget &page)
{
    QList<QRect> boxes;
    // Only direct children of the page are examined, and group boxes are skipped.
    for (QWidget *control : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || qobject_cast<CSxGroupBox *>(control))
            continue;
        // page.rect() starts at (0,0) and a child's geometry is relative to its parent, so both
        // rectangles are in the page's coordinates.
        if (!page.rect().contains(control->geometry()))
            return false;
        // Each control is checked against every earlier kept one, so any overlapping pair fails.
        for (const QRect &other : boxes) {
            if (other.intersects(control->geometry()))
                return false;
        }
        boxes << control->geometry();
    }
    return true;
}

} // namespace

class COptionsTest : public QObject
{
    Q_OBJECT
private slots:
    // A fresh window must have fixed names, texts and sizes, and its Options() must equal a
    // default TPdfOptions.
    void ControlsAndTexts()
    {
        CSettingDlg2 window;
        QCOMPARE(window.objectName(), QString("id178"));
        QCOMPARE(window.windowTitle(), QString("Options"));
        QCOMPARE(Control<CFontStatic>(window, 1059)->text(), QString("Options"));
        QCOMPARE(window.size(), QSize(480, 400));
        // An "&" in the expected text marks the mnemonic letter as Qt stores it.
        const std::pair<int, const char *> texts[] = {
            {202, "&Description"},
            {203, "Sec&urity"},
            {204, "Ad&vanced"},
            {2005, "Enable PDF Security"},
            {1007, "Enable Owner Password"},
            {3006, "Enable User Password"},
            {2008, "Content Copying or Extraction"},
            {2009, "Form Filling, Signing, Commenting"},
            {2010, "Changing the Document"},
            {2011, "Printing"},
            {3012, "Low (40-bit RC4)"},
            {2013, "High (128-bit RC4)"},
        };
        for (const auto &[id, text] : texts)
            QCOMPARE(Control<QAbstractButton>(window, id)->text(), QString(text));
        QStringList groups;
        for (CSxGroupBox *group : window.findChildren<CSxGroupBox *>())
            groups << group->title();
        // Group titles are compared in the order findChildren returns them.
        QCOMPARE(groups, QStringList({"Password", "Allowed Actions", "Encryption Level"}));
        for (int id : {2023, 2015})
            QCOMPARE(Control<QLineEdit>(window, id)->echoMode(), QLineEdit::Password);
        const QStringList items[] = {{"Continuous"},
                                     {"Normal"},
                                     {"Flate", "LZW"},
                                     {"Flate", "JPEG", "Automatic", "Keep JPEG"},
                                     {"Minimum", "Low", "Medium", "Maximum"},
                                     {"V1.3 (Acrobat 4.x)", "V1.4", "V1.5"}};
        for (int list = 0; list < 6; ++list) {
            auto *combo = Control<QComboBox>(window, s_lists[list]);
            QStringList shown;
            for (int item = 0; item < combo->count(); ++item)
                shown << combo->itemText(item);
            QCOMPARE(shown, items[list]);
        }
        QVERIFY(Control<QCheckBox>(window, 1034)->isHidden());
        QCOMPARE(Fields(window.Options()), Fields(TPdfOptions()));
    }

    // Each row gives the clicks made after switching to the Security page. It also gives the
    // controls that must then be enabled and the buttons that must be ticked. When a control is
    // enabled but unticked, its click toggles it.
    void SecurityRules_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("checked");
        const QList<int> all(std::begin(s_securityControls), std::end(s_securityControls));
        // Builds the full list without one id; for example allBut(2023) is every Security control
        // except the owner password edit.
        const auto allBut = [all](int id) {
            QList<int> ids = all;
            ids.removeOne(id);
            return ids;
        };
        // Every action starts allowed: its box is ticked.
        QTest::newRow("opening") << QList<int>{} << QList<int>{2005}
                                 << QList<int>{1007, 3006, 2008, 2009, 2010, 2011, 3012};
        QTest::newRow("security on") << QList<int>{2005} << all
                                     << QList<int>{2005, 1007, 3006, 2008, 2009, 2010, 2011, 3012};
        QTest::newRow("owner password off") << QList<int>{2005, 1007} << allBut(2023)
                                            << QList<int>{2005, 3006, 2008, 2009, 2010, 2011, 3012};
        QTest::newRow("user password off") << QList<int>{2005, 3006} << allBut(2015)
                                           << QList<int>{2005, 1007, 2008, 2009, 2010, 2011, 3012};
        QTest::newRow("user password off and on") << QList<int>{2005, 3006, 3006} << all
                                                  << QList<int>{2005, 1007, 3006, 2008, 2009, 2010, 2011, 3012};
        // With security switched off, only 2005 stays enabled, but the unticked owner box 1007
        // keeps its state.
        QTest::newRow("security off again") << QList<int>{2005, 1007, 2005} << QList<int>{2005}
                                            << QList<int>{3006, 2008, 2009, 2010, 2011, 3012};
        // Switching security back on restores the earlier tick states, so 1007 stays unticked and
        // its edit 2023 stays disabled.
        QTest::newRow("security back on, owner edit still off")
            << QList<int>{2005, 1007, 2005, 2005} << allBut(2023)
            << QList<int>{2005, 3006, 2008, 2009, 2010, 2011, 3012};
        // Clicking 2013 moves the level choice away from 3012, and 2011 unticks printing.
        QTest::newRow("high level, printing withheld")
            << QList<int>{2005, 2013, 2011} << all << QList<int>{2005, 1007, 3006, 2008, 2009, 2010, 2013};
    }

    void SecurityRules()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, checked);
        CSettingDlg2 window;
        QList<int> enabledThen;
        QList<int> checkedThen;
        // The states are recorded inside the open window; leaving with 1047 afterwards does not
        // affect them.
        RunOpen(window, [&] {
            Click(window, 203);
            for (int id : clicks)
                Click(window, id);
            enabledThen = Enabled(window);
            checkedThen = Checked(window);
        }, 1047);
        QCOMPARE(enabledThen, enabled);
        QCOMPARE(checkedThen, checked);
    }

    void OkStoresEveryPage()
    {
        CSettingDlg2 window;
        ConfirmChoices(window);
        const TPdfOptions options = window.Options();
        // "lists=0 0 0 2 3 2" follows from the item lists in ControlsAndTexts. Automatic is item 2
        // of the image list, Maximum is item 3 of the quality list and V1.5 is item 2 of the
        // version list. Level 1 comes from picking 2013.
        QCOMPARE(Fields(options), QStringList({"title=Annual report",
                                               "author=J. Doe",
                                               "subject=Figures",
                                               "keywords=sales\n2024",
                                               "security=1",
                                               "owner enabled=1",
                                               "user enabled=1",
                                               "deny copy=1",
                                               "deny forms=0",
                                               "deny change=0",
                                               "deny print=1",
                                               "owner password=owner pw",
                                               "level=1",
                                               "user password=user pw",
                                               "lists=0 0 0 2 3 2"}));
        QCOMPARE(Arguments(options), QStringList({"-sOwnerPassword=owner pw",
                                                  "-sUserPassword=user pw", "-dEncryptionR=3",
                                                  "-dKeyLength=128", "-dPermissions=-2072"}));
        // The V1.5 choice gives a compatibility level of "1.5".
        QCOMPARE(CompatibilityLevel(options), std::string("1.5"));
    }

    // Reopening shows the confirmed security as it was, usable, so OK keeps the encryption.
    void ReopenedWindowKeepsSecurity()
    {
        CSettingDlg2 window;
        ConfirmChoices(window);
        const QStringList confirmed = Fields(window.Options());
        QList<int> enabledThen;
        QStringList shownThen;
        const int result = RunOpen(window, [&] {
            Click(window, 203);
            enabledThen = Enabled(window);
            shownThen = Shown(window);
        }, 1061);
        QCOMPARE(result, int(QDialog::Accepted));
        // Security was left on, so every Security control must be enabled on reopening.
        QCOMPARE(enabledThen, QList<int>(std::begin(s_securityControls),
                                         std::end(s_securityControls)));
        QVERIFY(shownThen.contains("2005=1"));
        QVERIFY(shownThen.contains("2023=owner pw"));
        QCOMPARE(Fields(window.Options()), confirmed);
        // Pressing OK again keeps the same fields, including what EncryptionWritten checks.
        QVERIFY(EncryptionWritten(window.Options()));
    }

    void LeavingRevertsToStored_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("close button") << 1047;
        QTest::newRow("Cancel") << 2;
        // 0 makes RunOpen leave with Escape.
        QTest::newRow("Escape") << 0;
    }

    void LeavingRevertsToStored()
    {
        QFETCH(int, button);
        CSettingDlg2 window;
        ConfirmChoices(window);
        // A selection made while the window is closed is the one it opens with.
        Control<QComboBox>(window, 3024)->setCurrentIndex(kJpegLow);
        const QStringList shown = Shown(window);
        QStringList stored = Fields(window.Options());
        // Low is item 1 of the quality list. The stored options therefore report 1 in the fifth
        // list slot, where the confirmed value was 3.
        stored.last() = "lists=0 0 0 2 1 2";
        const int result = RunOpen(window, [&] {
            // Every page is changed in some way (texts, password, level, actions, security switch,
            // lists), and all of it must be undone on leaving.
            Type(window, 4021, " draft");
            QTest::keyClicks(Control<QPlainTextEdit>(window, 4024), " more");
            Click(window, 203);
            Type(window, 2015, "x");
            for (int id : {3012, 2009, 3006, 2005})
                Click(window, id);
            Click(window, 204);
            Control<QComboBox>(window, 1033)->setCurrentIndex(kImagesJpeg);
            Control<QComboBox>(window, 2026)->setCurrentIndex(kPdf13);
            Control<QComboBox>(window, 3024)->setCurrentIndex(kJpegMedium);
        }, button);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(window.isHidden());
        // Leaving restores every control to its state before opening, including the Low choice
        // made while the window was closed.
        QCOMPARE(Shown(window), shown);
        QCOMPARE(Fields(window.Options()), stored);
        // The next opening starts from the same values, with the rules applied to them.
        QList<int> enabledThen;
        RunOpen(window, [&] { enabledThen = Enabled(window); }, 1047);
        // The restored state has security on, so all eleven Security controls must be enabled on
        // the next opening.
        QCOMPARE(enabledThen.size(), int(std::size(s_securityControls)));
    }

    // A window made later, as at the next start of the program, shows what OK confirmed,
    // without the passwords; the store holds no password.
    void ConfirmedChoicesKeptInTheStore()
    {
        QTemporaryDir dir;
        CSettingsStore store((dir.path() + "/registry.ini").toStdString());
        QStringList confirmed;
        {
            CSettingDlg2 window;
            window.KeepIn(store);
            ConfirmChoices(window);
            confirmed = Fields(window.Options());
        }
        CSettingDlg2 later;
        later.KeepIn(store);
        QStringList expected = confirmed;
        // The later window must show each confirmed field except the two passwords, which come
        // back empty.
        expected.replaceInStrings("owner password=owner pw", "owner password=");
        expected.replaceInStrings("user password=user pw", "user password=");
        QCOMPARE(Fields(later.Options()), expected);
        QVERIFY(Shown(later).contains("4021=Annual report"));
        // The store's file is read directly to check that the title is written and neither
        // password is.
        QFile file(dir.path() + "/registry.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("Annual report"));
        QVERIFY(!written.contains("owner pw"));
        QVERIFY(!written.contains("user pw"));
    }

    void PageButtons_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("images");
        // Each row gives the page buttons clicked, the single page expected to be visible, and
        // each page button's image. Image 220 marks the button of the current page and 221 the
        // others.
        QTest::newRow("on creation") << QList<int>{} << 231 << QList<int>{220, 221, 221};
        QTest::newRow("Security") << QList<int>{203} << 233 << QList<int>{221, 220, 221};
        QTest::newRow("Advanced") << QList<int>{204} << 134 << QList<int>{221, 221, 220};
        QTest::newRow("back to Description") << QList<int>{204, 203, 202} << 231
                                             << QList<int>{220, 221, 221};
    }

    void PageButtons()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, page);
        QFETCH(QList<int>, images);
        CSettingDlg2 window;
        window.show();
        for (int id : clicks)
            Click(window, id);
        QList<int> shown;
        QList<int> imagesNow;
        // Every page, visible or not, must lie inside the area of control 1056.
        const QRect area = Control<QWidget>(window, 1056)->geometry();
        for (int index = 0; index < 3; ++index) {
            auto *pageWidget = Control<QWidget>(window, s_pages[index]);
            if (pageWidget->isVisible()) {
                shown << s_pages[index];
                // Only the visible page is checked for overlaps, since pages are laid out when
                // first shown.
                QVERIFY(Tidy(*pageWidget));
            }
            imagesNow << Control<CBmpHoverButton>(window, s_pageButtons[index])->Image();
            QVERIFY(area.contains(pageWidget->geometry()));
        }
        QCOMPARE(shown, QList<int>{page});
        QCOMPARE(imagesNow, images);
    }
};

QTEST_MAIN(COptionsTest)
#include "desktop_options_tests.moc"
