// A PPT slide's transition and its time-node tree read into the model: the
// preset tables, the effect nodes' shapes, timelines, durations and
// animated properties, and trees that are malformed or huge.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Helpers/MobileHelperFiles.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPTReaderWriter/PPTAnimationPresets.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

namespace presets = PPTAnimationPresets;

// --- Preset tables ------------------------------------------------------------

TEST(PPTAnimationPresets, EachTableFirstLastAndDefaultRows)
{
    // The effect is looked up while the table is being built; the loop then only compares, with
    // the row's text in the trace to say which lookup failed.
    struct Row {
        const char* what;
        presets::Effect got;
        int32_t effect;
        uint32_t direction;
    };
    // The same subtype can mean different directions: 4 gives 1 for fly in and 2 for fly out. An
    // unlisted subtype keeps the effect and drops the direction to 0. An unknown preset gives
    // effect 0, except that an unknown exit gives 1. In the zoom rows parts of the subtype add up:
    // 272 is 256 + 16 and gives 0x8010, 288 is 256 + 32 and gives 0x8020.
    const Row rows[] = {
        { "entrance first", presets::EntranceExit(0, 0, false), 135, 0 },
        { "entrance fly in, subtype 4", presets::EntranceExit(2, 4, false), 14, 1 },
        // Fly out leaves by the side named, as peek out does.
        { "exit fly out to the bottom", presets::EntranceExit(2, 4, true), 15, 2 },
        { "exit fly out to the left", presets::EntranceExit(2, 8, true), 15, 4 },
        { "exit fly out to the top right", presets::EntranceExit(2, 3, true), 15, 9 },
        { "exit fly out, unlisted subtype", presets::EntranceExit(2, 5, true), 15, 0 },
        { "entrance fly, unlisted subtype", presets::EntranceExit(2, 5, false), 14, 0 },
        { "entrance peek in from the top", presets::EntranceExit(12, 1, false), 27, 2 },
        { "entrance peek in from the left", presets::EntranceExit(12, 8, false), 27, 8 },
        { "exit peek out to the bottom", presets::EntranceExit(12, 4, true), 28, 2 },
        { "exit peek out to the right", presets::EntranceExit(12, 2, true), 28, 8 },
        { "peek, unlisted subtype", presets::EntranceExit(12, 5, true), 28, 0 },
        { "entrance dissolve", presets::EntranceExit(9, 0, false), 12, 16 },
        { "exit dissolve", presets::EntranceExit(9, 0, true), 12, 32 },
        { "zoom 528", presets::EntranceExit(23, 528, false), 85, 0x410 },
        // Out (0x20) from the screen's bottom (0x2), as the menu has it.
        { "zoom 36", presets::EntranceExit(23, 36, false), 85, 0x22 },
        { "zoom 272", presets::EntranceExit(23, 272, false), 85, 0x8010 },
        { "exit zoom 288", presets::EntranceExit(23, 288, true), 85, 0x8020 },
        { "float 47 as 42", presets::EntranceExit(47, 3, false), 57, 0 },
        { "entrance last", presets::EntranceExit(58, 0, false), 95, 0 },
        { "entrance unknown", presets::EntranceExit(59, 4, false), 0, 0 },
        { "exit unknown", presets::EntranceExit(-1, 0, true), 1, 0 },
        { "emphasis first", presets::Emphasis(0), 135, 0 },
        { "emphasis vertical", presets::Emphasis(33), 61, 128 },
        { "emphasis last", presets::Emphasis(36), 66, 0 },
        { "emphasis unknown", presets::Emphasis(37), 0, 0 },
        { "motion first", presets::MotionPath(0), 135, 0 },
        { "motion 39", presets::MotionPath(39), 116, 0x20000 },
        { "motion last", presets::MotionPath(64), 112, 1 },
        { "motion unknown", presets::MotionPath(65), 0, 0 },
        { "media first", presets::MediaCall(0), 135, 0 },
        { "media last", presets::MediaCall(3), 134, 0 },
        { "media unknown", presets::MediaCall(4), 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.got.effect, row.effect);
        EXPECT_EQ(row.got.direction, row.direction);
    }
}

TEST(PPTAnimationPresets, TransitionRows)
{
    struct Row {
        // The three raw bytes of the slide show atom, in the order the lookup takes them.
        uint8_t type, direction, speed;
        // The speed code is the stored speed plus one, so 0, 1 and 2 become 1, 2 and 3. The stored
        // 255 is unlisted and becomes 0, independently of whether the effect is known.
        int32_t effect, options, speedCode;
        // Only type 26 fills this in: its direction byte, 8 in the row, is passed on as the number
        // of spokes and leaves the options at 0.
        uint32_t spokes;
        bool thruBlack, horizontal;
    };
    // The direction byte is read differently by each type. For type 10 it chooses the options, 2
    // giving 4 and 7 giving 12, while an 8 gives 0. For type 13 it also decides the horizontal
    // flag, and for type 0 a 1 sets the cut through black. Types without a row give effect 0 but
    // still get their speed code.
    const Row rows[] = {
        // First row: a cut, through black on direction 1.
        { 0, 1, 0, 1, 0, 1, 0, true, false },
        { 10, 2, 2, 4, 4, 3, 0, false, false },
        { 10, 7, 1, 4, 12, 2, 0, false, false },
        { 10, 8, 1, 4, 0, 2, 0, false, false },
        { 13, 1, 0, 5, 32, 1, 0, false, true },
        { 13, 3, 0, 5, 32, 1, 0, false, false },
        { 13, 0, 0, 5, 64, 1, 0, false, true },
        { 11, 0, 0, 32, 64, 1, 0, false, false },
        { 3, 0, 0, 16, 4, 1, 0, false, false },
        { 2, 1, 0, 17, 0, 1, 0, false, true },
        { 26, 8, 0, 18, 0, 1, 8, false, false },
        // Last row, then the unlisted types and speeds.
        { 27, 0, 0, 9, 0, 1, 0, false, false },
        { 12, 0, 0, 0, 0, 1, 0, false, false },
        { 30, 0, 0, 0, 0, 1, 0, false, false },
        { 255, 255, 255, 0, 0, 0, 0, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " direction " + std::to_string(row.direction));
        presets::TransitionValues got = presets::Transition(row.type, row.direction, row.speed);
        EXPECT_EQ(got.effect, row.effect);
        EXPECT_EQ(got.options, row.options);
        EXPECT_EQ(got.speed, row.speedCode);
        EXPECT_EQ(got.spokes, row.spokes);
        EXPECT_EQ(got.thruBlack, row.thruBlack);
        EXPECT_EQ(got.horizontal, row.horizontal);
    }
}

// --- Hand-made time trees ------------------------------------------------------

Ref<ExtTimeNodeContainer> Node()
{
    return ExtTimeNodeContainer::Create();
}

// Adds one numbered value to the node, creating the property list on first use. Calling it twice
// with one id adds a second entry and does not replace the first.
void AddInt(ExtTimeNodeContainer& node, uint16_t id, int32_t value)
{
    if (!node.timePropertyList)
        node.timePropertyList = TimePropertyList4TimeNodeContainer::Create();
    Ref<TimeVariant4TimeNode> entry = TimeVariant4TimeNode::Create();
    entry->rh_.recInstance = id;
    // The id is used twice: as the record's instance and to let Make choose the class of the
    // contained item.
    RefPtr<TimeRecordBase> item = TimeVariant4TimeNode::Make(id);
    // The value is stored only if the id leads to an integer variant. For any other id the entry
    // is still added, but without the number, so use this helper for integer properties only.
    if (auto* number = dynamic_cast<TimeVariantIntBase*>(item.get()))
        number->intValue = value;
    entry->m_pContainedItem_ = item;
    node.timePropertyList->entries.push_back(entry);
}

// An effect node: node type (1 click), class (1 entrance ... 6), preset id
// and subtype.
Ref<ExtTimeNodeContainer> Effect(int32_t type, int32_t presetClass, int32_t presetId, int32_t subtype = 0)
{
    Ref<ExtTimeNodeContainer> node = Node();
    // Instance 20 carries the node type, 11 the class, 9 the preset id and 10 the subtype. Tests
    // that need an incomplete node call AddInt with some of these numbers directly.
    AddInt(*node, 20, type);
    AddInt(*node, 11, presetClass);
    AddInt(*node, 9, presetId);
    AddInt(*node, 10, subtype);
    return node;
}

// The shape id travels in soundIdRef whatever the kind is. With type 2 the last two numbers are
// the start and end of a text range. The end is signed here, so a test that wants 0xFFFFFFFF
// passes it as -1.
Ref<ClientVisualElementContainer> Target(
    uint32_t spid, VisualShapeOrSoundAtom::Kind kind, int32_t type = 0, uint32_t data1 = 0, int32_t data2 = 0)
{
    Ref<ClientVisualElementContainer> element = ClientVisualElementContainer::Create();
    Ref<VisualShapeOrSoundAtom> atom = VisualShapeOrSoundAtom::Create(kind);
    atom->soundIdRef = spid;
    atom->type = type;
    atom->data1 = data1;
    atom->data2 = data2;
    element->visualElementAtom->m_pContainedItem_ = atom;
    return element;
}

// Gives the effect a child node whose set behaviour points at the target, which is what ties the
// effect to a shape. The child is returned so that a duration or delay can be put on it. The
// reference stays valid after the local one ends, because the effect's child list holds the node.
ExtTimeNodeContainer& AddSet(ExtTimeNodeContainer& effect, const Ref<ClientVisualElementContainer>& target)
{
    Ref<ExtTimeNodeContainer> child = Node();
    child->timeNodeAtom->type = 3;
    child->timeSetBehavior = TimeSetBehaviorContainer::Create();
    child->timeSetBehavior->behavior = TimeBehaviorContainer::Create();
    child->timeSetBehavior->behavior->clientVisualElement = target;
    effect.rgExtTimeNodeChildren.push_back(child);
    return *child;
}

// The behaviour of a behaviour node, acting on spid.
template <typename Container> Container& Behave(ExtTimeNodeContainer&, RefPtr<Container>& slot, uint32_t spid)
{
    // The slot is a member of the node, so assigning it both creates the behaviour and attaches
    // it. The node must outlive the reference returned. The container's atom is not set here;
    // callers fill in the one that Create has put there.
    slot = Container::Create();
    slot->behavior = TimeBehaviorContainer::Create();
    slot->behavior->clientVisualElement = Target(spid, VisualShapeOrSoundAtom::kGeneral);
    return *slot;
}

// Like AddSet it marks the child with type 3, but it adds no behaviour. Tests either fill one of
// the slots with Behave or use the bare node for its times alone.
ExtTimeNodeContainer& BehaviorChild(ExtTimeNodeContainer& effect)
{
    Ref<ExtTimeNodeContainer> child = Node();
    child->timeNodeAtom->type = 3;
    effect.rgExtTimeNodeChildren.push_back(child);
    return *child;
}

void SetDuration(ExtTimeNodeContainer& node, int32_t duration)
{
    node.timeNodeAtom->duration = duration;
    // The flag 0x10 goes together with the value. Nodes that are meant to have no duration get
    // neither.
    node.timeNodeAtom->flags |= 0x10;
}

void SetDelay(ExtTimeNodeContainer& node, int32_t delay)
{
    Ref<TimeConditionContainer> begin = TimeConditionContainer::Create();
    // Instance 1 marks a begin condition, as in the interactive sequence test. Each call adds a
    // further condition and leaves earlier ones in place.
    begin->rh_.recInstance = 1;
    begin->conditionAtom->delay = delay;
    node.rgTimeConditions.push_back(begin);
}

uint32_t FloatBits(float value)
{
    // The atoms are filled word by word, so a float has to go in as its bit pattern and not as a
    // converted number: 1.0f becomes 0x3F800000, not 1.
    return std::bit_cast<uint32_t>(value);
}

// A slide with shapes 10 and 11 and group 12, whose tree's root holds the
// given children.
struct Deck {
    Ref<PresentationDocument> document = PresentationDocument::Create();
    // Members are initialised in the order they are declared, so the document has to stay above
    // the slide, which is a plain pointer obtained from it.
    Slide* slide = document->NewSlide();
    Ref<SlideContainer> container = SlideContainer::Create();
    Ref<ExtTimeNodeContainer> root = Node();
    KelmoObjectBase* shape = nullptr;
    KelmoObjectBase* other = nullptr;
    KelmoObjectBase* group = nullptr;
    Ref<PPTTraverserImpl> traverser = PPTTraverserImpl::Create();

    Deck()
    {
        Ref<String> rect = String::CreateFromLatin1("rect");
        shape = slide->GetObjects()->NewRectangle(rect.get(), 0, 0, 1, 1);
        other = slide->GetObjects()->NewRectangle(rect.get(), 1, 1, 2, 2);
        group = slide->GetObjects()->NewGroup();
        traverser->AddShapeId(10, shape, false);
        traverser->AddShapeId(11, other, false);
        // The last argument is true for the group and false for the two rectangles. No other ids
        // are registered, so an id such as 99 stands for a shape that is not on the slide.
        traverser->AddShapeId(12, group, true);
        Ref<SlideProgTagsContainer> tags = SlideProgTagsContainer::Create();
        Ref<SlideProgTagsSubContainerOrAtom> entry = SlideProgTagsSubContainerOrAtom::Create();
        Ref<SlideProgBinaryTagContainer> binary = SlideProgBinaryTagContainer::Create();
        Ref<PP10SlideBinaryTagData> data = PP10SlideBinaryTagData::Create();
        // The root is shared by reference, so tests can go on adding children to it after
        // construction. What counts is the tree's state when Read is called.
        data->extTimeNodeContainer = root;
        binary->data = data;
        entry->m_pContainedItem_ = binary;
        tags->entries.push_back(entry);
        container->slideProgTagsContainer = tags;
    }
    // Runs the reader over the slide and returns the main timeline's animations. Effects with a
    // trigger have to be fetched from the slide. The result is a reference into the model, valid
    // only while the deck lives, and a slide without a main timeline answers with an empty list.
    const std::vector<Ref<Animation>>& Read()
    {
        traverser->TraverseAnimations(*slide, *container);
        // Static because a reference to it is returned, which a local list would not survive.
        static const std::vector<Ref<Animation>> kNone;
        AnimationTimeline* main = slide->GetMainAnimationTimeline();
        return main ? main->GetAnimations() : kNone;
    }
};

// The parent the effects sit under, as a click group holds them.
ExtTimeNodeContainer& Parent(Deck& deck)
{
    // Each call adds a new container under the root. Effects that should be siblings, as the time
    // tests need, have to share the result of a single call.
    Ref<ExtTimeNodeContainer> parent = Node();
    deck.root->rgExtTimeNodeChildren.push_back(parent);
    return *parent;
}

// Hands back the node that was passed in, so building and attaching can be nested in one
// expression. The parent's list keeps it alive.
ExtTimeNodeContainer& AddEffect(ExtTimeNodeContainer& parent, Ref<ExtTimeNodeContainer> effect)
{
    parent.rgExtTimeNodeChildren.push_back(effect);
    return *effect;
}

TEST(PPTAnimationReading, TransitionFromTheSlideShowAtom)
{
    Deck deck;
    Ref<SlideShowSlideInfoAtom> atom = SlideShowSlideInfoAtom::Create();
    // These are the values of the second preset row, type 10, direction 2 and speed 2, so effect
    // 4, options 4 and speed code 3 are expected here too, this time through the whole reader.
    atom->effectType = 10;
    atom->effectDirection = 2;
    atom->speed = 2;
    atom->fManualAdvance = true;
    // The time comes out unchanged as a delay of 3000, and the manual advance flag becomes the
    // on-click setting. Both can hold at once.
    atom->slideTime = 3000;
    deck.container->slideShowSlideInfoAtom = atom;
    deck.Read();
    auto* transition = DynamicCast<Transition>(deck.slide->GetTransition());
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->GetEffect(), 4);
    EXPECT_EQ(transition->GetOptions(), 4);
    EXPECT_EQ(transition->GetSpeed(), 3);
    EXPECT_TRUE(transition->GetOnClick());
    EXPECT_EQ(transition->GetDelay(), 3000u);
    EXPECT_FALSE(transition->GetBounced());
    // A negative advance time is none rather than four billion.
    atom->slideTime = -5;
    // The same deck is read a second time. The transition is fetched from the slide again, as the
    // pointer used above may belong to one that this read has replaced.
    deck.Read();
    EXPECT_EQ(DynamicCast<Transition>(deck.slide->GetTransition())->GetDelay(), 0u);
}

TEST(PPTAnimationReading, EffectsTakeTheirShapeClassAndDirection)
{
    Deck deck;
    ExtTimeNodeContainer& parent = Parent(deck);
    // Fly in from subtype 4 on a click; the same as an exit, after previous.
    AddSet(AddEffect(parent, Effect(1, 1, 2, 4)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    AddSet(AddEffect(parent, Effect(3, 2, 2, 4)), Target(11, VisualShapeOrSoundAtom::kGeneral));
    // Dissolve out; float 47; media call 2.
    AddSet(AddEffect(parent, Effect(2, 2, 9)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    // Subtype 3 has no effect on preset 47: the reader should give effect 57 with direction 0, as
    // the preset table does.
    AddSet(AddEffect(parent, Effect(1, 1, 47, 3)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    AddSet(AddEffect(parent, Effect(1, 6, 2)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    // A text range of an entrance effect; a group animated whole.
    AddSet(AddEffect(parent, Effect(1, 1, 10)), Target(10, VisualShapeOrSoundAtom::kGeneral, 2, 5, 12));
    // Id 12 is the group, which has to come back as the group itself and not as any of its
    // members.
    AddSet(AddEffect(parent, Effect(1, 1, 10)), Target(12, VisualShapeOrSoundAtom::kGeneral));
    const auto& animations = deck.Read();
    // The seven effects are checked by index below, so the count is asserted first. They appear in
    // the order they were added to the parent.
    ASSERT_EQ(animations.size(), 7u);
    struct Expect {
        KelmoObjectBase* shape;
        // Start and group are the model's codes, not the file's. Node types 1, 2 and 3 become
        // start types 0, 1 and 2; classes 1, 2 and 6 become groups 0, 2 and 4.
        int32_t start, group, effect;
        uint32_t direction;
        bool entranceExit;
    };
    const Expect expected[] = {
        { deck.shape, 0, 0, 14, 1, true },
        { deck.other, 2, 2, 15, 2, true },
        { deck.shape, 1, 2, 12, 32, true },
        { deck.shape, 0, 0, 57, 0, true },
        { deck.shape, 0, 4, 133, 0, false },
        { deck.shape, 0, 0, 49, 0, true },
        { deck.group, 0, 0, 49, 0, true },
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Animation& animation = *animations[i];
        EXPECT_EQ(animation.GetAnimatedShape(), expected[i].shape);
        EXPECT_EQ(animation.GetStartType(), expected[i].start);
        EXPECT_EQ(animation.GetEffectGroupType(), expected[i].group);
        EXPECT_EQ(animation.GetEffectType(), expected[i].effect);
        EXPECT_EQ(animation.GetDirectionType(), expected[i].direction);
        // Only entrances and exits are of this class. The media call is the one row where the cast
        // must fail.
        EXPECT_EQ(dynamic_cast<const EntranceExitAnimation*>(&animation) != nullptr, expected[i].entranceExit);
    }
    // The sixth effect had a text range as its target. No paragraphs were noted for shape 10 in
    // this deck, so 5 to 12 stays a range of characters.
    AnimatedPropertyBase* text = animations[5]->GetAnimatedProperty();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->GetIsTextAnimation());
    EXPECT_FALSE(text->GetIsTextAnimationByParagraph());
    EXPECT_EQ(text->GetTextAnimationRangeStart(), 5u);
    EXPECT_EQ(text->GetTextAnimationRangeEnd(), 12u);
    // An entrance aimed at the whole shape has nothing further to say, so it carries no property
    // at all.
    EXPECT_FALSE(animations[0]->GetAnimatedProperty());
}

// The effect node's repeat modifier (type 0, a float count); other
// modifiers, and counts that are no count above 0, leave one run.
TEST(PPTAnimationReading, RepeatCountFromTheTimeModifier)
{
    Deck deck;
    ExtTimeNodeContainer& parent = Parent(deck);
    // Each call adds one complete effect, with a set behaviour so that it does become an
    // animation, and then its modifiers. Word 0 is the modifier's type and word 1 the value as
    // float bits.
    auto modified = [&](std::initializer_list<std::pair<uint32_t, float>> modifiers) {
        ExtTimeNodeContainer& effect = AddEffect(parent, Effect(1, 1, 10));
        AddSet(effect, Target(10, VisualShapeOrSoundAtom::kGeneral));
        for (const auto& [type, value] : modifiers) {
            Ref<TimeModifierAtom> atom = TimeModifierAtom::Create();
            atom->SetWord(0, type);
            atom->SetWord(1, FloatBits(value));
            effect.rgTimeModifierAtom.push_back(atom);
        }
    };
    modified({ { 0, 2.0f } });
    modified({ { 0, 0.5f } });
    modified({ { 2, 3.0f } });
    modified({});
    modified({ { 0, 0.0f } });
    modified({ { 0, -4.0f } });
    // NaN fails every ordered comparison, so a test for "value <= 0" would let it through as a
    // count. The row makes sure that it ends as a single run.
    modified({ { 0, std::numeric_limits<float>::quiet_NaN() } });
    const auto& animations = deck.Read();
    ASSERT_EQ(animations.size(), 7u);
    // One entry for each call above, in the same order. The second shows that a count below 1 is
    // kept as it is, and the third that type 2 is no repeat, though its value would be a valid
    // count. The numbers have exact float forms, so plain equality will do.
    const float expected[] = { 2.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(animations[i]->GetRepeatCount(), expected[i]) << i;
}

TEST(PPTAnimationReading, NodesThatMakeNoAnimation)
{
    Deck deck;
    ExtTimeNodeContainer& parent = Parent(deck);
    // A sound, a shape id not on the slide, no behaviour at all.
    AddSet(AddEffect(parent, Effect(1, 1, 2, 4)), Target(10, VisualShapeOrSoundAtom::kSound));
    // Each case spoils one thing and leaves the rest in order. Here the effect and its behaviour
    // are complete, but 99 was never registered with the traverser.
    AddSet(AddEffect(parent, Effect(1, 1, 2, 4)), Target(99, VisualShapeOrSoundAtom::kGeneral));
    AddEffect(parent, Effect(1, 1, 2, 4));
    // One variant only; a verb; no preset id; an unknown class.
    Ref<ExtTimeNodeContainer> lone = Node();
    // This node has its class but lacks the type, the preset id and the subtype.
    AddInt(*lone, 11, 1);
    AddSet(AddEffect(parent, lone), Target(10, VisualShapeOrSoundAtom::kGeneral));
    AddSet(AddEffect(parent, Effect(1, 5, 2)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    Ref<ExtTimeNodeContainer> noId = Node();
    // Type and class are both present this time, so the absence of a preset id is what has to stop
    // the node.
    AddInt(*noId, 20, 1);
    AddInt(*noId, 11, 1);
    AddSet(AddEffect(parent, noId), Target(10, VisualShapeOrSoundAtom::kGeneral));
    AddSet(AddEffect(parent, Effect(1, 9, 2)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    // One check covers all the nodes, since a single one turned into an animation would make the
    // list non-empty. The result is the same whether the slide has an empty main timeline or none.
    EXPECT_TRUE(deck.Read().empty());
}

TEST(PPTAnimationReading, InteractiveSequencesGoOnTheirTriggersTimeline)
{
    Deck deck;
    // The main sequence's effect, then an interactive sequence triggered
    // by a click on shape 11.
    ExtTimeNodeContainer& main = Parent(deck);
    AddSet(AddEffect(main, Effect(1, 1, 10)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    ExtTimeNodeContainer& sequence = Parent(deck);
    // Node type 5 marks the container as an interactive sequence; the effects below it are then
    // sorted by the trigger.
    AddInt(sequence, 20, 5);
    Ref<TimeConditionContainer> begin = TimeConditionContainer::Create();
    begin->rh_.recInstance = 1;
    // The trigger is described in two parts: this field says that an object starts the sequence,
    // and the visual element says which one, here shape 11.
    begin->conditionAtom->triggerObject = 1;
    begin->visualElement = Target(11, VisualShapeOrSoundAtom::kGeneral);
    sequence.rgTimeConditions.push_back(begin);
    // The effect is placed one level deeper than in the orphan sequence further down, so the
    // trigger has to carry through the container in between.
    Ref<ExtTimeNodeContainer> group = Node();
    sequence.rgExtTimeNodeChildren.push_back(group);
    AddSet(AddEffect(*group, Effect(1, 3, 8)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    // A sequence whose trigger is no shape on the slide keeps its effect
    // on the main timeline rather than losing it.
    ExtTimeNodeContainer& orphan = Parent(deck);
    // Marked as interactive like the first sequence, but it gets no begin condition, so no trigger
    // shape can be found for it.
    AddInt(orphan, 20, 5);
    AddSet(AddEffect(orphan, Effect(1, 2, 1)), Target(10, VisualShapeOrSoundAtom::kGeneral));
    const auto& animations = deck.Read();
    // Effect 49 is the main sequence's entrance and effect 1 the orphan's exit. The triggered
    // effect must not appear here as well.
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0]->GetEffectType(), 49);
    EXPECT_EQ(animations[1]->GetEffectType(), 1);
    const auto* triggered = deck.slide->GetTriggeredAnimationTimelines();
    ASSERT_TRUE(triggered);
    // A single timeline for two interactive sequences: the orphan must not leave an empty one
    // behind.
    ASSERT_EQ(triggered->size(), 1u);
    EXPECT_EQ((*triggered)[0]->GetTriggerObject(), deck.other);
    ASSERT_EQ((*triggered)[0]->GetAnimations().size(), 1u);
    // Emphasis preset 8 is effect 69, the spin, which shows that the effect built for the trigger
    // has ended up on its timeline.
    EXPECT_EQ((*triggered)[0]->GetAnimations()[0]->GetEffectType(), 69);
}

TEST(PPTAnimationReading, DurationsUnderOneParent)
{
    struct Row {
        const char* what;
        // Every pair makes one effect with one behaviour under a common parent, so the rows show
        // how times add up across siblings.
        std::vector<std::pair<int64_t, int64_t>> nodes; // duration (or none: INT64_MIN), delay (none: INT64_MIN)
        uint32_t expected;
    };
    // The marker lies outside the int32 range on purpose. Any value a record can hold, -1 and the
    // smallest int32 included, stays usable as test data.
    constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    // A delay is added to the longest duration known so far: 1000 and then 250 give 1250. A delay
    // of -1 is indefinite and adds nothing, whereas the smallest int32 makes the whole time
    // unknown. Two int32 maxima add up to 4294967294, which is 0xFFFFFFFE, and further delays
    // leave it there. A duration of 1 is read as 0, which is a known time and differs from
    // kNoDuration.
    const Row rows[] = {
        { "the longer of 500 and 1000", { { 500, kNone }, { 1000, kNone } }, 1000 },
        { "a delay after a duration adds to it", { { 1000, kNone }, { kNone, 250 } }, 1250 },
        { "no duration known", { { kNone, kNone } }, PPTReaderWriter::kNoDuration },
        { "1 ms is none", { { 1, kNone } }, 0 },
        { "an indefinite delay adds nothing", { { 1000, -1 } }, 1000 },
        { "largest duration and delay do not overflow", { { kMax, kMax } }, 0xFFFFFFFEu },
        { "smallest delay", { { 1000, kMin } }, PPTReaderWriter::kNoDuration },
        { "a duration of 2^32 - 1 is indefinite", { { -1, kNone } }, PPTReaderWriter::kNoDuration },
        { "delays pile up to the cap", { { kMax, kMax }, { kNone, kMax }, { kNone, kMax } }, 0xFFFFFFFEu },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Ref<ExtTimeNodeContainer> parent = Node();
        for (const auto& [duration, delay] : row.nodes) {
            Ref<ExtTimeNodeContainer> effect = Node();
            ExtTimeNodeContainer& behavior = BehaviorChild(*effect);
            // Duration and delay are set only when the row gives them, so "absent" is tested as a
            // node without the record and not as one holding a zero.
            if (duration != kNone)
                SetDuration(behavior, static_cast<int32_t>(duration));
            if (delay != kNone)
                SetDelay(behavior, static_cast<int32_t>(delay));
            parent->rgExtTimeNodeChildren.push_back(effect);
        }
        // The function is called on the parent directly. The times do not depend on shapes, so no
        // deck and no targets are needed.
        EXPECT_EQ(PPTReaderWriter::GetAnimationTime(*parent), row.expected);
    }
    // A node without children has no time to report, and the answer is "unknown" and not 0.
    EXPECT_EQ(PPTReaderWriter::GetAnimationTime(*Node()), PPTReaderWriter::kNoDuration);
}

// Effects side by side under one container (with-previous ones): each
// keeps the time of its own behaviours; one whose behaviours give none
// takes the container's.
TEST(PPTAnimationReading, EachEffectKeepsItsOwnTime)
{
    constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
    using Behaviours = std::vector<std::pair<int64_t, int64_t>>; // duration, delay (none: kNone)
    struct Row {
        const char* what;
        // The outer list is the effects under one parent, the inner one the behaviours of each.
        // expected[i] belongs to effects[i].
        std::vector<Behaviours> effects;
        std::vector<uint32_t> expected;
    };
    // In the delayed row the first effect has behaviours of 500 and of 500 after 250, so it lasts
    // 750, and its sibling of 100 is not drawn in. In the row without a time of its own the first
    // effect takes the container's 1000, which comes from its sibling.
    const Row rows[] = {
        { "a short one beside a long one", { { { 500, kNone } }, { { 2000, kNone } } }, { 500, 2000 } },
        { "the long one first", { { { 2000, kNone } }, { { 500, kNone } } }, { 2000, 500 } },
        { "a delayed behaviour of its own", { { { 500, kNone }, { 500, 250 } }, { { 100, kNone } } }, { 750, 100 } },
        { "none of its own: the container's", { { { kNone, kNone } }, { { 1000, kNone } } }, { 1000, 1000 } },
        { "one effect alone", { { { 300, kNone } } }, { 300 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Deck deck;
        ExtTimeNodeContainer& parent = Parent(deck);
        for (const Behaviours& behaviours : row.effects) {
            ExtTimeNodeContainer& effect = AddEffect(parent, Effect(1, 1, 10));
            for (const auto& [duration, delay] : behaviours) {
                // The child needs a set behaviour with a target here, unlike the bare nodes of the
                // previous test, because effects without a shape make no animation to look at.
                ExtTimeNodeContainer& child = AddSet(effect, Target(10, VisualShapeOrSoundAtom::kGeneral));
                if (duration != kNone)
                    SetDuration(child, static_cast<int32_t>(duration));
                if (delay != kNone)
                    SetDelay(child, static_cast<int32_t>(delay));
            }
        }
        const auto& animations = deck.Read();
        // Asserted so that the index below stays within the list of expected times.
        ASSERT_EQ(animations.size(), row.expected.size());
        for (size_t i = 0; i < animations.size(); ++i)
            EXPECT_EQ(animations[i]->GetDuration(), row.expected[i]) << "effect " << i;
    }
}

// The format stores a paragraph build as the characters of its paragraphs:
// a range of whole paragraphs of the shape's text ("ab", "cde", "f") is
// read as those paragraphs, with or without the last one's mark; a range
// that cuts a paragraph, runs backwards or past the text stays a
// character range, as does any range of a shape whose text is not known.
TEST(PPTAnimationReading, WholeParagraphRangesAreParagraphBuilds)
{
    // The offsets count the marks too. In "ab", "cde", "f" the text of the paragraphs starts at 0,
    // 3 and 7, with marks at 2 and 6, so 3 to 6 is "cde" and 3 to 7 includes its mark. The last
    // paragraph may count a closing mark as well, hence 7 to 9 is accepted and 7 to 10 is not.
    struct Row {
        uint32_t spid, start, end;
        bool byParagraph;
        // Paragraph numbers from 0, both inclusive, when byParagraph is true; otherwise the
        // character offsets exactly as they were stored.
        uint32_t first, last;
    } rows[] = {
        { 10, 0, 3, true, 0, 0 },
        { 10, 0, 2, true, 0, 0 },
        { 10, 3, 7, true, 1, 1 },
        { 10, 3, 6, true, 1, 1 },
        { 10, 0, 7, true, 0, 1 },
        { 10, 7, 9, true, 2, 2 },
        { 10, 7, 8, true, 2, 2 },
        { 10, 0, 9, true, 0, 2 },
        { 10, 1, 3, false, 1, 3 },
        { 10, 0, 4, false, 0, 4 },
        { 10, 3, 2, false, 3, 2 },
        { 10, 5, 5, false, 5, 5 },
        { 10, 7, 10, false, 7, 10 },
        { 10, 0, 0xFFFFFFFF, false, 0, 0xFFFFFFFF },
        { 11, 0, 3, false, 0, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.spid) + ": " + std::to_string(row.start) + "-" + std::to_string(row.end));
        Deck deck;
        // The text is made known before the read, and for shape 10 only. Shape 11 with 0 to 3
        // would fit the first paragraph, but without a text it has to stay a character range.
        deck.traverser->NoteParagraphs(*deck.shape, u"ab\rcde\rf");
        // The end is converted to a signed field and back, so 0xFFFFFFFF is stored as -1 and has
        // to return as 0xFFFFFFFF without being taken for a position inside the text.
        AddSet(AddEffect(Parent(deck), Effect(1, 1, 10)),
            Target(row.spid, VisualShapeOrSoundAtom::kGeneral, 2, row.start, static_cast<int32_t>(row.end)));
        const auto& animations = deck.Read();
        // An odd range never costs the effect itself; each row still gives one animation with a
        // text property.
        ASSERT_EQ(animations.size(), 1u);
        AnimatedPropertyBase* text = animations[0]->GetAnimatedProperty();
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->GetIsTextAnimation());
        EXPECT_EQ(text->GetIsTextAnimationByParagraph(), row.byParagraph);
        EXPECT_EQ(text->GetTextAnimationRangeStart(), row.first);
        EXPECT_EQ(text->GetTextAnimationRangeEnd(), row.last);
    }
}

TEST(PPTAnimationReading, OpacityOfATransparencyEmphasis)
{
    struct Row {
        std::vector<std::u16string> strings;
        // False means that the animation exists but has no opacity property. That differs from
        // true with an opacity of 0, which is what a list without a usable opacity entry gives.
        bool property;
        double opacity;
    };
    // The first string with a colon decides. "other: 1" therefore ends the search with 0 although
    // a good entry follows, while "no colon" is passed over. Once the name is right the number has
    // to be entirely valid and from 0 to 1: the comma, nan, inf, the overflowing 1e400, an empty
    // value and both values out of range leave no property.
    const Row rows[] = {
        { { u"opacity: 0.25" }, true, 0.25 },
        { { u"other: 1", u"opacity: 0.25" }, true, 0 },
        { { u"no colon", u"opacity:1" }, true, 1 },
        { {}, true, 0 },
        { { u"opacity: 0,25" }, false, 0 },
        { { u"opacity: nan" }, false, 0 },
        { { u"opacity:1e400" }, false, 0 },
        { { u"opacity: inf" }, false, 0 },
        { { u"opacity:" }, false, 0 },
        { { u"opacity: 1.5" }, false, 0 },
        { { u"opacity: -0.1" }, false, 0 },
    };
    for (const Row& row : rows) {
        // back() must not be called on an empty list, so the row without strings gets a label of
        // its own.
        SCOPED_TRACE(row.strings.empty() ? std::string("none") : String::Create(row.strings.back())->UTF8());
        Deck deck;
        ExtTimeNodeContainer& effect = AddEffect(Parent(deck), Effect(1, 3, 9));
        ExtTimeNodeContainer& child = BehaviorChild(effect);
        // The strings belong to an effect behaviour, so the child is built bare and the
        // timeEffectBehavior slot filled, which also gives the effect its shape.
        TimeEffectBehaviorContainer& behavior = Behave(child, child.timeEffectBehavior, 10);
        behavior.behavior->propertyList = TimePropertyList4TimeBehavior::Create();
        for (const std::u16string& text : row.strings) {
            Ref<TimeVariant4Behavior> entry = TimeVariant4Behavior::Create();
            // Every string becomes an entry with instance 1, in row order. The order matters for
            // the rows with two strings.
            entry->rh_.recInstance = 1;
            Ref<TimeVariantString> string = TimeVariantString::Create();
            string->stringValue = text;
            entry->m_pContainedItem_ = string;
            behavior.behavior->propertyList->entries.push_back(entry);
        }
        const auto& animations = deck.Read();
        // Whatever the strings say, the effect itself must survive with type 71; only its property
        // depends on them.
        ASSERT_EQ(animations.size(), 1u);
        EXPECT_EQ(animations[0]->GetEffectType(), 71);
        auto* opacity = DynamicCast<AnimatedEffect>(animations[0]->GetAnimatedProperty());
        EXPECT_EQ(opacity != nullptr, row.property);
        if (opacity) {
            EXPECT_DOUBLE_EQ(opacity->GetOpacity(), row.opacity);
        }
    }
}

TEST(PPTAnimationReading, EmphasisProperties)
{
    Deck deck;
    ExtTimeNodeContainer& parent = Parent(deck);
    // Spin by 360 counter-clockwise.
    {
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(parent, Effect(1, 3, 8)));
        TimeRotationBehaviorContainer& rotation = Behave(child, child.timeRotationBehavior, 10);
        auto* atom = dynamic_cast<TimeRotationBehaviorAtom*>(rotation.atom.get());
        // Word 0 tells which of the words after it count. 0x1 goes with the angle in word 1, and
        // 0x8 with the direction in word 4.
        atom->SetWord(0, 0x1 | 0x8);
        atom->SetWord(1, FloatBits(360));
        atom->SetWord(4, 1);
    }
    // Grow by 150 %, 150 %.
    {
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(parent, Effect(1, 3, 6)));
        TimeScaleBehaviorContainer& scale = Behave(child, child.timeScaleBehavior, 10);
        auto* atom = dynamic_cast<TimeScaleBehaviorAtom*>(scale.atom.get());
        // 0x1 covers both factors, horizontal in word 1 and vertical in word 2. They are
        // percentages and are read as fractions, 150 as 1.5.
        atom->SetWord(0, 0x1);
        atom->SetWord(1, FloatBits(150));
        atom->SetWord(2, FloatBits(150));
    }
    // Fill colour to red only; an infinite spin angle and a huge scale.
    {
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(parent, Effect(1, 3, 1)));
        TimeColorBehaviorContainer& colour = Behave(child, child.timeColorBehavior, 10);
        auto* atom = dynamic_cast<TimeColorBehaviorAtom*>(colour.atom.get());
        // Only the "to" colour is marked as present. The "from" colour therefore has to stay at
        // its default, opaque black.
        atom->flag = 0x4;
        atom->colorTo.model = TimeAnimateColor::kRGB;
        atom->colorTo.values[0] = 255;
    }
    {
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(parent, Effect(1, 3, 8)));
        TimeRotationBehaviorContainer& rotation = Behave(child, child.timeRotationBehavior, 10);
        auto* atom = dynamic_cast<TimeRotationBehaviorAtom*>(rotation.atom.get());
        atom->SetWord(0, 0x1);
        // The bits of an infinite float are a legal word in the file, so such an angle can reach
        // the conversion to radians.
        atom->SetWord(1, FloatBits(-std::numeric_limits<float>::infinity()));
    }
    {
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(parent, Effect(1, 3, 6)));
        TimeScaleBehaviorContainer& scale = Behave(child, child.timeScaleBehavior, 10);
        auto* atom = dynamic_cast<TimeScaleBehaviorAtom*>(scale.atom.get());
        atom->SetWord(0, 0x1);
        // A finite but absurd factor. It takes the same division by 100 as any other and comes out
        // as 1e7, with no cap applied.
        atom->SetWord(1, FloatBits(1e9f));
    }
    const auto& animations = deck.Read();
    // The five animations are in the order of the blocks above: spin, grow, colour, infinite spin,
    // huge scale.
    ASSERT_EQ(animations.size(), 5u);
    auto* spin = DynamicCast<AnimatedRotation>(animations[0]->GetAnimatedProperty());
    ASSERT_TRUE(spin);
    EXPECT_EQ(animations[0]->GetEffectType(), 69);
    // 360 degrees in radians, rounded to six decimals. EXPECT_DOUBLE_EQ allows only a few units in
    // the last place, so a conversion with a more precise pi would fail here.
    EXPECT_DOUBLE_EQ(spin->GetBy(), 6.283185);
    EXPECT_FALSE(spin->GetClockwise());
    auto* grow = DynamicCast<AnimatedScale>(animations[1]->GetAnimatedProperty());
    ASSERT_TRUE(grow);
    EXPECT_DOUBLE_EQ(grow->GetByXPercentage(), 1.5);
    EXPECT_DOUBLE_EQ(grow->GetByYPercentage(), 1.5);
    auto* colour = DynamicCast<AnimatedColor>(animations[2]->GetAnimatedProperty());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetFromColor_(), 0x000000FFu);
    // Packed with red on top and alpha at the bottom, so pure red is 0xFF0000FF. The default
    // above, 0x000000FF, differs only in the red byte.
    EXPECT_EQ(colour->GetToColor_(), 0xFF0000FFu);
    auto* infinite = DynamicCast<AnimatedRotation>(animations[3]->GetAnimatedProperty());
    ASSERT_TRUE(infinite);
    // An angle that is not finite is replaced by 0, while the property itself is still made.
    EXPECT_EQ(infinite->GetBy(), 0);
    auto* huge = DynamicCast<AnimatedScale>(animations[4]->GetAnimatedProperty());
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isfinite(huge->GetByXPercentage()));
    EXPECT_DOUBLE_EQ(huge->GetByXPercentage(), 1e7);
}

TEST(PPTAnimationReading, MotionPathsTakeTheirTextAndToValues)
{
    struct Row {
        std::u16string path;
        size_t points;
    };
    // Three commands give three points. In the second row neither number after L is finite, as
    // 1e400 is beyond a double, so that line is dropped and the other two points stay. Text that
    // is no path gives no points.
    const Row rows[] = {
        { u"M 0 0 L 0.25 0.5 E", 3 },
        { u"M 0 0 L nan 1e400 E", 2 },
        { u"garbage", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(String::Create(row.path)->UTF8());
        Deck deck;
        ExtTimeNodeContainer& child = BehaviorChild(AddEffect(Parent(deck), Effect(1, 4, 0)));
        TimeMotionBehaviorContainer& motion = Behave(child, child.timeMotionBehavior, 10);
        auto* atom = dynamic_cast<TimeMotionBehaviorAtom*>(motion.atom.get());
        // By, to and path used; by values must not reach the motion.
        atom->SetWord(0, 0x1 | 0x4 | 0x10);
        // Word 1 holds a horizontal "by" value; words 5 and 6 hold the "to" values. They are
        // fractions already and are not divided by 100 as the scale factors are.
        atom->SetWord(1, FloatBits(0.5f));
        atom->SetWord(5, FloatBits(0.25f));
        atom->SetWord(6, FloatBits(0.75f));
        Ref<TimeVariantString> text = TimeVariantString::Create();
        // The string is given a closing NUL, and the point counts have to hold with it there: the
        // terminator must not count as a further command.
        text->stringValue = row.path + u'\0';
        // The path text is taken from the first of the container's value slots.
        motion.values[0] = text;
        const auto& animations = deck.Read();
        ASSERT_EQ(animations.size(), 1u);
        EXPECT_EQ(animations[0]->GetEffectType(), 135);
        auto* property = DynamicCast<AnimatedMotion>(animations[0]->GetAnimatedProperty());
        ASSERT_TRUE(property);
        EXPECT_DOUBLE_EQ(property->GetToXPercentage(), 0.25);
        EXPECT_DOUBLE_EQ(property->GetToYPercentage(), 0.75);
        // The flag for "by" is set and 0.5 is stored, yet the model shows 0 because that value is
        // not carried over.
        EXPECT_EQ(property->GetByXPercentage(), 0);
        EXPECT_TRUE(property->GetOriginAtObjCenterInfo());
        KelmoPath* path = property->PeekPath_();
        // Even "garbage" leaves a path object; it is empty, not null.
        ASSERT_TRUE(path);
        EXPECT_EQ(path->GetPathPointCount(), row.points);
    }
}

TEST(PPTAnimationReading, WideTreesAreReadOnce)
{
    // One parent of many effects, read in one pass: each effect keeps its
    // own behaviours' duration, not the longest of its siblings'.
    constexpr size_t kEffects = 20000;
    Deck deck;
    ExtTimeNodeContainer& parent = Parent(deck);
    for (size_t i = 0; i < kEffects; ++i) {
        ExtTimeNodeContainer& effect = AddEffect(parent, Effect(1, 1, 10));
        ExtTimeNodeContainer& child = AddSet(effect, Target(10, VisualShapeOrSoundAtom::kGeneral));
        // Effect i lasts i, so every sibling has a different time and a mix-up shows at once. The
        // longest of them, 19999, would turn up everywhere if the parent's time were used.
        SetDuration(child, static_cast<int32_t>(i));
    }
    const auto& animations = deck.Read();
    ASSERT_EQ(animations.size(), kEffects);
    // The first effect has a stated duration of 0, which has to stay 0 and not be filled in from
    // its container. The three samples avoid the duration of 1, which is read as 0.
    EXPECT_EQ(animations.front()->GetDuration(), 0u);
    EXPECT_EQ(animations[kEffects / 2]->GetDuration(), kEffects / 2);
    EXPECT_EQ(animations.back()->GetDuration(), kEffects - 1);
}

// --- Corpus decks ------------------------------------------------------------

RefPtr<PresentationDocument> OpenCorpusDeck(const char* name)
{
    // The environment variable wins over the directory compiled in, so the corpus can be moved
    // without a new build.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    std::filesystem::path path = std::filesystem::path(shared ? shared : KELMO_SHARED_DIR) / "corpus" / name;
    Ref<String> file = String::CreateFromUTF8Lossy(path.string());
    RefPtr<Data> bytes = MobileHelperFiles::ReadDataFromFile(file.get());
    // A file that cannot be read gives null, which lets the caller skip the test where the corpus
    // is not installed.
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    return PPTReaderWriter::PresentationFromPPTData(bytes.get(), error.get(), nullptr);
}

TEST(PPTAnimationReading, CorpusDecksGetTheirEffects)
{
    RefPtr<PresentationDocument> deck = OpenCorpusDeck("poi/slideshow/52244.ppt");
    if (!deck)
        GTEST_SKIP() << "corpus is missing";
    ASSERT_FALSE(deck->GetSlides().empty());
    AnimationTimeline* main = deck->GetSlides()[0]->GetMainAnimationTimeline();
    ASSERT_TRUE(main);
    const auto& animations = main->GetAnimations();
    // Asserted before indexing: both animations are compared in detail below.
    ASSERT_EQ(animations.size(), 2u);
    // Fly in from the left, then a box, each after the previous one.
    EXPECT_EQ(animations[0]->GetEffectType(), 14);
    EXPECT_EQ(animations[0]->GetDirectionType(), 4u);
    EXPECT_EQ(animations[1]->GetEffectType(), 3);
    EXPECT_EQ(animations[1]->GetDirectionType(), 0x20u);
    for (const Ref<Animation>& animation : animations) {
        EXPECT_EQ(animation->GetStartType(), Animation::kStartAfterPrevious);
        // Both effects last 500, each from its own behaviours, and both act on a graphic object
        // and not on a group.
        EXPECT_EQ(animation->GetDuration(), 500u);
        EXPECT_TRUE(DynamicCast<KelmoGraphicObjectBase>(animation->GetAnimatedShape()));
    }
    EXPECT_NE(animations[0]->GetAnimatedShape(), animations[1]->GetAnimatedShape());

    // Most of this deck's effects act on groups, which play whole.
    deck = OpenCorpusDeck("poi/slideshow/bug58718_008558.ppt");
    // Not skipped but required: the first deck was found, so the corpus is there. Assigning to
    // deck also lets go of the first document, so main and animations above must not be used from
    // here on.
    ASSERT_TRUE(deck);
    size_t effects = 0, onGroups = 0;
    for (const Ref<Slide>& slide : deck->GetSlides()) {
        // A slide without animations may have no main timeline, and it then adds nothing to the
        // counts.
        if (AnimationTimeline* timeline = slide->GetMainAnimationTimeline()) {
            for (const Ref<Animation>& animation : timeline->GetAnimations()) {
                ++effects;
                // The comparison adds 1 for a group and 0 for any other shape or for none.
                onGroups += DynamicCast<KelmoObjectGroup>(animation->GetAnimatedShape()) != nullptr;
            }
        }
    }
    // Exact totals over all the slides, so an effect lost or made twice is noticed, and so is a
    // group that is no longer matched to its effect. The other 9 of the 39 act on something else
    // than a group.
    EXPECT_EQ(effects, 39u);
    EXPECT_EQ(onGroups, 30u);
}

} // namespace
} // namespace kelmo
