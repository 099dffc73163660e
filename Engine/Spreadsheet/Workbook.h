#pragma once

// The spreadsheet document: the ordered worksheets with the active index,
// the three lists of cell formats that cells, rows and columns refer to by
// index (the file list, the style list and the list of formats made by
// edits), the default format, the country code and an undo and a redo
// stack of its own (separate from the document base's undo manager).

#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Formula/AreaFormulaCells.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormatIndex.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/Spreadsheet/Functions/FunctionGroup.h"
#include "Engine/Spreadsheet/Functions/Lookup/LookupIndex.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyle.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

class Workbook final : public OfficeDocument {
public:
    static Ref<Workbook> Create() { return adoptRef(new Workbook()); }
    ~Workbook() override;

    // The modifier (a SpreadsheetModifier) or none.
    SpreadsheetModifier* GetSpreadsheetModifier() const;
    void DetachLowLevelWorkbook();

    // ---- Worksheets
    uint32_t GetWorksheetCount() const { return uint32_t(m_pWorksheets.size()); }
    Worksheet* FindWorksheetByIndex(uint32_t index) const;
    int32_t FindWorksheetIndex(const Worksheet* worksheet) const;
    // The first sheet whose name equals name ignoring case.
    Worksheet* FindWorksheetByName(const String* name) const;
    RefPtr<String> GetSheetName(uint32_t index) const;
    // Appends each sheet's name, in tab order.
    void GetSheetNames(MutableArray& names) const;
    int32_t GetFirstVisibleTabIndex() const;
    // A name other programs open and formulas can name: 1 to 31
    // characters, none of [ ] : * ? / \, not starting or ending with an
    // apostrophe (whether another sheet has it is not asked).
    static bool IsValidSheetName(const String* name);
    // Renames the sheet and every formula that names it (cells of every
    // sheet, defined names), so they keep pointing at it in the file; false
    // for an index out of range, a name the rule refuses or another
    // sheet's name in any case (WorkbookSheetRename.cpp).
    bool RenameWorksheet(uint32_t index, const String* name);
    // The new sheet, borrowed, or null for an empty name.
    Worksheet* CreateEmptyWorksheet(const String* name);
    Worksheet* DoCreateWorksheet(const String* name, bool skipBackEnd);
    Worksheet* HighLevelCreateWorksheet(const String* name);
    RefPtr<LowLevelWorksheet> LowLevelCreateWorksheet(Worksheet* worksheet);
    void AddWorksheet_(Ref<Worksheet>&& worksheet);
    // Deletes the sheet; false when refused (the last sheet, an index out of
    // range, or a back-end that did not delete it, in which case the model
    // keeps the sheet too). The active index follows.
    bool DeleteWorksheet(uint32_t index);
    // Moves the sheet; false when refused (as above). The active index
    // moves with the sheet it names.
    bool MoveWorksheet(uint32_t from, uint32_t to);
    uint32_t GetActiveWorksheetIndex() const { return m_uiActiveWorksheet; }
    void SetActiveWorksheetIndex(uint32_t index);
    void HighLevelSetActiveWorksheetIndex(uint32_t index);
    void ClearSelectedWorksheets();
    void AddToSelectedWorksheets(uint32_t index);
    void RemoveFromSelectedWorksheets(uint32_t index);
    // Every other sheet's references into the sheet at index become invalid.
    void InvalidateReferenceToWorksheet(uint32_t index);

    // ---- Cell formats (borrowed)
    void SetCellFormat(uint32_t index, CellFormat* format);
    CellFormat* GetCellFormat(uint32_t index) const { return At(m_pCellFormats, index); }
    uint32_t CountCellFormats() const { return uint32_t(m_pCellFormats.size()); }
    void SetCellStyleFormat(uint32_t index, CellFormat* format);
    CellFormat* GetCellStyleFormat(uint32_t index) const
    {
        return index == 0xFFFF ? nullptr : At(m_pCellStyleFormats, index);
    }
    uint32_t CountCellStyleFormats() const { return uint32_t(m_pCellStyleFormats.size()); }
    uint32_t AddNewCellFormat(CellFormat* format);
    CellFormat* GetNewCellFormat(uint32_t index) const { return At(m_pNewCellFormats, index); }
    uint32_t CountNewCellFormats() const { return uint32_t(m_pNewCellFormats.size()); }
    CellFormat* FindMatchingCellFormat(const MutableCellFormat& format) const;
    CellFormat* FindMatchingCellFormat(const CellFormat& format) const;
    CellFormat* FindMatchingNewCellFormat(const MutableCellFormat& format) const;
    CellFormat* FindMatchingNewCellFormat(const CellFormat& format) const;
    // The look-ups above answer the first matching entry of their list
    // through an index over format contents; off, they walk the list (for
    // comparison in benchmarks and tests).
    void SetFormatIndexEnabled(bool enabled) { m_bFormatIndexEnabled = enabled; }
    // The list indexes a row's, column's or cell's own format takes: a file
    // format that matches it (true; newIndex none), else a matching or newly
    // added new format (false; fileIndex none).
    bool IndexesForFormat(MutableCellFormat& format, uint32_t& fileIndex, uint32_t& newIndex);
    uint32_t GetDefaultFormatIndex() const { return m_defaultFormatIndex; }
    void SetDefaultFormatIndex(uint32_t index) { m_defaultFormatIndex = index; }
    CellFormat* GetDefaultFormat();
    // Turns the new formats in use into file formats; the new list empties.
    void AboutToSave() { LowLevelAddUsedNewCellFormats(); }
    void LowLevelAddUsedNewCellFormats();

    // ---- Functions catalogue
    static Ref<String> GetFunctionGroupName(int32_t group);
    // The chooser's 11 groups in order (group number, name).
    static std::vector<std::pair<int32_t, Ref<String>>> GetFunctionGroups();
    // ---- funcs: the picker's records. The groups in order, and the
    // functions registered under a group (registry order, then sorted by
    // name); group 9 (unsupported names) lists nothing.
    static std::vector<Ref<FunctionGroup>> GetFunctionGroupRecords();
    static std::vector<Ref<FunctionDetails>> GetGroupFunctions(int32_t group);

    // ---- Other
    bool Use1904DateSystem() const;
    uint16_t GetCountry() const { return m_usCountry; }
    void SetCountry(uint16_t country) { m_usCountry = country; }
    // Clears every cached value of every sheet (by raising the generation
    // the cells compare against) and makes every sheet recount.
    void ClearCache();
    // A sheet's own clear (Worksheet::ClearCache): the whole workbook's,
    // unless sheet clears are deferred.
    void ClearCacheOf_(Worksheet& sheet);
    // While a reader fills its sheets one after another: a sheet's clear
    // raises the generation and clears that sheet at once, and the other
    // sheets recount once when the last deferral ends, not once for each
    // sheet read (the sheets read before are not changed again).
    void DeferSheetClears_() { ++m_uiSheetClearDeferrals; }
    void EndDeferredSheetClears_();
    uint32_t GetCacheGeneration() const { return m_uiCacheGeneration; }
    void MarkDirty_() { SetDirty(); }
    // Whether a formula cell shows the result its file stored (where the
    // back-end keeps one) rather than the one computed now; off by default.
    // Worksheet::GetShownCell and GetCellValue follow it.
    bool GetShowStoredResults() const { return m_bShowStoredResults; }
    void SetShowStoredResults(bool stored) { m_bShowStoredResults = stored; }
    // A file's text longer than a cell holds was cut to the limit as a cell
    // took it (SheetLimits::kMaxCellTextLength), for the front end to say
    // once.
    void NoteCellTextCut_() { m_bCellTextCut = true; }
    bool GetCellTextCut() const { return m_bCellTextCut; }
    // A reader left a cell empty: its value named a shared string the
    // workbook does not hold.
    void NoteMissingSharedString_() { m_bMissingSharedString = true; }
    bool GetMissingSharedString() const { return m_bMissingSharedString; }

    // ---- recalc: what an edit recomputes (WorkbookRecalc.cpp)
    // The cells of the rectangle changed (a value or formula set, cells
    // emptied): their cached values go, with those of every formula reading
    // them, transitively, and of the volatile formulas; the values then
    // equal what a full ClearCache would give. Without a current dependency
    // graph every cached value goes (the graph is built on the first such
    // edit after anything was evaluated).
    void NoteCellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    // The formula at the place now reads other cells (its references were
    // rewritten in place, as a shift does): the graph reads it again, and
    // its value and those of its readers go.
    void NoteFormulaReferencesChanged(Worksheet* sheet, int32_t col, int32_t row);
    // The graph, built first when it is not current; borrowed.
    DependencyGraph& GetDependencyGraph();
    // A change the graph cannot follow: it is rebuilt when next needed.
    void MarkDependencyGraphStale_();
    void NoteEvaluated_() { m_bEvaluatedSinceClear = true; }
    // The exact-lookup indexes over lines of cells, dropped with the cells
    // they index (NoteCellsChanged) and with every cache clear.
    LookupIndex& GetLookupIndex() { return m_lookupIndex; }
    // The formula cells of areas, for the walk before an evaluation; kept
    // and dropped as the lookup indexes are.
    AreaFormulaCells& GetAreaFormulaCells() { return m_areaFormulaCells; }

    // ---- Undo and redo (100 actions at most)
    void EnableUndo(bool enabled) { m_bUndoEnabled = enabled; }
    void AddUndo(Ref<UndoAction>&& action);
    bool Undo();
    bool Redo();
    String* GetUndoDescription() const;
    String* GetRedoDescription() const;
    void TetherLastUndo();
    void TetherNextRedo();
    uint32_t GetUndoCount() const { return uint32_t(m_pUndoStack.size()); }
    uint32_t GetRedoCount() const { return uint32_t(m_pRedoStack.size()); }
    UndoAction* GetUndoAction(uint32_t index) const
    {
        return index < m_pUndoStack.size() ? m_pUndoStack[index].get() : nullptr;
    }

    // ---- sheetshape: tables and table styles (WorkbookTables.cpp)
    // The styles the loaded file defines, in its order (none built in).
    void AddTableStyle(SpreadsheetTableStyle* style);
    SpreadsheetTableStyle* FindTableStyleByName(const String* name) const;
    // Of two styles, the one earlier in the list (a when both are equal or
    // neither is listed).
    SpreadsheetTableStyle* GetFirstTableStyle(SpreadsheetTableStyle* a, SpreadsheetTableStyle* b) const;
    // The first table of any sheet with the name, borrowed.
    SpreadsheetTable* FindTable(const String* name) const;

    // ---- refs: defined names (WorkbookDefinedNames.cpp). The records in
    // their stored order, borrowed; a look-up answers the first record in
    // that order that matches (DefinedName::Match), through an index by
    // case-folded name, so 10,000 names cost one hash probe.
    DefinedName* AddDefinedName(const String* name, const String* formula, int32_t localSheetIndex);
    uint32_t GetDefinedNameCount() const { return uint32_t(m_pDefinedNames.size()); }
    DefinedName* GetDefinedName(uint32_t index) const
    {
        return index < m_pDefinedNames.size() ? m_pDefinedNames[index].get() : nullptr;
    }
    DefinedName* FindDefinedName(const String* name, int32_t sheetIndex) const;
    void RemoveDefinedName(uint32_t index);
    // Every name forgets its parsed tree and parses again on its next use
    // (a sheet its formula names went away or changed its name).
    void DropDefinedNameContents();
    // The sheet at index was deleted: names local to it go, and local
    // indexes after it move down.
    void DeleteLocalDefinedNames(uint32_t sheetIndex);
    // The sheet at from now stands at to: local indexes follow their sheets.
    void MoveLocalDefinedNames(uint32_t from, uint32_t to);

private:
    Workbook();
    static CellFormat* At(const std::vector<RefPtr<CellFormat>>& list, uint32_t index)
    {
        return index < list.size() ? list[index].get() : nullptr;
    }
    static void PutAt(std::vector<RefPtr<CellFormat>>& list, uint32_t index, CellFormat* format);
    void PutCellFormatAt(uint32_t index, CellFormat* format);

    std::vector<RefPtr<Worksheet>> m_pWorksheets;
    bool m_bUndoEnabled = false;
    uint32_t m_uiUndoActionLimit;
    std::vector<RefPtr<UndoAction>> m_pUndoStack;
    std::vector<RefPtr<UndoAction>> m_pRedoStack;
    uint16_t m_usCountry;
    uint32_t m_uiActiveWorksheet = 0;
    std::vector<RefPtr<CellFormat>> m_pCellFormats;
    std::vector<RefPtr<CellFormat>> m_pCellStyleFormats;
    std::vector<RefPtr<CellFormat>> m_pNewCellFormats;
    // sheetfmt: indexes over the file and new format lists.
    mutable CellFormatIndex m_cellFormatIndex;
    mutable CellFormatIndex m_newCellFormatIndex;
    bool m_bFormatIndexEnabled = true;
    uint32_t m_defaultFormatIndex = 0xFFFFFFFF;
    RefPtr<CellFormat> m_pDefaultFormat;
    uint32_t m_uiCacheGeneration = 1;
    uint32_t m_uiSheetClearDeferrals = 0;
    bool m_bSheetClearsPending = false;
    // recalc
    std::unique_ptr<DependencyGraph> m_pDependencyGraph;
    bool m_bEvaluatedSinceClear = false;
    bool m_bShowStoredResults = false;
    bool m_bCellTextCut = false;
    bool m_bMissingSharedString = false;
    LookupIndex m_lookupIndex;
    AreaFormulaCells m_areaFormulaCells;
    // sheetshape
    std::vector<RefPtr<SpreadsheetTableStyle>> m_pTableStyles;
    // refs: the names in stored order and their positions by folded name.
    void RebuildDefinedNameIndex();
    // Each name whose formula refers to the sheet, with its text once those
    // references read #REF!.
    std::vector<std::pair<RefPtr<DefinedName>, RefPtr<String>>> NamesWithoutWorksheet(Worksheet* gone);
    std::vector<RefPtr<DefinedName>> m_pDefinedNames;
    std::unordered_map<std::u16string, std::vector<uint32_t>> m_definedNameIndex;
};

} // namespace kelmo
