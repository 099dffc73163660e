/*
 * Tests the app's shared helper functions and the file manager that keeps its files in a container
 * folder. The plain tests work on process-wide values such as the system version, the locale and
 * the device name, so they set them again before ending or later tests would see the change. The
 * container tests use a fixture that makes a new temporary folder the default root; a container
 * path like /Documents/a is then checked from the host side by putting that root in front of it.
 * Refusals are tested from both sides: the call must fail, and the host files must show that
 * nothing was changed.
 */
#include "App/Classes/iPhone/FontManager.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kelmo;

namespace {

// A container of its own for each test, made the program's default.
class AppContainerTest : public testing::Test {
protected:
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array rather than a pointer to a literal.
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-app-container-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        OfficeFileManager::SetDefaultRoot(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    // Plain joining works because container paths start with a slash: '/Documents' becomes the
    // temporary folder's path followed by '/Documents'.
    std::string Host(const std::string& containerPath) const { return m_root + containerPath; }
    // The stream is a temporary, so the file is written and closed by the end of the statement. It
    // makes no folders; the parent must already be there.
    void Touch(const std::string& containerPath) const { std::ofstream(Host(containerPath)) << "x"; }
    std::string m_root;
};

// Takes text up to its first NUL, as a bare pointer carries no length. Tests that need a NUL
// inside a string build a std::u16string instead.
Ref<String> Text(const char16_t* text)
{
    return String::Create(text);
}

} // namespace

TEST(AppSystemChecks, VersionChecksUnderPinnedVersions)
{
    // One row per version with the answer expected from each check. '8.0.2' still counts as
    // exactly 8.0, so the third part is ignored, and '10.0' would fail under a comparison by text,
    // where '1' sorts before '8'. An empty version answers false everywhere.
    struct Case {
        const char* version;
        bool os5, os7, os8, runtime90, os71, exactly80;
    } cases[] = {
        { "7.1", true, true, false, false, true, false },
        { "8.0.2", true, true, true, false, true, true },
        { "8", true, true, true, false, true, true },
        { "10.0", true, true, true, true, true, false },
        { "7.0", true, true, false, false, false, false },
        { ".5", false, false, false, false, false, false }, // a leading dot gives minor 0
        { "", false, false, false, false, false, false },
    };
    std::string pinned = DeviceInfo::SystemVersion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        DeviceInfo::SetSystemVersion(c.version);
        // The checks remember their first answer, so without this each row would be tested against
        // the version of the row before.
        ResetCachedSystemChecks();
        EXPECT_EQ(IsOS5OrAbove(), c.os5);
        EXPECT_EQ(IsOS7OrAbove(), c.os7);
        EXPECT_EQ(IsOS8OrAbove(), c.os8);
        // Two functions answer the same question about version 8 and must agree, so both use the
        // one column.
        EXPECT_EQ(IsRuntimeOS80OrAbove(), c.os8);
        EXPECT_EQ(IsRuntimeOS90OrAbove(), c.runtime90);
        EXPECT_EQ(IsOS71OrAbove(), c.os71);
        EXPECT_EQ(IsOSExactly80(), c.exactly80);
        // Kept: a later version change is not seen until the caches go.
        DeviceInfo::SetSystemVersion("99.9");
        EXPECT_EQ(IsOS8OrAbove(), c.os8);
    }
    // The version and the remembered answers go back together; restoring only the version would
    // leave the last row's answers in force for later tests.
    DeviceInfo::SetSystemVersion(pinned);
    ResetCachedSystemChecks();
    EXPECT_TRUE(IsRuntimeOS90OrAbove()); // the pinned version is a modern one
    EXPECT_EQ(ParseSystemVersion("12.34.5").minor, 34);
    // A number too large for 32 bits stops at the largest value instead of wrapping round to a
    // small or negative version.
    EXPECT_EQ(ParseSystemVersion("99999999999").major, INT32_MAX);
    EXPECT_FALSE(IsQuvAPI());
    EXPECT_EQ(IsIPadTarget(), !IsiPhoneApp());
}

TEST(AppSizes, SizeTextsInTheirUnits)
{
    // The decimal sign depends on the locale, so it is set before the table and again at the end,
    // after the German case.
    Locale::SetCurrentName("en_US");
    // The unit is chosen from the size before rounding: 1048575 bytes is just under a megabyte, so
    // it shows as '1024 KB' and not '1 MB'. The last row is the largest 64-bit value, 2^64 - 1,
    // which divided by 2^30 rounds up to 2^34 = 17179869184; a sum that overflowed on the way
    // would show here.
    struct Case {
        uint64_t size;
        const char16_t* text;
    } cases[] = {
        { 0, u"0 bytes" },
        { 1023, u"1023 bytes" },
        { 1024, u"1 KB" },
        { 1536, u"1.5 KB" },
        { 1075, u"1 KB" }, // 1.0498 to one decimal is 1.0, shown without the zero
        { 1076, u"1.1 KB" }, // 1.0508
        { 1126, u"1.1 KB" },
        { 102399, u"100 KB" }, // 99.999 rounds up, one decimal
        { 102400, u"100 KB" },
        { 1048575, u"1024 KB" },
        { 1048576, u"1 MB" },
        { 104857600, u"100 MB" },
        { 1073741824, u"1 GB" },
        { 107374182400ull, u"100 GB" },
        { ~0ull, u"17179869184 GB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(SizeInBytesFromDecimal(c.size)->Str(), c.text);
    }
    // Half away from zero at the last place shown: 1.25 KB is 1280 bytes,
    // 1.5 MB minus a byte still shows 1.5.
    EXPECT_EQ(SizeInBytesFromDecimal(1280)->Str(), u"1.3 KB");
    EXPECT_EQ(SizeInBytesFromDecimal(1572863)->Str(), u"1.5 MB");
    // From 100 up no decimal is shown, so this size of 150.5 MB rounds to a whole 151.
    EXPECT_EQ(SizeInBytesFromDecimal(1048576 * 150 + 524288)->Str(), u"151 MB");
    Locale::SetCurrentName("de_DE");
    // The same 1536 bytes as in the table, now with a decimal comma.
    EXPECT_EQ(SizeInBytesFromDecimal(1536)->Str(), u"1,5 KB");
    Locale::SetCurrentName("en_US");
}

TEST(AppNames, ValidNamesAndUniqueCandidates)
{
    // These nine characters are refused wherever they stand in a name; spaces, digits and dots are
    // accepted.
    EXPECT_FALSE(nameIsValid(Text(u"a/b")));
    EXPECT_FALSE(nameIsValid(Text(u"why?")));
    for (const char16_t* bad : { u"\\", u":", u"<", u">", u"|", u"\"", u"*" })
        EXPECT_FALSE(nameIsValid(Text(bad)));
    EXPECT_TRUE(nameIsValid(Text(u"Report 2026 v1.docx")));

    // Each candidate puts its number in front of the one before, not in front of the plain name:
    // '_1_Sheet' becomes '_2_' + '_1_Sheet'. That explains the doubled underscore in the expected
    // texts.
    std::vector<Ref<String>> candidates = UniqueStringCandidates(Text(u"Sheet"), 4);
    std::vector<std::u16string> texts;
    for (const Ref<String>& c : candidates)
        texts.push_back(c->Str());
    EXPECT_EQ(texts, (std::vector<std::u16string> { u"Sheet", u"_1_Sheet", u"_2__1_Sheet", u"_3__2__1_Sheet" }));

    Ref<MutableArray> taken = MutableArray::Create();
    EXPECT_EQ(GetUniqueString(taken.get(), Text(u"Sheet"))->Str(), u"Sheet");
    // The taken names differ from the candidates in case only and still block them, so the first
    // two are passed over and the third is returned.
    taken->Add(Text(u"SHEET"));
    taken->Add(Text(u"_1_sheet"));
    EXPECT_EQ(GetUniqueString(taken.get(), Text(u"Sheet"))->Str(), u"_2__1_Sheet");
    // With no list at all nothing is taken, and the name comes back as it was.
    EXPECT_EQ(GetUniqueString(nullptr, Text(u"x"))->Str(), u"x");
}

TEST(AppNames, UniqueNamesGiveUpAfterTheirLastCandidate)
{
    // Each candidate is longer than the last, so the list of every one of
    // them up to the cap is what makes the search give up.
    std::vector<Ref<String>> all = UniqueStringCandidates(Text(u"Book"), kMaxUniqueNameAttempts + 1);
    Ref<MutableArray> taken = MutableArray::Create();
    // Leaves exactly one allowed candidate free, the one at index kMaxUniqueNameAttempts - 1.
    for (int32_t i = 0; i < kMaxUniqueNameAttempts - 1; ++i)
        taken->Add(all[i].get());
    RefPtr<String> last = GetUniqueString(taken.get(), Text(u"Book"));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->Equals(*all[kMaxUniqueNameAttempts - 1]));
    taken->Add(all[kMaxUniqueNameAttempts - 1].get());
    EXPECT_FALSE(GetUniqueString(taken.get(), Text(u"Book")));
}

TEST(AppNumerals, ListLabels)
{
    // Letters count as a, b, ... z, aa, ab with no zero digit: 125 is 4 * 26 + 21, so 'd' then
    // 'u', while 52 is 1 * 26 + 26 and gives 'az'. Roman numerals stop at 3999, and from 4000 the
    // plain number stands in the parentheses. Zero and negative numbers give '0.' and a bare '0'
    // without parentheses. The last two rows show that large values do not overflow.
    struct Case {
        int64_t n;
        const char* alpha;
        const char* roman;
    } cases[] = {
        { 1, "a.", "(i)" },
        { 4, "d.", "(iv)" },
        { 25, "y.", "(xxv)" },
        { 26, "z.", "(xxvi)" },
        { 27, "aa.", "(xxvii)" },
        { 28, "ab.", "(xxviii)" },
        { 40, "an.", "(xl)" },
        { 52, "az.", "(lii)" }, // a multiple of 26 stays a letter
        { 53, "ba.", "(liii)" },
        { 99, "cu.", "(xcix)" },
        { 100, "cv.", "(c)" },
        { 104, "cz.", "(civ)" },
        { 109, "de.", "(cix)" },
        { 125, "du.", "(cxxv)" }, // hundreds are kept
        { 702, "zz.", "(dccii)" },
        { 703, "aaa.", "(dcciii)" },
        { 3999, "ewu.", "(mmmcmxcix)" },
        { 4000, "ewv.", "(4000)" },
        { 0, "0.", "0" },
        { -5, "0.", "0" },
        { 2147483647, "fxshrxw.", "(2147483647)" },
        { INT64_MAX, "crpxnlskvljfhg.", "(9223372036854775807)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(alphaNumeralFromNumber(c.n)->UTF8(), c.alpha);
        EXPECT_EQ(romanNumeralFromNumber(c.n)->UTF8(), c.roman);
    }
}

TEST(AppNames, MonthAndDayNames)
{
    // Indexes count from 1, with January and Sunday first, and case does not matter.
    EXPECT_EQ(IndexOfMonthName(Text(u"March").get()), 3);
    EXPECT_EQ(IndexOfMonthName(Text(u"march").get()), 3);
    EXPECT_EQ(IndexOfShortMonthName(Text(u"dec").get()), 12);
    EXPECT_EQ(IndexOfDayName(Text(u"Sunday").get()), 1);
    EXPECT_EQ(IndexOfShortDayName(Text(u"SAT").get()), 7);
    // The whole name has to match; a month at the start of a longer word is not found. A null
    // string also gives kNotFound.
    EXPECT_EQ(IndexOfMonthName(Text(u"Marchpane").get()), kNotFound);
    EXPECT_EQ(IndexOfMonthName(nullptr), kNotFound);
    // As the largest positive value it passes a test such as 'index >= 0', so callers have to
    // compare with kNotFound itself.
    EXPECT_EQ(kNotFound, INT64_MAX); // not -1
    EXPECT_TRUE(StringIsMonthName(Text(u"JANUARY").get()));
    // The lists are kept apart: a short month name is neither a day name nor found among the full
    // names.
    EXPECT_FALSE(StringIsDayName(Text(u"Jan").get()));
    EXPECT_TRUE(StringIsShortMonthName(Text(u"Jan").get()));
    EXPECT_TRUE(StringIsShortDayName(Text(u"mon").get()));
}

TEST(AppDevice, UserNameFromTheDeviceName)
{
    // The three sources in order: the owner before a possessive in the device name, then the full
    // name, then the whole device name when there is no full name either.
    EXPECT_EQ(DeviceUsernameFromNames("Owner's phone", "Full Name")->Str(), u"Owner");
    EXPECT_EQ(DeviceUsernameFromNames("workstation", "Full Name")->Str(), u"Full Name");
    EXPECT_EQ(DeviceUsernameFromNames("workstation", "")->Str(), u"workstation");
    // A possessive with no owner before it leaves the full name.
    EXPECT_EQ(DeviceUsernameFromNames("'s", "x")->Str(), u"x");
    // An apostrophe inside the owner's name stays; a curly one marks the
    // possessive too; an apostrophe that is no possessive cuts nothing.
    EXPECT_EQ(DeviceUsernameFromNames("Ann O'Neil's laptop", "x")->Str(), u"Ann O'Neil");
    // The bytes E2 80 99 are the curly apostrophe U+2019 in UTF-8. The first one belongs to the
    // name and is kept; only the one before the final 's' ends it.
    EXPECT_EQ(DeviceUsernameFromNames("Ann O\xE2\x80\x99Neil\xE2\x80\x99s iPad", "x")->Str(), u"Ann O\u2019Neil");
    // Here an 's' follows the apostrophe but the word goes on, so it is no possessive and the full
    // name is used.
    EXPECT_EQ(DeviceUsernameFromNames("o'sullivan-box", "Full Name")->Str(), u"Full Name");
    std::string name = DeviceInfo::DeviceName();
    // Shows that GetDeviceUsername reads the current device name, where the calls above were given
    // theirs. The real name is put back afterwards.
    DeviceInfo::SetDeviceName("Owner's phone");
    EXPECT_EQ(GetDeviceUsername()->Str(), u"Owner");
    DeviceInfo::SetDeviceName(name);
    EXPECT_FALSE(GetDeviceUsername()->IsEmpty());
    EXPECT_FALSE(GetCurrentInputLanguage());
    // Without a current input language the direction falls back to left to right.
    EXPECT_FALSE(InputLanguageIsRTL());
    EXPECT_TRUE(AppName()->Equals(u"Kelmo Office"));
}

TEST(AppDevice, FontEntriesForwardToTheFontList)
{
    int32_t helvetica = FontIndexOfDisplayName(KSTR("Helvetica"));
    EXPECT_EQ(helvetica, FontManager::defaultFontIndex());
    EXPECT_TRUE(FontDisplayNameFromIndex(helvetica)->Equals(u"Helvetica"));
    EXPECT_EQ(iPhoneFontNameFromIndex(helvetica), FontDisplayNameFromIndex(helvetica));
    // Compares addresses: the helper must return the font manager's own list, not a copy of it.
    EXPECT_EQ(&GetStandardFontArray(), &FontManager::allFontFamilyNames());
    float size = 12;
    EXPECT_TRUE(iPhoneFontNameFromIndexAndStyle(helvetica, false, true, &size));
}

TEST_F(AppContainerTest, TemporaryNamesCountUpPastFilesButNotFolders)
{
    // The number starts at 0001 and the result is a container path. The call only picks a name and
    // creates nothing, which is why the test has to make the file itself before the number moves
    // on.
    EXPECT_EQ(CreateTemporaryFilenameWithExtension(Text(u"pdf"))->Str(), u"/tmp/tmp0001.pdf");
    Touch("/tmp/tmp0001.pdf");
    EXPECT_EQ(CreateTemporaryFilenameWithExtension(Text(u"pdf"))->Str(), u"/tmp/tmp0002.pdf");
    std::filesystem::create_directory(Host("/tmp/tmp0002.pdf"));
    // The folder now standing at tmp0002.pdf does not take the name, so the same number is given
    // again.
    EXPECT_EQ(CreateTemporaryFilenameWithExtension(Text(u"pdf"))->Str(), u"/tmp/tmp0002.pdf");
    // Each extension counts by itself; tmp0001.pdf does not block tmp0001.docx.
    EXPECT_EQ(CreateTemporaryFilenameWithExtension(Text(u"docx"))->Str(), u"/tmp/tmp0001.docx");
    // The extension ends up in a path, so one that holds path steps, or the NUL added below, gives
    // null.
    EXPECT_FALSE(CreateTemporaryFilenameWithExtension(Text(u"x/../../etc")));
    std::u16string nul = u"pdf";
    nul.push_back(u'\0');
    EXPECT_FALSE(CreateTemporaryFilenameWithExtension(String::Create(nul)));
}

TEST_F(AppContainerTest, NineThousandNineHundredNinetyNineTemporaryNamesTaken)
{
    // Called for its effect: it makes the container's tmp folder, without which Touch could not
    // create a file there.
    GetTempFolder();
    for (int i = 1; i <= 9999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/tmp/tmp%04d.pdf", i);
        Touch(name);
    }
    // Four digits are the least width, not the limit, so the count goes on with five.
    EXPECT_EQ(CreateTemporaryFilenameWithExtension(Text(u"pdf"))->Str(), u"/tmp/tmp10000.pdf");
}

TEST_F(AppContainerTest, FolderFunctionsStayInsideTheContainer)
{
    // The results are container paths, and the folder exists on the host after the call.
    EXPECT_EQ(GetDocumentsFolder()->Str(), u"/Documents");
    EXPECT_TRUE(std::filesystem::is_directory(Host("/Documents")));
    EXPECT_EQ(GetAppsFolder()->Str(), u"/Documents");
    EXPECT_EQ(GetDownloadFolder()->Str(), u"/tmp/Download");
    EXPECT_TRUE(std::filesystem::is_directory(Host("/tmp/Download")));
    // The parent is worked out from the text alone; none of these paths exist here. A name at the
    // top gives '/', a name without a slash gives an empty text, and doubled or trailing slashes
    // are dropped: 'a//b/' has the parent 'a'.
    EXPECT_EQ(GetFolderFromPath(Text(u"/Documents/a/b.docx"))->Str(), u"/Documents/a");
    EXPECT_EQ(GetFolderFromPath(Text(u"/a"))->Str(), u"/");
    EXPECT_EQ(GetFolderFromPath(Text(u"a"))->Str(), u"");
    EXPECT_EQ(GetFolderFromPath(Text(u"a//b/"))->Str(), u"a");

    // Missing parents are made along the way, and a folder that already exists counts as success.
    // A plain file of that name does not.
    EXPECT_TRUE(UICreateFolder(Text(u"/Documents/new/deeper")));
    EXPECT_TRUE(std::filesystem::is_directory(Host("/Documents/new/deeper")));
    EXPECT_TRUE(UICreateFolder(Text(u"/Documents/new"))); // already a folder
    Touch("/Documents/file");
    EXPECT_FALSE(UICreateFolder(Text(u"/Documents/file")));

    // Read as a C string this path would end at the NUL and name /Documents/x, so the full length
    // has to be checked before it reaches the system.
    std::u16string nul = u"/Documents/x";
    nul.push_back(u'\0');
    nul += u"y";
    // Paths that must be refused as they are written, not tidied up first: '/Documents/' and
    // '/Documents/./x' fail although a cleaned form would name something valid. Creating, testing
    // and reading attributes must all agree on each.
    struct Case {
        std::u16string path;
        const char* what;
    } refused[] = {
        { u"/Documents/../../escape", "parent steps" },
        { u"..", "the parent itself" },
        { u"/tmp/a/../../..", "parent steps after others" },
        { nul, "a NUL" },
        { u"", "nothing" },
        { u"/Documents/./x", "a dot" },
        { u"//Documents", "an empty component" },
        { u"/Documents/", "a trailing slash" },
        { u"Documents/x", "not absolute" },
        { u"/" + std::u16string(256, u'n'), "a 256-unit name" },
        { u"/Documents/" + std::u16string(4097, u'p'), "a path over 4,096 bytes" },
    };
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(UICreateFolder(String::Create(c.path)));
        EXPECT_FALSE(manager.fileExistsAtPath(String::Create(c.path)));
        EXPECT_FALSE(AttributesForFilePath(String::Create(c.path)));
    }
    // Followed step by step, /Documents/../../escape would land beside the root, so that is where
    // the test looks.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_root).parent_path() / "escape"));
    // An absolute host path names a path inside the container.
    EXPECT_TRUE(UICreateFolder(Text(u"/etc/kelmo-probe")));
    // Checked at both places: the folder is under the root and the host's own /etc is untouched.
    EXPECT_TRUE(std::filesystem::is_directory(Host("/etc/kelmo-probe")));
    EXPECT_FALSE(std::filesystem::exists("/etc/kelmo-probe"));
    // A link inside that leads outside is refused.
    std::filesystem::create_directory_symlink("/", Host("/Documents/out"));
    // The link leads to the host's top folder, where etc normally exists, so following it would
    // answer true.
    EXPECT_FALSE(manager.fileExistsAtPath(Text(u"/Documents/out/etc")));
    EXPECT_FALSE(UICreateFolder(Text(u"/Documents/out/kelmo-escape")));
    EXPECT_FALSE(std::filesystem::exists("/kelmo-escape"));
    // Folders the manager makes are the user's alone, whatever the umask.
    for (const char* folder : { "/Documents", "/tmp", "/tmp/Download", "/Documents/new", "/Documents/new/deeper" }) {
        SCOPED_TRACE(folder);
        // Compares the whole mode, so a single extra bit for the group or others fails.
        EXPECT_EQ(std::filesystem::status(Host(folder)).permissions(), std::filesystem::perms::owner_all);
    }
}

TEST_F(AppContainerTest, FileAttributesSizesAndDates)
{
    GetDocumentsFolder();
    {
        std::ofstream(Host("/Documents/a.txt")) << "hello";
    }
    EXPECT_EQ(UIFileSize(Text(u"/Documents/a.txt")), 5u);
    RefPtr<Date> modified = UIFileLastModifiedDate(Text(u"/Documents/a.txt"));
    ASSERT_TRUE(modified);
    // A minute of slack covers coarse file times and a slow run.
    EXPECT_NEAR(modified->SecondsSince1970(), static_cast<double>(time(nullptr)), 60);
    // A missing file has size 0, the same answer as an empty one, so the size cannot tell whether
    // a file exists.
    EXPECT_EQ(UIFileSize(Text(u"/Documents/none")), 0u);
    RefPtr<Dictionary> file = AttributesForFilePath(Text(u"/Documents/a.txt"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(DynamicCast<String>(file->Find(u"FileType"))->Equals(u"Regular"));
    RefPtr<Dictionary> folder = AttributesForFilePath(Text(u"/Documents"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(DynamicCast<String>(folder->Find(u"FileType"))->Equals(u"Directory"));
    // Links are refused wherever they are, even one that stays inside the
    // root, followed or not: the container has one rule for every path.
    std::filesystem::create_symlink("a.txt", Host("/Documents/link"));
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    EXPECT_FALSE(AttributesForFilePath(Text(u"/Documents/link")));
    EXPECT_FALSE(manager.fileAttributesAtPath(Text(u"/Documents/link"), true));
    EXPECT_FALSE(manager.fileExistsAtPath(Text(u"/Documents/link")));
    EXPECT_EQ(UIFileSize(Text(u"/Documents/link")), 0u);
    EXPECT_FALSE(manager.readSecureFile(Text(u"/Documents/link")));
}

TEST_F(AppContainerTest, SettingsBooleansLiveInTheSettingsFile)
{
    // No settings file exists yet in the new container, and a missing setting reads as false.
    EXPECT_FALSE(getCustomiseFormatSettings());
    EXPECT_TRUE(setCustomiseFormatSettings(true));
    EXPECT_TRUE(getCustomiseFormatSettings());
    // The first write created the file, readable and writable by its owner and nobody else.
    EXPECT_EQ(std::filesystem::status(Host("/settings.xml")).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    // The key holds characters that have a meaning in XML, so it must be escaped when written and
    // come back the same when looked up.
    EXPECT_TRUE(manager.setBoolSetting(true, Text(u"a&b<\"c\">")));
    EXPECT_TRUE(manager.getBoolSetting(Text(u"a&b<\"c\">")));
    EXPECT_TRUE(getCustomiseFormatSettings()); // the other key kept
    // Setting a key again changes its value in place of the old one and leaves the other key
    // alone.
    EXPECT_TRUE(setCustomiseFormatSettings(false));
    EXPECT_FALSE(getCustomiseFormatSettings());
    EXPECT_TRUE(manager.getBoolSetting(Text(u"a&b<\"c\">")));
    // XML 1.0 has no way to hold the character U+0001, so such a key is refused rather than
    // written into a file that could not be read back. An empty key is refused too.
    std::u16string control = u"bad";
    control.push_back(u'\x01');
    EXPECT_FALSE(manager.setBoolSetting(true, String::Create(control)));
    EXPECT_FALSE(manager.setBoolSetting(true, Text(u"")));

    // A damaged or oversized file reads as no settings, never as a crash.
    const char* damaged[] = { "<bool key=\"", "<bool key=\"x\">tru", "\0\0\0<bool key=\"\">true</bool>", "<<<<" };
    for (const char* text : damaged) {
        {
            std::ofstream(Host("/settings.xml")) << text;
        }
        EXPECT_FALSE(getCustomiseFormatSettings());
    }
    {
        std::ofstream big(Host("/settings.xml"));
        // The entry at the front is complete and says true; the padding of a full limit after it
        // puts the file over. Reading false shows that the size is checked before the contents
        // count.
        big << "<bool key=\"app_customise_format_settings\">true</bool>";
        big << std::string(VeskFileManager::kMaxSettingsFileBytes, ' ');
    }
    EXPECT_FALSE(getCustomiseFormatSettings());

    // A settings file swapped for a link is neither read through nor
    // written through.
    std::string outside = m_root + "-settings";
    std::ofstream(outside) << "<bool key=\"app_customise_format_settings\">true</bool>";
    std::filesystem::remove(Host("/settings.xml"));
    std::filesystem::create_symlink(outside, Host("/settings.xml"));
    // The linked file says true, so false here means that it was not read.
    EXPECT_FALSE(getCustomiseFormatSettings());
    EXPECT_FALSE(setCustomiseFormatSettings(false));
    // The refused write must not have replaced the link with a new file either; the contents
    // compared below show that the target kept its true.
    EXPECT_TRUE(std::filesystem::is_symlink(Host("/settings.xml")));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
        "<bool key=\"app_customise_format_settings\">true</bool>");
    std::filesystem::remove(outside);
}

TEST_F(AppContainerTest, FilesReadWrittenMovedCopiedListedAndRemovedInsideTheRoot)
{
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    GetDocumentsFolder();
    // The view below points into this string, so it must live as long as the span is used, down to
    // the refusals at the end.
    const std::string bytes = "PK\x03\x04 not quite a zip";
    std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(manager.writeSecureFile(Text(u"/Documents/b.docx"), span));
    // Written files get owner-only access without the caller asking for it.
    EXPECT_EQ(std::filesystem::status(Host("/Documents/b.docx")).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    RefPtr<Data> read = manager.readSecureFile(Text(u"/Documents/b.docx"));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->Bytes()), read->Length()), bytes);
    EXPECT_FALSE(manager.readSecureFile(Text(u"/Documents/none")));

    EXPECT_TRUE(manager.copyItemAtPath(Text(u"/Documents/b.docx"), Text(u"/Documents/c.docx")));
    // A copy never replaces an existing file.
    EXPECT_FALSE(manager.copyItemAtPath(Text(u"/Documents/b.docx"), Text(u"/Documents/c.docx"))); // kept
    EXPECT_TRUE(manager.moveItemAtPath(Text(u"/Documents/c.docx"), Text(u"/tmp/d.docx")));
    EXPECT_FALSE(manager.fileExistsAtPath(Text(u"/Documents/c.docx")));
    // The move crosses folders and keeps the contents; the old name is gone.
    EXPECT_EQ(manager.readSecureFile(Text(u"/tmp/d.docx"))->Length(), bytes.size());
    EXPECT_TRUE(manager.createDirectoryAtPath(Text(u"/Documents/z/y")));
    // Unlike UICreateFolder, this fails when the folder is already there, though it makes missing
    // parents in the same way.
    EXPECT_FALSE(manager.createDirectoryAtPath(Text(u"/Documents/z"))); // already there
    EXPECT_TRUE(manager.writeSecureFile(Text(u"/Documents/z/y/e"), *manager.readSecureFile(Text(u"/tmp/d.docx"))));

    RefPtr<Array> names = manager.contentsOfDirectoryAtPath(Text(u"/Documents"));
    ASSERT_TRUE(names);
    std::vector<std::u16string> listed;
    for (uint32_t i = 0; i < names->Count(); ++i)
        listed.push_back(names->At<String>(i)->Str());
    // Only direct entries are listed, by name and in this order: the folder z appears, but not the
    // y inside it.
    EXPECT_EQ(listed, (std::vector<std::u16string> { u"b.docx", u"z" }));
    EXPECT_FALSE(manager.contentsOfDirectoryAtPath(Text(u"/Documents/b.docx")));

    // Removes the folder with everything below it, here y and the file in it. A second removal
    // finds nothing and fails.
    EXPECT_TRUE(manager.removeItemAtPath(Text(u"/Documents/z")));
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/z")));
    EXPECT_FALSE(manager.removeItemAtPath(Text(u"/Documents/z")));

    // Every operation refuses a path that leaves the root, at either end of
    // a move or a copy, and a link anywhere on it; nothing outside changes.
    std::string outside = m_root + "-outside";
    std::filesystem::create_directory(outside);
    std::ofstream(outside + "/secret") << "host bytes";
    std::filesystem::create_directory_symlink(outside, Host("/Documents/out"));
    std::filesystem::create_symlink(outside + "/secret", Host("/Documents/secret"));
    // This link stays inside the container and points to a valid file, and it must be refused all
    // the same.
    std::filesystem::create_symlink("b.docx", Host("/Documents/inside"));
    const char16_t* refused[] = { u"/Documents/../../x", u"../x", u"/Documents/out/secret", u"/Documents/secret",
        u"/Documents/inside", u"/Documents/out/new", u"/Documents/./b.docx", u"//Documents/b.docx", u"" };
    for (const char16_t* path : refused) {
        SCOPED_TRACE(std::filesystem::path(std::u16string(path)).string());
        Ref<String> p = Text(path);
        EXPECT_FALSE(manager.readSecureFile(p));
        EXPECT_FALSE(manager.writeSecureFile(p, span));
        // The other end of each copy and move is valid, so the refused path alone must make the
        // call fail. /Documents/f is the target used throughout, and the check after the loop
        // shows that no attempt created it.
        EXPECT_FALSE(manager.copyItemAtPath(p, Text(u"/Documents/f")));
        EXPECT_FALSE(manager.copyItemAtPath(Text(u"/Documents/b.docx"), p));
        EXPECT_FALSE(manager.moveItemAtPath(p, Text(u"/Documents/f")));
        // A move that failed late could already have taken its source away; b.docx is checked for
        // that after the loop.
        EXPECT_FALSE(manager.moveItemAtPath(Text(u"/Documents/b.docx"), p));
        EXPECT_FALSE(manager.contentsOfDirectoryAtPath(p));
        EXPECT_FALSE(manager.createDirectoryAtPath(p));
        // A link itself may be removed (never followed): those are kept here.
        if (std::u16string_view(path) != u"/Documents/secret" && std::u16string_view(path) != u"/Documents/inside") {
            EXPECT_FALSE(manager.removeItemAtPath(p));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/f")));
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/b.docx")));
    EXPECT_EQ(std::filesystem::directory_iterator(outside)->path().filename(), "secret");
    std::ifstream kept(outside + "/secret");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "host bytes");
    std::filesystem::remove_all(outside);
}

TEST(AppContainerRoot, RefusedRootsLeaveAManagerThatDoesNothing)
{
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so the old one has to be put back before this function
    // ends.
    auto old = SetContainerLogSink([&](const std::string& line) { lines.push_back(line); });
    char pattern[] = "/tmp/kelmo-app-root-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string base = pattern;
    std::filesystem::create_directory(base + "/shared");
    // Set explicitly because the umask decides what create_directory gives. Access for the group
    // is what makes this root refused.
    std::filesystem::permissions(
        base + "/shared", std::filesystem::perms::owner_all | std::filesystem::perms::group_all);
    std::filesystem::create_directory(base + "/real");
    // The folder itself is acceptable, as the end of the test shows, so the root named through the
    // link is refused for being a link.
    std::filesystem::permissions(base + "/real", std::filesystem::perms::owner_all);
    std::filesystem::create_directory_symlink(base + "/real", base + "/link");
    // No home folder known (nor a passwd entry): Resolve answers nothing.
    const std::string unresolved;
    for (const std::string& root : { base + "/shared", base + "/link", unresolved }) {
        SCOPED_TRACE(root);
        // Emptied for each root so that the count below is of this manager's lines alone.
        lines.clear();
        VeskFileManager manager(root);
        EXPECT_FALSE(manager.IsOpen());
        EXPECT_EQ(lines.size(), 1u); // one line saying why
        // A manager without a root still takes calls, and each answers with false or null, so
        // callers need no separate check for it.
        EXPECT_FALSE(manager.createDirectoryAtPath(Text(u"/Documents/x")));
        EXPECT_FALSE(manager.fileExistsAtPath(Text(u"/Documents")));
        EXPECT_FALSE(manager.setBoolSetting(true, Text(u"k")));
        EXPECT_FALSE(manager.getBoolSetting(Text(u"k")));
        EXPECT_FALSE(manager.readSecureFile(Text(u"/settings.xml")));
    }
    // The refused managers left nothing behind, neither a settings file nor a folder, including at
    // the far end of the link.
    EXPECT_TRUE(std::filesystem::is_empty(base + "/shared"));
    EXPECT_TRUE(std::filesystem::is_empty(base + "/real"));
    // The root the program already holds is borrowed as it is.
    std::unique_ptr<ContainerRoot> held = ContainerRoot::Open(base + "/real");
    ASSERT_TRUE(held);
    VeskFileManager borrowed(*held);
    EXPECT_TRUE(borrowed.IsOpen());
    EXPECT_EQ(borrowed.Root(), base + "/real");
    EXPECT_TRUE(borrowed.setBoolSetting(true, Text(u"k")));
    EXPECT_TRUE(borrowed.getBoolSetting(Text(u"k")));
    SetContainerLogSink(old);
    std::filesystem::remove_all(base);
}
