/*
 * Implements the tree node: child lists, parent links, the walk over the tree, and margins and
 * offsets computed up to the root. Children are owned through references while the parent is a
 * plain pointer, so the destructor clears the links of children that still point to it. Two global
 * counters stand in for notifications: one moves when a child list changes, the other when a
 * parent link may change. A node trusts its remembered root only while the second counter stands
 * still. View scale and fonts are asked of the root, which a derived class can answer.
 */
#include "App/Classes/WordProcessor/BaseChildObject.h"

#include "App/Classes/WordProcessor/ViewFont.h"

#include <atomic>

namespace kelmo::wp {

namespace {

// The double nearest 1/18.
constexpr double kTwipsToPixels = 1.0 / 18.0;

// Clamps before the cast, because converting an out-of-range double to an integer is undefined.
// The tests are written negated so that NaN, which fails each comparison, ends up in the first
// branch and gives INT32_MIN.
int32_t Truncated(double value) noexcept
{
    if (!(value > -2147483648.0))
        return INT32_MIN;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Starts at 1: a record made at 0 is never good.
std::atomic<uint64_t> g_layoutEpoch { 1 };
// Starts at 1 as well, so the m_rootEpoch of 0 in a new node matches no epoch and its first lookup
// has to walk.
std::atomic<uint64_t> g_treeEpoch { 1 };

} // namespace

uint64_t BaseChildObject::LayoutEpoch() noexcept
{
    // Relaxed order is enough for the count itself, but it publishes no other data between
    // threads.
    return g_layoutEpoch.load(std::memory_order_relaxed);
}

void BaseChildObject::LayoutMayHaveMoved() noexcept
{
    g_layoutEpoch.fetch_add(1, std::memory_order_relaxed);
}

void BaseChildObject::TreeMayHaveChanged() noexcept
{
    g_treeEpoch.fetch_add(1, std::memory_order_relaxed);
}

void BaseChildObject::setParent(BaseChildObject* parent) noexcept
{
    m_parent = parent;
    TreeMayHaveChanged();
}

int32_t IPHONE_TWIPS_TO_PIXELS(int32_t twips) noexcept
{
    // 100 twips are 5.55 units and become 5; converting 5 back gives 90, so a round trip can lose
    // up to 17 twips.
    return Truncated(twips * kTwipsToPixels);
}

int32_t IPHONE_PIXELS_TO_TWIPS(int32_t units) noexcept
{
    return Truncated(units / kTwipsToPixels);
}

BaseChildObject::~BaseChildObject()
{
    // Children still held elsewhere no longer point here; no remembered
    // root is this node any more.
    TreeMayHaveChanged();
    for (const Ref<BaseChildObject>& child : m_objects) {
        // A child that has since been given another parent keeps that link.
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
}

void BaseChildObject::addObject2(Ref<BaseChildObject> node)
{
    // Linked before the push, since the move leaves node empty. A former parent's list is not
    // touched here.
    node->m_parent = this;
    TreeMayHaveChanged();
    m_objects.push_back(std::move(node));
    LayoutMayHaveMoved();
}

void BaseChildObject::insertObject(Ref<BaseChildObject> node, uint32_t index)
{
    node->m_parent = this;
    TreeMayHaveChanged();
    // An index past the end appends: 9 in a list of three children becomes 3.
    size_t at = index < m_objects.size() ? index : m_objects.size();
    m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
    LayoutMayHaveMoved();
}

BaseChildObject* BaseChildObject::objectAtIndex(int64_t index) const noexcept
{
    // The negative test must come first, because the cast would turn -1 into a huge unsigned
    // number.
    if (index < 0 || static_cast<uint64_t>(index) >= m_objects.size())
        return nullptr;
    return m_objects[static_cast<size_t>(index)].get();
}

int64_t BaseChildObject::indexOfObject(const BaseChildObject* node) const noexcept
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
#ifdef KELMO_TREE_PROBE
        ++LayoutWalkProbe::s_children;
#endif
        if (m_objects[i].get() == node)
            return static_cast<int64_t>(i);
    }
    return -1;
}

void BaseChildObject::removeObjectAtIndex(size_t index)
{
    if (index < m_objects.size())
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    // The layout count moves on even when the index was past the end and nothing was removed.
    LayoutMayHaveMoved();
}

void BaseChildObject::removeAllObjects()
{
    m_objects.clear();
    LayoutMayHaveMoved();
}

BaseChildObject* BaseChildObject::topLevelDocument() noexcept
{
    const uint64_t epoch = g_treeEpoch.load(std::memory_order_relaxed);
    // A remembered root is good only if no parent link has changed since it was stored; otherwise
    // the loop below climbs again.
    if (m_rootEpoch == epoch && m_root)
        return m_root;
    // Up to the root, or to an ancestor that remembers it.
    BaseChildObject* node = this;
    while (node->m_parent) {
        node = node->m_parent;
        if (node->m_rootEpoch == epoch && node->m_root) {
            node = node->m_root;
            break;
        }
    }
    // Only the node that was asked remembers the result, not the ancestors passed on the way.
    m_root = node;
    m_rootEpoch = epoch;
    return node;
}

int32_t BaseChildObject::tableLevel() const noexcept
{
    return m_parent ? m_parent->tableLevel() : 0;
}

void BaseChildObject::DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator& iterator)
{
    // The node is held: a handler may drop it from its parent.
    Ref<BaseChildObject> self(*this);
    iterator.HandleObjectStart(*this, level, index, count);
    // The count is taken after the start handler, so children it adds are walked too. The second
    // loop test stops the walk if a handler shortens the list: with five children cut to three, no
    // index above 2 is read, though the count passed on stays 5.
    const int32_t children = static_cast<int32_t>(m_objects.size());
    for (int32_t i = 0; i < children && static_cast<size_t>(i) < m_objects.size(); ++i) {
        Ref<BaseChildObject> child = m_objects[static_cast<size_t>(i)];
        child->DoIterate(level + 1, i, children, iterator);
    }
    iterator.HandleObjectEnd(*this, level, index, count);
}

double BaseChildObject::GetViewScaleFactor() noexcept
{
    BaseChildObject* root = topLevelDocument();
    // A root that does not override this answers 0 here; calling root->GetViewScaleFactor() on
    // itself would never return.
    return root == this ? 0 : root->GetViewScaleFactor();
}

RefPtr<ViewFont> BaseChildObject::FontFromStyle(const StyleObject* style)
{
    BaseChildObject* root = topLevelDocument();
    return root == this ? nullptr : root->FontFromStyle(style);
}

double BaseChildObject::XOffsetFromTopLevel() noexcept
{
    // Each level's left margin is cut to a whole number, when scaled, before it is added, whereas
    // YOffsetFromTopLevel adds its products uncut.
    return leftMarginScaled() + (m_parent ? m_parent->XOffsetFromTopLevel() : 0.0);
}

double BaseChildObject::YOffsetFromTopLevel() noexcept
{
    return topMargin * GetViewScaleFactor() + (m_parent ? m_parent->YOffsetFromTopLevel() : 0.0);
}

int32_t BaseChildObject::leftMarginScaled() noexcept
{
    // A margin of 15 at scale 1.5 is 22.5 and becomes 22; with the flag off it stays 15 at any
    // scale.
    return scaleLeftAndRightMargins ? Truncated(leftMargin * GetViewScaleFactor()) : leftMargin;
}

int32_t BaseChildObject::rightMarginScaled() noexcept
{
    return scaleLeftAndRightMargins ? Truncated(rightMargin * GetViewScaleFactor()) : rightMargin;
}

void BaseChildObject::Copy(BaseChildObject& target) const
{
    // The copy points to the same parent, but it is not in that parent's child list until someone
    // adds it.
    target.m_parent = m_parent;
    TreeMayHaveChanged();
    for (const Ref<BaseChildObject>& child : m_objects) {
        // A child whose copyObject gives null is left out. addObject2 also relinks each copied
        // child to the target, since the child's own Copy had pointed it to this node.
        if (RefPtr<BaseChildObject> copy = child->copyObject())
            target.addObject2(copy.releaseNonNull());
    }
    target.width = width;
    target.topMargin = topMargin;
    target.bottomMargin = bottomMargin;
    target.leftMargin = leftMargin;
    target.rightMargin = rightMargin;
}

} // namespace kelmo::wp
