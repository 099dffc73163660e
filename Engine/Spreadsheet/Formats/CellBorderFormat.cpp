/*
 * Ranks, compares, copies and stores the borders of a cell. For two lines on a shared edge,
 * GetBorderLineToShow asks Compare, which weighs the styles through a table and settles equal
 * weights by darkness. A border format keeps up to four lines in the order top, left, bottom,
 * right, and the loops and the stream layout rely on it. Matching, copying and writing reach the
 * lines through GetBorder, which the mutable format overrides, so they see edited lines too.
 */
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

namespace {

// Weights of the line styles 0 to 13.
constexpr int32_t kBorderWeights[] = { 0, 6, 11, 5, 4, 12, 13, 1, 10, 3, 7, 2, 9, 8 };

} // namespace

uint32_t CellBorderLineInfo::GetBorderColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetBorderColor_());
}

int32_t CellBorderLineInfo::GetBorderNumber() const
{
    // Keeps the index inside the table; a style outside 1 to 13 weighs 0. Style 1 weighs 6, and
    // style 6 is the heaviest with 13.
    if (m_borderStyle < 1 || m_borderStyle > 13)
        return 0;
    return kBorderWeights[m_borderStyle];
}

bool CellBorderLineInfo::Match(const CellBorderLineInfo* other) const
{
    if (!other || m_borderStyle != other->m_borderStyle)
        return false;
    // Two automatic lines of one style match whatever colours they have stored.
    if (m_autoBorderColor)
        return other->m_autoBorderColor;
    return m_borderColor_ == other->GetBorderColor_();
}

int32_t CellBorderLineInfo::Compare(const CellBorderLineInfo* other) const
{
    // No line ranks as -1, below the 0 of an unknown style, so a line with a style beats none.
    const int32_t mine = m_borderStyle == 0 ? -1 : GetBorderNumber();
    const int32_t theirs = (!other || other->m_borderStyle == 0) ? -1 : other->GetBorderNumber();
    if (mine != theirs)
        return mine > theirs ? 1 : -1;
    // Past this point other is not null, since equal ranks above -1 mean that both sides have a
    // line.
    if (mine == -1)
        return 0;
    // Colours are laid out as 0xRRGGBBAA; the alpha byte is left out of the ranking.
    auto channels = [](uint32_t color, int64_t& r, int64_t& g, int64_t& b) {
        r = (color >> 24) & 0xFF;
        g = (color >> 16) & 0xFF;
        b = (color >> 8) & 0xFF;
    };
    int64_t r1, g1, b1, r2, g2, b2;
    channels(GetBorderColor_(), r1, g1, b1);
    channels(other->GetBorderColor_(), r2, g2, b2);
    // The darker line wins.
    const int64_t keys1[] = { r1 + b1 + 2 * g1, b1 + 2 * g1, g1 };
    const int64_t keys2[] = { r2 + b2 + 2 * g2, b2 + 2 * g2, g2 };
    // The keys are tried in turn and the smaller one wins. For red 0xFF0000FF against blue
    // 0x0000FFFF the first keys are both 255, the second are 0 and 255, so red wins and the answer
    // is 1.
    for (int i = 0; i < 3; ++i) {
        if (keys1[i] != keys2[i])
            return keys1[i] < keys2[i] ? 1 : -1;
    }
    return 0;
}

const CellBorderLineInfo* CellBorderLineInfo::GetBorderLineToShow(
    const CellBorderLineInfo* a, const CellBorderLineInfo* b)
{
    // Compare is called on a, so the nulls are settled first; two nulls give null.
    if (!a)
        return b;
    if (!b)
        return a;
    return a->Compare(b) < 0 ? b : a;
}

bool CellBorderLineInfo::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteInt(stream, m_borderStyle) && MobileHelper::WriteBool(stream, m_autoBorderColor)
        && MobileHelper::WriteColor(stream, m_borderColor_);
}

Ref<CellBorderLineInfo> CellBorderLineInfo::CreateFromStream_(BaseBinaryInputStream* stream, int32_t)
{
    Ref<CellBorderLineInfo> line = Create();
    if (!stream)
        return line;
    // The colour goes through a local, so a failed read leaves the line's opaque black in place.
    uint32_t color = 0x000000FF;
    if (MobileHelper::ReadInt(stream, &line->m_borderStyle) && MobileHelper::ReadBool(stream, &line->m_autoBorderColor)
        && MobileHelper::ReadColor(stream, &color))
        line->m_borderColor_ = color;
    return line;
}

Ref<CellBorderFormat> CellBorderFormat::Create(int32_t topStyle, bool topAuto, uint32_t topColor, int32_t leftStyle,
    bool leftAuto, uint32_t leftColor, int32_t bottomStyle, bool bottomAuto, uint32_t bottomColor, int32_t rightStyle,
    bool rightAuto, uint32_t rightColor)
{
    Ref<CellBorderFormat> border = Create();
    const int32_t styles[] = { topStyle, leftStyle, bottomStyle, rightStyle };
    const bool autos[] = { topAuto, leftAuto, bottomAuto, rightAuto };
    const uint32_t colors[] = { topColor, leftColor, bottomColor, rightColor };
    for (int i = 0; i < 4; ++i) {
        // A style of 0 leaves the side null; its automatic flag and colour are dropped.
        if (styles[i] != 0)
            border->m_lines[i] = CellBorderLineInfo::Create(styles[i], autos[i], colors[i]);
    }
    return border;
}

Ref<CellBorderFormat> CellBorderFormat::Create(
    CellBorderLineInfo* top, CellBorderLineInfo* left, CellBorderLineInfo* bottom, CellBorderLineInfo* right)
{
    Ref<CellBorderFormat> border = Create();
    border->m_lines[kTop] = top;
    border->m_lines[kLeft] = left;
    border->m_lines[kBottom] = bottom;
    border->m_lines[kRight] = right;
    return border;
}

Ref<CellBorderFormat> CellBorderFormat::Create(const CellBorderFormat& source)
{
    Ref<CellBorderFormat> border = Create();
    // This copy carries the file format id over; the mutable copy starts from a new object and
    // does not.
    border->SetXLSXFormatId_(source.GetXLSXFormatId_());
    for (int i = 0; i < 4; ++i) {
        if (const CellBorderLineInfo* line = source.GetBorder(static_cast<Side>(i)))
            border->m_lines[i] = CellBorderLineInfo::Create(*line);
    }
    return border;
}

bool CellBorderFormat::AreAllBordersNone() const
{
    for (int i = 0; i < 4; ++i) {
        if (GetBorderStyle(static_cast<Side>(i)) != 0)
            return false;
    }
    return true;
}

bool CellBorderFormat::Match(const CellBorderFormat* other) const
{
    if (!other)
        return false;
    for (int i = 0; i < 4; ++i) {
        const Side side = static_cast<Side>(i);
        const int32_t style = GetBorderStyle(side);
        if (style != other->GetBorderStyle(side))
            return false;
        // Colours count only where there is a line. An automatic colour reads as opaque black
        // here, so it equals an explicit 0x000000FF.
        if (style != 0 && GetBorderColor_(side) != other->GetBorderColor_(side))
            return false;
    }
    return true;
}

bool CellBorderFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    for (int i = 0; i < 4; ++i) {
        const CellBorderLineInfo* line = GetBorder(static_cast<Side>(i));
        // The flag tells the reader whether a line follows for this side.
        if (!MobileHelper::WriteBool(stream, line != nullptr))
            return false;
        if (line && !line->WriteToStream_(stream))
            return false;
    }
    return true;
}

Ref<CellBorderFormat> CellBorderFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t version)
{
    Ref<CellBorderFormat> border = Create();
    if (!stream)
        return border;
    for (int i = 0; i < 4; ++i) {
        bool present = false;
        // A stream that ends early keeps the sides read so far and leaves the rest without a line.
        if (!MobileHelper::ReadBool(stream, &present))
            break;
        if (present)
            border->m_lines[i] = CellBorderLineInfo::CreateFromStream_(stream, version);
    }
    return border;
}

Ref<MutableCellBorderFormat> MutableCellBorderFormat::Create(const CellBorderFormat& source)
{
    Ref<MutableCellBorderFormat> border = Create();
    for (int i = 0; i < 4; ++i) {
        if (const CellBorderLineInfo* line = source.GetBorder(static_cast<Side>(i)))
            border->m_lines[i] = CellBorderLineInfo::Create(*line);
    }
    return border;
}

MutableCellBorderLineInfo* MutableCellBorderFormat::GetMutableBorder(Side side)
{
    // The copy is made on the first call only; later calls return the same line, so edits add up.
    if (!m_mutableLines[side]) {
        m_mutableLines[side]
            = m_lines[side] ? MutableCellBorderLineInfo::Create(*m_lines[side]) : MutableCellBorderLineInfo::Create();
        // The editable line now stands for the side, and the format lets go of the shared one,
        // which stays unchanged for its other holders.
        m_lines[side] = nullptr;
    }
    return m_mutableLines[side].get();
}

void MutableCellBorderFormat::SetBorder(Side side, CellBorderLineInfo* line)
{
    // Stored before the editable line is dropped, so the side's own editable line can be passed
    // in: the new reference keeps it alive.
    if (line != m_lines[side].get())
        m_lines[side] = line;
    m_mutableLines[side] = nullptr;
}

} // namespace kelmo
