// The animation records: typed values and property lists, behaviours and
// their targets, the time-node tree's grammar and traversal, build lists,
// shape animation information, sounds, slide tags and comments. Every
// record read is written back as read, and GetLength counts what is
// written; damaged input fails the read without a crash.

#include "PPTTestDecks.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPT/PPTLimits.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

namespace kelmo {
namespace {

using test::Bytes;
using test::In;
using test::PutU32;
using test::Record;
using test::Written;

// Joins byte runs in the order given. Record bodies are built with it, so the order of the parts
// is the order in which a reader meets the child records.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Four bytes go out per word, so the eight words of a time-node atom make a 32-byte body. Signed
// fields have to be cast by the caller, and floats are passed as their bit patterns.
Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t word : words)
        PutU32(out, word);
    return out;
}

// No terminator is added: "ab" gives four bytes. A test that wants a stored null has to put it in
// the string itself, as the motion path rows do.
Bytes Utf16(const std::u16string& text)
{
    Bytes out;
    for (char16_t unit : text)
        test::PutU16(out, unit);
    return out;
}

// A value record: type byte, then the value's bytes.
Bytes Value(uint16_t instance, uint8_t type, const Bytes& value)
{
    return Record(0, instance, 0xF142, Cat({ { type }, value }));
}

// Type byte 1 marks an integer. The whole record is 13 bytes: 8 of header, the type byte and 4 of
// value. The list overrun case relies on this size when it declares a length of 10.
Bytes IntValue(uint16_t instance, int32_t value)
{
    return Value(instance, 1, Words({ static_cast<uint32_t>(value) }));
}

// Body layout in words: the node type is word 2, the duration word 6 and the flags word 7. The
// default flag 8 is the grouping flag; without it the reader treats a type 3 node as kind 0. With
// its header the atom takes 40 bytes.
Bytes NodeAtom(int32_t type, uint32_t flags = 8, int32_t duration = 0)
{
    return Record(
        0, 0, 0xF127, Words({ 0, 0, static_cast<uint32_t>(type), 0, 0, 0, static_cast<uint32_t>(duration), flags }));
}

// The atom has to come first in the container. The records in rest follow unchanged, so a test
// controls their order and can place them where the grammar does not expect them.
Bytes Node(int32_t type, const Bytes& rest = {}, uint32_t flags = 8)
{
    return Record(0xF, 1, 0xF144, Cat({ NodeAtom(type, flags), rest }));
}

// The atom's five words are type, reference type, id and two data words. Type and reference type
// together choose the class that reads the atom, while the 0xF13C container around it stays the
// same.
Bytes ShapeTarget(int32_t type, int32_t refType, uint32_t id, uint32_t data1 = 0, uint32_t data2 = 0)
{
    return Record(0xF, 0, 0xF13C,
        Record(0, 0, 0x2AFB, Words({ static_cast<uint32_t>(type), static_cast<uint32_t>(refType), id, data1, data2 })));
}

// Builds the common part that the behaviour containers in these tests end with. The optional
// string list and property list go between the four-word atom and the target, in that order.
Bytes Behavior(const Bytes& between = {}, const Bytes& target = ShapeTarget(0, 1, 1025))
{
    return Record(0xF, 0, 0xF12A, Cat({ Record(0, 0, 0xF133, Words({ 0, 0, 0, 0 })), between, target }));
}

// The instance gives the condition its role in a node: 1 and 2 land in the node's condition list,
// 6 is the end-sync condition. The trigger is the atom's first word and decides whether a target
// in rest is read.
Bytes Condition(uint16_t instance, int32_t trigger = 0, const Bytes& rest = {})
{
    return Record(
        0xF, instance, 0xF125, Cat({ Record(0, 0, 0xF128, Words({ static_cast<uint32_t>(trigger), 0, 0, 0 })), rest }));
}

// Reads one record and, when that succeeds, checks the round trip: the input is used up, the bytes
// written equal the bytes read, and GetLength agrees with both. Many tests call it for these
// checks alone and drop the result. After an expected failure the returned record may be partly
// filled, so its fields should not be examined.
template <typename T> Ref<T> Read(const Bytes& bytes, bool expected = true)
{
    Ref<T> record = T::Create();
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<MemoryInputStream> in = In(bytes);
    bool read = false;
    // Damage can show itself as a false return or as an EngineException. Both count as a failed
    // read; another kind of exception would escape and fail the test.
    try {
        read = record->ReadFromStream(in.get(), helper.get());
    } catch (const EngineException&) {
        read = false;
    }
    // EXPECT is used here because the function returns a value, and the ASSERT macros need a void
    // function. The checks below therefore run under the plain test of read.
    EXPECT_EQ(read, expected);
    if (read) {
        // Catches a reader that stops short of the record's end or runs past it, which comparing
        // the written bytes alone might not show.
        EXPECT_EQ(in->GetOffset(), bytes.size());
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
        EXPECT_TRUE(record->WriteToStream(out.get(), helper.get()));
        EXPECT_EQ(Written(out), bytes);
        EXPECT_EQ(record->GetLength(), bytes.size());
    }
    return record;
}

// Gives "" for null and for a record that is not a PPTRecordBase. A record kept whole reports
// "opaque", so the tests can tell a kept record from an absent one.
std::string ClassOf(const MSOfficeRecordBase* record)
{
    auto* ppt = dynamic_cast<const PPTRecordBase*>(record);
    return ppt ? ppt->GetClassName() : "";
}

// The same id means different things in the two property lists, so each has its own factory. Id 9
// makes a TimeEffectID for a node but a TimeVariantFloat for a behaviour. A nullptr in the table
// means that the factory makes nothing for that id.
TEST(PPTTimeValues, PropertyIds)
{
    struct Case {
        uint16_t id;
        const char* node;
        const char* behavior;
    };
    const Case cases[] = {
        { 2, "TimeDisplayType", "TimeRuntimeContext" },
        { 9, "TimeEffectID", "TimeVariantFloat" },
        { 10, "TimeVariantInt", "TimePointsTypes" },
        { 11, "TimeEffectType", nullptr },
        { 12, nullptr, nullptr },
        { 15, "TimeVariantInt", nullptr },
        { 20, "TimeEffectNodeType", nullptr },
        { 7, nullptr, "TimeVariantFloat" },
        { 8, nullptr, "TimeVariantFloat" },
        { 0, nullptr, nullptr },
        { 27, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        RefPtr<TimeRecordBase> node = TimeVariant4TimeNode::Make(c.id);
        RefPtr<TimeRecordBase> behavior = TimeVariant4Behavior::Make(c.id);
        // Null is turned into an empty string on both sides, so "no class" compares like a name
        // and a mismatch prints readable text.
        EXPECT_EQ(node ? std::string(node->GetClassName()) : "", c.node ? c.node : "") << c.id;
        EXPECT_EQ(behavior ? std::string(behavior->GetClassName()) : "", c.behavior ? c.behavior : "") << c.id;
    }

    // In a list: values read with their classes; an unlisted id kept whole.
    Bytes list = Record(0xF, 0, 0xF13D,
        Cat({ IntValue(9, 22), IntValue(11, 1), IntValue(20, 3), IntValue(10, 4), IntValue(15, 5),
            Value(12, 1, Words({ 7 })) }));
    Ref<TimePropertyList4TimeNodeContainer> read = Read<TimePropertyList4TimeNodeContainer>(list);
    ASSERT_EQ(read->entries.size(), 6u);
    // Answers -1 both when the id is absent and when its value is not an integer class. None of
    // the expected values is -1, so either case fails the check.
    auto intOf = [&](uint16_t id) {
        auto* value = dynamic_cast<TimeVariantIntBase*>(read->Find(id));
        return value ? value->intValue : -1;
    };
    EXPECT_EQ(intOf(9), 22);
    EXPECT_EQ(intOf(11), 1);
    EXPECT_EQ(intOf(20), 3);
    EXPECT_EQ(intOf(10), 4);
    EXPECT_EQ(intOf(15), 5);
    // Entry 5 is the value with id 12, for which the factory makes no class. It still has an
    // integer type byte, so the id and not the type byte decides how a list entry is read.
    EXPECT_EQ(ClassOf(read->entries[5]->m_pContainedItem_.get()), "opaque");

    Ref<TimePropertyList4TimeNodeContainer> empty
        = Read<TimePropertyList4TimeNodeContainer>(Record(0xF, 0, 0xF13D, {}));
    // A list without entries is a bare header, hence the length of 8.
    EXPECT_TRUE(empty->entries.empty());
    EXPECT_EQ(empty->GetLength(), 8u);
}

TEST(PPTTimeValues, BytesAsRead)
{
    // This record is written without having been read, so its header has to come from the class
    // itself. The float 1.5 is 0x3FC00000, stored low byte first as 00 00 C0 3F after type byte 2;
    // 8 + 1 + 4 gives the length 13.
    Ref<TimeVariantFloat> half = TimeVariantFloat::Create();
    half->floatValue = 1.5f;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(half->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out), Record(0, 0, 0xF142, { 0x02, 0x00, 0x00, 0xC0, 0x3F }));
    EXPECT_EQ(half->GetLength(), 13u);

    // A type byte 2 on an effect id stays 2; a boolean 5 stays 5.
    Ref<TimePropertyList4TimeNodeContainer> list = Read<TimePropertyList4TimeNodeContainer>(
        Record(0xF, 0, 0xF13D, Cat({ Value(9, 2, Words({ 17 })), Value(13, 0, { 0x05 }) })));
    // The class follows from id 9 although the type byte says float. The type byte is therefore a
    // stored field, not one derived from the class: writing 1 in its place would change the bytes.
    auto* id = dynamic_cast<TimeEffectID*>(list->Find(9));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->type, 2);
    EXPECT_EQ(id->intValue, 17);
    auto* flag = dynamic_cast<TimeVariantBool*>(list->Find(13));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->boolValue, 5);

    // A free value chooses by its first byte.
    Ref<TimeVariant> text = Read<TimeVariant>(Value(0, 3, Utf16(u"ab")));
    auto* string = dynamic_cast<TimeVariantString*>(text->m_pContainedItem_.get());
    ASSERT_TRUE(string);
    EXPECT_EQ(string->stringValue, u"ab");
    Ref<TimeVariant> odd = Read<TimeVariant>(Value(0, 9, Words({ 1 })));
    // Type byte 9 matches no variant class, and here there is no property id to go by, so the
    // record is kept whole and the read still succeeds.
    EXPECT_EQ(ClassOf(odd->m_pContainedItem_.get()), "opaque");

    // A string of odd length keeps its last byte; one of recLen 0 has no
    // type byte and fails.
    Read<TimeVariant>(Value(0, 3, { 'a', 0, 'b' }));
    Read<TimeVariantString>(Record(0, 0, 0xF142, {}), false);
    Ref<TimePropertyList4TimeNodeContainer> bodiless
        = Read<TimePropertyList4TimeNodeContainer>(Record(0xF, 0, 0xF13D, Record(0, 16, 0xF142, {})));
    // Inside a list the same empty record does not fail the read. The entry is kept as opaque, so
    // one bodiless value does not cost the rest of the list.
    EXPECT_EQ(ClassOf(bodiless->entries[0]->m_pContainedItem_.get()), "opaque");
    // Entries that overrun their list fail it.
    Read<TimePropertyList4TimeNodeContainer>(Record(0xF, 0, 0xF13D, IntValue(9, 1), 10), false);
    // Here the list's own length of 10 is true and the entry is wrong: it declares 13 bytes after
    // its header where two are present.
    Read<TimePropertyList4TimeNodeContainer>(Record(0xF, 0, 0xF13D, Record(0, 9, 0xF142, { 1, 2 }, 13)), false);
}

TEST(PPTBehaviors, ContainersAndTargets)
{
    // The value 0x3F800000 is 1.0f. Id 7 has a class in a behaviour's list but none in a node's
    // list, so the class check below also shows that the behaviour factory was used.
    Bytes props = Record(0xF, 0, 0xF13D, Value(7, 2, Words({ 0x3F800000 })));
    Ref<TimeBehaviorContainer> full = Read<TimeBehaviorContainer>(Behavior(props));
    EXPECT_FALSE(full->stringList);
    ASSERT_TRUE(full->propertyList);
    EXPECT_EQ(ClassOf(full->propertyList->entries[0]->m_pContainedItem_.get()), "TimeVariantFloat");
    Ref<TimeBehaviorContainer> bare = Read<TimeBehaviorContainer>(Behavior());
    EXPECT_FALSE(bare->propertyList);
    // The string list stands before the property list. Both are optional, and the three reads here
    // cover neither, the second alone, and both.
    Bytes names = Record(0xF, 1, 0xF13E, Value(0, 3, Utf16(u"ppt_x")));
    Ref<TimeBehaviorContainer> named = Read<TimeBehaviorContainer>(Behavior(Cat({ names, props })));
    ASSERT_TRUE(named->stringList);
    EXPECT_EQ(named->stringList->entries[0]->stringValue, u"ppt_x");

    struct Target {
        int32_t type;
        int32_t refType;
        const char* klass;
    };
    // Reference type 1 leads to a shape atom, with type 5 choosing the chart element class; type 3
    // with reference type 2 is a sound. The last row's reference type 3 gives no class, so the
    // atom is kept whole.
    const Target targets[] = {
        { 7, 1, "VisualShapeGeneralAtom" },
        { 2, 1, "VisualShapeGeneralAtom" },
        { 5, 1, "VisualShapeChartElementAtom" },
        { 3, 2, "VisualSoundAtom" },
        { 0, 3, "opaque" },
    };
    for (const Target& t : targets) {
        Ref<ClientVisualElementContainer> target
            = Read<ClientVisualElementContainer>(ShapeTarget(t.type, t.refType, 1030, 5, 7));
        EXPECT_EQ(ClassOf(target->visualElementAtom->m_pContainedItem_.get()), t.klass) << t.type;
        // The guard lets a row without a shape or sound atom skip the field checks; the class
        // comparison above has already covered it.
        if (const VisualShapeOrSoundAtom* atom = target->GetShapeOrSound()) {
            EXPECT_EQ(atom->GetShapeIdRef(), 1030u);
            // A sound's range is written as read.
            EXPECT_EQ(atom->data1, 5u);
            EXPECT_EQ(atom->data2, 7);
        }
    }
    Ref<ClientVisualElementContainer> page
        = Read<ClientVisualElementContainer>(Record(0xF, 0, 0xF13C, Record(0, 0, 0x2B01, Words({ 1 }))));
    // A page target is told apart by the atom's record type, 0x2B01 instead of 0x2AFB, and has a
    // body of one word.
    EXPECT_EQ(ClassOf(page->visualElementAtom->m_pContainedItem_.get()), "VisualPageAtom");
    // A shape atom too short for its fields is kept whole.
    Read<ClientVisualElementContainer>(Record(0xF, 0, 0xF13C, Record(0, 0, 0x2AFB, Words({ 0, 1 }))));
}

TEST(PPTBehaviors, AnimateEffectMotionSet)
{
    // Values before the common part: to before by, a value of instance 4
    // kept in place, a value list with a formula.
    Bytes valueList = Record(0xF, 0, 0xF13F,
        Cat({ Record(0, 0, 0xF143, Words({ 0 })), Value(0, 2, Words({ 0 })), Value(1, 3, Utf16(u"#ppt_x")),
            Record(0, 0, 0xF143, Words({ 1000 })), Value(1, 3, Utf16(u"1")) }));
    Bytes animate = Record(0xF, 0, 0xF12B,
        Cat({ Record(0, 0, 0xF134, Words({ 1, 0x37, 1 })), valueList, Value(3, 3, Utf16(u"1")),
            Value(4, 3, Utf16(u"x")), Value(1, 3, Utf16(u"2")), Behavior() }));
    // Slot 0 holds the value list, and the other slots follow the instance: the values with
    // instance 3 and 1 fill slots 3 and 1 although they arrive in that order. No instance 2 was
    // given, so slot 2 stays null.
    Ref<TimeAnimateBehaviorContainer> read = Read<TimeAnimateBehaviorContainer>(animate);
    auto* list = dynamic_cast<TimeAnimationValueListContainer*>(read->values[0].get());
    ASSERT_TRUE(list);
    // A time atom (0xF143) opens a new entry, and the values after it belong to that entry.
    // Instance 0 is its value and instance 1 its formula, so five records make two entries, the
    // second with a formula alone.
    ASSERT_EQ(list->rgTimeAnimValueList.size(), 2u);
    EXPECT_TRUE(list->rgTimeAnimValueList[0].varValue);
    ASSERT_TRUE(list->rgTimeAnimValueList[1].varFormula);
    EXPECT_FALSE(list->rgTimeAnimValueList[1].varValue);
    EXPECT_EQ(list->rgTimeAnimValueList[1].varFormula->stringValue, u"1");
    EXPECT_TRUE(read->values[1] && read->values[3]);
    EXPECT_FALSE(read->values[2]);
    EXPECT_TRUE(read->behavior);

    Bytes effect = Record(
        0xF, 0, 0xF12D, Cat({ Record(0, 0, 0xF136, Words({ 3, 0 })), Value(1, 3, Utf16(u"fade")), Behavior() }));
    Ref<TimeEffectBehaviorContainer> fade = Read<TimeEffectBehaviorContainer>(effect);
    // An effect has no value list, so its slots start at instance 1: the value "fade" with
    // instance 1 lands in slot 0, not in slot 1 as it would in an animate behaviour.
    EXPECT_TRUE(fade->values[0]);
    EXPECT_FALSE(fade->values[1] || fade->values[2]);

    struct Path {
        std::u16string stored;
        std::u16string text;
    };
    // The explicit length 4 keeps the null in the first string; the constructor that takes a bare
    // pointer would stop before it. GetPathText drops that null, while the round trip in Read
    // shows that the record still stores it. Empty and unterminated paths are accepted as well.
    const Path paths[] = { { std::u16string(u"M 0\0", 4), u"M 0" }, { u"", u"" }, { u"M 1", u"M 1" } };
    for (const Path& p : paths) {
        Bytes motion = Record(0xF, 0, 0xF12E,
            Cat({ Record(0, 0, 0xF137, Words({ 0xFF, 0, 0, 0, 0, 0, 0, 0 })), Value(0, 3, Utf16(p.stored)),
                Behavior() }));
        Ref<TimeMotionBehaviorContainer> read = Read<TimeMotionBehaviorContainer>(motion);
        EXPECT_EQ(read->GetPathText(), p.text);
        auto* atom = dynamic_cast<TimeMotionBehaviorAtom*>(read->atom.get());
        ASSERT_TRUE(atom);
        // The arguments are word index and bit index. Word 0 is 0xFF, so bit 4 is set.
        EXPECT_TRUE(atom->Bit(0, 4));
    }

    // The set and command containers are checked by the round trip alone, each with its two-word
    // atom, one string value and the common part.
    Read<TimeSetBehaviorContainer>(Record(
        0xF, 0, 0xF131, Cat({ Record(0, 0, 0xF13A, Words({ 1, 1 })), Value(0, 3, Utf16(u"visible")), Behavior() })));
    Read<TimeCommandBehaviorContainer>(Record(
        0xF, 0, 0xF132, Cat({ Record(0, 0, 0xF13B, Words({ 3, 1 })), Value(0, 3, Utf16(u"play")), Behavior() })));
}

TEST(PPTBehaviors, ColourRotationScale)
{
    // The cast wraps to 0xFFFFFFEC, the two's complement form of -20, so that the signed component
    // can go through Words.
    const uint32_t minus20 = static_cast<uint32_t>(-20);
    struct Case {
        uint32_t byModel;
        uint32_t fromModel;
        bool listed;
    };
    // The two colours accept different models. Model 1 is listed for the by colour but not for the
    // from colour, so the pair 1, 2 is listed and the pair 0, 1 is not. An unlisted model does not
    // fail the read: Read expects success for each row.
    const Case cases[] = { { 0, 0, true }, { 1, 2, true }, { 2, 2, true }, { 0, 1, false }, { 7, 0, false } };
    for (const Case& c : cases) {
        Bytes colour = Record(0xF, 0, 0xF12C,
            Cat({ Record(0, 0, 0xF135,
                      Words({ 7, c.byModel, minus20, 0, 5, c.fromModel, 5, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 2, 3 })),
                Behavior() }));
        Ref<TimeColorBehaviorContainer> read = Read<TimeColorBehaviorContainer>(colour);
        // After the leading flags word come colours of four words, a model and three components.
        // The by colour is words 1 to 4 and the from colour words 5 to 8, so Signed(0) of the by
        // colour is word 2, where -20 was put.
        auto* atom = dynamic_cast<TimeColorBehaviorAtom*>(read->atom.get());
        ASSERT_TRUE(atom);
        EXPECT_EQ(atom->colorBy.IsListed(true) && atom->colorFrom.IsListed(false), c.listed) << c.byModel;
        EXPECT_EQ(atom->colorBy.Signed(0), -20);
    }
    Ref<TimeRotationBehaviorContainer> turn = Read<TimeRotationBehaviorContainer>(
        Record(0xF, 0, 0xF12F, Cat({ Record(0, 0, 0xF138, Words({ 1, 0x42B40000, 0, 0, 0 })), Behavior() })));
    auto* rotation = dynamic_cast<TimeRotationBehaviorAtom*>(turn->atom.get());
    ASSERT_TRUE(rotation);
    // Float takes a word index and reinterprets the bits: 0x42B40000 is 1.40625 times 64, or 90.
    // Word 0 holds the flags.
    EXPECT_EQ(rotation->Float(1), 90.0f);
    // The zoom flag's padding bytes are written as read.
    Read<TimeScaleBehaviorContainer>(
        Record(0xF, 0, 0xF130, Cat({ Record(0, 0, 0xF139, Words({ 8, 0, 0, 0, 0, 0, 0, 0xABCD01 })), Behavior() })));
    // An atom shorter than its fields fails.
    Read<TimeRotationBehaviorContainer>(
        Record(0xF, 0, 0xF12F, Cat({ Record(0, 0, 0xF138, Words({ 1, 2 })), Behavior() })), false);
}

TEST(PPTTimeNodes, Grammar)
{
    // The grammar tests put the same records under different node types and in different orders,
    // then check which field received them and how many were left as unknown records.
    Bytes props = Record(0xF, 0, 0xF13D, IntValue(9, 10));
    Bytes effect = Record(
        0xF, 0, 0xF12D, Cat({ Record(0, 0, 0xF136, Words({ 0, 0 })), Value(0, 3, Utf16(u"wipe")), Behavior() }));
    Ref<ExtTimeNodeContainer> behaviour = Read<ExtTimeNodeContainer>(Node(3, Cat({ props, effect })));
    EXPECT_TRUE(behaviour->timePropertyList);
    EXPECT_TRUE(behaviour->timeEffectBehavior);
    // GetFirstBehavior gives the caller the behaviour without naming its kind; here it has to
    // return the very object held in timeEffectBehavior.
    EXPECT_EQ(behaviour->GetFirstBehavior(), behaviour->timeEffectBehavior.get());
    // Kind 0: the behaviour is no child of it and is kept in place.
    Ref<ExtTimeNodeContainer> plain = Read<ExtTimeNodeContainer>(Node(0, Cat({ props, effect })));
    EXPECT_TRUE(plain->timePropertyList);
    EXPECT_FALSE(plain->timeEffectBehavior);
    EXPECT_EQ(plain->GetUnknownRecords().size(), 1u);
    // Type 3 without the grouping flag: kind 0.
    Ref<ExtTimeNodeContainer> unflagged = Read<ExtTimeNodeContainer>(Node(3, effect, 0));
    EXPECT_FALSE(unflagged->timeEffectBehavior);

    // Conditions 1 and 2, an end-sync one, then a begin one out of place.
    Bytes conditions = Cat({ Condition(1), Condition(2), Condition(6), Condition(1) });
    Ref<ExtTimeNodeContainer> timed = Read<ExtTimeNodeContainer>(Node(0, conditions));
    // The last condition has instance 1 like the first, but by then the end-sync condition has
    // been read and the list is closed. Hence two conditions in the list and one unknown record.
    EXPECT_EQ(timed->rgTimeConditions.size(), 2u);
    EXPECT_TRUE(timed->timeEndSyncTimeCondition);
    EXPECT_EQ(timed->GetUnknownRecords().size(), 1u);
    Ref<ExtTimeNodeContainer> bare = Read<ExtTimeNodeContainer>(Node(1));
    EXPECT_TRUE(bare->rgTimeConditions.empty() && bare->rgTimeModifierAtom.empty() && bare->rgSlave.empty());
    EXPECT_FALSE(bare->timeEndSyncTimeCondition);

    // A trigger object 1 reads its target; 0 leaves a record after it alone.
    Ref<TimeConditionContainer> onShape = Read<TimeConditionContainer>(Condition(1, 1, ShapeTarget(0, 1, 2049)));
    EXPECT_TRUE(onShape->visualElement);
    Ref<TimeConditionContainer> onTime = Read<TimeConditionContainer>(Condition(1, 0, ShapeTarget(0, 1, 2049)));
    // Read has already checked that the target is written back, so it survives as an unread record
    // instead of being lost.
    EXPECT_FALSE(onTime->visualElement);

    // A slave stops at an end-sync condition and reads no modifier after.
    Bytes modifier = Record(0, 0, 0xF129, Words({ 1, 2 }));
    Ref<SlaveContainer> slave
        = Read<SlaveContainer>(Record(0xF, 1, 0xF145, Cat({ NodeAtom(0), Condition(1), Condition(6), modifier })));
    EXPECT_EQ(slave->rgTimeConditions.size(), 1u);
    EXPECT_TRUE(slave->rgTimeModifierAtom.empty());

    // The last child stops at its parent's sibling: the parent reads it.
    Bytes tree = Node(1, Cat({ Node(0, Node(4)), Node(0) }));
    Ref<ExtTimeNodeContainer> root = Read<ExtTimeNodeContainer>(tree);
    ASSERT_EQ(root->rgExtTimeNodeChildren.size(), 2u);
    // The type 4 node is inside the first child. The second child follows it in the bytes, so a
    // reader that went on past the first child's length would count two nodes here.
    EXPECT_EQ(root->rgExtTimeNodeChildren[0]->rgExtTimeNodeChildren.size(), 1u);

    // Flag and reserved bits are written as read.
    Ref<ExtTimeNodeContainer> flagged = Read<ExtTimeNodeContainer>(
        Record(0xF, 1, 0xF144, Record(0, 0, 0xF127, Words({ 9, 1, 0, 2, 9, 0x09000001, 500, 0xFFFFFFFF }))));
    // The flags word is 0xFFFFFFFF, so the duration flag is set along with bits that have no
    // accessor in this test. The 500 is word 6.
    EXPECT_TRUE(flagged->timeNodeAtom->fDurationProperty());
    EXPECT_EQ(flagged->timeNodeAtom->duration, 500);
}

TEST(PPTTimeNodes, DamagedTrees)
{
    // Nested far past the cap: a failed read, not an exhausted stack.
    const uint32_t depth = 100000;
    // An 8-byte header and eight words of body, the size that NodeAtom produces. The lengths below
    // are computed from it and would be wrong if the atom changed size.
    const uint32_t atomLength = 40;
    Bytes nested;
    nested.reserve(static_cast<size_t>(depth) * (8 + atomLength));
    // The tree is written flat from the outside in, because nesting Node calls would copy the
    // inner bytes again at each level. Each level costs 48 bytes. The outermost header declares 40
    // + 99999 * 48 = 4799992, the innermost 40, so the lengths are true and depth alone is what
    // fails the read.
    for (uint32_t i = 0; i < depth; ++i) {
        uint32_t inner = depth - i - 1;
        Bytes header = Record(0xF, 1, 0xF144, {}, atomLength + inner * (8 + atomLength));
        nested.insert(nested.end(), header.begin(), header.end());
        Bytes atom = NodeAtom(0);
        nested.insert(nested.end(), atom.begin(), atom.end());
    }
    Read<ExtTimeNodeContainer>(nested, false);
    // Within the cap it reads.
    Bytes shallow;
    // Builds exactly as many nested nodes as the cap allows, with the root counted as one, so a
    // cap off by one on the strict side would show up here.
    for (uint32_t i = 0; i < PPTLimits::kMaxTimeNodeDepth; ++i) {
        uint32_t inner = PPTLimits::kMaxTimeNodeDepth - i - 1;
        Bytes header = Record(0xF, 1, 0xF144, {}, atomLength + inner * (8 + atomLength));
        shallow.insert(shallow.end(), header.begin(), header.end());
        Bytes atom = NodeAtom(0);
        shallow.insert(shallow.end(), atom.begin(), atom.end());
    }
    Read<ExtTimeNodeContainer>(shallow);

    // A child whose header says it runs past its parent's end.
    Bytes child = Node(0);
    // A node with just its atom is 48 bytes, so this header declares 60 while carrying no body. In
    // the parent it is followed by 12 bytes, which means that its declared end lies 48 bytes past
    // the parent's.
    Bytes lying = Record(0xF, 1, 0xF144, {}, child.size() - 8 + 20);
    Read<ExtTimeNodeContainer>(Record(0xF, 1, 0xF144, Cat({ NodeAtom(1), lying, Bytes(12, 0) })), false);
    // An empty node reads and is written empty; a node of other records
    // without its atom, and an atom short of its fields, fail.
    Ref<ExtTimeNodeContainer> empty = Read<ExtTimeNodeContainer>(Node(1, Record(0xF, 1, 0xF144, {})));
    ASSERT_EQ(empty->rgExtTimeNodeChildren.size(), 1u);
    // The empty child has no node atom at all. Its length is the header alone, so nothing was
    // invented to fill it when it was written back.
    EXPECT_EQ(empty->rgExtTimeNodeChildren[0]->GetLength(), 8u);
    Read<ExtTimeNodeContainer>(Record(0xF, 1, 0xF144, Condition(1)), false);
    // The atom has two words where eight are needed. It fails the whole tree, unlike a shape
    // target's short atom, which is kept whole.
    Read<ExtTimeNodeContainer>(Record(0xF, 1, 0xF144, Record(0, 0, 0xF127, Words({ 0, 0 }))), false);
}

// Orders other writers give a node's records: an effect's iterate atom
// right after its node atom, a behaviour node's behaviour after its
// conditions and modifiers. Each is read into its place (no opaque record
// left) and written back in the order read.
TEST(PPTTimeNodes, IterateAndBehavioursWhereOtherWritersPutThem)
{
    // The iterate atom is five words, here zero; the test is about where it stands and not about
    // its values.
    const Bytes iterate = Record(0, 0, 0xF140, Words({ 0, 0, 0, 0, 0 }));
    const Bytes props = Record(0xF, 0, 0xF13D, IntValue(9, 25));
    const Bytes begin = Condition(1);
    const Bytes modifier = Record(0, 0, 0xF129, Words({ 3, 0 }));
    const Bytes set = Record(
        0xF, 0, 0xF131, Cat({ Record(0, 0, 0xF13A, Words({ 1, 1 })), Value(0, 3, Utf16(u"visible")), Behavior() }));
    // A behaviour node with its behaviour last of all. The second row uses it as a child, and the
    // check after the loop uses it again.
    const Bytes child = Node(3, Cat({ props, begin, modifier, set }));
    struct Row {
        const char* what;
        int32_t type;
        Bytes body;
        bool iterates, behaves;
    } rows[] = {
        { "iterate after the conditions", 0, Cat({ props, iterate, begin }), true, false },
        { "iterate before the properties", 0, Cat({ iterate, props, begin, child }), true, false },
        { "behaviour after the properties", 3, Cat({ props, set, begin, modifier }), false, true },
        { "behaviour after the modifiers", 3, Cat({ props, begin, modifier, set }), false, true },
        { "behaviour after the conditions", 3, Cat({ props, begin, set }), false, true },
    };
    // The rows share one set of expectations, so each body needs a property list and exactly one
    // condition of its own. The condition inside the child of the second row belongs to the child
    // and is not counted.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Ref<ExtTimeNodeContainer> node = Read<ExtTimeNodeContainer>(Node(row.type, row.body));
        EXPECT_EQ(node->timeIterateDataAtom != nullptr, row.iterates);
        EXPECT_EQ(node->timeSetBehavior != nullptr, row.behaves);
        EXPECT_TRUE(node->timePropertyList);
        EXPECT_EQ(node->rgTimeConditions.size(), 1u);
        // This is the check that matters most: a record out of its expected place would still
        // round-trip as an unknown one, so Read alone could not tell.
        EXPECT_TRUE(node->GetUnknownRecords().empty());
    }
    // The late behaviour of a child makes it a behaviour the effect's
    // reader finds.
    Ref<ExtTimeNodeContainer> effect = Read<ExtTimeNodeContainer>(Node(0, Cat({ iterate, props, child })));
    ASSERT_EQ(effect->rgExtTimeNodeChildren.size(), 1u);
    EXPECT_TRUE(effect->rgExtTimeNodeChildren[0]->GetFirstBehavior());
}

// Records each hand-over of a node, by the duration that names it.
class RecordingBuilder final : public OfficeBinaryTraverserBase, public PPTAnimationBuilder {
public:
    // Both atoms are dereferenced without a check, so trees given to this builder need a node atom
    // in each node. Named supplies one.
    void ReadAnimationIfNeeded(
        ExtTimeNodeContainer& node, OfficeBinaryTraverserBase* traverser, ExtTimeNodeContainer& parent) override
    {
        // The object is traverser and builder at once, and Traverse was given its address. The
        // callback has to hand back that same traverser.
        EXPECT_EQ(traverser, this);
        calls.emplace_back(node.timeNodeAtom->duration, parent.timeNodeAtom->duration);
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

// The name is stored in the duration field, which has no effect on the traversal. Names have to be
// unique within a tree for the recorded pairs to be unambiguous. The flags come last here, whereas
// NodeAtom takes them before the duration.
Bytes Named(int32_t type, int32_t name, const Bytes& children = {}, uint32_t flags = 8)
{
    return Record(0xF, 1, 0xF144, Cat({ NodeAtom(type, flags, name), children }));
}

TEST(PPTTimeNodes, TraversalHandsEveryChildWithItsParent)
{
    // Behaviour nodes (type 3, with or without the grouping flag) are
    // handed over but not entered.
    Bytes tree = Named(1, 1,
        Cat({ Named(0, 2, Cat({ Named(3, 3, Named(0, 4)), Named(0, 5, Named(0, 6)) })), Named(3, 7, Named(0, 8), 0),
            Named(4, 9) }));
    Ref<ExtTimeNodeContainer> root = Read<ExtTimeNodeContainer>(tree);
    RecordingBuilder builder;
    root->Traverse(&builder);
    // Calls come depth first, with a node before its children. Nodes 3 and 7 are handed over but
    // their children 4 and 8 are absent, because behaviour nodes are not entered. Node 1 appears
    // as a parent alone: the root is not handed over itself.
    std::vector<std::pair<int32_t, int32_t>> expected = { { 2, 1 }, { 3, 2 }, { 5, 2 }, { 6, 5 }, { 7, 1 }, { 9, 1 } };
    EXPECT_EQ(builder.calls, expected);
}

TEST(PPTBuildLists, BuildsAndAnimationInformation)
{
    // The shared build atom; its third word, 1025, is the shape that shapeIdRef returns.
    Bytes build = Record(0, 0, 0x2B03, Words({ 1, 2, 1025, 0x0101 }));
    // After the build atom and the paragraph atom come the levels, each a level atom followed by
    // its time node. The two pairs here become two entries in rgParaBuildLevel.
    Bytes para = Record(0xF, 0, 0x2B08,
        Cat({ build, Record(1, 0, 0x2B09, Words({ 1, 1, 0x01000001, 0 })), Record(0, 0, 0x2B0A, Words({ 0 })), Node(1),
            Record(0, 0, 0x2B0A, Words({ 1 })), Node(1) }));
    Bytes chart = Record(0xF, 0, 0x2B04, Cat({ build, Record(0, 0, 0x2B05, Words({ 1, 0xABCDEF00 })) }));
    Ref<BuildListContainer> list = Read<BuildListContainer>(Record(0xF, 0, 0x2B02, Cat({ para, chart })));
    ASSERT_EQ(list->entries.size(), 2u);
    auto* paragraphs = dynamic_cast<ParaBuildContainer*>(list->entries[0]->m_pContainedItem_.get());
    ASSERT_TRUE(paragraphs);
    EXPECT_EQ(paragraphs->rgParaBuildLevel.size(), 2u);
    EXPECT_EQ(paragraphs->buildAtom->shapeIdRef(), 1025u);
    EXPECT_EQ(ClassOf(list->entries[1]->m_pContainedItem_.get()), "ChartBuildContainer");

    Bytes levelless = Record(0xF, 0, 0x2B08, Cat({ build, Record(1, 0, 0x2B09, Words({ 0, 0, 0, 0 })) }));
    // The size is 8 for the container and 24 for each of the two atoms. Pinning it shows that the
    // length of 40 declared in the last failing case really cuts this entry off. Having no levels
    // is valid.
    ASSERT_EQ(levelless.size(), 56u);
    Ref<BuildListContainer> one = Read<BuildListContainer>(Record(0xF, 0, 0x2B02, levelless));
    // A level atom at the top is kept whole.
    Ref<BuildListContainer> stray
        = Read<BuildListContainer>(Record(0xF, 0, 0x2B02, Record(0, 0, 0x2B0A, Words({ 0 }))));
    EXPECT_EQ(ClassOf(stray->entries[0]->m_pContainedItem_.get()), "opaque");
    // A paragraph build shorter than its atoms, and an entry past the list.
    Read<BuildListContainer>(Record(0xF, 0, 0x2B02, Record(0xF, 0, 0x2B08, build)), false);
    // Here the length is large enough for a header, but the zeros in it are not the atoms that a
    // paragraph build has to start with.
    Read<BuildListContainer>(Record(0xF, 0, 0x2B02, Record(0xF, 0, 0x2B08, Bytes(20, 0))), false);
    Read<BuildListContainer>(Record(0xF, 0, 0x2B02, levelless, 40), false);

    // The flags word as read: 0x300 gives fReverse 3.
    Bytes info
        = Record(1, 0, 0x0FF1, Cat({ Words({ 0x01020304, 0x301, 7, 250 }), { 2, 0, 1, 0, 3, 1, 2, 0, 0, 0, 0, 9 } }));
    Ref<AnimationInfoContainer> animation = Read<AnimationInfoContainer>(Record(0xF, 0, 0x1014, info));
    EXPECT_EQ(animation->animationAtom->Flag(0), 3u);
    // The build type is the byte at offset 20 of the body, after the four words and four single
    // bytes; in this input it is 3.
    EXPECT_EQ(animation->animationAtom->animBuildType, 3);
    EXPECT_FALSE(animation->animationSound);
    // A fresh atom is written to check its defaults: 36 bytes, of which 8 are the header. The byte
    // at body offset 20 is the build type, which starts as 254 and not as zero.
    Ref<AnimationInfoAtom> fresh = AnimationInfoAtom::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(fresh->WriteToStream(out.get(), nullptr));
    Bytes made = Written(out);
    ASSERT_EQ(made.size(), 36u);
    EXPECT_EQ(made[8 + 20], 254);

    Bytes sound = Record(0xF, 0, 0x07E6,
        Cat({ Record(0, 0, 0x0FBA, Utf16(u"ding")), Record(0, 2, 0x0FBA, Utf16(u"12")),
            Record(0, 0, 0x07E7, { 1, 2, 3 }) }));
    Ref<AnimationInfoContainer> withSound = Read<AnimationInfoContainer>(Record(0xF, 0, 0x1014, Cat({ info, sound })));
    // The sound is an optional container after the atom. The first read had none and left the
    // field null.
    ASSERT_TRUE(withSound->animationSound);
    EXPECT_TRUE(std::ranges::equal(withSound->animationSound->soundDataBlob->GetData(), Bytes({ 1, 2, 3 })));
}

TEST(PPTSounds, CollectionAndSound)
{
    Bytes atom = Record(0, 0, 0x07E5, Words({ 3 }));
    // The collection's header has version 1, unlike the 0xF of the sounds inside it, so the
    // version cannot be used to recognise it as a container. The atom's word stays 3 with no
    // sounds and with two, so the read does not depend on a match.
    Ref<SoundCollectionContainer> none = Read<SoundCollectionContainer>(Record(1, 0, 0x07E4, atom));
    EXPECT_TRUE(none->rgSoundContainer.empty());

    Bytes plain = Record(0xF, 0, 0x07E6,
        Cat({ Record(0, 0, 0x0FBA, Utf16(u"chime")), Record(0, 2, 0x0FBA, Utf16(u"2")),
            Record(0, 0, 0x07E7, { 9, 9 }) }));
    // An extension of 3 units and an empty built-in id are kept as read.
    Bytes full = Record(0xF, 0, 0x07E6,
        Cat({ Record(0, 0, 0x0FBA, Utf16(u"chime")), Record(0, 1, 0x0FBA, Utf16(u".wa")),
            Record(0, 2, 0x0FBA, Utf16(u"3")), Record(0, 3, 0x0FBA, {}), Record(0, 0, 0x07E7, { 1 }) }));
    Ref<SoundCollectionContainer> both
        = Read<SoundCollectionContainer>(Record(1, 0, 0x07E4, Cat({ atom, plain, full })));
    ASSERT_EQ(both->rgSoundContainer.size(), 2u);
    // The strings of a sound share one record type and are told apart by instance: 0 is the name,
    // 1 the extension, 2 the id and 3 the built-in id. The first sound has just 0 and 2, so the
    // optional fields stay null.
    EXPECT_FALSE(both->rgSoundContainer[0]->soundExtensionAtom || both->rgSoundContainer[0]->builtinIdAtom);
    ASSERT_TRUE(both->rgSoundContainer[1]->soundExtensionAtom);
    EXPECT_EQ(both->rgSoundContainer[1]->soundExtensionAtom->GetText(), u".wa");
    EXPECT_EQ(both->rgSoundContainer[1]->soundIdAtom->GetText(), u"3");
    // A sound without its data fails.
    Read<SoundContainer>(
        Record(0xF, 0, 0x07E6, Cat({ Record(0, 0, 0x0FBA, Utf16(u"x")), Record(0, 2, 0x0FBA, Utf16(u"2")) })), false);
}

// A tag is a name string followed by a data block. The name decides which class reads the block,
// so the same data can be parsed under one name and kept whole under another.
Bytes BinaryTag(const std::u16string& name, const Bytes& data)
{
    return Record(0xF, 0, 0x138A, Cat({ Record(0, 0, 0x0FBA, Utf16(name)), Record(0, 0, 0x138B, data) }));
}

TEST(PPTSlideTags, ExtensionsAndComments)
{
    // Author and text differ by instance, 0 and 1. The instance 0 string stands after the
    // comment's atom, too late to be the author, so it is kept as an unknown record and
    // commentAuthorAtom stays null.
    Bytes comment = Record(0xF, 0, 0x2EE0,
        Cat({ Record(0, 1, 0x0FBA, Utf16(u"Looks good")), Record(0, 0, 0x2EE1, Bytes(28, 1)),
            Record(0, 0, 0x0FBA, Utf16(u"kept")) }));
    // The second word is the declared number of linked shapes. Sizing an array from it would ask
    // for 2^31 entries, so the reader has to go by the records that follow.
    Bytes linked = Cat({ Record(0, 0, 0x2EE7, Words({ 256, 0x80000000u })), Record(0, 0, 0x2EE6, Words({ 1025, 2049 })),
        Record(0, 0, 0x2EE6, Words({ 1026, 2050 })) });
    // The order matters: the first time tree becomes the slide's main one and the next goes to the
    // extra list. The record type 0x7777 belongs to nothing and tests what happens after the build
    // list.
    Bytes data = Cat({ comment, linked, Record(0, 0, 0x2EEA, Words({ 3 })), Record(0, 0, 0x2EEB, Words({ 1, 2 })),
        Record(0, 0, 0x101D, { 5, 5 }), Record(0, 0, 0x2B00, Words({ 77 })), Named(1, 1, Named(0, 2)),
        Named(1, 3, Named(0, 4)), Record(0xF, 0, 0x2B02, {}), Record(0, 0, 0x7777, { 1 }) });
    Bytes tags = Record(0xF, 0, 0x1388,
        Cat({ Record(0xF, 0, 0x1389, Record(0, 0, 0x0FBA, Utf16(u"name"))), BinaryTag(u"___PPT10", data),
            BinaryTag(u"___PPT11", { 1, 2, 3 }), BinaryTag(u"___ppt10", Node(1)),
            BinaryTag(u"___PPT12", Record(0, 0, 0x0424, { 0x0B })), BinaryTag(u"___PPT12", {}),
            BinaryTag(u"___PPT9", Record(0, 0, 0x0FAD, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 })) }));
    Ref<SlideProgTagsContainer> read = Read<SlideProgTagsContainer>(tags);
    ASSERT_EQ(read->entries.size(), 7u);
    PP10SlideBinaryTagData* pp10 = read->GetPP10Data();
    ASSERT_TRUE(pp10);
    ASSERT_EQ(pp10->rgComment10Container.size(), 1u);
    const Comment10Container& note = *pp10->rgComment10Container[0];
    EXPECT_FALSE(note.commentAuthorAtom);
    ASSERT_TRUE(note.commentTextAtom);
    EXPECT_EQ(note.commentTextAtom->GetText(), u"Looks good");
    EXPECT_EQ(note.GetUnknownRecords().size(), 1u);
    // A count of 2^31 takes the linked shapes that are there.
    EXPECT_EQ(pp10->rgLinkedShape10Atom.size(), 2u);
    ASSERT_TRUE(pp10->slideTimeAtom);
    EXPECT_EQ(pp10->slideTimeAtom->Word(0), 1u);
    EXPECT_EQ(pp10->slideTimeAtom->Word(1), 2u);
    EXPECT_TRUE(pp10->hashCodeAtom && pp10->extTimeNodeContainer && pp10->buildListContainer);
    // The first tree is held in extTimeNodeContainer and is not repeated here, so two trees give
    // one extra entry.
    EXPECT_EQ(pp10->rgExtraTimeNodeContainer.size(), 1u);
    // A slide's tags hand over the children of its first tree alone.
    RecordingBuilder builder;
    read->Traverse(&builder);
    // The second tree would have added the pair 4, 3. Its absence shows that extra trees are not
    // traversed.
    EXPECT_EQ(builder.calls, (std::vector<std::pair<int32_t, int32_t>> { { 2, 1 } }));
    // The record after the build list is kept.
    EXPECT_EQ(pp10->GetUnknownRecords().size(), 1u);
    // Entry 2 has the name ___PPT11, which has no class; entry 3 differs from a known name in
    // letter case alone. Its block is a well-formed node yet stays opaque, so names are matched
    // with case.
    for (size_t i : { 2u, 3u }) {
        auto* tag = dynamic_cast<SlideProgBinaryTagContainer*>(read->entries[i]->m_pContainedItem_.get());
        ASSERT_TRUE(tag);
        EXPECT_EQ(ClassOf(tag->data.get()), "opaque");
    }
    // Returns null when the entry is not a binary tag, which makes the casts below fail their
    // ASSERT instead of dereferencing null.
    auto dataOf = [&](size_t i) {
        auto* tag = dynamic_cast<SlideProgBinaryTagContainer*>(read->entries[i]->m_pContainedItem_.get());
        return tag ? tag->data.get() : nullptr;
    };
    auto* defaults = dynamic_cast<PP12SlideBinaryTagData*>(dataOf(4));
    ASSERT_TRUE(defaults && defaults->roundTripHeaderFooterDefaultsAtom);
    EXPECT_TRUE(defaults->roundTripHeaderFooterDefaultsAtom->fIncludeFooter);
    auto* none = dynamic_cast<PP12SlideBinaryTagData*>(dataOf(5));
    ASSERT_TRUE(none);
    // An empty block still gets the class chosen by its name; just the optional atom inside is
    // null.
    EXPECT_FALSE(none->roundTripHeaderFooterDefaultsAtom);
    auto* styles = dynamic_cast<PP9SlideBinaryTagData*>(dataOf(6));
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->rgTextMasterStyleAtom.size(), 1u);

    // A tag whose child ends past the bytes it may use, and a tag entry of
    // another type.
    Bytes bad = BinaryTag(u"___PPT10", Node(1));
    // Byte 4 is the low byte of the tag's length. The body is 24 bytes of name and 56 of data, so
    // 80 becomes 84 with no carry into the next byte. The tag then claims four bytes more than the
    // list around it holds.
    bad[4] += 4;
    Read<SlideProgTagsContainer>(Record(0xF, 0, 0x1388, bad), false);
    Ref<SlideProgTagsContainer> other = Read<SlideProgTagsContainer>(Record(0xF, 0, 0x1388, Record(0, 0, 0x0FBA, {})));
    EXPECT_EQ(ClassOf(other->entries[0]->m_pContainedItem_.get()), "opaque");
}

// The stream's records read from their bytes alone: a container (recVer
// 0xF) is entered, and so is the data block after a "___PPT10" tag name.
// Gathers the time-node trees of the version 10 tag data.
struct RawWalk {
    // Borrowed, not copied: the stream has to outlive the walk. The offsets gathered below are
    // counted from its start and point at record headers.
    const uint8_t* bytes;
    size_t size;
    std::vector<size_t> roots;
    // Shape animation information (in the shapes' client data).
    std::vector<size_t> animationInfos;

    // Reads low byte first and does not check bounds, so callers make sure that a full header is
    // present. The top byte is widened before the shift because a value of 0x80 or more moved up
    // by 24 would not fit in an int.
    uint32_t U32(size_t at) const
    {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    }
    uint16_t Type(size_t at) const { return static_cast<uint16_t>(bytes[at + 2] | bytes[at + 3] << 8); }
    uint32_t Length(size_t at) const { return U32(at + 4); }
    // The children of the record at at, while they fit in it.
    std::vector<size_t> Children(size_t at) const
    {
        std::vector<size_t> out;
        size_t end = at + 8 + Length(at);
        // The header is checked to fit first, so the subtraction after it cannot wrap. A child
        // that overruns ends the list. For a node at 0 with length 88, an atom of 40 bytes and a
        // child of 48, end is 96 and the children are 8 and 48.
        for (size_t p = at + 8; p + 8 <= end && Length(p) <= end - p - 8; p += 8 + Length(p))
            out.push_back(p);
        return out;
    }
    // The flag data says that the record at this offset lies directly in a version 10 block.
    // There, time nodes are collected as roots and other records are not searched further, so
    // trees inside a build list are not gathered.
    void Walk(size_t at, bool data)
    {
        if (data && Type(at) == 0xF144) {
            roots.push_back(at);
            return;
        }
        if ((bytes[at] & 0xF) != 0xF && !data)
            return;
        if (Type(at) == 0x1014 && !data) {
            animationInfos.push_back(at);
            return;
        }
        // Remembers whether the sibling just before was the version 10 name. It is set again after
        // each child, so a data block counts only when it directly follows that name.
        bool pp10 = false;
        for (size_t child : Children(at)) {
            bool isData = pp10 && Type(at) == 0x138A && Type(child) == 0x138B;
            if (isData) {
                for (size_t record : Children(child))
                    Walk(record, true);
            } else if (!data) {
                Walk(child, false);
            }
            std::u16string name;
            // The type test sits in the loop condition, so a child that is not a string yields an
            // empty name and clears the flag.
            for (size_t i = 0; Type(child) == 0x0FBA && i + 1 < Length(child); i += 2)
                name.push_back(static_cast<char16_t>(bytes[child + 8 + i] | bytes[child + 9 + i] << 8));
            pp10 = name == u"___PPT10";
        }
    }
    // Depth first: each child node with its parent, entering all but
    // behaviour nodes (the atom's type 3).
    void Expect(size_t node, std::vector<std::pair<int32_t, int32_t>>& calls) const
    {
        for (size_t child : Children(node)) {
            if (Type(child) != 0xF144)
                continue;
            calls.emplace_back(static_cast<int32_t>(child), static_cast<int32_t>(node));
            std::vector<size_t> inner = Children(child);
            // Offset 16 is the 8-byte header plus two words, where the atom keeps the node type.
            // The grouping flag is deliberately left out of the test, since a type 3 node is not
            // entered with or without it.
            bool behaviour = !inner.empty() && Type(inner[0]) == 0xF127 && U32(inner[0] + 16) == 3;
            if (!behaviour)
                Expect(child, calls);
        }
    }
};

// Records each hand-over by the stream offsets of the node and its parent.
class OffsetRecorder final : public OfficeBinaryTraverserBase, public PPTAnimationBuilder {
public:
    void ReadAnimationIfNeeded(
        ExtTimeNodeContainer& node, OfficeBinaryTraverserBase*, ExtTimeNodeContainer& parent) override
    {
        // The offsets match those of RawWalk only if the tree is read from a stream over the whole
        // document, positioned at the root. A tree read from a cut-out piece would report offsets
        // counted from that piece.
        calls.emplace_back(static_cast<int32_t>(node.GetReadOffset()), static_cast<int32_t>(parent.GetReadOffset()));
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

std::string SharedDir()
{
    // A variable that is set but empty counts as unset, so the directory compiled in is used then.
    const char* env = std::getenv("KELMO_SHARED_DIR");
    return env && *env ? env : KELMO_SHARED_DIR;
}

// The "PowerPoint Document" stream of a corpus file; empty when it has none.
Bytes DocumentStream(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses stop the line from being parsed as a function declaration. A file that
    // cannot be opened yields no bytes, and the empty result passes through to the caller.
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RefPtr<CompoundFile> compound
        = bytes.empty() ? nullptr : CompoundFileHelper::ReadCompoundFileFromData(Data::Create(bytes).get());
    uint32_t length = 0;
    const uint8_t* stream
        = compound ? compound->GetStreamData(String::Create(u"\\PowerPoint Document").get(), &length) : nullptr;
    // The bytes are copied while compound is still alive, so the result does not depend on it.
    return stream ? Bytes(stream, stream + length) : Bytes();
}

RawWalk WalkStream(const Bytes& stream)
{
    RawWalk raw { stream.data(), stream.size(), {}, {} };
    // Steps over the top-level records and stops at the first whose length runs past the stream.
    // An empty stream gives a walk with no roots.
    for (size_t at = 0; at + 8 <= stream.size() && raw.Length(at) <= stream.size() - at - 8; at += 8 + raw.Length(at))
        raw.Walk(at, false);
    return raw;
}

TEST(PPTTimeNodes, TraversalOverACorpusDeck)
{
    Bytes stream = DocumentStream(SharedDir() + "/corpus/poi/slideshow/alterman_security.ppt");
    if (stream.empty())
        GTEST_SKIP() << "no corpus deck";
    RawWalk raw = WalkStream(stream);
    ASSERT_FALSE(raw.roots.empty());
    size_t nodes = 0;
    for (size_t root : raw.roots) {
        // A new input over the whole stream is made for each tree, so the read offsets stay
        // comparable with the raw walk's.
        Ref<MemoryInputStream> in = In(stream);
        in->SetOffset(static_cast<uint32_t>(root));
        Ref<ExtTimeNodeContainer> tree = ExtTimeNodeContainer::Create();
        ASSERT_TRUE(tree->ReadFromStream(in.get(), nullptr)) << root;
        OffsetRecorder recorder;
        tree->Traverse(&recorder);
        std::vector<std::pair<int32_t, int32_t>> expected;
        raw.Expect(root, expected);
        EXPECT_EQ(recorder.calls, expected) << "tree at " << root;
        nodes += expected.size();
    }
    // Guards against a comparison of empty lists: the trees have to hold, on average, more than
    // one node below the root.
    EXPECT_GT(nodes, raw.roots.size());
}

// Every time tree and every shape's animation information of the corpus's
// plain decks, read from its bytes alone, writes them back with a length
// equal to what it writes.
TEST(PPTTimeNodes, CorpusTreesAndAnimationInformation)
{
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "no corpus";
    std::string line;
    size_t trees = 0;
    size_t infos = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        // Splits at tabs and keeps empty fields. The test allows at to equal the line's size, so a
        // trailing tab gives a last empty field; after the last field at becomes size + 1 and the
        // loop ends.
        for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
            tab = line.find('\t', at);
            tab = tab == std::string::npos ? line.size() : tab;
            fields.push_back(line.substr(at, tab - at));
        }
        if (fields.size() < 4 || fields[1] != "ppt" || fields[3] == "yes")
            continue;
        Bytes stream = DocumentStream(SharedDir() + "/corpus/" + fields[0]);
        RawWalk raw = WalkStream(stream);
        // A failed ASSERT leaves this lambda alone, so the loop goes on to the next record and one
        // bad tree does not hide the others.
        auto roundTrip = [&](size_t at, PPTRecordBase& record) {
            Ref<MemoryInputStream> in = In(stream);
            in->SetOffset(static_cast<uint32_t>(at));
            ASSERT_TRUE(record.ReadFromStream(in.get(), nullptr)) << fields[0] << " at " << at;
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
            ASSERT_TRUE(record.WriteToStream(out.get(), nullptr));
            Bytes written = Written(out);
            // The expected bytes are the header and the length it declares, cut from the stream at
            // the same offset.
            EXPECT_EQ(written, Bytes(stream.begin() + at, stream.begin() + at + 8 + raw.Length(at)))
                << fields[0] << " at " << at;
            EXPECT_EQ(record.GetLength(), written.size());
        };
        for (size_t root : raw.roots) {
            Ref<ExtTimeNodeContainer> tree = ExtTimeNodeContainer::Create();
            roundTrip(root, *tree);
            ++trees;
        }
        for (size_t at : raw.animationInfos) {
            Ref<AnimationInfoContainer> info = AnimationInfoContainer::Create();
            roundTrip(at, *info);
            // An unknown record would still round-trip, so this separately demands that the
            // container's children were all recognised.
            EXPECT_TRUE(info->GetUnknownRecords().empty()) << fields[0] << " at " << at;
            ++infos;
        }
    }
    std::printf("time trees %zu, shape animation informations %zu\n", trees, infos);
    // Without these two checks a walk that found nothing would pass, since the loops above would
    // have no work to do.
    EXPECT_GT(trees, 0u);
    EXPECT_GT(infos, 0u);
}

} // namespace
} // namespace kelmo
