/*
 * Checks three rules for files that arrive from outside: turning a file URL into a host path,
 * deciding whether a received copy may be deleted, and judging names for new entries. Two tests
 * are tables of plain strings; the deletion test builds a real directory tree, because the answer
 * depends on what exists there and where links lead. The tables set accepted values beside close
 * neighbours that are refused, so they mark where a rule's edge lies.
 */
#include "App/Classes/UI/Shell/OpenURLRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

TEST(OpenURLRules, FileURLsGiveTheirPathAndEverythingElseIsRefused)
{
    // Escaped dots count as dots, so %2e%2e is refused just like a plain "..". A line feed may be
    // decoded into the name, but a zero byte may not, and a cut-off or non-hexadecimal escape
    // refuses the whole URL.
    const std::pair<const char*, const char*> cases[] = {
        { "file:///r/Inbox/Report.docx", "/r/Inbox/Report.docx" },
        { "file://localhost/r/a%20b.docx", "/r/a b.docx" },
        { "file:///r/%C3%A9t%C3%A9.xlsx", "/r/\xC3\xA9t\xC3\xA9.xlsx" },
        { "file:///r/a%0Ab.txt", "/r/a\nb.txt" },
        { "", nullptr },
        { "https://example.invalid/a.docx", nullptr },
        { "mailto:a@b.invalid", nullptr },
        { "file://", nullptr },
        { "file://otherhost/a.docx", nullptr },
        { "file:///r/a.docx?x=1", nullptr },
        { "file:///r/a.docx#top", nullptr },
        { "file:///r/Inbox%2F..%2F..%2Fsecret", nullptr },
        { "file:///r/Inbox/%2e%2e/settings.xml", nullptr },
        { "file:///r/Inbox/../settings.xml", nullptr },
        { "file:///r/./a", nullptr },
        { "file:///r/a%00.docx", nullptr },
        { "file:///r/a%4", nullptr },
        { "file:///r/a%zz", nullptr },
    };
    for (auto [url, expected] : cases) {
        std::string error;
        std::optional<std::string> path = OpenURLRules::HostPathFromFileURL(url, &error);
        if (expected) {
            ASSERT_TRUE(path) << url << ": " << error;
            EXPECT_EQ(*path, expected) << url;
        } else {
            EXPECT_FALSE(path) << url << " gave " << path.value_or("");
            EXPECT_FALSE(error.empty()) << url;
        }
    }
}

TEST(OpenURLRules, OnlyTheContainersOwnReceivedCopiesMayBeDeleted)
{
    char pattern[] = "/tmp/kelmo-openurl-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string scratch = pattern, root = scratch + "/root";
    // Only "/outside" has a lower-case o after the slash, so it alone is made beside the root
    // instead of in it.
    for (const char* folder : { "/Inbox", "/tmp", "/Documents", "/outside" })
        fs::create_directories((folder[1] == 'o' ? scratch : root) + folder);
    for (const char* file :
        { "/root/Inbox/a.docx", "/root/tmp/b.docx", "/root/Documents/c.docx", "/outside/d.docx", "/root/settings.xml" })
        std::ofstream(scratch + file) << "x";
    // The link's path begins with the Inbox, but the file behind it lies outside, so a comparison
    // of path prefixes alone would allow the deletion.
    fs::create_directory_symlink(scratch + "/outside", root + "/Inbox/link");
    fs::create_directory(root + "/Inbox/sub");
    std::ofstream(root + "/Inbox/sub/e.docx") << "x";

    const std::pair<std::string, bool> cases[] = {
        { root + "/Inbox/a.docx", true },
        { root + "/tmp/b.docx", true },
        { root + "/Inbox/sub/e.docx", true },
        { root + "/Documents/c.docx", false },
        { root + "/settings.xml", false },
        { scratch + "/outside/d.docx", false },
        { root + "/Inbox/link/d.docx", false },
        { root + "/Inbox/../Documents/c.docx", false },
        { root + "/Inbox//a.docx", false },
        { root + "/Inbox/missing.docx", false },
        { root + "/Inbox/sub", false },
        { root + "/Inbox", false },
        { "Inbox/a.docx", false },
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(OpenURLRules::MayDeleteReceivedFile(path, root), expected) << path;
    EXPECT_TRUE(OpenURLRules::MayDeleteReceivedFile(root + "/Inbox/a.docx", root + "/"));
    fs::remove_all(scratch);
}

TEST(OpenURLRules, UnsafeStemsBecomeUntitledAndBadNewNamesAreRefused)
{
    // The limit is 255 bytes with the extension: 250 letters plus ".docx" make exactly 255 and are
    // kept, 251 make 256 and are replaced.
    const std::pair<std::string, bool> stems[] = {
        { "Report", true },
        { "Q3 \xC3\xA9t\xC3\xA9", true },
        { std::string(250, 'a'), true },
        { std::string(251, 'a'), false },
        { "", false },
        { ".", false },
        { "..", false },
        { ".hidden", false },
        { "a\nb", false },
        { "a\x7F", false },
        { "a\xFF", false },
        { "\xC0\xAF", false },
        { "a/b", false },
    };
    for (const auto& [stem, kept] : stems)
        EXPECT_EQ(OpenURLRules::SafeEntryName(stem, "docx", "Untitled"), kept ? stem : "Untitled") << stem;
    EXPECT_EQ(OpenURLRules::SafeEntryName(std::string(255, 'a'), "", "Untitled"), std::string(255, 'a'));

    // The explicit length 3 keeps the zero byte inside the view; without it the view would end
    // after the first letter and test an ordinary name.
    for (std::string_view bad : { std::string_view(), std::string_view("."), std::string_view(".."),
             std::string_view("a/b"), std::string_view("/"), std::string_view("a\0b", 3) })
        EXPECT_FALSE(OpenURLRules::IsAcceptableNewName(bad)) << bad;
    for (std::string_view good : { "b", "...", "a.b", ".budget", "Plan 2" })
        EXPECT_TRUE(OpenURLRules::IsAcceptableNewName(good)) << good;
}

} // namespace
