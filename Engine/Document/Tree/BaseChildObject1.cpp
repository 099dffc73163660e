/*
 * Keeps a tree of reference-counted nodes in which each node covers a run of glyphs and a run of
 * DOC character positions, and answers length, offset, lookup and text questions about it. Lengths
 * are summed upwards from the children and cached, while offsets are settled downwards from a
 * root. Each parent keeps a count of leading children whose cached offsets still hold, and an
 * epoch stamp lets an offset checked earlier be reused without climbing again. Adding or removing
 * a child changes the slots and cuts those counts, but a cached length is corrected only by a
 * length report, so structural edits need one. Most walks use an explicit stack or worklist, so
 * their depth does not depend on the call stack.
 */
#include "Engine/Document/Tree/BaseChildObject1.h"

#include "Engine/Document/Undo/DocSetRTLUndoAction.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include <algorithm>

namespace kelmo {

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
// The text is not always the enumerator's own name, so don't derive one from the other.
const char* NodeKindName(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Base:
        return "BaseChildObject1";
    case NodeKind::DocumentContent:
        return "DocumentContent";
    case NodeKind::Section:
        return "Section1";
    case NodeKind::HeaderFooter:
        return "HeaderFooter1";
    case NodeKind::Paragraph:
        return "Paragraph1";
    case NodeKind::Table:
        return "Table1";
    case NodeKind::TableRow:
        return "TableRow1";
    case NodeKind::TableCell:
        return "TableCell1";
    case NodeKind::FieldContent:
        return "FieldContent";
    case NodeKind::CommentText:
        return "CommentText";
    case NodeKind::TextRun:
        return "TextRun";
    case NodeKind::HiddenTextRun:
        return "HiddenTextRun";
    case NodeKind::Field:
        return "Quv_Field";
    case NodeKind::InlineItem:
        return "InlineItem";
    case NodeKind::ObjectAnchor:
        return "ObjectAnchor";
    case NodeKind::FootEndNote:
        return "FootEndNote";
    case NodeKind::CommentReference:
        return "CommentReference";
    case NodeKind::PageBreak:
        return "PageBreak";
    case NodeKind::ColumnBreak:
        return "ColumnBreak";
    case NodeKind::Line:
        return "Line1";
    case NodeKind::DataAnchor:
        return "DataAnchor";
    case NodeKind::DeletedContent:
        return "DeletedContent";
    case NodeKind::ParagraphPlaceholder:
        return "Paragraph1Placeholder";
    case NodeKind::TableRowPlaceholder:
        return "TableRow1Placeholder";
    case NodeKind::TablePlaceholder:
        return "Table1Placeholder";
    case NodeKind::SectionPlaceholder:
        return "Section1Placeholder";
    case NodeKind::TableCellPlaceholder:
        return "TableCell1Placeholder";
    case NodeKind::FieldContentPlaceholder:
        return "FieldContent1Placeholder";
    case NodeKind::TextRunPlaceholder:
        return "TextRunPlaceholder";
    case NodeKind::FieldPlaceholder:
        return "FieldPlaceholder";
    case NodeKind::NoteContent:
        return "NoteContent";
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new kind.
    // A value outside the enumerators ends here and gets the base name.
    return "BaseChildObject1";
}

// The number is drawn once per object, and children record it in m_ulParentObjectNumber through
// SetParent. A node without a parent records 0 there.
BaseChildObject1::BaseChildObject1() : m_ulObjectNumber(OfficeDocumentHelper::GetNextObjectNumber()) { }

BaseChildObject1::~BaseChildObject1()
{
    // Children that outlive this node, because someone else holds a reference, would otherwise
    // keep a parent pointer to freed memory.
    DeleteAllObjects();
}

// ---- Structure ----

void BaseChildObject1::SetParent(BaseChildObject1* parent)
{
    // Sets only the upward link and the recorded number. The slot list of either parent is
    // untouched, so a node can name a parent that does not list it; GetObjectIndex then answers
    // -1, and the offset code treats that link as broken.
    m_parent = parent;
    m_ulParentObjectNumber = parent ? parent->m_ulObjectNumber : 0;
}

// Finds a child's slot without a full scan in the usual case. A null child asks for the first
// empty slot instead. The answer is -1 when nothing matches.
int32_t BaseChildObject1::GetObjectIndex(const BaseChildObject1* child) const
{
    uint32_t count = GetChildSlotCount();
    if (!child) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!GetChildSlot(i))
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // The child remembers where it was last seen; an insertion or removal
    // before it moves it by a little, so look outward from there.
    uint32_t hint = child->m_ulIndexHint;
    if (hint < count && GetChildSlot(hint) == child)
        return static_cast<int32_t>(hint);
    // Probes alternate below and above the hint. With hint 5 and 8 slots the order is 4, 6, 3, 7,
    // 2, 1, 0. The hint may lie past the end after removals, so the lower probe is checked against
    // count too, and the 64-bit sum keeps a large hint from wrapping.
    for (uint32_t d = 1; d <= hint || static_cast<uint64_t>(hint) + d < count; ++d) {
        bool below = d <= hint && hint - d < count;
        bool above = static_cast<uint64_t>(hint) + d < count;
        if (below && GetChildSlot(hint - d) == child) {
            child->m_ulIndexHint = hint - d;
            return static_cast<int32_t>(hint - d);
        }
        if (above && GetChildSlot(hint + d) == child) {
            child->m_ulIndexHint = hint + d;
            return static_cast<int32_t>(hint + d);
        }
    }
    return -1;
}

bool BaseChildObject1::IsLastObjectInParent() const
{
    // Compares against the very last slot, so a node followed by an empty slot is not the last
    // object.
    if (!m_parent)
        return false;
    uint32_t count = m_parent->GetChildSlotCount();
    return count && m_parent->GetChildSlot(count - 1) == this;
}

BaseChildObject1* BaseChildObject1::GetNextPeerObject() const
{
    int32_t index = GetIndexInParent();
    // The negative test comes first, so m_parent is not touched when there is no index. A null
    // answer can also mean that the next slot exists but is empty.
    if (index < 0 || static_cast<uint32_t>(index) + 1 >= m_parent->GetChildSlotCount())
        return nullptr;
    return m_parent->GetChildSlot(static_cast<uint32_t>(index) + 1);
}

// Takes over the reference and makes this node the parent. An index at or past the end appends.
// Cached lengths of this node and its ancestors stay as they were, so the caller has to report the
// change, best through ChildrenLengthChanged with the new child named.
void BaseChildObject1::AddObject_(RefPtr<BaseChildObject1> child, uint32_t index)
{
    if (!m_objects)
        m_objects = std::make_unique<std::vector<RefPtr<BaseChildObject1>>>();
    // The raw pointer is taken here because the reference itself is moved into the vector further
    // down.
    BaseChildObject1* entering = child.get();
    if (entering) {
        entering->SetParent(this);
        // Both marks are cleared because this parent's sums hold nothing for the child yet.
        // RecountChildren reads a cleared mark as "entered, not counted", and a mark left from a
        // former parent would make it subtract a length that was never added.
        entering->m_bGlyphCounted = entering->m_bDOCCounted = false;
        // Offsets from a former place are wrong here; a placeholder keeps
        // the values it records.
        if (!entering->m_bPlaceholder)
            entering->ResetOffset();
    }
    if (index >= m_objects->size()) {
        index = static_cast<uint32_t>(m_objects->size());
        m_objects->push_back(std::move(child));
    } else {
        m_objects->insert(m_objects->begin() + index, std::move(child));
    }
    // Children from here on moved up one slot. A known sum stays, short
    // of the entering child (not counted yet): only a report naming it
    // (ChildrenLengthChanged) makes the sum whole again.
    CutValidChildren(index);
    // An entering child is counted as pending only where a sum is known. With a sum of 10 and a
    // new child of length 4, the sum stays 10 with one pending; a report naming the child brings
    // pending to 0 and the sum to 14. An empty slot cannot be named in a report, so it drops both
    // sums.
    if (entering) {
        m_ulGlyphEntered += m_bGlyphChildSumLoaded ? 1 : 0;
        m_ulDOCEntered += m_bDOCChildSumLoaded ? 1 : 0;
    } else {
        m_bGlyphChildSumLoaded = m_bDOCChildSumLoaded = false;
    }
    if (entering)
        entering->m_ulIndexHint = index;
    else
        ++m_ulEmptySlots;
    // Registration comes after the child is linked and listed. It happens only when the topmost
    // node is a DocumentContent, so a subtree built apart is not registered node by node as it
    // grows.
    if (entering) {
        if (DocumentContent* content = GetDocumentContent())
            content->RegisterEntering(*entering);
    }
}

// Hands the slot's reference to the caller, or null for a bad index or an empty slot. The cached
// length is left alone and only the sums behind it are dropped, so a later recount cannot adjust
// and has to measure again.
RefPtr<BaseChildObject1> BaseChildObject1::RemoveObject(uint32_t index)
{
    if (!m_objects || index >= m_objects->size())
        return nullptr;
    DocumentContent* content = GetDocumentContent();
    // Leaving the rooted tree, the subtree keeps only the offsets that are
    // still right: a detached tree trusts whatever it has cached.
    if (BaseChildObject1* leaving = (*m_objects)[index].get(); leaving && IsRooted())
        leaving->DropStaleOffsets();
    RefPtr<BaseChildObject1> child = std::move((*m_objects)[index]);
    m_objects->erase(m_objects->begin() + index);
    CutValidChildren(index);
    m_bGlyphChildSumLoaded = m_bDOCChildSumLoaded = false;
    if (!child && m_ulEmptySlots)
        --m_ulEmptySlots;
    // A node inserted elsewhere before it is removed here (a move) keeps
    // its new parent and stays listed; so does one moved within this node.
    if (child && child->m_parent == this && GetObjectIndex(child.get()) < 0) {
        child->SetParent(nullptr);
        if (content)
            content->UnregisterLeaving(*child);
    }
    return child;
}

void BaseChildObject1::DeleteObject(uint32_t index)
{
    // The returned reference is dropped here, which frees the child unless someone else holds it.
    RemoveObject(index);
}

void BaseChildObject1::MoveObject(
    BaseChildObject1* child, uint32_t index, BaseChildObject1* target, uint32_t targetIndex)
{
    // The child and its index must agree, so a stale index moves nothing instead of moving the
    // wrong node.
    if (!child || !target || !m_objects || index >= m_objects->size() || (*m_objects)[index].get() != child)
        return;
    // Removal comes first, so for a move inside one node targetIndex counts the slots after the
    // removal. Moving slot 0 of A, B, C to index 2 leaves B, C and then appends, which gives B, C,
    // A. No length change is reported here.
    RefPtr<BaseChildObject1> moved = RemoveObject(index);
    target->AddObject_(std::move(moved), targetIndex);
}

bool BaseChildObject1::DeleteObjectFromParent(bool notify)
{
    return RemoveObjectFromParent(notify) != nullptr;
}

// Returns the reference that the parent held, or null if there is no parent or the parent does not
// list this node. With notify false no length report is made, and that is left to the caller.
RefPtr<BaseChildObject1> BaseChildObject1::RemoveObjectFromParent(bool notify)
{
    BaseChildObject1* parent = m_parent;
    if (!parent)
        return nullptr;
    int32_t index = parent->GetObjectIndex(this);
    if (index < 0)
        return nullptr;
    // Offset and length are read before the removal, while the node still has its place in the
    // tree. Afterwards its offset would be answered by the rules for a detached node.
    uint32_t offset = notify ? GetGlyphOffset() : 0;
    uint32_t length = notify ? GetGlyphLength() : 0;
    RefPtr<BaseChildObject1> removed = parent->RemoveObject(static_cast<uint32_t>(index));
    if (notify)
        parent->ContentLengthChanged(offset, -static_cast<int64_t>(length), true, false);
    return removed;
}

void BaseChildObject1::DeleteAllObjects()
{
    if (!m_objects)
        return;
    // A worklist instead of recursion: each node that this release frees
    // gives up its children here first, so a deep tree frees flat.
    std::vector<RefPtr<BaseChildObject1>> work = std::move(*m_objects);
    m_objects.reset();
    CutValidChildren(0);
    m_bGlyphChildSumLoaded = m_bDOCChildSumLoaded = false;
    m_ulEmptySlots = 0;
    for (RefPtr<BaseChildObject1>& child : work) {
        // A child that already names another parent has been moved there, and that link must
        // survive.
        if (child && child->m_parent == this)
            child->SetParent(nullptr);
    }
    while (!work.empty()) {
        RefPtr<BaseChildObject1> node = std::move(work.back());
        work.pop_back();
        // A count other than 1 means that someone besides this list holds the node, so it lives on
        // and keeps its children. A node held only here loses its list now, so its own destructor
        // finds nothing to walk.
        if (!node || node->RefCount() != 1 || !node->m_objects)
            continue;
        for (RefPtr<BaseChildObject1>& child : *node->m_objects) {
            if (child && child->m_parent == node.get())
                child->SetParent(nullptr);
            work.push_back(std::move(child));
        }
        node->m_objects.reset();
    }
}

// ---- Identity and state ----

void BaseChildObject1::SetDeleted(bool value)
{
    if (value == m_bDeleted)
        return;
    // A report is needed only if this node's length was ever asked for or it has a length of its
    // own. Otherwise no cached sum above is taken to include it.
    if (m_bGlyphLengthLoaded || GetOwnLength(false, nullptr)) {
        uint32_t offset = GetGlyphOffset();
        if (value) {
            // The length must be read before the flag is set, because GetGlyphLength answers 0 for
            // a deleted node. The other branch mirrors this: it clears the flag and the cached
            // length first and then measures.
            uint32_t length = GetGlyphLength();
            m_bDeleted = true;
            ContentLengthChanged(offset, -static_cast<int64_t>(length), true, false);
        } else {
            m_bDeleted = false;
            m_bGlyphLengthLoaded = false;
            uint32_t length = GetGlyphLength();
            ContentLengthChanged(offset, length, false, false);
        }
    }
    m_bDeleted = value;
    // Whatever the branch above cached is dropped, so the next request measures the node in its
    // new state.
    m_bGlyphLengthLoaded = false;
    m_ulGlyphLength = 0;
}

DocumentBase* BaseChildObject1::GetDocument() const
{
    const BaseChildObject1* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // The topmost node answers for the whole tree. If this base version runs on a node without a
    // parent it answers null, which also keeps the call from repeating on itself.
    return top == this ? nullptr : top->GetDocument();
}

DocumentBase* BaseChildObject1::GetRootDocument() const
{
    DocumentBase* document = GetDocument();
    return document ? document->GetRootDocument() : nullptr;
}

DocumentContent* BaseChildObject1::GetDocumentContent() const
{
    const BaseChildObject1* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Only a DocumentContent at the very top counts. A detached subtree gives null, and callers
    // use that to skip registration and the clearing of break offsets.
    if (!top->IsKind(NodeKind::DocumentContent))
        return nullptr;
    return static_cast<DocumentContent*>(const_cast<BaseChildObject1*>(top));
}

bool BaseChildObject1::InternalCallsAllowed() const
{
    DocumentBase* document = GetDocument();
    // Without a document there is nothing to hold calls back, so the answer is true, here and in
    // the setter.
    return document ? document->InternalCallsAllowed() : true;
}

bool BaseChildObject1::SetInternalCallsAllowed(bool allowed)
{
    DocumentBase* document = GetDocument();
    return document ? document->SetInternalCallsAllowed(allowed) : true;
}

void BaseChildObject1::SetDirty(bool dirty, bool clearLastChange)
{
    // The node's own flag is set even when there is no document. clearLastChange matters only when
    // the document is marked clean.
    m_bDirty = dirty;
    if (DocumentBase* document = GetDocument()) {
        if (dirty)
            document->SetDirty();
        else
            document->SetClean(clearLastChange);
    }
}

// ---- Right to left ----

bool BaseChildObject1::GetRTL() const
{
    // The field has three states: 1, 0 and negative for not set. A node that is not set takes the
    // value of its nearest ancestor that is, and if none is set the text runs left to right.
    for (const BaseChildObject1* node = this; node; node = node->m_parent) {
        if (node->m_b3RTL >= 0)
            return node->m_b3RTL == 1;
    }
    return false;
}

void BaseChildObject1::SetRTL(bool value)
{
    InternalCallsScope<BaseChildObject1> scope(*this);
    // Compares the node's own stored value and not the inherited one. A node that is right to left
    // only through its parent is therefore still written when asked to become so.
    if (m_b3RTL == (value ? 1 : 0))
        return;
    DocumentBase* document = GetDocument();
    // The undo action is created before anything changes, so the node and its subtree still hold
    // their old values at that moment.
    if (document && document->GetUndoEnabled()) {
        Ref<DocSetRTLUndoAction> action = DocSetRTLUndoAction::Create(document, this, value);
        document->RegisterUndoAction_(action.get());
    }
    DoSetRTL(value);
}

// Applies the value without registering any undo action, which is SetRTL's part. The backing
// document is written first, then the nodes, and then the document is marked as changed.
void BaseChildObject1::DoSetRTL(bool value)
{
    LowLevelSetRTL(value);
    HighLevelSetRTL(value);
    SetDirty(true, true);
}

void BaseChildObject1::HighLevelSetRTL(bool value)
{
    // Every node in the subtree gets an explicit value, so afterwards none of them inherits and
    // settings that differed below are overwritten. Pushing children from last to first makes them
    // come off the list in document order.
    std::vector<BaseChildObject1*> work { this };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        node->m_b3RTL = value ? 1 : 0;
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = count; i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
}

void BaseChildObject1::LowLevelSetRTL(bool value)
{
    // Document order, parents before their children.
    DocumentDOCBacking* doc = GetDOCBacking();
    // At most one of the two targets is set. Both can be null, and then each node is still visited
    // and must cope with having nothing to write to.
    DocumentModifier* modifier = doc ? nullptr : GetDOCXModifier();
    std::vector<BaseChildObject1*> work { this };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        node->LowLevelSetRTLOne(value, doc, modifier);
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = count; i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
}

// The base node has nothing of its own to write; the walk in LowLevelSetRTL calls this once for
// each node.
void BaseChildObject1::LowLevelSetRTLOne(bool, DocumentDOCBacking*, DocumentModifier*) { }

DocumentDOCBacking* BaseChildObject1::GetDOCBacking() const
{
    DocumentBase* document = GetDocument();
    // Answers null when the document does not mirror its edits into a backing, even if a DOC
    // document is present.
    return document && document->MirrorsIntoBacking() ? document->m_pDOCDocument.get() : nullptr;
}

DocumentModifier* BaseChildObject1::GetDOCXModifier() const
{
    DocumentBase* document = GetDocument();
    // A DOC document rules this path out, which keeps the two backings exclusive.
    if (!document || document->m_pDOCDocument || !document->MirrorsIntoBacking())
        return nullptr;
    auto* modifier = DynamicCast<DocumentModifier>(document->m_pOfficeDocumentModifier.get());
    return modifier && modifier->HasBacking() ? modifier : nullptr;
}

// ---- Lengths ----

uint32_t BaseChildObject1::SlotLength(BaseChildObject1* child, bool doc)
{
    // An empty slot takes one position in both measures. ComputeLength and ChildContribution use
    // the same 1, and the three have to stay in step or sums and offsets drift apart.
    if (!child)
        return 1;
    return doc ? child->GetDOCLength() : child->GetGlyphLength();
}

uint32_t BaseChildObject1::GetGlyphLength()
{
    // The order of the tests matters: deletion hides even a node with its own fixed length, and
    // such a length comes before the cache, which is meant for nodes measured from their children.
    if (m_bDeleted)
        return 0;
    uint32_t length = 0;
    if (GetOwnLength(false, &length))
        return length;
    if (m_bGlyphLengthLoaded)
        return m_ulGlyphLength;
    return ComputeLength(false);
}

uint32_t BaseChildObject1::GetDOCLength()
{
    // There is no deletion test here, unlike in GetGlyphLength: a deleted node shows no glyphs but
    // still takes up its DOC positions.
    uint32_t length = 0;
    if (GetOwnLength(true, &length))
        return length;
    if (m_bDOCLengthLoaded)
        return m_cpDOCLength;
    return ComputeLength(true);
}

// Measures this node and the unmeasured nodes below it, children first, on an explicit stack.
// Children whose length is already known are used as they are. For child lengths 3 and 5 with an
// empty slot between them the sum is 3 + 1 + 5 = 9, which LengthFromChildren then turns into the
// node's length.
uint32_t BaseChildObject1::ComputeLength(bool doc)
{
    struct Frame {
        BaseChildObject1* node;
        uint32_t next;
        uint32_t count;
        uint64_t sum;
    };
    std::vector<Frame> stack;
    stack.push_back({ this, 0, GetObjectCount(), 0 });
    uint32_t value = 0;
    while (true) {
        Frame& frame = stack.back();
        if (frame.next < frame.count) {
            uint32_t index = frame.next++;
#ifdef KELMO_TREE_PROBE
            ++TreeRecomputeProbe::s_lengthTerms;
#endif
            // A child whose glyphs this node does not count is noted as counted with 0, so a later
            // recount takes nothing off for it. DOC positions have no such exception.
            if (!doc && !frame.node->CountsChildGlyphs(index)) {
                if (BaseChildObject1* skipped = frame.node->GetObjectEx(index))
                    skipped->SetCounted(false, 0);
                continue;
            }
            BaseChildObject1* child = frame.node->GetObjectEx(index);
            uint32_t length = 0;
            if (!child)
                length = 1;
            else if (!doc && child->m_bDeleted)
                length = 0;
            else if (child->GetOwnLength(doc, &length)) {
            } else if (doc ? child->m_bDOCLengthLoaded : child->m_bGlyphLengthLoaded)
                length = doc ? child->m_cpDOCLength : child->m_ulGlyphLength;
            else {
                // The push can move the stack's storage and leave the frame reference dangling, so
                // the loop must continue at once and fetch it again. The index has already
                // advanced; this child's length is added to the sum when its own frame finishes.
                stack.push_back({ child, 0, child->GetObjectCount(), 0 });
                continue;
            }
            // Notes what the sum holds for this child. RecountChildren later takes off exactly
            // this number, even though the child's own length has changed by then.
            if (child)
                child->SetCounted(doc, length);
            frame.sum += length;
            continue;
        }
        // The node pointer is copied out of the frame because it is needed after the pop below.
        BaseChildObject1* node = frame.node;
        value = Saturate(node->LengthFromChildren(doc, frame.sum));
        if (doc) {
            node->SetDocLength(value, true);
            // The plain sum is kept beside the length, so that a change in one child can be
            // applied to it without visiting the others. All children are in the sum now, so none
            // is pending.
            node->m_ullDOCChildSum = frame.sum;
            node->m_bDOCChildSumLoaded = true;
            node->m_ulDOCEntered = 0;
        } else {
            node->SetGlyphLength(value, true);
            node->m_ullGlyphChildSum = frame.sum;
            node->m_bGlyphChildSumLoaded = true;
            node->m_ulGlyphEntered = 0;
        }
#ifdef KELMO_TREE_PROBE
        ++(doc ? TreeRecomputeProbe::s_docLengths : TreeRecomputeProbe::s_glyphLengths);
#endif
        stack.pop_back();
        if (stack.empty())
            break;
        // The finished child is noted and added in its parent's frame, just as the branch for
        // known lengths does. The topmost node skips this, since its parent did not ask.
        node->SetCounted(doc, value);
        stack.back().sum += value;
    }
    return value;
}

// ---- Offsets ----

std::atomic<uint64_t> BaseChildObject1::s_offsetEpoch { 1 };

// Tries the cheap answers first: a stamp from the current epoch, then a climb that checks each
// link, and only then a computation. A detached node trusts its cached value but gets no stamp,
// because stamps are given only under a root.
uint32_t BaseChildObject1::GetGlyphOffset()
{
    if (m_bGlyphOffsetLoaded) {
        uint64_t epoch = OffsetEpoch();
        if (StampedNow(false, epoch))
            return m_ulGlyphOffset;
        OffsetChain chain = CheckOffsetChain(false);
        if (chain == OffsetChain::kRootedValid)
            Stamp(false, epoch);
        if (chain != OffsetChain::kRootedStale)
            return m_ulGlyphOffset;
    }
    return ComputeOffset(false);
}

uint32_t BaseChildObject1::GetDOCOffset()
{
    // Follows the same path as GetGlyphOffset with its own flag, stamp and valid prefixes, so one
    // measure can be stale while the other still holds.
    if (m_bDOCOffsetLoaded) {
        uint64_t epoch = OffsetEpoch();
        if (StampedNow(true, epoch))
            return m_cpDOCOffset;
        OffsetChain chain = CheckOffsetChain(true);
        if (chain == OffsetChain::kRootedValid)
            Stamp(true, epoch);
        if (chain != OffsetChain::kRootedStale)
            return m_cpDOCOffset;
    }
    return ComputeOffset(true);
}

// Tells whether an unbroken line of listed children leads up to an offset root. A parent pointer
// alone is not enough: each parent must also hold the node in a slot.
bool BaseChildObject1::IsRooted() const
{
    uint64_t epoch = OffsetEpoch();
    for (const BaseChildObject1* node = this;; node = node->m_parent) {
        // A stamp is only ever given under a root, and any move since would
        // have voided it.
        if (node->IsOffsetRoot() || node->StampedNow(false, epoch) || node->StampedNow(true, epoch))
            return true;
        if (!node->m_parent || node->m_parent->GetObjectIndex(node) < 0)
            return false;
    }
}

bool BaseChildObject1::RootedOffsetValid(bool doc) const
{
    // A detached chain counts as valid too, as its cached offsets are taken at their word. The
    // name holds only for the rooted case.
    return CheckOffsetChain(doc) != OffsetChain::kRootedStale;
}

BaseChildObject1::OffsetChain BaseChildObject1::CheckOffsetChain(bool doc) const
{
    // Under a root every link must lie in its parent's valid prefix; off a
    // root the cached value holds (the plain rule). A stamped ancestor
    // vouches for the links above it.
    uint64_t epoch = OffsetEpoch();
    bool valid = true;
    for (const BaseChildObject1* node = this;; node = node->m_parent) {
        if (node->IsOffsetRoot() || (node != this && node->StampedNow(doc, epoch)))
            return valid ? OffsetChain::kRootedValid : OffsetChain::kRootedStale;
        const BaseChildObject1* parent = node->m_parent;
        if (!parent)
            return OffsetChain::kDetached;
        int32_t index = parent->GetObjectIndex(node);
        if (index < 0)
            return OffsetChain::kDetached;
        // The climb goes on after a bad link, because a break further up still turns the answer
        // into kDetached, and then the cached value may be used after all.
        if (static_cast<uint32_t>(index) >= (doc ? parent->m_ulValidDOCChildren : parent->m_ulValidGlyphChildren))
            valid = false;
    }
}

// Gives the child at index its offset and fills in the unsettled ones on the way, so the valid
// prefix then reaches past index. ownOffset must already be right for this node. With two sure
// children at 10 and 13 and lengths 3, 2, 4, 1, asking for index 4 starts at 13, sets 15, 19 and
// 20, and makes the prefix 5.
uint32_t BaseChildObject1::SettleChildOffset(bool doc, uint32_t index, uint32_t ownOffset)
{
    uint32_t count = GetChildSlotCount();
    uint32_t& valid = ValidChildren(doc);
    // The prefix may be longer than the slot list; it is trimmed first so that the search below
    // stays inside the slots.
    if (valid > count) {
        valid = count;
        NoteValidityLost();
    }
    uint32_t from = std::min(valid, index);
    auto loaded = [doc](const BaseChildObject1* c) { return doc ? c->m_bDOCOffsetLoaded : c->m_bGlyphOffsetLoaded; };
    // Start from the last sure child before the target: usually the one
    // just before it.
    uint32_t i = 0;
    uint64_t start = ownOffset;
    for (uint32_t j = from; j-- > 0;) {
        BaseChildObject1* c = GetChildSlot(j);
        // Only a child placed by its preceding siblings can serve as a starting point. An offset
        // root starts a stream of its own, and a child that states its offset in the parent says
        // nothing about where the running sum stands.
        if (c && loaded(c) && !c->IsOffsetRoot() && !c->GetOffsetInParent(doc, nullptr)) {
            i = j;
            start = doc ? c->m_cpDOCOffset : c->m_ulGlyphOffset;
            break;
        }
    }
    uint32_t value = ownOffset;
    for (; i <= index && i < count; ++i) {
        BaseChildObject1* c = GetChildSlot(i);
        if (c && !c->IsOffsetRoot()) {
            c->m_ulIndexHint = i;
            uint32_t relative = 0;
            uint32_t at = c->GetOffsetInParent(doc, &relative) ? Saturate(static_cast<uint64_t>(ownOffset) + relative)
                                                               : Saturate(start);
            // Offsets inside the sure prefix that are already loaded are left as they are; only
            // missing or unsure ones are written.
            if (i >= from || !loaded(c)) {
                if (doc)
                    c->SetDocOffset(at, true);
                else
                    c->SetGlyphOffset(at, true);
#ifdef KELMO_TREE_PROBE
                ++(doc ? TreeRecomputeProbe::s_docOffsets : TreeRecomputeProbe::s_glyphOffsets);
#endif
            }
            if (i == index)
                value = at;
        }
        // The target's own length is not needed for its offset and is not asked for, which avoids
        // measuring a large child for nothing.
        if (i < index)
            start += SlotLength(c, doc);
    }
    // The prefix never shrinks here: settling an early child must not disown later ones that were
    // already sure.
    valid = std::max(valid, std::min(index + 1, count));
    return value;
}

// Used for detached trees, where valid prefixes play no part. The running sum starts at the
// parent's offset and stops at this node.
uint32_t BaseChildObject1::OffsetAfterSiblings(bool doc, uint32_t parentOffset)
{
    BaseChildObject1* parent = m_parent;
    uint64_t start = parentOffset;
    uint32_t count = parent->GetChildSlotCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* sibling = parent->GetChildSlot(i);
        if (sibling == this)
            break;
        // Each earlier sibling's offset is known on the way: keep it, so
        // that a lookup probing the siblings walks them once.
        uint32_t unused = 0;
        if (sibling && !(doc ? sibling->m_bDOCOffsetLoaded : sibling->m_bGlyphOffsetLoaded) && !sibling->IsOffsetRoot()
            && !sibling->GetOffsetInParent(doc, &unused)) {
            if (doc)
                sibling->SetDocOffset(Saturate(start), true);
            else
                sibling->SetGlyphOffset(Saturate(start), true);
#ifdef KELMO_TREE_PROBE
            ++(doc ? TreeRecomputeProbe::s_docOffsets : TreeRecomputeProbe::s_glyphOffsets);
#endif
        }
        start += SlotLength(sibling, doc);
    }
    return Saturate(start);
}

uint32_t BaseChildObject1::ComputeOffset(bool doc)
{
    // Rooted trees go through the valid prefixes, and everything after this block serves detached
    // ones. IsRooted has confirmed the links, so each parent on the chain can be asked for its
    // child's index.
    if (IsRooted()) {
        // Top down from the root, or from the nearest ancestor stamped
        // right: a node keeps its value while its link lies in its parent's
        // valid prefix; the first that does not is settled from its parent,
        // and so is everything below it.
        uint64_t epoch = OffsetEpoch();
        std::vector<BaseChildObject1*> chain;
        for (BaseChildObject1* node = this;; node = node->m_parent) {
            chain.push_back(node);
            if (node->IsOffsetRoot() || (node != this && node->StampedNow(doc, epoch)))
                break;
        }
        uint32_t value = 0;
        // The chain was gathered from this node upwards, so it is read backwards: each parent must
        // have its right value before a child is settled from it.
        for (size_t i = chain.size(); i-- > 0;) {
            BaseChildObject1* node = chain[i];
            // The topmost entry is not a root only if the climb stopped at a stamped ancestor, and
            // then its cached value is the starting point.
            if (i + 1 == chain.size() && !node->IsOffsetRoot()) {
                value = doc ? node->m_cpDOCOffset : node->m_ulGlyphOffset;
                continue;
            }
            if (node->IsOffsetRoot()) {
                if (!(doc ? node->m_bDOCOffsetLoaded : node->m_bGlyphOffsetLoaded)) {
                    // A root begins its glyphs at 0 but may begin its DOC positions elsewhere, so
                    // only that number is asked for.
                    uint32_t root = doc ? node->GetRootDOCOffset() : 0;
                    if (doc)
                        node->SetDocOffset(root, true);
                    else
                        node->SetGlyphOffset(root, true);
                }
                value = doc ? node->m_cpDOCOffset : node->m_ulGlyphOffset;
                continue;
            }
            BaseChildObject1* parent = node->m_parent;
            auto index = static_cast<uint32_t>(parent->GetObjectIndex(node));
            if ((doc ? node->m_bDOCOffsetLoaded : node->m_bGlyphOffsetLoaded) && index < parent->ValidChildren(doc)) {
                value = doc ? node->m_cpDOCOffset : node->m_ulGlyphOffset;
                continue;
            }
            value = parent->SettleChildOffset(doc, index, value);
        }
        // Settling only lengthens prefixes: unless something else shrank
        // one meanwhile, the whole chain is right now.
        if (OffsetEpoch() == epoch) {
            for (BaseChildObject1* node : chain)
                node->Stamp(doc, epoch);
        }
        return value;
    }
    // The chain up to the first node whose offset is known or that starts
    // a stream of its own, then down again.
    std::vector<BaseChildObject1*> chain;
    for (BaseChildObject1* node = this; node; node = node->m_parent) {
        if (doc ? node->m_bDOCOffsetLoaded : node->m_bGlyphOffsetLoaded)
            break;
        chain.push_back(node);
        if (node->IsOffsetRoot())
            break;
    }
    uint32_t value = 0;
    for (size_t i = chain.size(); i-- > 0;) {
        BaseChildObject1* node = chain[i];
        if (node->IsOffsetRoot()) {
            value = doc ? node->GetRootDOCOffset() : 0;
        } else if (!node->m_parent) {
            // A detached node starts at 0; its stored cp stays as set.
            value = doc ? node->m_cpDOCOffset : 0;
            continue;
        } else {
            BaseChildObject1* parent = node->m_parent;
            uint32_t parentOffset = doc ? parent->m_cpDOCOffset : parent->m_ulGlyphOffset;
            uint32_t relative = 0;
            // Some nodes state their place relative to the parent. The others come after the
            // siblings before them.
            if (node->GetOffsetInParent(doc, &relative))
                value = Saturate(static_cast<uint64_t>(parentOffset) + relative);
            else
                value = node->OffsetAfterSiblings(doc, parentOffset);
        }
        if (doc)
            node->SetDocOffset(value, true);
        else
            node->SetGlyphOffset(value, true);
#ifdef KELMO_TREE_PROBE
        ++(doc ? TreeRecomputeProbe::s_docOffsets : TreeRecomputeProbe::s_glyphOffsets);
#endif
    }
    return value;
}

uint32_t BaseChildObject1::GetGlyphOffsetAfterObject()
{
    // The sum is made in 64 bits and then limited, so a very long document ends at the largest
    // value instead of wrapping to a small one.
    return Saturate(static_cast<uint64_t>(GetGlyphOffset()) + GetGlyphLength());
}

uint32_t BaseChildObject1::GetGlyphOffsetAfterContent()
{
    uint32_t after = GetGlyphOffsetAfterObject();
    // Leaves the end marker out: a node at 10 with length 5 and an end marker gives 14. The
    // comparison covers a node without glyphs, such as a deleted one, where taking off 1 would
    // land before its start.
    return HasEndMarker() && after > GetGlyphOffset() ? after - 1 : after;
}

uint32_t BaseChildObject1::GetDOCAfter()
{
    return Saturate(static_cast<uint64_t>(GetDOCOffset()) + GetDOCLength());
}

uint32_t BaseChildObject1::GlyphOffsetToDOCOffsetRelative(uint32_t relative)
{
    return GlyphOffsetToDOCOffset(relative, false);
}

uint32_t BaseChildObject1::GlyphBoundaryToDOCOffsetRelative(uint32_t relative)
{
    return GlyphOffsetToDOCOffset(relative, true);
}

// Turns a glyph distance from this node's start into a DOC distance from the same start. With
// boundary set, the position is a place between glyphs where text may be typed and not a glyph,
// which matters next to fields and to leaves without glyphs.
uint32_t BaseChildObject1::GlyphOffsetToDOCOffset(uint32_t relative, bool boundary)
{
    BaseChildObject1* node = this;
    uint64_t cp = 0;
    // One step down per level, each adding the cp of the children before.
    while (true) {
        // A glyph of the node's own, before its children's, is its first
        // cp.
        const uint32_t lead = node->GetLeadingOwnGlyphs();
        if (lead) {
            if (relative < lead)
                return Saturate(cp);
            relative -= lead;
        }
        uint32_t prefix = 0;
        if (BaseChildObject1* result = node->GetResultContent(&prefix)) {
            // The place at a field's start is before its begin mark, as
            // typing there goes before the field.
            if (boundary && relative == 0 && !lead)
                return Saturate(cp);
            // A field's shown glyphs are its result's, after its
            // instructions and their begin and separator marks.
            cp += prefix;
            node = result;
            continue;
        }
        uint32_t count = node->GetObjectCount();
        // A leaf's glyphs and positions are taken one for one from here.
        if (count == 0)
            return Saturate(cp + relative);
        // Children answer with absolute offsets, so the relative place is raised by the node's
        // own. For a node at 100 whose children have glyph lengths 3 and 4 and DOC lengths 3 and
        // 6, place 5 means 105: the first child ends at 103 and adds 3 positions, and the second
        // is entered with 2 left. If it is a leaf the result is 5.
        uint64_t a = node->GetGlyphOffset();
        uint64_t s = 0;
        BaseChildObject1* into = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = node->GetObjectEx(i);
            // At a boundary a leaf without glyphs but with cps at the
            // place comes after it.
            if (boundary && child && child->GetObjectCount() == 0 && child->GetGlyphLength() == 0
                && child->GetGlyphOffset() == relative + a && SlotLength(child, true) != 0)
                return Saturate(cp + s);
            if (child && node->CountsChildGlyphs(i)) {
                uint64_t b = child->GetGlyphOffset();
                // The place at the end of a field's shown text is before
                // its end mark, as typing there goes on in its result.
                uint32_t fieldPrefix = 0;
                const bool atFieldEnd = boundary && child->GetGlyphLength() != 0
                    && relative + a == child->GetGlyphLength() + b && child->GetLeadingOwnGlyphs() == 0
                    && child->GetResultContent(&fieldPrefix);
                if (relative + a < child->GetGlyphLength() + b || atFieldEnd) {
                    into = child;
                    relative = static_cast<uint32_t>(relative + a - b);
                    break;
                }
            }
            // Children passed over add their DOC length whether or not they show glyphs, which is
            // how hidden text moves the result forward.
            s += SlotLength(child, true);
        }
        cp += s;
        // No child holds the place, so it lies after all of them and the result is the end of the
        // last child.
        if (!into)
            return Saturate(cp);
        node = into;
    }
}

// The way back from DOC positions, but the answer is an absolute glyph offset although the input
// is relative to this node. Each step goes into the child that holds the position and takes off
// what came before it.
uint32_t BaseChildObject1::DoConvertDOCOffsetToGlyphOffset(uint32_t relative)
{
    BaseChildObject1* node = this;
    while (true) {
        uint32_t prefix = 0;
        if (BaseChildObject1* result = node->GetResultContent(&prefix)) {
            // Inside the result: its glyph; on the field's own marks or
            // instructions: the field's offset.
            if (relative >= prefix && relative - prefix < result->GetDOCLength()) {
                relative -= prefix;
                node = result;
                continue;
            }
            return node->GetGlyphOffset();
        }
        uint32_t own = 0;
        if (node->GetOwnLength(false, &own)) {
            // Inside a leaf; cp of hidden text stay on the glyph where it
            // sits.
            return Saturate(static_cast<uint64_t>(node->GetGlyphOffset()) + std::min(relative, own));
        }
        uint32_t count = node->GetObjectCount();
        if (count == 0)
            return 0;
        uint64_t p = 0;
        BaseChildObject1* into = nullptr;
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = node->GetObjectEx(i);
            uint64_t length = SlotLength(child, true);
            // A position exactly on a child's start is answered at once, so among several children
            // starting there the first one wins, even if it has no length.
            if (child && p == relative)
                return child->GetGlyphOffset();
            if (child && p < relative && relative < p + length) {
                into = child;
                relative = static_cast<uint32_t>(relative - p);
                break;
            }
            p += length;
        }
        if (!into) {
            // At or past the end: the node's last glyph, never before its
            // start (a node of no glyphs answers its own offset).
            uint32_t start = node->GetGlyphOffset();
            uint32_t after = node->GetGlyphOffsetAfterObject();
            // A node covering 20 to 27 answers 26 for a position at or past its end.
            return after > start ? after - 1 : start;
        }
        node = into;
    }
}

// Tests a half-open range. A node covering 5 to 8 is outside 8 to 10, but a node without glyphs
// sitting at 8 is inside, which the second condition is for. An empty range at 5 does not hold a
// node starting at 5, because its start is not before the end.
bool BaseChildObject1::InRange(uint32_t start, uint32_t end)
{
    uint32_t o = GetGlyphOffset();
    uint32_t z = GetGlyphOffsetAfterObject();
    if (o >= end)
        return false;
    return start < z || (start == z && z == o);
}

// ---- Invalidation ----

void BaseChildObject1::ClearCaches(bool lengths, bool offsets)
{
    if (lengths) {
        SetGlyphLength(0, false);
        SetDocLength(0, false);
    }
    if (offsets) {
        SetGlyphOffset(0, false);
        m_bDOCOffsetLoaded = false;
        m_ullDOCVerified = 0;
        // A node without a parent that is no offset root keeps its stored DOC position, because
        // ComputeOffset starts from that value for a detached tree.
        if (m_parent || IsOffsetRoot())
            m_cpDOCOffset = 0;
        // The children's cached offsets were derived from this node's, so none of them may count
        // as sure any longer.
        CutValidChildren(0);
    }
}

void BaseChildObject1::ClearCache()
{
    // Clears the entire document and not only this subtree. In a tree whose top is not a
    // DocumentContent nothing happens.
    if (DocumentContent* content = GetDocumentContent()) {
        content->DoClearCache();
        content->DropBreakOffsets();
    }
}

void BaseChildObject1::DoClearCache()
{
    std::vector<BaseChildObject1*> work { this };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        node->ClearCaches(true, true);
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
}

void BaseChildObject1::ResetOffset()
{
    // Under a rooted tree a cleared node may still have loaded nodes below
    // it (its cleared prefix is what disowns them), so the whole subtree is
    // walked. Leaves are cleared in place; only inner nodes take the
    // worklist.
    std::vector<BaseChildObject1*> work;
    BaseChildObject1* node = this;
    while (true) {
        // Only offsets are cleared. Moving a subtree does not change how long its parts are, so
        // the lengths stay cached.
        node->ClearCaches(false, true);
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = node->GetChildSlot(i);
            if (!child)
                continue;
            if (child->GetChildSlotCount() == 0)
                child->ClearCaches(false, true);
            else
                work.push_back(child);
        }
        if (work.empty())
            break;
        node = work.back();
        work.pop_back();
    }
}

// Prepares a subtree for leaving a rooted tree. Once detached, a loaded flag alone makes an offset
// count, so every value that only the prefix checks were holding back must lose its flag now.
// Glyph and DOC offsets are judged apart, since one can be right while the other is not.
void BaseChildObject1::DropStaleOffsets()
{
    // Top down: a node's cached offsets stay only while its parent's stay
    // and it lies in the parent's valid prefixes.
    struct Step {
        BaseChildObject1* node;
        bool glyph;
        bool doc;
    };
    std::vector<Step> work { { this, RootedOffsetValid(false), RootedOffsetValid(true) } };
    while (!work.empty()) {
        Step step = work.back();
        work.pop_back();
        BaseChildObject1* node = step.node;
        if (!step.glyph)
            node->SetGlyphOffset(0, false);
        if (!step.doc) {
            node->m_bDOCOffsetLoaded = false;
            node->m_ullDOCVerified = 0;
            node->m_cpDOCOffset = 0;
        }
        if (!step.glyph || !step.doc)
            node->CutValidChildren(0);
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back({ child, step.glyph && node->m_bGlyphOffsetLoaded && i < node->m_ulValidGlyphChildren,
                    step.doc && node->m_bDOCOffsetLoaded && i < node->m_ulValidDOCChildren });
        }
    }
}

// Says what this node's sum should hold for one slot. It follows the same rules as ComputeLength,
// so a sum adjusted by it equals one measured afresh.
uint32_t BaseChildObject1::ChildContribution(BaseChildObject1* child, uint32_t index, bool doc)
{
    if (!child)
        return 1;
    if (!doc && (!CountsChildGlyphs(index) || child->m_bDeleted))
        return 0;
    return doc ? child->GetDOCLength() : child->GetGlyphLength();
}

// Adjusts the cached sum and length by the named children alone and returns true, or gives up,
// marks the length unknown and returns false. With a sum of 20 and a child that was counted as 5
// and now has 8, the new sum is 23.
bool BaseChildObject1::RecountChildren(std::initializer_list<BaseChildObject1*> changed, bool doc)
{
    auto recount = [&] {
        bool lengthLoaded = doc ? m_bDOCLengthLoaded : m_bGlyphLengthLoaded;
        bool sumLoaded = doc ? m_bDOCChildSumLoaded : m_bGlyphChildSumLoaded;
        // A length that nobody has asked for is not worked out here, because without a known sum
        // there is nothing to adjust.
        if (!lengthLoaded || !sumLoaded)
            return false;
        uint64_t sum = doc ? m_ullDOCChildSum : m_ullGlyphChildSum;
        uint32_t entered = doc ? m_ulDOCEntered : m_ulGlyphEntered;
        for (BaseChildObject1* child : changed) {
            int32_t index = child && child->m_parent == this ? GetObjectIndex(child) : -1;
            if (index < 0)
                return false;
            bool counted = doc ? child->m_bDOCCounted : child->m_bGlyphCounted;
            // A counted child gives back what was noted for it, and an entered one uses up a
            // pending entry. If neither fits, the sum's history is unknown. A child named twice
            // does no harm, as the second round takes off and adds the same number.
            if (counted) {
                uint64_t before = doc ? child->m_ulDOCCounted : child->m_ulGlyphCounted;
                if (sum < before)
                    return false;
                sum -= before;
            } else if (entered) {
                --entered;
            } else {
                return false;
            }
            uint32_t now = ChildContribution(child, static_cast<uint32_t>(index), doc);
            child->SetCounted(doc, now);
            sum += now;
        }
        // A child entered that the report does not name: its length is not
        // in the sum.
        if (entered)
            return false;
        uint32_t length = Saturate(LengthFromChildren(doc, sum));
        if (doc) {
            m_ullDOCChildSum = sum;
            m_cpDOCLength = length;
            m_ulDOCEntered = 0;
        } else {
            m_ullGlyphChildSum = sum;
            m_ulGlyphLength = length;
            m_ulGlyphEntered = 0;
        }
        return true;
    };
    // A failed attempt may already have noted new numbers on some children. That is harmless
    // because the length is dropped below, and ComputeLength notes every child again before the
    // sum is used.
    if (recount())
        return true;
    // The length is measured again when next asked.
    if (doc)
        SetDocLength(0, false);
    else
        SetGlyphLength(0, false);
    return false;
}

// The precise form of a length report: the caller names all children that changed or entered. They
// must be children of this node when it is called. An empty list, a null or a node listed
// elsewhere falls back to the general report, which measures again.
void BaseChildObject1::ChildrenLengthChanged(
    std::initializer_list<BaseChildObject1*> changed, uint32_t offset, bool removal, bool forceAtOffset)
{
    int32_t first = -1;
    for (BaseChildObject1* child : changed) {
        int32_t index = child && child->m_parent == this ? GetObjectIndex(child) : -1;
        if (index < 0) {
            first = -1;
            break;
        }
        first = first < 0 ? index : std::min(first, index);
    }
    if (first < 0 || !IsRooted()) {
        ContentLengthChanged(offset, 0, removal, forceAtOffset);
        return;
    }
    if (DocumentContent* content = GetDocumentContent())
        content->DropBreakOffsets();
    // Each kind on its own: a length nobody asked for yet (the DOC one of a
    // document without a DOC file) stays unknown and costs nothing here.
    for (bool doc : { false, true })
        RecountChildren(changed, doc);
    // The children before the first changed one keep their offsets.
    CutValidChildren(static_cast<uint32_t>(first));
    if (IsOffsetRoot() || !m_parent)
        return;
    // The node was measured exactly: its parent moves by its difference.
    m_parent->LengthChangeWalk(this, 2, offset, removal, false);
}

// The general report of a change at a glyph offset. The size of the change plays no part in the
// result, since lengths are read again from the nodes. Break offsets are dropped in both cases,
// and after that rooted and detached trees part ways.
void BaseChildObject1::ContentLengthChanged(uint32_t offset, int64_t delta, bool removal, bool forceAtOffset)
{
    (void)delta;
    if (DocumentContent* content = GetDocumentContent())
        content->DropBreakOffsets();
    if (!IsRooted()) {
        ContentLengthChangedDetached(offset, removal, forceAtOffset);
        return;
    }
    // The changed node and its parent are measured again from their
    // children (a parent's other children may have been reshaped with it:
    // a run split in two); above them only the path's child moved.
    LengthChangeWalk(nullptr, 0, offset, removal, forceAtOffset);
}

// Climbs from a changed node to its offset root, repairing lengths and cutting the offset prefixes
// on each level. from is the child the change came up through, or null at the changed node. Level
// 0 is that node and 1 its parent; from 2 on a sum is only adjusted by from.
void BaseChildObject1::LengthChangeWalk(
    BaseChildObject1* from, uint32_t level, uint32_t offset, bool removal, bool forceAtOffset)
{
    BaseChildObject1* node = this;
    while (node) {
        int32_t index = from ? node->GetObjectIndex(from) : -1;
        if (index < 0 || level < 2) {
            node->ClearCaches(true, false);
        } else {
            // Move the sum by what the child on the path counts now against
            // what the sum counted for it.
            for (bool doc : { false, true })
                node->RecountChildren({ from }, doc);
        }
        if (index >= 0) {
            // The children after the one the change came up through; that
            // one too when the change lies before its start (a report made
            // on a later node than the one that changed).
            auto at = static_cast<uint32_t>(index);
            bool fromMoved = true;
            if (from->m_bGlyphOffsetLoaded && at < node->m_ulValidGlyphChildren) {
                uint32_t start = from->m_ulGlyphOffset;
                // If from starts at 50, a change at 55 lies inside it and only the later children
                // move. A change at 49, or a removal at 50, moves from as well.
                fromMoved = offset < start || (offset == start && removal);
            }
            node->CutValidChildren(fromMoved ? at : at + 1);
        } else if (from) {
            // from is not in a slot of this node, so nothing tells which children lie after it and
            // all of them are given up.
            node->CutValidChildren(0);
        } else {
            // The node itself changed: its children from the change point
            // on. Their cached starts are ordered, so search the prefix
            // (settled against the node's own right offset first).
            node->GetGlyphOffset();
            uint32_t low = 0;
            uint32_t high = node->m_ulValidGlyphChildren;
            bool usable = true;
            // Finds the first child to give up. For starts 10, 14, 20 and an insertion at 14 it is
            // the third, since the second still begins at 14. With a removal or with forceAtOffset
            // it is the second.
            while (low < high) {
                uint32_t middle = low + (high - low) / 2;
                BaseChildObject1* child = node->GetChildSlot(middle);
                if (!child || !child->m_bGlyphOffsetLoaded || child->IsOffsetRoot()
                    || child->GetOffsetInParent(false, nullptr)) {
                    // Such a child may break the rising order of starts that the search relies on,
                    // so the entire prefix is given up instead.
                    usable = false;
                    break;
                }
                uint32_t start = child->m_ulGlyphOffset;
                if (offset < start || (offset == start && (removal || forceAtOffset)))
                    high = middle;
                else
                    low = middle + 1;
            }
            node->CutValidChildren(usable ? low : 0);
        }
        if (node->IsOffsetRoot())
            break;
        ++level;
        from = node;
        node = node->m_parent;
    }
}

// The report for trees without a root, where a loaded flag alone makes an offset count. Cutting a
// prefix would not be enough here, so children at or after the change are reset one by one.
void BaseChildObject1::ContentLengthChangedDetached(uint32_t offset, bool removal, bool forceAtOffset)
{
    BaseChildObject1* node = this;
    BaseChildObject1* from = nullptr;
    while (node) {
        node->ClearCaches(true, false);
        uint32_t count = node->GetChildSlotCount();
        uint32_t first = 0;
        uint64_t start = 0;
        // Children before the one the change came up through are before the
        // change point: start the walk there.
        int32_t index = from ? node->GetObjectIndex(from) : -1;
        if (index >= 0) {
            first = static_cast<uint32_t>(index);
            start = from->GetGlyphOffset();
        } else {
            start = node->GetGlyphOffset();
        }
        bool resetting = false;
        for (uint32_t i = first; i < count; ++i) {
            BaseChildObject1* child = node->GetChildSlot(i);
            if (!resetting && (offset < start || (offset == start && (removal || forceAtOffset))))
                resetting = true;
            if (resetting) {
                // A node with no offset loaded has none loaded below it.
                if (child && (child->m_bGlyphOffsetLoaded || child->m_bDOCOffsetLoaded))
                    child->ResetOffset();
            } else if (i + 1 < count) {
                if (child && child->GetOffsetInParent(false, nullptr))
                    continue;
                start += SlotLength(child, false);
            }
        }
        // A stream's root ends it (a header/footer is not among its
        // parent's children).
        if (node->IsOffsetRoot())
            break;
        from = node;
        node = node->m_parent;
        // The force applies to the children of the changed node only. Above it, a child starting
        // exactly at the offset is reset only after a removal.
        forceAtOffset = false;
    }
}

void BaseChildObject1::ContentLengthChangedAtRelativeOffset(uint32_t relative, int64_t delta, bool removal)
{
    ContentLengthChanged(Saturate(static_cast<uint64_t>(GetGlyphOffset()) + relative), delta, removal, false);
}

// ---- Lookups ----

uint32_t BaseChildObject1::GetTableLevel() const
{
    uint32_t level = 0;
    // Counts this node if it is a table, but not the topmost node of the tree. An outermost table
    // in a document has level 1, and a table without a parent has level 0.
    for (const BaseChildObject1* node = this; node->m_parent; node = node->m_parent) {
        if (node->IsTable())
            ++level;
    }
    return level;
}

Table1* BaseChildObject1::GetParentTable() const
{
    // Starts at the parent, so a table gets the table around it and not itself.
    for (BaseChildObject1* node = m_parent; node; node = node->m_parent) {
        if (node->IsTable())
            return static_cast<Table1*>(node);
    }
    return nullptr;
}

bool BaseChildObject1::IsTopLevelParent() const
{
    return !m_parent || IsKind(NodeKind::HeaderFooter) || IsKind(NodeKind::DocumentContent)
        || IsKind(NodeKind::NoteContent);
}

BaseChildObject1* BaseChildObject1::GetTopLevelParent_()
{
    BaseChildObject1* node = this;
    // The climb needs no null test, since a node without a parent counts as a top level parent.
    while (!node->IsTopLevelParent())
        node = node->m_parent;
    return node;
}

// The result can be this node itself. Meeting the DocumentContent ends the search with null, as
// does running out of parents.
BaseChildObject1* BaseChildObject1::GetTopLevelContainer()
{
    for (BaseChildObject1* node = this; node; node = node->m_parent) {
        if (node->IsKind(NodeKind::DocumentContent))
            return nullptr;
        if (node->IsKind(NodeKind::Section) || node->IsKind(NodeKind::HeaderFooter))
            return node;
    }
    return nullptr;
}

// Returns the nearest node, starting with this one, whose kind is among the flags. 0x60 asks for a
// table or a table row, whichever is met first on the way up; the order of the entries does not
// decide it. With flags 0 the answer is null.
BaseChildObject1* BaseChildObject1::GetTopLevelParentEx_(uint32_t flags)
{
    static constexpr struct {
        uint32_t flag;
        NodeKind kind;
    } kKinds[] = {
        { 0x1, NodeKind::DocumentContent },
        { 0x2, NodeKind::Section },
        { 0x4, NodeKind::HeaderFooter },
        { 0x8, NodeKind::FootEndNote },
        { 0x10, NodeKind::Paragraph },
        { 0x20, NodeKind::Table },
        { 0x40, NodeKind::TableRow },
        { 0x80, NodeKind::TableCell },
        { 0x100, NodeKind::Field },
        { 0x200, NodeKind::FieldContent },
    };
    for (BaseChildObject1* node = this; node; node = node->m_parent) {
        for (const auto& entry : kKinds) {
            if ((flags & entry.flag) && node->IsKind(entry.kind))
                return node;
        }
    }
    return nullptr;
}

// Finds the child that covers the offset, meaning that it starts at or before it and ends after
// it. With mode 0 a child that merely starts there will do if none covers it, which is how
// children without glyphs are found. If after is given, the neighbour following it at the same
// offset is returned instead.
BaseChildObject1* BaseChildObject1::GetBaseChildObjectAtOffsetEx(uint32_t offset, BaseChildObject1* after, int mode)
{
    uint32_t count = GetObjectCount();
    if (count == 0)
        return nullptr;
    // Children's ends never decrease: find the first child that ends after
    // the offset. Zero-length children at the offset end there and come
    // before it.
    auto endOf = [](BaseChildObject1* child) {
        return static_cast<uint64_t>(child->GetGlyphOffset()) + child->GetGlyphLength();
    };
    uint32_t low = 0;
    uint32_t high = count;
    // With mode 0 a node with known empty slots goes straight to the linear walk. With other modes
    // the searches begin anyway and change over when they meet one.
    bool hasEmptySlot = mode == 0 && m_ulEmptySlots != 0;
    // Children past the prefix of settled offsets cost a walk to settle:
    // an offset beyond the prefix is looked for forward from its end, in
    // growing steps, so a lookup just after an edit settles only the
    // children up to the one it finds, not half the node's.
    uint32_t settled = std::min(m_ulValidGlyphChildren, count);
    if (!hasEmptySlot && settled > 0 && settled < count) {
        BaseChildObject1* last = GetObjectEx(settled - 1);
        if (!last)
            hasEmptySlot = true;
        else if (endOf(last) > offset)
            high = settled;
        else {
            low = settled;
            // Looks ahead at growing distances. With 10 settled children of 100 it probes 10, 12,
            // 16 and 24 until a child ends after the offset; the search below then narrows it down
            // between the last two probes.
            for (uint32_t step = 1; low < count; step *= 2) {
                uint32_t probe = step - 1 < count - low ? low + step - 1 : count - 1;
                BaseChildObject1* child = GetObjectEx(probe);
                if (!child) {
                    hasEmptySlot = true;
                    break;
                }
                if (endOf(child) > offset) {
                    high = probe;
                    break;
                }
                low = probe + 1;
                // Stops the step from doubling on past the range of its type; what is left goes to
                // the search below.
                if (step > count)
                    break;
            }
        }
    }
    while (low < high && !hasEmptySlot) {
        uint32_t middle = low + (high - low) / 2;
        BaseChildObject1* child = GetObjectEx(middle);
        if (!child) {
            hasEmptySlot = true;
            break;
        }
        if (endOf(child) > offset)
            high = middle;
        else
            low = middle + 1;
    }
    BaseChildObject1* found = nullptr;
    uint32_t foundIndex = 0;
    if (hasEmptySlot) {
        // Empty slots have no offsets of their own: walk.
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = GetObjectEx(i);
            if (!child)
                continue;
            uint32_t start = child->GetGlyphOffset();
            if (start <= offset && endOf(child) > offset) {
                found = child;
                foundIndex = i;
                break;
            }
            if (mode == 0 && start == offset && !found) {
                found = child;
                foundIndex = i;
            }
        }
    } else {
        if (low < count) {
            BaseChildObject1* child = GetObjectEx(low);
            // The child at low has been probed before, so it is not null. It may still start after
            // the offset, and then the offset belongs to no child.
            if (child->GetGlyphOffset() <= offset) {
                found = child;
                foundIndex = low;
            }
        }
        if (!found && mode == 0) {
            // The first child that starts at the offset.
            uint32_t l = 0;
            uint32_t h = count;
            while (l < h) {
                uint32_t middle = l + (h - l) / 2;
                // Ends were probed without meeting an empty slot, and
                // starts lie below ends: none here either.
                if (GetObjectEx(middle)->GetGlyphOffset() >= offset)
                    h = middle;
                else
                    l = middle + 1;
            }
            if (l < count && GetObjectEx(l)->GetGlyphOffset() == offset) {
                found = GetObjectEx(l);
                foundIndex = l;
            }
        }
    }
    if (found && after)
        return GetObjectAtOffsetAfter(offset, foundIndex, after);
    return found;
}

BaseChildObject1* BaseChildObject1::GetBaseChildObjectAtOffset_(uint32_t offset)
{
    // A child that really covers the offset is preferred, and one without length that only starts
    // there is the second choice.
    if (BaseChildObject1* child = GetBaseChildObjectAtOffsetEx(offset, nullptr, 1))
        return child;
    return GetBaseChildObjectAtOffsetEx(offset, nullptr, 0);
}

// Steps through children that share an offset. With A from 3 to 7, B empty at 7 and C from 7 to 9,
// offset 7 finds C; asked for the one after A it gives B, and after B it gives C.
BaseChildObject1* BaseChildObject1::GetObjectAtOffsetAfter(uint32_t offset, uint32_t index, BaseChildObject1* after)
{
    uint32_t count = GetObjectCount();
    if (index >= count)
        return nullptr;
    // Among the children at the offset, the one right after `after`.
    uint32_t first = index;
    // Goes back over children ending at or after the offset. This takes in the empty ones there
    // and also a child ending exactly at it, so that one may be passed as after.
    while (first > 0) {
        BaseChildObject1* child = GetObjectEx(first - 1);
        if (!child || child->GetGlyphOffsetAfterObject() < offset)
            break;
        --first;
    }
    for (uint32_t i = first; i + 1 < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (child && child->GetGlyphOffset() > offset)
            break;
        if (child == after) {
            BaseChildObject1* next = GetObjectEx(i + 1);
            return next && next->GetGlyphOffset() == offset ? next : nullptr;
        }
    }
    return nullptr;
}

// Goes down child by child along the offset. Without inner the first paragraph met is returned,
// which is the outermost; with inner the descent goes on and the deepest one wins. A node without
// children ends it.
Paragraph1* BaseChildObject1::GetParagraphAtOffsetEx(uint32_t offset, bool inner, int mode)
{
    InternalCallsScope<BaseChildObject1> scope(*this);
    BaseChildObject1* node = this;
    Paragraph1* found = nullptr;
    while (true) {
        BaseChildObject1* child = node->GetBaseChildObjectAtOffsetEx(offset, nullptr, mode);
        if (!child)
            return found;
        if (child->IsParagraph()) {
            found = static_cast<Paragraph1*>(child);
            if (!inner)
                return found;
        }
        node = child;
    }
}

Paragraph1* BaseChildObject1::GetDOCXParagraphAtOffset(uint32_t offset, int mode)
{
    InternalCallsScope<BaseChildObject1> scope(*this);
    BaseChildObject1* node = this;
    Paragraph1* found = nullptr;
    while (BaseChildObject1* child = node->GetBaseChildObjectAtOffsetEx(offset, nullptr, mode)) {
        // Paragraphs without a DOCX object are passed over but still entered, so the result is the
        // deepest one that has such an object.
        if (child->IsParagraph() && static_cast<Paragraph1*>(child)->GetDOCXDocumentObject())
            found = static_cast<Paragraph1*>(child);
        node = child;
    }
    return found;
}

// Levels count from the outermost table as 1, as in GetTableLevel. kInnermostTable asks for the
// deepest table at the offset instead. If the tables there are not nested as deep as asked, the
// answer is null.
Table1* BaseChildObject1::GetTableAtOffset(uint32_t offset, uint32_t level)
{
    InternalCallsScope<BaseChildObject1> scope(*this);
    BaseChildObject1* node = this;
    Table1* innermost = nullptr;
    uint32_t tableLevel = 0;
    while (true) {
        BaseChildObject1* child = node->GetBaseChildObjectAtOffsetEx(offset, nullptr, 1);
        if (!child)
            return level == kInnermostTable ? innermost : nullptr;
        if (child->IsTable()) {
            auto* table = static_cast<Table1*>(child);
            // Each table met on the way down is one level deeper.
            tableLevel = innermost ? tableLevel + 1 : table->GetTableLevel();
            if (tableLevel == level)
                return table;
            innermost = table;
        }
        node = child;
    }
}

BaseChildObject1* BaseChildObject1::FindObjectByDOCXDocumentObject(const Object* element)
{
    // Without this test a null element would match the first node that has no bound element.
    if (!element)
        return nullptr;
    return FindInSubtree(*this, [element](BaseChildObject1& node) { return node.GetBoundDOCXElement() == element; });
}

BaseChildObject1* BaseChildObject1::FindObjectWithOriginalObjectNumber(uint32_t number)
{
    // Looks for a number noted by SetupPlaceholder. This is not the node's own number, and
    // UpdateObjectFromObject takes 0 as none, so a search for 0 says little.
    return FindInSubtree(*this, [number](BaseChildObject1& node) { return node.m_ulOriginalObjectNumber == number; });
}

namespace {

// The first (or last) node inside root, in document order, that stop
// accepts; nodes accepted are not entered.
template <typename Stop> BaseChildObject1* FindInside(BaseChildObject1* root, bool forward, Stop stop)
{
    struct Frame {
        BaseChildObject1* node;
        uint32_t done;
    };
    std::vector<Frame> stack { { root, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        uint32_t count = frame.node->GetObjectCount();
        if (frame.done >= count) {
            stack.pop_back();
            continue;
        }
        uint32_t index = forward ? frame.done : count - 1 - frame.done;
        // Advanced before the push below, which may move the stack and leave the frame reference
        // dangling. A node is tested before it is entered in both directions, so going backwards a
        // parent still comes before its children.
        ++frame.done;
        BaseChildObject1* child = frame.node->GetObjectEx(index);
        if (!child)
            continue;
        if (stop(child))
            return child;
        stack.push_back({ child, 0 });
    }
    return nullptr;
}

// Goes on from a child of node to the next match in document order: first its later siblings and
// what is inside them, then the same one level up. from itself is neither tested nor entered, and
// neither are the ancestors passed on the way. With from null the walk starts at node's first or
// last child.
template <typename Stop>
BaseChildObject1* WalkDocumentOrder(BaseChildObject1* node, BaseChildObject1* from, bool forward, Stop stop)
{
    while (node) {
        uint32_t count = node->GetObjectCount();
        int64_t index = forward ? 0 : static_cast<int64_t>(count) - 1;
        if (from) {
            int32_t at = node->GetObjectIndex(from);
            // A from that node does not list puts the index outside the range, so the loop is
            // skipped and the walk goes on at the parent.
            if (at < 0)
                index = forward ? count : -1;
            else
                index = forward ? at + 1 : at - 1;
        }
        // The index is signed and 64 bits wide so that the backward walk can reach -1 and stop.
        for (; index >= 0 && index < count; index += forward ? 1 : -1) {
            BaseChildObject1* child = node->GetObjectEx(static_cast<uint32_t>(index));
            if (!child)
                continue;
            if (stop(child))
                return child;
            if (BaseChildObject1* inside = FindInside(child, forward, stop))
                return inside;
        }
        // A stream's root ends the walk: a header's text does not go on
        // into the body.
        if (node->IsTopLevelParent())
            return nullptr;
        from = node;
        node = node->GetParent();
    }
    return nullptr;
}

bool IsParagraphNode(BaseChildObject1* node)
{
    return node->IsParagraph();
}

bool IsDocumentObjectNode(BaseChildObject1* node)
{
    return node->IsDocumentObject();
}

} // namespace

Paragraph1* BaseChildObject1::GetNextParagraph(BaseChildObject1* after)
{
    // The cast holds because the predicate accepts nothing but paragraphs.
    return static_cast<Paragraph1*>(WalkDocumentOrder(this, after, true, IsParagraphNode));
}

Paragraph1* BaseChildObject1::GetPrevParagraph(BaseChildObject1* before)
{
    return static_cast<Paragraph1*>(WalkDocumentOrder(this, before, false, IsParagraphNode));
}

BaseChildObject1* BaseChildObject1::GetNextDocumentObject(BaseChildObject1* after)
{
    return WalkDocumentOrder(this, after, true, IsDocumentObjectNode);
}

BaseChildObject1* BaseChildObject1::GetPrevDocumentObject(BaseChildObject1* before)
{
    return WalkDocumentOrder(this, before, false, IsDocumentObjectNode);
}

Paragraph1* BaseChildObject1::GetNextParagraphNoRecurse(BaseChildObject1* after)
{
    uint32_t count = GetObjectCount();
    int32_t at = after ? GetObjectIndex(after) : -1;
    // Tells an unknown child, which ends the search, from a null one, which also gives -1 but
    // means to start at slot 0.
    if (after && at < 0)
        return nullptr;
    for (uint32_t i = static_cast<uint32_t>(at + 1); i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (child && child->IsParagraph())
            return static_cast<Paragraph1*>(child);
    }
    return nullptr;
}

Paragraph1* BaseChildObject1::GetPrevParagraphNoRecurse(BaseChildObject1* before)
{
    // A null before starts past the last slot. A child that is not listed gives -1 and ends the
    // search below.
    int64_t at = before ? GetObjectIndex(before) : static_cast<int64_t>(GetObjectCount());
    if (at < 0)
        return nullptr;
    for (int64_t i = at - 1; i >= 0; --i) {
        BaseChildObject1* child = GetObjectEx(static_cast<uint32_t>(i));
        if (child && child->IsParagraph())
            return static_cast<Paragraph1*>(child);
    }
    return nullptr;
}

// ---- Text ----

char16_t BaseChildObject1::GetCharacterAtOffset(uint32_t offset)
{
    BaseChildObject1* node = this;
    while (true) {
        char16_t unit = 0;
        if (node->GetOwnCharacterAtOffset(offset, &unit))
            return unit;
        BaseChildObject1* child = node->GetBaseChildObjectAtOffsetEx(offset, nullptr, 1);
        // Nothing covers the offset, so the answer is 0. GetTextInRange appends that 0 as it is.
        if (!child)
            return 0;
        node = child;
    }
}

Ref<String> BaseChildObject1::GetText()
{
    std::u16string text;
    struct Frame {
        BaseChildObject1* node;
        uint32_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](BaseChildObject1* node) {
        // A deleted node adds nothing, not even its closing mark. A node that appends its own text
        // is finished at once and its children are not visited.
        if (node->m_bDeleted || node->AppendOwnText(text))
            return;
        stack.push_back({ node, 0 });
    };
    enter(this);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        BaseChildObject1* node = frame.node;
        if (frame.next < node->GetChildSlotCount()) {
            uint32_t index = frame.next++;
            BaseChildObject1* child = node->GetChildSlot(index);
            // Skips the children whose glyphs the node does not count, as the glyph length does.
            // The index was advanced beforehand, since enter may push and so invalidate the frame
            // reference.
            if (child && node->CountsChildGlyphs(index))
                enter(child);
            continue;
        }
        stack.pop_back();
        // The mark is added when the node is left, so it follows the text of all its children.
        if (char16_t mark = node->GetClosingMark())
            text.push_back(mark);
    }
    return String::Create(std::move(text));
}

Ref<String> BaseChildObject1::GetTextInRange(uint32_t start, uint32_t end)
{
    std::u16string text;
    // The end is exclusive, and one unit is added per offset, so the result has end - start units
    // even where no character is found. Each one costs a descent from this node, and a start at or
    // past end gives an empty string.
    for (uint32_t offset = start; offset < end; ++offset)
        text.push_back(GetCharacterAtOffset(offset));
    return String::Create(std::move(text));
}

// ---- Object numbers ----

void BaseChildObject1::UpdateObjectNumber(
    uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* newParent, bool updateParents)
{
    // The entire document is searched when there is one, because the nodes that record the old
    // number may lie anywhere in it.
    BaseChildObject1* from = GetDocumentContent();
    (from ? from : this)->DoUpdateObjectNumber(oldNumber, newNumber, newParent, updateParents);
}

void BaseChildObject1::DoUpdateObjectNumber(
    uint32_t oldNumber, uint32_t, BaseChildObject1* newParent, bool updateParents)
{
    if (!updateParents)
        return;
    FindInSubtree(*this, [oldNumber, newParent](BaseChildObject1& node) {
        if (node.m_ulParentObjectNumber == oldNumber)
            node.SetParent(newParent);
        // Returning false keeps the search going, so every node that records the old number is
        // handled and not just the first. Only the parent link and its recorded number change
        // here; the slots stay as they are.
        return false;
    });
}

// Walks this subtree and source in step, pairing nodes by slot, and tells the undo manager which
// live node now stands for each original number. Where one side has fewer slots, or an empty one,
// the rest is passed over.
void BaseChildObject1::UpdateObjectFromObject(BaseChildObject1* source)
{
    if (!source)
        return;
    std::vector<std::pair<BaseChildObject1*, BaseChildObject1*>> work { { this, source } };
    while (!work.empty()) {
        auto [node, from] = work.back();
        work.pop_back();
        uint32_t count = std::min(node->GetChildSlotCount(), from->GetChildSlotCount());
        for (uint32_t i = count; i-- > 0;) {
            BaseChildObject1* child = node->GetChildSlot(i);
            BaseChildObject1* fromChild = from->GetChildSlot(i);
            if (child && fromChild)
                work.push_back({ child, fromChild });
        }
        // The node has no original number to hand on, but its children were queued before this
        // test and are still visited.
        if (from->m_ulOriginalObjectNumber == 0)
            continue;
        if (DocumentBase* document = node->GetDocument())
            document->GetUndoManager()->UpdateObjectNumber(
                from->m_ulOriginalObjectNumber, node->m_ulObjectNumber, node, true);
    }
}

// ---- Placeholders ----

void BaseChildObject1::SetupPlaceholder(BaseChildObject1& placeholder)
{
    // The original's number and measures are copied as they are at this moment, and reading them
    // may compute them. AddObject_ leaves offsets of nodes marked as placeholders alone, so the
    // recorded ones survive being put into a tree.
    placeholder.m_ulOriginalObjectNumber = m_ulObjectNumber;
    placeholder.SetGlyphOffset(GetGlyphOffset(), true);
    placeholder.SetGlyphLength(GetGlyphLength(), true);
    placeholder.SetDocOffset(GetDOCOffset(), true);
    placeholder.SetDocLength(GetDOCLength(), true);
}

RefPtr<BaseChildObject1> BaseChildObject1::newPlaceholder(bool withChildren)
{
    RefPtr<BaseChildObject1> top = newPlaceholderImpl();
    if (!top)
        return nullptr;
    SetupPlaceholder(*top);
    if (!withChildren)
        return top;
    std::vector<std::pair<BaseChildObject1*, BaseChildObject1*>> work { { this, top.get() } };
    while (!work.empty()) {
        auto [node, placeholder] = work.back();
        work.pop_back();
        uint32_t count = node->GetChildSlotCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = node->GetChildSlot(i);
            if (!child)
                continue;
            RefPtr<BaseChildObject1> made = child->newPlaceholderImpl();
            // A child that makes no placeholder is left out together with all that is below it,
            // and empty slots are not copied.
            if (!made)
                continue;
            child->SetupPlaceholder(*made);
            // The raw pointer is taken before the reference is moved into the parent, which then
            // keeps the node alive while it waits in the list.
            BaseChildObject1* raw = made.get();
            placeholder->AddObject_(std::move(made), kAppend);
            work.push_back({ child, raw });
        }
    }
    return top;
}

bool BaseChildObject1::IsInTableOfContents() const
{
    // The node itself counts, so a table of contents field answers true for itself as well as for
    // what it holds.
    for (const BaseChildObject1* node = this; node; node = node->GetParent()) {
        if (node->IsTableOfContentsField())
            return true;
    }
    return false;
}

} // namespace kelmo
