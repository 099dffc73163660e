// OpenXMLReaderWriter: DrawingML colour elements, their transforms and the
// scheme colours of the theme.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include <cmath>

namespace kelmo {

using Ns = DrawingMLScope::Ns;
using CTH = ColorTransformHelper;

namespace {

// The result is a fraction where 1 stands for the whole, which is how EncodedShadeOrTint and
// GetAlphaPercentage compute with it. It is handed on as read, neither clamped nor tested for
// being finite, so a caller doing its own arithmetic has to deal with that.
double Percentage(const XMLTag* tag)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, u"val");
    return OpenXMLHelper::PercentageFromString(value.get());
}

// A shade (towards black) or tint (towards white) of the red, green and
// blue bytes as they are stored, alpha kept; unchanged for a value that is
// not finite.
uint32_t EncodedShadeOrTint(uint32_t color, double value, bool tint)
{
    // The test has to come first because fmin and fmax drop a NaN operand: without it a NaN value
    // would turn the channels into 0 or 255 instead of leaving the colour alone.
    if (!std::isfinite(value))
        return color;
    // Colours are packed as red, green, blue, alpha from the highest byte down. The alpha byte is
    // copied here, and the loop then fills in the three bytes above it.
    uint32_t out = color & 0xFF;
    for (int shift : { 24, 16, 8 }) {
        const double c = double((color >> shift) & 0xFF) / 255;
        // A tint below 1 keeps that share of the channel and fills the rest with white: a channel
        // of 0 with tint 0.4 becomes 0.6, stored as 153. From 1 upwards the factor is 2 - value,
        // so 1.25 scales the channel by 0.75. Both forms give c at exactly 1, so there is no jump
        // between them. A shade is a plain product: 255 with 0.5 gives 127.5, stored as 128.
        double v = tint ? (value < 1 ? c * value + (1 - value) : c * (2 - value)) : c * value;
        // Clamping keeps the rounded result within 0 to 255. A larger value would spill into the
        // neighbouring channel when it is shifted and or-ed in.
        v = std::fmin(std::fmax(v, 0.0), 1.0);
        out |= uint32_t(std::lround(v * 255)) << shift;
    }
    return out;
}

// Angle counterpart of Percentage, used for hue and hueOff, whose values are angles; hueMod is a
// factor and goes through Percentage.
double Degrees(const XMLTag* tag)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, u"val");
    return OpenXMLHelper::AngleFromString(value.get());
}

// "a:themeElements"/"a:clrScheme" of the set-up object's theme, entered in
// its scope.
XMLTag* ThemeColorScheme(OpenXMLSetupShapeHelper& setup, const XMLDocument* overrideDocument)
{
    DrawingMLScope& scope = setup.GetScope();
    // An override document carries clrScheme directly under its root, while a theme has
    // themeElements in between, hence the two lookups. When an override is given the theme is not
    // consulted, even if the override has no clrScheme.
    if (overrideDocument) {
        scope.AddDocument(overrideDocument);
        return scope.Child(overrideDocument->GetRootTag(), Ns::A, u"clrScheme");
    }
    XMLDocument* theme = setup.GetThemeXMLDocument();
    if (!theme)
        return nullptr;
    scope.AddDocument(theme);
    return scope.Path(theme->GetRootTag(), { u"themeElements", u"clrScheme" });
}

// Stands in for a colour map when the caller has none. Names outside these four, such as accent1,
// come back unchanged. In that case the result views the caller's own text and must not outlive
// it.
std::u16string_view DefaultMapping(std::u16string_view name)
{
    if (name == u"bg1")
        return u"lt1";
    if (name == u"bg2")
        return u"lt2";
    if (name == u"tx1")
        return u"dk1";
    if (name == u"tx2")
        return u"dk2";
    return name;
}

// Matches "phClr" in either letter case: or-ing 0x20 turns an ASCII capital into its small letter,
// so 'P' (0x50) becomes 'p' (0x70). The length is tested first, which keeps the five index
// accesses in range.
bool IsPlaceholderName(std::u16string_view name)
{
    return name.size() == 5 && (name[0] | 0x20) == u'p' && (name[1] | 0x20) == u'h' && (name[2] | 0x20) == u'c'
        && (name[3] | 0x20) == u'l' && (name[4] | 0x20) == u'r';
}

} // namespace

// A scheme name in the theme's colour scheme, or in the override
// document's when useOverride is set.
uint32_t OpenXMLReaderWriter::SchemeColorIn(OpenXMLSetupShapeHelper& setup, const XMLDocument* overrideDocument,
    bool useOverride, std::u16string_view name, const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t depth)
{
    // A theme whose scheme entries name scheme colours could refer to
    // itself: past the cap the colour stays unresolved.
    if (depth >= DrawingMLLimits::kMaxSchemeColorDepth)
        return kUnresolvedColor;
    // The placeholder is not a slot of the scheme, so it is settled before any mapping. Its colour
    // comes from the element the caller supplied. GetColorTagColor passes no placeholder on, so a
    // placeholder colour that itself names phClr ends as kUnresolvedColor instead of looping.
    if (IsPlaceholderName(name)) {
        if (!placeholderColor)
            return kUnresolvedColor;
        return GetColorTagColor(setup, placeholderColor, colorMap, depth + 1);
    }
    // ThemeColorScheme takes a null document to mean the theme. Without this test, a request for
    // an override that does not exist would be answered with the theme's colour.
    if (useOverride && !overrideDocument)
        return kUnresolvedColor;
    // Declared outside the branch because slot may view this string's text, which has to stay
    // alive until the lookup below.
    RefPtr<String> mapped;
    std::u16string_view slot = name;
    // A supplied map replaces the default mapping completely. If it has no attribute for the name,
    // the name itself is the slot: bg1 stays bg1 here, whereas without a map it becomes lt1. The
    // name is copied to a u16string because a view need not end in a null character and Attr takes
    // a C-style string.
    if (colorMap) {
        mapped = DrawingMLScope::Attr(colorMap, std::u16string(name).c_str());
        if (mapped)
            slot = mapped->View();
    } else {
        slot = DefaultMapping(name);
    }
    XMLTag* scheme = ThemeColorScheme(setup, overrideDocument);
    XMLTag* entry = setup.GetScope().Child(scheme, Ns::A, slot);
    uint32_t color = kUnresolvedColor;
    // The entry's own transforms are applied inside this call. A false result leaves color at
    // kUnresolvedColor, and depth + 1 is what brings a scheme that refers to itself up to the cap.
    if (entry)
        GetThemeClrTagColor_(setup, entry, &color, nullptr, depth + 1);
    return color;
}

// Transforms run in document order, each on the result of the one before, so swapping two children
// can change the colour. For example 0xFF0000FF with the children gamma, shade of 0.5 and invGamma
// gives 0x800000FF: the pair only sets the flag, and the shade is worked out on the stored bytes.
uint32_t OpenXMLReaderWriter::ApplyColorTransforms(
    const DrawingMLScope& scope, const XMLTag* colorElement, uint32_t color)
{
    if (!colorElement)
        return color;
    uint32_t count = colorElement->GetSubTagCount();
    // Between "gamma" and "invGamma" a shade or tint works on the stored
    // (gamma-encoded) channels, as files converted from the binary format
    // mean it: the pair would otherwise leave a shade in linear light,
    // which darkens far less.
    bool gammaShifted = false;
    for (uint32_t i = 0; i < count; ++i) {
        const XMLTag* child = colorElement->GetSubTag(i);
        // Children are compared with the colour element's own namespace rather than a fixed one,
        // so extension elements that share a local name with a transform are passed over.
        if (!child || scope.NamespaceOf(child) != scope.NamespaceOf(colorElement))
            continue;
        std::u16string_view name = DrawingMLScope::Local(child);
        // The branch that tests gammaShifted must stay above the plain shade and tint branches at
        // the end of the chain, which would otherwise also match between gamma and invGamma. A
        // gamma with no invGamma after it keeps the flag set for the remaining children.
        if (name == u"gamma")
            gammaShifted = true;
        else if (name == u"invGamma")
            gammaShifted = false;
        else if (gammaShifted && (name == u"shade" || name == u"tint"))
            color = EncodedShadeOrTint(color, Percentage(child), name == u"tint");
        else if (name == u"alpha")
            color = CTH::ApplyAlpha(color, Percentage(child));
        else if (name == u"alphaMod")
            color = CTH::ApplyAlphaModulation(color, Percentage(child));
        else if (name == u"alphaOff")
            color = CTH::ApplyAlphaOffset(color, Percentage(child));
        else if (name == u"red")
            color = CTH::ApplyRed(color, Percentage(child));
        else if (name == u"redMod")
            color = CTH::ApplyRedModulation(color, Percentage(child));
        else if (name == u"redOff")
            color = CTH::ApplyRedOffset(color, Percentage(child));
        else if (name == u"green")
            color = CTH::ApplyGreen(color, Percentage(child));
        else if (name == u"greenMod")
            color = CTH::ApplyGreenModulation(color, Percentage(child));
        else if (name == u"greenOff")
            color = CTH::ApplyGreenOffset(color, Percentage(child));
        else if (name == u"blue")
            color = CTH::ApplyBlue(color, Percentage(child));
        else if (name == u"blueMod")
            color = CTH::ApplyBlueModulation(color, Percentage(child));
        else if (name == u"blueOff")
            color = CTH::ApplyBlueOffset(color, Percentage(child));
        else if (name == u"comp")
            color = CTH::ApplyComplement(color);
        else if (name == u"gray")
            color = CTH::ApplyGray(color);
        else if (name == u"hue")
            color = CTH::ApplyHue(color, Degrees(child));
        else if (name == u"hueMod")
            color = CTH::ApplyHueModulation(color, Percentage(child));
        else if (name == u"hueOff")
            color = CTH::ApplyHueOffset(color, Degrees(child));
        else if (name == u"lum")
            color = CTH::ApplyLuminance(color, Percentage(child));
        else if (name == u"lumMod")
            color = CTH::ApplyLuminanceModulation(color, Percentage(child));
        else if (name == u"lumOff")
            color = CTH::ApplyLuminanceOffset(color, Percentage(child));
        else if (name == u"sat")
            color = CTH::ApplySaturation(color, Percentage(child));
        else if (name == u"satMod")
            color = CTH::ApplySaturationModulation(color, Percentage(child));
        else if (name == u"satOff")
            color = CTH::ApplySaturationOffset(color, Percentage(child));
        else if (name == u"shade")
            color = CTH::ApplyShade(color, Percentage(child));
        else if (name == u"tint")
            color = CTH::ApplyTint(color, Percentage(child));
        // inv, and gamma and invGamma themselves, leave the colour as it is.
    }
    return color;
}

// Passes useOverride as false, so the null document means "use the theme" rather than "override
// missing". The depth is handed through unchanged; SchemeColorIn is the place that tests and
// raises it.
uint32_t OpenXMLReaderWriter::GetSchemeColor(OpenXMLSetupShapeHelper& setup, std::u16string_view name,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t depth)
{
    return SchemeColorIn(setup, nullptr, false, name, placeholderColor, colorMap, depth);
}

// Sets useOverride even when the document is null, which makes SchemeColorIn answer
// kUnresolvedColor in that case unless the name is the placeholder. The count starts at 0, so this
// is an entry point and not a step of the recursion.
uint32_t OpenXMLReaderWriter::GetSchemeColorOverride(OpenXMLSetupShapeHelper& setup,
    const XMLDocument* overrideDocument, std::u16string_view name, const XMLTag* placeholderColor,
    const XMLTag* colorMap)
{
    return SchemeColorIn(setup, overrideDocument, true, name, placeholderColor, colorMap, 0);
}

// The return value says that a schemeClr child exists, not that it could be resolved: an unknown
// name still returns true and writes a colour. On false, color is left untouched.
bool OpenXMLReaderWriter::GetSchemeColorOf(OpenXMLSetupShapeHelper& setup, const XMLTag* parent,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color, uint32_t depth)
{
    const XMLTag* scheme = setup.GetScope().Child(parent, Ns::A, u"schemeClr");
    if (!scheme)
        return false;
    RefPtr<String> name = DrawingMLScope::Attr(scheme, u"val");
    uint32_t resolved
        = GetSchemeColor(setup, name ? name->View() : std::u16string_view(), placeholderColor, colorMap, depth);
    // These are the transforms of the reference itself. They come after those of the theme entry,
    // which the lookup has already applied, so a shade here darkens the finished theme colour.
    resolved = ApplyColorTransforms(setup.GetScope(), scheme, resolved);
    if (color)
        *color = resolved;
    return true;
}

// Takes the colour element itself, unlike the neighbouring readers, which take its parent. An
// element of a kind not handled here starts from kUnresolvedColor and still goes through the
// transforms.
uint32_t OpenXMLReaderWriter::GetColorTagColor(
    OpenXMLSetupShapeHelper& setup, const XMLTag* colorElement, const XMLTag* colorMap, uint32_t depth)
{
    const DrawingMLScope& scope = setup.GetScope();
    uint32_t color = kUnresolvedColor;
    if (scope.Is(colorElement, Ns::A, u"schemeClr")) {
        RefPtr<String> name = DrawingMLScope::Attr(colorElement, u"val");
        color = GetSchemeColor(setup, name ? name->View() : std::u16string_view(), nullptr, colorMap, depth);
    } else if (scope.Is(colorElement, Ns::A, u"srgbClr")) {
        RefPtr<String> value = DrawingMLScope::Attr(colorElement, u"val");
        color = OpenXMLHelper::ColorFromColorString(value.get(), kUnresolvedColor);
    } else if (scope.Is(colorElement, Ns::A, u"scrgbClr")) {
        auto channel = [&](const char16_t* name) {
            RefPtr<String> value = DrawingMLScope::Attr(colorElement, name);
            double p = OpenXMLHelper::PercentageFromString(value.get());
            // The clamp matters twice: a negative double has no defined conversion to uint32_t,
            // and a value above 1 would run into the next channel. Values that are not finite
            // count as 0.
            p = std::isfinite(p) ? std::fmin(std::fmax(p, 0.0), 1.0) : 0.0;
            return static_cast<uint32_t>(p * 255);
        };
        // The conversion cuts off instead of rounding, so 0.5 gives 127. With r at 1, g at 0.5 and
        // b at 0 the colour is 0xFF7F00FF, opaque until an alpha transform changes it.
        color = channel(u"r") << 24 | channel(u"g") << 16 | channel(u"b") << 8 | 0xFF;
    }
    return ApplyColorTransforms(scope, colorElement, color);
}

// Literal colours are looked for first, in the fixed order of the list and not in document order;
// a scheme reference is tried only if none of them is present. That last step uses the setup
// object's colour map, since the caller supplies none.
bool OpenXMLReaderWriter::GetThemeClrTagColor_(OpenXMLSetupShapeHelper& setup, const XMLTag* parent, uint32_t* color,
    const XMLTag* placeholderColor, uint32_t depth)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!parent)
        return false;
    for (std::u16string_view kind : { u"srgbClr", u"sysClr", u"prstClr" }) {
        const XMLTag* child = scope.OwnChild(parent, kind);
        if (!child)
            continue;
        RefPtr<String> text;
        // For a system or preset colour, val holds a name, while lastClr records the colour value
        // last used, so lastClr is preferred and val is the fallback. An srgbClr goes straight to
        // val.
        if (kind != u"srgbClr")
            text = DrawingMLScope::Attr(child, u"lastClr");
        if (!text)
            text = DrawingMLScope::Attr(child, u"val");
        // An element with neither text ends the search at once: later kinds and the scheme
        // reference are not tried, and color keeps its value.
        if (!text)
            return false;
        uint32_t resolved = OpenXMLHelper::ColorFromColorString(text.get(), kUnresolvedColor);
        resolved = ApplyColorTransforms(scope, child, resolved);
        if (color)
            *color = resolved;
        return true;
    }
    return GetSchemeColorOf(setup, parent, placeholderColor, setup.FindXMLClrMapTag(), color, depth);
}

// The scheme reference goes first so that it is resolved with the caller's map and placeholder.
// The second call can pass a null placeholder, because it is reached only when there is no
// schemeClr child left to need one.
bool OpenXMLReaderWriter::DoGetSolidFillColor(OpenXMLSetupShapeHelper& setup, const XMLTag* parent,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color, uint32_t depth)
{
    if (GetSchemeColorOf(setup, parent, placeholderColor, colorMap, color, depth))
        return true;
    return GetThemeClrTagColor_(setup, parent, color, nullptr, depth);
}

bool OpenXMLReaderWriter::GetSolidFillColor(OpenXMLSetupShapeHelper& setup, const XMLTag* properties,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color)
{
    const DrawingMLScope& scope = setup.GetScope();
    if (!properties)
        return false;
    // A solid fill decides the result, even when its colour cannot be read; the gradient is looked
    // at only if there is no solidFill.
    if (const XMLTag* solid = scope.Child(properties, Ns::A, u"solidFill"))
        return DoGetSolidFillColor(setup, solid, placeholderColor, colorMap, color);
    const XMLTag* stop = scope.Path(properties, { u"gradFill", u"gsLst", u"gs" });
    if (!stop || !DoGetSolidFillColor(setup, stop, placeholderColor, colorMap, color))
        return false;
    // The colour standing for the gradient is made opaque whatever alpha its stop has: 0x33669980
    // becomes 0x336699FF.
    if (color)
        *color |= 0xFF;
    return true;
}

bool OpenXMLReaderWriter::GetSolidFillColor2(OpenXMLSetupShapeHelper& setup, OpenXMLShapeProperties& properties,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color)
{
    const DrawingMLScope& scope = setup.GetScope();
    const XMLTag* solid = nullptr;
    const XMLTag* gradient = nullptr;
    // The walk goes from the shape towards its parents and ends at the first solid fill. A
    // gradient does not end it, so a solid fill further up takes precedence over a nearer
    // gradient. The gradient remembered is the nearest one.
    for (const OpenXMLShapeProperties* level = &properties; level && !solid; level = level->GetParent()) {
        if (const DML_20_1_2_2_SpPrBase* spPr = level->GetSpPr()) {
            solid = OpenXMLShapeProperties::TagOf(spPr->m_solidFill_.get());
            if (!gradient)
                gradient = OpenXMLShapeProperties::TagOf(spPr->m_gradFill_.get());
        }
    }
    if (solid)
        return DoGetSolidFillColor(setup, solid, placeholderColor, colorMap, color);
    const XMLTag* stop = scope.Path(gradient, { u"gsLst", u"gs" });
    if (!stop || !DoGetSolidFillColor(setup, stop, placeholderColor, colorMap, color))
        return false;
    if (color)
        *color |= 0xFF;
    return true;
}

// The index becomes a child position in clrScheme, whose order is dk1, lt1, dk2, lt2. Flipping the
// lowest bit swaps 0 with 1 and 2 with 3, so index 0 (lt1) reads child 1. From 4 on the two orders
// agree. Opaque black is the answer when there is no scheme, the index is out of range or the
// entry holds no readable colour element.
uint32_t OpenXMLReaderWriter::GetThemeColor_(
    OpenXMLSetupShapeHelper& setup, int index, const XMLDocument* overrideDocument)
{
    // SpreadsheetML numbers lt1, dk1, lt2, dk2 first.
    if (index >= 0 && index < 4)
        index ^= 1;
    XMLTag* scheme = ThemeColorScheme(setup, overrideDocument);
    if (!scheme || index < 0 || static_cast<uint32_t>(index) >= scheme->GetSubTagCount())
        return 0x000000FF;
    uint32_t color = kUnresolvedColor;
    if (!GetThemeClrTagColor_(setup, scheme->GetSubTag(static_cast<uint32_t>(index)), &color, nullptr))
        return 0x000000FF;
    return color;
}

// Here the index already is the child position, so the swap done in GetThemeColor_ must not be
// repeated. A negative index gives opaque black.
uint32_t OpenXMLReaderWriter::GetThemeColorByName_(
    OpenXMLSetupShapeHelper& setup, std::u16string_view name, const XMLDocument* overrideDocument)
{
    int index = OpenXMLHelper::GetClrSchemeIndex(name);
    XMLTag* scheme = ThemeColorScheme(setup, overrideDocument);
    if (!scheme || index < 0 || static_cast<uint32_t>(index) >= scheme->GetSubTagCount())
        return 0x000000FF;
    uint32_t color = kUnresolvedColor;
    if (!GetThemeClrTagColor_(setup, scheme->GetSubTag(static_cast<uint32_t>(index)), &color, nullptr))
        return 0x000000FF;
    return color;
}

XMLTag* OpenXMLReaderWriter::GetColorSubTag(const DrawingMLScope& scope, const XMLTag* element)
{
    if (!element)
        return nullptr;
    uint32_t count = element->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = element->GetSubTag(i);
        std::u16string_view name = DrawingMLScope::Local(child);
        if (scope.IsLike(child, element, name)
            && (name == u"hslClr" || name == u"prstClr" || name == u"schemeClr" || name == u"scrgbClr"
                || name == u"srgbClr" || name == u"sysClr"))
            return child;
    }
    return nullptr;
}

// Returns transparency, not alpha: an alpha of 0.4 gives 0.6. The value -1 means that no alpha was
// given, so callers must test for >= 0 before storing the result.
double OpenXMLReaderWriter::GetAlphaPercentage(const DrawingMLScope& scope, const XMLTag* element)
{
    XMLTag* color = GetColorSubTag(scope, element);
    XMLTag* alpha = scope.Child(color, Ns::A, u"alpha");
    if (!alpha)
        return -1;
    return 1 - Percentage(alpha);
}

RefPtr<KelmoColor> OpenXMLReaderWriter::GetKelmoColor(OpenXMLSetupShapeHelper& setup, const XMLTag* element)
{
    XMLTag* child = GetColorSubTag(setup.GetScope(), element);
    if (!child)
        return nullptr;
    uint32_t color = kUnresolvedColor;
    // The result is not tested: color starts as kUnresolvedColor, and the object is created with
    // that value if nothing could be read. A null return therefore means that there was no colour
    // child at all. With no map passed, scheme names go through the default mapping.
    DoGetSolidFillColor(setup, element, child, nullptr, &color);
    Ref<KelmoColor> result = KelmoColor::Create();
    result->SetColor_(color);
    return result;
}

uint32_t OpenXMLReaderWriter::ApplyOpenXMLColorTransforms(
    const DrawingMLScope& scope, const OpenXMLBase* element, uint32_t color)
{
    return element ? ApplyColorTransforms(scope, element->GetXMLTag(), color) : color;
}

// Counterpart of DoGetSolidFillColor for parsed elements, with the same order: the scheme
// reference first, then literal colours, which need neither map nor placeholder.
bool OpenXMLReaderWriter::GetOpenXMLColor(OpenXMLSetupShapeHelper& setup, const DML_20_1_ClrBase* choice,
    const XMLTag* placeholderColor, const XMLTag* colorMap, uint32_t* color)
{
    if (!choice)
        return false;
    if (const OpenXMLBase* scheme = choice->m_schemeClr.get()) {
        String* name = scheme->GetStringValue();
        uint32_t resolved
            = GetSchemeColor(setup, name ? name->View() : std::u16string_view(), placeholderColor, colorMap);
        resolved = ApplyOpenXMLColorTransforms(setup.GetScope(), scheme, resolved);
        if (color)
            *color = resolved;
        return true;
    }
    return GetOpenXMLThemeColor(setup, choice, color);
}

bool OpenXMLReaderWriter::GetOpenXMLThemeColor(
    OpenXMLSetupShapeHelper& setup, const DML_20_1_ClrBase* choice, uint32_t* color)
{
    if (!choice)
        return false;
    const OpenXMLBase* element = choice->m_srgbClr.get();
    String* text = element ? element->GetStringValue() : nullptr;
    // The system colour is read only when there is no srgbClr, and only through its last used
    // colour; its name is not tried. As element is set either way, the result is true even if the
    // text yields no colour.
    if (!element && choice->m_sysClr) {
        element = choice->m_sysClr.get();
        text = choice->m_sysClr->m_psLastClr.get();
    }
    if (!element)
        return false;
    uint32_t resolved = OpenXMLHelper::ColorFromColorString(text, kUnresolvedColor);
    resolved = ApplyOpenXMLColorTransforms(setup.GetScope(), element, resolved);
    if (color)
        *color = resolved;
    return true;
}

} // namespace kelmo
