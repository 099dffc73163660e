/*
 * Resolves, edits, merges and streams paragraph formatting. A resolved getter asks the style
 * itself and then, recursively, the parents that GetNext hands out; list indents use a similar
 * walk, ResolveList, in which an explicit margin or offset beats the list's value. Setters ending
 * in an underscore and the ForWriting getters change this style's own fields and mask bits, while
 * SetAlignment and SetFirstLineOffset go through the document. Resolve-based getters ignore a
 * field whose mask bit is not set, so value and bit have to change together.
 */
#include "Engine/Document/Styles/ParagraphStyleBase.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Styles/StyleLimits.h"

#include <cmath>

namespace kelmo {

// ---- Parent chain ----

ParagraphStyleBase* ParagraphStyleParentIterator::GetNext()
{
    // Works as a resumable sequence: each flag is set before its source is tried, so the next call
    // carries on with the following source and none is asked twice. A source that has nothing
    // falls through to the next within the same call.
    const ParagraphStyleBase& style = m_paragraphStyle;
    if (!m_handledListParent) {
        m_handledListParent = true;
        // Slide and sheet text: the list level's paragraph style.
        if (NonDocumentListLevelGroup* group = NonDocumentListLevelGroup::ForParagraph(style.GetOwnerNode())) {
            ParagraphStyleBase* part = group->GetParagraphStyleAt(style.GetListIndentLevel_());
            // A style must not be its own parent, or the walk would ask it again until the depth
            // guard stops it.
            if (part && part != &style)
                return part;
        }
    }
    if (!m_handledNamedParent) {
        m_handledNamedParent = true;
        if (NamedStyle* named = style.GetParentNamedStyle()) {
            if (ParagraphStyleBase* part = named->GetParagraphStyle())
                return part;
        }
    }
    if (!m_handledBasedOnStyle) {
        m_handledBasedOnStyle = true;
        if (NamedStyle* basedOn = style.GetBasedOnStyle()) {
            if (ParagraphStyleBase* part = basedOn->GetParagraphStyle())
                return part;
        }
    }
    if (!m_handledOwnersParentsStyle) {
        m_handledOwnersParentsStyle = true;
        // A parent node with a paragraph style of its own ends this step, so the table style's
        // parts are collected only for a paragraph whose cell has none.
        if (BaseChildObject1* parent = style.GetOwnerNode() ? style.GetOwnerNode()->GetParent() : nullptr) {
            if (ParagraphStyleBase* parentStyle = parent->GetParagraphStyle())
                return parentStyle;
            if (style.GetOwnerNode()->IsParagraph() && parent->IsKind(NodeKind::TableCell))
                static_cast<TableCell1*>(parent)->GetTableStyleParagraphStyles(m_cellStyles);
        }
    }
    // Hands out one collected part per call; m_cellNext keeps the place between calls, and the
    // vector stays empty for a paragraph outside a table cell.
    while (m_cellNext < m_cellStyles.size()) {
        ParagraphStyleBase* part = m_cellStyles[m_cellNext++];
        if (part != &style)
            return part;
    }
    if (!m_handledDocumentDefault) {
        m_handledDocumentDefault = true;
        // Resolve gives the caller's choice to the outermost iterator and parentsWithDefaults to
        // the nested ones. With that false, the defaults are asked once, after all other parents,
        // and cannot hide a value that a later parent sets.
        if (m_checkDocumentDefaults) {
            BaseChildObject1* node = style.GetOwnerNode();
            DocumentBase* document = node ? node->GetDocument() : nullptr;
            ParagraphStyleBase* defaults = document ? document->GetDocumentDefaultParagraphStyle() : nullptr;
            // A shape's text without defaults of its own takes its host
            // document's, as the host's own paragraphs do.
            if (!defaults && document)
                if (DocumentBase* root = document->GetRootDocument(); root && root != document)
                    defaults = root->GetDocumentDefaultParagraphStyle();
            if (defaults && defaults != &style)
                return defaults;
        }
    }
    return nullptr;
}

// ---- List level style ----

ListLevelStyleBase* ParagraphStyleBase::GetListLevelStyle() const
{
    // The list information may be inherited, but the level is this style's own number, which is 0
    // until it is set.
    ListInfoBase* info = GetListInfo();
    return info ? info->GetListLevelStyle_(m_listIndent) : nullptr;
}

ListLevelStyleBase* ParagraphStyleBase::GetListLevelStyleForWriting()
{
    ListInfoBase* info = GetListInfoForWriting();
    return info ? info->GetListLevelStyleForWriting_(m_listIndent) : nullptr;
}

TabInfo* ParagraphStyleBase::GetListTabInfo() const
{
    ListLevelStyleBase* level = GetListLevelStyle();
    return level ? level->GetTabInfo() : nullptr;
}

TabInfo* ParagraphStyleBase::GetListTabInfoForWriting()
{
    ListLevelStyleBase* level = GetListLevelStyleForWriting();
    return level ? level->GetTabInfoForWriting() : nullptr;
}

bool ParagraphStyleBase::MatchListStyle(const ParagraphStyleBase& other) const
{
    bool list = IsList();
    if (list != other.IsList())
        return false;
    if (!list)
        return true;
    ListLevelStyleBase* mine = GetListLevelStyle();
    ListLevelStyleBase* theirs = other.GetListLevelStyle();
    // Two lists that both lack a level style match; if only one lacks it, they do not.
    if (!mine || !theirs)
        return !mine && !theirs;
    return mine->MatchStyle(*theirs);
}

// ---- Creation ----

void ParagraphStyleBase::Reset()
{
    // The mask goes together with the values, so every field is inherited again. The named style
    // and the parent named style are not reset here.
    SetMask(0);
    m_pMarginInfo = nullptr;
    m_pLineSpacing = nullptr;
    m_pListInfo = nullptr;
    m_pTabInfo = nullptr;
    m_pBorderInfo = nullptr;
    m_firstLineOffset = 0;
    m_eAlignment = 0;
    m_listIndent = 0;
}

Ref<ParagraphStyleBase> ParagraphStyleBase::Clone() const
{
    // CreateObject is virtual, so the clone has the concrete class and the virtual Copy can fill
    // that class's fields too.
    Ref<ParagraphStyleBase> clone = CreateObject();
    Copy(*clone);
    return clone;
}

// ---- Resolved ----

bool ParagraphStyleBase::GetAlignmentEx(int32_t* out, bool checkDocumentDefaults) const
{
    return ResolveValue(checkDocumentDefaults, kAlignment, &ParagraphStyleBase::m_eAlignment, out);
}

bool ParagraphStyleBase::GetFirstLineOffsetEx(double* out, bool checkDocumentDefaults) const
{
    return ResolveValue(checkDocumentDefaults, kFirstLineOffset, &ParagraphStyleBase::m_firstLineOffset, out);
}

MarginInfo* ParagraphStyleBase::GetMarginInfoEx(bool checkDocumentDefaults) const
{
    return ResolveObject(checkDocumentDefaults, false, kMarginInfo, &ParagraphStyleBase::m_pMarginInfo);
}

MarginInfo* ParagraphStyleBase::GetMarginInfoSetting(uint16_t bits) const
{
    MarginInfo* found = nullptr;
    // A margins record without the wanted side lets the walk go on, whereas GetMarginInfoEx stops
    // at the nearest record whatever it sets. Nested levels skip the defaults, which keeps them
    // last.
    Resolve(true, false, [&found, bits](const ParagraphStyleBase& s) {
        MarginInfo* own = s.HasBits(kMarginInfo) ? s.m_pMarginInfo.get() : nullptr;
        if (!own || !own->HasBits(bits))
            return false;
        found = own;
        return true;
    });
    return found;
}

LineSpacing* ParagraphStyleBase::GetLineSpacingEx(bool checkDocumentDefaults) const
{
    // Every level of this walk also asks its document default.
    return ResolveObject(checkDocumentDefaults, true, kLineSpacing, &ParagraphStyleBase::m_pLineSpacing);
}

TabInfo* ParagraphStyleBase::GetTabInfoEx(bool checkDocumentDefaults) const
{
    return ResolveObject(checkDocumentDefaults, false, kTabInfo, &ParagraphStyleBase::m_pTabInfo);
}

BorderInfo* ParagraphStyleBase::GetBorderInfoEx(bool checkDocumentDefaults) const
{
    return ResolveObject(checkDocumentDefaults, false, kBorderInfo, &ParagraphStyleBase::m_pBorderInfo);
}

ListInfoBase* ParagraphStyleBase::GetListInfoEx(bool checkDocumentDefaults) const
{
    return ResolveObject(checkDocumentDefaults, false, kListInfo, &ParagraphStyleBase::m_pListInfo);
}

// ---- Raw setters ----

void ParagraphStyleBase::SetAlignment_(int32_t value)
{
    // A value out of range, such as 7, still counts as specified, so the resulting left alignment
    // hides what the parents give.
    m_eAlignment = value >= kLeft && value <= kDistributed ? value : kLeft;
    AddToMask(kAlignment);
}

void ParagraphStyleBase::SetFirstLineOffset_(double inches)
{
    m_firstLineOffset = std::isfinite(inches) ? inches : 0;
    AddToMask(kFirstLineOffset);
}

void ParagraphStyleBase::ClearFirstLineOffset_()
{
    // With the bit gone the offset is inherited again; setting it to 0 through SetFirstLineOffset_
    // would instead override the parents with 0.
    m_firstLineOffset = 0;
    RemoveFromMask(kFirstLineOffset);
}

void ParagraphStyleBase::SetListInfo_(RefPtr<ListInfoBase> info)
{
    // The bit is set even for a null info, yet ResolveObject also wants a non-null object, so a
    // null here still lets the parents' list information through.
    AddToMask(kListInfo);
    if (info.get() == m_pListInfo.get())
        return;
    m_pListInfo = std::move(info);
    // The info now points back to this style, so pass one that no other style holds, such as the
    // clone ModifyStyle makes.
    if (m_pListInfo)
        m_pListInfo->SetOwner(this);
}

void ParagraphStyleBase::SetListStyle_(int32_t style)
{
    // A kind that cannot create list information ignores the call.
    if (ListInfoBase* info = GetListInfoForWriting())
        info->SetListStyle_(style);
}

void ParagraphStyleBase::SetListIndentLevel_(uint32_t level)
{
    AddToMask(kListIndent);
    m_listIndent = std::min(level, StyleLimits::kMaxListLevel);
    if (ListInfoBase* info = GetListInfo())
        info->SetListIndent_(m_listIndent);
}

void ParagraphStyleBase::ClearMarginInfo_()
{
    RemoveFromMask(kMarginInfo);
    m_pMarginInfo = nullptr;
}

MarginInfo* ParagraphStyleBase::GetMarginInfoForWriting()
{
    // Returns this style's own record, never an inherited one, so writing to it leaves the parents
    // alone. Nothing is copied from the inherited record, and from then on GetMarginInfo finds
    // this one first. The line spacing, tab and border versions below work alike.
    if (!m_pMarginInfo) {
        m_pMarginInfo = MarginInfo::Create(this);
        AddToMask(kMarginInfo);
    }
    return m_pMarginInfo.get();
}

LineSpacing* ParagraphStyleBase::GetLineSpacingForWriting()
{
    if (!m_pLineSpacing) {
        m_pLineSpacing = LineSpacing::Create(this);
        AddToMask(kLineSpacing);
    }
    return m_pLineSpacing.get();
}

TabInfo* ParagraphStyleBase::GetTabInfoForWriting()
{
    if (!m_pTabInfo) {
        m_pTabInfo = TabInfo::Create(this);
        AddToMask(kTabInfo);
    }
    return m_pTabInfo.get();
}

BorderInfo* ParagraphStyleBase::GetBorderInfoForWriting()
{
    if (!m_pBorderInfo) {
        m_pBorderInfo = BorderInfo::Create(this);
        AddToMask(kBorderInfo);
    }
    return m_pBorderInfo.get();
}

ListInfoBase* ParagraphStyleBase::GetListInfoForWriting()
{
    if (!m_pListInfo) {
        // CreateListInfo returns null unless a derived class supplies a kind, so callers must
        // check the result. SetListInfo_ sets both the bit and the owner.
        RefPtr<ListInfoBase> made = CreateListInfo();
        if (!made)
            return nullptr;
        SetListInfo_(std::move(made));
    }
    return m_pListInfo.get();
}

// ---- Lists ----

bool ParagraphStyleBase::IsList() const
{
    ListInfoBase* info = GetListInfo();
    return info && info->GetList();
}

int32_t ParagraphStyleBase::GetListStyle() const
{
    ListInfoBase* info = GetListInfo();
    return info && info->GetList_() ? info->GetListStyle(m_listIndent) : 0;
}

bool ParagraphStyleBase::GetIndentLevel(uint32_t* out) const
{
    if (!IsList())
        return false;
    if (out)
        *out = m_listIndent;
    return true;
}

template <typename Own>
bool ParagraphStyleBase::ResolveList(double* out, bool checkOwn, bool* foundHere, const Own& own) const
{
    // With checkOwn false this style is passed over and the answer is what its parents would give;
    // the nested calls always check their own. foundHere is only ever set to true, so the caller
    // has to start it at false.
    if (checkOwn && own(*this, out)) {
        if (foundHere)
            *foundHere = true;
        return true;
    }
    // Bounds the recursion, so styles based on each other in a circle end as "not found" instead
    // of exhausting the stack.
    StyleDepthGuard depth;
    if (!depth.ok())
        return false;
    // The defaults are not walked as a parent here, but the lookups passed in call GetListInfo,
    // which does consult them, so list information from the defaults still counts.
    ParagraphStyleParentIterator parents(*this, false);
    while (ParagraphStyleBase* parent = parents.GetNext()) {
        if (parent->ResolveList(out, true, nullptr, own))
            return true;
    }
    return false;
}

bool ParagraphStyleBase::GetListIndentAtEx(double* out, bool checkOwn, bool* foundHere, bool) const
{
    InfoInternalCalls bracket(*this);
    return ResolveList(out, checkOwn, foundHere, [](const ParagraphStyleBase& s, double* value) {
        // The style's own left margin comes before the list's indent: with a margin of 0.5 and a
        // list level at 0.25 the result is 0.5. Without one, the list information in effect is
        // asked at this style's level, and that happens before any parent's margin is looked at.
        if (s.m_pMarginInfo && s.m_pMarginInfo->HasBits(MarginInfo::kLeft)) {
            if (value)
                *value = s.m_pMarginInfo->GetLeftMargin_();
            return true;
        }
        ListInfoBase* info = s.GetListInfo();
        return info && info->GetIndentAt_(s.m_listIndent, value);
    });
}

bool ParagraphStyleBase::GetListBulletOrNumberAlignedAtEx(double* out, bool checkOwn, bool* foundHere, bool) const
{
    InfoInternalCalls bracket(*this);
    return ResolveList(out, checkOwn, foundHere, [](const ParagraphStyleBase& s, double* value) {
        // The same precedence for the number's position: an explicit first-line offset wins over
        // the list's aligned-at value.
        if (s.HasBits(kFirstLineOffset)) {
            if (value)
                *value = s.m_firstLineOffset;
            return true;
        }
        ListInfoBase* info = s.GetListInfo();
        return info && info->GetAlignedAt_(s.m_listIndent, value);
    });
}

bool ParagraphStyleBase::GetListIndentAt(double* out) const
{
    return GetListIndentAtEx(out, true, nullptr, true);
}

double ParagraphStyleBase::GetListIndentAt() const
{
    double value = 0;
    GetListIndentAt(&value);
    return value;
}

bool ParagraphStyleBase::GetListBulletOrNumberAlignedAt(double* out) const
{
    return GetListBulletOrNumberAlignedAtEx(out, true, nullptr, true);
}

double ParagraphStyleBase::GetListBulletOrNumberAlignedAt() const
{
    double value = 0;
    GetListBulletOrNumberAlignedAt(&value);
    return value;
}

bool ParagraphStyleBase::GetListBulletOrNumberAlignment(int32_t* out) const
{
    ListInfoBase* info = GetListInfo();
    return info && info->GetNumberAlignment_(m_listIndent, out);
}

bool ParagraphStyleBase::GetListBulletOrNumberSuffix(int32_t* out) const
{
    ListInfoBase* info = GetListInfo();
    return info && info->GetNumberSuffix_(m_listIndent, out);
}

int32_t ParagraphStyleBase::GetListStartAtNumber() const
{
    // The result for a paragraph that is in no list.
    int32_t start = 1;
    if (IsList())
        GetListInfo()->GetStartAt(m_listIndent, &start);
    return start;
}

double ParagraphStyleBase::GetEffectiveLeftMargin() const
{
    // In a list the indent comes from ResolveList, so both the list level and explicit margins
    // along the chain count. If nothing sets it, the result is 0.
    if (IsList())
        return GetListIndentAt();
    MarginInfo* margins = GetMarginInfo();
    return margins ? margins->GetLeftMargin() : 0;
}

double ParagraphStyleBase::GetEffectiveFirstLineOffset() const
{
    if (IsList())
        return GetListBulletOrNumberAlignedAt();
    double offset = 0;
    GetFirstLineOffset(&offset);
    return offset;
}

String* ParagraphStyleBase::GetStyleName() const
{
    return m_pNamedStyle ? m_pNamedStyle->GetName() : nullptr;
}

String* ParagraphStyleBase::GetParentStyleName() const
{
    if (m_pParentNamedStyle)
        return m_pParentNamedStyle->GetName();
    // Without a parent named style the document default's named style stands in. The default style
    // itself gets null, as it would otherwise be named as its own parent.
    auto* node = dynamic_cast<BaseChildObject1*>(m_pOwner_);
    DocumentBase* document = node ? node->GetDocument() : nullptr;
    ParagraphStyleBase* defaults = document ? document->GetDocumentDefaultParagraphStyle() : nullptr;
    NamedStyle* named = defaults && defaults != this ? defaults->GetNamedStyle() : nullptr;
    return named ? named->GetName() : nullptr;
}

// ---- Public edits ----

bool ParagraphStyleBase::ApplyAtOwningParagraph(
    const InfoBase& value, const ParagraphStyleBase* kind, const std::function<void(ParagraphStyleBase&)>& fill)
{
    InfoInternalCalls bracket(value);
    auto* paragraph = dynamic_cast<Paragraph1*>(value.GetOwningObject());
    DocumentBase* document = paragraph ? paragraph->GetDocument() : nullptr;
    if (!document)
        return false;
    // With a kind, the new style has that object's class; otherwise the document picks the class.
    // Either way fill must set only the fields being edited.
    RefPtr<ParagraphStyleBase> made
        = kind ? RefPtr<ParagraphStyleBase>(kind->CreateObject()) : document->CreateParagraphStyle();
    if (!made)
        return false;
    fill(*made);
    return document->SetParagraphStyle(*paragraph, *paragraph, *made);
}

void ParagraphStyleBase::SetAlignment(int32_t value)
{
    // The result is dropped, so a caller is not told when there is no owning paragraph and nothing
    // changed. SetAlignment_ is the one that writes this object's field directly.
    ApplyAtOwningParagraph(*this, this, [value](ParagraphStyleBase& style) { style.SetAlignment_(value); });
}

void ParagraphStyleBase::SetFirstLineOffset(double inches)
{
    ApplyAtOwningParagraph(*this, nullptr, [inches](ParagraphStyleBase& style) { style.SetFirstLineOffset_(inches); });
}

// ---- Merging and copying ----

void ParagraphStyleBase::ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll)
{
    // A null source means "back to no formatting of its own"; the tab step at the end still runs
    // after the reset.
    if (!source) {
        Reset();
    } else {
        // The source's list information is taken as resolved, so an inherited list becomes this
        // style's own. It is cloned because SetListInfo_ changes the owner.
        if (source->HasBits(kListInfo) || overwriteAll) {
            if (ListInfoBase* info = source->GetListInfo()) {
                RefPtr<InfoBase> clone = info->CloneInfo();
                if (auto* list = dynamic_cast<ListInfoBase*>(clone.get()))
                    SetListInfo_(RefPtr<ListInfoBase>(list));
            }
            if (DocumentBase* document = GetDocument()) {
                // The parent named style follows the list state and replaces the earlier parent: a
                // non-zero list style leads to "List Paragraph", 0 to "Normal".
                const char16_t* name = source->GetListStyle() != 0 ? u"List Paragraph" : u"Normal";
                SetParentNamedStyle(document->FindStyleByName(String::Create(name).get()));
            }
        }
        // An own offset or left margin would beat the new level's indents in ResolveList, so both
        // are cleared. This has to come before the margin and offset steps below, which put back
        // the values the source sets explicitly.
        if (source->HasBits(kListIndent)) {
            SetListIndentLevel_(source->m_listIndent);
            ClearFirstLineOffset_();
            if (m_pMarginInfo)
                m_pMarginInfo->ClearLeftMargin_();
        }
        // Overwriting takes the stored alignment even when the source does not specify it, and
        // marks it as specified. An unset source thus gives 0, left, and stops inheritance, unlike
        // the first-line offset, which is cleared in that case.
        if (overwriteAll) {
            m_eAlignment = source->m_eAlignment;
            AddToMask(kAlignment);
        } else if (source->HasBits(kAlignment)) {
            SetAlignment_(source->m_eAlignment);
        }
        if (MarginInfo* from = source->m_pMarginInfo.get()) {
            MarginInfo* to = GetMarginInfoForWriting();
            // Margins merge side by side. If the source sets only the top, an own bottom margin of
            // 0.1 stays in a plain merge and is cleared when overwriting. A left margin marked as
            // cleared is tested first, because it removes the own value even in a plain merge.
            if (from->HasBits(MarginInfo::kLeftCleared))
                to->ClearLeftMargin_();
            else if (from->HasBits(MarginInfo::kLeft))
                to->SetLeftMargin_(from->GetLeftMargin_());
            else if (overwriteAll)
                to->ClearLeftMargin_();
            if (from->HasBits(MarginInfo::kRight))
                to->SetRightMargin_(from->GetRightMargin_());
            else if (overwriteAll)
                to->ClearRightMargin_();
            if (from->HasBits(MarginInfo::kTop))
                to->SetTopMargin_(from->GetTopMargin());
            else if (overwriteAll)
                to->ClearTopMargin_();
            if (from->HasBits(MarginInfo::kBottom))
                to->SetBottomMargin_(from->GetBottomMargin());
            else if (overwriteAll)
                to->ClearBottomMargin_();
        } else if (overwriteAll) {
            ClearMarginInfo_();
        }
        if (source->HasBits(kFirstLineOffset))
            SetFirstLineOffset_(source->m_firstLineOffset);
        else if (overwriteAll)
            ClearFirstLineOffset_();
        if (overwriteAll || source->HasBits(kLineSpacing)) {
            LineSpacing* to = GetLineSpacingForWriting();
            // GetLineSpacingForWriting sets the bit only when it creates the object, so one
            // already held without its bit needs this.
            AddToMask(kLineSpacing);
            LineSpacing* from = source->m_pLineSpacing.get();
            // A source without line spacing of its own gives single spacing: multiplier 1,
            // reduction 0. Point sizes pass on whether they are exact.
            if (!from)
                to->SetLineSpacingMultiplier_(1, 0);
            else if (from->GetLineSpacingType() == LineSpacing::kMultiple)
                to->SetLineSpacingMultiplier_(from->GetMultipler_(), from->GetLineSpacingReduction());
            else
                to->SetLineSpacingPointSize_(from->GetPointSize(), from->GetLineSpacingType() == LineSpacing::kExactly);
        }
    }
    // The source's tab set is the resolved one, so stops it merely inherits are merged too, even
    // in a plain merge.
    TabInfo* tabs = source ? source->GetTabInfo() : nullptr;
    // When overwriting, an own tab set is made if missing even though the source has none, so that
    // GetTabInfo finds this one before the parents' stops.
    if (overwriteAll || tabs) {
        TabInfo* own = GetTabInfoForWriting();
        // The source may inherit its tabs from this very style; a set must not be replaced from
        // itself.
        if (tabs != own)
            own->ReplaceTabStops_(tabs);
    }
}

void ParagraphStyleBase::Copy(InfoBase& target) const
{
    FormatStyleBase::Copy(target);
    auto* style = dynamic_cast<ParagraphStyleBase*>(&target);
    // Copying onto itself has to stop here: the lambda below empties the destination before it
    // reads the source, which would then be the same pointer.
    if (!style || style == this)
        return;
    auto cloneOwned = [style](const auto& held, auto& into) {
        using T = std::remove_reference_t<decltype(*held)>;
        into = nullptr;
        if (held) {
            RefPtr<InfoBase> clone = held->CloneInfo();
            into = RefPtr<T>(static_cast<T*>(clone.get()));
            // The clone must point to the style that now holds it, not to the one it was copied
            // from.
            into->SetOwner(style);
        }
    };
    if (HasBits(kMarginInfo))
        cloneOwned(m_pMarginInfo, style->m_pMarginInfo);
    if (HasBits(kLineSpacing))
        cloneOwned(m_pLineSpacing, style->m_pLineSpacing);
    if (HasBits(kTabInfo))
        cloneOwned(m_pTabInfo, style->m_pTabInfo);
    // The border set is created with the target as its owner, so it needs no SetOwner afterwards.
    if (HasBits(kBorderInfo) && m_pBorderInfo) {
        Ref<BorderInfo> borders = BorderInfo::Create(style);
        m_pBorderInfo->Copy(*borders);
        style->m_pBorderInfo = std::move(borders);
    }
    // List information goes by whether it is held, not by its mask bit.
    if (m_pListInfo)
        cloneOwned(m_pListInfo, style->m_pListInfo);
    style->m_firstLineOffset = m_firstLineOffset;
    style->m_eAlignment = m_eAlignment;
    style->m_listIndent = m_listIndent;
}

// ---- Binary form ----

uint32_t ParagraphStyleBase::GetBaseLength(Object* context) const
{
    // The 23 fixed bytes are the mask (2), five presence bytes (5), the offset (8), the alignment
    // (4) and the level (4). Each held object adds its own length, whatever its mask bit says.
    // Keep this in step with ReadBase and WriteBase.
    return kBaseLength + (m_pMarginInfo ? m_pMarginInfo->GetLength(context) : 0)
        + (m_pLineSpacing ? m_pLineSpacing->GetLength(context) : 0)
        + (m_pListInfo ? m_pListInfo->GetLength(context) : 0) + (m_pTabInfo ? m_pTabInfo->GetLength(context) : 0)
        + (m_pBorderInfo ? m_pBorderInfo->GetLength() : 0);
}

uint32_t ParagraphStyleBase::GetLength(Object* context) const
{
    return GetBaseLength(context);
}

bool ParagraphStyleBase::ReadBase(BaseBinaryInputStream& stream, Object* context)
{
    auto* in = &stream;
    uint8_t present = 0;
    if (!InfoBase::Read(stream, context) || !MobileHelperBinary::ReadByte(in, &present))
        return false;
    // Saved because the ForWriting calls further down add bits for the objects they make. A stream
    // may hold an object whose bit is not set, and that difference has to survive.
    uint16_t mask = GetMask();
    // An absent part leaves the current object in place, so read into a new or reset style. After
    // a failure the parts read so far stay assigned, and the style should be dropped.
    if (present) {
        Ref<MarginInfo> margins = MarginInfo::Create(this);
        if (!margins->Read(stream, context))
            return false;
        m_pMarginInfo = std::move(margins);
    }
    double offset = 0;
    if (!MobileHelperBinary::ReadDouble(in, &offset) || !MobileHelperBinary::ReadByte(in, &present))
        return false;
    // Stored values get the same limits as in the setters, but without touching the mask: an
    // infinite offset becomes 0, alignment 9 becomes 0 and level 12 becomes 8.
    m_firstLineOffset = std::isfinite(offset) ? offset : 0;
    if (present) {
        Ref<LineSpacing> spacing = LineSpacing::Create(this);
        if (!spacing->Read(stream, context))
            return false;
        m_pLineSpacing = std::move(spacing);
    }
    int32_t alignment = 0;
    uint32_t level = 0;
    if (!MobileHelperBinary::ReadInt(in, &alignment) || !MobileHelperBinary::ReadUInt(in, &level, false)
        || !MobileHelperBinary::ReadByte(in, &present))
        return false;
    m_eAlignment = alignment >= kLeft && alignment <= kDistributed ? alignment : kLeft;
    m_listIndent = std::min(level, StyleLimits::kMaxListLevel);
    if (present) {
        // Without a list kind to read into, the form cannot be followed.
        RefPtr<ListInfoBase> list = CreateListInfo();
        if (!list || !list->Read(stream, context))
            return false;
        m_pListInfo = std::move(list);
    }
    if (!MobileHelperBinary::ReadByte(in, &present))
        return false;
    if (present && !GetTabInfoForWriting()->Read(stream, context))
        return false;
    if (!MobileHelperBinary::ReadByte(in, &present))
        return false;
    if (present && !GetBorderInfoForWriting()->Read(stream))
        return false;
    // Puts back the bits exactly as they were read.
    SetMask(mask);
    return true;
}

bool ParagraphStyleBase::WriteBase(BaseBinaryOutputStream& stream, Object* context) const
{
    auto* out = &stream;
    // Writes the style's own fields, not resolved ones, in the order ReadBase expects. Each
    // presence byte tells the reader whether an object follows, and the chain stops at the first
    // write that fails.
    return InfoBase::Write(stream, context) && MobileHelperBinary::WriteByte(out, m_pMarginInfo ? 1 : 0)
        && (!m_pMarginInfo || m_pMarginInfo->Write(stream, context))
        && MobileHelperBinary::WriteDouble(out, m_firstLineOffset)
        && MobileHelperBinary::WriteByte(out, m_pLineSpacing ? 1 : 0)
        && (!m_pLineSpacing || m_pLineSpacing->Write(stream, context))
        && MobileHelperBinary::WriteInt(out, m_eAlignment) && MobileHelperBinary::WriteUInt(out, m_listIndent)
        && MobileHelperBinary::WriteByte(out, m_pListInfo ? 1 : 0)
        && (!m_pListInfo || m_pListInfo->Write(stream, context))
        && MobileHelperBinary::WriteByte(out, m_pTabInfo ? 1 : 0) && (!m_pTabInfo || m_pTabInfo->Write(stream, context))
        && MobileHelperBinary::WriteByte(out, m_pBorderInfo ? 1 : 0)
        && (!m_pBorderInfo || m_pBorderInfo->Write(stream));
}

} // namespace kelmo
