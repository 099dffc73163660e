/*
 * Drives the app delegate's settings, recent files, version bookkeeping, user guide, locale
 * formats and lifecycle callbacks against a real container in a scratch directory. The fixture
 * opens a container and builds a delegate on it; opening again over the same directory plays the
 * next start of the app, so whatever survives came from disk. Opening and authorising are separate
 * steps, because the version check, the guide and the clean-up of recent files happen in the
 * second. Tests change state through the delegate, through the file manager behind its back, or
 * directly on the host's files, then check the settings file with a separate XML reader in Python.
 * Locale, clock, pasteboard and application state are process-wide, so tests that change them have
 * to mind what they leave behind.
 */
#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Helpers/Base64Helper.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPasteboard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, container and delegate. The loop, the scratch path and the
// version outlive a call of open(), while the container and the delegate are replaced by it, so
// references taken to either before such a call dangle after it.
class ShellSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object is process-wide, so what an earlier test left is wiped before
        // this test's loop is attached; the other way round the reset could undo the attachment.
        UIApplication::reset();
        UIApplication::setRunLoop(&m_loop);
        // Container log lines are swallowed during the test. The sink that was in place is kept so
        // that TearDown can hand it back.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp writes the unique name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-shell-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        open();
    }
    void TearDown() override
    {
        // The delegate was built on references to the container and the loop, so it goes first and
        // the container second. The application then lets go of m_loop before that member is
        // destroyed, and the directory is deleted only when nothing has it open.
        m_delegate.reset();
        m_container.reset();
        UIApplication::reset();
        UIApplication::setRunLoop(nullptr);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // A start of the app: the container opened, a delegate made (its own
    // manager, which reads the settings file afresh) and authorised.
    void open()
    {
        // Same order as in TearDown: delegate, then container. The old container is also closed
        // before the same root is opened again, as it would be between two runs of the app.
        m_delegate.reset();
        m_container.reset();
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        // A fatal failure leaves only this function. When it happens under SetUp, googletest skips
        // the test body; later in a test the body goes on.
        ASSERT_TRUE(m_container) << error.message;
        // The container's root as the host sees it. file() and pythonSettings() use it to get at
        // the files without going through the container.
        m_root = m_container->root().hostPath();
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_loop);
        // The version must be in place before authorise(), which is when it is compared with the
        // stored one. Opening alone writes no app_version, and the first test relies on that when
        // it compares the whole file.
        m_delegate->setRunningVersion(m_version);
    }
    // A full start. Tests call open() and authorise() separately when something has to happen
    // between the two, such as a file vanishing.
    void start()
    {
        open();
        authorise();
    }
    // Takes one of two routes: a delegate not yet authorised is launched, while one already
    // authorised has the container's authorisation repeated. A second call in a test therefore
    // checks that the work done on authorisation can be repeated.
    void authorise()
    {
        if (m_delegate->isAuthorised())
            m_container->authorisation().authorise();
        else
            m_delegate->launch();
        // Work posted to the loop may post more work, so the loop gets several turns. Each
        // advances the clock by 0, which keeps time-based checks exact: the lifecycle test counts
        // 2.5 seconds from here.
        for (int i = 0; i < 6; ++i)
            m_loop.Advance(0);
        ASSERT_TRUE(m_delegate->isAuthorised());
    }
    // Puts a file under Documents straight on the host, making parent folders as needed, so the
    // app learns of it only when it next lists or checks. The stream is a temporary and closes at
    // the end of its statement, so the bytes are on disk on return.
    void file(const std::string& path, const std::string& bytes = "x")
    {
        fs::create_directories(fs::path(m_root + "/Documents/" + path).parent_path());
        std::ofstream(m_root + "/Documents/" + path, std::ios::binary) << bytes;
    }
    // Takes the path relative to Documents, as file() does, and builds the entry from the
    // container path: "Sub/d.docx" becomes "/Documents/Sub/d.docx".
    Ref<SpreadSheetObject> entry(const std::string& path)
    {
        return SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + path));
    }
    // The list's paths in list order, newest first, copied out so that a later change of the list
    // does not alter the result.
    std::vector<std::string> recent()
    {
        std::vector<std::string> paths;
        MutableArray& list = m_delegate->recentFiles();
        for (uint32_t i = 0; i < list.Count(); ++i)
            paths.push_back(list.At<SpreadSheetObject>(i)->filename->UTF8());
        return paths;
    }
    // The settings file as Python's own XML reader sees it: key, value
    // text and type letter, one line each.
    std::map<std::string, std::pair<std::string, std::string>> pythonSettings()
    {
        // The script prints name, value and type with a tab between them and skips elements
        // without a val attribute. Its stream closes at the end of the statement, so the script is
        // complete before Python is started.
        const std::string script = m_scratch + "/read.py";
        std::ofstream(script) << "import sys, xml.etree.ElementTree as ET\n"
                                 "root = ET.parse(sys.argv[1]).getroot()\n"
                                 "assert root.tag == 'settings'\n"
                                 "for e in root:\n"
                                 "    k = e.get('name') if e.tag == 'key' else e.tag\n"
                                 "    if e.get('val') is not None:\n"
                                 "        print(k + '\\t' + e.get('val') + '\\t' + (e.get('t') or ''))\n";
        std::map<std::string, std::pair<std::string, std::string>> found;
        // The paths reach the shell unquoted, so the scratch directory's name must stay free of
        // spaces and shell characters.
        FILE* pipe = ::popen(("python3 " + script + " " + m_root + "/settings.xml").c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (!pipe)
            return found;
        // Bounds one printed setting: a line of more than 65,535 bytes would arrive in pieces and
        // be split wrongly. The version test gives app_version 100,000 digits, but reads the file
        // only after a start has replaced them.
        char line[1 << 16];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            // Splits at the first and the last tab, so a value may contain tabs itself.
            // "app_max_recent_files", tab, "7", tab, "i" gives that key with the pair "7" and "i";
            // a line with fewer than two tabs is passed over.
            size_t a = text.find('\t'), b = text.rfind('\t');
            if (a != std::string::npos && b != a)
                found[text.substr(0, a)] = { text.substr(a + 1, b - a - 1), text.substr(b + 1) };
        }
        // A non-zero status is how a missing file, malformed XML or a root other than "settings"
        // shows up, since the Python side then ends with an exception.
        EXPECT_EQ(::pclose(pipe), 0);
        return found;
    }
    OfficeFileManager& manager() { return OfficeFileManager::defaultManager(); }
    // Writes through the manager and not through the delegate's setters, so values the delegate
    // has cached stay as they were. It also allows numbers that no setter would be given.
    void setting(const char16_t* key, int64_t value) { manager().setIntegerSetting(value, *String::Create(key)); }

    // Members are destroyed in reverse order, so the loop, declared before the container and the
    // delegate, outlives both even if TearDown did not release them.
    RunLoop m_loop;
    std::string m_scratch, m_root;
    // open() reads this. A test plays an update of the app by assigning a new version and then
    // calling start().
    std::u16string m_version = u"5.2.1";
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(ShellSettingsTest, EverySetterWritesTheFileAtOnceUnderItsKeyAndType)
{
    SpreadSheetAppDelegate& d = *m_delegate;
    int rebuilds = 0;
    // Counts rebuild notices. The first six setters must cause none, the ten from
    // setShowFileExtensions to setFullScreenOnLoad one each, and the remaining ones none again,
    // hence 0, 10 and 10.
    d.settings().onRebuild = [&rebuilds] { ++rebuilds; };
    d.setAutoSaveDisabled(true);
    d.setPreventSleep(true);
    d.setSharingSecurityEnabled(true);
    d.setGoogleConvertFlag(true);
    // Holds the characters XML has to escape, so both the Python reader and the app's own reader
    // must give back the same text.
    d.SetTrackChangesAuthorName(String::Create(u"Ann <&\"> Lee").get());
    d.setDrawParagraphMarkers(true);
    EXPECT_EQ(rebuilds, 0);
    d.setShowFileExtensions(true);
    d.setShowHiddenFiles(true);
    // Stores 1 although it is given false, and reads back as true after the next start.
    d.setShowFoldersFirst(false);
    d.setSortType(3);
    d.setShowRecentFiles(true);
    d.setMaxRecentFiles(7);
    d.setShowSizes(true);
    d.setDocumentSpellCheckEnabled(true);
    d.setDocumentWordCountEnabled(true);
    // The key holds the opposite sense: false for full screen is stored as 1 under the "supress"
    // name. The wrap setting below also stores its false as 1.
    d.setFullScreenOnLoad(false);
    EXPECT_EQ(rebuilds, 10);
    d.setDocumentWrapToScreenWidth(false);
    d.setNewDocumentFormat(4);
    // Goes to the file as 12 but reads back as 11 after the next start: the mapping is made on
    // reading, not on writing.
    d.setNewSpreadsheetFormat(12);
    d.setNewPresentationFormat(6);
    d.setDefaultPaperSize(3);
    // These two setters leave no key in the file, and after the next start analytics still reads
    // as disabled and sharing as off, the opposite of what was passed in.
    d.setAnalyticsDisabled(false);
    d.setSharingEnabled(true);
    EXPECT_EQ(rebuilds, 10);
    // The idle timer follows setPreventSleep at once, with no authorisation needed.
    EXPECT_TRUE(d.idleTimerDisabled());
    // Read back by another reader before anything else runs.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        { "app_auto_save_disabled", { "1", "b" } },
        { "app_prevent_sleep", { "1", "b" } },
        { "app_sharingSecurity_enabled", { "1", "b" } },
        { "app_google_convert", { "1", "b" } },
        { "track_changes_author_name", { "Ann <&\"> Lee", "s" } },
        { "app_draw_paragraph_markers", { "1", "b" } },
        { "app_show_file_extensions", { "1", "i" } },
        { "app_show_hidden_files", { "1", "i" } },
        { "app_show_folders_in_alphabetical_order", { "1", "i" } },
        { "app_sort_files_type", { "3", "i" } },
        { "app_show_recent_files", { "1", "i" } },
        { "app_max_recent_files", { "7", "i" } },
        { "app_show_sizes", { "1", "i" } },
        { "app_document_spell_check_enabled", { "1", "i" } },
        { "app_document_word_count_enabled", { "1", "i" } },
        { "app_supress_full_screen_on_load", { "1", "i" } },
        { "app_document_wrap_to_screen_width", { "1", "i" } },
        { "newDocumentFormat", { "4", "i" } },
        { "newSpreadsheetFormat", { "12", "i" } },
        { "newPresentationFormat", { "6", "i" } },
        { "newDocumentPaperSize", { "3", "i" } },
    };
    // Compares the whole map, so a key too many fails the test just as a missing or wrongly typed
    // one does.
    EXPECT_EQ(pythonSettings(), expected);

    // A new start reads every one back.
    open();
    // open() has destroyed the delegate that d refers to, so from here on only e or m_delegate may
    // be used.
    SpreadSheetAppDelegate& e = *m_delegate;
    EXPECT_TRUE(e.autoSaveDisabled());
    EXPECT_TRUE(e.getPreventSleep());
    EXPECT_TRUE(e.getSharingSecurityEnabled());
    EXPECT_TRUE(e.getGoogleConvertFlag());
    EXPECT_EQ(e.GetTrackChangesAuthorName()->UTF8(), "Ann <&\"> Lee");
    EXPECT_TRUE(e.drawParagraphMarkers());
    EXPECT_TRUE(e.getShowFileExtensions());
    EXPECT_TRUE(e.getShowHiddenFiles());
    EXPECT_TRUE(e.getShowFoldersFirst());
    EXPECT_EQ(e.getSortType(), 3);
    EXPECT_TRUE(e.getShowRecentFiles());
    EXPECT_EQ(e.getMaxRecentFiles(), 7);
    EXPECT_TRUE(e.getShowSizes());
    EXPECT_TRUE(e.getDocumentSpellCheckEnabled());
    EXPECT_TRUE(e.getDocumentWordCountEnabled());
    EXPECT_FALSE(e.getFullScreenOnLoad());
    EXPECT_FALSE(e.getDocumentWrapToScreenWidth());
    EXPECT_EQ(e.getNewDocumentFormat(), 4);
    EXPECT_EQ(e.getNewSpreadsheetFormat(), 11);
    EXPECT_EQ(e.getNewPresentationFormat(), 6);
    EXPECT_EQ(e.getDefaultPaperSize(), 3);
    EXPECT_TRUE(e.getAnalyticsDisabled());
    EXPECT_FALSE(e.getSharingEnabled());
    // The authorisation re-applies the stored prevent-sleep.
    EXPECT_FALSE(e.idleTimerDisabled());
    // Reading the stored flag is not enough to keep the screen awake: the new delegate leaves the
    // idle timer alone until this step.
    authorise();
    EXPECT_TRUE(m_delegate->idleTimerDisabled());
    m_delegate->setPreventSleep(false);
    EXPECT_FALSE(m_delegate->idleTimerDisabled());
}

TEST_F(ShellSettingsTest, DefaultsOfAFreshInstallAndTheReadingRules)
{
    SpreadSheetAppDelegate& d = *m_delegate;
    EXPECT_FALSE(d.autoSaveDisabled());
    EXPECT_FALSE(d.getPreventSleep());
    // No author name is a null string, not an empty one, so callers have to test for it before
    // using the result.
    EXPECT_FALSE(d.GetTrackChangesAuthorName());
    EXPECT_FALSE(d.drawParagraphMarkers());
    EXPECT_FALSE(d.getShowFileExtensions());
    EXPECT_FALSE(d.getShowHiddenFiles());
    EXPECT_FALSE(d.getShowRecentFiles());
    EXPECT_FALSE(d.getShowSizes());
    EXPECT_TRUE(d.getShowFoldersFirst());
    EXPECT_EQ(d.getSortType(), 2);
    EXPECT_EQ(d.getMaxRecentFiles(), 5);
    EXPECT_TRUE(d.getFullScreenOnLoad());
    EXPECT_EQ(d.getNewDocumentFormat(), 9);
    EXPECT_EQ(d.getNewSpreadsheetFormat(), 11);
    EXPECT_EQ(d.getNewPresentationFormat(), 10);
    EXPECT_EQ(d.getDefaultPaperSize(), 0);

    // The maximum, read every time: 0 and less the default, a cap above.
    struct {
        int64_t stored;
        int32_t reads;
    } const maxima[] = { { 0, 5 }, { -1, 5 }, { INT32_MIN, 5 }, { 1, 1 }, { 12, 12 }, { 100, 100 }, { 101, 100 },
        { int64_t(1) << 62, 100 } };
    // This getter goes back to the manager on each call, so the loop needs no forget(). The last
    // row, 2 to the power 62, has to be limited while still 64 bits wide: its low 32 bits are 0,
    // which would read as the default 5 instead of 100.
    for (auto [stored, reads] : maxima) {
        setting(u"app_max_recent_files", stored);
        EXPECT_EQ(d.getMaxRecentFiles(), reads) << stored;
    }
    // Only the older format's value selects it; an absent key is not 0.
    struct {
        const char16_t* key;
        int64_t stored;
        int32_t reads;
    } const formats[] = { { u"newSpreadsheetFormat", 12, 11 }, { u"newSpreadsheetFormat", 0, 0 },
        { u"newSpreadsheetFormat", 11, 11 }, { u"newDocumentFormat", 4, 4 }, { u"newDocumentFormat", 0, 9 },
        { u"newPresentationFormat", 6, 6 }, { u"newPresentationFormat", 7, 10 } };
    // For documents 4 is kept and 0 gives 9; for presentations 6 is kept and 7 gives 10.
    // Spreadsheets differ: a stored 0 stays 0, 12 gives 11, and an absent key gives 11 as checked
    // above.
    for (auto [key, stored, reads] : formats) {
        setting(key, stored);
        // The fourth character tells the three keys apart: newS, newD and newP.
        const int32_t got = key[3] == u'S' ? d.getNewSpreadsheetFormat()
            : key[3] == u'D'               ? d.getNewDocumentFormat()
                                           : d.getNewPresentationFormat();
        EXPECT_EQ(got, reads) << stored;
    }

    // Cached: a change made by another path is not seen until forgotten.
    setting(u"app_show_sizes", 1);
    // Both getters have already run at the top of this test, so there are cached answers, false
    // and 2, for these writes to disagree with.
    setting(u"app_sort_files_type", 3);
    EXPECT_FALSE(d.getShowSizes());
    EXPECT_EQ(d.getSortType(), 2);
    d.settings().forget();
    EXPECT_TRUE(d.getShowSizes());
    EXPECT_EQ(d.getSortType(), 3);
    // A flag counts as set by its sign, not by being non-zero, so -4 reads as false. A stored sort
    // type of 0 gives the default 2.
    setting(u"app_show_sizes", -4);
    setting(u"app_sort_files_type", 0);
    d.settings().forget();
    EXPECT_FALSE(d.getShowSizes());
    EXPECT_EQ(d.getSortType(), 2);
}

TEST_F(ShellSettingsTest, WrapToScreenWidthByIdiom)
{
    struct {
        // Absent and 0 both mean the idiom decides: wrapping on a phone, none elsewhere. Stored
        // values override that either way: 2 wraps even off the phone, 1 and 3 do not wrap even on
        // it.
        bool phone;
        int64_t stored; // -1: absent
        bool wraps;
    } const cases[] = { { true, -1, true }, { false, -1, false }, { true, 0, true }, { false, 0, false },
        { false, 2, true }, { true, 1, false }, { true, 3, false } };
    for (auto [phone, stored, wraps] : cases) {
        // A fresh delegate for each row, so that no wrap value cached for the row before can
        // answer. The idiom belongs to the delegate's settings and has to be set again after it.
        open();
        if (stored >= 0)
            setting(u"app_document_wrap_to_screen_width", stored);
        m_delegate->settings().setPhoneIdiom(phone);
        EXPECT_EQ(m_delegate->getDocumentWrapToScreenWidth(), wraps) << phone << " " << stored;
        // Deleted before the next open() reads it, so that -1 really means absent in the following
        // row. Removing a file that was never written is no error.
        fs::remove(m_root + "/settings.xml");
    }
}

TEST_F(ShellSettingsTest, FoldersFirstOffStoresOneAndFoldersStayFirst)
{
    file("b.docx", "bb");
    file("Sub/x.docx");
    // The files are placed first because the list is filled on authorisation, which also adds the
    // user guide counted below.
    authorise();
    m_delegate->setShowFoldersFirst(false);
    EXPECT_EQ(
        pythonSettings()["app_show_folders_in_alphabetical_order"], std::make_pair(std::string("1"), std::string("i")));
    EXPECT_TRUE(m_delegate->getShowFoldersFirst());
    // Sub, b.docx and the user guide.
    ASSERT_EQ(m_delegate->getCountOfSpreadSheets(), 3u);
    EXPECT_TRUE(m_delegate->spreadSheetList().At<SpreadSheetObject>(0)->isFolder);
}

TEST_F(ShellSettingsTest, RecentFilesAcrossStartsFollowRenamesAndDeletions)
{
    // Five files, as many as the default maximum holds, so nothing is pushed out and each change
    // below comes from the call being tested.
    for (const char* name : { "a.docx", "b.xlsx", "c.pptx", "Sub/d.docx", "e.txt" })
        file(name);
    authorise();
    EXPECT_TRUE(recent().empty());
    // Closes, oldest first; an untitled document is not recorded.
    for (const char* name : { "a.docx", "b.xlsx", "c.pptx", "Sub/d.docx", "e.txt" })
        m_delegate->addRecentFile(*entry(name));
    // Starts from the entry of a listed file and turns it into an untitled document, so adding it
    // would show up as a sixth path or a changed one.
    Ref<SpreadSheetObject> untitled = entry("a.docx");
    untitled->untitled = true;
    untitled->filename = String::Create(u"/Documents/Untitled.docx");
    m_delegate->addRecentFile(*untitled);
    // Closing a listed file keeps its place.
    m_delegate->addRecentFile(*entry("c.pptx"));
    // The files move as the browser moves them, then tells the list.
    fs::rename(m_root + "/Documents/b.xlsx", m_root + "/Documents/Budget.xlsx");
    // The old and the new path are passed after the move is done on disk; the entry keeps its
    // position and only its path and name change.
    m_delegate->renameRecentFileWithPath(
        *String::Create(u"/Documents/b.xlsx"), *String::Create(u"/Documents/Budget.xlsx"));
    fs::rename(m_root + "/Documents/Sub", m_root + "/Documents/Moved");
    // Given a folder, the call has to reach the entries below it: /Documents/Sub/d.docx becomes
    // /Documents/Moved/d.docx.
    m_delegate->renameRecentFileWithPath(*String::Create(u"/Documents/Sub"), *String::Create(u"/Documents/Moved"));
    fs::remove(m_root + "/Documents/c.pptx");
    m_delegate->removeRecentFileWithPath(*String::Create(u"/Documents/c.pptx"));
    // The closes gave e, Sub/d, c, b, a. Closing c again left it third, the two renames changed b
    // and Sub/d in place, and removing c closed the gap.
    const std::vector<std::string> expected
        = { "/Documents/e.txt", "/Documents/Moved/d.docx", "/Documents/Budget.xlsx", "/Documents/a.docx" };
    EXPECT_EQ(recent(), expected);
    // The display name is derived anew from the new path, without its extension.
    EXPECT_EQ(m_delegate->recentFiles().At<SpreadSheetObject>(2)->name->UTF8(), "Budget");

    // Stored as a string of Base64, paths relative to Documents.
    auto stored = pythonSettings()["recent_files"];
    EXPECT_EQ(stored.second, "s");
    uint32_t count = 0;
    // The decoded length comes back through count, and that bounds the span handed to the decoder.
    RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(String::CreateFromUTF8Lossy(stored.first).get(), count);
    ASSERT_TRUE(bytes);
    RefPtr<MutableArray> raw = SpreadSheetObject::decodeEntries(std::span<const uint8_t>(bytes->Bytes(), count));
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->Count(), 4u);
    // Only the part after /Documents is stored, with its leading slash; loading puts the folder
    // back in front.
    EXPECT_EQ(raw->At<SpreadSheetObject>(1)->filename->UTF8(), "/Moved/d.docx");

    // The next start lists them in order; a file removed meanwhile is gone
    // after the authorisation, and a second one lists nothing twice.
    open();
    // Removed after the delegate exists but before it is authorised, so the check that notices the
    // loss must be the one made on authorisation. a.docx was last in the list, so the first three
    // paths remain.
    fs::remove(m_root + "/Documents/a.docx");
    authorise();
    EXPECT_EQ(recent(), std::vector<std::string>(expected.begin(), expected.begin() + 3));
    // The delegate is already authorised, so this takes the other route in authorise() and loads
    // the list on top of one that is already filled.
    authorise();
    EXPECT_EQ(recent(), std::vector<std::string>(expected.begin(), expected.begin() + 3));
    // The drop was saved.
    start();
    EXPECT_EQ(recent().size(), 3u);
}

TEST_F(ShellSettingsTest, ALoweredMaximumDropsOneEntryPerAdditionAndCaseCounts)
{
    for (const char* name : { "1.docx", "2.docx", "3.docx", "4.docx", "5.docx", "6.docx", "A.docx", "a.docx" })
        file(name);
    authorise();
    for (const char* name : { "1.docx", "2.docx", "3.docx", "4.docx", "5.docx" })
        m_delegate->addRecentFile(*entry(name));
    m_delegate->setMaxRecentFiles(2);
    // The list was 5, 4, 3, 2, 1 with a maximum now of 2. Adding 6 puts it in front and drops only
    // 1 from the end, so five entries stay; the list does not shrink to 2 in one go.
    m_delegate->addRecentFile(*entry("6.docx"));
    EXPECT_EQ(recent(),
        (std::vector<std::string> {
            "/Documents/6.docx", "/Documents/5.docx", "/Documents/4.docx", "/Documents/3.docx", "/Documents/2.docx" }));
    // The container tells case apart: A.docx and a.docx are two files.
    m_delegate->setMaxRecentFiles(10);
    m_delegate->addRecentFile(*entry("a.docx"));
    m_delegate->addRecentFile(*entry("A.docx"));
    // The five from before plus a.docx and A.docx, newest first: A, a, 6, 5, 4, 3, 2. Removing
    // A.docx must leave a.docx in front.
    EXPECT_EQ(recent().size(), 7u);
    m_delegate->removeRecentFileWithPath(*String::Create(u"/Documents/A.docx"));
    EXPECT_EQ(recent()[0], "/Documents/a.docx");
    EXPECT_EQ(recent().size(), 6u);
    // A rename onto a listed path leaves it listed once.
    m_delegate->renameRecentFileWithPath(*String::Create(u"/Documents/a.docx"), *String::Create(u"/Documents/6.docx"));
    // The renamed entry keeps its place at the front and the older entry for 6.docx goes, which
    // takes the list from six to five.
    EXPECT_EQ(recent()[0], "/Documents/6.docx");
    EXPECT_EQ(recent().size(), 5u);
}

TEST_F(ShellSettingsTest, HostileRecentFilesReadAsNothingOrAreDropped)
{
    file("ok.docx");
    file("Sub/in.docx");
    fs::create_directories(m_root + "/Inbox");
    // A real file outside Documents, so an entry for it is turned down because of its place and
    // not because the file is missing.
    std::ofstream(m_root + "/Inbox/out.docx") << "x";
    authorise();
    // Puts text under the list's key without saveRecentFiles(), so what loadRecentFiles() meets is
    // exactly what the table holds.
    auto store = [&](const std::string& text) {
        manager().setObject(String::CreateFromUTF8Lossy(text).get(), *String::Create(u"recent_files"));
    };
    // Encodes the given names unchanged with the app's own encoder. The archive itself is then
    // well formed and only the paths in it are odd.
    auto archiveOf = [](const std::vector<std::u16string>& names) {
        Ref<MutableArray> list = MutableArray::Create();
        for (const auto& name : names) {
            Ref<SpreadSheetObject> e = SpreadSheetObject::Create();
            e->filename = String::Create(name);
            e->name = String::Create(u"n");
            list->Add(e.get());
        }
        Ref<Data> bytes = SpreadSheetObject::encodeEntries(*list);
        return Base64Helper::newEncodeBase64_(bytes->Bytes(), uint32_t(bytes->Length()))->UTF8();
    };
    const std::string good = archiveOf({ u"/ok.docx" });
    auto millionRecords = [&] {
        uint32_t count = 0;
        RefPtr<MutableData> bytes = Base64Helper::DecodeBase64(String::CreateFromUTF8Lossy(good).get(), count);
        // Takes a valid archive of one record and overwrites bytes 4 to 7 with the claimed count,
        // lowest byte first: 1,000,000 is 0xF4240, so they become 40, 42, 0F, 00. The rest still
        // holds a single record.
        std::vector<uint8_t> forged(bytes->Bytes(), bytes->Bytes() + count);
        const uint32_t claimed = 1'000'000;
        for (int i = 0; i < 4; ++i)
            forged[4 + i] = uint8_t(claimed >> (8 * i));
        return Base64Helper::newEncodeBase64_(forged.data(), uint32_t(forged.size()))->UTF8();
    };
    struct {
        std::string text;
        // What loadRecentFiles() returns, which is whether an archive could be decoded, not
        // whether each entry was accepted: nine names of which two entries remain still count as
        // found.
        bool found;
        size_t listed;
    } const cases[] = {
        { good, true, 1 },
        { "not base64 !!", false, 0 },
        { good.substr(0, good.size() / 2), false, 0 },
        { archiveOf({ u"/../Inbox/out.docx", u"/Sub/../../Inbox/out.docx", u"ok.docx", u"//ok.docx", u"/./ok.docx",
              u"/Sub/in.docx", u"/ok.docx", u"/ok.docx", u"" }),
            true, 2 },
        // A list claiming a million records: refused whole, nothing sized
        // by the claim.
        { millionRecords(), false, 0 },
        // The writer keeps at most the archive's limit; read back once.
        { archiveOf(std::vector<std::u16string>(5000, u"/ok.docx")), true, 1 },
    };
    for (const auto& c : cases) {
        store(c.text);
        // The order of the rows matters. The first leaves one entry and the next is refused with 0
        // listed, so a failed load has to empty the list and not keep the old one.
        EXPECT_EQ(m_delegate->loadRecentFiles(), c.found) << c.text.substr(0, 40);
        EXPECT_EQ(m_delegate->recentFiles().Count(), c.listed) << c.text.substr(0, 40);
    }
    // Nothing outside Documents is written either.
    Ref<MutableArray> outside = MutableArray::Create();
    outside->Add(SpreadSheetObject::entryForPath(*String::Create(u"/Inbox/out.docx")).get());
    outside->Add(SpreadSheetObject::entryForPath(*String::Create(u"/Documents/ok.docx")).get());
    // Begins with the same letters as /Documents but is another folder. A comparison without the
    // slash after the name would let it in.
    outside->Add(SpreadSheetObject::entryForPath(*String::Create(u"/DocumentsX/ok.docx")).get());
    m_delegate->setRecentFiles(outside);
    // Saved and then loaded again, so the list compared below is the one that was stored and not
    // the one just set.
    m_delegate->saveRecentFiles();
    EXPECT_TRUE(m_delegate->loadRecentFiles());
    EXPECT_EQ(recent(), std::vector<std::string> { "/Documents/ok.docx" });
}

TEST_F(ShellSettingsTest, ParseVersionCases)
{
    struct {
        const char16_t* text;
        int32_t major, minor;
    } const cases[] = { { u"5.2.1", 5, 2 }, { u" 6", 6, 0 }, { u"7 beta", 7, 0 }, { u".5", 0, 0 }, { u"", -1, -1 },
        { u"10.04", 10, 4 }, { u"3.x", 3, 0 }, { u"99999999999.1", INT32_MAX, 1 }, { u"abc", 0, 0 } };
    for (auto [text, major, minor] : cases) {
        // Starting at -1 shows when nothing is written: empty text leaves both numbers alone,
        // while "abc" sets both to 0.
        int32_t a = -1, b = -1;
        // Leading spaces are skipped and each number ends at the first non-digit. The minor part
        // is a plain number, so "10.04" gives 4; it is read only after a major one, so ".5" gives
        // 0 and 0. A major number too large for 32 bits is held at INT32_MAX and the minor after
        // it is still read.
        ParseVersion(text, a, b);
        EXPECT_EQ(a, major) << String::Create(text)->UTF8();
        EXPECT_EQ(b, minor) << String::Create(text)->UTF8();
    }
}

TEST_F(ShellSettingsTest, VersionBookkeepingRunsOncePerChange)
{
    // A fixed clock makes the installed dates comparable: a date written again after the clock has
    // moved must differ, one left alone must be equal.
    Date::SetFixedNowForTesting(1'700'000'000);
    m_version = u"5.2.1";
    start();
    auto values = pythonSettings();
    EXPECT_EQ(values["app_version"], std::make_pair(std::string("5.2.1"), std::string("s")));
    EXPECT_EQ(values.count("previous_app_version"), 0u);
    EXPECT_EQ(values["installed_date"].second, "t");
    EXPECT_EQ(values["app_tnps_entered_for_version"], std::make_pair(std::string("0"), std::string("b")));
    EXPECT_EQ(values["app_close_count_for_version"], std::make_pair(std::string("0"), std::string("i")));
    // Two values kept per version. They are set here to something other than their initial 0 so
    // that the next starts show whether they were kept or reset.
    m_delegate->tNPSShownForCurrentVersion(true);
    m_delegate->setCountOfDocumentClosesForCurrentVersion(4);
    const std::string installed = values["installed_date"].first;

    // The same version again: nothing changes.
    Date::SetFixedNowForTesting(1'800'000'000);
    start();
    // The start before has already dealt with this version, so a further call reports no change.
    EXPECT_FALSE(m_delegate->updateVersionInfo());
    EXPECT_TRUE(m_delegate->tNPSShownForCurrentVersion());
    EXPECT_EQ(m_delegate->countOfDocumentClosesForCurrentVersion(), 4);
    EXPECT_EQ(pythonSettings()["installed_date"].first, installed);

    // A new version: recorded on its first start only, remembering the old.
    m_version = u"6.0";
    start();
    EXPECT_FALSE(m_delegate->tNPSShownForCurrentVersion());
    EXPECT_EQ(m_delegate->countOfDocumentClosesForCurrentVersion(), 0);
    // Set between two starts of 6.0. If the second start took the version for new again, this 2
    // would be back at 0 and the previous version would read "6.0" instead of "5.2.1".
    m_delegate->setCountOfDocumentClosesForCurrentVersion(2);
    start();
    values = pythonSettings();
    EXPECT_EQ(values["app_version"].first, "6.0");
    EXPECT_EQ(values["previous_app_version"].first, "5.2.1");
    // The clock has moved on since the first install, so a date written for the new version cannot
    // equal the old one.
    EXPECT_NE(values["installed_date"].first, installed);
    EXPECT_EQ(m_delegate->countOfDocumentClosesForCurrentVersion(), 2);

    // An overlong stored version counts as none: the previous one stays.
    manager().setObject(String::Create(std::u16string(100'000, u'9')).get(), *String::Create(u"app_version"));
    // The 100,000 digits are replaced by the running version and not carried over into
    // previous_app_version, which an ordinary version change would do with the old value.
    start();
    values = pythonSettings();
    EXPECT_EQ(values["app_version"].first, "6.0");
    EXPECT_EQ(values["previous_app_version"].first, "5.2.1");
    // The clock is shared by the whole process, so the fixed time must not stay in force for later
    // tests.
    Date::SetFixedNowForTesting(0);
}

TEST_F(ShellSettingsTest, UserGuideIsWrittenOncePerVersion)
{
    const std::string guide = m_root + "/Documents/User guide.pdf";
    // True only if five bytes can be read and they are a PDF's opening bytes. A missing file, an
    // empty one or a directory at that path gives false.
    auto written = [&] {
        std::ifstream in(guide, std::ios::binary);
        std::string head(5, '\0');
        return in.read(head.data(), 5) && head == "%PDF-";
    };
    m_version = u"5.2.1";
    start();
    EXPECT_TRUE(written());
    EXPECT_EQ(pythonSettings()["user_guide_copied"], std::make_pair(std::string("1"), std::string("b")));
    // The same version again: a guide the user deleted stays deleted.
    fs::remove(guide);
    start();
    EXPECT_FALSE(fs::exists(guide));
    // A new version writes it again though it was copied before.
    m_version = u"6.0";
    start();
    EXPECT_TRUE(written());
    // A write that fails leaves the flag unset; the next authorisation
    // tries again.
    fs::remove(guide);
    // The start of 6.0 set the flag, so it is cleared by hand before a start whose write cannot
    // succeed.
    manager().setBoolSetting(false, *String::Create(u"user_guide_copied"));
    // A directory with the guide's name blocks the write whatever rights the test runs with, which
    // changed file permissions would not do for root.
    fs::create_directory(guide);
    m_version = u"7.0";
    start();
    EXPECT_TRUE(fs::is_directory(guide));
    EXPECT_EQ(pythonSettings()["user_guide_copied"].first, "0");
    fs::remove(guide);
    // Repeats the authorisation on the same delegate, so the new attempt needs neither another
    // start nor another version.
    authorise();
    EXPECT_TRUE(written());
    EXPECT_EQ(pythonSettings()["user_guide_copied"].first, "1");
}

TEST_F(ShellSettingsTest, DefaultCurrencyFollowsTheLocaleSymbol)
{
    struct {
        const char* locale;
        const char* iso;
        // The code is looked up by the locale's symbol, not by its ISO name, which is here only
        // for the Python side. A symbol without a match leaves the current code as it was.
        int32_t code; // -7: left as it was
    } const cases[] = {
        { "en_GB", "GBP", 47 },
        { "de_DE", "EUR", 68 },
        { "ja_JP", "JPY", 51 },
        { "en_US", "USD", 26 },
        { "de_CH", "CHF", -7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Locale::SetCurrentName(c.locale);
        // The symbol the locale's data gives, as an independent reader
        // of the same data gives it.
        const std::string script = "import babel.numbers, sys; sys.stdout.write(babel.numbers.get_currency_symbol('"
            + std::string(c.iso) + "', locale='" + c.locale + "'))";
        // The script uses single quotes inside the shell's double quotes. This needs the Babel
        // package to be installed for the system's Python.
        FILE* pipe = ::popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string theirs;
        char buffer[64];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            theirs.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0);
        EXPECT_EQ(Unicode::EncodeUTF8(Locale::CurrencySymbol()), theirs);
        // Set before each row, so a code left over from the previous locale cannot pass for a
        // result, and -7 afterwards means nothing was assigned.
        MobileHelperLocale::SetDefaultCurrencyCode(-7);
        m_delegate->setupDefaultCurrency();
        EXPECT_EQ(MobileHelperLocale::GetDefaultCurrencyCode(), c.code);
    }
    // Both values are process-wide; without this, later tests would run with the last row's de_CH
    // and -7.
    Locale::SetCurrentName("");
    MobileHelperLocale::SetDefaultCurrencyCode(26);
}

TEST_F(ShellSettingsTest, PatternsConvertToEngineFormats)
{
    using B = EngineDefaultsBootstrap;
    struct {
        // Case changes its meaning between the two sides: M is the month in a pattern and becomes
        // {m}, while m is the minute and becomes {MM}. Zone and era letters give nothing, and
        // white space left at either end is trimmed, so "G y zzzz" ends as "{yyyy}" alone.
        const char16_t* pattern;
        const char16_t* format;
    } const cases[] = {
        { u"h:mm a", u"{h}:{MM} {tt}" },
        { u"h:mm:ss a z", u"{h}:{MM}:{ss} {tt}" },
        // A single y is the full year; only yy is two digits.
        { u"EEEE, MMMM d, y", u"{dddd}, {mmmm} {d}, {yyyy}" },
        { u"M/d/yy", u"{m}/{d}/{yy}" },
        { u"dd.MM.yyyy", u"{dd}.{mm}.{yyyy}" },
        { u"HH 'h' mm", u"{HH} h {MM}" },
        { u"d 'de' MMMM 'de' y", u"{d} de {mmmm} de {yyyy}" },
        { u"y\u5e74M\u6708d\u65e5", u"{yyyy}\u5e74{m}\u6708{d}\u65e5" },
        { u"h 'o''clock' a", u"{h} oclock {tt}" },
        { u"''HH''", u"'{HH}'" },
        // Stand-alone month and weekday, and the other hour letters.
        { u"LLLL y", u"{mmmm} {yyyy}" },
        { u"cccc", u"{dddd}" },
        { u"ccc", u"{ddd}" },
        { u"k:mm", u"{HH}:{MM}" },
        { u"K:mm a", u"{h}:{MM} {tt}" },
        { u"MMMMM", u"{mmmm}" },
        { u"G y zzzz", u"{yyyy}" },
        // Hostile ones: nothing, an unclosed quote, a lone quote at the end,
        // a character outside the BMP.
        { u"", u"" },
        { u"HH 'unclosed", u"{HH} unclosed" },
        { u"HH:mm'", u"{HH}:{MM}" },
        { u"d \U0001F600 M", u"{d} \U0001F600 {m}" },
        { u"  \u00a0d\n", u"{d}" },
    };
    for (auto [pattern, format] : cases)
        EXPECT_EQ(B::convertPatternToEngineFormat(pattern), std::u16string(format)) << String::Create(pattern)->UTF8();
    // Every ASCII letter: only the known ones give tokens.
    std::u16string letters;
    // A space after each letter keeps neighbours apart, and the spaces stay when a letter gives no
    // token. Between E and H, the unknown F and G leave three spaces in a row, while those before
    // E and after y are trimmed.
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += { c, u' ' };
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += { c, u' ' };
    EXPECT_EQ(String::Create(B::convertPatternToEngineFormat(letters))->UTF8(),
        "{ddd}   {HH}   {h} {m} {m}              {tt}  {ddd} {d}    {h}   {HH}  {MM}      {ss}      {yyyy}");
    // A run of 10,000 letters is one token.
    EXPECT_EQ(B::convertPatternToEngineFormat(std::u16string(10'000, u'E')), u"{dddd}");
    // A run of d keeps its length, 10,000 letters plus two braces, whereas a run of E stops at
    // four d's.
    EXPECT_EQ(B::convertPatternToEngineFormat(std::u16string(10'000, u'd')).size(), 10'002u);
    std::u16string item = u"x";
    // Appends to what is already in the string: the letter repeated 3 times within braces.
    B::appendItem(item, 3, u'h');
    EXPECT_EQ(item, u"x{hhh}");
}

TEST_F(ShellSettingsTest, SeparatorsFromTheLocaleOrTheStoredOnes)
{
    using B = EngineDefaultsBootstrap;
    char16_t ld = 0, ls = 0, ldec = 0, lt = 0, ll = 0;
    // These outputs come in another order than those of getLocalSettings(), so the string built
    // below puts them as date, decimal, list, thousand. The second value is kept only to be handed
    // back at the end.
    MobileHelperLocale::GetDefaultLocalSettings(&ld, &ls, &ldec, &lt, &ll);
    auto read = [] {
        // Starting at 1 makes an output that was never written stand out from a stored or a
        // locale's separator.
        char16_t d = 1, dec = 1, l = 1, t = 1;
        B::getLocalSettings(&d, &dec, &l, &t);
        return std::u16string { d, dec, l, t };
    };
    const std::u16string locale { ld, ldec, ll, lt };
    // Stored characters no locale's defaults use.
    const char16_t kDec = u'\u066B', kThousand = u'\u066C';
    EXPECT_EQ(read(), locale);
    // Writes all five keys for each row, so nothing from the row before can take part in the
    // result.
    auto store = [&](int64_t d, int64_t dec, int64_t l, int64_t t, bool custom) {
        setting(u"app_date_separator", d);
        setting(u"app_decimal_separator", dec);
        setting(u"app_list_separator", l);
        setting(u"app_thousand_separator", t);
        manager().setBoolSetting(custom, *String::Create(u"app_customise_format_settings"));
    };
    struct {
        // The values are 64 bits wide so that the table can hold numbers a UTF-16 unit cannot:
        // 0x10FFFF and 2 to the power 40 do not fit, and 0xD800 is half a surrogate pair. An
        // unusable date separator counts as none and brings in the locale's four; any other
        // unusable one is replaced alone.
        int64_t d, dec, l, t;
        bool custom;
        std::u16string reads;
    } const cases[] = {
        { '.', kDec, ';', kThousand, true, std::u16string { u'.', kDec, u';', kThousand } },
        { '.', kDec, ';', kThousand, false, locale },
        // No stored date separator: the locale's, all four.
        { 0, kDec, ';', kThousand, true, locale },
        // A stored 0 or an unusable value takes the locale's for that one.
        { '.', 0, ';', kThousand, true, std::u16string { u'.', ldec, u';', kThousand } },
        { '.', kDec, -1, kThousand, true, std::u16string { u'.', kDec, ll, kThousand } },
        { '.', kDec, ';', 0xD800, true, std::u16string { u'.', kDec, u';', lt } },
        { '.', kDec, ';', 0x10FFFF, true, std::u16string { u'.', kDec, u';', lt } },
        { '.', kDec, ';', int64_t(1) << 40, true, std::u16string { u'.', kDec, u';', lt } },
        { '.', kDec, 7, kThousand, true, std::u16string { u'.', kDec, ll, kThousand } },
        { 0x10FFFF, kDec, ';', kThousand, true, locale },
        // A decimal separator equal to the list separator takes the locale's.
        { '/', ';', ';', '\'', true,
            ldec == u';' || ldec == u'\'' ? std::u16string { u'/', ldec, ll, lt }
                                          : std::u16string { u'/', ldec, u';', u'\'' } },
    };
    for (const auto& c : cases) {
        store(c.d, c.dec, c.l, c.t, c.custom);
        EXPECT_EQ(read(), c.reads) << c.d << " " << c.dec << " " << c.l << " " << c.t;
    }
    // setLocalSettings stores the four and leaves the formats alone.
    Ref<String> shortDate = String::Create(u"{d}.{m}.{yy}");
    MobileHelperLocale::SetDefaultDateTimeFormats(shortDate.get(), nullptr, nullptr, nullptr);
    // Passed as date, decimal, list, thousand and stored as decimal character codes: '-' is 45,
    // ',' is 44, ';' is 59 and '.' is 46.
    B::setLocalSettings(u'-', u',', u';', u'.');
    auto values = pythonSettings();
    EXPECT_EQ(values["app_date_separator"], std::make_pair(std::string("45"), std::string("i")));
    EXPECT_EQ(values["app_decimal_separator"], std::make_pair(std::string("44"), std::string("i")));
    EXPECT_EQ(values["app_list_separator"], std::make_pair(std::string("59"), std::string("i")));
    EXPECT_EQ(values["app_thousand_separator"], std::make_pair(std::string("46"), std::string("i")));
    // Compares the pointers, so even a new string with the same text would fail: the format set
    // above must not have been touched.
    EXPECT_EQ(MobileHelperLocale::GetDefaultShortDateFormat(), shortDate.get());
    // The authorisation hands the engine the stored separators and the
    // locale's formats.
    store('.', kDec, ';', kThousand, true);
    // Stored again just before, because setLocalSettings() has replaced the four separators in the
    // meantime.
    authorise();
    EXPECT_EQ(MobileHelperLocale::get_cDateSeparator1(), u'.');
    EXPECT_EQ(MobileHelperLocale::get_cDecimalSeparator(), kDec);
    EXPECT_EQ(MobileHelperLocale::get_cListSeparator(), u';');
    EXPECT_EQ(MobileHelperLocale::get_cThousandSeparator(), kThousand);
    ASSERT_TRUE(MobileHelperLocale::GetDefaultLongDateFormat());
    EXPECT_EQ(MobileHelperLocale::GetDefaultLongDateFormat()->View(), B::DefaultFormats()[1]);
    EXPECT_FALSE(B::DefaultFormats()[0].empty());
    // The engine's separators and formats are process-wide, so the locale's values read at the
    // start go back in and the test's format string is let go.
    MobileHelperLocale::SetLocaleSettings(ld, ls, ldec, lt, ll);
    MobileHelperLocale::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST_F(ShellSettingsTest, LifecycleCallbacksRunInOrderOnceEachAndRefreshOnlyLaterAuthorisedActivations)
{
    std::vector<std::string> heard;
    // Set before the first authorisation, so the list compared at the end also shows that
    // launching and authorising produce none of these callbacks.
    UIApplication::setLifecycleObserver([&heard](const char* name) { heard.emplace_back(name); });
    authorise();
    // The count before Later.docx exists, against which the two activations below are compared.
    const uint32_t listed = m_delegate->getCountOfSpreadSheets();
    m_loop.Advance(2.5);
    // The first activation only marks itself; a second one while active
    // is no change.
    file("Later.docx");
    // Neither call may refill the list nor restart the session: the duration written below still
    // counts the 2.5 seconds from the authorisation.
    UIApplication::becomeActive();
    UIApplication::becomeActive();
    EXPECT_TRUE(m_delegate->afterFirstActivation());
    EXPECT_EQ(m_delegate->getCountOfSpreadSheets(), listed);
    // The session's seconds under "SessionDuration", as "%f".
    m_delegate->writeSessionDuration();
    EXPECT_EQ(pythonSettings()["SessionDuration"].first, "2.500000");
    // Paste from other apps is on in this edition: the app's own
    // clipboard types survive the background.
    UIPasteboard::generalPasteboard().setData(
        Data::Create(std::vector<uint8_t> { 1, 2, 3 }), CoreTextScrollView::kDocumentPasteboardType);
    // The second call finds the application already in the background and must not be heard again.
    UIApplication::enterBackground();
    UIApplication::enterBackground();
    RefPtr<Data> kept
        = UIPasteboard::generalPasteboard().dataForPasteboardType(CoreTextScrollView::kDocumentPasteboardType);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Length(), 3u);
    // Back to the front: the session starts again and the list holds what
    // was added meanwhile.
    m_loop.Advance(1);
    UIApplication::becomeActive();
    // A return from the background sets a new start time, unlike the first activation, so the
    // earlier 2.5 seconds are no longer counted.
    EXPECT_EQ(m_delegate->sessionStartTime(), m_loop.Now());
    EXPECT_EQ(m_delegate->getCountOfSpreadSheets(), listed + 1);
    // Locked: the list empties and an activation fills nothing.
    m_container->authorisation().deliver(1, -300);
    // The lock is acted on only when the loop runs, so the state is checked after this turn.
    m_loop.Advance(0);
    ASSERT_FALSE(m_delegate->isAuthorised());
    EXPECT_EQ(m_delegate->getCountOfSpreadSheets(), 0u);
    file("Locked.docx");
    // The callbacks still run while locked and appear in the final list; only the refilling of the
    // list is held back.
    UIApplication::enterBackground();
    UIApplication::becomeActive();
    EXPECT_EQ(m_delegate->getCountOfSpreadSheets(), 0u);
    // The end is heard once; nothing opens, so nothing is saved.
    EXPECT_FALSE(m_delegate->saveData());
    UIApplication::terminate();
    UIApplication::terminate();
    // After termination an activation is no longer passed on, so the terminate entry stays the
    // last of the eight heard.
    UIApplication::becomeActive();
    EXPECT_EQ(heard,
        (std::vector<std::string> { "applicationDidBecomeActive", "applicationDidEnterBackground",
            "applicationWillEnterForeground", "applicationDidBecomeActive", "applicationDidEnterBackground",
            "applicationWillEnterForeground", "applicationDidBecomeActive", "applicationWillTerminate" }));
}

TEST_F(ShellSettingsTest, ThePhonesSecuritySplashStartsBelowTheStatusBar)
{
    Ref<UIViewController> first = UIViewController::Create();
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*first);
    // Without a stack there is nowhere to show it.
    m_delegate->showSplashScreenForSecurityReasons();
    // The splash is put into this controller's view, which is why the call before it had nowhere
    // to go and only had to return without harm.
    m_delegate->setNavigationController(navigation.get());
    EXPECT_EQ(SpreadSheetAppDelegate::backgroundImageDuringSecurityChallenge(), "Default.png");
    m_delegate->showSplashScreenForSecurityReasons();
    // The splash is found by its tag, as no pointer to it is handed out. A missing view gives null
    // here as well, which the next check covers.
    auto* splash
        = dynamic_cast<UIImageView*>(navigation->view()->viewWithTag(SpreadSheetAppDelegate::kSecuritySplashTag));
    ASSERT_TRUE(splash && splash->image());
    // Starts at 20 and is 716 high, so it ends at 736 and leaves the top 20 points uncovered.
    EXPECT_EQ(splash->frame(), (GraphicsRect { 0, 20, 414, 716 }));
    m_delegate->hideSplashScreenShownForSecurityReasons();
    // Hiding takes the view out of the tree, so looking it up by the tag finds nothing.
    EXPECT_FALSE(navigation->view()->viewWithTag(SpreadSheetAppDelegate::kSecuritySplashTag));
}
