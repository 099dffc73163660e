/*
 * Turns the drawing elements of a paragraph, DrawingML ("w:drawing") and VML ("w:pict",
 * "w:object"), into document nodes. ReadDrawing picks the element, stepping into the preferred
 * branch of an alternate block, and hands it to DrReadDrawingML or DrReadVML, which return an
 * InlineItem or an ObjectAnchor with a FloatingItem. Namespace scopes are passed down by value in
 * DrHere, so a lookup uses the declarations in force at its element. The caller's Context is
 * shared state: VML shape types are appended to it as they are met, and must be there before a
 * shape naming one is built. An element that gives no drawing yields an empty InlineItem, not
 * null.
 */
#include "Engine/DOCXReaderWriter/DOCXDrawingReader.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCX/DOCXVMLShapes.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXML_20_4.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace kelmo {

namespace {

using NsD = OpenXMLNamespaces;

// Dividing an EMU count by this gives inches, the unit of positions and extents here: an extent of
// 457,200 becomes 0.5.
constexpr double kDrEMUPerInch = 914400.0;
// One full turn in radians; RotationFromStyle multiplies a fraction of a turn by it.
constexpr double kDrTwoPi = 6.28318530717958;
// VML groups nested deeper than this keep their members unread: the nesting
// comes from the file and is walked by recursion.
constexpr uint32_t kDrMaxVMLGroupDepth = 64;
// More formulas than any preset's: a shape type with more is not one of ours.
constexpr size_t kDrMaxPresetFormulas = 4096;

// An element with the declarations in force inside it.
struct DrHere {
    // May be null. DrChild answers null for a null tag, so lookups can be chained and only the
    // last result tested.
    XMLTag* tag = nullptr;
    // Held by value: each level has a scope of its own, and entering a child leaves the parent's
    // as it was.
    XMLNamespaceScope scope;
};

// Steps down one level: copies the outer scope and adds the tag's own declarations. The outer
// scope must be that of the tag's parent, so pass a scope that has not yet entered the tag. With a
// null tag the outer scope is kept as it is.
DrHere DrInto(const XMLNamespaceScope& outer, XMLTag* tag)
{
    DrHere here { tag, outer };
    if (tag)
        here.scope.Enter(*tag);
    return here;
}

// Finds the first direct child with this namespace and local name; deeper descendants are not
// searched. The result is borrowed from the tree and its own declarations are not entered yet, so
// wrap it in DrInto before looking for its children.
XMLTag* DrChild(const DrHere& here, std::u16string_view uri, std::u16string_view local)
{
    if (!here.tag)
        return nullptr;
    for (uint32_t i = 0; i < here.tag->GetSubTagCount(); ++i) {
        XMLTag* child = here.tag->GetSubTag(i);
        if (DOCXNameIs(here.scope, *child, uri, local))
            return child;
    }
    return nullptr;
}

// Accepts a null tag, so the outcome of a failed DrChild can be passed straight in. Callers use
// the null result to tell an absent attribute from an empty one.
RefPtr<String> DrAttr(const XMLTag* tag, std::u16string_view name)
{
    return tag ? tag->GetUnquotedAttributeValue(String::Create(name).get()) : nullptr;
}

// Copies the value, so the text outlives the String it came from. Absent and empty look the same
// here; where the difference matters, DrAttr is used instead.
std::u16string DrAttrText(const XMLTag* tag, std::u16string_view name)
{
    RefPtr<String> value = DrAttr(tag, name);
    return value ? std::u16string(value->View()) : std::u16string();
}

// For attributes known by their namespace, such as the relationship "id" or the office "title": a
// file may bind the namespace to a prefix of its choice, so the name as written is not enough.
RefPtr<String> DrAttrNs(
    const XMLNamespaceScope& scope, const XMLTag* tag, std::u16string_view uri, std::u16string_view local)
{
    XMLAttribute* attribute = tag ? scope.FindAttribute(*tag, uri, local) : nullptr;
    return attribute ? RefPtr<String>(attribute->GetUnquotedValue(true)) : nullptr;
}

// The view points into the String, which must stay alive as long as the view is used.
std::u16string_view DrFieldText(const String* text)
{
    return text ? text->View() : std::u16string_view();
}

std::u16string DrText(const XMLTag* tag)
{
    return tag && tag->HasCText() ? std::u16string(tag->GetCText(true)->View()) : std::u16string();
}

// Digits with at most one decimal point from index on, which is left at
// the first unit that is neither; the whole part saturates at 10^15.
double DrUnsignedDecimal(std::u16string_view text, size_t& index)
{
    double value = 0;
    // 0 while the whole part is read, afterwards the weight of the next digit. "12.5" builds 12,
    // the point sets the weight to 0.1, and the 5 adds 0.5.
    double scale = 0;
    for (; index < text.size(); ++index) {
        char16_t unit = text[index];
        if (unit >= u'0' && unit <= u'9') {
            if (scale == 0)
                value = std::min(value * 10 + (unit - u'0'), 1e15);
            else
                value += (unit - u'0') * scale, scale /= 10;
        } else if (unit == u'.' && scale == 0) {
            // Only the first point gets here, since scale is no longer 0 after it: "1.2.3" gives
            // 1.2 and leaves index at the second point.
            scale = 0.1;
        } else {
            break;
        }
    }
    return value;
}

// Shortens the view from both ends without copying, so the result shares the lifetime of the text
// passed in.
std::u16string_view DrTrim(std::u16string_view text)
{
    while (!text.empty() && XMLHelper::IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && XMLHelper::IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number at the start of the text; nullopt when there is none.
std::optional<double> DrLeadingNumber(std::u16string_view text)
{
    text = DrTrim(text);
    std::string ascii;
    // Collects only units that can belong to a number, as from_chars works on char: a sign just in
    // front, an "e" just after a digit and only once. The first other unit ends the number, so
    // "36pt" leaves "36".
    for (char16_t unit : text) {
        if ((unit >= u'0' && unit <= u'9') || unit == u'.' || ((unit == u'-' || unit == u'+') && ascii.empty())
            || ((unit == u'e' || unit == u'E') && !ascii.empty() && ascii.back() >= '0' && ascii.back() <= '9'
                && ascii.find('e') == std::string::npos))
            ascii += static_cast<char>(unit == u'E' ? u'e' : unit);
        else
            break;
    }
    // "12em" must not swallow the "e".
    while (!ascii.empty() && (ascii.back() == 'e' || ascii.back() == '-' || ascii.back() == '+'))
        ascii.pop_back();
    // from_chars takes a minus sign but no plus sign, so "+5" has to become "5" first.
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(0, 1);
    double value = 0;
    auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Text without digits, such as ".", and values beyond the range of a double count as no
    // number. from_chars may stop before the end and still succeed: "1.2.3" gives 1.2.
    if (ascii.empty() || result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Cuts towards zero and gives 0 where there is no number: "12.9" is 12, "-3.7" is -3, "auto" is 0.
// Callers that must tell a missing number from a 0 use DrLeadingNumber.
int64_t DrInteger(std::u16string_view text)
{
    std::optional<double> value = DrLeadingNumber(text);
    if (!value)
        return 0;
    // The clamp comes before the cast because converting a double outside the range of int64_t is
    // undefined behaviour.
    return static_cast<int64_t>(std::clamp(std::trunc(*value), -9.2e18, 9.2e18));
}

// Points to inches through EMU and 16-bit twips, as sizes are kept.
double DrInchesFromPoints(double points)
{
    // A point is 12,700 EMU: 36 points become 457,200 EMU, then 720 twips, then 0.5 inches.
    double emu = std::round(points * 12700);
    // Clamped as a double first, since casting a value outside the range of int32_t is undefined.
    int32_t clamped = static_cast<int32_t>(std::clamp(emu, -2147483648.0, 2147483647.0));
    return DOCXHelper::EMUToTwips(clamped) / 1440.0;
}

// Maps a "relativeFrom" name to the code kept in the placement. Codes 1, 2, 7 and 8 are the same
// for both axes, while 3 to 6 depend on the axis: "column" is 3 horizontally and "paragraph" is 3
// vertically. A name of the wrong axis counts as unknown and gives the caller's fallback.
int32_t DrRelativeTo(std::u16string_view name, bool horizontal, int32_t otherwise)
{
    if (name == u"margin")
        return 1;
    if (name == u"page")
        return 2;
    if (name == (horizontal ? u"column" : u"paragraph"))
        return 3;
    if (name == (horizontal ? u"character" : u"line"))
        return 4;
    if (name == (horizontal ? u"leftMargin" : u"topMargin"))
        return 5;
    if (name == (horizontal ? u"rightMargin" : u"bottomMargin"))
        return 6;
    if (name == u"insideMargin")
        return 7;
    if (name == u"outsideMargin")
        return 8;
    return otherwise;
}

// Maps an alignment name to codes 1 to 5. Codes 6 and 7 are not made here: ReadAnchorPlacement
// sets them for an offset in inches and for a percentage. The fallback lets a caller keep such a
// code when the name is empty or unknown.
int32_t DrAlignment(std::u16string_view name, bool horizontal, int32_t otherwise)
{
    if (name == (horizontal ? u"left" : u"top"))
        return 1;
    if (name == (horizontal ? u"right" : u"bottom"))
        return 2;
    if (name == u"center")
        return 3;
    if (name == u"inside")
        return 4;
    if (name == u"outside")
        return 5;
    return otherwise;
}

// The archive name and bytes of the part a relationship id names.
struct DrPicture {
    // Null when the id leads to no part inside the package.
    RefPtr<String> path;
    // Stays null whenever path is null.
    RefPtr<Data> bytes;
};

// Looks the id up in the relationships of the part being read. Each failing step, from a null id
// to an unknown one, gives an empty DrPicture, so callers test its fields rather than an error.
DrPicture DrPictureFromID(DOCXSetupShapeHelper& setup, const String* id)
{
    DrPicture picture;
    RefPtr<Relationships> relationships = id ? setup.GetRelationships() : nullptr;
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(id) : nullptr;
    String* source = setup.GetXMLDocumentPath();
    // An external relationship has no part in the package to take bytes from. The document path is
    // required because targets are resolved against the part that names them.
    if (!relationship || relationship->IsExternal() || !source)
        return picture;
    picture.path = OpenXMLDocument::ResolveTarget(source, *relationship);
    picture.bytes = picture.path ? setup.GetPictureBytes(picture.path.get()) : nullptr;
    return picture;
}

// Gives an image object even when the id leads nowhere; it then has no type set and null data.
// Callers can therefore attach the result without a null test.
Ref<ImageAttributes1> DrImageFromID(DOCXSetupShapeHelper& setup, const String* id)
{
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    DrPicture picture = DrPictureFromID(setup, id);
    // The type is derived from the name of the part, not from the bytes, so it can be set only
    // when a path was found.
    if (picture.path)
        image->m_type = OpenXMLHelper::ImageTypeFromFilename(picture.path.get());
    image->SetData(picture.bytes.get());
    return image;
}

// ---- DrawingML ----------------------------------------------------------

// The adjustments of a picture's blip: recolouring (duotone, else biLevel
// at 25, 50 or 75 %, else grayscale), brightness and contrast of "a:lum",
// and the source rectangle's crop of the picture in its frame.
void DrReadBlipAdjustments(DOCXSetupShapeHelper& setup, const DrHere& blipFill, const DrHere& blip,
    KelmoGraphicObjectBase& picture, double width, double height)
{
    KelmoAdjustPictureStyle* adjust = picture.GetAdjustPictureStyle();
    // The style keeps transparency, the complement of opacity: an opacity of 0.75 is stored as
    // 0.25.
    adjust->SetTransparency_(1 - OpenXMLReaderWriter::GetOpacity(setup.GetScope(), blip.tag));
    DrHere duotone = DrInto(blip.scope, DrChild(blip, NsD::kDrawingML, u"duotone"));
    XMLTag* biLevel = DrChild(blip, NsD::kDrawingML, u"biLevel");
    if (duotone.tag) {
        // The first colour is the black point, the second the white point.
        uint32_t found = 0;
        for (uint32_t i = 0; i < duotone.tag->GetSubTagCount() && found < 2; ++i) {
            XMLTag* color = duotone.tag->GetSubTag(i);
            // Children of other namespaces are skipped before the count, so they cannot take the
            // place of the black or the white point.
            if (!OpenXMLNamespaces::IsNamespace(duotone.scope.NamespaceOf(*color), NsD::kDrawingML))
                continue;
            uint32_t value = OpenXMLReaderWriter::GetColorTagColor(setup, color, nullptr);
            if (found++ == 0)
                adjust->SetBlackPoint_(value);
            else
                adjust->SetWhitePoint_(value);
        }
        // Code 5 is the recolouring that uses the two points set above.
        adjust->SetRecolorType_(5);
    } else if (biLevel) {
        int64_t threshold = DrInteger(DrAttrText(biLevel, u"thresh"));
        // The threshold is in 100,000ths: 25000 gives code 2, 50000 gives 3 and 75000 gives 4.
        // Other thresholds have no code and leave the recolouring as it was.
        if (threshold == 25000 || threshold == 50000 || threshold == 75000)
            adjust->SetRecolorType_(static_cast<int>(threshold / 25000 + 1));
    } else {
        // Reached only without duotone and biLevel. Code 0 is written on purpose when there is no
        // grayscale either, so the style states that nothing is recoloured.
        adjust->SetRecolorType_(DrChild(blip, NsD::kDrawingML, u"grayscl") ? 1 : 0);
    }
    if (XMLTag* lum = DrChild(blip, NsD::kDrawingML, u"lum")) {
        RefPtr<String> bright = DrAttr(lum, u"bright");
        RefPtr<String> contrast = DrAttr(lum, u"contrast");
        // An empty "a:lum" changes nothing. With just one of the two attributes, the other is
        // written as 0, which is neutral.
        if (bright || contrast) {
            adjust->SetLuminance_(true);
            // Both values are in 100,000ths: a "bright" of 20000 is stored as 0.2, and -20000 as
            // -0.2.
            adjust->SetBrightness_(bright ? DrInteger(bright->View()) / 100000.0 : 0);
            adjust->SetContrast_(contrast ? DrInteger(contrast->View()) / 100000.0 : 0);
        }
    }
    if (XMLTag* source = DrChild(blipFill, NsD::kDrawingML, u"srcRect")) {
        auto side = [&](std::u16string_view name) { return DrInteger(DrAttrText(source, name)) / 100000.0; };
        // A "srcRect" without attributes crops nothing, so the crop is left untouched. Once there
        // is an attribute, missing sides count as 0; an "l" of 25000 cuts 0.25 off the left.
        if (source->GetAttributeCount())
            picture.GetCropInfo()->SetFromFrameAndSourceRect_(
                0, 0, width, height, side(u"l"), side(u"t"), side(u"r"), side(u"b"));
    }
}

// The adjustments a VML picture's "v:imagedata" carries: gain and black
// level as they are, black and white at 50 % or grayscale.
void DrReadImageDataAdjustments(const XMLTag& imageData, KelmoGraphicObjectBase& graphic)
{
    RefPtr<String> gain = DrAttr(&imageData, u"gain");
    RefPtr<String> black = DrAttr(&imageData, u"blacklevel");
    RefPtr<String> grayscale = DrAttr(&imageData, u"grayscale");
    RefPtr<String> bilevel = DrAttr(&imageData, u"bilevel");
    // Leaves before asking for the adjust style, so a picture without these attributes is not
    // touched.
    if (!gain && !black && !grayscale && !bilevel)
        return;
    KelmoAdjustPictureStyle* adjust = graphic.GetAdjustPictureStyle();
    // A value that is not finite is replaced by the neutral one: 1 for gain, 0 for the black
    // level.
    auto finite = [](double value, double fallback) { return std::isfinite(value) ? value : fallback; };
    if (gain)
        adjust->SetGain_(finite(DOCXDrawingReader::GetRealValue(gain->View()), 1));
    if (black)
        adjust->SetBlackLevel_(finite(DOCXDrawingReader::GetRealValue(black->View()), 0));
    // Black and white wins when both are switched on. Its code 3 is the one DrReadBlipAdjustments
    // computes for a threshold of 50000.
    if (bilevel && OpenXMLHelper::BoolFromString(bilevel.get()))
        adjust->SetRecolorType_(3);
    else if (grayscale && OpenXMLHelper::BoolFromString(grayscale.get()))
        adjust->SetRecolorType_(1);
}

// The crop of a VML picture: "cropleft", "croptop", "cropright" and
// "cropbottom" of its "v:imagedata", fractions of the picture (or 65,536ths
// with "f"), in a frame of the given inches. A value that is no number
// counts as none, and each side stays within the whole picture either way.
void DrReadImageDataCrop(const XMLTag& imageData, KelmoGraphicObjectBase& picture, double width, double height)
{
    // The order left, top, right, bottom is that of the arguments of SetFromFrameAndSourceRect_
    // below; the two must change together.
    static constexpr std::u16string_view kSides[] = { u"cropleft", u"croptop", u"cropright", u"cropbottom" };
    double sides[4] = {};
    // Set by the presence of an attribute, not by its value: a picture with no crop attributes
    // keeps its crop as it is, while an explicit 0 is written.
    bool any = false;
    for (size_t i = 0; i < 4; ++i) {
        RefPtr<String> text = DrAttr(&imageData, kSides[i]);
        if (!text)
            continue;
        any = true;
        // "0.25", "25%" and "16384f" all come out as 0.25.
        double value = DOCXDrawingReader::GetRealValue(text->View());
        sides[i] = std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : 0;
    }
    if (any)
        picture.GetCropInfo()->SetFromFrameAndSourceRect_(0, 0, width, height, sides[0], sides[1], sides[2], sides[3]);
}

RefPtr<KelmoObjectBase> DrReadGraphic(
    DOCXDrawingReader::Context& context, const DrHere& frame, int64_t cx, int64_t cy, RefPtr<String> description)
{
    // Builds the object for the graphic inside an anchor or inline element, sized cx by cy EMU.
    // The shared OpenXML reader adds objects to a container, so a temporary group serves as one
    // and the object is taken out again. Null when there is no graphic data or nothing in it could
    // be read.
    DrHere graphic = DrInto(frame.scope, DrChild(frame, NsD::kDrawingML, u"graphic"));
    DrHere data = DrInto(graphic.scope, DrChild(graphic, NsD::kDrawingML, u"graphicData"));
    if (!data.tag)
        return nullptr;
    DOCXSetupShapeHelper& setup = *context.setup;
    double width = cx / kDrEMUPerInch;
    double height = cy / kDrEMUPerInch;
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    OpenXMLGrpXfrm transform;
    transform.SetExtent(0, 0, width, height);
    KelmoObjectBase* made = nullptr;
    XMLTag* pictureTag = nullptr;
    // The first child of a known kind decides and ends the loop, even when reading it gives
    // nothing.
    for (uint32_t i = 0; i < data.tag->GetSubTagCount() && !made; ++i) {
        XMLTag* child = data.tag->GetSubTag(i);
        if (DOCXNameIs(data.scope, *child, NsD::kPicture, u"pic")
            || DOCXNameIs(data.scope, *child, NsD::kWordprocessingShape, u"wsp")
            || DOCXNameIs(data.scope, *child, NsD::kWordprocessingGroup, u"wgp")) {
            // The count before the call shows whether something was added: if the reader returns
            // null but the holder has grown, the object added last is taken.
            uint32_t before = holder->GetSubObjectCount();
            made = OpenXMLReaderWriter::AddShapeToContainer(setup, child, *holder, nullptr);
            if (!made && holder->GetSubObjectCount() > before)
                made = holder->GetObjectAtIndex(holder->GetSubObjectCount() - 1);
            // Remembered because the blip is looked up again below, through the picture's own
            // element.
            if (DOCXNameIs(data.scope, *child, NsD::kPicture, u"pic"))
                pictureTag = child;
            break;
        }
        if (DOCXNameIs(data.scope, *child, NsD::kChart, u"chart")) {
            made = OpenXMLReaderWriter::AddChartToContainer(setup, data.tag, child, *holder, transform);
            break;
        }
        if (DOCXNameIs(data.scope, *child, NsD::kDiagram, u"relIds")) {
            made = OpenXMLReaderWriter::AddDiagramToContainer(setup, data.tag, child, *holder, transform);
            break;
        }
    }
    if (!made)
        return nullptr;
    // The result takes its own reference before the holder is emptied. The other way round, the
    // holder could drop the last reference and leave "made" dangling.
    Ref<KelmoObjectBase> result(*made);
    // The object leaves the read's holder for its item.
    holder->GetMutableSubObjects()->RemoveAll();
    // A group keeps the extent it was read with; everything else gets the size of the frame, with
    // its origin at 0.
    if (!DynamicCast<KelmoObjectGroup>(made))
        made->SetExtent_(0, 0, width, height);
    if (auto* picture = DynamicCast<KelmoImage>(made)) {
        ImageAttributes1* image = picture->GetImageAttributes();
        DrHere pic = DrInto(data.scope, pictureTag);
        DrHere blipFill = DrInto(pic.scope, DrChild(pic, NsD::kPicture, u"blipFill"));
        XMLTag* blip = DrChild(blipFill, NsD::kDrawingML, u"blip");
        if (!image) {
            // A picture without bytes still keeps its size.
            Ref<ImageAttributes1> empty = ImageAttributes1::Create();
            picture->SetImage(empty.get());
            image = picture->GetImageAttributes();
        }
        if (image) {
            // The id is looked up with the scope of "blipFill", which already contains the
            // declarations of the picture and its ancestors.
            RefPtr<String> embed = DrAttrNs(blipFill.scope, blip, NsD::kRelationships, u"embed");
            DrPicture bytes = embed ? DrPictureFromID(setup, embed.get()) : DrPicture();
            // Bytes that the shape reader has already set are kept; those found through the id
            // only fill a gap.
            if (!image->GetData())
                image->SetData(bytes.bytes.get());
            if (bytes.path)
                image->m_type = OpenXMLHelper::ImageTypeFromFilename(bytes.path.get());
            // The extent is 64-bit here but the conversion takes 32 bits, so it is clamped instead
            // of being cut to its low bits.
            image->m_uiOriginalWidth
                = DOCXHelper::EMUToTwips(static_cast<int32_t>(std::clamp<int64_t>(cx, INT32_MIN, INT32_MAX)));
            image->m_uiOriginalHeight
                = DOCXHelper::EMUToTwips(static_cast<int32_t>(std::clamp<int64_t>(cy, INT32_MIN, INT32_MAX)));
            // The shown size is the original size: 1000 thousandths, also
            // for an extent of 0.
            image->m_usXRatio = 1000;
            image->m_usYRatio = 1000;
            image->SetDescription(std::move(description));
        }
        if (blip) {
            double opacity = OpenXMLReaderWriter::GetOpacity(setup.GetScope(), blip);
            // Written only when it differs from 1, so an opaque picture gets no explicit fill
            // opacity.
            if (opacity != 1)
                picture->SetFillOpacity_(opacity);
            DrReadBlipAdjustments(setup, blipFill, DrInto(blipFill.scope, blip), *picture, width, height);
        }
    }
    return RefPtr<KelmoObjectBase>(std::move(result));
}

Ref<ParagraphObject> DrReadDrawingML(
    DOCXDrawingReader::Context& context, const XMLNamespaceScope& scope, XMLTag& drawing)
{
    DrHere here = DrInto(scope, &drawing);
    XMLTag* anchor = DrChild(here, NsD::kWordprocessingDrawing, u"anchor");
    // An anchor takes precedence; "inline" is looked for only when there is none.
    XMLTag* inlineTag = anchor ? nullptr : DrChild(here, NsD::kWordprocessingDrawing, u"inline");
    DrHere frame = DrInto(here.scope, anchor ? anchor : inlineTag);
    if (!frame.tag)
        return InlineItem::Create();
    // The anchor element read once; its fields give the size and the
    // description.
    Ref<OpenXMLParseContext> parse = OpenXMLParseContext::CreateWithScope(here.scope);
    // Stays null for an inline drawing. The placement code further down runs only on the anchor
    // path, where it has been set.
    RefPtr<WML_20_4_anchor> parsedAnchor;
    if (anchor)
        parsedAnchor = WML_20_4_anchor::ParseAnchor(anchor, parse.get());
    // Both forms share this base, so the size and the description are read by the same code for
    // inline and floating drawings.
    RefPtr<WML_20_4_drawing_Base> parsed = parsedAnchor
        ? RefPtr<WML_20_4_drawing_Base>(parsedAnchor)
        : RefPtr<WML_20_4_drawing_Base>(WML_20_4_inline::ParseInline(inlineTag, parse.get()));
    const WML_20_4_extent* extent = parsed->m_pWML_extent_.get();
    // A missing extent or a negative size counts as 0, so the graphic does not get a negative
    // width or height.
    int64_t cx = std::max<int64_t>(DrInteger(DrFieldText(extent ? extent->m_psCx.get() : nullptr)), 0);
    int64_t cy = std::max<int64_t>(DrInteger(DrFieldText(extent ? extent->m_psCy.get() : nullptr)), 0);
    const WML_20_4_docPr* docPr = parsed->m_pWML_docPr_.get();
    RefPtr<String> description = docPr ? docPr->m_psDescr : nullptr;
    // May be null. The item or anchor is still returned in that case, so the drawing keeps its
    // place in the paragraph.
    RefPtr<KelmoObjectBase> graphic = DrReadGraphic(context, frame, cx, cy, std::move(description));
    double width = cx / kDrEMUPerInch;
    double height = cy / kDrEMUPerInch;
    if (!anchor) {
        Ref<InlineItem> item = InlineItem::Create();
        // Without an extent the item keeps its own default size; writing the zeros computed above
        // would hide that nothing was given.
        if (extent) {
            item->SetWidth_(width);
            item->SetHeight_(height);
        }
        if (graphic)
            item->SetGraphic_(graphic.get());
        return item;
    }
    Ref<ObjectAnchor> node = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(node.get());
    // Takes the scope outside the anchor, because ReadAnchorPlacement enters the anchor's
    // declarations itself.
    FloatingItem::Placement placement = DOCXDrawingReader::ReadAnchorPlacement(here.scope, *parsedAnchor);
    item->SetPlacement_(placement);
    uint32_t zOrder = DOCXDrawingReader::ReadAnchorZOrder(here.scope, *anchor);
    node->SetZOrder_(zOrder);
    if (graphic) {
        // The stacking order is kept twice, on the anchor and on the graphic; both have to be
        // given the same value.
        graphic->SetZOrder_(zOrder);
        if (placement.belowText)
            graphic->SetBelowText_(true);
        item->SetGraphic_(graphic.get());
    }
    node->SetFloatingItem_(item);
    return node;
}

// ---- VML ----------------------------------------------------------------

bool DrIsVMLShape(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    // Tells the elements DrBuildVMLObject turns into objects from the others of the VML namespace,
    // such as "shapetype", "fill" or "textbox", which only describe a shape. Groups use it to pick
    // their members.
    if (!OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(tag), NsD::kVML))
        return false;
    std::u16string_view local = XMLNamespaceScope::LocalName(tag.NameView());
    return local == u"shape" || local == u"rect" || local == u"roundrect" || local == u"oval" || local == u"line"
        || local == u"group" || local == u"polyline" || local == u"arc" || local == u"image";
}

// Registers the direct "v:shapetype" children of an element. All children are scanned before a
// shape is built, so a type may also stand after the shape that names it. The pointers are
// borrowed, so the XML tree must outlive their use in the context.
void DrProcessShapeTypes(DOCXDrawingReader::Context& context, const DrHere& parent)
{
    for (uint32_t i = 0; parent.tag && i < parent.tag->GetSubTagCount(); ++i) {
        XMLTag* child = parent.tag->GetSubTag(i);
        if (!DOCXNameIs(parent.scope, *child, NsD::kVML, u"shapetype"))
            continue;
        context.shapeTypes.push_back(child);
        uint32_t number = DOCXDrawingReader::ShapeTypeNumberFromID(DrAttrText(child, u"id"));
        // Reports the number in the type's id to the package, for example 75 for "_x0000_t75". An
        // id without a number gives 0 and is left out.
        if (number > 0)
            context.setup->GetPackage().UpdateNextDrawingNumber_(number);
    }
}

// The preset of a VML shape element, borrowed; none when unknown.
// The shape type a VML shape names with "type" (ids compare without case);
// none when it names none read so far.
XMLTag* DrShapeTypeOf(DOCXDrawingReader::Context& context, const XMLTag* shape)
{
    std::u16string type = DrAttrText(shape, u"type");
    // The attribute is a reference of the form "#id", so fewer than two units cannot name
    // anything.
    if (type.size() < 2)
        return nullptr;
    std::u16string_view id = std::u16string_view(type).substr(1);
    // The list runs over the whole context, so types from earlier drawings are found too. When an
    // id occurs twice, the type read first is used.
    for (XMLTag* shapeType : context.shapeTypes) {
        std::u16string candidate = DrAttrText(shapeType, u"id");
        if (candidate.size() != id.size()
            || !std::equal(candidate.begin(), candidate.end(), id.begin(), [](char16_t a, char16_t b) {
                   // Folds only the letters A to Z; other letters must match exactly.
                   auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
                   return lower(a) == lower(b);
               }))
            continue;
        return shapeType;
    }
    return nullptr;
}

// Shape types are read out of their tree: "o:spt" by its local name.
int32_t DrShapeTypeNumber(const XMLTag& shapeType)
{
    RefPtr<String> spt;
    // The list of types holds bare elements without their scopes, so the prefix cannot be resolved
    // to a namespace. An attribute counts with whatever prefix it has, but not without one.
    for (uint32_t a = 0; a < shapeType.GetAttributeCount() && !spt; ++a) {
        const XMLAttribute* attribute = shapeType.GetAttribute(a);
        if (attribute && XMLNamespaceScope::LocalName(attribute->NameView()) == u"spt"
            && !XMLNamespaceScope::Prefix(attribute->NameView()).empty())
            spt = attribute->GetUnquotedValue(true);
    }
    // A type without the attribute gives 0. The number is clamped so that the narrowing cast keeps
    // its sign.
    int64_t number = spt ? DrInteger(spt->View()) : 0;
    return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

// The element's own name decides for rectangles, ovals and lines; only a "shape" is looked up
// through its type. Null means that no preset is known, and DrBuildVMLObject then falls back to a
// generic type.
String* DrPresetOf(DOCXDrawingReader::Context& context, const DrHere& shape)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(shape.tag->NameView());
    if (local == u"rect")
        return KSTR("rect");
    if (local == u"roundrect")
        return KSTR("roundRect");
    if (local == u"oval")
        return KSTR("ellipse");
    if (local == u"line")
        return KSTR("line");
    // This also covers "polyline", "arc" and "image", which are VML shapes but have no preset
    // here.
    if (local != u"shape")
        return nullptr;
    XMLTag* shapeType = DrShapeTypeOf(context, shape.tag);
    return shapeType ? DOCXHelper::PrstFromShapeType(DrShapeTypeNumber(*shapeType)) : nullptr;
}

// Our own preset shape types carry the preset's adjust values as they are
// (a shape's empty entry keeps the type's value).
void DrReadPresetAdjustments(DOCXDrawingReader::Context& context, XMLTag& element, KelmoComplexShape& shape)
{
    XMLTag* shapeType = DrShapeTypeOf(context, &element);
    if (!shapeType)
        return;
    std::vector<std::u16string> formulas;
    for (uint32_t i = 0; i < shapeType->GetSubTagCount(); ++i) {
        XMLTag* list = shapeType->GetSubTag(i);
        // Matched by local name alone, because the type's namespace scope was not kept.
        if (XMLNamespaceScope::LocalName(list->NameView()) != u"formulas")
            continue;
        // The limit is tested with "<=", so a longer list grows to one entry past it. That extra
        // entry is what lets the size test below recognise and refuse it.
        for (uint32_t k = 0; k < list->GetSubTagCount() && formulas.size() <= kDrMaxPresetFormulas; ++k) {
            if (XMLNamespaceScope::LocalName(list->GetSubTag(k)->NameView()) == u"f")
                formulas.push_back(DrAttrText(list->GetSubTag(k), u"eqn"));
        }
    }
    int32_t spt = DrShapeTypeNumber(*shapeType);
    DOCXVMLShapes::PresetForm form;
    // Adjust values are taken over only when the type's formulas match the known form for its
    // number. For other types the meaning of "adj" is not established, so the shape gets none from
    // here.
    if (formulas.size() > kDrMaxPresetFormulas || !DOCXVMLShapes::IsPresetForm(spt, formulas)
        || !DOCXVMLShapes::PresetFormOf(spt, form))
        return;
    std::u16string own = DrAttrText(&element, u"adj");
    std::u16string inherited = DrAttrText(shapeType, u"adj");
    // Picks one entry of a comma-separated list. For "10,,30", index 0 gives "10", index 1 gives
    // an empty text, index 2 gives "30", and higher ones are empty again.
    auto entry = [](std::u16string_view text, size_t index) {
        for (size_t i = 0; i < index; ++i) {
            size_t comma = text.find(u',');
            if (comma == std::u16string_view::npos)
                return std::u16string_view();
            text.remove_prefix(comma + 1);
        }
        std::u16string_view value = DrTrim(text.substr(0, text.find(u',')));
        // Only whole numbers: other text keeps the type's value.
        return value.find_first_not_of(u"+-0123456789") == std::u16string_view::npos ? value : std::u16string_view();
    };
    for (size_t i = 0; i < form.adjustNames.size(); ++i) {
        // The shape's entry comes first, then the type's at the same position: "5000" on the shape
        // and "1000,2000" on the type give 5000 and 2000. When both are empty, the preset's own
        // default stays.
        std::u16string_view value = entry(own, i);
        if (value.empty())
            value = entry(inherited, i);
        if (value.empty())
            continue;
        Ref<String> name = String::Create(form.adjustNames[i]);
        shape.SetOrAddAdjustValue_(
            PresetShapeDefinitionsHelper::GetAdjustorId(name.get()), static_cast<double>(DrInteger(value)));
    }
}

// No style attribute and no such property both give nullopt, which callers need where a missing
// property differs from one that is 0.
std::optional<std::u16string> DrStyleValue(const XMLTag* tag, std::u16string_view name)
{
    RefPtr<String> style = DrAttr(tag, u"style");
    return style ? DOCXHelper::GetStyleValue(name, style->View()) : std::nullopt;
}

// A missing property reads as 0 points. Where it has to be told from a real 0, as with the margins
// in DrReadVML, DrStyleValue is used directly.
double DrStylePoints(const XMLTag* tag, std::u16string_view name)
{
    std::optional<std::u16string> value = DrStyleValue(tag, name);
    return value ? DOCXDrawingReader::PointsFromLength(*value) : 0;
}

// A length of a shape inside a group: in the group's coordinate units when
// it has no unit, scaled as the group's child space is (one unit an EMU;
// kept in doubles, not rounded through twips, so a 21,600-unit space keeps
// its precision).
double DrGroupLength(const XMLTag* tag, std::u16string_view name)
{
    std::optional<std::u16string> value = DrStyleValue(tag, name);
    if (!value)
        return 0;
    std::u16string_view text = DrTrim(*value);
    // Bare means digits, points and signs only. "21600" becomes 21600 / 914400 inches, the scale
    // DrBuildVMLObject uses for the group's child space, while "36pt" is a real length of 0.5
    // inches.
    bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+';
    });
    if (bare)
        return DrLeadingNumber(text).value_or(0) / kDrEMUPerInch;
    return DOCXDrawingReader::PointsFromLength(text) / 72;
}

// "coordsize" (0 or absent 1,000 each) and "coordorigin".
void DrCoordinateSpace(const XMLTag* tag, double* width, double* height, double* x, double* y)
{
    auto pair = [](std::u16string_view text, double* first, double* second) {
        // Without a comma, substr takes the whole text as the first number and the second becomes
        // 0. A "coordsize" of "21600" is therefore 21,600 wide and, after the default below, 1,000
        // high.
        size_t comma = text.find(u',');
        *first = DrLeadingNumber(text.substr(0, comma)).value_or(0);
        *second = comma == std::u16string_view::npos ? 0 : DrLeadingNumber(text.substr(comma + 1)).value_or(0);
    };
    pair(DrAttrText(tag, u"coordsize"), width, height);
    pair(DrAttrText(tag, u"coordorigin"), x, y);
    // Besides being the default, this keeps the sizes from being 0, as DrReadTextRect divides by
    // them.
    if (*width == 0)
        *width = 1000;
    if (*height == 0)
        *height = 1000;
}

// The text rectangle of a VML shape: "textboxrect" of its own "v:path",
// else of its shape type's, when its first rectangle is four plain
// numbers; as fractions of the coordinate size.
void DrReadTextRect(DOCXDrawingReader::Context& context, const DrHere& shape, KelmoGraphicObjectBase& graphic)
{
    // Ends up as the element whose rectangle was found, which matters for choosing the coordinate
    // size at the end.
    XMLTag* owner = shape.tag;
    std::u16string rect;
    // The first round looks at the shape itself, the second at its type. The loop stops early once
    // a rectangle is found or there is no type.
    for (int round = 0; round < 2 && owner && rect.empty(); ++round) {
        for (uint32_t i = 0; i < owner->GetSubTagCount() && rect.empty(); ++i) {
            if (XMLNamespaceScope::LocalName(owner->GetSubTag(i)->NameView()) == u"path")
                rect = DrAttrText(owner->GetSubTag(i), u"textboxrect");
        }
        if (rect.empty()) {
            owner = DrShapeTypeOf(context, shape.tag);
        }
    }
    if (rect.empty())
        return;
    // Several rectangles may be listed with semicolons between them; only the first is used.
    std::u16string_view first = std::u16string_view(rect).substr(0, rect.find(u';'));
    double values[4];
    size_t count = 0;
    // Runs to five rather than four so that a list with a fifth number ends with a count of 5 and
    // is refused below. Only the first four are stored, so the array is not overrun.
    while (count < 5) {
        size_t comma = first.find(u',');
        std::u16string_view piece = DrTrim(first.substr(0, comma));
        std::optional<double> number = DrLeadingNumber(piece);
        // Formula references ("@3") and other text leave the rectangle be.
        if (!number || !std::isfinite(*number)
            || piece.find_first_not_of(u"+-.0123456789") != std::u16string_view::npos)
            return;
        if (count < 4)
            values[count] = *number;
        ++count;
        if (comma == std::u16string_view::npos)
            break;
        first.remove_prefix(comma + 1);
    }
    if (count != 4)
        return;
    double cw = 0, ch = 0, ox = 0, oy = 0;
    // A coordinate size on the shape itself wins; else the one of the element the rectangle came
    // from is used.
    DrCoordinateSpace(DrAttr(shape.tag, u"coordsize") || !owner ? shape.tag : owner, &cw, &ch, &ox, &oy);
    // In a 21,600 by 21,600 space, "0,0,10800,21600" becomes 0, 0, 0.5, 1: the left half of the
    // shape.
    graphic.GetTextBoxInfo()->SetTextRect_(values[0] / cw, values[1] / ch, values[2] / cw, values[3] / ch);
}

void DrSetupFill(DOCXDrawingReader::Context& context, const DrHere& shape, KelmoGraphicObjectBase& graphic)
{
    RefPtr<String> fillColor = DrAttr(shape.tag, u"fillcolor");
    RefPtr<String> filled = DrAttr(shape.tag, u"filled");
    DrHere fill = DrInto(shape.scope, DrChild(shape, NsD::kVML, u"fill"));
    // Stays null when neither an attribute nor a "v:fill" speaks of a fill, so that later steps do
    // not fill a shape that said nothing.
    KelmoFillStyle* style = nullptr;
    if (fillColor || filled || fill.tag)
        style = graphic.GetOrCreateFillStyle();
    // Tells whether "v:fill" has settled the fill. If not, the picture of "v:imagedata" is tried,
    // then the plain "fillcolor".
    bool set = false;
    if (fill.tag) {
        RefPtr<String> firstText = DrAttr(fill.tag, u"color");
        // A colour on "v:fill" wins over the shape's "fillcolor"; either may be missing.
        if (!firstText)
            firstText = fillColor;
        uint32_t first = OpenXMLHelper::ColorFromColorString(firstText.get(), 0xFFFFFF00);
        uint32_t second = OpenXMLHelper::ColorFromColorString(DrAttr(fill.tag, u"color2").get(), 0xFFFFFF00);
        RefPtr<String> typeText = DrAttr(fill.tag, u"type");
        std::u16string_view type = typeText ? typeText->View() : std::u16string_view();
        // A "v:fill" without a type counts as solid only when the shape names a fill colour.
        if (type == u"solid" || (!typeText && fillColor)) {
            style->SetFillType_(1);
            style->SetColor_(first);
            set = true;
        } else if (type == u"gradient" || type == u"gradientRadial") {
            style->SetFillType_(3);
            KelmoGradient* gradient = style->GetOrCreateGradient();
            if (type == u"gradient") {
                gradient->SetGradientStyle_(0);
                std::u16string angleText = DrAttrText(fill.tag, u"angle");
                // An absent angle is -180, while one that cannot be read counts as 0.
                double angle = angleText.empty() ? -180 : DrLeadingNumber(angleText).value_or(0);
                size_t index = 0;
                std::u16string focus = DrAttrText(fill.tag, u"focus");
                double f = !focus.empty() && DOCXDrawingReader::OnePercentageFromString(focus, index) == 1 ? 90 : 270;
                // Converts the VML angle to the gradient's own. With no angle and no focus this is
                // -(-180 + 270) = -90, which becomes 270; a focus of "100%" gives -(-180 + 90) =
                // 90. fmod keeps the sign, so negative results are moved up by a turn.
                double result = std::fmod(-(angle + f), 360.0);
                if (result < 0)
                    result += 360;
                gradient->SetAngle_(std::isfinite(result) ? result : 0);
            } else {
                // The difference between the two radial styles is kept in a nested "fill" of the
                // office namespace, not in the VML one.
                DrHere extra = DrInto(fill.scope, DrChild(fill, NsD::kVMLOffice, u"fill"));
                gradient->SetGradientStyle_(DrAttrText(extra.tag, u"type") == u"gradientCenter" ? 2 : 1);
            }
            // The two end colours are set at positions 0 and 1 before the stops of "colors" are
            // added to them.
            gradient->SetGradientColor_(0, first);
            gradient->SetGradientColor_(1, second);
            std::u16string colors = DrAttrText(fill.tag, u"colors");
            if (!colors.empty())
                DOCXDrawingReader::SetupGradientsFromColors(*gradient, colors);
            std::pair<double, double> focus
                = DOCXDrawingReader::PercentagePairFromString(DrAttrText(fill.tag, u"focusposition"));
            // The code for "0,0", and also for a missing attribute or a position that is none of
            // the four below.
            int direction = 4;
            if (DrAttr(fill.tag, u"focusposition")) {
                // Comparing doubles exactly works here: "100%" is 100 / 100 and "50%" is 50 / 100,
                // and both results are exact.
                if (focus == std::pair(1.0, 1.0))
                    direction = 0;
                else if (focus == std::pair(0.0, 1.0))
                    direction = 1;
                else if (focus == std::pair(0.5, 0.5))
                    direction = 2;
                else if (focus == std::pair(1.0, 0.0))
                    direction = 3;
            }
            gradient->SetDirection_(direction);
            set = true;
        } else if (type == u"pattern") {
            style->SetFillType_(4);
            KelmoPattern* pattern = style->GetOrCreatePattern();
            pattern->SetForegroundColor_(first);
            pattern->SetBackgroundColor_(second);
            RefPtr<String> id = DrAttrNs(fill.scope, fill.tag, NsD::kRelationships, u"id");
            if (id && !id->View().empty()) {
                Ref<ImageAttributes1> image = DrImageFromID(*context.setup, id.get());
                pattern->SetImage_(image.get());
            }
            set = true;
        }
    }
    // Also reached when "v:fill" has a type that is not handled above.
    if (!set) {
        DrHere imageData = DrInto(shape.scope, DrChild(shape, NsD::kVML, u"imagedata"));
        RefPtr<String> id = DrAttrNs(imageData.scope, imageData.tag, NsD::kRelationships, u"id");
        if (id && !id->View().empty()) {
            Ref<ImageAttributes1> image = DrImageFromID(*context.setup, id.get());
            DrReadImageDataAdjustments(*imageData.tag, graphic);
            RefPtr<String> title = DrAttrNs(imageData.scope, imageData.tag, NsD::kVMLOffice, u"title");
            image->SetDescription(std::move(title));
            // A picture object takes the image as its own content; other shapes show it as an
            // image fill.
            if (auto* picture = DynamicCast<KelmoImage>(&graphic))
                picture->SetImage(image.get());
            else
                graphic.GetOrCreateFillStyle()->SetImage_(image.get());
            // Fetched again because the fill style may have been created just now, in which case
            // the pointer from above is still null.
            style = graphic.GetFillStyle();
        } else if (fillColor) {
            std::u16string_view text = fillColor->View();
            // Drops what follows the first space, as in "white [3212]", where only "white" is the
            // colour.
            text = text.substr(0, text.find(u' '));
            graphic.SetFillType_(1);
            graphic.SetFillColor_(OpenXMLHelper::ColorFromColorString(String::Create(text).get(), 0xFFFFFF00));
        }
    }
    // A fill that was spoken of but has no type yet becomes solid white, unless "filled" is "f".
    // With a null style nothing was said, and the shape stays as it is.
    if (!(filled && filled->View() == u"f") && style && style->GetFillType() == 0) {
        graphic.SetFillType_(1);
        graphic.SetFillColor_(0xFFFFFFFF);
    }
    // "filled" "f" leaves no fill.
    if (filled && filled->View() == u"f" && style)
        style->SetFillType_(0);
    // Applied whatever kind of fill was chosen above, and read as a plain number, a percentage or
    // 65,536ths.
    if (RefPtr<String> opacity = DrAttr(fill.tag, u"opacity"))
        graphic.GetOrCreateFillStyle()->SetOpacity_(DOCXDrawingReader::GetRealValue(opacity->View()));
}

void DrSetupLine(const DrHere& shape, KelmoGraphicObjectBase& graphic)
{
    RefPtr<String> stroked = DrAttr(shape.tag, u"stroked");
    RefPtr<String> strokeColor = DrAttr(shape.tag, u"strokecolor");
    RefPtr<String> strokeWeight = DrAttr(shape.tag, u"strokeweight");
    KelmoLineStyle* line = graphic.GetLineStyle();
    // Switched off explicitly: the colour, the weight and the "v:stroke" child are not read at
    // all.
    if (stroked && !stroked->View().empty() && !OpenXMLHelper::BoolFromString(stroked.get())) {
        line->SetHasLine_(false);
        return;
    }
    // A VML stroke is black and 0.75 points wide unless told otherwise.
    constexpr double kDefaultStrokePoints = 0.75;
    // One of these attributes is enough to switch the line on, with black and the default width
    // standing in for those that are missing.
    if (stroked || strokeColor || strokeWeight) {
        line->SetHasLine_(true);
        line->SetColor_(OpenXMLHelper::ColorFromColorString(strokeColor.get(), 0x000000FF));
        line->SetThickness_(
            strokeWeight ? DOCXDrawingReader::PointsFromLength(strokeWeight->View()) : kDefaultStrokePoints);
    } else if (line->GetHasLine()) {
        // Nothing was said, but the object already has a line: its colour stays and only the width
        // is set to the VML default.
        line->SetThickness_(kDefaultStrokePoints);
    }
    XMLTag* stroke = DrChild(shape, NsD::kVML, u"stroke");
    if (!stroke)
        return;
    // Names and patterns without an entry below give style 0. The pattern "1 1" depends on the
    // line cap: round ends make it style 4, others style 1.
    std::u16string dash = DrAttrText(stroke, u"dashstyle");
    // The writer's names read back as what it wrote them for (longDash 3,
    // shortDot 4).
    int style = dash == u"dot"                     ? 1
        : dash == u"dash"                          ? 2
        : dash == u"lgDash" || dash == u"longDash" ? 3
        : dash == u"shortDot"                      ? 4
        : dash == u"1 1"                           ? (DrAttrText(stroke, u"endcap") == u"round" ? 4 : 1)
                                                   : 0;
    line->SetStyle_(style);
    if (RefPtr<String> opacity = DrAttr(stroke, u"opacity"))
        line->SetOpacity_(DOCXDrawingReader::GetRealValue(opacity->View()));
}

void DrSetupLineShape(const DrHere& shape, KelmoLine& line, const DrHere* typeHere)
{
    // The shape's own value wins over that of its type.
    std::u16string adj = DrAttrText(shape.tag, u"adj");
    if (adj.empty() && typeHere)
        adj = DrAttrText(typeHere->tag, u"adj");
    // Turns 21,600ths into 100,000ths, as 100000 / 21600 is about 4.6296: 10800 becomes 49999.68,
    // close to one half. Only the first number of a list is read.
    if (!adj.empty())
        line.SetAdjustValue_(1, DrInteger(adj) / 21600.0 * 21600 * 4.6296);
    RefPtr<String> connector = DrAttrNs(shape.scope, shape.tag, NsD::kVMLOffice, u"connectortype");
    if (connector) {
        // An elbow connector is 2, a curved one 1, and other names count as straight, 0.
        line.SetConnectorType_(connector->View() == u"elbow" ? 2 : connector->View() == u"curved" ? 1 : 0);
        std::u16string own = DrAttrText(shape.tag, u"adj");
        // Only the shape's own list counts here, and only when it has a first entry followed by a
        // comma; otherwise the point is 0.
        line.SetConnectionPoint_(
            own.find(u',') != std::u16string::npos && own.find(u',') > 0 ? DrInteger(own) / 21600.0 : 0);
    }
    if (XMLTag* stroke = DrChild(shape, NsD::kVML, u"stroke")) {
        // Length and width are read only together with the arrow itself; on their own they change
        // nothing.
        if (RefPtr<String> arrow = DrAttr(stroke, u"startarrow")) {
            line.SetStartArrowheadStyle_(DOCXHelper::GetArrowheadStyleFromArrow(arrow->View()));
            line.SetStartArrowLength_(DOCXHelper::GetArrowLengthFromString(DrAttrText(stroke, u"startarrowlength")));
            line.SetStartArrowWidth_(DOCXHelper::GetArrowWidthFromString(DrAttrText(stroke, u"startarrowwidth")));
        }
        if (RefPtr<String> arrow = DrAttr(stroke, u"endarrow")) {
            line.SetEndArrowheadStyle_(DOCXHelper::GetArrowheadStyleFromArrow(arrow->View()));
            line.SetEndArrowLength_(DOCXHelper::GetArrowLengthFromString(DrAttrText(stroke, u"endarrowlength")));
            line.SetEndArrowWidth_(DOCXHelper::GetArrowWidthFromString(DrAttrText(stroke, u"endarrowwidth")));
        }
    }
    // A line of its own ("v:line") runs from "from" to "to".
    if (XMLNamespaceScope::LocalName(shape.tag->NameView()) != u"line" || line.GetConnectorType() != 0)
        return;
    // Reads a pair of lengths as inches. A missing attribute gives 0,0, and a missing second half
    // gives 0 for y.
    auto point = [&](std::u16string_view name, double* x, double* y) {
        std::u16string text = DrAttrText(shape.tag, name);
        size_t comma = text.find(u',');
        *x = DOCXDrawingReader::PointsFromLength(std::u16string_view(text).substr(0, comma)) / 72;
        *y = comma == std::u16string::npos
            ? 0
            : DOCXDrawingReader::PointsFromLength(std::u16string_view(text).substr(comma + 1)) / 72;
    };
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    point(u"from", &fromX, &fromY);
    point(u"to", &toX, &toY);
    double width = line.GetEndX_() - line.GetPositionX_();
    double height = line.GetEndY_() - line.GetPositionY_();
    // A member of a group already has the extent from its style. Without one, the box is spanned
    // by the two end points.
    if (width == 0 && height == 0) {
        line.SetExtent_(std::min(fromX, toX), std::min(fromY, toY), std::max(fromX, toX), std::max(fromY, toY));
        width = std::fabs(toX - fromX);
        height = std::fabs(toY - fromY);
    }
    Ref<KelmoPath> path = KelmoPath::Create();
    // A horizontal or vertical line has a box of size 0 in one direction; 0 is used there instead
    // of dividing by it.
    auto fraction = [](double value, double size) { return size > 0 ? value / size : 0; };
    double originX = std::min(fromX, toX), originY = std::min(fromY, toY);
    // The path is kept in fractions of the box, so the direction survives the use of min and max.
    // From (3,1) to (1,2) the box is 2 by 1, and the path runs from (1,0) to (0,1).
    path->MoveToPoint(fraction(fromX - originX, width), fraction(fromY - originY, height));
    path->LineToPoint(fraction(toX - originX, width), fraction(toY - originY, height));
    Ref<MutableArray> paths = MutableArray::Create();
    paths->Add(RefPtr<Object>(std::move(path)));
    line.SetPaths_(std::move(paths));
}

// WordArt: the text path's string as one paragraph in the shape's text,
// coloured as the shape was filled; the shape itself loses its fill.
void DrSetupTextPath(XMLTag& textPath, KelmoGraphicObjectBase& graphic)
{
    // Opaque black, for a shape without a fill style: the alpha is in the lowest byte.
    uint32_t color = 0x000000FF;
    if (KelmoFillStyle* fill = graphic.GetFillStyle()) {
        // A solid fill gives its colour without its alpha, other kinds give black. The alpha is
        // then rebuilt from the fill's opacity: 0.5 is 127.5, cut to 127.
        color = fill->GetFillType() == 1 ? (fill->GetColor_() & 0xFFFFFF00) : 0;
        double opacity = fill->GetOpacity();
        // Clearing must follow the two reads above, as they would otherwise see the emptied fill.
        // The opacity goes back to 1 because the text colour now carries it.
        fill->SetFillType_(0);
        fill->SetOpacity_(1);
        color |= static_cast<uint32_t>(std::clamp(opacity, 0.0, 1.0) * 255) & 0xFF;
    }
    RefPtr<KelmoDocumentObject> text = graphic.GetEmbeddedText(true);
    std::u16string string = DrAttrText(&textPath, u"string");
    // The fill has already been cleared by now, so a text path without a string leaves an unfilled
    // shape.
    if (string.empty() || !text)
        return;
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    // The former setting is remembered and put back once the paragraph has been added.
    bool previous = document->SetInternalCallsAllowed(true);
    DocumentContent* content = document->GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (section) {
        Paragraph1* paragraph = section->NewParagraphEx(BaseChildObject1::kAppend, false);
        Ref<TextRun> run = TextRun::Create(string);
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetTextColor_(color);
        std::u16string css = DrAttrText(&textPath, u"style");
        auto value = [&](std::u16string_view name) { return DOCXHelper::GetStyleValue(name, css); };
        if (std::optional<std::u16string> family = value(u"font-family")) {
            std::u16string_view name = *family;
            // Font names may be quoted inside the style; the quotes are not part of the name.
            if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"')
                name = name.substr(1, name.size() - 2);
            if (!name.empty())
                style->SetFontName_(String::Create(name).get());
        }
        if (std::optional<std::u16string> size = value(u"font-size")) {
            double points = DOCXDrawingReader::PointsFromLength(*size);
            // A size of one point is not taken literally but switches on fitting of the text. A
            // size of 0 sets nothing, so the style's default applies.
            if (points == 1)
                graphic.GetTextBoxInfo()->SetAutofitText_(1);
            else if (points > 0)
                style->SetFontSize_(points, 1);
        }
        // Comparing an optional with a string is false when the property is missing, so no
        // separate test is needed.
        if (value(u"font-weight") == std::u16string(u"bold"))
            style->SetBold_(true);
        if (value(u"font-style") == std::u16string(u"italic"))
            style->SetItalic_(true);
        run->SetStyleClone(style.get());
        paragraph->AddObject_(std::move(run), BaseChildObject1::kAppend);
    }
    document->SetInternalCallsAllowed(previous);
    // The holder and the document are linked in both directions; the two calls belong together.
    text->SetEmbeddedDocument_(document.get());
    document->SetEmbeddedText(text.get());
    text->SetTextAlignment_(4);
    // Fitted to the shape, the letters are a picture stretched to its box.
    if (RefPtr<String> fits = DrAttr(&textPath, u"fitshape"); fits && OpenXMLHelper::BoolFromString(fits.get()))
        graphic.SetLetterFit_(1);
}

// Reads a VML shape or group (scope: that of its parent) into a new object
// made with parent as its parent. index: the object's index on entry, the
// last index used on return.
RefPtr<KelmoObjectBase> DrBuildVMLObject(DOCXDrawingReader::Context& context, const XMLNamespaceScope& scope,
    XMLTag& element, Object* parent, uint32_t& index, uint32_t depth, bool inGroup, bool object_ = false)
{
    DrHere shape = DrInto(scope, &element);
    // Types nested in the shape have to be registered before DrPresetOf, which searches the list.
    DrProcessShapeTypes(context, shape);
    std::u16string_view local = XMLNamespaceScope::LocalName(element.NameView());
    bool isGroup = local == u"group";
    RefPtr<KelmoObjectBase> object;
    if (isGroup) {
        object = KelmoObjectGroup::Create(parent, false);
    } else {
        String* preset = DrPresetOf(context, shape);
        // A picture of its own inside a group or an embedded object; a
        // shape directly in a "w:pict" is a rectangle filled with it.
        bool picture = (inGroup || object_) && local == u"shape" && DrChild(shape, NsD::kVML, u"imagedata");
        // Code 10 is a picture and 15 the generic shape for elements without a known preset.
        int type = picture ? 10 : preset ? OpenXMLReaderWriter::ShapeTypeFromPrst(preset) : 15;
        object = KelmoObjectBase::CreateObjectFromType_(type, preset, parent);
    }
    if (!object)
        return nullptr;
    // Noted before the members are read, so a group comes before its members in this list.
    context.objectIndexes.emplace_back(&element, index);
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object.get());
    // The object keeps a reference to the element it was read from.
    if (graphic)
        graphic->m_pXMLGroupOrShapeTag = RefPtr<Object>(&element);

    // Flips are only switched on; rotation in degrees, or 60,000ths with
    // "fd".
    if (std::optional<std::u16string> flip = DrStyleValue(&element, u"flip")) {
        if (flip->find(u'x') != std::u16string::npos)
            object->SetFlipX_(true);
        if (flip->find(u'y') != std::u16string::npos)
            object->SetFlipY_(true);
    }
    if (std::optional<std::u16string> rotation = DrStyleValue(&element, u"rotation"))
        object->SetRotation_(DOCXDrawingReader::RotationFromStyle(*rotation));
    // Only group members are placed here. For the outermost object DrReadVML sets the extent after
    // this call, from lengths in points.
    if (inGroup) {
        double x = DrGroupLength(&element, u"left");
        double y = DrGroupLength(&element, u"top");
        double w = DrGroupLength(&element, u"width");
        double h = DrGroupLength(&element, u"height");
        if (isGroup)
            static_cast<KelmoObjectGroup*>(object.get())->SetPositionMoveEnd_(x, y);
        object->SetExtent_(x, y, x + w, y + h);
    }
    object->SetWatermarkType_(DOCXDrawingReader::WatermarkTypeFromID(DrAttrText(&element, u"id")));

    if (isGroup) {
        auto* group = static_cast<KelmoObjectGroup*>(object.get());
        double cw = 0, ch = 0, ox = 0, oy = 0;
        DrCoordinateSpace(&element, &cw, &ch, &ox, &oy);
        // The child space counts one unit as one EMU, just as DrGroupLength does for the members.
        // The two scales must stay equal, or members would shift inside the group.
        group->SetChPos_(ox / kDrEMUPerInch, oy / kDrEMUPerInch);
        group->SetChEnd_((ox + cw) / kDrEMUPerInch, (oy + ch) / kDrEMUPerInch);
        uint32_t next = index + 1;
        // The depth test sits in the loop condition, so a group that is too deep is still created,
        // only without members.
        for (uint32_t i = 0; depth < kDrMaxVMLGroupDepth && i < element.GetSubTagCount(); ++i) {
            XMLTag* child = element.GetSubTag(i);
            if (!DrIsVMLShape(shape.scope, *child))
                continue;
            // A copy goes into the call, which changes it. If no object is made, the number stays
            // free for the next member.
            uint32_t childIndex = next;
            RefPtr<KelmoObjectBase> member
                = DrBuildVMLObject(context, shape.scope, *child, group, childIndex, depth + 1, true);
            if (!member)
                continue;
            group->AddObject(Ref<KelmoObjectBase>(*member));
            // The member may be a group with members of its own, so counting goes on after the
            // last index it used. A group at 5 with three plain members gives them 6, 7 and 8.
            next = childIndex + 1;
        }
        // Back to the last index used; for a group without members this is its own index.
        index = next - 1;
        return object;
    }
    if (!graphic)
        return object;

    int kind = object->GetQuvShapeType();
    if (kind != 1 && kind != 2 && kind != 10) {
        // Starting values for shapes other than the excluded kinds. They must come before
        // DrSetupLine, which overrides only what the element states.
        KelmoLineStyle* line = graphic->GetLineStyle();
        if (object->GetWatermarkType() != 0) {
            line->SetHasLine_(false);
        } else {
            line->SetHasLine_(true);
            line->SetColor_(0x000000FF);
            line->SetThickness_(1);
            line->SetStyle_(0);
        }
    }
    std::u16string path = DrAttrText(&element, u"path");
    // A path on the shape itself replaces the outline; shapes without one keep the outline they
    // were created with.
    if (local == u"shape" && !path.empty() && DynamicCast<KelmoComplexShape>(graphic)) {
        double cw = 0, ch = 0, ox = 0, oy = 0;
        DrCoordinateSpace(&element, &cw, &ch, &ox, &oy);
        DOCXDrawingReader::SetupComplexShapePathFromPathString(*graphic, path, cw, ch, ox, oy);
    }
    // Comes before the crop, since it sets the image, and before DrSetupTextPath, which takes the
    // text colour from the fill and then clears it.
    DrSetupFill(context, shape, *graphic);
    if (XMLTag* imageData = DrChild(shape, NsD::kVML, u"imagedata")) {
        // Members of a group measure in the group's units, other shapes in points; both give
        // inches here.
        double width = inGroup ? DrGroupLength(&element, u"width") : DrStylePoints(&element, u"width") / 72;
        double height = inGroup ? DrGroupLength(&element, u"height") : DrStylePoints(&element, u"height") / 72;
        DrReadImageDataCrop(*imageData, *graphic, width, height);
    }
    DrSetupLine(shape, *graphic);
    if (auto* line = DynamicCast<KelmoLine>(graphic)) {
        DrHere typeHere;
        std::u16string type = DrAttrText(&element, u"type");
        for (XMLTag* candidate : context.shapeTypes) {
            if (type.size() > 1 && DrAttrText(candidate, u"id") == std::u16string_view(type).substr(1))
                typeHere.tag = candidate;
        }
        DrSetupLineShape(shape, *line, typeHere.tag ? &typeHere : nullptr);
    }
    std::u16string adj = DrAttrText(&element, u"adj");
    if (auto* rectangle = DynamicCast<DorvelRectangle>(graphic)) {
        if (local == u"roundrect") {
            std::u16string arc = DrAttrText(&element, u"arcsize");
            // Without "arcsize" the corner radius ratio is 0.1.
            rectangle->SetCornerRadiusRatio_(true, arc.empty() ? 0.1 : DOCXDrawingReader::GetRealValue(arc));
        }
    }
    // The apex is given in 21,600ths of the width: 10800 is 0.5, the middle. Without a value the
    // triangle keeps its default.
    if (auto* triangle = DynamicCast<DorvelTriangle>(graphic); triangle && !adj.empty())
        triangle->SetApexRatio_(DrInteger(adj) / 21600.0);
    if (auto* complex = DynamicCast<KelmoComplexShape>(graphic); complex && local == u"shape")
        DrReadPresetAdjustments(context, element, *complex);
    if (local == u"shape")
        DrReadTextRect(context, shape, *graphic);

    // Text: a text box's content through the body reader, else WordArt.
    DrHere box = DrInto(shape.scope, DrChild(shape, NsD::kVML, u"textbox"));
    XMLTag* content = DrChild(box, NsD::kWordprocessingML, u"txbxContent");
    // The reader is supplied by the caller and may be unset; a text path is then tried instead.
    if (content && context.setup->GetTextBoxReader()) {
        context.setup->GetTextBoxReader()(*content, *graphic);
        // The text box's anchoring, where it has one, over the shape's.
        std::optional<std::u16string> anchor = DrStyleValue(box.tag, u"v-text-anchor");
        if (!anchor)
            anchor = DrStyleValue(&element, u"v-text-anchor");
        if (anchor) {
            graphic->GetTextBoxInfo()->SetVerticalAlignment_(DOCXHelper::TVATFromVTextAnchor(*anchor));
            // The text itself is read later; its holder is made now, so the
            // anchoring is not lost.
            graphic->GetEmbeddedText(true)->SetTextAlignment_(DOCXHelper::ETATFromVTextAnchor(*anchor));
        }
        // Everything but "none" wraps, including a missing property.
        graphic->GetTextBoxInfo()->SetWrapTextInShape_(DrStyleValue(&element, u"mso-wrap-style") != u"none");
        std::u16string inset = DrAttrText(box.tag, u"inset");
        RefPtr<KelmoDocumentObject> text = graphic->GetEmbeddedText(true);
        size_t start = 0;
        // The four entries are left, top, right and bottom. Empty ones are skipped and keep the
        // default margin: "0.1in,,0.1in" sets only left and right.
        for (int side = 0; side < 4 && !inset.empty() && start <= inset.size(); ++side) {
            size_t comma = inset.find(u',', start);
            // Without another comma the length wraps to a huge number, and substr then takes the
            // rest of the text.
            std::u16string_view piece = std::u16string_view(inset).substr(start, comma - start);
            if (!DrTrim(piece).empty()) {
                double inches = DOCXDrawingReader::PointsFromLength(piece) / 72;
                // Each margin is kept in two places, the text box info and the embedded text, and
                // both get the same value.
                KelmoTextBoxInfo* info = graphic->GetTextBoxInfo();
                switch (side) {
                case 0:
                    info->SetInternalMarginLeft_(inches);
                    text->SetLeftInset_(inches);
                    break;
                case 1:
                    info->SetInternalMarginTop_(inches);
                    text->SetTopInset_(inches);
                    break;
                case 2:
                    info->SetInternalMarginRight_(inches);
                    text->SetRightInset_(inches);
                    break;
                default:
                    info->SetInternalMarginBottom_(inches);
                    text->SetBottomInset_(inches);
                    break;
                }
            }
            if (comma == std::u16string::npos)
                break;
            start = comma + 1;
        }
    } else if (XMLTag* textPath = DrChild(shape, NsD::kVML, u"textpath")) {
        DrSetupTextPath(*textPath, *graphic);
    }
    return object;
}

Ref<ParagraphObject> DrReadVML(DOCXDrawingReader::Context& context, const XMLNamespaceScope& scope, XMLTag& pict)
{
    DrHere picture = DrInto(scope, &pict);
    // The types of the whole element are registered before the shape is built, so their order
    // among the siblings does not matter.
    DrProcessShapeTypes(context, picture);
    // The shape the drawing edits reach: the first VML element other than a
    // shape type.
    XMLTag* element = nullptr;
    for (uint32_t i = 0; i < pict.GetSubTagCount() && !element; ++i) {
        XMLTag* child = pict.GetSubTag(i);
        if (OpenXMLNamespaces::IsNamespace(picture.scope.NamespaceOf(*child), NsD::kVML)
            && !DOCXNameIs(picture.scope, *child, NsD::kVML, u"shapetype"))
            element = child;
    }
    // Only that first element is considered: if it is not a shape, later siblings are not tried.
    if (!element || !DrIsVMLShape(picture.scope, *element))
        return InlineItem::Create();
    bool isGroup = XMLNamespaceScope::LocalName(element->NameView()) == u"group";
    std::optional<std::u16string> zIndex = DrStyleValue(element, u"z-index");
    // A shape floats as soon as it has a "z-index", even 0. A group with a "z-index" of 0 is still
    // inline.
    bool isInline = isGroup ? (!zIndex || DrInteger(*zIndex) == 0) : !zIndex;

    // These sizes go through twips, unlike those of the floating placement further down, which are
    // plain points divided by 72.
    double width = DrInchesFromPoints(DrStylePoints(element, u"width"));
    double height = DrInchesFromPoints(DrStylePoints(element, u"height"));
    double x = DrInchesFromPoints(DrStylePoints(element, u"left"));
    double y = DrInchesFromPoints(DrStylePoints(element, u"top"));

    uint32_t index = 0;
    bool embedded = DOCXNameIsW(scope, pict, u"object");
    // An embedded object's picture keeps the object's original size.
    auto originalSize = [&](KelmoObjectBase* object) {
        auto* image = DynamicCast<KelmoImage>(object);
        ImageAttributes1* attributes = image ? image->GetImageAttributes() : nullptr;
        if (!attributes)
            return;
        // Takes the size in twips from the attribute when it is there and not negative, else from
        // the shown size: 1.5 inches give 2160. Both ways are limited to 16 bits.
        auto twips = [&](std::u16string_view name, double inches) {
            RefPtr<String> value = DrAttrNs(picture.scope, &pict, NsD::kWordprocessingML, name);
            int64_t number = value ? DrInteger(value->View()) : -1;
            return static_cast<int16_t>(number >= 0 ? std::min<int64_t>(number, INT16_MAX)
                                                    : std::lround(std::clamp(inches * 1440, -32767.0, 32767.0)));
        };
        attributes->m_uiOriginalWidth = twips(u"dxaOrig", width);
        attributes->m_uiOriginalHeight = twips(u"dyaOrig", height);
    };
    if (isInline) {
        Ref<InlineItem> item = InlineItem::Create();
        item->SetWidth_(width);
        item->SetHeight_(height);
        RefPtr<KelmoObjectBase> object
            = DrBuildVMLObject(context, picture.scope, *element, item.get(), index, 0, false, embedded);
        // Has to follow the build, because the image it changes is created there.
        originalSize(object.get());
        if (object) {
            if (isGroup)
                static_cast<KelmoObjectGroup*>(object.get())->SetPositionMoveEnd_(x, y);
            // Overrides the extent from the build, which sets none for an outermost shape.
            object->SetExtent_(x, y, x + width, y + height);
            item->SetGraphic_(object.get());
        }
        return item;
    }
    Ref<ObjectAnchor> node = ObjectAnchor::Create();
    Ref<FloatingItem> item = FloatingItem::Create(node.get());
    FloatingItem::Placement placement;
    std::optional<std::u16string> marginLeft = DrStyleValue(element, u"margin-left");
    std::optional<std::u16string> marginTop = DrStyleValue(element, u"margin-top");
    // "left" and "top" count only when both margins are missing. With just one margin given, the
    // other offset is 0.
    if (!marginLeft && !marginTop) {
        marginLeft = DrStyleValue(element, u"left");
        marginTop = DrStyleValue(element, u"top");
    }
    placement.left = marginLeft ? DOCXDrawingReader::PointsFromLength(*marginLeft) / 72 : 0;
    placement.top = marginTop ? DOCXDrawingReader::PointsFromLength(*marginTop) / 72 : 0;
    std::u16string value = DrStyleValue(element, u"mso-position-horizontal").value_or(u"");
    // Code 6 marks a position given by an offset; it applies to "absolute", to a missing property
    // and to unknown names.
    placement.horizontalAlignment = value == u"absolute" ? 6 : DrAlignment(value, true, 6);
    value = DrStyleValue(element, u"mso-position-horizontal-relative").value_or(u"");
    // Names not listed here, and a missing property, mean the column, code 3; vertically, the same
    // code means the paragraph.
    placement.horizontalRelativeTo = value == u"margin" ? 1 : value == u"page" ? 2 : value == u"char" ? 4 : 3;
    value = DrStyleValue(element, u"mso-position-vertical").value_or(u"");
    placement.verticalAlignment = DrAlignment(value, false, 6);
    value = DrStyleValue(element, u"mso-position-vertical-relative").value_or(u"");
    placement.verticalRelativeTo = value == u"margin" ? 1 : value == u"page" ? 2 : value == u"line" ? 4 : 3;
    placement.width = DrStylePoints(element, u"width") / 72;
    placement.height = DrStylePoints(element, u"height") / 72;
    bool below = false;
    // The sign of the "z-index" decides whether the drawing lies below the text; the order itself
    // comes back without a sign.
    uint32_t zOrder = DOCXDrawingReader::ZOrderFromZIndex(zIndex.value_or(u""), &below);
    placement.belowText = below;
    DrHere shape = DrInto(picture.scope, element);
    std::u16string wrap = DrAttrText(DrChild(shape, NsD::kVMLWord, u"wrap"), u"type");
    // Other wrap types, or no "wrap" element, give 0.
    placement.wrapType = wrap == u"square" ? 1 : wrap == u"topAndBottom" ? 2 : 0;
    item->SetPlacement_(placement);
    node->SetZOrder_(zOrder);
    RefPtr<KelmoObjectBase> object
        = DrBuildVMLObject(context, picture.scope, *element, item.get(), index, 0, false, embedded);
    originalSize(object.get());
    if (object) {
        if (isGroup)
            static_cast<KelmoObjectGroup*>(object.get())->SetPositionMoveEnd_(x, y);
        object->SetExtent_(x, y, x + width, y + height);
        // The order is kept on the object as well as on its anchor, as for DrawingML drawings.
        object->SetZOrder_(zOrder);
        if (below)
            object->SetBelowText_(true);
        item->SetGraphic_(object.get());
    }
    node->SetFloatingItem_(item);
    return node;
}

} // namespace

// Reads one drawing element; scope is that of its parent. The result is a valid node in every
// case, an empty InlineItem when the element is of another kind or an alternate block holds no
// drawing.
Ref<ParagraphObject> DOCXDrawingReader::ReadDrawing(Context& context, const XMLNamespaceScope& scope, XMLTag& element)
{
    XMLNamespaceScope inner = scope;
    XMLTag* drawing = &element;
    if (DOCXNameIs(scope, element, NsD::kMarkupCompatibility, u"AlternateContent")) {
        // The branch the element layer counts and the edits reach.
        drawing = nullptr;
        if (XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(scope, element)) {
            // Both the block and its branch may declare prefixes that the drawing inside uses, so
            // both are entered, outermost first.
            inner.Enter(element);
            inner.Enter(*branch);
            // Only the first drawing among the branch's direct children is read.
            for (uint32_t i = 0; i < branch->GetSubTagCount() && !drawing; ++i) {
                XMLTag* child = branch->GetSubTag(i);
                if (DOCXNameIsW(inner, *child, u"drawing") || DOCXNameIsW(inner, *child, u"pict")
                    || DOCXNameIsW(inner, *child, u"object"))
                    drawing = child;
            }
        }
    }
    if (drawing && DOCXNameIsW(inner, *drawing, u"drawing"))
        return DrReadDrawingML(context, inner, *drawing);
    if (drawing && (DOCXNameIsW(inner, *drawing, u"pict") || DOCXNameIsW(inner, *drawing, u"object")))
        return DrReadVML(context, inner, *drawing);
    return InlineItem::Create();
}

// Collects position, size, layering and wrapping of an anchor. An axis without a position element
// keeps the defaults of Placement. The scope passed in must be the one outside the anchor.
FloatingItem::Placement DOCXDrawingReader::ReadAnchorPlacement(
    const XMLNamespaceScope& scope, const WML_20_4_anchor& parsed)
{
    FloatingItem::Placement placement;
    XMLTag& anchor = *parsed.GetXMLTag();
    DrHere here = DrInto(scope, &anchor);
    // Runs once for each axis. The references below bind to the fields of that axis, so the rest
    // of the code is shared.
    auto position = [&](bool horizontal) {
        std::u16string_view name = horizontal ? u"positionH" : u"positionV";
        // A position in an alternate block (the 2010 percentages) first.
        DrHere found;
        for (uint32_t i = 0; i < anchor.GetSubTagCount() && !found.tag; ++i) {
            XMLTag* child = anchor.GetSubTag(i);
            if (!DOCXNameIs(here.scope, *child, NsD::kMarkupCompatibility, u"AlternateContent"))
                continue;
            XMLTag* branch = DOCXParagraphWalker::GetPreferredBranch(here.scope, *child);
            // The branch may be null; the lookup then finds nothing and the next alternate block
            // is tried.
            DrHere block = DrInto(DrInto(here.scope, child).scope, branch);
            if (XMLTag* tag = DrChild(block, NsD::kWordprocessingDrawing, name))
                found = DrInto(block.scope, tag);
        }
        // Else the anchor's own position, with its offset from the field.
        const WML_20_4_posOffset* field = nullptr;
        if (!found.tag) {
            const WML_20_4_positionH* h = horizontal ? parsed.m_pWML_positionH.get() : nullptr;
            const WML_20_4_positionV* v = horizontal ? nullptr : parsed.m_pWML_positionV.get();
            if (h || v)
                found = DrInto(here.scope, h ? h->GetXMLTag() : v->GetXMLTag());
            // Left null for a position from an alternate block, whose offset is then read from its
            // child element instead.
            field = h ? h->m_pWML_posOffset.get() : (v ? v->m_pWML_posOffset.get() : nullptr);
        }
        if (!found.tag)
            return;
        double& offset = horizontal ? placement.left : placement.top;
        int32_t& alignment = horizontal ? placement.horizontalAlignment : placement.verticalAlignment;
        int32_t& relativeTo = horizontal ? placement.horizontalRelativeTo : placement.verticalRelativeTo;
        if (XMLTag* percent
            = DrChild(found, NsD::kWordprocessingDrawing2010, horizontal ? u"pctPosHOffset" : u"pctPosVOffset")) {
            // The offset is now a percentage and no longer inches; code 7 marks this, while 6
            // marks an offset in inches.
            offset = OpenXMLHelper::PercentageFromString(String::Create(DrText(percent)).get());
            alignment = 7;
        } else if (field) {
            // 914,400 EMU are one inch, so an offset of 457,200 gives 0.5.
            offset = DrInteger(DrFieldText(field->m_psPosOffset.get())) / kDrEMUPerInch;
            alignment = 6;
        } else if (XMLTag* absolute = DrChild(found, NsD::kWordprocessingDrawing, u"posOffset")) {
            offset = DrInteger(DrText(absolute)) / kDrEMUPerInch;
            alignment = 6;
        }
        relativeTo = DrRelativeTo(DrAttrText(found.tag, u"relativeFrom"), horizontal, 3);
        // A named alignment replaces the code set above. An unknown name keeps that code, and with
        // it the offset.
        if (XMLTag* align = DrChild(found, NsD::kWordprocessingDrawing, u"align"))
            alignment = DrAlignment(DrTrim(DrText(align)), horizontal, alignment);
    };
    position(true);
    position(false);
    const WML_20_4_extent* extent = parsed.m_pWML_extent_.get();
    placement.width
        = std::max<int64_t>(DrInteger(DrFieldText(extent ? extent->m_psCx.get() : nullptr)), 0) / kDrEMUPerInch;
    placement.height
        = std::max<int64_t>(DrInteger(DrFieldText(extent ? extent->m_psCy.get() : nullptr)), 0) / kDrEMUPerInch;
    // Must run after the absolute size has been stored, as it overwrites it: the field then holds
    // a fraction and its type becomes 1.
    auto relativeSize = [&](bool horizontal) {
        DrHere size = DrInto(
            here.scope, DrChild(here, NsD::kWordprocessingDrawing2010, horizontal ? u"sizeRelH" : u"sizeRelV"));
        XMLTag* percent = DrChild(size, NsD::kWordprocessingDrawing2010, horizontal ? u"pctWidth" : u"pctHeight");
        double fraction = percent ? OpenXMLHelper::PercentageFromString(String::Create(DrText(percent)).get()) : 0;
        // Written as a negation so that a value that is not a number is refused along with 0 and
        // negative ones.
        if (!(fraction > 0))
            return;
        (horizontal ? placement.width : placement.height) = fraction;
        (horizontal ? placement.widthType : placement.heightType) = 1;
        // Codes 3 and 4, such as column and paragraph, describe positions but are no base for a
        // size; they become 0, like an unknown name.
        int32_t code = DrRelativeTo(DrAttrText(size.tag, u"relativeFrom"), horizontal, 0);
        (horizontal ? placement.widthRelativeTo : placement.heightRelativeTo) = code >= 3 && code <= 4 ? 0 : code;
    };
    relativeSize(true);
    relativeSize(false);
    // An XML boolean: "true" and "1" put the drawing behind the text.
    const String* behind = parsed.m_psBehindDoc.get();
    placement.belowText = behind && !behind->View().empty() && OpenXMLHelper::BoolFromString(behind);
    // Tight and through wrapping are kept as square, code 1. An anchor with none of these elements
    // keeps the default wrap type.
    if (parsed.m_pWML_wrapTopAndBottom)
        placement.wrapType = 2;
    else if (parsed.m_pWML_wrapSquare || parsed.m_pWML_wrapTight || parsed.m_pWML_wrapThrough)
        placement.wrapType = 1;
    return placement;
}

uint32_t DOCXDrawingReader::ReadAnchorZOrder(const XMLNamespaceScope&, XMLTag& anchor)
{
    // A missing attribute gives 0. Clamping keeps a negative or oversized height from wrapping
    // around into an unrelated order.
    return static_cast<uint32_t>(std::clamp<int64_t>(DrInteger(DrAttrText(&anchor, u"relativeHeight")), 0, UINT32_MAX));
}

// The common way to read a length with a unit. A result that is not finite becomes 0, so callers
// can divide by 72 without checking.
double DOCXDrawingReader::PointsFromLength(std::u16string_view text)
{
    double points = OpenXMLHelper::GetPointSize(String::Create(DrTrim(text)).get());
    return std::isfinite(points) ? points : 0;
}

// Reads the three VML notations of a fraction: "50%", "32768f" (65,536ths) and "0.5" all give 0.5.
// Text without a number gives 0.
double DOCXDrawingReader::GetRealValue(std::u16string_view text)
{
    text = DrTrim(text);
    if (!text.empty() && text.back() == u'%')
        return DrInteger(text.substr(0, text.size() - 1)) / 100.0;
    if (!text.empty() && text.back() == u'f')
        return DrInteger(text.substr(0, text.size() - 1)) / 65536.0;
    return DrLeadingNumber(text).value_or(0);
}

// Splits a "z-index" into an unsigned order and a flag for below the text. Missing or "auto" is 0
// and above the text.
uint32_t DOCXDrawingReader::ZOrderFromZIndex(std::u16string_view text, bool* below)
{
    *below = false;
    text = DrTrim(text);
    if (text.empty() || text == u"auto")
        return 0;
    int64_t n = std::clamp<int64_t>(DrInteger(text), INT32_MIN, INT32_MAX);
    if (n < 0) {
        *below = true;
        // Negative values are shifted up so that their order is kept: -5 becomes 2147483642 and -1
        // becomes 2147483646. The lowest 32-bit value would give -1 and is raised to 0.
        return static_cast<uint32_t>(std::max<int64_t>(n + 2147483647, 0));
    }
    return static_cast<uint32_t>(n);
}

// Returns radians. "90" and "5400000fd" both mean a quarter turn, about 1.5708; text without a
// number means no rotation.
double DOCXDrawingReader::RotationFromStyle(std::u16string_view text)
{
    double degrees = DrLeadingNumber(text).value_or(0);
    // Lowered in a copy, so the unit is recognised in capitals too.
    std::u16string lower(text);
    for (char16_t& unit : lower)
        unit = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    if (lower.find(u"fd") != std::u16string::npos)
        degrees /= 60000;
    // Whole turns do not change the angle, and keep huge values finite.
    degrees = std::fmod(degrees, 360.0);
    return std::isfinite(degrees) ? degrees / 360 * kDrTwoPi : 0;
}

// The marker may stand anywhere in the id, since ids usually carry a number after it. Gives 1 for
// a picture, 2 for WordArt text and 0 for shapes that are no watermark; DrBuildVMLObject uses this
// to decide about the outline.
int DOCXDrawingReader::WatermarkTypeFromID(std::u16string_view id)
{
    if (id.find(u"WordPictureWatermark") != std::u16string_view::npos)
        return 1;
    if (id.find(u"PowerPlusWaterMarkObject") != std::u16string_view::npos)
        return 2;
    return 0;
}

uint32_t DOCXDrawingReader::ShapeTypeNumberFromID(std::u16string_view id)
{
    std::u16string_view digits;
    // The longer prefix has to be tested first: with the shorter one, "_x0000_t_75" would leave
    // "_75", and reading would stop at the underscore with 0.
    if (id.starts_with(u"_x0000_t_"))
        digits = id.substr(9);
    else if (id.starts_with(u"_x0000_t"))
        digits = id.substr(8);
    uint64_t number = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9')
            break;
        // Saturates instead of wrapping around, so a long run of digits cannot turn into a small
        // number.
        number = std::min<uint64_t>(number * 10 + (unit - u'0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(number);
}

// Takes one number off the front of the text, together with the comma after it: "-12,34" gives -12
// and leaves "34". An empty entry gives 0. Text that is not empty always gets shorter, which is
// what ends the loops in execute.
int32_t DOCXDrawingReader::ExtractPathArgument(std::u16string& text)
{
    size_t comma = text.find(u',');
    size_t end = comma == std::u16string::npos ? text.size() : comma + 1;
    bool negative = false;
    int64_t total = 0;
    for (size_t i = 0; i < end; ++i) {
        char16_t unit = text[i];
        if (unit == u'-')
            negative = true;
        else if (unit >= u'0' && unit <= u'9')
            total = std::min<int64_t>(total * 10 + (unit - u'0'), INT32_MAX);
    }
    text.erase(0, end);
    return static_cast<int32_t>(negative ? -total : total);
}

// Translates a VML path string into KelmoPath objects with coordinates as fractions of the
// coordinate size. A command runs only when the next letter arrives, because its numbers follow
// it. The new list replaces the shape's paths, even when it is empty.
void DOCXDrawingReader::SetupComplexShapePathFromPathString(KelmoGraphicObjectBase& shape, std::u16string_view text,
    double coordWidth, double coordHeight, double originX, double originY)
{
    // Zero, infinite and non-numeric sizes are replaced, since the coordinates are divided by
    // them.
    if (!(coordWidth != 0) || !std::isfinite(coordWidth))
        coordWidth = 1000;
    if (!(coordHeight != 0) || !std::isfinite(coordHeight))
        coordHeight = 1000;
    enum class Command { None, Move, Line, Curve, Close, Arc };
    Ref<MutableArray> paths = MutableArray::Create();
    RefPtr<KelmoPath> current;
    auto newPath = [&]() {
        current = KelmoPath::Create();
        paths->Add(RefPtr<Object>(current));
    };
    newPath();
    Command pending = Command::None;
    bool relative = false;
    std::u16string arguments;
    // The last point in path units, before scaling; relative commands are added to it.
    double lastX = 0, lastY = 0;
    // With an origin of 0 and a size of 21,600, the coordinate 5400 becomes 0.25.
    auto fx = [&](double x) { return (x - originX) / coordWidth; };
    auto fy = [&](double y) { return (y - originY) / coordHeight; };
    auto execute = [&]() {
        if (pending == Command::None)
            return;
        if (pending == Command::Arc) {
            // An arc's own numbers (eight for "ae", "al", "at", "ar", "wa",
            // "wr"; two for "qx", "qy") are consumed, not left for the next
            // command; the arc is drawn as a line to its end point.
            arguments.clear();
            return;
        }
        // After an "e" there is no open path; the next drawing command starts a new one here.
        if (!current)
            newPath();
        auto take = [&]() { return static_cast<double>(ExtractPathArgument(arguments)); };
        switch (pending) {
        case Command::Move: {
            // The declarators of one statement are evaluated in order, so x is taken before y. As
            // two arguments of one call the order would not be guaranteed.
            double x = take(), y = take();
            if (relative)
                x += lastX, y += lastY;
            current->MoveToPoint(fx(x), fy(y));
            lastX = x, lastY = y;
            break;
        }
        case Command::Line:
            // One letter may carry many points: "l10,20,30,40" draws two lines.
            while (!arguments.empty()) {
                double x = take(), y = take();
                if (relative)
                    x += lastX, y += lastY;
                current->LineToPoint(fx(x), fy(y));
                lastX = x, lastY = y;
            }
            break;
        case Command::Curve:
            while (!arguments.empty()) {
                double values[6];
                for (double& value : values)
                    value = take();
                // All three points of a relative curve start from the point before the curve, so
                // lastX and lastY change only after the segment is added.
                if (relative) {
                    for (int i = 0; i < 6; i += 2)
                        values[i] += lastX, values[i + 1] += lastY;
                }
                current->CubicBezToPoint(
                    fx(values[0]), fy(values[1]), fx(values[2]), fy(values[3]), fx(values[4]), fy(values[5]));
                lastX = values[4], lastY = values[5];
            }
            break;
        case Command::Close:
            current->Close();
            break;
        default:
            break;
        }
    };
    // For "m0,0l21600,0,21600,21600xe" in a 21,600 space, "l" runs the move to (0,0), "x" runs the
    // lines to (1,0) and (1,1), and "e" closes the outline and ends the path.
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        Command next = Command::None;
        bool isCommand = true;
        bool nextRelative = false;
        switch (unit) {
        case u'm':
            next = Command::Move;
            break;
        case u'l':
            next = Command::Line;
            break;
        case u'c':
            next = Command::Curve;
            break;
        case u'x':
            next = Command::Close;
            break;
        case u't':
            // "t", "r" and "v" are the relative forms of "m", "l" and "c".
            next = Command::Move, nextRelative = true;
            break;
        case u'r':
            next = Command::Line, nextRelative = true;
            break;
        case u'v':
            next = Command::Curve, nextRelative = true;
            break;
        case u'e':
        case u'n':
        case u'a':
        case u'w':
        case u'q':
            break;
        default:
            isCommand = false;
            break;
        }
        if (!isCommand) {
            // Everything that is no command letter is collected for the pending command, spaces
            // included; ExtractPathArgument passes over them.
            arguments += unit;
            continue;
        }
        // Runs the previous command before its kind, its numbers or the relative flag are replaced
        // by those of the new one.
        execute();
        arguments.clear();
        if (unit == u'e') {
            pending = Command::None;
            current = nullptr;
            continue;
        }
        if (unit == u'n') {
            pending = Command::None;
            if (i + 1 < text.size()) {
                // "nf" and "ns" are two-letter commands that switch off the fill or the outline of
                // the open path. Moving i on keeps the second letter from being read as a command
                // or a number.
                char16_t flag = text[++i];
                // After an "e" there is no path for the flag to change.
                if (current && flag == u'f')
                    current->SetFillType(KelmoPath::kFillNone);
                else if (current && flag == u's')
                    current->SetBorder(false);
            }
            continue;
        }
        if (unit == u'a' || unit == u'w' || unit == u'q') {
            pending = Command::Arc;
            // Skips the second letter of the two-letter arc commands; the "l" of "al" or the "r"
            // of "ar" would otherwise start a line.
            if (i + 1 < text.size())
                ++i;
            continue;
        }
        pending = next;
        relative = nextRelative;
    }
    // The last command has no letter after it to trigger it, so it is run here.
    execute();
    // A path that stayed empty (a trailing "e") is not kept.
    Ref<MutableArray> kept = MutableArray::Create();
    for (uint32_t i = 0; i < paths->Count(); ++i) {
        auto* path = DynamicCast<KelmoPath>(paths->ObjectAt(i));
        if (path && path->GetPathPointCount() > 0)
            kept->Add(RefPtr<Object>(path));
    }
    shape.SetPaths_(std::move(kept));
}

// Reads one number at index, with or without "%": "50%" and "0.5" both give 0.5. index moves past
// what was read, which lets PercentagePairFromString go on from there.
double DOCXDrawingReader::OnePercentageFromString(std::u16string_view text, size_t& index)
{
    double value = DrUnsignedDecimal(text, index);
    if (index < text.size() && text[index] == u'%') {
        value /= 100;
        ++index;
    }
    return value;
}

// "50%,100%" gives 0.5 and 1. A missing second number is 0, and empty text gives two zeros.
std::pair<double, double> DOCXDrawingReader::PercentagePairFromString(std::u16string_view text)
{
    size_t index = 0;
    double first = OnePercentageFromString(text, index);
    double second = 0;
    if (index < text.size() && text[index] == u',') {
        ++index;
        second = OnePercentageFromString(text, index);
    }
    return { first, second };
}

// Adds the inner stops of a gradient from a list such as "0 red;32768f blue": each entry is a
// position, then a colour. Here blue is set at 32768 / 65536 = 0.5.
void DOCXDrawingReader::SetupGradientsFromColors(KelmoGradient& gradient, std::u16string_view colors)
{
    size_t start = 0;
    while (start <= colors.size()) {
        size_t end = colors.find_first_of(u";,", start);
        std::u16string_view piece = colors.substr(start, end == std::u16string_view::npos ? end : end - start);
        piece = DrTrim(piece);
        size_t index = 0;
        const double number = DrUnsignedDecimal(piece, index);
        // An entry that ends with its number has no colour and is skipped, as are the empty ones
        // left by a trailing separator.
        if (index < piece.size()) {
            double position = piece[index] == u'f' ? number / 65536 : number;
            // The unit at index, either the "f" or the space after the number, belongs to neither
            // part and is stepped over.
            std::u16string_view colorText = DrTrim(piece.substr(index + 1));
            uint32_t color = OpenXMLHelper::ColorFromColorString(String::Create(colorText).get(), 0xFFFFFF00);
            gradient.SetGradientColor_(position, color);
        }
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
}

// Gives code outside this namespace the same lookup the fills use; the image is returned without
// data when the id cannot be resolved.
Ref<ImageAttributes1> DOCXDrawingReader::ImageFromRelationship(DOCXSetupShapeHelper& setup, const String* id)
{
    return DrImageFromID(setup, id);
}

} // namespace kelmo
