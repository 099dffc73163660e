// A sheet's print settings as the XLSX reader keeps them on the worksheet:
// margins, paper, orientation, scale or fit, page order, header and footer
// and manual breaks; numbers past their ranges held to them.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Puts sheetPr ahead of an empty sheetData and after behind it in a one-sheet workbook made in
// memory, reads that through the package into a workbook, and returns the settings by value, so
// they outlive the workbook released on return. The checks are EXPECT because gtest's ASSERT
// returns no value and can't be used in a function that must give one; the null tests carry a
// failed read on to a default setup.
SheetPageSetup SetupOf(const std::string& sheetPr, const std::string& after)
{
    Ref<XLSXDocument> package
        = ReadPackage(*MakeZip(MakeWorkbookEntries({ { "S", sheetPr + "<sheetData/>" + after } })));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    EXPECT_TRUE(workbook);
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    EXPECT_TRUE(sheet);
    return sheet ? sheet->GetPageSetup() : SheetPageSetup();
}

TEST(XLSXPageSetup, SettingsAreKeptOnTheWorksheet)
{
    const SheetPageSetup setup = SetupOf(R"(<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)",
        R"(<pageMargins left="0.25" right="0.5" top="1" bottom="1.25" header="0.1" footer="0.2"/>)"
        R"(<pageSetup paperSize="9" scale="55" fitToWidth="2" fitToHeight="0" orientation="landscape")"
        R"( pageOrder="overThenDown"/>)"
        R"(<headerFooter><oddHeader>&amp;LLeft&amp;CPage &amp;P of &amp;N</oddHeader>)"
        R"(<oddFooter>&amp;F</oddFooter></headerFooter>)"
        R"(<rowBreaks count="3" manualBreakCount="3"><brk id="40" max="16383" man="1"/>)"
        R"(<brk id="20" max="16383" man="1"/><brk id="20" max="16383" man="1"/></rowBreaks>)"
        R"(<colBreaks count="1"><brk id="5" max="1048575" man="1"/></colBreaks>)");
    EXPECT_TRUE(setup.given);
    EXPECT_DOUBLE_EQ(setup.left, 0.25);
    EXPECT_DOUBLE_EQ(setup.right, 0.5);
    EXPECT_DOUBLE_EQ(setup.top, 1);
    EXPECT_DOUBLE_EQ(setup.bottom, 1.25);
    EXPECT_DOUBLE_EQ(setup.header, 0.1);
    EXPECT_DOUBLE_EQ(setup.footer, 0.2);
    EXPECT_EQ(setup.paperSize, 9);
    EXPECT_EQ(setup.scale, 55);
    EXPECT_TRUE(setup.fitToPage);
    // The scale of 55 is kept although fitting is on, and a height of 0 stays 0.
    EXPECT_EQ(setup.fitWidth, 2);
    EXPECT_EQ(setup.fitHeight, 0);
    EXPECT_TRUE(setup.landscape);
    EXPECT_TRUE(setup.overThenDown);
    // The XML escapes are undone, but the header's own codes such as &L and &P stay in the text
    // unexpanded.
    EXPECT_EQ(setup.headerText, u"&LLeft&CPage &P of &N");
    EXPECT_EQ(setup.footerText, u"&F");
    // Sorted, once each.
    EXPECT_EQ(setup.rowBreaks, (std::vector<int32_t> { 20, 40 }));
    EXPECT_EQ(setup.colBreaks, (std::vector<int32_t> { 5 }));
}

TEST(XLSXPageSetup, MissingAndHostileSettings)
{
    const SheetPageSetup none = SetupOf("", "");
    EXPECT_FALSE(none.given);
    EXPECT_EQ(none.scale, 100);
    EXPECT_FALSE(none.fitToPage);
    EXPECT_TRUE(none.rowBreaks.empty());
    // Scales and margins past their ranges, breaks past the sheet or not
    // numbers.
    const SheetPageSetup odd = SetupOf("",
        R"(<pageMargins left="-3" right="1e300" top="nan" bottom="x" header="0" footer="0"/>)"
        R"(<pageSetup scale="0" paperSize="100000" fitToWidth="-1"/>)"
        R"(<rowBreaks><brk id="0"/><brk id="-4"/><brk id="99999999"/><brk id="x"/><brk id="7"/></rowBreaks>)");
    // A margin that is a number is held to its range, -3 to 0 and 1e300 to 20, while nan and x
    // count as no number and give 0.75.
    EXPECT_DOUBLE_EQ(odd.left, 0);
    EXPECT_DOUBLE_EQ(odd.right, 20);
    EXPECT_DOUBLE_EQ(odd.top, 0.75);
    EXPECT_DOUBLE_EQ(odd.bottom, 0.75);
    EXPECT_EQ(odd.scale, 10);
    EXPECT_EQ(odd.paperSize, 118);
    EXPECT_EQ(odd.fitWidth, 0);
    // Breaks are dropped, not held to a limit as the numbers above are: 0, -4, 99999999 and x go,
    // and 7 is left.
    EXPECT_EQ(odd.rowBreaks, (std::vector<int32_t> { 7 }));
    const SheetPageSetup huge = SetupOf("", R"(<pageSetup scale="1000000"/>)");
    // The upper limit; the lower one showed above, where 0 became 10.
    EXPECT_EQ(huge.scale, 400);
}

TEST(XLSXPageSetup, PrintedHeadings)
{
    struct Case {
        const char* options;
        bool headings;
    };
    // Both "1" and "true" count, gridLines alone turns no headings on, and a missing element means
    // false. Entries name Case because a braced list in a range-for must deduce one type.
    for (const Case& c : {
             Case { R"(<printOptions headings="1" gridLines="1"/>)", true },
             Case { R"(<printOptions headings="true"/>)", true },
             Case { R"(<printOptions headings="0"/>)", false },
             Case { R"(<printOptions gridLines="1"/>)", false },
             Case { "", false },
         }) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(SetupOf("", c.options).headings, c.headings);
    }
}

} // namespace
} // namespace kelmo
