// OpenXMLReaderWriter: shape effects and picture cropping. The shape's
// "a:effectLst" gives its shadow, reflection, glow and soft edge, its
// "a:sp3d" and "a:scene3d" its 3-D format (bevels, depth, contour); a
// picture's "a:srcRect" with its frame gives the crop record. DrawingML's
// clockwise angles are stored counter-clockwise (360 minus the angle).

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OfficeDocument/Styles/Kelmo3DFormatStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// An inch is 914400 EMU and 72 points, which makes 12700 EMU to the point.
constexpr double kEffectEMUPerPoint = 12700;

// An EMU attribute in points; false (value untouched) when absent.
bool EffectPoints(const XMLTag* tag, const char16_t* name, double* points)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    if (!value)
        return false;
    // 25400 gives 2 points. Text that yields no finite number stores 0 and still returns true, so
    // a present but unreadable attribute replaces the style's value, while an absent one leaves
    // it.
    double emu = OpenXMLHelper::RealFromString(value.get());
    *points = std::isfinite(emu) ? emu / kEffectEMUPerPoint : 0;
    return true;
}

// A clockwise angle attribute as the model's counter-clockwise degrees.
bool CounterClockwise(const XMLTag* tag, const char16_t* name, double* degrees)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    if (!value)
        return false;
    // 90 degrees clockwise becomes 270. The result is not reduced to one turn, so an angle of 0 is
    // stored as 360.
    double angle = OpenXMLHelper::AngleFromString(value.get());
    *degrees = std::isfinite(angle) ? 360 - angle : 0;
    return true;
}

// Follows the same contract as EffectPoints: absent means false with the value untouched,
// unreadable means 0 and true. The fraction is not clamped, so a scale above 1 passes through.
bool Fraction(const XMLTag* tag, const char16_t* name, double* fraction)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    if (!value)
        return false;
    double read = OpenXMLHelper::PercentageFromString(value.get());
    *fraction = std::isfinite(read) ? read : 0;
    return true;
}

// The largest DrawingML coordinate; a 3-D length beyond it is held there.
constexpr double kFormat3DMaxEMU = 27273042316900.0;

// A 3-D length attribute (which cannot be negative) in points; false when
// absent. Text without a number reads as 0, a negative length as 0.
bool Format3DPoints(const XMLTag* tag, const char16_t* name, double* points)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    if (!value)
        return false;
    double emu = OpenXMLHelper::RealFromString(value.get());
    // The finite test has to precede the clamp, because std::clamp hands a NaN back unchanged. It
    // also means that an infinite length becomes 0 and not the maximum.
    emu = std::isfinite(emu) ? std::clamp(emu, 0.0, kFormat3DMaxEMU) : 0;
    *points = emu / kEffectEMUPerPoint;
    return true;
}

// One bevel: width and height 6 points when absent, kind 1 ("circle")
// without a preset name.
void Format3DBevel(const XMLTag* bevel, bool top, Kelmo3DFormatStyle& format)
{
    // 76200 EMU are 6 points. Format3DPoints writes only when its attribute exists, so these
    // initial values serve as the defaults for each side separately.
    double width = 76200 / kEffectEMUPerPoint, height = width;
    Format3DPoints(bevel, u"w", &width);
    Format3DPoints(bevel, u"h", &height);
    RefPtr<String> preset = DrawingMLScope::Attr(bevel, u"prst");
    if (top) {
        format.SetBevelTopWidth_(width);
        format.SetBevelTopHeight_(height);
        if (preset)
            format.SetBevelStyleFromString_(preset.get(), true);
        else
            format.SetBevelTopStyle_(1);
    } else {
        format.SetBevelBottomWidth_(width);
        format.SetBevelBottomHeight_(height);
        if (preset)
            format.SetBevelStyleFromString_(preset.get(), false);
        else
            format.SetBevelBottomStyle_(1);
    }
}

} // namespace

// The two elements are independent and either may be null. Diagram shapes are set up with a scene
// only, which changes the lighting and leaves depth, contour and bevels as they were.
void OpenXMLReaderWriter::Setup3DFormatFromXML(
    OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, XMLTag* sp3d, XMLTag* scene3d)
{
    if (!shape)
        return;
    const DrawingMLScope& scope = setup.GetScope();
    Kelmo3DFormatStyle& format = *shape->Get3DFormatStyle();
    if (XMLTag* rig = scene3d ? scope.Child(scene3d, Ns::A, u"lightRig") : nullptr) {
        if (RefPtr<String> name = DrawingMLScope::Attr(rig, u"rig"))
            format.SetSurfaceLightingFromString_(name.get());
        double angle = 0;
        if (CounterClockwise(scope.Child(rig, Ns::A, u"rot"), u"rev", &angle))
            format.SetAngleSurface_(angle);
    }
    if (!sp3d)
        return;
    if (RefPtr<String> material = DrawingMLScope::Attr(sp3d, u"prstMaterial"))
        format.SetSurfaceMaterialFromString_(material.get());
    // One variable serves both lengths. That works because each setter runs only after its own
    // read returned true, so a value left from the previous attribute is not stored.
    double points = 0;
    if (Format3DPoints(sp3d, u"extrusionH", &points))
        format.SetDepth_(points);
    if (Format3DPoints(sp3d, u"contourW", &points))
        format.SetSize_(points);
    if (XMLTag* top = scope.Child(sp3d, Ns::A, u"bevelT"))
        Format3DBevel(top, true, format);
    if (XMLTag* bottom = scope.Child(sp3d, Ns::A, u"bevelB"))
        Format3DBevel(bottom, false, format);
    // The colour is null when extrusionClr has no colour child. The temporary reference lives
    // until the setter has returned, so the raw pointer is valid for the length of the call.
    if (XMLTag* depth = scope.Child(sp3d, Ns::A, u"extrusionClr"))
        format.SetDepthColor_(GetKelmoColor(setup, depth).get());
    if (XMLTag* contour = scope.Child(sp3d, Ns::A, u"contourClr"))
        format.SetContourColor_(GetKelmoColor(setup, contour).get());
}

void OpenXMLReaderWriter::SetupShadowStyle(OpenXMLSetupShapeHelper& setup, XMLTag* effects, KelmoShadowStyle& shadow)
{
    const DrawingMLScope& scope = setup.GetScope();
    XMLTag* element = nullptr;
    // Only one shadow is taken, tried in the order outer, inner, preset whatever their order in
    // the document. The kind is 0 for an inner shadow and 1 for the other two.
    int kind = 1;
    if ((element = scope.Child(effects, Ns::A, u"outerShdw")))
        kind = 1;
    else if ((element = scope.Child(effects, Ns::A, u"innerShdw")))
        kind = 0;
    else if ((element = scope.Child(effects, Ns::A, u"prstShdw")))
        kind = 1;
    if (!element)
        return;
    shadow.SetShadowStyle_(kind);
    shadow.SetHasShadow_(true);
    // Shared by all reads below; each setter depends on its read having found the attribute, so
    // whatever is absent keeps the value the shadow style already has.
    double value = 0;
    if (EffectPoints(element, u"dist", &value))
        shadow.SetDistance_(value);
    if (CounterClockwise(element, u"dir", &value))
        shadow.SetAngle_(value);
    if (EffectPoints(element, u"blurRad", &value))
        shadow.SetBlur_(value);
    if (Fraction(element, u"sx", &value))
        shadow.SetSX(value);
    if (Fraction(element, u"sy", &value))
        shadow.SetSY(value);
    // The skews are angles too and are mirrored like the direction: a skew of 10 degrees is stored
    // as 350.
    if (CounterClockwise(element, u"kx", &value))
        shadow.SetKX(value);
    if (CounterClockwise(element, u"ky", &value))
        shadow.SetKY(value);
    double transparency = GetAlphaPercentage(scope, element);
    // Skips the -1 that stands for a missing alpha. An alpha above 1 gives a negative transparency
    // and is skipped in the same way.
    if (transparency >= 0)
        shadow.SetTransparency_(transparency);
    RefPtr<KelmoColor> color = GetKelmoColor(setup, element);
    shadow.SetColor_(color.get());
}

void OpenXMLReaderWriter::SetupReflectionStyle(
    const DrawingMLScope& scope, XMLTag* effects, KelmoReflectionStyle& reflection)
{
    XMLTag* element = scope.Child(effects, Ns::A, u"reflection");
    if (!element)
        return;
    reflection.SetHasReflection_(true);
    double value = 0;
    // stA is the opacity at the start of the reflection while the style stores transparency, so
    // 0.52 is stored as 0.48.
    if (Fraction(element, u"stA", &value))
        reflection.SetTransparency_(1 - value);
    if (Fraction(element, u"endPos", &value))
        reflection.SetSize_(value);
    if (EffectPoints(element, u"dist", &value))
        reflection.SetDistance_(value);
    if (EffectPoints(element, u"blurRad", &value))
        reflection.SetBlur_(value);
    // "true" and "1" are both true.
    if (RefPtr<String> rotate = DrawingMLScope::Attr(element, u"rotWithShape"))
        reflection.SetRotateWithShape_(OpenXMLHelper::BoolFromString(rotate.get()));
}

// Glow and soft edge share one style object but are read separately, and either element may be
// null. Their radii go to different fields, so one does not disturb the other.
void OpenXMLReaderWriter::SetupGlowEdgeStyle(
    OpenXMLSetupShapeHelper& setup, XMLTag* glow, XMLTag* softEdge, KelmoEdgeStyle& edge)
{
    double value = 0;
    if (glow) {
        if (EffectPoints(glow, u"rad", &value))
            edge.SetGlowSize_(value);
        double transparency = GetAlphaPercentage(setup.GetScope(), glow);
        if (transparency >= 0)
            edge.SetGlowTransparency_(transparency);
        // A glow without a colour child keeps the style's present colour.
        if (RefPtr<KelmoColor> color = GetKelmoColor(setup, glow))
            edge.SetGlowColor_(color.get());
    }
    if (softEdge && EffectPoints(softEdge, u"rad", &value))
        edge.SetSoftEdgesSize_(value);
}

void OpenXMLReaderWriter::SetupShapeEffectFromXML(
    OpenXMLSetupShapeHelper& setup, KelmoGraphicObjectBase* shape, OpenXMLShapeProperties& properties)
{
    XMLTag* effects = nullptr;
    // The nearest level that has an effect list supplies everything. Lists are not merged, so a
    // shape whose own list holds only a glow does not inherit a shadow from its parent.
    for (const OpenXMLShapeProperties* level = &properties; level && !effects; level = level->GetParent()) {
        if (level->GetSpPr())
            effects = OpenXMLShapeProperties::TagOf(level->GetSpPr()->m_effectLst_.get());
    }
    if (!shape || !effects)
        return;
    const DrawingMLScope& scope = setup.GetScope();
    // Shadow and reflection each look for their own element and return early without it. The edge
    // style is fetched only if there is a glow or a soft edge to store.
    SetupShadowStyle(setup, effects, *shape->GetShadowStyle());
    SetupReflectionStyle(scope, effects, *shape->GetReflectionStyle());
    XMLTag* glow = scope.Child(effects, Ns::A, u"glow");
    XMLTag* softEdge = scope.Child(effects, Ns::A, u"softEdge");
    if (glow || softEdge)
        SetupGlowEdgeStyle(setup, glow, softEdge, *shape->GetEdgeStyle());
}

void OpenXMLReaderWriter::SetupCropInfo(KelmoGraphicObjectBase* picture, OpenXMLShapeProperties& properties)
{
    if (!picture)
        return;
    // The frame from the typed transform: the first level whose offset or
    // extent carries the attribute.
    using Field = RefPtr<String> (*)(const DML_20_1_7_6_xfrm&);
    // Each attribute walks the levels by itself, so the offset may come from the shape and the
    // extent from one of its parents. If no level has it, the value passed in stays.
    auto inches = [&](Field field, double* value) {
        for (const OpenXMLShapeProperties* level = &properties; level; level = level->GetParent()) {
            const DML_20_1_2_2_spPr* spPr = level->GetShapeSpPr();
            RefPtr<String> text = spPr && spPr->m_xfrm ? field(*spPr->m_xfrm) : nullptr;
            if (text) {
                *value = OpenXMLHelper::NumberFromString(text.get()) / 914400.0;
                // Dividing by 914400 gives inches: 1828800 becomes 2.
                return;
            }
        }
    };
    KelmoCropInfo* crop = picture->GetCropInfo();
    // The record's present position serves as the fallback for whatever the transform does not
    // give.
    double left = crop->GetCropPositionLeft(), top = crop->GetCropPositionTop();
    double width = crop->GetCropPositionWidth(), height = crop->GetCropPositionHeight();
    // These lambdas capture nothing, which lets them convert to the plain function pointer type
    // Field. Each one checks its own off or ext element, because a transform may have only one of
    // the two.
    inches([](const DML_20_1_7_6_xfrm& x) { return x.m_off ? x.m_off->m_psX : nullptr; }, &left);
    inches([](const DML_20_1_7_6_xfrm& x) { return x.m_off ? x.m_off->m_psY : nullptr; }, &top);
    inches([](const DML_20_1_7_6_xfrm& x) { return x.m_ext ? x.m_ext->m_psCx : nullptr; }, &width);
    inches([](const DML_20_1_7_6_xfrm& x) { return x.m_ext ? x.m_ext->m_psCy : nullptr; }, &height);
    // A pair with one side missing leaves that axis as the frame; NaN
    // marks it so the record keeps the frame's size there.
    auto side = [&](const char16_t* name) {
        RefPtr<String> text = properties.FindXMLAttribute(u"srcRect", name);
        return text ? OpenXMLHelper::PercentageFromString(text.get()) : std::nan("");
    };
    double l = side(u"l"), t = side(u"t"), r = side(u"r"), b = side(u"b");
    // The frame is in inches and the four sides are fractions. The sides go in as left, top,
    // right, bottom; all eight arguments are doubles, so the compiler would not notice a swapped
    // pair.
    crop->SetFromFrameAndSourceRect_(left, top, width, height, l, t, r, b);
}

} // namespace kelmo
