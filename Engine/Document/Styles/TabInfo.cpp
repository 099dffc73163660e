/*
 * Holds tab stops in position order, resolves inherited ones, and carries edits to the backing and
 * the undo history. A set with the kOwnStops bit answers from its own list; without the bit it
 * asks the first parent style, which may ask its own parent in turn. Edits come in layers: the
 * underscore methods change the model, the Do methods taking plain values also push the set to the
 * backing, and the undoable ones add undo actions. The model must change before
 * SetLowLevelTabStops runs, because that hands over the whole set as it then stands.
 */
#include "Engine/Document/Styles/TabInfo.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/Undo/DocTabStopUndoActions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/StyleLimits.h"
#include "Platform/Foundation/Bundle.h"

#include <cmath>

namespace kelmo {

// ---- TabStop1 ----

void TabStop1::SetPosition_(double inches)
{
    // A NaN compares false with every number, so it would upset the ordered insert and could not
    // be found again by position.
    m_position = std::isfinite(inches) ? inches : 0;
}

Ref<TabStop1> TabStop1::Clone() const
{
    Ref<TabStop1> clone = Create(m_bIgnoreStop);
    Copy(*clone);
    return clone;
}

void TabStop1::Copy(TabStop1& target) const
{
    target.m_bIgnoreStop = m_bIgnoreStop;
    target.m_position = m_position;
    target.m_eType = m_eType;
    target.m_eLeaderType = m_eLeaderType;
}

bool TabStop1::Match(const TabStop1& other) const
{
    return m_bIgnoreStop == other.m_bIgnoreStop && m_position == other.m_position && m_eType == other.m_eType
        && m_eLeaderType == other.m_eLeaderType;
}

// All three values are read before one is stored, so a short read leaves the stop unchanged. The
// setters then apply the ranges: a stored kind of 9 becomes 0.
bool TabStop1::Read(BaseBinaryInputStream& stream)
{
    double position = 0;
    uint16_t type = 0, leader = 0;
    if (!MobileHelperBinary::ReadDouble(&stream, &position) || !MobileHelperBinary::ReadUShort(&stream, &type, false)
        || !MobileHelperBinary::ReadUShort(&stream, &leader, false))
        return false;
    SetPosition_(position);
    SetTabStopType_(type);
    SetLeaderType_(leader);
    return true;
}

bool TabStop1::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelperBinary::WriteDouble(&stream, m_position)
        && MobileHelperBinary::WriteUShort(&stream, static_cast<uint16_t>(m_eType))
        && MobileHelperBinary::WriteUShort(&stream, static_cast<uint16_t>(m_eLeaderType));
}

// ---- TabInfo ----

TabInfo::Stops& TabInfo::GetOrCreateTabStops()
{
    // Creating the list also sets the bit, so from here on even an empty list hides the parent's
    // stops.
    if (!m_pTabStops) {
        m_pTabStops = std::make_unique<Stops>();
        AddToMask(kOwnStops);
    }
    return *m_pTabStops;
}

// Inheritance exists for sets owned by a paragraph style; with another owner, or a style without a
// parent, the result is null and readers report no stops.
TabInfo* TabInfo::GetParentTabInfo() const
{
    auto* style = dynamic_cast<ParagraphStyleBase*>(m_pOwner_);
    if (!style)
        return nullptr;
    ParagraphStyleParentIterator parents(*style, true);
    ParagraphStyleBase* parent = parents.GetNext();
    return parent ? parent->GetTabInfo() : nullptr;
}

// Markers are left out of the count: a list with a marker at 1 and stops at 2 and 3 gives 2. The
// bit can be set while the list is null, as after reading a zero count, hence the inner check.
uint32_t TabInfo::GetTabStopCount() const
{
    if (HasBits(kOwnStops)) {
        uint32_t count = 0;
        if (m_pTabStops) {
            for (const Ref<TabStop1>& stop : *m_pTabStops)
                count += stop->m_bIgnoreStop ? 0 : 1;
        }
        return count;
    }
    // The guard lives until the recursive call returns, so it counts nested parents; past 192
    // levels the answer is 0 instead of deeper recursion.
    StyleDepthGuard depth;
    TabInfo* parent = depth.ok() ? GetParentTabInfo() : nullptr;
    return parent ? parent->GetTabStopCount() : 0;
}

// The index skips markers, unlike the index of GetTabStopIndex and the delete and modify methods.
// With a marker followed by stops A and B, index 0 here is A, while DeleteTabStop(0) removes the
// marker.
TabStop1* TabInfo::GetTabStop(uint32_t index) const
{
    if (HasBits(kOwnStops)) {
        if (!m_pTabStops)
            return nullptr;
        for (const Ref<TabStop1>& stop : *m_pTabStops) {
            if (stop->m_bIgnoreStop)
                continue;
            if (index-- == 0)
                return stop.get();
        }
        return nullptr;
    }
    StyleDepthGuard depth;
    TabInfo* parent = depth.ok() ? GetParentTabInfo() : nullptr;
    return parent ? parent->GetTabStop(index) : nullptr;
}

int32_t TabInfo::GetTabStopIndex(double position)
{
    Stops& stops = GetOrCreateTabStops();
    for (size_t i = 0; i < stops.size(); ++i) {
        if (stops[i]->GetPosition() == position)
            return static_cast<int32_t>(i);
    }
    return -1;
}

TabStop1* TabInfo::AddTabStop_(double position, int32_t type, int32_t leader)
{
    Ref<TabStop1> stop = TabStop1::Create(false);
    stop->SetPosition_(position);
    stop->SetTabStopType_(type);
    stop->SetLeaderType_(leader);
    // Taken before the move empties the Ref; the list then keeps the stop alive, so the pointer
    // holds as long as the stop stays in a list.
    TabStop1* raw = stop.get();
    DoAddTabStop(std::move(stop));
    return raw;
}

TabStop1* TabInfo::AddIgnoreTabStop_(double position)
{
    Ref<TabStop1> stop = TabStop1::Create(true);
    stop->SetPosition_(position);
    TabStop1* raw = stop.get();
    DoAddTabStop(std::move(stop));
    return raw;
}

void TabInfo::DoAddTabStop(Ref<TabStop1> stop)
{
    Stops& stops = GetOrCreateTabStops();
    size_t at = 0;
    // Using <= puts a new stop behind its equals, and duplicates are kept: adding 2.0 to 1.0, 2.0,
    // 3.0 inserts at index 2.
    while (at < stops.size() && stops[at]->GetPosition() <= stop->GetPosition())
        ++at;
    stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(at), std::move(stop));
}

// The stops themselves are shared, not cloned, so a later change to one shows in both sets. Each
// is merged in by position. A source without a list changes nothing, and inheritance stays as it
// was.
void TabInfo::AddTabStops_(const TabInfo& other)
{
    if (!other.m_pTabStops || &other == this)
        return;
    Stops copy = *other.m_pTabStops;
    for (Ref<TabStop1>& stop : copy)
        DoAddTabStop(stop);
}

void TabInfo::ReplaceTabStops_(const TabInfo* other)
{
    // Checked before the clear, which would otherwise empty the source too.
    if (other == this)
        return;
    if (m_pTabStops)
        m_pTabStops->clear();
    if (other)
        AddTabStops_(*other);
}

void TabInfo::DeleteTabStop_(uint32_t index)
{
    if (m_pTabStops && index < m_pTabStops->size())
        m_pTabStops->erase(m_pTabStops->begin() + index);
}

void TabInfo::ModifyTabStop_(uint32_t index, double position, int32_t type, int32_t leader)
{
    // The stop is replaced rather than changed in place, since its new position may belong
    // elsewhere in the order.
    DeleteTabStop_(index);
    AddTabStop_(position, type, leader);
}

void TabInfo::MarkDocumentDirty()
{
    if (DocumentBase* document = GetDocument())
        document->SetDirty();
}

TabStop1* TabInfo::DoAddTabStop(double position, int32_t type, int32_t leader)
{
    TabStop1* stop = AddTabStop_(position, type, leader);
    SetLowLevelTabStops();
    MarkDocumentDirty();
    return stop;
}

void TabInfo::DoDeleteTabStop(uint32_t index)
{
    // Unlike its adding counterpart this does not mark the document dirty; DeleteTabStop does that
    // itself.
    DeleteTabStop_(index);
    SetLowLevelTabStops();
}

// Without a document or its content there is no backing to reach, and the model change simply
// stands.
void TabInfo::SetLowLevelTabStops()
{
    DocumentBase* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (content)
        content->LowLevelSetTabStops(dynamic_cast<BaseChildObject1*>(GetOwningObject()), this);
}

TabStop1* TabInfo::AddTabStop(double position, int32_t type, int32_t leader)
{
    InfoInternalCalls bracket(*this);
    TabStop1* stop = DoAddTabStop(position, type, leader);
    DocumentBase* document = GetDocument();
    // Registered after the add, because the undo action is built from the finished stop.
    if (document && document->GetUndoEnabled())
        document->RegisterUndoAction_(DocAddTabStopUndoAction::Create(document, GetOwningObject(), *this, *stop).get());
    return stop;
}

void TabInfo::DeleteTabStop(uint32_t index)
{
    InfoInternalCalls bracket(*this);
    DocumentBase* document = GetDocument();
    Stops& stops = GetOrCreateTabStops();
    // Registered before the delete, while the stop is still in the list to be handed to the undo
    // action.
    if (document && document->GetUndoEnabled() && index < stops.size()) {
        document->RegisterUndoAction_(
            DocDeleteTabStopUndoAction::Create(document, GetOwningObject(), *this, *stops[index]).get());
    }
    DoDeleteTabStop(index);
    MarkDocumentDirty();
}

void TabInfo::DeleteAllTabStops()
{
    InfoInternalCalls bracket(*this);
    DocumentBase* document = GetDocument();
    if (document)
        document->StartUndoTethering();
    // Each pass removes the front stop, so index 0 stays right as the list shrinks. Going through
    // DeleteTabStop gives every stop its own undo action inside the tethering.
    while (m_pTabStops && !m_pTabStops->empty())
        DeleteTabStop(0);
    if (document)
        document->StopUndoTethering(Bundle::LocalizedString(u"Delete All Tab Stops", u"Quv_Localizable").get());
}

void TabInfo::ModifyTabStop(uint32_t index, double position, int32_t type, int32_t leader)
{
    InfoInternalCalls bracket(*this);
    DocumentBase* document = GetDocument();
    if (document)
        document->StartUndoTethering();
    DeleteTabStop(index);
    AddTabStop(position, type, leader);
    if (document)
        document->StopUndoTethering(Bundle::LocalizedString(u"Modify Tab Stop", u"Quv_Localizable").get());
}

Ref<TabInfo> TabInfo::Clone() const
{
    Ref<TabInfo> clone = Create(m_pOwner_);
    Copy(*clone);
    return clone;
}

// Stops are cloned, so the copy can be edited apart from the source, in contrast to AddTabStops_.
// They are appended unsorted because the source order carries over.
void TabInfo::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    auto* tabs = dynamic_cast<TabInfo*>(&target);
    // Copying onto itself must stop here, as clearing the target below would wipe the source.
    if (!tabs || tabs == this || !HasBits(kOwnStops))
        return;
    Stops& stops = tabs->GetOrCreateTabStops();
    stops.clear();
    if (m_pTabStops) {
        for (const Ref<TabStop1>& stop : *m_pTabStops)
            stops.push_back(stop->Clone());
    }
}

// Compares own lists, not the stops in effect: two inheriting sets match whatever their parents
// hold, and a missing list differs from an empty one.
bool TabInfo::Match(const TabInfo& other) const
{
    if (!m_pTabStops || !other.m_pTabStops)
        return !m_pTabStops && !other.m_pTabStops;
    if (m_pTabStops->size() != other.m_pTabStops->size())
        return false;
    for (size_t i = 0; i < m_pTabStops->size(); ++i) {
        if (!(*m_pTabStops)[i]->Match(*(*other.m_pTabStops)[i]))
            return false;
    }
    return true;
}

uint32_t TabInfo::GetLength(Object* context) const
{
    // Must use the same cap as Write, or the length would not fit the bytes written. Three stops
    // add 2 + 3 * 12 = 38 bytes to the base part.
    size_t count = m_pTabStops ? std::min<size_t>(m_pTabStops->size(), 0xFFFF) : 0;
    return InfoBase::GetLength(context) + 2 + static_cast<uint32_t>(count) * TabStop1::kLength;
}

bool TabInfo::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint16_t count = 0;
    if (!InfoBase::Read(stream, context) || !MobileHelperBinary::ReadUShort(&stream, &count, false))
        return false;
    // The stops must all be there before any is made.
    if (static_cast<uint64_t>(count) * TabStop1::kLength > stream.GetBytesRemaining())
        return false;
    uint16_t mask = GetMask();
    if (count == 0) {
        m_pTabStops = nullptr;
        return true;
    }
    // Built aside, so a stop that fails to read leaves the former list in place, though the base
    // part has been read by then.
    auto stops = std::make_unique<Stops>();
    stops->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Ref<TabStop1> stop = TabStop1::Create(false);
        if (!stop->Read(stream))
            return false;
        stops->push_back(std::move(stop));
    }
    m_pTabStops = std::move(stops);
    SetMask(mask);
    return true;
}

bool TabInfo::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    // The count is stored in 16 bits; stops past 65535 are left out, so the count still agrees
    // with the stops that follow it.
    size_t count = m_pTabStops ? std::min<size_t>(m_pTabStops->size(), 0xFFFF) : 0;
    if (!InfoBase::Write(stream, context) || !MobileHelperBinary::WriteUShort(&stream, static_cast<uint16_t>(count)))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!(*m_pTabStops)[i]->Write(stream))
            return false;
    }
    return true;
}

} // namespace kelmo
