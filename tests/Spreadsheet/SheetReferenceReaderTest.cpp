// A1 references checked against the cases openpyxl decides
// (tests/readers/sheet_references_openpyxl.py writes them).

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "SpreadsheetTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelmo::sheetreferencereader {
namespace {

// Case lines are split at white space, so a name holding a space is written with "%20" and
// restored here: "My%20Sheet" becomes "My Sheet". Other percent sequences are left alone.
std::string Unescape(std::string text)
{
    // The search starts again at the front after each replacement. The space put in cannot form a
    // new "%20", so the loop ends.
    for (size_t at; (at = text.find("%20")) != std::string::npos;)
        text.replace(at, 3, " ");
    return text;
}

TEST(SheetReferenceReader, MatchesOpenpyxl)
{
    const char* path = std::getenv("KELMO_SHEET_REFERENCE_CASES");
    // An unset variable and an empty one both skip the test, while a path that is set but cannot
    // be opened fails it below.
    if (!path || !*path)
        GTEST_SKIP() << "KELMO_SHEET_REFERENCE_CASES not set (run tests/readers/sheet_references_openpyxl.py)";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, text;
        // Blank lines and lines with a single word are passed over and not counted.
        if (!(words >> kind >> text))
            continue;
        SCOPED_TRACE(line);
        ++checked;
        // "col INDEX LETTERS" is checked both ways, so number to letters and letters to number
        // must agree with the file and with each other.
        if (kind == "col") {
            std::string letters;
            words >> letters;
            const int32_t index = std::stoi(text);
            EXPECT_EQ(SpreadsheetBaseHelper::GetColumnString(index)->UTF8(), letters);
            EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(String::CreateFromLatin1(letters).get()), index);
        } else if (kind == "index") {
            int32_t index = -1;
            words >> index;
            EXPECT_EQ(SpreadsheetBaseHelper::GetColIndex(String::CreateFromLatin1(text).get()), index);
        } else if (kind == "range") {
            int32_t c1, r1, c2, r2;
            std::string shape;
            words >> c1 >> r1 >> c2 >> r2 >> shape;
            RefPtr<SpreadsheetReference> reference
                = SpreadsheetReference::ParseReference(false, String::CreateFromLatin1(text).get());
            // An assertion leaves the whole test, so a range that does not parse also ends the
            // checking of later lines. The expectations after it only record a failure and go on.
            ASSERT_TRUE(reference);
            EXPECT_EQ(reference->GetColMin(), c1);
            EXPECT_EQ(reference->GetRowMin(), r1);
            EXPECT_EQ(reference->GetColMax(), c2);
            EXPECT_EQ(reference->GetRowMax(), r2);
            if (shape == "rows")
                EXPECT_TRUE(reference->IsRows());
            else if (shape == "columns")
                EXPECT_TRUE(reference->IsColumns());
            else if (shape == "cell")
                EXPECT_TRUE(reference->IsCell());
            else
                EXPECT_TRUE(reference->IsRange());
        } else if (kind == "reject" || kind == "ours-reject") {
            // Both reject kinds ask the same thing: the parser must answer null.
            EXPECT_FALSE(SpreadsheetReference::ParseReference(false, String::CreateFromLatin1(text).get()));
        } else if (kind == "quote") {
            std::string quoted;
            words >> quoted;
            // The plain name and its quoted form can both hold spaces, so both are unescaped. A
            // "quote" line may only list names that need quoting, because that is expected too.
            RefPtr<String> name = String::CreateFromUTF8(Unescape(text));
            ASSERT_TRUE(name);
            EXPECT_TRUE(SpreadsheetBaseHelper::SheetNameNeedsEncoding(name.get()));
            EXPECT_EQ(SpreadsheetBaseHelper::EncodeSheetName(name.get())->UTF8(), Unescape(quoted));
        } else {
            ADD_FAILURE() << "unknown case kind";
        }
    }
    // Without a floor on the count, an empty or cut-off case file would pass with little or
    // nothing checked.
    EXPECT_GT(checked, 16384);
    std::printf("checked %d reference cases\n", checked);
}

// Lines "KIND FIRST COUNT REF RESULT" written by
// tests/interop/sheet_references_libreoffice.sh from LibreOffice's rewrite
// of the same references after the same edit.
TEST(SheetReferenceUpdates, MatchesLibreOffice)
{
    const char* path = std::getenv("KELMO_SHEET_REFERENCE_UPDATES");
    if (!path || !*path)
        GTEST_SKIP() << "KELMO_SHEET_REFERENCE_UPDATES not set (run tests/interop/sheet_references_libreoffice.sh)";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int32_t kind = -1, first = -1, count = -1;
        std::string text, expected;
        // All five fields must be read; a line that lacks one is skipped and not counted.
        if (!(words >> kind >> first >> count >> text >> expected))
            continue;
        SCOPED_TRACE(line);
        RefPtr<SpreadsheetReference> reference
            = SpreadsheetReference::ParseReference(false, String::CreateFromLatin1(text).get());
        ASSERT_TRUE(reference);
        // Update changes the reference in place. Each line parses a new one, so no edit carries
        // over to the next case.
        reference->Update(kind, first, count);
        EXPECT_EQ(reference->RenderText()->UTF8(), expected);
        ++checked;
    }
    EXPECT_GT(checked, 0);
    std::printf("checked %d reference updates\n", checked);
}

} // namespace
} // namespace kelmo::sheetreferencereader
