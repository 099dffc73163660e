#pragma once

// One sheet of an XLSX workbook: its "sheet" element in the workbook part
// and its worksheet part, loaded on first use and kept as a tree. Elements
// are matched by (SpreadsheetML namespace, local name) whatever prefix the
// part uses; new elements take the part's own prefix and the place the
// schema gives them.
//
// Rows are indexed by "r" (1 to 1,048,576); a row without a usable "r"
// follows the row before it; a repeated row number keeps its first row.
// Shared-formula masters are indexed by "si" once per sheet (first in part
// order wins), and array formulas by their ranges, so a cell covered by an
// array answers the array's formula without a cell being made for it.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLSX/XLSXCol.h"
#include "Engine/XLSX/XLSXCondFormat.h"
#include "Engine/XLSX/XLSXRow.h"
#include "Engine/XLSX/XLSXSheetData.h"
#include "Engine/XLSX/XLSXTable.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

class BaseBinaryOutputStream;
class XLSXDxfStyle;
class XMLParserOptions;
class XLSXStringTableEntry;
class XLSXWorkbook;

class XLSXSheet final : public Object {
public:
    // workbook is borrowed (it owns the sheet); sheetTag borrowed from the
    // workbook part.
    static Ref<XLSXSheet> Create(XLSXWorkbook* workbook, XMLTag* sheetTag)
    {
        return adoptRef(new XLSXSheet(workbook, sheetTag));
    }

    XLSXWorkbook* GetWorkbook() const noexcept { return m_pXLSXWorkbook; }
    XMLTag* GetSheetTag() const noexcept { return m_pXMLSheetTag; }
    String* GetName() const noexcept { return m_psName.get(); }
    String* GetSheetId() const noexcept { return m_psSheetId.get(); }
    String* GetRelationshipId() const noexcept { return m_psId.get(); }
    String* GetType() const noexcept { return m_psType.get(); }
    String* GetState() const noexcept { return m_psState.get(); }
    // Renames the sheet ("name" written escaped).
    void SetName(const String* name);
    void SetRelationshipId(const String* id);
    void SetSheetId(const String* id);

    // The part's archive name (no leading "/"), resolved from the workbook
    // relationship; null when the relationship is missing or leaves the
    // package.
    RefPtr<String> GetPath() const;
    // Loads the worksheet part when not yet loaded; false when it cannot be.
    // Rows of the plain shape stay as the part's text (XLSXSheetData) until
    // an element of theirs is asked for.
    bool SetupXMLWorksheetDocument();
    // The tree; while rows are kept as text its "sheetData" is empty, so
    // only what lies outside the rows may be read from it.
    XMLDocument* GetXMLWorksheetDocument() const noexcept { return m_pXMLWorksheetDocument_.get(); }
    // The tree with every row in it (what a save writes).
    XMLDocument* GetWholeXMLWorksheetDocument();
    // The rows kept as text, null once they are in the tree.
    const XLSXSheetData* GetSheetData() const noexcept { return m_pSheetData.get(); }
    // Puts the rows kept as text into the tree and gives each row and cell
    // record its element; nothing when there are none.
    void BindSheetData();
    // Gives one row kept as text its element, parsed from its slice and held
    // apart from the tree until the rest binds; past a few such rows the
    // whole sheet binds instead.
    void BindRow(XLSXRow& row);
    // Writes the part as a save does: rows still kept as text are parsed and
    // written a run at a time, each bound row from its element.
    bool WriteWorksheet(BaseBinaryOutputStream& stream);
    // A formula result set on a cell still kept as text, by the offset of
    // the cell's element in that text. It goes into the row's element as
    // the save writes the row, or into the cell's element when its row
    // binds: a recalculating save makes no tree for the rows it fills.
    struct KeptFormulaResult {
        uint32_t offset = 0;
        // XLSXCell's type codes; kTakenResult once in an element.
        int8_t type = kTakenResult;
        // Whether the results given so far changed the type "t" says: then
        // "t" is written for the last one, else it stays as it was.
        bool typeChanged = false;
        // The value of a number result.
        double number = 0;
        // The value of any other, as "v" holds it.
        RefPtr<String> text;
    };
    static constexpr int8_t kTakenResult = -2;
    // A new result, or (replace) one in place of the cell's kept one.
    void KeepFormulaResult(KeptFormulaResult&& result, bool replace);
    // The cell's kept result handed over and forgotten; false for none.
    bool TakeKeptFormulaResult(uint32_t offset, KeptFormulaResult& result);
    // What "v" holds for a kept result.
    static Ref<String> KeptResultValue(const KeptFormulaResult& result);
    // A new sheet's tree (made by the workbook).
    void SetXMLWorksheetDocument(Ref<XMLDocument> document);
    // A worksheet (not a chart or dialog sheet): its root is "worksheet".
    bool IsWorksheet();
    // The tree was edited since it was read (or the sheet is new).
    bool IsChanged() const noexcept { return m_bChanged; }
    void MarkChanged() noexcept { m_bChanged = true; }

    // Element names.
    bool Is(const XMLTag& tag, std::u16string_view local) const;
    Ref<String> NameFor(std::u16string_view local) const;
    XMLTag* FindRootChild(std::u16string_view local) const;
    XMLTag* GetSheetDataXMLTag(bool create);
    XMLTag* GetDimensionTag() const { return FindRootChild(u"dimension"); }

    // Rows, in row order (one per row number).
    const std::vector<XLSXRow*>& GetXLSXRows();
    XLSXRow* GetXLSXRow(int32_t row);
    XLSXRow* CreateXLSXRow(int32_t row);
    XLSXRow* GetOrCreateXLSXRow(int32_t row);
    // Column entries in part order.
    const std::vector<Ref<XLSXCol>>& GetXLSXCols();
    XLSXCol* GetXLSXCol(int32_t column);

    // Column intervals. Every edit first makes the entries one ascending,
    // non-overlapping list under one "cols" (each column keeping the entry
    // that covered it first); a well-formed list is left as it is.
    XMLTag* GetOrCreateColsXMLTag();
    // A new entry for first to last at its place in the list, with the
    // sheet's default width.
    XLSXCol* CreateXLSXCol(int32_t first, int32_t last);
    // A copy of entry index covering column to its end; the entry ends
    // before column.
    void SplitXLSXCol(uint32_t index, int32_t column);
    // Makes columns column to column + count - 1 covered exactly by a run of
    // entries (split off, or made for gaps), and gives the run's first and
    // last list index; -1 and -1 when nothing is covered.
    void PrepareColumnIntervalForStyles(int32_t column, int32_t count, int32_t* first, int32_t* last);
    // count columns inserted before column / deleted from column: the
    // intervals move, widen or shrink; entries pushed off the sheet or
    // deleted go, and "cols" goes with the last entry.
    void InsertionUpdateCols(int32_t column, int32_t count);
    void DeletionUpdateCols(int32_t column, int32_t count);
    // Appends a "col" of first to last, width in characters, style (-1 for
    // none) to cols (a writer building the list from a model).
    void DoAddColumnInfo(XMLTag* cols, int32_t first, int32_t last, double width, int32_t style);

    // Sizes in twentieths of a point; widths are written in characters of
    // the normal font's digit. bestFit and customHeight as XLSXCol and
    // XLSXRow take them.
    void SetColWidth(int32_t column, int32_t count, int32_t width, int32_t bestFit);
    void SetRowHeight(int32_t row, int32_t count, int32_t height, int32_t customHeight);
    // Unhiding a column hidden by a zero width gives it the default width
    // back (its entry goes when it holds nothing else).
    void SetHideCol(int32_t column, int32_t count, bool hide);
    // The columns' and rows' own sizes dropped: a <col> left with nothing
    // but its span goes, a row loses its height.
    void ClearColWidth(int32_t column, int32_t count);
    void ClearRowHeight(int32_t row, int32_t count);
    void SetHideRow(int32_t row, int32_t count, bool hide);
    void SetColStyleIndex(int32_t column, int32_t style, int32_t count = 1);
    void SetRowStyleIndex(int32_t row, int32_t style);

    // The tab colour, RGBA ("sheetPr"/"tabColor" "rgb", written as ARGB).
    void SetColor(uint32_t rgba);
    // The tab colour as RGBA (an indexed one through the palette); false
    // without one, or for a theme colour.
    bool GetColor(uint32_t* rgba);

    // Cells. Getters answer null, false or -1 without a cell; setters make
    // the row and cell as needed (null for a position off the sheet).
    XLSXCell* GetXLSXCell(int32_t column, int32_t row);
    XLSXCell* GetOrCreateXLSXCell(int32_t column, int32_t row);
    XLSXCell* SetCellNumericValue(int32_t column, int32_t row, double value);
    XLSXCell* SetCellTextValue(int32_t column, int32_t row, const String* text);
    XLSXCell* SetCellBoolValue(int32_t column, int32_t row, bool value);
    XLSXCell* SetCellErrorValue(int32_t column, int32_t row, const String* text);
    XLSXCell* SetCellFormulaInfo(int32_t column, int32_t row, const FormulaInfo& info);
    XLSXCell* SetCellEmpty(int32_t column, int32_t row);
    // The cell's own formula, or the array covering the position; a new
    // object the caller owns, null when neither.
    RefPtr<FormulaInfo> GetCellFormulaInfo(int32_t column, int32_t row);
    // The cell's "s", else its row's style, else its column's; -1 for none.
    int32_t GetCellStyleIndex(int32_t column, int32_t row);

    // The width and height of a digit of the workbook's normal font (font 0
    // of the styles part; Calibri 11 without one), in points, measured by
    // the host; a host that measures nothing gives the fallback digit.
    double GetNormalFontWidth();
    double GetNormalFontHeight();
    // The default column width in twentieths of a point: "defaultColWidth"
    // characters, else "baseColWidth" (8) characters plus 5 points; at most
    // 255 characters.
    int32_t GetDefaultColWidth();

    // Related parts: the worksheet part's relationships ("_rels/" beside
    // it), read once; an empty set when it has none. Targets resolve
    // against the worksheet part's folder; external ones and ones leaving
    // the package name no part.
    Relationships* GetXLSXRelationships();
    // Archive names (no leading "/") of the parts of a relationship type
    // (the full type URI), in relationship order.
    std::vector<Ref<String>> GetRelatedPartNames(const String* type);
    // The part as a tree, read once and kept (edits to it are saved once
    // MarkRelatedPartChanged says so); null when it is missing or not XML.
    XMLDocument* GetRelatedPart(const String* partName);
    void MarkRelatedPartChanged(const String* partName);
    // The comments part and its path, the legacy drawing of the comments,
    // and the table parts, in relationship order.
    XMLDocument* GetXMLComments();
    RefPtr<String> GetCommentsPath();
    XMLDocument* GetVmlDrawing();
    std::vector<XMLDocument*> GetTables();
    // The table parts whose root is "table", in relationship order, each
    // wrapped once.
    const std::vector<Ref<XLSXTable>>& GetXLSXTables();
    // A new part of the type: named from nameFormat ("/xl/comments%d.xml",
    // the first number no part of the package has), with its content-type
    // override and a relationship from this sheet; the part's archive name
    // is handed back (and the relationship id through id). Null when the
    // sheet has no part or no name is free.
    RefPtr<String> AddRelatedPart(const String* type, const String* contentType, const String* nameFormat,
        Ref<XMLDocument> document, RefPtr<String>* id = nullptr);
    // Drops the relationship with the id; its part (with its override and
    // relationships part) leaves the package unless another relationship of
    // the workbook's sheets still targets it. False for an unknown id.
    bool RemoveRelatedPart(const String* id);
    // ---- New drawing objects (XLSXSheetNewDrawings.cpp)
    // The drawing part new objects join: the part the sheet's "drawing"
    // element names, or, when the sheet has none, a new empty part with its
    // relationship, content-type override and element. Archive name; null
    // when the element names no part that reads as a drawing, or nothing
    // could be made.
    RefPtr<String> GetDrawingPartForNewObjects(bool* made = nullptr);
    // A part GetDrawingPartForNewObjects made (made true), left without
    // objects, goes with its relationship, content-type override,
    // relationships part and "drawing" element; false when the sheet's
    // element names another part.
    bool RemoveNewDrawingPart(const String* partName);
    // The target of part as a relationship from source writes it: relative
    // to source's folder ("../comments1.xml"). Both are archive names.
    static Ref<String> RelativeTarget(std::u16string_view source, std::u16string_view part);
    // The relationships of a related part, kept with their tree: read from
    // its relationships part, or new (with a tree) when it has none. Null
    // when that part exists but reads as no relationships. An edit is saved
    // once MarkRelatedPartChanged names the relationships part.
    Relationships* GetRelatedPartRelationships(const String* partName);

    // What a save writes for the related parts: changed trees by archive
    // name (the relationships part included when it changed).
    std::vector<std::pair<Ref<String>, XMLDocument*>> GetChangedRelatedTrees();

    // The shared-string text at index; null outside the table.
    RefPtr<String> LookupString(int64_t index) const;
    // The shared-string entry at index, borrowed; null outside the table.
    XLSXStringTableEntry* LookupStringEntry(int64_t index) const;
    uint32_t GetOrCreateStringTableEntry(const String* text);

    // The cell holding the shared formula si with its range; false when
    // none does.
    bool FindSharedFormula(int32_t si, int32_t* column, int32_t* row);
    // The master position of the array formula covering the position.
    bool FindArrayFormula(int32_t column, int32_t row, int32_t* masterColumn, int32_t* masterRow);
    // Indexes the array formulas' ranges (once; a later array formula
    // written joins the index).
    void SetupArrayFormulas();

    // Called by the master cell of a shared formula (f) before its formula
    // goes: the first cell sharing it inside its range becomes the master,
    // with the formula moved to it and the range of the cells left.
    void HandOverSharedFormula(XLSXCell& master, XMLTag& f);
    // Called by a cell whose formula went: its calc-chain entry goes too.
    void RemoveCalcChainReferences(int32_t column, int32_t row);
    // Called by a cell whose array formula went: the array index is made
    // again when next asked.
    void ArrayFormulaRemoved() noexcept { m_bArrayFormulaSlaveCellsSetup = false; }
    // Called by a cell that took the formula f: the workbook recalculates on
    // load; a new master or array joins its index (an existing master of
    // the same "si" keeps it).
    void FormulaWritten(XLSXCell& cell, XMLTag& f);
    // The edited cell's position joins "dimension" when one is there.
    void ExtendDimension(int32_t column, int32_t row);

    // ---- Views, merged cells and protection (XLSXSheetViews.cpp). The
    // first "sheetView" is the one read and written.
    bool GetShowGridlines();
    void SetShowGridlines(bool show);
    bool GetShowRowColHeaders();
    void SetShowRowColHeaders(bool show);
    void SetTabSelected(bool selected);
    bool GetRightToLeft();
    // Frozen panes: the first scrolling column and row and the view's
    // top-left cell; false unless the pane is frozen. Splits are clamped
    // into the sheet (a negative split counts as none).
    bool GetFrozenPaneInfo(int32_t* column, int32_t* row, int32_t* topLeftColumn, int32_t* topLeftRow);
    // Freezes the columns before column and the rows before row, the
    // frozen area scrolled to the top-left cell; selections go.
    void FreezePane(int32_t column, int32_t row, int32_t topLeftColumn, int32_t topLeftRow);
    void UnfreezePane();
    // The merged ranges that parse, in part order (first column, first
    // row, last column, last row, ordered).
    struct MergeRange {
        int32_t column1, row1, column2, row2;
    };
    std::vector<MergeRange> GetMergeCellRanges();
    // Adds the range and removes every merge it intersects (two merges
    // over one cell are a repair for strict readers); a merge equal to it
    // is kept as it is. With updateCount "count" is written.
    void MergeCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool updateCount);
    // Removes the merge whose top-left cell is the position; false when
    // there is none. The element goes with its last merge.
    bool UnmergeCell(int32_t column, int32_t row);
    void UnmergeAllCells();
    int32_t GetMergeCellCount();
    void SetupMergeCellsCount();
    // "sheetProtection" "sheet", and the protected actions as bits (see
    // the table in the source); false and 0 without the element.
    bool GetIsProtectedAndProtectedFlags(uint32_t* flags);
    // Protection on: "sheetProtection" with "sheet" and the flags that
    // differ from their defaults (its password kept); off: the element goes.
    void SetProtection(bool isProtected, uint32_t flags);

    // The anchor index (twoCell, oneCell and absolute anchors of the
    // sheet's drawing parts, in relationship and document order) takes its
    // top-left corner at the cell and offsets (EMU); a two-cell anchor's
    // far corner moves as far. False for no such anchor, one without a
    // "from", or a place off the sheet (XLSXSheetDrawings.cpp).
    bool MoveDrawingAnchor(uint32_t index, int32_t column, int64_t columnOffset, int32_t row, int64_t rowOffset);
    // Archive names of the pictures the sheet's drawings show ("a:blip"
    // embeds inside the package), each once, in document order.
    std::vector<Ref<String>> GetPictureParts();

    // ---- Structural edits (XLSXSheetStructure.cpp). Positions are
    // zero-based; a block is (first column, first row, last column, last
    // row), INT32_MAX standing for the sheet's end. The model moves its own
    // cells; these keep the part in step: rows and cells renumbered, cells
    // pushed past the last row or column dropped (as the model drops them),
    // spans, dimension and calc chain repaired, then every reference of the
    // package updated. False, with nothing changed, without "sheetData" or
    // for a count below 1.
    bool InsertRows(int32_t row, int32_t count);
    bool InsertColumns(int32_t column, int32_t count);
    bool DeleteRows(int32_t row, int32_t count);
    bool DeleteColumns(int32_t column, int32_t count);
    // A block of columns x rows moved from one corner to the other (its
    // cells were rewritten by the model): references into it follow.
    void MovedCells(
        int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow, int32_t columns, int32_t rows);
    // Cells of the block were emptied: a table wholly inside it goes with
    // its relationship; one the block only touches stays.
    void DeleteTablesInRange(int32_t column1, int32_t row1, int32_t column2, int32_t row2);
    // "spans" of every row that has it (gone from a row left without cells).
    void UpdateRowSpans();
    // "dimension" from the rows, cells and column entries.
    void CalculateWorksheetDimensions();
    // Calc-chain entries of this sheet inside the block go / move.
    void RemoveCalcChainReferences(int32_t column1, int32_t row1, int32_t column2, int32_t row2);
    void MoveCalcChainReferences(
        int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta);

    // Edit checks: 0 allowed, 1 an array formula, 2 a data table, 3 a pivot
    // table would be cut. Editing counts any overlap; deleting spares a
    // structure wholly inside the block; inserting counts one the new rows
    // or columns would split.
    int32_t CanEditCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2);
    int32_t CanDeleteCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2);
    int32_t CanInsertCols(int32_t column, int32_t count);
    int32_t CanInsertRows(int32_t row, int32_t count);
    // Sorting: order[k] is the source row (column) of destination first +
    // k, for the columns (rows) of the block. Cells move with their
    // formulas' relative references and calc-chain entries.
    void RearrangeRows(const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2);
    void RearrangeCols(const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2);

    // ---- Reference updating (XLSXSheetReferences.cpp). kind 0 inserts
    // columns, 1 rows, 2 deletes columns, 3 rows, at position.
    void UpdateReferences(int32_t kind, int32_t position, int32_t count);
    // The block moved by the deltas: formulas of every sheet, defined
    // names, comments and note shapes, conditional formats, extension lists
    // (x14 formats and validations, sparklines), merges, auto filter and
    // sort state, charts, tables, pivot tables and pivot-cache sources,
    // hyperlinks, cell watches, scenarios, data validations and the calc
    // chain follow.
    void UpdateReferences(
        int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta);
    // The pivot tables' cell bounds (location, with the page-field rows
    // above it), in relationship order; a pivot table without a usable
    // location is left out.
    std::vector<MergeRange> GetPivotTableBounds();
    // Formula cells of this sheet naming a sheet (case-folded name, empty
    // for unqualified references); the index is made on first use and
    // joined by every formula written.
    void ForgetFormulaIndex() noexcept { m_bFormulaIndexSetup = false; }

    // ---- Conditional formats (XLSXSheetCF.cpp). Rules are keyed by
    // priority: a lookup takes the first rule of that priority in the
    // ordered list (ascending priority, document order among equals; rules
    // without a priority read -1 and sort first, out of the model's reach).
    // Format kinds and rule-type bits are the model's (CellCFInfo.h).
    const std::vector<Ref<XLSXCondFormat>>& GetCondFormats();
    // The root's first "extLst", or null.
    XLSXExtLst* GetExtLst();
    // Every base rule, and every extension rule with a priority of its own.
    const std::vector<Ref<XLSXCFRule>>& GetOrderedCFRules();
    // The ranges of the rule's owner; null without one.
    XLSXReferences* GetXLSXReferencesFromCFRule(XLSXCFRule* rule);
    bool GetPivotFromCFRule(XLSXCFRule* rule);
    std::vector<Ref<SpreadsheetReference>> GetAllCFRuleReferences();
    bool GetCellCFRulePriority(int32_t column, int32_t row, int32_t typeMask, uint32_t kind, int64_t minPriority,
        int32_t* priority, uint32_t* updateCount);
    bool DoesFormatTypeApply(XLSXCFRule* rule, uint32_t kind);
    // Parsed; null without one or for an index outside the styles' list.
    XLSXDxfStyle* GetDxfStyleFromCFRule(XLSXCFRule* rule);
    // The extension rule the base rule links to by its "x14:id" (the last
    // match), or null.
    XLSXCFRuleExt* GetMatchingCFRuleExtFromCFRule(XLSXCFRule* rule);
    // The rule's references (copies), type bit, record (a new CellCFInfo
    // record) and pivot flag; false without such a rule or record (the
    // other outs are still written when the rule has ranges).
    bool GetCellCFRuleInfo(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references, int32_t* type,
        RefPtr<Object>* info, bool* pivot);
    void ResetCFRuleUpdateCount(int32_t priority);
    // A cell value changed: every rule of a format with a range is to be
    // evaluated again (update count 2).
    void MarkCFRulesForValueChange();

private:
    XLSXSheet(XLSXWorkbook* workbook, XMLTag* sheetTag);

    // Structural helpers (XLSXSheetStructure.cpp).
    void DetachRow(XLSXRow* row);
    void ShiftRows(int32_t from, int32_t delta);
    void ShiftColumns(int32_t from, int32_t delta);
    // The formula or data-table range of the cell: type 1 or 2 with a
    // "ref" that parses, else 0.
    template <typename Test> int32_t CheckStructures(Test test);
    void RearrangeCells(
        const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool rows);
    // Reference helpers (XLSXSheetReferences.cpp).
    struct EditBlock;
    void UpdateFormulaCells(const EditBlock& edit);
    // Gives each cell of the shared formulas among cells its own text (the
    // followers join cells).
    void UnshareFormulas(std::vector<Ref<XLSXCell>>& cells);
    // Before an edit of this sheet moves cells: the shared formulas of
    // this sheet, and of others reading it, get their own texts.
    void UnshareFormulasReadingThisSheet();
    void UpdateExtLstReferences(const EditBlock& edit, bool editedSheet);
    void UpdateRootLists(const EditBlock& edit);
    void UpdateRelatedPartReferences(const EditBlock& edit);
    void ResetReferenceCaches();
    const std::vector<Ref<XLSXCell>>* FormulaCellsNaming(const std::u16string& foldedName);
    void SetupFormulaIndex();
    void IndexFormulaCell(XLSXCell& cell);

    RefPtr<Object> CreateCFRuleRecord(XLSXCFRule& rule);
    // The ordered rules whose ranges' bounds meet the row's block of rows.
    const std::vector<uint32_t>& CFRulesNearRow(int32_t row);
    const std::vector<uint32_t>& CFRulesNearRowFor(int32_t row, int32_t typeMask, uint32_t kind);

    void SetupNamespace();
    // Whether every prefix the kept rows use is declared where the whole
    // part's reader would find it, and the rows' unprefixed names are the
    // main namespace's.
    static bool PrefixesDeclared(const XMLDocument& document, const XLSXSheetData& rows);
    // Rows bound one at a time before the whole sheet binds, and the text a
    // save parses in one piece.
    static constexpr size_t kMaxRowsBoundApart = 64;
    static constexpr size_t kWriteRunUnits = 256 * 1024;
    Ref<XMLParserOptions> RowParserOptions() const;
    // The row's index among the kept text's rows.
    uint32_t TextRowIndexOf(const XLSXRow& row) const;
    // Text rows first to last (exclusive) parsed under one wrapper element.
    RefPtr<XMLDocument> ParseTextRows(uint32_t first, uint32_t last) const;
    // A row's index from its "r", else the one after previous.
    static int64_t RowIndexOf(XLSXTextView r, int64_t previous);
    // The child of parent with the local name (main namespace), or null.
    XMLTag* FindChildOf(XMLTag* parent, std::u16string_view local, uint32_t n = 0) const;
    XMLTag* GetFirstSheetView(bool create);
    // A new child of the root at its schema place, with the part's prefix.
    XMLTag* CreateRootChildInOrder(std::u16string_view local);
    void SetupSharedFormulas();
    void SetupNormalFontExtent();
    // One ascending, non-overlapping list under one "cols".
    void NormalizeCols();
    void ColsChanged();
    void DeleteXLSXCol(uint32_t index);
    // The rows first to first + count - 1 that lie on the sheet.
    bool ClampRows(int32_t* first, int32_t* count) const;
    bool ClampColumns(int32_t* first, int32_t* count) const;

    XLSXWorkbook* m_pXLSXWorkbook;
    XMLTag* m_pXMLSheetTag;
    RefPtr<String> m_psName;
    RefPtr<String> m_psSheetId;
    RefPtr<String> m_psId;
    RefPtr<String> m_psType;
    RefPtr<String> m_psState;
    RefPtr<XMLDocument> m_pXMLWorksheetDocument_;
    RefPtr<XLSXSheetData> m_pSheetData;
    // Rows bound one at a time while the rest are text: their elements by
    // their index among the text's rows.
    std::map<uint32_t, Ref<XMLTag>> m_boundRows;
    // Results kept for cells still kept as text (by offset once sorted).
    // One a formula cell in a recalculated sheet, so 16 bytes each, in
    // blocks that never move: a growing vector would hold the old copy and
    // the new one at once. A text's value is its index in m_keptTexts.
    struct StoredResult {
        uint32_t offset = 0;
        int8_t type = kTakenResult;
        bool typeChanged = false;
        bool hasText = false;
        double number = 0;
    };
    std::deque<StoredResult> m_keptResults;
    std::vector<Ref<String>> m_keptTexts;
    // How many of the kept results, from the first, are sorted by offset.
    size_t m_keptSorted = 0;
    void SortKeptResults();
    StoredResult* FindKeptResult(uint32_t offset);
    KeptFormulaResult Given(const StoredResult& stored) const;
    void ForgetKeptResults();
    // Puts the kept results of the text row at span into its parsed
    // element, from cursor on (kept results sorted).
    void PutKeptResults(XMLTag& row, XLSXSheetData::Span span, size_t& cursor) const;
    bool m_bLoadTried = false;
    double m_dNormalFontWidth = 0;
    double m_dNormalFontHeight = 0;
    int32_t m_tDefaultColWidth = -1;
    bool m_bChanged = false;

    // The namespace of the root, its prefix, and the bindings in force at
    // the root (names below are matched against them and their own).
    std::u16string m_uri;
    std::u16string m_prefix;
    XMLNamespaceScope m_scope;

    XMLTag* m_pXMLSheetDataTag = nullptr;
    bool m_bRowsSetup = false;
    std::vector<Ref<XLSXRow>> m_pXLSXRows;
    std::vector<XLSXRow*> m_byRow;
    bool m_bColsSetup = false;
    XMLTag* m_pXMLColsTag = nullptr;
    std::vector<Ref<XLSXCol>> m_pXLSXCols;
    // The first entry covering each column, made on the first look-up.
    std::vector<XLSXCol*> m_colByColumn;

    RefPtr<Relationships> m_pXLSXRelationships;
    bool m_bRelationshipsChanged = false;
    struct RelatedPart {
        RefPtr<XMLDocument> document;
        bool changed = false;
    };
    // By archive name, as read or added.
    std::map<std::u16string, RelatedPart> m_relatedParts;
    // Relationships of related parts (by the part's archive name), over
    // trees kept in m_relatedParts.
    std::map<std::u16string, Ref<Relationships>> m_relatedRelationships;

    // Rows and cell elements an edit took out: records the model still
    // holds keep pointing at live objects.
    std::vector<Ref<XLSXRow>> m_removedRows;
    std::vector<Ref<XMLTag>> m_removedTags;
    bool m_bFormulaIndexSetup = false;
    std::unordered_map<std::u16string, std::vector<Ref<XLSXCell>>> m_formulaIndex;
    bool m_bFormulaIndexDirty = false;

    bool m_bSharedSetup = false;
    struct Position {
        int32_t column;
        int32_t row;
    };
    std::unordered_map<int32_t, Position> m_sharedMasters;
    bool m_bArrayFormulaSlaveCellsSetup = false;
    // An array formula's cells (code 1) or a data table's (code 2).
    struct ArrayRange {
        int32_t column1, row1, column2, row2;
        Position master;
        int32_t code = 1;
    };
    std::vector<ArrayRange> m_arrays;

    bool m_bXLSXTablesSetup = false;
    std::vector<Ref<XLSXTable>> m_pXLSXTables;
    bool m_bCondFormatsSetup = false;
    std::vector<Ref<XLSXCondFormat>> m_pCondFormats;
    RefPtr<XLSXExtLst> m_pExtLst;
    bool m_bOrderedCFRules = false;
    std::vector<Ref<XLSXCFRule>> m_pOrderedCFRules;
    // Bounds of each ordered rule's ranges (column1 > column2: none), and
    // per block of rows the rules meeting it, made on first use.
    std::vector<MergeRange> m_cfBounds;
    std::unordered_map<int32_t, std::vector<uint32_t>> m_cfRowBlocks;
    // The same lists kept to the rules whose type and format can answer a
    // query (type mask, format kind): which rules can is the rule's own,
    // so a sheet of many rules that cannot is not walked for every cell.
    std::map<std::tuple<int32_t, uint32_t, int32_t>, std::vector<uint32_t>> m_cfRowBlocksByQuery;
};

} // namespace kelmo
