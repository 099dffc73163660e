#pragma once

// The layout state of one open word-processing document: its pages in
// order, the pages dropped past the end of the text, and the attributed
// text the layout measures.

#include "App/Classes/CoreTextPageInfo.h"
#include "Platform/Foundation/AttributedString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

class DocumentBase;
class FootEndNote;
class Paragraph1;

// Process-wide switches of how paragraphs meet.
class LayoutPolicy final {
public:
    static LayoutPolicy& sharedInstance();
    bool shouldParagraphFirstLineRecogniseSpaceBefore = false;
    bool shouldMergeSpaceBeforeAndAfter = true;
};

class DocumentInfo final : public Object {
public:
    static Ref<DocumentInfo> initWithDocument(DocumentBase& document, double pixelsPerLogicalUnit);
    ~DocumentInfo() override;

    // The document laid out: the original view of the tracked changes
    // while it is shown, else the document itself.
    DocumentBase& GetDocument() const;
    // The document the caret, the selection and edits work on.
    DocumentBase& document() const { return *m_document; }
    bool showFinalDocument() const { return m_showFinalDocument; }
    // The original view is fetched when it is asked for and dropped when
    // the final view comes back; the caller lays the pages out again.
    void setShowFinalDocument(bool show);
    // The main story's root (the document content).
    BaseChildObject1* mainStory() const;
    // Glyphs of the main story.
    uint32_t textLength() const;

    const std::vector<Ref<CoreTextPageInfo>>& pageInfos() const { return m_pageInfos; }
    std::vector<Ref<CoreTextPageInfo>>& mutablePageInfos() { return m_pageInfos; }
    const std::vector<Ref<CoreTextPageInfo>>& orphanedPageInfos() const { return m_orphanedPageInfos; }
    void orphanPage(Ref<CoreTextPageInfo> page) { m_orphanedPageInfos.push_back(std::move(page)); }
    int64_t pageCount() const { return static_cast<int64_t>(m_pageInfos.size()); }
    // Appended to pageInfos.
    CoreTextPageInfo& makeEmptyPageInfo();
    // The page at index, laid out when missing or (setUp) not set up; none
    // past the pages that can exist.
    CoreTextPageInfo* pageInfoForPage(int64_t index, bool setUp = true);
    Ref<SectionInfo> sectionInfoFromSection(Section1& section);

    bool wrapToScreenWidth = false;
    bool unconstrainLastColumnHeight = false;
    double screenWidthInLogicalUnits = 0;
    double xMarginWhenScreenWrapping = 0;
    double yMarginWhenScreenWrapping = 0;
    double pixelsPerLogicalUnit = 72;

    // The text of [start, end) of one paragraph (glyph offsets in its
    // story) for the text layout, one unit per glyph: runs with their font,
    // size, colour and baseline shift, hidden text as U+200B, the mark as
    // U+200B, breaks as line separators, inline items on U+FFFC with a run
    // delegate of their size, page-number fields showing the page's number.
    // A page or column break stops the text just after it and sets its
    // flag. continuation: the first line carries no first-line indent.
    Ref<MutableAttributedString> attributedStringFromDocumentRange(Paragraph1& paragraph, uint32_t start, uint32_t end,
        CoreTextPageInfo* page, const GraphicsRect& rect, bool* pageBreak, bool* columnBreak, bool continuation);
    // A note's text: its number, then its paragraphs.
    Ref<MutableAttributedString> attributedStringFromFootnote(FootEndNote& note, CoreTextPageInfo* page);

    // The caret's choices at a line or page boundary, and the insertion
    // point's.
    bool favourStartOfLine = true;
    bool favourEarlierPage = false;
    bool favoursStartOfLine = true;
    // The page whose body holds the glyph offset (pages laid out as
    // needed); at the boundary of two pages the earlier one when asked.
    CoreTextPageInfo* pageContainingDocumentPosition(int64_t offset, bool favourEarlierPage);

    // The caret (moved in place by callers) and the selection; setting one
    // sets the other: a caret collapses the selection onto it, a selection
    // puts the caret at its start.
    DocumentPosition& insertionPoint() { return *m_insertionPoint; }
    void setInsertionPoint(const DocumentPosition& position);
    DocumentRange& GetSelectionRange() { return *m_selectionRange; }
    void SetSelectionRange(const DocumentRange& range);
    void CollapseSelectionRange();
    void UpdateSelectionRangeFromInsertionPoint();
    // At a page boundary the caret favours the earlier page exactly when
    // it does not favour the start of a line.
    bool GetFavourEarlierPage() const { return !favourStartOfLine; }
    void SetFavourEarlierPage(bool value) { favourEarlierPage = value; }
    // One unit per glyph from the range's start up to its end; empty for a
    // reversed range.
    Ref<String> textFromSelection(const DocumentRange& range) const;
    bool isFirstPageInSection(const CoreTextPageInfo& page) const;
    // The last page listing a floating item of that graphic.
    CoreTextPageInfo* FindPageInfoContainingKelmoObjectBase(const Object* object) const;

    // The author's index in the review-colour table: a new name gets the
    // next index; a null name answers the count and is not stored.
    uint32_t GetTrackChangeAuthorIndex(const String* author);
    size_t trackChangeAuthorCount() const { return m_trackChangeAuthors.size(); }

    // The page that shows the shape whose text this state lays out; its
    // number is the one page-number fields show.
    RefPtr<CoreTextPageInfo> containingPageInfo;

    // Page set-ups so far (a probe of laziness).
    uint64_t pagesLaidOut = 0;

private:
    explicit DocumentInfo(DocumentBase& document, double pixels);
    Ref<DocumentBase> m_document;
    std::vector<Ref<CoreTextPageInfo>> m_pageInfos;
    std::vector<Ref<CoreTextPageInfo>> m_orphanedPageInfos;
    std::unordered_map<const Section1*, Ref<SectionInfo>> m_sectionInfos;
    std::unordered_map<std::u16string, uint32_t> m_trackChangeAuthors;
    bool m_showFinalDocument = true;
    RefPtr<DocumentBase> m_originalDocument;
    RefPtr<DocumentPosition> m_insertionPoint;
    RefPtr<DocumentRange> m_selectionRange;
};

} // namespace kelmo
