#pragma once

// The interface, with defaults, that the PPT record classes implement. Every
// operation taking a stream also takes the file's read/write helper. A
// family deriving from it keeps its own header and its own kept unknown
// children; the defaults fail header reads and writes and succeed on bodies.

#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <new>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryReadWriteHelper;

class MSOfficeRecordBase : public Object {
public:
    // From the arena of the document being read, if one is open.
    static void* operator new(size_t size) { return BlockArena::Allocate(size); }
    static void* operator new(size_t, std::align_val_t) = delete;
    // A record's release frees its children's blocks in one batch.
    static void operator delete(MSOfficeRecordBase* record, std::destroying_delete_t) noexcept
    {
        BlockArena::DestroyInBatch(record);
    }
    // For a constructor that throws.
    static void operator delete(void* p) noexcept { BlockArena::Free(p); }

    // Copies all four fields of a header read ahead by the parent.
    virtual void SetupHeader(const OfficeBinaryRecordHeaderBase&) { }
    virtual void SetupRecordHeader(uint8_t, uint16_t, uint16_t) { }
    // The record's header, borrowed; none in the base.
    virtual OfficeBinaryRecordHeaderBase* GetHeader() { return nullptr; }
    // ReadHeader, then ReadBody when it succeeded.
    virtual bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
    {
        if (!ReadHeader(stream, helper))
            return false;
        return ReadBody(stream, helper);
    }
    // The full length: 8 plus the body.
    virtual uint32_t GetLength() { return 0; }
    virtual bool ReadHeader(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) { return false; }
    virtual bool ReadBody(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) { return true; }
    virtual bool WriteToStream(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return false; }
    virtual bool WriteHeader(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return false; }
    virtual bool WriteBody(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return true; }
    // The recLen a record stores once written bytes of body are out: those
    // bytes, unless the record's class counts otherwise.
    virtual uint32_t BodyLengthFromWritten(uint32_t written) { return written; }
    // The stream offset of the header a reader read for this record, for a
    // class that keeps it (none here).
    virtual void NoteHeaderOffset(uint32_t) { }
    // Keeps the rest of a body (from start, length bytes) as unknown records.
    virtual bool SkipToEndOfRecord(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*, uint32_t, uint32_t)
    {
        return false;
    }
    virtual uint32_t GetUnknownRecordsLength() { return 0; }
    virtual bool WriteUnknownRecords(BaseBinaryOutputStream*, OfficeBinaryReadWriteHelper*) { return false; }
    // A diagnostic hook.
    virtual void Output(uint32_t) { }

protected:
    MSOfficeRecordBase() = default;
};

} // namespace kelmo
