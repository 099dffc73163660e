/*
 * Implements the constant contents of formulas: numbers, texts, logicals, errors and arrays. The
 * single values mainly turn themselves back into the text a user edits, and numbers flagged as
 * date or time also suggest a format. An array holds rows of child contents, makes itself their
 * parent, and answers each value question by choosing one element with GetCellToUse and passing
 * the question on. Its rows may differ in length and its places may be null, so code that walks
 * them has to allow for both.
 */
#include "Engine/Spreadsheet/Formula/CellValueContents.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// ---- Number

CellNumberContent::CellNumberContent(Object* parent, const CellNumberContent* source)
    : CellValueContentBase(parent, source),
      m_dValue(source ? source->m_dValue : 0)
{
    SetAnswersValuesDirectly();
    if (source)
        SetSubclassByte(source->GetSubclassByte());
}

RefPtr<String> CellNumberContent::DoGetEditString(bool localised) const
{
    Ref<MutableString> text = MutableString::Create();
    // A number that is not finite has no text of its own: it edits as the
    // number error rather than as whatever the formatter makes of it.
    if (!std::isfinite(m_dValue)) {
        text->Append(u"#NUM!");
        return text;
    }
    if (GetDate() || GetTime()) {
        Worksheet* sheet = GetParentWorksheet();
        // A number without a parent sheet is read in the default date system, not the 1904 one.
        bool is1904 = sheet && sheet->Use1904DateSystem();
        RefPtr<Date> date = MobileHelper::NumberAsDate(m_dValue, is1904);
        RefPtr<String> format;
        // Picks the shortest format that shows the value. A time-only 0.75 is written as a time of
        // day, but a time-only 1.5 spans more than a day and gets date and time, as does a value
        // flagged as both.
        if (GetDate() && !GetTime()) {
            format = MobileHelper::GetDefaultShortDateFormat();
        } else if (!GetDate() && m_dValue < 1) {
            format = MobileHelper::GetDefaultLongTimeFormat();
        } else {
            Ref<MutableString> both = MutableString::Create();
            MobileHelper::DoAppendString(*both, MobileHelper::GetDefaultShortDateFormat());
            both->AppendChar(u' ');
            MobileHelper::DoAppendString(*both, MobileHelper::GetDefaultLongTimeFormat());
            format = std::move(both);
        }
        RefPtr<MutableString> written = MobileHelper::GetDateTimeString(date.get(), format.get(), true, is1904);
        // A negative serial has no date: it edits as its number.
        if (written)
            return written;
    }
    // A percentage is edited as its hundredfold: 0.25 becomes 25, and the sign is added after
    // either formatter has run.
    double value = GetPercentage() ? m_dValue * 100 : m_dValue;
    double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below the lower bound. The upper bound is exclusive:
    // 1e21 itself, like 5e-20, takes the engineering form.
    if (value == 0 || (magnitude >= 1e-19 && magnitude < 1e21))
        MobileHelper::FormatDoubleStringEx2(*text, value, 1e-19, 1e21, 19, localised);
    else
        MobileHelper::FormatDoubleAsEngineeringStringEx(*text, value, -14);
    if (GetPercentage())
        text->AppendChar(u'%');
    return text;
}

RefPtr<CellNumberFormat> CellNumberContent::GetPreferredNumberFormat(CellContext*) const
{
    // The percentage flag wins over date and time, and null means that the number suggests no
    // format.
    if (GetPercentage() || (!GetDate() && !GetTime()))
        return nullptr;
    if (GetTime() && !GetDate())
        return CellNumberFormat::CreateTimeFormat(MobileHelper::GetDefaultShortTimeFormat());
    if (GetDate() && !GetTime())
        return CellNumberFormat::CreateDateFormat(nullptr);
    // Only a number flagged as both date and time gets here. The pattern uses the hour and minute
    // format, whereas DoGetEditString writes the long time.
    Ref<MutableString> pattern = MutableString::Create();
    MobileHelper::DoAppendString(*pattern, MobileHelper::GetDefaultShortDateFormat());
    pattern->AppendChar(u' ');
    MobileHelper::DoAppendString(*pattern, MobileHelper::GetDefaultHourMinuteTimeFormat());
    return CellNumberFormat::CreateDateFormat(pattern.get());
}

// ---- Text

CellStringContent::CellStringContent(Object* parent, const CellStringContent* source)
    : CellValueContentBase(parent, source),
      m_psValue(source ? source->m_psValue : nullptr),
      m_bEditStringQuoted(source && source->m_bEditStringQuoted)
{
    SetAnswersValuesDirectly();
}

void CellStringContent::SetValue(const String* text, bool quoted)
{
    // Compares the string objects, not their characters: an equal text in another object replaces
    // the old one and clears the cache.
    if (text != m_psValue.get()) {
        m_psValue = const_cast<String*>(text);
        ClearCache();
    }
    m_bEditStringQuoted = quoted;
}

RefPtr<String> CellStringContent::DoGetEditString(bool) const
{
    // An immutable text is shared, not copied: a long text shown by many
    // cells stays one string.
    if (!m_bEditStringQuoted) {
        // A missing text edits as an empty string, so callers do not get null.
        if (!m_psValue)
            return String::Create();
        // A mutable text is copied so that later changes to it do not show in the string handed
        // out, nor the other way round.
        return m_psValue->IsMutable() ? m_psValue->Copy() : RefPtr<String>(m_psValue);
    }
    Ref<MutableString> text = MutableString::Create();
    text->AppendChar(u'"');
    if (m_psValue) {
        for (char16_t unit : m_psValue->View()) {
            // A quote inside the text is doubled, so that say "hi" is written as "say ""hi""". A
            // missing text gives just the two outer quotes.
            if (unit == u'"')
                text->AppendChar(u'"');
            text->AppendChar(unit);
        }
    }
    text->AppendChar(u'"');
    return text;
}

// ---- Logical and error

RefPtr<String> CellLogicalContent::DoGetEditString(bool) const
{
    return WorkbookHelper::GetLogicalValueText(m_bValue);
}

RefPtr<String> CellErrorContent::DoGetEditString(bool) const
{
    RefPtr<String> error = WorkbookHelper::StringFromErrorType(m_eValue);
    // Without a sheet the bare error text is enough; with one the result reads like Data!#REF!.
    if (!m_pDeletedOn || !error)
        return error;
    Ref<MutableString> text = MutableString::Create();
    // The result can be ignored: it is false only for a null sheet, which was ruled out above.
    CellReference::AppendSheetName(*text, m_pDeletedOn, true);
    text->Append(*error);
    return text;
}

void CellErrorContent::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    // The error itself stays and only its prefix goes; a pointer left in place would be asked for
    // its name by the next DoGetEditString.
    if (CellReference::IsSameWorksheet(m_pDeletedOn, worksheet))
        m_pDeletedOn = nullptr;
}

// ---- Array

CellArray::CellArray(Object* parent, std::vector<Row>&& rows) : CellValueContentBase(parent), m_pRows_(std::move(rows))
{
    for (Row& row : m_pRows_) {
        for (RefPtr<CellContentBase>& element : row) {
            if (element)
                element->SetParent(this);
        }
    }
}

CellArray::CellArray(Object* parent, const CellArray* source) : CellValueContentBase(parent, source)
{
    // A null source gives an array without rows.
    if (!source)
        return;
    m_pRows_.reserve(source->m_pRows_.size());
    for (const Row& row : source->m_pRows_) {
        // The elements are cloned, not shared, because each has a single parent. Null places are
        // copied as null so that later elements keep their columns.
        Row copy;
        copy.reserve(row.size());
        for (const RefPtr<CellContentBase>& element : row)
            copy.push_back(element ? element->CloneWithParent(this) : nullptr);
        m_pRows_.push_back(std::move(copy));
    }
}

CellArray::~CellArray()
{
    std::vector<RefPtr<CellContentBase>> children;
    // Empties the rows first, so the elements are let go by ReleaseChildContents and not by the
    // destructor of m_pRows_.
    TakeChildContents(children);
    ReleaseChildContents(std::move(children));
}

void CellArray::TakeChildContents(std::vector<RefPtr<CellContentBase>>& out)
{
    // Appends to out without clearing it. Null places are skipped, so a position in out does not
    // tell the row and column. The array has no rows afterwards.
    for (Row& row : m_pRows_) {
        for (RefPtr<CellContentBase>& element : row) {
            if (element)
                out.push_back(std::move(element));
        }
    }
    m_pRows_.clear();
}

void CellArray::GetChildContents(std::vector<CellContentBase*>& out) const
{
    // The borrowing counterpart of TakeChildContents: the pointers last only as long as the array
    // keeps its elements.
    for (const Row& row : m_pRows_) {
        for (const RefPtr<CellContentBase>& element : row) {
            if (element)
                out.push_back(element.get());
        }
    }
}

int32_t CellArray::GetColumnCount(CellContext*) const
{
    // The widest row decides: {1,2;3} has 2 columns, although its second row holds one element and
    // asking for the second records an invalid reference.
    size_t columns = 0;
    for (const Row& row : m_pRows_)
        columns = std::max(columns, row.size());
    return int32_t(columns);
}

CellContentBase* CellArray::GetCellContent(int32_t col, int32_t row, CellContext*, WorksheetError* errors)
{
    // The row is checked before its length is read. A null element inside the bounds returns null
    // without recording an error, unlike a place outside them.
    if (row >= 0 && size_t(row) < m_pRows_.size() && col >= 0 && size_t(col) < m_pRows_[size_t(row)].size())
        return m_pRows_[size_t(row)][size_t(col)].get();
    if (errors)
        errors->SetInvalidReference();
    return nullptr;
}

const CellArray::Row* CellArray::GetRow(int32_t index) const
{
    // The pointer leads into m_pRows_, so AddRow or TakeChildContents can leave it dangling.
    return index >= 0 && size_t(index) < m_pRows_.size() ? &m_pRows_[size_t(index)] : nullptr;
}

void CellArray::AddRow(Row&& row)
{
    // The new row's length is not compared with the others, which is one way rows come to differ.
    for (RefPtr<CellContentBase>& element : row) {
        if (element)
            element->SetParent(this);
    }
    m_pRows_.push_back(std::move(row));
}

CellContentBase* CellArray::GetFirstCell() const
{
    // Null means either that there is no first element or that its place is blank.
    return !m_pRows_.empty() && !m_pRows_[0].empty() ? m_pRows_[0][0].get() : nullptr;
}

CellContentBase* CellArray::GetCellToUse(CellContext* context, WorksheetError* errors)
{
    // Outside an array formula the array stands for its top left element.
    if (!context || !context->GetIsPartOfArrayFormula())
        return GetCellContent(0, 0, context, errors);
    uint32_t x = context->GetArrayFormulaOffsetX();
    uint32_t y = context->GetArrayFormulaOffsetY();
    // A single column or row is repeated across the whole formula area: for {1,2,3} the offset x
    // 2, y 4 becomes x 2, y 0 and gives 3. In larger arrays an offset past the edge finds no
    // element.
    if (GetColumnCount(context) == 1)
        x = 0;
    if (GetRowCount(context) == 1)
        y = 0;
    // The offsets are unsigned, so one above INT32_MAX could turn negative in the casts below.
    // Tested after the repeat above, which may already have set a large offset to 0.
    if (x > uint32_t(INT32_MAX) || y > uint32_t(INT32_MAX)) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return GetCellContent(int32_t(x), int32_t(y), context, errors);
}

int32_t CellArray::DoGetCellType(CellContext* context, CellStack* stack)
{
    // No errors object is passed, so an offset outside the array shows only as the fallback answer
    // 7, which a blank place gets too.
    CellContentBase* element = GetCellToUse(context, nullptr);
    return element ? element->GetCellType(context, stack) : 7;
}

RefPtr<String> CellArray::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* element = GetCellToUse(context, nullptr);
    return element ? WorkbookHelper::GetCellContentValueAsText(element, context, -1, stack, errors) : nullptr;
}

double CellArray::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // Here errors receives only what the element's own conversion records; a place without an
    // element reads as 0.
    CellContentBase* element = GetCellToUse(context, nullptr);
    return element ? element->GetNumberValue(context, stack, errors) : 0;
}

bool CellArray::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* element = GetCellToUse(context, nullptr);
    return element && element->GetLogicalValue(context, stack, errors);
}

int32_t CellArray::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    CellContentBase* element = GetCellToUse(context, nullptr);
    return element ? element->GetErrorValue(context, stack) : 7;
}

RefPtr<String> CellArray::DoGetEditString(bool localised) const
{
    Ref<MutableString> text = MutableString::Create();
    text->AppendChar(u'{');
    // Commas part columns and semicolons part rows whether localised or not; only the elements
    // follow that flag. A blank place writes nothing between its separators, as in {1,,3}, and an
    // array without rows gives {}.
    for (size_t r = 0; r < m_pRows_.size(); ++r) {
        if (r)
            text->AppendChar(u';');
        const Row& row = m_pRows_[r];
        for (size_t c = 0; c < row.size(); ++c) {
            if (c)
                text->AppendChar(u',');
            if (row[c]) {
                RefPtr<String> element = row[c]->GetEditString(localised);
                MobileHelper::DoAppendString(*text, element.get());
            }
        }
    }
    text->AppendChar(u'}');
    return text;
}

} // namespace kelmo
