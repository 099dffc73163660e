#pragma once

// A ZIP archive in memory: its entries (ZippedFile) in the order their local
// headers stand in the archive, duplicates included. The archive owns its
// entries. Paths are found without regard to case and with a leading "/"
// ignored; they are compared as text, never resolved against a file system.
// An entry's path must not change while the archive holds it: the archive
// finds its entries through an index of their paths.

#include "Engine/Base/Zip/ZippedFile.h"
#include "Platform/Foundation/Array.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelmo {

class ZipFile : public Object {
public:
    static Ref<ZipFile> Create() { return adoptRef(new ZipFile()); }

    // The entries, borrowed; every element is a ZippedFile.
    const Array* GetZippedFiles() const noexcept { return m_pZippedFiles.get(); }
    uint32_t GetCount() const noexcept { return m_pZippedFiles->Count(); }
    // The entry at index, borrowed; null outside the list.
    ZippedFile* GetZippedFileAt(uint32_t index) const noexcept;
    void AddZippedFile(Ref<ZippedFile>&& entry);

    // The first entry whose path equals path, borrowed; null when there is
    // none or path is null.
    ZippedFile* FindZippedFile(const String* path) const;
    // The same over a list of entries (elements that are not entries are
    // skipped).
    static ZippedFile* FindZippedFile(const String* path, const Array* entries);
    // The form in which entries are found: no leading "/", case folded. Two
    // paths name one entry exactly when their keys are equal.
    static std::u16string LookupKey(std::u16string_view path);
    // With a start folder, path is first resolved against it.
    ZippedFile* FindZippedFileEx(const String* startFolder, const String* path) const;
    // Removes and releases the entry FindZippedFile finds; nothing when none.
    void DeleteZippedFile(const String* path);

    // A new string: relativePath resolved against the folder startPath
    // (written without a trailing "/"). A relativePath beginning with "/" is
    // returned as it is; each leading "../" drops the last segment of the
    // start, and steps beyond its first segment stay at the root, so the
    // result never climbs above the archive. Null when relativePath is null;
    // a null start is the root.
    static RefPtr<String> GetAbsolutePathFromStartAndRelativePath(const String* startPath, const String* relativePath);
    // Not provided: always null.
    static RefPtr<String> GetRelativePathFromAbsolutePath(const String*, const String*) { return nullptr; }

private:
    ZipFile() : m_pZippedFiles(MutableArray::Create()) { }

    // The index of the first entry of each path, by its matching key; made
    // when first asked, so a package of many parts finds each in constant
    // time, and dropped when an entry is deleted.
    void BuildIndex() const;

    Ref<MutableArray> m_pZippedFiles;
    mutable std::unordered_map<std::u16string, uint32_t> m_index;
    mutable bool m_bIndexed = false;
};

} // namespace kelmo
