// A slide's transition and the build effects of its time-node tree, read
// into the presentation model while the slide's records are traversed.

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPTReaderWriter/PPTAnimationPresets.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTTextStyleChain.h"
#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelmo {

namespace {

// Time property ids of a node's property list.
constexpr uint16_t kPropertyEffectId = 9;
constexpr uint16_t kPropertySubtype = 10;
constexpr uint16_t kPropertyEffectType = 11;
// Read into the same variable as kPropertySubtype.
constexpr uint16_t kPropertySubtype2 = 15;
constexpr uint16_t kPropertyNodeType = 20;
// effectNodeType of a sequence played when its trigger shape is clicked.
constexpr int32_t kInteractiveSequence = 5;
// GetTimeBehaviorContainer takes the first child node of this type.
constexpr int32_t kBehaviorNode = 3;
constexpr uint16_t kBeginConditions = 1;
// A condition's trigger object that is a visual element (a shape).
constexpr int32_t kTriggerVisualElement = 1;
constexpr uint32_t kModifierRepeatCount = 0;
// A begin delay that waits for an event rather than a time.
constexpr int32_t kIndefiniteDelay = -1;
// The type of a visual element that targets part of a shape's text; its data1 and data2 are then
// the start and end of the range.
constexpr int32_t kTextRangeTarget = 2;

// The item of a property list entry (borrowed), or null.
const TimeRecordBase* ItemOf(const TimeVariant4TimeNode& entry)
{
    // The cast gives null both for an empty entry and for an item of another kind, so callers need
    // only one test.
    return dynamic_cast<const TimeRecordBase*>(entry.m_pContainedItem_.get());
}

// A stored 0 and a missing or non-integer item both return 0; found tells them apart where that
// matters.
int32_t IntOf(const TimeRecordBase* item, bool* found = nullptr)
{
    auto* value = dynamic_cast<const TimeVariantIntBase*>(item);
    if (found)
        *found = value != nullptr;
    return value ? value->intValue : 0;
}

// The node's effectNodeType, or 0.
int32_t NodeTypeOf(const ExtTimeNodeContainer& node)
{
    return node.timePropertyList ? IntOf(node.timePropertyList->Find(kPropertyNodeType)) : 0;
}

const TimeConditionContainer* FirstBeginCondition(const TimeNodeBase& node)
{
    // The list mixes kinds of condition, told apart by recInstance. Later begin conditions are not
    // looked at, so AddEffectTime adds one delay at most for each behaviour.
    for (const Ref<TimeConditionContainer>& condition : node.rgTimeConditions) {
        if (condition->rh_.recInstance == kBeginConditions)
            return condition.get();
    }
    return nullptr;
}

// The shape an interactive sequence is triggered by, or null.
KelmoGraphicObjectBase* TriggerShapeOf(const ExtTimeNodeContainer& sequence, const PPTTraverserImpl& traverser)
{
    // Goes on past a begin condition that names no shape, names a sound, or holds an id that leads
    // to no graphic object, so the first one that resolves wins.
    for (const Ref<TimeConditionContainer>& condition : sequence.rgTimeConditions) {
        if (condition->rh_.recInstance != kBeginConditions
            || condition->conditionAtom->triggerObject != kTriggerVisualElement || !condition->visualElement)
            continue;
        const VisualShapeOrSoundAtom* target = condition->visualElement->GetShapeOrSound();
        if (!target || target->GetKind() == VisualShapeOrSoundAtom::kSound)
            continue;
        if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(traverser.FindShapeById(target->GetShapeIdRef())))
            return graphic;
    }
    return nullptr;
}

// Looks at direct children only, with get picking the kind of behaviour. The caller has to name
// Behavior, as it appears only in the return type and cannot be deduced.
template <typename Behavior, typename Get> const Behavior* FirstBehaviorChild(const ExtTimeNodeContainer& node, Get get)
{
    for (const Ref<ExtTimeNodeContainer>& child : node.rgExtTimeNodeChildren) {
        if (const Behavior* behavior = get(*child))
            return behavior;
    }
    return nullptr;
}

// Shared by GetAnimationPath and SetAnimatedMotionArguments, so the path and the offsets come from
// the same behaviour.
const TimeMotionBehaviorContainer* MotionBehaviorOf(const ExtTimeNodeContainer& node)
{
    return FirstBehaviorChild<TimeMotionBehaviorContainer>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeMotionBehavior.get(); });
}

// Accepts null, so it can wrap a FirstBehaviorChild that found nothing. An atom of another class
// also gives null.
template <typename Atom> const Atom* AtomOf(const TimeBehaviorBase* behavior)
{
    return behavior ? dynamic_cast<const Atom*>(behavior->atom.get()) : nullptr;
}

double Rounded(double degrees)
{
    // The record holds degrees and the rotation property is given radians, so 180 becomes about
    // 3.14159. Zero skips the rounding, and -0.0 comes out as plain 0.
    double radians = AngleHelper::DegreesToRadians(degrees);
    return radians == 0 ? 0 : MobileHelperStrings::Round(radians, 6);
}

// What the atom's float holds, or 0 when it is no finite number.
double Finite(float value)
{
    // isfinite is false for NaN and for both infinities, which a record's four bytes can encode;
    // they would otherwise spread through the later divisions and conversions.
    return std::isfinite(value) ? value : 0.0;
}

// The body shared by the four builders: the behaviour, the shape, the
// duration, the property with its text range, then the animation on its
// timeline. property may be made once the shape is known (make).
template <typename Make>
void BuildAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
    PPTAnimationPresets::Effect effect, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent,
    Ref<Animation> animation, Make make)
{
    // The behaviour, shape and timeline are checked before make runs, so an effect that lacks one
    // of them is dropped without touching the timeline.
    const TimeBehaviorContainer* behavior = PPTReaderWriter::GetTimeBehaviorContainer(node);
    if (!behavior)
        return;
    KelmoObjectBase* shape = PPTReaderWriter::GetAnimatedShape(behavior, traverser);
    if (!shape)
        return;
    // Taken from the parent: this is the trigger's timeline when the parent lies in an interactive
    // sequence whose trigger shape was found.
    AnimationTimeline* timeline = traverser.GetTimelineOf(parent);
    if (!timeline)
        return;
    // The effect's own behaviours' time: a with-previous effect beside a
    // longer one keeps its own. The container's when the effect gives none.
    uint32_t duration = PPTReaderWriter::GetEffectTime(node);
    // kNoDuration is a marker and must not reach SetDuration_ as this effect's own time, hence the
    // second lookup.
    if (duration == PPTReaderWriter::kNoDuration)
        duration = traverser.GetAnimationTimeOf(parent);
    // The animation has to exist first, because the properties are created with a pointer to it.
    // make may return null, which the next call handles.
    RefPtr<AnimatedPropertyBase> property = make(*animation);
    PPTReaderWriter::ReadAnimatedTextInfoAndSetAnimatedProperty(
        std::move(property), *behavior, *animation, &traverser, shape);
    animation->SetAnimatedShape_(shape);
    animation->SetStartType_(startType);
    animation->SetEffectGroupType_(presetClass);
    animation->SetEffectType_(effect.effect);
    animation->SetEffectDirectionType_(effect.direction);
    animation->SetDuration_(duration);
    // The node's repeat modifier (type 0): how many times the effect runs.
    for (const Ref<TimeModifierAtom>& modifier : node.rgTimeModifierAtom)
        if (modifier->Word(0) == kModifierRepeatCount)
            animation->SetRepeatCount_(modifier->Float(1));
    // Added last, once its fields are set. The reference is moved from here, so animation must not
    // be used after this line.
    timeline->AddAnimation_(std::move(animation));
}

// For entrance, exit and media call effects, which are built without a property; a text range can
// still give them a plain one later.
RefPtr<AnimatedPropertyBase> NoProperty(Animation&)
{
    return nullptr;
}

RefPtr<AnimatedPropertyBase> ColorProperty(
    const ExtTimeNodeContainer& node, const PPTTraverserImpl& traverser, Animation& animation)
{
    const TimeColorBehaviorAtom* atom = PPTReaderWriter::GetTimeColorBehaviorAtom(node);
    if (!atom)
        return nullptr;
    // Masks for the atom's flag: a value of 6 means that the from and to colours count and the by
    // colour does not.
    constexpr uint32_t kBy = 1, kFrom = 2, kTo = 4;
    RefPtr<AnimatedColor> colour;
    // A relative change needs the property class of its own colour model. A by colour in any other
    // model falls through to the plain AnimatedColor below, which takes only from and to.
    if (atom->flag & kBy && atom->colorBy.model == TimeAnimateColor::kRGB) {
        Ref<AnimatedRGBColorBy> by = AnimatedRGBColorBy::Create(&animation);
        by->SetByColorR_(atom->colorBy.Signed(0));
        by->SetByColorG_(atom->colorBy.Signed(1));
        by->SetByColorB_(atom->colorBy.Signed(2));
        colour = by;
    } else if (atom->flag & kBy && atom->colorBy.model == TimeAnimateColor::kHSL) {
        Ref<AnimatedHLSColorBy> by = AnimatedHLSColorBy::Create(&animation);
        // The record holds hue, saturation, luminance.
        by->SetByColorH_(atom->colorBy.Signed(0));
        by->SetByColorS_(atom->colorBy.Signed(1));
        by->SetByColorL_(atom->colorBy.Signed(2));
        colour = by;
    } else {
        colour = AnimatedColor::Create(&animation);
    }
    // A missing from-colour is set to 0, unlike the to-colour, for which no setter is called at
    // all.
    colour->SetFromColor_(atom->flag & kFrom ? PPTReaderWriter::GetColor(traverser, atom->colorFrom) : 0);
    // No to-colour stays none (not black): the players then use their own.
    if (atom->flag & kTo)
        colour->SetToColor_(PPTReaderWriter::GetColor(traverser, atom->colorTo));
    return colour;
}

RefPtr<AnimatedPropertyBase> ScaleProperty(const ExtTimeNodeContainer& node, Animation& animation)
{
    // Created before the atom is looked up, so a scale effect without an atom still gets a
    // property. ColorProperty returns null in that case.
    Ref<AnimatedScale> scale = AnimatedScale::Create(&animation);
    const TimeScaleBehaviorAtom* atom = PPTReaderWriter::GetTimeScaleBehaviorAtom(node);
    if (!atom)
        return scale;
    // Word 0 holds the flags, and a pair of floats counts only if its bit is set. The record
    // stores percentages and the property takes fractions: 150 becomes 1.5.
    if (atom->Bit(0, 0)) {
        scale->SetByXPercentage_(Finite(atom->Float(1)) / 100);
        scale->SetByYPercentage_(Finite(atom->Float(2)) / 100);
    }
    if (atom->Bit(0, 1)) {
        scale->SetFromXPercentage_(Finite(atom->Float(3)) / 100);
        scale->SetFromYPercentage_(Finite(atom->Float(4)) / 100);
    }
    if (atom->Bit(0, 2)) {
        scale->SetToXPercentage_(Finite(atom->Float(5)) / 100);
        scale->SetToYPercentage_(Finite(atom->Float(6)) / 100);
    }
    // Only the low byte of word 7 is the value; the mask keeps the other three bytes from
    // switching zoom on.
    if (atom->Bit(0, 3))
        scale->SetZoom_((atom->Word(7) & 0xFF) != 0);
    return scale;
}

RefPtr<AnimatedPropertyBase> RotationProperty(const ExtTimeNodeContainer& node, Animation& animation)
{
    Ref<AnimatedRotation> rotation = AnimatedRotation::Create(&animation);
    const TimeRotationBehaviorAtom* atom = PPTReaderWriter::GetTimeRotationBehaviorAtom(node);
    if (!atom)
        return rotation;
    // Flags are in word 0 as for scale, but each has a single float, in degrees: by in word 1,
    // from in word 2, to in word 3.
    if (atom->Bit(0, 0))
        rotation->SetBy_(Rounded(Finite(atom->Float(1))));
    if (atom->Bit(0, 1))
        rotation->SetFrom_(Rounded(Finite(atom->Float(2))));
    if (atom->Bit(0, 2))
        rotation->SetTo_(Rounded(Finite(atom->Float(3))));
    // Clockwise is the default. It takes both bit 3 and a direction of 1 in word 4 to turn it off;
    // without the bit, word 4 is ignored.
    rotation->SetClockwise_(!(atom->Bit(0, 3) && atom->Word(4) == 1));
    return rotation;
}

} // namespace

// --- Transition ----------------------------------------------------------

void PPTReaderWriter::ReadTransition_(const SlideShowSlideInfoAtom& atom, Slide& slide)
{
    // These three bytes only make sense together, as the effect type decides how the direction is
    // read. The other values come straight from the atom.
    PPTAnimationPresets::TransitionValues values
        = PPTAnimationPresets::Transition(atom.effectType, atom.effectDirection, atom.speed);
    Ref<Transition> transition = Transition::Create();
    transition->SetEffect_(values.effect);
    transition->SetOptions_(values.options);
    transition->SetSpeed_(values.speed);
    transition->SetOnClick_(atom.fManualAdvance);
    // A negative time is none.
    transition->SetDelay_(atom.slideTime > 0 ? static_cast<uint32_t>(atom.slideTime) : 0);
    transition->SetThruBlack_(values.thruBlack);
    // TransitionValues has no counterpart for this option, so it is set to a fixed value.
    transition->SetBounced_(false);
    transition->SetSpokes_(values.spokes);
    transition->SetHorizontal_(values.horizontal);
    slide.SetTransition_(transition.get());
}

void PPTReaderWriter::ReadTransition(const SlideShowSlideInfoAtom& atom, PPTTraverserImpl& traverser)
{
    // When the current page is not a Slide the record is passed over.
    if (auto* slide = DynamicCast<Slide>(traverser.GetCurrentSlide()))
        ReadTransition_(atom, *slide);
}

// --- Effect nodes ----------------------------------------------------------

void PPTReaderWriter::ReadAnimationIfNeeded(
    const ExtTimeNodeContainer& node, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent)
{
    // Layout slides are left before any timeline is stored for their nodes, so none of their
    // effects are built.
    SlideBase* page = traverser.GetCurrentSlide();
    if (!page || DynamicCast<LayoutSlide>(page))
        return;
    // Effects inside an interactive sequence play on its trigger's
    // timeline; the choice passes down to every node under it.
    AnimationTimeline* inherited = traverser.GetTimelineOf(parent);
    // Only a departure from the main timeline is stored. Parents have to be read before their
    // children, since each node copies what was set for its parent.
    if (inherited != page->GetMainAnimationTimeline())
        traverser.SetTimelineOf(node, inherited);
    // Done after the inherited choice, so that the node's own trigger replaces it. If no trigger
    // shape is found, the inherited timeline stays.
    if (NodeTypeOf(node) == kInteractiveSequence) {
        if (KelmoGraphicObjectBase* trigger = TriggerShapeOf(node, traverser))
            traverser.SetTimelineOf(node, page->GetOrCreateTriggeredAnimationTimeline(trigger));
    }
    // This test comes after the timelines, because a sequence node that is no effect itself still
    // has to pass them on. An effect needs both a class and an id, so fewer than two entries
    // cannot describe one.
    if (!node.timePropertyList || node.timePropertyList->entries.size() < 2)
        return;
    int32_t startType = 0, presetClass = 0, presetId = 0, subtype = 0;
    bool hasClass = false, hasId = false;
    for (const Ref<TimeVariant4TimeNode>& entry : node.timePropertyList->entries) {
        const TimeRecordBase* item = ItemOf(*entry);
        bool found = false;
        switch (entry->rh_.recInstance) {
        case kPropertyNodeType: {
            // Node types 1 to 3 become start types 0 to 2, so type 2 gives 1. Other types, such as
            // 5 for an interactive sequence, leave the start type at 0.
            int32_t type = IntOf(item, &found);
            if (found && type >= 1 && type <= 3)
                startType = type - 1;
            break;
        }
        case kPropertyEffectId:
            presetId = IntOf(item, &found);
            hasId = hasId || found;
            break;
        case kPropertySubtype:
        case kPropertySubtype2: {
            // Both property ids end up here, so if a list holds both the later entry wins. An
            // entry that is no integer leaves the earlier value alone.
            int32_t value = IntOf(item, &found);
            if (found)
                subtype = value;
            break;
        }
        case kPropertyEffectType: {
            // entrance, exit, emphasis, path, verb, media call.
            constexpr int32_t kClasses[]
                = { Animation::kClassEntrance, Animation::kClassExit, Animation::kClassEmphasis,
                      Animation::kClassMotionPath, Animation::kClassVerb, Animation::kClassMediaCall };
            // Type 2 picks kClasses[1], the exit class. The range test guards the index, and a
            // type outside it does not set hasClass.
            int32_t type = IntOf(item, &found);
            if (found && type >= 1 && type <= 6) {
                presetClass = kClasses[type - 1];
                hasClass = true;
            }
            break;
        }
        default:
            break;
        }
    }
    // Preset id 0 has rows of its own in the tables, so presence is tracked by flags instead of by
    // testing for zero.
    if (!hasClass || !hasId)
        return;
    switch (presetClass) {
    case Animation::kClassEntrance:
    case Animation::kClassExit:
        ReadEntanceExitAnimation(node, startType, presetClass, presetId, subtype, traverser, parent);
        break;
    case Animation::kClassEmphasis:
        ReadEmphasisAnimation(node, startType, presetClass, presetId, subtype, traverser, parent);
        break;
    case Animation::kClassMotionPath:
        ReadMotionPathAnimation(node, startType, presetClass, presetId, subtype, traverser, parent);
        break;
    case Animation::kClassMediaCall:
        ReadMediaCallPathAnimation(node, startType, presetClass, presetId, subtype, traverser, parent);
        break;
    // Verb effects come here: they pass the checks above but add no animation.
    default:
        break;
    }
}

void PPTReaderWriter::ReadEntanceExitAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
    int32_t presetId, int32_t subtype, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent)
{
    // The class picks the table column as well: preset 12 gives effect 27 as an entrance and 28 as
    // an exit.
    PPTAnimationPresets::Effect effect
        = PPTAnimationPresets::EntranceExit(presetId, subtype, presetClass == Animation::kClassExit);
    BuildAnimation(
        node, startType, presetClass, effect, traverser, parent, EntranceExitAnimation::Create(), NoProperty);
}

void PPTReaderWriter::ReadEmphasisAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
    int32_t presetId, int32_t, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent)
{
    // The subtype plays no part here, as Emphasis derives the direction from the preset id alone.
    PPTAnimationPresets::Effect effect = PPTAnimationPresets::Emphasis(presetId);
    auto make = [&](Animation& animation) -> RefPtr<AnimatedPropertyBase> {
        // The choice is made by engine effect, not by preset id: preset 6 has become effect 62 and
        // gets a scale, preset 8 has become 69 and gets a rotation. A new table row that needs a
        // property must have its effect listed here too.
        switch (effect.effect) {
        case 5:
        case 52:
        case 54:
        case 79:
        case 81:
            return ColorProperty(node, traverser, animation);
        case 62:
            return ScaleProperty(node, animation);
        case 69:
        case 82:
            return RotationProperty(node, animation);
        case 71: {
            // Opacity text that cannot be used gives nullopt and so no property, while a node that
            // does not mention opacity gives 0.0 and a property with opacity 0.
            std::optional<double> opacity = GetOpacityValue(node);
            if (!opacity)
                return nullptr;
            Ref<AnimatedEffect> property = AnimatedEffect::Create(&animation);
            property->SetOpacity_(*opacity);
            return property;
        }
        default:
            return nullptr;
        }
    };
    BuildAnimation(node, startType, presetClass, effect, traverser, parent, Animation::Create(), make);
}

void PPTReaderWriter::ReadMotionPathAnimation(const ExtTimeNodeContainer& node, int32_t startType, int32_t presetClass,
    int32_t presetId, int32_t, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent)
{
    PPTAnimationPresets::Effect effect = PPTAnimationPresets::MotionPath(presetId);
    // Captures by reference, which holds because BuildAnimation calls make before it returns and
    // does not keep it.
    auto make = [&](Animation& animation) -> RefPtr<AnimatedPropertyBase> {
        Ref<AnimatedMotion> motion = AnimatedMotion::Create(&animation, effect.effect, effect.direction);
        SetAnimatedMotionArguments(node, *motion);
        // May be null, when the behaviour has no path in use; the motion then has only the offsets
        // set on the line before.
        motion->SetPath_(GetAnimationPath(node));
        return motion;
    };
    BuildAnimation(node, startType, presetClass, effect, traverser, parent, Animation::Create(), make);
}

void PPTReaderWriter::ReadMediaCallPathAnimation(const ExtTimeNodeContainer& node, int32_t startType,
    int32_t presetClass, int32_t presetId, int32_t, PPTTraverserImpl& traverser, const ExtTimeNodeContainer& parent)
{
    BuildAnimation(node, startType, presetClass, PPTAnimationPresets::MediaCall(presetId), traverser, parent,
        Animation::Create(), NoProperty);
}

// --- Parts of an effect ----------------------------------------------------

const TimeBehaviorContainer* PPTReaderWriter::GetTimeBehaviorContainer(const ExtTimeNodeContainer& node)
{
    for (const Ref<ExtTimeNodeContainer>& child : node.rgExtTimeNodeChildren) {
        // The first behaviour node settles the result: if it holds no behaviour the answer is
        // null, and later children are not tried. The pointer is borrowed from the node tree.
        if (child->timeNodeAtom->type != kBehaviorNode)
            continue;
        const TimeBehaviorBase* behavior = child->GetFirstBehavior();
        return behavior ? behavior->behavior.get() : nullptr;
    }
    return nullptr;
}

KelmoObjectBase* PPTReaderWriter::GetAnimatedShape(const TimeBehaviorContainer* behavior, PPTTraverserImpl& traverser)
{
    // A null behavior and one without a visual element are both accepted and give null.
    const VisualShapeOrSoundAtom* target
        = behavior && behavior->clientVisualElement ? behavior->clientVisualElement->GetShapeOrSound() : nullptr;
    // Stricter than TriggerShapeOf, which rules out only sounds: here any kind but kGeneral gives
    // null, and BuildAnimation then drops the effect.
    if (!target || target->GetKind() != VisualShapeOrSoundAtom::kGeneral)
        return nullptr;
    // A group is animated whole, as a package's group target is.
    return traverser.FindShapeById(target->GetShapeIdRef());
}

const TimeColorBehaviorAtom* PPTReaderWriter::GetTimeColorBehaviorAtom(const ExtTimeNodeContainer& node)
{
    // The lambda's pointer converts to TimeBehaviorBase, whose atom AtomOf then casts to the class
    // wanted. A missing behaviour or another kind of atom comes out as null. The getters below
    // work the same way.
    return AtomOf<TimeColorBehaviorAtom>(FirstBehaviorChild<TimeBehaviorBase>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeColorBehavior.get(); }));
}

const TimeScaleBehaviorAtom* PPTReaderWriter::GetTimeScaleBehaviorAtom(const ExtTimeNodeContainer& node)
{
    return AtomOf<TimeScaleBehaviorAtom>(FirstBehaviorChild<TimeBehaviorBase>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeScaleBehavior.get(); }));
}

const TimeRotationBehaviorAtom* PPTReaderWriter::GetTimeRotationBehaviorAtom(const ExtTimeNodeContainer& node)
{
    return AtomOf<TimeRotationBehaviorAtom>(FirstBehaviorChild<TimeBehaviorBase>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeRotationBehavior.get(); }));
}

const TimeEffectBehaviorAtom* PPTReaderWriter::GetTimeEffectBehaviorAtom(const ExtTimeNodeContainer& node)
{
    return AtomOf<TimeEffectBehaviorAtom>(FirstBehaviorChild<TimeBehaviorBase>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeEffectBehavior.get(); }));
}

std::optional<double> PPTReaderWriter::GetOpacityValue(const ExtTimeNodeContainer& node)
{
    const TimeEffectBehaviorContainer* effect = FirstBehaviorChild<TimeEffectBehaviorContainer>(
        node, [](const ExtTimeNodeContainer& child) { return child.timeEffectBehavior.get(); });
    const TimeBehaviorContainer* behavior = effect ? effect->behavior.get() : nullptr;
    // A node that says nothing about opacity counts as 0.0; nullopt is kept for an opacity whose
    // number cannot be used.
    if (!behavior || !behavior->propertyList)
        return 0.0;
    // Entries that are not strings, and strings without a colon, are skipped. The first string
    // with a colon decides the result: "opacity: 0.5" is split into the name and " 0.5", which is
    // trimmed and read as 0.5.
    for (const Ref<TimeVariant4Behavior>& entry : behavior->propertyList->entries) {
        auto* string = dynamic_cast<const TimeStringBase*>(entry->m_pContainedItem_.get());
        if (!string)
            continue;
        std::u16string_view text = string->stringValue;
        size_t colon = text.find(u':');
        if (colon == std::u16string_view::npos)
            continue;
        // The name must match exactly, in case and without blanks before the colon. Any other name
        // ends the search.
        if (text.substr(0, colon) != u"opacity")
            return 0.0;
        std::u16string_view rest = text.substr(colon + 1);
        // NUL counts as a blank, so a terminator stored with the string does not end up in the
        // number.
        auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0; };
        while (!rest.empty() && blank(rest.front()))
            rest.remove_prefix(1);
        while (!rest.empty() && blank(rest.back()))
            rest.remove_suffix(1);
        // Numbers are read the same in every locale; a number's text is short.
        char digits[64];
        // At most 63 characters fit the test, so the copy below stays inside the buffer. Blank
        // text after the colon is refused here too.
        if (rest.empty() || rest.size() >= sizeof digits)
            return std::nullopt;
        for (size_t i = 0; i < rest.size(); ++i) {
            // Checked before the cast, which could otherwise turn a foreign character into a
            // digit: 0x0135 would be cut to 0x35, the character 5.
            if (rest[i] > 0x7F)
                return std::nullopt;
            digits[i] = static_cast<char>(rest[i]);
        }
        double value = 0;
        auto [end, error] = std::from_chars(digits, digits + rest.size(), value);
        // The whole text must be consumed, so "0.5x" fails, and "50" fails because it is above 1.
        // from_chars also reads "nan" and "inf" without an error; NaN would pass both comparisons,
        // which is why isfinite is needed.
        if (error != std::errc() || end != digits + rest.size() || !std::isfinite(value) || value < 0 || value > 1)
            return std::nullopt;
        return value;
    }
    return 0.0;
}

namespace {

// 64 bits: delays and durations of 2^31 - 1 add up without overflow.
constexpr int64_t kNoTime = std::numeric_limits<int32_t>::min();

// Runs over effect's behaviour nodes: each sets the running time (its
// duration) and adds its begin delay; longest keeps the most.
void AddEffectTime(const ExtTimeNodeContainer& effect, int64_t& running, int64_t& longest)
{
    // running is not reset between children, so a behaviour without a duration of its own builds
    // on the one before. A duration of 500 with a delay of 200 gives 700; a next behaviour with
    // only a delay of 100 gives 800, and longest becomes 800.
    for (const Ref<ExtTimeNodeContainer>& behavior : effect.rgExtTimeNodeChildren) {
        const TimeNodeAtom& atom = *behavior->timeNodeAtom;
        if (atom.fDurationProperty())
            running = atom.duration;
        // The indefinite delay is -1, a marker; adding it would take one off the time.
        if (const TimeConditionContainer* begin = FirstBeginCondition(*behavior);
            begin && begin->conditionAtom->delay != kIndefiniteDelay)
            running += begin->conditionAtom->delay;
        longest = std::max(longest, running);
    }
}

// The sums start from kNoTime, so a result below 0 is taken as no duration. Even the longest delay
// on its own leaves it there: -2147483648 + 2147483647 = -1.
uint32_t TimeOf(int64_t longest)
{
    if (longest < 0)
        return PPTReaderWriter::kNoDuration;
    // A time of 1 is treated like 0.
    if (longest <= 1)
        return 0;
    // Capped one below kNoDuration, so that a very long time is not mistaken for a missing one.
    return static_cast<uint32_t>(std::min<int64_t>(longest, PPTReaderWriter::kNoDuration - 1));
}

} // namespace

uint32_t PPTReaderWriter::GetAnimationTime(const ExtTimeNodeContainer& parent)
{
    // Both values are carried from one effect to the next, so the result is the longest time under
    // the whole parent.
    int64_t running = kNoTime, longest = kNoTime;
    for (const Ref<ExtTimeNodeContainer>& child : parent.rgExtTimeNodeChildren)
        AddEffectTime(*child, running, longest);
    return TimeOf(longest);
}

uint32_t PPTReaderWriter::GetEffectTime(const ExtTimeNodeContainer& effect)
{
    // Starts afresh for this one effect, so the times of its siblings do not enter. BuildAnimation
    // relies on kNoDuration coming back when no duration is given.
    int64_t running = kNoTime, longest = kNoTime;
    AddEffectTime(effect, running, longest);
    return TimeOf(longest);
}

RefPtr<KelmoPath> PPTReaderWriter::GetAnimationPath(const ExtTimeNodeContainer& node)
{
    const TimeMotionBehaviorContainer* motion = MotionBehaviorOf(node);
    const auto* atom = motion ? AtomOf<TimeMotionBehaviorAtom>(motion) : nullptr;
    // A bit number, not a mask: the fifth bit of word 0.
    constexpr uint32_t kPathUsed = 4;
    // The flag and the stored value are tested separately, so a path that is marked as used but
    // absent gives null before its text is asked for.
    if (!atom || !atom->Bit(0, kPathUsed) || !motion->values[0])
        return nullptr;
    return OfficeDocumentHelper::ReadAndCreatePath(motion->GetPathText());
}

uint32_t PPTReaderWriter::GetColor(const PPTTraverserImpl& traverser, const TimeAnimateColor& color)
{
    switch (color.model) {
    case TimeAnimateColor::kRGB:
        // Packed from the top byte down as red, green, blue and a full alpha: 255, 128, 0 gives
        // 0xFF8000FF. The masks keep a value above 255 from spilling into its neighbour.
        return (color.values[0] & 0xFF) << 24 | (color.values[1] & 0xFF) << 16 | (color.values[2] & 0xFF) << 8 | 0xFF;
    case TimeAnimateColor::kIndexScheme: {
        ColorIndexStruct index;
        // Clamped before the cast, which would otherwise wrap to an unrelated index: 0x101 becomes
        // 0xFF here, not 1.
        index.index = color.values[0] > 0xFF ? 0xFF : static_cast<uint8_t>(color.values[0]);
        // Remains the result if the lookup sets no colour.
        uint32_t value = 0;
        PPTTextStyleChain::ColorFromColorIndexStruct(index, traverser.GetColorScheme(), &value);
        return value;
    }
    // Other models are not converted, HSL included: a from or to colour given that way comes out
    // as 0.
    default:
        return 0;
    }
}

void PPTReaderWriter::ReadAnimatedTextInfoAndSetAnimatedProperty(RefPtr<AnimatedPropertyBase> property,
    const TimeBehaviorContainer& behavior, Animation& animation, const PPTTraverserImpl* traverser,
    const KelmoObjectBase* shape)
{
    const VisualShapeOrSoundAtom* target
        = behavior.clientVisualElement ? behavior.clientVisualElement->GetShapeOrSound() : nullptr;
    // A target that is no text range skips this block and keeps the property as it came, null or
    // not. A range needs a property to carry it, so a plain one is made if the effect brought
    // none.
    if (target && target->type == kTextRangeTarget) {
        if (!property)
            property = AnimatedPropertyBase::Create(&animation);
        // Kept as the fallback: without a traverser, or when it finds no paragraphs for the range,
        // the characters are set as they stand.
        const uint32_t start = target->data1, end = static_cast<uint32_t>(target->data2);
        // The format gives a paragraph build as its characters: whole
        // paragraphs are read back as the paragraphs they are.
        if (const auto paragraphs = traverser ? traverser->ParagraphsOfRange(shape, start, end) : std::nullopt)
            property->SetTextAnimationByParagraph_(paragraphs->first, paragraphs->second);
        else
            property->SetTextAnimationByCharacter_(start, end);
    }
    animation.SetAnimatedProperty_(std::move(property));
}

void PPTReaderWriter::SetAnimatedMotionArguments(const ExtTimeNodeContainer& node, AnimatedMotion& motion)
{
    const TimeMotionBehaviorContainer* behavior = MotionBehaviorOf(node);
    const auto* atom = behavior ? AtomOf<TimeMotionBehaviorAtom>(behavior) : nullptr;
    // Without an atom none of the setters below are called, and the motion stays as it was
    // created.
    if (!atom)
        return;
    // Bit numbers in word 0, unlike the masks in ColorProperty. The origin needs its bit as well
    // as its value: without bit 3 word 7 is ignored and the object's centre is used.
    constexpr uint32_t kBy = 0, kFrom = 1, kTo = 2, kOrigin = 3;
    // behaviorOrigin 2: the slide's layout.
    motion.SetOriginAtObjCenterInfo_(!(atom->Bit(0, kOrigin) && atom->Word(7) != 2));
    // Passed on as stored, without the division by 100 that ScaleProperty makes.
    if (atom->Bit(0, kFrom)) {
        motion.SetFromXPercentage_(Finite(atom->Float(3)));
        motion.SetFromYPercentage_(Finite(atom->Float(4)));
    }
    // A to position wins over a by offset: with both bits set, words 1 and 2 are ignored. The from
    // position is independent of either.
    if (atom->Bit(0, kTo)) {
        motion.SetToXPercentage_(Finite(atom->Float(5)));
        motion.SetToYPercentage_(Finite(atom->Float(6)));
    } else if (atom->Bit(0, kBy)) {
        motion.SetByXPercentage_(Finite(atom->Float(1)));
        motion.SetByYPercentage_(Finite(atom->Float(2)));
    }
}

} // namespace kelmo
