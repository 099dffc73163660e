// The settings screen over a real container, reached through the browser's
// gear: every row changed through its control writes its key of
// "/settings.xml" (read back from the file on disk), a new screen over a
// new delegate shows the same states, the recent-files count rule, the
// separator interdependence cases, the format segments' codes, the legal
// rows by their switches and the version label's ten taps.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/SettingsViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Drives the settings screen as a user would, over a real container in a scratch folder. open()
// builds the delegate and the browser and presses the gear; cell(), flip(), segment() and choose()
// then work the rows, and stored() reads the outcome from the disk, independently of the screen
// and the delegate. stop() takes the screens and the delegate down but leaves the container open,
// so a test can call open() again over the same settings.
class SettingsViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-settings-screen-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_root = m_container->root().hostPath();
        // The default root is shared by the whole process, so it has to point at this test's
        // container before open() launches anything.
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_root + "/Documents");
        // The shared screen and the legal switches outlive a test. They are cleared here and again
        // in TearDown, so that neither a screen bound to an earlier delegate nor another test's
        // switches can leak in.
        SettingsViewController::forget();
        SettingsViewController::legalSwitches() = {};
    }
    void TearDown() override
    {
        // The screens and the delegate work on the container, so they go before it, and the
        // scratch folder is deleted only once the container is closed.
        stop();
        SettingsViewController::forget();
        SettingsViewController::legalSwitches() = {};
        m_container.reset();
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    void stop()
    {
        // Clearing the two pointers gives up only the fixture's references. The window holds the
        // navigation controller as its root as well, so that is cleared too before the delegate is
        // destroyed.
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_delegate.reset();
    }
    // The browser, its gear, and the screen it pushed.
    SettingsViewController& open()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        // Has to be set before launch(), which starts the loading that ends in this call; the
        // browser gets past authorisation only through it.
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        // Launching and pushing the screen finish on the run loop. The clock is moved on after
        // each, so that the browser is ready before the gear is pressed and the settings screen is
        // on top before it is looked up.
        m_harness.advance(0.5);
        m_browser->importExport();
        m_harness.advance(1);
        auto* screen = dynamic_cast<SettingsViewController*>(m_navigation->topViewController());
        EXPECT_TRUE(screen);
        EXPECT_EQ(screen, &SettingsViewController::shared());
        screen->view()->layoutIfNeeded();
        return SettingsViewController::shared();
    }
    // The cell of the row (made through the data source, as the table does).
    UITableViewCell& cell(SettingsViewController& s, const char16_t* section, long row)
    {
        // Sections are found by their title, because their positions depend on which sections are
        // shown; a negative index means that there is none. Tests also call this for its effect:
        // they make a row's cell first and then ask the screen for that row's control, such as
        // sleepControl().
        const long index = s.sectionOf(section);
        EXPECT_GE(index, 0) << String::Create(section)->UTF8();
        return *s.cellForRowAtIndexPath(s.tableView(), { index, row });
    }
    void flip(UISwitch& control)
    {
        // The state is changed before the event is sent, so that the screen's handler finds the
        // new value on the control, the order a real touch gives.
        control.setOn(!control.isOn());
        control.sendActionsForControlEvents(kUIControlEventValueChanged);
    }
    void segment(UISegmentedControl& control, long index)
    {
        control.setSelectedSegmentIndex(index);
        control.sendActionsForControlEvents(kUIControlEventValueChanged);
    }
    // The key's value and type letter in the settings file on disk.
    std::pair<std::string, std::string> stored(const std::string& key)
    {
        std::ifstream in(m_root + "/settings.xml");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::smatch match;
        // For an element that begins <app_sort_files_type val="3" t="i" this gives "3" and "i".
        // White space must follow the key, so a key that is only the start of a longer one does
        // not match. A missing file or key gives two empty strings. The key goes into the pattern
        // as it is, so it must hold no characters that are special in a regular expression.
        const std::regex element("<" + key + R"re(\s+val="([^"]*)"\s+t="([^"]*)")re");
        if (std::regex_search(text, match, element))
            return { match[1], match[2] };
        return {};
    }
    void choose(SettingsViewController& s, const char16_t* section, long row, int32_t value)
    {
        // Selecting a value row pushes a chooser. The value is set on it and doExitPageAction()
        // leaves it as the user would, which carries the value back to the settings screen; the
        // last check makes sure that screen is on top again, ready for the next row.
        s.didSelectRowAtIndexPath(s.tableView(), { s.sectionOf(section), row });
        m_harness.advance(1);
        GenericChooserViewController* chooser = s.lastChooser();
        ASSERT_TRUE(chooser);
        ASSERT_EQ(m_navigation->topViewController(), chooser);
        chooser->setValue(value);
        chooser->doExitPageAction();
        m_harness.advance(1);
        EXPECT_EQ(m_navigation->topViewController(), &s);
    }

    // Declared first and therefore destroyed last: the container and the delegate are given its
    // run loop and must not outlive it.
    UITestHarness m_harness;
    std::string m_scratch, m_root;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(SettingsViewControllerTest, SectionsByEdition)
{
    SettingsViewController& s = open();
    EXPECT_EQ(s.title, "Settings");
    // The vectors are compared element by element, so the order of the sections is checked along
    // with their titles.
    const std::vector<std::u16string> expected { u"Sleep Options", u"Viewing Options", u"Regional Options",
        u"Options for New Documents", u"Options for New Spreadsheets", u"Options for New Presentations",
        u"Saving Options", u"Legal" };
    EXPECT_EQ(s.sectionHeaders(), expected);
    // Only the licence in this edition; no feedback, no passcode section.
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), s.sectionOf(u"Legal")), 1);
    EXPECT_EQ(cell(s, u"Legal", 0).textLabel().text(), u"End user license");
    // Switches refuse selection; value rows take it.
    EXPECT_FALSE(s.willSelectRowAtIndexPath(s.tableView(), { s.sectionOf(u"Viewing Options"), 0 }));
    // Row 3 of the viewing options is the sort order and row 1 of the new-document options is the
    // paper size; both open a chooser, so they must accept selection. Row 0 of each section holds
    // a control that is worked directly.
    EXPECT_TRUE(s.willSelectRowAtIndexPath(s.tableView(), { s.sectionOf(u"Viewing Options"), 3 }));
    EXPECT_TRUE(s.willSelectRowAtIndexPath(s.tableView(), { s.sectionOf(u"Options for New Documents"), 1 }));
    EXPECT_FALSE(s.willSelectRowAtIndexPath(s.tableView(), { s.sectionOf(u"Options for New Documents"), 0 }));
}

// Every row changed through its control reaches its key in the file, and
// a new screen over a new delegate reads the same states.
TEST_F(SettingsViewControllerTest, EveryRowReachesTheFileAndComesBack)
{
    SettingsViewController& s = open();
    cell(s, u"Sleep Options", 0);
    ASSERT_TRUE(s.sleepControl());
    EXPECT_TRUE(s.sleepControl()->isOn());
    // The key holds the opposite of what the switch shows: turning "sleep" off stores
    // app_prevent_sleep as "1", with "b" as its type letter.
    flip(*s.sleepControl());
    EXPECT_EQ(stored("app_prevent_sleep"), (std::pair<std::string, std::string>("1", "b")));
    EXPECT_TRUE(m_delegate->idleTimerDisabled());

    // Row 3 is left out because it opens a chooser and has no switch; choose() covers it further
    // down.
    for (long row : { 0, 1, 2, 4 })
        cell(s, u"Viewing Options", row);
    // The starting states are read and not assumed, so the expected value is always the opposite:
    // a switch that was on must store "0", one that was off "1". Only the hidden-files switch is
    // expected to start off.
    const bool extensions = s.fileExtensionsControl()->isOn();
    flip(*s.fileExtensionsControl());
    flip(*s.showHiddenFilesControl());
    const bool sizes = s.showSizesControl()->isOn();
    flip(*s.showSizesControl());
    const bool recent = s.showRecentFilesControl()->isOn();
    flip(*s.showRecentFilesControl());
    EXPECT_EQ(stored("app_show_file_extensions").first, extensions ? "0" : "1");
    EXPECT_EQ(stored("app_show_hidden_files").first, "1");
    EXPECT_EQ(stored("app_show_sizes").first, sizes ? "0" : "1");
    EXPECT_EQ(stored("app_show_recent_files").first, recent ? "0" : "1");

    choose(s, u"Viewing Options", 3, 3);
    EXPECT_EQ(stored("app_sort_files_type"), (std::pair<std::string, std::string>("3", "i")));
    EXPECT_EQ(
        cell(s, u"Viewing Options", 3).contentView().viewWithTag(SettingsViewController::kValueLabelTag)->shownText(),
        u"Size");

    cell(s, u"Options for New Documents", 0);
    cell(s, u"Options for New Spreadsheets", 0);
    cell(s, u"Options for New Presentations", 0);
    segment(*s.novaDocFormatControl(), 0);
    segment(*s.novaXLSFormatControl(), 0);
    segment(*s.novaPPTFormatControl(), 0);
    // The stored number is a format code and not the segment's index: the first segments give 4, 0
    // and 6, the second ones, tried at the end of the test, 9, 11 and 10.
    EXPECT_EQ(stored("newDocumentFormat").first, "4");
    EXPECT_EQ(stored("newSpreadsheetFormat").first, "0");
    EXPECT_EQ(stored("newPresentationFormat").first, "6");
    choose(s, u"Options for New Documents", 1, 2);
    EXPECT_EQ(stored("newDocumentPaperSize").first, "2");

    cell(s, u"Saving Options", 0);
    // Another inverted key: switching auto-save off stores "1" under app_auto_save_disabled.
    flip(*s.autoSaveControl());
    EXPECT_EQ(stored("app_auto_save_disabled").first, "1");

    // A new process: the same states.
    SettingsViewController::forget();
    // The container is kept while the shared screen and the delegate are replaced, so the states
    // checked below have to be loaded by a new delegate and are not simply remembered by the old
    // one.
    stop();
    OfficeFileManager::SetDefaultContainerRoot(m_container->root());
    SettingsViewController& again = open();
    ASSERT_NE(&again, &s);
    cell(again, u"Sleep Options", 0);
    for (long row : { 0, 1, 2, 4 })
        cell(again, u"Viewing Options", row);
    cell(again, u"Options for New Documents", 0);
    cell(again, u"Options for New Spreadsheets", 0);
    cell(again, u"Options for New Presentations", 0);
    cell(again, u"Saving Options", 0);
    // Each switch must show the state it was flipped to. For the two inverted keys this means that
    // a stored "1" comes back as a switch that is off.
    EXPECT_FALSE(again.sleepControl()->isOn());
    EXPECT_EQ(again.fileExtensionsControl()->isOn(), !extensions);
    EXPECT_TRUE(again.showHiddenFilesControl()->isOn());
    EXPECT_EQ(again.showSizesControl()->isOn(), !sizes);
    EXPECT_EQ(again.showRecentFilesControl()->isOn(), !recent);
    EXPECT_EQ(again.novaDocFormatControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(again.novaXLSFormatControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(again.novaPPTFormatControl()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(again.autoSaveControl()->isOn());
    EXPECT_EQ(cell(again, u"Options for New Documents", 1)
                  .contentView()
                  .viewWithTag(SettingsViewController::kValueLabelTag)
                  ->shownText(),
        u"A4");
    // The second segments.
    segment(*again.novaDocFormatControl(), 1);
    segment(*again.novaXLSFormatControl(), 1);
    segment(*again.novaPPTFormatControl(), 1);
    EXPECT_EQ(stored("newDocumentFormat").first, "9");
    EXPECT_EQ(stored("newSpreadsheetFormat").first, "11");
    EXPECT_EQ(stored("newPresentationFormat").first, "10");
}

// "Enable sleep" off keeps the screen awake (the window's screen saver
// reset) every 30 seconds until it is on again.
TEST_F(SettingsViewControllerTest, SleepOffKeepsTheScreenAwake)
{
    SettingsViewController& s = open();
    int resets = 0;
    // Counts the wake-ups in place of a real screen saver, so the test needs only the harness's
    // clock.
    m_delegate->keepAwake = [&resets] { ++resets; };
    cell(s, u"Sleep Options", 0);
    ASSERT_TRUE(s.sleepControl()->isOn());
    m_harness.advance(100);
    EXPECT_EQ(resets, 0);
    flip(*s.sleepControl());
    // The first reset comes at once, without waiting for a period to pass. The 61 seconds that
    // follow hold two periods of 30, at 30 and 60 seconds, which makes three.
    EXPECT_EQ(resets, 1);
    m_harness.advance(61);
    EXPECT_EQ(resets, 3);
    flip(*s.sleepControl());
    EXPECT_FALSE(m_delegate->idleTimerDisabled());
    // Four periods pass with sleep allowed again; the count must stay at three, which shows that
    // the repeating timer was stopped.
    m_harness.advance(120);
    EXPECT_EQ(resets, 3);
}

TEST_F(SettingsViewControllerTest, MaxRecentFilesFromItsDigits)
{
    SettingsViewController& s = open();
    // Starts with recent files off, so that switching them on below is a real change: the row for
    // the maximum count appears and the section grows from 5 rows to 6.
    m_delegate->setShowRecentFiles(false);
    const long viewing = s.sectionOf(u"Viewing Options");
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), viewing), 5);
    cell(s, u"Viewing Options", 4);
    s.showRecentFilesControl()->setOn(true);
    s.showRecentFilesControl()->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), viewing), 6);
    cell(s, u"Viewing Options", 5);
    UITextField* field = s.maxRecentFilesControl();
    ASSERT_TRUE(field);
    // The cases run in order, and input that gives no usable number keeps the value of the case
    // before. "12a3" is read as 123 and limited to 99; the empty text and "x" leave the 7; twenty
    // digits end at 99 and must not overflow on the way. "0" keeps the 99 but turns the recent
    // files off.
    const struct {
        const char16_t* typed;
        int32_t stored;
        bool recentAfter;
    } cases[] = {
        { u"12a3", 99, true },
        { u"7", 7, true },
        { u"", 7, true },
        { u"x", 7, true },
        { u"12345678901234567890", 99, true },
        { u"0", 99, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String::Create(c.typed)->UTF8());
        field->setText(c.typed);
        // Called directly, as the field does when editing ends. The number that results is then
        // expected in the delegate, in the file and back in the field, where it replaces what was
        // typed.
        s.textFieldDidEndEditing(*field);
        EXPECT_EQ(m_delegate->getMaxRecentFiles(), c.stored);
        EXPECT_EQ(stored("app_max_recent_files").first, std::to_string(c.stored));
        EXPECT_EQ(String::Create(field->text())->UTF8(), std::to_string(c.stored));
        EXPECT_EQ(m_delegate->getShowRecentFiles(), c.recentAfter);
    }
    // The last case, "0", has also moved the switch itself to off and taken the count's row away
    // again.
    EXPECT_FALSE(s.showRecentFilesControl()->isOn());
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), viewing), 5);
}

TEST_F(SettingsViewControllerTest, SeparatorsStayApart)
{
    SettingsViewController& s = open();
    // Holds the four separators in the order date, decimal, list, thousand, which is how the rows
    // below are to be read. The defaulted comparison lets EXPECT_EQ compare all four at once.
    struct Four {
        char16_t date, decimal, list, thousand;
        bool operator==(const Four&) const = default;
    };
    using Sep = SettingsViewController::Separator;
    // In every result the chosen separator keeps its new value and the decimal one differs from
    // the other three, which may share a character. A change can run on: choosing "," for
    // thousands over { . , ; . } pushes the decimal separator to ".", which now clashes with the
    // date, so the date becomes "/" and the result is { / . ; , }.
    const struct {
        const char* what;
        Four before;
        Sep which;
        char16_t value;
        Four after;
    } cases[] = {
        { "date . with decimal .", { '.', '.', ',', ',' }, Sep::kDate, '.', { '.', ',', ';', '.' } },
        { "date / with decimal , thousands .", { '.', ',', ';', '.' }, Sep::kDate, '/', { '/', '.', ',', ',' } },
        { "date -", { '.', ',', ';', '.' }, Sep::kDate, '-', { '-', ',', ';', '.' } },
        { "thousands ' over decimal .", { '/', '.', ',', ',' }, Sep::kThousand, '\'', { '/', ',', ';', '\'' } },
        { "thousands ' over decimal ,", { '/', ',', ';', '.' }, Sep::kThousand, '\'', { '/', ',', ';', '\'' } },
        { "thousands , with date .", { '.', ',', ';', '.' }, Sep::kThousand, ',', { '/', '.', ';', ',' } },
        { "list ; alone", { '/', '.', ',', ',' }, Sep::kList, ';', { '/', '.', ';', ',' } },
        { "list , over decimal ,", { '.', ',', ';', '.' }, Sep::kList, ',', { '/', '.', ',', ',' } },
        { "decimal . with date .", { '.', ',', ';', '.' }, Sep::kDecimal, '.', { '/', '.', ';', ',' } },
        { "decimal , with list ,", { '/', '.', ',', ',' }, Sep::kDecimal, ',', { '/', ',', ';', '.' } },
    };
    cell(s, u"Regional Options", 0);
    ASSERT_TRUE(s.customiseRegionalControl());
    s.customiseRegionalControl()->setOn(true);
    s.customiseRegionalControl()->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_TRUE(getCustomiseFormatSettings());
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), s.sectionOf(u"Regional Options")), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the members directly sets up the starting state without running any of the
        // rules, so a case does not depend on the one before it.
        s.dateSeparator = c.before.date;
        s.decimalSeparator = c.before.decimal;
        s.listSeparator = c.before.list;
        s.thousandSeparator = c.before.thousand;
        s.chooseSeparator(c.which, c.value);
        EXPECT_EQ((Four { s.dateSeparator, s.decimalSeparator, s.listSeparator, s.thousandSeparator }), c.after);
        // Stored and handed to the engine while customising.
        EXPECT_EQ(stored("app_decimal_separator").first, std::to_string(int(c.after.decimal)));
        EXPECT_EQ(MobileHelperLocale::get_cDecimalSeparator(), c.after.decimal);
        EXPECT_EQ(MobileHelperLocale::get_cThousandSeparator(), c.after.thousand);
    }
    // The chooser of a separator row lists its choices with their codes.
    s.didSelectRowAtIndexPath(s.tableView(), { s.sectionOf(u"Regional Options"), 4 });
    m_harness.advance(1);
    ASSERT_TRUE(s.lastChooser());
    std::vector<int32_t> values;
    for (const auto& row : s.lastChooser()->selections())
        values.push_back(row->value());
    // The values are character codes: 44 is the comma, 46 the full stop and 39 the apostrophe.
    EXPECT_EQ(values, (std::vector<int32_t> { 44, 46, 39 }));
    // The last case left "." for thousands and "," for decimals, so choosing 46 again must change
    // neither.
    s.lastChooser()->setValue(46);
    s.lastChooser()->doExitPageAction();
    EXPECT_EQ(s.thousandSeparator, u'.');
    EXPECT_EQ(s.decimalSeparator, u',');
    // Customising off: four rows go, the engine takes the locale's again.
    s.customiseRegionalControl()->setOn(false);
    s.customiseRegionalControl()->sendActionsForControlEvents(kUIControlEventValueChanged);
    EXPECT_EQ(s.numberOfRowsInSection(s.tableView(), s.sectionOf(u"Regional Options")), 1);
    // The locale's own separators are asked for here and not written into the test, so the check
    // holds whatever locale the machine runs with.
    char16_t date, decimal, list, thousand;
    EngineDefaultsBootstrap::getLocalSettings(&date, &decimal, &list, &thousand);
    EXPECT_EQ(MobileHelperLocale::get_cDecimalSeparator(), decimal);
}

TEST_F(SettingsViewControllerTest, LegalRowsBySwitches)
{
    // The switches must be set before open(), so that the screen is built with them. The second
    // one is off and its row is left out altogether, so the row numbers count only the rows shown
    // and the open source statement is row 1.
    SettingsViewController::legalSwitches() = { true, false, true };
    SettingsViewController& s = open();
    const long legal = s.sectionOf(u"Legal");
    ASSERT_EQ(s.numberOfRowsInSection(s.tableView(), legal), 2);
    EXPECT_EQ(cell(s, u"Legal", 0).textLabel().text(), u"End user license");
    EXPECT_EQ(cell(s, u"Legal", 1).textLabel().text(), u"Open source statement");
    // Each row presents its own PDF, written at build time, in the viewer.
    const struct {
        long row;
        const char* resource;
        const char* title;
    } rows[] = { { 1, "oss", "Open Source Statement" }, { 0, "eula", "End User License Agreement" } };
    // The second row is opened before the first, so a screen that ignored the row and always
    // showed its first document would fail at once.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.resource);
        std::optional<std::string_view> bytes = SettingsViewController::LegalDocumentBytes(r.resource);
        ASSERT_TRUE(bytes);
        // "%PDF-" is the signature that a PDF file begins with, so an empty or wrong resource is
        // noticed before the viewer is involved.
        EXPECT_EQ(bytes->substr(0, 5), "%PDF-");
        s.didSelectRowAtIndexPath(s.tableView(), { legal, r.row });
        m_harness.advance(1);
        EXPECT_EQ(s.lastLegalDocument(), r.resource);
        auto* viewer = dynamic_cast<GenericFileViewController*>(m_navigation->topViewController());
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->title, r.title);
        ASSERT_TRUE(viewer->sheet && viewer->sheet->filename);
        // The viewer is given a path inside the container, such as "/tmp/oss.pdf". The same file
        // is then opened from the host, below m_root, to compare it byte for byte with the
        // built-in document.
        EXPECT_EQ(viewer->sheet->filename->UTF8(), std::string("/tmp/") + r.resource + ".pdf");
        std::ifstream in(m_root + "/tmp/" + r.resource + ".pdf", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(*bytes));
        // Goes back to the settings screen, so that the next row is selected from there and its
        // viewer is the one found on top.
        m_navigation->popViewControllerAnimated(false);
        m_harness.advance(1);
    }
    // A document is found by its plain name; one with a path in it must give no value, even though
    // "eula" by itself exists.
    EXPECT_FALSE(SettingsViewController::LegalDocumentBytes("../eula"));
}

TEST_F(SettingsViewControllerTest, TenTapsShowTheEngineVersionFor20Seconds)
{
    SettingsViewController& s = open();
    const std::u16string normal = s.versionText();
    ASSERT_FALSE(normal.empty());
    EXPECT_EQ(normal.find(u"Engine:"), std::u16string::npos);
    // Calls the handler once, in place of the taps on the label, so what is tested here is the
    // change of text and its time limit.
    s.versionDoubleClick();
    const std::string engine = "Engine:" + EngineDefaults::GetEngineVersion()->UTF8();
    EXPECT_NE(String::Create(s.versionText())->UTF8().find(engine), std::string::npos);
    // Checks both sides of the 20 seconds: after 19 the engine's version is still shown, and after
    // 20.5 the normal text is back.
    m_harness.advance(19);
    EXPECT_NE(s.versionText(), normal);
    m_harness.advance(1.5);
    EXPECT_EQ(s.versionText(), normal);
}

} // namespace
