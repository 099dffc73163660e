#include "Engine/OfficeBinary/OfficeArtBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"

namespace kelmo {

OfficeArtBase::~OfficeArtBase() = default;

const std::vector<Ref<OfficeArtBase>>& OfficeArtBase::GetUnknownRecords() const
{
    static const std::vector<Ref<OfficeArtBase>> none;
    return m_pUnknownOARecords ? *m_pUnknownOARecords : none;
}

void OfficeArtBase::AddUnknownRecord(Ref<OfficeArtBase> record)
{
    if (!m_pUnknownOARecords)
        m_pUnknownOARecords = std::make_unique<std::vector<Ref<OfficeArtBase>>>();
    m_pUnknownOARecords->push_back(std::move(record));
}

void OfficeArtBase::SetupHeader(const OfficeBinaryRecordHeaderBase& header)
{
    SetupRecordHeader(header.recVer, header.recInstance, header.recType);
    rh.recLen = header.recLen;
}

void OfficeArtBase::SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType)
{
    rh.recVer = recVer;
    rh.recType = recType;
    SetInstance(recInstance);
}

void OfficeArtBase::SetInstance(uint16_t recInstance)
{
    rh.recInstance = recInstance;
    if (m_pContainer)
        m_pContainer->SetInstance(recInstance);
}

bool OfficeArtBase::Read(BaseBinaryInputStream* stream)
{
    if (!rh.Read(stream))
        return false;
    return ReadBody(stream);
}

bool OfficeArtBase::ReadBody(BaseBinaryInputStream*)
{
    return true;
}

uint32_t OfficeArtBase::GetBodyLength() const
{
    return 0;
}

void OfficeArtBase::SetupHeaderForWrite()
{
    rh.recLen = GetBodyLength();
}

bool OfficeArtBase::Write(BaseBinaryOutputStream* stream)
{
    SetupHeaderForWrite();
    return WritePrepared(stream);
}

bool OfficeArtBase::WritePrepared(BaseBinaryOutputStream* stream)
{
    return rh.Write(stream) && WriteBody(stream);
}

bool OfficeArtBase::WriteBody(BaseBinaryOutputStream*)
{
    return true;
}

bool OfficeArtBase::SkipToEndOfRecord(BaseBinaryInputStream* stream, uint32_t start, uint32_t length)
{
    uint64_t end = BodyEnd(start, length);
    while (stream->GetOffset() < end) {
        OfficeArtRecordHeader header;
        // A child that does not fit in what is left of the body fails the
        // read, so nothing past the body is taken for a child.
        if (!ReadChildHeader(stream, end, header))
            return false;
        Ref<OfficeArtUnknownRecord> record = OfficeArtUnknownRecord::Create();
        record->SetupHeader(header);
        if (!record->ReadBody(stream))
            return false;
        AddUnknownRecord(std::move(record));
    }
    return stream->GetOffset() == end;
}

bool OfficeArtBase::UnknownRecordsWriteAsRead() const
{
    for (const Ref<OfficeArtBase>& record : GetUnknownRecords())
        if (!record->WritesAsRead())
            return false;
    return true;
}

uint32_t OfficeArtBase::GetUnknownRecordsLength() const
{
    uint32_t length = 0;
    for (const Ref<OfficeArtBase>& record : GetUnknownRecords())
        length += record->GetFullLength();
    return length;
}

bool OfficeArtBase::WriteUnknownRecords(BaseBinaryOutputStream* stream)
{
    for (const Ref<OfficeArtBase>& record : GetUnknownRecords())
        if (!record->Write(stream))
            return false;
    return true;
}

void OfficeArtBase::Traverse(OfficeBinaryTraverserBase* traverser)
{
    traverser->RecordStart(this);
    DoTraverse(traverser);
    traverser->RecordEnd(this);
}

void OfficeArtBase::DoTraverse(OfficeBinaryTraverserBase*) { }

bool OfficeArtBase::Match(const OfficeArtBase& other) const
{
    return rh.Match(other.rh);
}

// ---- OfficeArtVariableTypeRecord ----

OfficeArtVariableTypeRecord::~OfficeArtVariableTypeRecord()
{
    if (m_pContainedObject_)
        m_pContainedObject_->m_pContainer = nullptr;
}

void OfficeArtVariableTypeRecord::HoldContainedObject(RefPtr<OfficeArtBase> record)
{
    if (m_pContainedObject_)
        m_pContainedObject_->m_pContainer = nullptr;
    m_pContainedObject_ = std::move(record);
    if (m_pContainedObject_)
        m_pContainedObject_->m_pContainer = this;
}

void OfficeArtVariableTypeRecord::SetContainedObject(Ref<OfficeArtBase> record)
{
    OfficeArtBase* held = record.get();
    HoldContainedObject(std::move(record));
    SetupHeader(held->rh);
}

bool OfficeArtVariableTypeRecord::ReadBody(BaseBinaryInputStream* stream)
{
    if (!OfficeArtBase::ReadBody(stream))
        return false;
    SetupContainedObject();
    if (!m_pContainedObject_)
        return false;
    m_pContainedObject_->SetupHeader(rh);
    return m_pContainedObject_->ReadBody(stream);
}

uint32_t OfficeArtVariableTypeRecord::GetBodyLength() const
{
    return m_pContainedObject_ ? m_pContainedObject_->GetBodyLength() : 0;
}

void OfficeArtVariableTypeRecord::SetupHeaderForWrite()
{
    if (!m_pContainedObject_) {
        rh.recLen = 0;
        return;
    }
    m_pContainedObject_->SetupHeaderForWrite();
    rh.recLen = m_pContainedObject_->rh.recLen;
}

bool OfficeArtVariableTypeRecord::WriteBody(BaseBinaryOutputStream* stream)
{
    if (!m_pContainedObject_)
        return false;
    m_pContainedObject_->rh.recLen = rh.recLen;
    return OfficeArtBase::WriteBody(stream) && m_pContainedObject_->WriteBody(stream);
}

void OfficeArtVariableTypeRecord::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    if (m_pContainedObject_)
        m_pContainedObject_->Traverse(traverser);
}

bool OfficeArtVariableTypeRecord::Match(const OfficeArtBase& other) const
{
    auto* block = dynamic_cast<const OfficeArtVariableTypeRecord*>(&other);
    if (!block || !rh.Match(other.rh))
        return false;
    if (!m_pContainedObject_ || !block->m_pContainedObject_)
        return !m_pContainedObject_ && !block->m_pContainedObject_;
    return m_pContainedObject_->Match(*block->m_pContainedObject_);
}

// ---- OfficeArtUnknownRecord ----

RefPtr<Data> ReadOfficeArtBytes(BaseBinaryInputStream* stream, uint32_t length)
{
    if (length > stream->GetBytesRemaining())
        return nullptr;
    std::vector<uint8_t> bytes(length);
    if (length && !MobileHelper::ReadData(stream, bytes.data(), 0, length, true))
        return nullptr;
    return Data::Create(std::move(bytes));
}

Ref<OfficeArtUnknownRecord> OfficeArtUnknownRecord::Create(
    const OfficeBinaryRecordHeaderBase& header, std::vector<uint8_t> bytes)
{
    Ref<OfficeArtUnknownRecord> record = Create();
    record->SetupHeader(header);
    record->m_ulDataLength = static_cast<uint32_t>(bytes.size());
    record->rh.recLen = record->m_ulDataLength;
    record->m_pData = Data::Create(std::move(bytes));
    return record;
}

bool OfficeArtUnknownRecord::ReadBody(BaseBinaryInputStream* stream)
{
    m_pData = ReadOfficeArtBytes(stream, rh.recLen);
    if (!m_pData)
        return false;
    m_ulDataLength = rh.recLen;
    return true;
}

bool OfficeArtUnknownRecord::WriteBody(BaseBinaryOutputStream* stream)
{
    rh.recLen = m_ulDataLength;
    if (!OfficeArtBase::WriteBody(stream))
        return false;
    return !m_ulDataLength || MobileHelper::WriteData(stream, m_pData->Bytes(), 0, m_ulDataLength);
}

} // namespace kelmo
