// The file browser screen over a real container: the top level, the
// folder listing's groups by date (local calendar days, across a
// daylight-saving change) and by size, the cells' texts, the empty
// Documents folder, the notifications handled once per browser and on the
// main thread only, transfer progress with 64-bit sizes, and the alerts.
// Screens are driven through the UI test harness and compared with golden
// PNGs (KELMO_UPDATE_GOLDEN=1 writes them again).

#include "App/Classes/UI/Browser/BrowserTexts.h"
#include "App/Classes/UI/Browser/FileGrouping.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Shell/DocumentList.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "tests/App/Browser/GuideCopied.h"

#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UITestHarness.h"
#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/time.h>
#include <thread>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Sets the device's zone for one test and puts it back.
class ZoneScope {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may not survive a change to the environment. tzset then makes the C time functions take up
    // the new zone.
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Scopes may nest: an inner one puts back the zone the outer one set, as the Tokyo block
    // inside the UTC test relies on. The variable belongs to the whole process, so a zone left
    // behind would reach later tests.
    ~ZoneScope()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // No value means TZ was not set at all, which is different from set but empty; the destructor
    // then removes the variable instead of writing an empty one.
    std::optional<std::string> m_old;
};

// Seconds since 1970 of a wall-clock time in the zone now set.
double Local(int year, int month, int day, int hour = 0, int minute = 0)
{
    std::tm fields {};
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2. The
    // day of the month starts at 1 and goes in unchanged.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    // Minus one lets mktime work out whether summer time holds on that day. With 0, midnight of 30
    // March 2026 in Berlin would be read as standard time and come out an hour late, at 23:00 UTC
    // instead of 22:00 UTC on the 29th.
    fields.tm_isdst = -1;
    return double(std::mktime(&fields));
}

// Builds a list entry in memory with no file behind it, so grouping can be tested without a
// container. The name "now" gives the path "/Documents/now.docx"; a folder gets no extension.
Ref<SpreadSheetObject> Entry(
    const char16_t* name, std::optional<double> modified, uint64_t size = 100, bool folder = false)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = String::Create(name);
    entry->filename = String::Create(std::u16string(u"/Documents/") + name + (folder ? u"" : u".docx"));
    entry->isFolder = folder;
    // With no date given, modifiedTime stays as Create left it, which is how the "undated" case is
    // made. A date of 0.0 is a real date and is set.
    if (modified)
        entry->modifiedTime = Date::Create(*modified);
    entry->fileSize = size;
    return entry;
}

// Flattens the groups into plain labels and names, so that a whole result is compared in one
// EXPECT_EQ, order included, and a mismatch prints readable text.
std::vector<std::pair<std::u16string, std::vector<std::u16string>>> Groups(const MutableArray& groups)
{
    std::vector<std::pair<std::u16string, std::vector<std::u16string>>> out;
    for (uint32_t g = 0; g < groups.Count(); ++g) {
        GroupedContainer* group = groups.At<GroupedContainer>(g);
        std::vector<std::u16string> names;
        for (uint32_t i = 0; i < group->items().Count(); ++i)
            names.emplace_back(group->items().At<SpreadSheetObject>(i)->name->View());
        out.emplace_back(std::u16string(group->label().View()), names);
    }
    return out;
}

using GroupList = std::vector<std::pair<std::u16string, std::vector<std::u16string>>>;

TEST(FileGroupingTest, DateGroupsAreLocalCalendarDaysAcrossADaylightSavingChange)
{
    ZoneScope zone("Europe/Berlin");
    // Monday 30 March 2026, the day after the clocks went forward: today
    // began 23 hours after yesterday did.
    const double now = Local(2026, 3, 30, 12);
    // Each boundary is the start of a period, newest period first. On this Monday b[1] and b[2]
    // are the same moment, because yesterday was also the Sunday that starts the week.
    const auto b = DateGroupBoundaries(now);
    EXPECT_EQ(b[0].seconds, Local(2026, 3, 30));
    EXPECT_EQ(b[1].seconds, Local(2026, 3, 29));
    // The clocks skipped an hour on the 29th, so that day had 82800 seconds. Stepping back a fixed
    // 86400 would land at 23:00 on Saturday.
    EXPECT_EQ(b[0].seconds - b[1].seconds, 23 * 3600);
    EXPECT_EQ(b[2].seconds, Local(2026, 3, 29)); // Sunday starts the week
    EXPECT_EQ(b[3].seconds, Local(2026, 3, 22));
    EXPECT_EQ(b[4].seconds, Local(2026, 3, 1));
    EXPECT_EQ(b[5].seconds, Local(2026, 2, 1));
    EXPECT_EQ(b[6].seconds, Local(2026, 1, 1));
    EXPECT_EQ(b[7].seconds, Local(1900, 1, 1));

    // The list as the delegate orders it: folders, then newest first.
    Ref<MutableArray> list = MutableArray::Create();
    // "midnight" lies exactly on b[0] and is expected under Yesterday, so an entry must be later
    // than a boundary to belong to its group. "Projects" is dated 2020 yet must land in Folders:
    // being a folder counts before the date.
    for (auto& entry : { Entry(u"Projects", Local(2020, 1, 1), 0, true), Entry(u"now", now - 60),
             Entry(u"midnight", Local(2026, 3, 30)), Entry(u"sunday", Local(2026, 3, 29, 9)),
             // 23:30 on Saturday: 24 hours before today's midnight would
             // wrongly count it as yesterday.
             Entry(u"saturday-late", Local(2026, 3, 28, 23, 30)), Entry(u"march", Local(2026, 3, 3)),
             Entry(u"february", Local(2026, 2, 14)), Entry(u"january", Local(2026, 1, 2)), Entry(u"epoch", 0.0),
             Entry(u"undated", std::nullopt) })
        list->Add(entry.get());
    // The first option is the sort type: 2 groups by date, 3 by size. Periods without entries
    // leave no empty group behind, so the period that starts at b[2] does not appear here.
    EXPECT_EQ(Groups(*GroupEntries(*list, { 2, false, false }, now)),
        (GroupList { { u"Folders", { u"Projects" } }, { u"Today", { u"now" } },
            { u"Yesterday", { u"midnight", u"sunday" } }, { u"Last Week", { u"saturday-late" } },
            { u"Earlier This Month", { u"march" } }, { u"Last Month", { u"february" } },
            { u"Earlier This Year", { u"january" } }, { u"Older", { u"epoch", u"undated" } } }));
}

// The sizes sit on the edges of the groups. A limit belongs to the next group up: 10239 bytes is
// "< 10 KB" but 10240 is "< 100 KB", and 1073741823 is one byte short of a GB. Size 0 counts as
// unknown. The last two need 64 bits: 2^40 cut to 32 bits would be 0 and would land in "Unknown
// size".
TEST(FileGroupingTest, SizeGroupsPickersAndNoSorting)
{
    Ref<MutableArray> list = MutableArray::Create();
    for (auto& entry : { Entry(u"Sub", 0.0, 0, true), Entry(u"empty", 1.0, 0), Entry(u"small", 1.0, 10239),
             Entry(u"ten", 1.0, 10240), Entry(u"meg", 1.0, 1048576), Entry(u"gig", 1.0, 1073741823),
             Entry(u"two-gib", 1.0, uint64_t(2) << 30), Entry(u"huge", 1.0, uint64_t(1) << 40) })
        list->Add(entry.get());
    EXPECT_EQ(Groups(*GroupEntries(*list, { 3, false, false }, 0)),
        (GroupList { { u"Folders", { u"Sub" } }, { u"Unknown size", { u"empty" } }, { u"< 10 KB", { u"small" } },
            { u"< 100 KB", { u"ten" } }, { u"< 10 MB", { u"meg" } }, { u"< 1 GB", { u"gig" } },
            { u"> 1 GB", { u"two-gib", u"huge" } } }));
    // A folder picker lists the folders only; sort type 1 makes no groups
    // beyond the folders (the screen shows one untitled section).
    EXPECT_EQ(Groups(*GroupEntries(*list, { 3, true, false }, 0)), (GroupList { { u"Folders", { u"Sub" } } }));
    EXPECT_EQ(Groups(*GroupEntries(*list, { 1, false, false }, 0)), (GroupList { { u"Folders", { u"Sub" } } }));
    // An empty list gives no groups at all, not a set of titled but empty ones.
    EXPECT_TRUE(GroupEntries(*MutableArray::Create(), { 2, false, false }, 0)->IsEmpty());
}

TEST(BrowserTextsTest, CopyingPercentageIsCutAndSizesKeepSixtyFourBits)
{
    // Rounding would show 38% here, and 100% on the next line while the copy is still running. A
    // negative fraction is held at 0%.
    EXPECT_EQ(CopyingSubtitle(0.379)->UTF8(), "Copying... (37%)");
    EXPECT_EQ(CopyingSubtitle(0.999)->UTF8(), "Copying... (99%)");
    EXPECT_EQ(CopyingSubtitle(-1)->UTF8(), "Copying... (0%)");
    // The text rounds where the grouping does not: 10239 bytes reads "10 KB", although the same
    // size is grouped under "< 10 KB".
    EXPECT_EQ(sizeInBytesFromULongLong(10239)->UTF8(), "10 KB");
    // 5 GiB does not fit in 32 bits; wrapped, it would be 1 GiB and read "1 GB".
    EXPECT_EQ(sizeInBytesFromULongLong(uint64_t(5) << 30)->UTF8(), "5 GB");
    EXPECT_EQ(sizeInBytesFromULongLong(0)->UTF8(), "0 bytes");
}

TEST(BrowserTextsTest, ShortDateAndTimeFollowTheLocaleAndTheZone)
{
    ZoneScope zone("UTC");
    // 2025-07-04 15:09 UTC.
    const double t = 1751641740;
    EXPECT_EQ(ShortDateTimeText(t, "de_DE")->UTF8(), "04.07.25, 15:09");
    EXPECT_EQ(ShortDateTimeText(t, "ja_JP")->UTF8(), "2025/07/04 15:09");
    // CLDR puts a narrow no-break space before the day period.
    EXPECT_EQ(ShortDateTimeText(t, "en_US")->UTF8(), "7/4/25, 3:09\u202fPM");
    {
        // Tokyo is nine hours ahead of UTC, so 15:09 becomes 00:09 on the next day. The same call
        // ran in UTC just before, so a zone remembered from the earlier call would fail here.
        ZoneScope tokyo("Asia/Tokyo");
        EXPECT_EQ(ShortDateTimeText(t, "de_DE")->UTF8(), "05.07.25, 00:09");
    }
    // NaN stands for no usable time and must give an empty text, not a formatted date.
    EXPECT_EQ(ShortDateTimeText(std::nan(""), "de_DE")->UTF8(), "");
}

TEST(RootViewControllerTextsTest, ReuseIdentifiersAndSizeTexts)
{
    // The identifier holds the section, an underscore and the row. The rejected ones lack a number
    // or the underscore, or carry a character that is not a digit, even after a complete row as in
    // "MainC1_2z".
    EXPECT_EQ(RootViewController::indexPathFromCellReuseIdentifier("MainC2_17"), (UIIndexPath { 2, 17 }));
    for (const char* bad : { "", "MainC", "MainC2", "MainCx_1", "MainC1_", "MainC1_2z" })
        EXPECT_FALSE(RootViewController::indexPathFromCellReuseIdentifier(bad)) << bad;
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->fileSize = uint64_t(1) << 40;
    // GB is the largest unit reached here, so 2^40 bytes read as 1024 GB. The size is well past 32
    // bits.
    EXPECT_EQ(RootViewController::sheetFileSize(*entry)->UTF8(), "1024 GB");
}

TEST(DocumentListTest, HiddenNames)
{
    // A name is hidden when it starts with a dot, is desktop.ini in either case, or has no known
    // extension. The last extension decides, so "a.docx.exe" is hidden; "docx" has no dot and so
    // no extension, and "a." has an empty one.
    for (const char16_t* name : { u".budget.xlsx", u"desktop.ini", u"DESKTOP.INI", u"notes.xyz", u"a.", u"docx",
             u".docx", u"a.docx.exe", u".autosaved.Report.docx" })
        EXPECT_TRUE(IsHiddenFile(name)) << String::Create(name)->UTF8();
    // Extensions match whatever their case, as "A.DOCX" shows.
    for (const char16_t* name : { u"Report.docx", u"A.DOCX", u"x.3pg", u"movie.m4v" })
        EXPECT_FALSE(IsHiddenFile(name)) << String::Create(name)->UTF8();
}

// Gives each test its own container in a fresh temporary folder, with the app's shell over it. A
// test usually calls file() and setting() first and start() after them, then drives the stack with
// tapRow() and reads it back with screen().
class RootViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is silenced during the test; the earlier sink is kept so that TearDown can put
        // it back.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/kelmo-browser-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_documents = m_container->root().hostPath() + "/Documents";
        // Must come before file manager use: setting() goes through the default manager, and tests
        // call it before start().
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        // Made here so that a test which writes no files still has a Documents folder, as the
        // empty listing needs.
        fs::create_directories(m_documents);
    }
    // The order matters: the screens go first, then the delegate, which was built on the
    // container, then the container, and its folder on disk last. The fixed date and the log sink
    // reach beyond the fixture and are put back for the next test.
    void TearDown() override
    {
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_delegate.reset();
        m_container.reset();
        Date::SetFixedNowForTesting(std::nan(""));
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // Makes a file of exactly this size under Documents, with its parent folders, so
    // "Projects/Plan.docx" also creates Projects. Without a date the file keeps the time of its
    // making.
    void file(const std::string& name, uint64_t size, std::optional<double> modified = std::nullopt)
    {
        const std::string path = m_documents + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        {
            // The inner block closes the stream before the file is resized through its path.
            std::ofstream out(path, std::ios::binary);
        }
        // Sets the length without writing any content, so a size costs nothing to ask for. It also
        // changes the modification time, which is why the wanted date is set last.
        fs::resize_file(path, size);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        if (modified) {
            // The first pair is the access time, the second the modification time. Both are cut to
            // whole seconds, which is enough for dates shown to the minute.
            timeval times[2] = { { long(*modified), 0 }, { long(*modified), 0 } };
            ::utimes(path.c_str(), times);
        }
    }
    // Writes through the default manager, not through the delegate. The delegate keeps settings it
    // has read, so after start() a change shows up once settings().forget() has been called.
    void setting(const char16_t* key, int64_t value)
    {
        OfficeFileManager::defaultManager().setIntegerSetting(value, *String::Create(key));
    }
    // Starts the app's shell: the delegate authorised, the first browser at
    // the root of the stack.
    void start()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        // Has to run before launch(), or the launch could write the user guide into Documents and
        // add a row the tests do not expect.
        browser_test::GuideCopiedBefore();
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        // Set before launch() so that the first loaded list already reaches the browser.
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        // Runs the loop for a moment so that work queued by the launch finishes. The ASSERT after
        // it leaves start() but not the test that called it.
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
    }
    // The cast is unchecked and holds because the tests put nothing but RootViewControllers on the
    // stack. The result changes with each push and pop, so a reference kept from before a tap
    // still means the earlier screen.
    RootViewController& top() { return *static_cast<RootViewController*>(m_navigation->topViewController()); }
    // Opens a row as a user would. The table is scrolled first, without animation, so that the row
    // is in view and at rest when its position is worked out; the half second afterwards lets the
    // new screen settle.
    void tapRow(UIIndexPath path)
    {
        UITableView& table = *top().myTableView();
        table.scrollToRowAtIndexPath(path, UITableViewScrollPosition::kTop, false);
        const GraphicsRect r = table.rectForRowAtIndexPath(path);
        m_harness.tap(m_harness.pointInView(table, { r.x + 150, r.y + r.height / 2 }));
        m_harness.advance(0.5);
    }
    // Sections of the top screen: title and each row's title, subtitle and
    // size text.
    struct Row {
        std::string title, subtitle, size;
        // Lets whole lists of rows be compared with EXPECT_EQ; PrintTo is what GoogleTest then
        // uses to show a row that differs.
        bool operator==(const Row&) const = default;
        friend void PrintTo(const Row& row, std::ostream* out)
        {
            *out << "{" << row.title << " | " << row.subtitle << " | " << row.size << "}";
        }
    };
    // Asks the browser's own table methods rather than the cells on display, so rows outside the
    // visible part are included and no reload is needed first. A section without a title gives an
    // empty string.
    std::vector<std::pair<std::string, std::vector<Row>>> screen()
    {
        RootViewController& browser = top();
        UITableView& table = *browser.myTableView();
        std::vector<std::pair<std::string, std::vector<Row>>> out;
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            std::vector<Row> rows;
            for (long r = 0; r < browser.numberOfRowsInSection(table, s); ++r) {
                // The reference keeps the cell alive while its labels are read, since the table
                // need not hold a cell that was asked for directly.
                RefPtr<UITableViewCell> cell = browser.cellForRowAtIndexPath(table, { s, r });
                auto text = [&cell](long tag) {
                    // A missing tag and a view that is not a label both give null here, and so an
                    // empty text. Expected rows therefore write "" for a label that is absent.
                    auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(tag));
                    return label ? String::Create(label->text())->UTF8() : std::string();
                };
                Row row { text(RootViewController::kTitleTag), text(RootViewController::kSubtitleTag),
                    text(RootViewController::kSizeTag) };
                // Cells without the browser's own title label fall back to the text of the
                // standard one.
                if (row.title.empty())
                    row.title = String::Create(cell->textLabel().text())->UTF8();
                rows.push_back(row);
            }
            out.emplace_back(title ? String::Create(*title)->UTF8() : std::string(), rows);
        }
        return out;
    }
    // Renders the window and demands an exact match with the stored image. The picture is written
    // to the build folder before the comparison, so a failed run leaves the image and its diff to
    // look at.
    void expectGolden(const std::string& stem)
    {
        const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Browser" / "golden";
        const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-browser";
        fs::create_directories(out);
        const std::string name = stem + ".png";
        RefPtr<GraphicsContext> image = m_harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        // In update mode the new image replaces the golden and nothing is compared, so such a run
        // passes whatever was drawn.
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            fs::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // An image that could not be read has no width; stopping here gives a clear message
        // instead of a comparison with nothing.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
    }
    // Builds the notice a transfer would send. Without a size the key is left out entirely, as the
    // finish notices are posted. Whole sizes travel as integers and others as doubles; the limit
    // of 9e18 keeps the cast inside the signed 64-bit range.
    Ref<Notification> transfer(const char16_t* name, const std::string& path, std::optional<double> size)
    {
        Ref<Dictionary> info = Dictionary::Create();
        info->Set(u"filename", String::CreateFromUTF8Lossy(path));
        if (size)
            info->Set(u"size",
                *size == std::floor(*size) && std::fabs(*size) < 9e18
                    ? RefPtr<Object>(Number::CreateInteger(int64_t(*size)))
                    : RefPtr<Object>(Number::CreateDouble(*size)));
        return Notification::Create(String::Create(name), nullptr, info.get());
    }
    // Posts on the calling thread, which lets one test send a notice from a second thread.
    void post(const char16_t* name, const std::string& path, std::optional<double> size = std::nullopt)
    {
        NotificationCenter::Default().Post(*transfer(name, path, size));
    }

    // Declared first, so it is built before and destroyed after the container and the delegate,
    // which both use its run loop.
    UITestHarness m_harness;
    std::string m_scratch, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    // The top-level browser made by start(). It stays the bottom of the stack while top() moves on
    // to the pushed screens.
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(RootViewControllerTest, TopLevelThenDocumentsListingThenASubFolder)
{
    ZoneScope zone("UTC");
    const double now = 1751641740; // Friday 4 July 2025, 15:09
    // Fixed before the listing is made, so that the groups do not depend on the day the test runs.
    Date::SetFixedNowForTesting(now);
    file("Report.docx", 10239, now - 3600);
    file("Budget.xlsx", 10240, now - 86400);
    // Forty days before 4 July is 25 May. Last month begins on 1 June, so this one falls under
    // "Earlier This Year".
    file("Deck.pptx", 0, now - 40 * 86400);
    // This name and the next start with a dot, so neither may appear in the listing expected
    // below.
    file("._1_Report.docx", 5, now);
    file(".autosaved.Report.docx", 5, now);
    file("Projects/Plan.docx", 1, now);
    // Without this setting the size text stays empty, as the rows in the sort type test show.
    // Folders have none either way.
    setting(u"app_show_sizes", 1);
    start();
    ASSERT_EQ(screen(),
        (std::vector<std::pair<std::string, std::vector<Row>>> { { "All files", { { "Local Files", "", "" } } } }));
    expectGolden("top-level");

    tapRow({ 0, 0 });
    ASSERT_EQ(m_navigation->viewControllers().size(), 2u);
    EXPECT_EQ(screen(),
        (std::vector<std::pair<std::string, std::vector<Row>>> { { "Folders", { { "Projects", "", "" } } },
            { "Today", { { "Report", "7/4/25, 2:09\u202fPM", "10 KB" } } },
            { "Yesterday", { { "Budget", "7/3/25, 3:09\u202fPM", "10 KB" } } },
            { "Earlier This Year", { { "Deck", "5/25/25, 3:09\u202fPM", "0 bytes" } } } }));
    expectGolden("documents");

    // The same position now means the Projects folder, because folders come first in the listing.
    tapRow({ 0, 0 });
    ASSERT_EQ(m_navigation->viewControllers().size(), 3u);
    EXPECT_EQ(top().listedFolder(), u"Projects");
    EXPECT_EQ(screen()[0].second.size(), 1u);
    // Back: the Documents listing again.
    m_navigation->popViewControllerAnimated(false);
    m_harness.advance(0.5);
    EXPECT_EQ(screen()[0].first, "Folders");
    // The current sub-folder is kept in the delegate, not in each screen, so going back has to
    // reset it; otherwise the delegate would still point at Projects.
    EXPECT_EQ(m_delegate->currentSubFolder(), u"");
}

TEST_F(RootViewControllerTest, SortTypesOneAndThree)
{
    file("b.docx", 20, 1000);
    file("a.docx", 10, 2000);
    file("Sub/x.docx", 1, 1000);
    setting(u"app_sort_files_type", 1);
    start();
    tapRow({ 0, 0 });
    auto one = screen();
    // Sort type 1 shows one untitled section with the folder ahead of the files. The file inside
    // Sub is not among the three rows.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, "");
    ASSERT_EQ(one[0].second.size(), 3u);
    EXPECT_EQ(one[0].second[0].title, "Sub");
    // Sort type 3 (read once: a new delegate reads it again).
    setting(u"app_sort_files_type", 3);
    m_delegate->settings().forget();
    top().reloadDelegateData();
    EXPECT_EQ(screen(),
        (std::vector<std::pair<std::string, std::vector<Row>>> { { "Folders", { { "Sub", "", "" } } },
            { "< 10 KB", { { "a", "Word document", "" }, { "b", "Word document", "" } } } }));
}

TEST_F(RootViewControllerTest, RecentFilesSectionAndItsCap)
{
    Ref<MutableArray> recent = MutableArray::Create();
    // Twelve is more than the five rows shown by default and fewer than the limit of 20 set at the
    // end, so both sides of the cap are tested.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "r" + std::to_string(i) + ".docx";
        file(name, 1, 1000);
        recent->Add(SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name)).get());
    }
    // One that points at a deleted file is dropped.
    recent->Add(SpreadSheetObject::entryForPath(*String::Create(u"/Documents/gone.docx")).get());
    // Stored before start(), so that the delegate finds the list when it launches.
    OfficeFileManager::defaultManager().setObject(
        RecentFiles::Archive(*recent, u"/Documents").get(), *String::Create(u"recent_files"));
    start();
    // Off by default: one section.
    EXPECT_EQ(screen().size(), 1u);
    setting(u"app_show_recent_files", 1);
    m_delegate->settings().forget();
    m_browser->reloadData();
    auto sections = screen();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, "Recent files");
    EXPECT_EQ(sections[0].second.size(), 5u);
    EXPECT_EQ(sections[0].second[0].title, "r0");
    // The cap limits what is shown, not what is kept: thirteen were stored, the deleted one was
    // dropped, and the other twelve remain.
    EXPECT_EQ(m_delegate->recentFiles().Count(), 12u);
    setting(u"app_max_recent_files", 20);
    m_delegate->settings().forget();
    // No reload is needed, since screen() asks for the rows again and the count follows the
    // setting just read.
    EXPECT_EQ(screen()[0].second.size(), 12u);
}

TEST_F(RootViewControllerTest, EmptyDocumentsShowsThePictureAndTextAndRotationLiftsThem)
{
    start();
    tapRow({ 0, 0 });
    RootViewController& documents = top();
    UIView* picture = documents.view()->viewWithTag(RootViewController::kEmptyPictureTag);
    auto* text = dynamic_cast<UILabel*>(documents.view()->viewWithTag(RootViewController::kEmptyTextTag));
    ASSERT_TRUE(picture && text);
    EXPECT_FALSE(picture->isHidden());
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(documents.myTableView()->isHidden());
    EXPECT_EQ(String::Create(text->text())->UTF8(), "No Documents");
    // Centred under the bar: H = 667 - 44 - 20.
    const double h = picture->frame().height;
    // The picture is centred in the 603 points left under the bars and then raised by 40. The text
    // starts 30 below its lower edge.
    EXPECT_EQ(picture->frame().y, (603 - h) / 2 - 40);
    EXPECT_NEAR(text->frame().x + text->frame().width / 2, 375.0 / 2, 0.5);
    const double portraitTextY = text->frame().y;
    EXPECT_EQ(portraitTextY, (603 - h) / 2 - 40 + h + 30);
    expectGolden("empty-documents");
    // The top level never shows it.
    EXPECT_TRUE(m_browser->view()->viewWithTag(RootViewController::kEmptyPictureTag)->isHidden());

    // Landscape leaves 375 - 44 - 20 = 311 points of height. The picture follows the same rule as
    // before, while the text moves up by a further 20.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    documents.didRotateFromInterfaceOrientation(1);
    const double H = 375 - 44 - 20;
    EXPECT_EQ(picture->frame().y, (H - h) / 2 - 40);
    EXPECT_EQ(text->frame().y, (H - h) / 2 - 40 + h + 30 - 20);
    // The main screen is shared by the process, so the orientation is put back before anything
    // else is checked.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    EXPECT_FALSE(documents.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_EQ(documents.supportedInterfaceOrientations(), 2u);

    // A file arriving ("file_added") brings the table back.
    file("New.docx", 1, 1000);
    // The file is already on disk when the notice goes out, because the listing is read again in
    // answer to it.
    NotificationCenter::Default().Post(*String::Create(u"file_added"));
    EXPECT_TRUE(picture->isHidden());
    EXPECT_FALSE(documents.myTableView()->isHidden());
}

TEST_F(RootViewControllerTest, NotificationsReachABrowserOnceAndOnlyOnTheMainThread)
{
    start();
    // A pushed screen given the top-level set-up too: still one
    // registration per name (the five file notices and the type change).
    Ref<RootViewController> both = RootViewController::init();
    // The second set-up must not add observers: a name registered twice would have its handler run
    // twice for one post, which the count below would reveal.
    both->initRootViewController();
    EXPECT_EQ(NotificationCenter::Default().ObserverCount(both.get()), 6u);
    const size_t before = both->handledNotifications();
    NotificationCenter::Default().Post(*String::Create(u"file_deleted"));
    EXPECT_EQ(both->handledNotifications(), before + 1);

    // From another thread: handled on the main loop's next pass.
    std::thread([this] { post(u"transfer_started", "/Documents/a.docx", 100.0); }).join();
    // The thread has been joined, so its post has already returned. The empty list shows that the
    // work was put off to the main loop and not done on the other thread.
    EXPECT_TRUE(both->progresses().empty());
    m_harness.advance(0);
    EXPECT_EQ(both->progresses().size(), 1u);
    // This browser was never put on the stack, so the test takes its observers away itself.
    both->unregisterNotifications();
    EXPECT_EQ(NotificationCenter::Default().ObserverCount(both.get()), 0u);
}

TEST_F(RootViewControllerTest, TransferProgressStepsAndSixtyFourBitSizes)
{
    file("a.docx", 1, 1000);
    file("zero.docx", 1, 1000);
    file("huge.docx", 1, 1000);
    start();
    tapRow({ 0, 0 });
    RootViewController& browser = top();
    SpreadSheetObject* a = m_delegate->sheetFromFilename(*String::Create(u"/Documents/a.docx"));
    ASSERT_TRUE(a);
    post(u"transfer_started", "/Documents/a.docx", 100000.0);
    ASSERT_TRUE(browser.progressTimer());
    post(u"transfer_progressed", "/Documents/a.docx", 1000.0);
    EXPECT_TRUE(a->copying);
    // 1000 of 100000 bytes is 1%, which is just enough to be shown; the second step brings it to
    // 2%.
    EXPECT_DOUBLE_EQ(a->progress, 0.01);
    post(u"transfer_progressed", "/Documents/a.docx", 1000.0);
    EXPECT_DOUBLE_EQ(a->progress, 0.02);
    // A step under 1 % of the shown fraction is not shown.
    post(u"transfer_progressed", "/Documents/a.docx", 10.0);
    EXPECT_DOUBLE_EQ(a->progress, 0.02);
    // The record counts all 2010 bytes although the entry still shows 0.02. Small steps are
    // therefore not lost: they add up until the shown fraction is due to move.
    EXPECT_EQ(browser.progressObjectFromFilename(*String::Create(u"/Documents/a.docx"))->transferProgress(), 2010u);
    // A path with no record: nothing.
    post(u"transfer_progressed", "/Documents/none.docx", 1000.0);

    // The copied row is disabled: it shows the copying subtitle and cannot
    // be selected.
    browser.reloadData();
    // The row is searched for because its place depends on the grouping; -1 means it was not
    // found.
    long section = -1, row = -1;
    for (long s = 0; s < browser.numberOfSectionsInTableView(*browser.myTableView()); ++s)
        for (long r = 0; r < browser.numberOfRowsInSection(*browser.myTableView(), s); ++r)
            if (browser.sheetFromIndexPath({ s, r }) == a)
                section = s, row = r;
    ASSERT_GE(section, 0);
    EXPECT_FALSE(browser.willSelectRowAtIndexPath(*browser.myTableView(), { section, row }));
    bool shown = false;
    for (auto& [title, rows] : screen())
        for (const Row& r : rows)
            shown = shown || (r.title == "a" && r.subtitle == "Copying... (2%)");
    EXPECT_TRUE(shown);

    // Size 0: bytes counted, no percentage ever.
    SpreadSheetObject* zero = m_delegate->sheetFromFilename(*String::Create(u"/Documents/zero.docx"));
    post(u"transfer_started", "/Documents/zero.docx", 0.0);
    post(u"transfer_progressed", "/Documents/zero.docx", 5000.0);
    // With a total of 0 there is no fraction to work out, so the entry is never marked as copying.
    EXPECT_FALSE(zero->copying);
    // 6 GiB: half-way is 50 %, not a wrapped 32-bit fraction.
    SpreadSheetObject* huge = m_delegate->sheetFromFilename(*String::Create(u"/Documents/huge.docx"));
    // 6 GiB cut to 32 bits would be 2 GiB, and 3 GiB of that would read as 150%.
    post(u"transfer_started", "/Documents/huge.docx", double(uint64_t(6) << 30));
    post(u"transfer_progressed", "/Documents/huge.docx", double(uint64_t(3) << 30));
    EXPECT_DOUBLE_EQ(huge->progress, 0.5);
    // A negative size counts nothing.
    post(u"transfer_progressed", "/Documents/huge.docx", -5.0);
    EXPECT_EQ(browser.progressObjectFromFilename(*String::Create(u"/Documents/huge.docx"))->transferProgress(),
        uint64_t(3) << 30);

    // Two starts for one path: the later record takes the steps and the
    // finish; the earlier one stays, so the watchdog stays.
    post(u"transfer_started", "/Documents/a.docx", 1000.0);
    post(u"transfer_progressed", "/Documents/a.docx", 500.0);
    // The later record has a total of 1000, so 500 bytes is one half. Counted on the earlier
    // record, the step would give 2510 of 100000.
    EXPECT_DOUBLE_EQ(a->progress, 0.5);
    post(u"transfer_finished", "/Documents/a.docx");
    EXPECT_FALSE(a->copying);
    // The finish removed the later record, so the same path now finds the earlier one with its
    // count untouched.
    EXPECT_EQ(browser.progressObjectFromFilename(*String::Create(u"/Documents/a.docx"))->transferProgress(), 2010u);
    post(u"transfer_finished", "/Documents/a.docx");
    post(u"transfer_finished", "/Documents/zero.docx");
    // Two finishes have cleared a.docx and zero.docx, but huge.docx is still open. The timer stops
    // with the last record, not with the first finish.
    EXPECT_TRUE(browser.progressTimer()->IsValid());
    post(u"transfer_finished", "/Documents/huge.docx");
    EXPECT_TRUE(browser.progresses().empty());
    EXPECT_FALSE(browser.progressTimer()->IsValid());
    // Later transfers move the dead timer's date, which does nothing.
    post(u"transfer_started", "/Documents/a.docx", 10.0);
    EXPECT_FALSE(browser.progressTimer()->IsValid());

    // Many notifications: each handled once, nothing grows but the records.
    const size_t handled = browser.handledNotifications();
    // Steps of 0 bytes change no progress, so this counts handling alone: a second registration
    // would double the total.
    for (int i = 0; i < 100000; ++i)
        post(u"transfer_progressed", "/Documents/a.docx", 0.0);
    EXPECT_EQ(browser.handledNotifications(), handled + 100000);
}

TEST_F(RootViewControllerTest, FolderPickersAndAnEmptyRecentList)
{
    file("a.docx", 1, 1000);
    file("Sub/b.docx", 1, 1000);
    setting(u"app_show_recent_files", 1);
    start();
    // Recent files on but none kept: "All files" alone.
    EXPECT_EQ(screen().size(), 1u);
    // Parent folder and modes are set before the push, so that the screen already has them when it
    // first builds its list.
    auto picker = [this](bool copyMove) {
        Ref<RootViewController> screen = RootViewController::init();
        screen->setParentFolder(std::u16string());
        screen->setFolderPickerMode(true);
        screen->setFileCopyMoveMode(copyMove);
        m_navigation->pushViewController(*screen, false);
        m_harness.advance(0.5);
        return screen;
    };
    Ref<RootViewController> folders = picker(false);
    EXPECT_EQ(
        screen(), (std::vector<std::pair<std::string, std::vector<Row>>> { { "Folders", { { "Sub", "", "" } } } }));
    // The method returns the path for a row that may be selected and null for one that may not,
    // which is why it is tested as true or false.
    EXPECT_TRUE(folders->willSelectRowAtIndexPath(*folders->myTableView(), { 0, 0 }));
    m_navigation->popViewControllerAnimated(false);
    // The copy and move destination: every entry in one untitled section,
    // files disabled.
    Ref<RootViewController> everything = picker(true);
    auto sections = screen();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].first, "");
    EXPECT_EQ(sections[0].second.size(), 2u);
    // Row 0 is the folder Sub, a possible destination; row 1 is a.docx, which is listed but cannot
    // be chosen.
    EXPECT_FALSE(everything->willSelectRowAtIndexPath(*everything->myTableView(), { 0, 1 }));
}

TEST_F(RootViewControllerTest, SelectedRowsShowTheirMarkAndColour)
{
    file("a.docx", 1, 1000);
    file("b.docx", 1, 2000);
    start();
    tapRow({ 0, 0 });
    RootViewController& documents = top();
    UITableView& table = *documents.myTableView();
    // Files are listed newest first, so b.docx is row 0 and a.docx, the older one, is row 1.
    documents.selectCellAtIndexPath({ 0, 1 }, true);
    ASSERT_EQ(documents.selections().Count(), 1u);
    EXPECT_EQ(documents.selections().At<SpreadSheetObject>(0)->name->UTF8(), "a");
    // Both cells are asked for after the selection, because the mark and the background are set
    // while a cell is being made up.
    RefPtr<UITableViewCell> selected = documents.cellForRowAtIndexPath(table, { 0, 1 });
    RefPtr<UITableViewCell> other = documents.cellForRowAtIndexPath(table, { 0, 0 });
    auto* mark = dynamic_cast<UIImageView*>(selected->contentView().viewWithTag(RootViewController::kMarkTag));
    auto* otherMark = dynamic_cast<UIImageView*>(other->contentView().viewWithTag(RootViewController::kMarkTag));
    ASSERT_TRUE(mark && otherMark && mark->image() && otherMark->image());
    EXPECT_NE(mark->image(), otherMark->image());
    // The mark lies 30 points left of the cell's content, whether or not the row is in view.
    EXPECT_EQ(mark->frame().x, -30);
    ASSERT_TRUE(selected->backgroundView());
    EXPECT_NEAR(selected->backgroundView()->backgroundColor()->blue, 250 / 255.0, 1e-9);
    documents.selectCellAtIndexPath({ 0, 1 }, false);
    EXPECT_EQ(documents.selections().Count(), 0u);
    documents.selectCellAtIndexPath({ 0, 0 }, true);
    documents.deselectAllCells();
    EXPECT_EQ(documents.selections().Count(), 0u);
}

TEST_F(RootViewControllerTest, NewFolderNamesAndUnknownAlertTags)
{
    start();
    tapRow({ 0, 0 });
    RootViewController& documents = top();
    // Goes through the prompt as a user would: types into its first field and taps its second
    // button. The prompt is opened anew for each name.
    auto attempt = [&](const std::string& name) {
        documents.promptForNewFolder();
        EXPECT_TRUE(m_harness.typeIntoAlertField(0, name));
        EXPECT_TRUE(m_harness.tapAlertButton(1));
    };
    attempt("a/b");
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Invalid folder name");
    // The error alert is closed first, so that the next prompt is the alert that receives the
    // typing.
    m_harness.tapAlertButton(0);
    // A slash in the name must not be taken as a path: not even the first part may be left behind
    // as a folder.
    EXPECT_FALSE(fs::exists(m_documents + "/a"));
    attempt("Plans");
    EXPECT_TRUE(fs::is_directory(m_documents + "/Plans"));
    // The new folder shows up without a reload from the test.
    EXPECT_EQ(screen()[0].first, "Folders");
    // An alert tag of no row does nothing.
    static const std::string kOK = "OK";
    // The alert carries a tag the browser does not know; tapping its button must close it and
    // start nothing else.
    Ref<UIAlertView> other = UIAlertView::alertWithTitle("x", "", nullptr, &kOK, {});
    documents.showAlert(other, 12345);
    m_harness.tapAlertButton(0);
    EXPECT_TRUE(m_harness.alerts().empty());
}

TEST_F(RootViewControllerTest, HostileNamesAndAFileDeletedBeforeDrawing)
{
    // The names cover a control character, bytes that are not UTF-8, a mark that reverses the
    // reading direction and a very long name. With its extension the long one has 205 bytes, under
    // the usual limit of 255.
    file(std::string("bell\a.docx"), 1, 1000);
    file(std::string("\xff\xfe.docx"), 1, 1000);
    file("\u202Eevil.docx", 1, 1000);
    file(std::string(200, 'n') + ".docx", 1, 1000);
    file("a.docx.exe", 1, 1000);
    file("late.docx", 1, 4102444800); // 2100
    start();
    tapRow({ 0, 0 });
    // Removed after the list was made but before the cells are asked for, so a cell that read the
    // file again would find nothing.
    fs::remove(m_documents + "/late.docx");
    std::vector<std::string> titles;
    for (auto& [title, list] : screen())
        for (const Row& row : list)
            titles.push_back(row.title);
    // Sorting makes the check independent of the groups the dates lead to. The order is by byte,
    // so the name starting with U+202E, whose first byte is 0xE2, comes last.
    std::sort(titles.begin(), titles.end());
    // a.docx.exe is hidden; the deleted file still shows its row (its entry
    // was made before), drawn without touching the file.
    // A name that is not UTF-8 cannot be reached through the container's
    // paths, so it is left out rather than listed as a row that fails.
    EXPECT_EQ(titles, (std::vector<std::string> { "bell\a", "late", std::string(200, 'n'), "\u202Eevil" }));
    // No golden is compared here; drawing these names has only to complete.
    m_harness.render(1);
}

} // namespace
