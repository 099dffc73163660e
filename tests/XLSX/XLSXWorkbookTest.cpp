// The workbook part and the package save: sheets added, moved, renamed and
// deleted with what points at them by position; and saves that keep every
// part no edit touched byte for byte.

#include "XLSXTestSupport.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Names in the workbook's own sheet order, so one comparison against a literal list checks count,
// order and spelling together.
std::vector<std::string> SheetNames(XLSXWorkbook& workbook)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i)
        names.push_back(Text(workbook.PeekSheet(i)->GetName()));
    return names;
}

// Adds one sheet and follows it through each part that has to know of it: content types, workbook,
// relationships, the sheet's own part and the shared strings. A second read then shows that the
// parts agree with each other.
TEST(XLSXWorkbookTest, NewWorksheetTakesTheNextIdPartAndOverride)
{
    // The last field of each sheet is its sheetId. The ids 1, 3, 4 leave a gap at 2, so the test
    // can tell "one past the largest" from "first unused".
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries(
        { { "A", "<sheetData/>", "", "1" }, { "B", "<sheetData/>", "", "3" }, { "C", "<sheetData/>", "", "4" } })));
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    // Taken names (any case), empty, too long or with reserved characters
    // are refused.
    for (const char* refused : { "b", "", "a name longer than thirty-one chars", "x[1]", "'q" })
        EXPECT_EQ(workbook.NewWorksheet(S(refused).get(), 9), nullptr) << refused;
    // Position 9 is past the end of a three-sheet list, so the sheet is appended and is found at
    // index 3 after the reread. Its name holds an ampersand and angle brackets, which are legal in
    // a sheet name but have to be escaped in XML.
    XLSXSheet* sheet = workbook.NewWorksheet(S("R&D <1>").get(), 9);
    ASSERT_NE(sheet, nullptr);
    // The largest id in use is 4, so the new one is 5; the free id 2 is not handed out. The part
    // number is counted apart from the id: three sheet parts exist, so the file is sheet4.xml.
    EXPECT_EQ(Text(sheet->GetSheetId()), "5");
    EXPECT_EQ(Text(sheet->GetPath().get()), "xl/worksheets/sheet4.xml");
    // Cell setters take the column first, then the row, both from zero. No strings were passed to
    // the fixture, so this text becomes entry 0, and the saved cell holds that index, not the
    // text.
    sheet->SetCellTextValue(0, 0, S("new").get());
    std::map<std::string, std::string> saved = EntriesOf(*package->SaveToData());
    EXPECT_NE(
        saved["[Content_Types].xml"].find(R"(<Override PartName="/xl/worksheets/sheet4.xml")"), std::string::npos);
    EXPECT_NE(saved["xl/workbook.xml"].find(R"(<sheet name="R&amp;D &lt;1&gt;" sheetId="5" r:id="rId4"/>)"),
        std::string::npos)
        << saved["xl/workbook.xml"];
    EXPECT_NE(saved["xl/worksheets/sheet4.xml"].find(R"(<c r="A1" t="s"><v>0</v></c>)"), std::string::npos);
    EXPECT_NE(saved["xl/sharedStrings.xml"].find(R"(<si><t>new</t></si>)"), std::string::npos);
    EXPECT_NE(saved["xl/_rels/workbook.xml.rels"].find(R"(Target="sharedStrings.xml")"), std::string::npos);

    // Read back: the new sheet, its name and its text.
    Ref<Data> again = package->SaveToData().releaseNonNull();
    // This reads the result of a second save of the same package, so the test also needs saving to
    // be repeatable: the first save must not use up the pending edits.
    Ref<XLSXDocument> reread = ReadPackage(*again);
    EXPECT_EQ(SheetNames(*reread->GetXLSXWorkbook()), (std::vector<std::string> { "A", "B", "C", "R&D <1>" }));
    XLSXSheet* last = reread->GetXLSXWorkbook()->GetSheet(3);
    EXPECT_EQ(Text(last->GetXLSXCell(0, 0)->GetValueText().get()), "new");
}

// localSheetId, activeTab and firstSheet are zero-based positions in the sheet list, not sheet
// ids. Each move or delete therefore has to renumber them, or a print area or the active tab would
// silently end up on another sheet.
TEST(XLSXWorkbookTest, MovingAndDeletingKeepLocalNamesAndViewsOnTheirSheets)
{
    // Position 2 is C and position 1 is B, so the active tab and the first visible tab start on
    // different sheets and can be followed separately.
    const std::string views = R"(<bookViews><workbookView activeTab="2" firstSheet="1"/></bookViews>)";
    const std::string names
        = "<definedNames>"
          R"(<definedName name="_xlnm.Print_Area" localSheetId="0">A!$A$1:$B$2</definedName>)"
          R"(<definedName name="_xlnm._FilterDatabase" localSheetId="1" hidden="1">B!$A$1</definedName>)"
          R"(<definedName name="Total">C!$A$1</definedName>)"
          R"(<definedName name="Local" localSheetId="2">C!$B$1</definedName>)"
          "</definedNames>";
    // Each scenario below calls this for a fresh package, so a move or delete in one does not
    // shift the positions the next one expects.
    auto make = [&] {
        return ReadPackage(MakeZip(MakeWorkbookEntries(
            { { "A", "<sheetData/>" }, { "B", "<sheetData/>" }, { "C", "<sheetData/>" } }, "", "", names, views)));
    };
    // Maps each defined name to the position of the sheet it is local to, with -1 for a
    // workbook-wide name such as "Total". The names in this fixture are unique, so none hides
    // another in the map.
    auto locals = [](XLSXWorkbook& workbook) {
        std::map<std::string, int32_t> result;
        for (const Ref<XLSXDefinedName>& name : workbook.GetDefinedNames())
            result[Text(name->GetName())] = name->GetLocalSheetId();
        return result;
    };

    // The first of three moved to 5 goes last, in the list and in "sheets".
    Ref<XLSXDocument> moved = make();
    ASSERT_TRUE(moved->MoveWorksheetByIndex(0, 5));
    EXPECT_EQ(SheetNames(*moved->GetXLSXWorkbook()), (std::vector<std::string> { "B", "C", "A" }));
    // A went from 0 to 2, B from 1 to 0 and C from 2 to 1. The print area follows A, the filter
    // follows B, "Local" follows C, and the global name keeps -1.
    EXPECT_EQ(locals(*moved->GetXLSXWorkbook()),
        (std::map<std::string, int32_t> {
            { "_xlnm.Print_Area", 2 }, { "_xlnm._FilterDatabase", 0 }, { "Total", -1 }, { "Local", 1 } }));
    // C was active at position 2 and now stands at 1, so the number changes in order that the
    // sheet does not.
    EXPECT_EQ(moved->GetXLSXWorkbook()->GetActiveTab(), 1);
    // The checks above saw only the objects in memory. Reading the saved bytes shows that the new
    // order and the renumbered localSheetId were written too.
    Ref<XLSXDocument> movedBack = ReadPackage(*moved->SaveToData());
    EXPECT_EQ(SheetNames(*movedBack->GetXLSXWorkbook()), (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_EQ(locals(*movedBack->GetXLSXWorkbook())["_xlnm.Print_Area"], 2);

    // Deleting B drops its local names, its part, relationship and override;
    // the views stay on sheets that exist.
    Ref<XLSXDocument> deleted = make();
    // B is in the middle, so the delete has two effects to check: what belonged to B goes, and
    // what belonged to C moves from position 2 to 1.
    ASSERT_TRUE(deleted->DeleteWorksheetByIndex(1));
    EXPECT_EQ(SheetNames(*deleted->GetXLSXWorkbook()), (std::vector<std::string> { "A", "C" }));
    std::map<std::string, std::string> saved = EntriesOf(*deleted->SaveToData());
    // Asked with count before the name is ever used in brackets, since operator[] on a map would
    // create an empty entry under that name.
    EXPECT_EQ(saved.count("xl/worksheets/sheet2.xml"), 0u);
    EXPECT_EQ(saved["xl/_rels/workbook.xml.rels"].find("sheet2.xml"), std::string::npos);
    EXPECT_EQ(saved["[Content_Types].xml"].find("sheet2.xml"), std::string::npos);
    // The package is zipped again from the extracted entries, so the reread sees just the parts
    // the checks above looked at.
    Ref<XLSXDocument> reread = ReadPackage(MakeZip(Entries(saved.begin(), saved.end())));
    EXPECT_EQ(locals(*reread->GetXLSXWorkbook()),
        (std::map<std::string, int32_t> { { "_xlnm.Print_Area", 0 }, { "Total", -1 }, { "Local", 1 } }));
    EXPECT_EQ(reread->GetXLSXWorkbook()->GetActiveTab(), 1);
    // firstSheet pointed at B, position 1. After the delete that position belongs to C and is
    // still valid, so the number stays as it was.
    EXPECT_NE(saved["xl/workbook.xml"].find(R"(firstSheet="1")"), std::string::npos);

    // Deleting the last sheet clamps the views; the only sheet stays.
    Ref<XLSXDocument> last = make();
    // C goes first, then B. The active tab, 2 at the start, has to come down with the list until
    // it is 0, the only position left. "Local" belonged to C and goes with it. The third delete is
    // refused because a workbook has to keep at least one sheet.
    ASSERT_TRUE(last->DeleteWorksheetByIndex(2));
    ASSERT_TRUE(last->DeleteWorksheetByIndex(1));
    EXPECT_FALSE(last->DeleteWorksheetByIndex(0));
    EXPECT_EQ(last->GetXLSXWorkbook()->GetActiveTab(), 0);
    EXPECT_TRUE(locals(*last->GetXLSXWorkbook()).count("Local") == 0);

    // Renaming refuses a taken name.
    Ref<XLSXDocument> renamed = make();
    // "c" differs from the third sheet's "C" only in case, and names are compared without case, so
    // it counts as taken.
    EXPECT_FALSE(renamed->RenameWorksheetByIndex(0, S("c").get()));
    EXPECT_TRUE(renamed->RenameWorksheetByIndex(0, S("Zed").get()));
    EXPECT_EQ(SheetNames(*ReadPackage(*renamed->SaveToData())->GetXLSXWorkbook())[0], "Zed");
}

// Two ways of counting meet here: a sheet index counts every tab, a worksheet index skips chart
// sheets. With W1, Chart, W2 the worksheet indexes 0 and 1 are the sheet indexes 0 and 2.
TEST(XLSXWorkbookTest, ActiveTabAndWorksheetIndexes)
{
    Entries entries = MakeWorkbookEntries({ { "W1", "<sheetData/>" }, { "Chart", "", R"( type="chartsheet")" },
        { "W2", R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetData/>)" } });
    // The second part gets a chartsheet root in place of the worksheet the fixture wrote, so that
    // its content matches the kind of sheet it stands for.
    for (auto& [name, text] : entries)
        if (name == "xl/worksheets/sheet2.xml")
            text = std::string(R"(<chartsheet xmlns=")") + kMain + R"("/>)";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    EXPECT_EQ(workbook.WorksheetIndexToSheetIndex(1), 2);
    // The two directions report "no such index" differently: a chart sheet has no worksheet index
    // and gives -1, while a worksheet index past the last gives INT32_MAX.
    EXPECT_EQ(workbook.SheetIndexToWorksheetIndex(1), -1);
    EXPECT_EQ(workbook.SheetIndexToWorksheetIndex(2), 1);
    EXPECT_EQ(workbook.WorksheetIndexToSheetIndex(2), INT32_MAX);
    // No bookViews were passed, so the active tab is 0, even though W2 carries tabSelected. That
    // flag on a sheet does not decide the active tab.
    EXPECT_EQ(workbook.GetActiveTab(), 0);
    EXPECT_FALSE(package->SetActiveWorksheetIndex(3));
    // Tab 0 is active already, yet the call still has work to do: it writes the choice into the
    // workbook and clears the flag on W2. If W2 kept tabSelected, a spreadsheet program could open
    // with both sheets selected as a group.
    ASSERT_TRUE(package->SetActiveWorksheetIndex(0));
    EXPECT_EQ(workbook.GetActiveTab(), 0);
    std::map<std::string, std::string> saved = EntriesOf(*package->SaveToData());
    // The match runs on into the sheets tag because the position matters: the workbook schema is a
    // sequence in which bookViews comes before sheets.
    EXPECT_NE(saved["xl/workbook.xml"].find(R"(<bookViews><workbookView activeTab="0"/></bookViews><sheets>)"),
        std::string::npos)
        << saved["xl/workbook.xml"];
    EXPECT_EQ(saved["xl/worksheets/sheet3.xml"].find("tabSelected"), std::string::npos);
}

// Each edit is judged by the exact set of parts whose bytes differ from the source. A part that is
// rewritten without need fails the test just as a missing change does.
TEST(XLSXWorkbookTest, SavesKeepEveryPartNoEditTouched)
{
    const std::string strings = R"(<si><t>x</t></si>)";
    // A1 and B2 hold formulas with cached values, B1 a plain number and A2 a shared string, so
    // each edit below finds the kind of cell it needs.
    const std::string body = R"(<dimension ref="A1:B2"/><sheetData>)"
                             R"(<row r="1"><c r="A1"><f>B1+1</f><v>3</v></c><c r="B1"><v>2</v></c></row>)"
                             R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2"><f>A1</f><v>3</v></c></row>)"
                             "</sheetData>";
    // In a calculation chain an entry without i belongs to the same sheet as the entry before it.
    // B2 thus takes sheet 1 from A1, which matters once A1 is removed.
    const std::string chain = R"(<c r="A1" i="1"/><c r="B2"/>)";
    const std::string other = R"(<sheetData><row r="1"><c r="A1"><f>1</f><v>1</v></c></row></sheetData>)";
    const std::string workbookExtra = R"(<calcPr calcId="1"/>)";
    Ref<Data> source = MakeZip(
        MakeWorkbookEntries({ { "S", body }, { "T", other } }, strings, chain + R"(<c r="A1" i="2"/>)", workbookExtra));
    const std::map<std::string, std::string> original = EntriesOf(source);

    // Changed and added parts come first, in the map's sorted order, then removed ones with a
    // minus in front. The expected lists have to be written in that same order, for example
    // calcChain before worksheets.
    auto differing = [&](const Data& saved) {
        std::map<std::string, std::string> entries = EntriesOf(saved);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : entries)
            if (!original.count(name) || original.at(name) != bytes)
                names.push_back(name);
        for (const auto& [name, bytes] : original)
            if (!entries.count(name))
                names.push_back("-" + name);
        return names;
    };

    // Each case pairs one edit on the first sheet with the parts it may change. The first only
    // asks for formula info, which must not mark the sheet as edited. A number over a formula also
    // touches the chain, as A1 has to leave it. A known text adds no entry, yet the string part is
    // still expected to change.
    struct Case {
        const char* what;
        std::function<void(XLSXSheet&)> edit;
        std::vector<std::string> changed;
    } cases[] = {
        { "nothing", [](XLSXSheet& sheet) { sheet.GetXLSXCell(0, 0)->GetFormulaInfo(); }, {} },
        { "a number over a number", [](XLSXSheet& sheet) { sheet.SetCellNumericValue(1, 0, 5); },
            { "xl/worksheets/sheet1.xml" } },
        { "a number over a formula", [](XLSXSheet& sheet) { sheet.SetCellNumericValue(0, 0, 5); },
            { "xl/calcChain.xml", "xl/worksheets/sheet1.xml" } },
        { "a known text", [](XLSXSheet& sheet) { sheet.SetCellTextValue(1, 0, S("x").get()); },
            { "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml" } },
        { "a formula",
            [](XLSXSheet& sheet) {
                // The formula text is given without a leading equals sign. Its target, column 3
                // and row 5, is D6, an empty cell outside the stored rows. The expected list has
                // the workbook part in it but not the calculation chain.
                Ref<FormulaInfo> info = FormulaInfo::Create();
                info->SetformulaText(S("SUM(B1:B2)").get());
                sheet.SetCellFormulaInfo(3, 5, *info);
            },
            { "xl/workbook.xml", "xl/worksheets/sheet1.xml" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again from the source for each case, so every comparison with the original shows
        // one edit alone.
        Ref<XLSXDocument> package = ReadPackage(source);
        c.edit(*package->GetXLSXWorkbook()->GetSheet(0));
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        EXPECT_EQ(differing(*saved), c.changed);
    }

    // Both formulas of the chain gone: the chain goes with its relationship
    // and override.
    Ref<XLSXDocument> package = ReadPackage(source);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    // Three edits clear the three chain entries: A1 and B2 on the first sheet, A1 on the second.
    // Each goes through a different setter (empty, boolean, error), so each of these has to take
    // the old formula's entry out of the chain.
    sheet->SetCellEmpty(0, 0);
    sheet->SetCellBoolValue(1, 1, false);
    package->GetXLSXWorkbook()->GetSheet(1)->SetCellErrorValue(0, 0, S("#N/A").get());
    std::map<std::string, std::string> saved = EntriesOf(*package->SaveToData());
    EXPECT_EQ(saved.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(saved["xl/_rels/workbook.xml.rels"].find("calcChain"), std::string::npos);
    EXPECT_EQ(saved["[Content_Types].xml"].find("calcChain"), std::string::npos);
    EXPECT_NE(saved["xl/worksheets/sheet2.xml"].find(R"(<c r="A1" t="e"><v>#N/A</v></c>)"), std::string::npos);

    // One entry of three: the one after it keeps the sheet it leaned on.
    Ref<XLSXDocument> partial = ReadPackage(source);
    partial->GetXLSXWorkbook()->GetSheet(0)->SetCellNumericValue(0, 0, 1);
    std::string partialChain = EntriesOf(*partial->SaveToData())["xl/calcChain.xml"];
    // With the first A1 gone, B2 has no entry before it to take its sheet from, so i="1" is
    // written on it. Without that the entry would no longer name its sheet. The entry for sheet 2
    // is unchanged.
    EXPECT_NE(partialChain.find(R"(<c r="B2" i="1"/><c r="A1" i="2"/>)"), std::string::npos) << partialChain;
}

TEST(XLSXWorkbookTest, SharedStringsAreEscapedOnceAndReuseOnlyPlainEntries)
{
    // Two entries read as "Total": entry 0 is made of rich text runs, entry 1 is plain. Typed text
    // must take entry 1, since entry 0 could bring formatting the user never asked for.
    const std::string strings = R"(<si><r><t>Total</t></r></si><si><t>Total</t></si>)";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", "<sheetData/>" } }, strings)));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    // The expected index of each text, in typing order. "&amp;" is five literal characters, not an
    // escaped ampersand. It is typed twice and has to get 2 both times, so new entries are reused
    // as well as ones read from the file. The empty string gets an entry of its own.
    struct Case {
        const char* text;
        uint32_t index;
    } cases[] = { { "Total", 1 }, { "&amp;", 2 }, { "  lead", 3 }, { "&amp;", 2 }, { "", 4 } };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        sheet->SetCellTextValue(0, static_cast<int32_t>(i), S(cases[i].text).get());
        // The raw value is what the cell stores, the index as text. GetValueText, used after the
        // reread, gives the string behind it.
        EXPECT_EQ(
            Text(sheet->GetXLSXCell(0, static_cast<int32_t>(i))->GetRawValue().get()), std::to_string(cases[i].index));
    }
    std::string part = EntriesOf(*package->SaveToData())["xl/sharedStrings.xml"];
    // The literal "&amp;" is stored with only its ampersand escaped, giving "&amp;amp;". The
    // leading blanks need xml:space="preserve", or a reader may drop them.
    EXPECT_NE(part.find(R"(<si><t>&amp;amp;</t></si><si><t xml:space="preserve">  lead</t></si><si><t/></si>)"),
        std::string::npos)
        << part;
    // count is the five texts typed, the repeated one included. uniqueCount is the number of
    // entries: two read from the file and three added.
    EXPECT_NE(part.find(R"(count="5" uniqueCount="5")"), std::string::npos) << part;
    Ref<XLSXDocument> reread = ReadPackage(*package->SaveToData());
    XLSXSheet* again = reread->GetXLSXWorkbook()->GetSheet(0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Text(again->GetXLSXCell(0, static_cast<int32_t>(i))->GetValueText().get()), cases[i].text);
}

// A table only read holds its texts, not its part's tree; the first new
// text parses the part again, and every entry read before stays in it, in
// its place and with its bytes.
TEST(XLSXWorkbookTest, SharedStringsTreeIsReadAgainForTheFirstNewText)
{
    // Both entries hold something a table of bare texts would lose: the bold run property in the
    // first, the space attribute in the second. The later byte comparison depends on that.
    const std::string strings = R"(<si><r><rPr><b/></rPr><t>Bold</t></r></si><si><t xml:space="preserve"> x </t></si>)";
    const std::string cells = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                              R"(</row></sheetData>)";
    Ref<Data> source = MakeZip(MakeWorkbookEntries({ { "S", cells } }, strings));
    const std::string original = EntriesOf(*source)["xl/sharedStrings.xml"];

    Ref<XLSXDocument> package = ReadPackage(source);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    EXPECT_EQ(Text(sheet->GetXLSXCell(0, 0)->GetValueText().get()), "Bold");
    EXPECT_EQ(Text(sheet->GetXLSXCell(1, 0)->GetValueText().get()), " x ");
    ASSERT_TRUE(package->GetStringTable());
    // Reading both cells needed only the texts, so no tree is held. The save right after still has
    // to give back the part's original bytes.
    EXPECT_FALSE(package->GetStringTable()->PeekXMLDocument());
    EXPECT_EQ(EntriesOf(*package->SaveToData())["xl/sharedStrings.xml"], original);

    // " x " is already entry 1 and is reused, blanks included. "new" is in no entry, so it is the
    // one that needs the tree, and it becomes entry 2.
    sheet->SetCellTextValue(0, 1, S(" x ").get());
    sheet->SetCellTextValue(1, 1, S("new").get());
    EXPECT_TRUE(package->GetStringTable()->PeekXMLDocument());
    EXPECT_EQ(Text(sheet->GetXLSXCell(0, 1)->GetRawValue().get()), "1");
    EXPECT_EQ(Text(sheet->GetXLSXCell(1, 1)->GetRawValue().get()), "2");
    std::string part = EntriesOf(*package->SaveToData())["xl/sharedStrings.xml"];
    // The old entries are searched for as one unbroken string with the new one directly after
    // them, so a reordered or rewritten entry would not match.
    EXPECT_NE(part.find(strings + "<si><t>new</t></si>"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(count="2" uniqueCount="3")"), std::string::npos) << part;
}

// The pre-release namespace names a shared string "sstItem": those are the
// part's entries, the cells that point at them read their texts, and a new
// text is an entry of that name after them. In the final namespace only
// "si" is an entry.
TEST(XLSXWorkbookTest, PreReleaseSharedStringsAreTheirOwnEntries)
{
    const std::string beta = "http://schemas.microsoft.com/office/excel/2006/2";
    // The same three items give two different tables. Counting sstItem gives alpha 0, beta 1;
    // counting si gives only plain 0. The item that does not count sits between the others, so
    // counting it by mistake would shift the index of beta.
    const std::string strings = "<sstItem><t>alpha</t></sstItem><si><t>plain</t></si><sstItem><t>beta</t></sstItem>";
    const std::string cells = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                              R"(</row></sheetData>)";
    // In the pre-release row "new" follows two entries and gets 2, while "beta" is found at 1. In
    // the final row "new" follows one entry and gets 1, and "beta", which is no entry there, is
    // added as 2.
    struct Case {
        std::string ns;
        const char* a1;
        const char* b1; // none: points past the entries
        uint32_t newIndex; // of a new text
        uint32_t reused; // of "beta" typed again
        const char* written;
    } cases[] = {
        { beta, "alpha", "beta", 2, 1, "<sstItem><t>new</t></sstItem>" },
        { kMain, "plain", nullptr, 1, 2, "<si><t>new</t></si>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns);
        Entries entries = MakeWorkbookEntries({ { "S", cells } }, strings);
        for (auto& [name, text] : entries) {
            // The search goes on behind the inserted text. In the final-namespace case the
            // replacement equals what was found, so searching from the same place would never end.
            for (size_t at = text.find(kMain); at != std::string::npos; at = text.find(kMain, at + c.ns.size()))
                text.replace(at, std::strlen(kMain), c.ns);
        }
        Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(Text(sheet->GetXLSXCell(0, 0)->GetValueText().get()), c.a1);
        if (c.b1) {
            EXPECT_EQ(Text(sheet->GetXLSXCell(1, 0)->GetValueText().get()), c.b1);
        }
        sheet->SetCellTextValue(0, 1, S("new").get());
        sheet->SetCellTextValue(1, 1, S("beta").get());
        EXPECT_EQ(Text(sheet->GetXLSXCell(0, 1)->GetRawValue().get()), std::to_string(c.newIndex));
        EXPECT_EQ(Text(sheet->GetXLSXCell(1, 1)->GetRawValue().get()), std::to_string(c.reused));
        std::string part = EntriesOf(*package->SaveToData())["xl/sharedStrings.xml"];
        EXPECT_NE(part.find(c.written), std::string::npos) << part;
        // The new entry has to be readable under the same namespace rules it was written with, and
        // A1 must still point at its old text.
        Ref<XLSXDocument> reread = ReadPackage(*package->SaveToData());
        EXPECT_EQ(Text(reread->GetXLSXWorkbook()->GetSheet(0)->GetXLSXCell(0, 1)->GetValueText().get()), "new");
        EXPECT_EQ(Text(reread->GetXLSXWorkbook()->GetSheet(0)->GetXLSXCell(0, 0)->GetValueText().get()), c.a1);
    }
}

// A workbook whose sheet list is huge and mostly points at nothing usable still has to open, list
// all its sheets and save. Bad targets cost only the sheet that uses them.
TEST(XLSXWorkbookTest, HostileSheetListsAndTargets)
{
    Entries entries = MakeWorkbookEntries({ { "S", "<sheetData/>" } });
    std::string sheets;
    // 10,000 sheets, one with a 100k-character name, pointing at targets
    // that climb out of the package, are absolute, or are missing.
    const char* targets[] = { "../../../etc/passwd", "/xl/worksheets/sheet1.xml", "worksheets/none.xml" };
    std::string rels;
    // The fixture's sheet S is at index 0, so loop value i ends up at sheet index i + 1. The
    // relationship ids repeat every four sheets, and rIdX3 is never defined, which adds a fourth
    // case: a sheet with no relationship at all.
    for (int i = 0; i < 10000; ++i) {
        std::string name = i == 5 ? std::string(100000, 'n') : "H" + std::to_string(i);
        sheets += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(i + 10) + "\" r:id=\"rIdX"
            + std::to_string(i % 4) + "\"/>";
    }
    for (int i = 0; i < 3; ++i)
        rels += "<Relationship Id=\"rIdX" + std::to_string(i) + "\" Type=\"" + std::string(kRel)
            + "/worksheet\" Target=\"" + targets[i] + "\"/>";
    for (auto& [name, text] : entries) {
        if (name == "xl/workbook.xml")
            text.insert(text.find("</sheets>"), sheets);
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.find("</Relationships>"), rels);
    }
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    XLSXWorkbook& workbook = *package->GetXLSXWorkbook();
    ASSERT_EQ(workbook.GetSheetCount(), 10001u);
    // Index 1 climbs out of the package, 3 names an absent part and 4 has no relationship, so none
    // of them loads. Index 2 uses the absolute path to a real part and does. Index 6 comes from i
    // = 5, and 5 % 4 = 1 gives it that same target.
    struct Case {
        uint32_t index;
        bool loads;
    } cases[] = { { 0, true }, { 1, false }, { 2, true }, { 3, false }, { 4, false }, { 6, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        XLSXSheet* sheet = workbook.GetSheet(c.index);
        // Even a sheet that cannot load comes back as an object; only its document is null.
        // Callers have to check the document, not just the sheet pointer.
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetXMLWorksheetDocument() != nullptr, c.loads);
        // A sheet without its part takes no cell.
        if (!c.loads) {
            EXPECT_EQ(sheet->SetCellNumericValue(0, 0, 1), nullptr);
        }
    }
    // Index 6 is the sheet with the long name. The length limit that refuses new names is not
    // applied to names read from a file, so all 100,000 characters are kept.
    EXPECT_EQ(workbook.PeekSheet(6)->GetName()->View().size(), 100000u);
    // The ids run from 10 to 9999 + 10 = 10009, so the next free one is 10010.
    EXPECT_EQ(Text(workbook.GetUniqueSheetID().get()), "10010");
    EXPECT_TRUE(package->SaveToData());
}

TEST(XLSXWorkbookTest, IndexedColoursFallBackToTheDefaultPalette)
{
    Entries entries = MakeWorkbookEntries({ { "S", "<sheetData/>" } });
    // A custom palette with two entries, the second of them not a hex colour. It is much shorter
    // than the default palette, so most indexes have no custom entry.
    entries.push_back({ "xl/styles.xml",
        std::string(R"(<styleSheet xmlns=")") + kMain
            + R"("><colors><indexedColors><rgbColor rgb="FF102030"/><rgbColor rgb="zz"/></indexedColors></colors></styleSheet>)" });
    for (auto& [name, text] : entries)
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    // The file stores alpha first and the result has it last: FF102030 becomes 0x102030FF. Index 1
    // is malformed and index 2 is not listed, so they fall back to the default white and red. 64
    // and 65 are the system foreground and background, black and white here, and an index far out
    // of range gives black.
    struct Case {
        uint32_t index;
        uint32_t rgba;
    } cases[] = { { 0, 0x102030FF }, { 1, 0xFFFFFFFF }, { 2, 0xFF0000FF }, { 63, 0x333333FF }, { 64, 0x000000FF },
        { 65, 0xFFFFFFFF }, { 1000, 0x000000FF } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(package->GetIndexedColor(c.index), c.rgba);
    }
}

TEST(XLSXWorkbookTest, RelatedPartsOfASheetAreReadAddedAndRemovedWithTheirContentTypes)
{
    const std::string rel = std::string(kRel) + "/";
    const std::string header = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    const std::string relsOpen
        = header + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    Entries entries = MakeWorkbookEntries({ { "A", "<sheetData/>" }, { "B", "<sheetData/>" } });
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/comments1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml"/>)"
                R"(<Override PartName="/xl/tables/table1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml"/>)"
                R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)");
    }
    // Targets are resolved from xl/worksheets, two folders deep. "../comments1.xml" is therefore
    // xl/comments1.xml, while the three steps up in rId3 leave the package. rId4 is external and
    // names no part at all.
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        relsOpen + "<Relationship Id=\"rId1\" Type=\"" + rel + "comments\" Target=\"../comments1.xml\"/>"
            + "<Relationship Id=\"rId2\" Type=\"" + rel + "table\" Target=\"../tables/table1.xml\"/>"
            + "<Relationship Id=\"rId3\" Type=\"" + rel + "table\" Target=\"../../../outside.xml\"/>"
            + "<Relationship Id=\"rId4\" Type=\"" + rel
            + "hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/>"
            + "<Relationship Id=\"rId5\" Type=\"" + rel + "drawing\" Target=\"../drawings/drawing1.xml\"/>"
            + "</Relationships>" });
    // Sheet B names the drawing by an absolute path, sheet A by a relative one. Both have to
    // resolve to the same part name, or removing it from A would not notice that B still uses it.
    entries.push_back({ "xl/worksheets/_rels/sheet2.xml.rels",
        relsOpen + "<Relationship Id=\"rId1\" Type=\"" + rel + "drawing\" Target=\"/xl/drawings/drawing1.xml\"/>"
            + "</Relationships>" });
    entries.push_back({ "xl/comments1.xml", header + "<comments xmlns=\"" + kMain + "\"/>" });
    entries.push_back({ "xl/tables/table1.xml", header + "<table xmlns=\"" + kMain + "\" id=\"1\"/>" });
    entries.push_back({ "xl/drawings/drawing1.xml", header + "<xdr:wsDr xmlns:xdr=\"urn:d\"/>" });
    Ref<Data> source = MakeZip(entries);
    std::map<std::string, std::string> before = EntriesOf(source);

    Ref<XLSXDocument> package = ReadPackage(source);
    XLSXSheet* a = package->GetXLSXWorkbook()->GetSheet(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(Text(a->GetCommentsPath().get()), "xl/comments1.xml");
    ASSERT_TRUE(a->GetXMLComments());
    // The table outside the package is no part; the one inside reads.
    EXPECT_EQ(a->GetRelatedPartNames(S(rel + "table").get()).size(), 1u);
    ASSERT_EQ(a->GetTables().size(), 1u);
    EXPECT_EQ(a->GetVmlDrawing(), nullptr);
    // The relationship exists, but its target is external, so there is no part name to return.
    EXPECT_EQ(a->GetRelatedPartNames(S(rel + "hyperlink").get()).size(), 0u);

    // Reading changes nothing.
    EXPECT_EQ(EntriesOf(*package->SaveToData()), before);

    // Added: the first free name, its override, a relative target.
    RefPtr<String> id;
    // The %d in the pattern is replaced by a number. comments1 still exists at this point, so 2 is
    // chosen. The returned name has no leading slash, and the new relationship's id comes back
    // through the last argument.
    RefPtr<String> added = a->AddRelatedPart(S(rel + "comments").get(),
        S("application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml").get(),
        S("/xl/comments%d.xml").get(),
        XMLHelper::ParseXML(S(header + "<comments xmlns=\"" + kMain + "\"><authors/></comments>").get(), false, true)
            .releaseNonNull(),
        &id);
    ASSERT_TRUE(added && id);
    EXPECT_EQ(Text(added.get()), "xl/comments2.xml");
    // An edit of a related part is saved once marked.
    a->GetTables()[0]->GetRootTag()->SetAttribute(KSTR("name"), KSTR("T"));
    // The attribute was set straight on the tree, so the sheet has to be told which part to write
    // again. The name has the same form as the one AddRelatedPart returns, without a leading
    // slash.
    a->MarkRelatedPartChanged(S("xl/tables/table1.xml").get());
    // Removed: comments1 goes with its override; the drawing sheet B still
    // names stays.
    EXPECT_TRUE(a->RemoveRelatedPart(KSTR("rId1")));
    EXPECT_TRUE(a->RemoveRelatedPart(KSTR("rId5")));
    EXPECT_FALSE(a->RemoveRelatedPart(KSTR("rId99")));

    std::map<std::string, std::string> saved = EntriesOf(*package->SaveToData());
    EXPECT_EQ(saved.count("xl/comments1.xml"), 0u);
    EXPECT_NE(saved["xl/comments2.xml"].find("<authors/>"), std::string::npos) << saved["xl/comments2.xml"];
    EXPECT_EQ(saved["xl/drawings/drawing1.xml"], before["xl/drawings/drawing1.xml"]);
    EXPECT_NE(saved["xl/tables/table1.xml"].find("name=\"T\""), std::string::npos);
    // References into a std::map stay valid when later lookups insert entries, so holding this one
    // while more parts are looked up is fine.
    const std::string& types = saved["[Content_Types].xml"];
    EXPECT_EQ(types.find("/xl/comments1.xml"), std::string::npos) << types;
    EXPECT_NE(types.find("/xl/comments2.xml"), std::string::npos) << types;
    EXPECT_NE(types.find("/xl/drawings/drawing1.xml"), std::string::npos) << types;
    const std::string& rels = saved["xl/worksheets/_rels/sheet1.xml.rels"];
    // The target is written relative to the sheet's folder, xl/worksheets, although the part was
    // added with an absolute pattern.
    EXPECT_NE(rels.find("Target=\"../comments2.xml\""), std::string::npos) << rels;
    EXPECT_EQ(rels.find("../comments1.xml"), std::string::npos) << rels;
    EXPECT_EQ(rels.find("drawing1.xml"), std::string::npos) << rels;
    // Sheet B was not edited, so its relationships have to come back byte for byte, absolute
    // target included.
    EXPECT_EQ(saved["xl/worksheets/_rels/sheet2.xml.rels"], before["xl/worksheets/_rels/sheet2.xml.rels"]);

    // Read back, the new part is the sheet's comments; deleting the sheet
    // takes its own parts and leaves the shared drawing.
    RefPtr<Data> again = package->SaveToData();
    ASSERT_TRUE(again);
    Ref<XLSXDocument> reread = ReadPackage(*again);
    XLSXSheet* rereadA = reread->GetXLSXWorkbook()->GetSheet(0);
    EXPECT_EQ(Text(rereadA->GetCommentsPath().get()), "xl/comments2.xml");
    ASSERT_TRUE(rereadA->GetXMLComments());
    // comments2 and table1 are named only by the first sheet and go with it, along with their
    // overrides. The drawing is still named by B and stays.
    ASSERT_TRUE(reread->DeleteWorksheetByIndex(0));
    std::map<std::string, std::string> afterDelete = EntriesOf(*reread->SaveToData());
    EXPECT_EQ(afterDelete.count("xl/comments2.xml"), 0u);
    EXPECT_EQ(afterDelete.count("xl/tables/table1.xml"), 0u);
    EXPECT_EQ(afterDelete.count("xl/drawings/drawing1.xml"), 1u);
    EXPECT_EQ(afterDelete["[Content_Types].xml"].find("comments2"), std::string::npos);
    EXPECT_EQ(afterDelete["[Content_Types].xml"].find("table1"), std::string::npos);
}

} // namespace
} // namespace kelmo
