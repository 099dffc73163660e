/*
 * Adds children to a container and finds them by position, list level or ancestry. Lookups through
 * indexOfChildFromHint share m_childLookupHint, the index of the last hit, so even const calls
 * change state. Other lookups scan with indexOfObject or climb the parent links from a nested
 * object. Where an index is returned, -1 means not found, and the neighbour lookups turn that into
 * null.
 */
#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <algorithm>

namespace kelmo::wp {

DocumentObjectContainer::DocumentObjectContainer() : lastModifiedDate(Date::Now()) { }

Paragraph& DocumentObjectContainer::makeParagraph()
{
    Ref<Paragraph> paragraph = Paragraph::initWithParent(this);
    // The reference is taken first because the Ref is handed over on the next line.
    Paragraph& made = *paragraph.get();
    addObject2(std::move(paragraph));
    return made;
}

Table& DocumentObjectContainer::makeTable()
{
    Ref<Table> table = Table::Create();
    Table& made = *table.get();
    addObject2(std::move(table));
    return made;
}

void DocumentObjectContainer::insertDocumentObject(Ref<DocumentObject> object, int32_t index)
{
    // A negative index inserts at the front; one past the end is passed on unchanged.
    insertObject(std::move(object), index < 0 ? 0u : static_cast<uint32_t>(index));
}

void DocumentObjectContainer::insertDocumentObjects(const std::vector<Ref<DocumentObject>>& list, int32_t index)
{
    // The index moves on with each object, so three objects from index 2 go to 2, 3 and 4. The
    // list's order holds for a start of 0 or more.
    for (const Ref<DocumentObject>& object : list)
        insertDocumentObject(object, index++);
}

DocumentObject* DocumentObjectContainer::firstDocumentObject() const noexcept
{
    return DynamicCast<DocumentObject>(objectAtIndex(0));
}

DocumentObject* DocumentObjectContainer::lastDocumentObject() const noexcept
{
    // The count is made signed before the subtraction, so an empty container asks for -1 and not a
    // huge wrapped index.
    return DynamicCast<DocumentObject>(objectAtIndex(static_cast<int64_t>(objectCount()) - 1));
}

DocumentObject* DocumentObjectContainer::previousDocumentObject(const DocumentObject* child) const noexcept
{
    int64_t index = indexOfChildFromHint(child);
    return index > 0 ? DynamicCast<DocumentObject>(objectAtIndex(index - 1)) : nullptr;
}

DocumentObject* DocumentObjectContainer::nextDocumentObject(const DocumentObject* child) const noexcept
{
    int64_t index = indexOfChildFromHint(child);
    // Without the check, a child that isn't found (-1) would yield the first child as its
    // successor.
    return index >= 0 ? DynamicCast<DocumentObject>(objectAtIndex(index + 1)) : nullptr;
}

// Looks for a sibling at the same list level, skipping deeper ones and giving up at a shallower
// one, which ends the list. With levels 1, 2, 2, 1, 0, 1 and level 1, going forward from index 0
// finds index 3; from index 3 the 0 stops the search and index 5 is not reached.
DocumentObject* DocumentObjectContainer::documentObjectAtLevel(
    const DocumentObject* child, int32_t level, int64_t step) const noexcept
{
    const int64_t index = indexOfObject(child);
    if (index < 0)
        return nullptr;
    const auto count = static_cast<int64_t>(objectCount());
    for (int64_t i = index + step; i >= 0 && i < count; i += step) {
        auto* object = DynamicCast<DocumentObject>(objectAtIndex(i));
        if (!object || object->GetLevel() < level)
            return nullptr;
        if (object->GetLevel() == level)
            return object;
    }
    return nullptr;
}

DocumentObject* DocumentObjectContainer::previousDocumentObject(
    const DocumentObject* child, int32_t level) const noexcept
{
    return documentObjectAtLevel(child, level, -1);
}

DocumentObject* DocumentObjectContainer::nextDocumentObject(const DocumentObject* child, int32_t level) const noexcept
{
    return documentObjectAtLevel(child, level, 1);
}

Document* DocumentObjectContainer::document() noexcept
{
    // The walk starts at this object, so a Document returns itself.
    for (BaseChildObject* node = this; node; node = node->parent()) {
        if (auto* root = DynamicCast<Document>(node))
            return root;
    }
    return nullptr;
}

DocumentObject* DocumentObjectContainer::topLevelDocumentObject(DocumentObject* object) noexcept
{
    BaseChildObject* node = object;
    while (node && node->parent() && !DynamicCast<Document>(node->parent()))
        node = node->parent();
    // The climb ran out of parents without meeting a Document, so the object belongs to no
    // document tree.
    if (!node || !node->parent())
        return nullptr;
    return DynamicCast<DocumentObject>(node);
}

DocumentObject* DocumentObjectContainer::immediateChildDocumentObject(DocumentObject* object) const noexcept
{
    BaseChildObject* node = object;
    // Ends at the ancestor standing directly in this container, or at null when the object lies
    // outside it.
    while (node && node->parent() != this)
        node = node->parent();
    return node ? DynamicCast<DocumentObject>(node) : nullptr;
}

int64_t DocumentObjectContainer::indexOfImmediateChildDocumentObject(DocumentObject* object) const noexcept
{
    return indexOfChildFromHint(immediateChildDocumentObject(object));
}

// Tries the last hit and its two neighbours before walking the list, which makes stepping through
// siblings cheap. The hint is only a starting place: each candidate is compared with the child, so
// a stale hint costs time but not correctness. A miss leaves it unchanged.
int64_t DocumentObjectContainer::indexOfChildFromHint(const BaseChildObject* child) const noexcept
{
    if (!child)
        return -1;
    const size_t count = objectCount();
    const size_t hint = m_childLookupHint;
    // With hint 0, hint - 1 wraps to the largest size_t and fails the range test below.
    for (size_t probe : { hint, hint + 1, hint - 1 }) {
        if (probe < count && objects()[probe].get() == child)
            return static_cast<int64_t>(m_childLookupHint = probe);
    }
    // Outward from the hint, forward first: a run of edits moves on through
    // the children, so the walks of a run add up to one pass.
    const size_t from = std::min(hint, count);
    // The start is capped at the count because children may have gone since the hint was set. With
    // hint 5 and 8 children the order is 5, 4, 6, 3, 7, 2, 1, 0.
    for (size_t ahead = from, behind = from; ahead < count || behind > 0;) {
#ifdef KELMO_TREE_PROBE
        ++LayoutWalkProbe::s_children;
#endif
        if (ahead < count && objects()[ahead].get() == child)
            return static_cast<int64_t>(m_childLookupHint = ahead);
        if (behind > 0 && objects()[behind - 1].get() == child)
            return static_cast<int64_t>(m_childLookupHint = behind - 1);
        ++ahead;
        if (behind > 0)
            --behind;
    }
    return -1;
}

int64_t DocumentObjectContainer::indexOfTopLevelDocumentObject(DocumentObject* object) const noexcept
{
    DocumentObject* top = topLevelDocumentObject(object);
    // The search covers this container's own children, so the answer is -1 unless the top-level
    // object stands directly in it.
    return top ? indexOfObject(top) : -1;
}

bool DocumentObjectContainer::isEmpty() const noexcept
{
    for (const Ref<BaseChildObject>& child : objects()) {
        auto* paragraph = DynamicCast<Paragraph>(child.get());
        // A child that isn't a paragraph counts as content, so a table with blank cells makes the
        // container non-empty. No children at all counts as empty.
        if (!paragraph || !paragraph->isEmpty())
            return false;
    }
    return true;
}

bool DocumentObjectContainer::containsTable() const noexcept
{
    // Only direct children are looked at.
    for (const Ref<BaseChildObject>& child : objects()) {
        if (DynamicCast<Table>(child.get()))
            return true;
    }
    return false;
}

RefPtr<BaseChildObject> DocumentObjectContainer::copyObject() const
{
    Ref<DocumentObjectContainer> copy = Create();
    Copy(*copy);
    return copy;
}

} // namespace kelmo::wp
