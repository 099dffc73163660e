// The workbook: sheets (create, delete, move, active index), formats at
// save, undo stacks and the function catalogue.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

// Sheet names in tab order, so one comparison checks the order and the number of sheets together.
// Each lookup is dereferenced at once, which holds because the index stays below the sheet count.
std::vector<std::string> Names(const Workbook& workbook)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i)
        names.push_back(U8(workbook.FindWorksheetByIndex(i)->GetName_()));
    return names;
}

Ref<Workbook> MakeWorkbook(std::initializer_list<const char16_t*> names)
{
    Ref<Workbook> workbook = Workbook::Create();
    for (const char16_t* name : names)
        workbook->CreateEmptyWorksheet(S(name).get());
    return workbook;
}

TEST(WorkbookSheets, MoveTable)
{
    struct Case {
        const char* what;
        uint32_t from, to;
        bool moved;
        std::vector<std::string> order;
    };
    // The target is the index the sheet ends up at, and a target equal to the sheet count also
    // means the end. With three sheets, moving 0 to 3 and 0 to 2 both give B, C, A, while 4 is
    // refused. A move onto itself returns false although nothing is wrong with the indices.
    const Case cases[] = {
        { "first to the end", 0, 3, true, { "B", "C", "A" } },
        { "first to the last index", 0, 2, true, { "B", "C", "A" } },
        { "last to the front", 2, 0, true, { "C", "A", "B" } },
        { "onto itself", 1, 1, false, { "A", "B", "C" } },
        { "from past the end", 3, 0, false, { "A", "B", "C" } },
        { "to past the end", 0, 4, false, { "A", "B", "C" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> workbook = MakeWorkbook({ u"A", u"B", u"C" });
        EXPECT_EQ(workbook->MoveWorksheet(c.from, c.to), c.moved);
        EXPECT_EQ(Names(*workbook), c.order);
    }
}

TEST(WorkbookSheets, ActiveIndexMovesWithItsSheetAndIsClamped)
{
    struct Case {
        const char* what;
        uint32_t active;
        bool isMove;
        uint32_t a, b;
        uint32_t expected;
    };
    // For a move, a and b are the source and the target; for a delete, a is the sheet and b is not
    // read. Moving active sheet 0 to 3 leaves it at index 2, and deleting active sheet 2 of three
    // clamps the index to 1.
    const Case cases[] = {
        { "moved sheet is active", 0, true, 0, 3, 2 },
        { "active shifts left", 2, true, 0, 3, 1 },
        { "active shifts right", 0, true, 2, 0, 1 },
        { "active untouched", 0, true, 1, 2, 0 },
        { "active deleted at the end", 2, false, 2, 0, 1 },
        { "active after the deleted", 2, false, 0, 0, 1 },
        { "active before the deleted", 0, false, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> workbook = MakeWorkbook({ u"A", u"B", u"C" });
        workbook->SetActiveWorksheetIndex(c.active);
        Worksheet* activeBefore = workbook->FindWorksheetByIndex(c.active);
        if (c.isMove) {
            EXPECT_TRUE(workbook->MoveWorksheet(c.a, c.b));
        } else {
            EXPECT_TRUE(workbook->DeleteWorksheet(c.a));
        }
        EXPECT_EQ(workbook->GetActiveWorksheetIndex(), c.expected);
        // After a delete the remembered pointer may name the sheet just removed, so it is followed
        // for moves alone.
        if (c.isMove) {
            EXPECT_TRUE(activeBefore->IsActive());
        }
    }
}

TEST(WorkbookSheets, DeleteRules)
{
    Ref<Workbook> one = MakeWorkbook({ u"Only" });
    // A workbook keeps at least one sheet, so deleting the last one fails and the count stays at
    // 1.
    EXPECT_FALSE(one->DeleteWorksheet(0));
    EXPECT_EQ(one->GetWorksheetCount(), 1u);
    Ref<Workbook> two = MakeWorkbook({ u"First", u"Second" });
    EXPECT_TRUE(two->DeleteWorksheet(1));
    EXPECT_EQ(Names(*two), std::vector<std::string> { "First" });
    EXPECT_FALSE(two->DeleteWorksheet(5));
}

TEST(WorkbookSheets, BackEndRefusalKeepsModelAndFileTogether)
{
    BackedWorkbook backed({ u"A", u"B", u"C" });
    // From here the back end answers no to each request, and the model must then keep its own
    // order.
    backed.modifier->m_bAccept = false;
    EXPECT_FALSE(backed.workbook->DeleteWorksheet(1));
    EXPECT_FALSE(backed.workbook->MoveWorksheet(0, 3));
    EXPECT_EQ(Names(*backed.workbook), (std::vector<std::string> { "A", "B", "C" }));
    backed.modifier->m_bAccept = true;
    EXPECT_TRUE(backed.workbook->MoveWorksheet(0, 3));
    EXPECT_EQ(Names(*backed.workbook), (std::vector<std::string> { "B", "C", "A" }));
    // Refused requests are recorded as well, which is why the same move appears twice: first
    // refused, then accepted.
    EXPECT_EQ(
        backed.Calls(), (std::vector<std::string> { "DeleteWorksheet 1", "MoveWorksheet 0 3", "MoveWorksheet 0 3" }));
}

TEST(WorkbookSheets, CreateAndFind)
{
    BackedWorkbook backed({});
    EXPECT_EQ(backed.workbook->CreateEmptyWorksheet(S(u"").get()), nullptr);
    EXPECT_EQ(backed.workbook->CreateEmptyWorksheet(nullptr), nullptr);
    Worksheet* sheet = backed.workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // The list starts with Sheet1, so the two refused creations above did not get as far as the
    // back end.
    EXPECT_EQ(backed.Calls(), (std::vector<std::string> { "CreateEmptyWorksheet Sheet1", "Initialize" }));
    // The lookup by name ignores case: "sheet1" finds "Sheet1".
    EXPECT_EQ(backed.workbook->FindWorksheetByName(S(u"sheet1").get()), sheet);
    EXPECT_EQ(backed.workbook->FindWorksheetByName(S(u"sheet2").get()), nullptr);
    EXPECT_EQ(backed.workbook->GetSheetName(3), nullptr);
    // This hides the workbook's one sheet, so there is no visible tab and the index comes back as
    // -1.
    sheet->HighLevelSetVisibleState(1);
    EXPECT_EQ(backed.workbook->GetFirstVisibleTabIndex(), -1);
}

// An undo action that changes nothing and writes its id to a log, so a test can read the order in
// which actions ran. The log belongs to the test and must be alive whenever Undo or Redo is
// called.
class CountingUndo final : public UndoAction {
public:
    static Ref<CountingUndo> Create(int32_t id, std::vector<std::string>* log)
    {
        return adoptRef(new CountingUndo(id, log));
    }
    bool ApplyUndo(UndoCookie*) override
    {
        m_log->push_back("undo " + std::to_string(m_id));
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        m_log->push_back("redo " + std::to_string(m_id));
        return true;
    }
    int32_t m_id;

private:
    CountingUndo(int32_t id, std::vector<std::string>* log) : m_id(id), m_log(log) { }
    std::vector<std::string>* m_log;
};

TEST(WorkbookUndo, LimitRedoAndTethering)
{
    Ref<Workbook> workbook = Workbook::Create();
    std::vector<std::string> log;
    // The ids run from 0 to 100, one action more than the stack holds. The oldest, id 0, falls
    // off, so the bottom entry is id 1.
    for (int32_t i = 0; i < 101; ++i)
        workbook->AddUndo(CountingUndo::Create(i, &log));
    EXPECT_EQ(workbook->GetUndoCount(), 100u);
    // The cast holds because this test puts nothing but CountingUndo objects on the stack.
    EXPECT_EQ(static_cast<CountingUndo*>(workbook->GetUndoAction(0))->m_id, 1);
    EXPECT_TRUE(workbook->Undo());
    EXPECT_EQ(workbook->GetRedoCount(), 1u);
    // A new action discards what could be redone: the undone action 100 is gone from the redo
    // stack.
    workbook->AddUndo(CountingUndo::Create(200, &log));
    EXPECT_EQ(workbook->GetRedoCount(), 0u);

    // A tethered pair undoes and redoes as one.
    workbook->AddUndo(CountingUndo::Create(300, &log));
    // This ties action 300 to the one below it, 200. One Undo then runs both, newest first, and
    // one Redo runs them in their first order.
    workbook->TetherLastUndo();
    // The earlier Undo has already logged "undo 100", which would otherwise show up in the
    // comparison.
    log.clear();
    EXPECT_TRUE(workbook->Undo());
    EXPECT_EQ(log, (std::vector<std::string> { "undo 300", "undo 200" }));
    log.clear();
    EXPECT_TRUE(workbook->Redo());
    EXPECT_EQ(log, (std::vector<std::string> { "redo 200", "redo 300" }));
    EXPECT_EQ(workbook->GetUndoDescription(), nullptr);
    EXPECT_FALSE(Workbook::Create()->Undo());
    EXPECT_FALSE(Workbook::Create()->Redo());
}

TEST(WorkbookCatalogue, ElevenGroupsGeneralFirst)
{
    auto groups = Workbook::GetFunctionGroups();
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(U8(groups[0].second.get()), "General Functions");
    // Position and id are different things in this list: the entry at position 9 has id 10. Names
    // are looked up by id, and id 9 answers with the general name.
    EXPECT_EQ(groups[9].first, 10);
    EXPECT_EQ(U8(Workbook::GetFunctionGroupName(9).get()), "General Functions");
    EXPECT_EQ(U8(Workbook::GetFunctionGroupName(11).get()), "Lookup & Reference Functions");
}

TEST(WorkbookFormats, DefaultFormatAndSavePromotion)
{
    BackedWorkbook backed({ u"S" });
    Workbook& workbook = *backed.workbook;
    CellFormat* defaultFormat = workbook.GetDefaultFormat();
    ASSERT_NE(defaultFormat, nullptr);
    EXPECT_EQ(workbook.GetDefaultFormat(), defaultFormat);
    Worksheet* sheet = backed.Sheet(0);
    // Two new formats; only the percentage one stays in use.
    RefPtr<Cell> used = sheet->GetOrCreateCell(0, 0);
    RefPtr<Cell> dropped = sheet->GetOrCreateCell(1, 0);
    Ref<MutableCellFormat> percent = MutableCellFormat::Create();
    percent->SetNumberFormat(CellNumberFormat::CreatePercentageFormat(1).get());
    used->SetFormat(percent.get());
    Ref<MutableCellFormat> text = MutableCellFormat::Create();
    text->SetNumberFormat(CellNumberFormat::CreateTextFormat().get());
    dropped->SetFormat(text.get());
    // Both formats count as new because neither has a place in the file list yet.
    EXPECT_EQ(workbook.CountNewCellFormats(), 2u);
    // Emptying the cell takes the text format out of use, so the save has one format left to
    // promote.
    sheet->EmptyCell(1, 0, 0);
    backed.Calls().clear();
    workbook.AboutToSave();
    EXPECT_EQ(workbook.CountNewCellFormats(), 0u);
    // 0xFFFFFFFF stands for "no new format". After the save the cell refers to the file list
    // instead, at index 40, and the back end hears of the style before the cell that uses it.
    EXPECT_EQ(used->GetNewFormatIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(used->GetFormatIndex(), 40u);
    EXPECT_EQ(workbook.GetCellFormat(40)->GetDisplayType(), 6);
    EXPECT_EQ(backed.Calls(), (std::vector<std::string> { "AddStyle 40", "SetCellStyleId 0,0 40" }));
    // A matching format now comes from the file list.
    RefPtr<Cell> again = sheet->GetOrCreateCell(2, 0);
    again->SetFormat(percent.get());
    EXPECT_EQ(again->GetFormatIndex(), 40u);
    // A hostile file index does not size the list.
    workbook.SetCellFormat(0xFFFFFFF0u, CellFormat::Create().get());
    // Index 40 is still the last entry, which makes 41; the huge index was ignored.
    EXPECT_EQ(workbook.CountCellFormats(), 41u);
}

} // namespace
} // namespace kelmo::sheettest
