// Conditional formats of XLSX worksheet parts: rule readings, the order and
// look-up by priority, the records handed to the model (data bars with and
// without their extended half), the format kinds a rule sets, hostile rule
// lists, and the model's results over an opened and edited workbook.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/CellCFInfo.h"
#include "Engine/XLSX/XLSXCondFormat.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Both namespace strings are spliced into the test XML by the helpers below. X14 and Link declare
// the x14 prefix on their ext element, while X14Format declares xm but uses x14 undeclared, so its
// text has to sit inside X14 for the sheet to parse.
constexpr const char* kX14Ns = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr const char* kXmNs = "http://schemas.microsoft.com/office/excel/2006/main";

// dxf 0: a red fill; 1: bold, a text colour and a top border (empty
// element); 2: a number format only.
constexpr const char* kCFStyles
    = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
      R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellXfs>)"
      R"(<dxfs count="3"><dxf><fill><patternFill><bgColor rgb="FFFF0000"/></patternFill></fill></dxf>)"
      R"(<dxf><font><b/><color rgb="FF0000FF"/></font><border><top/></border></dxf>)"
      R"(<dxf><numFmt numFmtId="170" formatCode="0.0"/></dxf></dxfs></styleSheet>)";

// Builds a one-sheet workbook named "S" around the given worksheet body and adds a stylesheet to
// it. A part in the package needs three things to be found: its content type, a relationship from
// the workbook, and the part itself, so two existing entries are patched and one is added.
Entries CFBook(const std::string& body, const std::string& sheetAttributes = "")
{
    // The sheet name matters to the formula-edit test, which passes "S" as the name of the sheet
    // whose rows move.
    Entries entries = MakeWorkbookEntries({ { "S", body } });
    // The binding is by reference, so the inserts change the entries in place. The new
    // declarations go just before the closing tag of their part, and the closing tag must be
    // there: std::string::insert throws when handed npos.
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
        // Relationship ids must be unique within their part, so rId200 must not be used by the
        // workbook's other relationships. The target is relative to the xl folder, which is why it
        // reads styles.xml here and xl/styles.xml as an entry name.
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.find("</Relationships>"),
                std::string("<Relationship Id=\"rId200\" Type=\"") + kRel + "/styles\" Target=\"styles.xml\"/>");
        // "<worksheet " is 11 characters long, so the attributes land right after the space that
        // follows the element name; the blank added behind them parts them from the next
        // attribute.
        if (name == "xl/worksheets/sheet1.xml" && !sheetAttributes.empty())
            text.insert(text.find("<worksheet ") + 11, sheetAttributes + " ");
    }
    // Appended after the loop because push_back during the range-for could invalidate its
    // iterators. Tests that need other styles look this entry up by name and replace its text,
    // keeping the relationship and content type.
    entries.push_back({ "xl/styles.xml", kCFStyles });
    return entries;
}

// The sheet is a plain pointer reached through the package, so the package reference travels with
// it. Keep the whole struct alive as long as the sheet is used.
struct OpenSheet {
    Ref<XLSXDocument> package;
    XLSXSheet* sheet;
};

// Goes through the real path: XML to zip entries, zip to package, package to sheet part. The
// worksheet document is set up here, before any test asks for rules.
OpenSheet OpenCF(const std::string& body)
{
    Ref<Data> zip = MakeZip(CFBook(body));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    // EXPECT is used since the ASSERT macros cannot stand in a function that returns a value. A
    // null sheet stops the condition before the call on it.
    EXPECT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
    return { package, sheet };
}

// The range and rules are pasted in unchanged, so callers must pass text already escaped for XML;
// this also lets them pass an empty or malformed range on purpose. One format may hold several
// cfRule elements.
std::string Format(const std::string& sqref, const std::string& rules)
{
    return "<conditionalFormatting sqref=\"" + sqref + "\">" + rules + "</conditionalFormatting>";
}

// The worksheet extension holding x14 formats.
std::string X14(const std::string& formats)
{
    // The reader recognises the extension by its uri. Use this once per body, with all x14 formats
    // joined in the argument: just the first extLst below the worksheet root is looked at, as the
    // hostile-list test shows.
    return std::string("<extLst><ext uri=\"{78C0D931-6437-407d-A8EE-F0AAD7539E65}\" xmlns:x14=\"") + kX14Ns
        + "\"><x14:conditionalFormattings>" + formats + "</x14:conditionalFormattings></ext></extLst>";
}

// In the x14 form the range is a child element placed after the rules, not an attribute as in
// Format.
std::string X14Format(const std::string& sqref, const std::string& rules)
{
    return std::string("<x14:conditionalFormatting xmlns:xm=\"") + kXmNs + "\">" + rules + "<xm:sqref>" + sqref
        + "</xm:sqref></x14:conditionalFormatting>";
}

// A base rule's link to its extended half.
std::string Link(const std::string& id)
{
    // This goes inside a cfRule, behind its dataBar. The id text must equal the id attribute of an
    // x14:cfRule for the two halves to be joined; the tests use short ids such as {L1}, as the
    // match is on the text.
    return std::string("<extLst><ext uri=\"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}\" xmlns:x14=\"") + kX14Ns
        + "\"><x14:id>" + id + "</x14:id></ext></extLst>";
}

// Gives the first rule of the first format, or null when there is none, so callers assert the
// result before using it. The pointer is borrowed from the sheet's list and must not outlive the
// sheet.
XLSXCFRule* OnlyRule(XLSXSheet& sheet)
{
    const auto& formats = sheet.GetCondFormats();
    EXPECT_EQ(formats.size(), 1u);
    return formats.empty() || formats[0]->GetCFRules().empty() ? nullptr : formats[0]->GetCFRules()[0].get();
}

// Each case is read from a workbook of its own, so a rule list of one entry suffices and no case
// can influence the next. The calls go to the rule itself, before any record for the model is
// made.
TEST(XLSXConditionalFormat, RuleAttributesAndTheirDefaults)
{
    // An absent number shows as a marker: -1 for the priority and UINT32_MAX for the format index
    // and the rank. Type and operator are the reader's codes, 0 meaning that the word was missing
    // or not recognised.
    struct Case {
        const char* rule;
        int32_t priority;
        uint32_t dxfId;
        int32_t type;
        int32_t op;
        bool aboveAverage;
        bool stopIfTrue;
        uint32_t rank;
    };
    // The words are matched with their case: "cellIs" gives type 3 and "CellIs" gives 0, and
    // "Equal" likewise leaves the operator 0. A priority of -4 is kept as written, while "x" falls
    // back to -1, and a dxfId of -1 reads as UINT32_MAX, the same as no index.
    const Case cases[] = {
        { R"(<cfRule type="cellIs"/>)", -1, UINT32_MAX, 3, 0, true, false, UINT32_MAX },
        { R"(<cfRule type="top10" priority="7" dxfId="2" rank="5"/>)", 7, 2, 17, 0, true, false, 5 },
        { R"(<cfRule type="aboveAverage" priority="-4" aboveAverage="0"/>)", -4, UINT32_MAX, 1, 0, false, false,
            UINT32_MAX },
        // The false words, and anything else counting as true.
        { R"(<cfRule type="expression" aboveAverage="no" stopIfTrue="yes"/>)", -1, UINT32_MAX, 11, 0, false, true,
            UINT32_MAX },
        { R"(<cfRule type="expression" aboveAverage="off" stopIfTrue="f"/>)", -1, UINT32_MAX, 11, 0, false, false,
            UINT32_MAX },
        { R"(<cfRule type="cellIs" operator="notEqual" priority="x"/>)", -1, UINT32_MAX, 3, 12, true, false,
            UINT32_MAX },
        { R"(<cfRule type="CellIs" operator="Equal" dxfId="-1"/>)", -1, UINT32_MAX, 0, 0, true, false, UINT32_MAX },
        { R"(<cfRule type="uniqueValues" priority="2147483647"/>)", 2147483647, UINT32_MAX, 18, 0, true, false,
            UINT32_MAX },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        OpenSheet open = OpenCF(Format("A1", c.rule));
        XLSXCFRule* rule = OnlyRule(*open.sheet);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->GetPriority(), c.priority);
        EXPECT_EQ(rule->GetDxfId(), c.dxfId);
        EXPECT_EQ(rule->GetRuleType(), c.type);
        EXPECT_EQ(rule->GetOperator(), c.op);
        EXPECT_EQ(rule->GetAboveAverage(), c.aboveAverage);
        EXPECT_EQ(rule->GetStopIfTrue(), c.stopIfTrue);
        EXPECT_EQ(rule->GetRank(), c.rank);
        // A freshly read rule has no pending update; the count rises when a cell value is written,
        // as the opened-workbook test shows.
        EXPECT_EQ(rule->GetuiUpdateCount(), 0u);
    }
}

// Follows the icon set name twice, once on the parsed rule and once in the record for the model,
// so that a fallback applied in just one of the two places would be noticed.
TEST(XLSXConditionalFormat, IconSetCodes)
{
    struct Case {
        const char* attribute;
        int32_t code;
    };
    // Code 4 is the fallback for a missing name, a wrong case ("3stars") and an unknown name
    // alike. "NoIcons" is a real name with code 0, so 0 must not be taken to mean unrecognised.
    const Case cases[] = { { "", 4 }, { R"( iconSet="NoIcons")", 0 }, { R"( iconSet="3Arrows")", 1 },
        { R"( iconSet="5Boxes")", 20 }, { R"( iconSet="3stars")", 4 }, { R"( iconSet="9Bogus")", 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        OpenSheet open = OpenCF(Format("A1:A3",
            std::string(R"(<cfRule type="iconSet" priority="1"><iconSet)") + c.attribute
                + R"(><cfvo type="percent" val="0"/><cfvo type="percent" val="33"/><cfvo type="percent" val="67"/>)"
                  "</iconSet></cfRule>"));
        XLSXCFRule* rule = OnlyRule(*open.sheet);
        ASSERT_TRUE(rule && rule->GetIconSet());
        EXPECT_EQ(rule->GetIconSet()->GetIconSet(), c.code);
        RefPtr<Object> record;
        // The range, type and pivot outputs may be null when not wanted. The rule has no dxfId and
        // still yields a record, unlike the top-10 rule in RecordsByRuleKind, as icons do not come
        // from a differential format.
        ASSERT_TRUE(open.sheet->GetCellCFRuleInfo(1, nullptr, nullptr, &record, nullptr));
        // The record arrives as a plain Object, and static_cast checks nothing at run time. The
        // class has to be picked from the kind of rule asked for.
        auto* info = static_cast<CellIconInfo*>(record.get());
        EXPECT_EQ(info->GetIconSetType(), c.code);
        // The record carries the thresholds as given. "5Boxes" also has three here, so the count
        // comes from the cfvo elements and not from the name of the set.
        EXPECT_EQ(info->GetCFValueObjects().size(), 3u);
    }
}

// Walks one sheet from the sorted rule list over the look-up by cell to the look-up by priority.
// The arguments of the cell look-up are column, row, mask of rule types, format kind and lowest
// priority accepted, followed by two optional outputs; a mask of -1 and a kind of 0 filter
// nothing.
TEST(XLSXConditionalFormat, OrderAndLookupByPriority)
{
    OpenSheet empty = OpenCF("<sheetData/>");
    EXPECT_TRUE(empty.sheet->GetAllCFRuleReferences().empty());
    // A sheet without rules answers false, and both outputs may be null.
    EXPECT_FALSE(empty.sheet->GetCellCFRulePriority(0, 0, -1, 0, 0, nullptr, nullptr));

    // Priorities 3, none, 1, 3 again, and an x14 rule of its own (2) and one
    // that only extends a base rule (no priority).
    const std::string body
        = Format("A1:B2", R"(<cfRule type="expression" priority="3" dxfId="0"><formula>1</formula></cfRule>)")
        + Format("A1", R"(<cfRule type="expression" dxfId="0"><formula>1</formula></cfRule>)")
        + Format("B2 D4",
            R"(<cfRule type="cellIs" priority="1" operator="greaterThan" dxfId="1"><formula>0</formula></cfRule>)")
        + Format("C3", R"(<cfRule type="expression" priority="3" dxfId="0"><formula>1</formula></cfRule>)")
        + X14(X14Format("E5",
                  R"(<x14:cfRule type="iconSet" priority="2" id="{A}"><x14:iconSet iconSet="3Stars"/></x14:cfRule>)")
            + X14Format("F6", R"(<x14:cfRule type="dataBar" id="{B}"><x14:dataBar/></x14:cfRule>)"));
    OpenSheet open = OpenCF(body);
    XLSXSheet& sheet = *open.sheet;
    const auto& rules = sheet.GetOrderedCFRules();
    std::vector<int32_t> priorities;
    for (const auto& rule : rules)
        priorities.push_back(rule->GetPriority());
    // Five entries come from six rules: the four base rules and the x14 rule on E5, sorted in
    // among them by its priority. The x14 rule on F6 is left out, and a rule without a priority
    // sorts first because its priority reads as -1.
    EXPECT_EQ(priorities, (std::vector<int32_t> { -1, 1, 2, 3, 3 }));
    // Ranges rule by rule: A1, B2 D4, E5, then the two of priority 3.
    std::vector<std::string> references;
    for (const auto& reference : sheet.GetAllCFRuleReferences())
        references.push_back(reference->RenderText()->UTF8());
    // Five rules give six references, since "B2 D4" is split into two. The count is asserted first
    // because the slices at begin() + 4 below would run past the end of a shorter list.
    ASSERT_EQ(references.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(references.begin(), references.begin() + 4),
        (std::vector<std::string> { "A1", "B2", "D4", "E5" }));
    // Two rules share priority 3 and their mutual order is not fixed, so the last two references
    // are compared as a multiset.
    EXPECT_EQ((std::multiset<std::string>(references.begin() + 4, references.end())),
        (std::multiset<std::string> { "A1:B2", "C3" }));

    // The model asks from 0 or 1 on: the rule without a priority is never
    // found, though it covers A1.
    int32_t priority = 0;
    // Starts at 9 so that the 0 expected below proves the look-up wrote it.
    uint32_t count = 9;
    // A1 lies in the rule without a priority (-1) and in A1:B2 with priority 3. Starting from 0
    // passes over the -1 and finds 3.
    ASSERT_TRUE(sheet.GetCellCFRulePriority(0, 0, -1, 0, 0, &priority, &count));
    EXPECT_EQ(priority, 3);
    EXPECT_EQ(count, 0u);
    // B2: priority 1 first, then 3 from 2 on; nothing past 3.
    ASSERT_TRUE(sheet.GetCellCFRulePriority(1, 1, -1, 0, 1, &priority, nullptr));
    EXPECT_EQ(priority, 1);
    ASSERT_TRUE(sheet.GetCellCFRulePriority(1, 1, -1, 0, 2, &priority, nullptr));
    EXPECT_EQ(priority, 3);
    EXPECT_FALSE(sheet.GetCellCFRulePriority(1, 1, -1, 0, 4, &priority, nullptr));
    // The mask and the format kind filter: the cellIs rule sets bold, not a
    // fill; the icon set is found only with its own bit.
    EXPECT_TRUE(sheet.GetCellCFRulePriority(3, 3, kCFCellIs, kCFFormatBold, 0, &priority, nullptr));
    EXPECT_FALSE(sheet.GetCellCFRulePriority(3, 3, kCFCellIs, kCFFormatBackgroundColor, 0, &priority, nullptr));
    // The inverted mask lets every rule type through but icon sets, and nothing else covers E5, so
    // the look-up fails until the icon set bit is given.
    EXPECT_FALSE(sheet.GetCellCFRulePriority(4, 4, ~kCFIconSet, 0, 0, &priority, nullptr));
    ASSERT_TRUE(sheet.GetCellCFRulePriority(4, 4, kCFIconSet, 0, 0, &priority, nullptr));
    EXPECT_EQ(priority, 2);
    // An x14 rule that only extends is not reachable at its range.
    EXPECT_FALSE(sheet.GetCellCFRulePriority(5, 5, -1, 0, 0, &priority, nullptr));

    // A look-up by priority 3 takes one of the two, whichever sorted first,
    // and the reset reaches the same one.
    std::vector<Ref<SpreadsheetReference>> ranges;
    int32_t type = 0;
    RefPtr<Object> record;
    // Starts true so that the false expected below shows the flag was written.
    bool pivot = true;
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(3, &ranges, &type, &record, &pivot));
    EXPECT_EQ(type, kCFExpression);
    EXPECT_FALSE(pivot);
    // One range proves that a single rule was taken: A1:B2 and C3 belong to different rules of the
    // same priority and are not merged.
    ASSERT_EQ(ranges.size(), 1u);
    XLSXCFRule* first = nullptr;
    // Repeats the choice the look-up makes, the first rule of that priority in the sorted list, to
    // know which of the two the reset must reach.
    for (const auto& rule : rules) {
        if (rule->GetPriority() == 3) {
            first = rule.get();
            break;
        }
    }
    // Raises the count by hand to the value a cell edit leaves, so that the reset has something to
    // clear. The reset is given a priority, not a rule.
    first->SetuiUpdateCount(2);
    sheet.ResetCFRuleUpdateCount(3);
    EXPECT_EQ(first->GetuiUpdateCount(), 0u);
    EXPECT_FALSE(sheet.GetCellCFRuleInfo(99, &ranges, &type, &record, &pivot));
}

// The four rules lie on the same cell with priorities 1 to 4, so their index in the sorted list is
// the priority less one, and rules[0] to rules[3] match the four columns of the case table in
// order.
TEST(XLSXConditionalFormat, FormatKindsOfTheDifferentialFormat)
{
    // dxf 1 has bold, a text colour and an empty top border; dxf 2 only a
    // number format; dxf 7 does not exist.
    OpenSheet open = OpenCF(
        Format("A1", R"(<cfRule type="expression" priority="1" dxfId="1"><formula>1</formula></cfRule>)")
        + Format("A1", R"(<cfRule type="expression" priority="2" dxfId="2"><formula>1</formula></cfRule>)")
        + Format("A1",
            R"(<cfRule type="colorScale" priority="3"><colorScale><cfvo type="min"/><cfvo type="max"/><color rgb="FF000000"/><color rgb="FFFFFFFF"/></colorScale></cfRule>)")
        + Format("A1", R"(<cfRule type="expression" priority="4" dxfId="7"><formula>1</formula></cfRule>)"));
    XLSXSheet& sheet = *open.sheet;
    const auto& rules = sheet.GetOrderedCFRules();
    ASSERT_EQ(rules.size(), 4u);
    struct Case {
        uint32_t kind;
        bool bold, numberFormat, colorScale, missing;
    };
    // Mere presence decides: the empty top element counts as a top border. A colour scale has no
    // dxf and answers for the background colour alone, not for the gradient kind. An index beyond
    // the three formats of the stylesheet sets nothing.
    const Case cases[] = {
        { kCFFormatBackgroundColor, false, false, true, false },
        { kCFFormatGradient, false, false, false, false },
        { kCFFormatTextColor, true, false, false, false },
        { kCFFormatTopBorder, true, false, false, false },
        { kCFFormatBottomBorder, false, false, false, false },
        { kCFFormatBold, true, false, false, false },
        { kCFFormatItalic, false, false, false, false },
        { kCFFormatUnderline, false, false, false, false },
        { kCFFormatNumberFormat, false, true, false, false },
        { kCFFormatDataBar, false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(sheet.DoesFormatTypeApply(rules[0].get(), c.kind), c.bold);
        EXPECT_EQ(sheet.DoesFormatTypeApply(rules[1].get(), c.kind), c.numberFormat);
        EXPECT_EQ(sheet.DoesFormatTypeApply(rules[2].get(), c.kind), c.colorScale);
        EXPECT_EQ(sheet.DoesFormatTypeApply(rules[3].get(), c.kind), c.missing);
    }
    // A record that needs its differential format: none for index 7.
    std::vector<Ref<SpreadsheetReference>> ranges;
    int32_t type = 0;
    RefPtr<Object> record;
    // The ranges are filled even though the call returns false, so a caller must go by the return
    // value and not by whether the ranges arrived. The record stays null.
    EXPECT_FALSE(sheet.GetCellCFRuleInfo(4, &ranges, &type, &record, nullptr));
    EXPECT_EQ(ranges.size(), 1u);
    EXPECT_FALSE(record);
}

// Each rule has its own priority, which serves as its key here. The same three outputs are reused
// from call to call, so a value checked after a call was either written by it or left over from
// the one before.
TEST(XLSXConditionalFormat, RecordsByRuleKind)
{
    OpenSheet open = OpenCF(Format("A1:A9", R"(<cfRule type="top10" priority="1" rank="3" bottom="1"/>)")
        + Format("A1:A9",
            R"(<cfRule type="containsText" priority="2" dxfId="0" text="a&amp;b"><formula>NOT(ISERROR(SEARCH("a&amp;b",A1)))</formula></cfRule>)")
        + Format("A1:A9",
            R"(<cfRule type="timePeriod" priority="3" dxfId="0" timePeriod="lastMonth"><formula>1</formula></cfRule>)")
        + Format("A1:A9",
            R"(<cfRule type="cellIs" priority="4" dxfId="0" operator="between"><formula>1</formula><formula>5</formula></cfRule>)")
        + Format("A1:A9", R"(<cfRule type="duplicateValues" priority="5" dxfId="0"/>)")
        + Format("A1:A9", R"(<cfRule type="top10" priority="6" dxfId="0" rank="2" percent="1"/>)")
        + Format("A1:A9", R"(<cfRule priority="7" dxfId="0"/>)"));
    XLSXSheet& sheet = *open.sheet;
    std::vector<Ref<SpreadsheetReference>> ranges;
    int32_t type = 0;
    RefPtr<Object> record;
    bool pivot = true;
    // A top-10 rule without a differential format: no record, but the
    // ranges, type and pivot flag are written.
    EXPECT_FALSE(sheet.GetCellCFRuleInfo(1, &ranges, &type, &record, &pivot));
    EXPECT_EQ(type, kCFTop10);
    EXPECT_EQ(ranges.size(), 1u);
    EXPECT_FALSE(pivot);

    // A text rule is handed over in the same record class as a cellIs rule. Its formula comes from
    // the formula element with the XML entities resolved, so a&amp;b in the file is a&b in the
    // record.
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(2, &ranges, &type, &record, nullptr));
    auto* text = static_cast<CellIsOperatorInfo*>(record.get());
    // The record says 1 where the rule itself reads 0 for a missing operator, so the two codes
    // must not be compared directly.
    EXPECT_EQ(text->GetOperator(), 1); // no operator given
    ASSERT_EQ(text->GetFormulas().size(), 1u);
    EXPECT_EQ(text->GetFormulas()[0]->UTF8(), "NOT(ISERROR(SEARCH(\"a&b\",A1)))");
    ASSERT_TRUE(text->GetFormat() && text->GetFormat()->GetBackgroundInfo_());

    ASSERT_TRUE(sheet.GetCellCFRuleInfo(3, &ranges, &type, &record, nullptr));
    EXPECT_EQ(static_cast<CellTimePeriodInfo*>(record.get())->GetTimePeriod(), 2);
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(4, &ranges, &type, &record, nullptr));
    // "between" needs both operands; the formulas 1 and 5 arrive as two entries.
    EXPECT_EQ(static_cast<CellIsOperatorInfo*>(record.get())->GetOperator(), 2);
    EXPECT_EQ(static_cast<CellIsOperatorInfo*>(record.get())->GetFormulas().size(), 2u);
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(5, &ranges, &type, &record, nullptr));
    EXPECT_EQ(type, kCFDuplicateValues);
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(6, &ranges, &type, &record, nullptr));
    EXPECT_EQ(static_cast<CellTop10Info*>(record.get())->GetRank(), 2u);
    EXPECT_TRUE(static_cast<CellTop10Info*>(record.get())->GetPercent());
    // No type: no record.
    EXPECT_FALSE(sheet.GetCellCFRuleInfo(7, &ranges, &type, &record, nullptr));
    // The type still held the top-10 code from the call for priority 6, so the 0 shows that it is
    // written even when no record is made.
    EXPECT_EQ(type, 0);
}

// The caller's keep owns the record and the returned pointer merely looks into it. A further call
// with the same keep replaces the record, so finish with one bar before fetching the next. The
// priority must belong to a data bar rule, as the cast is unchecked.
CellDataBarInfo* BarRecord(XLSXSheet& sheet, int32_t priority, RefPtr<Object>& keep)
{
    EXPECT_TRUE(sheet.GetCellCFRuleInfo(priority, nullptr, nullptr, &keep, nullptr));
    return static_cast<CellDataBarInfo*>(keep.get());
}

// Four bars cover the ways the halves combine: a base alone, a base with a full extension, a base
// with a sparse extension, and an x14 rule standing alone. They have priorities 1 to 4 in that
// order, which is how BarRecord fetches them.
TEST(XLSXConditionalFormat, DataBarsWithAndWithoutTheirExtendedHalf)
{
    // Shared by the three base rules, so any difference between their records comes from the
    // extension.
    const std::string plainBar
        = R"(<dataBar minLength="5" maxLength="80" showValue="0"><cfvo type="min"/><cfvo type="max"/><color rgb="FF638EC6"/></dataBar>)";
    const std::string body = Format("A1:A5", R"(<cfRule type="dataBar" priority="1">)" + plainBar + "</cfRule>")
        + Format("B1:B5", R"(<cfRule type="dataBar" priority="2">)" + plainBar + Link("{L1}") + "</cfRule>")
        + Format("C1:C5", R"(<cfRule type="dataBar" priority="3">)" + plainBar + Link("{L2}") + "</cfRule>")
        + X14(
            X14Format("B1:B5",
                R"(<x14:cfRule type="dataBar" id="{L1}"><x14:dataBar minLength="0" maxLength="100" border="1" gradient="0" direction="context" axisPosition="middle" negativeBarColorSameAsPositive="1">)"
                R"(<x14:cfvo type="num"><xm:f>2</xm:f></x14:cfvo><x14:cfvo type="formula"><xm:f>$Z$1</xm:f></x14:cfvo>)"
                R"(<x14:borderColor rgb="FF112233"/><x14:axisColor rgb="FF000000"/></x14:dataBar></x14:cfRule>)")
            + X14Format("C1:C5",
                R"(<x14:cfRule type="dataBar" id="{L2}"><x14:dataBar direction="rightToLeft" axisPosition="bogus"><x14:negativeFillColor rgb="FFFF0000"/></x14:dataBar></x14:cfRule>)")
            + X14Format("D1:D5",
                R"(<x14:cfRule type="dataBar" priority="4" id="{O}"><x14:dataBar minLength="1" maxLength="50"><x14:cfvo type="autoMin"/><x14:cfvo type="autoMax"/></x14:dataBar></x14:cfRule>)"));
    // The direction "context" follows the sheet's view.
    for (bool rightToLeft : { false, true }) {
        SCOPED_TRACE(rightToLeft);
        const std::string views
            = rightToLeft ? R"(<sheetViews><sheetView rightToLeft="1" workbookViewId="0"/></sheetViews>)" : "";
        // The sheet is reopened for each pass, because the view is part of its XML. Just the bar
        // with direction "context" is expected to change between the passes.
        OpenSheet open = OpenCF(views + body);
        XLSXSheet& sheet = *open.sheet;
        RefPtr<Object> keep;

        // Without an extension: the base's lengths, flag, colour and
        // thresholds; gradient on, axis automatic, no border, left to right.
        CellDataBarInfo* plain = BarRecord(sheet, 1, keep);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->GetMinLength(), 5u);
        EXPECT_EQ(plain->GetMaxLength(), 80u);
        EXPECT_FALSE(plain->GetShowValue());
        EXPECT_TRUE(plain->GetGradient());
        EXPECT_EQ(plain->GetDataBarAxisPosition(), 0);
        EXPECT_FALSE(plain->GetPosBarBorderColor());
        EXPECT_FALSE(plain->GetNegBarFillColor());
        // Holds in both passes: without an extension the bar does not turn with a right-to-left
        // sheet.
        EXPECT_FALSE(plain->GetRightToLeft());
        ASSERT_TRUE(plain->GetPosBarFillColor() && plain->GetMinCFVO() && plain->GetMaxCFVO());
        EXPECT_EQ(plain->GetMinCFVO()->GetValueType(), 3);
        EXPECT_EQ(plain->GetMaxCFVO()->GetValueType(), 2);

        CellDataBarInfo* linked = BarRecord(sheet, 2, keep);
        ASSERT_TRUE(linked);
        // The extension's lengths win over the base's 5 and 80. A minimum of 0 is a given value,
        // not a missing one, so it must not send the reader back to the base.
        EXPECT_EQ(linked->GetMinLength(), 0u);
        EXPECT_EQ(linked->GetMaxLength(), 100u);
        EXPECT_FALSE(linked->GetShowValue()); // only the base says it
        EXPECT_FALSE(linked->GetGradient());
        EXPECT_EQ(linked->GetDataBarAxisPosition(), 1);
        EXPECT_EQ(linked->GetRightToLeft(), rightToLeft);
        ASSERT_TRUE(linked->GetPosBarBorderColor());
        // Negative fill shared with the positive; the negative border falls
        // back on the border colour.
        EXPECT_EQ(linked->GetNegBarFillColor(), linked->GetPosBarFillColor());
        EXPECT_TRUE(linked->GetNegBarBorderColor());
        EXPECT_TRUE(linked->GetAxisColor());
        ASSERT_TRUE(linked->GetMinCFVO() && linked->GetMaxCFVO());
        // The extension writes its thresholds as xm:f child elements, and they replace the base's
        // min and max. A formula is kept as text, here $Z$1, not as its result.
        EXPECT_EQ(linked->GetMinCFVO()->GetVal()->UTF8(), "2");
        EXPECT_EQ(linked->GetMaxCFVO()->GetValueType(), 1);
        EXPECT_EQ(linked->GetMaxCFVO()->GetVal()->UTF8(), "$Z$1");

        // An extension without thresholds takes the base's; its direction
        // is its own; an unknown axis position is automatic; no border.
        CellDataBarInfo* own = BarRecord(sheet, 3, keep);
        ASSERT_TRUE(own && own->GetMinCFVO());
        EXPECT_EQ(own->GetMinCFVO()->GetValueType(), 3);
        // An explicit direction holds in both passes, whatever the view of the sheet says.
        EXPECT_TRUE(own->GetRightToLeft());
        EXPECT_EQ(own->GetDataBarAxisPosition(), 0);
        EXPECT_FALSE(own->GetPosBarBorderColor());
        EXPECT_TRUE(own->GetNegBarFillColor());

        // An x14 rule of its own: its bar's lengths and thresholds, no fill.
        CellDataBarInfo* alone = BarRecord(sheet, 4, keep);
        ASSERT_TRUE(alone && alone->GetMinCFVO());
        EXPECT_EQ(alone->GetMaxLength(), 50u);
        EXPECT_EQ(alone->GetMinCFVO()->GetValueType(), 7);
        // The bar gives no fill colour and there is no base rule to borrow one from, so code
        // drawing the record has to expect a null fill.
        EXPECT_FALSE(alone->GetPosBarFillColor());
    }
}

// One linked data bar and two x14 icon sets that stand alone, with priorities 1 to 3. The first is
// checked on the parsed extension, the other two on the records made from them.
TEST(XLSXConditionalFormat, ExtensionReadings)
{
    OpenSheet open = OpenCF(
        Format("A1",
            R"(<cfRule type="dataBar" priority="1"><dataBar><cfvo type="min"/><cfvo type="max"/></dataBar>)"
                + Link("{S}") + "</cfRule>")
        + X14(
            X14Format("A1",
                R"(<x14:cfRule type="dataBar" id="{S}"><x14:dataBar negativeBarColorSameAsPositive="1"/></x14:cfRule>)")
            + X14Format("B1",
                R"(<x14:cfRule type="iconSet" priority="2" id="{I}"><x14:iconSet iconSet="3Arrows"><x14:cfvo type="percent" val="9"><xm:f>0</xm:f></x14:cfvo><x14:cfIcon iconSet="3Flags" iconId="1"/></x14:iconSet></x14:cfRule>)")
            + X14Format("C1",
                R"(<x14:cfRule type="iconSet" priority="3" id="{J}"><x14:iconSet iconSet="NoIcons" custom="1"><x14:cfIcon iconSet="3Flags" iconId="1"/><x14:cfIcon iconSet="Bogus"/><x14:cfIcon iconSet="NoIcons" iconId="4000000000"/></x14:iconSet></x14:cfRule>)")));
    XLSXSheet& sheet = *open.sheet;
    // The first sorted rule is the data bar with priority 1; its link {S} leads to the x14 rule
    // with that id.
    XLSXCFRuleExt* ext = sheet.GetMatchingCFRuleExtFromCFRule(sheet.GetOrderedCFRules()[0].get());
    ASSERT_TRUE(ext && ext->GetDataBar());
    // A missing negative border flag follows the negative fill flag.
    EXPECT_TRUE(ext->GetDataBar()->GetNegativeBarBorderColorSameAsPositive());
    RefPtr<Object> record;
    // Not custom: the icons are not read; the cfvo's value is its "xm:f".
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(2, nullptr, nullptr, &record, nullptr));
    auto* icons = static_cast<CellIconInfo*>(record.get());
    EXPECT_FALSE(icons->GetCustom());
    EXPECT_TRUE(icons->GetCFIconInfos().empty());
    ASSERT_EQ(icons->GetCFValueObjects().size(), 1u);
    // The cfvo carries both val="9" and an xm:f of 0, and the element wins.
    EXPECT_EQ(icons->GetCFValueObjects()[0]->GetVal()->UTF8(), "0");
    ASSERT_TRUE(sheet.GetCellCFRuleInfo(3, nullptr, nullptr, &record, nullptr));
    // Has to be fetched again: the call above put a new record into the same reference, and the
    // old pointer belongs to the earlier one.
    icons = static_cast<CellIconInfo*>(record.get());
    EXPECT_TRUE(icons->GetCustom());
    EXPECT_EQ(icons->GetIconSetType(), 0);
    ASSERT_EQ(icons->GetCFIconInfos().size(), 3u);
    // Single icons use the same name table as whole sets: "3Flags" is 3, the unknown "Bogus" falls
    // back to 4, and "NoIcons" is 0. An unknown name still yields an entry, so the icons keep
    // their positions.
    EXPECT_EQ(icons->GetCFIconInfos()[0]->GetIconSetType(), 3);
    EXPECT_EQ(icons->GetCFIconInfos()[1]->GetIconSetType(), 4);
    EXPECT_EQ(icons->GetCFIconInfos()[2]->GetIconSetType(), 0);
    // 4000000000 is above the largest signed 32-bit number, 2147483647, so the id has to be read
    // and kept as unsigned.
    EXPECT_EQ(icons->GetCFIconInfos()[2]->GetIconId(), 4000000000u);
}

// Mostly a test that odd input can be read and queried without trouble. Many results are not
// checked; where one is, the outcome is fixed by the order of elements in the body or by the
// priorities.
TEST(XLSXConditionalFormat, HostileRuleListsAreHarmless)
{
    // x14 ids matching several rules or none, a link without an id, an
    // unknown extension, cfvo without "val", formulas that do not parse,
    // an empty or unparsable sqref.
    std::string body = Format("A1",
                           R"(<cfRule type="dataBar" priority="1"><dataBar><cfvo type="num"/></dataBar>)" + Link("{D}")
                               + "</cfRule>")
        + Format("A2", R"(<cfRule type="dataBar" priority="2"><dataBar/>)" + Link("{none}") + "</cfRule>")
        + Format("A3", R"(<cfRule type="dataBar" priority="3"><dataBar/>)" + Link("") + "</cfRule>")
        + Format("", R"(<cfRule type="expression" priority="4" dxfId="0"><formula>((((</formula></cfRule>)")
        + Format("!!", R"(<cfRule type="expression" priority="5" dxfId="0"><formula>=)(</formula></cfRule>)")
        + Format("A4", R"(<cfRule type="expression" priority="6" dxfId="99999999999"><formula>1</formula></cfRule>)")
        + R"(<extLst><ext uri="{unknown}"/></extLst>)";
    // Both x14 rules carry the id {D}, and this is a second extLst below the root, coming after
    // the one with the unknown uri.
    body += X14(X14Format("A1", R"(<x14:cfRule type="dataBar" id="{D}"><x14:dataBar minLength="1"/></x14:cfRule>)")
        + X14Format("A1", R"(<x14:cfRule type="dataBar" id="{D}"><x14:dataBar minLength="2"/></x14:cfRule>)"));
    OpenSheet open = OpenCF(body);
    XLSXSheet& sheet = *open.sheet;
    RefPtr<Object> keep;
    // Asks for each of the six rules in turn; reaching the end is what counts. The range list is
    // new in each round, while the record reference is reused.
    for (int32_t priority = 1; priority <= 6; ++priority) {
        std::vector<Ref<SpreadsheetReference>> ranges;
        sheet.GetCellCFRuleInfo(priority, &ranges, nullptr, &keep, nullptr);
    }
    // Takes the cell path as well, down column A. The background kind makes the look-up consult
    // the differential formats, including the index 99999999999, which does not fit 32 bits.
    for (int32_t row = 0; row < 6; ++row)
        sheet.GetCellCFRulePriority(0, row, -1, kCFFormatBackgroundColor, 0, nullptr, nullptr);
    // Only the first "extLst" of the root counts: here the one holding an
    // unknown extension and an empty format list.
    XLSXCFRule* first = sheet.GetOrderedCFRules()[0].get();
    EXPECT_FALSE(sheet.GetMatchingCFRuleExtFromCFRule(first));

    // 100,000 rules over one cell away from the one asked about.
    std::string many;
    many.reserve(6'000'000);
    for (int i = 1; i <= 100000; ++i)
        many += "<cfRule type=\"expression\" priority=\"" + std::to_string(i)
            + "\" dxfId=\"0\"><formula>1</formula></cfRule>";
    // Z99 carries priorities 1 to 100000, while the one rule on A1 has priority 0.
    OpenSheet big = OpenCF(Format("Z99", many)
        + Format("A1", R"(<cfRule type="expression" priority="0" dxfId="0"><formula>1</formula></cfRule>)"));
    int32_t priority = -5;
    // Asking A1 from 1 on excludes its own rule, and the other 100,000 have fitting priorities but
    // the wrong cell, so the answer is false only after none of them matched.
    EXPECT_FALSE(big.sheet->GetCellCFRulePriority(0, 0, -1, 0, 1, &priority, nullptr));
    // Column 25 and row 98, counted from 0, are Z99. The bound is inclusive, so the rule numbered
    // 50000 is returned.
    ASSERT_TRUE(big.sheet->GetCellCFRulePriority(25, 98, -1, 0, 50000, &priority, nullptr));
    EXPECT_EQ(priority, 50000);
}

// Covers the way from file to display and back: the workbook is opened from a package, shows the
// rule's result, follows a cell edit and is saved. The same package stays at hand so that the
// rules in its sheet part can be watched.
TEST(XLSXConditionalFormat, OpenedWorkbookShowsResultsAndFollowsValueEdits)
{
    const std::string body
        = R"(<sheetData><row r="1"><c r="A1"><v>2</v></c></row><row r="2"><c r="A2"><v>9</v></c></row></sheetData>)"
        + Format("A1:A2",
            R"(<cfRule type="cellIs" priority="1" operator="greaterThan" dxfId="0"><formula>5</formula></cfRule>)");
    Ref<Data> zip = MakeZip(CFBook(body));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    // Gives the background a rule sets in column A. The value 0xFFFFFF00 stands for no colour,
    // returned when the cell has no result or its flags lack a background. The flag is tested
    // first because the colour means nothing without it.
    auto fill = [&](int32_t row) {
        CellCFFormat* result = sheet.GetCellDisplayFormat(0, row)->GetCellCFFormat();
        return result && (result->GetFormatsSetFlag() & kCFFormatBackgroundColor) ? result->GetBackgroundColor()
                                                                                  : 0xFFFFFF00u;
    };
    // A1 holds 2, which is not above 5, so no fill shows; A2 holds 9 and gets the red of dxf 0.
    // The file writes the colour as ARGB, FFFF0000, and the model holds RGBA, 0xFF0000FF.
    EXPECT_EQ(fill(0), 0xFFFFFF00u);
    EXPECT_EQ(fill(1), 0xFF0000FFu);
    XLSXSheet* part = package->GetXLSXWorkbook()->GetSheet(0);
    Ref<WorksheetError> errors = WorksheetError::Create();
    // The text "10" is stored as a number: 10 is above 5, so the fill turns red below.
    sheet.SetCellValue(0, 0, KSTR("10"), errors.get());
    // The value write marks the sheet's rules for a fresh evaluation.
    EXPECT_EQ(part->GetOrderedCFRules()[0]->GetuiUpdateCount(), 2u);
    EXPECT_EQ(fill(0), 0xFF0000FFu);
    // Untouched formats are saved as they were read.
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    // Searches for the whole element as one string, so a change in attribute order, quoting or
    // spacing on saving would fail here too.
    EXPECT_NE(
        EntriesOf(*saved)["xl/worksheets/sheet1.xml"].find(Format("A1:A2",
            R"(<cfRule type="cellIs" priority="1" operator="greaterThan" dxfId="0"><formula>5</formula></cfRule>)")),
        std::string::npos);
}

// A rule whose font colour is automatic leaves the text its cell's colour,
// or its number format's section colour, and still sets the rest: its
// text no longer vanishes.
TEST(XLSXConditionalFormat, AnAutomaticTextColourKeepsTheCellsOwn)
{
    // The value of each cell differs from 0, so the rule applies to all three, and what tells them
    // apart is where their text colour comes from: the font for style 1, the number format for
    // style 2, nothing for C1.
    const std::string body = R"(<sheetData><row r="1"><c r="A1" s="1"><v>9</v></c><c r="B1" s="2"><v>-9</v></c>)"
                             R"(<c r="C1"><v>9</v></c></row></sheetData>)"
        + Format("A1:C1",
            R"(<cfRule type="cellIs" priority="1" operator="notEqual" dxfId="0"><formula>0</formula></cfRule>)");
    Entries entries = CFBook(body);
    for (auto& [name, text] : entries) {
        if (name != "xl/styles.xml")
            continue;
        // Replaces the whole stylesheet, so dxf 0 here is bold with an automatic colour and not
        // the red fill of kCFStyles.
        text
            = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
              R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0;[Blue]-0"/></numFmts>)"
              R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>)"
              R"(<font><sz val="11"/><color rgb="FFFF0000"/><name val="Calibri"/></font></fonts>)"
              R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
              R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
              R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
              R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" applyFont="1"/>)"
              R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs>)"
              R"(<dxfs count="1"><dxf><font><b/><color auto="1"/></font></dxf></dxfs></styleSheet>)";
    }
    Ref<Data> zip = MakeZip(entries);
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    struct Case {
        int32_t col;
        uint32_t colour;
    };
    // The cell's red font, the code's blue section, the default black.
    for (const Case& c : { Case { 0, 0xFF0000FFu }, Case { 1, 0x0000FFFFu }, Case { 2, 0x000000FFu } }) {
        SCOPED_TRACE(c.col);
        CellDisplayFormat* display = sheet.GetCellDisplayFormat(c.col, 0);
        ASSERT_TRUE(display);
        CellCFFormat* result = display->GetCellCFFormat();
        ASSERT_TRUE(result);
        // The rule does claim the text colour, but the colour it holds is the no-colour value.
        // Code that applies the result must look at both, or it would paint the text with
        // 0xFFFFFF00.
        EXPECT_TRUE(result->GetFormatsSetFlag() & kCFFormatTextColor);
        EXPECT_EQ(result->GetTextColor(), 0xFFFFFF00u);
        CellFontFormat* font = display->GetFontFormat();
        ASSERT_TRUE(font);
        // The font handed out for display is already resolved: the cell's own colour together with
        // the bold from the rule.
        EXPECT_EQ(font->GetTextColor_(), c.colour);
        EXPECT_TRUE(font->GetBold());
    }
}

// A rule's theme colours resolve as the cells' own theme colours do, tint
// included: a theme fill or text colour is no longer lost.
TEST(XLSXConditionalFormat, ThemeColoursResolveAsTheCellsOwn)
{
    // A1 and B1 have plain cell fills and serve as the yardstick; the rule covers C1 alone. Its
    // text colour is the tinted theme colour and its fill the plain one, so a mix-up of the two
    // would show.
    const std::string body = R"(<sheetData><row r="1"><c r="A1" s="1"><v>9</v></c><c r="B1" s="2"><v>9</v></c>)"
                             R"(<c r="C1"><v>9</v></c></row></sheetData>)"
        + Format(
            "C1", R"(<cfRule type="cellIs" priority="1" operator="notEqual" dxfId="0"><formula>0</formula></cfRule>)");
    Entries entries = CFBook(body);
    for (auto& [name, text] : entries) {
        if (name != "xl/styles.xml")
            continue;
        // Styles 1 and 2 point to fills 2 and 3, the plain and the tinted theme colour. A solid
        // cell fill keeps its colour in fgColor, whereas the fill of a differential format keeps
        // it in bgColor.
        text
            = R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
              R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
              R"(<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
              R"(<fill><patternFill patternType="solid"><fgColor theme="5"/></patternFill></fill>)"
              R"(<fill><patternFill patternType="solid"><fgColor theme="5" tint="0.5"/></patternFill></fill></fills>)"
              R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
              R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
              R"(<xf numFmtId="0" fontId="0" fillId="2" borderId="0" applyFill="1"/>)"
              R"(<xf numFmtId="0" fontId="0" fillId="3" borderId="0" applyFill="1"/></cellXfs>)"
              R"(<dxfs count="1"><dxf><font><color theme="5" tint="0.5"/></font>)"
              R"(<fill><patternFill><bgColor theme="5"/></patternFill></fill></dxf></dxfs></styleSheet>)";
    }
    Ref<Data> zip = MakeZip(entries);
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    // Returns 0 for a cell without a fill format, which differs from the no-colour value
    // 0xFFFFFF00.
    auto cellFill = [&](int32_t col) {
        CellFillFormat* fill = sheet.GetCellDisplayFormat(col, 0)->GetFillFormat();
        return fill ? fill->GetBackgroundColor_() : 0u;
    };
    // The expected colours are taken from the cells and not written out as numbers, so the test
    // does not depend on the palette of the workbook's theme.
    const uint32_t theme = cellFill(0), tinted = cellFill(1);
    // These two checks give the comparisons below their force: the theme colour must have resolved
    // to something, and the tint must have changed it. Otherwise equal fallbacks could pass for a
    // match.
    ASSERT_NE(theme, 0xFFFFFF00u);
    ASSERT_NE(tinted, theme);
    CellDisplayFormat* display = sheet.GetCellDisplayFormat(2, 0);
    CellCFFormat* result = display->GetCellCFFormat();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->GetFormatsSetFlag() & kCFFormatBackgroundColor);
    EXPECT_EQ(result->GetBackgroundColor(), theme);
    EXPECT_EQ(result->GetTextColor(), tinted);
    ASSERT_TRUE(display->GetFontFormat());
    // The tinted colour must reach the font used for display too, not just the rule's result.
    EXPECT_EQ(display->GetFontFormat()->GetTextColor_(), tinted);
}

// A rule whose differential format holds a number format shows its cells in
// that format; a cell no rule covers shows none.
TEST(XLSXConditionalFormat, RulesShowTheirNumberFormats)
{
    // Dxf 2 holds a number format and nothing else, so the rule has to take effect through that
    // alone.
    const std::string body = R"(<sheetData><row r="1"><c r="A1"><v>2</v></c></row>)"
                             R"(<row r="2"><c r="A2"><v>9</v></c></row></sheetData>)"
        + Format("A1:A2",
            R"(<cfRule type="cellIs" priority="1" operator="greaterThan" dxfId="2"><formula>5</formula></cfRule>)");
    Ref<Data> zip = MakeZip(CFBook(body));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    CFRuleManager* rules = workbook->FindWorksheetByIndex(0)->GetCFRuleManager();
    ASSERT_TRUE(rules);
    // A1 lies within the rule's range, but 2 is not above 5, so the condition fails and no code is
    // given. Null means that the cell's own number format stands.
    EXPECT_FALSE(rules->GetCellNumberFormatCodeDisplay(0, 0));
    String* code = rules->GetCellNumberFormatCodeDisplay(0, 1);
    ASSERT_TRUE(code);
    // Returns the format code of the rule, not the formatted text of the value 9.
    EXPECT_EQ(code->UTF8(), "0.0");
}

// Applies row insertions straight to one format that holds three kinds of rule, then saves and
// reopens it. In memory the texts are unescaped; the escaping has to come back when the XML is
// written.
TEST(XLSXConditionalFormat, FormulasAndThresholdsFollowEditsWithEscapedText)
{
    // Every kind's formulas follow, not only "expression" ones; a value
    // naming a sheet with "&" stays well-formed once rewritten.
    OpenSheet open = OpenCF(Format("D1:D5",
        R"(<cfRule type="cellIs" priority="1" operator="greaterThan" dxfId="0"><formula>$F$20</formula></cfRule>)"
        R"(<cfRule type="expression" priority="2" dxfId="0"><formula>$F$20&gt;0</formula></cfRule>)"
        R"(<cfRule type="colorScale" priority="3"><colorScale><cfvo type="min"/><cfvo type="formula" val="'R&amp;D'!$A$1"/><color rgb="FF000000"/><color rgb="FFFFFFFF"/></colorScale></cfRule>)"));
    XLSXCondFormat& format = *open.sheet->GetCondFormats()[0];
    // The list gathers the formulas of every rule in the format, in rule order: one from the
    // cellIs rule and one from the expression rule. The thresholds of the colour scale are kept in
    // a list of their own.
    EXPECT_EQ(format.GetFormulas().size(), 2u);
    ASSERT_EQ(format.GetValueObjects().size(), 1u); // "min" has no value
    // A row inserted at row 10 on this sheet; then one on sheet R&D.
    format.UpdateFormulas(0, 9, 16383, 1048575, 0, 1, S("S").get());
    // Here the moved area starts at row 0 of the sheet R&D, so 'R&D'!$A$1 becomes $A$2. The name
    // is passed unescaped, as it is compared with the threshold's decoded text.
    format.UpdateValueObjects(0, 0, 16383, 1048575, 0, 1, S("R&D").get());
    EXPECT_EQ(format.GetFormulas()[0]->GetText()->UTF8(), "$F$21");
    EXPECT_EQ(format.GetFormulas()[1]->GetText()->UTF8(), "$F$21>0");
    EXPECT_EQ(format.GetValueObjects()[0]->GetVal()->UTF8(), "'R&D'!$A$2");
    // The edits went to the format object directly, so the test marks the sheet as changed itself
    // before it saves.
    open.sheet->MarkChanged();
    RefPtr<Data> saved = open.package->SaveToData();
    ASSERT_TRUE(saved);
    const std::string xml = EntriesOf(*saved)["xl/worksheets/sheet1.xml"];
    // The ampersand must be escaped again inside the attribute, and the > of the second formula
    // inside its element; a bare & would make the part malformed.
    EXPECT_NE(xml.find("val=\"'R&amp;D'!$A$2\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<formula>$F$21&gt;0</formula>"), std::string::npos) << xml;
    // Reading the saved bytes back shows that the rewritten part still parses and has kept its
    // format.
    Ref<XLSXDocument> again = ReadPackage(*saved);
    EXPECT_EQ(again->GetXLSXWorkbook()->GetSheet(0)->GetCondFormats().size(), 1u);
}

} // namespace
} // namespace kelmo
