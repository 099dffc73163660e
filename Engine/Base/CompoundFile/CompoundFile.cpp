#include "Engine/Base/CompoundFile/CompoundFile.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileTreeOrder.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

CompoundFileStream* CompoundFile::CreateCompoundFileStream(const String* name)
{
    Ref<CompoundFileStream> stream = CompoundFileStream::Create(nullptr, 0, name);
    CompoundFileStream* result = stream.get();
    m_pCFObjects->Add(stream.get());
    return result;
}

CompoundFileStorage* CompoundFile::CreateCompoundFileStorage(const String* name)
{
    Ref<CompoundFileStorage> storage = CompoundFileStorage::Create(name);
    CompoundFileStorage* result = storage.get();
    m_pCFObjects->Add(storage.get());
    return result;
}

CompoundFileObject* CompoundFile::FindCompoundFileObject(const String* path) const
{
    if (!path)
        return nullptr;
    // An object's path ends in its own name, and case folding neither makes
    // nor removes a backslash: an object whose name differs from the path's last
    // part is passed over without building its whole path.
    std::u16string_view wanted = path->View();
    size_t cut = wanted.rfind(u'\\');
    std::u16string_view last = cut == std::u16string_view::npos ? wanted : wanted.substr(cut + 1);
    for (uint32_t i = 0; i < m_pCFObjects->Count(); ++i) {
        CompoundFileObject* object = GetObjectAt(i);
        if (!object)
            continue;
        std::u16string_view name = object->GetName() ? object->GetName()->View() : std::u16string_view();
        if (name.find(u'\\') == std::u16string_view::npos && !Unicode::EqualsIgnoringCase(name, last))
            continue;
        if (object->MatchPath(path))
            return object;
    }
    return nullptr;
}

CompoundFileObject* CompoundFile::FindCompoundFileObjectByPath(std::u16string_view path, char16_t separator) const
{
    if (!path.empty() && path.front() == separator)
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const CompoundFileStorage* container = nullptr;
    CompoundFileObject* found = nullptr;
    while (true) {
        size_t end = path.find(separator);
        std::u16string_view name = path.substr(0, end);
        if (name.empty())
            return nullptr;
        found = nullptr;
        for (uint32_t i = 0; i < m_pCFObjects->Count() && !found; ++i) {
            CompoundFileObject* object = GetObjectAt(i);
            if (object && object->m_pParent == container && object->m_psName
                && Unicode::EqualsIgnoringCase(object->m_psName->View(), name))
                found = object;
        }
        if (!found || end == std::u16string_view::npos)
            return found;
        if (!found->IsStorage())
            return nullptr;
        container = static_cast<const CompoundFileStorage*>(found);
        path.remove_prefix(end + 1);
    }
}

const uint8_t* CompoundFile::GetStreamData(const String* path, uint32_t* length) const
{
    if (length)
        *length = 0;
    CompoundFileObject* object = FindCompoundFileObject(path);
    if (!object || object->IsStorage())
        return nullptr;
    auto* stream = static_cast<CompoundFileStream*>(object);
    // A stream left in the input (OpenCompoundFile) is read now: filling it
    // in changes no content, so a const file may do it.
    if (stream->IsLeftInInput()
        && !CompoundFileHelper::LoadCompoundFileStream(const_cast<CompoundFile&>(*this), *stream))
        return nullptr;
    if (length)
        *length = stream->GetDataLength();
    return stream->GetBytes();
}

std::vector<CompoundFileObject*> CompoundFile::CopyChildren(const CompoundFileStorage* storage) const
{
    std::vector<CompoundFileObject*> children;
    for (uint32_t i = 0; i < m_pCFObjects->Count(); ++i) {
        CompoundFileObject* object = GetObjectAt(i);
        if (object && object->m_pParent == storage)
            children.push_back(object);
    }
    std::stable_sort(children.begin(), children.end(), [](const CompoundFileObject* a, const CompoundFileObject* b) {
        return CompoundFileTreeOrder::Compare(a->m_psName.get(), b->m_psName.get()) < 0;
    });
    return children;
}

DirectoryEntry* CompoundFile::GetRootEntry() const
{
    if (!m_pDirectory || m_pDirectory->IsEmpty())
        return nullptr;
    DirectoryEntry* entry = m_pDirectory->At<DirectoryEntry>(0);
    return entry && entry->m_ulSid == 0 ? entry : nullptr;
}

} // namespace kelmo
