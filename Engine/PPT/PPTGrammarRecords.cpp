#include "Engine/PPT/PPTGrammarRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

#include <cstring>

namespace kelmo {

// --- PPTLayoutAtom --------------------------------------------------------

namespace {

// An unused field keeps its bytes as read, so that a record nobody changed
// writes back what it was read with; a named field keeps its named bits.
uint32_t KeptBits(const PPTField& field)
{
    return field.name ? field.keep : 0xFFFFFFFF;
}

} // namespace

PPTLayoutAtom::PPTLayoutAtom(
    uint8_t recVer, uint16_t recInstance, uint16_t recType, const PPTField* fields, size_t count)
    : ClosedLayoutRecordBase(recVer, recInstance, recType),
      m_fields(fields, fields + count)
{
    for (const PPTField& field : m_fields) {
        m_values.push_back(field.init & field.keep);
        m_length += field.width;
    }
}

bool PPTLayoutAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // A body shorter than the fields is no such atom.
    if (rh_.recLen < m_length)
        return false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        uint32_t value = 0;
        switch (m_fields[i].width) {
        case 1:
            value = MobileHelper::ReadByteX(stream);
            break;
        case 2:
            value = MobileHelper::ReadUShortX(stream);
            break;
        default:
            value = MobileHelper::ReadUIntX(stream);
            break;
        }
        m_values[i] = value & KeptBits(m_fields[i]);
    }
    return true;
}

bool PPTLayoutAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        uint32_t value = m_values[i] & KeptBits(m_fields[i]);
        bool ok = false;
        switch (m_fields[i].width) {
        case 1:
            ok = MobileHelper::WriteByte(stream, static_cast<uint8_t>(value));
            break;
        case 2:
            ok = MobileHelper::WriteUShort(stream, static_cast<uint16_t>(value));
            break;
        default:
            ok = MobileHelper::WriteUInt(stream, value);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

int32_t PPTLayoutAtom::Signed(size_t index) const
{
    uint32_t value = Value(index);
    if (index >= m_fields.size())
        return 0;
    switch (m_fields[index].width) {
    case 1:
        return static_cast<int8_t>(value);
    case 2:
        return static_cast<int16_t>(value);
    default:
        return static_cast<int32_t>(value);
    }
}

void PPTLayoutAtom::SetValue(size_t index, uint32_t value)
{
    if (index < m_values.size())
        m_values[index] = value & KeptBits(m_fields[index]);
}

size_t PPTLayoutAtom::IndexOf(const char* name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name && std::strcmp(m_fields[i].name, name) == 0)
            return i;
    }
    return m_fields.size();
}

bool PPTLayoutAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const PPTLayoutAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->m_values == m_values;
}

void PPTLayoutAtom::DescribeFields(std::string& fields) const
{
    fields.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_fields[i].name)
            continue;
        if (!fields.empty())
            fields += ' ';
        fields += m_fields[i].name;
        fields += '=';
        fields += m_fields[i].isSigned ? std::to_string(Signed(i)) : std::to_string(m_values[i]);
    }
}

// --- PPTGrammarContainer --------------------------------------------------

Ref<PPTRecordBase> PPTMakeOpaque(const RecordHeader& header)
{
    return PPTBlobRecordBase::Create(header.recVer, header.recInstance, header.recType);
}

PPTGrammarContainer::PPTGrammarContainer(
    uint8_t recVer, uint16_t recInstance, uint16_t recType, const PPTStep* steps, size_t count, bool anyOrder)
    : PPTSlotContainer(recVer, recInstance, recType),
      m_steps(steps),
      m_stepCount(count),
      m_bAnyOrder(anyOrder),
      m_children(count)
{
    // A new record holds its required children.
    for (size_t i = 0; i < count; ++i) {
        if (steps[i].kind == PPTStep::Kind::Required) {
            RecordHeader header;
            header.Setup(0, 0, steps[i].recType);
            m_children[i].push_back(steps[i].make(header));
        }
    }
}

void PPTGrammarContainer::Set(size_t step, RefPtr<PPTRecordBase> child)
{
    std::vector<Ref<PPTRecordBase>>& list = m_children.at(step);
    list.clear();
    if (child)
        list.push_back(child.releaseNonNull());
}

Ref<PPTRecordBase> PPTGrammarContainer::MakeChild(size_t step, const RecordHeader& header, BaseBinaryInputStream*)
{
    return m_steps[step].make(header);
}

bool PPTGrammarContainer::Applies(size_t step, const RecordHeader& header, BaseBinaryInputStream*) const
{
    const PPTStep& rule = m_steps[step];
    return header.recType == rule.recType && (rule.recInstance < 0 || header.recInstance == rule.recInstance);
}

bool PPTGrammarContainer::TakeChild(PPTLookAhead& ahead, size_t step, BaseBinaryInputStream* stream)
{
    Ref<PPTRecordBase> child = MakeChild(step, ahead.Header(), stream);
    m_children[step].push_back(child);
    return ahead.Take(*child);
}

bool PPTGrammarContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    for (std::vector<Ref<PPTRecordBase>>& list : m_children)
        list.clear();
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (m_bAnyOrder) {
        while (ahead.Has()) {
            size_t step = 0;
            while (step < m_stepCount && !Applies(step, ahead.Header(), stream))
                ++step;
            bool single = step < m_stepCount && m_steps[step].kind != PPTStep::Kind::List;
            bool ok = step == m_stepCount || (single && !m_children[step].empty()) ? KeepExtra(ahead)
                                                                                   : TakeChild(ahead, step, stream);
            if (!ok)
                return false;
        }
        return FinishRead(ahead);
    }
    for (size_t step = 0; step < m_stepCount; ++step) {
        switch (m_steps[step].kind) {
        case PPTStep::Kind::Optional:
            if (ahead.Has() && Applies(step, ahead.Header(), stream) && !TakeChild(ahead, step, stream))
                return false;
            break;
        case PPTStep::Kind::List:
            while (ahead.Has() && Applies(step, ahead.Header(), stream)) {
                if (!TakeChild(ahead, step, stream))
                    return false;
            }
            break;
        case PPTStep::Kind::Required:
            if (!ahead.Has() || !TakeChild(ahead, step, stream))
                return false;
            break;
        case PPTStep::Kind::Next:
            if (ahead.Has() && !TakeChild(ahead, step, stream))
                return false;
            break;
        case PPTStep::Kind::Rest:
            while (ahead.Has()) {
                if (!TakeChild(ahead, step, stream))
                    return false;
            }
            break;
        }
    }
    // What the steps left stays in place.
    return FinishRead(ahead);
}

void PPTGrammarContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    for (const std::vector<Ref<PPTRecordBase>>& list : m_children) {
        for (const Ref<PPTRecordBase>& child : list)
            slots.push_back(child.get());
    }
}

} // namespace kelmo
