/*
 * Renders a slide's transition and animation timelines as indented lines of text.
 * AnimationSlideText is the way in: it writes the transition line, then the main timeline, then
 * one block for each triggered timeline. Each animation becomes one line, whose ending depends on
 * the kind of property it animates. Shapes are looked up by object pointer in a table the caller
 * supplies, and nothing is kept between calls.
 */
#include "AnimationViews.h"

#include "OutputQuoting.h"

#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimationNames.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/Foundation/String.h"

#include <charconv>
#include <cstdio>

namespace kelmo::tool {

namespace {

std::string AnimationUTF8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Writes the shortest digits that read back as the same double, whatever the locale: 0.5 gives
// "0.5". Negative zero compares equal to 0 and so prints as "0", not "-0". std::to_chars adds no
// terminator, so the string is cut at result.ptr.
std::string AnimationNumber(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    return std::string(buffer, result.ptr);
}

// Upper-case digits without padding: 255 gives "0xFF" and 0 gives "0x0".
std::string AnimationHex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// Padded to eight digits so that colours line up and compare as text: 0xFF gives "000000FF".
std::string AnimationColour(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", value);
    return buffer;
}

// A null transition still gives a line, so each slide's text starts with its transition.
std::string AnimationTransitionLine(const Transition* transition)
{
    if (!transition)
        return "  transition none\n";
    return "  transition type=" + std::to_string(transition->GetEffect())
        + " options=" + std::to_string(transition->GetOptions()) + " speed=" + std::to_string(transition->GetSpeed())
        + " duration=" + std::to_string(transition->GetDuration())
        + " onclick=" + std::to_string(transition->GetOnClick()) + " advance=" + std::to_string(transition->GetDelay())
        + " spokes=" + std::to_string(transition->GetSpokes()) + " thruBlack="
        + std::to_string(transition->GetThruBlack()) + " bounced=" + std::to_string(transition->GetBounced())
        + " horizontal=" + std::to_string(transition->GetHorizontal()) + "\n";
}

// A missing path is the bare word none, while a path without points is an empty pair of quotes, so
// the two can be told apart. A move to 0, 0 and a line to 0.5, 1 give "M 0 0 L 0.5 1" in quotes.
std::string AnimationPathText(KelmoPath* path)
{
    if (!path)
        return "none";
    std::string out;
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        const KelmoPathPoint* p = path->GetPathPoint(i);
        // Each case below appends something, so out is empty only before the first point and the
        // space falls strictly between points.
        if (!out.empty())
            out += ' ';
        switch (p->type) {
        case KelmoPathPoint::kMoveTo:
            out += "M " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1);
            break;
        case KelmoPathPoint::kLineTo:
            out += "L " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1);
            break;
        case KelmoPathPoint::kCubicBezTo:
            out += "C " + AnimationNumber(p->x1) + " " + AnimationNumber(p->y1) + " " + AnimationNumber(p->x2) + " "
                + AnimationNumber(p->y2) + " " + AnimationNumber(p->x3) + " " + AnimationNumber(p->y3);
            break;
        case KelmoPathPoint::kClose:
            out += "Z";
            break;
        case KelmoPathPoint::kEnd:
            out += "E";
            break;
        // A type not listed above still leaves a mark, so the number of commands matches the
        // number of points.
        default:
            out += "?";
            break;
        }
    }
    return "\"" + out + "\"";
}

// Builds the end of an animation's line. Each part starts with its own space, so the result can be
// appended directly, and a null property adds nothing.
std::string AnimationPropertyText(AnimatedPropertyBase* property)
{
    if (!property)
        return "";
    std::string out;
    // Independent of the property's class, so it comes before the casts and can be combined with
    // any of them. A paragraph range from 0 to 2 gives " text=paragraph:0-2".
    if (property->GetIsTextAnimation())
        out += std::string(" text=") + (property->GetIsTextAnimationByParagraph() ? "paragraph:" : "character:")
            + std::to_string(property->GetTextAnimationRangeStart()) + "-"
            + std::to_string(property->GetTextAnimationRangeEnd());
    // The first cast that succeeds decides the format. A property of none of these classes
    // contributes only the text range, if it has one.
    if (auto* motion = DynamicCast<AnimatedMotion>(property)) {
        out += " motion by=" + AnimationNumber(motion->GetByXPercentage()) + ","
            + AnimationNumber(motion->GetByYPercentage()) + " from=" + AnimationNumber(motion->GetFromXPercentage())
            + "," + AnimationNumber(motion->GetFromYPercentage()) + " to=" + AnimationNumber(motion->GetToXPercentage())
            + "," + AnimationNumber(motion->GetToYPercentage())
            + " origin=" + (motion->GetOriginAtObjCenterInfo() ? "object" : "layout")
            + " path=" + AnimationPathText(motion->GetPath());
    } else if (auto* scale = DynamicCast<AnimatedScale>(property)) {
        out += " scale by=" + AnimationNumber(scale->GetByXPercentage()) + ","
            + AnimationNumber(scale->GetByYPercentage()) + " from=" + AnimationNumber(scale->GetFromXPercentage()) + ","
            + AnimationNumber(scale->GetFromYPercentage()) + " to=" + AnimationNumber(scale->GetToXPercentage()) + ","
            + AnimationNumber(scale->GetToYPercentage()) + " zoom=" + std::to_string(scale->GetZoom());
    } else if (auto* rotation = DynamicCast<AnimatedRotation>(property)) {
        out += " rotation by=" + AnimationNumber(rotation->GetBy()) + " from=" + AnimationNumber(rotation->GetFrom())
            + " to=" + AnimationNumber(rotation->GetTo()) + " clockwise=" + std::to_string(rotation->GetClockwise());
    } else if (auto* effect = DynamicCast<AnimatedEffect>(property)) {
        out += " opacity=" + AnimationNumber(effect->GetOpacity());
    } else if (auto* colour = DynamicCast<AnimatedColor>(property)) {
        out += " colour from=" + AnimationColour(colour->GetFromColor_())
            + " to=" + AnimationColour(colour->GetToColor_());
        // Tests the same property again for a more derived colour class; a plain AnimatedColor
        // ends after its from and to values.
        if (auto* rgb = DynamicCast<AnimatedRGBColorBy>(property))
            out += " by-rgb=" + std::to_string(rgb->GetByColorR()) + "," + std::to_string(rgb->GetByColorG()) + ","
                + std::to_string(rgb->GetByColorB());
        else if (auto* hls = DynamicCast<AnimatedHLSColorBy>(property))
            out += " by-hls=" + std::to_string(hls->GetByColorH()) + "," + std::to_string(hls->GetByColorL()) + ","
                + std::to_string(hls->GetByColorS());
    }
    return out;
}

std::string AnimationTimelineText(
    const AnimationTimeline& timeline, const AnimationShapeNames& names, const std::string& heading)
{
    // An object missing from the table gives a question mark and an empty name, so the line keeps
    // the same fields in the same order.
    auto nameOf = [&](const Object* object) -> std::string {
        auto found = names.find(object);
        if (found == names.end())
            return "shape=? name=\"\"";
        return "shape=" + found->second.id + " name=" + PlainQuoted(std::string_view(found->second.name));
    };
    std::string out = "  timeline " + heading + "\n";
    for (const Ref<Animation>& animation : timeline.GetAnimations()) {
        const std::u16string_view key
            = AnimationNames::EffectKey(animation->GetEffectType(), animation->GetDirectionType());
        // Enumerated values are printed as their numbers and the direction in hex. An empty effect
        // key becomes "-", so that the field is never blank.
        out += "    animation " + nameOf(animation->GetAnimatedShape()) + " start="
            + std::to_string(animation->GetStartType()) + " class=" + std::to_string(animation->GetEffectGroupType())
            + " effect=" + std::to_string(animation->GetEffectType()) + " key="
            + (key.empty() ? "-" : AnimationUTF8(key)) + " direction=" + AnimationHex(animation->GetDirectionType())
            + " duration=" + std::to_string(animation->GetDuration())
            + " delay=" + std::to_string(animation->GetDelay());
        // Present only for animations that have an iterate part; the others go straight on to the
        // property text.
        if (IterateAnimation* iterate = animation->GetIterateAnimation())
            out += " iterate=" + std::to_string(iterate->GetIterateType()) + ",backward="
                + std::to_string(iterate->IsBackward()) + ",absolute=" + std::to_string(iterate->IsTimeAbsolute())
                + ",time=" + std::to_string(iterate->GetAbsoluteTime())
                + ",fraction=" + AnimationNumber(iterate->GetPercentageTime());
        out += AnimationPropertyText(animation->GetAnimatedProperty()) + "\n";
    }
    return out;
}

} // namespace

std::string AnimationSlideText(Slide& slide, const AnimationShapeNames& names)
{
    std::string out = AnimationTransitionLine(DynamicCast<Transition>(slide.GetTransition()));
    if (AnimationTimeline* main = slide.GetMainAnimationTimeline())
        out += AnimationTimelineText(*main, names, "main");
    // The list itself may be null, in which case the slide's text ends after the main timeline.
    if (const auto* triggered = slide.GetTriggeredAnimationTimelines()) {
        for (const Ref<AnimationTimeline>& timeline : *triggered) {
            // The trigger is looked up in the same table as the animated shapes, and an unknown
            // one is written as "?" in the heading.
            auto trigger = names.find(timeline->GetTriggerObject());
            out += AnimationTimelineText(
                *timeline, names, "trigger shape=" + (trigger != names.end() ? trigger->second.id : std::string("?")));
        }
    }
    return out;
}

} // namespace kelmo::tool
