#pragma once

// One cell of a worksheet: its content (a value, or the expression tree of a
// formula), caches of what was computed from it, its format by index into
// the workbook's lists, its comment and its link to the file back-end.
//
// A cell read from a file holds only its format index and its back-end cell
// until somebody asks for the content; evaluation and the display and edit
// texts are computed on first request and cached.
//
// Cache clearing is lazy: the workbook counts its cache clears (a
// generation), and a cell whose caches were filled under an older generation
// drops them before it next reads them. Every edit still clears every cached
// value of the workbook, without visiting every cell.

#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Formula/CellContext.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PooledBlocks.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

class CellDisplayFormat;
class CellFormat;
class CellFormatBase;
class LowLevelCell;
class MutableCellFormat;
class ShiftReferencesContext;
class SpreadsheetHyperlink;
class Workbook;
class Worksheet;
class WorksheetError;

class Cell final : public Object {
public:
    // One per cell: blocks without the general allocator's header.
    static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
    static Ref<Cell> Create(Worksheet* worksheet) { return adoptRef(new Cell(worksheet)); }
    // A copy for another place: content, caches and (with copyFormat) the
    // format indexes; the caller gives it a context.
    static Ref<Cell> Create(Worksheet* worksheet, Cell& source, bool copyFormat);
    ~Cell() override;

    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    Workbook* GetWorkbook() const;

    // ---- Position
    CellContext* GetContext() const { return m_pCellContext.get(); }
    void SetContext(RefPtr<CellContext>&& context);
    int32_t GetCol() const { return m_pCellContext ? m_pCellContext->GetAbsCol() : 0; }
    int32_t GetRow() const { return m_pCellContext ? m_pCellContext->GetAbsRow() : 0; }
    void SetPosition(int32_t col, int32_t row);

    // ---- Content
    // The content after the lazy set-up from the back-end, borrowed.
    CellContentBase* GetCellContent_() { return GetCellContentEx(true); }
    CellContentBase* GetCellContentEx(bool setup);
    // The content, now the caller's; the cell forgets it.
    RefPtr<CellContentBase> TakeCellContent();
    bool IsEmpty();
    bool IsBlank();
    bool IsFormula() const;
    // -1 not a formula, 0 a formula, 1 an array formula.
    int32_t GetFormulaState() const { return m_b3ContentArrayFormula; }
    void SetFormulaState_(int32_t state)
    {
        m_b3ContentArrayFormula = int8_t(state);
        m_bContentFromLowLevel = m_bContentFromLowLevel && m_bSettingUp;
    }

    // ---- Setting the value
    // A value of a type from its text (0 empty, 1 text, 2 number, 6 logical,
    // 7 error); false when the text is not a value of that type, which
    // leaves the cell without content. displayType (when not 0) also gives
    // the cell's format that display type.
    bool SetValue(const String* text, WorksheetError* errors, int32_t valueType, int32_t displayType);
    // A value from a number: 6 a logical, 7 an error code, else a number
    // marked as the display type says (6 percent, 4 date, 5 time). A number
    // that is not finite, or an error code outside the 32-bit range, is
    // stored as the number error (#NUM!).
    void SetNumericValue_(double number, int32_t valueType, int32_t displayType);
    void SetEmptyValue();
    // Takes the other cell's content and formula state.
    void SetValueFromCell(Cell* other);
    // A copy of the other cell's content and formula state; the other cell
    // keeps its own (formulas reading it still see it).
    void CopyValueFromCell(Cell& other);
    void SetContent(CellContentBase* content, bool isFormula);
    void SetLogicalValue(bool value);
    void SetErrorValue(int32_t code);
    bool SetupLogicalValueFromText(const String* text);
    bool SetupErrorFromValueText(const String* text);

    // ---- Reading the value (each public getter uses a fresh stack)
    RefPtr<String> GetValueAsText(WorksheetError* errors);
    RefPtr<String> DoGetValueAsText(CellStack* stack, WorksheetError* errors);
    RefPtr<String> GetTextValue_(WorksheetError* errors);
    RefPtr<String> DoGetTextValue_(CellStack* stack, WorksheetError* errors);
    double GetValueAsNumber(WorksheetError* errors);
    double DoGetValueAsNumber(CellStack* stack, WorksheetError* errors);
    double GetNumberValue_(WorksheetError* errors);
    double DoGetNumberValue_(CellStack* stack, WorksheetError* errors);
    bool GetLogicalValue_(WorksheetError* errors);
    bool DoGetLogicalValue_(CellStack* stack, WorksheetError* errors);
    int32_t GetErrorValue_();
    int32_t DoGetErrorValue_(CellStack* stack);
    int32_t GetCellType_();
    int32_t DoGetCellType(CellStack* stack);

    // The evaluated value, borrowed (cached until the next cache clear).
    CellContentBase* GetEvaluatedValue(CellStack* stack) { return GetEvaluatedValueEx(stack, true); }
    CellContentBase* GetEvaluatedValueEx(CellStack* stack, bool preEvaluate);
    CellContentBase* GetConvertedContent(CellStack* stack);
    void SetupCellContextForArrayFormula();
    // recalc: whether the cell is being evaluated (on some evaluation
    // stack), so the stack's membership test costs nothing.
    bool IsOnEvaluationStack_() const { return m_bOnEvaluationStack; }
    void SetOnEvaluationStack_(bool on) { m_bOnEvaluationStack = on; }
    // Whether evaluating the cell would run a formula: it holds one and its
    // value is not cached.
    bool NeedsEvaluation_();
    // The cell is part of a cycle of references: its value is #CIRC! until
    // the next cache clear.
    void SetCircular_();
    // The cell's value is the error (code) until the next cache clear.
    void SetEvaluatedError_(int32_t error);
    // How many cell evaluations ran in this process (for probes of what an
    // edit recomputes).
    static uint64_t GetEvaluationCount_() { return s_uiEvaluationCount; }
    // The cells the content refers to, for pre-evaluation; none when the
    // value is already cached or the cell holds no content. With error
    // given, a listing that fails sets it (the code the cell evaluates to)
    // and lists none.
    std::vector<RefPtr<Cell>> GetDependantCellsForPreEvaluation(CellStack* stack, int32_t* error = nullptr);

    // ---- Display and edit text (new references)
    RefPtr<String> GetValueString();
    Ref<String> GetEditString();

    // ---- Formats
    uint32_t GetFormatIndex() const { return m_formatIndex; }
    void SetFormatIndex(uint32_t index);
    uint32_t GetNewFormatIndex() const { return m_newFormatIndex; }
    void SetNewFormatIndex(uint32_t index);
    // The cell's own format, borrowed, or none.
    CellFormat* GetFormat_() const;
    // The format in effect, borrowed: the own format, else the position's
    // default format.
    CellFormat* GetFormat() const;
    void SetFormat(MutableCellFormat* format) { SetFormatEx(format, true); }
    void SetFormatEx(MutableCellFormat* format, bool mirror);
    void CopyFormatFromCell(const Cell* other, bool mirror);
    // Clears the non-data parts of the format; clear type 1 also resets the
    // number format to its display type's default.
    void ResetNonDataFormatting(int32_t clearType);

    // ---- Other
    String* GetComment() const { return m_pRare ? m_pRare->comment.get() : nullptr; }
    void SetComment(const String* text)
    {
        if (text || m_pRare)
            GetRare().comment = const_cast<String*>(text);
    }
    void InvalidateReferenceToWorksheet(Worksheet* worksheet);
    // The field a text line gave the cell and the text the cell showed then:
    // written as a field again, the cell gives the field back as read while
    // it still shows that text (a date or number is not put in the display
    // form), what it shows once an edit changed that.
    void KeepReadField(Ref<String> field, Ref<String> shown)
    {
        Rare& rare = GetRare();
        rare.readField = std::move(field);
        rare.readShown = std::move(shown);
    }
    const String* ReadFieldShowing(std::u16string_view shown) const
    {
        return m_pRare && m_pRare->readField && m_pRare->readShown->View() == shown ? m_pRare->readField.get()
                                                                                    : nullptr;
    }

    // ---- sheetshape: copies and merged regions
    // Shifts the content's references as a copy by the context moved them.
    void ShiftReferences(ShiftReferencesContext* context);
    // The cached top-left of the merged region covering the cell: -1 not yet
    // known, -2 none; false when not known under the current generation.
    bool GetCoveredBy_(int32_t* col, int32_t* row);
    void SetCoveredBy_(int32_t col, int32_t row);
    // A cell moved to another sheet of the workbook belongs to it; its
    // display format is made afresh there (CellDisplay.cpp).
    void SetWorksheet_(Worksheet* worksheet);
    void ClearCache_();
    LowLevelCell* GetLowLevelCell() const { return m_pLowLevelCell_.get(); }
    void SetLowLevelCell(LowLevelCell* cell);
    void DetachLowLevelCell();
    bool GetValueSet() const { return m_bValueSet; }
    // A value taken from the back-end and not changed since goes back to
    // unread (content and caches dropped, taken again on the next read), so
    // a reader walking a large sheet once holds its values a row at a time.
    // False, changing nothing, for any other cell: a formula, an edited
    // value, one being read or evaluated.
    bool ReleaseStoredValue_();
    // Whether the cell is as its row's source made it (unread, nothing of
    // its own but caches, held by its row alone), so the row may let it go.
    bool IsAsMade_() const;

    // ---- fmt2: the display format and the details of the display text
    // (CellDisplay.cpp). The display format is made on first request for a
    // cell with a format in effect and a context; borrowed. The padding
    // getters build the display text first; without details they answer
    // -1 (positions) and 0 (characters and counts).
    CellDisplayFormat* GetDisplayFormat();
    int32_t GetPaddingPos();
    char16_t GetPaddingChar();
    uint32_t GetCharacterSpaceCount();
    uint32_t GetCharacterSpacePosition(int32_t index);
    char16_t GetCharacterSpaceCharacter(int32_t index);

    // ---- xlsxbook: the cell's hyperlink, a file's link over this one cell
    // (CellHyperlink.cpp); borrowed, none without one.
    SpreadsheetHyperlink* GetHyperlink() const;
    void SetHyperlink_(SpreadsheetHyperlink* link);

    // The date in the XML date-time form, a new string; 1899-12-31 is
    // written as 1900-01-01.
    static Ref<String> GetXMLDateTime(const Date* date);

private:
    // Whether the value is an array result whose element for this cell of
    // its array formula is empty, inside the array's size.
    bool IsEmptyArrayElement(CellContentBase* value) const;
    explicit Cell(Worksheet* worksheet);

    void DropContent();
    void SetupCellFromLowLevel();
    // Drops the caches filled under an older generation of the workbook.
    void EnsureCacheCurrent();
    uint32_t CurrentCacheGeneration() const;
    bool Use1904DateSystem() const;

    // A sheet holds one cell per place it uses: the fields are ordered (and
    // the flags packed, and what few cells hold kept apart in Rare) so a
    // cell takes a 112-byte heap block, the generation beside the object's
    // count.
    uint32_t m_uiCacheGeneration = 0;
    Worksheet* m_pWorksheet;
    RefPtr<CellContext> m_pCellContext;
    RefPtr<CellContentBase> m_pContent__;
    RefPtr<CellContentBase> m_pEvaluatedValue;
    RefPtr<String> m_psCachedValueString;
    RefPtr<LowLevelCell> m_pLowLevelCell_;
    int32_t m_eCachedCellType = -1;
    uint32_t m_formatIndex = 0xFFFFFFFF;
    uint32_t m_newFormatIndex = 0xFFFFFFFF;
    // -1, 0 or 1 (GetFormulaState).
    int8_t m_b3ContentArrayFormula = -1;
    bool m_bValueSet : 1 = false;
    bool m_bSettingUp : 1 = false;
    // recalc: a value that evaluated to nothing is cached too.
    bool m_bEvaluatedValueCached : 1 = false;
    bool m_bOnEvaluationStack : 1 = false;
    // The content is the back-end's, untouched since its set-up.
    bool m_bContentFromLowLevel : 1 = false;
    static inline uint64_t s_uiEvaluationCount = 0;
    // ---- fmt2: display format (kept with the rare fields: only cells the
    // grid draws have one) and the display text's details (kept only when
    // not all defaults)
    CellDisplayFormat* KeptDisplayFormat() const;
    void CacheFmtDets(FmtDets&& details);
    const FmtDets* GetFmtDets() const { return m_pRare ? m_pRare->fmtDets.get() : nullptr; }
    // The display format the display text is built with: the cell's own
    // when made, else one made into made for this one text and not kept (a
    // display format for every cell read was a tenth of a read-only open's
    // memory).
    CellDisplayFormat* DisplayFormatForText(RefPtr<CellDisplayFormat>& made);
    // The format the display text is built with: the stored one where no
    // conditional format can lay another number format over it.
    const CellFormatBase* FormatForText(RefPtr<CellDisplayFormat>& made);
    // What few cells have, apart: a workbook holds a record per cell. The
    // hyperlink is a SpreadsheetHyperlink, held as Object so this header
    // needs no definition; the covering cell, an array formula part's
    // content with its ranges made arrays and the display text's details
    // (kept only when not all defaults) are caches, cleared with the others.
    struct Rare {
        RefPtr<String> comment;
        RefPtr<String> readField;
        RefPtr<String> readShown;
        RefPtr<Object> hyperlink;
        RefPtr<CellContentBase> convertedContent;
        std::unique_ptr<FmtDets> fmtDets;
        // The edit text, cached: few cells are asked for theirs.
        RefPtr<String> editString;
        // A CellDisplayFormat, held as Object as the hyperlink is.
        RefPtr<Object> displayFormat;
        int32_t coveredByRow = -1;
        int32_t coveredByCol = -1;
    };
    Rare& GetRare()
    {
        if (!m_pRare)
            m_pRare = std::make_unique<Rare>();
        return *m_pRare;
    }
    std::unique_ptr<Rare> m_pRare;
};

} // namespace kelmo
