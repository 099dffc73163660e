// OpenXMLReaderWriter: fills, picture fills, outlines, arrowheads and the
// theme style references of DrawingML shapes.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// Reads one attribute as a fraction, where 1 stands for 100%; the opacity default and the
// rectangle tests below count on that scale. A missing attribute is not replaced here: the null
// string goes straight to the parser.
double Fraction(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return OpenXMLHelper::PercentageFromString(value.get());
}

// Makes the fill solid (type 1) and derives its opacity from the colour's low byte, which is
// alpha. 0x336699FF gives 255 / 255 = 1, while 0x33669980 gives 128 / 255, about 0.5. The colour
// must already be resolved, because kUnresolvedColor would be stored like a real one; callers in
// this file test the resolver's result first.
void SetFillColorWithAlpha(KelmoGraphicObjectBase* shape, uint32_t color)
{
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    fill->SetFillType_(1);
    fill->SetColor_(color);
    fill->SetOpacity_((color & 0xFF) / 255.0);
}

// Inches of display size as 16-bit twips: a picture shown wider than
// 32,767 twips (about 22.7 in) keeps the largest value that fits instead of
// wrapping negative; the drawing object keeps the true displayed size.
int16_t Twips(double inches)
{
    double twips = std::round(inches * 1440);
    // Written as a negated test so that NaN lands here together with zero and negative sizes. Past
    // this line the value is positive, so the min and the cast stay within int16_t: 2 in gives
    // 2880, and 30 in gives 43200, which is held at 32767.
    if (!(twips > 0))
        return 0;
    return static_cast<int16_t>(std::min(twips, 32767.0));
}

// Loads the picture named by the blip below blipParent: relative path first, then bytes, then an
// image object that carries its type and file name. Null comes back when the blip, the path or the
// bytes are missing. The inherited flag is handed on to the path lookup, which gets blipParent and
// not the blip itself.
RefPtr<ImageAttributes1> ImageFromBlipParent(
    OpenXMLSetupShapeHelper& setup, XMLTag* blipParent, double* opacity, bool inherited)
{
    const DrawingMLScope& scope = setup.GetScope();
    XMLTag* blip = scope.Child(blipParent, Ns::A, u"blip");
    if (!blip)
        return nullptr;
    // Written as soon as a blip is found, before the bytes are known to load, so a caller can see
    // a changed opacity next to a null image. Without a blip the caller's value stays, which is
    // why callers should set it beforehand.
    if (opacity)
        *opacity = OpenXMLReaderWriter::GetOpacity(scope, blip);
    RefPtr<String> path = setup.GetPathRelativeImageFile(blipParent, inherited);
    RefPtr<Data> bytes = path ? setup.GetPictureBytes(path.get()) : nullptr;
    if (!bytes)
        return nullptr;
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    // path cannot be null from here on, since bytes are fetched only when there is a path.
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(path.get());
    image->SetData(bytes.get());
    std::u16string_view view = path->View();
    // The description is the part after the last slash: "media/image1.png" becomes "image1.png",
    // and a name without a slash is used whole.
    size_t slash = view.rfind(u'/');
    image->SetDescription(String::Create(slash == std::u16string_view::npos ? view : view.substr(slash + 1)));
    return image;
}

// Copies crop, tiling and stretch from a blip parent to one of two targets: a KelmoImage has its
// own fields for them, any other shape keeps them in its fill style. Pass exactly one of picture
// and fill; with both null, a source or stretch rectangle would be written through a null fill.
void ReadCropAndStretch(const DrawingMLScope& scope, XMLTag* blipParent, KelmoImage* picture, KelmoFillStyle* fill)
{
    if (XMLTag* source = scope.Child(blipParent, Ns::A, u"srcRect")) {
        double l, t, r, b;
        OpenXMLReaderWriter::ReadRectPercentage(source, &l, &t, &r, &b);
        if (picture) {
            picture->m_cropLeftPercentage = l;
            picture->m_cropTopPercentage = t;
            picture->m_cropRightPercentage = r;
            picture->m_cropBottomPercentage = b;
        } else {
            // Without a source rectangle neither target is touched, so a crop set earlier stays.
            fill->SetCropInfo_(l, t, r, b);
        }
    }
    // Tiling applies to fill styles alone. A fill without a tile element is reset explicitly,
    // because the fill style may already exist and still hold tiling from an earlier pass.
    if (!picture && fill) {
        if (XMLTag* tile = scope.Child(blipParent, Ns::A, u"tile"))
            OpenXMLReaderWriter::ReadTile(tile, *fill);
        else
            fill->SetNotTiled_();
    }
    // Looked up whether or not there was a tile, and like the crop it leaves earlier values in
    // place when absent.
    if (XMLTag* stretch = scope.Path(blipParent, { u"stretch", u"fillRect" })) {
        double l, t, r, b;
        OpenXMLReaderWriter::ReadRectPercentage(stretch, &l, &t, &r, &b);
        if (picture) {
            picture->m_stretchLeftPercentage = l;
            picture->m_stretchTopPercentage = t;
            picture->m_stretchRightPercentage = r;
            picture->m_stretchBottomPercentage = b;
        } else {
            fill->SetStretchInfo_(l, t, r, b);
        }
    }
}

// The picture fill of one blip parent; true when a picture was set.
bool SetupPictureFill(OpenXMLSetupShapeHelper& setup, OpenXMLShapeProperties& properties, KelmoGraphicObjectBase* shape,
    XMLTag* blipParent, bool inherited)
{
    // Starts opaque, since the loader leaves it alone when there is no blip.
    double opacity = 1;
    RefPtr<ImageAttributes1> image = ImageFromBlipParent(setup, blipParent, &opacity, inherited);
    // Type 0 is treated like a failed load, so the alternative blip fill gets its turn. blipParent
    // is switched along with the image: crop, tile and stretch further down must come from the
    // element that supplied the picture. If the alternative fails too, the first image is gone as
    // well and the result is false.
    if ((!image || image->m_type == 0) && properties.GetAltBlipFillTag()) {
        blipParent = properties.GetAltBlipFillTag();
        image = ImageFromBlipParent(setup, blipParent, &opacity, inherited);
    }
    if (!image)
        return false;
    double width = 0, height = 0;
    // The size stored as the image's original size is the shape's display size, not the pixel size
    // of the file, so the shape's dimensions need to be set before its fill is read.
    shape->GetDisplaySize_(&width, &height);
    image->m_uiOriginalWidth = Twips(width);
    image->m_uiOriginalHeight = Twips(height);
    if (auto* picture = DynamicCast<KelmoImage>(shape)) {
        picture->SetImage(image.get());
        if (opacity != 1)
            picture->SetFillOpacity_(opacity);
        ReadCropAndStretch(setup.GetScope(), blipParent, picture, nullptr);
    } else {
        KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
        fill->SetImage_(image.get());
        ReadCropAndStretch(setup.GetScope(), blipParent, nullptr, fill);
    }
    return true;
}

} // namespace

// Builds a complete TileInfo and hands it over in one call, so attributes that are absent replace
// older tile values with the defaults used here. An offset or scale that is missing or not finite
// takes its fallback: no shift, or full size.
void OpenXMLReaderWriter::ReadTile(XMLTag* tile, KelmoFillStyle& fill)
{
    KelmoFillStyle::TileInfo info;
    auto number = [tile](const char16_t* name, double fallback) {
        RefPtr<String> value = DrawingMLScope::Attr(tile, name);
        if (!value)
            return fallback;
        const double read = OpenXMLHelper::NumberFromString(value.get());
        return std::isfinite(read) ? read : fallback;
    };
    // Offsets in EMU, scales in thousandths of a percent.
    info.offsetX = number(u"tx", 0) / 12700;
    // 12700 EMU make one point, so ty="127000" is an offset of 10 points. For the scales below,
    // 50000 / 100000 gives 0.5.
    info.offsetY = number(u"ty", 0) / 12700;
    info.scaleX = number(u"sx", 100000) / 100000;
    info.scaleY = number(u"sy", 100000) / 100000;
    RefPtr<String> flip = DrawingMLScope::Attr(tile, u"flip");
    // An absent flip becomes an empty view, which matches none of the names and leaves both flags
    // false.
    const std::u16string_view mirror = flip ? flip->View() : std::u16string_view();
    info.flipX = mirror == u"x" || mirror == u"xy";
    info.flipY = mirror == u"y" || mirror == u"xy";
    // The position in this table is the stored alignment number, running row by row from the top
    // left: "tl" is 0, "ctr" is 4 and "br" is 8. Reordering the entries changes what is stored. A
    // missing or unknown name leaves TileInfo's own initial alignment.
    static constexpr std::u16string_view kCorners[] = { u"tl", u"t", u"tr", u"l", u"ctr", u"r", u"bl", u"b", u"br" };
    RefPtr<String> corner = DrawingMLScope::Attr(tile, u"algn");
    for (int i = 0; corner && i < 9; ++i)
        if (corner->View() == kCorners[i])
            info.alignment = i;
    fill.SetTileInfo_(info);
}

// Entry point for callers that have a fill style but no shape; it always takes the fill branch,
// tiling included. The image itself comes separately from ReadBlipFillImage.
void OpenXMLReaderWriter::ReadPictureFillPlacement(
    OpenXMLSetupShapeHelper& setup, XMLTag* blipFill, KelmoFillStyle& fill)
{
    ReadCropAndStretch(setup.GetScope(), blipFill, nullptr, &fill);
}

// Loads the image alone: no fallback to an alternative blip, no placement and no original size,
// all of which SetupPictureFill handles for shapes. opacity may be null here.
RefPtr<ImageAttributes1> OpenXMLReaderWriter::ReadBlipFillImage(
    OpenXMLSetupShapeHelper& setup, XMLTag* blipFill, double* opacity, bool inherited)
{
    return ImageFromBlipParent(setup, blipFill, opacity, inherited);
}

// Each output is optional, so a caller can ask for single edges. The values are insets from the
// named edges, as fractions.
void OpenXMLReaderWriter::ReadRectPercentage(XMLTag* element, double* left, double* top, double* right, double* bottom)
{
    if (left)
        *left = Fraction(element, u"l");
    if (top)
        *top = Fraction(element, u"t");
    if (right)
        *right = Fraction(element, u"r");
    if (bottom)
        *bottom = Fraction(element, u"b");
}

double OpenXMLReaderWriter::GetOpacity(const DrawingMLScope& scope, XMLTag* blip)
{
    XMLTag* fix = scope.Child(blip, Ns::A, u"alphaModFix");
    // fix is null when the blip has no alphaModFix, so this relies on Attr accepting a null tag.
    // The absent amount then means fully opaque.
    RefPtr<String> amount = DrawingMLScope::Attr(fix, u"amt");
    return amount ? OpenXMLHelper::PercentageFromString(amount.get()) : 1;
}

// Applies the fill named by the shape or by the nearest parent level that names one, and leaves
// the fill style as it is when none does. SetupShapeFromStyle writes to the same fill style, so it
// has to run before this for an explicit fill to win over the theme's.
void OpenXMLReaderWriter::SetupShapeFill(
    OpenXMLSetupShapeHelper& setup, OpenXMLShapeProperties& properties, KelmoGraphicObjectBase* shape)
{
    if (!shape)
        return;
    XMLTag* colorMap = setup.FindXMLClrMapTag();
    // Kind by kind on the shape's own properties first: a slide shape's own
    // solid fill wins over its layout placeholder's gradient. The first
    // level that names any fill decides.
    using P = OpenXMLShapeProperties;
    for (OpenXMLShapeProperties* level = &properties; level; level = level->GetParent()) {
        const DML_20_1_2_2_SpPrBase* spPr = level->GetSpPr();
        if (spPr && spPr->m_grpFill_)
            return; // the group's fill shows through
        // For the shape's own level the properties object is asked first, as it can know a blip
        // fill apart from the spPr; parent levels offer just the one in their spPr. This stands
        // before the null test on spPr so that a picture without shape properties still gets its
        // image.
        XMLTag* blipParent = level == &properties ? properties.GetBlipFillTag() : nullptr;
        if (!blipParent && spPr)
            blipParent = P::TagOf(spPr->m_blipFill_.get());
        if (blipParent) {
            // The result is not used: a level that names a picture ends the search even when the
            // picture cannot be loaded, and no parent fill takes its place.
            SetupPictureFill(setup, properties, shape, blipParent, level != &properties);
            // A picture's own solid fill is the ground it stands on: its
            // colour is kept, the fill staying the picture's.
            XMLTag* ground = DynamicCast<KelmoImage>(shape) && level == &properties && spPr
                ? P::TagOf(spPr->m_solidFill_.get())
                : nullptr;
            uint32_t color = kUnresolvedColor;
            if (ground && DoGetSolidFillColor(setup, ground, nullptr, colorMap, &color))
                shape->GetOrCreateFillStyle()->SetColor_(color);
            return;
        }
        // A level without properties says nothing about the fill, so the search goes on to its
        // parent.
        if (!spPr)
            continue;
        if (XMLTag* gradient = P::TagOf(spPr->m_gradFill_.get())) {
            SetupFillStyleGradFill(setup, gradient, nullptr, colorMap, shape->GetOrCreateFillStyle());
            return;
        }
        if (XMLTag* pattern = P::TagOf(spPr->m_pattFill_.get())) {
            SetupFillStylePattFill(setup, pattern, nullptr, colorMap, shape->GetOrCreateFillStyle());
            return;
        }
        if (XMLTag* solid = P::TagOf(spPr->m_solidFill_.get())) {
            uint32_t color = kUnresolvedColor;
            // With a colour that cannot be resolved, the shape keeps the fill it had, for instance
            // one from the theme, and the search still ends at this level.
            if (DoGetSolidFillColor(setup, solid, nullptr, colorMap, &color))
                SetFillColorWithAlpha(shape, color);
            return;
        }
        // An explicit "no fill" is a decision too: type 0 is stored and the return keeps a
        // parent's fill from showing up.
        if (spPr->m_noFill_) {
            shape->GetOrCreateFillStyle()->SetFillType_(0);
            return;
        }
    }
}

// Applies a fill entry taken from a theme list. placeholderColor is the colour given beside the
// style reference; it stands in where the theme entry asks for the placeholder colour. Kinds other
// than solid and gradient leave the shape untouched.
void OpenXMLReaderWriter::SetupShapeFillFromXML(
    OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* fill, const XMLTag* placeholderColor)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!shape || !fill)
        return;
    if (scope.Is(fill, Ns::A, u"solidFill")) {
        uint32_t color = kUnresolvedColor;
        if (DoGetSolidFillColor(setup, fill, placeholderColor, nullptr, &color))
            SetFillColorWithAlpha(shape, color);
    } else if (scope.Is(fill, Ns::A, u"gradFill")) {
        SetupFillStyleGradFill(setup, fill, placeholderColor, nullptr, shape->GetOrCreateFillStyle());
    }
}

// Fills a gradient object in three steps: rotation flag, geometry (linear or path), then colour
// stops. The gradient may already exist from an earlier pass, so whatever the tag leaves out keeps
// its former value, except the rotation flag, which falls back to true.
void OpenXMLReaderWriter::SetupFillStyleGradFill(OpenXMLSetupShapeHelper& setup, XMLTag* gradientTag,
    const XMLTag* placeholderColor, const XMLTag* colorMap, KelmoFillStyle* fill)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!gradientTag || !fill)
        return;
    KelmoGradient* gradient = fill->GetOrCreateGradient();
    RefPtr<String> rotate = DrawingMLScope::Attr(gradientTag, u"rotWithShape");
    gradient->SetRotateWithShape_(rotate ? OpenXMLHelper::BoolFromString(rotate.get()) : true);
    if (XMLTag* linear = scope.OwnChild(gradientTag, u"lin")) {
        gradient->SetGradientStyle_(0);
        // Angles come in 60000ths of a degree: 5400000 / 60000 gives 90.
        if (RefPtr<String> angle = DrawingMLScope::Attr(linear, u"ang"))
            gradient->SetAngle_(OpenXMLHelper::RealFromString(angle.get()) / 60000);
        if (RefPtr<String> scaled = DrawingMLScope::Attr(linear, u"scaled"))
            gradient->SetScaleAngle_(OpenXMLHelper::BoolFromString(scaled.get()));
    } else if (XMLTag* path = scope.OwnChild(gradientTag, u"path")) {
        RefPtr<String> kind = DrawingMLScope::Attr(path, u"path");
        std::u16string_view name = kind ? kind->View() : std::u16string_view();
        // Style numbers: 0 linear, 1 circle, 2 rectangle, 3 for any other or missing path name.
        gradient->SetGradientStyle_(name == u"circle" ? 1 : name == u"rect" ? 2 : 3);
        if (XMLTag* rect = scope.OwnChild(path, u"fillToRect")) {
            double l, t, r, b;
            ReadRectPercentage(rect, &l, &t, &r, &b);
            // The insets tell where the gradient's focus lies. l=0, r=1 puts it on the left edge
            // and t=1, b=0 on the bottom, hence 1 for bottom left; 3 is top right, 4 top left, 2
            // the centre. Everything else stays 0, bottom right (l=1, t=1, r=0, b=0) among it. The
            // comparisons are exact, so insets of 0.499 are not taken as the centre.
            int direction = 0;
            if (l == 0 && t == 1 && r == 1 && b == 0)
                direction = 1;
            else if (l == 1 && t == 0 && r == 0 && b == 1)
                direction = 3;
            else if (l == 0 && t == 0 && r == 1 && b == 1)
                direction = 4;
            else if (l == 0.5 && t == 0.5 && r == 0.5 && b == 0.5)
                direction = 2;
            gradient->SetDirection_(direction);
        }
    }
    // Without a stop list the colours already present stay, so the delete below must not move
    // above this test.
    XMLTag* list = scope.OwnChild(gradientTag, u"gsLst");
    if (!list)
        return;
    gradient->DeleteAllGradientColors_();
    // Sorted once (stable) and capped, instead of one sorted insert per stop
    // of a hostile list. Of stops at one position the first and the last are
    // kept: the colour steps there from one to the other.
    struct Stop {
        double position;
        uint32_t color;
    };
    std::vector<Stop> stops;
    uint32_t count = list->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* stop = list->GetSubTag(i);
        double position = Fraction(stop, u"pos");
        // A NaN position would break the strict ordering that stable_sort needs, so it is replaced
        // before the sort.
        if (!std::isfinite(position))
            position = 0;
        uint32_t color = kUnresolvedColor;
        // The result is not tested: a stop whose colour cannot be resolved keeps its place and
        // carries kUnresolvedColor.
        DoGetSolidFillColor(setup, stop, placeholderColor, colorMap, &color);
        stops.push_back({ position, color });
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.position < b.position; });
    std::vector<Stop> kept;
    for (const Stop& stop : stops) {
        const size_t n = kept.size();
        // Positions 0, 0.5 A, 0.5 B, 0.5 C, 1 show the rule: A and B are both kept, then C finds
        // two stops at 0.5 and overwrites B, leaving 0, A, C, 1. This test comes before the size
        // limit, so a closing colour can still be replaced when the list is full. The sort has to
        // be stable, or "first" and "last" would lose their document order.
        if (n >= 2 && kept[n - 1].position == stop.position && kept[n - 2].position == stop.position)
            kept.back().color = stop.color;
        else if (n < DrawingMLLimits::kMaxGradientStops)
            kept.push_back(stop);
    }
    for (const Stop& stop : kept)
        gradient->AddGradientColor_(stop.position, stop.color);
}

// Both colours start as kUnresolvedColor and are stored even if their tags are missing or cannot
// be resolved, so colours of an earlier pattern never linger.
void OpenXMLReaderWriter::SetupFillStylePattFill(OpenXMLSetupShapeHelper& setup, XMLTag* patternTag,
    const XMLTag* placeholderColor, const XMLTag* colorMap, KelmoFillStyle* fill)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!patternTag || !fill)
        return;
    KelmoPattern* pattern = fill->GetOrCreatePattern();
    uint32_t foreground = kUnresolvedColor;
    uint32_t background = kUnresolvedColor;
    if (XMLTag* tag = scope.OwnChild(patternTag, u"fgClr"))
        DoGetSolidFillColor(setup, tag, placeholderColor, colorMap, &foreground);
    if (XMLTag* tag = scope.OwnChild(patternTag, u"bgClr"))
        DoGetSolidFillColor(setup, tag, placeholderColor, colorMap, &background);
    pattern->SetBackgroundColor_(background);
    pattern->SetForegroundColor_(foreground);
    RefPtr<String> name = DrawingMLScope::Attr(patternTag, u"prst");
    pattern->SetPatternType_(OpenXMLHelper::PatternTypeFromPatternValue(name.get()));
}

// Applies an outline over whatever line style the shape already has. It can run more than once on
// one shape, first with the theme's line and then with a more specific one, so absent parts mostly
// leave the earlier values standing.
void OpenXMLReaderWriter::SetupShapeLineFromXML(
    OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* line, const XMLTag* placeholderColor)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!shape || !line)
        return;
    KelmoLineStyle* style = shape->GetLineStyle();
    // Has to be read before SetHasLine_ below overwrites it; the colour branch needs to know
    // whether an earlier style had given a line.
    bool hadLine = style->GetHasLine();
    // An explicit "no fill" switches the line off and ends here; width, colour and dash stay as
    // they were.
    bool present = !scope.Child(line, Ns::A, u"noFill");
    style->SetHasLine_(present);
    if (!present)
        return;
    RefPtr<String> width = DrawingMLScope::Attr(line, u"w");
    double emu = OpenXMLHelper::RealFromString(width.get());
    // EMU to points: 9525 / 12700 gives 0.75. A missing or zero width keeps the earlier thickness.
    if (emu > 0)
        style->SetThickness_(emu / 12700);
    XMLTag* colorMap = setup.FindXMLClrMapTag();
    if (XMLTag* gradient = scope.Child(line, Ns::A, u"gradFill"))
        SetupFillStyleGradFill(setup, gradient, nullptr, colorMap, style->GetOrCreateFillStyle());
    uint32_t color = 0x000000FF;
    // A resolved colour sets colour and opacity, with alpha in the low byte as for fills.
    // Otherwise a given width or an earlier line is enough to keep the line on: after a theme
    // line, an outline with just a dash keeps the theme's colour and thickness and changes the
    // dash.
    if (GetSolidFillColor(setup, line, placeholderColor, colorMap, &color)) {
        style->SetColor_(color);
        style->SetOpacity_((color & 0xFF) / 255.0);
    } else if (!width && !hadLine) {
        // An outline that only names a dash (or nothing) does not switch on
        // a line that no style gave.
        style->SetHasLine_(false);
        style->SetThickness_(0);
    }
    if (XMLTag* dash = scope.Child(line, Ns::A, u"prstDash")) {
        RefPtr<String> name = DrawingMLScope::Attr(dash, u"val");
        style->SetStyle_(OpenXMLHelper::LineStyleFromPrstDash(name.get()));
    }
    SetupArrowHeadsFromXML(scope, shape, line);
}

// Maps headEnd to the start of the line and tailEnd to its end. Shapes that are not a
// KelmoComplexShapeWithLine are ignored, and an end that the tag does not mention keeps its
// earlier arrowhead.
void OpenXMLReaderWriter::SetupArrowHeadsFromXML(
    const DrawingMLScope& scope, KelmoGraphicObjectBase* shape, XMLTag* line)
{
    auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(shape);
    if (!withLine)
        return;
    if (XMLTag* head = scope.Child(line, Ns::A, u"headEnd")) {
        RefPtr<String> type = DrawingMLScope::Attr(head, u"type");
        RefPtr<String> w = DrawingMLScope::Attr(head, u"w");
        RefPtr<String> len = DrawingMLScope::Attr(head, u"len");
        withLine->SetStartArrowheadStyle_(OpenXMLHelper::ArrowheadStyleFromString(type.get()));
        withLine->SetStartArrowWidth_(OpenXMLHelper::ArrowheadDimensionFromString(w.get()));
        withLine->SetStartArrowLength_(OpenXMLHelper::ArrowheadDimensionFromString(len.get()));
    }
    if (XMLTag* tail = scope.Child(line, Ns::A, u"tailEnd")) {
        RefPtr<String> type = DrawingMLScope::Attr(tail, u"type");
        RefPtr<String> w = DrawingMLScope::Attr(tail, u"w");
        RefPtr<String> len = DrawingMLScope::Attr(tail, u"len");
        withLine->SetEndArrowheadStyle_(OpenXMLHelper::ArrowheadStyleFromString(type.get()));
        withLine->SetEndArrowWidth_(OpenXMLHelper::ArrowheadDimensionFromString(w.get()));
        withLine->SetEndArrowLength_(OpenXMLHelper::ArrowheadDimensionFromString(len.get()));
    }
}

// Theme line references count from 1 and 0 means none: index 2 picks the second ln entry, position
// 1.
XMLTag* OpenXMLReaderWriter::GetThemeLineStyle_(OpenXMLSetupShapeHelper& setup, int index)
{
    XMLDocument* theme = setup.GetThemeXMLDocument();
    if (index <= 0 || !theme)
        return nullptr;
    DrawingMLScope& scope = setup.GetScope();
    // The theme is a document of its own, so it is added to the scope before the scope is used to
    // look anything up in it.
    scope.AddDocument(theme);
    XMLTag* list = scope.Path(theme->GetRootTag(), { u"themeElements", u"fmtScheme", u"lnStyleLst" });
    return scope.Child(list, Ns::A, u"ln", static_cast<uint32_t>(index - 1));
}

// One index covers two lists: 1 to 999 count into the fill list, and values from 1001 on into the
// background list, so 3 is fill position 2 and 1003 is background position 2. 0 and 1000 mean no
// fill.
XMLTag* OpenXMLReaderWriter::GetThemeFillStyle_(OpenXMLSetupShapeHelper& setup, int index)
{
    XMLDocument* theme = setup.GetThemeXMLDocument();
    if (index <= 0 || index == 1000 || !theme)
        return nullptr;
    DrawingMLScope& scope = setup.GetScope();
    scope.AddDocument(theme);
    bool background = index > 1000;
    XMLTag* list = scope.Path(
        theme->GetRootTag(), { u"themeElements", u"fmtScheme", background ? u"bgFillStyleLst" : u"fillStyleLst" });
    uint32_t position = static_cast<uint32_t>(background ? index - 1001 : index - 1);
    // Picks by plain position, not by tag name, because the entries of these lists are of
    // different kinds. An index past the end gives null.
    return list && position < list->GetSubTagCount() ? list->GetSubTag(position) : nullptr;
}

XMLTag* OpenXMLReaderWriter::GetThemeFontStyle_(OpenXMLSetupShapeHelper& setup, std::u16string_view name)
{
    XMLDocument* theme = setup.GetThemeXMLDocument();
    if (!theme)
        return nullptr;
    DrawingMLScope& scope = setup.GetScope();
    scope.AddDocument(theme);
    XMLTag* fonts = scope.Path(theme->GetRootTag(), { u"themeElements", u"fontScheme" });
    // "major" becomes "majorFont" and "minor" becomes "minorFont". An index of "none" or an empty
    // one forms a name that a font scheme does not define.
    return scope.Child(fonts, Ns::A, std::u16string(name) + u"Font");
}

// Resolves the shape's style references against the theme: line, fill, 3D format and font. Line
// and fill are applied at once, whereas the font is handed back through the two reference
// parameters for the caller to use.
void OpenXMLReaderWriter::SetupShapeFromStyle(OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape,
    OpenXMLShapeProperties& properties, XMLTag*& fontStyle, XMLTag*& fontReference)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!shape)
        return;
    if (XMLTag* lineRef = properties.FindXMLTag(u"lnRef")) {
        RefPtr<String> index = properties.FindXMLAttribute(u"lnRef", u"idx");
        // The colour inside the reference travels along as the placeholder colour, so one theme
        // line can appear in a different colour for each shape.
        if (XMLTag* line = GetThemeLineStyle_(setup, OpenXMLHelper::NumberFromString(index.get())))
            SetupShapeLineFromXML(setup, shape, line, GetColorSubTag(scope, lineRef));
    }
    // A group fill on any level suppresses the theme fill, because SetupShapeFill leaves the shape
    // alone when it meets a group fill and a theme fill set here would stay visible.
    bool groupFill = false;
    for (const OpenXMLShapeProperties* level = &properties; level && !groupFill; level = level->GetParent())
        groupFill = level->GetSpPr() && level->GetSpPr()->m_grpFill_;
    if (!groupFill) {
        if (XMLTag* fillRef = properties.FindXMLTag(u"fillRef")) {
            RefPtr<String> index = properties.FindXMLAttribute(u"fillRef", u"idx");
            if (XMLTag* fill = GetThemeFillStyle_(setup, OpenXMLHelper::NumberFromString(index.get())))
                SetupShapeFillFromXML(setup, shape, fill, GetColorSubTag(scope, fillRef));
        }
    }
    // Effects (effectLst) are read by the shape reader after the fill.
    XMLTag* sp3d = nullptr;
    XMLTag* scene3d = nullptr;
    // The two 3D parts are searched independently, nearest level first, so sp3d may come from the
    // shape itself and scene3d from a parent.
    for (const OpenXMLShapeProperties* level = &properties; level; level = level->GetParent()) {
        if (!sp3d && level->GetShapeSpPr())
            sp3d = OpenXMLShapeProperties::TagOf(level->GetShapeSpPr()->m_sp3d.get());
        if (!scene3d && level->GetSpPr())
            scene3d = OpenXMLShapeProperties::TagOf(level->GetSpPr()->m_scene3d_.get());
    }
    if (sp3d || scene3d)
        Setup3DFormatFromXML(setup, shape, sp3d, scene3d);
    // Without a font reference neither output is written, so the caller must initialise both.
    // fontStyle can be null while fontReference is set, when the theme has no matching font.
    if (XMLTag* fontRef = properties.FindXMLTag(u"fontRef")) {
        RefPtr<String> index = properties.FindXMLAttribute(u"fontRef", u"idx");
        fontStyle = GetThemeFontStyle_(setup, index ? index->View() : std::u16string_view());
        fontReference = fontRef;
    }
}

} // namespace kelmo
