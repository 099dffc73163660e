#pragma once

// The animation records of a slide: typed time values and the property
// lists that hold them, the behaviours with their common part and target,
// the time-node tree, the build lists and the older per-shape animation
// information. Every record reports a GetLength equal to the bytes it
// writes, header included.
//
// Bytes a class does not read (flag bits it has no name for, reserved and
// padding bytes, records after its last known child) are kept and written
// back as read, so an animation read and saved without an edit gives back
// its bytes. A record of a type or property id the tables do not list is
// kept whole as an opaque record in place rather than failing the slide.

#include "Engine/PPT/PPTLookAhead.h"
#include "Engine/PPT/PPTSlotContainer.h"
#include "Engine/PPT/TimeRecordBase.h"
#include "Engine/PPT/VisualAtomBase.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kelmo {

class ExtTimeNodeContainer;
class OfficeBinaryTraverserBase;

// --- Time values -------------------------------------------------------------

class TimeVariantBool final : public TimeRecordBase {
public:
    static Ref<TimeVariantBool> Create() { return adoptRef(new TimeVariantBool()); }
    const char* GetClassName() const override { return "TimeVariantBool"; }
    void DescribeFields(std::string& fields) const override { fields = "bool=" + std::to_string(boolValue); }

    // Every byte value kept.
    uint8_t boolValue = 0;

private:
    TimeVariantBool() : TimeRecordBase(0) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 2; }
};

// The integer values (type byte 1 by default; a type byte read is kept,
// and the 4 bytes are an integer whatever it says).
class TimeVariantIntBase : public TimeRecordBase {
public:
    void DescribeFields(std::string& fields) const override { fields = "int=" + std::to_string(intValue); }

    int32_t intValue = 0;

protected:
    TimeVariantIntBase() : TimeRecordBase(1) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 5; }
};

#define KELMO_PPT_TIME_INT(Name)                                                                                       \
    class Name final : public TimeVariantIntBase {                                                                     \
    public:                                                                                                            \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

KELMO_PPT_TIME_INT(TimeVariantInt)
KELMO_PPT_TIME_INT(TimeDisplayType)
KELMO_PPT_TIME_INT(TimeMasterRelType)
KELMO_PPT_TIME_INT(TimeSlaveType)
KELMO_PPT_TIME_INT(TimeEffectID)
KELMO_PPT_TIME_INT(TimeEffectType)
KELMO_PPT_TIME_INT(TimeGroupID)
KELMO_PPT_TIME_INT(TimeEffectNodeType)
KELMO_PPT_TIME_INT(TimeColorModel)
KELMO_PPT_TIME_INT(TimeColorDirection)
KELMO_PPT_TIME_INT(TimeOverride)

#undef KELMO_PPT_TIME_INT

class TimeVariantFloat final : public TimeRecordBase {
public:
    static Ref<TimeVariantFloat> Create() { return adoptRef(new TimeVariantFloat()); }
    const char* GetClassName() const override { return "TimeVariantFloat"; }
    void DescribeFields(std::string& fields) const override;

    float floatValue = 0;

private:
    TimeVariantFloat() : TimeRecordBase(2) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 5; }
};

#define KELMO_PPT_TIME_STRING(Name)                                                                                    \
    class Name final : public TimeStringBase {                                                                         \
    public:                                                                                                            \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

KELMO_PPT_TIME_STRING(TimeVariantString)
KELMO_PPT_TIME_STRING(TimeNodeTimeFilter)
KELMO_PPT_TIME_STRING(TimeEventFilter)
KELMO_PPT_TIME_STRING(TimeRuntimeContext)
KELMO_PPT_TIME_STRING(TimePointsTypes)

#undef KELMO_PPT_TIME_STRING

// A time node's property: the class by recInstance (the property id).
class TimeVariant4TimeNode final : public VariableTypePPTRecord {
public:
    static Ref<TimeVariant4TimeNode> Create() { return adoptRef(new TimeVariant4TimeNode()); }
    // Null for an id the table does not list.
    static RefPtr<TimeRecordBase> Make(uint16_t propertyId);
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "TimeVariant4TimeNode"; }

private:
    TimeVariant4TimeNode() = default;
};

// A behaviour's property, by recInstance.
class TimeVariant4Behavior final : public VariableTypePPTRecord {
public:
    static Ref<TimeVariant4Behavior> Create() { return adoptRef(new TimeVariant4Behavior()); }
    static RefPtr<TimeRecordBase> Make(uint16_t propertyId);
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "TimeVariant4Behavior"; }

private:
    TimeVariant4Behavior() = default;
};

// A free value: the class by the value type, the body's first byte.
class TimeVariant final : public VariableTypePPTRecord {
public:
    static Ref<TimeVariant> Create() { return adoptRef(new TimeVariant()); }
    bool SetupContainedItem(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "TimeVariant"; }

private:
    TimeVariant() = default;
};

// A list of records of one class, read while the body lasts.
template <typename Entry> class PPTRecordList : public PPTSlotContainer {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        PPTLookAhead ahead(stream, helper, rh_.recLen);
        while (ahead.Has()) {
            Ref<Entry> entry = Entry::Create();
            entries.push_back(entry);
            if (!ahead.Take(*entry))
                return false;
        }
        return FinishRead(ahead);
    }
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override
    {
        for (const Ref<Entry>& entry : entries)
            slots.push_back(entry.get());
    }

    std::vector<Ref<Entry>> entries;

protected:
    using PPTSlotContainer::PPTSlotContainer;
};

class TimePropertyList4TimeNodeContainer final : public PPTRecordList<TimeVariant4TimeNode> {
public:
    static constexpr uint16_t kRecType = 0xF13D;
    static Ref<TimePropertyList4TimeNodeContainer> Create()
    {
        return adoptRef(new TimePropertyList4TimeNodeContainer());
    }
    const char* GetClassName() const override { return "TimePropertyList4TimeNodeContainer"; }
    // The item of the first entry of that property id, or null (borrowed).
    TimeRecordBase* Find(uint16_t propertyId) const;

private:
    TimePropertyList4TimeNodeContainer() : PPTRecordList(0xF, 0, kRecType) { }
};

class TimePropertyList4TimeBehavior final : public PPTRecordList<TimeVariant4Behavior> {
public:
    static constexpr uint16_t kRecType = 0xF13D;
    static Ref<TimePropertyList4TimeBehavior> Create() { return adoptRef(new TimePropertyList4TimeBehavior()); }
    const char* GetClassName() const override { return "TimePropertyList4TimeBehavior"; }

private:
    TimePropertyList4TimeBehavior() : PPTRecordList(0xF, 0, kRecType) { }
};

class TimeStringListContainer final : public PPTRecordList<TimeVariantString> {
public:
    static constexpr uint16_t kRecType = 0xF13E;
    static Ref<TimeStringListContainer> Create() { return adoptRef(new TimeStringListContainer()); }
    const char* GetClassName() const override { return "TimeStringListContainer"; }

private:
    TimeStringListContainer() : PPTRecordList(0xF, 1, kRecType) { }
};

// --- Fixed atoms ----------------------------------------------------------

// An atom of 32-bit words (some of them floats, held by their bits): the
// words are read and written as they stand, flag bits included.
class PPTWordsAtom : public ClosedLayoutRecordBase {
public:
    // The most words an atom of this shape holds: they live in the atom.
    static constexpr size_t kMaxWords = 8;

    uint32_t Word(size_t index) const { return index < m_count ? m_words[index] : 0; }
    int32_t Int(size_t index) const { return static_cast<int32_t>(Word(index)); }
    float Float(size_t index) const;
    bool Bit(size_t index, uint32_t bit) const { return (Word(index) >> bit) & 1; }
    void SetWord(size_t index, uint32_t value)
    {
        if (index < m_count)
            m_words[index] = value;
    }

protected:
    PPTWordsAtom(uint8_t recVer, uint16_t recType, size_t count)
        : ClosedLayoutRecordBase(recVer, 0, recType),
          m_count(std::min(count, kMaxWords))
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return static_cast<uint32_t>(4 * m_count); }

    std::array<uint32_t, kMaxWords> m_words {};
    size_t m_count;
};

#define KELMO_PPT_WORDS_ATOM(Name, Type, Count)                                                                        \
    class Name final : public PPTWordsAtom {                                                                           \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        static_assert(Count <= kMaxWords);                                                                             \
        Name() : PPTWordsAtom(0, Type, Count) { }                                                                      \
    };

// flags, behaviorAdditive, behaviorAccumulate, behaviorTransform.
KELMO_PPT_WORDS_ATOM(TimeBehaviorAtom, 0xF133, 4)
// calcMode, flags, valueType.
KELMO_PPT_WORDS_ATOM(TimeAnimateBehaviorAtom, 0xF134, 3)
// time.
KELMO_PPT_WORDS_ATOM(TimeAnimationValueAtom, 0xF143, 1)
// flags, effectTransition.
KELMO_PPT_WORDS_ATOM(TimeEffectBehaviorAtom, 0xF136, 2)
// flags, fXBy, fYBy, fXFrom, fYFrom, fXTo, fYTo, behaviorOrigin.
KELMO_PPT_WORDS_ATOM(TimeMotionBehaviorAtom, 0xF137, 8)
// flags, valueType.
KELMO_PPT_WORDS_ATOM(TimeSetBehaviorAtom, 0xF13A, 2)
// flags, commandBehaviorType.
KELMO_PPT_WORDS_ATOM(TimeCommandBehaviorAtom, 0xF13B, 2)
// flags, fBy, fFrom, fTo, rotationDirection.
KELMO_PPT_WORDS_ATOM(TimeRotationBehaviorAtom, 0xF138, 5)
// flags, fXBy, fYBy, fXFrom, fYFrom, fXTo, fYTo, fZoomContents (low byte)
// with the three padding bytes.
KELMO_PPT_WORDS_ATOM(TimeScaleBehaviorAtom, 0xF139, 8)
// iterateInterval, iterateType, iterateDirection, iterateIntervalType, flags.
KELMO_PPT_WORDS_ATOM(TimeIterateDataAtom, 0xF140, 5)
// concurrency, nextAction, previousAction, reserved, flags.
KELMO_PPT_WORDS_ATOM(TimeSequenceDataAtom, 0xF141, 5)
// type, value.
KELMO_PPT_WORDS_ATOM(TimeModifierAtom, 0xF129, 2)

#undef KELMO_PPT_WORDS_ATOM

// A colour of a colour behaviour: a model and three words, whose meaning the
// model gives (0 RGB, 1 HSL for a by-colour, 2 a scheme index).
struct TimeAnimateColor {
    enum Model : uint32_t { kRGB = 0, kHSL = 1, kIndexScheme = 2 };
    uint32_t model = 0;
    uint32_t values[3] = { 0, 0, 0 };

    int32_t Signed(size_t index) const { return static_cast<int32_t>(values[index]); }
    // Whether the model is one the slot allows (by: 0, 1, 2; from, to: 0, 2).
    bool IsListed(bool by) const { return model == kRGB || model == kIndexScheme || (by && model == kHSL); }
};

class TimeColorBehaviorAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0xF135;
    static Ref<TimeColorBehaviorAtom> Create() { return adoptRef(new TimeColorBehaviorAtom()); }
    const char* GetClassName() const override { return "TimeColorBehaviorAtom"; }
    void DescribeFields(std::string& fields) const override;

    // Bit 0 by, 1 from, 2 to, 3 colour space, 4 direction; others kept.
    uint32_t flag = 0;
    TimeAnimateColor colorBy;
    TimeAnimateColor colorFrom;
    TimeAnimateColor colorTo;

private:
    TimeColorBehaviorAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 52; }
};

// --- Targets ------------------------------------------------------------

class VisualPageAtom final : public VisualAtomBase {
public:
    static constexpr uint16_t kRecType = 0x2B01;
    static Ref<VisualPageAtom> Create() { return adoptRef(new VisualPageAtom()); }
    const char* GetClassName() const override { return "VisualPageAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "type=" + std::to_string(type); }

private:
    VisualPageAtom() : VisualAtomBase(0, 0, kRecType, 1) { }
};

// A shape (refType 1; type 5 a chart element of it, 2 a text range of
// data1..data2) or a sound (refType 2) target.
class VisualShapeOrSoundAtom final : public VisualSoundShapeBase {
public:
    enum Kind { kGeneral, kChartElement, kSound };
    static Ref<VisualShapeOrSoundAtom> Create(Kind kind) { return adoptRef(new VisualShapeOrSoundAtom(kind)); }
    const char* GetClassName() const override;
    void DescribeFields(std::string& fields) const override;
    Kind GetKind() const noexcept { return m_kind; }
    // The shape id for a shape target (general or chart element).
    uint32_t GetShapeIdRef() const noexcept { return soundIdRef; }

private:
    explicit VisualShapeOrSoundAtom(Kind kind);
    Kind m_kind;
};

// The target's atom, by recType, then for a shape-or-sound atom by refType
// and type; any other is kept whole.
class VisualElementAtom final : public VariableTypePPTRecord {
public:
    static Ref<VisualElementAtom> Create() { return adoptRef(new VisualElementAtom()); }
    bool SetupContainedItem(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "VisualElementAtom"; }

private:
    VisualElementAtom() = default;
};

class ClientVisualElementContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0xF13C;
    static Ref<ClientVisualElementContainer> Create() { return adoptRef(new ClientVisualElementContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override { slots.push_back(visualElementAtom.get()); }
    const char* GetClassName() const override { return "ClientVisualElementContainer"; }
    // The shape-or-sound atom it names, or null (borrowed).
    const VisualShapeOrSoundAtom* GetShapeOrSound() const;

    Ref<VisualElementAtom> visualElementAtom = VisualElementAtom::Create();

private:
    ClientVisualElementContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// --- Behaviours -----------------------------------------------------------

class TimeBehaviorContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0xF12A;
    static Ref<TimeBehaviorContainer> Create() { return adoptRef(new TimeBehaviorContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "TimeBehaviorContainer"; }

    Ref<TimeBehaviorAtom> behaviorAtom = TimeBehaviorAtom::Create();
    RefPtr<TimeStringListContainer> stringList;
    RefPtr<TimePropertyList4TimeBehavior> propertyList;
    // Null until read (a target must be read to be written).
    RefPtr<ClientVisualElementContainer> clientVisualElement;

private:
    TimeBehaviorContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// The entries of an animate behaviour's value list: an atom, then an
// optional value (recInstance 0) and formula (recInstance 1).
class TimeAnimationValueListContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0xF13F;
    struct Entry {
        Ref<TimeAnimationValueAtom> timeAnimationValueAtom;
        RefPtr<TimeVariant> varValue;
        RefPtr<TimeVariantString> varFormula;
    };
    static Ref<TimeAnimationValueListContainer> Create() { return adoptRef(new TimeAnimationValueListContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "TimeAnimationValueListContainer"; }

    std::vector<Entry> rgTimeAnimValueList;

private:
    TimeAnimationValueListContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// What the eight behaviour containers share: an atom, optional values in
// between, and the common part last.
class TimeBehaviorBase : public PPTSlotContainer {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;

    Ref<PPTRecordBase> atom;
    // The optional values, in the order written.
    std::vector<RefPtr<PPTRecordBase>> values;
    // Null until read.
    RefPtr<TimeBehaviorContainer> behavior;

protected:
    TimeBehaviorBase(uint16_t recType, Ref<PPTRecordBase> behaviourAtom, size_t valueSlots)
        : PPTSlotContainer(0xF, 0, recType),
          atom(std::move(behaviourAtom)),
          values(valueSlots)
    {
    }
    // Reads the records between the atom and the common part.
    virtual bool ReadValues(PPTLookAhead&) { return true; }
    bool TakeValue(PPTLookAhead& ahead, size_t slot, Ref<PPTRecordBase> record);
};

class TimeAnimateBehaviorContainer final : public TimeBehaviorBase {
public:
    static constexpr uint16_t kRecType = 0xF12B;
    static Ref<TimeAnimateBehaviorContainer> Create() { return adoptRef(new TimeAnimateBehaviorContainer()); }
    const char* GetClassName() const override { return "TimeAnimateBehaviorContainer"; }
    // values: 0 animateValueList, 1 varBy, 2 varFrom, 3 varTo.

private:
    TimeAnimateBehaviorContainer() : TimeBehaviorBase(kRecType, TimeAnimateBehaviorAtom::Create(), 4) { }
    bool ReadValues(PPTLookAhead& ahead) override;
};

class TimeEffectBehaviorContainer final : public TimeBehaviorBase {
public:
    static constexpr uint16_t kRecType = 0xF12D;
    static Ref<TimeEffectBehaviorContainer> Create() { return adoptRef(new TimeEffectBehaviorContainer()); }
    const char* GetClassName() const override { return "TimeEffectBehaviorContainer"; }
    // values: 0 varType, 1 varProgress, 2 varRuntimeContext.

private:
    TimeEffectBehaviorContainer() : TimeBehaviorBase(kRecType, TimeEffectBehaviorAtom::Create(), 3) { }
    bool ReadValues(PPTLookAhead& ahead) override;
};

class TimeMotionBehaviorContainer final : public TimeBehaviorBase {
public:
    static constexpr uint16_t kRecType = 0xF12E;
    static Ref<TimeMotionBehaviorContainer> Create() { return adoptRef(new TimeMotionBehaviorContainer()); }
    const char* GetClassName() const override { return "TimeMotionBehaviorContainer"; }
    // values: 0 varPath. The path's text: the string, without its last code
    // unit only when that is the terminating 0.
    std::u16string GetPathText() const;

private:
    TimeMotionBehaviorContainer() : TimeBehaviorBase(kRecType, TimeMotionBehaviorAtom::Create(), 1) { }
    bool ReadValues(PPTLookAhead& ahead) override;
};

class TimeSetBehaviorContainer final : public TimeBehaviorBase {
public:
    static constexpr uint16_t kRecType = 0xF131;
    static Ref<TimeSetBehaviorContainer> Create() { return adoptRef(new TimeSetBehaviorContainer()); }
    const char* GetClassName() const override { return "TimeSetBehaviorContainer"; }
    // values: 0 varTo (required).

private:
    TimeSetBehaviorContainer() : TimeBehaviorBase(kRecType, TimeSetBehaviorAtom::Create(), 1) { }
    bool ReadValues(PPTLookAhead& ahead) override;
};

class TimeCommandBehaviorContainer final : public TimeBehaviorBase {
public:
    static constexpr uint16_t kRecType = 0xF132;
    static Ref<TimeCommandBehaviorContainer> Create() { return adoptRef(new TimeCommandBehaviorContainer()); }
    const char* GetClassName() const override { return "TimeCommandBehaviorContainer"; }
    // values: 0 varCommand.

private:
    TimeCommandBehaviorContainer() : TimeBehaviorBase(kRecType, TimeCommandBehaviorAtom::Create(), 1) { }
    bool ReadValues(PPTLookAhead& ahead) override;
};

#define KELMO_PPT_PLAIN_BEHAVIOR(Name, Type, Atom)                                                                     \
    class Name final : public TimeBehaviorBase {                                                                       \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : TimeBehaviorBase(kRecType, Atom::Create(), 0) { }                                                     \
    };

KELMO_PPT_PLAIN_BEHAVIOR(TimeColorBehaviorContainer, 0xF12C, TimeColorBehaviorAtom)
KELMO_PPT_PLAIN_BEHAVIOR(TimeRotationBehaviorContainer, 0xF12F, TimeRotationBehaviorAtom)
KELMO_PPT_PLAIN_BEHAVIOR(TimeScaleBehaviorContainer, 0xF130, TimeScaleBehaviorAtom)

#undef KELMO_PPT_PLAIN_BEHAVIOR

// --- Time-node tree -------------------------------------------------------

class TimeNodeAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0xF127;
    static Ref<TimeNodeAtom> Create() { return adoptRef(new TimeNodeAtom()); }
    const char* GetClassName() const override { return "TimeNodeAtom"; }
    void DescribeFields(std::string& fields) const override;
    bool fFillProperty() const { return flags & 1; }
    bool fRestartProperty() const { return flags & 2; }
    bool fGroupingTypeProperty() const { return flags & 8; }
    bool fDurationProperty() const { return flags & 0x10; }

    uint32_t reserved1 = 0;
    uint32_t restart = 0;
    int32_t type = 0;
    uint32_t fill = 0;
    uint32_t reserved2 = 0;
    // The reserved byte and the three unused bytes, as read.
    uint32_t reserved3 = 0;
    int32_t duration = 0;
    // Bits 0 fill, 1 restart, 3 grouping type, 4 duration; others kept.
    uint32_t flags = 0;

private:
    TimeNodeAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 32; }
};

class TimeConditionAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0xF128;
    static Ref<TimeConditionAtom> Create() { return adoptRef(new TimeConditionAtom()); }
    const char* GetClassName() const override { return "TimeConditionAtom"; }
    void DescribeFields(std::string& fields) const override;

    int32_t triggerObject = 0;
    uint32_t triggerEvent = 0;
    uint32_t id_ = 0;
    int32_t delay = 0;

private:
    TimeConditionAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 16; }
};

class TimeConditionContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0xF125;
    static constexpr uint16_t kEndSyncInstance = 6;
    static Ref<TimeConditionContainer> Create() { return adoptRef(new TimeConditionContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "TimeConditionContainer"; }

    Ref<TimeConditionAtom> conditionAtom = TimeConditionAtom::Create();
    // Present when the trigger object is 1.
    RefPtr<ClientVisualElementContainer> visualElement;

private:
    TimeConditionContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// What time nodes and slave containers share: the atom, the property list,
// the behaviours, a media target, conditions and modifiers.
class TimeNodeBase : public PPTSlotContainer {
public:
    // The node's kind: the atom's type when its grouping-type flag is set.
    int32_t GetKind() const { return timeNodeAtom->fGroupingTypeProperty() ? timeNodeAtom->type : 0; }
    // The first behaviour present, in the order of the slots (borrowed).
    TimeBehaviorBase* GetFirstBehavior() const;

    Ref<TimeNodeAtom> timeNodeAtom = TimeNodeAtom::Create();
    RefPtr<TimePropertyList4TimeNodeContainer> timePropertyList;
    RefPtr<TimeAnimateBehaviorContainer> timeAnimateBehavior;
    RefPtr<TimeColorBehaviorContainer> timeColorBehavior;
    RefPtr<TimeEffectBehaviorContainer> timeEffectBehavior;
    RefPtr<TimeMotionBehaviorContainer> timeMotionBehavior;
    RefPtr<TimeRotationBehaviorContainer> timeRotationBehavior;
    RefPtr<TimeScaleBehaviorContainer> timeScaleBehavior;
    RefPtr<TimeSetBehaviorContainer> timeSetBehavior;
    RefPtr<TimeCommandBehaviorContainer> timeCommandBehavior;
    RefPtr<ClientVisualElementContainer> clientVisualElement;
    std::vector<Ref<TimeConditionContainer>> rgTimeConditions;
    std::vector<Ref<TimeModifierAtom>> rgTimeModifierAtom;

protected:
    TimeNodeBase(uint16_t recType) : PPTSlotContainer(0xF, 1, recType) { }
    // The atom, unless the node was read without one (an empty node some
    // writers give a leaf): it is then written without one too.
    PPTRecordBase* AtomSlot() const { return m_bHasAtom ? timeNodeAtom.get() : nullptr; }
    // The atom, then the optional positions up to the media target; the
    // slave container has only some of the behaviours. With iterate, an
    // iterate atom right after the node atom (where some writers put it)
    // is taken there.
    bool ReadHead(PPTLookAhead& ahead, bool allBehaviors, RefPtr<TimeIterateDataAtom>* iterate = nullptr);
    // A behaviour node's behaviours, each at most once, in their order.
    bool ReadBehaviors(PPTLookAhead& ahead, bool allBehaviors);

private:
    bool m_bHasAtom = true;
};

class SlaveContainer final : public TimeNodeBase {
public:
    static constexpr uint16_t kRecType = 0xF145;
    static Ref<SlaveContainer> Create() { return adoptRef(new SlaveContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "SlaveContainer"; }

private:
    SlaveContainer() : TimeNodeBase(kRecType) { }
};

// What builds the presentation model's animations from a slide's time
// nodes. A traverser that is also one of these is handed each child node
// of the tree with its parent.
class PPTAnimationBuilder {
public:
    virtual ~PPTAnimationBuilder() = default;
    virtual void ReadAnimationIfNeeded(
        ExtTimeNodeContainer& node, OfficeBinaryTraverserBase* traverser, ExtTimeNodeContainer& parent)
        = 0;
};

class ExtTimeNodeContainer final : public TimeNodeBase {
public:
    static constexpr uint16_t kRecType = 0xF144;
    static Ref<ExtTimeNodeContainer> Create() { return adoptRef(new ExtTimeNodeContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    // Hands each child to the traverser's animation builder, then descends
    // into it unless it is a behaviour node (type 3).
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    const char* GetClassName() const override { return "ExtTimeNodeContainer"; }

    RefPtr<TimeIterateDataAtom> timeIterateDataAtom;
    RefPtr<TimeSequenceDataAtom> timeSequenceDataAtom;
    RefPtr<TimeConditionContainer> timeEndSyncTimeCondition;
    std::vector<Ref<SlaveContainer>> rgSlave;
    std::vector<Ref<ExtTimeNodeContainer>> rgExtTimeNodeChildren;

private:
    ExtTimeNodeContainer() : TimeNodeBase(kRecType) { }
    // Read before the property list, or the behaviours after the
    // modifiers (where some writers put them): written back there.
    bool m_bIterateFirst = false;
    bool m_bBehaviorsLast = false;
};

// --- Build lists and shape animation information --------------------------

class HashCode10Atom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B00;
    static Ref<HashCode10Atom> Create() { return adoptRef(new HashCode10Atom()); }
    const char* GetClassName() const override { return "HashCode10Atom"; }
    uint32_t hash() const { return Word(0); }

private:
    HashCode10Atom() : PPTWordsAtom(0, kRecType, 1) { }
};

// buildType, buildId, shapeIdRef, then fExpanded, fUIExpanded and two
// unused bytes in the last word.
class BuildAtom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B03;
    static Ref<BuildAtom> Create() { return adoptRef(new BuildAtom()); }
    const char* GetClassName() const override { return "BuildAtom"; }
    void DescribeFields(std::string& fields) const override;
    uint32_t shapeIdRef() const { return Word(2); }

private:
    BuildAtom() : PPTWordsAtom(0, kRecType, 4) { m_words[0] = 1; }
};

// paraBuild, buildLevel, the four flag bytes, delayTime.
class ParaBuildAtom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B09;
    static Ref<ParaBuildAtom> Create() { return adoptRef(new ParaBuildAtom()); }
    const char* GetClassName() const override { return "ParaBuildAtom"; }

private:
    ParaBuildAtom() : PPTWordsAtom(1, kRecType, 4) { }
};

// chartBuild, then fAnimBackground and three unused bytes.
class ChartBuildAtom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B05;
    static Ref<ChartBuildAtom> Create() { return adoptRef(new ChartBuildAtom()); }
    const char* GetClassName() const override { return "ChartBuildAtom"; }

private:
    ChartBuildAtom() : PPTWordsAtom(0, kRecType, 2) { }
};

class DiagramBuildAtom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B07;
    static Ref<DiagramBuildAtom> Create() { return adoptRef(new DiagramBuildAtom()); }
    const char* GetClassName() const override { return "DiagramBuildAtom"; }

private:
    DiagramBuildAtom() : PPTWordsAtom(0, kRecType, 1) { }
};

class LevelInfoAtom final : public PPTWordsAtom {
public:
    static constexpr uint16_t kRecType = 0x2B0A;
    static Ref<LevelInfoAtom> Create() { return adoptRef(new LevelInfoAtom()); }
    const char* GetClassName() const override { return "LevelInfoAtom"; }
    uint32_t level() const { return Word(0); }

private:
    LevelInfoAtom() : PPTWordsAtom(0, kRecType, 1) { }
};

// A build: its atom, its kind's atom, and for a paragraph build the levels
// (a level atom and a time node each).
class BuildContainerBase : public PPTSlotContainer {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;

    Ref<BuildAtom> buildAtom = BuildAtom::Create();
    Ref<PPTRecordBase> kindAtom;
    // Paragraph builds only.
    struct ParaBuildLevel {
        Ref<LevelInfoAtom> levelInfoAtom;
        RefPtr<ExtTimeNodeContainer> timeNode;
    };
    std::vector<ParaBuildLevel> rgParaBuildLevel;

protected:
    BuildContainerBase(uint16_t recType, Ref<PPTRecordBase> atom, bool levels)
        : PPTSlotContainer(0xF, 0, recType),
          kindAtom(std::move(atom)),
          m_bLevels(levels)
    {
    }

private:
    bool m_bLevels;
};

#define KELMO_PPT_BUILD(Name, Type, Atom, Levels)                                                                      \
    class Name final : public BuildContainerBase {                                                                     \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : BuildContainerBase(kRecType, Atom::Create(), Levels) { }                                              \
    };

KELMO_PPT_BUILD(ChartBuildContainer, 0x2B04, ChartBuildAtom, false)
KELMO_PPT_BUILD(DiagramBuildContainer, 0x2B06, DiagramBuildAtom, false)
KELMO_PPT_BUILD(ParaBuildContainer, 0x2B08, ParaBuildAtom, true)

#undef KELMO_PPT_BUILD

class BuildListSubContainer final : public VariableTypePPTRecord {
public:
    static Ref<BuildListSubContainer> Create() { return adoptRef(new BuildListSubContainer()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "BuildListSubContainer"; }

private:
    BuildListSubContainer() = default;
};

class BuildListContainer final : public PPTRecordList<BuildListSubContainer> {
public:
    static constexpr uint16_t kRecType = 0x2B02;
    static Ref<BuildListContainer> Create() { return adoptRef(new BuildListContainer()); }
    const char* GetClassName() const override { return "BuildListContainer"; }

private:
    BuildListContainer() : PPTRecordList(0xF, 0, kRecType) { }
};

// How a shape is built on the slide (the older animation data).
class AnimationInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FF1;
    static Ref<AnimationInfoAtom> Create() { return adoptRef(new AnimationInfoAtom()); }
    const char* GetClassName() const override { return "AnimationInfoAtom"; }
    void DescribeFields(std::string& fields) const override;
    // The two bits of that flag (0 fReverse ... 7 fAnimateBg).
    uint32_t Flag(unsigned index) const { return (flags >> (8 + 2 * index)) & 3; }

    // red, green, blue, index.
    uint32_t dimColor = 0;
    // As read; the flag fields sit in bits 8 to 23.
    uint32_t flags = 0;
    uint32_t soundIdRef = 0;
    int32_t delayTime = 0;
    int16_t orderID = 0;
    uint16_t slideCount = 0;
    uint8_t animBuildType = 254;
    uint8_t animEffect = 0;
    uint8_t animEffectDirection = 0;
    uint8_t animAfterEffect = 0;
    uint8_t textBuildSubEffect = 0;
    uint8_t oleVerb = 0;
    uint16_t unused = 0;

private:
    AnimationInfoAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 28; }
};

} // namespace kelmo
