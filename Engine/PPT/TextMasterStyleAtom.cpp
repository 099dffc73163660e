/*
 * Reads, writes, measures, compares and dumps the records that hold a master's text styles, one
 * entry per outline level. The main atom puts itself into the PPT state before it walks its
 * levels, and each level looks there to learn whether a level number precedes its two exceptions,
 * so reading and writing both depend on that order. The extension atoms share one template, which
 * picks the layout of a level by overload and needs no such state.
 */
#include "Engine/PPT/TextMasterStyleAtom.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"

#include <algorithm>

namespace kelmo {

namespace {

using MH = MobileHelper;

// Answers false without a PPT state, without a current atom, or when the current atom is of
// another type, so a level handled outside an atom has no number on the stream.
bool CurrentHasLevelNumbers(OfficeBinaryReadWriteHelper* helper)
{
    auto* state = PPTReadWriteHelper::From(helper);
    auto* atom = state ? dynamic_cast<TextMasterStyleAtom*>(state->m_pCurrentTextMasterStyleAtom) : nullptr;
    return atom && atom->HasLevelNumbers();
}

} // namespace

bool TextMasterStyleLevel::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // A number left from an earlier read would otherwise still count in Match and show up in the
    // dump.
    level.reset();
    if (CurrentHasLevelNumbers(helper))
        level = MH::ReadUShortX(stream);
    // The character exception starts where the paragraph exception ends, so it can't be located
    // once the first read has failed.
    return pf.ReadFromStream(stream, helper) && cf.ReadFromStream(stream, helper);
}

bool TextMasterStyleLevel::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    if (CurrentHasLevelNumbers(helper) && !MH::WriteUShort(stream, level.value_or(0)))
        return false;
    return pf.WriteToStream(stream, helper) && cf.WriteToStream(stream, helper);
}

bool TextMasterStyleAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    cLevels = MH::ReadUShortX(stream);
    for (auto& level : lstLvl)
        level.reset();
    // With no levels to read, the state's current atom stays as it was.
    if (cLevels == 0)
        return !stream->HasReadFailed();
    // Levels read without a document state still see this atom.
    Ref<PPTReadWriteHelper> own = PPTReadWriteHelper::Create();
    auto* state = PPTReadWriteHelper::From(helper);
    if (!state) {
        state = own.get();
        helper = state;
    }
    // Must come before the first level is read: for recInstance 5 a level takes its first two
    // bytes as the number, and without this line it would take them as the start of the paragraph
    // mask.
    state->m_pCurrentTextMasterStyleAtom = this;
    // A cLevels of 7 still fills just the five array slots.
    for (int i = 0; i < std::min<int>(cLevels, 5); ++i) {
        lstLvl[i].emplace();
        if (!lstLvl[i]->ReadFromStream(stream, helper))
            return false;
    }
    return !stream->HasReadFailed();
}

uint16_t TextMasterStyleAtom::CountLevels() const
{
    // The bound is tested before the slot. Levels behind a gap don't count: with slots 0, 1 and 3
    // filled the result is 2.
    uint16_t count = 0;
    while (count < 5 && lstLvl[count])
        ++count;
    return count;
}

bool TextMasterStyleAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // A count above five stays as read while its five levels are all there:
    // the levels past them are among the kept bytes.
    uint16_t count = CountLevels();
    // With cLevels 7 and five levels held, 7 is written. With cLevels 3 but two levels held, or
    // cLevels 0 and two levels added since, the count written is 2, so that a reader finds as many
    // levels as announced.
    uint16_t written = count == std::min<uint16_t>(cLevels, 5) ? cLevels : count;
    if (!MH::WriteUShort(stream, written))
        return false;
    // Declared at function scope because state may point into it until the last level is written.
    Ref<PPTReadWriteHelper> own = PPTReadWriteHelper::Create();
    auto* state = PPTReadWriteHelper::From(helper);
    if (!state) {
        state = own.get();
        helper = state;
    }
    if (count)
        state->m_pCurrentTextMasterStyleAtom = this;
    for (uint16_t i = 0; i < count; ++i) {
        if (!lstLvl[i]->WriteToStream(stream, helper))
            return false;
    }
    return true;
}

uint32_t TextMasterStyleAtom::GetFieldsLength()
{
    // Starts with the two bytes of the count. The levels are told about their numbers directly, so
    // measuring needs no state, but the answer has to agree with what WriteFields makes them
    // store.
    uint32_t length = 2;
    for (uint16_t i = 0; i < CountLevels(); ++i)
        length += lstLvl[i]->GetLength(HasLevelNumbers());
    return length;
}

TextMasterStyleLevel* TextMasterStyleAtom::GetTextMasterStyleLevel(int32_t index)
{
    // The test against 4 guards the array when cLevels is larger than five. The pointer returned
    // refers into this atom and goes stale when its levels are read again.
    if (index < 0 || index > 4 || index >= cLevels || !lstLvl[index])
        return nullptr;
    return &*lstLvl[index];
}

bool TextMasterStyleAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextMasterStyleAtom*>(other);
    // A null other fails the cast and ends here. The stored counts are compared too, so 7 and 5
    // differ even when the five levels held are alike.
    if (!atom || !PPTRecordBase::Match(other) || atom->cLevels != cLevels)
        return false;
    for (uint16_t i = 0; i < CountLevels(); ++i) {
        if (!atom->lstLvl[i] || !lstLvl[i]->Match(*atom->lstLvl[i]))
            return false;
    }
    return true;
}

void TextMasterStyleAtom::DescribeLines(std::vector<std::string>& lines) const
{
    for (uint16_t i = 0; i < CountLevels(); ++i) {
        const TextMasterStyleLevel& level = *lstLvl[i];
        // Levels are shown from 1, and an empty exception leaves its bare tag: a first level that
        // sets just the alignment gives "level 1 pf align=1 cf".
        std::string line = "level " + std::to_string(i + 1);
        if (level.level)
            line += " number=" + std::to_string(*level.level);
        std::string pf = level.pf.Describe();
        std::string cf = level.cf.Describe();
        line += pf.empty() ? " pf" : " pf " + pf;
        line += cf.empty() ? " cf" : " cf " + cf;
        lines.push_back(line);
    }
}

// --- Version 9 and 10 extensions ---------------------------------------------------

namespace {

// These overloads must stay above the templates that call them, since names in an unnamed
// namespace are found by ordinary lookup at the template's definition and not through the argument
// types.
bool ReadLevel(TextMasterStyle9Level& level, BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return level.pf9.ReadFromStream(stream, helper) && level.cf9.ReadFromStream(stream, helper);
}

bool ReadLevel(TextMasterStyle10Level& level, BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return level.cf10.ReadFromStream(stream, helper);
}

bool WriteLevel(const TextMasterStyle9Level& level, BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return level.pf9.WriteToStream(stream, helper) && level.cf9.WriteToStream(stream, helper);
}

bool WriteLevel(
    const TextMasterStyle10Level& level, BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return level.cf10.WriteToStream(stream, helper);
}

uint32_t LevelLength(const TextMasterStyle9Level& level)
{
    return level.pf9.GetLength() + level.cf9.GetLength();
}
uint32_t LevelLength(const TextMasterStyle10Level& level)
{
    return level.cf10.GetLength();
}

} // namespace

template <typename Level, uint16_t Type, const char* Name>
bool TextMasterStyleExtensionAtom<Level, Type, Name>::ReadFields(
    BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    cLevels = MH::ReadUShortX(stream);
    for (auto& level : lstLvl)
        level.reset();
    for (int i = 0; i < std::min<int>(cLevels, 5); ++i) {
        lstLvl[i].emplace();
        if (!ReadLevel(*lstLvl[i], stream, helper))
            return false;
    }
    return !stream->HasReadFailed();
}

template <typename Level, uint16_t Type, const char* Name>
bool TextMasterStyleExtensionAtom<Level, Type, Name>::WriteFields(
    BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!MH::WriteUShort(stream, cLevels))
        return false;
    // Unlike the main atom, the count is not adjusted here: a gap within the first five announced
    // levels makes the write fail, after the count and the levels before the gap have gone out.
    for (int i = 0; i < std::min<int>(cLevels, 5); ++i) {
        if (!lstLvl[i] || !WriteLevel(*lstLvl[i], stream, helper))
            return false;
    }
    return true;
}

template <typename Level, uint16_t Type, const char* Name>
uint32_t TextMasterStyleExtensionAtom<Level, Type, Name>::GetFieldsLength()
{
    uint32_t length = 2;
    for (int i = 0; i < std::min<int>(cLevels, 5); ++i)
        length += lstLvl[i] ? LevelLength(*lstLvl[i]) : 0;
    return length;
}

// The member functions are defined in this source file, so other sources link against these two
// instantiations. A further level type needs its own line here, with the same arguments as its
// alias.
template class TextMasterStyleExtensionAtom<TextMasterStyle9Level, 0x0FAD, kTextMasterStyle9AtomName>;
template class TextMasterStyleExtensionAtom<TextMasterStyle10Level, 0x0FB2, kTextMasterStyle10AtomName>;

} // namespace kelmo
