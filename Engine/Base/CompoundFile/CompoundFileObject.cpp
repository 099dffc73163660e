/*
 * Moves sibling trees under a storage, builds paths by climbing the parent links, and tracks where
 * a stream's bytes live: borrowed, in a malloc block, or inside a shared buffer held by reference.
 * ReleaseData drops the bytes and the read state together, so the setters call it first and fill
 * in their fields afterwards. The exception is a SetData call with the pointer the stream already
 * holds, which keeps the bytes and changes only what is recorded about them.
 */
#include "Engine/Base/CompoundFile/CompoundFileObject.h"

#include "Engine/Base/CompoundFile/CompoundFileLimits.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kelmo {

void CompoundFileObject::SetParent(CompoundFileStorage* storage)
{
    // A worklist instead of recursion: a degenerate sibling chain may be
    // thousands of objects long.
    std::vector<CompoundFileObject*> pending { this };
    while (!pending.empty()) {
        CompoundFileObject* object = pending.back();
        pending.pop_back();
        // An object already under storage ends its branch, which also stops the walk on a sibling
        // loop: a visited object has the new parent.
        if (!object || object->m_pParent == storage)
            continue;
        object->m_pParent = storage;
        pending.push_back(object->m_pLeftSibling_);
        pending.push_back(object->m_pRightSibling_);
    }
}

bool CompoundFileObject::CollectNames(std::u16string& path, char16_t separator, bool leadingSeparator) const
{
    std::vector<const CompoundFileObject*> chain;
    for (const CompoundFileObject* object = this; object; object = object->m_pParent) {
        // This object and 256 ancestors pass; a 257th ancestor fails, so a parent loop cannot run
        // forever.
        if (chain.size() > CompoundFileLimits::kMaxStorageDepth)
            return false;
        chain.push_back(object);
    }
    path.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (leadingSeparator || it != chain.rbegin())
            path.push_back(separator);
        // A null name adds nothing but keeps its separator: A, null, B joined by '/' gives "A//B".
        if ((*it)->m_psName)
            path.append((*it)->m_psName->View());
    }
    return true;
}

bool CompoundFileObject::MatchPath(const String* path) const
{
    if (!path)
        return false;
    std::u16string own;
    if (!CollectNames(own, u'\\', true))
        return false;
    return Unicode::EqualsIgnoringCase(own, path->View());
}

Ref<String> CompoundFileObject::CreatePath(char16_t separator, bool leadingSeparator) const
{
    std::u16string path;
    // The result is ignored: when the ancestors nest too deep, path is still empty and so is the
    // string returned.
    CollectNames(path, separator, leadingSeparator);
    return String::Create(std::move(path));
}

Ref<CompoundFileStream> CompoundFileStream::Create(const uint8_t* bytes, uint32_t length, const String* name)
{
    return adoptRef(new CompoundFileStream(bytes, length, name));
}

Ref<CompoundFileStream> CompoundFileStream::Create(
    const uint8_t* bytes, uint32_t length, const String* name, bool black)
{
    return adoptRef(new CompoundFileStream(bytes, length, name, black));
}

CompoundFileStream::~CompoundFileStream()
{
    ReleaseData();
}

void CompoundFileStream::ReleaseData()
{
    // Shared bytes also have m_bOwnsData set but belong to the Data, so this test must come before
    // the reference is dropped.
    if (m_bOwnsData && !m_pSharedData)
        std::free(const_cast<uint8_t*>(m_pData));
    m_pSharedData = nullptr;
    m_uiSharedOffset = 0;
    m_pData = nullptr;
    m_ulDataLength = 0;
    m_bOwnsData = false;
    ForgetReadState();
}

// m_ulEntry is left alone, so GetEntryNumber still answers after new bytes are set.
void CompoundFileStream::ForgetReadState()
{
    m_damage = CompoundFileReadFailure();
    m_bLeftInInput = false;
    m_ulReadableLength = 0;
    m_ulDeclaredLength = 0;
}

void CompoundFileStream::SetDamaged(const CompoundFileReadFailure& why, uint32_t declared)
{
    ReleaseData();
    // IsDamaged looks only at the text pointer, so a reason without text gets a general one.
    m_damage = why.what ? why : CompoundFileReadFailure { "unreadable stream", 0 };
    m_ulDeclaredLength = declared;
}

void CompoundFileStream::SetLeftInInput(uint32_t entry, uint32_t readableLength, uint32_t declared)
{
    ReleaseData();
    m_bLeftInInput = true;
    m_ulReadableLength = readableLength;
    m_ulDeclaredLength = declared;
    m_ulEntry = entry;
}

void CompoundFileStream::SetData(const uint8_t* bytes, uint32_t length, bool owns)
{
    if (bytes && bytes == m_pData) {
        // The same bytes again: freeing them first would lose them.
        if (m_pSharedData) {
            // The buffer stays shared whatever owns says, and the length is cut to what follows
            // the offset: 900 bytes asked at offset 200 of a 1000-byte buffer gives 800.
            m_ulDataLength
                = std::min<uint32_t>(length, static_cast<uint32_t>(m_pSharedData->Length() - m_uiSharedOffset));
            ForgetReadState();
            return;
        }
        m_ulDataLength = length;
        m_bOwnsData = owns;
        ForgetReadState();
        return;
    }
    ReleaseData();
    m_pData = bytes;
    m_ulDataLength = length;
    m_bOwnsData = owns;
}

bool CompoundFileStream::SetData(Ref<Data>&& data)
{
    if (data->Length() > UINT32_MAX)
        return false;
    uint32_t length = static_cast<uint32_t>(data->Length());
    return SetData(std::move(data), 0, length);
}

bool CompoundFileStream::SetData(Ref<Data>&& data, uint32_t offset, uint32_t length)
{
    // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that
    // could: offset 10 plus length 0xFFFFFFFF would be 9 in 32 bits.
    if (offset > data->Length() || data->Length() - offset < length)
        return false;
    // Held here across ReleaseData, which may drop the stream's own reference to this same buffer.
    Ref<Data> keep = std::move(data);
    ReleaseData();
    m_pData = keep->Bytes() + offset;
    m_ulDataLength = length;
    m_bOwnsData = true;
    m_uiSharedOffset = offset;
    m_pSharedData = std::move(keep);
    return true;
}

Ref<MemoryInputStream> CompoundFileStream::GetMemoryInputStream() const
{
    if (m_pSharedData)
        return MemoryInputStream::CreateWithData(Ref<Data>(*m_pSharedData))
            ->CreateSubStream(m_uiSharedOffset, m_ulDataLength);
    return MemoryInputStream::Create(m_pData, m_ulDataLength);
}

Ref<Data> CompoundFileStream::GetData() const
{
    // Damaged and unloaded streams have length 0 too, so they give an empty buffer here.
    if (!m_ulDataLength)
        return Data::Create();
    return Data::Create(std::span<const uint8_t>(m_pData, m_ulDataLength));
}

} // namespace kelmo
