/*
 * Turns a slide's "p:timing" tree into Animation objects on the slide's timelines.
 * SetupPPTXSlideAnimations walks the nested time nodes with its own stack and hands each "p:cTn"
 * to TimingReadAnimation, which answers null for a node that is no effect, so that the walk goes
 * down into it instead. For an effect, the target shape is looked up first, then preset class, id
 * and subtype are decoded to the model's effect and direction numbers, and those numbers choose
 * which behaviour element is read for the animated property. One TimingContext, holding the
 * namespace scope, the shape map and the colour sources, is passed through these steps. Numbers
 * that are missing or malformed mostly fall back to 0 or a default, so a damaged attribute does
 * not stop the read.
 */
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimatedProperties.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo {

namespace {

using TimingNs = DrawingMLScope::Ns;

// What one slide's read shares.
struct TimingContext {
    // The scope must have the document added before a lookup through Child can be relied on to
    // match the part's prefixes. The slide and the shape map are held by reference, so a context
    // must not outlive the call that built it. The colours pointer may be null, and colourMap then
    // stays null too.
    DrawingMLScope scope;
    SlideBase& slide;
    const QuvStringMap& shapes;
    OpenXMLSetupShapeHelper* colours;
    const XMLTag* colourMap = nullptr;

    XMLTag* Child(const XMLTag* parent, std::u16string_view local, uint32_t n = 0) const
    {
        // A null parent gives null, which lets callers chain lookups such as cBhvr, tgtEl, spTgt
        // and test only the last result.
        return parent ? scope.Child(parent, TimingNs::P, local, n) : nullptr;
    }
};

RefPtr<String> TimingAttr(const XMLTag* tag, const char16_t* name)
{
    return DrawingMLScope::Attr(tag, name);
}

std::u16string_view TimingView(const RefPtr<String>& text)
{
    // The view borrows the string's characters, so the RefPtr has to stay alive for as long as the
    // view is read. A null string reads as empty text, which then matches none of the keywords
    // compared against it.
    return text ? text->View() : std::u16string_view();
}

// A scratch of what the target search found besides the shape.
struct TimingTextRange {
    bool present = false;
    bool byParagraph = false;
    // Paragraph numbers when byParagraph is set, otherwise character positions. Both stay 0 when
    // the text element names no range.
    uint32_t start = 0;
    uint32_t end = 0;
};

uint32_t TimingRangeNumber(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> text = TimingAttr(tag, name);
    // Uses the millisecond parser for its clamping and its unsigned result: a missing attribute, a
    // negative number or "indefinite" gives 0.
    return text ? PPTXTimingReader::ReadMilliseconds(text->View(), false) : 0;
}

// A behaviour's "p:cBhvr"/"p:tgtEl"/"p:spTgt" shape, with its text range.
KelmoObjectBase* TimingBehaviourShape(const TimingContext& c, const XMLTag* behaviour, TimingTextRange& range)
{
    const XMLTag* target = c.Child(c.Child(c.Child(behaviour, u"cBhvr"), u"tgtEl"), u"spTgt");
    RefPtr<String> id = TimingAttr(target, u"spid");
    if (!id)
        return nullptr;
    // An id that is not in the map, or that maps to an object of another kind, counts as no
    // target, and the search goes on with the next behaviour. The range is written only after this
    // check, so a failed attempt leaves it untouched and it belongs to the shape finally returned.
    auto* shape = DynamicCast<KelmoObjectBase>(c.shapes.Find(id.get()));
    if (!shape)
        return nullptr;
    if (const XMLTag* text = c.Child(target, u"txEl")) {
        range.present = true;
        const XMLTag* paragraphs = c.Child(text, u"pRg");
        // A paragraph range wins over a character range. A "p:txEl" with neither still sets
        // present, with bounds 0 to 0 counted as characters.
        const XMLTag* characters = paragraphs ? nullptr : c.Child(text, u"charRg");
        range.byParagraph = paragraphs != nullptr;
        const XMLTag* bounds = paragraphs ? paragraphs : characters;
        range.start = bounds ? TimingRangeNumber(bounds, u"st") : 0;
        range.end = bounds ? TimingRangeNumber(bounds, u"end") : 0;
    }
    return shape;
}

// The behaviours tried first, in order.
constexpr std::u16string_view kTimingBehaviours[]
    = { u"anim", u"animClr", u"animMotion", u"animEffect", u"animRot", u"animScale" };

// Steps 2 and 3 of the search on one list; depth bounds the "p:subTnLst"
// nesting it follows.
KelmoObjectBase* TimingSearchList(const TimingContext& c, const XMLTag* list, TimingTextRange& range, uint32_t depth)
{
    if (!list)
        return nullptr;
    // The order decides which target is taken when a list animates several shapes, and only the
    // first element of each kind is looked at. These direct behaviours are tried before any nested
    // list.
    for (std::u16string_view name : kTimingBehaviours) {
        if (KelmoObjectBase* shape = TimingBehaviourShape(c, c.Child(list, name), range))
            return shape;
    }
    // The test comes after the behaviours, so a list at the depth limit is still searched itself
    // and only its nested lists are left out. This bounds the recursion whatever the nesting in
    // the file.
    if (depth >= PPTXTimingReader::kMaxTargetSearchDepth)
        return nullptr;
    // One pass over the children per kind: a list of thousands of nodes
    // (a main sequence) is searched in linear time.
    for (std::u16string_view group : { std::u16string_view(u"par"), std::u16string_view(u"seq") }) {
        for (uint32_t i = 0; i < list->GetSubTagCount(); ++i) {
            const XMLTag* node = list->GetSubTag(i);
            if (!c.scope.Is(node, TimingNs::P, group))
                continue;
            if (KelmoObjectBase* shape = TimingSearchList(c, c.Child(node, u"subTnLst"), range, depth + 1))
                return shape;
        }
    }
    return nullptr;
}

KelmoObjectBase* TimingFindTarget(const TimingContext& c, const XMLTag* cTn, TimingTextRange& range)
{
    const XMLTag* list = c.Child(cTn, u"childTnLst");
    if (!list)
        return nullptr;
    if (KelmoObjectBase* shape = TimingSearchList(c, list, range, 0))
        return shape;
    // A "p:set" is asked only after the whole search above has failed. An effect holding both a
    // "p:set" and a "p:animEffect" therefore takes its shape, and its text range, from the
    // "p:animEffect".
    if (KelmoObjectBase* shape = TimingBehaviourShape(c, c.Child(list, u"set"), range))
        return shape;
    // Media calls act through a command behaviour.
    return TimingBehaviourShape(c, c.Child(list, u"cmd"), range);
}

// The delay of a node's first start condition; 0 for none or not a number.
uint32_t TimingConditionDelay(const TimingContext& c, const XMLTag* cTn)
{
    const XMLTag* condition = c.Child(c.Child(cTn, u"stCondLst"), u"cond");
    RefPtr<String> delay = TimingAttr(condition, u"delay");
    return delay ? PPTXTimingReader::ReadMilliseconds(delay->View(), false) : 0;
}

// The longest of the list's behaviours, each its duration and own delay.
uint32_t TimingAnimationTime(const TimingContext& c, const XMLTag* list)
{
    uint32_t longest = 0;
    if (!list)
        return 0;
    // Looks at each child that has a "p:cBhvr" with a "p:cTn", whatever its element name.
    // Behaviours run side by side, so the result is a maximum and not a sum: one of 500 delayed by
    // 250 and one of 600 without delay give 750.
    for (uint32_t i = 0; i < list->GetSubTagCount(); ++i) {
        const XMLTag* cTn = c.Child(c.Child(list->GetSubTag(i), u"cBhvr"), u"cTn");
        if (!cTn)
            continue;
        RefPtr<String> duration = TimingAttr(cTn, u"dur");
        const uint32_t length = duration ? PPTXTimingReader::ReadMilliseconds(duration->View(), true) : 0;
        // One endless behaviour makes the whole effect endless, so the rest need not be read. The
        // test must come before the addition, because AddMilliseconds caps its result just below
        // kIndefinite and the marker would be lost.
        if (length == Animation::kIndefinite)
            return Animation::kIndefinite;
        const uint32_t total = PPTXTimingReader::AddMilliseconds(length, TimingConditionDelay(c, cTn));
        if (total > longest)
            longest = total;
    }
    return longest;
}

double TimingFraction(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> text = TimingAttr(tag, name);
    const double value = text ? OpenXMLHelper::PercentageFromString(text.get()) : 0;
    // Infinity and NaN become 0 here, so they cannot reach the model's percentages.
    return std::isfinite(value) ? value : 0;
}

int32_t TimingInteger(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> text = TimingAttr(tag, name);
    return text ? OpenXMLHelper::NumberFromString(text.get()) : 0;
}

double TimingRadians(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> text = TimingAttr(tag, name);
    if (!text)
        return 0;
    const double radians = AngleHelper::DegreesToRadians(OpenXMLHelper::AngleFromString(text.get()));
    if (!std::isfinite(radians))
        return 0;
    // The comparison also catches negative zero and returns a plain 0 for it. Other values are
    // rounded so that the conversion from degrees leaves no long tail of digits.
    return radians == 0 ? 0 : MobileHelper::Round(radians, 6);
}

Ref<AnimatedRotation> TimingRotation(const TimingContext& c, const XMLTag* animRot, Animation* animation)
{
    (void)c;
    Ref<AnimatedRotation> rotation = AnimatedRotation::Create(animation);
    // The sign of "by" and "to" is moved into the clockwise flag while their magnitudes are
    // stored, and "from" keeps its sign. A "by" of -5400000 is -90 degrees, so it is stored as
    // 1.570796 with clockwise false. One negative value of the two is enough to turn the flag off.
    const double by = TimingRadians(animRot, u"by"), from = TimingRadians(animRot, u"from"),
                 to = TimingRadians(animRot, u"to");
    rotation->SetBy_(std::fabs(by));
    rotation->SetFrom_(from);
    rotation->SetTo_(std::fabs(to));
    rotation->SetClockwise_(!(by < 0 || to < 0));
    return rotation;
}

Ref<AnimatedScale> TimingScale(const TimingContext& c, const XMLTag* animScale, Animation* animation)
{
    Ref<AnimatedScale> scale = AnimatedScale::Create(animation);
    const XMLTag* by = c.Child(animScale, u"by");
    const XMLTag* from = c.Child(animScale, u"from");
    const XMLTag* to = c.Child(animScale, u"to");
    // All six values are written even when their element is missing, and they are then 0.
    // TimingMotion differs: it leaves the model's own defaults in place for an element that is
    // absent.
    scale->SetByXPercentage_(TimingFraction(by, u"x"));
    scale->SetByYPercentage_(TimingFraction(by, u"y"));
    scale->SetFromXPercentage_(TimingFraction(from, u"x"));
    scale->SetFromYPercentage_(TimingFraction(from, u"y"));
    scale->SetToXPercentage_(TimingFraction(to, u"x"));
    scale->SetToYPercentage_(TimingFraction(to, u"y"));
    RefPtr<String> zoom = TimingAttr(animScale, u"zoomContents");
    scale->SetZoom_(zoom && OpenXMLHelper::BoolFromString(zoom.get()));
    return scale;
}

Ref<AnimatedEffect> TimingOpacity(const XMLTag* animEffect, Animation* animation)
{
    Ref<AnimatedEffect> effect = AnimatedEffect::Create(animation);
    RefPtr<String> filter = TimingAttr(animEffect, u"filter");
    RefPtr<String> properties = TimingAttr(animEffect, u"prLst");
    // The opacity is set only for the "image" filter together with a property list that starts
    // with "opacity:". In other cases the effect object is returned with the opacity it was
    // created with.
    if (filter && filter->View() == u"image" && properties) {
        // Ten characters are the eight of "opacity:", one separator and at least one of the
        // number, which keeps substr(9) inside the text. For "opacity: 0.5" the number read is
        // "0.5".
        std::u16string_view text = properties->View();
        // The number after "opacity:" and one separator.
        if (text.size() >= 10 && text.substr(0, 8) == u"opacity:") {
            Ref<String> number = String::Create(text.substr(9));
            const double value = OpenXMLHelper::RealFromString(number.get());
            if (std::isfinite(value))
                effect->SetOpacity_(value);
        }
    }
    return effect;
}

// A colour of "p:from" or "p:to": a DrawingML colour choice with its
// modifiers (a scheme colour through the part's theme and colour map), or
// the "p:rgb" and "p:hsl" forms; 0 for none.
uint32_t TimingColourOf(const TimingContext& c, const XMLTag* holder)
{
    if (!holder)
        return 0;
    // The first child that is a colour decides the result. Children from other namespaces are
    // passed over.
    for (uint32_t i = 0; i < holder->GetSubTagCount(); ++i) {
        const XMLTag* colour = holder->GetSubTag(i);
        if (c.scope.Is(colour, TimingNs::P, u"rgb")) {
            // Masking keeps each channel in its own byte, so a negative or large number cannot
            // spill into its neighbours. The packing is red, green, blue, alpha from the top byte
            // down: 255, 128, 0 gives 0xFF8000FF.
            const uint32_t r = static_cast<uint32_t>(TimingInteger(colour, u"r")) & 0xFF;
            const uint32_t g = static_cast<uint32_t>(TimingInteger(colour, u"g")) & 0xFF;
            const uint32_t b = static_cast<uint32_t>(TimingInteger(colour, u"b")) & 0xFF;
            return r << 24 | g << 16 | b << 8 | 0xFF;
        }
        if (c.scope.Is(colour, TimingNs::P, u"hsl")) {
            // Hue in 60,000ths of a degree, as sextants of the turn.
            double hue = OpenXMLHelper::AngleFromString(TimingAttr(colour, u"h").get()) / 60;
            // The hue is brought into the range from 0 up to 6. 7200000 is 120 degrees and gives
            // 2, and -60 degrees gives -1, which the step below turns into 5.
            hue = std::isfinite(hue) ? std::fmod(hue, 6.0) : 0;
            if (hue < 0)
                hue += 6;
            return ColorTransformHelper::HLS2RGB(hue, TimingFraction(colour, u"l"), TimingFraction(colour, u"s"));
        }
        const std::u16string_view local = DrawingMLScope::Local(colour);
        if (!c.scope.Is(colour, TimingNs::A, local))
            continue;
        uint32_t value = OpenXMLReaderWriter::kUnresolvedColor;
        // Starting from the unresolved marker lets a colour that cannot be worked out be told
        // apart from a real one. Without the setup helper only "srgbClr", and "sysClr" through its
        // stored last colour, can be resolved, and a scheme colour ends as 0.
        if (c.colours) {
            value = OpenXMLReaderWriter::GetColorTagColor(*c.colours, colour, c.colourMap);
        } else if (local == u"srgbClr") {
            value = OpenXMLHelper::ColorFromColorString(TimingAttr(colour, u"val").get(), 0);
            // The alpha byte is made opaque before the modifiers run, not after, so that whatever
            // they do to alpha is kept.
            value = OpenXMLReaderWriter::ApplyColorTransforms(c.scope, colour, value | 0xFF);
        }
        // A system colour that could not be resolved falls back to the value stored with it in
        // "lastClr".
        if (value == OpenXMLReaderWriter::kUnresolvedColor && local == u"sysClr") {
            if (RefPtr<String> last = TimingAttr(colour, u"lastClr"))
                value = OpenXMLHelper::ColorFromColorString(last.get(), 0) | 0xFF;
        }
        return value == OpenXMLReaderWriter::kUnresolvedColor ? 0 : value;
    }
    return 0;
}

Ref<AnimatedColor> TimingColour(const TimingContext& c, const XMLTag* animClr, Animation* animation)
{
    // The kind of object depends on "p:by": a change given as "p:rgb" or "p:hsl" needs the
    // subclass that holds its three components, which are passed on as signed integers because a
    // change may be negative. With no usable "p:by" a plain AnimatedColor is made below.
    RefPtr<AnimatedColor> colour;
    if (const XMLTag* by = c.Child(animClr, u"by")) {
        if (const XMLTag* rgb = c.Child(by, u"rgb")) {
            Ref<AnimatedRGBColorBy> change = AnimatedRGBColorBy::Create(animation);
            change->SetByColorR_(TimingInteger(rgb, u"r"));
            change->SetByColorG_(TimingInteger(rgb, u"g"));
            change->SetByColorB_(TimingInteger(rgb, u"b"));
            colour = std::move(change);
        } else if (const XMLTag* hsl = c.Child(by, u"hsl")) {
            Ref<AnimatedHLSColorBy> change = AnimatedHLSColorBy::Create(animation);
            change->SetByColorH_(TimingInteger(hsl, u"h"));
            change->SetByColorL_(TimingInteger(hsl, u"l"));
            change->SetByColorS_(TimingInteger(hsl, u"s"));
            colour = std::move(change);
        }
    }
    if (!colour)
        colour = AnimatedColor::Create(animation);
    // Unlike the to-colour, the from-colour is written even when its element is missing, and it is
    // then 0.
    colour->SetFromColor_(TimingColourOf(c, c.Child(animClr, u"from")));
    // No to-colour stays none (not black): the players then use their own.
    if (const XMLTag* to = c.Child(animClr, u"to"))
        colour->SetToColor_(TimingColourOf(c, to));
    return Ref<AnimatedColor>(*colour.get());
}

Ref<AnimatedMotion> TimingMotion(
    const TimingContext& c, const XMLTag* animMotion, Animation* animation, int32_t effect, uint32_t direction)
{
    Ref<AnimatedMotion> motion = AnimatedMotion::Create(animation, effect, direction);
    // A motion preset without a "p:animMotion" still gets its object, built from effect and
    // direction alone, with no path read from the file.
    if (!animMotion)
        return motion;
    if (RefPtr<String> path = TimingAttr(animMotion, u"path"))
        motion->SetPath_(OfficeDocumentHelper::ReadAndCreatePath(path->View()));
    // Every value other than "layout" puts the origin at the object's centre. A missing attribute
    // leaves the object's default.
    if (RefPtr<String> origin = TimingAttr(animMotion, u"origin"))
        motion->SetOriginAtObjCenterInfo_(origin->View() != u"layout");
    if (const XMLTag* by = c.Child(animMotion, u"by")) {
        motion->SetByXPercentage_(TimingFraction(by, u"x"));
        motion->SetByYPercentage_(TimingFraction(by, u"y"));
    }
    if (const XMLTag* from = c.Child(animMotion, u"from")) {
        motion->SetFromXPercentage_(TimingFraction(from, u"x"));
        motion->SetFromYPercentage_(TimingFraction(from, u"y"));
    }
    if (const XMLTag* to = c.Child(animMotion, u"to")) {
        motion->SetToXPercentage_(TimingFraction(to, u"x"));
        motion->SetToYPercentage_(TimingFraction(to, u"y"));
    }
    return motion;
}

Ref<Animation> TimingAnimationWithSettings(
    const TimingContext& c, const XMLTag* list, int32_t presetClass, int32_t effect, uint32_t direction)
{
    // The effect numbers tested here are the model's, as DecodeAnimationEfectAndDirectionType
    // returns them, and not the file's preset ids. Emphasis preset 6 arrives as 62 and reads
    // "p:animScale"; preset 8 arrives as 69 and reads "p:animRot". A change in those tables has to
    // be matched here. Effects not listed keep a null property.
    RefPtr<Animation> animation;
    RefPtr<AnimatedPropertyBase> property;
    if (presetClass == Animation::kClassEntrance || presetClass == Animation::kClassExit) {
        animation = EntranceExitAnimation::Create();
        // The one entrance or exit effect that needs data from its behaviour; it comes from preset
        // 56.
        if (effect == 94)
            property = TimingRotation(c, c.Child(list, u"animRot"), animation.get());
    } else if (presetClass == Animation::kClassEmphasis) {
        animation = Animation::Create();
        switch (effect) {
        case 5:
        case 52:
        case 54:
        case 79:
        case 81:
            property = TimingColour(c, c.Child(list, u"animClr"), animation.get());
            break;
        case 62:
            property = TimingScale(c, c.Child(list, u"animScale"), animation.get());
            break;
        case 69:
        case 82:
            property = TimingRotation(c, c.Child(list, u"animRot"), animation.get());
            break;
        case 71:
            property = TimingOpacity(c.Child(list, u"animEffect"), animation.get());
            break;
        default:
            break;
        }
    } else if (presetClass == Animation::kClassMotionPath) {
        animation = Animation::Create();
        property = TimingMotion(c, c.Child(list, u"animMotion"), animation.get(), effect, direction);
    } else {
        animation = Animation::Create();
    }
    const uint32_t duration = TimingAnimationTime(c, list);
    // A total of 1 is stored as 0, so an effect that only switches something with a nominal
    // duration of 1 is instant in the model.
    animation->SetDuration_(duration == 1 ? 0 : duration);
    animation->SetAnimatedProperty_(std::move(property));
    return Ref<Animation>(*animation.get());
}

// Blinds and checkerboard take their orientation from the effect's filter
// when it names one: producers disagree on the subtype's numbers, not on
// the filter ("blinds(horizontal)", "checkerboard(down)").
void TimingFilterDirection(const TimingContext& c, const XMLTag* cTn, int32_t effect, uint32_t& direction)
{
    // Runs after the subtype has been decoded, so a filter that is recognised overrides the
    // direction the subtype gave. The numbers are the ones DecodeDirectionType uses:
    // "checkerboard(across)" gives 512 and "blinds(horizontal)" gives 64.
    if (effect != 2 && effect != 8)
        return;
    // The attribute's string is held while its view is read.
    const RefPtr<String> text = TimingAttr(c.Child(c.Child(cTn, u"childTnLst"), u"animEffect"), u"filter");
    const std::u16string_view filter = TimingView(text);
    const std::u16string_view family = effect == 2 ? u"blinds(" : u"checkerboard(";
    if (filter.substr(0, family.size()) != family)
        return;
    // The rest of the text still has its closing bracket, so the comparisons match the whole word.
    // An unknown word leaves the direction as it was.
    const std::u16string_view word = filter.substr(family.size());
    if (word == u"horizontal)")
        direction = 64;
    else if (word == u"across)")
        direction = 512;
    else if (word == u"vertical)" || word == u"down)")
        direction = 128;
}

RefPtr<Animation> TimingReadAnimation(const TimingContext& c, const XMLTag* cTn)
{
    TimingTextRange range;
    // Null from this method means "not an effect", and the caller then searches the node's
    // children. Both a target shape that is in the map and a preset class are required, so the
    // plain grouping nodes around effects fail here.
    KelmoObjectBase* shape = TimingFindTarget(c, cTn, range);
    if (!shape)
        return nullptr;
    RefPtr<String> classText = TimingAttr(cTn, u"presetClass");
    if (!classText)
        return nullptr;
    const int32_t presetClass = PPTXTimingReader::ReadPresetClassType(classText->View());
    // The direction is settled in three steps whose order matters: the preset's default from the
    // table, then the subtype, then for entrances and exits the filter. Each step may leave the
    // earlier value in place, so the variable is passed through by reference and starts at 0.
    uint32_t direction = 0;
    const int32_t effect = PPTXTimingReader::DecodeAnimationEfectAndDirectionType(
        TimingInteger(cTn, u"presetID"), presetClass, direction);
    RefPtr<String> subtype = TimingAttr(cTn, u"presetSubtype");
    PPTXTimingReader::DecodeDirectionType(subtype != nullptr,
        subtype ? OpenXMLHelper::NumberFromString(subtype.get()) : 0, effect, presetClass, direction);
    if (presetClass == Animation::kClassEntrance || presetClass == Animation::kClassExit)
        TimingFilterDirection(c, cTn, effect, direction);

    Ref<Animation> animation
        = TimingAnimationWithSettings(c, c.Child(cTn, u"childTnLst"), presetClass, effect, direction);
    animation->SetEffectDirectionType_(direction);
    animation->SetDelay_(TimingConditionDelay(c, cTn));
    if (const RefPtr<String> repeat = TimingAttr(cTn, u"repeatCount"))
        animation->SetRepeatCount_(PPTXTimingReader::ReadRepeatCount(TimingView(repeat)));
    // The temporary string lives until the end of this whole expression, so the view is valid
    // during the call. Keeping the view in a variable would need the string held as well, as is
    // done for the iterate type below.
    const int32_t startType = PPTXTimingReader::ReadStartTypeAnimation(TimingView(TimingAttr(cTn, u"nodeType")));

    if (range.present) {
        // The text range is stored on the animated property, and many effects have none at this
        // point. A plain base property is made for them so that the range is not lost.
        AnimatedPropertyBase* property = animation->GetAnimatedProperty();
        if (!property) {
            animation->SetAnimatedProperty_(AnimatedPropertyBase::Create(animation.get()));
            property = animation->GetAnimatedProperty();
        }
        if (range.byParagraph)
            property->SetTextAnimationByParagraph_(range.start, range.end);
        else
            property->SetTextAnimationByCharacter_(range.start, range.end);
    }

    if (const XMLTag* iterate = c.Child(cTn, u"iterate")) {
        const RefPtr<String> typeText = TimingAttr(iterate, u"type");
        const std::u16string_view type = TimingView(typeText);
        // Letters and words share one setting, and any other type, or none, means by element.
        const int32_t iterateType
            = (type == u"lt" || type == u"wd") ? IterateAnimation::kByLetterOrWord : IterateAnimation::kByElement;
        const bool backward = iterate->GetBoolAttributeValue(KSTR("backwards"), false);
        Ref<IterateAnimation> settings = IterateAnimation::Create(backward, false, 0, 0, iterateType);
        // An absolute time wins over a percentage, and it may be "indefinite". With neither
        // element present the percentage is 0.
        if (const XMLTag* absolute = c.Child(iterate, u"tmAbs")) {
            settings->SetTimeAbsolute_(true);
            settings->SetAbsoluteTime_(
                PPTXTimingReader::ReadMilliseconds(TimingView(TimingAttr(absolute, u"val")), true));
        } else {
            settings->SetPercentageTime_(TimingFraction(c.Child(iterate, u"tmPct"), u"val"));
        }
        animation->SetIterateAnimation_(settings.get());
    }

    animation->SetEffectGroupType_(presetClass);
    animation->SetStartType_(startType);
    animation->SetEffectType_(effect);
    animation->SetAnimatedShape_(shape);
    return animation;
}

// The shape whose click starts an interactive sequence: the target of the
// first start condition that names one.
KelmoGraphicObjectBase* TimingTrigger(const TimingContext& c, const XMLTag* cTn)
{
    const XMLTag* conditions = c.Child(cTn, u"stCondLst");
    const uint32_t count = conditions ? conditions->GetSubTagCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const XMLTag* condition = conditions->GetSubTag(i);
        if (!c.scope.Is(condition, TimingNs::P, u"cond"))
            continue;
        const XMLTag* target = c.Child(c.Child(condition, u"tgtEl"), u"spTgt");
        // The first condition that names a shape id ends the search even if that id is not in the
        // map. The result is then null, and later conditions are not tried.
        if (RefPtr<String> id = TimingAttr(target, u"spid"))
            return DynamicCast<KelmoGraphicObjectBase>(c.shapes.Find(id.get()));
    }
    return nullptr;
}

} // namespace

int32_t PPTXTimingReader::ReadPresetClassType(std::u16string_view text)
{
    if (text == u"emph")
        return Animation::kClassEmphasis;
    if (text == u"exit")
        return Animation::kClassExit;
    if (text == u"path")
        return Animation::kClassMotionPath;
    if (text == u"mediacall")
        return Animation::kClassMediaCall;
    if (text == u"verb")
        return Animation::kClassVerb;
    // The fallback covers the entrance class itself as well as any unknown text, so every effect
    // with a "presetClass" attribute gets a class.
    return Animation::kClassEntrance;
}

int32_t PPTXTimingReader::ReadStartTypeAnimation(std::u16string_view text)
{
    if (text == u"withEffect" || text == u"withGroup")
        return Animation::kStartWithPrevious;
    if (text == u"afterEffect" || text == u"afterGroup")
        return Animation::kStartAfterPrevious;
    // A missing or unknown node type counts as a click effect.
    return Animation::kStartOnClick;
}

int32_t PPTXTimingReader::DecodeAnimationEfectAndDirectionType(
    int32_t presetID, int32_t presetClass, uint32_t& direction)
{
    // One row serves both classes, because a preset id can lead to different effects on the way in
    // and out: id 2 is effect 14 with direction 1 as an entrance and effect 15 with direction 2 as
    // an exit. A direction of 0 means the row has no default, and the caller's value is then left
    // alone.
    struct EntranceExitRow {
        int32_t id;
        int32_t entranceEffect;
        uint32_t entranceDirection;
        int32_t exitEffect;
        uint32_t exitDirection;
    };
    // -1: no mapping in that class (effect 0, direction untouched).
    static constexpr EntranceExitRow kEntranceExit[] = {
        { 1, -1, 0, 1, 0 },
        { 2, 14, 1, 15, 2 },
        { 3, 2, 64, 2, 64 },
        // Box, diamond (its exit too) and plus, as the binary reader reads
        // them: without these rows such a build was read as no effect.
        { 4, 3, 16, 3, 32 },
        { 5, 8, 512, 8, 512 },
        { 6, 34, 16, 34, 32 },
        { 8, 11, 16, 11, 32 },
        { 9, 12, 16, 12, 32 },
        { 10, 49, 0, 49, 0 },
        { 12, 27, 1, 28, 2 },
        { 13, 30, 16, 30, 32 },
        { 14, 31, 64, 31, 64 },
        { 15, 99, 16, 99, 32 },
        { 16, 35, 144, 35, 144 },
        { 18, 36, 9, 36, 6 },
        { 19, 102, 64, 102, 64 },
        { 20, 38, 0, 38, 0 },
        { 21, 39, 0, 39, 0 },
        { 22, 40, 1, 40, 1 },
        { 23, 85, 0, 85, 32 },
        { 25, 87, 0, 87, 0 },
        { 26, 88, 0, 88, 0 },
        { 27, 27, 0, -1, 0 },
        { 28, 91, 0, 91, 0 },
        { 30, 60, 16, 60, 32 },
        { 31, 63, 0, 63, 0 },
        { 35, 97, 0, 97, 0 },
        { 37, 65, 0, 67, 0 },
        { 38, 93, 0, 93, 0 },
        { 41, -1, 0, 63, 0 },
        { 42, 57, 1, 57, 1 },
        { 43, 58, 1024, 58, 1024 },
        { 45, 50, 0, 50, 0 },
        { 47, 57, 2, 57, 2 },
        { 49, 68, 0, 68, 0 },
        { 52, 92, 1, 92, 2 },
        { 53, 51, 0, 51, 0 },
        { 55, 44, 0, 45, 0 },
        { 56, 94, 0, 94, 0 },
    };
    // The other classes need a single effect for each id. As above, a direction of 0 leaves the
    // caller's value in place.
    struct IdRow {
        int32_t id;
        int32_t effect;
        uint32_t direction;
    };
    static constexpr IdRow kEmphasis[] = { { 0, 135, 0 }, { 1, 52, 0 }, { 2, 4, 0 }, { 3, 5, 0 }, { 4, 6, 0 },
        { 5, 7, 0 }, { 6, 62, 0 }, { 7, 54, 0 }, { 8, 69, 0 }, { 9, 71, 0 }, { 10, 46, 0 }, { 14, 89, 0 },
        { 15, 90, 0 }, { 16, 47, 0 }, { 18, 48, 0 }, { 19, 79, 0 }, { 20, 56, 0 }, { 21, 73, 0 }, { 22, 74, 0 },
        { 23, 75, 0 }, { 24, 76, 0 }, { 25, 77, 0 }, { 26, 53, 0 }, { 27, 81, 0 }, { 28, 64, 0 }, { 30, 78, 0 },
        { 31, 100, 0 }, { 32, 82, 0 }, { 33, 61, 128 }, { 34, 103, 0 }, { 35, 83, 0 }, { 36, 66, 0 } };
    static constexpr IdRow kPath[] = { { 0, 135, 0 }, { 1, 34, 0 }, { 2, 43, 8 }, { 3, 11, 0 }, { 4, 22, 0 },
        { 5, 18, 0 }, { 6, 10, 0 }, { 7, 33, 0 }, { 8, 37, 0 }, { 9, 21, 0 }, { 10, 24, 0 }, { 11, 19, 0 },
        { 12, 16, 0 }, { 13, 13, 0 }, { 14, 25, 0 }, { 15, 29, 0 }, { 16, 17, 0 }, { 17, 20, 0 }, { 18, 41, 0 },
        { 19, 130, 0 }, { 20, 121, 0 }, { 21, 122, 0 }, { 22, 124, 128 }, { 23, 123, 0 }, { 24, 127, 0 },
        { 25, 120, 0 }, { 26, 124, 64 }, { 27, 129, 0 }, { 28, 124, 0x80000 }, { 29, 128, 0 }, { 30, 131, 0 },
        { 31, 119, 0 }, { 32, 30, 0 }, { 33, 126, 0 }, { 34, 125, 0 }, { 35, 112, 4 }, { 36, 117, 8 }, { 37, 86, 2 },
        { 38, 118, 0 }, { 39, 116, 0x20000 }, { 40, 113, 0 }, { 41, 106, 4 }, { 42, 112, 1 }, { 43, 117, 1 },
        { 44, 86, 1 }, { 45, 111, 0 }, { 46, 99, 8 }, { 47, 103, 0 }, { 48, 107, 4 }, { 49, 109, 9 }, { 50, 117, 2 },
        { 51, 86, 4 }, { 52, 110, 0 }, { 53, 114, 0 }, { 54, 88, 8 }, { 55, 99, 4 }, { 56, 109, 9 }, { 57, 117, 9 },
        { 58, 86, 8 }, { 59, 116, 0x10000 }, { 60, 108, 0 }, { 61, 107, 8 }, { 62, 115, 2 }, { 63, 112, 8 },
        { 64, 112, 2 } };
    static constexpr IdRow kMedia[] = { { 0, 135, 0 }, { 1, 132, 0 }, { 2, 133, 0 }, { 3, 134, 0 } };

    // Linear search in a small table. An id that is not listed gives effect 0, and the animation
    // is still created with that number.
    auto fromRows = [&](const IdRow* rows, size_t count) -> int32_t {
        for (size_t i = 0; i < count; ++i) {
            if (rows[i].id == presetID) {
                if (rows[i].direction)
                    direction = rows[i].direction;
                return rows[i].effect;
            }
        }
        return 0;
    };
    switch (presetClass) {
    case Animation::kClassEntrance:
    case Animation::kClassExit:
        for (const EntranceExitRow& row : kEntranceExit) {
            if (row.id != presetID)
                continue;
            const bool entrance = presetClass == Animation::kClassEntrance;
            const int32_t effect = entrance ? row.entranceEffect : row.exitEffect;
            const uint32_t bits = entrance ? row.entranceDirection : row.exitDirection;
            // Must be tested before the direction is written, so that an id without a mapping in
            // this class leaves the direction untouched. Id 27 as an exit and id 1 as an entrance
            // end here.
            if (effect < 0)
                return 0;
            if (bits)
                direction = bits;
            return effect;
        }
        return 0;
    case Animation::kClassEmphasis:
        return fromRows(kEmphasis, std::size(kEmphasis));
    case Animation::kClassMotionPath:
        return fromRows(kPath, std::size(kPath));
    case Animation::kClassMediaCall:
        return fromRows(kMedia, std::size(kMedia));
    default:
        return 0;
    }
}

void PPTXTimingReader::DecodeDirectionType(
    bool hasSubtype, int32_t subtype, int32_t effect, int32_t presetClass, uint32_t& direction)
{
    // Without a subtype the default direction from the preset table stands. This method has to run
    // after that table, since it tests the effect number found there and, for one motion path, the
    // direction too.
    if (!hasSubtype)
        return;
    const bool entrance = presetClass == Animation::kClassEntrance;
    const bool exit = presetClass == Animation::kClassExit;
    if (exit && (effect == 28 || effect == 15)) {
        // Peek out leaves by the side its subtype names; fly out travels
        // towards the side or corner it names (without this every fly-out
        // from a file left by the bottom). Peek takes the sides only.
        static constexpr std::pair<int32_t, uint32_t> kLeavesBy[]
            = { { 1, 1 }, { 2, 8 }, { 4, 2 }, { 8, 4 }, { 3, 9 }, { 6, 10 }, { 9, 5 }, { 12, 6 } };
        // The corner entries combine two sides, in the subtype and in the result alike: 6 is 2 and
        // 4, and its 10 joins their 8 and 2. The test with named - 1 is zero only for single bits,
        // so effect 28 matches 1, 2, 4 and 8 and keeps its table default for a corner.
        const bool corners = effect == 15;
        for (const auto& [named, leaves] : kLeavesBy) {
            if (named == subtype && (corners || (named & (named - 1)) == 0)) {
                direction = leaves;
                break;
            }
        }
    } else if (entrance && (effect == 14 || effect == 27 || effect == 40)) {
        // Coming in by a side means moving the opposite way from leaving by it, so the bits are
        // swapped against the exit table: subtype 1 gives 2 here and 1 there. Corners again join
        // two sides: 12 is 4 and 8, and its 9 joins their 1 and 8. An unknown subtype keeps the
        // default.
        switch (subtype) {
        case 1:
            direction = 2;
            break;
        case 2:
            direction = 4;
            break;
        case 3:
            direction = 6;
            break;
        case 4:
            direction = 1;
            break;
        case 6:
            direction = 5;
            break;
        case 8:
            direction = 8;
            break;
        case 9:
            direction = 10;
            break;
        case 12:
            direction = 9;
            break;
        default:
            break;
        }
    } else if ((entrance || exit) && effect == 35) {
        // Each result joins an orientation, 64 horizontal or 128 vertical, with 16 for in or 32
        // for out. Subtype 21 is 16 + 5, vertical and in, which gives 144; subtype 42 is 32 + 10,
        // horizontal and out, which gives 96.
        switch (subtype) {
        case 21:
            direction = 144;
            break;
        case 26:
            direction = 80;
            break;
        case 37:
            direction = 160;
            break;
        case 42:
            direction = 96;
            break;
        default:
            break;
        }
    } else if ((entrance || exit) && (effect == 2 || effect == 8)) {
        // Blinds and checkerboard: vertical (5) or horizontal / across
        // (10), as the binary reader reads them; another subtype is
        // neither.
        direction = subtype == 5 ? 128 : subtype == 10 ? (effect == 2 ? 64 : 512) : 0;
    } else if ((entrance || exit) && (effect == 3 || effect == 11 || effect == 30 || effect == 34)) {
        // The shapes' in and out, as the subtype says.
        if (subtype == 16 || subtype == 32)
            direction = uint32_t(subtype);
    } else if ((entrance || exit) && effect == 85) {
        // The zoom's subtype bits: in 0x10, out 0x20, bottom 0x4, slightly
        // 0x100, screen centre 0x200.
        switch (subtype) {
        case 16:
        case 32:
            direction = uint32_t(subtype);
            break;
        case 36:
            direction = Animation::kDirOut | Animation::kDirBottom;
            break;
        // 272 is 0x110, in and slightly. 288 is 0x120, out and slightly, and 528 is 0x210, in from
        // the screen centre. Other combinations keep the table's default, which is 0 for an
        // entrance and 32 for an exit.
        case 272:
            direction = Animation::kDirIn | Animation::kDirSlightly;
            break;
        case 288:
            direction = Animation::kDirOut | Animation::kDirSlightly;
            break;
        case 528:
            direction = Animation::kDirIn | Animation::kDirCenter;
            break;
        default:
            break;
        }
    } else if (entrance && effect == 36) {
        // The table gives this entrance 9 by default, and only subtype 12 changes it.
        if (subtype == 12)
            direction = 6;
    } else if (presetClass == Animation::kClassMotionPath && effect == 112 && subtype == 0) {
        // Only the directions 1 and 2 are exchanged. Path preset 42 comes from the table with 1
        // and leaves with 2, and preset 64 the other way round; presets 35 and 63, with 4 and 8,
        // are not affected. A missing subtype attribute does not count as 0 here, because the
        // method has already returned.
        if (direction == 1)
            direction = 2;
        else if (direction == 2)
            direction = 1;
    }
}

float PPTXTimingReader::ReadRepeatCount(std::u16string_view text)
{
    // Has to be tested before the number is parsed, since ReadMilliseconds would turn the word
    // into 0 and the count would become 1.
    if (text == u"indefinite")
        return Animation::kRepeatIndefinite;
    // In thousandths of a run; a count that is no number stays 1.
    const uint32_t thousandths = ReadMilliseconds(text, false);
    // "2500" gives 2.5. A count of 0 also gives 1, so the effect runs at least once.
    return thousandths ? float(double(thousandths) / 1000.0) : 1.0f;
}

uint32_t PPTXTimingReader::ReadMilliseconds(std::u16string_view text, bool allowIndefinite)
{
    // Where the caller cannot use an endless time, the word counts as 0 instead of passing on the
    // marker value.
    if (text == u"indefinite")
        return allowIndefinite ? Animation::kIndefinite : 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && text[i] == u'+')
        ++i;
    uint64_t value = 0;
    // Reads up to the first character that is not a digit: " +250ms" gives 250, "1.5" gives 1, and
    // "-5" gives 0 because the minus sign stops it at once.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - u'0');
        // Capping inside the loop keeps the value small enough that the next multiplication by ten
        // cannot overflow 64 bits, however many digits follow. The cap lies one below kIndefinite,
        // so a huge number is not mistaken for an endless time.
        if (value >= Animation::kIndefinite)
            value = Animation::kIndefinite - 1;
    }
    return static_cast<uint32_t>(value);
}

uint32_t PPTXTimingReader::AddMilliseconds(uint32_t a, uint32_t b)
{
    // The sum is formed in 64 bits so that it cannot wrap, then capped one below kIndefinite for
    // the same reason as in ReadMilliseconds.
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum >= Animation::kIndefinite ? Animation::kIndefinite - 1 : static_cast<uint32_t>(sum);
}

void PPTXTimingReader::SetupPPTXSlideAnimations(
    const XMLDocument& part, SlideBase& slide, const QuvStringMap& shapeMap, OpenXMLSetupShapeHelper* colours)
{
    const XMLTag* root = part.GetRootTag();
    if (!root)
        return;
    TimingContext c { DrawingMLScope(), slide, shapeMap, colours };
    // Must come before the first lookup, because elements are matched by namespace through this
    // scope.
    c.scope.AddDocument(&part);
    if (colours)
        c.colourMap = colours->FindXMLClrMapTag();
    const XMLTag* list = c.Child(c.Child(root, u"timing"), u"tnLst");
    if (!list)
        return;

    // Depth-first in the order of the walk: a list's "p:par" nodes, then
    // its "p:seq" nodes; below a node that is no effect, its children's
    // list, then its sub-list. Each entry carries the timeline its effects
    // join (null: the main one).
    struct Pending {
        const XMLTag* node;
        AnimationTimeline* timeline;
    };
    // An explicit stack keeps the walk independent of the call stack, so the nesting depth of the
    // file does not matter here.
    std::vector<Pending> stack;
    std::vector<const XMLTag*> scratch;
    auto pushList = [&](const XMLTag* nodes, AnimationTimeline* timeline) {
        if (!nodes)
            return;
        scratch.clear();
        // The nodes are gathered in visiting order and pushed in reverse, so the first one is
        // popped first. The order matters because effects are added to a timeline in the order
        // they are reached. Other children of the list, such as behaviours, are not pushed.
        for (std::u16string_view kind : { std::u16string_view(u"par"), std::u16string_view(u"seq") }) {
            for (uint32_t i = 0; i < nodes->GetSubTagCount(); ++i) {
                const XMLTag* node = nodes->GetSubTag(i);
                if (c.scope.Is(node, TimingNs::P, kind))
                    scratch.push_back(node);
            }
        }
        for (size_t i = scratch.size(); i-- > 0;)
            stack.push_back({ scratch[i], timeline });
    };
    pushList(list, nullptr);
    while (!stack.empty()) {
        // Taken by value, since the entry is removed at once and the pushes below may move the
        // stack's storage.
        Pending item = stack.back();
        stack.pop_back();
        const XMLTag* cTn = c.Child(item.node, u"cTn");
        if (!cTn)
            continue;
        // An effect ends its branch: its children are the behaviours already read into the
        // animation. The main timeline is requested only when an effect needs it, so a slide whose
        // timing holds no effects does not get one from here.
        if (RefPtr<Animation> animation = TimingReadAnimation(c, cTn)) {
            AnimationTimeline* timeline = item.timeline ? item.timeline : slide.GetOrCreateMainAnimationTimeline();
            timeline->AddAnimation_(Ref<Animation>(*animation.get()));
            continue;
        }
        AnimationTimeline* timeline = item.timeline;
        // An interactive sequence switches the whole subtree below it to the timeline of its
        // trigger shape. Nodes of other types pass on the timeline they inherited.
        if (TimingAttr(cTn, u"nodeType") && TimingAttr(cTn, u"nodeType")->View() == u"interactiveSeq") {
            KelmoGraphicObjectBase* trigger = TimingTrigger(c, cTn);
            // With no trigger shape the sequence is dropped together with everything below it.
            // Going on would put its effects on the inherited timeline, where they would play
            // without the click they wait for.
            if (!trigger)
                continue;
            timeline = slide.GetOrCreateTriggeredAnimationTimeline(trigger);
        }
        // The sub-list is visited after the children's list: pushed first.
        const size_t mark = stack.size();
        pushList(c.Child(cTn, u"subTnLst"), timeline);
        // Entries from mark upwards belong to this node, and those below it are nodes still
        // waiting from earlier lists, which must stay in place. With the children's entries put
        // back last they are popped first, and the sub-list follows once they are done.
        std::vector<Pending> sub(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
        stack.resize(mark);
        pushList(c.Child(cTn, u"childTnLst"), timeline);
        std::vector<Pending> children(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
        stack.resize(mark);
        stack.insert(stack.end(), sub.begin(), sub.end());
        stack.insert(stack.end(), children.begin(), children.end());
    }
}

} // namespace kelmo
