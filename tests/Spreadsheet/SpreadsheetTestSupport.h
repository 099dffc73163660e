#pragma once

// Shared pieces of the spreadsheet model tests: the recording fake back-end
// (every call logged with its arguments, refusals configurable), a stand-in
// formula node that reads another cell, and small helpers.

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "FakeCFRuleStore.h"

#include <map>
#include <string>
#include <utility>
#include <span>
#include <string_view>
#include <vector>

namespace kelmo::sheettest {

// Returns an owning reference. In the usual S(u"x").get() the string lives until the end of the
// full expression, so the pointer must not be stored in a variable.
inline Ref<String> S(const char16_t* text)
{
    return String::Create(text);
}
inline std::string U8(const String* text)
{
    return text ? text->UTF8() : std::string("<none>");
}
inline std::string U8(const String& text)
{
    return text.UTF8();
}

// Types a UTF-8 entry into a cell as a user would: empty clears it, a
// leading quote keeps the rest as text ("'5" stays a text), anything else
// is read as typed.
inline void TypeEntry(Worksheet& sheet, int32_t col, int32_t row, const std::string& entry)
{
    if (entry.empty()) {
        sheet.EmptyCell(col, row, 0);
        return;
    }
    if (entry[0] == '\'') {
        // A lone quote is not empty, so it arrives here and passes on an empty text instead of
        // clearing the cell.
        sheet.DoSetCellValue(col, row, String::CreateFromUTF8Lossy(entry.substr(1)).get(), nullptr, 1, 0, false);
        return;
    }
    sheet.SetCellValue(col, row, String::CreateFromUTF8Lossy(entry).get(), nullptr);
}

// The span points at the caller's characters without copying them, so the text has to outlive it.
inline std::span<const uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// The writer into memory, or into a stream that fails after some bytes.
class FailingStream final : public BaseBinaryOutputStream {
public:
    // The room is the number of bytes accepted in total before writes begin to fail.
    explicit FailingStream(uint32_t room) : m_room(room) { }
    // A write is taken whole or not at all, and a refused one uses up no room. With room for 10,
    // writes of 6, 5 and 4 return 6, -1 and 4. The data itself is dropped.
    int64_t WriteData(const uint8_t*, uint32_t, uint32_t count) override
    {
        ++calls;
        if (count > m_room)
            return -1;
        m_room -= count;
        return count;
    }
    // Counts refused writes too, so a test can see whether a writer goes on after a failure.
    int calls = 0;

private:
    uint32_t m_room;
};

// Restores the engine's locale settings a test changes.
class LocaleScope {
public:
    // The grammar roots take the locale's separators when they are built,
    // so they are dropped on both ends: a test sees roots of its own locale
    // whatever ran before it in the process.
    LocaleScope()
    {
        MobileHelper::SetDefaultDateTimeFormats(
            KSTR("{m}/{d}/{yyyy}"), KSTR("{mmmm} {d}, {yyyy}"), KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
        // The date order is cached apart from the formats; a test that set
        // day first before must not leave it behind.
        MobileHelper::set_eDefaultDateOrderType(0);
        // The reset comes after the settings, so roots built from here on see the final values.
        BNFHelper::Reset();
    }
    ~LocaleScope()
    {
        // These are fixed values, not the ones found at the start. Scopes therefore do not nest:
        // when an inner one ends, it also resets what the outer one had set.
        MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        MobileHelper::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
        MobileHelper::set_eDefaultDateOrderType(0);
        BNFHelper::Reset();
    }
};

class RecordingModifier;

// The log of every back-end call, in order, shared by the fake's objects.
struct BackEndLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    // Matches at the start of a call, so "SetCellValue" counts that call for all cells. A prefix
    // ending in a number also matches longer numbers: "SetRowStyleId 1" counts row 10 as well.
    size_t Count(const std::string& prefix) const
    {
        size_t n = 0;
        // The comparison adds 0 or 1. Giving rfind the position 0 limits it to a match at the very
        // start.
        for (const std::string& call : calls)
            n += call.rfind(prefix, 0) == 0;
        return n;
    }
};

// A stored cell of the fake back-end: a value text or a formula text, with an
// update count the test raises.
class FakeLowLevelCell final : public LowLevelCell {
public:
    static Ref<FakeLowLevelCell> Create(LowLevelWorksheet* sheet, Cell* cell, BackEndLog* log)
    {
        return adoptRef(new FakeLowLevelCell(sheet, cell, log));
    }
    // A null cell keeps the clone on the present cell. Number, formula text and update count are
    // copied; the formula info is not, so the clone's GetFormulaInfo gives null until a test sets
    // m_info.
    RefPtr<LowLevelCell> Clone(Cell* cell) const override
    {
        auto copy = Create(m_pLowLevelWorksheet, cell ? cell : m_pCell, m_log);
        copy->m_number = m_number;
        copy->m_formula = m_formula;
        copy->m_updateCount = m_updateCount;
        return copy;
    }
    // Depends on the formula text alone. m_info is separate, so a test that needs both has to set
    // both.
    bool IsFormula() const override { return !m_formula.empty(); }
    FormulaInfo* GetFormulaInfo() const override { return m_info.get(); }
    uint32_t GetFormulaUpdateCount() const override { return m_updateCount; }
    // A formula text takes precedence over the number. That path logs two lines, this one and the
    // one of the formula set-up, while a number logs one.
    void SetupCellFromLowLevelCell() override
    {
        m_log->Add("SetupCellFromLowLevelCell");
        if (!m_formula.empty())
            return SetupCellFromLowLevelFormula();
        m_pCell->SetNumericValue_(m_number, 2, 0);
    }
    // The stand-in "formula": a number written as its text, so a re-parse is
    // visible in the value.
    void SetupCellFromLowLevelFormula() override
    {
        m_log->Add("SetupCellFromLowLevelFormula " + m_formula);
        // The text must begin with a number, because std::stod throws otherwise. A formula of "42"
        // gives the cell the value 42.
        auto content = adoptRef(new CellNumberContent(nullptr, std::stod(m_formula), false));
        m_pCell->SetContent(content.get(), true);
    }

    double m_number = 0;
    std::string m_formula;
    uint32_t m_updateCount = 0;
    RefPtr<FormulaInfo> m_info;

private:
    FakeLowLevelCell(LowLevelWorksheet* sheet, Cell* cell, BackEndLog* log) : LowLevelCell(sheet, cell), m_log(log) { }
    // Borrowed from the modifier that created the sheet, and not kept alive from here.
    BackEndLog* m_log;
};

// Stands in for one sheet's storage. Most writes only leave a line in the log; what has to be read
// back is kept in two places, the rule store cf and the formula map. Row and column shifts are
// passed to cf and neither add a log line here nor move the keys of the formula map.
class RecordingLowLevelWorksheet final : public LowLevelWorksheet {
public:
    static Ref<RecordingLowLevelWorksheet> Create(SpreadsheetModifier* modifier, Worksheet* sheet, BackEndLog* log)
    {
        return adoptRef(new RecordingLowLevelWorksheet(modifier, sheet, log));
    }
    // Writes a pair as "3,1", column before row. Tests compare these texts literally, so a change
    // of format breaks them.
    static std::string At(int32_t col, int32_t row) { return std::to_string(col) + "," + std::to_string(row); }

    void Initialize() override { m_log->Add("Initialize"); }
    void SetName(const String* name) override { m_log->Add("SetName " + U8(name)); }
    void SetSelected(bool selected) override { m_log->Add(std::string("SetSelected ") + (selected ? "1" : "0")); }
    void SetCellValue(int32_t col, int32_t row, Cell* cell) override
    {
        m_log->Add("SetCellValue " + At(col, row) + (cell ? " " + U8(cell->GetEditString().get()) : " none"));
        cf.ValueStored();
    }
    // ---- Conditional formats: the rule store (FakeCFRuleStore.h)
    std::vector<Ref<SpreadsheetReference>> GetAllCFRuleReferences() override { return cf.AllReferences(); }
    bool GetCellCFRulePriority(int32_t col, int32_t row, int32_t mask, uint32_t kind, int64_t minimum,
        int32_t* priority, uint32_t* updateCount) override
    {
        return cf.Priority(col, row, mask, kind, minimum, priority, updateCount);
    }
    bool GetCellCFRuleInfo(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references, int32_t* type,
        RefPtr<Object>* info, bool* pivot) override
    {
        return cf.Info(priority, references, type, info, pivot);
    }
    void ResetCFRuleUpdateCount(int32_t priority) override { cf.ResetUpdateCount(priority); }
    void InsertRows(int32_t row, int32_t count) override { cf.Shift(true, row, count); }
    void InsertCols(int32_t col, int32_t count) override { cf.Shift(false, col, count); }
    // A deletion is a shift by a negative count: DeleteRows(2, 3) calls Shift(true, 2, -3).
    void DeleteRows(int32_t row, int32_t count) override { cf.Shift(true, row, -count); }
    void DeleteCols(int32_t col, int32_t count) override { cf.Shift(false, col, -count); }
    // Explicit colours resolve to themselves; others to none.
    uint32_t GetRGBAColorFromSpreadsheetColor(Object* color) override
    {
        // The cast gives null for an object of another class, which then takes the same path as a
        // colour that is not explicit: white with an alpha of 0.
        auto* spreadsheetColor = DynamicCast<SpreadsheetColor>(color);
        return spreadsheetColor && spreadsheetColor->GetColorType() == 1 ? spreadsheetColor->GetRGBColor()
                                                                         : 0xFFFFFF00u;
    }
    FakeCFRuleStore cf;
    void ClearCellFormat(int32_t col, int32_t row) override { m_log->Add("ClearCellFormat " + At(col, row)); }
    void SetCellStyleId(int32_t col, int32_t row, uint32_t index) override
    {
        m_log->Add("SetCellStyleId " + At(col, row) + " " + std::to_string(index));
    }
    void SetRowStyleId(int32_t row, uint32_t index) override
    {
        m_log->Add("SetRowStyleId " + std::to_string(row) + " " + std::to_string(index));
    }
    void SetColStyleId(int32_t col, uint32_t index) override
    {
        m_log->Add("SetColStyleId " + std::to_string(col) + " " + std::to_string(index));
    }
    // Both pairs are corners here, whereas MergeCells logs a corner and then a size. The same "1,2
    // 3,4" thus means different ranges in the two lines.
    void EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override
    {
        m_log->Add("EmptiedCells " + At(col1, row1) + " " + At(col2, row2));
    }
    void UnfreezePane() override { m_log->Add("UnfreezePane"); }
    void FreezePane(int32_t cols, int32_t rows, int32_t colStart, int32_t rowStart) override
    {
        m_log->Add("FreezePane " + At(cols, rows) + " " + At(colStart, rowStart));
    }
    void MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows) override
    {
        m_log->Add("MergeCells " + At(col, row) + " " + At(cols, rows));
    }
    void UnMergeCell(int32_t col, int32_t row) override { m_log->Add("UnMergeCell " + At(col, row)); }
    // A cell without an entry gives null. Reads are not logged, so tests that count calls see
    // writes alone.
    FormulaInfo* GetCellFormulaInfo(int32_t col, int32_t row) override
    {
        auto it = m_formulas.find({ col, row });
        return it == m_formulas.end() ? nullptr : it->second.get();
    }
    // The info must not be null, as its text is read for the log. The map holds a reference and
    // replaces an earlier entry for the same cell.
    void SetCellFormulaInfo(int32_t col, int32_t row, FormulaInfo* info) override
    {
        m_log->Add("SetCellFormulaInfo " + At(col, row) + " " + U8(info->GetformulaText()));
        m_formulas[{ col, row }] = info;
    }
    // Leaves the map alone, so a stored formula info can still be read after this call.
    void DeleteSharedFormula(int32_t col, int32_t row) override { m_log->Add("DeleteSharedFormula " + At(col, row)); }

    // The key is column, then row.
    std::map<std::pair<int32_t, int32_t>, RefPtr<FormulaInfo>> m_formulas;

private:
    RecordingLowLevelWorksheet(SpreadsheetModifier* modifier, Worksheet* sheet, BackEndLog* log)
        : LowLevelWorksheet(modifier, sheet),
          m_log(log)
    {
    }
    BackEndLog* m_log;
};

// Holds the log that its worksheets write to through a plain pointer, so it has to outlive them
// whenever they are still called.
class RecordingModifier final : public SpreadsheetModifier {
public:
    static Ref<RecordingModifier> Create(Workbook* workbook) { return adoptRef(new RecordingModifier(workbook)); }

    bool Use1904DateSystem() override { return m_b1904; }
    RefPtr<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* sheet) override
    {
        log.Add("CreateEmptyWorksheet " + U8(sheet->GetName_()));
        return RecordingLowLevelWorksheet::Create(this, sheet, &log);
    }
    // The call is logged before the answer is given, so a refused one shows up too. The same holds
    // for moving and activating a sheet.
    bool DeleteWorksheet(uint32_t index) override
    {
        log.Add("DeleteWorksheet " + std::to_string(index));
        return m_bAccept;
    }
    bool MoveWorksheet(uint32_t from, uint32_t to) override
    {
        log.Add("MoveWorksheet " + std::to_string(from) + " " + std::to_string(to));
        return m_bAccept;
    }
    bool SetActiveWorksheetIndex(uint32_t index) override
    {
        log.Add("SetActiveWorksheetIndex " + std::to_string(index));
        return m_bAccept;
    }
    // Gives a new id on each call, 40, 41 and so on, even for a format it has seen before. A
    // repeated id in the log therefore means that the model reused a style itself.
    uint32_t AddStyle(CellFormat*) override
    {
        log.Add("AddStyle " + std::to_string(m_nextStyle));
        return m_nextStyle++;
    }

    BackEndLog log;
    bool m_b1904 = false;
    // Set to false to make the back-end refuse deleting, moving and activating sheets. Creating
    // sheets and adding styles still succeed.
    bool m_bAccept = true;
    uint32_t m_nextStyle = 40;

private:
    explicit RecordingModifier(Workbook* workbook) : SpreadsheetModifier(workbook) { }
};

// A workbook with a recording back-end and the named sheets.
struct BackedWorkbook {
    Ref<Workbook> workbook = Workbook::Create();
    // A plain pointer, because the workbook takes over the reference in the constructor.
    RecordingModifier* modifier;
    explicit BackedWorkbook(std::initializer_list<const char16_t*> names)
    {
        Ref<RecordingModifier> created = RecordingModifier::Create(workbook.get());
        // The pointer has to be taken before the move below empties the reference.
        modifier = created.get();
        // The modifier must be in place before the loop, since that is how the new sheets get
        // recording stores.
        workbook->m_pOfficeDocumentModifier = std::move(created);
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
        // Drops the lines left by the set-up, so a test's log starts empty.
        modifier->log.calls.clear();
    }
    Worksheet* Sheet(uint32_t index) const { return workbook->FindWorksheetByIndex(index); }
    RecordingLowLevelWorksheet* LowLevel(uint32_t index) const
    {
        // The cast holds because the sheets get their stores from RecordingModifier, which creates
        // no other kind. The index must name an existing sheet.
        return static_cast<RecordingLowLevelWorksheet*>(Sheet(index)->GetLowLevelWorksheet());
    }
    std::vector<std::string>& Calls() { return modifier->log.calls; }
};

// A stand-in formula node (the formula engine's nodes come later): it reads
// the value of another cell, so chains and cycles can be built by hand.
class TestRefContent final : public CellContentBase {
public:
    // The counter is optional; a test passes one to see how often the node is really evaluated,
    // for instance when a cached value should be used.
    TestRefContent(Cell* target, int32_t* evaluations = nullptr)
        : CellContentBase(nullptr),
          m_target(target),
          m_evaluations(evaluations)
    {
    }
    int32_t DoGetCellType(CellContext*, CellStack*) override { return -1; }
    RefPtr<CellContentBase> DoEvaluateToValue(CellContext*, CellStack* stack, WorksheetError*) override
    {
        if (m_evaluations)
            ++*m_evaluations;
        // The caller's stack is handed on, so the evaluation of the target knows which cells are
        // already under way. Chains and cycles made of these nodes depend on that.
        CellContentBase* value = m_target->GetEvaluatedValueEx(stack, false);
        return value;
    }
    void DoGetDependantCells(std::vector<RefPtr<Cell>>& cells, CellContext*, CellStack*, WorksheetError*) override
    {
        cells.push_back(m_target);
    }
    RefPtr<String> DoGetEditString(bool) const override { return String::Create(u"REF"); }

private:
    // Not owned, so two cells can refer to each other without keeping each other alive. The test
    // must keep the target alive while the node is in use.
    Cell* m_target;
    int32_t* m_evaluations;
};

// A stand-in operator node holding one operand, for deep content trees.
class TestWrapContent final : public CellContentBase {
public:
    // A null operand is allowed and makes a leaf. Otherwise this node becomes the operand's
    // parent.
    explicit TestWrapContent(RefPtr<CellContentBase> operand) : CellContentBase(nullptr), m_operand(std::move(operand))
    {
        if (m_operand)
            m_operand->SetParent(this);
    }
    // Empties m_operand before the members are destroyed and leaves the release to
    // ReleaseChildContents, so the operand is not destroyed from inside this node's member
    // clean-up. The virtual call is resolved to this class, which is final.
    ~TestWrapContent() override
    {
        std::vector<RefPtr<CellContentBase>> children;
        TakeChildContents(children);
        ReleaseChildContents(std::move(children));
    }
    // Lends plain pointers and leaves the operand in place, unlike TakeChildContents.
    void GetChildContents(std::vector<CellContentBase*>& out) const override
    {
        if (m_operand)
            out.push_back(m_operand.get());
    }

protected:
    // Moves the operand out, which leaves m_operand null, so a second call adds nothing.
    void TakeChildContents(std::vector<RefPtr<CellContentBase>>& out) override
    {
        if (m_operand)
            out.push_back(std::move(m_operand));
    }

private:
    RefPtr<CellContentBase> m_operand;
};

} // namespace kelmo::sheettest
