// kelmo dump FILE effects: for every slide, what each animation of its main
// timeline plays as when the show runs: its target's place in the slide's
// object tree, the effect class (or "none" and the class that is not built
// yet), the effective options in hexadecimal with their names, the start
// type, the duration, the numeric parameter, the text flag and paragraph
// range and the motion path's point count and end; then the scheduler's
// counts.
// Each slide's first line is the transition the show plays into it.

#include "DumpCommand.h"

#include "Command.h"
#include "DocumentFiles.h"

#if KELMO_HAVE_APP
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#endif

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelmo::tool {

#if KELMO_HAVE_APP
namespace {

// Gives objects on the slide dotted paths of zero-based child indices, so "2.0" is the first child
// of the third top-level object. The walk keeps its own stack instead of recursing, so deep
// nesting does not use up the call stack. The keys are borrowed pointers, good only while the
// slide's tree stays as it is.
std::map<const Object*, std::string> EffectShapePlaces(Slide& slide)
{
    std::map<const Object*, std::string> places;
    struct Pending {
        KelmoObjectGroup* group;
        std::string prefix;
    };
    std::vector<Pending> pending;
    if (KelmoObjectGroup* top = slide.GetObjects())
        pending.push_back({ top, "" });
    size_t visited = 0;
    // The bound is tested between groups, so a group once begun is finished even if it passes a
    // million. Objects in groups left on the stack get no place, and their animations print "-".
    while (!pending.empty() && visited < 1000000) {
        // This has to be a copy: pop_back ends the stored element, and the push_back below may
        // move the vector's storage.
        Pending at = pending.back();
        pending.pop_back();
        for (uint32_t i = 0; i < at.group->GetSubObjectCount(); ++i, ++visited) {
            KelmoObjectBase* object = at.group->GetObjectAtIndex(i);
            // A skipped slot still uses up its index, so places match positions in the group. An
            // object met again keeps its first place and is not pushed again, which also ends the
            // walk if groups contain each other.
            if (!object || places.count(object))
                continue;
            const std::string place = at.prefix + std::to_string(i);
            places[object] = place;
            if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                pending.push_back({ inner, place + "." });
        }
    }
    return places;
}

// Returns null for a start type without a word here; the caller then prints the number, as in
// "start 7".
const char* StartTypeWord(int32_t type)
{
    switch (type) {
    case kOnTapStartType:
        return "onTap";
    case kWithPreviousStartType:
        return "withPrevious";
    case kAfterPreviousStartType:
        return "afterPrevious";
    default:
        return nullptr;
    }
}

std::string Number(double value)
{
    // C libraries differ in how they print a NaN, some adding a sign, so it gets one fixed
    // spelling.
    if (std::isnan(value))
        return "nan";
    char text[40];
    // Six significant digits: 0.5 prints as "0.5" and 1234567 as "1.23457e+06".
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

} // namespace
#endif

int RunDumpEffects(const std::string& file, const PasswordOptions& options)
{
#if KELMO_HAVE_APP
    Ref<ServiceDocument> opened = OpenDocumentFile(file, options, DocumentDepth::Model, "dump");
    PresentationDocument& deck = RequirePresentation(*opened, file);
    // Silences the lookup reporter before the first class is looked up; a class that is not found
    // shows as "none" in the output instead. The setting is static, so it stays in force after
    // this function returns.
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
    std::string out;
    for (uint32_t s = 0; s < deck.GetSlideCount(); ++s) {
        // A slide that cannot be had is skipped but keeps its number: with the second missing, the
        // output goes from "slide 1" to "slide 3".
        Slide* slide = deck.FindSlideByIndex(s);
        if (!slide)
            continue;
        out += "slide " + std::to_string(s + 1) + "\n";
        {
            // The class the show plays into this slide (the table's reading;
            // "none" before a class that is not built yet), its effective
            // options and duration.
            const auto* record = DynamicCast<Transition>(slide->GetTransition());
            const ViewTransitionHelper::Params params = ViewTransitionHelper::getParamsForTransition(record);
            // The transition is made only to be asked for its effective options. When none comes
            // back, the line shows the options as they were requested, and the class name after
            // "none".
            RefPtr<BuiltinTransition> transition = BuiltinTransition::transitionWithClassName(
                params.className, nullptr, nullptr, nullptr, nullptr, params.options, 0, params.duration, 1);
            const uint32_t effective = transition ? transition->effectiveOptions() : params.options;
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", effective);
            out += "  transition " + (transition ? params.className : "none " + params.className) + " options=" + hex
                + " (" + optionBitNames(effective) + ") duration=" + Number(params.duration) + "\n";
        }
        const std::map<const Object*, std::string> places = EffectShapePlaces(*slide);
        // A new scheduler for each slide keeps the counts from running on. It is made before the
        // timeline is tested, so a slide without a main timeline still prints both count lines.
        Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
        uint32_t index = 0;
        if (AnimationTimeline* timeline = slide->GetMainAnimationTimeline())
            for (const Ref<Animation>& animation : timeline->GetAnimations()) {
                const ViewAnimationHelper::Params params = ViewAnimationHelper::getParamsForAnimation(*animation);
                RefPtr<ViewAnimation> effect = ViewAnimationHelper::animationWithAnime(*animation, {}, std::nullopt);
                // Animations go in by timeline order, since the counts printed below are taken
                // from this scheduler. One without an effect is passed as null, not left out.
                scheduler->addAnimation(effect.get());
                // The lookup is by address. A target that is not in the slide's tree, or that the
                // walk did not reach, prints "-" for its place.
                auto place = places.find(animation->GetAnimatedShape());
                const uint32_t effective = effect ? effect->effectiveOptions() : params.options;
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08X", effective);
                const char* start = StartTypeWord(params.startType);
                // The index starts from zero on each slide and also counts animations without an
                // effect, so it is the position in the timeline. Paragraph numbers are printed
                // just as the parameters hold them, as in "yes 0-2".
                out += "  " + std::to_string(index++) + " shape "
                    + (place != places.end() ? place->second : std::string("-")) + " "
                    + (effect ? params.className : "none " + params.className) + " " + hex + " ("
                    + optionBitNames(effective) + ") " + (start ? start : "start " + std::to_string(params.startType))
                    + " duration " + Number(params.duration) + " float " + Number(params.floatParam) + " text "
                    + (params.isTextAnimation
                            ? "yes " + std::to_string(params.startParagraph) + "-" + std::to_string(params.endParagraph)
                            : std::string("no"))
                    + " path " + std::to_string(params.path ? params.path->GetPointCount() : 0);
                // Where a motion path ends, in slide widths and heights.
                if (params.path && !params.path->GetPoints().empty()) {
                    const GraphicsPoint end = params.path->GetPoints().back();
                    out += " end " + Number(end.x) + "," + Number(end.y);
                }
                // The colour a colour change names.
                if (params.colorParam) {
                    // Components are expected in the range 0 to 1, giving six digits and the
                    // terminator: 0.5 becomes 127.5, rounds to 128 and prints as "80".
                    char colour[8];
                    std::snprintf(colour, sizeof colour, "%02X%02X%02X", int(std::lround(params.colorParam->red * 255)),
                        int(std::lround(params.colorParam->green * 255)),
                        int(std::lround(params.colorParam->blue * 255)));
                    out += std::string(" colour ") + colour;
                }
                out += " repeat " + Number(params.repeatCount) + "\n";
            }
        out += "  numberOfTapAnimations " + std::to_string(scheduler->numberOfTapAnimations()) + "\n";
        out += "  numberOfAfterPreviousAnimations " + std::to_string(scheduler->numberOfAfterPreviousAnimations())
            + "\n";
    }
    // The whole report is written at once, so an exception on a later slide leaves standard output
    // empty. The flush brings out write errors still held in the buffer, and they decide the exit
    // code.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
#else
    (void)options;
    throw CommandError { file + ": this kelmo is built without the app's effects" };
#endif
}

} // namespace kelmo::tool
