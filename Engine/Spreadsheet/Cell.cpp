/*
 * Holds one cell's content and works out from it the value, type, display text and edit text, each
 * made on demand and cached. Content is set by a caller or read late from the back-end cell, and a
 * formula's content is evaluated into a second content object that the typed readers ask.
 * Evaluation runs over a cell stack passed from reader to reader, through which a circular
 * reference is noticed. The caches carry the worksheet's generation number, and a reader that
 * finds the number changed drops them first. Whoever changes content or format must therefore
 * clear the caches, and set a known type only after that.
 */
#include "Engine/Spreadsheet/Cell.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/SpreadsheetBase/SpreadsheetValueText.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>

namespace kelmo {

// 104 bytes take a 112-byte heap block, 105 a 128-byte one.
static_assert(sizeof(void*) != 8 || sizeof(Cell) <= 88, "Cell grew past 88 bytes");

// Stamped with the present generation, so the first read does not clear caches that hold nothing
// yet.
Cell::Cell(Worksheet* worksheet) : m_pWorksheet(worksheet)
{
    m_uiCacheGeneration = CurrentCacheGeneration();
}

// Content is reference counted and can outlive the cell, so its pointer back to the cell is cut
// here.
Cell::~Cell()
{
    if (m_pContent__)
        m_pContent__->SetParent(nullptr);
}

// The copy gets clones of the content, the converted content and the evaluated value, each with
// the copy as parent, so that neither cell's changes reach the other through them. Without
// copyFormat the copy keeps the format indices it was created with.
Ref<Cell> Cell::Create(Worksheet* worksheet, Cell& source, bool copyFormat)
{
    Ref<Cell> copy = Create(worksheet);
    copy->m_eCachedCellType = source.m_eCachedCellType;
    copy->m_b3ContentArrayFormula = source.m_b3ContentArrayFormula;
    if (source.m_pContent__)
        copy->m_pContent__ = source.m_pContent__->CloneWithParent(copy.get());
    if (source.m_pRare && source.m_pRare->convertedContent)
        copy->GetRare().convertedContent = source.m_pRare->convertedContent->CloneWithParent(copy.get());
    if (source.m_pEvaluatedValue)
        copy->m_pEvaluatedValue = source.m_pEvaluatedValue->CloneWithParent(copy.get());
    copy->m_bEvaluatedValueCached = source.m_bEvaluatedValueCached;
    copy->m_psCachedValueString = source.m_psCachedValueString;
    if (const FmtDets* details = source.GetFmtDets())
        copy->GetRare().fmtDets = std::make_unique<FmtDets>(*details);
    if (source.m_pRare && source.m_pRare->editString)
        copy->GetRare().editString = source.m_pRare->editString;
    copy->SetComment(source.GetComment());
    if (copyFormat) {
        copy->m_formatIndex = source.m_formatIndex;
        copy->m_newFormatIndex = source.m_newFormatIndex;
    }
    if (source.m_pLowLevelCell_)
        copy->m_pLowLevelCell_ = source.m_pLowLevelCell_->Clone(copy.get());
    copy->m_bValueSet = source.m_bValueSet;
    // The copied caches keep the generation they were made in. Between two cells of one worksheet,
    // caches that were stale in the source are then stale in the copy too, and its first read
    // clears them.
    copy->m_uiCacheGeneration = source.m_uiCacheGeneration;
    return copy;
}

Workbook* Cell::GetWorkbook() const
{
    return m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
}

// A worksheet drops the caches of its cells by changing this number, without visiting them: each
// cell compares it when next read. A cell with no worksheet stays at 0.
uint32_t Cell::CurrentCacheGeneration() const
{
    return m_pWorksheet ? m_pWorksheet->GetCacheGeneration() : 0;
}

bool Cell::Use1904DateSystem() const
{
    return m_pWorksheet && m_pWorksheet->Use1904DateSystem();
}

void Cell::EnsureCacheCurrent()
{
    if (m_uiCacheGeneration != CurrentCacheGeneration())
        ClearCache_();
}

// A null context is stored as it is, and the kept display format then stays at its former place.
void Cell::SetContext(RefPtr<CellContext>&& context)
{
    if (context.get() != m_pCellContext.get())
        m_pCellContext = std::move(context);
    // A cell put at another place (a sort) draws, and judges its
    // conditional formats, at that place.
    if (CellDisplayFormat* format = KeptDisplayFormat(); format && m_pCellContext)
        format->SetPosition(m_pCellContext->GetAbsCol(), m_pCellContext->GetAbsRow());
}

void Cell::SetPosition(int32_t col, int32_t row)
{
    if (m_pCellContext)
        m_pCellContext->SetPosition(col, row);
    if (CellDisplayFormat* format = KeptDisplayFormat())
        format->SetPosition(col, row);
}

// ---- Content

void Cell::SetupCellFromLowLevel()
{
    // The flag stops a second entry: the back-end sets this cell's content through its own
    // methods, and a read made meanwhile must not start the setup again.
    if (!m_pLowLevelCell_ || m_bSettingUp)
        return;
    // Asked before every read: a value taken whose formula stayed is done
    // with, before any reference is taken.
    uint32_t count = m_pLowLevelCell_->GetFormulaUpdateCount();
    if (m_bValueSet && count == m_pLowLevelCell_->m_ulCachedFormulaUpdateCount)
        return;
    // Holds the back-end cell for the length of the setup, even if the call makes this cell let go
    // of it.
    Ref<LowLevelCell> lowLevel = *m_pLowLevelCell_;
    m_bSettingUp = true;
    const bool first = !m_bValueSet;
    if (first) {
        lowLevel->SetupCellFromLowLevelCell();
    } else if (count != lowLevel->m_ulCachedFormulaUpdateCount) {
        // The count changed since the content was taken: the back-end
        // rewrote the stored formula. Compared for change, not for growth,
        // so a count that wraps past 2^32 - 1 still brings the new formula.
        lowLevel->SetupCellFromLowLevelFormula();
    } else {
        m_bSettingUp = false;
        return;
    }
    m_bSettingUp = false;
    m_bValueSet = true;
    // True after a first read and false after a formula was taken again, so ReleaseStoredValue_
    // gives up only content that came from the first read.
    m_bContentFromLowLevel = first;
    lowLevel->m_ulCachedFormulaUpdateCount = count;
    // Whatever was cached before belongs to the content just replaced. If a stored formula is
    // rewritten and its count goes from 4 to 5, the next read takes the new formula and the old
    // result goes here.
    ClearCache_();
}

bool Cell::IsAsMade_() const
{
    // The display format and the rare caches go with the cell: they are
    // made again when asked. A comment or a link is the cell's own.
    const bool rareCachesOnly = !m_pRare || (!m_pRare->comment && !m_pRare->hyperlink);
    // Nobody else may hold the cell or its back-end cell, which is why both counts must be 1. The
    // cell must also have no value, no content, no formula mark and no new format: any of these
    // would be lost with it.
    return RefCount() == 1 && !m_bValueSet && !m_pContent__ && rareCachesOnly && m_b3ContentArrayFormula == -1
        && m_newFormatIndex == 0xFFFFFFFF && m_pLowLevelCell_ && m_pLowLevelCell_->RefCount() == 1;
}

// Puts a cell whose value came from the back-end back to its unread state, so that the next setup
// reads the value again. It refuses content set by a caller, which the back-end could not give
// back, and formulas, and also a cell in the middle of setup or evaluation, whose content is in
// use.
bool Cell::ReleaseStoredValue_()
{
    if (!m_bContentFromLowLevel || !m_pLowLevelCell_ || m_bSettingUp || m_bOnEvaluationStack
        || m_b3ContentArrayFormula != -1 || m_pLowLevelCell_->IsFormula())
        return false;
    DropContent();
    ClearCache_();
    m_eCachedCellType = -1;
    // With this cleared, SetupCellFromLowLevel takes the path of a first read again, whatever the
    // formula count says.
    m_bValueSet = false;
    m_bContentFromLowLevel = false;
    return true;
}

CellContentBase* Cell::GetCellContentEx(bool setup)
{
    EnsureCacheCurrent();
    // Setup comes after the generation check and clears the caches itself when it brings new
    // content. Without setup the caller gets what is held now, which is null for a cell not yet
    // read.
    if (setup)
        SetupCellFromLowLevel();
    return m_pContent__.get();
}

// Hands the content over with no parent; the taker must set one. The formula mark stays behind,
// and SetValueFromCell relies on that when it copies the mark after the content has gone.
RefPtr<CellContentBase> Cell::TakeCellContent()
{
    GetCellContent_();
    m_bContentFromLowLevel = false;
    RefPtr<CellContentBase> content = std::move(m_pContent__);
    if (content)
        content->SetParent(nullptr);
    ClearCache_();
    return content;
}

bool Cell::IsEmpty()
{
    return !m_pContent__ || GetCellType_() == 0;
}

bool Cell::IsBlank()
{
    if (!m_pContent__)
        return true;
    int32_t type = GetCellType_();
    if (type == 0)
        return true;
    if (type != 1)
        return false;
    RefPtr<String> text = GetTextValue_(nullptr);
    return MobileHelper::IsEmptySafe(text.get());
}

// The mark is -1 for a value, 0 for a formula and 1 for an array formula, but it says nothing
// until the content was read. Before that the back-end is asked; afterwards the mark alone
// decides, so a number typed over a stored formula does not still count as a formula.
bool Cell::IsFormula() const
{
    if (m_b3ContentArrayFormula != -1)
        return true;
    if (m_bValueSet)
        return false;
    return m_pLowLevelCell_ && m_pLowLevelCell_->IsFormula();
}

// ---- Setting the value

void Cell::DropContent()
{
    // The flag survives only while the back-end is filling the cell. A caller that replaces the
    // value ends the claim that the content can be read again.
    m_bContentFromLowLevel = m_bContentFromLowLevel && m_bSettingUp;
    if (m_pContent__)
        m_pContent__->SetParent(nullptr);
    m_pContent__ = nullptr;
    if (m_pRare)
        m_pRare->convertedContent = nullptr;
    // The evaluated value was worked out from the content that has just gone, and so was the
    // converted content above.
    m_pEvaluatedValue = nullptr;
    m_bEvaluatedValueCached = false;
}

// Enters a text as a value of the given type: 0 empty, 1 text, 2 number, 6 logical, 7 error. The
// old content goes first, whether or not the text is accepted. The answer is false for a logical
// or error text that is not recognised and for another type number.
bool Cell::SetValue(const String* text, WorksheetError*, int32_t valueType, int32_t displayType)
{
    m_b3ContentArrayFormula = -1;
    DropContent();
    bool accepted = false;
    switch (valueType) {
    case 0:
        accepted = true;
        break;
    case 1: {
        // A mutable text is copied, since its owner could change it later under the cell; an
        // immutable one is shared.
        RefPtr<String> value = text
            ? RefPtr<String>(text->IsMutable() ? text->Copy() : Ref<String>(*const_cast<String*>(text)))
            : RefPtr<String>(String::Create());
        m_pContent__ = adoptRef(new CellStringContent(this, value.get(), false));
        accepted = true;
        break;
    }
    case 2: {
        Ref<MutableString> number = MutableString::Create(text ? text->View() : std::u16string_view());
        if (displayType == 6)
            number = WorkbookHelper::RemovePercentageSymbol(number.get());
        else if (displayType == 2)
            number = WorkbookHelper::RemoveCurrencySymbol(number.get());
        number = WorkbookHelper::RemoveBrackets(number.get());
        double value = 0;
        // A text that does not parse becomes the number 0 and still counts as accepted.
        if (!WorkbookHelper::NumberFromString(number.get(), &value))
            value = 0;
        // With display type 6, "50%" loses its sign, parses as 50 and is stored as 0.5.
        if (displayType == 6)
            value /= 100;
        m_pContent__ = adoptRef(new CellNumberContent(this, value, displayType == 6));
        accepted = true;
        break;
    }
    case 6:
        accepted = SetupLogicalValueFromText(text);
        break;
    case 7:
        accepted = SetupErrorFromValueText(text);
        break;
    default:
        break;
    }
    if (displayType != 0) {
        Ref<MutableCellFormat> format = MutableCellFormat::Create(GetFormat());
        format->GetMutableNumberFormat()->SetDisplayType(displayType);
        SetFormat(format.get());
    }
    // The old content is gone either way, so the caches go too; a refused
    // value leaves an empty cell, not the old value's type.
    ClearCache_();
    // The type is stored after ClearCache_, which sets it back to -1 (not known).
    if (accepted) {
        m_bValueSet = true;
        m_eCachedCellType = valueType;
    }
    return accepted;
}

void Cell::SetNumericValue_(double number, int32_t valueType, int32_t displayType)
{
    m_b3ContentArrayFormula = -1;
    DropContent();
    // An infinity or a NaN cannot be held as a number and becomes error 6, which is #NUM! in the
    // table of SetupErrorFromValueText.
    if (!std::isfinite(number)) {
        m_pContent__ = adoptRef(new CellErrorContent(this, 6));
    } else if (valueType == 6) {
        m_pContent__ = adoptRef(new CellLogicalContent(this, number != 0));
    } else if (valueType == 7) {
        // The number is an error code here: 7.9 gives 7. The range is checked before the cast
        // because converting a double outside int32_t is undefined; a code that does not fit
        // becomes 6.
        double code = std::trunc(number);
        bool fits = code >= double(INT32_MIN) && code <= double(INT32_MAX);
        m_pContent__ = adoptRef(new CellErrorContent(this, fits ? int32_t(code) : 6));
    } else {
        auto content = adoptRef(new CellNumberContent(this, number, false));
        if (displayType == 6) {
            content->SetPercentage(true);
        } else if (displayType == 4 || displayType == 5) {
            CellFormat* format = GetFormat();
            CellNumberFormat* numberFormat = format ? format->GetNumberFormat() : nullptr;
            String* pattern = numberFormat ? numberFormat->GetDateTimeFormat() : nullptr;
            // Without a pattern the display type alone decides, 4 for a date and 5 for a time.
            // With one, the pattern says which parts it shows, so a value can be both a date and a
            // time.
            if (MobileHelper::IsEmptySafe(pattern))
                content->SetDateTime(displayType == 4, displayType == 5);
            else
                content->SetDateTime(MobileHelper::DateTimeFormatContainsDate(pattern),
                    MobileHelper::DateTimeFormatContainsTime(pattern));
        }
        m_pContent__ = std::move(content);
    }
    ClearCache_();
    m_bValueSet = true;
}

void Cell::SetEmptyValue()
{
    // The content is still there when the caches go, so its own cache is cleared as well. The type
    // 0 has to come last, as ClearCache_ would reset it.
    ClearCache_();
    DropContent();
    m_b3ContentArrayFormula = -1;
    m_bValueSet = true;
    m_eCachedCellType = 0;
}

void Cell::SetValueFromCell(Cell* other)
{
    if (!other || other == this)
        return;
    if (other->m_pContent__.get() != m_pContent__.get()) {
        DropContent();
        m_pContent__ = other->TakeCellContent();
        if (m_pContent__)
            m_pContent__->SetParent(this);
    }
    m_b3ContentArrayFormula = other->m_b3ContentArrayFormula;
    ClearCache_();
    m_bValueSet = true;
}

void Cell::CopyValueFromCell(Cell& other)
{
    if (&other == this)
        return;
    CellContentBase* content = other.GetCellContent_();
    RefPtr<CellContentBase> copy = content ? content->Clone_() : nullptr;
    // SetContent with false leaves the mark at -1, so the mark is copied after the call and not
    // before it.
    SetContent(copy.get(), false);
    // An array formula's part stays one.
    m_b3ContentArrayFormula = other.m_b3ContentArrayFormula;
}

void Cell::SetContent(CellContentBase* content, bool isFormula)
{
    // Setting the content the cell already has must stop here: DropContent would cut its parent
    // and drop a reference to it.
    if (content == m_pContent__.get())
        return;
    DropContent();
    m_pContent__ = content;
    if (content)
        content->SetParent(this);
    m_b3ContentArrayFormula = isFormula ? 0 : -1;
    ClearCache_();
    m_bValueSet = true;
}

void Cell::SetLogicalValue(bool value)
{
    DropContent();
    ClearCache_();
    m_pContent__ = adoptRef(new CellLogicalContent(this, value));
    m_bValueSet = true;
    m_eCachedCellType = 6;
}

void Cell::SetErrorValue(int32_t code)
{
    DropContent();
    ClearCache_();
    m_pContent__ = adoptRef(new CellErrorContent(this, code));
    m_bValueSet = true;
    m_eCachedCellType = 7;
}

bool Cell::SetupLogicalValueFromText(const String* text)
{
    bool flag = false;
    if (!WorkbookHelper::LogicalValueFromString(text, &flag))
        return false;
    SetLogicalValue(flag);
    return true;
}

bool Cell::SetupErrorFromValueText(const String* text)
{
    static const char16_t* const kTexts[]
        = { u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A", u"#GETTING_DATA" };
    if (!text)
        return false;
    // Codes count from 1 and the table from 0: "#n/a" matches the entry at index 6, in any letter
    // case, and sets error 7.
    for (int32_t code = 1; code <= 8; ++code) {
        if (Unicode::EqualsIgnoringCase(text->View(), kTexts[code - 1])) {
            SetErrorValue(code);
            return true;
        }
    }
    return false;
}

// ---- Reading the value

RefPtr<String> Cell::GetValueAsText(WorksheetError* errors)
{
    // The readers without a stack start a new one, for calls from outside an evaluation. Code that
    // runs within one must pass its stack to the Do form, or a reference back to a cell being
    // evaluated would not be seen.
    CellStack stack;
    return DoGetValueAsText(&stack, errors);
}

RefPtr<String> Cell::DoGetValueAsText(CellStack* stack, WorksheetError* errors)
{
    if (!GetCellContent_())
        return nullptr;
    CellContentBase* value = GetEvaluatedValue(stack);
    // Content that gives no value is reported as a circular reference, here and in
    // DoGetValueAsNumber. The other typed readers answer with null, 0 or false and leave errors
    // alone.
    if (!value) {
        if (errors)
            errors->SetCircularReference();
        return nullptr;
    }
    return value->GetValueAsText_(m_pCellContext.get(), -1, stack, errors);
}

RefPtr<String> Cell::GetTextValue_(WorksheetError* errors)
{
    CellStack stack;
    return DoGetTextValue_(&stack, errors);
}

RefPtr<String> Cell::DoGetTextValue_(CellStack* stack, WorksheetError* errors)
{
    if (!GetCellContent_())
        return nullptr;
    CellContentBase* value = GetEvaluatedValue(stack);
    return value ? value->GetTextValue(m_pCellContext.get(), stack, errors) : nullptr;
}

double Cell::GetValueAsNumber(WorksheetError* errors)
{
    CellStack stack;
    return DoGetValueAsNumber(&stack, errors);
}

double Cell::DoGetValueAsNumber(CellStack* stack, WorksheetError* errors)
{
    if (!GetCellContent_())
        return 0;
    CellContentBase* value = GetEvaluatedValue(stack);
    if (!value) {
        if (errors)
            errors->SetCircularReference();
        return 0;
    }
    return value->GetValueAsNumber_(m_pCellContext.get(), stack, errors);
}

double Cell::GetNumberValue_(WorksheetError* errors)
{
    CellStack stack;
    return DoGetNumberValue_(&stack, errors);
}

double Cell::DoGetNumberValue_(CellStack* stack, WorksheetError* errors)
{
    if (!GetCellContent_())
        return 0;
    CellContentBase* value = GetEvaluatedValue(stack);
    return value ? value->GetNumberValue(m_pCellContext.get(), stack, errors) : 0;
}

bool Cell::GetLogicalValue_(WorksheetError* errors)
{
    CellStack stack;
    return DoGetLogicalValue_(&stack, errors);
}

bool Cell::DoGetLogicalValue_(CellStack* stack, WorksheetError* errors)
{
    if (!GetCellContent_())
        return false;
    CellContentBase* value = GetEvaluatedValue(stack);
    return value && value->GetLogicalValue(m_pCellContext.get(), stack, errors);
}

int32_t Cell::GetErrorValue_()
{
    CellStack stack;
    return DoGetErrorValue_(&stack);
}

int32_t Cell::DoGetErrorValue_(CellStack* stack)
{
    if (!GetCellContent_())
        return 0;
    CellContentBase* value = GetEvaluatedValue(stack);
    // With content but no value the answer is 100, the code that SetCircular_ stores; a cell with
    // no content answers 0, for no error.
    return value ? value->GetErrorValue(m_pCellContext.get(), stack) : 100;
}

int32_t Cell::GetCellType_()
{
    CellStack stack;
    return DoGetCellType(&stack);
}

// The type is that of the result, not of the formula: asking for it evaluates the cell when no
// type is cached.
int32_t Cell::DoGetCellType(CellStack* stack)
{
    EnsureCacheCurrent();
    if (m_eCachedCellType != -1)
        return m_eCachedCellType;
    if (!GetCellContent_()) {
        m_eCachedCellType = 0;
        return 0;
    }
    CellContentBase* value = GetEvaluatedValue(stack);
    m_eCachedCellType = WorkbookHelper::GetCellContentType(value, m_pCellContext.get(), stack);
    return m_eCachedCellType;
}

// Tells an array element that is there but empty from a place past the array's edge. With 3
// columns and 1 row, offset (2, 4) is inside, because the single row repeats, while offset (3, 0)
// is not, because 3 is not below 3.
bool Cell::IsEmptyArrayElement(CellContentBase* value) const
{
    auto* array = DynamicCast<CellArray>(value);
    if (!array || !m_pCellContext || !m_pCellContext->GetIsPartOfArrayFormula())
        return false;
    const int64_t columns = array->GetColumnCount(m_pCellContext.get());
    const int64_t rows = array->GetRowCount(m_pCellContext.get());
    // A single row or column repeats across the array formula's cells.
    const bool inside = (columns == 1 || int64_t(m_pCellContext->GetArrayFormulaOffsetX()) < columns)
        && (rows == 1 || int64_t(m_pCellContext->GetArrayFormulaOffsetY()) < rows);
    return inside && columns > 0 && rows > 0 && !array->GetCellToUse(m_pCellContext.get(), nullptr);
}

// Gives the cached value or works it out between a push and a pop of this cell on the stack. The
// pointer belongs to the cell and holds until the caches are next cleared, so a caller that needs
// it longer must take a reference.
CellContentBase* Cell::GetEvaluatedValueEx(CellStack* stack, bool preEvaluate)
{
    EnsureCacheCurrent();
    if (m_bEvaluatedValueCached)
        return m_pEvaluatedValue.get();
    if (!GetCellContent_())
        return nullptr;
    // When the push is refused, error 100 is cached and returned with no pop, as a pop belongs to
    // a push that succeeded. If an outer evaluation of this same cell is still running, it stores
    // its own result over this one when it ends.
    if (!WorkbookHelper::PushCell(stack, this)) {
        m_pEvaluatedValue = adoptRef(new CellErrorContent(this, 100));
        m_bEvaluatedValueCached = true;
        return m_pEvaluatedValue.get();
    }
    ++s_uiEvaluationCount;
    if (Workbook* workbook = GetWorkbook())
        workbook->NoteEvaluated_();
    // Null here means that the ranges of an array formula could not be converted to arrays.
    CellContentBase* content = GetConvertedContent(stack);
    if (!content) {
        m_pEvaluatedValue = adoptRef(new CellErrorContent(this, 100));
    } else {
        // Evaluation can lead to other cells and back, so the content is held in case this cell
        // drops it meanwhile.
        Ref<CellContentBase> protect = *content;
        RefPtr<CellContentBase> value;
        // The pre-evaluation may already return the value, and then EvaluateToValue is not called.
        if (preEvaluate)
            value = content->PreEvaluateDependantCells(m_pCellContext.get(), stack);
        if (!value)
            value = content->EvaluateToValue(m_pCellContext.get(), stack, nullptr);
        // A formula always has a result: one that reads an empty cell is
        // the number 0, for the cell and for every cell that reads it. So
        // is an empty element of an array result inside the array's size
        // (past it the cell shows #N/A).
        const bool inArray = m_pCellContext && m_pCellContext->GetIsPartOfArrayFormula();
        if (!value
            || (inArray ? IsEmptyArrayElement(value.get()) : value->GetCellType(m_pCellContext.get(), stack) == 0)) {
            if (IsFormula())
                value = adoptRef(new CellNumberContent(this, 0.0));
        }
        m_pEvaluatedValue = std::move(value);
    }
    // Set even when the value is null, so content without a value is not evaluated again at each
    // read. The flag, not the pointer, says whether the cache is filled.
    m_bEvaluatedValueCached = true;
    WorkbookHelper::PopCell(stack, this);
    return m_pEvaluatedValue.get();
}

bool Cell::NeedsEvaluation_()
{
    EnsureCacheCurrent();
    return !m_bEvaluatedValueCached && IsFormula();
}

void Cell::SetCircular_()
{
    SetEvaluatedError_(100);
}

void Cell::SetEvaluatedError_(int32_t error)
{
    // The generation is brought up to date first; otherwise the next read would find it old and
    // clear the error just stored.
    EnsureCacheCurrent();
    ++s_uiEvaluationCount;
    m_pEvaluatedValue = adoptRef(new CellErrorContent(this, error));
    m_bEvaluatedValueCached = true;
}

// Lists the cells a formula reads, so that they can be evaluated before it. The list is empty when
// there is nothing to prepare: the value is cached, or the cell holds no formula. With error
// given, a failure while listing empties the list and puts its code there.
std::vector<RefPtr<Cell>> Cell::GetDependantCellsForPreEvaluation(CellStack* stack, int32_t* error)
{
    if (error)
        *error = 0;
    EnsureCacheCurrent();
    if (m_bEvaluatedValueCached)
        return {};
    // Content is read before the mark is tested, because reading it can set the mark.
    CellContentBase* content = GetCellContent_();
    if (!content || m_b3ContentArrayFormula == -1)
        return {};
    CellRange::FormulaCellsOnlyScope formulasOnly;
    if (!error)
        return content->GetDependantCells(m_pCellContext.get(), stack, nullptr);
    // A formula whose references fail while listed evaluates to that
    // error, whatever it reads (as when it is asked first itself).
    Ref<WorksheetError> errors = WorksheetError::Create();
    std::vector<RefPtr<Cell>> cells = content->GetDependantCells(m_pCellContext.get(), stack, errors.get());
    if (!errors->HasError())
        return cells;
    *error = errors->GetErrorType();
    return {};
}

// Gives the content to evaluate: the cell's own, or for a part of an array formula a clone whose
// ranges were turned into arrays. The clone is kept until the caches are cleared, and the original
// stays as entered, since the edit text is built from it.
CellContentBase* Cell::GetConvertedContent(CellStack* stack)
{
    CellContentBase* content = GetCellContent_();
    if (!m_pCellContext)
        return content;
    SetupCellContextForArrayFormula();
    if (!m_pCellContext->GetIsPartOfArrayFormula() || !content)
        return content;
    if (m_pRare && m_pRare->convertedContent)
        return m_pRare->convertedContent.get();
    RefPtr<CellContentBase> clone = content->CloneWithSameParent();
    if (!clone)
        return content;
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* converted = clone->ConvertRangesToArrays(m_pCellContext.get(), stack, errors.get());
    if (errors->HasError())
        return nullptr;
    GetRare().convertedContent = converted;
    return converted;
}

void Cell::SetupCellContextForArrayFormula()
{
    // Every back-end marks the cells of an array formula when it sets them
    // up: the others need not have their formula read again to know it.
    if (!m_pLowLevelCell_ || !m_pCellContext || (m_bValueSet && m_b3ContentArrayFormula != 1))
        return;
    FormulaInfo* info = m_pLowLevelCell_->GetFormulaInfo();
    if (!info || info->Gettype() != 1)
        return;
    if (info->GetisMasterFormula()) {
        m_pCellContext->SetArrayFormulaOffset(0, 0);
        return;
    }
    FormulaInfo* master = info->GetmasterFormula_();
    if (!master)
        return;
    // The offset is the distance from the master cell: with the master at column 2, row 3, a cell
    // at column 4, row 3 gets (2, 0) and shows that element of the result.
    int64_t x = int64_t(m_pCellContext->GetCol()) - master->GetmasterCol();
    int64_t y = int64_t(m_pCellContext->GetRow()) - master->GetmasterRow();
    m_pCellContext->SetArrayFormulaOffset(uint32_t(x), uint32_t(y));
}

// ---- Display and edit text

RefPtr<String> Cell::GetValueString()
{
    EnsureCacheCurrent();
    if (m_psCachedValueString)
        return m_psCachedValueString;
    // Content comes first, then the array offset, then the type: the type needs the evaluated
    // value, which for a part of an array formula depends on the offset.
    GetCellContent_();
    SetupCellContextForArrayFormula();
    int32_t type = GetCellType_();
    Ref<WorksheetError> errors = WorksheetError::Create();
    RefPtr<String> text;
    RefPtr<CellDisplayFormat> made;
    switch (type) {
    case 0:
        text = String::Create();
        break;
    case 1: {
        // Through the display format, which lays table styles and
        // conditional formats over the stored one.
        RefPtr<String> value = GetTextValue_(errors.get());
        FmtDets details;
        text = WorkbookHelper::GetTextValue(&details, FormatForText(made), value.get());
        CacheFmtDets(std::move(details));
        break;
    }
    case 2: {
        FmtDets details;
        text = WorkbookHelper::GetNumericValue(
            &details, FormatForText(made), GetNumberValue_(errors.get()), Use1904DateSystem());
        CacheFmtDets(std::move(details));
        break;
    }
    case 6:
        text = WorkbookHelper::GetLogicalValueText(GetLogicalValue_(errors.get()));
        break;
    case 7:
        text = WorkbookHelper::StringFromErrorType(GetErrorValue_());
        break;
    default:
        text = errors->GetErrorValue();
        break;
    }
    // The text is kept along with the format details stored above, and ClearCache_ drops both, so
    // they describe the same value.
    m_psCachedValueString = text;
    return text;
}

Ref<String> Cell::GetEditString()
{
    EnsureCacheCurrent();
    if (m_pRare && m_pRare->editString)
        return *m_pRare->editString;
    CellContentBase* content = GetCellContent_();
    // A value's edit text is its content's own (a shared text stays one
    // string); a formula's is built with its marks.
    if (content && m_b3ContentArrayFormula == -1) {
        RefPtr<String> edit = content->GetEditString(true);
        Ref<String> text = edit ? edit.releaseNonNull() : String::Create();
        GetRare().editString = text.get();
        return text;
    }
    Ref<MutableString> text = MutableString::Create();
    if (content) {
        // Content "A1*2" becomes "=A1*2" for a formula and "{=A1*2}" for an array formula.
        if (m_b3ContentArrayFormula == 1)
            text->AppendChar(u'{');
        if (m_b3ContentArrayFormula != -1)
            text->AppendChar(u'=');
        RefPtr<String> edit = content->GetEditString(true);
        MobileHelper::DoAppendString(*text, edit.get());
        if (m_b3ContentArrayFormula == 1)
            text->AppendChar(u'}');
    }
    GetRare().editString = text.get();
    return text;
}

// ---- Formats

void Cell::SetFormatIndex(uint32_t index)
{
    // A cell uses one of two format lists of the workbook, and setting one index blanks the other
    // with 0xFFFFFFFF. The caches are cleared after the change because ClearCache_ hands the
    // resulting format to the kept display format.
    m_formatIndex = index;
    m_newFormatIndex = 0xFFFFFFFF;
    ClearCache_();
}

void Cell::SetNewFormatIndex(uint32_t index)
{
    m_newFormatIndex = index;
    m_formatIndex = 0xFFFFFFFF;
    ClearCache_();
}

CellFormat* Cell::GetFormat_() const
{
    Workbook* workbook = GetWorkbook();
    if (!workbook)
        return nullptr;
    if (m_newFormatIndex != 0xFFFFFFFF)
        return workbook->GetNewCellFormat(m_newFormatIndex);
    if (m_formatIndex != 0xFFFFFFFF)
        return workbook->GetCellFormat(m_formatIndex);
    return nullptr;
}

// The cell's own format comes first, then the default for its place, then the worksheet's default
// when the cell has no context. Null is left for a cell with no format of its own and no
// worksheet.
CellFormat* Cell::GetFormat() const
{
    if (CellFormat* own = GetFormat_())
        return own;
    if (!m_pWorksheet)
        return nullptr;
    if (m_pCellContext)
        return m_pWorksheet->GetDefaultFormat(m_pCellContext->GetAbsCol(), m_pCellContext->GetAbsRow());
    return m_pWorksheet->GetDefaultCellFormat();
}

// Looks for an equal format among the workbook's cell formats, then among the new ones, and adds
// one only when both fail, so equal formats share an entry. Only an index into the first list is
// mirrored to the back-end.
void Cell::SetFormatEx(MutableCellFormat* format, bool mirror)
{
    Workbook* workbook = GetWorkbook();
    if (!workbook || !format)
        return;
    if (CellFormat* match = workbook->FindMatchingCellFormat(*format)) {
        uint32_t index = match->GetListIndex_();
        SetFormatIndex(index);
        // The worksheet needs no test: the workbook found above was reached through it.
        if (mirror && m_pCellContext)
            m_pWorksheet->LowLevelSetCellFormatIndex(GetCol(), GetRow(), index);
    } else {
        CellFormat* found = workbook->FindMatchingNewCellFormat(*format);
        uint32_t index = found ? found->GetListIndex_() : workbook->AddNewCellFormat(format->GetCellFormat());
        SetNewFormatIndex(index);
    }
    ClearCache_();
}

void Cell::CopyFormatFromCell(const Cell* other, bool mirror)
{
    if (!other)
        return;
    m_formatIndex = other->m_formatIndex;
    m_newFormatIndex = other->m_newFormatIndex;
    if (mirror && m_formatIndex != 0xFFFFFFFF && m_pCellContext && m_pWorksheet)
        m_pWorksheet->LowLevelSetCellFormatIndex(GetCol(), GetRow(), m_formatIndex);
}

void Cell::ResetNonDataFormatting(int32_t clearType)
{
    CellFormat* current = GetFormat();
    if (!current)
        return;
    Ref<MutableCellFormat> format = MutableCellFormat::Create(current);
    // The alignment, border, fill, font and protection groups are cleared
    // here as they join the format; the number group is what remains.
    if (clearType == 1)
        format->GetMutableNumberFormat()->ResetToDefaultForDisplayType();
    SetFormat(format.get());
}

// ---- Other

void Cell::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    // The caches go as well, since they may hold results taken from the sheet.
    if (m_pContent__)
        m_pContent__->InvalidateReferenceToWorksheet(worksheet);
    ClearCache_();
}

// Drops what is derived from content and format but leaves the content and the value flag, so
// nothing is read from the back-end again. The setters call it after a change.
void Cell::ClearCache_()
{
    m_eCachedCellType = -1;
    m_psCachedValueString = nullptr;
    if (m_pRare)
        m_pRare->editString = nullptr;
    if (m_pContent__)
        m_pContent__->ClearCache();
    if (m_pRare)
        m_pRare->convertedContent = nullptr;
    m_pEvaluatedValue = nullptr;
    m_bEvaluatedValueCached = false;
    if (m_pRare)
        m_pRare->coveredByRow = m_pRare->coveredByCol = -1;
    // Marks the cleared state as current; without it EnsureCacheCurrent would clear the caches
    // again at each read.
    m_uiCacheGeneration = CurrentCacheGeneration();
    if (CellDisplayFormat* format = KeptDisplayFormat())
        format->SetCellFormat(GetFormat());
    if (m_pRare)
        m_pRare->fmtDets = nullptr;
}

void Cell::SetLowLevelCell(LowLevelCell* cell)
{
    // Nothing is read here: the content follows when it is next asked for with setup.
    m_pLowLevelCell_ = cell;
}

void Cell::DetachLowLevelCell()
{
    // From here on setup does nothing, so the cell lives on the content it already holds, and one
    // that was not read yet stays without any.
    m_pLowLevelCell_ = nullptr;
}

Ref<String> Cell::GetXMLDateTime(const Date* date)
{
    return SpreadsheetValueText::GetXMLDateTime(date);
}

} // namespace kelmo
