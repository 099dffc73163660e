/*
 * Stores, compares and describes the bodies of the DOC client records, and walks the shapes of a
 * drawing. The anchor and textbox records pass their work to DOCClientRecordBody, which keeps the
 * raw bytes and treats the first four as a little-endian number. The walk over the group tree
 * feeds the shape ids to the helper's id counter.
 */
#include "Engine/DOC/DOCOfficeArtRecords.h"

#include "Engine/OfficeBinary/OfficeBinaryReadWriteHelper.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kelmo {

bool DOCClientRecordBody::Read(BaseBinaryInputStream* stream, uint32_t length)
{
    return m_bytes.Read(stream, length);
}

bool DOCClientRecordBody::Write(BaseBinaryOutputStream* stream) const
{
    return m_bytes.Write(stream);
}

std::optional<uint32_t> DOCClientRecordBody::Value() const
{
    if (m_bytes.Length() < 4 || !m_bytes.m_pData)
        return std::nullopt;
    const uint8_t* b = m_bytes.m_pData->Bytes();
    // Built byte by byte, so the host's byte order does not matter: 01 00 02 00 gives 0x00020001.
    return uint32_t { b[0] } | uint32_t { b[1] } << 8 | uint32_t { b[2] } << 16 | uint32_t { b[3] } << 24;
}

void DOCClientRecordBody::SetValue(uint32_t value)
{
    // Bytes behind the fourth are carried over, and a shorter body grows to four with zeros: 6
    // bytes stay 6, 2 become 4. The result goes into new Data, so a holder of the old one sees no
    // change.
    std::vector<uint8_t> bytes(std::max<uint32_t>(m_bytes.Length(), 4));
    if (m_bytes.m_pData && m_bytes.Length())
        std::memcpy(bytes.data(), m_bytes.m_pData->Bytes(), m_bytes.Length());
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    m_bytes.m_dwDataLength = static_cast<uint32_t>(bytes.size());
    m_bytes.m_pData = Data::Create(std::move(bytes));
}

bool DOCClientRecordBody::Match(const DOCClientRecordBody& other) const
{
    if (Length() != other.Length())
        return false;
    // Two empty bodies match before a data pointer is followed.
    return !Length() || std::memcmp(m_bytes.m_pData->Bytes(), other.m_bytes.m_pData->Bytes(), Length()) == 0;
}

namespace {

// A normal body gives " clientanchor=7", one of 6 bytes adds " bodyBytes=6", and one too short for
// a value gives just the byte count.
void DescribeValue(std::string& out, const char* name, std::optional<uint32_t> value, uint32_t length)
{
    if (value)
        out += std::string(" ") + name + "=" + std::to_string(*value);
    if (length != 4)
        out += " bodyBytes=" + std::to_string(length);
}

} // namespace

bool DOCOfficeArtClientAnchor::Match(const OfficeArtBase& other) const
{
    auto* anchor = dynamic_cast<const DOCOfficeArtClientAnchor*>(&other);
    // The cast comes first: a record of another class has no m_body to compare.
    return anchor && OfficeArtBase::Match(other) && m_body.Match(anchor->m_body);
}

void DOCOfficeArtClientAnchor::DescribeFields(std::string& out) const
{
    DescribeValue(out, "clientanchor", GetClientAnchor(), m_body.Length());
}

bool DOCOfficeArtClientTextbox::Match(const OfficeArtBase& other) const
{
    auto* box = dynamic_cast<const DOCOfficeArtClientTextbox*>(&other);
    return box && OfficeArtBase::Match(other) && m_body.Match(box->m_body);
}

void DOCOfficeArtClientTextbox::DescribeFields(std::string& out) const
{
    DescribeValue(out, "clienttextbox", GetClientTextbox(), m_body.Length());
}

// Defined here because the header declares the group container after the file block; the two
// classes create one another.
RefPtr<OfficeArtSpgrContainer> DOCOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer()
{
    return DOCOfficeArtSpgrContainer::Create();
}

void DOCOfficeArtDgContainer::ForEachShape(
    const OfficeArtSpgrContainer& top, const std::function<void(const OfficeArtSpContainer&)>& visit)
{
    // A group and the index of its next member, so that the walk can resume there once a nested
    // group is done. Members A, (B, C), D are visited as A, B, C, D.
    struct Pending {
        const OfficeArtSpgrContainer* group;
        size_t next;
    };
    std::vector<Pending> work { { &top, 0 } };
    while (!work.empty()) {
        Pending& current = work.back();
        if (current.next >= current.group->rgfb.size()) {
            work.pop_back();
            continue;
        }
        // next is raised before a nested group is pushed: push_back may move the vector's elements
        // and leave current dangling, so current must not be used after it. Objects that are
        // neither shape nor group are passed over.
        const OfficeArtBase* held = current.group->rgfb[current.next++]->GetContainedObject();
        if (auto* shape = dynamic_cast<const OfficeArtSpContainer*>(held))
            visit(*shape);
        else if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(held))
            work.push_back({ nested, 0 });
    }
}

void DOCOfficeArtDgContainer::UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const
{
    if (!groupShape)
        return;
    // A shape without a shape property record has no spid to count and is skipped.
    ForEachShape(*groupShape, [&helper](const OfficeArtSpContainer& shape) {
        if (const OfficeArtFSP* fsp = shape.GetShapeProp())
            helper.UpdateNextContainerID(fsp->spid);
    });
}

} // namespace kelmo
