/*
 * Answers questions about a cell format from its six optional components, compares formats, and
 * moves them between editable, immutable and stored form. Attribute getters in the base fetch the
 * component through a virtual call and fall back to a fixed default when it is null, so derived
 * formats only supply components. Comparison of whole formats gathers the component pointers of
 * both sides and matches them pair by pair. An edit copies a CellFormat into a MutableCellFormat,
 * whose GetCellFormat freezes the groups into a new immutable format and caches it. The stream
 * writer and reader depend on the same component order.
 */
#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <type_traits>

namespace kelmo {

namespace {

// Two missing components match, but a missing one does not match a present one, even if the latter
// holds only default values. A format without a font therefore differs from one with a default
// font, although both report size 11.
template <typename T> bool ComponentsMatch(const T* a, const T* b)
{
    if (!a || !b)
        return a == b;
    return a->Match(b);
}

bool BordersMatch(const CellBorderFormat* a, const CellBorderFormat* b)
{
    // No border and a border of four style-0 sides are the same.
    const bool aNone = !a || a->AreAllBordersNone();
    const bool bNone = !b || b->AreAllBordersNone();
    // With one bare side the answer is false, with two it is true. Past this test both pointers
    // are non-null, because null counts as bare.
    if (aNone || bNone)
        return aNone == bNone;
    return a->Match(b);
}

// Borrowed pointers, any of which may be null. The set holds no references, so it must not outlive
// the format it came from.
struct ComponentSet {
    const CellNumberFormat* number;
    const CellAlignmentFormat* alignment;
    const CellFontFormat* font;
    const CellBorderFormat* border;
    const CellFillFormat* fill;
    const CellProtectionFormat* protection;
};

// A template because MutableCellFormat does not derive from CellFormatBase; it merely has getters
// of the same names. The initializers must follow the field order of ComponentSet.
template <typename F> ComponentSet ComponentsOf(const F& format)
{
    return { format.GetNumberFormat(), format.GetAlignmentFormat(), format.GetFontFormat(), format.GetBorderFormat(),
        format.GetFillFormat(), format.GetProtectionFormat() };
}

// The order of the arguments matters: a's components are asked to match b's, and the font's Match
// is one-sided on its theme flags. Callers pass their own components as a.
bool ComponentSetsMatch(const ComponentSet& a, const ComponentSet& b)
{
    return ComponentsMatch(a.number, b.number) && ComponentsMatch(a.alignment, b.alignment)
        && ComponentsMatch(a.font, b.font) && BordersMatch(a.border, b.border) && ComponentsMatch(a.fill, b.fill)
        && ComponentsMatch(a.protection, b.protection);
}

// Null equals only null, so a missing text and an empty String object count as different.
bool SameText(const String* a, const String* b)
{
    if (!a || !b)
        return a == b;
    return a->Equals(*b);
}

// Reads the presence byte and, if it is not zero, the component. A zero byte leaves the slot null
// and still counts as success. The return value says whether to go on with the next component,
// while failed keeps the reason for the caller.
template <typename T> bool ReadComponent(BaseBinaryInputStream* stream, int32_t version, RefPtr<T>& slot, bool& failed)
{
    uint8_t present = 0;
    if (!MobileHelper::ReadByte(stream, &present)) {
        failed = true;
        return false;
    }
    if (present) {
        // Only the fill reports through a flag of its own whether it was read completely. For the
        // other types true is returned regardless, so the caller must also check HasReadFailed.
        if constexpr (std::is_same_v<T, CellFillFormat>) {
            bool complete = true;
            slot = T::CreateFromStream_(stream, version, &complete);
            failed = failed || !complete;
            return complete;
        } else {
            slot = T::CreateFromStream_(stream, version);
        }
    }
    return true;
}

// The flag goes out even for a null component; without it the reader would take the next
// component's bytes for this one.
template <typename T> bool WriteComponent(BaseBinaryOutputStream* stream, const T* component)
{
    if (!MobileHelper::WriteBool(stream, component != nullptr))
        return false;
    return !component || component->WriteToStream_(stream);
}

} // namespace

// ---- CellFormatBase

bool CellFormatBase::GetCellIconDisplay(int32_t*, int32_t*) const
{
    return false;
}

bool CellFormatBase::IsNonStandardFont() const
{
    const CellFontFormat* font = GetFontFormat();
    return font && font->IsNonStandardFont();
}

// Each expansion defines one getter. The Expression argument refers to the local c, so that name
// is part of the macro's contract. GetFontSize, for example, calls GetFontFormat() and gives
// c->GetFontSize(), or 11.0 when c is null.
#define KELMO_FORMAT_GETTER(Type, Name, Component, Expression, Default)                                                \
    Type CellFormatBase::Name() const                                                                                  \
    {                                                                                                                  \
        const auto* c = Get##Component();                                                                              \
        return c ? (Expression) : (Default);                                                                           \
    }

// Several defaults are not zero: 2 decimal places, negative style 1, vertical alignment 2, locked
// true. The font defaults repeat the field initializers of CellFontFormat and should change
// together with them. Getters that return pointers give null for a missing component.
KELMO_FORMAT_GETTER(int32_t, GetDisplayType, NumberFormat, c->GetDisplayType(), 0)
KELMO_FORMAT_GETTER(int32_t, GetDecimalPlaces, NumberFormat, c->GetDecimalPlaces(), 2)
KELMO_FORMAT_GETTER(bool, GetThousandSeparator, NumberFormat, c->GetThousandSeparator(), false)
KELMO_FORMAT_GETTER(int32_t, GetNegativeStyle, NumberFormat, c->GetNegativeStyle(), 1)
KELMO_FORMAT_GETTER(int32_t, GetCurrencyCode, NumberFormat, c->GetCurrencyCode(), 1)
KELMO_FORMAT_GETTER(String*, GetDateTimeFormat, NumberFormat, c->GetDateTimeFormat(), nullptr)
KELMO_FORMAT_GETTER(int32_t, GetFractionType, NumberFormat, c->GetFractionType(), 2)
KELMO_FORMAT_GETTER(String*, GetCustomType, NumberFormat, c->GetCustomType(), nullptr)
KELMO_FORMAT_GETTER(double, GetFontSize, FontFormat, c->GetFontSize(), 11.0)
KELMO_FORMAT_GETTER(int32_t, GetFontFamily, FontFormat, c->GetFontFamily(), 0)
KELMO_FORMAT_GETTER(int32_t, GetCharset, FontFormat, c->GetCharset(), 0)
KELMO_FORMAT_GETTER(bool, GetBold, FontFormat, c->GetBold(), false)
KELMO_FORMAT_GETTER(bool, GetItalic, FontFormat, c->GetItalic(), false)
KELMO_FORMAT_GETTER(bool, GetStrikethrough, FontFormat, c->GetStrikethrough(), false)
KELMO_FORMAT_GETTER(bool, GetOutline, FontFormat, c->GetOutline(), false)
KELMO_FORMAT_GETTER(bool, GetShadow, FontFormat, c->GetShadow(), false)
KELMO_FORMAT_GETTER(int32_t, GetUnderlineType, FontFormat, c->GetUnderlineType(), 0)
KELMO_FORMAT_GETTER(int32_t, GetFontVertAlign, FontFormat, c->GetFontVertAlign(), 0)
KELMO_FORMAT_GETTER(uint32_t, GetTextColor_, FontFormat, c->GetTextColor_(), 0x000000FFu)
KELMO_FORMAT_GETTER(uint32_t, GetBackgroundColor_, FillFormat, c->GetBackgroundColor_(), CellFillFormat::kNoFill)
KELMO_FORMAT_GETTER(KelmoGradient*, GetBackgroundGradient, FillFormat, c->GetBackgroundGradient(), nullptr)
KELMO_FORMAT_GETTER(CellBorderLineInfo*, GetTopBorder, BorderFormat, c->GetTopBorder(), nullptr)
KELMO_FORMAT_GETTER(CellBorderLineInfo*, GetLeftBorder, BorderFormat, c->GetLeftBorder(), nullptr)
KELMO_FORMAT_GETTER(CellBorderLineInfo*, GetBottomBorder, BorderFormat, c->GetBottomBorder(), nullptr)
KELMO_FORMAT_GETTER(CellBorderLineInfo*, GetRightBorder, BorderFormat, c->GetRightBorder(), nullptr)
KELMO_FORMAT_GETTER(int32_t, GetTopBorderStyle, BorderFormat, c->GetTopBorderStyle(), 0)
KELMO_FORMAT_GETTER(int32_t, GetLeftBorderStyle, BorderFormat, c->GetLeftBorderStyle(), 0)
KELMO_FORMAT_GETTER(int32_t, GetBottomBorderStyle, BorderFormat, c->GetBottomBorderStyle(), 0)
KELMO_FORMAT_GETTER(int32_t, GetRightBorderStyle, BorderFormat, c->GetRightBorderStyle(), 0)
KELMO_FORMAT_GETTER(uint32_t, GetTopBorderColor_, BorderFormat, c->GetTopBorderColor_(), 0x000000FFu)
KELMO_FORMAT_GETTER(uint32_t, GetLeftBorderColor_, BorderFormat, c->GetLeftBorderColor_(), 0x000000FFu)
KELMO_FORMAT_GETTER(uint32_t, GetBottomBorderColor_, BorderFormat, c->GetBottomBorderColor_(), 0x000000FFu)
KELMO_FORMAT_GETTER(uint32_t, GetRightBorderColor_, BorderFormat, c->GetRightBorderColor_(), 0x000000FFu)
KELMO_FORMAT_GETTER(int32_t, GetHAlign, AlignmentFormat, c->GetHAlign(), 0)
KELMO_FORMAT_GETTER(int32_t, GetVAlign, AlignmentFormat, c->GetVAlign(), 2)
KELMO_FORMAT_GETTER(uint32_t, GetIndent, AlignmentFormat, c->GetIndent(), 0u)
KELMO_FORMAT_GETTER(bool, GetWrap, AlignmentFormat, c->GetWrap(), false)
KELMO_FORMAT_GETTER(bool, GetLocked, ProtectionFormat, c->GetLocked(), true)
KELMO_FORMAT_GETTER(bool, GetHidden, ProtectionFormat, c->GetHidden(), false)

#undef KELMO_FORMAT_GETTER

uint32_t CellFormatBase::GetNumFmtTxtColor(Cell* cell) const
{
    const CellNumberFormat* number = GetNumberFormat();
    return number ? number->GetColor(cell) : NumFmtObj::kNoColor;
}

String* CellFormatBase::GetFontName() const
{
    const CellFontFormat* font = GetFontFormat();
    // This fallback differs from the font of CreateDefaultFormat: a format with no font component
    // reports "Helvetica", the default format "Calibri".
    if (!font || MobileHelper::IsEmptySafe(font->GetFontName()))
        return KSTR("Helvetica");
    return font->GetFontName();
}

uint32_t CellFormatBase::GetTextColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetTextColor_());
}

uint32_t CellFormatBase::GetBackgroundColor() const
{
    const CellFillFormat* fill = GetFillFormat();
    // The no-fill value is converted too, so callers get a client colour in both cases.
    // GetBackgroundColor_ gives the engine value instead.
    return fill ? fill->GetBackgroundColor() : ColorTransformHelper::RGBAToClientColor(CellFillFormat::kNoFill);
}

bool CellFormatBase::MatchFormat(int32_t code, const CellFormatBase* other) const
{
    if (!other)
        return false;
    // Both sides go through the getters, so defaults take part, unlike in Match: for code 11 a
    // format without a font equals one whose font has size 11. A code without a case gives false,
    // so false alone does not prove a difference.
    switch (code) {
    case 0:
        return GetDisplayType() == other->GetDisplayType();
    case 1:
        // Equal text, not the same string object: two patterns read from
        // two places are the same pattern.
        return SameText(GetDateTimeFormat(), other->GetDateTimeFormat());
    case 3:
        return GetDecimalPlaces() == other->GetDecimalPlaces();
    case 4:
        return GetThousandSeparator() == other->GetThousandSeparator();
    case 5:
        return GetNegativeStyle() == other->GetNegativeStyle();
    case 6:
        return GetCurrencyCode() == other->GetCurrencyCode();
    case 7:
        return GetFractionType() == other->GetFractionType();
    case 8:
        return SameText(GetCustomType(), other->GetCustomType());
    case 9:
        return GetTextColor_() == other->GetTextColor_();
    case 10:
        return MobileHelper::MatchString(GetFontName(), other->GetFontName());
    case 11:
        return GetFontSize() == other->GetFontSize();
    case 12:
        return GetFontFamily() == other->GetFontFamily();
    case 13:
        return GetCharset() == other->GetCharset();
    case 14:
        return GetBold() == other->GetBold();
    case 15:
        return GetItalic() == other->GetItalic();
    case 16:
        return GetUnderlineType() == other->GetUnderlineType();
    case 17:
        return GetStrikethrough() == other->GetStrikethrough();
    case 18:
        return GetFontVertAlign() == other->GetFontVertAlign();
    case 19:
        return GetOutline() == other->GetOutline();
    case 20:
        return GetShadow() == other->GetShadow();
    case 21:
        return GetBackgroundColor_() == other->GetBackgroundColor_();
    case 22: {
        const KelmoGradient* a = GetBackgroundGradient();
        const KelmoGradient* b = other->GetBackgroundGradient();
        // Two formats without a gradient match; one gradient against none does not.
        if (!a || !b)
            return a == b;
        return a->Match(b);
    }
    case 27:
        return GetVAlign() == other->GetVAlign();
    case 28:
        return GetHAlign() == other->GetHAlign();
    case 29:
        return GetIndent() == other->GetIndent();
    case 30:
        return GetWrap() == other->GetWrap();
    case 31:
        return GetLocked() == other->GetLocked();
    default:
        return false;
    }
}

// ---- CellFormat

Ref<CellFormat> CellFormat::Create(uint32_t originalIndex, RefPtr<CellNumberFormat> number,
    RefPtr<CellAlignmentFormat> alignment, RefPtr<CellFontFormat> font, RefPtr<CellBorderFormat> border,
    RefPtr<CellFillFormat> fill, RefPtr<CellProtectionFormat> protection, uint32_t styleXfId)
{
    // The components are moved in, not copied, and may be shared with other formats, since Freeze
    // hands out unchanged ones as they are. The list index keeps its unset value 0xFFFFFFFF until
    // SetListIndex_ is called.
    Ref<CellFormat> format = Create();
    format->m_originalFormatIndex = originalIndex;
    format->m_pNumberFormat = std::move(number);
    format->m_pAlignmentFormat = std::move(alignment);
    format->m_pFontFormat = std::move(font);
    format->m_pBorderFormat = std::move(border);
    format->m_pFillFormat = std::move(fill);
    format->m_pProtectionFormat = std::move(protection);
    format->m_styleXfId = styleXfId;
    return format;
}

Ref<CellFormat> CellFormat::Create(const CellFormat& source)
{
    Ref<CellFormat> copy = Create();
    // Missing components stay missing instead of becoming default ones, because Match tells the
    // two apart.
    if (source.m_pNumberFormat)
        copy->m_pNumberFormat = CellNumberFormat::Create(*source.m_pNumberFormat);
    if (source.m_pAlignmentFormat)
        copy->m_pAlignmentFormat = CellAlignmentFormat::Create(*source.m_pAlignmentFormat);
    if (source.m_pFontFormat)
        copy->m_pFontFormat = CellFontFormat::Create(*source.m_pFontFormat);
    if (source.m_pBorderFormat)
        copy->m_pBorderFormat = CellBorderFormat::Create(*source.m_pBorderFormat);
    if (source.m_pFillFormat)
        copy->m_pFillFormat = CellFillFormat::Create(*source.m_pFillFormat);
    if (source.m_pProtectionFormat)
        copy->m_pProtectionFormat = CellProtectionFormat::Create(*source.m_pProtectionFormat);
    copy->m_styleXfId = source.m_styleXfId;
    // The original index travels with the copy; the list index does not, as the copy has no place
    // in a list yet.
    copy->m_originalFormatIndex = source.m_originalFormatIndex;
    return copy;
}

Ref<CellFormat> CellFormat::CreateDefaultFormat()
{
    Ref<CellFormat> format = Create();
    format->m_pFontFormat = CellFontFormat::CreateDefaultFontFormat();
    return format;
}

int32_t CellFormat::GetNumberFormatId(ObjectRef* code) const
{
    // Without a number component the box is left untouched, so look into it only when the result
    // is -1.
    return m_pNumberFormat ? m_pNumberFormat->GetFormat(code) : 0;
}

String* CellFormat::GetCurrencyString(bool* symbolBefore, bool* spaceBetween) const
{
    // The fallback 1 is the same as the default of GetCurrencyCode; keep them equal.
    int32_t code = m_pNumberFormat ? m_pNumberFormat->GetCurrencyCode() : 1;
    return MobileHelper::GetCurrencySymbol(code, symbolBefore, spaceBetween);
}

RefPtr<MutableString> CellFormat::GetDisplayNumberValue(FmtDets* details, double value, bool date1904) const
{
    return GetDisplayNumberValue_(details, 2, value, nullptr, -1, nullptr, date1904);
}

RefPtr<MutableString> CellFormat::GetDisplayNumberValue_(FmtDets* details, int32_t valueType, double value,
    const String* text, int32_t typeOverride, const String* pattern, bool date1904) const
{
    // With a number component, pattern is not used; it matters only in the fallback below.
    if (m_pNumberFormat)
        return m_pNumberFormat->GetNumberValue(details, valueType, value, text, typeOverride, date1904);
    // An override of -1 means none and becomes 0 here, which is also what GetDisplayType gives
    // without a number component. Any other override is passed on unchanged.
    return CellNumberFormat::DoGetNumberAsText(details, valueType, value, text, typeOverride == -1 ? 0 : typeOverride,
        2, false, true, false, 1, pattern, date1904, nullptr, nullptr);
}

bool CellFormat::Match(const CellFormatBase* other) const
{
    return other && ComponentSetsMatch(ComponentsOf(*this), ComponentsOf(*other));
}

bool CellFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    // The order is the stored layout and must stay in step with CreateFromStream_. An empty format
    // is written as the original index, six false flags and the style id. The first failed write
    // stops the chain, and the list index is not stored.
    return MobileHelper::WriteUInt(stream, m_originalFormatIndex) && WriteComponent(stream, m_pNumberFormat.get())
        && WriteComponent(stream, m_pAlignmentFormat.get()) && WriteComponent(stream, m_pFontFormat.get())
        && WriteComponent(stream, m_pBorderFormat.get()) && WriteComponent(stream, m_pFillFormat.get())
        && WriteComponent(stream, m_pProtectionFormat.get()) && MobileHelper::WriteUInt(stream, m_styleXfId);
}

RefPtr<CellFormat> CellFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t version)
{
    if (!stream)
        return nullptr;
    Ref<CellFormat> format = Create();
    uint32_t original = 0;
    if (!MobileHelper::ReadUInt(stream, &original, false))
        return nullptr;
    format->m_originalFormatIndex = original;
    bool failed = false;
    // The value of this expression is dropped; it is written as a chain so that the first failure
    // skips the remaining reads. HasReadFailed is asked between components because ReadComponent
    // can return true after a component was cut short. The last one is covered by the check below.
    ReadComponent(stream, version, format->m_pNumberFormat, failed) && !stream->HasReadFailed()
        && ReadComponent(stream, version, format->m_pAlignmentFormat, failed) && !stream->HasReadFailed()
        && ReadComponent(stream, version, format->m_pFontFormat, failed) && !stream->HasReadFailed()
        && ReadComponent(stream, version, format->m_pBorderFormat, failed) && !stream->HasReadFailed()
        && ReadComponent(stream, version, format->m_pFillFormat, failed) && !stream->HasReadFailed()
        && ReadComponent(stream, version, format->m_pProtectionFormat, failed);
    // A component cut short leaves the stream failed: the style id that
    // follows cannot be read, and the whole format fails.
    uint32_t style = 0;
    if (failed || stream->HasReadFailed() || !MobileHelper::ReadUInt(stream, &style, false))
        return nullptr;
    format->m_styleXfId = style;
    return format;
}

// ---- MutableCellFormat

MutableCellFormat::MutableCellFormat(const CellFormat* format)
{
    // A null format leaves the groups empty and the style id at 0, whereas an empty CellFormat
    // passes on its own 0xFFFF.
    if (!format)
        return;
    // Each component is copied, so the groups share none with the source. The temporary Ref keeps
    // the copy alive until Set has stored it in the group's own RefPtr.
    if (format->GetNumberFormat())
        m_number.Set(CellNumberFormat::Create(*format->GetNumberFormat()).get());
    if (format->GetAlignmentFormat())
        m_alignment.Set(CellAlignmentFormat::Create(*format->GetAlignmentFormat()).get());
    if (format->GetFontFormat())
        m_font.Set(CellFontFormat::Create(*format->GetFontFormat()).get());
    if (format->GetBorderFormat())
        m_border.Set(CellBorderFormat::Create(*format->GetBorderFormat()).get());
    if (format->GetFillFormat())
        m_fill.Set(CellFillFormat::Create(*format->GetFillFormat()).get());
    if (format->GetProtectionFormat())
        m_protection.Set(CellProtectionFormat::Create(*format->GetProtectionFormat()).get());
    m_styleXfId = format->GetStyleXfId();
    m_originalFormatIndex = format->GetOriginalFormatIndex_();
}

CellFormat* MutableCellFormat::GetCellFormat()
{
    // Freeze shares unchanged components and copies editable ones, so later edits cannot alter a
    // format already handed out. They do not reach the cached one either: if bold is set through
    // GetMutableFontFormat after this call, the old format comes back until ClearCellFormat is
    // called. Callers that keep the result beyond that need their own reference.
    if (!m_pCellFormat) {
        m_pCellFormat = CellFormat::Create(m_originalFormatIndex, m_number.Freeze(), m_alignment.Freeze(),
            m_font.Freeze(), m_border.Freeze(), m_fill.Freeze(), m_protection.Freeze(), m_styleXfId);
    }
    return m_pCellFormat.get();
}

bool MutableCellFormat::Match(const CellFormat* other) const
{
    // Compares the groups as they are now, not the cached format, so edits made since the last
    // GetCellFormat count.
    return other && ComponentSetsMatch(ComponentsOf(*this), ComponentsOf(*other));
}

} // namespace kelmo
