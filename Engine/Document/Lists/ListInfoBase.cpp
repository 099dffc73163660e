/*
 * Holds a paragraph style's list settings and resolves what they leave open by walking up the
 * parent styles. The getters first try the own level style through GetListLevelStyle_, which each
 * kind overrides, and then usually ask the parent's same getter under a depth guard. The mask bit
 * kListSpecified gates most own answers, so setters have to raise it for a value to count. Getters
 * ending in an underscore mostly answer without asking a parent.
 */
#include "Engine/Document/Lists/ListInfoBase.h"

#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/CharacterStyle.h"

#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

RefPtr<InfoBase> ListInfoBase::CloneInfo() const
{
    // CreateObject picks the concrete kind and Copy fills it in; a kind that creates nothing
    // yields null.
    RefPtr<ListInfoBase> made = CreateObject(GetOwner());
    if (made)
        Copy(*made);
    return made;
}

void ListInfoBase::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    auto* to = dynamic_cast<ListInfoBase*>(&target);
    // When the source specifies nothing, the target keeps its own list fields instead of having
    // them reset.
    if (!to || !HasBits(kListSpecified))
        return;
    to->m_bList = m_bList;
    to->m_listStyle = m_listStyle;
    // Cloned so that the two informations never edit the same level style.
    to->m_listLevelStyle = m_listLevelStyle ? m_listLevelStyle->Clone() : nullptr;
    to->m_uiListLevelStyleIndent = m_uiListLevelStyleIndent;
}

ListInfoBase* ListInfoBase::GetParentListInfo() const
{
    // An information whose owner is not a paragraph style has no parent, so every walk ends with
    // its own answer.
    auto* owner = dynamic_cast<ParagraphStyleBase*>(GetOwner());
    if (!owner)
        return nullptr;
    ParagraphStyleParentIterator parents(*owner, true);
    ParagraphStyleBase* parent = parents.GetNext();
    ListInfoBase* info = parent ? parent->GetListInfo() : nullptr;
    // A parent that leads back to this very information counts as none, which stops the shortest
    // loop at once.
    return info != this ? info : nullptr;
}

// Every parent walk below is bounded by the style depth guard, so a style
// sheet whose parents loop cannot recurse without end.

bool ListInfoBase::GetList() const
{
    if (HasBits(kListSpecified))
        return GetList_();
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    // Without a parent the own flag stands (false unless a kind keeps it
    // otherwise).
    return parent ? parent->GetList() : GetList_();
}

int32_t ListInfoBase::GetListStyle(uint32_t level) const
{
    // Unlike the list flag, an unspecified style is not asked of the parent here; only the type
    // lookup behind GetListStyle_ can reach it.
    if (!HasBits(kListSpecified))
        return 0;
    if (!m_listLevelStyle)
        return m_listStyle;
    return GetListStyle_(level);
}

int32_t ListInfoBase::GetListType(uint32_t level) const
{
    if (HasBits(kListSpecified)) {
        ListLevelStyleBase* own = GetListLevelStyle_(level);
        // Type 0 means unset and passes the question on. Type 1, which the level setters store for
        // no list style, is a real answer and ends the walk.
        if (own && own->GetListType() != 0)
            return own->GetListType();
    }
    // The guard is a local so that it lives until the recursive call below has returned.
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent ? parent->GetListType(level) : 0;
}

String* ListInfoBase::GetFormat(uint32_t level) const
{
    if (HasBits(kListSpecified)) {
        ListLevelStyleBase* own = GetListLevelStyle_(level);
        if (own && own->GetFormat())
            return own->GetFormat();
    }
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent ? parent->GetFormat(level) : nullptr;
}

bool ListInfoBase::GetStartAt(uint32_t level, int32_t* out) const
{
    if (HasBits(kListSpecified)) {
        ListLevelStyleBase* own = GetListLevelStyle_(level);
        // A document level's start the file sets counts, 0 too (a heading
        // list numbered from 0); a slide level's 0 is unset.
        if (own && own->HasBits(ListLevelStyleBase::kStartAt)
            && (own->GetStartAt() != 0 || dynamic_cast<DocumentListLevelStyle*>(own))) {
            // A caller that only wants to know whether a start is given may pass null.
            if (out)
                *out = static_cast<int32_t>(own->GetStartAt());
            return true;
        }
    }
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent && parent->GetStartAt(level, out);
}

RefPtr<CharacterStyle> ListInfoBase::GetBulletOrNumberCharacterStyle(
    uint32_t level, const CharacterStyle* textStyle) const
{
    if (dynamic_cast<NonDocumentListLevelStyle*>(GetListLevelStyle_(level))) {
        // A slide's level names what it changes; the face, size and colour
        // it leaves come from the same level of its layout's and master's
        // lists.
        RefPtr<CharacterStyle> result
            = textStyle ? RefPtr<CharacterStyle>(textStyle->Clone()) : CharacterStyle::Create();
        // The clone carries the underline of the text, which the label must not show.
        result->SetUnderlineStyle_(0);
        // Decided once from this information, so a parent of another list style cannot change
        // whether a bullet font applies.
        const bool bullet = GetListStyle(level) == ListLevelStyleBase::kListStyleBulleted;
        uint16_t done = 0;
        const ListInfoBase* info = this;
        for (uint32_t step = 0; info && step < StyleLimits::kMaxResolutionDepth; ++step) {
            // Bits in done mark what a nearer level has settled. If the own level sets the colour
            // and the layout sets colour and size, the layout adds only the size.
            if (auto* at = dynamic_cast<NonDocumentListLevelStyle*>(info->GetListLevelStyle_(level)))
                done |= at->ApplyBulletStyle(*result, textStyle, bullet, done);
            // This walk is a loop, not a recursion, so the step limit takes the place of the depth
            // guard.
            info = info->GetParentListInfo();
        }
        return result;
    }
    if (ListLevelStyleBase* own = GetListLevelStyle_(level))
        return own->GetBulletOrNumberCharacterStyle(textStyle);
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent ? parent->GetBulletOrNumberCharacterStyle(level, textStyle) : nullptr;
}

namespace {

// Shared body of the raw getters: the mask bit, not the value, tells whether a field is given, so
// an indent of 0 that was set returns true. On false, out is left untouched.
template <typename T, typename Read>
bool FromLevel(const ListInfoBase& info, uint32_t level, uint16_t bit, T* out, Read read)
{
    if (!info.HasBits(ListInfoBase::kListSpecified))
        return false;
    ListLevelStyleBase* own = info.GetListLevelStyle_(level);
    if (!own || !own->HasBits(bit))
        return false;
    if (out)
        *out = read(*own);
    return true;
}

} // namespace

bool ListInfoBase::GetIndentAt_(uint32_t level, double* out) const
{
    return FromLevel(
        *this, level, ListLevelStyleBase::kIndentAt, out, [](const ListLevelStyleBase& s) { return s.GetIndentAt(); });
}

bool ListInfoBase::GetAlignedAt_(uint32_t level, double* out) const
{
    return FromLevel(*this, level, ListLevelStyleBase::kAlignedAt, out,
        [](const ListLevelStyleBase& s) { return s.GetAlignedAt(); });
}

bool ListInfoBase::GetNumberAlignment_(uint32_t level, int32_t* out) const
{
    return FromLevel(*this, level, ListLevelStyleBase::kNumberAlignment, out,
        [](const ListLevelStyleBase& s) { return s.GetNumberAlignment(); });
}

bool ListInfoBase::GetNumberSuffix_(uint32_t level, int32_t* out) const
{
    return FromLevel(*this, level, ListLevelStyleBase::kNumberSuffix, out,
        [](const ListLevelStyleBase& s) { return s.GetNumberSuffix(); });
}

bool ListInfoBase::GetIndentAt(uint32_t level, double* out) const
{
    // The raw getter writes out only when it succeeds, so a miss leaves it free for the parent to
    // fill.
    if (GetIndentAt_(level, out))
        return true;
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent && parent->GetIndentAt(level, out);
}

bool ListInfoBase::GetAlignedAt(uint32_t level, double* out) const
{
    if (GetAlignedAt_(level, out))
        return true;
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent && parent->GetAlignedAt(level, out);
}

bool ListInfoBase::GetNumberAlignment(uint32_t level, int32_t* out) const
{
    if (GetNumberAlignment_(level, out))
        return true;
    StyleDepthGuard depth;
    ListInfoBase* parent = depth.ok() ? GetParentListInfo() : nullptr;
    return parent && parent->GetNumberAlignment(level, out);
}

bool ListInfoBase::GetNumberSuffix(uint32_t level, int32_t* out) const
{
    if (GetNumberSuffix_(level, out))
        return true;
    ListInfoBase* parent = GetParentListInfo();
    // Asks the parent's raw form, so a suffix given two styles up is not found, and no depth guard
    // is needed.
    return parent && parent->GetNumberSuffix_(level, out);
}

ListLevelStyleBase* ListInfoBase::GetListLevelStyleForWriting_(uint32_t level)
{
    m_bList = true;
    AddToMask(kListSpecified);
    // An existing level style is returned as it is, whatever level is passed, and keeps its
    // recorded level.
    if (!m_listLevelStyle) {
        m_listLevelStyle = CreateListLevelStyle();
        // The list flag and mask bit are already set by now, so they stay set even when the kind
        // makes no level style.
        if (!m_listLevelStyle)
            return nullptr;
        m_uiListLevelStyleIndent = std::min(level, StyleLimits::kMaxListLevel);
        // The new style starts from the stored list style. The two kinds use different type
        // numbers: style 2 becomes 15 here but 11 in NonDocumentListLevelStyle::SetListStyle.
        if (auto* nonDocument = dynamic_cast<NonDocumentListLevelStyle*>(m_listLevelStyle.get()))
            nonDocument->SetListStyle(m_listStyle);
        else
            m_listLevelStyle->SetListType(m_listStyle == 1 ? 2 : (m_listStyle == 2 ? 15 : 1));
    }
    return m_listLevelStyle.get();
}

void ListInfoBase::SetListLevelStyle_(uint32_t level, const ListLevelStyleBase* style)
{
    // Neither the mask nor the list flag changes here, so getters that test kListSpecified see the
    // new override only once that bit is set.
    m_listLevelStyle = style ? style->Clone() : nullptr;
    m_uiListLevelStyleIndent = std::min(level, StyleLimits::kMaxListLevel);
}

void ListInfoBase::SetListIndent_(uint32_t level)
{
    // The recorded level belongs to the override; without one there is nothing to move.
    if (m_listLevelStyle)
        m_uiListLevelStyleIndent = std::min(level, StyleLimits::kMaxListLevel);
}

void ListInfoBase::SetList_(bool flag)
{
    // Set before the early return, so that storing false over false still counts as specified and
    // hides a parent's true.
    AddToMask(kListSpecified);
    // A numbered list (style 2) told again that it is a list stays numbered; only a real change
    // resets the style to 1 or 0.
    if (flag == m_bList)
        return;
    m_bList = flag;
    m_listStyle = flag ? 1 : 0;
}

void ListInfoBase::SetListStyle_(int32_t style)
{
    AddToMask(kListSpecified);
    m_listStyle = style;
    // Flag and style move together here: 0 is no list, anything else is one.
    m_bList = style != 0;
}

} // namespace kelmo
