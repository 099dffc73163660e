#include "Engine/OfficeBinary/OfficeArtBlipStore.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"

namespace kelmo {

namespace {

bool ReadRect(BaseBinaryInputStream* stream, RECT_& rect)
{
    rect.left = MobileHelper::ReadLongX(stream);
    rect.top = MobileHelper::ReadLongX(stream);
    rect.right = MobileHelper::ReadLongX(stream);
    rect.bottom = MobileHelper::ReadLongX(stream);
    return true;
}

struct BlipKindName {
    uint16_t type;
    const char* className;
    const char* kind;
};

constexpr BlipKindName kBlipKinds[] = {
    { 0xF01A, "OfficeArtBlipEMF", "EMF" },
    { 0xF01B, "OfficeArtBlipWMF", "WMF" },
    { 0xF01C, "OfficeArtBlipPICT", "PICT" },
    { 0xF01D, "OfficeArtBlipJPEG", "JPEG" },
    { 0xF01E, "OfficeArtBlipPNG", "PNG" },
    { 0xF01F, "OfficeArtBlipDIB", "DIB" },
    { 0xF029, "OfficeArtBlipTIFF", "TIFF" },
};

const BlipKindName& KindOf(uint16_t type)
{
    for (const BlipKindName& kind : kBlipKinds)
        if (kind.type == type)
            return kind;
    return kBlipKinds[0];
}

} // namespace

bool MD4::Read(BaseBinaryInputStream* stream)
{
    return MobileHelper::ReadData(stream, data.data(), 0, 16, true);
}

bool MD4::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteData(stream, data.data(), 0, 16);
}

bool OfficeArtMetafileHeader::ReadFromStream(BaseBinaryInputStream* stream)
{
    cbSize = MobileHelper::ReadDWordX(stream);
    ReadRect(stream, rcBounds);
    ptSize.x = MobileHelper::ReadLongX(stream);
    ptSize.y = MobileHelper::ReadLongX(stream);
    cbSave = MobileHelper::ReadDWordX(stream);
    compression = MobileHelper::ReadByteX(stream);
    MobileHelper::ReadByteX(stream); // filter, not kept
    return true;
}

bool OfficeArtMetafileHeader::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteDWord(stream, cbSize) && MobileHelper::WriteLong(stream, rcBounds.left)
        && MobileHelper::WriteLong(stream, rcBounds.top) && MobileHelper::WriteLong(stream, rcBounds.right)
        && MobileHelper::WriteLong(stream, rcBounds.bottom) && MobileHelper::WriteLong(stream, ptSize.x)
        && MobileHelper::WriteLong(stream, ptSize.y) && MobileHelper::WriteDWord(stream, cbSave)
        && MobileHelper::WriteByte(stream, compression) && MobileHelper::WriteByte(stream, 0xFE);
}

// ---- OfficeArtBlip ----

template <uint16_t T, uint16_t I, uint16_t U, uint16_t V, bool G, bool M>
const char* OfficeArtBlipKind<T, I, U, V, G, M>::GetClassName() const
{
    return KindOf(T).className;
}

template <uint16_t T, uint16_t I, uint16_t U, uint16_t V, bool G, bool M>
const char* OfficeArtBlipKind<T, I, U, V, G, M>::GetKindName() const
{
    return KindOf(T).kind;
}

template class OfficeArtBlipKind<0xF01A, 0x3D4, 0x3D5, 0, false, true>;
template class OfficeArtBlipKind<0xF01B, 0x216, 0x217, 0, false, true>;
template class OfficeArtBlipKind<0xF01C, 0x542, 0x543, 0, true, false>;
template class OfficeArtBlipKind<0xF01D, 0x46A, 0x46B, 0x6E3, true, false>;
template class OfficeArtBlipKind<0xF01E, 0x6E0, 0x6E1, 0, true, false>;
template class OfficeArtBlipKind<0xF01F, 0x7A8, 0x7A9, 0, true, false>;
template class OfficeArtBlipKind<0xF029, 0x6E4, 0x6E5, 0, true, false>;

RefPtr<OfficeArtBlip> OfficeArtBlip::CreateForType(uint16_t recType)
{
    switch (recType) {
    case 0xF01A:
        return OfficeArtBlipEMF::Create();
    case 0xF01B:
        return OfficeArtBlipWMF::Create();
    case 0xF01C:
        return OfficeArtBlipPICT::Create();
    case 0xF01D:
    case 0xF02A:
        return OfficeArtBlipJPEG::Create();
    case 0xF01E:
        return OfficeArtBlipPNG::Create();
    case 0xF01F:
        return OfficeArtBlipDIB::Create();
    case 0xF029:
        return OfficeArtBlipTIFF::Create();
    default:
        return nullptr;
    }
}

uint32_t OfficeArtBlip::GetFixedLength() const
{
    return MD4::GetLength() + (UsesUid2() ? MD4::GetLength() : 0) + (m_bUseTag ? 1 : 0)
        + (m_bUseMetaFileHeader ? OfficeArtMetafileHeader::kLength : 0);
}

bool OfficeArtBlip::ReadBody(BaseBinaryInputStream* stream)
{
    uint32_t fixed = GetFixedLength();
    if (rh.recLen < fixed || rh.recLen > stream->GetBytesRemaining())
        return false;
    rgbUid1.Read(stream);
    rgbUid2.reset();
    if (UsesUid2()) {
        rgbUid2.emplace();
        rgbUid2->Read(stream);
    }
    if (m_bUseTag)
        tag = MobileHelper::ReadByteX(stream);
    metafileHeader.reset();
    if (m_bUseMetaFileHeader) {
        metafileHeader.emplace();
        metafileHeader->ReadFromStream(stream);
    }
    // The picture bytes are copied once, here, and shared from then on.
    m_pData = ReadOfficeArtBytes(stream, rh.recLen - fixed);
    return m_pData != nullptr;
}

uint32_t OfficeArtBlip::GetBodyLength() const
{
    return MD4::GetLength() + (UsesUid2() ? MD4::GetLength() : 0) + (m_bUseTag ? 1 : 0)
        + (m_bUseMetaFileHeader && metafileHeader ? OfficeArtMetafileHeader::kLength : 0) + GetDataLength();
}

bool OfficeArtBlip::WriteBody(BaseBinaryOutputStream* stream)
{
    if (!rgbUid1.Write(stream))
        return false;
    if (UsesUid2() && !(rgbUid2 ? *rgbUid2 : MD4()).Write(stream))
        return false;
    if (m_bUseTag && !MobileHelper::WriteByte(stream, tag))
        return false;
    if (m_bUseMetaFileHeader && metafileHeader && !metafileHeader->WriteToStream(stream))
        return false;
    return !GetDataLength() || MobileHelper::WriteData(stream, m_pData->Bytes(), 0, GetDataLength());
}

void OfficeArtBlip::DescribeFields(std::string& out) const
{
    out += std::string(" kind=") + GetKindName() + " bytes=" + std::to_string(GetDataLength());
}

// ---- OfficeArtFBSE ----

bool OfficeArtFBSE::ReadBody(BaseBinaryInputStream* stream)
{
    uint32_t start = stream->GetOffset();
    if (rh.recLen < kFixedLength || rh.recLen > stream->GetBytesRemaining())
        return false;
    btWin32 = MobileHelper::ReadByteX(stream);
    btMacOS = MobileHelper::ReadByteX(stream);
    rgbUid.Read(stream);
    tag = MobileHelper::ReadWordX(stream);
    size = MobileHelper::ReadDWordX(stream);
    cRef = MobileHelper::ReadDWordX(stream);
    foDelay = MobileHelper::ReadDWordX(stream);
    unused1 = MobileHelper::ReadByteX(stream);
    m_cbNameRead = MobileHelper::ReadByteX(stream);
    unused2 = MobileHelper::ReadByteX(stream);
    unused3 = MobileHelper::ReadByteX(stream);
    embeddedBlip = nullptr;
    // The name is not kept; one longer than the entry is malformed.
    if (uint32_t { m_cbNameRead } > rh.recLen - kFixedLength)
        return false;
    stream->Skip(m_cbNameRead);
    if (kFixedLength + m_cbNameRead >= rh.recLen)
        return true;
    uint64_t end = BodyEnd(start, rh.recLen);
    OfficeArtRecordHeader header;
    uint32_t before = stream->GetOffset();
    RefPtr<OfficeArtBlip> blip;
    if (ReadChildHeader(stream, end, header))
        blip = OfficeArtBlip::CreateForType(header.recType);
    if (!blip) {
        // Not a BLIP of a kind known here that fits in the entry: left to
        // the store as its next entry.
        stream->SetOffset(before);
        return true;
    }
    blip->SetupHeader(header);
    if (!blip->ReadBody(stream))
        return false;
    embeddedBlip = std::move(blip);
    return true;
}

uint32_t OfficeArtFBSE::GetBodyLength() const
{
    return kFixedLength + (embeddedBlip ? embeddedBlip->GetFullLength() : 0);
}

void OfficeArtFBSE::SetupHeaderForWrite()
{
    rh.recLen = kFixedLength;
    if (embeddedBlip) {
        embeddedBlip->SetupHeaderForWrite();
        size = OfficeArtBase::GetHeaderLength() + embeddedBlip->rh.recLen;
        rh.recLen += size;
    }
}

bool OfficeArtFBSE::WriteBody(BaseBinaryOutputStream* stream)
{
    if (embeddedBlip)
        size = OfficeArtBase::GetHeaderLength() + embeddedBlip->rh.recLen;
    bool ok = MobileHelper::WriteByte(stream, static_cast<uint8_t>(btWin32))
        && MobileHelper::WriteByte(stream, static_cast<uint8_t>(btMacOS)) && rgbUid.Write(stream)
        && MobileHelper::WriteWord(stream, tag) && MobileHelper::WriteDWord(stream, size)
        && MobileHelper::WriteDWord(stream, cRef) && MobileHelper::WriteDWord(stream, foDelay)
        && MobileHelper::WriteByte(stream, unused1) && MobileHelper::WriteByte(stream, 0)
        && MobileHelper::WriteByte(stream, unused2) && MobileHelper::WriteByte(stream, unused3);
    return ok && (!embeddedBlip || embeddedBlip->WritePrepared(stream));
}

bool OfficeArtFBSE::Match(const OfficeArtBase& other) const
{
    auto* fbse = dynamic_cast<const OfficeArtFBSE*>(&other);
    if (!fbse || !rh.Match(other.rh) || btWin32 != fbse->btWin32 || btMacOS != fbse->btMacOS
        || !rgbUid.Match(fbse->rgbUid) || tag != fbse->tag || size != fbse->size || cRef != fbse->cRef
        || foDelay != fbse->foDelay)
        return false;
    if (!embeddedBlip || !fbse->embeddedBlip)
        return !embeddedBlip && !fbse->embeddedBlip;
    return embeddedBlip->Match(*fbse->embeddedBlip);
}

void OfficeArtFBSE::DescribeFields(std::string& out) const
{
    out += " kind=" + std::to_string(btWin32) + "/" + std::to_string(btMacOS) + " size=" + std::to_string(size)
        + " cRef=" + std::to_string(cRef) + " foDelay=" + std::to_string(foDelay);
}

// ---- The store ----

void OfficeArtBStoreContainerFileBlock::SetupContainedObject()
{
    if (rh.recType == OfficeArtFBSE::kRecordType)
        HoldContainedObject(OfficeArtFBSE::Create(1));
    else if (rh.recType >= OfficeArtBlip::kFirstType && rh.recType <= OfficeArtBlip::kLastType)
        HoldContainedObject(OfficeArtBlip::Create());
    else
        HoldContainedObject(nullptr);
}

bool OfficeArtBStoreContainer::ReadBody(BaseBinaryInputStream* stream)
{
    rgfb.clear();
    uint32_t start = stream->GetOffset();
    uint64_t end = BodyEnd(start, rh.recLen);
    while (stream->GetOffset() < end) {
        Ref<OfficeArtBStoreContainerFileBlock> entry = OfficeArtBStoreContainerFileBlock::Create();
        OfficeArtBStoreContainerFileBlock* read = entry.get();
        rgfb.push_back(std::move(entry));
        if (!ReadChildHeader(stream, end, read->rh) || !read->ReadBody(stream))
            return false;
    }
    return true;
}

uint32_t OfficeArtBStoreContainer::GetBodyLength() const
{
    uint32_t length = 0;
    for (const auto& entry : rgfb)
        length += entry->GetFullLength();
    return length;
}

void OfficeArtBStoreContainer::SetupHeaderForWrite()
{
    uint32_t length = 0;
    for (const auto& entry : rgfb) {
        entry->SetupHeaderForWrite();
        length += OfficeArtBase::GetHeaderLength() + entry->rh.recLen;
    }
    rh.recLen = length;
}

bool OfficeArtBStoreContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    for (const auto& entry : rgfb)
        if (!entry->WritePrepared(stream))
            return false;
    return true;
}

bool OfficeArtBStoreContainer::Match(const OfficeArtBase& other) const
{
    auto* store = dynamic_cast<const OfficeArtBStoreContainer*>(&other);
    if (!store || !rh.Match(other.rh) || rgfb.size() != store->rgfb.size())
        return false;
    for (size_t i = 0; i < rgfb.size(); ++i)
        if (!rgfb[i]->Match(*store->rgfb[i]))
            return false;
    return true;
}

void OfficeArtBStoreContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    for (const auto& entry : rgfb)
        entry->Traverse(traverser);
}

void OfficeArtBStoreContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    for (const auto& entry : rgfb)
        if (entry->GetContainedObject())
            children.push_back(entry->GetContainedObject());
}

uint32_t OfficeArtBStoreContainer::GetNextOffset() const
{
    uint32_t offset = 0;
    for (const auto& entry : rgfb)
        if (OfficeArtFBSE* fbse = entry->GetFBSE(); fbse && fbse->rh.recInstance != 0)
            offset += fbse->size;
    return offset;
}

OfficeArtFBSE* OfficeArtBStoreContainer::GetFBSE(uint32_t pib) const
{
    if (pib == 0 || pib > rgfb.size())
        return nullptr;
    return rgfb[pib - 1]->GetFBSE();
}

} // namespace kelmo
