/*
 * Keeps a section's page set-up and its header and footer containers, picks the container for a
 * page, and carries both through copies and the node form. Paper and margins are optional: reading
 * them when absent lends a fresh default that is not stored, while the accessors for writing make
 * and store one. Copying has two layers, the plain set-up fields and the containers, so a former
 * set-up can be put back without touching headers or footers. The node form is the base
 * container's part followed by a payload whose length, writing and reading walk the same fields in
 * the same order. A change to one of those three needs the same change in the other two.
 */
#include "Engine/Document/Tree/Section1.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

namespace kelmo {

// The end marker takes the section's last glyph and reads as a carriage return (13). With 10 as
// the offset after the section, offset 9 answers 13 and other offsets answer false, leaving unit
// untouched.
bool Section1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    if (!HasEndMarker())
        return false;
    uint32_t after = GetGlyphOffsetAfterObject();
    // Zero is tested before the subtraction because after is unsigned: 0 - 1 would wrap to
    // 4294967295 and could match an offset of that value.
    if (after == 0 || offset != after - 1)
        return false;
    *unit = 13;
    return true;
}

RefPtr<BaseChildObject1> Section1::newPlaceholderImpl()
{
    return Section1Placeholder::Create();
}

void Section1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    // A DOC backing takes the change by character range and ends the call, so the modifier is used
    // only without one. With neither, nothing is written.
    if (doc) {
        doc->SetSectionRTL(GetDOCOffset(), GetDOCLength(), value);
        return;
    }
    if (!modifier)
        return;
    // The section's properties sit on its last paragraph (or the body's
    // end); the backing searches forward from the section's first
    // paragraph, which may lie in a table that opens the section.
    Paragraph1* first = GetNextParagraph(nullptr);
    // The paragraph found must have this section as its top-level container. Without this test, a
    // section with no paragraph of its own could pass on one that lies elsewhere.
    if (first && first->GetTopLevelContainer() == this)
        modifier->SetSectionRTL(first->m_pDOCXDocumentObject_.get(), value);
}

// ---- Paper and margins ----

void Section1::SetPaperInfo_(RefPtr<PaperInfo> paper)
{
    // Handing in the paper already held changes nothing. Null drops the section's own paper, after
    // which GetPaperInfo lends a default again.
    if (paper.get() == m_pPaperInfo.get())
        return;
    m_pPaperInfo = std::move(paper);
    if (m_pPaperInfo)
        m_pPaperInfo->SetOwner(this);
}

void Section1::SetMarginInfo_(RefPtr<MarginInfo> margins)
{
    if (margins.get() == m_pMarginInfo.get())
        return;
    m_pMarginInfo = std::move(margins);
    if (m_pMarginInfo)
        m_pMarginInfo->SetOwner(this);
}

// Answers the section's own paper, or a new object on each call when it has none. The lent one is
// not stored, so the section still counts as having no paper when it is copied or written.
RefPtr<PaperInfo> Section1::GetPaperInfo()
{
    if (m_pPaperInfo)
        return m_pPaperInfo;
    // The former setting is kept and put back before returning, so a caller that had already
    // allowed internal calls does not lose that. A return added in between would leave them
    // allowed.
    bool previous = SetInternalCallsAllowed(true);
    RefPtr<PaperInfo> lent;
    if (DocumentContent* content = GetDocumentContent()) {
        // A clone is lent because the owner is set to this section below; doing that on the shared
        // default would tie the document's object to one section.
        lent = content->GetOrCreateDefaultPaperInfo()->Clone();
    } else {
        // A detached section lends the same 8 x 12 in default.
        lent = PaperInfo::Create(this);
        lent->SetWidth_(8);
        lent->SetHeight_(12);
    }
    lent->SetOwner(this);
    SetInternalCallsAllowed(previous);
    return lent;
}

// Works as GetPaperInfo does: the stored margins if there are any, else an unstored clone of the
// document's default, or page defaults for a detached section.
RefPtr<MarginInfo> Section1::GetMarginInfo()
{
    if (m_pMarginInfo)
        return m_pMarginInfo;
    bool previous = SetInternalCallsAllowed(true);
    RefPtr<MarginInfo> lent;
    if (DocumentContent* content = GetDocumentContent()) {
        lent = content->GetOrCreateDefaultMarginInfo()->Clone();
    } else {
        lent = MarginInfo::Create(this);
        lent->SetupPageDefaults();
    }
    lent->SetOwner(this);
    SetInternalCallsAllowed(previous);
    return lent;
}

// Stores what it makes, so from then on GetPaperInfo answers this object and no longer the
// document's default. No size is set here. The pointer is borrowed and lasts while the section
// holds that paper.
PaperInfo* Section1::GetOrCreatePaperInfo()
{
    if (!m_pPaperInfo)
        m_pPaperInfo = PaperInfo::Create(this);
    return m_pPaperInfo.get();
}

MarginInfo* Section1::GetMarginInfoForWriting()
{
    // New margins start from the page defaults, not from the document's default margins that
    // GetMarginInfo would lend.
    if (!m_pMarginInfo) {
        m_pMarginInfo = MarginInfo::Create(this);
        m_pMarginInfo->SetupPageDefaults();
    }
    return m_pMarginInfo.get();
}

// ---- Headers and footers ----

HeaderFooter1* Section1::GetHeaderFooter(int32_t slot) const
{
    // A slot out of range and an empty slot both answer null.
    return slot >= 0 && slot < kSlotCount ? m_slots[slot].get() : nullptr;
}

HeaderFooter1* Section1::GetOrCreateHeaderFooter(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    if (!m_slots[slot])
        m_slots[slot] = HeaderFooter1::Create(this);
    return m_slots[slot].get();
}

HeaderFooter1* Section1::ChooseForPage(bool header, uint32_t pageNumber, uint32_t pageIndexInSection)
{
    HeaderFooter1* chosen;
    // The first-page rule comes before the odd and even one. An empty first-page slot gives null
    // and does not fall back to the default container.
    if (pageIndexInSection == 0 && m_bDifferentFirstPage) {
        chosen = m_slots[header ? kFirstHeader : kFirstFooter].get();
    } else {
        HeaderFooter1* even = m_slots[header ? kEvenHeader : kEvenFooter].get();
        // The even container needs a document whose setting asks for it; a detached section, or
        // one with an empty even slot, uses the default slot.
        DocumentContent* content = GetDocumentContent();
        if ((pageNumber & 1) && even && content && content->GetDifferentOddEvenHeaders())
            chosen = even;
        else
            chosen = m_slots[header ? kDefaultHeader : kDefaultFooter].get();
    }
    return chosen ? chosen->GetHeaderFooterToUse() : nullptr;
}

HeaderFooter1* Section1::GetPageHeader(uint32_t pageNumber, uint32_t pageIndexInSection)
{
    return ChooseForPage(true, pageNumber, pageIndexInSection);
}

HeaderFooter1* Section1::GetPageFooter(uint32_t pageNumber, uint32_t pageIndexInSection)
{
    return ChooseForPage(false, pageNumber, pageIndexInSection);
}

Section1* Section1::GetNextSection() const
{
    // The kind is tested before the cast, so a following peer of another kind answers null just as
    // the last section does.
    BaseChildObject1* next = GetNextPeerObject();
    return next && next->IsKind(NodeKind::Section) ? static_cast<Section1*>(next) : nullptr;
}

void Section1::SetDOCXParagraph(RefPtr<Object> paragraph)
{
    // Noted before the move, which empties paragraph; testing it afterwards would never register
    // anything. Null clears the reference without registering it.
    bool registers = paragraph != nullptr;
    m_pDOCXParagraphRef_->Set(std::move(paragraph));
    if (!registers)
        return;
    if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->RegisterObject(m_pDOCXParagraphRef_.get());
}

// ---- Copy ----

namespace {

RefPtr<BorderLineInfo> CloneLine(const RefPtr<BorderLineInfo>& line)
{
    return line ? RefPtr<BorderLineInfo>(line->Clone()) : nullptr;
}

} // namespace

// Overwrites the target's set-up, absent parts included: a null paper, border line or grid here
// clears the target's. Paper and margins go through the setters so that the clones get the target
// as owner. Headers, footers and the former set-up are left alone, which RestoreFormerSetup_
// relies on.
void Section1::CopySectionFields_(Section1& target) const
{
    target.SetPaperInfo_(m_pPaperInfo ? RefPtr<PaperInfo>(m_pPaperInfo->Clone()) : nullptr);
    target.SetMarginInfo_(m_pMarginInfo ? RefPtr<MarginInfo>(m_pMarginInfo->Clone()) : nullptr);
    target.m_gutterMargin = m_gutterMargin;
    target.m_headerDistance = m_headerDistance;
    target.m_footerDistance = m_footerDistance;
    target.m_breakType_ = m_breakType_;
    target.m_uiColumns = m_uiColumns;
    target.m_columnSpacing = m_columnSpacing;
    target.m_bPageNumberRestart = m_bPageNumberRestart;
    target.m_uiPageNumber = m_uiPageNumber;
    target.m_iPageNumberFormat = m_iPageNumberFormat;
    target.m_bShowEndNotes = m_bShowEndNotes;
    target.m_bColumnSep = m_bColumnSep;
    target.m_bBreakIsParagraphMark = m_bBreakIsParagraphMark;
    target.m_ePageBorderOffsetType = m_ePageBorderOffsetType;
    target.m_pTopPageBorderLineInfo = CloneLine(m_pTopPageBorderLineInfo);
    target.m_pBottomPageBorderLineInfo = CloneLine(m_pBottomPageBorderLineInfo);
    target.m_pLeftPageBorderLineInfo = CloneLine(m_pLeftPageBorderLineInfo);
    target.m_pRightPageBorderLineInfo = CloneLine(m_pRightPageBorderLineInfo);
    // Kept too, so undo and paste restore the whole set-up.
    target.m_bDifferentFirstPage = m_bDifferentFirstPage;
    target.m_ePageBorderDisplayType = m_ePageBorderDisplayType;
    target.m_gridInfo = m_gridInfo ? RefPtr<SectionGridInfo>(m_gridInfo->Clone()) : nullptr;
}

void Section1::RestoreFormerSetup_()
{
    // Taken out of the member first, so the former set-up is used once and a second call does
    // nothing; the local keeps it alive during the copy.
    RefPtr<Section1> former = std::move(m_pFormerSetup);
    if (!former)
        return;
    // The copy below overwrites this flag, but it must go on describing the present break. If it
    // is true now and false in the former set-up, it ends up true.
    const bool breakIsMark = m_bBreakIsParagraphMark;
    former->CopySectionFields_(*this);
    m_bBreakIsParagraphMark = breakIsMark;
}

void Section1::CloneHeaderFooters_(
    Section1& target, const std::function<RefPtr<HeaderFooter1>(HeaderFooter1&)>& clone) const
{
    // Each slot of the target is assigned, so a container it held is dropped when the source has
    // none or clone answers null.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        RefPtr<HeaderFooter1> made = m_slots[slot] ? clone(*m_slots[slot]) : nullptr;
        if (made)
            made->SetParent(&target);
        target.m_slots[slot] = std::move(made);
    }
}

void Section1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    DocumentObjectContainer1::Copy_(destination, params);
    // A destination of another kind gets the base copy only; the cast below depends on this test.
    if (!destination.IsKind(NodeKind::Section))
        return;
    auto& target = static_cast<Section1&>(destination);
    CopySectionFields_(target);
    // Cleared first, so a target that already had a former set-up does not keep it when the source
    // has none.
    target.m_pFormerSetup = nullptr;
    if (m_pFormerSetup) {
        Ref<Section1> former = Create();
        // Only the set-up fields are copied, so the former section carries no headers, footers or
        // former set-up of its own.
        m_pFormerSetup->CopySectionFields_(*former);
        target.m_pFormerSetup = std::move(former);
    }
    // The containers are owned parts like the paper, not children in the
    // glyph stream: a content copy (which clears the sub-objects flag and
    // copies the covered children itself) must still keep their text.
    Ref<CopyParams> whole = params ? params->Clone() : CopyParams::Create();
    whole->m_bCopySubObjects = true;
    whole->m_bCopyLowLevelObjects = params && params->m_bCopyLowLevelObjects;
    // A detached copy's headers and footers are detached while they are
    // made too, so their anchors are not listed by the source's content.
    whole->m_bCopyParent = !params || params->m_bCopyParent;
    CloneHeaderFooters_(target, [&whole](HeaderFooter1& container) -> RefPtr<HeaderFooter1> {
        RefPtr<BaseChildObject1> made = container.Clone(whole.get());
        if (!made || !made->IsKind(NodeKind::HeaderFooter))
            return nullptr;
        return RefPtr<HeaderFooter1>(static_cast<HeaderFooter1*>(made.get()));
    });
}

// ---- Node form payload ----

namespace {

// The functions hold context by reference, so the form must not outlive it; the callers here use
// it within one expression.
Section1::ContainerForm NodeFormOfContainers(DocSerializeHelper& context)
{
    return {
        [&context](HeaderFooter1& container) { return container.GetLength(context); },
        [&context](
            HeaderFooter1& container, BaseBinaryOutputStream& stream) { return container.Write(stream, context); },
        [&context](HeaderFooter1& container, BaseBinaryInputStream& stream) { return container.Read(stream, context); },
    };
}

} // namespace

uint32_t Section1::GetLength(DocSerializeHelper& context)
{
    // Summed in 64 bits, so adding the two 32-bit lengths cannot wrap before Saturate narrows the
    // result.
    uint64_t length = DocumentObjectContainer1::GetLength(context);
    length += GetSectionPayloadLength(&context, NodeFormOfContainers(context));
    return Saturate(length);
}

bool Section1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    return DocumentObjectContainer1::Write(stream, context)
        && WriteSectionPayload(stream, &context, NodeFormOfContainers(context));
}

bool Section1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    return DocumentObjectContainer1::Read(stream, context)
        && ReadSectionPayload(stream, &context, NodeFormOfContainers(context));
}

uint32_t Section1::GetSectionPayloadLength(Object* context, const ContainerForm& containers) const
{
    // Each optional part costs one presence byte even when absent. With no paper, margins or
    // containers the payload is 1 + 1 + 24 + 6 + 17 = 49 bytes.
    uint64_t length = 1 + (m_pPaperInfo ? m_pPaperInfo->GetLength(context) : 0);
    length += 1 + (m_pMarginInfo ? m_pMarginInfo->GetLength(context) : 0);
    length += 3 * 8;
    // Slots in the form's order: default header, default footer, first
    // header, first footer, even header, even footer.
    for (int32_t slot : { kDefaultHeader, kDefaultFooter, kFirstHeader, kFirstFooter, kEvenHeader, kEvenFooter })
        length += 1 + (m_slots[slot] ? containers.length(*m_slots[slot]) : 0);
    // Break type, column count, column spacing, restart flag, page number and end-note flag, in
    // the order they are written.
    length += 1 + 2 + 8 + 1 + 4 + 1;
    return Saturate(length);
}

bool Section1::WriteSectionPayload(
    BaseBinaryOutputStream& stream, Object* context, const ContainerForm& containers) const
{
    BaseBinaryOutputStream* out = &stream;
    // The chain stops at the first failure, and bytes written before it stay in the stream.
    if (!MobileHelperBinary::WriteByte(out, m_pPaperInfo ? 1 : 0)
        || (m_pPaperInfo && !m_pPaperInfo->Write(stream, context))
        || !MobileHelperBinary::WriteByte(out, m_pMarginInfo ? 1 : 0)
        || (m_pMarginInfo && !m_pMarginInfo->Write(stream, context))
        || !MobileHelperBinary::WriteDouble(out, m_gutterMargin)
        || !MobileHelperBinary::WriteDouble(out, m_headerDistance)
        || !MobileHelperBinary::WriteDouble(out, m_footerDistance))
        return false;
    for (int32_t slot : { kDefaultHeader, kDefaultFooter, kFirstHeader, kFirstFooter, kEvenHeader, kEvenFooter }) {
        HeaderFooter1* container = m_slots[slot].get();
        if (!MobileHelperBinary::WriteByte(out, container ? 1 : 0)
            || (container && !containers.write(*container, stream)))
            return false;
    }
    // Only the low 16 bits of the column count are in the form.
    return MobileHelperBinary::WriteByte(out, static_cast<uint8_t>(m_breakType_))
        && MobileHelperBinary::WriteUShort(out, static_cast<uint16_t>(m_uiColumns))
        && MobileHelperBinary::WriteDouble(out, m_columnSpacing)
        && MobileHelperBinary::WriteByte(out, m_bPageNumberRestart ? 1 : 0)
        && MobileHelperBinary::WriteUInt(out, m_uiPageNumber)
        && MobileHelperBinary::WriteByte(out, m_bShowEndNotes ? 1 : 0);
}

// Meant for a section without parts of its own: a presence byte of 0 leaves an existing paper,
// margins or container as it was. On failure, the values read so far remain in the section.
bool Section1::ReadSectionPayload(BaseBinaryInputStream& stream, Object* context, const ContainerForm& containers)
{
    BaseBinaryInputStream* in = &stream;
    uint8_t present = 0;
    if (!MobileHelperBinary::ReadByte(in, &present))
        return false;
    if (present) {
        // Read into a local and stored only on success, unlike the margins, which are read
        // straight into the stored object.
        Ref<PaperInfo> paper = PaperInfo::Create(this);
        if (!paper->Read(stream, context))
            return false;
        SetPaperInfo_(std::move(paper));
    }
    if (!MobileHelperBinary::ReadByte(in, &present))
        return false;
    if (present && !GetMarginInfoForWriting()->Read(stream, context))
        return false;
    if (!MobileHelperBinary::ReadDouble(in, &m_gutterMargin) || !MobileHelperBinary::ReadDouble(in, &m_headerDistance)
        || !MobileHelperBinary::ReadDouble(in, &m_footerDistance))
        return false;
    for (int32_t slot : { kDefaultHeader, kDefaultFooter, kFirstHeader, kFirstFooter, kEvenHeader, kEvenFooter }) {
        if (!MobileHelperBinary::ReadByte(in, &present))
            return false;
        if (present && !containers.read(*GetOrCreateHeaderFooter(slot), stream))
            return false;
    }
    // Locals of the form's widths, since the members differ in type or need checking; they are
    // applied once the whole payload has been read.
    uint8_t breakType = 0;
    uint16_t columns = 0;
    uint8_t restart = 0;
    uint8_t showEndNotes = 0;
    if (!MobileHelperBinary::ReadByte(in, &breakType) || !MobileHelperBinary::ReadUShort(in, &columns, false)
        || !MobileHelperBinary::ReadDouble(in, &m_columnSpacing) || !MobileHelperBinary::ReadByte(in, &restart)
        || !MobileHelperBinary::ReadUInt(in, &m_uiPageNumber, false)
        || !MobileHelperBinary::ReadByte(in, &showEndNotes))
        return false;
    // An unknown break type starts a new page; a section has one column
    // at least.
    m_breakType_ = breakType <= kOddPage ? static_cast<int32_t>(breakType) : static_cast<int32_t>(kNextPage);
    // A count of 65536 is written as 0 in its low 16 bits and so reads back as 1.
    m_uiColumns = columns ? columns : 1;
    m_bPageNumberRestart = restart != 0;
    m_bShowEndNotes = showEndNotes != 0;
    return true;
}

} // namespace kelmo
