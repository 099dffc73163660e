/*
 * Reads and writes one worksheet cell, which lives either as a stretch of the sheet's text, found
 * by an offset, or as a bound XML element. Most readers answer from whichever form is present,
 * while writers first have the element made. The value setters go through SettingValue, which
 * takes out the old value and formula, and then set the type and write the new child. Formula
 * results calculated for a cell without an element are parked in the sheet and written out when
 * the element is bound. Formula info and tokens are worked out on first request and cached in
 * m_formula until a change of value clears them.
 */
#include "Engine/XLSX/XLSXCell.h"

#include "Engine/XLSX/XLSXReferences.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXRow.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXSheetData.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>
#include <optional>

namespace kelmo {

// A record per cell: 40 bytes take a 48-byte heap block, 41 a 64-byte one.
static_assert(sizeof(void*) != 8 || sizeof(XLSXCell) <= 40, "XLSXCell grew past 40 bytes");
// SetColumnIndex narrows its argument to int16_t, so a column above 32767 would not survive the
// cast.
static_assert(XLSXLimits::kLastColumn <= INT16_MAX, "a column index must fit the record's 16 bits");

namespace {

// The position of a code is its cell type number: TypeOfCode returns the index, and SetCellType
// and PutFormulaResult look codes up by it. The order must therefore agree with the type
// constants.
constexpr std::u16string_view kTypeCodes[] = { u"n", u"b", u"d", u"e", u"inlineStr", u"s", u"str" };

// Quote is not a result of FormulaCharacterOf. DoTokenizeFormula sets it after a quoted run, so
// that a letter or digit right behind the closing quote starts a token of its own.
enum class FormulaCharacter { Space, Letter, Digit, Punctuation, Quote };

FormulaCharacter FormulaCharacterOf(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case u'\u2002':
    case u'\u2003':
        return FormulaCharacter::Space;
    default:
        break;
    }
    // Only the ASCII digits count here, the ones that can make up a number or a row in a
    // reference.
    if (c >= u'0' && c <= u'9')
        return FormulaCharacter::Digit;
    // A surrogate belongs to a character beyond the first plane: a name's.
    if ((c >= 0xD800 && c <= 0xDFFF) || Unicode::IsLetter(c))
        return FormulaCharacter::Letter;
    return FormulaCharacter::Punctuation;
}

} // namespace

XLSXSheet* XLSXCell::GetSheet() const noexcept
{
    return m_pXLSXRow ? m_pXLSXRow->GetWorksheet() : nullptr;
}

// -1 stands for a cell outside a row; WritePosition tests for it before writing a reference.
int32_t XLSXCell::GetRowIndex() const noexcept
{
    return m_pXLSXRow ? m_pXLSXRow->GetRowIndex() : -1;
}

void XLSXCell::MarkChanged()
{
    if (XLSXSheet* sheet = GetSheet())
        sheet->MarkChanged();
}

// Binding is the moment a kept formula result reaches the markup. Until then it sits in the sheet
// under the cell's text offset.
void XLSXCell::BindXMLCellTag(XMLTag* tag)
{
    // This has to run before m_element is overwritten below, since m_element still holds the text
    // offset the result was kept under.
    if (m_bResultKept && !Element() && tag) {
        m_bResultKept = false;
        XLSXSheet* sheet = GetSheet();
        XLSXSheet::KeptFormulaResult kept;
        if (sheet && sheet->TakeKeptFormulaResult(uint32_t(m_element >> 1), kept))
            PutFormulaResult(*tag, *sheet, kept.type, kept.typeChanged, *XLSXSheet::KeptResultValue(kept));
    }
    m_element = reinterpret_cast<uintptr_t>(tag);
}

XMLTag* XLSXCell::GetXMLCellTag()
{
    // Asking the row for its element may bind this cell's as well, which is why Element() is read
    // again below. A cell without a row and without an element still gives null.
    if (!Element() && m_pXLSXRow)
        m_pXLSXRow->GetXMLRowTag();
    return Element();
}

// Without an element, m_element carries the text offset above its lowest bit: a value of 601 gives
// offset 300. No sheet or no sheet data gives an empty view, which the readers treat as a missing
// cell.
XLSXTextView XLSXCell::TextElement() const
{
    XLSXSheet* sheet = GetSheet();
    const XLSXSheetData* text = sheet ? sheet->GetSheetData() : nullptr;
    return text ? text->ElementAt(uint32_t(m_element >> 1)) : XLSXTextView();
}

XLSXTextView XLSXCell::TextChild(std::u16string_view local) const
{
    return XLSXSheetData::Child(TextElement(), local);
}

XLSXTextView XLSXCell::GetRawAttribute(std::u16string_view name) const
{
    // A kept result changes "t": the element says what it is.
    if (m_bResultKept && name == u"t")
        const_cast<XLSXCell*>(this)->GetXMLCellTag();
    // A bound element takes precedence, because edits go into the element and the sheet text would
    // still show the earlier state.
    if (Element())
        return XLSXXMLHelper::RawValue(*Element(), name);
    return XLSXSheetData::Attribute(TextElement(), name);
}

// Empty means without child elements, so a cell that carries only a style or a position counts as
// empty.
bool XLSXCell::IsEmpty() const
{
    if (Element())
        return Element()->GetSubTagCount() == 0;
    size_t position = 0;
    XLSXTextView child;
    return !XLSXSheetData::NextChild(TextElement(), position, child);
}

// An "f" without any text still counts, as with a cell that only refers to a shared formula by its
// "si".
bool XLSXCell::HasFormula() const
{
    return Element() ? FindChild(u"f") != nullptr : !TextChild(u"f").empty();
}

XLSXTextView XLSXCell::GetFormulaAttribute(std::u16string_view name, bool* present) const
{
    // Cleared up front so that the early returns below leave the caller with a defined answer.
    if (present)
        *present = false;
    if (Element()) {
        XMLTag* f = FindChild(u"f");
        return f ? XLSXTextView(XLSXXMLHelper::RawValue(*f, name, present)) : XLSXTextView();
    }
    XLSXTextView f = TextChild(u"f");
    return f.empty() ? XLSXTextView() : XLSXSheetData::Attribute(f, name, present);
}

// Null means there is no "f" at all, while an empty string means an "f" without text.
// DoGetFormulaInfo depends on the difference to tell a cell covered by an array formula from a
// follower of a shared one.
RefPtr<String> XLSXCell::GetFormulaText() const
{
    if (Element()) {
        XMLTag* f = FindChild(u"f");
        return f ? RefPtr<String>(f->GetCTextNow(true)) : nullptr;
    }
    XLSXTextView f = TextChild(u"f");
    return f.empty() ? nullptr : RefPtr<String>(String::Create(XLSXSheetData::DecodedText(f)));
}

bool XLSXCell::HasPlainFormula() const
{
    // Once the formula info has been read the answer is false whatever the formula is, so true
    // also tells the caller that no info is cached yet.
    if (m_bFormulaInfoRead || !HasFormula())
        return false;
    // The types the record tells apart; any other "t" reads as normal.
    const XLSXTextView t = GetFormulaAttribute(u"t");
    return t != u"array" && t != u"dataTable" && t != u"shared";
}

// Looks at a bound element only and does not make one. Null can therefore also mean that the cell
// is still plain text, and callers must bind the element first or read the text themselves.
XMLTag* XLSXCell::FindChild(std::u16string_view local) const
{
    XLSXSheet* sheet = GetSheet();
    if (!sheet || !Element())
        return nullptr;
    for (uint32_t i = 0, count = Element()->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = Element()->GetSubTag(i);
        if (sheet->Is(*child, local))
            return child;
    }
    return nullptr;
}

XMLTag* XLSXCell::GetOrCreateChild(std::u16string_view local)
{
    // Binds the element before the search. Otherwise FindChild would report a child that exists in
    // the sheet text as missing, and a second one would be created beside it.
    Tag();
    if (XMLTag* child = FindChild(local))
        return child;
    Ref<String> name = GetSheet()->NameFor(local);
    // "f" comes before "v" and "is".
    if (local == u"f")
        return Tag()->CreateSubTagEx(name.get(), false, 0);
    return Tag()->CreateSubTag(name.get(), false);
}

void XLSXCell::DeleteChild(std::u16string_view local)
{
    // As in GetOrCreateChild, the element must exist before FindChild can see the child.
    XMLTag* tag = Tag();
    if (XMLTag* child = FindChild(local))
        tag->DeleteSubTag(child);
}

int32_t XLSXCell::GetStyleIndex() const
{
    int32_t style = -1;
    XLSXWideRoom room;
    // A missing, malformed or negative "s" gives -1, while a written "0" gives 0.
    return XLSXXMLHelper::ParseInt32(GetRawAttribute(u"s").Wide(room), &style) && style >= 0 ? style : -1;
}

void XLSXCell::SetStyleIndex(int32_t style)
{
    // Style 0 is the default and is expressed by leaving "s" out, so after SetStyleIndex(0)
    // GetStyleIndex returns -1 and not 0.
    XLSXXMLHelper::SetValue(*Tag(), u"s", style > 0 ? XLSXXMLHelper::Decimal(style).get() : nullptr);
    MarkChanged();
}

int32_t XLSXCell::GetCellType()
{
    // kUnknown stands both for "not read yet" and for a "t" that matches no code; in the second
    // case the attribute is read again on the next call.
    if (m_eCellType != kUnknown)
        return m_eCellType;
    XLSXTextView t = GetRawAttribute(u"t");
    m_eCellType = static_cast<int8_t>(TypeOfCode(t));
    return m_eCellType;
}

int32_t XLSXCell::TypeOfCode(XLSXTextView t)
{
    // A cell without "t" is a number, the default of the format.
    if (t.empty())
        return kNumber;
    for (int32_t code = 0; code < int32_t(std::size(kTypeCodes)); ++code)
        if (t == kTypeCodes[code])
            return code;
    return kUnknown;
}

void XLSXCell::SetCellType(int32_t type)
{
    // kUnknown is left out of the shortcut: the cell may carry an unrecognised "t", which has to
    // be taken away even though the type looks the same.
    if (type == GetCellType() && type != kUnknown)
        return;
    // kNumber and anything out of range write no "t", and are remembered as kNumber below. Type 5,
    // for example, writes "s".
    Ref<String> code = String::Create(type > 0 && type < int32_t(std::size(kTypeCodes)) ? kTypeCodes[type] : u"");
    XLSXXMLHelper::SetValue(*Tag(), u"t", code->IsEmpty() ? nullptr : code.get());
    m_eCellType = static_cast<int8_t>(type > 0 && type < int32_t(std::size(kTypeCodes)) ? type : kNumber);
    MarkChanged();
}

RefPtr<String> XLSXCell::GetRawValue() const
{
    // A kept result is newer than the "v" in the sheet text. Making the element writes it there,
    // and the code below then reads it from the element.
    if (m_bResultKept)
        const_cast<XLSXCell*>(this)->GetXMLCellTag();
    if (!Element()) {
        XLSXTextView v = TextChild(u"v");
        return v.empty() ? nullptr : RefPtr<String>(String::Create(XLSXSheetData::DecodedText(v)));
    }
    XMLTag* v = FindChild(u"v");
    if (!v)
        return nullptr;
    Ref<String> text = v->GetCTextNow(true);
    // Indented markup puts white space around a number, an index, a truth
    // value or a date; only a text result keeps it as written.
    const int32_t type = const_cast<XLSXCell*>(this)->GetCellType();
    if (type == kFormulaString || type == kUnknown)
        return text;
    std::u16string_view view = text->View();
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    // Text with no blank at either end, the usual case, is returned without a copy.
    if (view.empty() || (!blank(view.front()) && !blank(view.back())))
        return text;
    // For " 42\n" begin stops at 1 and end at 3, which leaves "42". If the text is all white
    // space, the two meet and the result is an empty string.
    size_t begin = 0, end = view.size();
    while (begin < end && blank(view[begin]))
        ++begin;
    while (end > begin && blank(view[end - 1]))
        --end;
    return RefPtr<String>(String::Create(view.substr(begin, end - begin)));
}

// False leaves *value untouched. A null pointer is allowed, for a caller that only wants to know
// whether the cell holds a readable number.
bool XLSXCell::GetNumericValue(double* value)
{
    if (GetCellType() != kNumber)
        return false;
    RefPtr<String> text = GetRawValue();
    double number = 0;
    if (!text || !XLSXXMLHelper::ParseReal(text->View(), &number))
        return false;
    if (value)
        *value = number;
    return true;
}

RefPtr<String> XLSXCell::GetTextValue()
{
    if (GetCellType() != kInlineString)
        return nullptr;
    XMLTag* is = FindChild(u"is");
    if (!is)
        return String::Create();
    XLSXSheet* sheet = GetSheet();
    std::u16string text;
    // The text is either in a "t" directly under "is" or spread over the "t" of several "r" runs,
    // joined in order: runs "ab" and "cd" give "abcd". Other children, such as phonetic runs, add
    // nothing.
    for (uint32_t i = 0, count = is->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = is->GetSubTag(i);
        if (sheet->Is(*child, u"t")) {
            text.append(child->GetCTextNow(true)->View());
        } else if (sheet->Is(*child, u"r")) {
            for (uint32_t j = 0, runCount = child->GetSubTagCount(); j < runCount; ++j) {
                XMLTag* t = child->GetSubTag(j);
                if (sheet->Is(*t, u"t"))
                    text.append(t->GetCTextNow(true)->View());
            }
        }
    }
    return String::Create(std::move(text));
}

// A missing "v" and any spelling other than the three below read as false, as does a cell of
// another type.
bool XLSXCell::GetBoolValue()
{
    if (GetCellType() != kBoolean)
        return false;
    RefPtr<String> text = GetRawValue();
    if (!text)
        return false;
    std::u16string_view value = text->View();
    return value == u"1" || value == u"true" || value == u"TRUE";
}

RefPtr<String> XLSXCell::GetErrorValue()
{
    return GetCellType() == kError ? GetRawValue() : nullptr;
}

// Gives the stored text and not a display form: a true boolean, for example, comes back as "1" if
// that is how it was written.
RefPtr<String> XLSXCell::GetValueText()
{
    switch (GetCellType()) {
    case kInlineString:
        return GetTextValue();
    case kSharedString: {
        RefPtr<String> text = GetRawValue();
        int64_t index = -1;
        // "v" holds an index into the string table, not the text itself. A missing, malformed or
        // too large index gives null.
        if (!text || !XLSXXMLHelper::ParseUnsigned(text->View(), INT32_MAX, &index))
            return nullptr;
        // The sheet needs no null check here: both ways of finding a "v" go through the sheet, so
        // a text that parsed proves there is one.
        return GetSheet()->LookupString(index);
    }
    default:
        return GetRawValue();
    }
}

XLSXStringTableEntry* XLSXCell::GetSharedStringEntry()
{
    if (GetCellType() != kSharedString)
        return nullptr;
    RefPtr<String> text = GetRawValue();
    int64_t index = -1;
    if (!text || !XLSXXMLHelper::ParseUnsigned(text->View(), INT32_MAX, &index))
        return nullptr;
    return GetSheet()->LookupStringEntry(index);
}

// Clears the way for a new value and must come before the new type and children are written, as it
// deletes "v", "is" and "f". It leaves "t" alone, so each caller sets the type itself.
void XLSXCell::SettingValue()
{
    XLSXSheet* sheet = GetSheet();
    // The sheet has to hear about the formula while "f" still exists, because handing over a
    // shared formula reads from it.
    if (XMLTag* f = GetFormulaTag(); f && sheet) {
        std::u16string_view type = XLSXXMLHelper::RawValue(*f, u"t");
        // The cells sharing this cell's formula keep it.
        if (type == u"shared")
            sheet->HandOverSharedFormula(*this, *f);
        else if (type == u"array" || type == u"dataTable")
            sheet->ArrayFormulaRemoved();
        sheet->RemoveCalcChainReferences(m_colIndex, GetRowIndex());
    }
    DeleteChild(u"v");
    DeleteChild(u"is");
    DeleteChild(u"f");
    m_formula.SetInfo(nullptr);
    // The token list is emptied but its parts stay allocated, which keeps references given out by
    // GetFormulaTokens valid.
    if (FormulaParts* parts = m_formula.GetParts())
        parts->tokens.clear();
    // With both flags down, the next request works the formula out again from the new markup.
    m_bFormulaInfoRead = false;
    m_bTokensRead = false;
    SetRawUpdateCount(0);
    MarkChanged();
}

void XLSXCell::SetNumericValue(double value)
{
    // Infinity and NaN have no number form in the markup, so they are stored as the error #NUM!.
    if (!std::isfinite(value)) {
        SetErrorValue(KSTR("#NUM!"));
        return;
    }
    SettingValue();
    SetCellType(kNumber);
    Ref<MutableString> text = MutableString::Create();
    MobileHelper::FormatDoubleStringFullPrecisionEx(*text, value, false);
    GetOrCreateChild(u"v")->SetCText(text.get());
}

void XLSXCell::SetTextValue(const String* text)
{
    SettingValue();
    XLSXSheet* sheet = GetSheet();
    // The text goes into the sheet's string table and the cell keeps its index. With index 7 the
    // cell becomes type "s" with "7" in "v", which GetValueText resolves again.
    uint32_t index = sheet->GetOrCreateStringTableEntry(text);
    SetCellType(kSharedString);
    GetOrCreateChild(u"v")->SetCText(XLSXXMLHelper::Decimal(index).get());
}

// Stores a calculated result beside the formula. Unlike the value setters it does not call
// SettingValue, so "f" and the cached formula info stay. A null text changes nothing.
void XLSXCell::SetFormulaResult(int32_t type, const String* text)
{
    if (!text || KeepFormulaResult(type, 0, text))
        return;
    if (!GetFormulaTag())
        return;
    // A result belongs in "v"; an inline string left over from before would contradict it.
    DeleteChild(u"is");
    SetCellType(type);
    Ref<String> value = type == kFormulaString && XLSXTextEscapes::NeedsEncoding(text->View())
        ? String::Create(XLSXTextEscapes::Encode(text->View()))
        : text->Copy();
    GetOrCreateChild(u"v")->SetCText(value.get());
    MarkChanged();
}

void XLSXCell::SetFormulaNumberResult(double value)
{
    // Offering the plain number first saves formatting it. If that is refused, the second offer
    // inside SetFormulaResult is refused on the same grounds and the result goes into the element.
    if (!KeepFormulaResult(kNumber, value, nullptr))
        SetFormulaResult(kNumber, XLSXXMLHelper::Real(value).get());
}

// True means the result is dealt with and the caller must not write it. False means that the
// element has to take it: one is already bound, there is no sheet text, or the type has no code.
bool XLSXCell::KeepFormulaResult(int32_t type, double number, const String* text)
{
    XLSXSheet* sheet = GetSheet();
    if (Element() || !sheet || !sheet->GetSheetData() || type < 0 || type >= int32_t(std::size(kTypeCodes)))
        return false;
    // Without "f" there is nothing to give a result to, as with an element.
    if (!HasFormula())
        return true;
    XLSXSheet::KeptFormulaResult kept;
    kept.offset = uint32_t(m_element >> 1);
    kept.type = static_cast<int8_t>(type);
    // As SetCellType decides it, against the type the results so far left.
    kept.typeChanged = type != GetCellType();
    kept.number = number;
    // A plain number is kept without text. For any other type text must not be null, since it is
    // dereferenced here.
    if (type != kNumber || text)
        kept.text = type == kFormulaString && XLSXTextEscapes::NeedsEncoding(text->View())
            ? String::Create(XLSXTextEscapes::Encode(text->View()))
            : text->Copy();
    // Set only after typeChanged is worked out, as GetCellType answers from this field. From here
    // on it reports the type of the result although no element exists.
    m_eCellType = static_cast<int8_t>(type);
    // The flag still has its old value here and tells the sheet whether a result for this cell was
    // kept before.
    sheet->KeepFormulaResult(std::move(kept), m_bResultKept);
    m_bResultKept = true;
    MarkChanged();
    return true;
}

// Works on the element passed in and not through FindChild or SetCellType, because BindXMLCellTag
// calls it while m_element does not yet point to that element.
void XLSXCell::PutFormulaResult(XMLTag& element, const XLSXSheet& sheet, int32_t type, bool typeChanged, String& value)
{
    if (typeChanged) {
        Ref<String> code = String::Create(type > 0 && type < int32_t(std::size(kTypeCodes)) ? kTypeCodes[type] : u"");
        XLSXXMLHelper::SetValue(element, u"t", code->IsEmpty() ? nullptr : code.get());
    }
    XMLTag* v = nullptr;
    for (uint32_t i = 0, count = element.GetSubTagCount(); i < count && !v; ++i)
        if (sheet.Is(*element.GetSubTag(i), u"v"))
            v = element.GetSubTag(i);
    if (!v)
        v = element.CreateSubTag(sheet.NameFor(u"v").get(), false);
    v->SetCText(&value);
}

void XLSXCell::SetBoolValue(bool value)
{
    SettingValue();
    SetCellType(kBoolean);
    GetOrCreateChild(u"v")->SetCText(value ? KSTR("1") : KSTR("0"));
}

void XLSXCell::SetErrorValue(const String* text)
{
    SettingValue();
    SetCellType(kError);
    GetOrCreateChild(u"v")->SetCText(text ? text->Copy().get() : String::Create().get());
}

void XLSXCell::SetEmpty()
{
    SettingValue();
    // Takes out whatever children SettingValue does not know by name. The style in "s" is not
    // touched.
    Tag()->DeleteAllSubTags();
    XLSXXMLHelper::SetValue(*Tag(), u"t", nullptr);
    // Makes the next GetCellType read the attribute again; with "t" gone it then answers kNumber.
    m_eCellType = kUnknown;
}

XMLTag* XLSXCell::GetFormulaTag()
{
    // A cell without a formula is turned away from its text alone, so asking does not cost it an
    // element. One with a formula gets its element made here.
    if (!Element() && (!HasFormula() || !Tag()))
        return nullptr;
    return FindChild(u"f");
}

void XLSXCell::DoGetFormulaInfo()
{
    // Set first, so that "no formula" is remembered too and the search is not repeated on each
    // request.
    m_bFormulaInfoRead = true;
    XLSXSheet* sheet = GetSheet();
    const int32_t row = GetRowIndex();
    RefPtr<String> text = GetFormulaText();
    if (!text) {
        int32_t masterColumn = -1;
        int32_t masterRow = -1;
        // A cell without "f" may still lie in the range of an array formula. It then gets an info
        // of type 1 that points to the master cell, which holds the text.
        if (sheet && sheet->FindArrayFormula(m_colIndex, row, &masterColumn, &masterRow)
            && (masterColumn != m_colIndex || masterRow != row)) {
            Ref<FormulaInfo> info = FormulaInfo::Create(this);
            info->Settype(1);
            info->SetisMasterFormula(false);
            info->SetmasterCol(masterColumn);
            info->SetmasterRow(masterRow);
            m_formula.SetInfo(std::move(info));
        }
        return;
    }
    XMLTag* f = Element() ? FindChild(u"f") : nullptr;
    // Values read from the text hold no references to decode.
    auto decoded = [this, f](std::u16string_view name) -> RefPtr<String> {
        if (f)
            return XLSXXMLHelper::DecodedValue(*f, name);
        bool present = false;
        XLSXTextView value = GetFormulaAttribute(name, &present);
        return present ? RefPtr<String>(String::Create(value.ToU16String())) : nullptr;
    };
    Ref<FormulaInfo> info = FormulaInfo::Create(this);
    XLSXTextView t = GetFormulaAttribute(u"t");
    // The numbers are indexes into kTypes of SetFormulaInfo, so a type read here is written back
    // as the same word.
    int32_t type = t == u"array" ? 1 : t == u"dataTable" ? 2 : t == u"shared" ? 3 : 0;
    info->Settype(type);
    if (RefPtr<String> ref = decoded(u"ref"))
        info->Setref(ref.get());
    int32_t si = -1;
    XLSXWideRoom room;
    if (XLSXXMLHelper::ParseInt32(GetFormulaAttribute(u"si").Wide(room), &si) && si >= 0)
        info->SetsharedIndex(si);
    if (type == 2) {
        if (RefPtr<String> r1 = decoded(u"r1"))
            info->Setr1(r1.get());
        if (RefPtr<String> r2 = decoded(u"r2"))
            info->Setr2(r2.get());
        info->Setdel1(GetFormulaAttribute(u"del1") == u"1");
        info->Setdel2(GetFormulaAttribute(u"del2") == u"1");
    }
    info->SetformulaText(text.get());
    info->SetmasterCol(m_colIndex);
    info->SetmasterRow(row);
    // A shared formula keeps its text in one cell and the others carry only the "si". For a cell
    // with an empty "f" of index 0, the sheet is asked which cell holds the text of group 0.
    if (type == 3 && info->GetformulaText()->IsEmpty()) {
        int32_t masterColumn = -1;
        int32_t masterRow = -1;
        if (!sheet || info->GetsharedIndex() < 0
            || !sheet->FindSharedFormula(info->GetsharedIndex(), &masterColumn, &masterRow))
            return;
        // A follower takes the master's position. If the sheet names this very cell, it remains
        // its own master.
        if (masterColumn != m_colIndex || masterRow != row) {
            info->SetisMasterFormula(false);
            info->SetmasterCol(masterColumn);
            info->SetmasterRow(masterRow);
        }
    }
    m_formula.SetInfo(std::move(info));
}

// Drops what was read but leaves the markup and the update count alone, so the next GetFormulaInfo
// reads the same "f" afresh.
void XLSXCell::ForgetFormulaInfo()
{
    m_formula.SetInfo(nullptr);
    if (FormulaParts* parts = m_formula.GetParts())
        parts->tokens.clear();
    m_bFormulaInfoRead = false;
    m_bTokensRead = false;
}

void XLSXCell::ReleaseFormulaInfoAfterSetup()
{
    FormulaInfo* info = m_bFormulaInfoRead ? m_formula.GetInfo() : nullptr;
    // A count of 1 means the cell is the only holder. If someone else holds the info, a later read
    // would create a second one beside it.
    if (!info || info->RefCount() != 1)
        return;
    // These two kinds are let go because GetFormulaInfo can rebuild them on request. Arrays, data
    // tables and the masters of shared formulas stay cached.
    const bool plain = info->Gettype() == 0 && info->GetisMasterFormula();
    const bool follower = info->Gettype() == 3 && !info->GetisMasterFormula();
    if (!plain && !follower)
        return;
    m_formula.SetInfo(nullptr);
    m_bFormulaInfoRead = false;
}

// m_bits is 0 for nothing, a FormulaInfo pointer that owns one reference, or a FormulaParts
// pointer marked by its lowest bit. adoptRef takes over the owned reference and drops it at the
// end of the block.
XLSXCell::FormulaSlot::~FormulaSlot()
{
    if (FormulaParts* parts = GetParts()) {
        delete parts;
    } else if (m_bits) {
        RefPtr<FormulaInfo> released = adoptRef(reinterpret_cast<FormulaInfo*>(m_bits));
    }
}

FormulaInfo* XLSXCell::FormulaSlot::GetInfo() const noexcept
{
    if (FormulaParts* parts = GetParts())
        return parts->info.get();
    return reinterpret_cast<FormulaInfo*>(m_bits);
}

void XLSXCell::FormulaSlot::SetInfo(RefPtr<FormulaInfo>&& info)
{
    if (FormulaParts* parts = GetParts()) {
        parts->info = std::move(info);
        return;
    }
    // The one held before is let go after the new one is in place.
    RefPtr<FormulaInfo> previous
        = m_bits ? RefPtr<FormulaInfo>(adoptRef(reinterpret_cast<FormulaInfo*>(m_bits))) : RefPtr<FormulaInfo>();
    // leakRef moves the reference into m_bits without lowering the count. A null info leaves 0,
    // the empty slot.
    m_bits = reinterpret_cast<uintptr_t>(info.leakRef());
}

XLSXCell::FormulaParts& XLSXCell::FormulaSlot::GetOrCreateParts()
{
    if (FormulaParts* parts = GetParts())
        return *parts;
    auto parts = std::make_unique<FormulaParts>();
    // The info moves into the parts together with its reference, so the count stays the same while
    // m_bits changes its meaning.
    if (m_bits)
        parts->info = adoptRef(reinterpret_cast<FormulaInfo*>(m_bits));
    // The lowest bit of an aligned heap address is 0 and so is free to mark the pointer as parts.
    m_bits = reinterpret_cast<uintptr_t>(parts.release()) | 1;
    return *GetParts();
}

// Counts 0 and 1 live in the record itself and larger ones in the parts. UINT32_MAX means the
// count has not been worked out yet.
uint32_t XLSXCell::GetRawUpdateCount() const noexcept
{
    switch (m_eUpdateCount) {
    case kUpdateZero:
        return 0;
    case kUpdateOne:
        return 1;
    case kUpdateInParts:
        return m_formula.GetParts()->updateCount;
    default:
        return UINT32_MAX;
    }
}

void XLSXCell::SetRawUpdateCount(uint32_t count)
{
    // Once the count has moved to the parts it stays there, even if it falls back to 0.
    if (m_eUpdateCount == kUpdateInParts) {
        m_formula.GetParts()->updateCount = count;
    } else if (count == UINT32_MAX) {
        m_eUpdateCount = kUpdateUnread;
    } else if (count <= 1) {
        m_eUpdateCount = count ? kUpdateOne : kUpdateZero;
    } else {
        // The parts must exist before the state says kUpdateInParts, since GetRawUpdateCount then
        // uses them without a null check.
        GetFormulaParts().updateCount = count;
        m_eUpdateCount = kUpdateInParts;
    }
}

FormulaInfo* XLSXCell::GetFormulaInfo()
{
    if (!m_bFormulaInfoRead) {
        // Array formulas have to be registered with the sheet first, or DoGetFormulaInfo could not
        // find the one that covers a cell without "f".
        if (XLSXSheet* sheet = GetSheet())
            sheet->SetupArrayFormulas();
        DoGetFormulaInfo();
    }
    return m_formula.GetInfo();
}

void XLSXCell::SetFormulaInfo(const FormulaInfo& info)
{
    SettingValue();
    // A formula's cached value went with "v"; the type goes too.
    SetCellType(kNumber);
    XMLTag* f = GetOrCreateChild(u"f");
    f->SetCText(info.GetformulaText()->Copy().get());
    static constexpr std::u16string_view kTypes[] = { u"", u"array", u"dataTable", u"shared" };
    // A type outside 0 to 3 is written as a normal formula, without "t".
    int32_t type = info.Gettype() >= 0 && info.Gettype() <= 3 ? info.Gettype() : 0;
    XLSXXMLHelper::SetValue(*f, u"t", type ? String::Create(kTypes[type]).get() : nullptr);
    auto setOptional = [&](std::u16string_view name, String* value) {
        XLSXXMLHelper::SetValue(*f, name, value && !value->IsEmpty() ? value : nullptr);
    };
    setOptional(u"ref", info.Getref());
    setOptional(u"r1", info.Getr1());
    setOptional(u"r2", info.Getr2());
    if (info.Getdel1())
        f->SetAttribute(KSTR("del1"), KSTR("1"));
    if (info.Getdel2())
        f->SetAttribute(KSTR("del2"), KSTR("1"));
    if (type == 3 && info.GetsharedIndex() >= 0)
        f->SetAttribute(KSTR("si"), XLSXXMLHelper::Decimal(info.GetsharedIndex()).get());
    // SettingValue has just set the count to 0; a cell with a formula starts at 1, as in
    // GetUpdateCount.
    SetRawUpdateCount(1);
    if (XLSXSheet* sheet = GetSheet())
        sheet->FormulaWritten(*this, *f);
}

int32_t XLSXCell::GetSharedFormulaIndex(bool requireRef)
{
    FormulaInfo* info = GetFormulaInfo();
    if (!info || info->Gettype() != 3)
        return -1;
    // With requireRef a cell counts only if its "f" names the range of the group, which leaves out
    // followers that carry just the "si".
    if (requireRef && info->Getref()->IsEmpty())
        return -1;
    return info->GetsharedIndex();
}

std::vector<Ref<XLSXFormulaToken>>& XLSXCell::GetFormulaTokens()
{
    // The parts are made once and the list only cleared after, so a
    // caller's reference stays good.
    std::vector<Ref<XLSXFormulaToken>>& tokens = GetFormulaParts().tokens;
    if (!m_bTokensRead) {
        m_bTokensRead = true;
        FormulaInfo* info = GetFormulaInfo();
        // A follower holds no text of its own, so its list stays empty and its references are
        // edited through the master.
        if (info && info->GetisMasterFormula() && !info->GetformulaText()->IsEmpty())
            XLSXFormulaToken::ParseReferences(info->GetformulaText(), tokens);
    }
    return tokens;
}

void XLSXCell::ReplaceFormulaToken(uint32_t index, const String* text)
{
    std::vector<Ref<XLSXFormulaToken>>& tokens = GetFormulaTokens();
    FormulaInfo* info = GetFormulaInfo();
    XMLTag* f = GetFormulaTag();
    if (index >= tokens.size() || !info || !f)
        return;
    XLSXFormulaToken& token = *tokens[index];
    std::u16string_view formula = token.GetFormula()->View();
    std::u16string_view replacement = text ? text->View() : std::u16string_view();
    uint32_t begin = std::min<uint32_t>(token.GetOffset(), static_cast<uint32_t>(formula.size()));
    uint32_t end = std::min<uint32_t>(begin + token.GetLength(), static_cast<uint32_t>(formula.size()));
    std::u16string next(formula.substr(0, begin));
    next.append(replacement).append(formula.substr(end));
    Ref<String> rewritten = String::Create(std::move(next));
    // Signed, because the replacement may be shorter. In "A1+B2", putting "AA10" for the first
    // token gives a shift of 4 - 2 = 2, and "B2" moves from offset 3 to 5.
    const int64_t shift = static_cast<int64_t>(replacement.size()) - static_cast<int64_t>(end - begin);
    for (size_t i = 0; i < tokens.size(); ++i) {
        tokens[i]->SetFormula(rewritten);
        if (i > index)
            tokens[i]->SetOffset(static_cast<uint32_t>(tokens[i]->GetOffset() + shift));
    }
    // Tokens, info and "f" are all brought to the same text, so the cached list stays usable
    // without parsing again.
    token.SetString(String::Create(replacement));
    info->SetformulaText(rewritten.get());
    f->SetCText(rewritten.get());
    IncUpdateCount();
    MarkChanged();
}

// The second pass needs the finished list, since a "!" changes the meaning of the token before it.
void XLSXCell::TokenizeFormula(const String* text, std::vector<Ref<XLSXFormulaToken>>& tokens)
{
    DoTokenizeFormula(text, tokens);
    PostProcessTokens(tokens);
}

void XLSXCell::DoTokenizeFormula(const String* text, std::vector<Ref<XLSXFormulaToken>>& tokens)
{
    if (!text)
        return;
    Ref<String> formula = text->Copy();
    std::u16string_view view = formula->View();
    const uint32_t length = static_cast<uint32_t>(view.size());
    uint32_t start = 0;
    int32_t type = XLSXFormulaToken::kPunctuation;
    FormulaCharacter previous = FormulaCharacter::Space;
    // Closes the pending token, which runs from start and has the current type. Nothing is added
    // when it is empty, so calling it twice at one place does no harm.
    auto emit = [&](uint32_t end) {
        if (end > start)
            tokens.push_back(XLSXFormulaToken::Create(formula, start, end - start, type));
        start = end;
    };
    for (uint32_t i = 0; i < length;) {
        const char16_t c = view[i];
        if (c == u'"' || c == u'\'') {
            emit(i);
            // To the closing quote; a doubled quote inside is one quote of
            // the text. An unclosed one runs to the end.
            uint32_t j = i + 1;
            // In "a""b" with its outer quotes, j goes 1, 2, then jumps over the doubled quote to
            // 4, and stops at the closing quote at 5, so the token is 6 characters long.
            while (j < length && (view[j] != c || (j + 1 < length && view[j + 1] == c)))
                j += view[j] == c ? 2 : 1;
            const uint32_t end = std::min(j + 1, length);
            // Double quotes hold a text constant; single quotes hold a sheet name.
            type = c == u'"' ? XLSXFormulaToken::kString : XLSXFormulaToken::kName;
            emit(end);
            previous = FormulaCharacter::Quote;
            i = end;
            continue;
        }
        const FormulaCharacter kind = FormulaCharacterOf(c);
        const bool extends = previous == FormulaCharacter::Letter || previous == FormulaCharacter::Digit;
        switch (kind) {
        case FormulaCharacter::Space:
            emit(i);
            // Skips the space itself, so white space outside quotes ends a token but is not part
            // of one.
            start = i + 1;
            break;
        case FormulaCharacter::Letter:
            if (!extends) {
                emit(i);
                start = i;
            }
            // Also applies when the letter follows digits, so "A1B" falls back from reference
            // shape to a name.
            type = XLSXFormulaToken::kName;
            break;
        case FormulaCharacter::Digit:
            if (!extends) {
                emit(i);
                start = i;
                type = XLSXFormulaToken::kDigits;
            } else if (type == XLSXFormulaToken::kName) {
                // A digit after letters makes the token look like a reference: "AB12" starts as a
                // name and changes at the "1". This judges the shape only, not whether such a cell
                // exists.
                type = XLSXFormulaToken::kReferenceShape;
            }
            break;
        default:
            emit(i);
            // The type changes between the two calls: the first closes the token before this
            // character under its own type, the second emits the character alone.
            type = XLSXFormulaToken::kPunctuation;
            emit(i + 1);
            break;
        }
        previous = kind;
        ++i;
    }
    emit(length);
}

void XLSXCell::PostProcessTokens(std::vector<Ref<XLSXFormulaToken>>& tokens)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        XLSXFormulaToken& token = *tokens[i];
        if (token.GetType() != XLSXFormulaToken::kPunctuation || token.GetLength() != 1
            || token.GetString()->View() != u"!")
            continue;
        token.SetType(XLSXFormulaToken::kSheetSeparator);
        // In "Sheet1!A1" the first pass took "Sheet1" for a reference because letters are followed
        // by a digit. The "!" behind it shows that it is a name.
        if (i > 0)
            tokens[i - 1]->SetType(XLSXFormulaToken::kName);
    }
}

uint32_t XLSXCell::GetUpdateCount()
{
    // The first request settles the count from the markup: 1 for a cell with a formula, 0 without.
    if (m_eUpdateCount == kUpdateUnread)
        SetRawUpdateCount(HasFormula() ? 1 : 0);
    return GetRawUpdateCount();
}

void XLSXCell::SetColumnIndex(int32_t column)
{
    m_colIndex = static_cast<int16_t>(column);
    WritePosition();
}

void XLSXCell::WritePosition()
{
    const int32_t row = GetRowIndex();
    // Nothing is written until the cell has both a row and a column, as no valid reference could
    // be formed.
    if (row < 0 || m_colIndex < 0)
        return;
    Tag()->SetAttribute(KSTR("r"), SpreadsheetBaseHelper::GetReferenceString(row, m_colIndex).get());
}

// The callback alters a reference in place and returns whether it did. The text is then rebuilt
// around the altered references. Returns false, with the formula text untouched, when none
// changed.
bool XLSXCell::UpdateFormulaReferences(bool (*change)(SpreadsheetReference&, const void*), const void* context,
    bool onEditedSheet, const String* sheetName)
{
    std::vector<Ref<XLSXFormulaToken>>& tokens = GetFormulaTokens();
    FormulaInfo* info = GetFormulaInfo();
    XMLTag* f = GetFormulaTag();
    if (tokens.empty() || !info || !f)
        return false;
    // An empty optional marks a token whose text is copied as it was, and so differs from one
    // rendered anew.
    std::vector<std::optional<std::u16string>> texts(tokens.size());
    bool changed = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        SpreadsheetReference* ref = tokens[i]->GetReference();
        if (!ref || !ref->IsValid())
            continue;
        MutableString* sheet = ref->GetWorksheetName();
        // A reference with a sheet name takes part if that name is the edited sheet's. One without
        // a name means the formula's own sheet, so the caller's flag decides.
        const bool takesPart
            = sheet ? (sheetName && XLSXReferences::SameSheetName(sheet->View(), sheetName->View())) : onEditedSheet;
        if (!takesPart || !change(*ref, context))
            continue;
        std::u16string_view whole = tokens[i]->GetFormula()->View();
        const size_t begin = std::min<size_t>(tokens[i]->GetOffset(), whole.size());
        texts[i] = XLSXReferences::RenderChanged(
            *ref, whole.substr(begin, std::min<size_t>(tokens[i]->GetLength(), whole.size() - begin)), false);
        changed = true;
    }
    if (!changed)
        return false;
    // One splice pass over the text: a formula of many references stays
    // linear.
    std::u16string_view formula = tokens.front()->GetFormula()->View();
    const size_t size = formula.size();
    std::u16string next;
    next.reserve(size + 16);
    std::vector<size_t> offsets(tokens.size());
    size_t cursor = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Clamping to cursor and size keeps the pass moving forward and the positions within the
        // text; substr throws for a start beyond the end.
        const size_t begin = std::clamp<size_t>(tokens[i]->GetOffset(), cursor, size);
        const size_t end = std::clamp<size_t>(size_t(tokens[i]->GetOffset()) + tokens[i]->GetLength(), begin, size);
        next.append(formula.substr(cursor, begin - cursor));
        // The offset in the new text. If "A1" becomes "A10" in "A1+B2", the second token begins
        // after "A10+", at 4 and no longer at 3.
        offsets[i] = next.size();
        next.append(texts[i] ? std::u16string_view(*texts[i]) : formula.substr(begin, end - begin));
        cursor = end;
    }
    next.append(formula.substr(std::min(cursor, size)));
    Ref<String> rewritten = String::Create(std::move(next));
    // Runs only after the splice is complete, because formula is a view into the string the tokens
    // held until now.
    for (size_t i = 0; i < tokens.size(); ++i) {
        tokens[i]->SetFormula(rewritten);
        tokens[i]->SetOffset(static_cast<uint32_t>(offsets[i]));
        if (texts[i])
            tokens[i]->SetString(String::Create(*texts[i]));
    }
    info->SetformulaText(rewritten.get());
    f->SetCText(rewritten->Copy().get());
    IncUpdateCount();
    MarkChanged();
    return true;
}

} // namespace kelmo
