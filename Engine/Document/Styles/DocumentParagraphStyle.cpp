/*
 * Resolves, stores and serialises the paragraph settings that word-processing documents add to the
 * base paragraph style: eight flags, a shading and a text frame. The raw accessors (trailing
 * underscore) work on one style, where a bit in m_wDocMask tells a specified value from a default.
 * The resolving getters run the base class's Resolve over a style and its parents, asking the raw
 * accessors at each step. Write, Read, GetLength and SkipReadWriteInfo share one byte layout and
 * have to change together.
 */
#include "Engine/Document/Styles/DocumentParagraphStyle.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/StyleLimits.h"

namespace kelmo {

// ---- DocumentParagraphStyleBase ----

bool DocumentParagraphStyleBase::GetFlagEx(uint16_t bit, bool* out, bool checkDocumentDefaults) const
{
    // The bracket has to stay alive for the whole walk, so it is a named local rather than a
    // temporary.
    InfoInternalCalls bracket(*this);
    return Resolve(checkDocumentDefaults, false, [bit, out](const ParagraphStyleBase& s) {
        // A style of another kind in the chain counts as not specifying the flag, and the walk
        // goes on past it. If no style answers, out is left unwritten.
        auto* document = dynamic_cast<const DocumentParagraphStyleBase*>(&s);
        return document && document->GetFlag_(bit, out);
    });
}

bool DocumentParagraphStyleBase::CanSnapToGrid() const
{
    // Only a paragraph inside a table can be refused. A style with no owner, or one owned by
    // something else, may snap, and so may a table paragraph whose root is not a Document1.
    auto* node = dynamic_cast<BaseChildObject1*>(m_pOwner_);
    if (!node || !node->IsParagraph() || node->GetTableLevel() == 0)
        return true;
    auto* document = dynamic_cast<Document1*>(node->GetRootDocument());
    return !document || document->GetAdjustLineHeightInTable();
}

// Answers true even when nothing specifies the flag, unlike GetFlagEx. The table rule beats a
// specified value; otherwise the chain decides, and the preset true stands when it is silent.
bool DocumentParagraphStyleBase::GetSnapToGrid(bool* out) const
{
    bool value = true;
    if (!CanSnapToGrid())
        value = false;
    else
        GetFlagEx(kSnapToGrid, &value, true);
    if (out)
        *out = value;
    return true;
}

// Object counterpart of GetFlagEx: a null from the accessor counts as unspecified and sends the
// walk on to the next parent. The result is borrowed from the style that holds it.
template <typename T>
T* DocumentParagraphStyleBase::ResolveHeld(
    bool checkDocumentDefaults, T* (DocumentParagraphStyleBase::*held)() const) const
{
    InfoInternalCalls bracket(*this);
    T* found = nullptr;
    Resolve(checkDocumentDefaults, false, [&found, held](const ParagraphStyleBase& s) {
        auto* document = dynamic_cast<const DocumentParagraphStyleBase*>(&s);
        return document && (found = (document->*held)()) != nullptr;
    });
    return found;
}

DocumentShading* DocumentParagraphStyleBase::GetBackgroundShadingEx(bool checkDocumentDefaults) const
{
    return ResolveHeld(checkDocumentDefaults, &DocumentParagraphStyleBase::GetBackgroundShading_);
}

DocumentTextFrameProperties* DocumentParagraphStyleBase::GetTextFramePropertiesEx(bool checkDocumentDefaults) const
{
    return ResolveHeld(checkDocumentDefaults, &DocumentParagraphStyleBase::GetTextFrameProperties_);
}

bool DocumentParagraphStyleBase::ShouldApplySpaceBetweenParagraphs(const ParagraphStyleBase* next) const
{
    String* mine = GetParentStyleName();
    String* theirs = next ? next->GetParentStyleName() : nullptr;
    // A missing name and an empty one are equal, and no next paragraph counts as an empty name.
    // Two unnamed styles are thus the same style, while a named and an unnamed one differ.
    bool mineEmpty = !mine || mine->IsEmpty(), theirsEmpty = !theirs || theirs->IsEmpty();
    bool same = mineEmpty || theirsEmpty ? mineEmpty && theirsEmpty : mine->Equals(*theirs);
    if (!same)
        return true;
    // Only this paragraph's flag is asked, not the next one's. With the flag on, "Body" before
    // "Body" gives false, while "Body" before "Title" has already returned true above.
    bool noSpace = false;
    return !(GetNoSpaceWhenAdjacentSameStyle(&noSpace) && noSpace);
}

// ---- DocumentParagraphStyle ----

void DocumentParagraphStyle::InitMembers()
{
    // With the mask at 0 the values below are defaults, not specified settings, so resolution
    // passes over them to the parents.
    m_wDocMask = 0;
    m_bNoSpaceWhenAdjacentSameStyle = m_bKeepNext = m_bKeepLines = m_bPageBreakBefore = false;
    m_bSuppressLineNumbers = m_bSuppressAutoHyphens = false;
    m_bSnapToGrid = m_bWidowControl = true;
    m_backGroundShading = nullptr;
    m_textFrameProperties = nullptr;
}

void DocumentParagraphStyle::Reset()
{
    ParagraphStyleBase::Reset();
    InitMembers();
}

// The single map from mask bit to field, used by the raw getters, the setter and Copy. It takes
// exactly one bit: a combination, or the shading or frame bit, yields null.
bool* DocumentParagraphStyle::FlagField(uint16_t bit)
{
    switch (bit) {
    case kNoSpaceWhenAdjacentSameStyle:
        return &m_bNoSpaceWhenAdjacentSameStyle;
    case kKeepNext:
        return &m_bKeepNext;
    case kKeepLines:
        return &m_bKeepLines;
    case kPageBreakBefore:
        return &m_bPageBreakBefore;
    case kSnapToGrid:
        return &m_bSnapToGrid;
    case kSuppressLineNumbers:
        return &m_bSuppressLineNumbers;
    case kSuppressAutoHyphens:
        return &m_bSuppressAutoHyphens;
    case kWidowControl:
        return &m_bWidowControl;
    default:
        return nullptr;
    }
}

// Ignores the mask, so it may return a default. The const_cast is only for reaching FlagField;
// nothing is written.
bool DocumentParagraphStyle::GetStoredFlag_(uint16_t bit) const
{
    bool* field = const_cast<DocumentParagraphStyle*>(this)->FlagField(bit);
    return field && *field;
}

bool DocumentParagraphStyle::GetFlag_(uint16_t bit, bool* out) const
{
    if (!(m_wDocMask & bit) || !const_cast<DocumentParagraphStyle*>(this)->FlagField(bit))
        return false;
    if (out)
        *out = GetStoredFlag_(bit);
    return true;
}

// Storing false also sets the bit: a specified false overrides a parent's true. Bits without a
// bool field are ignored.
void DocumentParagraphStyle::SetFlag_(uint16_t bit, bool value)
{
    if (bool* field = FlagField(bit)) {
        *field = value;
        m_wDocMask |= bit;
    }
}

// Dropping the bit, rather than storing false, lets the parents decide again.
void DocumentParagraphStyle::ClearNoSpaceWhenAdjacentSameStyle_()
{
    m_bNoSpaceWhenAdjacentSameStyle = false;
    m_wDocMask &= static_cast<uint16_t>(~kNoSpaceWhenAdjacentSameStyle);
}

// The bit is set for a null shading too. The object is held, not cloned, so a caller that keeps a
// reference shares it.
void DocumentParagraphStyle::SetBackgroundShading_(RefPtr<DocumentShading> shading)
{
    m_backGroundShading = std::move(shading);
    m_wDocMask |= kBackgroundShading;
}

void DocumentParagraphStyle::SetTextFrameProperties_(RefPtr<DocumentTextFrameProperties> properties)
{
    m_textFrameProperties = std::move(properties);
    m_wDocMask |= kTextFrameProperties;
}

// ---- Lists ----

RefPtr<ListInfoBase> DocumentParagraphStyle::CreateListInfo()
{
    // The casts to DocumentListInfo in InSameListGroup and SetListStyle rely on list infos being
    // of this type.
    return DocumentListInfo::Create(this);
}

bool DocumentParagraphStyle::InSameListGroup(const ParagraphStyleBase& other) const
{
    if (!IsList() || !other.IsList())
        return false;
    auto* mine = dynamic_cast<DocumentListInfo*>(GetListInfo());
    auto* theirs = dynamic_cast<DocumentListInfo*>(other.GetListInfo());
    DocumentListLevelGroup* a = mine ? mine->GetListLevelGroup_() : nullptr;
    DocumentListLevelGroup* b = theirs ? theirs->GetListLevelGroup_() : nullptr;
    if (!a || !b)
        return false;
    // One shared group is one list even before it is tied to a list of
    // the backing.
    return a == b || a->MatchIds(*b);
}

void DocumentParagraphStyle::SetListStyle(int32_t style)
{
    // The change goes to the style handed to the lambda, which need not be this one, so the lambda
    // must work through made.
    ApplyAtOwningParagraph(*this, nullptr, [style](ParagraphStyleBase& made) {
        made.SetListStyle_(style);
        if (auto* info = dynamic_cast<DocumentListInfo*>(made.GetListInfo_()))
            info->GiveSharedListLevelGroup();
    });
}

void DocumentParagraphStyle::ModifyStyle(const ParagraphStyleBase* source, bool overwriteAll)
{
    ParagraphStyleBase::ModifyStyle(source, overwriteAll);
    // Of the fields added by this class, only this flag is merged here. If the source specifies
    // it, it is taken; if not, overwriteAll clears it and otherwise the present value stays.
    if (auto* document = dynamic_cast<const DocumentParagraphStyle*>(source)) {
        if (document->m_wDocMask & kNoSpaceWhenAdjacentSameStyle)
            SetNoSpaceWhenAdjacentSameStyle_(document->m_bNoSpaceWhenAdjacentSameStyle);
        else if (overwriteAll)
            ClearNoSpaceWhenAdjacentSameStyle_();
    }
    // Tested after the merge, which may have changed the list style: a paragraph outside any list
    // keeps no list indent level.
    if (GetListStyle() == 0)
        SetListIndentLevel_(0);
}

void DocumentParagraphStyle::Copy(InfoBase& target) const
{
    ParagraphStyleBase::Copy(target);
    auto* style = dynamic_cast<DocumentParagraphStyle*>(&target);
    if (!style || style == this)
        return;
    style->m_wDocMask = m_wDocMask;
    // Visits the flag bits by doubling. FlagField's result is dereferenced unchecked, so a new
    // flag in this range needs a case there. Flags the source does not specify keep the target's
    // old value, with their bit now clear.
    for (uint16_t bit = kNoSpaceWhenAdjacentSameStyle; bit <= kWidowControl; bit = static_cast<uint16_t>(bit << 1)) {
        if (m_wDocMask & bit)
            *style->FlagField(bit) = GetStoredFlag_(bit);
    }
    // Cloned so that later edits to one style's shading or frame do not show in the other.
    if ((m_wDocMask & kBackgroundShading) && m_backGroundShading)
        style->m_backGroundShading = m_backGroundShading->Clone();
    if ((m_wDocMask & kTextFrameProperties) && m_textFrameProperties)
        style->m_textFrameProperties = m_textFrameProperties->Clone();
}

uint32_t DocumentParagraphStyle::GetLength(Object* context) const
{
    // The leading 1 is the kind byte. The fixed block is the mask (2), seven flags (7) and two
    // presence bytes (2), 11 in all, so a style without shading or frame takes 12 bytes plus the
    // base part.
    return 1 + GetBaseLength(context) + kBlockLength + (m_backGroundShading ? m_backGroundShading->GetLength() : 0)
        + (m_textFrameProperties ? m_textFrameProperties->GetLength() : 0);
}

bool DocumentParagraphStyle::Read(BaseBinaryInputStream& stream, Object* context)
{
    uint8_t kind = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &kind) || !ReadBase(stream, context))
        return false;
    // Any other kind has only the base part, so nothing more may be consumed.
    if (kind != 1)
        return true;
    uint16_t docMask = 0;
    uint8_t flags[7], hasShading = 0, hasFrame = 0;
    if (!MobileHelperBinary::ReadUShort(&stream, &docMask, false)
        || !MobileHelperBinary::ReadData(&stream, flags, 0, 7, false)
        || !MobileHelperBinary::ReadByte(&stream, &hasShading) || !MobileHelperBinary::ReadByte(&stream, &hasFrame))
        return false;
    if (hasShading) {
        // An object already held is read into in place, so existing references to it see the new
        // values.
        RefPtr<DocumentShading> shading = m_backGroundShading ? m_backGroundShading : DocumentShading::Create();
        if (!shading->Read(stream))
            return false;
        m_backGroundShading = std::move(shading);
    }
    if (hasFrame) {
        RefPtr<DocumentTextFrameProperties> frame
            = m_textFrameProperties ? m_textFrameProperties : DocumentTextFrameProperties::Create();
        if (!frame->Read(stream))
            return false;
        m_textFrameProperties = std::move(frame);
    }
    // Flags and mask are assigned only after every read has succeeded; the order matches the array
    // in Write.
    m_bNoSpaceWhenAdjacentSameStyle = flags[0];
    m_bKeepNext = flags[1];
    m_bKeepLines = flags[2];
    m_bPageBreakBefore = flags[3];
    m_bSuppressLineNumbers = flags[4];
    m_bSuppressAutoHyphens = flags[5];
    m_bWidowControl = flags[6];
    m_wDocMask = docMask;
    return true;
}

bool DocumentParagraphStyle::Write(BaseBinaryOutputStream& stream, Object* context) const
{
    auto* out = &stream;
    const bool flags[7] = { m_bNoSpaceWhenAdjacentSameStyle, m_bKeepNext, m_bKeepLines, m_bPageBreakBefore,
        m_bSuppressLineNumbers, m_bSuppressAutoHyphens, m_bWidowControl };
    if (!MobileHelperBinary::WriteByte(out, 1) || !WriteBase(stream, context)
        || !MobileHelperBinary::WriteUShort(out, m_wDocMask))
        return false;
    for (bool flag : flags) {
        if (!MobileHelperBinary::WriteByte(out, flag ? 1 : 0))
            return false;
    }
    // Both presence bytes come before either body, as Read expects.
    return MobileHelperBinary::WriteByte(out, m_backGroundShading ? 1 : 0)
        && MobileHelperBinary::WriteByte(out, m_textFrameProperties ? 1 : 0)
        && (!m_backGroundShading || m_backGroundShading->Write(stream))
        && (!m_textFrameProperties || m_textFrameProperties->Write(stream));
}

// Moves the stream past the fixed block and its bodies without changing a style. The stream must
// stand at the mask, with the kind byte and base part already consumed.
bool DocumentParagraphStyle::SkipReadWriteInfo(BaseBinaryInputStream& stream)
{
    uint8_t block[kBlockLength];
    if (!MobileHelperBinary::ReadData(&stream, block, 0, kBlockLength, false))
        return false;
    // Offset 9 follows the mask (0 to 1) and flags (2 to 8) and is the shading's presence byte; 10
    // is the frame's. Bodies are skipped by reading them into throwaway objects, shading first.
    if (block[9]) {
        Ref<DocumentShading> throwAway = DocumentShading::Create();
        if (!throwAway->Read(stream))
            return false;
    }
    return !block[10] || DocumentTextFrameProperties::Create()->Read(stream);
}

} // namespace kelmo
