#pragma once

// A node of the word-processing tree: the document content root, sections,
// header/footer containers, paragraphs, tables, rows, cells, field contents
// and every paragraph object. It owns its children and gives every node an
// object number, a deleted flag, a three-state right-to-left setting and its
// place in two coordinate systems, each computed on demand and cached:
// - the glyph stream, the text as the editor and layout see it (a run counts
//   its UTF-16 units, every other paragraph object one, a paragraph one more
//   for its mark, a row one more for its end, a section one more for its
//   break unless it is the last);
// - the DOC character positions ("cp") of a DOC file behind the document,
//   which also count field codes, hidden text and deleted special
//   characters.
// An edit reports a change of content length (ContentLengthChanged). In a
// tree under a stream root, that costs the depth of the tree, not its width:
// - offsets: each node keeps how many of its first children hold offsets
//   that are still right (a valid prefix); the edit cuts the prefix of each
//   node on the path after the child it came up through, and a cached
//   offset counts only while every link above it lies in its parent's
//   prefix. Reading an offset extends the prefix from its last sure child;
// - lengths: each node keeps the sum its length was made from; above the
//   edited node's parent, a node's sum moves by the difference between its
//   child's length before and after, both measured, never by the delta an
//   edit reports. A child added keeps its parent's sum, which trusts
//   itself again only once a report names the child (ChildrenLengthChanged:
//   a paragraph break costs its two paragraphs, not the section's sum).
// A detached tree (a copy on its way somewhere) keeps the plain rule: a
// cached offset holds until it is cleared, and an edit clears what follows.
// Every walk here is iterative, so a tree nested thousands of levels deep
// (tables in tables) cannot exhaust the stack. Sums saturate at 0xFFFFFFFF
// instead of wrapping.

#include "Engine/DocumentBase/DocumentBase.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class DocumentContent;
class DocumentModifier;
class Paragraph1;
class Table1;
class DocumentObject1;
class ParagraphStyleBase;
class CopyParams;
class DocSerializeHelper;
class DocumentPosition;
class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Nodes handed from a content copy to its re-insertion, in order.
using NodeList = std::vector<RefPtr<BaseChildObject1>>;

// The concrete kinds, for quick type tests in lookups and for the dump.
enum class NodeKind : uint8_t {
    Base,
    DocumentContent,
    Section,
    HeaderFooter,
    Paragraph,
    Table,
    TableRow,
    TableCell,
    FieldContent,
    CommentText,
    TextRun,
    HiddenTextRun,
    Field,
    InlineItem,
    ObjectAnchor,
    FootEndNote,
    CommentReference,
    PageBreak,
    ColumnBreak,
    Line,
    DataAnchor,
    DeletedContent,
    ParagraphPlaceholder,
    TableRowPlaceholder,
    TablePlaceholder,
    SectionPlaceholder,
    TableCellPlaceholder,
    FieldContentPlaceholder,
    TextRunPlaceholder,
    FieldPlaceholder,
    NoteContent,
};

// The kind's class name ("Paragraph1", "TextRun"...).
const char* NodeKindName(NodeKind kind);

#ifdef KELMO_TREE_PROBE
// Counts of cache fills, for tests that check what an edit makes the tree
// recompute. Only the test build has it.
struct TreeRecomputeProbe {
    static inline uint64_t s_glyphLengths = 0;
    static inline uint64_t s_glyphOffsets = 0;
    static inline uint64_t s_docLengths = 0;
    static inline uint64_t s_docOffsets = 0;
    // Children visited while lengths are summed.
    static inline uint64_t s_lengthTerms = 0;
    static void Reset() { s_glyphLengths = s_glyphOffsets = s_docLengths = s_docOffsets = s_lengthTerms = 0; }
};
#endif

class BaseChildObject1 : public Object {
public:
    static constexpr uint32_t kAppend = 0x7FFFFFFF;
    static constexpr uint32_t kInnermostTable = 0x7FFFFFFF;

    // A detached plain node (used as a bare container by tests and readers).
    static Ref<BaseChildObject1> Create() { return adoptRef(new BaseChildObject1()); }
    // Detaches every child first (DeleteAllObjects), without recursion.
    ~BaseChildObject1() override;

    virtual NodeKind GetKind() const { return NodeKind::Base; }
    bool IsKind(NodeKind kind) const { return GetKind() == kind; }
    bool IsParagraph() const { return GetKind() == NodeKind::Paragraph; }
    bool IsTable() const { return GetKind() == NodeKind::Table; }
    // Paragraph, table or one of their placeholders.
    virtual bool IsDocumentObject() const { return false; }

    // ---- Structure ----
    BaseChildObject1* GetParent() const { return m_parent; }
    // Stores the parent and its number (0 for none); does not insert.
    virtual void SetParent(BaseChildObject1* parent);
    uint32_t GetParentObjectNumber() const { return m_ulParentObjectNumber; }

    // The number of child slots and the slot at an index (null for an empty
    // slot). Kinds whose children are not the array (fields) answer here.
    // Visits the subtree at root in document order, root first, with an
    // explicit stack so any depth is walked; the first node a visit answers
    // true for ends the walk and is returned (none when no visit does).
    template <typename Visit> static BaseChildObject1* FindInSubtree(BaseChildObject1& root, Visit visit)
    {
        std::vector<BaseChildObject1*> work { &root };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            if (visit(*node))
                return node;
            for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
                if (BaseChildObject1* child = node->GetChildSlot(i))
                    work.push_back(child);
            }
        }
        return nullptr;
    }
    virtual uint32_t GetChildSlotCount() const { return m_objects ? static_cast<uint32_t>(m_objects->size()) : 0; }
    virtual BaseChildObject1* GetChildSlot(uint32_t index) const { return (*m_objects)[index].get(); }

    virtual uint32_t GetObjectCount() { return GetChildSlotCount(); }
    // Null out of range or for an empty slot.
    virtual BaseChildObject1* GetObject(uint32_t index)
    {
        return index < GetObjectCount() ? GetChildSlot(index) : nullptr;
    }
    // Requires an index below the count.
    BaseChildObject1* GetObjectEx(uint32_t index) { return GetChildSlot(index); }
    BaseChildObject1* GetFirstObject() { return GetObjectCount() ? GetObjectEx(0) : nullptr; }
    BaseChildObject1* GetLastObject()
    {
        uint32_t count = GetObjectCount();
        return count ? GetObjectEx(count - 1) : nullptr;
    }
    // -1 when the node is not a child; identity comparison.
    int32_t GetObjectIndex(const BaseChildObject1* child) const;
    int32_t GetIndexInParent() const { return m_parent ? m_parent->GetObjectIndex(this) : -1; }
    bool IsLastObjectInParent() const;
    BaseChildObject1* GetNextPeerObject() const;

    // Inserts child (may be null: an empty slot) at index; kAppend, or any
    // index not below the count, appends. A known length sum is kept open
    // for the new child; callers follow with ChildrenLengthChanged,
    // ContentLengthChanged or ClearCache. A note, comment
    // reference or anchor entering the document's tree that its content
    // root does not list yet is registered there (new, moved or restored
    // alike), and only then.
    void AddObject_(RefPtr<BaseChildObject1> child, uint32_t index);
    // Both ignore an index not below the count. A child that left the
    // document's tree for good is unlisted from its content root.
    void DeleteObject(uint32_t index);
    RefPtr<BaseChildObject1> RemoveObject(uint32_t index);
    void MoveObject(BaseChildObject1* child, uint32_t index, BaseChildObject1* target, uint32_t targetIndex);
    bool DeleteObjectFromParent(bool notify);
    RefPtr<BaseChildObject1> RemoveObjectFromParent(bool notify);
    void DeleteAllObjects();

    // ---- Identity and state ----
    uint32_t GetObjectNumber() const { return m_ulObjectNumber; }
    uint32_t GetOriginalObjectNumber() const { return m_ulOriginalObjectNumber; }
    void SetOriginalObjectNumber(uint32_t number) { m_ulOriginalObjectNumber = number; }
    BaseChildObject1* GetReplacedBy() const { return m_pReplacedBy; }
    void SetReplacedBy(BaseChildObject1* node) { m_pReplacedBy = node; }
    bool GetDeleted() const { return m_bDeleted; }
    bool IsDeleted() const { return m_bDeleted; }
    // Reports the glyph change when the length was cached.
    void SetDeleted(bool value);
    bool IsPlaceholder() const { return m_bPlaceholder; }
    void SetIsPlaceholder(bool value) { m_bPlaceholder = value; }
    Object* GetSaveLoadCookie() const { return m_pSaveLoadCookie.get(); }
    void SetSaveLoadCookie(RefPtr<Object> cookie) { m_pSaveLoadCookie = std::move(cookie); }
    Object* GetUICookie() const { return m_pUICookie.get(); }
    void SetUICookie(Object* cookie)
    {
        if (cookie != m_pUICookie.get())
            m_pUICookie = cookie;
    }
    // The node's element in the backing, or none.
    virtual RefPtr<Object> GetLowLevelCookie() const { return nullptr; }

    // The document through the content root; none for a detached tree.
    virtual DocumentBase* GetDocument() const;
    DocumentBase* GetRootDocument() const;
    // The content root of the node's document, or none.
    DocumentContent* GetDocumentContent() const;
    // The document's flag; without a document true, and setting changes
    // nothing and answers true.
    bool InternalCallsAllowed() const;
    bool SetInternalCallsAllowed(bool allowed);
    // Marks the node, and its document, changed (dirty true) or clean.
    // clearLastChange is for the document's clean form.
    void SetDirty(bool dirty, bool clearLastChange);
    // Whether the node was marked changed (drawing edits mark their item).
    bool GetDirty() const { return m_bDirty; }

    // ---- Right to left ----
    bool GetRTL() const;
    int32_t GetRTLB3() const { return m_b3RTL; }
    // The public edit: registers one undo step unless the node's own
    // setting already equals the value.
    void SetRTL(bool value);
    void DoSetRTL(bool value);
    void HighLevelSetRTL(bool value);
    void LowLevelSetRTL(bool value);
    void SetRTL_(bool value) { m_b3RTL = value ? 1 : 0; }
    void SetRTLB3_(int32_t value) { m_b3RTL = value; }

    // ---- Offsets and lengths ----
    uint32_t GetGlyphOffset();
    uint32_t GetGlyphLength();
    bool GetGlyphOffsetLoaded() const { return m_bGlyphOffsetLoaded; }
    bool GetGlyphLengthLoaded() const { return m_bGlyphLengthLoaded; }
    bool GetDOCOffsetLoaded() const { return m_bDOCOffsetLoaded; }
    // A node whose offset moves takes its children's offsets with it.
    void SetGlyphOffset(uint32_t value, bool loaded)
    {
        if (value != m_ulGlyphOffset && m_ulValidGlyphChildren) {
            m_ulValidGlyphChildren = 0;
            NoteValidityLost();
        }
        m_ulGlyphOffset = value;
        m_bGlyphOffsetLoaded = loaded;
        m_ullGlyphVerified = 0;
    }
    void SetGlyphLength(uint32_t value, bool loaded)
    {
        m_ulGlyphLength = value;
        m_bGlyphLengthLoaded = loaded;
        m_bGlyphChildSumLoaded = false;
    }
    void SetDocLength(uint32_t value, bool loaded)
    {
        m_cpDOCLength = value;
        m_bDOCLengthLoaded = loaded;
        m_bDOCChildSumLoaded = false;
    }
    void SetDocOffset(uint32_t value, bool loaded)
    {
        if (value != m_cpDOCOffset && m_ulValidDOCChildren) {
            m_ulValidDOCChildren = 0;
            NoteValidityLost();
        }
        m_cpDOCOffset = value;
        m_bDOCOffsetLoaded = loaded;
        m_ullDOCVerified = 0;
    }
    uint32_t GetGlyphOffsetAfterObject();
    uint32_t GetGlyphOffsetAfterContent();
    // Whether the node's last glyph is its own mark.
    virtual bool HasEndMarker() { return false; }
    uint32_t GetDOCOffset();
    uint32_t GetDOCLength();
    uint32_t GetDOCAfter();
    // The cp of the glyph at relative: after any characters without
    // glyphs (field codes, deleted text) that lie before it.
    virtual uint32_t GlyphOffsetToDOCOffsetRelative(uint32_t relative);
    // The cp just after the glyph before relative: where text typed there
    // goes, before the characters without glyphs that follow that glyph
    // (the model puts typed text in the run before them).
    uint32_t GlyphBoundaryToDOCOffsetRelative(uint32_t relative);
    uint32_t DOCOffsetToGlyphOffsetRelative(uint32_t relative) { return relative; }
    virtual uint32_t DoConvertDOCOffsetToGlyphOffset(uint32_t relative);
    // Whether the node lies in the glyph range [start, end).
    bool InRange(uint32_t start, uint32_t end);

    // Clears the whole tree of the node's document (nothing without one).
    void ClearCache();
    void DoClearCache();
    virtual void ContentLengthChanged(uint32_t offset, int64_t delta, bool removal, bool forceAtOffset);
    // The report of an edit that changed, reshaped or added just the listed
    // children of this node (a paragraph split or made beside another):
    // where the node's sums are known they move by those children alone,
    // so a section of thousands of paragraphs is not summed again. Falls
    // back to ContentLengthChanged on this node otherwise.
    void ChildrenLengthChanged(
        std::initializer_list<BaseChildObject1*> changed, uint32_t offset, bool removal, bool forceAtOffset);
    void ContentLengthChangedAtRelativeOffset(uint32_t relative, int64_t delta, bool removal);
    // Clears the offsets of the node and its subtree.
    void ResetOffset();

    // ---- Lookups and navigation ----
    uint32_t GetTableLevel() const;
    Table1* GetParentTable() const;
    bool IsTopLevelParent() const;
    BaseChildObject1* GetTopLevelParent_();
    BaseChildObject1* GetTopLevelContainer();
    BaseChildObject1* GetTopLevelParentEx_(uint32_t flags);
    // Mode 1: the child whose range holds offset; mode 0 also a child that
    // starts there. With after, the child at the offset that follows it.
    virtual BaseChildObject1* GetBaseChildObjectAtOffsetEx(uint32_t offset, BaseChildObject1* after, int mode);
    BaseChildObject1* GetBaseChildObjectAtOffset_(uint32_t offset);
    BaseChildObject1* GetObjectAtOffsetAfter(uint32_t offset, uint32_t index, BaseChildObject1* after);
    Paragraph1* GetParagraphAtOffset(uint32_t offset) { return GetParagraphAtOffsetEx(offset, false, 1); }
    Paragraph1* GetParagraphAtOffsetEx(uint32_t offset, bool inner, int mode);
    // The innermost paragraph at the offset that is bound to a DOCX
    // element: a field's result paragraphs have none, their glyphs count in
    // the paragraph that holds the field.
    Paragraph1* GetDOCXParagraphAtOffset(uint32_t offset, int mode);
    Table1* GetTableAtOffset(uint32_t offset, uint32_t level);
    // Depth first, this node first: the node bound to the DOCX element.
    BaseChildObject1* FindObjectByDOCXDocumentObject(const Object* element);
    BaseChildObject1* FindObjectWithOriginalObjectNumber(uint32_t number);
    Paragraph1* GetNextParagraph(BaseChildObject1* after);
    Paragraph1* GetPrevParagraph(BaseChildObject1* before);
    Paragraph1* GetNextParagraphNoRecurse(BaseChildObject1* after);
    Paragraph1* GetPrevParagraphNoRecurse(BaseChildObject1* before);
    BaseChildObject1* GetNextDocumentObject(BaseChildObject1* after);
    BaseChildObject1* GetPrevDocumentObject(BaseChildObject1* before);

    // ---- Formatting ----
    // The node's own paragraph style, borrowed; none for kinds without one.
    virtual ParagraphStyleBase* GetParagraphStyle() const { return nullptr; }
    // Whether a table-of-contents field holds the node.
    bool IsInTableOfContents() const;
    // Whether the node itself is a table-of-contents field.
    virtual bool IsTableOfContentsField() const { return false; }

    // ---- Text ----
    // The UTF-16 unit at the offset: text, 13 for a paragraph or section
    // mark, 7 for a row end, 0 for another object or no child.
    char16_t GetCharacterAtOffset(uint32_t offset);
    // The subtree's shown text (runs, field results, marks as 13 and 7).
    Ref<String> GetText();
    // Characters at glyph offsets [start, end).
    Ref<String> GetTextInRange(uint32_t start, uint32_t end);

    // ---- Object numbers ----
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* newParent, bool updateParents);
    void DoUpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* newParent, bool updateParents);
    void UpdateObjectFromObject(BaseChildObject1* source);

    // ---- Placeholders ----
    // A placeholder of the node's kind holding its identity and current
    // lengths (and placeholders of every child when asked); none for kinds
    // that have no placeholder.
    RefPtr<BaseChildObject1> newPlaceholder(bool withChildren);
    void SetupPlaceholder(BaseChildObject1& placeholder);

    // ---- Node copy, content insertion and the node form ----
    // (BaseChildObject1Copy.cpp.)
    // A new empty node of the same kind, owned by the caller; none for a
    // kind that cannot be made alone.
    virtual RefPtr<BaseChildObject1> CreateObject();
    // Copies this node's fields (and with the parameters' flag its
    // children, cloned) into destination; params may be null (defaults).
    virtual void Copy_(BaseChildObject1& destination, const CopyParams* params);
    // CreateObject, then Copy_; none when the kind cannot be made.
    RefPtr<BaseChildObject1> Clone(const CopyParams* params);
    // Appends to list copies of the children that [start, end) touches:
    // whole copies of covered children, placeholders of partly covered
    // containers holding copies of what is covered inside them.
    void Copy(const DocumentPosition& start, const DocumentPosition& end, NodeList& list, const CopyParams* params);
    void DoCopyContent(const DocumentPosition& start, const DocumentPosition& end, BaseChildObject1* parent,
        NodeList& list, const CopyParams* params);
    // Puts a list made by Copy back at the position (placeholders find
    // the nodes they stand for, whole nodes are cloned in, paragraphs are
    // split where a paragraph placeholder ends) and mirrors what it adds
    // into the backing; answers the glyph offset after the content.
    uint32_t InsertContent(const DocumentPosition& position, const NodeList& list);
    uint32_t DoInsertContent(const DocumentPosition& position, const NodeList& list);
    // Mirrors this newly inserted node into the backing; cookie is the
    // backing object made for it, if any (released here).
    virtual void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie);

    // ---- Style records (BaseChildObject1Copy.cpp) ----
    // What a formatting edit keeps for its undo. CopyCharacterStyles
    // appends, for each run that [start, end) touches, a run placeholder
    // holding a clone of the run's own character style and its glyph
    // length; CopyParagraphStyles does the same for paragraphs (an empty
    // range takes the paragraph that starts there). The Set forms put the
    // records back in order from index on, each record serving as many
    // glyphs as it recorded (consumed counts them), so a run or paragraph
    // split after the record was taken gets it on every piece. Here: pass
    // to the children in range.
    virtual void CopyCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, NodeList& records);
    virtual void SetCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, const NodeList& records,
        uint32_t& index, uint32_t& consumed);
    virtual void CopyParagraphStyles(const DocumentPosition& start, const DocumentPosition& end, NodeList& records);
    virtual void SetParagraphStyles(const DocumentPosition& start, const DocumentPosition& end, const NodeList& records,
        uint32_t& index, uint32_t& consumed);

    // The node form: a 32-bit little-endian child count, each child's kind
    // byte and form, then the class's payload. Read appends the children
    // it reads; it checks every count, length and kind against the bytes
    // left and the nesting against a cap, and answers false on anything
    // malformed (the node is then to be dropped). Write answers false when
    // the stream fails or the tree nests beyond the cap.
    virtual uint32_t GetLength(DocSerializeHelper& context);
    virtual bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context);
    virtual bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context);

protected:
    BaseChildObject1();

    // Where the glyph and DOC offsets start: a stream root (content,
    // header/footer) starts its own; a child starts after its earlier
    // siblings unless its kind says otherwise.
    virtual bool IsOffsetRoot() const { return false; }
    virtual uint32_t GetRootDOCOffset() { return m_cpDOCOffset; }
    // The offset of this child from its parent's start, for kinds that do
    // not follow their earlier siblings (field contents); false otherwise.
    virtual bool GetOffsetInParent(bool doc, uint32_t* offset)
    {
        (void)doc;
        (void)offset;
        return false;
    }
    // The length of a kind that does not sum its children (leaves); false
    // for one that does.
    virtual bool GetOwnLength(bool doc, uint32_t* length)
    {
        (void)doc;
        (void)length;
        return false;
    }
    // Whether the child slot counts toward this node's glyph length.
    virtual bool CountsChildGlyphs(uint32_t index) const
    {
        (void)index;
        return true;
    }
    // The length from the children's sum (marks, minimums).
    virtual uint64_t LengthFromChildren(bool doc, uint64_t sum)
    {
        (void)doc;
        return sum;
    }
    // The unit a kind answers itself at an offset inside it (its mark, its
    // text); false to ask the child there.
    virtual bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
    {
        (void)offset;
        (void)unit;
        return false;
    }
    // Appends the kind's own text (runs); false to walk its children.
    virtual bool AppendOwnText(std::u16string& text)
    {
        (void)text;
        return false;
    }
    // The mark a kind's text ends with (13 for a paragraph or section
    // mark, 7 for a row end), or 0.
    virtual char16_t GetClosingMark() { return 0; }
    // A field's result content, with the cp before it in the field (begin
    // mark, instructions, separator); none for other kinds.
    virtual BaseChildObject1* GetResultContent(uint32_t* docPrefix)
    {
        (void)docPrefix;
        return nullptr;
    }
    // Glyphs of the node's own before its children's (a check box's), which
    // stand on its first cp.
    virtual uint32_t GetLeadingOwnGlyphs() const { return 0; }
    // The DOCX element the node is bound to, or none.
    virtual const Object* GetBoundDOCXElement() const { return nullptr; }
    // Makes an empty placeholder of the kind, or none.
    virtual RefPtr<BaseChildObject1> newPlaceholderImpl() { return nullptr; }
    // The node's own mirror step, with the document's backings.
    virtual void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx);

    // For kinds made deleted (no change is reported: nothing is cached yet).
    void InitDeleted_() { m_bDeleted = true; }
    // The document's backings for the low-level steps: the DOC record
    // model, else the DOCX modifier when it has a package; none otherwise.
    DocumentDOCBacking* GetDOCBacking() const;
    DocumentModifier* GetDOCXModifier() const;

    static uint32_t Saturate(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value); }

private:
    friend class DocumentContent;

    uint32_t ComputeLength(bool doc);
    uint32_t ComputeOffset(bool doc);
    uint32_t GlyphOffsetToDOCOffset(uint32_t relative, bool boundary);
    // The child's slot length, 1 for an empty slot.
    static uint32_t SlotLength(BaseChildObject1* child, bool doc);
    // The glyph (or DOC) offset from which this child of its parent starts,
    // caching it on each earlier sibling on the way (detached trees).
    uint32_t OffsetAfterSiblings(bool doc, uint32_t parentOffset);
    // Whether the node hangs under a stream root through children its
    // parents list (the prefix rules apply), and whether its cached offset
    // is right there.
    bool IsRooted() const;
    bool RootedOffsetValid(bool doc) const;
    enum class OffsetChain { kRootedValid, kDetached, kRootedStale };
    OffsetChain CheckOffsetChain(bool doc) const;
    // Verification stamps: a node stamped with the current epoch is rooted
    // and its cached offset of that kind is right, so walks up the parent
    // chain may stop there. Any shrinking of a valid prefix anywhere starts
    // a new epoch, which voids every stamp at once.
    static uint64_t OffsetEpoch() { return s_offsetEpoch.load(std::memory_order_relaxed); }
    static void NoteValidityLost() { s_offsetEpoch.fetch_add(1, std::memory_order_relaxed); }
    bool StampedNow(bool doc, uint64_t epoch) const { return (doc ? m_ullDOCVerified : m_ullGlyphVerified) == epoch; }
    void Stamp(bool doc, uint64_t epoch) { (doc ? m_ullDOCVerified : m_ullGlyphVerified) = epoch; }
    // Rooted trees: settles the offsets of this node's children up to and
    // including the one at index from this node's right offset, extending
    // its valid prefix; answers that child's offset.
    uint32_t SettleChildOffset(bool doc, uint32_t index, uint32_t ownOffset);
    uint32_t& ValidChildren(bool doc) { return doc ? m_ulValidDOCChildren : m_ulValidGlyphChildren; }
    void CutValidChildren(uint32_t count)
    {
        if (m_ulValidGlyphChildren > count || m_ulValidDOCChildren > count)
            NoteValidityLost();
        m_ulValidGlyphChildren = std::min(m_ulValidGlyphChildren, count);
        m_ulValidDOCChildren = std::min(m_ulValidDOCChildren, count);
    }
    // What a child adds to this node's length sum, by the rules the sum in
    // ComputeLength follows (an empty slot adds 1).
    uint32_t ChildContribution(BaseChildObject1* child, uint32_t index, bool doc);
    // Clears the cached offsets in the node's subtree that the prefix rules
    // no longer vouch for, before the subtree leaves its rooted tree.
    void DropStaleOffsets();
    void ContentLengthChangedDetached(uint32_t offset, bool removal, bool forceAtOffset);
    // The rooted walk up from this node: levels below 2 are measured again
    // from their children, higher ones move by the path child's difference.
    void LengthChangeWalk(BaseChildObject1* from, uint32_t level, uint32_t offset, bool removal, bool forceAtOffset);
    // Moves the known sum of one kind by the listed children's difference,
    // counting those that entered since it was made; false (nothing
    // trusted) when the sum is not known or a child entered unlisted.
    bool RecountChildren(std::initializer_list<BaseChildObject1*> changed, bool doc);
    void SetCounted(bool doc, uint32_t value)
    {
        if (doc) {
            m_ulDOCCounted = value;
            m_bDOCCounted = true;
        } else {
            m_ulGlyphCounted = value;
            m_bGlyphCounted = true;
        }
    }
    void ClearCaches(bool lengths, bool offsets);
    void Registered(bool entering);

    uint32_t m_ulObjectNumber;
    bool m_bDeleted = false;
    bool m_bDirty = false;
    bool m_bPlaceholder = false;
    bool m_bGlyphOffsetLoaded = false;
    bool m_bGlyphLengthLoaded = false;
    bool m_bDOCOffsetLoaded = false;
    bool m_bDOCLengthLoaded = false;
    int32_t m_b3RTL = -1;
    BaseChildObject1* m_pReplacedBy = nullptr;
    uint32_t m_ulParentObjectNumber = 0;
    BaseChildObject1* m_parent = nullptr;
    std::unique_ptr<std::vector<RefPtr<BaseChildObject1>>> m_objects;
    RefPtr<Object> m_pSaveLoadCookie;
    RefPtr<Object> m_pUICookie;
    uint32_t m_ulGlyphOffset = 0;
    uint32_t m_ulGlyphLength = 0;
    uint32_t m_ulOriginalObjectNumber = 0;
    uint32_t m_cpDOCOffset = 0;
    uint32_t m_cpDOCLength = 0;
    // The rooted-tree bookkeeping (see the top of this file).
    mutable uint32_t m_ulIndexHint = 0;
    // How many child slots are empty, so lookups need not scan for them.
    uint32_t m_ulEmptySlots = 0;
    // What the parent's sums last counted for this node: an edit below
    // moves the parent's sum by the difference to what it counts now.
    bool m_bGlyphCounted = false;
    bool m_bDOCCounted = false;
    uint32_t m_ulGlyphCounted = 0;
    uint32_t m_ulDOCCounted = 0;
    uint32_t m_ulValidGlyphChildren = 0;
    uint32_t m_ulValidDOCChildren = 0;
    bool m_bGlyphChildSumLoaded = false;
    bool m_bDOCChildSumLoaded = false;
    // Children added since the sum was made, which it does not count yet.
    uint32_t m_ulGlyphEntered = 0;
    uint32_t m_ulDOCEntered = 0;
    uint64_t m_ullGlyphChildSum = 0;
    uint64_t m_ullDOCChildSum = 0;
    // The epochs at which the offsets were last found right (0: never).
    mutable uint64_t m_ullGlyphVerified = 0;
    mutable uint64_t m_ullDOCVerified = 0;
    static std::atomic<uint64_t> s_offsetEpoch;
};

} // namespace kelmo
