#pragma once

// The record framework of the "PowerPoint Document" and "Current User"
// streams: every PPT record reads its 8-byte header and its body from a
// stream, writes them back with recLen patched from the bytes written,
// measures itself, compares itself with another record and is visited by a
// traverser. Records the program does not understand are kept as opaque
// byte blocks (PPTBlobRecordBase); a choice record (VariableTypePPTRecord)
// holds the one record its header picks.
//
// Reading guarantees, whatever the bytes: a body never allocates more than
// the stream has left; a kept child must end inside its container; a record
// of closed layout that its class reads only in part keeps the rest of its
// body and is written back with it, so that a record written without an
// edit gives back the bytes it was read with.

#include "Engine/Base/Streams/SharedBytes.h"
#include "Engine/OfficeBinary/MSOfficeRecordBase.h"
#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace kelmo {

class OfficeBinaryTraverserBase;
class PPTBlobRecordBase;

// Open while records are read only to be checked and let go, as a save
// that writes each persist object's read bytes reads them: what only a
// later write of these same records would use (the order their children
// came in, whether their classes give back the bytes read) is not worked
// out. Such records are written from their fields, if at all.
class PPTCheckingRead {
public:
    PPTCheckingRead() noexcept : m_outer(t_bOpen) { t_bOpen = true; }
    ~PPTCheckingRead() { t_bOpen = m_outer; }
    PPTCheckingRead(const PPTCheckingRead&) = delete;
    PPTCheckingRead& operator=(const PPTCheckingRead&) = delete;

    static bool IsOpen() noexcept { return t_bOpen; }

private:
    bool m_outer;
    static constinit thread_local bool t_bOpen;
};

// Makes a structure afresh where it lies, for a read that starts from the
// defaults: an assignment from a new one would build it aside and copy it
// over. The object is gone between the two steps, so making it must not
// throw.
template <typename T> void RemakeInPlace(T& object) noexcept
{
    static_assert(std::is_nothrow_default_constructible_v<T>);
    std::destroy_at(&object);
    std::construct_at(&object);
}

class PPTRecordBase : public MSOfficeRecordBase {
public:
    // A record of that header and no body of its own.
    static Ref<PPTRecordBase> Create(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    {
        return adoptRef(new PPTRecordBase(recVer, recInstance, recType));
    }

    // Copies another record's header.
    void Setup(const PPTRecordBase& other) { SetupHeader(other.rh_); }
    void SetupHeader(const OfficeBinaryRecordHeaderBase& header) override { rh_.Setup(header); }
    void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) override
    {
        rh_.Setup(recVer, recInstance, recType);
    }
    OfficeBinaryRecordHeaderBase* GetHeader() override { return &rh_; }
    const RecordHeader& Header() const noexcept { return rh_; }

    // The full length, header included: 8 here; each class adds its body.
    uint32_t GetLength() override { return kHeaderLength; }
    static uint32_t GetHeaderLength() { return kHeaderLength; }
    virtual uint32_t GetBodyLength() { return 0; }
    uint32_t GetFullLength() { return GetHeaderLength() + GetBodyLength(); }
    // The recLen to store once the body is written (bytes written).
    virtual uint32_t CalculateBodyLength(uint32_t written) { return written; }
    uint32_t BodyLengthFromWritten(uint32_t written) final { return CalculateBodyLength(written); }

    bool ReadHeader(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // Header, body, then the header again with recLen patched. The stream
    // must allow moving back.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteHeader(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // Keeps every child from the stream's position to the body's end
    // (start, length) as an opaque record. Fails when a child would end
    // past the body or fewer than 8 bytes of it are left for a header.
    bool SkipToEndOfRecord(
        BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start, uint32_t length) override;
    uint32_t GetUnknownRecordsLength() override;
    bool WriteUnknownRecords(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;

    // RecordStart, DoTraverse, RecordEnd.
    void Traverse(OfficeBinaryTraverserBase* traverser);
    virtual void DoTraverse(OfficeBinaryTraverserBase*) { }
    // Header match; a null other record does not match.
    virtual bool Match(const PPTRecordBase* other) const;

    // For the record dump: the class's name ("opaque" for a kept byte
    // block), the text it carries in quotes (none in the base) and its
    // child records in stream order.
    virtual const char* GetClassName() const { return "PPTRecordBase"; }
    virtual bool DescribeText(std::u16string&) const { return false; }
    // The fields a reader of the dump looks up ("name=value" words, space
    // separated); none in the base.
    virtual void DescribeFields(std::string&) const { }
    // Lines the dump prints under the record's own (runs, levels), each
    // starting with a letter; none in the base.
    virtual void DescribeLines(std::vector<std::string>&) const { }
    virtual void CollectChildren(std::vector<const PPTRecordBase*>& children) const;
    // Asked right after a read that succeeded: whether writing the record
    // now gives back exactly the bytes it was read from, by what its class
    // keeps. False where a class does not know: a reader that needs the
    // bytes back compares a write instead.
    virtual bool WritesAsRead() const { return false; }
    // The stream offset its header was read at (0 for a record made here).
    uint32_t GetReadOffset() const noexcept { return m_ulReadOffset; }
    // For a child given a header its parent read ahead.
    void SetReadOffset(uint32_t offset) noexcept { m_ulReadOffset = offset; }
    void NoteHeaderOffset(uint32_t offset) final { m_ulReadOffset = offset; }

    const std::vector<Ref<PPTBlobRecordBase>>& GetUnknownRecords() const noexcept
    {
        return m_pKept ? m_pKept->unknown : NoUnknownRecords();
    }

    RecordHeader rh_;

private:
    // Beside the header, which leaves four bytes free.
    uint32_t m_ulReadOffset = 0;

protected:
    static constexpr uint32_t kHeaderLength = 8;

    PPTRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType) { rh_.Setup(recVer, recInstance, recType); }

    // A record of closed layout ends its ReadBody with this: the body bytes
    // its class did not read (from bodyStart) are kept. False when the class
    // read past the body.
    bool KeepRestOfBody(BaseBinaryInputStream* stream, uint32_t bodyStart)
    {
        // Nearly every record's fields fill its body.
        if (stream->GetOffset() - bodyStart == rh_.recLen && !m_pKept)
            return true;
        return KeepRestOfBodySlowly(stream, bodyStart);
    }
    // And ends its WriteBody with this: the kept bytes, written back.
    bool WriteRestOfBody(BaseBinaryOutputStream* stream);
    std::span<const uint8_t> GetRestOfBody() const noexcept
    {
        return m_pKept ? m_pKept->rest.Span() : std::span<const uint8_t>();
    }

    static const std::vector<Ref<PPTBlobRecordBase>>& NoUnknownRecords() noexcept;

private:
    bool KeepRestOfBodySlowly(BaseBinaryInputStream* stream, uint32_t bodyStart);

    // Kept unknown children, in file order, and the body bytes a closed
    // layout's class did not read (a view of the buffer read from where it
    // can be kept alive). Nearly no record has either, so one pointer holds
    // both, made with the first: a large deck holds tens of thousands of
    // records.
    struct KeptBytes {
        std::vector<Ref<PPTBlobRecordBase>> unknown;
        SharedBytes rest;
    };
    KeptBytes& Kept();
    std::unique_ptr<KeptBytes> m_pKept;
};

// A record of closed layout: its class reads a fixed run of fields
// (ReadFields, extended by each subclass in turn) and the rest of the body,
// which a newer writer may have added, is kept and written back after the
// fields. GetLength counts header, fields and kept bytes.
class ClosedLayoutRecordBase : public PPTRecordBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override
    {
        return kHeaderLength + GetFieldsLength() + static_cast<uint32_t>(GetRestOfBody().size());
    }

protected:
    ClosedLayoutRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
        : PPTRecordBase(recVer, recInstance, recType)
    {
    }
    // The fields within the body from bodyStart; false fails the read.
    virtual bool ReadFields(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*, uint32_t) { return true; }
    virtual bool WriteFields(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return true; }
    virtual uint32_t GetFieldsLength() { return 0; }
    // The fields and kept bytes measure the body read: for a class whose
    // fields keep every bit, the record writes as read.
    bool LengthAsRead() const
    {
        return const_cast<ClosedLayoutRecordBase*>(this)->GetLength() == uint64_t { kHeaderLength } + rh_.recLen;
    }
};

// A record whose body is one opaque byte block.
class PPTBlobRecordBase : public PPTRecordBase {
public:
    static Ref<PPTBlobRecordBase> Create(uint8_t recVer, uint16_t recInstance, uint16_t recType)
    {
        return adoptRef(new PPTBlobRecordBase(recVer, recInstance, recType));
    }

    // recLen bytes; Read Error when the stream holds fewer (nothing is
    // allocated then).
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return kHeaderLength + GetDataLength(); }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "opaque"; }

    // The bytes as UTF-16 little-endian code units (an odd last byte
    // dropped), and as one character per byte (U+0000-U+00FF); new strings.
    Ref<String> GetDataAsUnicodeString() const;
    Ref<String> GetDataAsString() const;

    // A read record's bytes may be a view of the stream's buffer; SetData
    // gives the record bytes of its own.
    std::span<const uint8_t> GetData() const noexcept { return data_.Span(); }
    uint32_t GetDataLength() const noexcept { return static_cast<uint32_t>(data_.size()); }
    void SetData(std::vector<uint8_t> bytes) { data_ = SharedBytes(std::move(bytes)); }

protected:
    PPTBlobRecordBase(uint8_t recVer, uint16_t recInstance, uint16_t recType)
        : PPTRecordBase(recVer, recInstance, recType)
    {
    }

private:
    SharedBytes data_;
};

// A record that stands for one of several record types, picked by the
// header met (SetupContainedItem in each subclass).
class VariableTypePPTRecord : public PPTRecordBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return m_pContainedItem_ ? m_pContainedItem_->GetLength() : 0; }
    // Fails, writing nothing, without an item; takes the item's header.
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t CalculateBodyLength(uint32_t written) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "VariableTypePPTRecord"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    // Makes the record rh_ names and stores it in m_pContainedItem_; may
    // read ahead (the stream is moved back after). Fails in the base.
    virtual bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) { return false; }

    RefPtr<MSOfficeRecordBase> m_pContainedItem_;

protected:
    VariableTypePPTRecord() : PPTRecordBase(0, 0, 0) { }
    // A record of a type the choice does not list: kept whole as an opaque
    // item (a newer producer's record must not make the deck unopenable),
    // and noted on the read/write state.
    bool KeepUnlistedItem(OfficeBinaryReadWriteHelper* helper);
};

} // namespace kelmo
