/*
 * Parses a number format code into an ordered list of sections and renders numbers or text through
 * the section that fits. Initialize splits the code and picks an operator for each part by its
 * position; number rendering and colour lookup then walk the list and stop at the first match, so
 * order decides. The sections derive from the code alone, which is why the stream carries just the
 * string and why Create and Reset both run Initialize.
 */
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cmath>

namespace kelmo {

// A text section falls to the default and refuses numbers, so callers looking for one must test
// GetOperator themselves. NaN passes only kAny and kNotEqual.
bool NumFmtObj::AppliesForValue(double x) const
{
    switch (m_operator) {
    case kAny:
        return true;
    case kGreater:
        return x > m_val;
    case kLess:
        return x < m_val;
    case kGreaterOrEqual:
        return x >= m_val;
    case kLessOrEqual:
        return x <= m_val;
    case kEqual:
        return x == m_val;
    case kNotEqual:
        return x != m_val;
    default:
        return false;
    }
}

NumberFormatter::NumberFormatter(const String* code) : m_numFmtString(const_cast<String*>(code)) { }

Ref<NumberFormatter> NumberFormatter::Create(const String* code)
{
    Ref<NumberFormatter> formatter = adoptRef(new NumberFormatter(code));
    formatter->Initialize();
    return formatter;
}

void NumberFormatter::Initialize()
{
    m_numFmtObjects.clear();
    std::vector<Ref<String>> parts;
    SpreadsheetBaseHelper::SplitCustomFormatStrIntoArray(m_numFmtString.get(), parts);
    const size_t count = parts.size();
    m_numFmtObjects.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Position picks the operator passed on for a part. A lone part gets kAny; two get >= and
        // kAny; three get >, < and kAny, so with bounds of 0 the value 0 fails both tests and
        // reaches the third. The fourth part is for text, and later ones go back to kAny.
        int32_t op = NumFmtObj::kAny;
        if (count == 2 && i == 0)
            op = NumFmtObj::kGreaterOrEqual;
        else if (count >= 3 && i == 0)
            op = NumFmtObj::kGreater;
        else if (count >= 3 && i == 1)
            op = NumFmtObj::kLess;
        else if (count >= 4 && i == 3)
            op = NumFmtObj::kText;
        m_numFmtObjects.push_back(SpreadsheetBaseHelper::ProcessNumFmtPart(parts[i].get(), op));
    }
}

void NumberFormatter::Reset(const String* code)
{
    // The same string skips the assignment but is still parsed again, which rebuilds the sections
    // from scratch.
    if (code != m_numFmtString.get())
        m_numFmtString = const_cast<String*>(code);
    Initialize();
}

Ref<NumberFormatter> NumberFormatter::Clone() const
{
    // Copies the string and parses the copy, so the clone shares no code object with this
    // formatter.
    RefPtr<String> copy = m_numFmtString ? RefPtr<String>(m_numFmtString->Copy()) : nullptr;
    return Create(copy.get());
}

namespace {

bool NumberFormatterIsGeneral(const String* format)
{
    return format && format->Equals(u"General");
}

} // namespace

RefPtr<MutableString> NumberFormatter::GetFmtNumberString(
    double value, FmtDets* details, int32_t, int32_t, bool date1904) const
{
    if (m_numFmtObjects.empty())
        return nullptr;
    // Tested ahead of the sections, because NaN fails ordered comparisons and an unconditional
    // section would accept it as a number.
    if (!std::isfinite(value))
        return MutableString::Create(u"#NUM!");
    for (size_t i = 0; i < m_numFmtObjects.size(); ++i) {
        const NumFmtObj& section = m_numFmtObjects[i];
        if (section.GetOperator() == NumFmtObj::kText) {
            // A number meets a text section before any number section took
            // it: its General text goes through the text section.
            if (NumberFormatterIsGeneral(section.GetFormatString()))
                return WorkbookHelper::GetGeneralNumberFormatString(value, date1904);
            Ref<MutableString> general = WorkbookHelper::GetGeneralNumberFormatString(value, date1904);
            return WorkbookHelper::GetFormattedTextString(general.get(), section.GetFormatString(), nullptr, details);
        }
        if (!section.AppliesForValue(value))
            continue;
        if (NumberFormatterIsGeneral(section.GetFormatString()))
            return WorkbookHelper::GetGeneralNumberFormatString(value, date1904);
        // A section after the first that applies to negatives carries its
        // own sign (or brackets) in its code.
        bool minus = i != 1;
        return WorkbookHelper::GetFormattedNumberString(
            value, section.GetFormatString(), date1904, nullptr, details, minus);
    }
    // A value that no condition takes ("[<10]0" for 12) shows in General
    // rather than as nothing.
    return WorkbookHelper::GetGeneralNumberFormatString(value, date1904);
}

RefPtr<String> NumberFormatter::GetFmtTextString(FmtDets* details, const String* text) const
{
    const NumFmtObj* chosen = nullptr;
    // With exactly four sections the last serves text whatever its operator; otherwise the first
    // one marked kText does.
    if (m_numFmtObjects.size() == 4) {
        chosen = &m_numFmtObjects[3];
    } else {
        for (const NumFmtObj& section : m_numFmtObjects) {
            if (section.GetOperator() == NumFmtObj::kText) {
                chosen = &section;
                break;
            }
        }
    }
    if (chosen && !NumberFormatterIsGeneral(chosen->GetFormatString()) && text)
        return WorkbookHelper::GetFormattedTextString(text, chosen->GetFormatString(), nullptr, details);
    // Hands back the very string passed in, not a copy, when no text section applies, the section
    // is General or the text is null.
    return const_cast<String*>(text);
}

uint32_t NumberFormatter::GetColorForNumber(double value) const
{
    for (const NumFmtObj& section : m_numFmtObjects) {
        if (section.AppliesForValue(value))
            return section.GetColor();
    }
    return NumFmtObj::kNoColor;
}

uint32_t NumberFormatter::GetColorForText() const
{
    if (m_numFmtObjects.size() == 4)
        return m_numFmtObjects[3].GetColor();
    return NumFmtObj::kNoColor;
}

uint32_t NumberFormatter::GetColor(Cell* cell) const
{
    if (!cell)
        return NumFmtObj::kNoColor;
    switch (cell->GetCellType_()) {
    case 2: {
        // The call needs an error object, but nothing reads it afterwards: the colour follows
        // whatever number comes back.
        Ref<WorksheetError> errors = WorksheetError::Create();
        return GetColorForNumber(cell->GetNumberValue_(errors.get()));
    }
    case 1:
        return GetColorForText();
    default:
        return NumFmtObj::kNoColor;
    }
}

bool NumberFormatter::Match(const NumberFormatter* other) const
{
    if (!other)
        return false;
    const String* a = m_numFmtString.get();
    const String* b = other->m_numFmtString.get();
    // Two missing codes match each other; a missing one never matches a present one.
    if (!a || !b)
        return a == b;
    return a->Equals(*b);
}

RefPtr<NumberFormatter> NumberFormatter::CreateFromStream_(BaseBinaryInputStream* stream, int32_t version)
{
    if (!stream)
        return nullptr;
    ObjectRef box;
    // Null reports a failed read only; once the read succeeds, a formatter is built even from a
    // null string.
    if (!MobileHelper::TryReadString_(stream, box, version > 17))
        return nullptr;
    RefPtr<String> code = box.TakeStr();
    return Create(code.get());
}

bool NumberFormatter::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteString_(stream, m_numFmtString.get());
}

} // namespace kelmo
