#pragma once

// The in-memory tree of a compound file: storages and streams. The objects
// are owned by their CompoundFile's object list; parent, sibling and child
// links among them are borrowed.

#include "Engine/Base/CompoundFile/CStructuredStorageDirectoryEntry.h"
#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

class CompoundFileStorage;
class DirectoryEntry;
class MemoryInputStream;

// Why a read refused a file or a stream: the first failed check (a constant
// text that never names the number) and the sector, mini sector, entry
// number or value it concerns, so a message reads "TEXT at N". The first of
// several reasons wins.
struct CompoundFileReadFailure {
    const char* what = nullptr;
    uint64_t at = 0;
};

class CompoundFileObject : public Object {
public:
    ~CompoundFileObject() override = default;

    virtual bool IsStorage() const { return false; }
    bool IsStream() const { return !IsStorage(); }

    // Borrowed.
    String* GetName() const { return m_psName.get(); }
    CompoundFileStorage* GetParent() const { return m_pParent; }
    // When storage differs from the current parent, sets it, and so on
    // through the left and right siblings (the whole sibling tree).
    void SetParent(CompoundFileStorage* storage);

    // Whether the path "\name1\name2...\thisName", from the top ancestor down
    // to this object, equals the given one without regard to case.
    bool MatchPath(const String* path) const;
    // A new string: the names from the top ancestor down, each preceded by
    // separator when leadingSeparator is true, else joined by it
    // (CreatePath(u'/', false) gives "ObjectPool/_1/Contents").
    Ref<String> CreatePath(char16_t separator = u'\\', bool leadingSeparator = true) const;

    // Links in the parent's tree (borrowed).
    CompoundFileStorage* m_pParent = nullptr;
    RefPtr<String> m_psName;
    CompoundFileObject* m_pLeftSibling_ = nullptr;
    CompoundFileObject* m_pRightSibling_ = nullptr;
    // Set only while a read or a write links the tree.
    DirectoryEntry* m_pDirectoryEntry_ = nullptr;
    // With the default colour the object is written black; otherwise
    // m_bBlack_ gives it.
    bool m_bDefaultColour_ = true;
    bool m_bBlack_ = false;

    // Carried from the entry the object was read from into the entry it is
    // written as, so a rewrite keeps them (a new object has zeros).
    UID_CLASS m_pCLSID;
    uint32_t m_dwUserFlags = 0;
    TIME_T_CLASS m_pTimeCreated;
    TIME_T_CLASS m_pTimeModified;

protected:
    // The name is copied.
    explicit CompoundFileObject(const String* name) : m_psName(CopyName(name)) { }
    CompoundFileObject(const String* name, bool black)
        : m_psName(CopyName(name)),
          m_bDefaultColour_(false),
          m_bBlack_(black)
    {
    }

private:
    static RefPtr<String> CopyName(const String* name) { return name ? RefPtr<String>(name->Copy()) : nullptr; }
    // Names from the top ancestor down; false when the ancestors nest deeper
    // than the reader accepts (a parent loop made in memory).
    bool CollectNames(std::u16string& path, char16_t separator, bool leadingSeparator) const;
};

class CompoundFileStorage final : public CompoundFileObject {
public:
    static Ref<CompoundFileStorage> Create(const String* name) { return adoptRef(new CompoundFileStorage(name)); }
    static Ref<CompoundFileStorage> Create(const String* name, bool black)
    {
        return adoptRef(new CompoundFileStorage(name, black));
    }

    bool IsStorage() const override { return true; }

    // The top of the children's tree (borrowed).
    CompoundFileObject* m_pChild = nullptr;

private:
    explicit CompoundFileStorage(const String* name) : CompoundFileObject(name) { }
    CompoundFileStorage(const String* name, bool black) : CompoundFileObject(name, black) { }
};

class CompoundFileStream final : public CompoundFileObject {
public:
    // A stream over bytes it does not own; the caller keeps them alive.
    static Ref<CompoundFileStream> Create(const uint8_t* bytes, uint32_t length, const String* name);
    static Ref<CompoundFileStream> Create(const uint8_t* bytes, uint32_t length, const String* name, bool black);
    ~CompoundFileStream() override;

    // Frees the previous bytes if they were owned, then takes the new ones.
    // With owns true the bytes are a malloc block the stream frees.
    void SetData(const uint8_t* bytes, uint32_t length, bool owns);
    // Shares a buffer: the stream keeps a reference to it. Data of 4 GiB or
    // more is refused (false, nothing changed).
    bool SetData(Ref<Data>&& data);
    // Shares length bytes of a buffer from offset; false (nothing changed)
    // when they are not all inside it. The buffer must not change while
    // shared (an immutable Data).
    bool SetData(Ref<Data>&& data, uint32_t offset, uint32_t length);

    const uint8_t* GetBytes() const { return m_pData; }
    uint32_t GetDataLength() const { return m_ulDataLength; }

    // What a read could give of the entry the stream was read from. Any
    // SetData makes the stream a plain one again (complete, in memory).
    //
    // Damaged: the entry's chain leaves the file, loops or crosses another
    // stream's; the stream has no bytes and GetDamage says why.
    bool IsDamaged() const { return m_damage.what != nullptr; }
    const CompoundFileReadFailure& GetDamage() const { return m_damage; }
    // Left in the input by CompoundFileHelper::OpenCompoundFile: no bytes
    // until CompoundFileHelper::LoadCompoundFileStream reads them.
    bool IsLeftInInput() const { return m_bLeftInInput; }
    // The bytes the stream has, or will have once loaded.
    uint32_t GetReadableLength() const { return m_bLeftInInput ? m_ulReadableLength : m_ulDataLength; }
    // The size its entry declares (0 for a stream made in memory).
    uint32_t GetDeclaredLength() const { return m_ulDeclaredLength; }
    // The entry's chain ends before its declared size: the bytes are the
    // ones the chain holds, fewer than declared.
    bool IsShort() const { return !IsDamaged() && GetReadableLength() < m_ulDeclaredLength; }
    // The directory entry it was read from.
    uint32_t GetEntryNumber() const { return m_ulEntry; }

    // Set by the reader after the bytes.
    void SetDeclaredLength(uint32_t declared) { m_ulDeclaredLength = declared; }
    void SetDamaged(const CompoundFileReadFailure& why, uint32_t declared);
    void SetLeftInInput(uint32_t entry, uint32_t readableLength, uint32_t declared);
    // A new input stream over the bytes. When the stream shares a buffer the
    // input keeps it alive; otherwise this stream must outlive it.
    Ref<MemoryInputStream> GetMemoryInputStream() const;
    // A new buffer with a copy of the bytes, owned by the caller.
    Ref<Data> GetData() const;
    // The buffer the bytes are shared from (they begin at GetBytes()), or
    // null when the stream owns or borrows them. A reader may keep it to
    // hold parts of the bytes without a copy: it never changes.
    Data* GetSharedData() const { return m_pSharedData.get(); }

    const uint8_t* m_pData = nullptr;
    uint32_t m_ulDataLength = 0;
    bool m_bOwnsData = false;

private:
    CompoundFileStream(const uint8_t* bytes, uint32_t length, const String* name)
        : CompoundFileObject(name),
          m_pData(bytes),
          m_ulDataLength(length)
    {
    }
    CompoundFileStream(const uint8_t* bytes, uint32_t length, const String* name, bool black)
        : CompoundFileObject(name, black),
          m_pData(bytes),
          m_ulDataLength(length)
    {
    }
    void ReleaseData();
    void ForgetReadState();

    // Holds shared bytes (m_pData then points into it, m_uiSharedOffset
    // bytes from its start).
    RefPtr<Data> m_pSharedData;
    uint32_t m_uiSharedOffset = 0;

    CompoundFileReadFailure m_damage;
    bool m_bLeftInInput = false;
    uint32_t m_ulReadableLength = 0;
    uint32_t m_ulDeclaredLength = 0;
    uint32_t m_ulEntry = 0;
};

} // namespace kelmo
