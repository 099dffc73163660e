/*
 * Changes a fill in the model and, through its public setters, in the document format behind it.
 * Those setters look up the owner on each call, first as a shape and then, for type, colour and
 * picture, as a host; they report the value there and pass it to the model-only setter with the
 * trailing underscore. With neither kind of owner only the model changes. Both kinds of copy run
 * through CopySteps, which picks one set of setters or the other. GetLength, Write and Read share
 * one byte layout and have to change together.
 */
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include <cmath>

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <utility>

namespace kelmo {

using ComponentInternalCalls = InternalCallsScope<KelmoShapeComponent>;

KelmoFillStyle::~KelmoFillStyle()
{
    // Parts someone else still holds must not point back at a fill that is gone.
    for (KelmoShapeComponent* part :
        { static_cast<KelmoShapeComponent*>(m_pGradient.get()), static_cast<KelmoShapeComponent*>(m_pPattern.get()),
            static_cast<KelmoShapeComponent*>(m_pColorChange.get()) }) {
        // A part since given to another fill has that fill as its parent and keeps it; only parts
        // still pointing here are detached.
        if (part && part->GetParent() == this)
            part->SetParent(nullptr);
    }
}

KelmoGraphicObjectBase* KelmoFillStyle::ShapeOwner() const
{
    return DynamicCast<KelmoGraphicObjectBase>(m_pParent_);
}

// Does not itself rule out a shape: the setters ask ShapeOwner first and come here only when that
// gave null.
KelmoObjectHost* KelmoFillStyle::HostOwner() const
{
    return DynamicCast<KelmoObjectHost>(m_pParent_);
}

uint32_t KelmoFillStyle::GetColor() const
{
    return ColorTransformHelper::RGBAToClientColor(GetColor_());
}

// The stored opacity is hidden for these two kinds, not reset: a fill stored at 0.4 reports 1 as a
// gradient and 0.4 again once it is solid. Copies and the binary form use the stored value.
double KelmoFillStyle::GetOpacity() const
{
    return m_fillType == kFillGradient || m_fillType == kFillPattern ? 1.0 : m_dOpacity;
}

void KelmoFillStyle::GetCropInfo(double* left, double* top, double* right, double* bottom) const
{
    if (left)
        *left = m_cropLeftPercentage;
    if (top)
        *top = m_cropTopPercentage;
    if (right)
        *right = m_cropRightPercentage;
    if (bottom)
        *bottom = m_cropBottomPercentage;
}

void KelmoFillStyle::GetStretchInfo(double* left, double* top, double* right, double* bottom) const
{
    if (left)
        *left = m_stretchLeftPercentage;
    if (top)
        *top = m_stretchTopPercentage;
    if (right)
        *right = m_stretchRightPercentage;
    if (bottom)
        *bottom = m_stretchBottomPercentage;
}

// One side other than zero is enough, and a negative fraction counts too.
bool KelmoFillStyle::IsCropped() const
{
    return m_cropLeftPercentage != 0 || m_cropTopPercentage != 0 || m_cropRightPercentage != 0
        || m_cropBottomPercentage != 0;
}

bool KelmoFillStyle::IsStretched() const
{
    return m_stretchLeftPercentage != 0 || m_stretchTopPercentage != 0 || m_stretchRightPercentage != 0
        || m_stretchBottomPercentage != 0;
}

// ---- Model only ----

void KelmoFillStyle::SetFillType_(int type)
{
    // The parts of the other kinds are released here, so going from 2 to 1 and back to 2 gives a
    // picture fill without a picture. Colour, opacity, colour change, crop, stretch and tiling
    // survive a change of type.
    m_fillType = type;
    if (type != kFillPicture)
        m_pImage = nullptr;
    if (type != kFillGradient)
        m_pGradient = nullptr;
    if (type != kFillPattern)
        m_pPattern = nullptr;
}

void KelmoFillStyle::SetImage_(ImageAttributes1* image)
{
    // This also covers null when no picture is held: clearing the picture of a solid fill leaves
    // it solid instead of turning it into type 0.
    if (image == m_pImage.get())
        return;
    m_pImage = image;
    m_fillType = image ? kFillPicture : kFillNone;
}

void KelmoFillStyle::SetCropInfo_(double left, double top, double right, double bottom)
{
    m_cropLeftPercentage = left;
    m_cropTopPercentage = top;
    m_cropRightPercentage = right;
    m_cropBottomPercentage = bottom;
}

void KelmoFillStyle::SetStretchInfo_(double left, double top, double right, double bottom)
{
    m_stretchLeftPercentage = left;
    m_stretchTopPercentage = top;
    m_stretchRightPercentage = right;
    m_stretchBottomPercentage = bottom;
}

KelmoGradient* KelmoFillStyle::GetOrCreateGradient()
{
    if (!m_pGradient)
        m_pGradient = KelmoGradient::Create(this);
    // Set directly and not through SetFillType_, so a picture or pattern already held is kept.
    // This runs even when the gradient existed before, so asking for it is enough to change the
    // type.
    m_fillType = kFillGradient;
    return m_pGradient.get();
}

KelmoPattern* KelmoFillStyle::GetOrCreatePattern()
{
    if (!m_pPattern)
        m_pPattern = KelmoPattern::Create(this);
    m_fillType = kFillPattern;
    return m_pPattern.get();
}

KelmoColorChange* KelmoFillStyle::GetOrCreateColorChange()
{
    if (!m_pColorChange)
        m_pColorChange = KelmoColorChange::Create(this);
    return m_pColorChange.get();
}

void KelmoFillStyle::SetColorChangeFrom(uint32_t color)
{
    GetOrCreateColorChange()->SetColorFrom_(ColorTransformHelper::ClientColorToRGBA(color));
}

void KelmoFillStyle::SetColorChangeTo(uint32_t color)
{
    GetOrCreateColorChange()->SetColorTo_(ColorTransformHelper::ClientColorToRGBA(color));
}

// Leaves the fill type alone, so the caller sets the type to 3 as well; CopySteps does so
// beforehand. Null simply drops the gradient.
void KelmoFillStyle::SetGradient_(RefPtr<KelmoGradient> gradient)
{
    // The parent is set before the move, which leaves the parameter empty.
    if (gradient)
        gradient->SetParent(this);
    m_pGradient = std::move(gradient);
}

void KelmoFillStyle::SetPattern_(RefPtr<KelmoPattern> pattern)
{
    if (pattern)
        pattern->SetParent(this);
    m_pPattern = std::move(pattern);
}

void KelmoFillStyle::SetColorChange_(RefPtr<KelmoColorChange> colorChange)
{
    if (colorChange)
        colorChange->SetParent(this);
    m_pColorChange = std::move(colorChange);
}

// ---- Public ----

void KelmoFillStyle::SetFillType(int type)
{
    // Held to the end of the call, so it spans both the backing and the model change.
    ComponentInternalCalls scope(*this);
    KelmoGraphicObjectBase* shape = ShapeOwner();
    if (shape) {
        if (OfficeProtocolInfo* info = shape->GetProtocolInfo())
            info->SetShapeFillType(shape, type);
    } else if (KelmoObjectHost* host = HostOwner()) {
        host->SetBackgroundFillType(this, type);
    }
    // Comes after the backing was told: until this line the fill still holds its old type and
    // parts, which SetFillType_ may release.
    SetFillType_(type);
    // A type-only edit is a change like any other: autosave and the close
    // prompt must see it (a background host marks itself).
    if (shape)
        shape->SetParentDirty();
}

void KelmoFillStyle::SetColor(uint32_t color)
{
    ComponentInternalCalls scope(*this);
    DoSetColor(ColorTransformHelper::ClientColorToRGBA(color));
}

// SetColor comes through here after converting to engine order. The backing receives the colour
// with the alpha byte it was given, while the model forces that byte to 0xFF.
void KelmoFillStyle::DoSetColor(uint32_t color)
{
    if (KelmoGraphicObjectBase* shape = ShapeOwner()) {
        if (OfficeProtocolInfo* info = shape->GetProtocolInfo())
            info->SetShapeFillColor(shape, color);
        shape->SetParentDirty();
    } else if (KelmoObjectHost* host = HostOwner()) {
        host->SetBackgroundFillColor(this, color);
    }
    SetColor_(color);
}

void KelmoFillStyle::SetOpacity(double opacity)
{
    if (KelmoGraphicObjectBase* shape = ShapeOwner()) {
        if (OfficeProtocolInfo* info = shape->GetProtocolInfo())
            info->SetShapeFillOpacity(shape, opacity);
        shape->SetParentDirty();
    }
    SetOpacity_(opacity);
}

void KelmoFillStyle::SetImage(ImageAttributes1* image)
{
    KelmoGraphicObjectBase* shape = ShapeOwner();
    if (shape) {
        if (OfficeProtocolInfo* info = shape->GetProtocolInfo())
            info->SetShapeFillImage(shape, image);
    }
    // A host is told only after this, when the fill already holds the new picture; a shape's
    // protocol info is told before. SetImage_ does nothing for the picture already held, yet the
    // shape is still marked dirty.
    SetImage_(image);
    if (shape) {
        shape->SetParentDirty();
    } else if (KelmoObjectHost* host = HostOwner()) {
        host->SetBackgroundFillImage(this, image);
    }
}

void KelmoFillStyle::SetColorWithOpacity(uint32_t color, double opacity)
{
    SetColor(color);
    SetOpacity(opacity);
}

void KelmoFillStyle::SetColorWithAlpha(uint32_t color)
{
    // Alpha is the low byte in engine order. An alpha of 0x80 gives 128 / 255, about 0.502, and
    // 0xFF gives exactly 1. It has to be taken out here because SetColor does not keep it in the
    // model.
    uint32_t alpha = ColorTransformHelper::ClientColorToRGBA(color) & 0xFF;
    SetColorWithOpacity(color, alpha / 255.0);
}

// ---- Copies ----

void KelmoFillStyle::CopySteps(KelmoFillStyle& target, bool model) const
{
    // The type goes first because setting it releases the target's parts of other kinds; the part
    // that belongs to this type is filled in afterwards.
    if (model)
        target.SetFillType_(m_fillType);
    else
        target.SetFillType(m_fillType);
    // The model copy keeps the stored colour whatever the kind: behind a
    // picture it is the colour the picture stands on.
    if (model)
        target.SetColor_(m_color);
    switch (m_fillType) {
    case kFillSolid:
        // GetColor gives client order, which SetColor expects and converts back. The public copy
        // passes on a colour for solid fills only.
        if (!model)
            target.SetColor(GetColor());
        break;
    case kFillPicture:
        // The picture is shared between both fills, whereas gradients, patterns and colour changes
        // are cloned.
        if (model)
            target.SetImage_(m_pImage.get());
        else
            target.SetImage(m_pImage.get());
        break;
    case kFillGradient:
        // The copies belong to the target: a part never points back at the
        // fill it was copied from, which may go first.
        target.SetGradient_(m_pGradient ? RefPtr<KelmoGradient>(m_pGradient->CloneGradient()) : nullptr);
        break;
    case kFillPattern:
        target.SetPattern_(m_pPattern ? RefPtr<KelmoPattern>(m_pPattern->ClonePattern()) : nullptr);
        break;
    default:
        break;
    }
    // Takes the stored value, not GetOpacity, which would turn a gradient's stored 0.4 into 1 in
    // the copy.
    if (model)
        target.SetOpacity_(m_dOpacity);
    else
        target.SetOpacity(m_dOpacity);
    if (m_pColorChange)
        target.SetColorChange_(m_pColorChange->CloneColorChange());
    // From here on both modes use the model-only setters.
    target.SetCropInfo_(m_cropLeftPercentage, m_cropTopPercentage, m_cropRightPercentage, m_cropBottomPercentage);
    target.SetStretchInfo_(
        m_stretchLeftPercentage, m_stretchTopPercentage, m_stretchRightPercentage, m_stretchBottomPercentage);
    if (m_tiled)
        target.SetTileInfo_(m_tile);
    else
        target.SetNotTiled_();
}

void KelmoFillStyle::SetTileInfo_(const TileInfo& tile)
{
    // Starts from the defaults, so a field that fails its test ends up with offset 0, scale 1 or
    // alignment 0; an alignment of 9, for example, becomes 0. Finite scales pass unchanged, zero
    // and negative ones included. Since the result is built aside, the argument may be this fill's
    // own tile.
    TileInfo kept;
    if (std::isfinite(tile.offsetX))
        kept.offsetX = tile.offsetX;
    if (std::isfinite(tile.offsetY))
        kept.offsetY = tile.offsetY;
    if (std::isfinite(tile.scaleX))
        kept.scaleX = tile.scaleX;
    if (std::isfinite(tile.scaleY))
        kept.scaleY = tile.scaleY;
    kept.flipX = tile.flipX;
    kept.flipY = tile.flipY;
    kept.alignment = tile.alignment >= 0 && tile.alignment <= 8 ? tile.alignment : 0;
    m_tile = kept;
    m_tiled = true;
}

void KelmoFillStyle::Copy(KelmoShapeComponent& target) const
{
    // A target that is not a fill is left untouched, without any error.
    if (auto* fill = DynamicCast<KelmoFillStyle>(&target))
        CopySteps(*fill, false);
}

void KelmoFillStyle::Copy_(KelmoShapeComponent& target) const
{
    if (auto* fill = DynamicCast<KelmoFillStyle>(&target))
        CopySteps(*fill, true);
}

Ref<KelmoFillStyle> KelmoFillStyle::CloneFill() const
{
    Ref<KelmoFillStyle> clone = Create(m_pParent_);
    // The clone has the same owner as this fill, so the public setters report the values to that
    // owner's backing and mark a shape dirty. Clone_ makes a copy without these effects.
    CopySteps(clone, false);
    return clone;
}

RefPtr<KelmoShapeComponent> KelmoFillStyle::Clone() const
{
    return CloneFill();
}

Ref<KelmoFillStyle> KelmoFillStyle::Clone_(Object* parent) const
{
    Ref<KelmoFillStyle> clone = Create(parent);
    CopySteps(clone, true);
    return clone;
}

// ---- Binary form ----

uint32_t KelmoFillStyle::GetLength() const
{
    // 2 bytes of type, 4 of colour and 8 of opacity make 14; a picture fill adds 4 for the length.
    // A 100-byte picture thus gives 118, and a picture fill without a picture 18.
    if (m_fillType != kFillPicture)
        return 14;
    return 18 + (m_pImage ? m_pImage->GetLength() : 0);
}

bool KelmoFillStyle::Read(BaseBinaryInputStream* stream, Object*)
{
    int16_t type = 0;
    uint32_t color = 0;
    double opacity = 0;
    if (!MobileHelper::ReadShort(stream, &type) || !MobileHelper::ReadColor(stream, &color)
        || !MobileHelper::ReadDouble(stream, &opacity))
        return false;
    // Stored directly, so the colour keeps whatever alpha byte was read and Write gives it back
    // unchanged; GetColor_ forces it to 0xFF for callers. These three stay replaced even if the
    // picture part below fails.
    m_fillType = type;
    m_color = color;
    m_dOpacity = opacity;
    if (type != kFillPicture)
        return true;
    uint32_t length = 0;
    if (!MobileHelper::ReadUInt(stream, &length, false))
        return false;
    if (length == 0) {
        m_pImage = nullptr;
        return true;
    }
    // The length must fit what is left before anything is allocated, and the
    // picture's own form must fill it exactly.
    if (length > stream->GetBytesRemaining())
        return false;
    RefPtr<MutableData> bytes = MobileHelper::ReadNSData(stream, length, false);
    if (!bytes || bytes->Length() != length)
        return false;
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    uint32_t offset = 0;
    if (!image->Read(bytes->Span(), offset) || offset != length)
        return false;
    // Reached only after a complete read; each failure above leaves the earlier picture in place.
    m_pImage = std::move(image);
    return true;
}

bool KelmoFillStyle::Write(BaseBinaryOutputStream* stream, Object*) const
{
    if (!MobileHelper::WriteShort(stream, static_cast<int16_t>(m_fillType))
        || !MobileHelper::WriteColor(stream, m_color) || !MobileHelper::WriteDouble(stream, m_dOpacity))
        return false;
    if (m_fillType != kFillPicture)
        return true;
    uint32_t length = m_pImage ? m_pImage->GetLength() : 0;
    if (!MobileHelper::WriteUInt(stream, length))
        return false;
    // A length of 0 ends the form, and Read takes it as no picture. Past this point m_pImage
    // cannot be null, since null gives length 0.
    if (!length)
        return true;
    std::vector<uint8_t> bytes(length);
    uint32_t offset = 0;
    if (!m_pImage->Write(bytes, offset))
        return false;
    return MobileHelper::WriteData(stream, bytes.data(), 0, length);
}

} // namespace kelmo
