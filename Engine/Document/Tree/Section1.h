#pragma once

// A section: its blocks, then its break (one glyph, character 13) unless it
// is the last section; and its page set-up: paper and margins (own, or a
// copy of the document's defaults lent out), header and footer distances,
// gutter, columns, page numbering, page border, document grid and its six
// header and footer containers (owned, not children: each is the root of a
// glyph stream of its own).

#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/SectionGridInfo.h"

#include <functional>

namespace kelmo {

class Section1 : public DocumentObjectContainer1 {
public:
    static Ref<Section1> Create() { return adoptRef(new Section1()); }
    NodeKind GetKind() const override { return NodeKind::Section; }

    bool HasEndMarker() override { return GetParent() && !IsLastObjectInParent(); }
    // A DOC section's break is its last paragraph's mark: the section's
    // own mark is a glyph with no cp of its own.
    void SetBreakIsParagraphMark(bool value) { m_bBreakIsParagraphMark = value; }
    bool GetBreakIsParagraphMark() const { return m_bBreakIsParagraphMark; }

    // Break types.
    enum : int32_t { kContinuous = 0, kNextColumn = 1, kNextPage = 2, kEvenPage = 3, kOddPage = 4 };
    // Header and footer slots.
    enum : int32_t {
        kEvenHeader = 0,
        kDefaultHeader = 1,
        kEvenFooter = 2,
        kDefaultFooter = 3,
        kFirstHeader = 4,
        kFirstFooter = 5,
        kSlotCount = 6
    };
    // DocumentHelper's decimal list type.
    static constexpr int32_t kDecimalPageNumbers = 15;
    // 708 twips.
    static constexpr double kDefaultColumnSpacing = 708.0 / 1440.0;

    // ---- Fields ----
    int32_t GetBreakType() const { return m_breakType_; }
    uint32_t GetColumnCount() const { return m_uiColumns; }
    double GetColumnSpacing() const { return m_columnSpacing; }
    bool GetColumnSep() const { return m_bColumnSep; }
    int32_t GetPageBorderOffsetType() const { return m_ePageBorderOffsetType; }
    int32_t GetPageBorderDisplayType() const { return m_ePageBorderDisplayType; }
    BorderLineInfo* GetTopPageBorderLineInfo() const { return m_pTopPageBorderLineInfo.get(); }
    BorderLineInfo* GetBottomPageBorderLineInfo() const { return m_pBottomPageBorderLineInfo.get(); }
    BorderLineInfo* GetLeftPageBorderLineInfo() const { return m_pLeftPageBorderLineInfo.get(); }
    BorderLineInfo* GetRightPageBorderLineInfo() const { return m_pRightPageBorderLineInfo.get(); }
    double GetHeaderDistance() const { return m_headerDistance; }
    double GetFooterDistance() const { return m_footerDistance; }
    uint32_t GetPageNumber() const { return m_uiPageNumber; }
    bool GetPageNumberRestart() const { return m_bPageNumberRestart; }
    // How the section's page numbers are written: a document list type
    // (DocumentHelper), decimal unless the file says otherwise.
    int32_t GetPageNumberFormat() const { return m_iPageNumberFormat; }
    double GetGutterMargin() const { return m_gutterMargin; }
    bool GetShowEndNotes() const { return m_bShowEndNotes; }
    bool GetDifferentFirstPage() const { return m_bDifferentFirstPage; }
    SectionGridInfo* GetGridInfo() const { return m_gridInfo.get(); }
    PaperInfo* GetPaperInfo_() const { return m_pPaperInfo.get(); }
    MarginInfo* GetMarginInfo_() const { return m_pMarginInfo.get(); }

    void SetColumnCount_(uint32_t count) { m_uiColumns = count; }
    void SetColumnSpacing_(double inches) { m_columnSpacing = inches; }
    void SetColumnSep_(bool value) { m_bColumnSep = value; }
    void SetPageBorderOffsetType_(int32_t type) { m_ePageBorderOffsetType = type; }
    void SetPageBorderDisplayType_(int32_t type) { m_ePageBorderDisplayType = type; }
    void SetBreakType_(int32_t type) { m_breakType_ = type; }
    void SetHeaderDistance_(double inches) { m_headerDistance = inches; }
    void SetFooterDistance_(double inches) { m_footerDistance = inches; }
    void SetPageNumber_(uint32_t number) { m_uiPageNumber = number; }
    void SetPageNumberRestart_(bool value) { m_bPageNumberRestart = value; }
    void SetPageNumberFormat_(int32_t type) { m_iPageNumberFormat = type; }
    void SetGutterMargin_(double inches) { m_gutterMargin = inches; }
    void SetShowEndNotes_(bool value) { m_bShowEndNotes = value; }
    void SetDifferentFirstPage_(bool value) { m_bDifferentFirstPage = value; }
    // Share the object (none clears).
    void SetTopPageBorderLineInfo_(RefPtr<BorderLineInfo> line) { m_pTopPageBorderLineInfo = std::move(line); }
    void SetBottomPageBorderLineInfo_(RefPtr<BorderLineInfo> line) { m_pBottomPageBorderLineInfo = std::move(line); }
    void SetLeftPageBorderLineInfo_(RefPtr<BorderLineInfo> line) { m_pLeftPageBorderLineInfo = std::move(line); }
    void SetRightPageBorderLineInfo_(RefPtr<BorderLineInfo> line) { m_pRightPageBorderLineInfo = std::move(line); }
    void SetGridInfo_(RefPtr<SectionGridInfo> grid) { m_gridInfo = std::move(grid); }
    // Take the object and become its owner.
    void SetPaperInfo_(RefPtr<PaperInfo> paper);
    void SetMarginInfo_(RefPtr<MarginInfo> margins);

    // ---- Paper and margins ----
    // The own paper, or a fresh clone of the document's default (owner:
    // this section, not kept); either way the caller owns what it gets.
    RefPtr<PaperInfo> GetPaperInfo();
    RefPtr<MarginInfo> GetMarginInfo();
    // The own paper, made (0 x 0, portrait) when missing; borrowed.
    PaperInfo* GetOrCreatePaperInfo();
    // The own margins, made with the page defaults when missing; borrowed.
    MarginInfo* GetMarginInfoForWriting();

    // ---- Headers and footers ----
    HeaderFooter1* GetDefaultHeader() const { return m_slots[kDefaultHeader].get(); }
    HeaderFooter1* GetDefaultFooter() const { return m_slots[kDefaultFooter].get(); }
    HeaderFooter1* GetFirstHeader() const { return m_slots[kFirstHeader].get(); }
    HeaderFooter1* GetFirstFooter() const { return m_slots[kFirstFooter].get(); }
    HeaderFooter1* GetEvenHeader() const { return m_slots[kEvenHeader].get(); }
    HeaderFooter1* GetEvenFooter() const { return m_slots[kEvenFooter].get(); }
    // Borrowed; none for an empty or unknown slot.
    HeaderFooter1* GetHeaderFooter(int32_t slot) const;
    // Makes an empty container (parent: this section) in an empty slot;
    // none for an unknown slot.
    HeaderFooter1* GetOrCreateHeaderFooter(int32_t slot);
    HeaderFooter1* GetOrCreateDefaultHeader() { return GetOrCreateHeaderFooter(kDefaultHeader); }
    HeaderFooter1* GetOrCreateDefaultFooter() { return GetOrCreateHeaderFooter(kDefaultFooter); }
    HeaderFooter1* GetOrCreateFirstHeader() { return GetOrCreateHeaderFooter(kFirstHeader); }
    HeaderFooter1* GetOrCreateFirstFooter() { return GetOrCreateHeaderFooter(kFirstFooter); }
    HeaderFooter1* GetOrCreateEvenHeader() { return GetOrCreateHeaderFooter(kEvenHeader); }
    HeaderFooter1* GetOrCreateEvenFooter() { return GetOrCreateHeaderFooter(kEvenFooter); }
    // The container that serves a page: page number and the page's index
    // within the section. An empty first-page slot gives none on the first
    // page (no fall back).
    HeaderFooter1* GetPageHeader(uint32_t pageNumber, uint32_t pageIndexInSection);
    HeaderFooter1* GetPageFooter(uint32_t pageNumber, uint32_t pageIndexInSection);

    // The parent's child after this section, or none.
    Section1* GetNextSection() const;

    // The box holding the WordprocessingML paragraph that carries the
    // section's properties (a DOCX backing only); the package re-points it
    // when it replaces that element.
    class DOCXParagraphBox final : public Object {
    public:
        static Ref<DOCXParagraphBox> Create() { return adoptRef(new DOCXParagraphBox()); }
        Object* Get() const { return m_pParagraph.get(); }
        void Set(RefPtr<Object> paragraph) { m_pParagraph = std::move(paragraph); }

    private:
        DOCXParagraphBox() = default;
        RefPtr<Object> m_pParagraph;
    };
    // The paragraph, borrowed; none without one.
    Object* GetDOCXParagraph() const { return m_pDOCXParagraphRef_->Get(); }
    DOCXParagraphBox* GetDOCXParagraphBox() const { return m_pDOCXParagraphRef_.get(); }
    // Stores it (shared) and, when it is not none, registers the box with
    // the document's DOCX package.
    void SetDOCXParagraph(RefPtr<Object> paragraph);
    RefPtr<Object> GetLowLevelCookie() const override { return m_pDOCXParagraphRef_->Get(); }

    // ---- Copy and node form ----
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    // The base copy, the page set-up (CopySectionFields_) and whole clones
    // of the six containers (their text is kept even when the parameters
    // leave the section's own children out).
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // The base form (the blocks), then the section payload below with each
    // container's own node form.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

    // Every field of the page set-up onto target: clones of paper, margins
    // and border lines, the grid (cloned), the different-first-page flag
    // and the page-border display type included, so that a section put back
    // by undo or pasted keeps its whole set-up. The header and footer
    // containers are node content: the node copy clones them with its own
    // parameters (CloneHeaderFooters_).
    void CopySectionFields_(Section1& target) const;
    // The page set-up before a tracked change of it, held by a section of
    // no content (none: unchanged); cloned by copies.
    Section1* GetFormerSetup() const { return m_pFormerSetup.get(); }
    void SetFormerSetup_(RefPtr<Section1> former) { m_pFormerSetup = std::move(former); }
    // Puts the former set-up back (whether the section break stands for a
    // paragraph mark is the section's own) and drops it.
    void RestoreFormerSetup_();
    // Gives target a clone of each container, made by clone (which runs the
    // node copy with the copy's parameters), parented to target.
    void CloneHeaderFooters_(Section1& target, const std::function<RefPtr<HeaderFooter1>(HeaderFooter1&)>& clone) const;

    // ---- Node form payload (after the base node form) ----
    // Paper and margins (a presence byte each), gutter and the two
    // distances, the six containers (a presence byte each, then the
    // container's whole node form), break type (byte), column count (u16),
    // column spacing, page-number restart (byte), page number (u32) and
    // show end notes (byte). Not in the form: the different-first-page
    // flag, page-number format, column separator, page border, grid and
    // DOCX link. The caller hands in how a container's own form is
    // measured, written and read (the node form's GetLength, Write and
    // Read).
    struct ContainerForm {
        std::function<uint32_t(HeaderFooter1&)> length;
        std::function<bool(HeaderFooter1&, BaseBinaryOutputStream&)> write;
        std::function<bool(HeaderFooter1&, BaseBinaryInputStream&)> read;
    };
    uint32_t GetSectionPayloadLength(Object* context, const ContainerForm& containers) const;
    bool WriteSectionPayload(BaseBinaryOutputStream& stream, Object* context, const ContainerForm& containers) const;
    // False when the bytes run short or a container's form fails; the
    // section is then partly read and the caller discards it.
    bool ReadSectionPayload(BaseBinaryInputStream& stream, Object* context, const ContainerForm& containers);

protected:
    Section1() = default;
    uint64_t LengthFromChildren(bool doc, uint64_t sum) override
    {
        return sum + (HasEndMarker() && !(doc && m_bBreakIsParagraphMark) ? 1 : 0);
    }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return HasEndMarker() ? 13 : 0; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;

private:
    HeaderFooter1* ChooseForPage(bool header, uint32_t pageNumber, uint32_t pageIndexInSection);

    RefPtr<PaperInfo> m_pPaperInfo;
    RefPtr<MarginInfo> m_pMarginInfo;
    double m_gutterMargin = 0;
    double m_headerDistance = 0.5;
    double m_footerDistance = 0.5;
    RefPtr<HeaderFooter1> m_slots[kSlotCount];
    int32_t m_breakType_ = kNextPage;
    uint32_t m_uiColumns = 1;
    double m_columnSpacing = kDefaultColumnSpacing;
    bool m_bPageNumberRestart = false;
    uint32_t m_uiPageNumber = 0;
    int32_t m_iPageNumberFormat = kDecimalPageNumbers;
    bool m_bShowEndNotes = true;
    bool m_bDifferentFirstPage = false;
    bool m_bColumnSep = false;
    bool m_bBreakIsParagraphMark = false;
    int32_t m_ePageBorderOffsetType = 0;
    int32_t m_ePageBorderDisplayType = 0;
    RefPtr<BorderLineInfo> m_pTopPageBorderLineInfo;
    RefPtr<BorderLineInfo> m_pBottomPageBorderLineInfo;
    RefPtr<BorderLineInfo> m_pLeftPageBorderLineInfo;
    RefPtr<BorderLineInfo> m_pRightPageBorderLineInfo;
    RefPtr<SectionGridInfo> m_gridInfo;
    RefPtr<Section1> m_pFormerSetup;
    Ref<DOCXParagraphBox> m_pDOCXParagraphRef_ = DOCXParagraphBox::Create();
};

} // namespace kelmo
