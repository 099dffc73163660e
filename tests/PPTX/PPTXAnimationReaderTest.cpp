// The PPTX transition and timing-tree readers on slide fragments.

#include "Engine/Base/Helpers/QuvStringMap.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

// Start tag shared by each slide fragment; SlidePart appends the closing tag. Fragments can use
// only the prefixes bound here. The prefix v is left out on purpose of one case: a Choice that
// requires "p14 v" must lose to its Fallback, so binding v here would undo that row.
const std::string kSlideOpen = R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
                               R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                               R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
                               R"(xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" )"
                               R"(xmlns:p15="http://schemas.microsoft.com/office/powerpoint/2012/main">)";

// Wraps a fragment in a slide root and parses it. EXPECT_TRUE records a parse failure without
// stopping the test, so a newly created document is returned in its place and callers can
// dereference the result either way.
Ref<XMLDocument> SlidePart(const std::string& body)
{
    RefPtr<XMLDocument> part
        = XMLHelper::ParseXML(String::CreateFromUTF8Lossy(kSlideOpen + body + "</p:sld>").get(), false, false);
    EXPECT_TRUE(part);
    return part ? Ref<XMLDocument>(*part.get()) : XMLDocument::Create();
}

// ---- Transitions ----

struct TransitionCase {
    const char* what;
    std::string xml;
    // False means the reader must return null. The loop then skips the remaining comparisons, so
    // the zeros in such rows are filler and not expected values.
    bool present;
    // Expected speed is 1 for slow, 2 for med and 3 when spd is absent. An effect the reader does
    // not know has type 0 but still yields a transition, and its dir is still read: sparkle with
    // dir "l" gives type 0 and options 1.
    int32_t type, options, speed;
    bool onClick;
    // The delay comes from advTm, the duration from p14:dur and the spokes from the wheel element;
    // each is 0 when its attribute is absent. A negative advTm also reads as 0, while 99999999999
    // is capped at 0xFFFFFFFE instead of wrapping round.
    uint32_t delay, duration, spokes;
    bool thruBlack, horizontal;
};

// Runs whole fragments through ReadSlideTransition, including the choice between mc:Choice and
// mc:Fallback. A Choice is taken only if the reader supports all the prefixes it requires: p14
// alone gives vortex (24), while p15, or p14 with an unbound prefix, gives the Fallback's fade or
// cut.
TEST(PPTXTransitionReader, Cases)
{
    const std::string choiceP14 = R"(<mc:AlternateContent><mc:Choice Requires="p14">)";
    // Only the first child of the transition names the effect. With a sound or an extension list
    // ahead of p:fade, the type stays 0 and the fade is not searched for. With no child at all
    // there is no transition, even when spd or p14:dur is set.
    const TransitionCase cases[] = {
        { "fade slow", R"(<p:transition spd="slow" advClick="0" advTm="3000"><p:fade/></p:transition>)", true, 2, 0, 1,
            false, 3000, 0, 0, false, false },
        { "p14 vortex",
            choiceP14 + R"(<p:transition p14:dur="1200"><p14:vortex dir="r"/></p:transition></mc:Choice>)"
                + R"(<mc:Fallback><p:transition><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>)",
            true, 24, 4, 3, true, 0, 1200, 0, false, false },
        { "unknown choice namespace takes the fallback",
            R"(<mc:AlternateContent><mc:Choice Requires="p15"><p:transition><p15:prstTrans prst="curtains"/>)"
            R"(</p:transition></mc:Choice><mc:Fallback><p:transition spd="med"><p:fade/></p:transition>)"
            R"(</mc:Fallback></mc:AlternateContent>)",
            true, 2, 0, 2, true, 0, 0, 0, false, false },
        { "several prefixes, one unbound",
            R"(<mc:AlternateContent><mc:Choice Requires="p14 v"><p:transition><p14:vortex/></p:transition>)"
            R"(</mc:Choice><mc:Fallback><p:transition><p:cut thruBlk="1"/></p:transition></mc:Fallback>)"
            R"(</mc:AlternateContent>)",
            true, 1, 0, 3, true, 0, 0, 0, true, false },
        { "unknown effect with dir", R"(<p:transition><p:sparkle dir="l"/></p:transition>)", true, 0, 1, 3, true, 0, 0,
            0, false, false },
        { "later extension effect", R"(<p:transition><p15:prstTrans prst="fallOver"/></p:transition>)", true, 0, 0, 3,
            true, 0, 0, 0, false, false },
        { "split", R"(<p:transition><p:split orient="vert" dir="in"/></p:transition>)", true, 5, 32, 3, true, 0, 0, 0,
            false, false },
        { "split horizontal", R"(<p:transition><p:split/></p:transition>)", true, 5, 64, 3, true, 0, 0, 0, false,
            true },
        { "blinds vert", R"(<p:transition><p:blinds dir="vert"/></p:transition>)", true, 17, 0, 3, true, 0, 0, 0, false,
            false },
        { "fade through black", R"(<p:transition><p:fade thruBlk="1"/></p:transition>)", true, 2, 0, 3, true, 0, 0, 0,
            true, false },
        { "fade through black, spelt true", R"(<p:transition><p:fade thruBlk="true"/></p:transition>)", true, 2, 0, 3,
            true, 0, 0, 0, true, false },
        { "fade not through black", R"(<p:transition><p:fade thruBlk="0"/></p:transition>)", true, 2, 0, 3, true, 0, 0,
            0, false, false },
        { "wheel spokes", R"(<p:transition><p:wheel spokes="4"/></p:transition>)", true, 18, 0, 3, true, 0, 0, 4, false,
            false },
        { "sound first",
            R"(<p:transition><p:sndAc><p:stSnd><p:snd r:embed="x"/></p:stSnd></p:sndAc><p:fade/>)"
            R"(</p:transition>)",
            true, 0, 0, 3, true, 0, 0, 0, false, false },
        { "extension first", R"(<p:transition><p:extLst/><p:fade/></p:transition>)", true, 0, 0, 3, true, 0, 0, 0,
            false, false },
        { "no child", R"(<p:transition spd="slow"/>)", false, 0, 0, 0, false, 0, 0, 0, false, false },
        { "no child in choice",
            choiceP14 + R"(<p:transition spd="slow" p14:dur="2000"/></mc:Choice>)"
                + R"(<mc:Fallback><p:transition spd="slow"/></mc:Fallback></mc:AlternateContent>)",
            false, 0, 0, 0, false, 0, 0, 0, false, false },
        { "hostile numbers", R"(<p:transition advTm="-5" p14:dur="99999999999"><p:fade/></p:transition>)", true, 2, 0,
            3, true, 0, 0, 0, false, false },
        { "huge advance saturates", R"(<p:transition advTm="99999999999"><p:fade/></p:transition>)", true, 2, 0, 3,
            true, 0xFFFFFFFE, 0, 0, false, false },
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> part = SlidePart(c.xml);
        RefPtr<Transition> t = PPTXTransitionReader::ReadSlideTransition(*part);
        // A fatal check, because once presence differs from the expectation the comparisons below
        // would either dereference null or compare filler values.
        ASSERT_EQ(t != nullptr, c.present);
        if (!t)
            continue;
        EXPECT_EQ(t->GetEffect(), c.type);
        EXPECT_EQ(t->GetOptions(), c.options);
        EXPECT_EQ(t->GetSpeed(), c.speed);
        EXPECT_EQ(t->GetOnClick(), c.onClick);
        EXPECT_EQ(t->GetDelay(), c.delay);
        EXPECT_EQ(t->GetDuration(), c.duration);
        EXPECT_EQ(t->GetSpokes(), c.spokes);
        EXPECT_EQ(t->GetThruBlack(), c.thruBlack);
        EXPECT_EQ(t->GetHorizontal(), c.horizontal);
    }
}

// Calls ReadTransition directly on one element, twice, so that the namespace argument is the only
// difference between the two results.
TEST(PPTXTransitionReader, PrefixedEffectNeedsItsNamespace)
{
    Ref<XMLDocument> part = SlidePart(R"(<p:transition p14:dur="1200"><p14:vortex dir="r"/></p:transition>)");
    DrawingMLScope scope;
    scope.AddDocument(part.get());
    XMLTag* transition = part->GetRootTag()->GetSubTag(0);
    // With an empty namespace the p14 effect and p14:dur are ignored, giving type 0 and duration
    // 0. The dir attribute carries no prefix, so "r" still gives options 4.
    Ref<Transition> without = PPTXTransitionReader::ReadTransition(scope, *transition, u"");
    EXPECT_EQ(without->GetEffect(), 0);
    EXPECT_EQ(without->GetOptions(), 4);
    EXPECT_EQ(without->GetDuration(), 0u);
    // The string must equal the p14 binding in the slide's start tag; it is what lets both the
    // prefixed element and the prefixed dur attribute be recognised.
    Ref<Transition> with = PPTXTransitionReader::ReadTransition(
        scope, *transition, u"http://schemas.microsoft.com/office/powerpoint/2010/main");
    EXPECT_EQ(with->GetEffect(), 24);
    EXPECT_EQ(with->GetDuration(), 1200u);
}

// Three tables: each element without attributes, the attributes that turn one effect into another,
// and the direction words. The first fixes the defaults, so a changed default shows up here even
// if explicit directions still read correctly.
TEST(PPTXTransitionReader, EveryEffectAndDirection)
{
    struct Row {
        // Written with the p prefix and no attributes, so options and horizontal are the effect's
        // own defaults. For example, a bare wipe gives 4 with options 1, and a bare split gives 5
        // with options 64 and horizontal true. Both warp and zoom map to 33.
        const char* element;
        int32_t type, options;
        bool horizontal;
    } rows[] = { { "blinds", 17, 0, true }, { "checker", 16, 4, false }, { "circle", 9, 0, false },
        { "comb", 42, 0, false }, { "conveyor", 36, 0, false }, { "cover", 13, 1, false }, { "cut", 1, 0, false },
        { "doors", 31, 0, true }, { "diamond", 11, 0, false }, { "dissolve", 15, 0, false }, { "fade", 2, 0, false },
        { "ferris", 35, 0, false }, { "flash", 14, 0, false }, { "flip", 28, 0, false },
        { "flythrough", 41, 32, false }, { "gallery", 29, 0, false }, { "glitter", 23, 1, false },
        { "honeycomb", 21, 12, false }, { "newsflash", 43, 0, false }, { "pan", 34, 1, false },
        { "plus", 10, 0, false }, { "prism", 30, 1, false }, { "pull", 12, 1, false }, { "push", 3, 1, false },
        { "random", 44, 0, false }, { "randomBar", 7, 0, true }, { "reveal", 6, 1, false }, { "ripple", 20, 16, false },
        { "shred", 25, 32, false }, { "split", 5, 64, true }, { "strips", 45, 3, false }, { "warp", 33, 64, false },
        { "wedge", 46, 0, false }, { "wheel", 18, 0, false }, { "wheelReverse", 19, 0, false },
        { "window", 38, 0, true }, { "wipe", 4, 1, false }, { "switch", 27, 0, false }, { "vortex", 24, 1, false },
        { "zoom", 33, 64, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        Ref<XMLDocument> part = SlidePart(std::string("<p:transition><p:") + row.element + "/></p:transition>");
        RefPtr<Transition> t = PPTXTransitionReader::ReadSlideTransition(*part);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetEffect(), row.type);
        EXPECT_EQ(t->GetOptions(), row.options);
        EXPECT_EQ(t->GetHorizontal(), row.horizontal);
    }
    struct Variant {
        // Element name and attributes in one string, pasted between "<p:" and "/>". The attributes
        // can select another effect number: prism is 30 when plain, 32 inverted, 37 with content
        // and 39 with both. For flythrough the number stays 41, and only options and the bounce
        // flag change.
        const char* element;
        int32_t type, options;
        bool bounced;
    } variants[]
        = { { R"(flythrough dir="out" hasBounce="1")", 41, 64, true }, { R"(glitter pattern="hexagon")", 22, 1, false },
              { R"(prism isInverted="1" isContent="1")", 39, 1, false }, { R"(prism isInverted="1")", 32, 1, false },
              { R"(prism isContent="1")", 37, 1, false }, { R"(shred pattern="rectangle")", 26, 32, false } };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.element);
        Ref<XMLDocument> part = SlidePart(std::string("<p:transition><p:") + v.element + "/></p:transition>");
        RefPtr<Transition> t = PPTXTransitionReader::ReadSlideTransition(*part);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetEffect(), v.type);
        EXPECT_EQ(t->GetOptions(), v.options);
        EXPECT_EQ(t->GetBounced(), v.bounced);
    }
    struct Direction {
        // Sides are bits: l is 1, t or u is 2, r is 4, b or d is 8, and a corner is their sum, so
        // "rd" is 4 + 8 = 12. The words horz and vert leave wipe's default of 1 and set only the
        // flag, and an unknown word also keeps that default.
        const char* dir;
        int32_t options;
        bool horizontal;
    } directions[] = { { "l", 1, false }, { "r", 4, false }, { "t", 2, false }, { "u", 2, false }, { "b", 8, false },
        { "d", 8, false }, { "lu", 3, false }, { "ld", 9, false }, { "ru", 6, false }, { "rd", 12, false },
        { "center", 16, false }, { "in", 32, false }, { "out", 64, false }, { "horz", 1, true }, { "vert", 1, false },
        { "sideways", 1, false } };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.dir);
        Ref<XMLDocument> part
            = SlidePart(std::string(R"(<p:transition><p:wipe dir=")") + d.dir + R"("/></p:transition>)");
        RefPtr<Transition> t = PPTXTransitionReader::ReadSlideTransition(*part);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetOptions(), d.options);
        EXPECT_EQ(t->GetHorizontal(), d.horizontal);
    }
}

// ---- Timing trees ----

// A slide with two rectangles, ids "2" and "3", and its map.
struct TimingFixture {
    Ref<PresentationDocument> document = PresentationDocument::Create();
    // Must stay declared after document, because members are initialised in declaration order and
    // this one uses document.get().
    Ref<Slide> slide = Slide::Create(document.get());
    Ref<QuvStringMap> shapes = QuvStringMap::Create();
    // Kept so that tests can compare by address the shape an animation reports, and so that the
    // second rectangle can serve as a click trigger.
    KelmoObjectBase* two;
    KelmoObjectBase* three;
    TimingFixture()
    {
        two = slide->NewRectangle_(KSTR("rect"), 0, 0, 1, 1);
        three = slide->NewRectangle_(KSTR("rect"), 1, 1, 2, 2);
        // The keys are the spid values written in the fragments. An id not added here, such as
        // "77" or "99", stands for a target that cannot be resolved.
        shapes->Add(KSTR("2"), two);
        shapes->Add(KSTR("3"), three);
    }
    // Reads a timing fragment into the fixture's slide and returns the slide's main timeline,
    // which is null when no effect was read. The parsed part is a local reference dropped on
    // return, while the timeline comes from the slide, so the fixture must outlive the pointer.
    AnimationTimeline* Read(const std::string& timing)
    {
        Ref<XMLDocument> part = SlidePart(timing);
        PPTXTimingReader::SetupPPTXSlideAnimations(*part, *slide, *shapes, nullptr);
        return slide->GetMainAnimationTimeline();
    }
};

// Builds one behaviour element aimed at a shape. Arguments are pasted in unescaped:
// elementAttributes needs a leading space, and cTnAttributes lands just before a ">". A caller can
// therefore close the start tag itself and add children, leaving off the last ">", as the rows
// with a delay of 250 do.
std::string Behaviour(const std::string& element, const std::string& spid, const std::string& cTnAttributes,
    const std::string& inside = "", const std::string& elementAttributes = "", const std::string& target = "")
{
    return "<p:" + element + elementAttributes + "><p:cBhvr><p:cTn id=\"9\" " + cTnAttributes + ">" + "</p:cTn>"
        + "<p:tgtEl><p:spTgt spid=\"" + spid + "\">" + target + "</p:spTgt></p:tgtEl></p:cBhvr>" + inside
        + "</p:" + element + ">";
}

// Wraps behaviours in the parallel node that carries the preset attributes. The start delay is
// fixed at 0, so a test that needs another delay has to write the node out itself.
std::string Effect(const std::string& attributes, const std::string& behaviours, const std::string& extra = "")
{
    return R"(<p:par><p:cTn id="5" )" + attributes + R"(><p:stCondLst><p:cond delay="0"/></p:stCondLst>)" + extra
        + "<p:childTnLst>" + behaviours + "</p:childTnLst></p:cTn></p:par>";
}

// Nests effects as in a slide's tree: root node, main sequence, one holding parallel node, then
// the effects. The text in after becomes a sibling of the main sequence under the root, which is
// where the click-triggered sequences go.
std::string MainSequence(const std::string& effects, const std::string& after = "")
{
    return R"(<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" nodeType="tmRoot"><p:childTnLst>)"
           R"(<p:seq concurrent="1"><p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>)"
           R"(<p:par><p:cTn id="3" fill="hold"><p:childTnLst>)"
        + effects + "</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:seq>" + after
        + "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
}

// The smallest behaviour that gives an effect a target, shape "2". Rows built on it expect a
// duration of 0, so the 1 written here does not count towards the effect's length.
const std::string kAppear = Behaviour("set", "2", R"(dur="1")");

// Checks the path from a preset node to a finished Animation: id and class choose the effect, the
// subtype refines the direction, and the behaviours supply the target and the duration.
TEST(PPTXTimingReader, EffectNodes)
{
    struct Case {
        const char* what;
        std::string effects;
        // An id too large for 32 bits must give effect 0. It must not collapse to id 0, which in
        // the emphasis class maps to 135.
        int32_t effect;
        // Expected class: entr 0, emph 1, exit 2, path 3, mediacall 4. An unknown word falls back
        // to 0, so "sideways" with id 2 gives the entrance effect 14.
        int32_t presetClass;
        // A subtype of 0 differs from no subtype. Path 42 starts from direction 1 and keeps it
        // when presetSubtype is absent, but an explicit 0 turns it into 2; path 64 starts from 2
        // and an explicit 0 turns it into 1.
        uint32_t direction;
        // The latest end among the behaviours, not their sum: one of 500 and one of 250 + 1000
        // give 1250. Indefinite is 0xFFFFFFFF, so finite sums are capped at 0xFFFFFFFE to stay
        // distinct from it: 4294967290 + 4294967290 gives the cap. Negative or non-numeric values
        // count as 0.
        uint32_t duration;
        // clickEffect is 0, withEffect 1 and afterEffect 2; a node without nodeType starts on
        // click.
        int32_t start;
    } cases[] = {
        { "appear", Effect(R"(presetID="1" presetClass="entr" nodeType="clickEffect")", kAppear), 0, 0, 0, 0, 0 },
        { "two behaviours",
            Effect(R"(presetID="10" presetClass="entr" nodeType="withEffect")",
                Behaviour("animEffect", "2", R"(dur="500")")
                    + Behaviour("anim", "2", R"(dur="1000"><p:stCondLst><p:cond delay="250"/></p:stCondLst)")),
            49, 0, 0, 1250, 1 },
        { "indefinite", Effect(R"(presetID="10" presetClass="emph")", Behaviour("anim", "2", R"(dur="indefinite")")),
            46, 1, 0, 0xFFFFFFFF, 0 },
        { "no dur", Effect(R"(presetID="10" presetClass="entr")", Behaviour("anim", "2", "")), 49, 0, 0, 0, 0 },
        { "box in", Effect(R"(presetID="4" presetClass="entr")", kAppear), 3, 0, 16, 0, 0 },
        { "box out", Effect(R"(presetID="4" presetClass="entr" presetSubtype="32")", kAppear), 3, 0, 32, 0, 0 },
        { "plus exit in", Effect(R"(presetID="13" presetClass="exit" presetSubtype="16")", kAppear), 30, 2, 16, 0, 0 },
        { "path 42 subtype 0",
            Effect(R"(presetID="42" presetClass="path" presetSubtype="0" nodeType="afterEffect")",
                Behaviour("animMotion", "2", R"(dur="2000")")),
            112, 3, 2, 2000, 2 },
        { "path 42", Effect(R"(presetID="42" presetClass="path")", Behaviour("animMotion", "2", R"(dur="2000")")), 112,
            3, 1, 2000, 0 },
        { "path 64 subtype 0",
            Effect(R"(presetID="64" presetClass="path" presetSubtype="0")", Behaviour("animMotion", "2", "")), 112, 3,
            1, 0, 0 },
        { "fly in from left", Effect(R"(presetID="2" presetClass="entr" presetSubtype="8")", kAppear), 14, 0, 8, 0, 0 },
        { "split out horizontal", Effect(R"(presetID="16" presetClass="exit" presetSubtype="42")", kAppear), 35, 2, 96,
            0, 0 },
        { "strips", Effect(R"(presetID="18" presetClass="entr" presetSubtype="12")", kAppear), 36, 0, 6, 0, 0 },
        { "media", Effect(R"(presetID="1" presetClass="mediacall")", Behaviour("cmd", "2", R"(dur="3166")")), 132, 4, 0,
            3166, 0 },
        { "id out of range", Effect(R"(presetID="99999999999" presetClass="emph" presetSubtype="-7")", kAppear), 0, 1,
            0, 0, 0 },
        { "unknown class", Effect(R"(presetID="2" presetClass="sideways")", kAppear), 14, 0, 1, 0, 0 },
        { "durations past 32 bits",
            Effect(R"(presetID="10" presetClass="entr")",
                Behaviour("anim", "2", R"(dur="4294967290"><p:stCondLst><p:cond delay="4294967290"/></p:stCondLst)")),
            49, 0, 0, 0xFFFFFFFE, 0 },
        { "negative and not numbers",
            Effect(R"(presetID="10" presetClass="entr")",
                Behaviour("anim", "2", R"(dur="-500"><p:stCondLst><p:cond delay="soon"/></p:stCondLst)")),
            49, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new slide for each row, since the size check below expects exactly one animation and
        // the reader adds to the slide it is given.
        TimingFixture f;
        AnimationTimeline* timeline = f.Read(MainSequence(c.effects));
        ASSERT_TRUE(timeline);
        ASSERT_EQ(timeline->GetAnimations().size(), 1u);
        const Animation& a = *timeline->GetAnimations()[0];
        EXPECT_EQ(a.GetEffectType(), c.effect);
        EXPECT_EQ(a.GetEffectGroupType(), c.presetClass);
        EXPECT_EQ(a.GetDirectionType(), c.direction);
        EXPECT_EQ(a.GetDuration(), c.duration);
        EXPECT_EQ(a.GetStartType(), c.start);
        EXPECT_EQ(a.GetAnimatedShape(), f.two);
        // Entrance and exit effects must be built as EntranceExitAnimation and the other classes
        // must not. The comparison uses the expected class, so the unknown class word, read as
        // entrance, has to produce the subclass too.
        const bool entranceExit = c.presetClass == 0 || c.presetClass == 2;
        EXPECT_EQ(DynamicCast<EntranceExitAnimation>(const_cast<Animation*>(&a)) != nullptr, entranceExit);
    }
}

// Effects that cannot be placed must leave no timeline at all, not an empty one.
TEST(PPTXTimingReader, NodesThatAreNoEffect)
{
    // In order: a shape id absent from the map, an empty id, a node without presetClass, and a
    // target that is the slide and not a shape. The third has a valid target, so it is the missing
    // class alone that rules it out, unlike an unknown class word, which reads as entrance.
    const std::string cases[] = {
        Effect(R"(presetID="1" presetClass="entr")", Behaviour("set", "77", R"(dur="1")")),
        Effect(R"(presetID="1" presetClass="entr")", Behaviour("set", "", R"(dur="1")")),
        Effect(R"(presetID="1")", kAppear),
        Effect(R"(presetID="1" presetClass="entr")",
            R"(<p:set><p:cBhvr><p:cTn id="9"/><p:tgtEl><p:sldTgt/>)"
            R"(</p:tgtEl></p:cBhvr></p:set>)"),
    };
    for (const std::string& effects : cases) {
        TimingFixture f;
        EXPECT_EQ(f.Read(MainSequence(effects)), nullptr) << effects;
    }
    TimingFixture f;
    EXPECT_EQ(f.Read(""), nullptr);
    EXPECT_EQ(f.Read("<p:timing/>"), nullptr);
}

TEST(PPTXTimingReader, DelayIterationAndText)
{
    TimingFixture f;
    // Written out by hand because Effect() fixes the delay at 0 and this node needs 750. It
    // targets shape "3" so that the reader cannot pass by picking the first shape.
    const std::string effect = R"(<p:par><p:cTn id="5" presetID="10" presetClass="entr"><p:stCondLst>)"
                               R"(<p:cond delay="750"/></p:stCondLst><p:iterate type="wd" backwards="1">)"
                               R"(<p:tmPct val="10000"/></p:iterate><p:childTnLst>)"
        + Behaviour("animEffect", "3", R"(dur="500")", "", "", R"(<p:txEl><p:pRg st="2" end="2"/></p:txEl>)")
        + "</p:childTnLst></p:cTn></p:par>";
    AnimationTimeline* timeline = f.Read(MainSequence(effect));
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->GetAnimations().size(), 1u);
    const Animation& a = *timeline->GetAnimations()[0];
    EXPECT_EQ(a.GetAnimatedShape(), f.three);
    EXPECT_EQ(a.GetDelay(), 750u);
    ASSERT_TRUE(a.GetIterateAnimation());
    EXPECT_EQ(a.GetIterateAnimation()->GetIterateType(), 1);
    EXPECT_TRUE(a.GetIterateAnimation()->IsBackward());
    EXPECT_FALSE(a.GetIterateAnimation()->IsTimeAbsolute());
    // Percentages are in thousandths of a percent: 10000 / 100000 = 0.1.
    EXPECT_DOUBLE_EQ(a.GetIterateAnimation()->GetPercentageTime(), 0.1);
    ASSERT_TRUE(a.GetAnimatedProperty());
    EXPECT_TRUE(a.GetAnimatedProperty()->GetIsTextAnimationByParagraph());
    EXPECT_EQ(a.GetAnimatedProperty()->GetTextAnimationRangeStart(), 2u);
    EXPECT_EQ(a.GetAnimatedProperty()->GetTextAnimationRangeEnd(), 2u);
    EXPECT_EQ(a.GetRepeatCount(), 1.0f);

    TimingFixture r;
    std::string repeated = effect;
    // The 18 is the length of presetClass="entr", so the replacement keeps the attribute and adds
    // repeatCount after it. Changing the searched text means changing this number too.
    repeated.replace(repeated.find(R"(presetClass="entr")"), 18, R"(presetClass="entr" repeatCount="2000")");
    AnimationTimeline* twice = r.Read(MainSequence(repeated));
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->GetAnimations().size(), 1u);
    EXPECT_EQ(twice->GetAnimations()[0]->GetRepeatCount(), 2.0f);

    // Thousandths of a run; what is no count above 0 stays one run.
    const std::pair<const char16_t*, float> counts[]
        = { { u"2000", 2.0f }, { u"500", 0.5f }, { u"1", 0.001f }, { u"0", 1.0f }, { u"-2000", 1.0f }, { u"", 1.0f },
              { u"two", 1.0f }, { u"1000000000000", 4294967.294f }, { u"indefinite", Animation::kRepeatIndefinite } };
    // The largest count is capped before scaling: 4294967294 / 1000 = 4294967.294. On failure the
    // length of the text is printed, because a standard output stream has no inserter for
    // std::u16string.
    for (const auto& [text, count] : counts)
        EXPECT_FLOAT_EQ(PPTXTimingReader::ReadRepeatCount(text), count) << std::u16string(text).size();
    Ref<Animation> model = Animation::Create();
    // The setter has to guard the value itself, whatever the reader does. NaN is listed because
    // every ordered comparison with it is false, so a test for "less than or equal to 0" alone
    // would let it through.
    for (float hostile : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() }) {
        model->SetRepeatCount_(hostile);
        EXPECT_EQ(model->GetRepeatCount(), 1.0f);
    }

    TimingFixture g;
    // The counterpart of the case above: an absolute interval in place of a percentage, where
    // indefinite becomes 0xFFFFFFFF, and an empty txEl, which marks a text animation without
    // choosing paragraphs.
    const std::string absolute = R"(<p:par><p:cTn id="5" presetID="10" presetClass="entr">)"
                                 R"(<p:iterate type="lt"><p:tmAbs val="indefinite"/></p:iterate><p:childTnLst>)"
        + Behaviour("set", "2", R"(dur="1")", "", "", "<p:txEl/>") + "</p:childTnLst></p:cTn></p:par>";
    AnimationTimeline* second = g.Read(MainSequence(absolute));
    ASSERT_TRUE(second);
    const Animation& b = *second->GetAnimations()[0];
    EXPECT_TRUE(b.GetIterateAnimation()->IsTimeAbsolute());
    EXPECT_EQ(b.GetIterateAnimation()->GetAbsoluteTime(), 0xFFFFFFFFu);
    EXPECT_TRUE(b.GetAnimatedProperty()->GetIsTextAnimation());
    EXPECT_FALSE(b.GetAnimatedProperty()->GetIsTextAnimationByParagraph());
}

// Each block uses one kind of behaviour element and casts the resulting property to the class
// expected for it, then checks the values converted from the file's units.
TEST(PPTXTimingReader, Properties)
{
    {
        TimingFixture f;
        AnimationTimeline* t = f.Read(MainSequence(
            Effect(R"(presetID="8" presetClass="emph")", Behaviour("animRot", "2", "", "", R"( by="-21600000")"))));
        auto* rotation = DynamicCast<AnimatedRotation>(t->GetAnimations()[0]->GetAnimatedProperty());
        ASSERT_TRUE(rotation);
        // The file counts 60000ths of a degree: -21600000 / 60000 = -360 degrees. The size is
        // stored in radians and the sign goes into the clockwise flag. The tolerance is tight
        // enough that 6.283185 is expected to six decimals; a full 2π differs by about 3e-7 and
        // would fail.
        EXPECT_NEAR(rotation->GetBy(), 6.283185, 1e-12);
        EXPECT_FALSE(rotation->GetClockwise());
    }
    // A file's 0 is an opacity given (fully transparent), unlike none.
    struct Opacity {
        const char* attributes;
        double opacity;
        // Needed beside the value because an opacity of 0 and no opacity both report 0. It is true
        // only for the image filter with a number after "opacity:"; the fade filter ignores the
        // same property list.
        bool given;
    } opacities[] = { { R"( filter="image" prLst="opacity: 0.5")", 0.5, true },
        { R"( filter="image" prLst="opacity: 0")", 0, true }, { R"( filter="fade" prLst="opacity: 0.5")", 0, false },
        { R"( filter="image" prLst="opacity:")", 0, false }, { R"( filter="image")", 0, false } };
    for (const Opacity& o : opacities) {
        SCOPED_TRACE(o.attributes);
        TimingFixture f;
        AnimationTimeline* t = f.Read(MainSequence(
            Effect(R"(presetID="9" presetClass="emph")", Behaviour("animEffect", "2", "", "", o.attributes))));
        auto* effect = DynamicCast<AnimatedEffect>(t->GetAnimations()[0]->GetAnimatedProperty());
        ASSERT_TRUE(effect);
        EXPECT_DOUBLE_EQ(effect->GetOpacity(), o.opacity);
        EXPECT_EQ(effect->HasOpacity_(), o.given);
    }
    {
        TimingFixture f;
        AnimationTimeline* t = f.Read(MainSequence(Effect(R"(presetID="6" presetClass="emph")",
            Behaviour("animScale", "2", "", R"(<p:by x="150000" y="50000"/>)", R"( zoomContents="1")"))));
        auto* scale = DynamicCast<AnimatedScale>(t->GetAnimations()[0]->GetAnimatedProperty());
        ASSERT_TRUE(scale);
        // Scale factors are in 100000ths, so 150000 gives 1.5 and 50000 gives 0.5. Unlike each
        // other on purpose, they would reveal swapped axes.
        EXPECT_DOUBLE_EQ(scale->GetByXPercentage(), 1.5);
        EXPECT_DOUBLE_EQ(scale->GetByYPercentage(), 0.5);
        EXPECT_TRUE(scale->GetZoom());
    }
    // A colour not given reads as none (0xFFFFFFFF), not black.
    struct Colour {
        const char* inside;
        // Packed as red, green, blue, alpha, so FF0000 is 0xFF0000FF. When absent, from is
        // 0x000000FF and to is 0xFFFFFFFF. In the second row black has luminance 0 × 0.5 + 0.5 =
        // 0.5, and 127.5 is cut to 0x7F in each channel.
        uint32_t from, to;
        // The red step of a p:by colour, kept in the file's units: 10000 stays 10000. Rows without
        // p:by expect 0.
        int32_t byR;
    } colours[] = {
        { R"(<p:to><a:srgbClr val="FF0000"/></p:to>)", 0x000000FF, 0xFF0000FF, 0 },
        { R"(<p:from><a:srgbClr val="000000"><a:lumMod val="50000"/><a:lumOff val="50000"/></a:srgbClr></p:from>)",
            0x7F7F7FFF, 0xFFFFFFFF, 0 },
        { R"(<p:by><p:rgb r="10000" g="-20000" b="0"/></p:by><p:to><p:rgb r="0" g="128" b="255"/></p:to>)", 0x000000FF,
            0x0080FFFF, 10000 },
        { R"(<p:to><a:schemeClr val="accent1"/></p:to>)", 0x000000FF, 0x000000FF, 0 },
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.inside);
        TimingFixture f;
        AnimationTimeline* t = f.Read(
            MainSequence(Effect(R"(presetID="3" presetClass="emph")", Behaviour("animClr", "2", "", c.inside))));
        auto* colour = DynamicCast<AnimatedColor>(t->GetAnimations()[0]->GetAnimatedProperty());
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->GetFromColor_(), c.from);
        EXPECT_EQ(colour->GetToColor_(), c.to);
        auto* by = DynamicCast<AnimatedRGBColorBy>(colour);
        // The cast gives null when the animation is not of the by-colour class, and that counts as
        // a step of 0.
        EXPECT_EQ(by ? by->GetByColorR() : 0, c.byR);
    }
    {
        TimingFixture f;
        AnimationTimeline* t = f.Read(MainSequence(Effect(R"(presetID="0" presetClass="path")",
            Behaviour("animMotion", "2", "", "", R"( origin="layout" path="M 0 0 L 0.5 0.25 E")"))));
        auto* motion = DynamicCast<AnimatedMotion>(t->GetAnimations()[0]->GetAnimatedProperty());
        ASSERT_TRUE(motion);
        // Path preset 0 maps to 135. The layout origin means the path is not measured from the
        // object's centre, hence the false flag below.
        EXPECT_EQ(motion->GetEffectType(), 135);
        EXPECT_FALSE(motion->GetOriginAtObjCenterInfo());
        ASSERT_TRUE(motion->GetPath());
        // M, L and the closing E each give a point, which makes 3. Index 1 is the end of the line,
        // and 0.5 is exact in binary, so plain equality works.
        ASSERT_EQ(motion->GetPath()->GetPathPointCount(), 3u);
        EXPECT_EQ(motion->GetPath()->GetPathPoint(1)->x1, 0.5);
    }
}

TEST(PPTXTimingReader, WalkOrderAndTriggeredSequences)
{
    TimingFixture f;
    // A list holding a sequence before a parallel node: the parallel node's
    // effects come first.
    const std::string mixed = R"(<p:seq><p:cTn id="20"><p:childTnLst>)"
        + Effect(R"(presetID="10" presetClass="exit")", kAppear) + R"(</p:childTnLst></p:cTn></p:seq>)"
        + Effect(R"(presetID="10" presetClass="entr")", kAppear);
    // A click on shape "3" plays an exit on shape "2". Trigger and animated shape differ so that a
    // timeline filed under the wrong one is noticed.
    const std::string interactive = R"(<p:seq><p:cTn id="30" nodeType="interactiveSeq"><p:stCondLst>)"
                                    R"(<p:cond evt="onClick" delay="0"><p:tgtEl><p:spTgt spid="3"/></p:tgtEl>)"
                                    R"(</p:cond></p:stCondLst><p:childTnLst>)"
        + Effect(R"(presetID="1" presetClass="exit")", kAppear) + "</p:childTnLst></p:cTn></p:seq>";
    // Its trigger "99" is not in the map, so the whole sequence has to be dropped. The counts
    // below show that its effect goes neither to the main timeline nor to a triggered one.
    const std::string lost = R"(<p:seq><p:cTn id="40" nodeType="interactiveSeq"><p:stCondLst>)"
                             R"(<p:cond evt="onClick"><p:tgtEl><p:spTgt spid="99"/></p:tgtEl></p:cond>)"
                             R"(</p:stCondLst><p:childTnLst>)"
        + Effect(R"(presetID="2" presetClass="exit")", kAppear) + "</p:childTnLst></p:cTn></p:seq>";
    AnimationTimeline* main = f.Read(MainSequence(mixed, interactive + lost));
    ASSERT_TRUE(main);
    ASSERT_EQ(main->GetAnimations().size(), 2u);
    // The exit is written first, inside the nested sequence, yet the entrance must come out first.
    // The differing classes are what make the order visible.
    EXPECT_EQ(main->GetAnimations()[0]->GetEffectGroupType(), Animation::kClassEntrance);
    EXPECT_EQ(main->GetAnimations()[1]->GetEffectGroupType(), Animation::kClassExit);
    auto* trigger = DynamicCast<KelmoGraphicObjectBase>(f.three);
    // Looked up by the shape that is clicked, not by the shape that moves.
    AnimationTimeline* triggered = f.slide->GetTriggeredAnimationTimeline(trigger);
    ASSERT_TRUE(triggered);
    ASSERT_EQ(triggered->GetAnimations().size(), 1u);
    EXPECT_EQ(triggered->GetAnimations()[0]->GetEffectType(), 1);
    ASSERT_TRUE(f.slide->GetTriggeredAnimationTimelines());
    EXPECT_EQ(f.slide->GetTriggeredAnimationTimelines()->size(), 1u);
}

// Walks 100000 nested levels through both kinds of child list. A walk that used one call frame per
// level would be likely to exhaust the stack, so the reader has to keep its own list of pending
// nodes.
TEST(PPTXTimingReader, DeepNestingIsWalkedWithoutRecursion)
{
    for (const char* list : { "childTnLst", "subTnLst" }) {
        SCOPED_TRACE(list);
        std::string open, close;
        const int depth = 100000;
        open.reserve(depth * 40);
        for (int i = 0; i < depth; ++i) {
            open += std::string("<p:par><p:cTn><p:") + list + ">";
            // All levels close with the same text, so appending gives correct nesting without
            // reversing the order.
            close += std::string("</p:") + list + "></p:cTn></p:par>";
        }
        TimingFixture f;
        // No node here is marked as the main sequence, yet the effect buried at the bottom must
        // still land in the main timeline, exactly once.
        AnimationTimeline* main = f.Read("<p:timing><p:tnLst>" + open
            + Effect(R"(presetID="10" presetClass="entr")", kAppear) + close + "</p:tnLst></p:timing>");
        ASSERT_TRUE(main);
        EXPECT_EQ(main->GetAnimations().size(), 1u);
    }
}

// The preset tables, written out apart from the reader's: "id=effect[/dir]",
// entrance and exit as "id=entrance|exit" with "-" for no mapping.
void ExpectDecoded(int32_t presetClass, int32_t id, const std::string& expected)
{
    SCOPED_TRACE(std::to_string(presetClass) + ":" + std::to_string(id) + "=" + expected);
    int32_t effect = 0;
    uint32_t direction = 0;
    // For "-" both expected values stay 0, so an unmapped preset must report effect 0 and
    // direction 0.
    if (expected != "-") {
        const size_t slash = expected.find('/');
        // Splits "14/1" into effect 14 and direction 1. Without a slash, find returns npos and
        // substr takes the whole text, leaving the direction at 0.
        effect = std::stoi(expected.substr(0, slash));
        if (slash != std::string::npos)
            direction = static_cast<uint32_t>(std::stoul(expected.substr(slash + 1), nullptr, 0));
    }
    uint32_t decoded = 0;
    EXPECT_EQ(PPTXTimingReader::DecodeAnimationEfectAndDirectionType(id, presetClass, decoded), effect);
    EXPECT_EQ(decoded, direction);
}

TEST(PPTXTimingReader, PresetDecodeTables)
{
    // In "2=14/1|15/2", id 2 is effect 14 with direction 1 as an entrance and effect 15 with
    // direction 2 as an exit. Rows are split at white space, so each piece of the literal has to
    // end with a space or two rows would fuse.
    const char* entranceExit
        = "1=-|1 2=14/1|15/2 3=2/64|2/64 4=3/16|3/32 5=8/512|8/512 6=34/16|34/32 8=11/16|11/32 9=12/16|12/32 10=49|49 "
          "12=27/1|28/2 13=30/16|30/32 14=31/64|31/64 15=99/16|99/32 16=35/144|35/144 18=36/9|36/6 19=102/64|102/64 "
          "20=38|38 21=39|39 22=40/1|40/1 "
          "23=85|85/32 25=87|87 26=88|88 27=27|- 28=91|91 30=60/16|60/32 31=63|63 35=97|97 37=65|67 38=93|93 41=-|63 "
          "42=57/1|57/1 43=58/1024|58/1024 45=50|50 47=57/2|57/2 49=68|68 52=92/1|92/2 53=51|51 55=44|45 56=94|94";
    const char* emphasis = "0=135 1=52 2=4 3=5 4=6 5=7 6=62 7=54 8=69 9=71 10=46 14=89 15=90 16=47 18=48 19=79 20=56 "
                           "21=73 22=74 23=75 24=76 25=77 26=53 27=81 28=64 30=78 31=100 32=82 33=61/128 34=103 35=83 "
                           "36=66";
    // Some directions are written in hexadecimal; ExpectDecoded passes base 0 to stoul, which
    // accepts both forms.
    const char* path = "0=135 1=34 2=43/8 3=11 4=22 5=18 6=10 7=33 8=37 9=21 10=24 11=19 12=16 13=13 14=25 15=29 16=17 "
                       "17=20 18=41 19=130 20=121 21=122 22=124/128 23=123 24=127 25=120 26=124/64 27=129 "
                       "28=124/0x80000 29=128 30=131 31=119 32=30 33=126 34=125 35=112/4 36=117/8 37=86/2 38=118 "
                       "39=116/0x20000 40=113 41=106/4 42=112/1 43=117/1 44=86/1 45=111 46=99/8 47=103 48=107/4 "
                       "49=109/9 50=117/2 51=86/4 52=110 53=114 54=88/8 55=99/4 56=109/9 57=117/9 58=86/8 "
                       "59=116/0x10000 60=108 61=107/8 62=115/2 63=112/8 64=112/2";
    std::istringstream rows(entranceExit);
    std::string row;
    std::set<int32_t> listed;
    while (rows >> row) {
        const int32_t id = std::stoi(row.substr(0, row.find('=')));
        const std::string both = row.substr(row.find('=') + 1);
        // The part before the bar is checked as class 0 and the part after it as class 2, so one
        // row covers both tables.
        ExpectDecoded(0, id, both.substr(0, both.find('|')));
        ExpectDecoded(2, id, both.substr(both.find('|') + 1));
        listed.insert(id);
    }
    // Ids without a row, including a gap inside the table, a negative and one far past its end. Id
    // 0 means nothing for an entrance, although the emphasis and path tables give it 135.
    for (int32_t id : { 0, 7, 57, -1, 1000 })
        ExpectDecoded(0, id, "-");
    for (auto [presetClass, table] : { std::pair<int32_t, const char*>(1, emphasis), { 3, path } }) {
        std::istringstream items(table);
        while (items >> row)
            ExpectDecoded(presetClass, std::stoi(row.substr(0, row.find('='))), row.substr(row.find('=') + 1));
        // The path table ends at 64, so 65 is its first id past the end; it lies beyond the
        // emphasis table as well.
        ExpectDecoded(presetClass, 65, "-");
        ExpectDecoded(presetClass, -3, "-");
    }
    // The media class knows ids 0 to 3 only; id 4 checks the edge. Class 5, tested next, maps
    // nothing.
    for (int32_t id = 0; id < 5; ++id)
        ExpectDecoded(4, id, id == 0 ? "135" : id == 1 ? "132" : id == 2 ? "133" : id == 3 ? "134" : "-");
    ExpectDecoded(5, 1, "-");

    struct Refine {
        // The subtype counts only for certain pairs of class and effect: 8 turns effect 14 from 1
        // to 8 as an entrance but leaves it alone as an exit. For effect 35 the subtype is a sum:
        // 21 = 16 + 5 gives 16 + 128 = 144, and 42 = 32 + 10 gives 32 + 64 = 96.
        int32_t presetClass, effect, subtype;
        // The direction is passed in holding the table's default and is overwritten in place. An
        // unlisted subtype usually keeps it, as with 5 for effect 14, but effects 2 and 8 fall to
        // 0 for subtypes other than 5 and 10.
        uint32_t before, after;
    } refinements[] = { { 0, 14, 1, 1, 2 }, { 0, 14, 2, 1, 4 }, { 0, 40, 3, 1, 6 }, { 0, 14, 4, 9, 1 },
        { 0, 14, 6, 1, 5 }, { 0, 14, 8, 1, 8 }, { 0, 40, 9, 1, 10 }, { 0, 14, 12, 1, 9 }, { 0, 14, 5, 1, 1 },
        { 2, 14, 8, 2, 2 }, { 0, 35, 21, 0, 144 }, { 2, 35, 26, 0, 80 }, { 0, 35, 37, 0, 160 }, { 2, 35, 42, 0, 96 },
        { 0, 36, 12, 9, 6 }, { 2, 36, 12, 6, 6 }, { 3, 112, 0, 1, 2 }, { 3, 112, 0, 2, 1 }, { 3, 112, 0, 8, 8 },
        { 3, 112, 4, 1, 1 }, { 3, 109, 0, 1, 1 }, { 0, 3, 32, 16, 32 }, { 2, 11, 16, 32, 16 }, { 0, 30, 32, 16, 32 },
        { 2, 34, 16, 32, 16 }, { 0, 34, 7, 16, 16 }, { 0, 2, 5, 64, 128 }, { 2, 2, 10, 64, 64 }, { 0, 2, 0, 64, 0 },
        { 0, 8, 5, 512, 128 }, { 2, 8, 10, 512, 512 }, { 2, 8, 3, 512, 0 },
        // The zoom's menu: in, out, out from the screen's bottom, in and
        // out slightly, in from the screen's centre; another subtype keeps
        // the row's direction.
        { 0, 85, 16, 0, 0x10 }, { 0, 85, 32, 0, 0x20 }, { 0, 85, 36, 0, 0x22 }, { 0, 85, 272, 0, 0x8010 },
        { 2, 85, 288, 32, 0x8020 }, { 0, 85, 528, 0, 0x410 }, { 2, 85, 16, 32, 0x10 }, { 2, 85, 99, 32, 32 },
        { 1, 85, 272, 0, 0 },
        // Peek in travels away from the side it comes from, as fly in does;
        // peek out leaves by the side named.
        { 0, 27, 1, 0, 2 }, { 0, 27, 2, 0, 4 }, { 0, 27, 4, 0, 1 }, { 0, 27, 8, 0, 8 }, { 2, 28, 1, 0, 1 },
        { 2, 28, 2, 0, 8 }, { 2, 28, 4, 0, 2 }, { 2, 28, 8, 0, 4 }, { 2, 28, 3, 8, 8 }, { 2, 27, 4, 8, 8 },
        // Fly out travels towards the side or corner named; a word of no
        // side keeps the row's direction.
        { 2, 15, 1, 2, 1 }, { 2, 15, 2, 2, 8 }, { 2, 15, 3, 2, 9 }, { 2, 15, 4, 1, 2 }, { 2, 15, 6, 2, 10 },
        { 2, 15, 8, 2, 4 }, { 2, 15, 9, 2, 5 }, { 2, 15, 12, 2, 6 }, { 2, 15, 5, 2, 2 }, { 0, 15, 8, 2, 2 } };
    for (const Refine& r : refinements) {
        uint32_t direction = r.before;
        PPTXTimingReader::DecodeDirectionType(true, r.subtype, r.effect, r.presetClass, direction);
        EXPECT_EQ(direction, r.after) << r.presetClass << "/" << r.effect << "/" << r.subtype;
        direction = r.before;
        // The same row with the flag false, meaning no subtype was given: the direction must come
        // back untouched whatever number is passed.
        PPTXTimingReader::DecodeDirectionType(false, r.subtype, r.effect, r.presetClass, direction);
        EXPECT_EQ(direction, r.before);
    }

    struct Names {
        const char* text;
        // Each text goes through both readers, so a word that belongs to one set must read as the
        // default 0 in the other: "exit" is class 2 with start 0, and "withGroup" is class 0 with
        // start 1.
        int32_t presetClass, start;
    } names[] = { { "entr", 0, 0 }, { "emph", 1, 0 }, { "exit", 2, 0 }, { "path", 3, 0 }, { "mediacall", 4, 0 },
        { "verb", 5, 0 }, { "clickEffect", 0, 0 }, { "withEffect", 0, 1 }, { "afterEffect", 0, 2 },
        { "withGroup", 0, 1 }, { "afterGroup", 0, 2 }, { "mainSeq", 0, 0 }, { "tmRoot", 0, 0 }, { "", 0, 0 } };
    for (const Names& n : names) {
        // Widens char by char, which is correct only because the names are plain ASCII.
        std::u16string text(n.text, n.text + std::strlen(n.text));
        EXPECT_EQ(PPTXTimingReader::ReadPresetClassType(text), n.presetClass) << n.text;
        EXPECT_EQ(PPTXTimingReader::ReadStartTypeAnimation(text), n.start) << n.text;
    }
}

} // namespace
} // namespace kelmo
