#pragma once

// One compound file in memory: the header and tables it was read with, its
// directory, and the storages and streams it holds (owned by the object
// list). A file read from bytes keeps its header as the template of a
// rewrite; a new file has none.

#include "Engine/Base/CompoundFile/CStructuredStorageHeader.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/CompoundFile/DirectoryEntry.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelmo {

class CompoundFile : public Object {
public:
    // Kinds handed to the writer (m_kind).
    enum : int32_t {
        kKindDefault = 0,
        kKindNewWorkbook = 4,
        kKindPresentation = 16,
    };

    // An empty file (CompoundFileHelper::CreateCompoundFile).
    static Ref<CompoundFile> Create() { return adoptRef(new CompoundFile()); }

    // Makes a stream with no bytes, that name, no parent and the default
    // colour, appends it to the object list and returns it (borrowed).
    CompoundFileStream* CreateCompoundFileStream(const String* name);
    // The same for a storage.
    CompoundFileStorage* CreateCompoundFileStorage(const String* name);

    // The first object whose MatchPath accepts path ("\ObjectPool\_1"), or
    // null. Borrowed.
    CompoundFileObject* FindCompoundFileObject(const String* path) const;
    // Finds an object by names joined with separator ("ObjectPool/_1/Ole";
    // a leading separator is allowed), comparing names without regard to
    // case, through the parent links. Null when a name is missing or empty.
    CompoundFileObject* FindCompoundFileObjectByPath(std::u16string_view path, char16_t separator) const;
    // The bytes (borrowed) and length of the stream at path, read from the
    // input first when the file was opened with its streams left there; null,
    // with the length 0, when the path names no object or a storage, or the
    // stream cannot be read (damaged, or the input no longer gives it).
    const uint8_t* GetStreamData(const String* path, uint32_t* length) const;

    // The objects directly inside storage (the root for null), in directory
    // order of names (length, then upper-case units). Borrowed.
    std::vector<CompoundFileObject*> CopyChildren(const CompoundFileStorage* storage) const;

    // The storages and streams, owned: directory order for a file that was
    // read, creation order otherwise.
    MutableArray& GetCFObjects() const { return m_pCFObjects; }
    uint32_t GetObjectCount() const { return m_pCFObjects->Count(); }
    CompoundFileObject* GetObjectAt(uint32_t index) const { return m_pCFObjects->At<CompoundFileObject>(index); }

    // The header that was read; null for a new file. Borrowed.
    CStructuredStorageHeader* GetHeader() const { return m_pHeader.get(); }
    // The directory as read (entries of every type but 0, entry order); null
    // for a new file. Borrowed.
    MutableArray* GetDirectory() const { return m_pDirectory.get(); }
    // The root entry of a file that was read, or null. Borrowed.
    DirectoryEntry* GetRootEntry() const;

    std::unique_ptr<CStructuredStorageHeader> m_pHeader;
    std::vector<uint32_t> m_pulFAT_;
    std::vector<uint32_t> m_pulMiniFAT_;
    RefPtr<MutableArray> m_pDirectory;
    int32_t m_kind = kKindDefault;
    Ref<MutableArray> m_pCFObjects;
    // The top of the root's tree of children (borrowed); null for a new file.
    CompoundFileObject* m_pRootChild = nullptr;
    // The input and tables of a file whose streams were left in the input
    // (CompoundFileHelper::OpenCompoundFile); null otherwise.
    RefPtr<Object> m_pSource_;

private:
    CompoundFile() : m_pCFObjects(MutableArray::Create()) { }
};

} // namespace kelmo
