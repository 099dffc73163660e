/*
 * Reads, writes and describes the records of slide animations, from single typed values up to the
 * tree of time nodes and the build lists. A container's ReadBody walks its body with a
 * PPTLookAhead: it asks for the type of the next record, takes it into a typed slot on a match,
 * and ends with FinishRead. GetSlots lists the children in the order they are to be written, so it
 * has to be changed together with ReadBody. The fixed atoms compare recLen with their fields'
 * length before reading, and their read and write methods must name the fields in the same order.
 * PPTAnimationBuilder is fed from the finished tree by DoTraverse.
 */
#include "Engine/PPT/PPTAnimationRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/PPT/PPTLimits.h"
#include "Engine/PPT/PPTSlideTagRecords.h"

#include <cstdio>
#include <cstring>

namespace kelmo {

namespace {

using AMH = MobileHelper;

// An empty slot is pushed as a null pointer, so whoever walks the list has to allow for null
// entries.
template <typename T> void PutSlot(std::vector<PPTRecordBase*>& slots, const RefPtr<T>& child)
{
    slots.push_back(child.get());
}

// An empty list adds nothing, unlike an empty single slot.
template <typename T> void PutSlot(std::vector<PPTRecordBase*>& slots, const std::vector<Ref<T>>& list)
{
    for (const Ref<T>& child : list)
        slots.push_back(child.get());
}

// Does not look at the record's type, so callers test Is first. The slot is set before the child
// is read: after a failure it holds a partly read child, and the caller must give up its own read.
template <typename T> bool TakeSlot(PPTLookAhead& ahead, RefPtr<T>& slot)
{
    Ref<T> child = T::Create();
    slot = child;
    return ahead.Take(*child);
}

// As with TakeSlot, the child joins the list before it is read and stays there when the read
// fails.
template <typename T> bool AppendSlot(PPTLookAhead& ahead, std::vector<Ref<T>>& list)
{
    Ref<T> child = T::Create();
    list.push_back(child);
    return ahead.Take(*child);
}

// A required atom: another record in its place fails the read.
bool TakeAtom(PPTLookAhead& ahead, PPTRecordBase& atom)
{
    // The type compared is the one the atom was constructed with, because Take has not yet read a
    // header into it. The instance is not compared.
    return ahead.Is(atom.rh_.recType) && ahead.Take(atom);
}

// Reinterprets the bits, it does not convert the number: 0x3F800000 becomes 1.0, not 1065353216.
// The copy through memcpy avoids reading an integer object through a float pointer, which C++
// leaves undefined.
float FromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string FloatText(float value)
{
    char text[32];
    // The %g form keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5 and
    // 1.0 as 1. This is for descriptions only; the stream gets the exact bits.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// --- Time values -------------------------------------------------------------

bool TimeVariantBool::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start)
{
    // The length is compared before the base reads its part, so a body too short for the fields
    // fails without a byte being consumed. The base's part comes first in the body, and
    // WriteFields keeps that order.
    if (rh_.recLen < GetFieldsLength() || !TimeRecordBase::ReadFields(stream, helper, start))
        return false;
    boolValue = AMH::ReadByteX(stream);
    return true;
}

bool TimeVariantBool::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return TimeRecordBase::WriteFields(stream, helper) && AMH::WriteByte(stream, boolValue);
}

bool TimeVariantIntBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start)
{
    if (rh_.recLen < GetFieldsLength() || !TimeRecordBase::ReadFields(stream, helper, start))
        return false;
    // Read as signed, so the bytes FF FF FF FF give -1.
    intValue = AMH::ReadIntX(stream);
    return true;
}

bool TimeVariantIntBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return TimeRecordBase::WriteFields(stream, helper) && AMH::WriteInt(stream, intValue);
}

bool TimeVariantFloat::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start)
{
    if (rh_.recLen < GetFieldsLength() || !TimeRecordBase::ReadFields(stream, helper, start))
        return false;
    // The stream holds the float as a 32-bit word, which is read whole and then reinterpreted.
    floatValue = FromBits(AMH::ReadUIntX(stream));
    return true;
}

bool TimeVariantFloat::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    uint32_t bits;
    // The reverse of FromBits: the bit pattern is written, so no rounding takes place between file
    // and field.
    std::memcpy(&bits, &floatValue, sizeof bits);
    return TimeRecordBase::WriteFields(stream, helper) && AMH::WriteUInt(stream, bits);
}

void TimeVariantFloat::DescribeFields(std::string& fields) const
{
    fields = "float=" + FloatText(floatValue);
}

// Chooses the value class for a time node's property id, so that 22 gives a float and both 10 and
// 15 a plain integer. An id without a case, such as 12, gives null, which makes SetupContainedItem
// keep the record whole instead of failing.
RefPtr<TimeRecordBase> TimeVariant4TimeNode::Make(uint16_t propertyId)
{
    switch (propertyId) {
    case 2:
        return TimeDisplayType::Create();
    case 5:
        return TimeMasterRelType::Create();
    case 6:
        return TimeSlaveType::Create();
    case 9:
        return TimeEffectID::Create();
    case 10:
    case 15:
        return TimeVariantInt::Create();
    case 11:
        return TimeEffectType::Create();
    case 13:
    case 18:
    case 21:
    case 23:
    case 26:
        return TimeVariantBool::Create();
    case 16:
        return TimeNodeTimeFilter::Create();
    case 17:
        return TimeEventFilter::Create();
    case 19:
        return TimeGroupID::Create();
    case 20:
        return TimeEffectNodeType::Create();
    case 22:
        return TimeVariantFloat::Create();
    default:
        return nullptr;
    }
}

namespace {

// A value whose body cannot hold its type byte is kept whole too.
bool Fits(const RefPtr<TimeRecordBase>& value, uint32_t recLen)
{
    return value && recLen > 0;
}

} // namespace

bool TimeVariant4TimeNode::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // The property id is the instance in the record's header, so the choice is made without
    // reading from the body.
    RefPtr<TimeRecordBase> value = Make(rh_.recInstance);
    if (!Fits(value, rh_.recLen))
        return KeepUnlistedItem(helper);
    m_pContainedItem_ = value;
    return true;
}

// The same ids stand for other classes here than in a time node: 9 is a float in this table and a
// TimeEffectID in the other, and 2 is a TimeRuntimeContext instead of a TimeDisplayType. The two
// tables therefore cannot be merged.
RefPtr<TimeRecordBase> TimeVariant4Behavior::Make(uint16_t propertyId)
{
    switch (propertyId) {
    case 1:
        return TimeVariantString::Create();
    case 2:
        return TimeRuntimeContext::Create();
    case 3:
        return TimeVariantBool::Create();
    case 4:
        return TimeColorModel::Create();
    case 5:
        return TimeColorDirection::Create();
    case 6:
        return TimeOverride::Create();
    case 7:
    case 8:
    case 9:
        return TimeVariantFloat::Create();
    case 10:
        return TimePointsTypes::Create();
    default:
        return nullptr;
    }
}

bool TimeVariant4Behavior::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // An id outside 1 to 10 gives null and takes the same path as an empty body: the record is
    // kept, and the behaviour around it can still be read.
    RefPtr<TimeRecordBase> value = Make(rh_.recInstance);
    if (!Fits(value, rh_.recLen))
        return KeepUnlistedItem(helper);
    m_pContainedItem_ = value;
    return true;
}

bool TimeVariant::SetupContainedItem(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The value type is the body's first byte; a body without one is kept.
    if (rh_.recLen == 0)
        return KeepUnlistedItem(helper);
    // Here the class follows from the body and not from recInstance as in the two classes above: 0
    // is a bool, 1 an integer, 2 a float, 3 a string. A type byte of 4 or more is kept unread.
    switch (AMH::ReadByteX(stream)) {
    case 0:
        m_pContainedItem_ = TimeVariantBool::Create();
        return true;
    case 1:
        m_pContainedItem_ = TimeVariantInt::Create();
        return true;
    case 2:
        m_pContainedItem_ = TimeVariantFloat::Create();
        return true;
    case 3:
        m_pContainedItem_ = TimeVariantString::Create();
        return true;
    default:
        return KeepUnlistedItem(helper);
    }
}

// Returns the first entry with this id that holds a typed value, or null. The pointer is borrowed:
// the entry owns the value, so it must not outlive the list.
TimeRecordBase* TimePropertyList4TimeNodeContainer::Find(uint16_t propertyId) const
{
    for (const Ref<TimeVariant4TimeNode>& entry : entries) {
        if (entry->rh_.recInstance == propertyId) {
            // An entry whose item is not a TimeRecordBase fails the cast and is passed over, so a
            // later entry with the same id can still be found.
            if (auto* value = dynamic_cast<TimeRecordBase*>(entry->m_pContainedItem_.get()))
                return value;
        }
    }
    return nullptr;
}

// --- Fixed atoms ----------------------------------------------------------

float PPTWordsAtom::Float(size_t index) const
{
    // The word's bits are taken as a float; the stored word does not change, so writing is not
    // affected by how a word is viewed.
    return FromBits(Word(index));
}

bool PPTWordsAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < GetFieldsLength())
        return false;
    // Words are stored raw, whatever they mean. Their meaning is given only where Word, Int or
    // Float asks for one by index, so the index order is the file order.
    for (size_t i = 0; i < m_count; ++i)
        m_words[i] = AMH::ReadUIntX(stream);
    return true;
}

bool PPTWordsAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Stops at the first word that cannot be written; the words before it are already in the
    // stream.
    for (size_t i = 0; i < m_count; ++i) {
        if (!AMH::WriteUInt(stream, m_words[i]))
            return false;
    }
    return true;
}

bool TimeColorBehaviorAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < GetFieldsLength())
        return false;
    flag = AMH::ReadUIntX(stream);
    // The list of pointers sets the file order: by, from, to, each a model followed by its values.
    // WriteFields goes through the same list, and a change of order in one needs the same change
    // in the other.
    for (TimeAnimateColor* color : { &colorBy, &colorFrom, &colorTo }) {
        color->model = AMH::ReadUIntX(stream);
        for (uint32_t& value : color->values)
            value = AMH::ReadUIntX(stream);
    }
    return true;
}

bool TimeColorBehaviorAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (!AMH::WriteUInt(stream, flag))
        return false;
    for (const TimeAnimateColor* color : { &colorBy, &colorFrom, &colorTo }) {
        if (!AMH::WriteUInt(stream, color->model))
            return false;
        // The values go out as raw words whatever the model is, so a colour with an unknown model
        // is written back as it was read.
        for (uint32_t value : color->values) {
            if (!AMH::WriteUInt(stream, value))
                return false;
        }
    }
    return true;
}

void TimeColorBehaviorAtom::DescribeFields(std::string& fields) const
{
    // Of each colour only the model is printed, not its values.
    fields = "flags=" + std::to_string(flag) + " by=" + std::to_string(colorBy.model)
        + " from=" + std::to_string(colorFrom.model) + " to=" + std::to_string(colorTo.model);
}

// --- Targets ------------------------------------------------------------

VisualShapeOrSoundAtom::VisualShapeOrSoundAtom(Kind kind)
    : VisualSoundShapeBase(kind == kSound ? 3
            : kind == kChartElement       ? 5
                                          : 0,
        kind == kSound ? 2 : 1),
      m_kind(kind)
{
    // A new sound target starts with both range fields at all ones: 0xFFFFFFFF in the unsigned one
    // and -1 in the signed one are the same 32 bits. A shape target keeps the base's values.
    if (kind == kSound) {
        data1 = 0xFFFFFFFF;
        data2 = -1;
    }
}

// The name follows the kind given at creation, not the type field, which a read may have changed
// since.
const char* VisualShapeOrSoundAtom::GetClassName() const
{
    switch (m_kind) {
    case kChartElement:
        return "VisualShapeChartElementAtom";
    case kSound:
        return "VisualSoundAtom";
    default:
        return "VisualShapeGeneralAtom";
    }
}

void VisualShapeOrSoundAtom::DescribeFields(std::string& fields) const
{
    // One field serves both kinds: soundIdRef is printed as a sound id for a sound and as a shape
    // id (spid) for the shape kinds.
    fields = "type=" + std::to_string(type) + " refType=" + std::to_string(refType)
        + (m_kind == kSound ? " sound=" : " spid=") + std::to_string(soundIdRef) + " range=" + std::to_string(data1)
        + "-" + std::to_string(data2);
}

bool VisualElementAtom::SetupContainedItem(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // A page target is known by its record type alone; shapes and sounds share a type and need a
    // look at the body.
    if (rh_.recType == VisualPageAtom::kRecType) {
        m_pContainedItem_ = VisualPageAtom::Create();
        return true;
    }
    // A shape or sound atom too short for its fields, or naming another
    // kind of target, is kept whole.
    if (rh_.recType != VisualSoundShapeBase::kRecType || rh_.recLen < 20)
        return KeepUnlistedItem(helper);
    // Type comes first in the body, but refType decides. Type 5 with refType 1 is a chart element,
    // type 0 with refType 1 a general shape, and refType 2 is a sound whatever the type says.
    int32_t type = AMH::ReadIntX(stream);
    int32_t refType = AMH::ReadIntX(stream);
    if (refType == 1)
        m_pContainedItem_ = VisualShapeOrSoundAtom::Create(
            type == 5 ? VisualShapeOrSoundAtom::kChartElement : VisualShapeOrSoundAtom::kGeneral);
    else if (refType == 2)
        m_pContainedItem_ = VisualShapeOrSoundAtom::Create(VisualShapeOrSoundAtom::kSound);
    else
        return KeepUnlistedItem(helper);
    return true;
}

bool ClientVisualElementContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Taken without a type test: the element accepts more than one record type and chooses its
    // content in SetupContainedItem.
    return ahead.Take(*visualElementAtom) && FinishRead(ahead);
}

const VisualShapeOrSoundAtom* ClientVisualElementContainer::GetShapeOrSound() const
{
    // Null when the target is a page or a record that was kept whole, so callers must test the
    // result.
    return dynamic_cast<const VisualShapeOrSoundAtom*>(visualElementAtom->m_pContainedItem_.get());
}

// --- Behaviours -----------------------------------------------------------

bool TimeBehaviorContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Only the atom is required. The three records after it are optional but tried once each in
    // this order: a string list that follows the property list matches no later test and is left
    // to FinishRead.
    if (!TakeAtom(ahead, *behaviorAtom))
        return false;
    if (ahead.Is(TimeStringListContainer::kRecType) && !TakeSlot(ahead, stringList))
        return false;
    if (ahead.Is(TimePropertyList4TimeBehavior::kRecType) && !TakeSlot(ahead, propertyList))
        return false;
    if (ahead.Is(ClientVisualElementContainer::kRecType) && !TakeSlot(ahead, clientVisualElement))
        return false;
    return FinishRead(ahead);
}

void TimeBehaviorContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // The order of ReadBody's tests; a record missing from the file leaves a null entry.
    slots.push_back(behaviorAtom.get());
    PutSlot(slots, stringList);
    PutSlot(slots, propertyList);
    PutSlot(slots, clientVisualElement);
}

bool TimeAnimationValueListContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    while (ahead.Is(TimeAnimationValueAtom::kRecType)) {
        // Both optional values start as null, since an entry may consist of its atom alone. The
        // reference taken next is good only until the following push_back, which may move the
        // vector's storage.
        rgTimeAnimValueList.push_back({ TimeAnimationValueAtom::Create(), nullptr, nullptr });
        Entry& entry = rgTimeAnimValueList.back();
        if (!ahead.Take(*entry.timeAnimationValueAtom))
            return false;
        // Value and formula share one record type and differ by instance, 0 and 1. They are tried
        // in that order: after a formula, a record of instance 0 is not taken, and the loop ends
        // because it is no atom.
        if (ahead.Is(TimeRecordBase::kRecType, 0) && !TakeSlot(ahead, entry.varValue))
            return false;
        if (ahead.Is(TimeRecordBase::kRecType, 1) && !TakeSlot(ahead, entry.varFormula))
            return false;
    }
    return FinishRead(ahead);
}

void TimeAnimationValueListContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    for (const Entry& entry : rgTimeAnimValueList) {
        // Listed entry by entry, not all atoms first: the reader ties a value to the atom just
        // before it, so another order would attach values to the wrong entry.
        slots.push_back(entry.timeAnimationValueAtom.get());
        PutSlot(slots, entry.varValue);
        PutSlot(slots, entry.varFormula);
    }
}

bool TimeBehaviorBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The frame shared by the behaviours: the atom, then whatever values the subclass reads in
    // ReadValues, then the common TimeBehaviorContainer. ReadValues must leave the look-ahead at
    // the first record it does not want, or the common part is missed.
    if (!TakeAtom(ahead, *atom) || !ReadValues(ahead))
        return false;
    if (ahead.Is(TimeBehaviorContainer::kRecType) && !TakeSlot(ahead, behavior))
        return false;
    return FinishRead(ahead);
}

void TimeBehaviorBase::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(atom.get());
    // Listed by slot number, with a null entry for each value that was not read.
    for (const RefPtr<PPTRecordBase>& value : values)
        slots.push_back(value.get());
    PutSlot(slots, behavior);
}

// The slot must already exist in values, as the index is not checked. Like TakeSlot, it stores the
// record before reading it.
bool TimeBehaviorBase::TakeValue(PPTLookAhead& ahead, size_t slot, Ref<PPTRecordBase> record)
{
    values[slot] = record;
    return ahead.Take(*record);
}

bool TimeAnimateBehaviorContainer::ReadValues(PPTLookAhead& ahead)
{
    // Slot 0 belongs to the value list, which leaves slots 1 to 3 for the strings, numbered like
    // their instances.
    if (ahead.Is(TimeAnimationValueListContainer::kRecType)
        && !TakeValue(ahead, 0, TimeAnimationValueListContainer::Create()))
        return false;
    // by (1), from (2) and to (3) in any order; another instance, or a
    // second value of one, is kept in place.
    while (ahead.Is(TimeRecordBase::kRecType)) {
        // With instances 2, 1, 2 in the file, the first goes to slot 2, the next to slot 1, and
        // the last is kept as an extra because slot 2 is filled. Instance 0 is also an extra,
        // since its slot is the list's. The loop ends only because each turn uses up a record or
        // fails.
        uint16_t instance = ahead.Header().recInstance;
        bool ok = instance >= 1 && instance <= 3 && !values[instance]
            ? TakeValue(ahead, instance, TimeVariantString::Create())
            : KeepExtra(ahead);
        if (!ok)
            return false;
    }
    return true;
}

bool TimeEffectBehaviorContainer::ReadValues(PPTLookAhead& ahead)
{
    if (ahead.Is(TimeRecordBase::kRecType) && !TakeValue(ahead, 0, TimeVariantString::Create()))
        return false;
    // The slot is one less than the instance: instance 2 is a float in slot 1, and instance 3 a
    // string in slot 2. Both are optional.
    if (ahead.Is(TimeRecordBase::kRecType, 2) && !TakeValue(ahead, 1, TimeVariantFloat::Create()))
        return false;
    // An absent value is no failure: the result is false only when the record is there and cannot
    // be read.
    return !ahead.Is(TimeRecordBase::kRecType, 3) || TakeValue(ahead, 2, TimeVariantString::Create());
}

bool TimeMotionBehaviorContainer::ReadValues(PPTLookAhead& ahead)
{
    // At most one string is taken. A second one would stand before the common behaviour container,
    // so both would be left to FinishRead.
    return !ahead.Is(TimeRecordBase::kRecType) || TakeValue(ahead, 0, TimeVariantString::Create());
}

std::u16string TimeMotionBehaviorContainer::GetPathText() const
{
    // The cast gives null both for an empty slot and for a record of another class, so one test
    // covers the two.
    auto* path = dynamic_cast<const TimeStringBase*>(values[0].get());
    if (!path)
        return {};
    std::u16string text = path->stringValue;
    // Removes one closing null character, not a run of them. This works on a copy, so the record
    // keeps its null and is written back unchanged.
    if (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

bool TimeSetBehaviorContainer::ReadValues(PPTLookAhead& ahead)
{
    // The value is optional here too; without it the look-ahead stays where it is for the
    // behaviour container.
    return !ahead.Is(TimeRecordBase::kRecType) || TakeValue(ahead, 0, TimeVariantString::Create());
}

bool TimeCommandBehaviorContainer::ReadValues(PPTLookAhead& ahead)
{
    return !ahead.Is(TimeRecordBase::kRecType) || TakeValue(ahead, 0, TimeVariantString::Create());
}

// --- Time-node tree -------------------------------------------------------

bool TimeNodeAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < GetFieldsLength())
        return false;
    // Eight fields of four bytes, 32 in all. The reserved words are stored and not skipped, so
    // that WriteFields can put the same values back.
    reserved1 = AMH::ReadUIntX(stream);
    restart = AMH::ReadUIntX(stream);
    type = AMH::ReadIntX(stream);
    fill = AMH::ReadUIntX(stream);
    reserved2 = AMH::ReadUIntX(stream);
    reserved3 = AMH::ReadUIntX(stream);
    duration = AMH::ReadIntX(stream);
    flags = AMH::ReadUIntX(stream);
    return true;
}

bool TimeNodeAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The && chain runs from left to right and stops at the first failure, which fixes the field
    // order and keeps later fields from landing in the wrong place.
    return AMH::WriteUInt(stream, reserved1) && AMH::WriteUInt(stream, restart) && AMH::WriteInt(stream, type)
        && AMH::WriteUInt(stream, fill) && AMH::WriteUInt(stream, reserved2) && AMH::WriteUInt(stream, reserved3)
        && AMH::WriteInt(stream, duration) && AMH::WriteUInt(stream, flags);
}

void TimeNodeAtom::DescribeFields(std::string& fields) const
{
    // The longest text is 0x and eight hex digits, 10 characters and a closing null, so 16 bytes
    // are enough.
    char flagText[16];
    std::snprintf(flagText, sizeof flagText, "0x%X", flags);
    fields = "type=" + std::to_string(type) + " fill=" + std::to_string(fill) + " restart=" + std::to_string(restart)
        + " duration=" + std::to_string(duration) + " flags=" + flagText;
}

bool TimeConditionAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < GetFieldsLength())
        return false;
    // Four fields of four bytes. The trigger object has to be known before the parent goes on,
    // since TimeConditionContainer uses it to decide whether a target may follow.
    triggerObject = AMH::ReadIntX(stream);
    triggerEvent = AMH::ReadUIntX(stream);
    id_ = AMH::ReadUIntX(stream);
    delay = AMH::ReadIntX(stream);
    return true;
}

bool TimeConditionAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return AMH::WriteInt(stream, triggerObject) && AMH::WriteUInt(stream, triggerEvent) && AMH::WriteUInt(stream, id_)
        && AMH::WriteInt(stream, delay);
}

void TimeConditionAtom::DescribeFields(std::string& fields) const
{
    fields = "trigger=" + std::to_string(triggerObject) + " event=" + std::to_string(triggerEvent)
        + " id=" + std::to_string(id_) + " delay=" + std::to_string(delay);
}

bool TimeConditionContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!TakeAtom(ahead, *conditionAtom))
        return false;
    // Only trigger object 1 brings a visual element. With another value such a record is not taken
    // into the slot but left to FinishRead.
    if (conditionAtom->triggerObject == 1 && ahead.Is(ClientVisualElementContainer::kRecType)
        && !TakeSlot(ahead, visualElement))
        return false;
    return FinishRead(ahead);
}

void TimeConditionContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(conditionAtom.get());
    PutSlot(slots, visualElement);
}

// Returns the first filled slot in this fixed order, which need not be the order in the file, or
// null if there is none. The node keeps ownership. ExtTimeNodeContainer::ReadBody also uses it to
// ask whether any behaviour was read.
TimeBehaviorBase* TimeNodeBase::GetFirstBehavior() const
{
    for (TimeBehaviorBase* behavior : std::initializer_list<TimeBehaviorBase*> { timeAnimateBehavior.get(),
             timeColorBehavior.get(), timeEffectBehavior.get(), timeMotionBehavior.get(), timeRotationBehavior.get(),
             timeScaleBehavior.get(), timeSetBehavior.get(), timeCommandBehavior.get() }) {
        if (behavior)
            return behavior;
    }
    return nullptr;
}

bool TimeNodeBase::ReadBehaviors(PPTLookAhead& ahead, bool allBehaviors)
{
    // Each behaviour at most once, in this order.
    if (allBehaviors && ahead.Is(TimeAnimateBehaviorContainer::kRecType) && !TakeSlot(ahead, timeAnimateBehavior))
        return false;
    // Colour, set and command are tried in both modes; the other five need allBehaviors, which a
    // slave node passes as false. A behaviour that comes after a later one in this order is not
    // matched: an effect following a set stays unread here.
    if (ahead.Is(TimeColorBehaviorContainer::kRecType) && !TakeSlot(ahead, timeColorBehavior))
        return false;
    if (allBehaviors && ahead.Is(TimeEffectBehaviorContainer::kRecType) && !TakeSlot(ahead, timeEffectBehavior))
        return false;
    if (allBehaviors && ahead.Is(TimeMotionBehaviorContainer::kRecType) && !TakeSlot(ahead, timeMotionBehavior))
        return false;
    if (allBehaviors && ahead.Is(TimeRotationBehaviorContainer::kRecType) && !TakeSlot(ahead, timeRotationBehavior))
        return false;
    if (allBehaviors && ahead.Is(TimeScaleBehaviorContainer::kRecType) && !TakeSlot(ahead, timeScaleBehavior))
        return false;
    if (ahead.Is(TimeSetBehaviorContainer::kRecType) && !TakeSlot(ahead, timeSetBehavior))
        return false;
    if (ahead.Is(TimeCommandBehaviorContainer::kRecType) && !TakeSlot(ahead, timeCommandBehavior))
        return false;
    return true;
}

bool TimeNodeBase::ReadHead(PPTLookAhead& ahead, bool allBehaviors, RefPtr<TimeIterateDataAtom>* iterate)
{
    // Remembers whether the file had an atom at all. A node with an empty body is accepted; a body
    // that starts with some other record fails.
    m_bHasAtom = ahead.Is(TimeNodeAtom::kRecType);
    if (!m_bHasAtom)
        return !ahead.Has();
    if (!ahead.Take(*timeNodeAtom))
        return false;
    // Asked only after the atom has been read, because the kind decides which of the records below
    // may follow.
    int32_t kind = GetKind();
    // A by-letter effect's iterate atom before its properties: taken there,
    // the rest of the node (properties, conditions, children) stays readable
    // instead of ending as opaque records.
    if (iterate && ahead.Is(TimeIterateDataAtom::kRecType) && !TakeSlot(ahead, *iterate))
        return false;
    if (ahead.Is(TimePropertyList4TimeNodeContainer::kRecType) && !TakeSlot(ahead, timePropertyList))
        return false;
    // Behaviours are looked for in kind 3 only, and the visual element below in kind 4 only. In a
    // node of another kind they are not taken here.
    if (kind == 3 && !ReadBehaviors(ahead, allBehaviors))
        return false;
    return kind != 4 || !ahead.Is(ClientVisualElementContainer::kRecType) || TakeSlot(ahead, clientVisualElement);
}

bool SlaveContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // False limits the behaviours to colour, set and command; no slot for an iterate atom is
    // passed, so a slave does not take one.
    if (!ReadHead(ahead, false))
        return false;
    // Condition records share one type, and the instance alone marks the end-sync one, so both
    // have to be tested.
    while (ahead.Is(TimeConditionContainer::kRecType)
        && ahead.Header().recInstance != TimeConditionContainer::kEndSyncInstance) {
        if (!AppendSlot(ahead, rgTimeConditions))
            return false;
    }
    // A slave has no end-sync condition: one ends its reading (kept).
    if (!ahead.Is(TimeConditionContainer::kRecType)) {
        while (ahead.Is(TimeModifierAtom::kRecType)) {
            if (!AppendSlot(ahead, rgTimeModifierAtom))
                return false;
        }
    }
    return FinishRead(ahead);
}

void SlaveContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // Only the three behaviours that ReadBody can fill for a slave are listed. If ReadBehaviors
    // takes more of them for slaves, they must be added here or they will not be written.
    slots.push_back(AtomSlot());
    PutSlot(slots, timePropertyList);
    PutSlot(slots, timeColorBehavior);
    PutSlot(slots, timeSetBehavior);
    PutSlot(slots, timeCommandBehavior);
    PutSlot(slots, clientVisualElement);
    PutSlot(slots, rgTimeConditions);
    PutSlot(slots, rgTimeModifierAtom);
}

namespace {

// How deep the time nodes being read are nested, on this thread.
thread_local uint32_t g_timeNodeDepth = 0;

// Counts one level up for as long as it lives. The destructor counts down again on each way out,
// early returns included. Copying is deleted because a copy would count down without having
// counted up.
struct DepthGuard {
    DepthGuard() { ++g_timeNodeDepth; }
    ~DepthGuard() { --g_timeNodeDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

bool ExtTimeNodeContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Must come before the test, so that this node is counted: the outermost node is level 1, and
    // a limit of N lets N levels through. Children are read by recursion, so the limit also bounds
    // the use of the stack.
    DepthGuard depth;
    if (g_timeNodeDepth > PPTLimits::kMaxTimeNodeDepth)
        return false;
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ReadHead(ahead, true, &timeIterateDataAtom))
        return false;
    // Set before the second try below. If it were set after, an atom found in the later place
    // would be marked as an early one and written before the properties.
    m_bIterateFirst = timeIterateDataAtom != nullptr;
    if (!timeIterateDataAtom && ahead.Is(TimeIterateDataAtom::kRecType) && !TakeSlot(ahead, timeIterateDataAtom))
        return false;
    // The sequence data belongs to kind 1 only; in another node the record is not taken into this
    // slot.
    if (GetKind() == 1 && ahead.Is(TimeSequenceDataAtom::kRecType) && !TakeSlot(ahead, timeSequenceDataAtom))
        return false;
    while (ahead.Is(TimeConditionContainer::kRecType)
        && ahead.Header().recInstance != TimeConditionContainer::kEndSyncInstance) {
        if (!AppendSlot(ahead, rgTimeConditions))
            return false;
    }
    // The loop above stops at a record of another type or at an end-sync condition, so a condition
    // found here is the end-sync one. Only one is taken, and ordinary conditions after it are not
    // read into the list.
    if (ahead.Is(TimeConditionContainer::kRecType) && !TakeSlot(ahead, timeEndSyncTimeCondition))
        return false;
    while (ahead.Is(TimeModifierAtom::kRecType)) {
        if (!AppendSlot(ahead, rgTimeModifierAtom))
            return false;
    }
    // Some writers put a behaviour node's behaviour after its conditions
    // and modifiers; read there it keeps the effect (else opaque, and the
    // effect had no behaviour and no shape).
    if (GetKind() == 3 && !GetFirstBehavior()) {
        // Tried only if ReadHead found no behaviour, so a slot filled there is not overwritten.
        // The flag stays false when nothing is found here either, and GetSlots then lists the
        // empty slots in the usual place.
        if (!ReadBehaviors(ahead, true))
            return false;
        m_bBehaviorsLast = GetFirstBehavior() != nullptr;
    }
    while (ahead.Is(SlaveContainer::kRecType)) {
        // Slaves are read before the child nodes; one that follows a child is not matched by this
        // loop.
        if (!AppendSlot(ahead, rgSlave))
            return false;
    }
    // Children end inside this node's body: the look-ahead never reads past
    // it, so a sibling after the last child stays the parent's.
    while (ahead.Is(kRecType)) {
        // The recursion: each child runs this same ReadBody one level deeper, with a look-ahead
        // limited to its own recLen.
        if (!AppendSlot(ahead, rgExtTimeNodeChildren))
            return false;
    }
    return FinishRead(ahead);
}

void ExtTimeNodeContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // Written where they were read: a file's records go back as they came.
    const auto behaviors = [&] {
        // The same order as the tests in ReadBehaviors, whichever of the two places the group is
        // written in.
        PutSlot(slots, timeAnimateBehavior);
        PutSlot(slots, timeColorBehavior);
        PutSlot(slots, timeEffectBehavior);
        PutSlot(slots, timeMotionBehavior);
        PutSlot(slots, timeRotationBehavior);
        PutSlot(slots, timeScaleBehavior);
        PutSlot(slots, timeSetBehavior);
        PutSlot(slots, timeCommandBehavior);
    };
    slots.push_back(AtomSlot());
    // The two tests on this flag exclude each other, so the atom is listed once. Without an atom
    // the flag is false after a read, and the later place adds a null entry.
    if (m_bIterateFirst)
        PutSlot(slots, timeIterateDataAtom);
    PutSlot(slots, timePropertyList);
    if (!m_bBehaviorsLast)
        behaviors();
    PutSlot(slots, clientVisualElement);
    if (!m_bIterateFirst)
        PutSlot(slots, timeIterateDataAtom);
    PutSlot(slots, timeSequenceDataAtom);
    PutSlot(slots, rgTimeConditions);
    PutSlot(slots, timeEndSyncTimeCondition);
    PutSlot(slots, rgTimeModifierAtom);
    // After the modifiers and before the slaves, the point at which ReadBody makes its second try.
    if (m_bBehaviorsLast)
        behaviors();
    PutSlot(slots, rgSlave);
    PutSlot(slots, rgExtTimeNodeChildren);
}

void ExtTimeNodeContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    // Other traversers are allowed: the cast then gives null, the builder step is left out and the
    // walk goes on as usual.
    auto* builder = dynamic_cast<PPTAnimationBuilder*>(traverser);
    for (const Ref<ExtTimeNodeContainer>& child : rgExtTimeNodeChildren) {
        // A child is handed over before its own children are visited, so the builder sees a parent
        // first. This node itself is not handed over here; that is done by the node above it. For
        // a sequence holding an effect holding a behaviour, the sequence hands over the effect,
        // then the effect hands over the behaviour, and the walk stops there.
        if (builder)
            builder->ReadAnimationIfNeeded(*child, traverser, *this);
        // Behaviour nodes are handed over but not descended into, whatever
        // their grouping flag says.
        if (child->timeNodeAtom->type != 3)
            child->Traverse(traverser);
    }
}

// --- Build lists and shape animation information --------------------------

void BuildAtom::DescribeFields(std::string& fields) const
{
    // The first word is printed as signed, the other two as unsigned; all three are found by their
    // index in the atom.
    fields = "buildType=" + std::to_string(Int(0)) + " buildId=" + std::to_string(Word(1))
        + " spid=" + std::to_string(Word(2));
}

bool BuildContainerBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Both atoms are required and in this order: the general build data, then the atom of the
    // particular kind. A missing or swapped one fails the read.
    if (!TakeAtom(ahead, *buildAtom) || !TakeAtom(ahead, *kindAtom))
        return false;
    // A container without levels skips the loop, and a level record in it goes to FinishRead.
    while (m_bLevels && ahead.Is(LevelInfoAtom::kRecType)) {
        rgParaBuildLevel.push_back({ LevelInfoAtom::Create(), nullptr });
        ParaBuildLevel& level = rgParaBuildLevel.back();
        if (!ahead.Take(*level.levelInfoAtom))
            return false;
        // The time node is optional and belongs to the level atom just read. Without one, the next
        // level atom starts a new entry and this one keeps a null node.
        if (ahead.Is(ExtTimeNodeContainer::kRecType) && !TakeSlot(ahead, level.timeNode))
            return false;
    }
    return FinishRead(ahead);
}

void BuildContainerBase::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(buildAtom.get());
    slots.push_back(kindAtom.get());
    for (const ParaBuildLevel& level : rgParaBuildLevel) {
        // Each level is followed by its own time node, the pairing that ReadBody relies on.
        slots.push_back(level.levelInfoAtom.get());
        PutSlot(slots, level.timeNode);
    }
}

bool BuildListSubContainer::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // The record type alone decides, so the body is not read here. A build of an unlisted type is
    // kept, and the rest of the list can still be read.
    switch (rh_.recType) {
    case ChartBuildContainer::kRecType:
        m_pContainedItem_ = ChartBuildContainer::Create();
        return true;
    case DiagramBuildContainer::kRecType:
        m_pContainedItem_ = DiagramBuildContainer::Create();
        return true;
    case ParaBuildContainer::kRecType:
        m_pContainedItem_ = ParaBuildContainer::Create();
        return true;
    default:
        return KeepUnlistedItem(helper);
    }
}

bool AnimationInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    if (rh_.recLen < GetFieldsLength())
        return false;
    // The widths differ: four fields of 4 bytes, two of 2, six of 1 and a last one of 2, 28 bytes
    // in all. A wrong width in one line shifts the fields after it.
    dimColor = AMH::ReadUIntX(stream);
    flags = AMH::ReadUIntX(stream);
    soundIdRef = AMH::ReadUIntX(stream);
    delayTime = AMH::ReadIntX(stream);
    orderID = AMH::ReadShortX(stream);
    slideCount = AMH::ReadUShortX(stream);
    animBuildType = AMH::ReadByteX(stream);
    animEffect = AMH::ReadByteX(stream);
    animEffectDirection = AMH::ReadByteX(stream);
    animAfterEffect = AMH::ReadByteX(stream);
    textBuildSubEffect = AMH::ReadByteX(stream);
    oleVerb = AMH::ReadByteX(stream);
    // Stored although it has no use here, so that the record is written back with the same bytes.
    unused = AMH::ReadUShortX(stream);
    return true;
}

bool AnimationInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Has to repeat both the order and the widths of ReadFields, orderID as a signed short and
    // slideCount as an unsigned one.
    return AMH::WriteUInt(stream, dimColor) && AMH::WriteUInt(stream, flags) && AMH::WriteUInt(stream, soundIdRef)
        && AMH::WriteInt(stream, delayTime) && AMH::WriteShort(stream, orderID) && AMH::WriteUShort(stream, slideCount)
        && AMH::WriteByte(stream, animBuildType) && AMH::WriteByte(stream, animEffect)
        && AMH::WriteByte(stream, animEffectDirection) && AMH::WriteByte(stream, animAfterEffect)
        && AMH::WriteByte(stream, textBuildSubEffect) && AMH::WriteByte(stream, oleVerb)
        && AMH::WriteUShort(stream, unused);
}

void AnimationInfoAtom::DescribeFields(std::string& fields) const
{
    fields = "order=" + std::to_string(orderID) + " build=" + std::to_string(animBuildType)
        + " effect=" + std::to_string(animEffect) + " direction=" + std::to_string(animEffectDirection)
        + " sound=" + std::to_string(soundIdRef) + " delay=" + std::to_string(delayTime);
}

bool AnimationInfoContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!TakeAtom(ahead, *animationAtom))
        return false;
    // The sound is optional, but if it is there and cannot be read, the whole container fails.
    if (ahead.Is(SoundContainer::kRecType) && !TakeSlot(ahead, animationSound))
        return false;
    return FinishRead(ahead);
}

void AnimationInfoContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    // The atom comes first because ReadBody fails if anything else is in its place; without a
    // sound the second entry is null.
    slots.push_back(animationAtom.get());
    PutSlot(slots, animationSound);
}

} // namespace kelmo
