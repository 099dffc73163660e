/*
 * Looks up, adds and removes archive entries by path, and resolves relative paths to the form that
 * lookups take. Lookups on the archive itself go through a map from normalized path to list
 * position, built on the first search, extended by additions and discarded by a deletion. Deletion
 * and the search over a caller's list scan linearly instead. Both routes must treat the same paths
 * as equal, so a change to the matching rule belongs in both SamePath and LookupKey.
 */
#include "Engine/Base/Zip/ZipFile.h"

#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// Drops one slash at most: "/a/b" becomes "a/b", but "//a" becomes "/a". The result views the
// caller's characters, so it lives no longer than they do.
std::u16string_view WithoutLeadingSlash(std::u16string_view path)
{
    if (!path.empty() && path.front() == u'/')
        path.remove_prefix(1);
    return path;
}

bool IsASCII(std::u16string_view text)
{
    for (char16_t unit : text) {
        if (unit >= 0x80)
            return false;
    }
    return true;
}

char16_t LowerASCII(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Part names are nearly always ASCII; those compare without case folding's
// allocations, the rest through full case folding.
bool SamePath(std::u16string_view a, std::u16string_view b)
{
    if (IsASCII(a) && IsASCII(b)) {
        // Lowering ASCII never changes the length, so paths of different lengths cannot match
        // here.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (LowerASCII(a[i]) != LowerASCII(b[i]))
                return false;
        }
        return true;
    }
    return Unicode::EqualsIgnoringCase(a, b);
}

// Index of the first entry of entries whose path matches; -1 when none.
int64_t IndexOfPath(const String* path, const Array* entries)
{
    if (!path || !entries)
        return -1;
    std::u16string_view wanted = WithoutLeadingSlash(path->View());
    const auto& elements = entries->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        auto* entry = DynamicCast<ZippedFile>(elements[i].get());
        if (entry && SamePath(wanted, WithoutLeadingSlash(entry->GetFilePath()->View())))
            return static_cast<int64_t>(i);
    }
    return -1;
}

} // namespace

// An ASCII path skips the general folding: "/Word/A.xml" gives "word/a.xml".
std::u16string ZipFile::LookupKey(std::u16string_view path)
{
    path = WithoutLeadingSlash(path);
    if (!IsASCII(path))
        return Unicode::FoldCase(path);
    std::u16string key(path);
    for (char16_t& unit : key)
        unit = LowerASCII(unit);
    return key;
}

ZippedFile* ZipFile::GetZippedFileAt(uint32_t index) const noexcept
{
    if (index >= m_pZippedFiles->Count())
        return nullptr;
    return DynamicCast<ZippedFile>(m_pZippedFiles->Elements()[index].get());
}

void ZipFile::AddZippedFile(Ref<ZippedFile>&& entry)
{
    // The count before the append is the position the new entry will get, and the path must be
    // read before entry is moved from. Without an index nothing is recorded, as BuildIndex will
    // pick the entry up later.
    if (m_bIndexed)
        m_index.emplace(LookupKey(entry->GetFilePath()->View()), m_pZippedFiles->Count());
    m_pZippedFiles->Add(RefPtr<Object>(std::move(entry)));
}

void ZipFile::BuildIndex() const
{
    m_index.clear();
    const auto& elements = m_pZippedFiles->Elements();
    m_index.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        // emplace leaves an existing key alone, so among duplicate paths the lowest position wins,
        // as in the linear scan.
        if (auto* entry = DynamicCast<ZippedFile>(elements[i].get()))
            m_index.emplace(LookupKey(entry->GetFilePath()->View()), static_cast<uint32_t>(i));
    }
    m_bIndexed = true;
}

ZippedFile* ZipFile::FindZippedFile(const String* path) const
{
    if (!path)
        return nullptr;
    if (!m_bIndexed)
        BuildIndex();
    auto found = m_index.find(LookupKey(path->View()));
    return found == m_index.end() ? nullptr : GetZippedFileAt(found->second);
}

ZippedFile* ZipFile::FindZippedFile(const String* path, const Array* entries)
{
    int64_t index = IndexOfPath(path, entries);
    // A non-negative index implies that entries is not null.
    return index < 0 ? nullptr : DynamicCast<ZippedFile>(entries->Elements()[static_cast<size_t>(index)].get());
}

ZippedFile* ZipFile::FindZippedFileEx(const String* startFolder, const String* path) const
{
    if (!startFolder)
        return FindZippedFile(path);
    // A null path yields a null result here, which FindZippedFile answers with null.
    RefPtr<String> absolute = GetAbsolutePathFromStartAndRelativePath(startFolder, path);
    return FindZippedFile(absolute.get());
}

void ZipFile::DeleteZippedFile(const String* path)
{
    int64_t index = IndexOfPath(path, m_pZippedFiles.get());
    if (index >= 0) {
        m_pZippedFiles->Remove(static_cast<uint32_t>(index));
        // Removal shifts the later entries down, and a duplicate of the deleted path may now be
        // the first, so the whole index is rebuilt on the next lookup.
        m_bIndexed = false;
        m_index.clear();
    }
}

RefPtr<String> ZipFile::GetAbsolutePathFromStartAndRelativePath(const String* startPath, const String* relativePath)
{
    if (!relativePath)
        return nullptr;
    std::u16string_view relative = relativePath->View();
    if (!relative.empty() && relative.front() == u'/')
        return relativePath->Copy();
    std::u16string_view start = startPath ? startPath->View() : std::u16string_view();
    // Start "a/b" with "../c/d.xml" leaves "a" and "c/d.xml", joined as "a/c/d.xml". Only leading
    // steps are resolved; a "../" further in stays as text.
    while (relative.substr(0, 3) == u"../") {
        size_t slash = start.rfind(u'/');
        // Above the first segment there is only the root.
        start = slash == std::u16string_view::npos ? std::u16string_view() : start.substr(0, slash);
        relative.remove_prefix(3);
    }
    std::u16string result;
    result.reserve(start.size() + 1 + relative.size());
    // An empty start gives a path with a leading "/", which lookups ignore.
    result.append(start).append(u"/").append(relative);
    return String::Create(std::move(result));
}

} // namespace kelmo
