/*
 * Resolves the fields of a border line, ranks two lines that meet and converts a line to and from
 * its binary form. A getter with an out parameter answers from the own field when its mask bit is
 * set, else it asks the line of the first parent character style, and so on upwards. The getters
 * that return a value wrap these and supply a default. MatchUsingHierarchy sees resolved values,
 * while Match, Copy and Write see the stored ones.
 */
#include "Engine/DocumentBase/BorderLineInfo.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/StyleLimits.h"

#include <algorithm>

namespace kelmo {

namespace {

// One table row: the number multiplies the width when lines compete in Compare, and the minimum is
// the floor GetThickness applies.
struct StyleWeight {
    int32_t code;
    uint32_t number;
    uint32_t minimum;
};

// The styles that have a border number, with their minimum widths in
// eighths of a point.
constexpr StyleWeight kStyleWeights[] = {
    { 143, 1, 2 },
    { 156, 2, 2 },
    { 61, 3, 2 },
    { 60, 4, 2 },
    { 52, 5, 2 },
    { 58, 6, 2 },
    { 59, 7, 2 },
    { 177, 8, 2 },
    { 162, 9, 12 },
    { 159, 10, 12 },
    { 165, 11, 12 },
    { 161, 12, 2 },
    { 158, 13, 2 },
    { 164, 14, 2 },
    { 160, 15, 2 },
    { 157, 16, 2 },
    { 163, 17, 2 },
    { 181, 18, 6 },
    { 64, 19, 6 },
    { 53, 20, 2 },
    { 51, 21, 24 },
    { 166, 22, 6 },
    { 167, 23, 6 },
    { 111, 24, 2 },
    { 96, 25, 2 },
};

// A linear scan, as the table is ordered by number and not by code. Null means the code has no
// row; each caller then picks its own fallback.
const StyleWeight* FindWeight(int32_t code)
{
    for (const StyleWeight& weight : kStyleWeights) {
        if (weight.code == code)
            return &weight;
    }
    return nullptr;
}

// The darkness keys of a colour: R + B + 2G, then B + 2G, then G; smaller
// is darker.
struct Darkness {
    uint32_t sum, blueGreen, green;
    explicit Darkness(uint32_t rgba)
    {
        // Red sits in the top byte and alpha is ignored. Pure red (0xFF0000FF) and pure blue
        // (0x0000FFFF) both sum to 255, but red's blueGreen is 0 against 255, so red counts as
        // darker.
        uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
        sum = r + b + 2 * g;
        blueGreen = b + 2 * g;
        green = g;
    }
};

uint32_t ColorForConflict(const BorderLineInfo& line)
{
    // A missing or automatic colour competes as opaque black, whose keys are all 0, the darkest
    // possible.
    KelmoColor* color = line.GetColor();
    return color && !color->GetIsAuto() ? color->GetColor_() : 0x000000FFu;
}

} // namespace

uint32_t BorderLineInfo::BorderNumberOf(int32_t code)
{
    // The fallback 0 makes the product in Compare 0, so such a line loses to a listed style of any
    // positive width.
    const StyleWeight* weight = FindWeight(code);
    return weight ? weight->number : 0;
}

uint32_t BorderLineInfo::MinThicknessOf(int32_t code)
{
    const StyleWeight* weight = FindWeight(code);
    return weight ? weight->minimum : 2;
}

bool BorderLineInfo::DrawsNothing(int32_t code)
{
    // Nil and none lie inside the valid code range, so the range test alone would let them
    // through.
    return code == kNil || code == kNone || code < 0 || code > StyleLimits::kMaxBorderStyleCode;
}

BorderLineInfo* BorderLineInfo::GetParentBorderLineInfo() const
{
    // A line owned by anything but a character style, such as one in a border set, has no parent;
    // its unspecified fields end at the defaults.
    auto* style = dynamic_cast<CharacterStyle*>(m_pOwner);
    if (!style)
        return nullptr;
    CharacterStyleParentIterator parents(*style, true, false);
    CharacterStyle* parent = parents.GetNext();
    return parent ? parent->GetBorderLineInfo() : nullptr;
}

bool BorderLineInfo::GetStyle(int32_t* out) const
{
    // With a null out this only asks whether the style is specified. On false, out stays
    // untouched, which the getters with defaults rely on.
    if (m_wMask & kStyleBit) {
        if (out)
            *out = m_eStyle;
        return true;
    }
    // Lives until the parent's answer is back, so nested lookups count against the depth limit;
    // past it the field counts as unspecified.
    StyleDepthGuard depth;
    BorderLineInfo* parent = depth.ok() ? GetParentBorderLineInfo() : nullptr;
    return parent && parent->GetStyle(out);
}

bool BorderLineInfo::GetColor(KelmoColor** out) const
{
    // The pointer handed out is borrowed from whichever line in the chain specifies the colour.
    if (m_wMask & kColorBit) {
        if (out)
            *out = m_pQuvColor.get();
        return true;
    }
    StyleDepthGuard depth;
    BorderLineInfo* parent = depth.ok() ? GetParentBorderLineInfo() : nullptr;
    return parent && parent->GetColor(out);
}

bool BorderLineInfo::GetThickness(double* out) const
{
    // The floor is applied in units before scaling, and the resolved style decides it, so an
    // inherited style can widen an own width. With 4 units and style 162 the floor is 12, giving
    // 12 * 0.125 = 1.5 points instead of 0.5.
    if (m_wMask & kThicknessBit) {
        if (out)
            *out = m_dThicknessScale * std::max(m_ulThickness, GetMinThickness());
        return true;
    }
    StyleDepthGuard depth;
    BorderLineInfo* parent = depth.ok() ? GetParentBorderLineInfo() : nullptr;
    return parent && parent->GetThickness(out);
}

bool BorderLineInfo::GetSpace(double* out) const
{
    if (m_wMask & kSpaceBit) {
        if (out)
            *out = m_ulSpace * m_dSpaceScale;
        return true;
    }
    StyleDepthGuard depth;
    BorderLineInfo* parent = depth.ok() ? GetParentBorderLineInfo() : nullptr;
    return parent && parent->GetSpace(out);
}

bool BorderLineInfo::GetShadow(bool* out) const
{
    // The bit tells an explicit false from an unspecified shadow: an own false hides a parent's
    // true.
    if (m_wMask & kShadowBit) {
        if (out)
            *out = m_bShadow;
        return true;
    }
    StyleDepthGuard depth;
    BorderLineInfo* parent = depth.ok() ? GetParentBorderLineInfo() : nullptr;
    return parent && parent->GetShadow(out);
}

int32_t BorderLineInfo::GetStyle() const
{
    // The default is set first and survives when no line in the chain specifies the style.
    int32_t value = kSingle;
    GetStyle(&value);
    return value;
}

KelmoColor* BorderLineInfo::GetColor() const
{
    KelmoColor* value = nullptr;
    GetColor(&value);
    return value;
}

double BorderLineInfo::GetThickness() const
{
    // Equals the initial fields of a new line, 4 units at 0.125 points each.
    double value = 0.5;
    GetThickness(&value);
    return value;
}

double BorderLineInfo::GetSpace() const
{
    double value = 0;
    GetSpace(&value);
    return value;
}

bool BorderLineInfo::GetShadow() const
{
    bool value = false;
    GetShadow(&value);
    return value;
}

void BorderLineInfo::SetStyle_(int32_t code)
{
    // Any code is accepted and counts as specified, so even -1 hides the parent's style.
    m_eStyle = code;
    m_wMask |= kStyleBit;
}

void BorderLineInfo::SetColor_(KelmoColor* color)
{
    // After null the colour resolves from the parent again, so an own "no colour" cannot be
    // specified here.
    m_pQuvColor = color;
    if (color)
        m_wMask |= kColorBit;
    else
        m_wMask &= static_cast<uint16_t>(~kColorBit);
}

void BorderLineInfo::SetThickness_(uint32_t units, double scale)
{
    // The scale is stored even when the units clear the bit, so a later SetThickness uses it.
    m_ulThickness = units;
    m_dThicknessScale = scale;
    if (units == 0xFFFFFFFF)
        m_wMask &= static_cast<uint16_t>(~kThicknessBit);
    else
        m_wMask |= kThicknessBit;
}

void BorderLineInfo::SetSpace_(uint32_t units, double scale)
{
    m_ulSpace = units;
    m_dSpaceScale = scale;
    if (units == 0xFFFFFFFF)
        m_wMask &= static_cast<uint16_t>(~kSpaceBit);
    else
        m_wMask |= kSpaceBit;
}

void BorderLineInfo::SetShadow_(bool flag)
{
    m_bShadow = flag;
    m_wMask |= kShadowBit;
}

uint32_t BorderLineInfo::GetMinThickness() const
{
    return MinThicknessOf(GetStyle());
}

uint32_t BorderLineInfo::GetBorderNumber() const
{
    return BorderNumberOf(m_eStyle);
}

int BorderLineInfo::Compare(const BorderLineInfo& other) const
{
    // Resolved styles decide whether a line takes part at all: a line that draws beats one that
    // doesn't, whatever their widths, and two that draw nothing tie.
    bool mineNothing = DrawsNothing(GetStyle());
    bool otherNothing = DrawsNothing(other.GetStyle());
    if (otherNothing)
        return mineNothing ? 0 : 1;
    if (mineNothing)
        return -1;
    // Number times width in points comes first, then the number alone. Style 143 at 0.5 points and
    // style 156 at 0.25 points both weigh 0.5, and 156 wins with number 2 over 1.
    double weight = GetBorderNumber() * GetThickness();
    double otherWeight = other.GetBorderNumber() * other.GetThickness();
    if (weight != otherWeight)
        return weight > otherWeight ? 1 : -1;
    if (GetBorderNumber() != other.GetBorderNumber())
        return GetBorderNumber() > other.GetBorderNumber() ? 1 : -1;
    // Colours are looked at only when number and weight are both equal; the darker one wins.
    Darkness mine(ColorForConflict(*this)), theirs(ColorForConflict(other));
    if (mine.sum != theirs.sum)
        return mine.sum < theirs.sum ? 1 : -1;
    if (mine.blueGreen != theirs.blueGreen)
        return mine.blueGreen < theirs.blueGreen ? 1 : -1;
    if (mine.green != theirs.green)
        return mine.green < theirs.green ? 1 : -1;
    return 0;
}

BorderLineInfo* BorderLineInfo::GetBorderLineToShow(BorderLineInfo* first, BorderLineInfo* second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    // A null line counts as absent, not as a line that draws nothing, so both null gives null.
    return first->Compare(*second) < 0 ? second : first;
}

namespace {

bool ColorsMatch(const KelmoColor* a, const KelmoColor* b)
{
    // Two missing colours match; a missing one and a present one do not.
    if (!a || !b)
        return !a && !b;
    return a->Match(*b);
}

} // namespace

bool BorderLineInfo::Match(const BorderLineInfo& other) const
{
    // The mask is not compared, so an unspecified style matches one set explicitly to 143.
    return m_eStyle == other.m_eStyle && ColorsMatch(m_pQuvColor.get(), other.m_pQuvColor.get())
        && m_ulThickness == other.m_ulThickness && m_ulSpace == other.m_ulSpace && m_bShadow == other.m_bShadow;
}

bool BorderLineInfo::MatchUsingHierarchy(const BorderLineInfo& other) const
{
    // Widths and distances are compared in points, so 8 units at 0.125 equal 4 units at 0.25.
    return GetStyle() == other.GetStyle() && ColorsMatch(GetColor(), other.GetColor())
        && GetThickness() == other.GetThickness() && GetSpace() == other.GetSpace() && GetShadow() == other.GetShadow();
}

Ref<BorderLineInfo> BorderLineInfo::Clone_(Object* owner) const
{
    // Copy leaves the owner alone, so the clone resolves its unspecified fields through the new
    // owner's parents.
    Ref<BorderLineInfo> clone = Create(owner);
    Copy(*clone);
    return clone;
}

void BorderLineInfo::Copy(BorderLineInfo& target) const
{
    // The mask is replaced, not merged: a field unspecified here becomes unspecified in the target
    // too, though its old stored value stays behind.
    target.m_wMask = m_wMask;
    if (m_wMask & kStyleBit)
        target.m_eStyle = m_eStyle;
    // The colour is cloned because Read changes a held colour in place; sharing it would let one
    // line alter the other.
    if (m_wMask & kColorBit)
        target.m_pQuvColor = m_pQuvColor ? RefPtr<KelmoColor>(m_pQuvColor->Clone()) : nullptr;
    if (m_wMask & kThicknessBit) {
        target.m_ulThickness = m_ulThickness;
        target.m_dThicknessScale = m_dThicknessScale;
    }
    if (m_wMask & kSpaceBit) {
        target.m_ulSpace = m_ulSpace;
        target.m_dSpaceScale = m_dSpaceScale;
    }
    if (m_wMask & kShadowBit)
        target.m_bShadow = m_bShadow;
}

bool BorderLineInfo::Read(BaseBinaryInputStream& stream)
{
    // The five values go into locals first, so a stream that runs short leaves the line unchanged.
    uint8_t style = 0, shadow = 0;
    uint32_t color = 0, thickness = 0, space = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &style) || !MobileHelperBinary::ReadColor(&stream, &color)
        || !MobileHelperBinary::ReadUInt(&stream, &thickness, false)
        || !MobileHelperBinary::ReadUInt(&stream, &space, false) || !MobileHelperBinary::ReadByte(&stream, &shadow))
        return false;
    SetStyle_(style > StyleLimits::kMaxBorderStyleCode ? kNone : style);
    // A held colour object changes in place, which everyone sharing it sees. A 0 without a held
    // colour makes none, mirroring Write, which stores 0 for a missing colour.
    if (m_pQuvColor) {
        m_pQuvColor->SetColor_(color);
    } else if (color) {
        Ref<KelmoColor> made = KelmoColor::Create();
        made->SetColor_(color);
        SetColor_(made.get());
    }
    // The scales are not in the stream, so the line keeps its own. Units of 0xFFFFFFFF clear the
    // bit here as well.
    SetThickness_(thickness, m_dThicknessScale);
    SetSpace_(space, m_dSpaceScale);
    SetShadow_(shadow != 0);
    return true;
}

bool BorderLineInfo::Write(BaseBinaryOutputStream& stream) const
{
    // A code that draws nothing but has no byte of its own (-1) must not
    // come back as a code that draws.
    int32_t code = m_eStyle < 0 || m_eStyle > StyleLimits::kMaxBorderStyleCode ? kNone : m_eStyle;
    // Stored values go out whatever their mask bits say, so an unspecified style of 143 reads back
    // as specified. The order must match Read, and the chain stops at the first failed write.
    return MobileHelperBinary::WriteByte(&stream, static_cast<uint8_t>(code))
        && MobileHelperBinary::WriteColor(&stream, m_pQuvColor ? m_pQuvColor->GetColor_() : 0)
        && MobileHelperBinary::WriteUInt(&stream, m_ulThickness) && MobileHelperBinary::WriteUInt(&stream, m_ulSpace)
        && MobileHelperBinary::WriteByte(&stream, m_bShadow ? 1 : 0);
}

} // namespace kelmo
