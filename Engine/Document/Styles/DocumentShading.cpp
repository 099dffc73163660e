/*
 * Copies a shading's two optional colours and pattern type and moves them to and from the binary
 * form. Write puts the presence bytes first and Read uses them to decide how many colour forms
 * follow, so both must keep one order, and GetLength must agree with them. An absent colour is a
 * null pointer, and copying and writing preserve that state.
 */
#include "Engine/Document/Styles/DocumentShading.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"

namespace kelmo {

namespace {

bool ReadColorForm(BaseBinaryInputStream& stream, KelmoColor& color)
{
    // The colour decodes from a span, so its whole form is gathered first; a short stream fails
    // before the colour is touched.
    uint8_t bytes[KelmoColor::kLength];
    if (!MobileHelperBinary::ReadData(&stream, bytes, 0, KelmoColor::kLength, false))
        return false;
    uint32_t offset = 0;
    return color.Read(std::span<const uint8_t>(bytes, KelmoColor::kLength), offset);
}

bool WriteColorForm(BaseBinaryOutputStream& stream, const KelmoColor& color)
{
    uint8_t bytes[KelmoColor::kLength];
    uint32_t offset = 0;
    return color.Write(std::span<uint8_t>(bytes, KelmoColor::kLength), offset)
        && MobileHelperBinary::WriteData(&stream, bytes, 0, KelmoColor::kLength);
}

Ref<KelmoColor> MakeColor(uint32_t rgba, bool automatic)
{
    Ref<KelmoColor> color = KelmoColor::Create();
    color->SetColor_(rgba);
    color->SetIsAuto(automatic);
    return color;
}

} // namespace

Ref<DocumentShading> DocumentShading::Create(
    uint32_t foreground, uint32_t background, bool foregroundAuto, bool backgroundAuto, int32_t type)
{
    Ref<DocumentShading> shading = Create();
    shading->m_ForegroundColor = MakeColor(foreground, foregroundAuto);
    shading->m_BackgroundColor = MakeColor(background, backgroundAuto);
    shading->SetShadingType(type);
    return shading;
}

Ref<DocumentShading> DocumentShading::Clone() const
{
    Ref<DocumentShading> clone = Create();
    Copy(*clone);
    return clone;
}

void DocumentShading::Copy(DocumentShading& target) const
{
    // Colours are cloned, not shared, so editing one shading's colour later leaves the other
    // alone. A null colour here clears the target's.
    target.m_ForegroundColor = m_ForegroundColor ? RefPtr<KelmoColor>(m_ForegroundColor->Clone()) : nullptr;
    target.m_BackgroundColor = m_BackgroundColor ? RefPtr<KelmoColor>(m_BackgroundColor->Clone()) : nullptr;
    target.m_ShadingType = m_ShadingType;
}

uint32_t DocumentShading::GetLength() const
{
    // The fixed 3 bytes are two presence bytes and the type, so with 5-byte colours the length is
    // 3, 8 or 13.
    return 3 + (m_ForegroundColor ? KelmoColor::kLength : 0) + (m_BackgroundColor ? KelmoColor::kLength : 0);
}

bool DocumentShading::Read(BaseBinaryInputStream& stream)
{
    uint8_t hasForeground = 0, hasBackground = 0, type = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &hasForeground)
        || !MobileHelperBinary::ReadByte(&stream, &hasBackground))
        return false;
    // Decoding goes into fresh colours, so a read that fails midway leaves the members as they
    // were.
    Ref<KelmoColor> foreground = KelmoColor::Create(), background = KelmoColor::Create();
    if ((hasForeground && !ReadColorForm(stream, foreground)) || (hasBackground && !ReadColorForm(stream, background))
        || !MobileHelperBinary::ReadByte(&stream, &type))
        return false;
    m_ForegroundColor = hasForeground ? RefPtr<KelmoColor>(std::move(foreground)) : nullptr;
    m_BackgroundColor = hasBackground ? RefPtr<KelmoColor>(std::move(background)) : nullptr;
    // The setter maps an out-of-range byte, such as 200, to 0.
    SetShadingType(type);
    return true;
}

bool DocumentShading::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelperBinary::WriteByte(&stream, m_ForegroundColor ? 1 : 0)
        && MobileHelperBinary::WriteByte(&stream, m_BackgroundColor ? 1 : 0)
        && (!m_ForegroundColor || WriteColorForm(stream, *m_ForegroundColor))
        && (!m_BackgroundColor || WriteColorForm(stream, *m_BackgroundColor))
        && MobileHelperBinary::WriteByte(&stream, static_cast<uint8_t>(m_ShadingType));
}

} // namespace kelmo
