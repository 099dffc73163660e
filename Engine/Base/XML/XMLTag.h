#pragma once

// An element of the XML tree: a name, attributes and sub-tags in document
// order (each owned by the tag, one counted reference each, in lists made on
// first use), and a text that is a slice of the document buffer, an
// edited plain-text string, or empty. A parsed text is the element's first
// text run and is written before its sub-tags; the runs after it in a
// mixed-content element (text between or after sub-tags) are kept as text
// runs, each standing before the sub-tag at its index, so every run is
// written back in its place. An element with one text and no sub-tags keeps
// no run list. An edited text replaces every run and is written only for a
// tag without sub-tags.
//
// Tags, their attributes and their found results are borrowed unless the
// operation says the caller owns them. No operation recurses over the tree:
// clone, match, search, write and destruction walk it with explicit stacks,
// so any depth the reader accepts can be handled.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLItem.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace kelmo {

// A text run of a mixed-content element after its first text: a slice of
// the document buffer that stands before the sub-tag at index (at or past
// the sub-tag count: after the last one). leadingSpace counts the white
// space the reader skipped before the slice, written back with it.
struct XMLTextRun {
    uint32_t index;
    uint32_t offset;
    uint32_t length;
    uint32_t leadingSpace;
    bool cdata;
};

class XMLTag final : public XMLItem {
public:
    static Ref<XMLTag> Create(const char16_t* buffer, uint32_t length, bool expandEmpty, bool header)
    {
        return Create(buffer, 0, length, expandEmpty, header);
    }
    static Ref<XMLTag> Create(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty, bool header);
    // A copy of the name (null gives an unnamed tag).
    static Ref<XMLTag> Create(const String* name, bool expandEmpty, bool header);
    ~XMLTag() override;

    // Text. HasCText, GetCText and GetMutableCText read the parsed text
    // only; GetCTextNow reads the edited text when there is one. A text read
    // from a CDATA section is literal and never decoded; an edited text is
    // plain text and never decoded either.
    bool HasCText() const noexcept { return m_uiCTextLength != 0; }
    Ref<String> GetCText(bool decode) const;
    Ref<String> GetCTextNow(bool decode) const;
    Ref<MutableString> GetMutableCText(bool decode) const;
    // GetCText with the white space that stands in the buffer directly
    // before the slice put back in front.
    Ref<String> GetCTextWithLeadingWhitespace(bool decode) const;
    void SetCText(const char16_t* buffer, uint32_t length) { SetCText(buffer, 0, length); }
    void SetCText(const char16_t* buffer, uint32_t offset, uint32_t length);
    // Clears the slice and the text runs; the edited text becomes the string
    // itself, shared (null clears it).
    void SetCText(String* text);

    // Text runs after the first text (see XMLTextRun), in document order.
    // Inserting or removing sub-tags moves the runs after them along.
    uint32_t GetTextRunCount() const noexcept
    {
        return m_pExtras ? static_cast<uint32_t>(m_pExtras->textRuns.size()) : 0;
    }
    const XMLTextRun& GetTextRun(uint32_t index) const noexcept { return m_pExtras->textRuns[index]; }
    // A run as written back: the slice with its skipped white space.
    std::u16string_view TextRunSourceView(const XMLTextRun& run) const noexcept
    {
        return std::u16string_view(m_szCText_ + run.offset - run.leadingSpace, run.length + run.leadingSpace);
    }
    std::u16string_view TextRunView(const XMLTextRun& run) const noexcept
    {
        return std::u16string_view(m_szCText_ + run.offset, run.length);
    }
    // The reader's form: a run of the same buffer as the text, standing after
    // the sub-tags there are now. A tag without text takes it as its text.
    void AddTextRun(const char16_t* buffer, uint32_t offset, uint32_t length, uint32_t leadingSpace, bool cdata);

    // Creating sub-tags: each new tag is owned by this tag and returned
    // borrowed. An index at or past the end appends.
    XMLTag* CreateSubTag(const String* name, bool expandEmpty);
    XMLTag* CreateSubTag(const char16_t* buffer, uint32_t length, bool expandEmpty)
    {
        return CreateSubTag(buffer, 0, length, expandEmpty);
    }
    XMLTag* CreateSubTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty);
    XMLTag* CreateSubTagEx(const String* name, bool expandEmpty, uint32_t index);
    XMLTag* CreateSubTagLiteral(const String* name, bool expandEmpty) { return CreateSubTag(name, expandEmpty); }
    XMLTag* CreateSubTagLiteral(const String* prefix, const String* local, bool expandEmpty);
    XMLTag* CreateSubTagLiteralEx(const String* name, bool expandEmpty, uint32_t index)
    {
        return CreateSubTagEx(name, expandEmpty, index);
    }
    XMLTag* CreateSubTagLiteralEx(const String* prefix, const String* local, bool expandEmpty, uint32_t index);
    // Inserts before the n-th sub-tag with that name; with fewer, right after
    // the last one; with none, at the end (append) or at the start.
    XMLTag* CreateOrderedSubTag(const String* name, uint32_t n, bool append);
    XMLTag* CreateSubTagWithAttribute(const String* name, const String* attributeName, String* value);
    XMLTag* CreateSubTagWithAttributeLiteral(const String* name, const String* attributeName, String* value);
    XMLTag* CreateSubTagWithAttributeLiteral(
        const String* prefix, const String* local, const String* attributeLocal, String* value);
    XMLTag* GetOrCreateSubTag(const String* name, bool expandEmpty);
    XMLTag* GetOrCreateSubTagEx(const String* name, bool expandEmpty, uint32_t index);
    XMLTag* GetOrCreateSubTagLiteral(const String* name, bool expandEmpty)
    {
        return GetOrCreateSubTag(name, expandEmpty);
    }
    XMLTag* GetOrCreateSubTagLiteral(const String* prefix, const String* local, bool expandEmpty);
    XMLTag* GetOrCreateSubTagLiteralEx(const String* name, bool expandEmpty, uint32_t index)
    {
        return GetOrCreateSubTagEx(name, expandEmpty, index);
    }
    XMLTag* GetOrCreateSubTagLiteralEx(const String* prefix, const String* local, bool expandEmpty, uint32_t index);

    // Adding and removing existing tags. takeOver true hands the caller's
    // reference to this tag; false appends a clone.
    void AddTag(Ref<XMLTag>&& tag, bool takeOver);
    void AddTag(XMLTag& tag, bool takeOver);
    void InsertTag(Ref<XMLTag>&& tag, uint32_t index, bool takeOver);
    void InsertTag(XMLTag& tag, uint32_t index, bool takeOver);
    void GiveTag(Ref<XMLTag>&& tag, uint32_t index);
    // Appends a clone of each tag of the array.
    void AddTags(const Array* tags);
    void DeleteAllSubTags();
    bool DeleteSubTag(XMLTag* tag);
    void DeleteSubTagAtIndex(uint32_t index);
    // The sub-tag at index replaced by tag in its place: the text runs
    // around it stay where they stand. Nothing past the last.
    void ReplaceSubTagAtIndex(uint32_t index, Ref<XMLTag>&& tag);
    // Removes a direct sub-tag and hands it to the caller; null when absent.
    RefPtr<XMLTag> RemoveSubTag(XMLTag* tag);
    // Deletes the first match and returns the index it had; -1 when none.
    int32_t DeleteSubTagByName(const String* name);
    int32_t DeleteSubTagByName(const String* prefix, const String* local);

    // Finding (linear scans of the direct sub-tags or attributes).
    uint32_t GetSubTagCount() const noexcept { return m_uiSubTagCount; }
    uint32_t GetAttributeCount() const noexcept { return m_uiAttributeCount; }
    XMLTag* GetSubTag(uint32_t index) const noexcept;
    XMLAttribute* GetAttribute(uint32_t index) const noexcept;
    XMLTag* FindSubTag(const String* name, uint32_t n) const;
    XMLTag* FindSubTagLiteral(const String* name, uint32_t n) const { return FindSubTag(name, n); }
    XMLTag* FindSubTagEx(const String* prefix, const String* local, uint32_t n) const;
    XMLTag* FindSubTagLiteralEx(const String* prefix, const String* local, uint32_t n) const
    {
        return FindSubTagEx(prefix, local, n);
    }
    int32_t GetSubTagIndex(const XMLTag* tag) const;
    // Searches the whole subtree depth-first; gives the index within the
    // parent and the parent in the box (borrowed: the box is given no
    // reference to release, so the caller must not outlive the tree with it).
    int32_t FindSubTagIndex(const XMLTag* tag, XMLTag*& parent) const;
    // Append matches to the array, each with an added reference.
    void FindSubTags(const String* name, MutableArray& result) const;
    void FindSubTagsWithFullName(
        const String* local, const String* prefix, const String* uri, MutableArray& result) const;
    void FindSubTagsEx(const String* name, const Array* prefixes, MutableArray& result) const;
    void GetAllSubTags(MutableArray& result) const;
    void GetAllAttributes(MutableArray& result) const;
    XMLAttribute* FindAttribute(const String* name) const;
    XMLAttribute* FindAttributeEx(const String* prefix, const String* local) const;
    XMLAttribute* FindAttribute_(const String* name, uint32_t& index) const;
    XMLAttribute* FindAttributeEx_(const String* prefix, const String* local, uint32_t& index) const;
    bool HasAttribute(const String* name) const { return FindAttribute(name); }

    // Attributes. AddAttribute quotes without escaping; AddAttributeEx
    // escapes and quotes as asked. Results are borrowed.
    XMLAttribute* AddAttribute(const String* name, String* value) { return AddAttributeEx_(name, value, false, true); }
    XMLAttribute* AddAttribute_(const String* name, String* value) { return AddAttributeEx_(name, value, false, true); }
    XMLAttribute* AddAttribute(const String* prefix, const String* local, String* value);
    // The reader's form: name and value slices of the buffer.
    XMLAttribute* AddAttribute_(
        const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset, uint32_t valueLength);
    XMLAttribute* AddAttributeEx(const String* name, String* value, bool escape, bool quote)
    {
        return AddAttributeEx_(name, value, escape, quote);
    }
    XMLAttribute* AddAttributeEx(const String* prefix, const String* local, String* value, bool escape, bool quote);
    XMLAttribute* AddAttributeEx_(const String* name, String* value, bool escape, bool quote);
    XMLAttribute* DoAddAttribute(Ref<XMLAttribute>&& attribute);
    // Inserts an attribute object before the one at index (appends at or
    // past the end), taking over the caller's reference.
    XMLAttribute* InsertAttribute(Ref<XMLAttribute>&& attribute, uint32_t index);
    void SetAttribute(const String* name, String* value) { SetAttributeEx(name, value, false, true); }
    void SetAttribute(const String* prefix, const String* local, String* value)
    {
        SetAttributeEx(prefix, local, value, false, true);
    }
    void SetAttributeEx(const String* name, String* value, bool escape, bool quote);
    void SetAttributeEx(const String* prefix, const String* local, String* value, bool escape, bool quote);
    void DeleteAttribute(XMLAttribute* attribute);
    void DeleteAttributeByName(const String* name);
    void DeleteAttributeByName(const String* prefix, const String* local);
    // False when absent; otherwise the box receives the parsed value, quotes
    // included (empty for an edited value).
    bool GetAttributeValue(const String* name, ObjectRef& box, bool decode) const;
    bool GetAttributeValueEx(const String* prefix, const String* local, ObjectRef& box, bool decode) const;
    // The unquoted, decoded value (box form: false when absent; string form:
    // null when absent).
    bool GetUnquotedAttributeValue(const String* name, ObjectRef& box) const;
    bool GetUnquotedAttributeValueEx(const String* prefix, const String* local, ObjectRef& box) const;
    RefPtr<String> GetUnquotedAttributeValue(const String* name) const;
    RefPtr<String> GetUnquotedAttributeValueEx(const String* prefix, const String* local) const;
    bool GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes, ObjectRef& box) const;
    // XMLAttribute::GetIntValue, or -1 when absent.
    int32_t GetIntAttributeValue(const String* name) const;
    int32_t GetIntAttributeValueEx(const String* prefix, const String* local) const;
    void SetIntAttribute(const String* name, int32_t value);
    int32_t IncrAttribute(const String* name, int32_t delta);
    // "1", "true" and "on" give true; "0", "false" and "off" false; anything
    // else (and an absent attribute) the default.
    bool GetBoolAttributeValue(const String* name, bool defaultValue) const;

    // Names and whole tags.
    static Ref<MutableString> CombineNames(const String* prefix, const String* local);
    RefPtr<String> GetTagAttributeNamespaceForURI(const String* uri) const;
    // A new tag owned by the caller with the same name, flags and text (each
    // in the form it has) and a clone of the whole subtree. Attributes are
    // re-added as edited values in double quotes.
    Ref<XMLTag> Clone() const;
    // Names, attributes (in order), sub-tags (in order) and, for tags
    // without sub-tags, the decoded parsed texts are equal.
    bool Match(const XMLTag& tag) const;
    using XMLItem::Match;

    bool WriteToStream(BaseBinaryOutputStream& stream, int32_t mode) override;

    bool GetExpandEmptyTag() const noexcept { return m_bExpandEmptyTag; }
    void SetExpandEmptyTag(bool expand) noexcept { m_bExpandEmptyTag = expand; }
    bool IsHeaderTag() const noexcept { return m_bHeaderTag; }

    // The text without copying: the parsed slice, and the edited text.
    std::u16string_view CTextView() const noexcept
    {
        return m_szCText_ ? std::u16string_view(m_szCText_ + m_uiCTextOffset, m_uiCTextLength) : std::u16string_view();
    }
    String* GetCTextOverride() const noexcept { return m_pExtras ? m_pExtras->textOverride.get() : nullptr; }
    // Whether the parsed text came from a CDATA section (written back in one).
    bool IsCTextCData() const noexcept { return m_bCTextCData; }
    // The reader's record of the text run: the white space it skipped before
    // the slice, written back with it, and whether the run was CDATA.
    void SetCTextRun(uint32_t leadingSpace, bool cdata) noexcept
    {
        m_uiCTextLeadingSpace = leadingSpace;
        m_bCTextCData = cdata;
    }
    // The parsed text as written back: the slice with its skipped white space.
    std::u16string_view CTextSourceView() const noexcept
    {
        return m_szCText_ ? std::u16string_view(
                   m_szCText_ + m_uiCTextOffset - m_uiCTextLeadingSpace, m_uiCTextLength + m_uiCTextLeadingSpace)
                          : std::u16string_view();
    }

    // Tags live in their document's arena or on the heap (see XMLItem);
    // destruction frees the memory where it came from.
    static void* operator new(size_t size, XMLArena* arena) { return AllocateItem(size, arena); }
    static void operator delete(void* block, XMLArena* arena) noexcept;
    static void operator delete(XMLTag* tag, std::destroying_delete_t) noexcept;

private:
    XMLTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty, bool header)
        : XMLItem(buffer, offset, length),
          m_bExpandEmptyTag(expandEmpty),
          m_bHeaderTag(header)
    {
    }
    XMLTag(const String* name, bool expandEmpty, bool header)
        : XMLItem(name),
          m_bExpandEmptyTag(expandEmpty),
          m_bHeaderTag(header)
    {
    }
    // A tag of a name slice made in the arena (null: on the heap).
    static Ref<XMLTag> CreateIn(
        XMLArena* arena, const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmpty, bool header);
    static Ref<XMLTag> CreateIn(XMLArena* arena, const String* name, bool expandEmpty, bool header);

    // What only edited and mixed-content tags have, kept apart so that the
    // tag of a plain element stays small.
    struct Extras {
        RefPtr<String> textOverride;
        // Made only for mixed content; slices of the text's buffer.
        std::vector<XMLTextRun> textRuns;
    };
    Extras& GetExtras();

    // Appends a text of this tag's buffer, decoded and normalised as asked.
    void AppendCText(std::u16string& out, std::u16string_view text, bool decode) const;
    // The lists of sub-tags and attributes: room for the next power of two
    // at or above count entries, in the tag's arena or on the heap; each
    // entry holds one counted reference, taken over from the caller.
    void InsertInList(XMLItem**& list, uint32_t& count, bool& exact, XMLItem* item, uint32_t index);
    // The reader's lists, gathered while the element was open, made exactly
    // as long as they are.
    void TakeParsedList(XMLItem**& list, uint32_t& count, bool& exact, std::vector<XMLItem*>& items);
    // AddTextRun for the reader, which still holds the sub-tags read so far
    // (subTags of them).
    void AddTextRunAt(
        const char16_t* buffer, uint32_t offset, uint32_t length, uint32_t leadingSpace, bool cdata, uint32_t subTags);
    void RemoveFromList(XMLItem** list, uint32_t& count, uint32_t index) noexcept;
    XMLTag* InsertNewTag(Ref<XMLTag>&& tag, uint32_t index);
    // Keeps the text runs in place around a sub-tag inserted (delta 1) or
    // removed (delta -1) at index.
    void ShiftTextRuns(uint32_t index, int32_t delta) noexcept;
    int32_t IndexOfFirstSubTag(const String* prefix, const String* local) const;
    int32_t IndexOfAttribute(const String* prefix, const String* local) const;
    // A tag whose copy fields (not its children) equal this one's, made in
    // this tag's arena when it has one (its slices point into that arena).
    Ref<XMLTag> CloneShallow() const;
    // Releases the attributes, the sub-tags (through a worklist, so a deep
    // tree does not recurse) and the lists.
    void ReleaseContent() noexcept;

    // The flags fill the padding after the base's: a tag is built per
    // element, so its size is the tree's size.
    bool m_bExpandEmptyTag = false;
    bool m_bHeaderTag = false;
    bool m_bCTextCData = false;
    uint32_t m_uiAttributeCount = 0;
    uint32_t m_uiSubTagCount = 0;
    XMLItem** m_ppAttributes = nullptr;
    XMLItem** m_ppSubTags = nullptr;
    const char16_t* m_szCText_ = nullptr;
    uint32_t m_uiCTextOffset = 0;
    uint32_t m_uiCTextLength = 0;
    uint32_t m_uiCTextLeadingSpace = 0;
    // A list made by the reader has room for its entries only; else its
    // room is ListCapacity of its count.
    bool m_bExactAttributes = false;
    bool m_bExactSubTags = false;
    std::unique_ptr<Extras> m_pExtras;

    friend class XMLDocument;
    friend class XMLDocumentParser;
};

} // namespace kelmo
