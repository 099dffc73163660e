// The animation and transition model: initial values, ownership rules and
// the preset motion paths, checked against paths parsed here on their own.

#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/Animation.h"
#include "Engine/Presentation/AnimationNames.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Numbers start at zero and pointers at null, so a reader of the model has to expect an animation
// without shape, property or iteration settings. Setting a null property on an animation that has
// none is allowed as well.
TEST(AnimationModel, NewAnimationReadsZeroAndNull)
{
    Ref<Animation> animation = Animation::Create();
    EXPECT_EQ(animation->GetStartType(), 0);
    EXPECT_EQ(animation->GetEffectGroupType(), 0);
    EXPECT_EQ(animation->GetEffectType(), 0);
    EXPECT_EQ(animation->GetDirectionType(), 0u);
    EXPECT_EQ(animation->GetDuration(), 0u);
    EXPECT_EQ(animation->GetDelay(), 0u);
    EXPECT_EQ(animation->GetAnimatedShape(), nullptr);
    EXPECT_EQ(animation->GetIterateAnimation(), nullptr);
    EXPECT_EQ(animation->GetAnimatedProperty(), nullptr);
    animation->SetAnimatedProperty_(nullptr);
    EXPECT_EQ(animation->GetAnimatedProperty(), nullptr);
}

// An animation holds one property at a time, so setting the rotation drops the effect set before
// it.
TEST(AnimationModel, SecondPropertyReplacesFirstAndIterationIsShared)
{
    Ref<Animation> animation = Animation::Create();
    Ref<AnimatedEffect> first = AnimatedEffect::Create(animation.get());
    Ref<AnimatedRotation> second = AnimatedRotation::Create(animation.get());
    animation->SetAnimatedProperty_(first.get());
    animation->SetAnimatedProperty_(second.get());
    EXPECT_EQ(animation->GetAnimatedProperty(), second.get());
    EXPECT_EQ(second->GetParent(), animation.get());

    Ref<IterateAnimation> settings = IterateAnimation::Create(true, false, 7, 0.25, 1);
    animation->SetIterateAnimation_(settings.get());
    // Setting the object that is already held must keep it in place, not clear it.
    animation->SetIterateAnimation_(settings.get());
    ASSERT_EQ(animation->GetIterateAnimation(), settings.get());
    EXPECT_TRUE(settings->IsBackward());
    EXPECT_EQ(settings->GetAbsoluteTime(), 7u);
    animation->SetIterateAnimation_(nullptr);
    EXPECT_EQ(animation->GetIterateAnimation(), nullptr);
    // The caller's reference survives the animation's release.
    EXPECT_DOUBLE_EQ(settings->GetPercentageTime(), 0.25);
}

TEST(AnimationModel, ValuesAreStoredUnchanged)
{
    Ref<EntranceExitAnimation> animation = EntranceExitAnimation::Create();
    // kIndefinite is the largest 32-bit value; it has to come back as it is, without clamping or
    // conversion.
    animation->SetDuration_(Animation::kIndefinite);
    EXPECT_EQ(animation->GetDuration(), 0xFFFFFFFFu);
    // The direction is kept as raw bits and is not checked against an effect, which has not been
    // set at this point.
    for (uint32_t bits : { 9u, 10u, 144u, 0x80000u }) {
        animation->SetEffectDirectionType_(bits);
        EXPECT_EQ(animation->GetDirectionType(), bits);
    }
    // IsEntranceAnimation is answered from the group type, so changing that on the same object
    // changes the answer.
    animation->SetEffectGroupType_(Animation::kClassEntrance);
    EXPECT_TRUE(animation->IsEntranceAnimation());
    animation->SetEffectGroupType_(Animation::kClassExit);
    EXPECT_FALSE(animation->IsEntranceAnimation());
}

// One property goes through its states in turn: none, by character, by paragraph, none. Each
// setter has to replace what the one before it left behind.
TEST(AnimationModel, TextRangeStates)
{
    Ref<AnimatedPropertyBase> property = AnimatedPropertyBase::Create(nullptr);
    EXPECT_FALSE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    property->SetTextAnimationByCharacter_(3, 7);
    EXPECT_TRUE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(property->GetTextAnimationRangeStart(), 3u);
    EXPECT_EQ(property->GetTextAnimationRangeEnd(), 7u);
    // Start and end are equal here, and the range still counts as a text animation. Going from
    // characters to paragraphs needs no reset in between.
    property->SetTextAnimationByParagraph_(2, 2);
    EXPECT_TRUE(property->GetIsTextAnimationByParagraph());
    // Clears the range along with the mode; otherwise the 2 and 2 set above would still be read.
    property->SetNoTextAnimation_();
    EXPECT_FALSE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(property->GetTextAnimationRangeStart(), 0u);
    EXPECT_EQ(property->GetTextAnimationRangeEnd(), 0u);
}

// The getters ending in an underscore give red, green, blue and alpha from the high byte down,
// while GetFromColor gives the byte order the host has chosen.
TEST(AnimationModel, ColoursAreOpaqueAndFollowTheHostOrder)
{
    Ref<AnimatedColor> colour = AnimatedColor::Create(nullptr);
    EXPECT_EQ(colour->GetFromColor_(), 0xFFFFFFFFu);
    EXPECT_EQ(colour->GetToColor_(), 0xFFFFFFFFu);
    // The alpha byte passed in is 00 and is replaced by FF: 0x12345600 is read back as 0x123456FF.
    colour->SetFromColor_(0x12345600);
    EXPECT_EQ(colour->GetFromColor_(), 0x123456FFu);

    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    // The colour order belongs to the shared engine defaults, so it is kept here and put back
    // below; otherwise later tests in the same process would run with the order set last.
    const int32_t saved = defaults->GetDefaultClientColorType();
    defaults->SetClientColorTypeARGB();
    // The same stored colour with its alpha moved to the front: 0x123456FF is read as 0xFF123456.
    EXPECT_EQ(colour->GetFromColor(), 0xFF123456u);
    defaults->SetClientColorTypeRGBA();
    EXPECT_EQ(colour->GetFromColor(), 0x123456FFu);
    defaults->SetDefaultClientColorType(saved);

    Ref<AnimatedRotation> rotation = AnimatedRotation::Create(nullptr);
    EXPECT_TRUE(rotation->GetClockwise());
    EXPECT_EQ(rotation->GetBy(), 0);
    Ref<AnimatedScale> scale = AnimatedScale::Create(nullptr);
    EXPECT_FALSE(scale->GetZoom());
    EXPECT_EQ(scale->GetToYPercentage(), 0);
}

// Speed is the one value that does not start at zero or false; it starts at 1.
TEST(AnimationModel, NewTransition)
{
    Ref<Transition> transition = Transition::Create();
    EXPECT_EQ(transition->GetEffect(), 0);
    EXPECT_EQ(transition->GetOptions(), 0);
    EXPECT_EQ(transition->GetSpeed(), 1);
    EXPECT_FALSE(transition->GetOnClick());
    EXPECT_EQ(transition->GetDelay(), 0u);
    EXPECT_EQ(transition->GetDuration(), 0u);
    EXPECT_EQ(transition->GetSpokes(), 0u);
    EXPECT_FALSE(transition->GetThruBlack());
    EXPECT_FALSE(transition->GetBounced());
    EXPECT_FALSE(transition->GetHorizontal());
    // Effect and options are plain numbers to the model, given back as set.
    transition->SetEffect_(40);
    transition->SetOptions_(0x7F);
    EXPECT_EQ(transition->GetEffect(), 40);
    EXPECT_EQ(transition->GetOptions(), 0x7F);
}

TEST(AnimationModel, TimelinesOwnTheirAnimations)
{
    Ref<AnimationTimeline> timeline = AnimationTimeline::Create();
    EXPECT_EQ(timeline->GetTriggerObject(), nullptr);
    Ref<Animation> first = Animation::Create();
    // Passes a copy of the reference so that first can still be compared below, where the timeline
    // must hold the same object at index 0, in the order of adding.
    timeline->AddAnimation_(Ref<Animation>(first));
    timeline->AddAnimation_(Animation::Create());
    ASSERT_EQ(timeline->GetAnimations().size(), 2u);
    EXPECT_EQ(timeline->GetAnimations()[0].get(), first.get());
}

TEST(AnimationModel, SlideTimelines)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(document.get());
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide->NewRectangle_(KSTR("rect"), 0, 0, 1, 1));
    ASSERT_TRUE(shape);
    // The plain getters do not create anything: before the first GetOrCreate call there is no main
    // timeline, none for the shape, and the list itself is null and not empty.
    EXPECT_EQ(slide->GetMainAnimationTimeline(), nullptr);
    EXPECT_EQ(slide->GetTriggeredAnimationTimeline(shape), nullptr);
    EXPECT_EQ(slide->GetTriggeredAnimationTimelines(), nullptr);
    AnimationTimeline* main = slide->GetOrCreateMainAnimationTimeline();
    // Asking again gives the same timeline, so callers may repeat the call without losing
    // animations already added.
    EXPECT_EQ(slide->GetOrCreateMainAnimationTimeline(), main);
    EXPECT_EQ(main->GetTriggerObject(), nullptr);
    // A triggered timeline is found by its shape, which it also reports as its trigger object; the
    // main timeline has none.
    AnimationTimeline* triggered = slide->GetOrCreateTriggeredAnimationTimeline(shape);
    EXPECT_EQ(triggered->GetTriggerObject(), shape);
    EXPECT_EQ(slide->GetOrCreateTriggeredAnimationTimeline(shape), triggered);
    EXPECT_EQ(slide->GetTriggeredAnimationTimeline(shape), triggered);
    ASSERT_TRUE(slide->GetTriggeredAnimationTimelines());
    // The count is 1 after two GetOrCreate calls for the shape, and the main timeline is not part
    // of this list.
    EXPECT_EQ(slide->GetTriggeredAnimationTimelines()->size(), 1u);
}

TEST(AnimationModel, EffectKeys)
{
    // The direction takes part in the choice for effect 57: 1 gives "AE_Ascend" and 2 gives
    // "AE_Descend". Numbers without a key, such as 93, 136 and -1, give an empty string and not an
    // error.
    struct Row {
        int32_t effect;
        uint32_t direction;
        std::u16string_view key;
    } rows[] = { { 0, 0, u"AE_Appear" }, { 14, 0, u"AE_Fly_In" }, { 57, 1, u"AE_Ascend" }, { 57, 2, u"AE_Descend" },
        { 58, 0, u"AE_Revolve" }, { 62, 0, u"AE_Grow_Shrink" }, { 93, 0, u"" }, { 94, 0, u"AE_Flip" },
        { 135, 0, u"AE_Custom" }, { 136, 0, u"" }, { -1, 0, u"" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effect);
        EXPECT_EQ(AnimationNames::EffectKey(row.effect, row.direction), row.key);
        // Each key given out must also have a text to show, so a key added to one table without
        // the other fails here.
        if (!row.key.empty()) {
            EXPECT_FALSE(AnimationNames::EffectText(row.key).empty());
        }
    }
    EXPECT_EQ(AnimationNames::StartTypeKey(2), u"AST_AfterPrevious");
}

// ---- Motion paths ----

// A path as text, parsed here with a stream, not with the engine's parser.
struct ExpectedPoint {
    // M, L, C, Z or E in the texts of these tests; PointsOf can also give '?'.
    char kind;
    // Coordinates as x, y pairs: two numbers for M and L, six for C, none for the rest.
    std::vector<double> v;
};

// Reads words parted by spaces, so numbers and letters must not touch, and each segment needs its
// own letter. "M 0 0 L 0.25 0 E" gives three points, and an empty text gives none.
std::vector<ExpectedPoint> ParseExpected(const std::string& text)
{
    std::istringstream in(text);
    std::vector<ExpectedPoint> points;
    std::string word;
    while (in >> word) {
        ExpectedPoint p { word[0], {} };
        // A word other than C, M or L takes no numbers, which is right for Z and E.
        const int count = word == "C" ? 6 : (word == "M" || word == "L") ? 2 : 0;
        for (int i = 0; i < count; ++i) {
            double value = 0;
            in >> value;
            p.v.push_back(value);
        }
        points.push_back(p);
    }
    return points;
}

// Turns an engine path into the form ParseExpected gives, so both can be compared point by point.
// A null path gives the same empty list as a path without points; tests that care about the
// difference check the pointer first.
std::vector<ExpectedPoint> PointsOf(const KelmoPath* path)
{
    std::vector<ExpectedPoint> points;
    if (!path)
        return points;
    for (uint32_t i = 0; i < path->GetPathPointCount(); ++i) {
        const KelmoPathPoint* p = path->GetPathPoint(i);
        switch (p->type) {
        case KelmoPathPoint::kMoveTo:
            points.push_back({ 'M', { p->x1, p->y1 } });
            break;
        case KelmoPathPoint::kLineTo:
            points.push_back({ 'L', { p->x1, p->y1 } });
            break;
        case KelmoPathPoint::kCubicBezTo:
            // The two control points come first and the end point last, the order in which the
            // path text has them.
            points.push_back({ 'C', { p->x1, p->y1, p->x2, p->y2, p->x3, p->y3 } });
            break;
        case KelmoPathPoint::kClose:
            points.push_back({ 'Z', {} });
            break;
        case KelmoPathPoint::kEnd:
            points.push_back({ 'E', {} });
            break;
        default:
            // No expected text here contains '?', so a point type unknown to this switch makes the
            // comparison fail instead of being passed over.
            points.push_back({ '?', {} });
            break;
        }
    }
    return points;
}

// The size checks are assertions because the loops index both lists by the size of the actual one.
// A failed assertion leaves this function but not the test that called it, so later rows are still
// compared.
void ExpectSamePath(const std::vector<ExpectedPoint>& actual, const std::vector<ExpectedPoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        ASSERT_EQ(actual[i].v.size(), expected[i].v.size());
        // The small tolerance takes up rounding in sums such as 0.1 + 0.25, while a difference in
        // the fifth decimal still fails.
        for (size_t j = 0; j < actual[i].v.size(); ++j)
            EXPECT_NEAR(actual[i].v[j], expected[i].v[j], 1e-12);
    }
}

// The offsets must be set before GetPath, which builds the path on its first call and keeps it.
// The returned reference keeps the path alive after the local motion is gone.
RefPtr<KelmoPath> PresetOf(int32_t effect, uint32_t direction, double byX = 0, double byY = 0)
{
    Ref<AnimatedMotion> motion = AnimatedMotion::Create(nullptr, effect, direction);
    motion->SetByXPercentage_(byX);
    motion->SetByYPercentage_(byY);
    return motion->GetPath();
}

TEST(MotionPaths, ExactPresets)
{
    // Besides full paths the rows hold two kinds of empty result: "E" is a path with a lone end
    // point, and "" a path with no points at all. Effect 112 with direction 3 gives the first,
    // effect 43 with direction 1 the second. Effect 33 gives the same rectangle for directions 0
    // and 77, so its direction is ignored.
    struct Row {
        int32_t effect;
        uint32_t direction;
        const char* path;
    } rows[] = {
        { 112, 8, "M 0 0 L 0.25 0 E" },
        { 109, 8, "M 0 0 L 0.25 0 E" },
        { 112, 3, "E" },
        { 112, 1, "M 0 0 L 0 -0.33345 E" },
        { 109, 10, "M 0 0 L 0.25 0.33345 E" },
        { 43, 8, "M 0 0 L 0 -0.19607 L 0.25 0 L 0 0 Z" },
        { 43, 1, "" },
        { 124, 1, "" },
        { 86, 16, "E" },
        { 117, 4, "E" },
        { 115, 1, "E" },
        { 116, 1, "E" },
        { 99, 2, "E" },
        { 107, 1, "E" },
        { 88, 2, "E" },
        { 86, 1,
            "M 0 0 L 0.067 -0.05335 C 0.081 -0.06536 0.102 -0.07203 0.124 -0.07203 C 0.149 -0.07203 0.169 -0.06536 "
            "0.183 -0.05335 L 0.25 0 E" },
        { 33, 0, "M 0 0 L 0.25 0 L 0.25 0.33345 L 0 0.33345 L 0 0 Z" },
        { 33, 77, "M 0 0 L 0.25 0 L 0.25 0.33345 L 0 0.33345 L 0 0 Z" },
        { 11, 0, "M 0 0 L 0.125 -0.11204 L 0.25 0 L 0.125 0.11204 L 0 0 Z" },
        { 117, 10, "M 0 0 L 0 0.16672 C 0 0.24142 0.069 0.33345 0.125 0.33345 L 0.25 0.33345 E" },
        { 116, 0x20000,
            "M 0 0 C 0 0.04671 0.028 0.08275 0.062 0.08275 C 0.097 0.08275 0.125 0.04671 0.125 0 C 0.125 -0.04671 "
            "0.153 -0.08275 0.188 -0.08275 C 0.222 -0.08275 0.25 -0.04671 0.25 0 E" },
        { 34, 0,
            "M 0 0 C 0.069 0 0.125 0.07469 0.125 0.16672 C 0.125 0.25876 0.069 0.33345 0 0.33345 C -0.069 0.33345 "
            "-0.125 0.25876 -0.125 0.16672 C -0.125 0.07469 -0.069 0 0 0 Z" },
        { 17, 0,
            "M 0 0 L 0.091 -0.04535 L 0.125 -0.16672 L 0.158 -0.04535 L 0.249 0 L 0.158 0.04535 L 0.125 0.16672 L "
            "0.091 0.04535 L 0 0 Z" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.effect) + "/" + std::to_string(row.direction));
        RefPtr<KelmoPath> path = PresetOf(row.effect, row.direction);
        // Even the rows with an empty text must give a path object; null is kept for effects
        // without a preset.
        ASSERT_TRUE(path);
        ExpectSamePath(PointsOf(path.get()), ParseExpected(row.path));
    }
}

TEST(MotionPaths, ByValuesMoveAPresetOnce)
{
    // The offset is added to each point: the corner 0.25, 0.33345 becomes 0.35, 0.53345.
    RefPtr<KelmoPath> moved = PresetOf(33, 0, 0.1, 0.2);
    ExpectSamePath(
        PointsOf(moved.get()), ParseExpected("M 0.1 0.2 L 0.35 0.2 L 0.35 0.53345 L 0.1 0.53345 L 0.1 0.2 Z"));

    // From and To values are stored on the motion but leave the preset where it is, unlike the By
    // values.
    Ref<AnimatedMotion> motion = AnimatedMotion::Create(nullptr, 33, 0);
    motion->SetFromXPercentage_(0.5);
    motion->SetToYPercentage_(0.5);
    ExpectSamePath(PointsOf(motion->GetPath()), ParseExpected("M 0 0 L 0.25 0 L 0.25 0.33345 L 0 0.33345 L 0 0 Z"));
    // The kept path is not moved again by a later call.
    motion->SetByXPercentage_(1);
    KelmoPath* kept = motion->GetPath();
    EXPECT_EQ(motion->GetPath(), kept);
    // Still 0.25 and not 1.25, although By X was set to 1 after the path had been built.
    EXPECT_EQ(kept->GetPathPoint(1)->x1, 0.25);
}

TEST(MotionPaths, NoPresetAndFilePaths)
{
    // Each of these effects gives null. The second call checks that the first, fruitless one left
    // nothing behind that changes the answer.
    for (int32_t effect : { 125, 135, 106, 120, 126, 5 }) {
        Ref<AnimatedMotion> motion = AnimatedMotion::Create(nullptr, effect, 8);
        EXPECT_EQ(motion->GetPath(), nullptr) << effect;
        EXPECT_EQ(motion->GetPath(), nullptr) << effect;
    }
    // A path set explicitly takes the place of the preset for effect 112, and the By value is not
    // applied to it: the line ends at 0.1 and not at 0.6.
    Ref<AnimatedMotion> motion = AnimatedMotion::Create(nullptr, 112, 8);
    motion->SetByXPercentage_(0.5);
    motion->SetPath_(OfficeDocumentHelper::ReadAndCreatePath(u"M 0 0 L 0.1 0.1 E"));
    ExpectSamePath(PointsOf(motion->GetPath()), ParseExpected("M 0 0 L 0.1 0.1 E"));
}

// Every coordinate of the path, controls included.
struct PathBounds {
    // Starting from zero means the origin is always inside the bounds. That costs nothing for the
    // presets measured here, as they are checked to start at 0, 0.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    size_t lines = 0, cubics = 0;
    // Kind of the last point, which tells a closed path (Z) from an open one (E); it stays 0 for a
    // path without points.
    char last = 0;
};

// The bounds take in the control points of the cubics, so they can be wider than the curve that is
// drawn.
PathBounds BoundsOf(const KelmoPath& path)
{
    PathBounds b;
    auto note = [&](double x, double y) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    };
    for (const ExpectedPoint& p : PointsOf(&path)) {
        // Takes the coordinates in pairs; Z and E have none, and the test on i + 1 keeps the loop
        // from running for them.
        for (size_t i = 0; i + 1 < p.v.size(); i += 2)
            note(p.v[i], p.v[i + 1]);
        b.lines += p.kind == 'L';
        b.cubics += p.kind == 'C';
        b.last = p.kind;
    }
    return b;
}

TEST(MotionPaths, AuthoredPresetsKeepCountsAndExtents)
{
    // The longer presets are checked by segment counts, extents and ending instead of point by
    // point. The two rows of effect 99 show a mirrored pair: x from -0.246 to 0.004 for direction
    // 4 becomes -0.004 to 0.246 for direction 8.
    struct Row {
        int32_t effect;
        uint32_t direction;
        size_t lines, cubics;
        bool closed;
        double minX, maxX, minY, maxY;
    } rows[] = {
        { 99, 4, 0, 16, false, -0.246, 0.004, -0.17873, 0.13205 },
        { 99, 8, 0, 16, false, -0.004, 0.246, -0.17873, 0.13205 },
        { 103, 0, 0, 16, false, 0, 0.25, 0, 0.14414 },
        { 107, 4, 0, 22, false, -0.219, 0.031, 0, 0.22689 },
        { 107, 8, 0, 22, false, -0.031, 0.219, 0, 0.22689 },
        { 110, 0, 0, 65, false, -0.001, 0.249, -0.00934, 0.29077 },
        { 113, 0, 0, 16, false, 0, 0.25, -0.04938, 0.05606 },
        { 114, 0, 0, 32, false, -0.116, 0.115, 0, 0.33345 },
        { 118, 0, 0, 16, true, 0, 0.25, 0, 0.14414 },
        { 122, 0, 0, 16, true, -0.11, 0.14, -0.06669, 0.26676 },
        { 124, 0x80000, 0, 16, true, -0.031, 0.031, 0, 0.33345 },
        { 127, 0, 4, 12, true, -0.125, 0.125, 0, 0.1027 },
        { 128, 0, 0, 28, true, -0.148, 0.102, -0.16939, 0.15605 },
        { 129, 0, 0, 15, true, -0.07, 0.069, 0, 0.33345 },
        { 131, 0, 0, 12, true, 0, 0.25, -0.23875, 0 },
        { 88, 4, 0, 18, false, -0.063, 0, -0.16672, 0.33345 },
        { 111, 0, 8, 7, false, 0, 0.25, -0.21608, 0.03334 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.effect) + "/" + std::to_string(row.direction));
        RefPtr<KelmoPath> path = PresetOf(row.effect, row.direction);
        ASSERT_TRUE(path);
        PathBounds b = BoundsOf(*path);
        EXPECT_EQ(b.lines, row.lines);
        EXPECT_EQ(b.cubics, row.cubics);
        EXPECT_EQ(b.last, row.closed ? 'Z' : 'E');
        EXPECT_NEAR(b.minX, row.minX, 1e-9);
        EXPECT_NEAR(b.maxX, row.maxX, 1e-9);
        EXPECT_NEAR(b.minY, row.minY, 1e-9);
        EXPECT_NEAR(b.maxY, row.maxY, 1e-9);
        const std::vector<ExpectedPoint> points = PointsOf(path.get());
        // Must stop the test here, because the next lines read the first point.
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points[0].kind, 'M');
        EXPECT_EQ(points[0].v, (std::vector<double> { 0, 0 }));
    }
}

TEST(MotionPaths, MirrorRelations)
{
    // Works on its own copy of the points. The x values are at the even indices, so a step of two
    // from 0 leaves each y alone.
    auto negatedX = [](std::vector<ExpectedPoint> points) {
        for (ExpectedPoint& p : points)
            for (size_t i = 0; i < p.v.size(); i += 2)
                p.v[i] = -p.v[i];
        return points;
    };
    for (int32_t effect : { 99, 107 })
        ExpectSamePath(PointsOf(PresetOf(effect, 8).get()), negatedX(PointsOf(PresetOf(effect, 4).get())));

    // For effect 88 the two directions are mirror images but for one number: the y of the first
    // control point in the twelfth cubic, which is 0.00133 for direction 8.
    std::vector<ExpectedPoint> bounce = negatedX(PointsOf(PresetOf(88, 4).get()));
    size_t cubic = 0;
    // The kind is tested first, so the counter goes up for cubics alone and the M at the start is
    // not counted.
    for (ExpectedPoint& p : bounce)
        if (p.kind == 'C' && ++cubic == 12)
            p.v[1] = 0.00133;
    ExpectSamePath(PointsOf(PresetOf(88, 8).get()), bounce);

    // Here the mirroring is from top to bottom: the inner loop starts at index 1 and so negates
    // the y values, not the x values.
    std::vector<ExpectedPoint> sCurve = PointsOf(PresetOf(116, 0x10000).get());
    for (ExpectedPoint& p : sCurve)
        for (size_t i = 1; i < p.v.size(); i += 2)
            p.v[i] = -p.v[i];
    ExpectSamePath(PointsOf(PresetOf(116, 0x20000).get()), sCurve);

    // Effect 118 is the curve of effect 103 with a closing point in place of the end point, so
    // changing the last kind is enough to compare them.
    std::vector<ExpectedPoint> wave = PointsOf(PresetOf(103, 0).get());
    wave.back().kind = 'Z';
    ExpectSamePath(PointsOf(PresetOf(118, 0).get()), wave);
}

TEST(MotionPathText, Parsing)
{
    // Small letters mean the same as capitals, with no relative coordinates: "m 1 2 l 3 4" goes to
    // 3, 4 and not to 4, 6. A text that does not start with M gives no points. Numbers beyond what
    // a command takes are dropped, so "L 1 2 3 4" is one line to 1, 2, and a command cut short by
    // the end of the text is left out.
    struct Row {
        std::u16string_view text;
        // What bad input turns into: the unknown command Q is skipped with its numbers, and 1e999,
        // too large for a double, is read as 0. A stray "#" before the numbers is passed over, but
        // a letter there ends the command, so "L q 1 2" adds no line.
        const char* expected;
    } rows[] = {
        { u"M 0 0 L 0.25 0 E", "M 0 0 L 0.25 0 E" },
        { u"m 1 2 l 3 4 c 1 2 3 4 5 6 z e", "M 1 2 L 3 4 C 1 2 3 4 5 6 Z E" },
        { u"M -1.5e-1 +2 L 1 2 3 4 E", "M -0.15 2 L 1 2 E" },
        { u"L 1 2 E", "" },
        { u"", "" },
        { u"   M 0 0 L 1", "M 0 0" },
        { u"M 0 0 Q 5 5 L 1 1 E", "M 0 0 L 1 1 E" },
        { u"M 0 0 L 1e999 2 E", "M 0 0 L 0 2 E" },
        { u"M 0 0 L # 1 2 E", "M 0 0 L 1 2 E" },
        { u"M 0 0 L q 1 2 E", "M 0 0 E" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.expected));
        Ref<KelmoPath> path = OfficeDocumentHelper::ReadAndCreatePath(row.text);
        ExpectSamePath(PointsOf(path.get()), ParseExpected(row.expected));
    }
}

// Checks that the size of a text from a file does not decide how many commands are kept.
TEST(MotionPathText, LongTextsAreBounded)
{
    // One move and 500000 lines are more than the limit; the reader stops at exactly
    // kMaxPathCommands and still gives back what it has read.
    std::u16string text = u"M 0 0";
    for (int i = 0; i < 500000; ++i)
        text += u" L 1 2";
    std::vector<OfficeBinaryPathCommand> commands = OfficeBinaryReaderWriter::ReadPathCommands(text);
    EXPECT_EQ(commands.size(), OfficeBinaryReaderWriter::kMaxPathCommands);
    // A million spare numbers after a complete line add no commands: the move and the line remain,
    // which makes 2.
    std::u16string numbers = u"M 0 0 L 1 1";
    for (int i = 0; i < 1000000; ++i)
        numbers += u" 7";
    EXPECT_EQ(OfficeBinaryReaderWriter::ReadPathCommands(numbers).size(), 2u);
}

} // namespace
} // namespace kelmo
