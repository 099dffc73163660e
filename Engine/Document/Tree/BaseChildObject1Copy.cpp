// BaseChildObject1: node copy, content copy and re-insertion, and the node
// form's base part (the declarations' block in BaseChildObject1.h).

#include "Engine/Document/Tree/BaseChildObject1.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/TextRun.h"

#include <functional>

namespace kelmo {

// Copies nodes, cuts a glyph range into a list of copies, puts such a list back, applies style
// records to a range and serializes the node's child slots. Clone builds an empty node of the same
// kind and lets Copy_ fill it. DoCopyContent yields full copies for children inside the range and
// placeholders for partly covered ones; DoInsertContent reads that list back, descending into
// existing children at placeholders and inserting clones elsewhere. Offsets run through a node's
// children in slot order, so child order matters throughout. GetLength, Write and Read must agree
// on one layout.
RefPtr<BaseChildObject1> BaseChildObject1::CreateObject()
{
    if (GetKind() == NodeKind::Base)
        return Create();
    // The same factory builds the nodes in Read, so a cloned node and a node read back are made
    // alike. Clone passes a null result on to its caller.
    return DocSerializeHelper::CreateNodeOfKind(DocSerializeHelper::KindOf(this));
}

// Fills an already created node from this one. Null params mean the parent and the whole subtree
// are copied and offsets are taken as stored.
void BaseChildObject1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    if (!params || params->m_bCopyParent)
        destination.SetParent(m_parent);
    // The copy vouches for nothing until it is found right where it stands.
    destination.m_ullGlyphVerified = destination.m_ullDOCVerified = 0;
    if (params && params->m_bSetupGlyphOffsets) {
        // Here the values go through the getters and are marked loaded. The other branch copies
        // the raw fields together with their flags, so a value not yet loaded stays not loaded in
        // the copy.
        destination.SetGlyphOffset(GetGlyphOffset(), true);
        destination.SetGlyphLength(GetGlyphLength(), true);
    } else {
        destination.m_ulGlyphOffset = m_ulGlyphOffset;
        destination.m_bGlyphOffsetLoaded = m_bGlyphOffsetLoaded;
        destination.m_ulGlyphLength = m_ulGlyphLength;
        destination.m_bGlyphLengthLoaded = m_bGlyphLengthLoaded;
    }
    // The copy remembers the number of the node it came from, not that node's own
    // m_ulOriginalObjectNumber, so a copy of a copy points one step back.
    destination.m_ulOriginalObjectNumber = m_ulObjectNumber;
    if (params && params->m_bSetupDOCOffsets) {
        destination.SetDocOffset(GetDOCOffset(), true);
        destination.SetDocLength(GetDOCLength(), true);
    } else {
        destination.m_cpDOCOffset = m_cpDOCOffset;
        destination.m_bDOCOffsetLoaded = m_bDOCOffsetLoaded;
        destination.m_cpDOCLength = m_cpDOCLength;
        destination.m_bDOCLengthLoaded = m_bDOCLengthLoaded;
    }
    destination.m_b3RTL = m_b3RTL;
    if ((!params || params->m_bCopySubObjects) && m_objects) {
        for (const RefPtr<BaseChildObject1>& child : *m_objects) {
            // Clone calls Copy_ again with the same params, so the subtree is copied recursively.
            // A null child is added as a null slot, which keeps slot indices equal in source and
            // copy.
            RefPtr<BaseChildObject1> copy = child ? child->Clone(params) : nullptr;
            BaseChildObject1* raw = copy.get();
            // Offset and flag must be read before AddObject_, which takes the copy over and resets
            // its offset.
            uint32_t offset = raw ? raw->m_ulGlyphOffset : 0;
            bool loaded = raw && raw->m_bGlyphOffsetLoaded;
            destination.AddObject_(std::move(copy), kAppend);
            // Entering clears the offset; the copy keeps what Copy_ gave it.
            if (raw && loaded)
                raw->SetGlyphOffset(offset, true);
        }
    }
}

RefPtr<BaseChildObject1> BaseChildObject1::Clone(const CopyParams* params)
{
    RefPtr<BaseChildObject1> copy = CreateObject();
    if (copy)
        Copy_(*copy, params);
    return copy;
}

void BaseChildObject1::Copy(
    const DocumentPosition& start, const DocumentPosition& end, NodeList& list, const CopyParams* params)
{
    DoCopyContent(start, end, nullptr, list, params);
}

// Collects copies of this node's descendants between start and end into list, keeping their
// nesting. The direct copies get the given parent, which Copy passes as null.
void BaseChildObject1::DoCopyContent(const DocumentPosition& start, const DocumentPosition& end,
    BaseChildObject1* parent, NodeList& list, const CopyParams* params)
{
    Ref<CopyParams> working = params ? params->Clone() : CopyParams::Create();
    // Clone must copy one node only, since the walk below visits the children itself. Left on,
    // children would arrive twice, and those outside the range would come along. The flag is set
    // on a working object rather than on the caller's params.
    working->m_bCopySubObjects = false;
    int64_t a = start.GetGlyphOffset();
    int64_t b = end.GetGlyphOffset();
    // Nested containers are walked with an explicit stack: each entry is a
    // source node, the copy its copies go under, and the list they join.
    struct Step {
        BaseChildObject1* source;
        BaseChildObject1* parent;
        NodeList* list;
    };
    std::vector<Step> work { { this, parent, &list } };
    // The lists are held by pointer because work and fills keep their addresses, which must stay
    // valid when this vector grows.
    std::vector<std::unique_ptr<NodeList>> childLists;
    // Lists of a copy's children are filled after the copy is made; they
    // are moved into the copy once the walk is done.
    std::vector<std::pair<BaseChildObject1*, NodeList*>> fills;
    while (!work.empty()) {
        // Taken by value, because the push_back further down can reallocate the stack while this
        // step is still in use.
        Step step = work.back();
        work.pop_back();
        BaseChildObject1* node = step.source;
        if (!node->m_objects)
            continue;
        // c is the glyph offset where the current child starts and f where it ends. Both are
        // summed from lengths, so the children's own stored offsets are not consulted.
        int64_t c = node->GetGlyphOffset();
        for (uint32_t i = 0; i < node->m_objects->size(); ++i) {
            BaseChildObject1* child = (*node->m_objects)[i].get();
            if (!child)
                continue;
            int64_t g = child->GetGlyphLength();
            int64_t f = c + g;
            // Children starting at or after the end finish the walk, except that an empty range
            // still looks at a child starting exactly there.
            if (c >= b && !(a == b && a == c))
                break;
            // With the range 5 to 8 and children of lengths 4, 3 and 4 from offset 0, the first
            // ends at 4 and is skipped, the second (4 to 7) and third (7 to 11) are taken. A
            // zero-length child sitting exactly at the start is taken too.
            bool take = a < f || (g == 0 && a == f);
            if (!take) {
                c = f;
                continue;
            }
            RefPtr<BaseChildObject1> copy;
            // A child that sticks out of the range on either side is represented by a placeholder.
            // In the example above both taken children do, as 4 is before 5 and 11 is past 8. This
            // test comes first, so a partly covered field or hidden run is not converted.
            if (c < a || f > b) {
                copy = child->newPlaceholder(false);
            } else if (child->IsKind(NodeKind::Field)) {
                // A field lying fully in the range is flattened to a plain run of its text.
                Ref<String> text = child->GetText();
                copy = TextRun::Create(text->View());
            } else if (child->IsKind(NodeKind::HiddenTextRun) && working->m_bConvertHiddenToActualText) {
                copy = static_cast<HiddenTextRun*>(child)->CreateTextRun();
            } else if (child->IsKind(NodeKind::HiddenTextRun) && working->m_bExcludeDeletedObjects) {
                copy = nullptr;
            } else {
                copy = child->Clone(working.get());
            }
            if (copy) {
                copy->SetParent(step.parent);
                // A field's children are not walked, because its text already stands for them.
                if (child->m_objects && !child->IsKind(NodeKind::Field)) {
                    childLists.push_back(std::make_unique<NodeList>());
                    // A container is recorded before its descendants, which are only reached once
                    // it is popped. The reverse pass below relies on that order.
                    fills.push_back({ copy.get(), childLists.back().get() });
                    work.push_back({ child, copy.get(), childLists.back().get() });
                }
                step.list->push_back(std::move(copy));
            }
            c = f;
        }
    }
    // Innermost first, so a copy holds its children before its parent
    // takes it.
    for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
        for (RefPtr<BaseChildObject1>& grandchild : *it->second) {
            // The raw pointer stays usable after the move because the parent copy then owns the
            // node.
            BaseChildObject1* raw = grandchild.get();
            bool placeholder = raw->m_bPlaceholder;
            // A copy keeps the offsets it was given.
            uint32_t offset = raw->m_ulGlyphOffset;
            bool loaded = raw->m_bGlyphOffsetLoaded;
            it->first->AddObject_(std::move(grandchild), kAppend);
            if (!placeholder)
                raw->SetGlyphOffset(offset, loaded);
        }
    }
}

// Returns the glyph offset just after the inserted content. The node is marked dirty once here, as
// nested levels recurse through DoInsertContent instead.
uint32_t BaseChildObject1::InsertContent(const DocumentPosition& position, const NodeList& list)
{
    uint32_t after = DoInsertContent(position, list);
    SetDirty(true, true);
    return after;
}

uint32_t BaseChildObject1::DoInsertContent(const DocumentPosition& position, const NodeList& list)
{
    // r and x track the same insertion point, r as a position and x as a saturated offset, and
    // must be advanced together. The caller's position is not moved.
    Ref<DocumentPosition> r = position.Clone();
    int64_t start = r->GetGlyphOffset();
    uint32_t x = start < 0 ? 0 : Saturate(static_cast<uint64_t>(start));
    if (list.empty())
        return x;
    Ref<CopyParams> defaults = CopyParams::Create();
    // Index of the child the next placeholder stands for, or -1 until one has been located.
    int64_t k = -1;
    for (size_t n = 0; n < list.size(); ++n) {
        BaseChildObject1* entry = list[n].get();
        if (!entry)
            continue;
        // A placeholder is not inserted itself: it names an existing child whose content receives
        // the entry's children.
        if (entry->IsPlaceholder()) {
            BaseChildObject1* target = nullptr;
            if (k < 0) {
                // The first placeholder finds its child by glyph offset, with a second lookup mode
                // as fallback. Later ones go by index: if the first matches child 2, k becomes 3
                // and a placeholder right after it takes child 3.
                target = GetBaseChildObjectAtOffsetEx(entry->GetGlyphOffset(), nullptr, 1);
                if (!target)
                    target = GetBaseChildObjectAtOffsetEx(entry->GetGlyphOffset(), nullptr, 0);
                k = target ? GetObjectIndex(target) : -1;
            } else {
                target = GetObject(static_cast<uint32_t>(k));
            }
            if (k >= 0)
                ++k;
            if (!target)
                continue;
            if (entry->m_objects && !entry->m_objects->empty()) {
                NodeList children(entry->m_objects->begin(), entry->m_objects->end());
                x = target->DoInsertContent(*r, children);
                r->MoveTo(x);
            }
            // Entries after a paragraph placeholder belong behind a paragraph break, so one is
            // made here and counts as one glyph. If three glyphs went in at 10, x is 13 and
            // becomes 14 after the break. The last entry needs no break.
            if (entry->IsKind(NodeKind::ParagraphPlaceholder) && n + 1 < list.size()) {
                if (DocumentContent* content = GetDocumentContent()) {
                    if (content->DoCreateParagraph(*r))
                        ++x;
                } else if (target->IsParagraph()) {
                    static_cast<Paragraph1*>(target)->Split(x, r->GetAfterParagraphObject());
                    ++x;
                }
                r->MoveTo(x);
            }
            continue;
        }
        // The list keeps its own nodes, and only a clone enters the tree.
        RefPtr<BaseChildObject1> copy = entry->Clone(defaults.get());
        if (!copy)
            continue;
        RefPtr<Object> cookie;
        int32_t index = -1;
        // When another node has taken the entry's place, the copy goes back to that slot. Index
        // and cookie must be fetched before the replacement is deleted, and the link is cleared so
        // that a later insertion does not follow it.
        if (BaseChildObject1* replacement = entry->GetReplacedBy()) {
            index = GetObjectIndex(replacement);
            cookie = replacement->GetLowLevelCookie();
            replacement->DeleteObjectFromParent(false);
            entry->SetReplacedBy(nullptr);
        } else {
            // Otherwise the copy goes in front of the child found at x, or at the end when there
            // is none.
            BaseChildObject1* at = GetBaseChildObjectAtOffset_(x);
            index = at ? GetObjectIndex(at) : -1;
        }
        BaseChildObject1* raw = copy.get();
        AddObject_(std::move(copy), index < 0 ? kAppend : static_cast<uint32_t>(index));
        raw->UpdateObjectFromObject(entry);
        // Only the new subtree's caches are stale (copied from its source);
        // the report below clears what the insertion moves.
        raw->DoClearCache();
        // Measured only after the copied caches are cleared. The same length feeds the change
        // report and both cursors: 5 glyphs inserted at 10 are reported at 10 and leave r and x at
        // 15.
        uint32_t length = raw->GetGlyphLength();
        ContentLengthChanged(x, length, false, false);
        // Must run before r moves on, since it expects the position where the new node starts.
        raw->LowLevelInsertObjectContent(*r, std::move(cookie));
        r->Move(static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX)));
        x = Saturate(static_cast<uint64_t>(x) + length);
    }
    return x;
}

// The base version ignores the cookie and only passes the call down, giving each child the
// position where its own glyphs begin.
void BaseChildObject1::LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object>)
{
    if (GetChildSlotCount() == 0)
        return;
    Ref<DocumentPosition> moving = position.Clone();
    moving->SetTableLevel(static_cast<int32_t>(GetTableLevel()));
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child)
            continue;
        child->LowLevelInsertObjectContent(*moving, nullptr);
        moving->Move(static_cast<int32_t>(std::min<uint32_t>(child->GetGlyphLength(), INT32_MAX)));
    }
}

// ---- Style records ----

namespace {

// The children of node that [a, b) asks, with their glyph offsets: those
// with a < end, and with emptyTakesStart the child at a = b; the walk ends
// at the first other child at or after b. Children whose glyphs the node
// does not count (a field's instructions) are passed over.
template <typename Visit>
void ForChildrenInRange(BaseChildObject1& node, int64_t a, int64_t b, bool emptyTakesStart,
    const std::function<bool(uint32_t)>& counts, const Visit& visit)
{
    int64_t c = node.GetGlyphOffset();
    for (uint32_t i = 0; i < node.GetChildSlotCount(); ++i) {
        BaseChildObject1* child = node.GetChildSlot(i);
        if (!child) {
            // An empty slot takes up one glyph in this walk.
            ++c;
            continue;
        }
        if (!counts(i))
            continue;
        int64_t f = c + child->GetGlyphLength();
        // With an empty range at 4 and children 0 to 4 and 4 to 9, the second is visited only if
        // emptyTakesStart is set, and the walk then ends. An empty range strictly inside a child
        // reaches that child either way.
        bool emptyHere = emptyTakesStart && a == b && c == a;
        if (c >= b && !emptyHere)
            break;
        if (a < f || emptyHere) {
            if (!visit(*child) || emptyHere)
                break;
        }
        c = f;
    }
}

} // namespace

// Adds no record itself, but hands the unchanged range and list to the children in order.
void BaseChildObject1::CopyCharacterStyles(
    const DocumentPosition& start, const DocumentPosition& end, NodeList& records)
{
    ForChildrenInRange(
        *this, start.GetGlyphOffset(), end.GetGlyphOffset(), false, [this](uint32_t i) { return CountsChildGlyphs(i); },
        [&](BaseChildObject1& child) {
            child.CopyCharacterStyles(start, end, records);
            return true;
        });
}

// Walks the same children in the same order as CopyCharacterStyles, so records meet the nodes in
// sequence. index and consumed are shared by reference, letting each child continue where the
// previous one stopped. The walk ends when the records run out.
void BaseChildObject1::SetCharacterStyles(const DocumentPosition& start, const DocumentPosition& end,
    const NodeList& records, uint32_t& index, uint32_t& consumed)
{
    ForChildrenInRange(
        *this, start.GetGlyphOffset(), end.GetGlyphOffset(), false, [this](uint32_t i) { return CountsChildGlyphs(i); },
        [&](BaseChildObject1& child) {
            if (index >= records.size())
                return false;
            child.SetCharacterStyles(start, end, records, index, consumed);
            return index < records.size();
        });
}

void BaseChildObject1::CopyParagraphStyles(
    const DocumentPosition& start, const DocumentPosition& end, NodeList& records)
{
    // Passing true lets an empty range reach the child that starts there, which the character
    // style walk would leave out.
    ForChildrenInRange(
        *this, start.GetGlyphOffset(), end.GetGlyphOffset(), true, [this](uint32_t i) { return CountsChildGlyphs(i); },
        [&](BaseChildObject1& child) {
            child.CopyParagraphStyles(start, end, records);
            return true;
        });
}

void BaseChildObject1::SetParagraphStyles(const DocumentPosition& start, const DocumentPosition& end,
    const NodeList& records, uint32_t& index, uint32_t& consumed)
{
    ForChildrenInRange(
        *this, start.GetGlyphOffset(), end.GetGlyphOffset(), true, [this](uint32_t i) { return CountsChildGlyphs(i); },
        [&](BaseChildObject1& child) {
            if (index >= records.size())
                return false;
            child.SetParagraphStyles(start, end, records, index, consumed);
            return index < records.size();
        });
}

// ---- The node form's base part ----

uint32_t BaseChildObject1::GetLength(DocSerializeHelper& context)
{
    if (!context.Enter())
        return UINT32_MAX;
    // Four for the child count, then one kind byte per slot plus the child's own form. A null slot
    // and a childless base node give 4 + 1 + 1 + 4 = 10.
    uint64_t length = 4;
    for (uint32_t i = 0; i < GetChildSlotCount() && length < UINT32_MAX; ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        ++length;
        if (DocSerializeHelper::KindOf(child) != DocSerializeHelper::kEmpty)
            length += child->GetLength(context);
    }
    context.Leave();
    return Saturate(length);
}

bool BaseChildObject1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    // Leave must follow each successful Enter, so later failures are carried in ok instead of
    // returning early.
    if (!context.Enter())
        return false;
    uint32_t count = GetChildSlotCount();
    bool ok = MobileHelperBinary::WriteUInt(&stream, count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        uint8_t kind = DocSerializeHelper::KindOf(child);
        ok = MobileHelperBinary::WriteByte(&stream, kind);
        // Kinds outside the table (placeholders) are written as empty
        // slots, so a reader never meets a form it cannot frame.
        if (ok && kind != DocSerializeHelper::kEmpty)
            ok = child->Write(stream, context);
    }
    context.Leave();
    return ok;
}

bool BaseChildObject1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    if (!context.Enter())
        return false;
    uint32_t count = 0;
    bool ok = MobileHelperBinary::ReadUInt(&stream, &count, false);
    // Every entry takes at least its kind byte.
    if (ok && count > stream.GetBytesRemaining())
        ok = false;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint8_t kind = 0;
        if (!MobileHelperBinary::ReadByte(&stream, &kind)) {
            ok = false;
            break;
        }
        RefPtr<BaseChildObject1> child = DocSerializeHelper::CreateNodeOfKind(kind);
        // A child is read completely before it is attached. On failure the earlier children stay
        // in this node, so a false result can leave it partly filled.
        if (child && !child->Read(stream, context)) {
            ok = false;
            break;
        }
        // A kind that gives no node is still added as a null slot, which preserves the indices of
        // the slots after it.
        AddObject_(std::move(child), kAppend);
    }
    context.Leave();
    return ok;
}

} // namespace kelmo
