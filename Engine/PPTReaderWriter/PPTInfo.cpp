/*
 * Carries edits made to a presentation's model objects into the file data behind them. A typical
 * setter first asks PPTRecords for the object's binary shape records and edits them through
 * OfficeBinaryHelper, PPTHelper or OfficeDocumentHelper; failing that, it asks PPTXRoute for the
 * PPTX protocol and forwards the call. The two routes exclude each other, and an object with
 * neither changes nothing here. Picture fills also share state: m_pPictures and m_bPictureMade run
 * parallel to the blip store, so a picture already stored gains a reference instead of a second
 * copy.
 */
#include "Engine/PPTReaderWriter/PPTInfo.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelmo {

namespace {

// Group shape booleans: the hidden bit and its use bit.
constexpr uint16_t kPropGroupShapeBooleans = 0x03BF;
// Each value bit has its use bit sixteen places higher: 0x2 shifted left by 16 is 0x20000. A value
// bit counts only while its use bit is set, so the two are written together.
constexpr uint32_t kFHidden = 0x00000002;
constexpr uint32_t kFUsefHidden = 0x00020000;
// The geometry properties a complex shape's edits write.
constexpr uint16_t kPropGeoLeft = 0x0140, kPropGeoBottom = 0x0143, kPropShapePath = 0x0144, kPropVertices = 0x0145;

// Fill kinds and the properties that describe them.
constexpr uint32_t kFillShadeCenter = 5, kFillShadeShape = 6, kFillShadeScale = 7;
// The focus sides are addressed as kPropFillToLeft plus 0 to 3, that is 0x018D to 0x0190 for left,
// top, right and bottom. All of these ids lie within the range IsFillProperty accepts, so keeping
// and restoring a fill covers them too.
constexpr uint16_t kPropFillBackColor = 0x0183, kPropFillBlip = 0x0186, kPropFillAngle = 0x018B,
                   kPropFillFocus = 0x018C, kPropFillToLeft = 0x018D, kPropFillShadeColors = 0x0197;
// The stops an array of shade colours holds at most; more are dropped.
constexpr uint32_t kMaxShadeColors = 1024;

// Used for the two end colours and for the shade array alike, so that a stop and an end of the
// same colour are stored as the same value.
uint32_t ColorReference(uint32_t rgba)
{
    return OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(rgba).ToDWORD();
}

// The point of the box a centred gradient runs from, by the model's
// direction: bottom left, the centre, top right, top left, else bottom right.
std::pair<double, double> FocusOf(int direction)
{
    // Coordinates are fractions of the box with y growing downwards, so { 0, 1 } is the bottom
    // left and { 0.5, 0.5 } the middle. An unknown direction falls to the default corner.
    switch (direction) {
    case 1:
        return { 0, 1 };
    case 2:
        return { 0.5, 0.5 };
    case 3:
        return { 1, 0 };
    case 4:
        return { 0, 0 };
    default:
        return { 1, 1 };
    }
}

// A gradient's first and last stops become the two colours, its angle and
// style the kind; a fill without a gradient runs from its own colour to
// white, as a new gradient does.
void WriteGradientFill(OfficeArtSpContainer& records, const KelmoGradient* gradient, const KelmoFillStyle* fill)
{
    // Fallbacks come first and stops replace them, so an empty stop list, or an end object of
    // another class, still leaves both colours defined. With a single stop, first and last are the
    // same object and both ends get its colour.
    uint32_t from = fill ? fill->GetColor_() : 0xFFFFFFFF, to = 0xFFFFFFFF;
    MutableArray* stops = gradient ? gradient->GetGraduationColors() : nullptr;
    if (stops && stops->Count()) {
        if (auto* first = DynamicCast<KelmoGraduationColor>(stops->ObjectAt(0)))
            from = first->GetColor_();
        if (auto* last = DynamicCast<KelmoGraduationColor>(stops->ObjectAt(stops->Count() - 1)))
            to = last->GetColor_();
    }
    const int style = gradient ? gradient->GetGradientStyle() : 0;
    // Styles 1 and 2 give kind 5, style 3 gives kind 6, and anything else, a missing gradient
    // included, gives kind 7.
    const uint32_t kind = style == 1 || style == 2 ? kFillShadeCenter : style == 3 ? kFillShadeShape : kFillShadeScale;
    OfficeBinaryHelper::SetShapePropertyValue(&records, OfficeBinaryHelper::kPropFillType, kind);
    // A centred kind runs out from a point of the box, which the model
    // keeps as its direction; without the point it runs from the corner.
    if (kind == kFillShadeCenter) {
        const auto [x, y] = FocusOf(gradient ? gradient->GetDirection() : 0);
        // Left and right both take x, top and bottom both take y, so the focus rectangle shrinks
        // to a point. Direction 3 gives { 1, 0 }, written as left 1, top 0, right 1, bottom 0.
        const double sides[] = { x, y, x, y };
        for (uint16_t side = 0; side < 4; ++side)
            OfficeBinaryHelper::SetShapePropertyValue(
                &records, kPropFillToLeft + side, OfficeBinaryHelper::FixedPointValue(sides[side]));
    }
    OfficeBinaryHelper::SetShapePropertyValue(&records, OfficeBinaryHelper::kPropFillColor, ColorReference(from));
    OfficeBinaryHelper::SetShapePropertyValue(&records, kPropFillBackColor, ColorReference(to));
    // Stops between the two ends go in the shade colours, each a colour and
    // its place; with two or fewer an old array would override the ends.
    OfficeArtFOPT* options = records.GetOrCreateShapePrimaryOptions();
    // Raw bytes of the array, eight for each stop: four of colour, then four of position. Three
    // stops make 24 bytes, which matches the element size of 8 given to IMsoArray::Create.
    std::vector<uint8_t> shades;
    // The cap limits the array only. With 1500 stops the first 1024 are listed here, while the
    // back colour still comes from the stop at index 1499.
    const uint32_t count = stops ? std::min<uint32_t>(stops->Count(), kMaxShadeColors) : 0;
    // The test on count sits in the loop condition, so one or two stops leave shades empty and the
    // branch below deletes any array from an earlier gradient.
    for (uint32_t i = 0; count > 2 && i < count; ++i) {
        auto* stop = DynamicCast<KelmoGraduationColor>(stops->ObjectAt(i));
        if (!stop)
            continue;
        // A position that is not finite becomes 0, and others are held to 0 through 1: a stop at
        // 1.2 is stored at 1. std::clamp alone would let a NaN through to the fixed point
        // conversion.
        const double place = std::isfinite(stop->GetPercentage()) ? std::clamp(stop->GetPercentage(), 0.0, 1.0) : 0;
        for (uint32_t word : { ColorReference(stop->GetColor_()), OfficeBinaryHelper::FixedPointValue(place) }) {
            // Bytes go out lowest first, as the binary format is little-endian: 0x11223344 is
            // pushed as 44, 33, 22, 11.
            for (int shift = 0; shift < 32; shift += 8)
                shades.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    if (shades.empty())
        options->DeleteProperty(kPropFillShadeColors);
    else
        options->SetPropertyWithComplexData(kPropFillShadeColors, IMsoArray::Create(8, shades)->ToBytes());
    // The records count the angle from the vertical the other way round,
    // kept within a turn; a focus at the end runs from the fill colour to
    // the back colour.
    const double angle = gradient && std::isfinite(gradient->GetAngle()) ? gradient->GetAngle() : 0;
    // std::fmod keeps the sign of its first argument, hence the correction after it. An angle of
    // 30 gives 60; an angle of 135 gives -45 and then 315.
    double turned = std::fmod(90 - angle, 360);
    if (turned < 0)
        turned += 360;
    OfficeBinaryHelper::SetShapePropertyValue(&records, kPropFillAngle, OfficeBinaryHelper::FixedPointValue(turned));
    OfficeBinaryHelper::SetShapePropertyValue(&records, kPropFillFocus, 100);
}

// A pattern whose tile cannot be stored (no preset, a master's shape):
// a pattern kind without its bitmap reads as an empty picture, so the fill
// is its foreground colour, the background colour kept beside it.
void WritePatternFill(OfficeArtSpContainer& records, const KelmoPattern* pattern, const KelmoFillStyle* fill)
{
    // The pattern's own foreground wins, then the fill's colour, then a fixed default, so a null
    // pattern and a null fill are both accepted.
    const uint32_t front = pattern ? pattern->GetForegroundColor_() : fill ? fill->GetColor_() : 0x000000FF;
    const uint32_t back = pattern ? pattern->GetBackgroundColor_() : 0xFFFFFFFF;
    // The kind is written explicitly as solid because the caller has just run the shared step for
    // the pattern kind, and this value has to replace whatever kind the records held.
    OfficeBinaryHelper::SetShapePropertyValue(
        &records, OfficeBinaryHelper::kPropFillType, OfficeBinaryHelper::kFillSolid);
    OfficeBinaryHelper::SetShapePropertyValue(&records, OfficeBinaryHelper::kPropFillColor, ColorReference(front));
    OfficeBinaryHelper::SetShapePropertyValue(&records, kPropFillBackColor, ColorReference(back));
}

} // namespace

// Adds an anchor only where there is none, so calling it again keeps the existing anchor and its
// position. A null shape is ignored.
void PPTInfo::SetupClientAnchor(OfficeArtSpContainer* shape)
{
    if (shape && !shape->clientAnchor)
        shape->clientAnchor = shape->CreateClientAnchor();
}

// Hands out the PPT kind of block under the common type, so a caller that knows only the base type
// still builds group contents fit for a presentation.
RefPtr<OfficeArtSpgrContainerFileBlock> PPTInfo::CreateOfficeArtSpgrContainerFileBlock()
{
    return PPTOfficeArtSpgrContainerFileBlock::Create();
}

// Decodes a stored picture on first request and returns the same object afterwards. That identity
// matters: IndexOfPicture compares addresses, so a picture obtained here can be traced back to its
// store entry. The result is null for an index out of range and for an image that could not be
// made. The pointer is borrowed; m_pPictures holds the picture.
ImageAttributes1* PPTInfo::GetPicture(uint32_t index)
{
    OfficeArtImagesAndReferences* registry = GetImagesAndReferences();
    if (!registry || index >= registry->GetImageCount())
        return nullptr;
    // The registry can have gained images since the last call. The two vectors only grow, and grow
    // together, so indexes handed out earlier stay valid.
    if (m_pPictures.size() < registry->GetImageCount()) {
        m_pPictures.resize(registry->GetImageCount());
        m_bPictureMade.resize(registry->GetImageCount(), false);
    }
    if (!m_bPictureMade[index]) {
        // Marked before decoding, so an index with no blip, or one that yields no picture, is
        // tried once and answers null from then on.
        m_bPictureMade[index] = true;
        if (OfficeArtBlip* blip = registry->GetImage(index))
            m_pPictures[index] = OfficeBinaryReaderWriter::ImageAttributesFromOABlip(*blip);
    }
    return m_pPictures[index].get();
}

// Finds a picture by address, not by content: another object with the same bytes gives -1, as does
// null. Only pictures that GetPicture has made or WritePictureFillRecords has registered can be
// found. The index is zero-based, while the blip property stores it plus one.
int32_t PPTInfo::IndexOfPicture(const ImageAttributes1* picture) const
{
    for (size_t i = 0; picture && i < m_pPictures.size(); ++i) {
        if (m_pPictures[i].get() == picture)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Decides whether an edit goes to binary records. It needs a graphic object, a presentation with
// its PPT mirror in place, and a container that really is an OfficeArtSpContainer; anything else
// gives null. A non-null result therefore also guarantees that m_pPresentation and its mirror
// exist, which SetShapeText relies on.
OfficeArtSpContainer* PPTInfo::PPTRecords(KelmoObjectBase* object) const
{
    // Only once the deck is read: building the model writes nothing back.
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!graphic || !m_pPresentation || !m_pPresentation->m_pPPTMirror)
        return nullptr;
    return dynamic_cast<OfficeArtSpContainer*>(graphic->m_pGroupOrShapeContainer.get());
}

// The counterpart for PPTX: the object must have an XML tag and no binary container. The container
// test matters while a binary deck is being read. PPTRecords then answers null because the mirror
// is not set, and without the test the edit could slip through to the PPTX protocol.
OfficeProtocolInfo* PPTInfo::PPTXRoute(KelmoObjectBase* object) const
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!graphic || !m_pPresentation || graphic->m_pGroupOrShapeContainer || !graphic->m_pXMLGroupOrShapeTag)
        return nullptr;
    return m_pPresentation->m_pPPTXProtocol.get();
}

void PPTInfo::SetShapeRotation(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // An infinite or NaN angle is dropped and the stored one stays. The return is outside the
        // test, so a dropped value still ends the call on the binary route.
        if (std::isfinite(value))
            OfficeBinaryHelper::SetShapeRotation(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeRotation(object, value);
}

void PPTInfo::SetShapeFlipX(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeFlipX(records, value, this);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFlipX(object, value);
}

void PPTInfo::SetShapeFlipY(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeFlipY(records, value, this);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFlipY(object, value);
}

void PPTInfo::SetShapeAdjustValue(KelmoObjectBase* object, uint32_t value, double other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // Adjust values are written for complex shapes only, since the helper needs the
        // KelmoComplexShape as well as its records. Other objects with records are left unchanged.
        if (auto* complex = DynamicCast<KelmoComplexShape>(object))
            PPTHelper::SetShapeAdjustValue(records, *complex, value, other);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeAdjustValue(object, value, other);
}

void PPTInfo::SetShapeAdjustedPosition(KelmoObjectBase* object, double value, double other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        PPTHelper::SetShapeAdjustedPosition(records, value, other);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeAdjustedPosition(object, value, other);
}

void PPTInfo::SetShapeAdjustedExtent(KelmoObjectBase* object, double value, double other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        PPTHelper::SetShapeAdjustedExtent(records, value, other);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeAdjustedExtent(object, value, other);
}

// On the binary side a group's position goes through the same helper as a single shape's; only the
// PPTX protocol has a separate call for groups. SetGroupAdjustedExtent follows the same pattern.
void PPTInfo::SetGroupAdjustedPosition(KelmoObjectBase* object, double value, double other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        PPTHelper::SetShapeAdjustedPosition(records, value, other);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetGroupAdjustedPosition(object, value, other);
}

void PPTInfo::SetGroupAdjustedExtent(KelmoObjectBase* object, double value, double other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        PPTHelper::SetShapeAdjustedExtent(records, value, other);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetGroupAdjustedExtent(object, value, other);
}

void PPTInfo::SetLineStartArrow(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineStartArrow(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineStartArrow(object, value);
}

void PPTInfo::SetLineEndArrow(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineEndArrow(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineEndArrow(object, value);
}

void PPTInfo::SetLineStartArrowLength(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineStartArrowLength(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineStartArrowLength(object, value);
}

void PPTInfo::SetLineEndArrowLength(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineEndArrowLength(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineEndArrowLength(object, value);
}

void PPTInfo::SetLineStartArrowWidth(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineStartArrowWidth(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineStartArrowWidth(object, value);
}

void PPTInfo::SetLineEndArrowWidth(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetLineEndArrowWidth(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineEndArrowWidth(object, value);
}

void PPTInfo::SetShapeHasLine(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeHasLine(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeHasLine(object, value);
}

void PPTInfo::SetShapeLineColor(KelmoObjectBase* object, uint32_t value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // The binary helper is given RGBA, so the client colour is converted here. The PPTX route
        // receives the client value unconverted.
        OfficeBinaryHelper::SetShapeLineColor(records, ColorTransformHelper::ClientColorToRGBA(value));
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeLineColor(object, value);
}

void PPTInfo::SetShapeLineThickness(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // Only a finite thickness reaches the records; NaN or infinity leaves the stored width
        // alone.
        if (std::isfinite(value))
            OfficeBinaryHelper::SetShapeLineThickness(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeLineThickness(object, value);
}

void PPTInfo::SetShapeLineStyle(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeLineStyle(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeLineStyle(object, value);
}

void PPTInfo::SetShapeLineOpacity(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        if (std::isfinite(value))
            OfficeBinaryHelper::SetShapeLineOpacity(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeLineOpacity(object, value);
}

// Writes the kind together with the values it needs, taken from the object's fill style in the
// model, so the model must already hold the new gradient, pattern or picture when this is called.
// The branches run in order: a picture, a pattern stored as a tile, then the remaining kinds.
void PPTInfo::SetShapeFillType(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // The shared step sets only the booleans of these kinds: without
        // their own values the file would keep the old fill.
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
        // May be null. Gradient and pattern fills then use their fixed default colours, and a
        // picture fill writes nothing.
        KelmoFillStyle* fill = graphic ? graphic->GetFillStyle() : nullptr;
        if (value == KelmoFillStyle::kFillPicture && !DynamicCast<KelmoImage>(object)) {
            // The picture kind is written with its picture only; one still
            // to come brings the kind with it. A picture frame's picture is
            // its own record's, not a fill's.
            if (ImageAttributes1* picture = fill ? fill->GetImage() : nullptr)
                WritePictureFill(*object, *records, *picture);
            return;
        }
        // When the tile is stored the fill is complete and the function ends here. Otherwise
        // control falls through, and WritePatternFill below puts the foreground colour in its
        // place.
        if (value == KelmoFillStyle::kFillPattern && fill && fill->GetPattern()
            && WritePatternTileFill(*object, *records, *fill->GetPattern()))
            return;
        // The kinds without a picture drop the one the fill showed.
        if (value != KelmoFillStyle::kFillPicture)
            ReleaseFillPicture(*records);
        OfficeDocumentHelper::SetShapeFillType(records, value, this);
        if (value == KelmoFillStyle::kFillGradient)
            WriteGradientFill(*records, fill ? fill->GetGradient() : nullptr, fill);
        else if (value == KelmoFillStyle::kFillPattern)
            WritePatternFill(*records, fill ? fill->GetPattern() : nullptr, fill);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFillType(object, value);
}

namespace {

// The fill group of the property ids: kind, colours, opacity, pictures and
// gradients, and the fill booleans last.
bool IsFillProperty(uint16_t id)
{
    // The range spans 64 ids. 0x0186, the fill picture, and 0x0197, the shade colours, fall
    // inside; 0x0140 geometry and the 0x03BF group booleans fall outside and are never touched by
    // a restore.
    return id >= 0x0180 && id <= 0x01BF;
}

// A snapshot of a shape's simple fill entries, handed to callers as a plain Object. It holds
// copies, so it stays valid after the property table it came from has been changed.
class KeptFillEntries final : public Object {
public:
    // fBid is kept beside the value because it marks the value as a picture index; without it a
    // restored picture fill would read as a plain number.
    struct Entry {
        uint16_t id;
        bool fBid;
        uint32_t value;
    };
    std::vector<Entry> entries;
};

} // namespace

// Takes a snapshot for RestoreShapeProperties. Null means that no snapshot could be taken. An
// object with no fill entries is a different case and yields an empty snapshot, which on restoring
// clears the fill properties.
RefPtr<Object> PPTInfo::KeepShapeProperties(KelmoObjectBase* object)
{
    OfficeArtSpContainer* records = PPTRecords(object);
    if (!records) {
        OfficeProtocolInfo* pptx = PPTXRoute(object);
        return pptx ? pptx->KeepShapeProperties(object) : nullptr;
    }
    Ref<KeptFillEntries> kept = adoptRef(new KeptFillEntries());
    if (const OfficeArtFOPT* options = records->GetShapePrimaryOptions()) {
        for (const OfficeArtFOPTE& entry : options->fopt) {
            if (!IsFillProperty(entry.opid.opid))
                continue;
            // A complex entry holds only the length of its data in op, the data itself being
            // stored apart, so copying op would lose it. One such entry, for example a gradient's
            // shade colours, gives up the whole snapshot rather than keep half a fill.
            if (entry.opid.fComplex)
                return nullptr;
            kept->entries.push_back({ entry.opid.opid, entry.opid.fBid, entry.op });
        }
    }
    return kept;
}

// Puts back what KeepShapeProperties took and returns whether it could. The snapshot must come
// from the same route: on the binary side any object other than KeptFillEntries, null included, is
// refused before a property changes.
bool PPTInfo::RestoreShapeProperties(KelmoObjectBase* object, Object* kept)
{
    OfficeArtSpContainer* records = PPTRecords(object);
    if (!records) {
        OfficeProtocolInfo* pptx = PPTXRoute(object);
        return pptx && pptx->RestoreShapeProperties(object, kept);
    }
    auto* fills = dynamic_cast<KeptFillEntries*>(kept);
    OfficeArtFOPT* options = records->GetShapePrimaryOptions();
    // A missing property table is acceptable only for an empty snapshot, where there is nothing to
    // remove or put back. If entries were kept but the table is gone, the restore reports failure.
    if (!fills || (!options && !fills->entries.empty()))
        return false;
    if (!options)
        return true;
    // Every fill entry goes (a complex one too: the kept state had none),
    // then the kept ones come back in their id order.
    std::vector<uint16_t> present;
    // Ids are collected first and deleted in a second loop, because deleting changes the list
    // being walked and would invalidate the iteration.
    for (const OfficeArtFOPTE& entry : options->fopt)
        if (IsFillProperty(entry.opid.opid))
            present.push_back(entry.opid.opid);
    for (uint16_t id : present)
        options->DeleteProperty(id);
    for (const KeptFillEntries::Entry& entry : fills->entries)
        options->AddProperty(entry.id, entry.fBid, false, entry.value);
    return true;
}

// Sets or removes the picture a shape is filled with. A null value on the binary route releases
// the stored picture before switching the kind to none, so the store's reference count follows the
// change.
void PPTInfo::SetShapeFillImage(KelmoObjectBase* object, ImageAttributes1* value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // A picture frame's own picture goes through SetImageData.
        if (DynamicCast<KelmoImage>(object))
            return;
        if (!value) {
            // No picture is no fill.
            ReleaseFillPicture(*records);
            OfficeDocumentHelper::SetShapeFillType(records, KelmoFillStyle::kFillNone, this);
        } else {
            WritePictureFill(*object, *records, *value);
        }
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFillImage(object, value);
}

// Drops the shape's hold on its fill picture and does nothing if there is none. The fill kind is
// left alone, so the caller must write a new kind afterwards; otherwise the records name a picture
// kind with no picture.
void PPTInfo::ReleaseFillPicture(OfficeArtSpContainer& records)
{
    OfficeArtFOPT* options = records.GetShapePrimaryOptions();
    const OfficeArtFOPTE* blip = options ? options->GetProperty(kPropFillBlip) : nullptr;
    if (!blip)
        return;
    // The count is lowered while the property still exists: blip points into the options table and
    // is the only link to the store entry, and deleting the property ends both.
    PPTHelper::LowerBlipReference(PPTHelper::GetDrawingGroup(this), *blip);
    options->DeleteProperty(kPropFillBlip);
}

// Checks that the object is on a slide or notes page of this presentation, then passes the work
// on. Shapes on other pages, such as masters, return false with their records untouched.
// m_pPresentation is not tested for null because the callers here obtained their records from
// PPTRecords, which requires it.
bool PPTInfo::WritePictureFill(KelmoObjectBase& object, OfficeArtSpContainer& records, ImageAttributes1& picture)
{
    // As with pictures: only a slide's or notes page's shapes store one.
    auto* page = DynamicCast<SlideBase>(object.GetRootParent());
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(this);
    if (!page || (!DynamicCast<Slide>(page) && !DynamicCast<NotesSlide>(page)) || page->GetDocument() != m_pPresentation
        || !group)
        return false;
    return WritePictureFillRecords(records, picture);
}

// Works on bare records with no owning object, so the page check of WritePictureFill does not
// apply. A null picture turns the fill off and counts as success; otherwise the result tells
// whether the picture was stored.
bool PPTInfo::SetBackgroundPictureFill(OfficeArtSpContainer& records, ImageAttributes1* picture)
{
    if (picture)
        return WritePictureFillRecords(records, *picture);
    ReleaseFillPicture(records);
    OfficeDocumentHelper::SetShapeFillType(&records, KelmoFillStyle::kFillNone, this);
    return true;
}

// Points the fill at a store entry, shared or new, and moves the reference counts to match. The
// old entry's count falls and the kind changes only after the new picture is in place, so a failed
// store leaves the old entry's count and the fill kind as they were.
bool PPTInfo::WritePictureFillRecords(OfficeArtSpContainer& records, ImageAttributes1& picture)
{
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(this);
    if (!group)
        return false;
    OfficeArtFOPT* options = records.GetOrCreateShapePrimaryOptions();
    // Takes a zero-based index and answers null when the store is missing or too short, so an
    // index read from a file is never used unchecked.
    auto entryAt = [&](uint32_t index) -> OfficeArtFBSE* {
        if (!group->blipStore || index >= group->blipStore->rgfb.size())
            return nullptr;
        return group->blipStore->rgfb[index]->GetFBSE();
    };
    // A picture index held as complex data is no index: it goes.
    if (const OfficeArtFOPTE* bad = options->GetProperty(kPropFillBlip); bad && bad->opid.fComplex)
        options->DeleteProperty(kPropFillBlip);
    const OfficeArtFOPTE* old = options->GetProperty(kPropFillBlip);
    // The property counts from one, with 0 for no picture: an op of 3 means entry 2. The entry is
    // looked up before the property is rewritten, as afterwards the old index is gone.
    OfficeArtFBSE* oldEntry = old && old->op ? entryAt(old->op - 1) : nullptr;
    // A picture the store holds already (read from it, or given to another
    // shape) is shared, one more reference to its entry.
    const int32_t held = IndexOfPicture(&picture);
    OfficeArtFBSE* entry = held >= 0 ? entryAt(static_cast<uint32_t>(held)) : nullptr;
    if (entry) {
        // Setting the same picture again must not change the count, since the shape still holds
        // just one reference.
        if (entry == oldEntry) {
            // Already this shape's: only the kind may have changed.
            OfficeDocumentHelper::SetShapeFillType(&records, KelmoFillStyle::kFillPicture, this);
            return true;
        }
        // Sharing costs one count and no new data. If the picture is found at index 4, the
        // property receives 5 and is flagged as a picture index.
        ++entry->cRef;
        OfficeArtFOPTE* blip = options->GetOrCreateProperty(kPropFillBlip, 0);
        blip->opid.fBid = true;
        blip->op = static_cast<uint32_t>(held) + 1;
    } else {
        // The new entry goes at the end of the store, which the undo below and the index computed
        // after it both depend on. This branch leaves the property's index and the entry's count
        // to the PPTHelper calls.
        entry = PPTHelper::AddBlipToBlipStore(this);
        if (!entry)
            return false;
        if (!PPTHelper::StoreImageData(
                &records, kPropFillBlip, entry, picture.GetData(), picture.m_type, nullptr, this)) {
            // The entry just added is the store's last: it goes again.
            group->blipStore->rgfb.pop_back();
            // The store's header repeats its number of entries in recInstance, so it has to be set
            // again after the pop or it would announce one entry too many.
            group->blipStore->rh.recInstance = static_cast<uint16_t>(group->blipStore->rgfb.size());
            return false;
        }
        // The model's picture is the registry's from now on, so a second
        // shape given it shares the entry.
        const size_t at = group->blipStore->rgfb.size() - 1;
        // The registry vectors may be shorter than the store, since GetPicture grows them only on
        // demand. Slots skipped by this resize stay unmade and can still be decoded later.
        if (m_pPictures.size() <= at) {
            m_pPictures.resize(at + 1);
            m_bPictureMade.resize(at + 1, false);
        }
        m_pPictures[at] = &picture;
        // Setting the flag stops GetPicture from decoding the blip into a second object, which
        // would replace this one and break the match by address.
        m_bPictureMade[at] = true;
    }
    // Reached only once the shape has moved to another entry. The test on cRef keeps a count
    // already at zero from being lowered further.
    if (oldEntry && oldEntry->cRef)
        --oldEntry->cRef;
    OfficeDocumentHelper::SetShapeFillType(&records, KelmoFillStyle::kFillPicture, this);
    return true;
}

void PPTInfo::SetShapeFillColor(KelmoObjectBase* object, uint32_t value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeFillColor(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFillColor(object, value);
}

void PPTInfo::SetShapeFillOpacity(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // An opacity that is not finite is ignored, as with the line's opacity.
        if (std::isfinite(value))
            OfficeBinaryHelper::SetShapeFillOpacity(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeFillOpacity(object, value);
}

// Changes the preset by rewriting the shape type, which the format keeps in the instance field of
// the shape's FSP record. The change needs that record, a preset the lookup knows and a type above
// 0.
void PPTInfo::SetComplexShapeType(KelmoObjectBase* object, const String* value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // A preset the records have no shape type for keeps the one stored.
        int32_t type = 0;
        OfficeArtFSP* fsp = records->GetShapeProp();
        if (fsp && OfficeDocumentHelper::MSOSPTFromPrst(value, &type) && type > 0)
            fsp->SetInstance(static_cast<uint16_t>(type));
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetComplexShapeType(object, value);
}

void PPTInfo::SetShapeGeometryValue(KelmoObjectBase* object, int32_t value, uint16_t other)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // Only the geometry's own box: the id comes from the caller.
        if (other >= kPropGeoLeft && other <= kPropGeoBottom)
            OfficeBinaryHelper::SetShapePropertyValue(records, other, static_cast<uint32_t>(value));
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeGeometryValue(object, value, other);
}

// The cast to unsigned keeps the bits of the value unchanged, as property values are stored as
// 32-bit words.
void PPTInfo::SetShapePath(KelmoObjectBase* object, int32_t value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapePropertyValue(records, kPropShapePath, static_cast<uint32_t>(value));
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapePath(object, value);
}

// A null array removes the stored vertices. That branch uses GetShapePrimaryOptions, not the
// creating variant, so removing from a shape without options does not add an empty table.
void PPTInfo::SetShapeVertices(KelmoObjectBase* object, IMsoArray* value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        if (value)
            records->GetOrCreateShapePrimaryOptions()->SetPropertyWithComplexData(kPropVertices, value->ToBytes());
        else if (OfficeArtFOPT* options = records->GetShapePrimaryOptions())
            options->DeleteProperty(kPropVertices);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeVertices(object, value);
}

void PPTInfo::SetRectangleRoundedCorners(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetRectangleRoundedCorners(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetRectangleRoundedCorners(object, value);
}

void PPTInfo::SetRectangleTextBox(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetRectangleTextBox(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetRectangleTextBox(object, value);
}

void PPTInfo::SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        if (std::isfinite(value))
            OfficeBinaryHelper::SetRectangleCornerRadiusRatio(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetRectangleCornerRadiusRatio(object, value);
}

void PPTInfo::SetTriangleApexRatio(KelmoObjectBase* object, double value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        if (std::isfinite(value))
            OfficeBinaryHelper::SetTriangleApexRatio(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetTriangleApexRatio(object, value);
}

void PPTInfo::SetLineConnectorType(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeDocumentHelper::SetLineConnectorType(records, value, this);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineConnectorType(object, value);
}

// On the binary route the position argument is not used: the value is read from the line itself,
// so the model's connection point must be updated before this call. It is then scaled by
// kAdjustUnits and rounded into the first adjust value. An object that is not a KelmoLine skips
// the records.
void PPTInfo::SetLineConnectionPoint(KelmoObjectBase* object, DorvelPosition* value)
{
    auto* line = DynamicCast<KelmoLine>(object);
    OfficeArtSpContainer* records = line ? PPTRecords(object) : nullptr;
    if (records) {
        OfficeBinaryHelper::SetShapePropertyValue(records, OfficeBinaryHelper::kPropAdjustValue,
            OfficeBinaryHelper::RoundedSigned(line->GetConnectionPoint() * OfficeBinaryHelper::kAdjustUnits));
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetLineConnectionPoint(object, value);
}

void PPTInfo::SetShapeHidden(KelmoObjectBase* object, bool value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        // The use bit is set in both cases, so a shown shape is stated as shown instead of left to
        // a default. Hiding sets 0x00020002 and clears nothing; showing sets 0x00020000 and clears
        // 0x00000002.
        OfficeBinaryHelper::SetShapePropertyFlags(
            records, kPropGroupShapeBooleans, kFUsefHidden | (value ? kFHidden : 0), value ? 0 : kFHidden);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeHidden(object, value);
}

void PPTInfo::SetShapeType(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        PPTHelper::SetShapeType(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeType(object, value);
}

// Forwarded to PPTX only. For an object with binary records PPTXRoute answers null, so the records
// stay as they are; SetBlipColorChangeTo behaves the same way.
void PPTInfo::SetBlipColorChangeFrom(KelmoObjectBase* object, uint32_t value)
{
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetBlipColorChangeFrom(object, value);
}

void PPTInfo::SetBlipColorChangeTo(KelmoObjectBase* object, uint32_t value)
{
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetBlipColorChangeTo(object, value);
}

// Text is not written into the shape's records here but handed to the PPT mirror, so the records
// serve only as the test for the route. The last argument is used by the PPTX route alone.
void PPTInfo::SetShapeText(KelmoObjectBase* object, Object* value, Object* other)
{
    if (PPTRecords(object)) {
        m_pPresentation->m_pPPTMirror->SetShapeText(
            DynamicCast<KelmoGraphicObjectBase>(object), DynamicCast<EmbeddedDocument>(value), this);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetShapeText(object, value, other);
}

void PPTInfo::SetTextAlignment(KelmoObjectBase* object, int value)
{
    if (OfficeArtSpContainer* records = PPTRecords(object)) {
        OfficeBinaryHelper::SetShapeAlignment(records, value);
        return;
    }
    if (OfficeProtocolInfo* pptx = PPTXRoute(object))
        pptx->SetTextAlignment(object, value);
}

} // namespace kelmo

namespace kelmo {

// Passes a picture's bytes on to PPTHelper once the picture's page is accepted; otherwise it
// returns with nothing written. It has no PPTX branch and works on the container and blip entry
// the caller supplies.
void PPTInfo::SetImageData(KelmoObjectBase* picture, Object* shapeContainer, uint16_t property, Object* blipEntry,
    Data* bytes, int32_t imageType, const String* description)
{
    // Only a picture on a slide or notes page of this presentation:
    // masters and layouts keep their pictures in the model.
    auto* page = picture ? DynamicCast<SlideBase>(picture->GetRootParent()) : nullptr;
    // m_pPresentation is tested before the comparison because two null documents would otherwise
    // count as equal and let a picture outside the presentation through.
    if (!page || (!DynamicCast<Slide>(page) && !DynamicCast<NotesSlide>(page)) || !m_pPresentation
        || page->GetDocument() != m_pPresentation)
        return;
    PPTHelper::SetImageData(shapeContainer, property, blipEntry, bytes, imageType, description, this);
}

} // namespace kelmo
