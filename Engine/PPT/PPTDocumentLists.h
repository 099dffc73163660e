#pragma once

// The three lists of the document container that name every master, slide
// and notes page by persist id (recType 0x0FF0, told apart by recInstance),
// their persist atoms, and the slide list's entries: each slide's persist
// atom followed by the text records of its outline. Reading a slide or
// notes persist atom raises the next free slide or notes id.

#include "Engine/PPT/PPTLookAhead.h"
#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTSlotContainer.h"

#include <vector>

namespace kelmo {

class MasterPersistAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03F3;
    static Ref<MasterPersistAtom> Create() { return adoptRef(new MasterPersistAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "MasterPersistAtom"; }
    void DescribeFields(std::string& fields) const override;

    uint32_t persistIdRef = 0;
    bool fNonOutlineData = false;
    uint32_t masterId = 0;
    // The flags' other bits and the reserved words, kept as read.
    uint32_t reservedFlags = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;

private:
    MasterPersistAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 20; }
};

class SlidePersistAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03F3;
    static Ref<SlidePersistAtom> Create() { return adoptRef(new SlidePersistAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "SlidePersistAtom"; }
    void DescribeFields(std::string& fields) const override;

    uint32_t persistIdRef = 0;
    bool fShouldCollapse = false;
    bool fNonOutlineData = false;
    int32_t cTexts = 0;
    uint32_t slideId = 0;
    uint32_t reservedFlags = 0;
    uint32_t reserved = 0;

private:
    SlidePersistAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 20; }
};

class NotesPersistAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03F3;
    static Ref<NotesPersistAtom> Create() { return adoptRef(new NotesPersistAtom()); }
    const char* GetClassName() const override { return "NotesPersistAtom"; }
    void DescribeFields(std::string& fields) const override;

    uint32_t persistIdRef = 0;
    bool fNonOutlineData = false;
    uint32_t notesId = 0;
    uint32_t reservedFlags = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;

private:
    NotesPersistAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 20; }
};

// An entry of the slide list: a slide's persist atom or one of its text
// records, picked by recType; some picks change the current text atoms.
class SlideListWithTextSubContainerOrAtom final : public VariableTypePPTRecord {
public:
    static Ref<SlideListWithTextSubContainerOrAtom> Create()
    {
        return adoptRef(new SlideListWithTextSubContainerOrAtom());
    }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "SlideListWithTextSubContainerOrAtom"; }
    // The item when it is a slide's persist atom, else null.
    SlidePersistAtom* GetSlidePersistAtom() const;

private:
    SlideListWithTextSubContainerOrAtom() = default;
};

// A list whose every child is read as one class (T). Lists do not
// traverse their entries.
template <typename T> class PPTPersistListBase : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x0FF0;
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        m_bRead = true;
        PPTLookAhead ahead(stream, helper, this->rh_.recLen);
        while (ahead.Has()) {
            Ref<T> entry = NewEntry();
            m_entries.push_back(entry);
            if (!ahead.Take(*entry))
                return false;
        }
        return this->FinishRead(ahead);
    }
    void DoTraverse(OfficeBinaryTraverserBase*) override { }
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override
    {
        for (const Ref<T>& entry : m_entries)
            slots.push_back(entry.get());
    }
    // Whether the list was read from a file (an empty one stays there).
    bool WasRead() const noexcept { return m_bRead; }

protected:
    explicit PPTPersistListBase(uint16_t instance, uint16_t recType = kRecType)
        : PPTSlotContainer(0xF, instance, recType)
    {
    }
    virtual Ref<T> NewEntry() const = 0;

    std::vector<Ref<T>> m_entries;

private:
    bool m_bRead = false;
};

class MasterListWithTextContainer final : public PPTPersistListBase<MasterPersistAtom> {
public:
    static constexpr uint16_t kRecInstance = 1;
    static Ref<MasterListWithTextContainer> Create() { return adoptRef(new MasterListWithTextContainer()); }
    const char* GetClassName() const override { return "MasterListWithTextContainer"; }
    std::vector<Ref<MasterPersistAtom>>& rgMasterPersistAtom = m_entries;

private:
    MasterListWithTextContainer() : PPTPersistListBase(kRecInstance) { }
    Ref<MasterPersistAtom> NewEntry() const override { return MasterPersistAtom::Create(); }
};

class SlideListWithTextContainer final : public PPTPersistListBase<SlideListWithTextSubContainerOrAtom> {
public:
    static constexpr uint16_t kRecInstance = 0;
    static Ref<SlideListWithTextContainer> Create() { return adoptRef(new SlideListWithTextContainer()); }
    const char* GetClassName() const override { return "SlideListWithTextContainer"; }
    std::vector<Ref<SlideListWithTextSubContainerOrAtom>>& rgChildRec = m_entries;

private:
    SlideListWithTextContainer() : PPTPersistListBase(kRecInstance) { }
    Ref<SlideListWithTextSubContainerOrAtom> NewEntry() const override
    {
        return SlideListWithTextSubContainerOrAtom::Create();
    }
};

// Compared by header only.
class NotesListWithTextContainer final : public PPTPersistListBase<NotesPersistAtom> {
public:
    static constexpr uint16_t kRecInstance = 2;
    static Ref<NotesListWithTextContainer> Create() { return adoptRef(new NotesListWithTextContainer()); }
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    const char* GetClassName() const override { return "NotesListWithTextContainer"; }
    std::vector<Ref<NotesPersistAtom>>& rgNotesPersistAtom = m_entries;

private:
    NotesListWithTextContainer() : PPTPersistListBase(kRecInstance) { }
    Ref<NotesPersistAtom> NewEntry() const override { return NotesPersistAtom::Create(); }
};

} // namespace kelmo
