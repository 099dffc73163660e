/*
 * Implements the element node of the XML tree: its text, held as a slice of a shared buffer or as
 * a replacement string, and its lists of attributes and sub-tags. Each list entry holds one
 * reference; entries come in singly through InsertInList or in a batch through TakeParsedList.
 * Later text runs record how many sub-tags stand before them, so inserting or removing a sub-tag
 * must also shift those indices. A list lives in the arena or in malloc memory, as its tag does,
 * which decides how it grows and whether it is freed. Walks over whole subtrees use an explicit
 * stack, so deep input does not exhaust the call stack.
 */
#include "Engine/Base/XML/XMLTag.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

// A tag per element and an attribute per attribute: their sizes are the
// tree's size on 64-bit hosts.
static_assert(sizeof(void*) != 8 || sizeof(XMLTag) <= 96, "XMLTag grew past 96 bytes");
static_assert(sizeof(void*) != 8 || sizeof(XMLAttribute) <= 64, "XMLAttribute grew past 64 bytes");

namespace {

bool MatchEitherName(const XMLItem& item, const String* prefix, const String* local)
{
    // Only a null prefix selects MatchName; an empty one still goes to MatchFullName.
    return prefix ? item.MatchFullName(prefix, local) : item.MatchName(local);
}

// The room a list of count entries has: the next power of two, and at
// least two (most elements have one or two attributes or sub-tags).
uint32_t ListCapacity(uint32_t count) noexcept
{
    // No entries need no room, 1 or 2 have room for 2, 3 or 4 for 4, and 5 for 8. The tag stores
    // no capacity, so this must agree with how InsertInList grows a list. After a removal there
    // may be more room than this says, but not less.
    return count ? std::max<uint32_t>(std::bit_ceil(count), 2) : 0;
}

} // namespace

Ref<XMLTag> XMLTag::CreateIn(
    XMLArena* arena, const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty, bool header)
{
    Ref<XMLTag> tag = adoptRef(new (arena) XMLTag(buffer, offset, length, expandEmpty, header));
    // The destroying delete and ReleaseContent read this flag to tell arena memory from heap
    // memory, so it must be set before the tag can be released.
    tag->m_bInArena = arena != nullptr;
    return tag;
}

Ref<XMLTag> XMLTag::CreateIn(XMLArena* arena, const String* name, bool expandEmpty, bool header)
{
    Ref<XMLTag> tag = adoptRef(new (arena) XMLTag(name, expandEmpty, header));
    tag->m_bInArena = arena != nullptr;
    return tag;
}

Ref<XMLTag> XMLTag::Create(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty, bool header)
{
    return CreateIn(nullptr, buffer, offset, length, expandEmpty, header);
}

Ref<XMLTag> XMLTag::Create(const String* name, bool expandEmpty, bool header)
{
    return CreateIn(nullptr, name, expandEmpty, header);
}

// The counterpart of new (arena): the language calls it when the constructor throws, at which
// point there is no finished tag to destroy.
void XMLTag::operator delete(void* block, XMLArena* arena) noexcept
{
    ForgetItem(block, arena);
}

void XMLTag::operator delete(XMLTag* tag, std::destroying_delete_t) noexcept
{
    // Read before the destructor runs, since no member may be read afterwards. A destroying delete
    // is given the live object and has to call the destructor itself.
    bool inArena = tag->m_bInArena;
    tag->~XMLTag();
    FreeItem(tag, sizeof(XMLTag), inArena);
}

XMLTag::~XMLTag()
{
    ReleaseContent();
}

void XMLTag::ReleaseContent() noexcept
{
    // Nodes released here are subtracted from their arenas in one step.
    XMLArena::TeardownScope teardown;
    auto releaseAttributes = [](XMLTag& tag) {
        for (uint32_t i = 0; i < tag.m_uiAttributeCount; ++i) {
            XMLItem* attribute = tag.m_ppAttributes[i];
            // Ours alone: no other thread can be taking a reference to it.
            if (attribute->RefCount() == 1)
                delete static_cast<XMLAttribute*>(attribute);
            else
                attribute->deref();
        }
        // An arena list did not come from malloc, so it is only forgotten here.
        if (!tag.m_bInArena)
            std::free(tag.m_ppAttributes);
        tag.m_ppAttributes = nullptr;
        tag.m_uiAttributeCount = 0;
    };
    releaseAttributes(*this);
    // A tag without sub-tags ends here and needs no worklist. Its array may still exist, because
    // removals lower the count but keep the memory.
    if (!m_uiSubTagCount) {
        if (!m_bInArena)
            std::free(m_ppSubTags);
        m_ppSubTags = nullptr;
        return;
    }
    // A worklist instead of recursion: a sub-tag that only we hold gives up
    // its own sub-tags to the list before it is destroyed.
    std::vector<XMLTag*> work;
    auto takeSubTags = [&work](XMLTag& tag) {
        // Pushed last to first, so that the first sub-tag is popped first.
        for (uint32_t i = tag.m_uiSubTagCount; i-- > 0;)
            work.push_back(static_cast<XMLTag*>(tag.m_ppSubTags[i]));
        if (!tag.m_bInArena)
            std::free(tag.m_ppSubTags);
        tag.m_ppSubTags = nullptr;
        tag.m_uiSubTagCount = 0;
    };
    takeSubTags(*this);
    while (!work.empty()) {
        XMLTag* tag = work.back();
        work.pop_back();
        // Someone else also holds this sub-tag, so its subtree stays whole and only our reference
        // goes. Should the other holder let go meanwhile, this deref is the last one and the tag's
        // own ReleaseContent clears it.
        if (tag->RefCount() != 1) {
            tag->deref();
            continue;
        }
        releaseAttributes(*tag);
        // Emptied before the delete, so the destructor's call to ReleaseContent finds no sub-tags
        // and does not start another walk.
        takeSubTags(*tag);
        delete tag;
    }
}

XMLTag::Extras& XMLTag::GetExtras()
{
    // Made on first use: a tag with neither later text runs nor a replacement text carries just a
    // null pointer.
    if (!m_pExtras)
        m_pExtras = std::make_unique<Extras>();
    return *m_pExtras;
}

void XMLTag::InsertInList(XMLItem**& list, uint32_t& count, bool& exact, XMLItem* item, uint32_t index)
{
    // The caller's reference is ours once the entry is in the list; on a
    // failure to grow the list it is given up.
    if (count == UINT32_MAX) {
        item->deref();
        EngineException::RaiseOutOfMemory();
    }
    // Whether the list is full follows from the count alone. With 2 entries it is full and grows
    // to 4, with 3 it has a free place, with 4 it grows to 8. An exact list has no spare room to
    // rely on and counts as full at any size: 5 entries grow to ListCapacity(6) = 8.
    if (count == (exact ? count : ListCapacity(count))) {
        size_t capacity = exact ? ListCapacity(count + 1) : count ? static_cast<size_t>(count) * 2 : 2;
        XMLItem** grown;
        try {
            if (XMLArena* arena = GetArena()) {
                // The entries are copied to a new arena block and the outgrown one stays behind in
                // the arena. list itself is not changed until the new block exists.
                grown = static_cast<XMLItem**>(arena->AllocateBytes(capacity * sizeof(XMLItem*)));
                if (count)
                    std::memcpy(grown, list, count * sizeof(XMLItem*));
            } else {
                grown = static_cast<XMLItem**>(std::realloc(list, capacity * sizeof(XMLItem*)));
                if (!grown)
                    EngineException::RaiseOutOfMemory();
            }
        } catch (...) {
            item->deref();
            throw;
        }
        list = grown;
        // The room is a power of two again, so from here on ListCapacity describes it.
        exact = false;
    }
    // Any index at or past the end appends; callers pass UINT32_MAX for that.
    if (index >= count) {
        list[count] = item;
    } else {
        std::memmove(list + index + 1, list + index, (count - index) * sizeof(XMLItem*));
        list[index] = item;
    }
    ++count;
}

void XMLTag::TakeParsedList(XMLItem**& list, uint32_t& count, bool& exact, std::vector<XMLItem*>& items)
{
    // The entries' references come with them and items is left empty; on a
    // failure to make the list nothing changes.
    if (items.empty())
        return;
    // Written as a subtraction, because count plus the new size could wrap in 32 bits and pass the
    // test.
    if (items.size() > UINT32_MAX - count)
        EngineException::RaiseOutOfMemory();
    const size_t total = size_t(count) + items.size();
    XMLItem** made = nullptr;
    if (XMLArena* arena = GetArena()) {
        // Sized for exactly the entries at hand, with no spare room. Entries the tag already holds
        // stay in front: 1 held and 3 gathered make a list of 4.
        made = static_cast<XMLItem**>(arena->AllocateBytes(total * sizeof(XMLItem*)));
        if (count)
            std::memcpy(made, list, count * sizeof(XMLItem*));
    } else if (!(made = static_cast<XMLItem**>(std::realloc(list, total * sizeof(XMLItem*))))) {
        EngineException::RaiseOutOfMemory();
    }
    std::memcpy(made + count, items.data(), items.size() * sizeof(XMLItem*));
    list = made;
    count = static_cast<uint32_t>(total);
    // Tells InsertInList not to trust ListCapacity: a list of 5 made here has room for 5, not 8.
    exact = true;
    // Clearing drops the pointers without a deref, since their references now belong to the list.
    // The vector keeps its capacity for the next element.
    items.clear();
}

// index must be below count, or the size of the move wraps. With 5 entries and index 1, the 3
// pointers at 2 to 4 move down by one. The array is not made smaller.
void XMLTag::RemoveFromList(XMLItem** list, uint32_t& count, uint32_t index) noexcept
{
    // The entry's reference goes to the caller, who took it before.
    std::memmove(list + index, list + index + 1, (count - index - 1) * sizeof(XMLItem*));
    --count;
}

// Text --------------------------------------------------------------------

void XMLTag::AppendCText(std::u16string& out, std::u16string_view text, bool decode) const
{
    // CDATA content holds no references, but its line ends are read as XML reads them.
    if (!decode)
        out.append(text);
    else if (m_bCTextCData)
        XMLHelper::AppendNormalized(out, text, XMLHelper::Normalization::kText);
    else
        XMLHelper::AppendDecoded(out, text, XMLHelper::Normalization::kText);
}

Ref<String> XMLTag::GetCText(bool decode) const
{
    std::u16string_view text = CTextView();
    // Text with neither "&" nor a carriage return has nothing to decode, so the slice is copied as
    // it stands.
    if (!decode || text.find_first_of(u"&\r") == std::u16string_view::npos)
        return String::Create(text);
    std::u16string result;
    AppendCText(result, text, decode);
    return String::Create(std::move(result));
}

Ref<String> XMLTag::GetCTextNow(bool decode) const
{
    // A replacement text wins over the slice. It is returned as a copy, and decode is not applied
    // to it.
    if (String* edited = GetCTextOverride())
        return edited->Copy();
    return GetCText(decode);
}

Ref<MutableString> XMLTag::GetMutableCText(bool decode) const
{
    Ref<MutableString> result = MutableString::Create();
    AppendCText(result->Storage(), CTextView(), decode);
    return result;
}

Ref<String> XMLTag::GetCTextWithLeadingWhitespace(bool decode) const
{
    if (!m_szCText_)
        return String::Create();
    // Walks back in the buffer over the white space in front of the slice. With the text at 12 and
    // two spaces before it, start ends at 10 and units 10 and 11 go in front of the text.
    uint32_t start = m_uiCTextOffset;
    while (start > 0 && XMLHelper::IsWhiteSpace(m_szCText_[start - 1]))
        --start;
    std::u16string text;
    AppendCText(text, std::u16string_view(m_szCText_ + start, m_uiCTextOffset - start), decode && !m_bCTextCData);
    AppendCText(text, CTextView(), decode);
    return String::Create(std::move(text));
}

void XMLTag::SetCText(const char16_t* buffer, uint32_t offset, uint32_t length)
{
    m_szCText_ = buffer;
    m_uiCTextOffset = offset;
    m_uiCTextLength = length;
    m_uiCTextLeadingSpace = 0;
    m_bCTextCData = false;
}

void XMLTag::SetCText(String* text)
{
    SetCText(nullptr, 0, 0);
    // Clearing the text of a tag that has no extras must not create them.
    if (!text && !m_pExtras)
        return;
    Extras& extras = GetExtras();
    // The later runs are slices that belonged to the old text, so they go with it. clear alone
    // would keep their memory, hence the request to shrink.
    extras.textRuns.clear();
    extras.textRuns.shrink_to_fit();
    // The caller may pass the very string already held; then there is nothing to replace.
    if (text != extras.textOverride.get())
        extras.textOverride = text;
}

void XMLTag::AddTextRun(const char16_t* buffer, uint32_t offset, uint32_t length, uint32_t leadingSpace, bool cdata)
{
    // Fits callers whose sub-tags are already in the list. The parser calls AddTextRunAt with its
    // own count instead, as its sub-tags are still gathered outside the tag.
    AddTextRunAt(buffer, offset, length, leadingSpace, cdata, GetSubTagCount());
}

void XMLTag::AddTextRunAt(
    const char16_t* buffer, uint32_t offset, uint32_t length, uint32_t leadingSpace, bool cdata, uint32_t subTags)
{
    String* edited = GetCTextOverride();
    bool hasText = m_szCText_ || m_bCTextCData || edited;
    // Only text that comes before any sub-tag becomes the main text. In "<p>a<b/>c</p>", "a" is
    // stored here with subTags 0, and "c" becomes a run with index 1, meaning after one sub-tag.
    if (!hasText && !subTags) {
        SetCText(buffer, offset, length);
        SetCTextRun(leadingSpace, cdata);
        return;
    }
    // White space the reader skipped between sub-tags is not kept (only a
    // leaf keeps its white-space-only text), and a run can only be a slice of
    // the buffer the text is a slice of.
    if ((!length && !cdata) || (m_szCText_ && buffer != m_szCText_) || edited)
        return;
    if (!m_szCText_) {
        // No text before the first sub-tag: an empty one that only lends the
        // runs its buffer (the unit before it is the ">" of markup).
        m_szCText_ = buffer;
        // Placed at the start of the skipped white space, so that GetCTextWithLeadingWhitespace,
        // walking back from here, finds none and does not return space that belongs to the run.
        m_uiCTextOffset = offset - leadingSpace;
    }
    GetExtras().textRuns.push_back({ subTags, offset, length, leadingSpace, cdata });
}

void XMLTag::ShiftTextRuns(uint32_t index, int32_t delta) noexcept
{
    if (!m_pExtras)
        return;
    // A run whose index equals the changed position stands before that sub-tag and stays. With
    // runs at 1 and 2, an insert at 1 moves the second to 3, and a delete at 1 moves it to 1.
    // Since a shifted index is above zero, a delta of -1 cannot take it below zero.
    for (XMLTextRun& run : m_pExtras->textRuns) {
        if (run.index > index)
            run.index = static_cast<uint32_t>(static_cast<int64_t>(run.index) + delta);
    }
}

// Creating sub-tags ---------------------------------------------------------

XMLTag* XMLTag::InsertNewTag(Ref<XMLTag>&& tag, uint32_t index)
{
    // The returned pointer is borrowed. The list takes over the reference, so the pointer is good
    // only while the tag stays in the tree or someone else holds it.
    XMLTag* result = tag.get();
    // Tested before the insert raises the count. No run can have an index above the old count, so
    // an appended tag comes after them all and nothing shifts.
    bool atEnd = index >= m_uiSubTagCount;
    InsertInList(m_ppSubTags, m_uiSubTagCount, m_bExactSubTags, tag.leakRef(), index);
    if (!atEnd)
        ShiftTextRuns(index, 1);
    return result;
}

XMLTag* XMLTag::CreateSubTag(const String* name, bool expandEmpty)
{
    // A tag named by a String is made outside the arena, even under a parent that lives in one.
    // Each tag carries its own flag, so both kinds can share a list.
    return InsertNewTag(Create(name, expandEmpty, false), UINT32_MAX);
}

XMLTag* XMLTag::CreateSubTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty)
{
    // A slice goes where this tag lives: the reader's tags are made in the
    // arena that holds their text.
    return InsertNewTag(CreateIn(GetArena(), buffer, offset, length, expandEmpty, false), UINT32_MAX);
}

XMLTag* XMLTag::CreateSubTagEx(const String* name, bool expandEmpty, uint32_t index)
{
    return InsertNewTag(Create(name, expandEmpty, false), index);
}

XMLTag* XMLTag::CreateSubTagLiteral(const String* prefix, const String* local, bool expandEmpty)
{
    Ref<MutableString> name = CombineNames(prefix, local);
    return InsertNewTag(Create(name.get(), expandEmpty, false), UINT32_MAX);
}

XMLTag* XMLTag::CreateSubTagLiteralEx(const String* prefix, const String* local, bool expandEmpty, uint32_t index)
{
    Ref<MutableString> name = CombineNames(prefix, local);
    return InsertNewTag(Create(name.get(), expandEmpty, false), index);
}

XMLTag* XMLTag::CreateOrderedSubTag(const String* name, uint32_t n, bool append)
{
    // Finds the place that makes the new tag number n (from 0) among those with its name. For
    // sub-tags a, b, a, c and the name a, n = 1 inserts at 2, before the second a, and n = 5
    // inserts at 3, right after the last a. With no such name yet, append chooses between the end
    // and the front.
    uint32_t seen = 0;
    int64_t last = -1;
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!GetSubTag(i)->MatchName(name))
            continue;
        if (seen == n)
            return InsertNewTag(Create(name, false, false), i);
        ++seen;
        last = i;
    }
    uint32_t index = last >= 0 ? static_cast<uint32_t>(last + 1) : (append ? UINT32_MAX : 0);
    return InsertNewTag(Create(name, false, false), index);
}

XMLTag* XMLTag::CreateSubTagWithAttribute(const String* name, const String* attributeName, String* value)
{
    XMLTag* tag = CreateSubTag(name, false);
    tag->AddAttribute_(attributeName, value);
    return tag;
}

XMLTag* XMLTag::CreateSubTagWithAttributeLiteral(const String* name, const String* attributeName, String* value)
{
    XMLTag* tag = CreateSubTagLiteral(name, false);
    tag->AddAttribute(attributeName, value);
    return tag;
}

XMLTag* XMLTag::CreateSubTagWithAttributeLiteral(
    const String* prefix, const String* local, const String* attributeLocal, String* value)
{
    // One prefix serves both names: prefix "w", local "p" and attributeLocal "id" make a tag "w:p"
    // with an attribute "w:id".
    XMLTag* tag = CreateSubTagLiteral(prefix, local, false);
    tag->AddAttribute(prefix, attributeLocal, value);
    return tag;
}

XMLTag* XMLTag::GetOrCreateSubTag(const String* name, bool expandEmpty)
{
    // A tag found is returned as it is; expandEmpty matters only for a new one.
    if (XMLTag* found = FindSubTag(name, 0))
        return found;
    return CreateSubTag(name, expandEmpty);
}

XMLTag* XMLTag::GetOrCreateSubTagEx(const String* name, bool expandEmpty, uint32_t index)
{
    // index is used only when the tag has to be made. One that exists stays where it stands.
    if (XMLTag* found = FindSubTag(name, 0))
        return found;
    return CreateSubTagEx(name, expandEmpty, index);
}

XMLTag* XMLTag::GetOrCreateSubTagLiteral(const String* prefix, const String* local, bool expandEmpty)
{
    if (XMLTag* found = FindSubTagEx(prefix, local, 0))
        return found;
    return CreateSubTagLiteral(prefix, local, expandEmpty);
}

XMLTag* XMLTag::GetOrCreateSubTagLiteralEx(const String* prefix, const String* local, bool expandEmpty, uint32_t index)
{
    if (XMLTag* found = FindSubTagEx(prefix, local, 0))
        return found;
    return CreateSubTagLiteralEx(prefix, local, expandEmpty, index);
}

// Adding and removing existing tags ----------------------------------------

void XMLTag::AddTag(Ref<XMLTag>&& tag, bool takeOver)
{
    InsertTag(std::move(tag), UINT32_MAX, takeOver);
}

void XMLTag::AddTag(XMLTag& tag, bool takeOver)
{
    InsertTag(tag, UINT32_MAX, takeOver);
}

void XMLTag::InsertTag(Ref<XMLTag>&& tag, uint32_t index, bool takeOver)
{
    // With takeOver the node itself goes into the list. Otherwise a deep copy does, and the
    // original remains with the caller's Ref.
    if (takeOver)
        InsertNewTag(std::move(tag), index);
    else
        InsertNewTag(tag->Clone(), index);
}

void XMLTag::InsertTag(XMLTag& tag, uint32_t index, bool takeOver)
{
    // Here takeOver puts in the same node with an added reference, so the caller's own reference
    // is not used up.
    InsertNewTag(takeOver ? Ref<XMLTag>(tag) : tag.Clone(), index);
}

void XMLTag::GiveTag(Ref<XMLTag>&& tag, uint32_t index)
{
    InsertNewTag(std::move(tag), index);
}

void XMLTag::AddTags(const Array* tags)
{
    if (!tags)
        return;
    for (const RefPtr<Object>& element : tags->Elements()) {
        // Copies go in, so the tags in the array stay independent of this tree. Elements of other
        // types are passed over.
        if (XMLTag* tag = DynamicCast<XMLTag>(element.get()))
            InsertNewTag(tag->Clone(), UINT32_MAX);
    }
}

void XMLTag::DeleteAllSubTags()
{
    // Each released sub-tag frees its own subtree through its worklist.
    while (m_uiSubTagCount) {
        // Taken from the end, which needs no move of the entries behind. The count drops before
        // the deref, so the list at no time counts a tag that was already let go.
        XMLItem* tag = m_ppSubTags[m_uiSubTagCount - 1];
        --m_uiSubTagCount;
        tag->deref();
    }
    // The runs that stood between them now stand together after the text.
    if (m_pExtras) {
        for (XMLTextRun& run : m_pExtras->textRuns)
            run.index = 0;
    }
}

bool XMLTag::DeleteSubTag(XMLTag* tag)
{
    // The reference RemoveSubTag hands back is dropped right here, which lets the tag go.
    return RemoveSubTag(tag) != nullptr;
}

void XMLTag::DeleteSubTagAtIndex(uint32_t index)
{
    if (index < GetSubTagCount()) {
        XMLItem* tag = m_ppSubTags[index];
        RemoveFromList(m_ppSubTags, m_uiSubTagCount, index);
        ShiftTextRuns(index, -1);
        // Last, because it may destroy the tag and its whole subtree; by then the list and the
        // text runs already agree again.
        tag->deref();
    }
}

void XMLTag::ReplaceSubTagAtIndex(uint32_t index, Ref<XMLTag>&& tag)
{
    // With an index out of range nothing changes and tag stays with the caller's Ref.
    if (index >= GetSubTagCount())
        return;
    XMLItem* old = m_ppSubTags[index];
    // The new tag takes the same index, so no text run has to shift, as it would with a removal
    // followed by an insert.
    m_ppSubTags[index] = tag.leakRef();
    old->deref();
}

RefPtr<XMLTag> XMLTag::RemoveSubTag(XMLTag* tag)
{
    // Looks among the direct sub-tags only; a tag deeper in the tree gives -1 and so a null
    // result.
    int32_t index = GetSubTagIndex(tag);
    if (index < 0)
        return nullptr;
    XMLTag* taken = static_cast<XMLTag*>(m_ppSubTags[index]);
    RemoveFromList(m_ppSubTags, m_uiSubTagCount, static_cast<uint32_t>(index));
    ShiftTextRuns(static_cast<uint32_t>(index), -1);
    // Takes over the reference the list held without adding one, so the tag lives on for as long
    // as the caller keeps the result.
    return adoptRefPtr(taken);
}

int32_t XMLTag::DeleteSubTagByName(const String* name)
{
    int32_t index = IndexOfFirstSubTag(nullptr, name);
    if (index >= 0)
        DeleteSubTagAtIndex(static_cast<uint32_t>(index));
    // Tells where the deleted tag stood, or -1 when none matched, so a caller can put another in
    // its place.
    return index;
}

int32_t XMLTag::DeleteSubTagByName(const String* prefix, const String* local)
{
    int32_t index = IndexOfFirstSubTag(prefix, local);
    if (index >= 0)
        DeleteSubTagAtIndex(static_cast<uint32_t>(index));
    return index;
}

// Finding -------------------------------------------------------------------

XMLTag* XMLTag::GetSubTag(uint32_t index) const noexcept
{
    if (index >= m_uiSubTagCount)
        return nullptr;
    return static_cast<XMLTag*>(m_ppSubTags[index]);
}

XMLAttribute* XMLTag::GetAttribute(uint32_t index) const noexcept
{
    if (index >= m_uiAttributeCount)
        return nullptr;
    return static_cast<XMLAttribute*>(m_ppAttributes[index]);
}

int32_t XMLTag::IndexOfFirstSubTag(const String* prefix, const String* local) const
{
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (MatchEitherName(*GetSubTag(i), prefix, local))
            return static_cast<int32_t>(i);
    }
    return -1;
}

XMLTag* XMLTag::FindSubTag(const String* name, uint32_t n) const
{
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* tag = GetSubTag(i);
        // n counts down only on a match, because && skips the second test otherwise. So n = 0
        // gives the first match and n = 2 the third.
        if (tag->MatchName(name) && n-- == 0)
            return tag;
    }
    return nullptr;
}

XMLTag* XMLTag::FindSubTagEx(const String* prefix, const String* local, uint32_t n) const
{
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* tag = GetSubTag(i);
        if (tag->MatchFullName(prefix, local) && n-- == 0)
            return tag;
    }
    return nullptr;
}

int32_t XMLTag::GetSubTagIndex(const XMLTag* tag) const
{
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (GetSubTag(i) == tag)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t XMLTag::FindSubTagIndex(const XMLTag* tag, XMLTag*& parent) const
{
    // Depth first: each sub-tag is compared, then searched, before its next sibling.
    std::vector<std::pair<const XMLTag*, uint32_t>> stack;
    stack.emplace_back(this, 0);
    while (!stack.empty()) {
        // next is a reference into the stack, so raising it saves how far this level has got.
        // Neither reference may be used after the emplace_back below, which can move the stack's
        // elements.
        auto& [current, next] = stack.back();
        if (next >= current->GetSubTagCount()) {
            stack.pop_back();
            continue;
        }
        uint32_t index = next++;
        XMLTag* child = current->GetSubTag(index);
        if (child == tag) {
            // parent is written only on success. The tag the search starts from is not itself a
            // candidate, as it has no parent here.
            parent = const_cast<XMLTag*>(current);
            return static_cast<int32_t>(index);
        }
        if (child->GetSubTagCount())
            stack.emplace_back(child, 0);
    }
    return -1;
}

void XMLTag::FindSubTags(const String* name, MutableArray& result) const
{
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* tag = GetSubTag(i);
        // Adds to result without clearing it, which lets FindSubTagsEx gather several searches in
        // one array.
        if (tag->MatchName(name))
            result.Add(tag);
    }
}

void XMLTag::FindSubTagsWithFullName(
    const String* local, const String* prefix, const String* uri, MutableArray& result) const
{
    bool haveURI = uri && !uri->IsEmpty();
    uint32_t count = GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* tag = GetSubTag(i);
        if (tag->MatchFullName(prefix, local)) {
            result.Add(tag);
            continue;
        }
        if (!haveURI)
            continue;
        // The tag may be written with another prefix for the same namespace. The prefixes in use
        // at the tag are collected, the one bound to uri is looked up, and the name is compared
        // again with that one. If none or an empty one is found, the tag is left out.
        Ref<MutableArray> prefixes = MutableArray::Create();
        Ref<MutableArray> uris = MutableArray::Create();
        XMLHelper::GetUsedNamespaces(tag, prefixes, uris);
        RefPtr<String> bound = XMLHelper::GetNamespaceFromURI(prefixes.get(), uris.get(), uri);
        if (bound && !bound->IsEmpty() && tag->MatchFullName(bound.get(), local))
            result.Add(tag);
    }
}

void XMLTag::FindSubTagsEx(const String* name, const Array* prefixes, MutableArray& result) const
{
    // The plain name comes first, then one search per prefix, so the results are grouped by search
    // and not in document order overall. Empty prefixes are passed over, since the plain search
    // has been done.
    FindSubTags(name, result);
    if (!prefixes)
        return;
    for (const RefPtr<Object>& element : prefixes->Elements()) {
        String* prefix = DynamicCast<String>(element.get());
        if (prefix && !prefix->IsEmpty())
            FindSubTagsWithFullName(name, prefix, nullptr, result);
    }
}

void XMLTag::GetAllSubTags(MutableArray& result) const
{
    for (uint32_t i = 0; i < m_uiSubTagCount; ++i)
        result.Add(m_ppSubTags[i]);
}

void XMLTag::GetAllAttributes(MutableArray& result) const
{
    for (uint32_t i = 0; i < m_uiAttributeCount; ++i)
        result.Add(m_ppAttributes[i]);
}

int32_t XMLTag::IndexOfAttribute(const String* prefix, const String* local) const
{
    uint32_t count = GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (MatchEitherName(*GetAttribute(i), prefix, local))
            return static_cast<int32_t>(i);
    }
    return -1;
}

XMLAttribute* XMLTag::FindAttribute(const String* name) const
{
    int32_t index = IndexOfAttribute(nullptr, name);
    return index < 0 ? nullptr : GetAttribute(static_cast<uint32_t>(index));
}

XMLAttribute* XMLTag::FindAttributeEx(const String* prefix, const String* local) const
{
    uint32_t count = GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (GetAttribute(i)->MatchFullName(prefix, local))
            return GetAttribute(i);
    }
    return nullptr;
}

XMLAttribute* XMLTag::FindAttribute_(const String* name, uint32_t& index) const
{
    int32_t found = IndexOfAttribute(nullptr, name);
    if (found < 0)
        return nullptr;
    // Set only on a match; otherwise the caller's index keeps its old value.
    index = static_cast<uint32_t>(found);
    return GetAttribute(index);
}

XMLAttribute* XMLTag::FindAttributeEx_(const String* prefix, const String* local, uint32_t& index) const
{
    uint32_t count = GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (GetAttribute(i)->MatchFullName(prefix, local)) {
            index = i;
            return GetAttribute(i);
        }
    }
    return nullptr;
}

// Attributes ----------------------------------------------------------------

XMLAttribute* XMLTag::AddAttribute(const String* prefix, const String* local, String* value)
{
    Ref<MutableString> name = CombineNames(prefix, local);
    // Passes escape as false and quote as true: a value with characters that need escaping must
    // come in escaped already, or go through AddAttributeEx.
    return AddAttributeEx_(name.get(), value, false, true);
}

XMLAttribute* XMLTag::AddAttribute_(
    const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset, uint32_t valueLength)
{
    // Slices go where this tag lives (see CreateSubTag).
    return DoAddAttribute(
        XMLAttribute::CreateIn(GetArena(), buffer, nameOffset, nameLength, buffer, valueOffset, valueLength));
}

XMLAttribute* XMLTag::AddAttributeEx(const String* prefix, const String* local, String* value, bool escape, bool quote)
{
    Ref<MutableString> name = CombineNames(prefix, local);
    return AddAttributeEx_(name.get(), value, escape, quote);
}

XMLAttribute* XMLTag::AddAttributeEx_(const String* name, String* value, bool escape, bool quote)
{
    RefPtr<String> made = XMLAttribute::MakeValue(value, escape, quote);
    return DoAddAttribute(XMLAttribute::Create(name, made.get()));
}

XMLAttribute* XMLTag::DoAddAttribute(Ref<XMLAttribute>&& attribute)
{
    XMLAttribute* result = attribute.get();
    // Appends without looking for an attribute of the same name. The Find methods return the first
    // match, so code that means to replace a value uses SetAttributeEx.
    InsertInList(m_ppAttributes, m_uiAttributeCount, m_bExactAttributes, attribute.leakRef(), UINT32_MAX);
    return result;
}

XMLAttribute* XMLTag::InsertAttribute(Ref<XMLAttribute>&& attribute, uint32_t index)
{
    XMLAttribute* result = attribute.get();
    InsertInList(m_ppAttributes, m_uiAttributeCount, m_bExactAttributes, attribute.leakRef(), index);
    return result;
}

void XMLTag::SetAttributeEx(const String* name, String* value, bool escape, bool quote)
{
    // A null value means removal, and for a missing attribute it does nothing. Any other value
    // changes the first match in place, keeping its position, or is appended as a new attribute.
    if (XMLAttribute* attribute = FindAttribute(name)) {
        if (!value)
            DeleteAttribute(attribute);
        else
            attribute->SetValue_(value, escape, quote);
    } else if (value) {
        AddAttributeEx_(name, value, escape, quote);
    }
}

void XMLTag::SetAttributeEx(const String* prefix, const String* local, String* value, bool escape, bool quote)
{
    if (XMLAttribute* attribute = FindAttributeEx(prefix, local)) {
        if (!value)
            DeleteAttribute(attribute);
        else
            attribute->SetValue_(value, escape, quote);
    } else if (value) {
        AddAttributeEx(prefix, local, value, escape, quote);
    }
}

void XMLTag::DeleteAttribute(XMLAttribute* attribute)
{
    uint32_t count = GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Compared by identity, not by name: an attribute that is not in this tag is left alone.
        // The return is needed because the deref may have destroyed it.
        if (GetAttribute(i) == attribute) {
            RemoveFromList(m_ppAttributes, m_uiAttributeCount, i);
            attribute->deref();
            return;
        }
    }
}

void XMLTag::DeleteAttributeByName(const String* name)
{
    int32_t index = IndexOfAttribute(nullptr, name);
    if (index >= 0)
        DeleteAttribute(GetAttribute(static_cast<uint32_t>(index)));
}

void XMLTag::DeleteAttributeByName(const String* prefix, const String* local)
{
    if (XMLAttribute* attribute = FindAttributeEx(prefix, local))
        DeleteAttribute(attribute);
}

bool XMLTag::GetAttributeValue(const String* name, ObjectRef& box, bool decode) const
{
    XMLAttribute* attribute = FindAttribute(name);
    if (!attribute)
        return false;
    // box is written only when the attribute exists, so after a false answer it still holds what
    // the caller put there.
    box.SetRef(attribute->GetValue_(decode));
    return true;
}

bool XMLTag::GetAttributeValueEx(const String* prefix, const String* local, ObjectRef& box, bool decode) const
{
    XMLAttribute* attribute = FindAttributeEx(prefix, local);
    if (!attribute)
        return false;
    box.SetRef(attribute->GetValue_(decode));
    return true;
}

bool XMLTag::GetUnquotedAttributeValue(const String* name, ObjectRef& box) const
{
    XMLAttribute* attribute = FindAttribute(name);
    if (!attribute)
        return false;
    box.SetRef(attribute->GetUnquotedValue(true));
    return true;
}

bool XMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* local, ObjectRef& box) const
{
    XMLAttribute* attribute = FindAttributeEx(prefix, local);
    if (!attribute)
        return false;
    box.SetRef(attribute->GetUnquotedValue(true));
    return true;
}

RefPtr<String> XMLTag::GetUnquotedAttributeValue(const String* name) const
{
    XMLAttribute* attribute = FindAttribute(name);
    return attribute ? RefPtr<String>(attribute->GetUnquotedValue(true)) : nullptr;
}

RefPtr<String> XMLTag::GetUnquotedAttributeValueEx(const String* prefix, const String* local) const
{
    XMLAttribute* attribute = FindAttributeEx(prefix, local);
    return attribute ? RefPtr<String>(attribute->GetUnquotedValue(true)) : nullptr;
}

bool XMLTag::GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes, ObjectRef& box) const
{
    // Prefixes are tried in the array's order, and an empty entry stands for the plain name. For {
    // "r" } and the name "id" the order is r:id, then id as the last resort; with { "", "r" } it
    // is id, then r:id, and the plain name is not tried twice.
    bool triedPlain = false;
    if (prefixes) {
        for (const RefPtr<Object>& element : prefixes->Elements()) {
            String* prefix = DynamicCast<String>(element.get());
            if (!prefix || prefix->IsEmpty()) {
                triedPlain = true;
                if (GetUnquotedAttributeValue(name, box))
                    return true;
            } else if (GetUnquotedAttributeValueEx(prefix, name, box)) {
                return true;
            }
        }
    }
    return !triedPlain && GetUnquotedAttributeValue(name, box);
}

int32_t XMLTag::GetIntAttributeValue(const String* name) const
{
    XMLAttribute* attribute = FindAttribute(name);
    // A missing attribute reads as -1, and IncrAttribute depends on this value.
    return attribute ? attribute->GetIntValue() : -1;
}

int32_t XMLTag::GetIntAttributeValueEx(const String* prefix, const String* local) const
{
    XMLAttribute* attribute = FindAttributeEx(prefix, local);
    return attribute ? attribute->GetIntValue() : -1;
}

void XMLTag::SetIntAttribute(const String* name, int32_t value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room. It writes no ending zero, hence the length from result.ptr.
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    Ref<String> text = String::CreateFromLatin1(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    SetAttribute(name, text.get());
}

int32_t XMLTag::IncrAttribute(const String* name, int32_t delta)
{
    int32_t reading = GetIntAttributeValue(name);
    // A reading of -1 stands for no attribute, and the count then starts at delta. Otherwise the
    // sum is made in unsigned arithmetic, where overflow is defined: 2147483647 plus 1 wraps to
    // -2147483648.
    int32_t value
        = reading == -1 ? delta : static_cast<int32_t>(static_cast<uint32_t>(reading) + static_cast<uint32_t>(delta));
    SetIntAttribute(name, value);
    return value;
}

bool XMLTag::GetBoolAttributeValue(const String* name, bool defaultValue) const
{
    XMLAttribute* attribute = FindAttribute(name);
    if (!attribute)
        return defaultValue;
    // The words of xsd:boolean and ST_OnOff, besides the digits.
    if (attribute->MatchValue(KSTR("true")) || attribute->MatchValue(KSTR("on")))
        return true;
    if (attribute->MatchValue(KSTR("false")) || attribute->MatchValue(KSTR("off")))
        return false;
    // Among numbers only 0 and 1 decide. Another reading, such as 2, gives the default, just as a
    // missing attribute does.
    switch (attribute->GetIntValue()) {
    case 0:
        return false;
    case 1:
        return true;
    default:
        return defaultValue;
    }
}

// Names and whole tags --------------------------------------------------------

Ref<MutableString> XMLTag::CombineNames(const String* prefix, const String* local)
{
    Ref<MutableString> name = MutableString::Create();
    // "a" and "b" give "a:b", while a null or empty prefix gives "b" without a colon.
    if (prefix && !prefix->IsEmpty()) {
        name->Append(*prefix);
        name->AppendChar(u':');
    }
    if (local)
        name->Append(*local);
    return name;
}

RefPtr<String> XMLTag::GetTagAttributeNamespaceForURI(const String* uri) const
{
    std::u16string_view wanted = uri ? uri->View() : std::u16string_view();
    uint32_t count = GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLAttribute* attribute = GetAttribute(i);
        std::u16string_view name = attribute->NameView();
        // The name must go on after the six units of "xmlns:", so "xmlns:r" passes and gives "r",
        // while a plain "xmlns", which binds no prefix, is passed over.
        if (name.size() <= 6 || name.substr(0, 6) != u"xmlns:")
            continue;
        Ref<String> value = attribute->GetUnquotedValue(true);
        // Compared without regard to case. A null uri was made an empty text above and so matches
        // only an empty value.
        if (Unicode::EqualsIgnoringCase(value->View(), wanted))
            return String::Create(name.substr(6));
    }
    return nullptr;
}

Ref<XMLTag> XMLTag::CloneShallow() const
{
    // The name and text slices are not copied but point into the same buffer, so the clone is made
    // in the arena its source lives in.
    Ref<XMLTag> clone
        = CreateIn(GetArena(), m_szName_, m_uiNameOffset, m_uiNameLength, m_bExpandEmptyTag, m_bHeaderTag);
    if (m_psNameOverride)
        clone->m_psNameOverride = m_psNameOverride->Copy();
    clone->m_szCText_ = m_szCText_;
    clone->m_uiCTextOffset = m_uiCTextOffset;
    clone->m_uiCTextLength = m_uiCTextLength;
    clone->m_uiCTextLeadingSpace = m_uiCTextLeadingSpace;
    clone->m_bCTextCData = m_bCTextCData;
    // The runs keep their indices, though the clone has no sub-tags yet. They fit once Clone has
    // appended the copies in the same order, and appending shifts no run.
    if (m_pExtras)
        clone->m_pExtras = std::make_unique<Extras>(*m_pExtras);
    uint32_t count = GetAttributeCount();
    if (count) {
        std::u16string value;
        for (uint32_t i = 0; i < count; ++i) {
            XMLAttribute* attribute = GetAttribute(i);
            // Re-wrapped in double quotes: a double quote inside a value that
            // was read in single quotes must become a reference.
            std::u16string_view unquoted = XMLAttribute::Unquote(attribute->ValueView());
            value.clear();
            // Double quotes are the one thing replaced. An ampersand is copied as it stands, so
            // references already in the value are not escaped twice.
            for (char16_t c : unquoted) {
                if (c == u'"')
                    value.append(u"&quot;");
                else
                    value.push_back(c);
            }
            Ref<String> name = attribute->GetName_();
            Ref<String> text = String::Create(value);
            clone->AddAttribute_(name.get(), text.get());
        }
    }
    return clone;
}

Ref<XMLTag> XMLTag::Clone() const
{
    // Clones of the reader's tags share their arena's text; the arena's
    // count is taken once for the whole copy.
    XMLArena::BuildScope build(GetArena());
    Ref<XMLTag> root = CloneShallow();
    std::vector<std::pair<const XMLTag*, XMLTag*>> stack;
    stack.emplace_back(this, root.get());
    while (!stack.empty()) {
        // Taken by value, not by reference, since the entry is popped next and the emplace_back
        // below may move the others.
        auto [source, target] = stack.back();
        stack.pop_back();
        uint32_t count = source->GetSubTagCount();
        if (!count)
            continue;
        for (uint32_t i = 0; i < count; ++i) {
            const XMLTag* child = source->GetSubTag(i);
            // Siblings are appended in source order. The stack decides only which subtree is
            // filled next, so taking the last one first does not change the result.
            XMLTag* copy = target->InsertNewTag(child->CloneShallow(), UINT32_MAX);
            if (child->GetSubTagCount())
                stack.emplace_back(child, copy);
        }
    }
    return root;
}

bool XMLTag::Match(const XMLTag& tag) const
{
    // Pairs of tags at the same place in both trees are compared, and the first difference ends
    // the walk.
    std::vector<std::pair<const XMLTag*, const XMLTag*>> stack;
    stack.emplace_back(this, &tag);
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        if (!a->XMLItem::Match(*b))
            return false;
        uint32_t attributes = a->GetAttributeCount();
        if (attributes != b->GetAttributeCount())
            return false;
        for (uint32_t i = 0; i < attributes; ++i) {
            // Attributes are compared by position, so the same ones in another order do not match.
            if (!a->GetAttribute(i)->Match(*b->GetAttribute(i)))
                return false;
        }
        uint32_t subTags = a->GetSubTagCount();
        if (subTags != b->GetSubTagCount())
            return false;
        // Text counts only for tags without sub-tags; text beside sub-tags is not compared. It is
        // compared decoded, so a character and a reference to it are equal.
        if (!subTags) {
            if (!a->GetCText(true)->Equals(*b->GetCText(true)))
                return false;
            continue;
        }
        for (uint32_t i = 0; i < subTags; ++i)
            stack.emplace_back(a->GetSubTag(i), b->GetSubTag(i));
    }
    return true;
}

} // namespace kelmo
