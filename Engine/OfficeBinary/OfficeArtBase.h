#pragma once

// The base of the OfficeArt records (MS-ODRAW): the header, the children a
// record kept without knowing them, and the file block holding it. A record
// is read with Read (header, then ReadBody), measured with GetFullLength and
// written with Write: SetupHeaderForWrite fills recLen (a container from
// its children's headers, prepared bottom-up once), then WritePrepared
// writes the header and body without measuring again.
//
// Reads check every length against the bytes left in the record that holds
// it before it is used, so a length past the end fails the read without
// allocating it; a stream that ends inside a record raises Read Error,
// which the entry points (OfficeArtReader) turn into a failed read.

#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryTraverserBase;
class OfficeArtVariableTypeRecord;

class OfficeArtBase : public Object {
public:
    // From the arena of the document being read, if one is open.
    static void* operator new(size_t size) { return BlockArena::Allocate(size); }
    static void* operator new(size_t, std::align_val_t) = delete;
    // A record's release frees its children's blocks in one batch.
    static void operator delete(OfficeArtBase* record, std::destroying_delete_t) noexcept
    {
        BlockArena::DestroyInBatch(record);
    }
    // For a constructor that throws.
    static void operator delete(void* p) noexcept { BlockArena::Free(p); }

    ~OfficeArtBase() override;

    uint16_t GetVersion() const { return rh.recVer; }
    // The instance field: for a shape record, its shape type (MSOSPT).
    uint16_t GetInstance() const { return rh.recInstance; }
    uint16_t GetRecordType() const { return rh.recType; }

    // A header read ahead by the parent: recVer, recInstance, recType
    // through SetupRecordHeader, then recLen.
    void SetupHeader(const OfficeBinaryRecordHeaderBase& header);
    virtual void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType);
    // Passed on to the holding file block, so its header says the same.
    virtual void SetInstance(uint16_t recInstance);

    bool Read(BaseBinaryInputStream* stream);
    // The body, the header having been read into rh.
    virtual bool ReadBody(BaseBinaryInputStream* stream);
    static uint32_t GetHeaderLength() { return OfficeBinaryRecordHeaderBase::kLength; }
    uint32_t GetFullLength() const { return GetHeaderLength() + GetBodyLength(); }
    // Measured afresh from the fields (and children).
    virtual uint32_t GetBodyLength() const;
    // recLen from the body; a container prepares its children first.
    virtual void SetupHeaderForWrite();
    // SetupHeaderForWrite, then WritePrepared.
    bool Write(BaseBinaryOutputStream* stream);
    // The header as prepared, then the body.
    bool WritePrepared(BaseBinaryOutputStream* stream);
    virtual bool WriteBody(BaseBinaryOutputStream* stream);

    // Keeps every child record between the stream offset and start + length
    // as an OfficeArtUnknownRecord, after any kept before.
    bool SkipToEndOfRecord(BaseBinaryInputStream* stream, uint32_t start, uint32_t length);
    uint32_t GetUnknownRecordsLength() const;
    bool WriteUnknownRecords(BaseBinaryOutputStream* stream);
    const std::vector<Ref<OfficeArtBase>>& GetUnknownRecords() const;
    void AddUnknownRecord(Ref<OfficeArtBase> record);
    // Every kept unknown child writes as read.
    bool UnknownRecordsWriteAsRead() const;

    // RecordStart, DoTraverse, RecordEnd.
    void Traverse(OfficeBinaryTraverserBase* traverser);
    virtual void DoTraverse(OfficeBinaryTraverserBase* traverser);
    // The headers; subclasses compare their fields (other of the same class).
    virtual bool Match(const OfficeArtBase& other) const;

    // For `kelmo dump officeart`: the class, and what it keeps beyond the
    // header, as " name=value" pieces.
    virtual const char* GetClassName() const { return "OfficeArtBase"; }
    virtual void DescribeFields(std::string&) const { }
    // File blocks stand for their held record on the wire.
    virtual bool IsFileBlock() const { return false; }
    // The child records in write order, file blocks resolved to what they
    // hold, kept unknown children not included (borrowed).
    virtual void CollectChildren(std::vector<const OfficeArtBase*>&) const { }
    // Asked right after a read that succeeded: whether writing the record
    // now gives back exactly the bytes it was read from, by what its class
    // keeps (every bit of its body, its children in their read order).
    // False where a class does not know, so a reader that needs the bytes
    // back compares a write instead.
    virtual bool WritesAsRead() const { return false; }

    OfficeArtRecordHeader rh;
    // The file block holding this record (a back-reference), or null.
    OfficeArtVariableTypeRecord* m_pContainer = nullptr;

protected:
    OfficeArtBase() = default;
    OfficeArtBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    {
        rh.recVer = recVer;
        rh.recInstance = recInstance;
        rh.recType = recType;
    }

    // Whether a child of header's length, its header just read, fits before
    // bodyEnd and in what the stream holds.
    static bool ChildFits(BaseBinaryInputStream* stream, uint64_t bodyEnd, const OfficeBinaryRecordHeaderBase& header)
    {
        uint64_t at = stream->GetOffset();
        return at <= bodyEnd && header.recLen <= bodyEnd - at && header.recLen <= stream->GetBytesRemaining();
    }
    // The stream offset at which the body ends (start + recLen, in 64 bits).
    static uint64_t BodyEnd(uint32_t start, uint32_t length) { return uint64_t { start } + length; }
    // Reads the header of the next child; false when none fits before bodyEnd.
    static bool ReadChildHeader(BaseBinaryInputStream* stream, uint64_t bodyEnd, OfficeArtRecordHeader& header)
    {
        uint64_t at = stream->GetOffset();
        if (at > bodyEnd || bodyEnd - at < OfficeBinaryRecordHeaderBase::kLength)
            return false;
        return header.Read(stream) && ChildFits(stream, bodyEnd, header);
    }

    // Made with the first kept child: most records keep none.
    std::unique_ptr<std::vector<Ref<OfficeArtBase>>> m_pUnknownOARecords;
};

// A file block: a slot whose record type is known only once its header has
// been read. It makes the matching record (SetupContainedObject), which
// reads, measures and writes its body while the block writes the header:
// on the wire a block is its held record and nothing more.
class OfficeArtVariableTypeRecord : public OfficeArtBase {
public:
    ~OfficeArtVariableTypeRecord() override;

    // The record becomes the held one (owned); the block takes its header.
    void SetContainedObject(Ref<OfficeArtBase> record);
    OfficeArtBase* GetContainedObject() const { return m_pContainedObject_.get(); }
    // Makes the held record from recType; nothing in the base.
    virtual void SetupContainedObject() { }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtVariableTypeRecord"; }
    bool IsFileBlock() const override { return true; }
    bool WritesAsRead() const override { return m_pContainedObject_ && m_pContainedObject_->WritesAsRead(); }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override
    {
        if (m_pContainedObject_)
            m_pContainedObject_->CollectChildren(children);
    }

protected:
    OfficeArtVariableTypeRecord() = default;
    // Holds record in place of any held before.
    void HoldContainedObject(RefPtr<OfficeArtBase> record);

    RefPtr<OfficeArtBase> m_pContainedObject_;
};

// A record not recognised where it stands, kept as its header and bytes and
// written back unchanged.
class OfficeArtUnknownRecord final : public OfficeArtBase {
public:
    static Ref<OfficeArtUnknownRecord> Create() { return adoptRef(new OfficeArtUnknownRecord()); }
    // A record of that header and body bytes.
    static Ref<OfficeArtUnknownRecord> Create(const OfficeBinaryRecordHeaderBase& header, std::vector<uint8_t> bytes);

    // Fails, allocating nothing, when recLen runs past the stream's end.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_ulDataLength; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "OfficeArtUnknownRecord"; }
    bool WritesAsRead() const override { return m_pData && m_ulDataLength == rh.recLen; }

    const Data* GetData() const { return m_pData.get(); }

    RefPtr<Data> m_pData;
    uint32_t m_ulDataLength = 0;

private:
    OfficeArtUnknownRecord() = default;
};

// Reads a body of exactly length bytes into new data; false, allocating
// nothing, when fewer are left.
RefPtr<Data> ReadOfficeArtBytes(BaseBinaryInputStream* stream, uint32_t length);

} // namespace kelmo
