/*
 * Turns the binary OfficeArt records of a drawing into model objects: groups, lines, pictures and
 * preset shapes. TraverseDrawing walks the nested containers with its own stack, MakeShape creates
 * an object for a shape container, and ApplyTables then sends the container's property tables
 * through HandleProperty to the model's setters. The setters reach their object through shared
 * state, the current shape or else the innermost open group, so that state has to be set before a
 * table is applied and reset afterwards. Complex property data lies end to end in one block per
 * table, so a running offset has to pass over the data of unused entries too.
 */
#include "Engine/OfficeDocument/OfficeTraverser.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtLimits.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <string>
#include <utility>

namespace kelmo {

namespace {

constexpr uint16_t kTextLeft = 0x0081, kTextTop = 0x0082, kTextRight = 0x0083, kTextBottom = 0x0084, kWrapText = 0x0085;
// The wrap value that keeps each line whole.
constexpr uint32_t kWrapNone = 2;
// Divides text insets into inches: 91440 becomes 0.1.
constexpr double kEMUPerInch = 914400;
// The four crop ids must stay consecutive in the order top, bottom, left, right, because
// ApplyProperty uses the distance from kCropFromTop as an index into its field list.
constexpr uint16_t kRotation = 0x0004, kAnchorText = 0x0087, kCropFromTop = 0x0100, kCropFromBottom = 0x0101,
                   kCropFromLeft = 0x0102, kCropFromRight = 0x0103, kPib = 0x0104, kPibName = 0x0105;
// The adjust ids form one run from kAdjustValue to kAdjust8Value. The distance from the first is
// the adjust index, 0 to 7, so 0x0149 is index 2.
constexpr uint16_t kGeoLeft = 0x0140, kGeoTop = 0x0141, kGeoRight = 0x0142, kGeoBottom = 0x0143, kShapePath = 0x0144,
                   kVertices = 0x0145, kSegmentInfo = 0x0146, kAdjustValue = 0x0147, kAdjust8Value = 0x014E,
                   kConnectionSites = 0x0155, kGuides = 0x0156, kInscribe = 0x0157, kConnectionSitesDirections = 0x0158;
constexpr uint16_t kLineColor = 0x01C0, kLineOpacity = 0x01C1, kLineWidth = 0x01CB, kLineDashing = 0x01CE,
                   kLineStartArrowhead = 0x01D0, kLineEndArrowhead = 0x01D1, kLineStartArrowWidth = 0x01D2,
                   kLineStartArrowLength = 0x01D3, kLineEndArrowWidth = 0x01D4, kLineEndArrowLength = 0x01D5,
                   kLineEndCapStyle = 0x01D7, kLineBooleans = 0x01FF;
constexpr uint16_t kConnectorStyle = 0x0303, kName = 0x0380, kTableRowProperties = 0x03A0, kMetroBlob = 0x03A9,
                   kDhgt = 0x03AA, kGroupBooleans = 0x03BF;
constexpr uint16_t kFillType = 0x0180, kFillColor = 0x0181, kFillOpacity = 0x0182, kFillBackColor = 0x0183,
                   kFillColorExt = 0x019E, kFillBooleans = 0x01BF;
// Stands in for a colour property the table lacks. It lies below kIgnoredColor, so a missing fill
// colour counts as usable and GetFillColor does not go on to the extended one.
constexpr uint32_t kWhite = 0xFFFFFF;
// A colour reference at or past this is one to ignore.
constexpr uint32_t kIgnoredColor = 0xFF000000;
// Ancestor chains are a handful long; the cap only stops a cycle.
constexpr int kMaxAncestors = 64;

} // namespace

// Makes the group the target of the properties that follow. The current shape has to be cleared
// because DoHandleProperty turns to the group just when there is no shape.
void OfficeTraverser::PushGroupOntoStack(KelmoObjectGroup* group)
{
    m_pGroupStack.emplace_back(group);
    SetCurrentShape(nullptr);
}

// Pairs with PushGroupOntoStack, but tolerates an empty stack. Clearing the shape keeps later
// properties from landing on a member of the group just left.
void OfficeTraverser::PopGroupFromStack()
{
    if (!m_pGroupStack.empty())
        m_pGroupStack.pop_back();
    SetCurrentShape(nullptr);
}

// Finds the innermost open group, starting with this traverser and going up through its parents. A
// parent of another class, or one with an empty stack, is stepped over, so a nested traverser that
// has opened no group of its own adds to the group its ancestor has open. Null when no group is
// open.
KelmoObjectGroup* OfficeTraverser::GetCurrentGroup() const
{
    const OfficeBinaryTraverserBase* at = this;
    for (int n = 0; at && n < kMaxAncestors; ++n, at = at->m_pParentTraverser) {
        if (auto* traverser = dynamic_cast<const OfficeTraverser*>(at); traverser && !traverser->m_pGroupStack.empty())
            return traverser->m_pGroupStack.back().get();
    }
    return nullptr;
}

// Prefers this traverser's own shape and otherwise borrows the one held two levels up. The direct
// parent is not asked, and is merely the link to the traverser above it.
KelmoGraphicObjectBase* OfficeTraverser::GetCurrentShape() const
{
    if (m_pCurrentShape)
        return m_pCurrentShape;
    OfficeBinaryTraverserBase* parent = m_pParentTraverser;
    auto* grandparent = parent ? dynamic_cast<OfficeTraverser*>(parent->m_pParentTraverser) : nullptr;
    // A nested traverser's grandparent never leads back to it; a loop of
    // three would, so it answers only with a shape of its own.
    return grandparent && grandparent != this ? grandparent->m_pCurrentShape : nullptr;
}

// Applies one table's entries in their stored order. The offset starts at 0 for each table, since
// it counts within that table's own complex block, and is passed by reference so that an entry
// finds its data where the previous one ended.
void OfficeTraverser::ApplyProperties(const OfficeArtPropertyBase& table)
{
    uint32_t offset = 0;
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        if (const OfficeArtFOPTE* entry = table.GetPropertyAt(i))
            HandleProperty(*entry, table.GetComplexData(), offset);
    }
}

// The base class gets the entry first. When it answers true, DoHandleProperty is not run at all,
// and neither is its step of the offset, so a handler that takes a complex entry has to move the
// offset itself.
bool OfficeTraverser::HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset)
{
    return OfficeBinaryTraverserBase::HandleProperty(entry, block, offset) || DoHandleProperty(entry, block, offset);
}

namespace {

// The bytes of a complex entry at offset, cut at the block's end.
std::span<const uint8_t> ComplexBytes(const Data* block, uint32_t offset, uint32_t length)
{
    // An offset at or past the end gives an empty span, and a length that runs over is cut: in a
    // block of 100 bytes, offset 90 and length 20 give 10 bytes. Callers pass UINT32_MAX as the
    // length to get the whole rest of the block.
    if (!block || offset >= block->Length())
        return {};
    return { block->Bytes() + offset, std::min<size_t>(length, block->Length() - offset) };
}

// UTF-16LE text without its terminator; below 2 bytes an empty name.
Ref<String> NameFromBytes(std::span<const uint8_t> bytes)
{
    std::u16string text;
    // The last unit is taken as the terminator without being looked at, so 8 bytes give at most 3
    // characters. A zero unit before that ends the name early, and an odd last byte is left out.
    size_t units = bytes.size() < 2 ? 0 : bytes.size() / 2 - 1;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (!unit)
            break;
        text.push_back(unit);
    }
    return String::Create(std::move(text));
}

// Straight 0, curved 1, bent 2.
int ConnectorFamily(int type)
{
    // The numbers match those of ConnectorTypeOfShapeType: 4 to 7 are the curved kinds and 8 to 11
    // the bent ones. What remains, 0 and 3 among them, counts as straight.
    if (type == 1 || (type >= 4 && type <= 7))
        return 1;
    if (type == 2 || (type >= 8 && type <= 11))
        return 2;
    return 0;
}

} // namespace

// The dash and cap values go back to their defaults together with the change of shape. They arrive
// as separate properties and are combined into one style, so without the reset a shape that gives
// just a dash would inherit the cap of the shape before it.
void OfficeTraverser::SetCurrentShape(KelmoGraphicObjectBase* shape)
{
    m_pCurrentShape = shape;
    m_currentLineDashing = kDefaultLineDashing;
    m_currentLineCap = kDefaultLineCap;
}

// Folds the baseline variants of the anchor onto the plain ones: 7 becomes 2 (bottom), 8 becomes 3
// (top centred) and 9 becomes 5 (bottom centred). The top baseline, 6, gives 0, as does a value
// outside the known range.
int OfficeTraverser::TextAlignmentFromAnchor(uint32_t anchor)
{
    switch (anchor) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return static_cast<int>(anchor);
    case 7:
        return 2;
    case 8:
        return 3;
    case 9:
        return 5;
    default:
        return 0;
    }
}

// Picks the target, applies the entry and makes sure the offset is moved past its data. The step
// is made even when there is no target or the property is not used, because the data of later
// entries would otherwise be read from the wrong place.
bool OfficeTraverser::DoHandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset)
{
    KelmoGraphicObjectBase* shape = GetCurrentShape();
    // A current shape wins over the open group, so a group receives properties just while no shape
    // is current.
    Object* target = shape ? static_cast<Object*>(shape) : static_cast<Object*>(GetCurrentGroup());
    const uint16_t id = entry.opid.opid;
    const bool complex = entry.opid.fComplex;
    const uint32_t start = offset;
    // These move the offset by their value whether or not the entry says
    // it is complex.
    const bool alwaysComplex = id == kPibName || id == kMetroBlob || id == kTableRowProperties;
    bool stepped = false;
    auto advance = [&](uint32_t by) {
        // The new offset is counted from start, not from the present offset, so a second call
        // would replace the first step and not add to it. A sum past 32 bits stops at UINT32_MAX,
        // where ComplexBytes finds nothing; wrapping round would lead back into data already read.
        offset = by > UINT32_MAX - start ? UINT32_MAX : start + by;
        stepped = true;
    };
    bool used = ApplyProperty(target, entry, block, start, advance);
    // The usual step is the entry's value: a complex entry of 40 at offset 100 leaves the offset
    // at 140. Branches that read an array and learn its real size have already stepped and are
    // left alone.
    if (!stepped && (complex || alwaysComplex))
        advance(entry.op);
    return used;
}

// Applies one entry to the target. The answer does not tell whether the model changed: insets,
// crops, geometry edges and adjust values are set and still answer false, while a picture name
// answers true and sets nothing. Branches call advance just when the data's length differs, or may
// differ, from the entry's value.
bool OfficeTraverser::ApplyProperty(Object* target, const OfficeArtFOPTE& entry, const Data* block, uint32_t start,
    const std::function<void(uint32_t)>& advance)
{
    const uint16_t id = entry.opid.opid;
    const bool complex = entry.opid.fComplex;
    KelmoGraphicObjectBase* shape = GetCurrentShape();
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target);
    auto* complexShape = DynamicCast<KelmoComplexShape>(shape);
    if (!target)
        return false;
    switch (id) {
    // The cast is to the general object type, so groups rotate as well as shapes. The setter gets
    // radians: 0x005A0000 is 90 degrees, or about 1.5708. Reading the value as signed keeps a
    // negative angle negative.
    case kRotation:
        // 16.16 degrees.
        if (auto* object = DynamicCast<KelmoObjectBase>(target))
            object->SetRotation_(static_cast<int32_t>(entry.op) / 65536.0 / 360.0 * 6.28318530717958);
        return true;
    case kTextLeft:
    case kTextTop:
    case kTextRight:
    case kTextBottom:
        // Insets in EMU; a negative one counts as none.
        if (graphic) {
            const double inches = std::max(0.0, static_cast<int32_t>(entry.op) / kEMUPerInch);
            KelmoTextBoxInfo* info = graphic->GetTextBoxInfo();
            if (id == kTextLeft)
                info->SetInternalMarginLeft_(inches);
            else if (id == kTextTop)
                info->SetInternalMarginTop_(inches);
            else if (id == kTextRight)
                info->SetInternalMarginRight_(inches);
            else
                info->SetInternalMarginBottom_(inches);
        }
        return false;
    case kWrapText:
        if (graphic)
            graphic->GetTextBoxInfo()->SetWrapTextInShape_(entry.op != kWrapNone);
        return false;
    case kAnchorText:
        if (graphic)
            graphic->GetEmbeddedText(true)->SetTextAlignment_(TextAlignmentFromAnchor(entry.op));
        return false;
    case kCropFromTop:
    case kCropFromBottom:
    case kCropFromLeft:
    case kCropFromRight:
        if (auto* image = DynamicCast<KelmoImage>(shape)) {
            double value = static_cast<int32_t>(entry.op) / 65536.0;
            // In the order of the crop ids, so kCropFromLeft, two past the first, picks the third
            // field. The value is a fraction of the picture: 0x4000 is 0.25. It is signed and not
            // clamped, so a negative crop is stored as it is.
            double* fields[] = { &image->m_cropTopPercentage, &image->m_cropBottomPercentage,
                &image->m_cropLeftPercentage, &image->m_cropRightPercentage };
            *fields[id - kCropFromTop] = value;
        }
        return false;
    case kPib:
        // The property has two forms. A complex entry carries the picture itself in the table's
        // block, and its value is the length in bytes. Otherwise the value is a number into the
        // picture registry, counted from 1, with 0 for no picture: 3 asks GetPicture for index 2.
        // Just the second form is registered as a reference, since the first has no number that
        // could change.
        if (complex) {
            // A BLIP held in the table: read by the class of its own type.
            if (RefPtr<OfficeArtBlip> blip = ReadEmbeddedBlip(ComplexBytes(block, start, entry.op))) {
                if (RefPtr<ImageAttributes1> picture = OfficeBinaryReaderWriter::ImageAttributesFromOABlip(*blip)) {
                    m_pictures.push_back(picture);
                    SetCurrentItemImage(target, picture.get());
                }
            }
        } else if (entry.op) {
            if (ImageAttributes1* picture = GetPicture(entry.op - 1)) {
                SetCurrentItemImage(target, picture);
                // Kept so a picture deleted before this one renumbers it.
                if (OfficeArtImagesAndReferences* registry = m_pInfo ? m_pInfo->GetImagesAndReferences() : nullptr)
                    registry->RegisterReference(const_cast<OfficeArtFOPTE*>(&entry));
            }
        }
        return true;
    // Nothing is kept of the name; DoHandleProperty still steps over its bytes, whether or not the
    // entry is marked complex.
    case kPibName:
        return true;
    case kGeoLeft:
    case kGeoTop:
    case kGeoRight:
    case kGeoBottom:
        if (complexShape)
            complexShape->SetGeometryValue_(static_cast<int32_t>(entry.op), id);
        return false;
    case kShapePath:
        if (complexShape)
            complexShape->SetShapePath_(static_cast<int32_t>(entry.op));
        return false;
    case kConnectionSites:
    case kInscribe:
    case kConnectionSitesDirections:
        // Arrays not kept, whose value may leave out the array's own
        // six-byte header: stepped over whole so the next entry's data
        // starts where it lies.
        if (complex) {
            // The step is overridden in one case: the array as read is exactly six bytes longer
            // than the value says. With a value of 40 and an array of 46 bytes the offset moves by
            // 46. In other cases the usual step by the value stands. The sum is made in 64 bits so
            // that a huge value cannot wrap into a match.
            size_t at = 0;
            if (IMsoArray::ReadFromByteArray(ComplexBytes(block, start, UINT32_MAX), &at)
                && at == uint64_t { entry.op } + IMsoArray::kHeaderLength)
                advance(static_cast<uint32_t>(at));
        }
        return true;
    case kVertices:
    case kSegmentInfo:
    case kGuides: {
        if (!complex)
            return true;
        size_t at = 0;
        RefPtr<IMsoArray> array
            = complexShape ? IMsoArray::ReadFromByteArray(ComplexBytes(block, start, UINT32_MAX), &at) : nullptr;
        // With no array read there is no size to go by, and the step is left to DoHandleProperty
        // and the entry's value.
        if (!array)
            return true;
        // The array's own size leads to the next entry's data, whatever
        // the entry's value says.
        advance(static_cast<uint32_t>(at));
        if (id == kVertices)
            complexShape->SetVertices_(array.get());
        else if (id == kGuides)
            complexShape->SetGuides_(array.get());
        else
            complexShape->SetSegmentInfo_(array.get());
        return true;
    }
    // The first adjust value goes out twice: raw, for the shape's formulas, and as a fraction of
    // 21600, for the object's own notion of it. A value of 10800 is 0.5, which puts a connector's
    // turn or a triangle's apex in the middle.
    case kAdjustValue: {
        if (complexShape)
            complexShape->SetFormulaAdjustValue_(0, static_cast<int32_t>(entry.op));
        double value = static_cast<int32_t>(entry.op) / 21600.0;
        if (auto* line = DynamicCast<KelmoLine>(target))
            line->SetConnectionPoint_(value);
        else if (auto* triangle = DynamicCast<DorvelTriangle>(target))
            triangle->SetApexRatio_(value);
        else if (auto* rectangle = DynamicCast<DorvelRectangle>(target))
            rectangle->SetCornerRadiusRatio_(true, value);
        SetAdjustor(shape, 0, value);
        return false;
    }
    default:
        break;
    }
    if (id > kAdjustValue && id <= kAdjust8Value) {
        if (complexShape)
            complexShape->SetFormulaAdjustValue_(id - kAdjustValue, static_cast<int32_t>(entry.op));
        SetAdjustor(shape, id - kAdjustValue, static_cast<int32_t>(entry.op) / 21600.0);
        return false;
    }
    // The ranges name the ids this class recognises, and their gaps are deliberate parts of the
    // answer. The fill flag does nothing beyond that: the fill colour is not set entry by entry
    // but worked out from the whole table in SetupShapeFillColor, as it depends on several
    // properties at once.
    bool fill = (id >= 0x0180 && id <= 0x019C) || (id >= 0x019E && id <= 0x01A7) || id == kFillBooleans;
    bool line = (id >= 0x01C0 && id <= 0x01D7) || (id >= 0x01D9 && id <= 0x01E2) || id == kLineBooleans;
    bool shapeRange = id == 0x0301 || (id >= 0x0303 && id <= 0x0307) || (id >= 0x0309 && id <= 0x030C) || id == 0x033F;
    bool group = (id >= 0x0380 && id <= 0x0388) || id == 0x038A || (id >= 0x038D && id <= 0x0398)
        || (id >= 0x039A && id <= 0x03A0) || id == 0x03A5 || id == kMetroBlob || id == kDhgt || id == kGroupBooleans;
    bool passedOver = (id >= 0x0151 && id <= 0x0158) || id == 0x017F;
    // In 16.16 form, so 32768 is 0.5. A value above 65536 is held at 1.
    if (id == kFillOpacity && graphic) {
        graphic->GetOrCreateFillStyle()->SetOpacity_(std::clamp(entry.op / 65536.0, 0.0, 1.0));
    } else if (line) {
        HandleLineProperty(target, entry);
    } else if (id == kConnectorStyle) {
        // The style names a family; a connector already of that family keeps
        // its own kind (a bentConnector2 stays one).
        if (auto* connector = DynamicCast<KelmoLine>(target)) {
            int type = OfficeDocumentHelper::ConnectorTypeFromMSOCXSTYLE(static_cast<int32_t>(entry.op));
            if (ConnectorFamily(connector->GetConnectorType()) != ConnectorFamily(type))
                connector->SetConnectorType_(type);
        }
    } else if (group) {
        HandleGroupShapeProperty(target, entry, ComplexBytes(block, start, entry.op));
    }
    return fill || line || shapeRange || group || passedOver;
}

// Reads a picture record stored inside a property. Null is the answer for an unknown type, data
// that is too short and a read that fails or throws; the caller then leaves the object without the
// picture and goes on with the next entry.
RefPtr<OfficeArtBlip> OfficeTraverser::ReadEmbeddedBlip(std::span<const uint8_t> bytes)
{
    // Eight bytes are the length of an OfficeArt record header. The type sits in its bytes 2 and
    // 3, low byte first, so 1E F0 is 0xF01E. The stream starts at the header, which Read therefore
    // sees again.
    if (bytes.size() < 8)
        return nullptr;
    uint16_t recType = static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
    RefPtr<OfficeArtBlip> blip = OfficeArtBlip::CreateForType(recType);
    if (!blip)
        return nullptr;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    try {
        return blip->Read(stream.get()) ? blip : nullptr;
    } catch (const EngineException&) {
        return nullptr;
    }
}

bool OfficeTraverser::HandleLineProperty(Object* target, const OfficeArtFOPTE& entry)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target);
    auto* line = DynamicCast<KelmoLine>(target);
    const uint32_t value = entry.op;
    switch (entry.opid.opid) {
    case kLineColor:
        if (graphic)
            graphic->GetLineStyle()->SetColor_(GetColorFromOfficeArtCOLORREF(value));
        break;
    case kLineOpacity:
        if (graphic)
            graphic->GetLineStyle()->SetOpacity_(std::clamp(value / 65536.0, 0.0, 1.0));
        break;
    // 12700 EMU make a point: 9525 gives 0.75.
    case kLineWidth:
        if (graphic)
            graphic->GetLineStyle()->SetThickness_(static_cast<int32_t>(value) / 12700.0);
        break;
    case kLineDashing:
    case kLineEndCapStyle:
        // Dash and cap make up one line style in the model but come as two properties, in either
        // order. Whichever arrives is remembered and the style is worked out again from both, so
        // the second refines what the first set.
        if (graphic) {
            (entry.opid.opid == kLineDashing ? m_currentLineDashing : m_currentLineCap) = static_cast<int32_t>(value);
            graphic->GetLineStyle()->SetStyle_(
                OfficeBinaryHelper::MSOLineStylesToLineStyle(m_currentLineDashing, m_currentLineCap));
        }
        break;
    // Arrowheads, with their widths and lengths, are set on a KelmoLine alone; on another kind of
    // object these entries change nothing.
    case kLineStartArrowhead:
        if (line)
            line->SetStartArrowheadStyle_(OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(static_cast<int>(value)));
        break;
    case kLineEndArrowhead:
        if (line)
            line->SetEndArrowheadStyle_(OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(static_cast<int>(value)));
        break;
    case kLineStartArrowWidth:
        if (line)
            line->SetStartArrowWidth_(OfficeBinaryHelper::LineEndWidthToWidth(static_cast<int>(value)));
        break;
    case kLineEndArrowWidth:
        if (line)
            line->SetEndArrowWidth_(OfficeBinaryHelper::LineEndWidthToWidth(static_cast<int>(value)));
        break;
    case kLineStartArrowLength:
        if (line)
            line->SetStartArrowLength_(OfficeBinaryHelper::LineEndLengthToLength(static_cast<int>(value)));
        break;
    case kLineEndArrowLength:
        if (line)
            line->SetEndArrowLength_(OfficeBinaryHelper::LineEndLengthToLength(static_cast<int>(value)));
        break;
    // 0x00080008 turns the line on and 0x00080000 turns it off. 0x8 without the use bit leaves the
    // line as it was, which for an object from MakeShape is on.
    case kLineBooleans:
        // fLine only counts when its use bit is set.
        if (graphic && (value & 0x00080000))
            graphic->GetLineStyle()->SetHasLine_((value & 0x8) != 0);
        break;
    default:
        break;
    }
    return true;
}

bool OfficeTraverser::HandleGroupShapeProperty(
    Object* target, const OfficeArtFOPTE& entry, std::span<const uint8_t> complex)
{
    switch (entry.opid.opid) {
    case kName:
        // The name is read just from a complex entry, because otherwise the value is not the
        // length of any text.
        if (auto* shape = DynamicCast<KelmoComplexShape>(target); shape && entry.opid.fComplex)
            shape->SetName(NameFromBytes(complex).get());
        break;
    case kMetroBlob:
        if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target))
            HandleMetroBlob(*graphic, complex);
        break;
    case kDhgt:
        if (auto* object = DynamicCast<KelmoObjectBase>(target))
            object->SetZOrder_(entry.op);
        break;
    case kGroupBooleans:
        // Behind the text only when said so: fBehindDocument counts when its
        // use bit is set, and defaults to in front.
        if (auto* object = DynamicCast<KelmoObjectBase>(target))
            object->SetBelowText_((entry.op & 0x00200020) == 0x00200020);
        break;
    default:
        break;
    }
    return true;
}

// Decides from the boolean property whether the shape is filled. No table means not filled, and a
// table without the property leaves the matter to FilledByDefault.
bool OfficeTraverser::IsFilled(const OfficeArtFOPT* table) const
{
    const OfficeArtFOPTE* booleans = table ? table->GetProperty(kFillBooleans) : nullptr;
    if (!booleans && !(table && FilledByDefault()))
        return false;
    // fUsefFilled and fFilled; without the first, the older pair of bits,
    // or the format's default.
    uint32_t b = booleans ? booleans->op : 0;
    // 0x00100010 is filled and 0x00100000 is not, even where the format fills by default.
    // 0x00020002 is filled through the older pair, but 0x00020000 does not say no: it falls back
    // to the default.
    return b & 0x00100000 ? (b & 0x10) != 0 : ((b & 0x00020000) && (b & 0x2)) || FilledByDefault();
}

// Reduces the fill to one colour. False means there is none to give, and color is then left
// untouched; a null color just asks the question. IsFilled has to come first, as it refuses a null
// table and the lookups below rely on having one.
bool OfficeTraverser::GetFillColor(const OfficeArtFOPT* table, uint32_t* color) const
{
    if (!IsFilled(table))
        return false;
    auto value = [&](uint16_t id) {
        const OfficeArtFOPTE* found = table->GetProperty(id);
        return found ? found->op : kWhite;
    };
    const OfficeArtFOPTE* typeEntry = table->GetProperty(kFillType);
    uint32_t type = typeEntry ? typeEntry->op : 0;
    uint32_t main = value(kFillColor), extended = value(kFillColorExt), back = value(kFillBackColor);
    // The main colour is used unless its reference is one to ignore, then the extended one, and
    // failing both a fixed colour.
    uint32_t front = main < kIgnoredColor ? GetColorFromOfficeArtCOLORREF(main)
        : extended < kIgnoredColor        ? GetColorFromOfficeArtCOLORREF(extended)
                                          : 0xFFFFFF00;
    uint32_t result = 0;
    // Solid, pattern and shaded fills are shown in their front colour, type 9 in the background
    // colour. Texture and picture fills, 2 and 3, have no single colour and end in the default
    // branch.
    switch (type) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        result = front;
        break;
    case 9:
        result = back < kIgnoredColor ? GetColorFromOfficeArtCOLORREF(back) : 0xFFFFFF00;
        break;
    default:
        return false;
    }
    if (color)
        *color = result;
    return true;
}

// Looks at m_pCurrentShape and not GetCurrentShape, so a group's table sets no fill, and neither
// does it repaint a shape borrowed from two levels up.
void OfficeTraverser::SetupShapeFillColor(const OfficeArtFOPT* table)
{
    uint32_t color = 0xFFFFFF00;
    if (m_pCurrentShape && GetFillColor(table, &color)) {
        m_pCurrentShape->SetFillType_(KelmoFillStyle::kFillSolid);
        m_pCurrentShape->SetFillColor_(color);
    }
}

// Gives the same colour for any reference; the fill colours and the line colour both pass through
// here.
uint32_t OfficeTraverser::GetColorFromOfficeArtCOLORREF(uint32_t) const
{
    return 0xFFFFFF00;
}

// A picture object takes the image as its own content, while another graphic object shows it as
// its fill. False, with nothing changed, for a group or a missing picture.
bool OfficeTraverser::SetCurrentItemImage(Object* target, ImageAttributes1* picture)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(target);
    if (!graphic || !picture)
        return false;
    if (auto* image = DynamicCast<KelmoImage>(graphic))
        image->SetImage(picture);
    else
        graphic->GetOrCreateFillStyle()->SetImage_(picture);
    return true;
}

// Takes a zero-based registry index and answers a borrowed pointer, held by the cache. The
// registry is asked first, so an index it does not know returns before the cache is made larger.
// Shapes that show the same picture share one converted object; a conversion that gave nothing is
// tried again on the next call.
ImageAttributes1* OfficeTraverser::GetPicture(uint32_t index) const
{
    OfficeArtImagesAndReferences* registry = m_pInfo ? m_pInfo->GetImagesAndReferences() : nullptr;
    OfficeArtBlip* blip = registry ? registry->GetImage(index) : nullptr;
    if (!blip)
        return nullptr;
    if (m_pictureOfIndex.size() <= index)
        m_pictureOfIndex.resize(index + 1);
    if (!m_pictureOfIndex[index])
        m_pictureOfIndex[index] = OfficeBinaryReaderWriter::ImageAttributesFromOABlip(*blip);
    return m_pictureOfIndex[index].get();
}

// Does nothing here. It is called with an adjust index from 0 to 7 and the value as a fraction of
// 21600; the shape can be null, when the properties being read are a group's.
void OfficeTraverser::SetAdjustor(KelmoGraphicObjectBase*, uint32_t, double) { }

// Takes the text of a shape from the zipped XML kept beside its binary properties. Pictures are
// passed over. A failure at any step returns quietly and leaves the shape as its other properties
// made it.
void OfficeTraverser::HandleMetroBlob(KelmoGraphicObjectBase& target, std::span<const uint8_t> blob)
{
    if (DynamicCast<KelmoImage>(&target) || blob.empty())
        return;
    RefPtr<ZipFile> archive = ZipHelper::ReadZipFileFromData(blob.data(), static_cast<uint32_t>(blob.size()));
    if (!archive)
        return;
    ZippedFile* entry = archive->FindZippedFile(String::CreateFromLatin1("drs/shapexml.xml").get());
    // A shape's XML is small; a blob that claims more, or inflates far past
    // its own size, is refused before anything is inflated.
    if (!entry || entry->GetUncompressedSize() > kMaxShapeXML
        || entry->GetUncompressedSize() > static_cast<uint64_t>(blob.size()) * kMaxShapeXMLRatio)
        return;
    RefPtr<Data> bytes = ZipHelper::Decompress(entry);
    // The inflated length must match the size the archive declared, so a cut or overlong entry is
    // not parsed.
    if (!bytes || bytes->Length() != entry->GetUncompressedSize())
        return;
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(bytes->Bytes(), bytes->Length(), *options);
    if (!document)
        return;
    if (RefPtr<String> text = StringFromShapeXML(*document); text && text->Length())
        AddText(target, *text);
}

// Collects text from the first p:txBody directly under the root, taking the first a:t of each run
// in document order. Null means no a:t was found; runs that are present but empty give an empty
// string instead.
RefPtr<String> OfficeTraverser::StringFromShapeXML(const XMLDocument& document)
{
    XMLTag* root = document.GetRootTag();
    auto named = [](const XMLTag* tag, const char* name) {
        return tag && tag->MatchName(String::CreateFromLatin1(name).get());
    };
    XMLTag* body = nullptr;
    for (uint32_t i = 0; root && i < root->GetSubTagCount() && !body; ++i) {
        if (named(root->GetSubTag(i), "p:txBody"))
            body = root->GetSubTag(i);
    }
    std::u16string text;
    bool any = false;
    for (uint32_t p = 0; body && p < body->GetSubTagCount(); ++p) {
        XMLTag* paragraph = body->GetSubTag(p);
        if (!named(paragraph, "a:p"))
            continue;
        for (uint32_t r = 0; r < paragraph->GetSubTagCount(); ++r) {
            XMLTag* run = paragraph->GetSubTag(r);
            if (!named(run, "a:r"))
                continue;
            for (uint32_t t = 0; t < run->GetSubTagCount(); ++t) {
                if (!named(run->GetSubTag(t), "a:t"))
                    continue;
                text += run->GetSubTag(t)->GetCText(true)->View();
                any = true;
                break;
            }
        }
    }
    if (!any)
        return nullptr;
    return RefPtr<String>(String::Create(std::move(text)));
}

// Does nothing here; HandleMetroBlob calls it with text that is never empty.
void OfficeTraverser::AddText(KelmoGraphicObjectBase&, const String&) { }

// Maps the adjust index of the binary format to the adjustor id of the preset shape. This is more
// than a lookup: for index 0 it may renumber one of the shape's adjustors from 0 to 1, so that the
// id it answers exists on the shape. A shape without a preset or adjustors gets its index back
// unchanged.
uint32_t OfficeTraverser::GetCorrectedAdjustorIdRead(KelmoComplexShape& shape, uint32_t index)
{
    if (!shape.GetPresetShapeType() || shape.GetAdjustorCount() == 0)
        return index;
    // Past the first, ids simply count from 1: index 3 is id 4.
    if (index != 0)
        return index + 1;
    MutableArray* adjustors = shape.GetAdjustors();
    auto adjustorAt = [adjustors](size_t i) { return DynamicCast<KelmoAdjustor>(adjustors->Elements()[i].get()); };
    if (adjustors->Count() == 1) {
        // A lone adjustor normally has id 0. For these presets the single one is numbered 1, and
        // an adjustor still holding 0 is brought into line.
        static constexpr std::u16string_view kNumberedFromOne[]
            = { u"curvedConnector3", u"frame", u"mathMinus", u"mathMultiply", u"mathPlus" };
        std::u16string_view preset = shape.GetPresetShapeType()->View();
        if (std::find(std::begin(kNumberedFromOne), std::end(kNumberedFromOne), preset) == std::end(kNumberedFromOne))
            return 0;
        if (KelmoAdjustor* first = adjustorAt(0); first && first->m_uiAdjId == 0)
            first->m_uiAdjId = 1;
        return 1;
    }
    // Ids 11 and 12 are left out of the count. With ids 0 and 11 one plain adjustor remains and
    // index 0 stays id 0; with 0, 2 and 3 there are three, so the one holding 0 becomes 1 and that
    // is the answer.
    size_t plain = 0;
    for (size_t i = 0; i < adjustors->Count(); ++i) {
        if (KelmoAdjustor* adjustor = adjustorAt(i); adjustor && adjustor->m_uiAdjId != 11 && adjustor->m_uiAdjId != 12)
            ++plain;
    }
    if (plain <= 1)
        return 0;
    for (size_t i = 0; i < adjustors->Count(); ++i) {
        if (KelmoAdjustor* adjustor = adjustorAt(i); adjustor && adjustor->m_uiAdjId == 0) {
            adjustor->m_uiAdjId = 1;
            break;
        }
    }
    return 1;
}

// Scales a value to the units of the preset's guides, by the first handle that moves the adjustor
// with this id. Without a preset, adjustors or such a handle the answer is 0, so found is what
// tells that case from a real 0.
double OfficeTraverser::GetCorrectedAdjustorValueRead(KelmoComplexShape& shape, uint32_t id, double value, bool* found)
{
    if (found)
        *found = false;
    const String* preset = shape.GetPresetShapeType();
    if (!preset || shape.GetAdjustorCount() == 0)
        return 0;
    const auto* handles = PresetShapeDefinitionsHelper::GetOriginalPresetShapeAdjustorHandles(preset);
    if (!handles)
        return 0;
    auto drives = [id](const String* name) { return name && PresetShapeDefinitionsHelper::GetAdjustorId(name) == id; };
    for (const RefPtr<AdjustorHandleBase>& handle : *handles) {
        if (!handle || !(drives(handle->GetGuideAdjustor1Name()) || drives(handle->GetGuideAdjustor2Name())))
            continue;
        if (found)
            *found = true;
        // A polar handle works in angles of 60000 to the degree, so 45 becomes 2700000. Other
        // handles work in 100000ths, so 0.5 becomes 50000.
        return value * (handle->IsPolar() ? 60000 : 100000);
    }
    return 0;
}

// Gives the model's connector type for a binary shape type, or -1 for one that is not a connector,
// which sends MakeShape on to the presets. The runs keep their order: 33 to 36 become 8 to 11, and
// 37 to 40 become 4 to 7, so 34 is 9.
int OfficeTraverser::ConnectorTypeOfShapeType(int32_t spt)
{
    constexpr int32_t kLineShape = 20, kStraightConnector1 = 32;
    if (spt == kLineShape)
        return 0;
    if (spt == kStraightConnector1)
        return 3;
    if (spt >= 33 && spt <= 36)
        return 8 + (spt - 33);
    if (spt >= 37 && spt <= 40)
        return 4 + (spt - 37);
    return -1;
}

// Sends a container's tables to the current shape or group, which the caller has to set up
// beforehand. The solid fill goes first, so a picture or opacity among the entries is applied on
// top of it. A property repeated in a later table is applied again and so has the last word.
void OfficeTraverser::ApplyTables(const OfficeArtSpContainer& shape)
{
    SetupShapeFillColor(shape.GetShapePrimaryOptions());
    if (const OfficeArtFOPT* primary = shape.GetShapePrimaryOptions())
        ApplyProperties(*primary);
    if (shape.shapeSecondaryOptions1)
        ApplyProperties(*shape.shapeSecondaryOptions1);
    if (shape.shapeTertiaryOptions1)
        ApplyProperties(*shape.shapeTertiaryOptions1);
}

// Creates the object in the current group and fills it from its records, except for its place: it
// starts with an empty box, and the caller positions it. Null without an open group or when the
// group makes no graphic object.
KelmoGraphicObjectBase* OfficeTraverser::MakeShape(const OfficeArtSpContainer& shape)
{
    KelmoObjectGroup* group = GetCurrentGroup();
    if (!group)
        return nullptr;
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    // A container without its FSP is a rectangle.
    int32_t spt = fsp ? fsp->GetInstance() : 1;
    KelmoObjectBase* made = nullptr;
    if (spt == kPictureFrameShapeType) {
        made = group->NewImage(0, 0, 0, 0);
    } else if (int connector = ConnectorTypeOfShapeType(spt); connector >= 0) {
        made = group->NewLine(connector, 0, 0, 0, 0);
        // A bent connector of three segments turns at its middle.
        if (auto* line = DynamicCast<KelmoLine>(made); line && spt == kBentConnector3ShapeType)
            line->SetConnectionPoint_(0.5);
    } else {
        // A shape type with no preset name becomes a plain rectangle, so the object is still there
        // with its text and colours.
        const char* preset = OfficeDocumentHelper::PrstFromMSOSPT(spt);
        Ref<String> name = String::CreateFromLatin1(preset ? preset : "rect");
        made = group->NewRectangle(name.get(), 0, 0, 0, 0);
    }
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(made);
    if (!graphic)
        return nullptr;
    // Links the object to the record it was read from, through which its binary records can be
    // found again.
    graphic->m_pGroupOrShapeContainer = const_cast<OfficeArtSpContainer*>(&shape);
    SetCurrentShape(graphic);
    if (fsp) {
        graphic->SetFlipX_(fsp->fFlipH);
        graphic->SetFlipY_(fsp->fFlipV);
    }
    // A shape's line is drawn, black and three quarters of a point wide,
    // until its properties say otherwise.
    KelmoLineStyle* line = graphic->GetLineStyle();
    line->SetHasLine_(true);
    line->SetColor_(0x000000FF);
    line->SetThickness_(0.75);
    ApplyTables(shape);
    // Without this the finished shape would stay current and take properties meant for a group.
    SetCurrentShape(nullptr);
    return graphic;
}

namespace {

// A group's child space and its members' child anchors share the group's
// own units; read as 576 to the inch (the units the DOC writer keeps when a
// member moves), which scales nothing: the group maps that space onto its box.
constexpr double kChildUnitsPerInch = 576;

// Places a member of a group in its group's child space by its child anchor.
void PlaceByChildAnchor(KelmoObjectBase& object, const OfficeArtSpContainer& shape)
{
    // A shape with a client anchor is left where it is, since its place is not given in the
    // group's units.
    const OfficeArtChildAnchor* anchor = shape.clientAnchor ? nullptr : shape.childAnchor.get();
    if (!anchor)
        return;
    object.SetPosition_(anchor->xLeft_ / kChildUnitsPerInch, anchor->yTop_ / kChildUnitsPerInch);
    // The end is never before the start: with left 1152 and right 576 both come out at 2, a width
    // of zero and not a negative one.
    object.SetEnd_(std::max(anchor->xLeft_, anchor->xRight_) / kChildUnitsPerInch,
        std::max(anchor->yTop_, anchor->yBottom_) / kChildUnitsPerInch);
}

} // namespace

// Builds the objects of a whole drawing under top. When made is given it receives pairs of a shape
// record and its object, a group standing before its members, so the caller can go on to place or
// complete them. A drawing without a group shape leaves everything as it was.
void OfficeTraverser::TraverseDrawing(const OfficeArtDgContainer& drawing, KelmoObjectGroup& top, Made* made)
{
    if (!drawing.groupShape)
        return;
    struct Pending {
        const OfficeArtSpgrContainer* group;
        size_t next;
    };
    // The top group's own shape (its first block) carries no object.
    std::vector<Pending> work { { drawing.groupShape.get(), 1 } };
    // The work list and the group stack grow and shrink together, so the group on top of the stack
    // is the one whose blocks are being read. When the loop ends the stack is back as it was
    // found.
    PushGroupOntoStack(&top);
    while (!work.empty()) {
        Pending& current = work.back();
        if (current.next >= current.group->rgfb.size()) {
            work.pop_back();
            PopGroupFromStack();
            continue;
        }
        // The position moves on before the item is handled, so the walk goes on even when the item
        // is skipped.
        const OfficeArtBase* item = current.group->rgfb[current.next++]->GetContainedObject();
        if (auto* shape = dynamic_cast<const OfficeArtSpContainer*>(item)) {
            KelmoGraphicObjectBase* object = MakeShape(*shape);
            // With one entry on the work list the shape stands directly in the top group, and
            // placing it is left to the caller.
            if (object && work.size() > 1)
                PlaceByChildAnchor(*object, *shape);
            if (made && object)
                made->emplace_back(shape, object);
            continue;
        }
        auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(item);
        KelmoObjectGroup* parent = GetCurrentGroup();
        // A block of another kind is skipped, and so is a group nested past the depth limit,
        // together with its whole content.
        if (!nested || !parent || work.size() > OfficeArtLimits::kMaxGroupDepth)
            continue;
        KelmoObjectGroup* into = parent->NewGroup();
        if (!into)
            continue;
        // Starts at 1 because block 0 is the group's own shape, read below. The push may move the
        // list's storage, so current must not be used after it. The list now counts 2 for a group
        // directly under the top one and 3 or more for a group within a group.
        work.push_back({ nested, 1 });
        PushGroupOntoStack(into);
        // The group's own shape: its flips and properties are the group's.
        auto* own = nested->rgfb.empty()
            ? nullptr
            : dynamic_cast<const OfficeArtSpContainer*>(nested->rgfb.front()->GetContainedObject());
        // A group without a shape of its own stays open and its members are still read; it merely
        // gets no flips, child space or entry in made.
        if (!own)
            continue;
        into->m_pGroupOrShapeContainer = const_cast<OfficeArtSpContainer*>(own);
        if (const OfficeArtFSP* fsp = own->GetShapeProp()) {
            into->SetFlipX_(fsp->fFlipH);
            into->SetFlipY_(fsp->fFlipV);
        }
        // A group in a group stands in its parent's child space; its own
        // child space is the one its members' anchors are given in.
        if (work.size() > 2)
            PlaceByChildAnchor(*into, *own);
        // A space from 0 to 1152 becomes 0 to 2, and a member anchored at 576 stands at 1, halfway
        // across the group's box whatever its size.
        if (const OfficeArtFSPGR* space = own->shapeGroup.get()) {
            into->SetChPos_(space->xLeft / kChildUnitsPerInch, space->yTop / kChildUnitsPerInch);
            into->SetChEnd_(std::max(space->xLeft, space->xRight) / kChildUnitsPerInch,
                std::max(space->yTop, space->yBottom) / kChildUnitsPerInch);
        }
        // No shape is current since the push, so these properties reach the group itself.
        ApplyTables(*own);
        if (made)
            made->emplace_back(own, into);
    }
}

} // namespace kelmo
