/*
 * Holds a fill's two-colour pattern and translates between pattern types and DrawingML preset
 * names. One name table serves both directions, so a type is simply an index into it. Colours are
 * stored in engine order and converted only in the client-order accessors. Copy goes through those
 * accessors, while Copy_ moves the stored values directly; both share the picture instead of
 * duplicating it.
 */
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <string_view>

namespace kelmo {

namespace {

// The position of a name is its type number, and Write stores that number, so reordering or
// inserting entries would change the meaning of patterns already written. The order is by text,
// not by value: pct40 is 31, pct5 is 32 and pct50 is 33.
constexpr std::u16string_view kPatternNames[KelmoPattern::kPatternCount] = {
    u"cross",
    u"dashDnDiag",
    u"dashHorz",
    u"dashUpDiag",
    u"dashVert",
    u"diagBrick",
    u"diagCross",
    u"divot",
    u"dkDnDiag",
    u"dkHorz",
    u"dkUpDiag",
    u"dkVert",
    u"dnDiag",
    u"dotDmnd",
    u"dotGrid",
    u"horz",
    u"horzBrick",
    u"lgCheck",
    u"lgConfetti",
    u"lgGrid",
    u"ltDnDiag",
    u"ltHorz",
    u"ltUpDiag",
    u"ltVert",
    u"narHorz",
    u"narVert",
    u"openDmnd",
    u"pct10",
    u"pct20",
    u"pct25",
    u"pct30",
    u"pct40",
    u"pct5",
    u"pct50",
    u"pct60",
    u"pct70",
    u"pct75",
    u"pct80",
    u"pct90",
    u"plaid",
    u"shingle",
    u"smCheck",
    u"smConfetti",
    u"smGrid",
    u"solidDmnd",
    u"sphere",
    u"trellis",
    u"upDiag",
    u"vert",
    u"wave",
    u"wdDnDiag",
    u"wdUpDiag",
    u"weave",
    u"zigZag",
};

} // namespace

int KelmoPattern::PatternTypeFromName(const String* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kPatternCount; ++i) {
        if (name->View() == kPatternNames[i])
            return i;
    }
    return -1;
}

String* KelmoPattern::NameFromPatternType(int type)
{
    if (type < 0 || type >= kPatternCount)
        return nullptr;
    // Each name is created on first request and kept for later calls: the first call with 15 makes
    // "horz", and the next returns the same pointer.
    static String* s_names[kPatternCount] = {};
    if (!s_names[type])
        s_names[type] = String::CreateConstant(kPatternNames[type]);
    return s_names[type];
}

uint32_t KelmoPattern::GetForegroundColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_colForeground);
}

void KelmoPattern::SetForegroundColor(uint32_t color)
{
    m_colForeground = ColorTransformHelper::ClientColorToRGBA(color);
}

uint32_t KelmoPattern::GetBackgroundColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_colBackground);
}

void KelmoPattern::SetBackgroundColor(uint32_t color)
{
    m_colBackground = ColorTransformHelper::ClientColorToRGBA(color);
}

void KelmoPattern::Copy(KelmoShapeComponent& target) const
{
    // A target of another component type is left untouched, and the caller gets no sign of it.
    auto* pattern = DynamicCast<KelmoPattern>(&target);
    if (!pattern)
        return;
    pattern->SetPatternType(m_patternType);
    pattern->SetForegroundColor(GetForegroundColor());
    pattern->SetBackgroundColor(GetBackgroundColor());
    pattern->SetImage_(m_pImage.get());
}

void KelmoPattern::Copy_(KelmoShapeComponent& target) const
{
    auto* pattern = DynamicCast<KelmoPattern>(&target);
    if (!pattern)
        return;
    pattern->SetPatternType_(m_patternType);
    pattern->SetForegroundColor_(m_colForeground);
    pattern->SetBackgroundColor_(m_colBackground);
    pattern->SetImage_(m_pImage.get());
}

Ref<KelmoPattern> KelmoPattern::ClonePattern() const
{
    Ref<KelmoPattern> clone = Create(m_pParent_);
    Copy(clone);
    return clone;
}

RefPtr<KelmoShapeComponent> KelmoPattern::Clone() const
{
    return ClonePattern();
}

bool KelmoPattern::Read(BaseBinaryInputStream* stream, Object*)
{
    int16_t type = 0;
    uint32_t foreground = 0;
    uint32_t background = 0;
    if (!MobileHelper::ReadShort(stream, &type) || !MobileHelper::ReadColor(stream, &foreground)
        || !MobileHelper::ReadColor(stream, &background))
        return false;
    // The type is not checked against the table: a stored 60 is kept, and NameFromPatternType
    // answers null for it. A picture already held stays in place.
    m_patternType = type;
    m_colForeground = foreground;
    m_colBackground = background;
    return true;
}

bool KelmoPattern::Write(BaseBinaryOutputStream* stream, Object*) const
{
    // The type is signed in the stream, so -1 for no pattern survives writing and reading.
    return MobileHelper::WriteShort(stream, static_cast<int16_t>(m_patternType))
        && MobileHelper::WriteColor(stream, m_colForeground) && MobileHelper::WriteColor(stream, m_colBackground);
}

} // namespace kelmo
