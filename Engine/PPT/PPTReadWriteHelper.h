#pragma once

// The per-document state passed to every read and write of a PPT record
// tree: the live (top-level) records with their persist ids, the counters
// that hand out new ids, the "Current User" atom and the user edit chain,
// and the text atoms being read, which later records of the same text look
// up. The current atoms are borrowed from the tree and cleared after each
// top-level record is read or written, so none outlives its text.

#include "Engine/OfficeBinary/OfficeBinaryReadWriteHelper.h"
#include "Engine/PPT/PPTFileStructureRecords.h"
#include "Engine/PPT/PPTRecordBase.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

// A top-level record and its persist id; the holder owns the record. A
// record read from a stream keeps the bytes it was read from until anything
// asks for it in a form that can change it: a save writes those bytes as
// they stand, so a persist object nothing touched costs a copy, not a walk
// of its records (its fields would write the same bytes).
class LiveRecordHolder final : public Object {
public:
    static Ref<LiveRecordHolder> Create(Ref<PPTRecordBase> record, uint32_t persistId)
    {
        return adoptRef(new LiveRecordHolder(std::move(record), persistId));
    }

    // The record, to look at.
    const PPTRecordBase& Record() const noexcept { return *m_pPPTRecord; }
    // The record, to change or to hand to what may change it: from now on
    // a save writes it from its fields.
    PPTRecordBase& MutableRecord() noexcept
    {
        ForgetReadBytes();
        return *m_pPPTRecord;
    }
    // The record for a save that writes it from its fields, which keeps
    // its read bytes: the write sets only lengths and counts from what the
    // record holds, which a sound deck's bytes already say.
    PPTRecordBase& RecordToWrite() noexcept { return *m_pPPTRecord; }
    // The record as a T to change, or null, and nothing changes, when it is
    // not one.
    template <typename T> T* MutableAs() noexcept
    {
        return dynamic_cast<const T*>(m_pPPTRecord.get()) ? dynamic_cast<T*>(&MutableRecord()) : nullptr;
    }
    void SetRecord(Ref<PPTRecordBase> record) noexcept
    {
        ForgetReadBytes();
        m_pPPTRecord = std::move(record);
    }

    // The record's header and body as read, which owner keeps unchanged.
    void KeepReadBytes(std::span<const uint8_t> bytes, Ref<Object> owner) noexcept
    {
        m_readBytes = bytes;
        m_pReadBytesOwner = std::move(owner);
    }
    // Those bytes while the record is as read, else empty.
    std::span<const uint8_t> GetReadBytes() const noexcept { return m_readBytes; }

    uint32_t m_persistIdRef;
    // False for a persist object nothing in the document names (no list,
    // external object or VBA information): kept while the deck is open,
    // dropped when it is saved.
    bool m_bReached = true;

private:
    LiveRecordHolder(Ref<PPTRecordBase> record, uint32_t persistId)
        : m_persistIdRef(persistId),
          m_pPPTRecord(std::move(record))
    {
    }

    void ForgetReadBytes() noexcept
    {
        m_readBytes = {};
        m_pReadBytesOwner = nullptr;
    }

    Ref<PPTRecordBase> m_pPPTRecord;
    std::span<const uint8_t> m_readBytes;
    RefPtr<Object> m_pReadBytesOwner;
};

class PPTReadWriteHelper final : public OfficeBinaryReadWriteHelper {
public:
    static constexpr uint32_t kFirstSlideId = 256;

    static Ref<PPTReadWriteHelper> Create() { return adoptRef(new PPTReadWriteHelper()); }
    // The state behind a record read's helper, or null: the class is final,
    // so its exact type answers what a dynamic_cast would, without the
    // search (the text records ask it once each).
    static PPTReadWriteHelper* From(OfficeBinaryReadWriteHelper* helper) noexcept
    {
        return FinalCast<PPTReadWriteHelper>(helper);
    }

    // Appends the record (the list takes it) and raises the persist counter
    // past id.
    void AddLiveRecord(Ref<PPTRecordBase> record, uint32_t persistId);
    // The same under the next free id, which it returns.
    uint32_t AddNextLiveRecord(Ref<PPTRecordBase> record);
    uint32_t GetNextSlideId() { return m_nextSlideId++; }
    uint32_t GetNextNotesId() { return m_nextNotesId++; }
    int32_t GetNextPlaceholderPosition() { return m_nextPlaceholderPosition++; }
    // Each counter moves to value + 1 when value is not below it, else
    // stays; a value that would wrap the counter is ignored.
    void UpdateNextSlideId(uint32_t slideId) { Raise(m_nextSlideId, slideId); }
    void UpdateNextNotesId(uint32_t notesId) { Raise(m_nextNotesId, notesId); }
    void UpdateNextPlaceholderPosition(int32_t position);
    uint32_t GetNextPersistId() const noexcept { return m_nextPersistId; }

    // Forgets the text atoms being read (after each top-level record).
    void ClearCurrentAtoms()
    {
        m_pCurrentTextMasterStyleAtom = nullptr;
        m_pCurrentTextHeaderAtom = nullptr;
        m_pCurrentTextBytesAtom = nullptr;
        m_pCurrentTextCharsAtom = nullptr;
    }

    // What a read kept without understanding it (a record of a type its
    // choice does not list), one line each, for the caller to report.
    void Note(std::string note) { m_notes.push_back(std::move(note)); }
    const std::vector<std::string>& GetNotes() const noexcept { return m_notes; }
    void ForgetNotes() noexcept { m_notes.clear(); }

    // Whether it holds nothing a new state would not, leaving aside the
    // text atoms being read and the notes: no live record or user edit, and
    // every counter where it starts.
    bool HoldsNothing() const noexcept
    {
        return m_pLiveRecords.empty() && m_pUserEditAtoms.empty() && m_nextPersistId == 1
            && m_nextSlideId == kFirstSlideId && m_nextNotesId == kFirstSlideId && m_nextPlaceholderPosition == 0
            && GetNextContainerID() == kFirstContainerID;
    }

    std::vector<Ref<LiveRecordHolder>> m_pLiveRecords;
    Ref<CurrentUserAtom> m_pCurrentUserAtom = CurrentUserAtom::Create();
    // Oldest first.
    std::vector<Ref<UserEditAtom>> m_pUserEditAtoms;
    // Borrowed from the record tree.
    PPTRecordBase* m_pCurrentTextMasterStyleAtom = nullptr;
    PPTRecordBase* m_pCurrentTextHeaderAtom = nullptr;
    PPTRecordBase* m_pCurrentTextBytesAtom = nullptr;
    PPTRecordBase* m_pCurrentTextCharsAtom = nullptr;

private:
    PPTReadWriteHelper() = default;
    static void Raise(uint32_t& counter, uint32_t value)
    {
        if (value != UINT32_MAX && value >= counter)
            counter = value + 1;
    }

    std::vector<std::string> m_notes;
    uint32_t m_nextPersistId = 1;
    uint32_t m_nextSlideId = kFirstSlideId;
    uint32_t m_nextNotesId = kFirstSlideId;
    int32_t m_nextPlaceholderPosition = 0;
};

} // namespace kelmo
