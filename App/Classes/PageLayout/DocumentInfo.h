#pragma once

// The layout state of one open word-processing document: its pages in
// order, the pages dropped past the end of the text, and the attributed
// text the layout measures.

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "Platform/Foundation/AttributedString.h"
#include "Platform/Text/ParagraphStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmo {

class CharacterStyle;
class DocumentBase;
class DocumentRange;
class Font;
class ParagraphStyle;
class ParagraphStyleBase;
struct ParagraphStyleSettings;
class FootEndNote;
class Paragraph1;
class Table1;
namespace wp {
struct TableProperties;
}

// Process-wide switches of how paragraphs meet: the word-processing editor
// keeps a section's first space before, the presentation editor fades the
// bullets of empty shapes and adds spaces rather than merging them.
class LayoutPolicy final {
public:
    static LayoutPolicy& sharedInstance();
    bool shouldParagraphFirstLineRecogniseSpaceBefore = false;
    bool shouldBulletOnEmptyShapeBeSemiTransparent = false;
    bool shouldMergeSpaceBeforeAndAfter = true;

    void setShouldParagraphFirstLineRecogniseSpaceBefore(bool value)
    {
        shouldParagraphFirstLineRecogniseSpaceBefore = value;
    }
    void setDefaultValueShouldParagraphFirstLineRecogniseSpaceBefore()
    {
        shouldParagraphFirstLineRecogniseSpaceBefore = false;
    }
    void setShouldBulletOnEmptyShapeBeSemiTransparent(bool value) { shouldBulletOnEmptyShapeBeSemiTransparent = value; }
    void setDefaultValueShouldBulletOnEmptyShapeBeSemiTransparent()
    {
        shouldBulletOnEmptyShapeBeSemiTransparent = false;
    }
    void setShouldMergeSpaceBeforeAndAfter(bool value) { shouldMergeSpaceBeforeAndAfter = value; }
    void setDefaultValueMergeSpaceBeforeAndAfter() { shouldMergeSpaceBeforeAndAfter = true; }
};

// One paragraph's formatting waiting to be attached to its string.
struct ParagraphStyleApplier {
    bool startOfParagraph = false;
    ParagraphStyleBase* paragraphStyle = nullptr; // not owned
    int64_t location = 0;
    int64_t length = 0;
    GraphicsRect rect;
};

// The paragraph-style setting makers: each fills one setting and answers
// whether it made one. Lengths are points.
// Line spacing of type 0 multiple, 1 exactly, 2 at least.
bool SetupLineHeightSetting(ParagraphStyleSettings& settings, int32_t type, double multiple, double points);
// Exact spacing also fixes the maximum.
bool SetupAdditionalLineHeightConstraint(ParagraphStyleSettings& settings, int32_t type, double points);
bool SetupWritingDirectionSetting(ParagraphStyleSettings& settings, bool rightToLeft);
// The engine's alignment (0 left, 1 centre, 2 right, 3 justified, 4
// distributed) read relative to the writing direction.
bool SetupAlignmentSetting(ParagraphStyleSettings& settings, int32_t alignment, bool rightToLeft);
// Head = left; first = first-line offset + left, or left for a hanging list
// number; both kept at 0 or more when wrapping to the screen.
bool SetupHeadIndentSettings(ParagraphStyleSettings& settings, double left, double firstOffset, bool hangingList,
    bool wrapToScreen, double screenScale);
// Tail from the right margin r: -r, or width - r for a negative margin (the
// text runs past it), 0 right to left; then a rect too narrow for the
// indents keeps an 11-point band in its middle.
bool SetupTailIndentSetting(ParagraphStyleSettings& settings, double right, double rectWidth, bool rightToLeft);
bool SetupParagraphSpacing(ParagraphStyleSettings& settings, double after);

// What a page-number or page-count field's glyphs carry: the page (not
// owned: the page owns the frames that hold it), the number laid out and
// its styled text, which the page view draws on the field's first glyph.
// A count is known only when the last page is laid out: its room is the
// width of the styled text laid out (the stored result), and the count
// is drawn there when the page is drawn.
class PageNumberReference final : public Object {
public:
    enum class Shows { PageNumber, PageCount, SectionPageCount };
    static Ref<PageNumberReference> create(
        CoreTextPageInfo* page, int64_t number, Ref<MutableAttributedString> shown, Shows shows = Shows::PageNumber)
    {
        return adoptRef(new PageNumberReference(page, number, std::move(shown), shows));
    }
    CoreTextPageInfo* const page;
    const int64_t pageNumber;
    const Ref<MutableAttributedString> shown;
    const Shows shows;

private:
    PageNumberReference(CoreTextPageInfo* p, int64_t n, Ref<MutableAttributedString> text, Shows s)
        : page(p),
          pageNumber(n),
          shown(std::move(text)),
          shows(s)
    {
    }
};

// What a check box's glyph carries: whether it shows checked, the width of
// its room and its run's descent, by which the page view sets the box.
class CheckBoxReference final : public Object {
public:
    static Ref<CheckBoxReference> create(bool checked, double width, double descent)
    {
        return adoptRef(new CheckBoxReference(checked, width, descent));
    }
    const bool checked;
    const double width;
    const double descent;

private:
    CheckBoxReference(bool c, double w, double d) : checked(c), width(w), descent(d) { }
};

// Attribute names with their values, set together on a range.
using TextAttributeList = std::vector<std::pair<std::u16string_view, RefPtr<Object>>>;

// The footnote reference mark's size against the text before it, at which it
// is both measured and drawn.
inline constexpr double kNoteReferenceScale = 0.6;
// A note's number as its reference and label show it: decimal for a
// footnote, lower-case roman for an endnote.
std::u16string NoteLabel(const FootEndNote& note);

// A run of pages that start in one section, as a section's page count
// last found it.
struct SectionPageRun {
    const Section1* section = nullptr;
    int64_t first = 0;
    int64_t count = 0;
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

    SectionPageRun lastSectionPageRun;
    // The count a page is laid out again with, while it is (its own layout
    // hides the end).
    int64_t pageCountForRelayout = -1;
    // The document's page count when it was last found (-1: never).
    int64_t lastPageCount = -1;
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
    // ArialMT at 9 points over the whole string, other attributes kept.
    void setFootnoteCharacterStyleForAttributedString(MutableAttributedString& text);

    // ---- Character and paragraph attributes ----
    // The cached font of a name (null: the system font), size and traits.
    Ref<Font> LookupOrCreateFontFromName(const String* name, double size, uint32_t traits = 0);
    uint64_t fontCacheHits = 0;
    uint64_t fontCacheMisses = 0;
    static double GetOffsetUpFromFont(const Font& font, const Font& smallerFont);
    static double GetOffsetDownFromFont(const Font& font, const Font& smallerFont);
    // The look of style (none: Helvetica 11) on [start, start + length):
    // font, baseline offset, colour or gradient, shadow. Small capitals:
    // wasUpper holds, per unit, whether it was a capital before the text was
    // upper-cased; the others take three quarters of the size.
    void AddCharacterStyleAttributesFromTextRun(CharacterStyle* style, MutableAttributedString& text, uint32_t start,
        uint32_t length, const std::vector<bool>* wasUpper = nullptr);
    // Nothing without a dictionary or style.
    static void updateDictionaryForColorOfStyle(TextAttributeList* dictionary, const CharacterStyle* style);
    static void updateDictionaryForShadowOfStyle(TextAttributeList* dictionary, const CharacterStyle* style);
    // Every unit of the range as U+200B; as capitals, each character mapped
    // one to one (one whose capital would change the text's length is
    // kept), so string indices stay document offsets.
    static void convertToHiddenMutableString(std::u16string& text, size_t start, size_t length);
    static void convertToUpperCaseMutableString(std::u16string& text, size_t start, size_t length);
    // Which units of the range are capitals, then the range upper-cased.
    static std::vector<bool> convertToSmallCapsMutableString(std::u16string& text, size_t start, size_t length);
    Ref<ParagraphStyle> makeParagraphStyle(ParagraphStyleBase* style, bool startOfParagraph, const GraphicsRect& rect,
        Paragraph1& paragraph, bool withSpacing);
    // The text's left indent and its first line's offset from it, points:
    // the paragraph's own, or a list level's where the paragraph is listed.
    static void textIndentsOfStyle(const ParagraphStyleBase* style, double& left, double& first);
    // Where a list item's first line of text starts when its label stands
    // at labelStart (points from the paragraph's leading edge) rather than
    // in a hanging indent: past the label and what its level puts after it.
    double listTextStartAfterLabel(
        const ParagraphStyleBase& style, Paragraph1& paragraph, double labelStart, double* labelEnd = nullptr);
    // Where a hanging list item's first line of text starts, its label at
    // left + first: the left indent, or past a left-aligned label too wide
    // for the hang (at the stop its tab reaches), never left of the label.
    double hangingListTextStart(const ParagraphStyleBase& style, Paragraph1& paragraph, double left, double first);
    // Each applier's style over its range, the style with its space after on
    // the range's last unit; appliers come outer paragraph first.
    void applyParagraphStyles(const std::vector<ParagraphStyleApplier>& appliers, MutableAttributedString& text,
        const GraphicsRect& rect, Paragraph1& paragraph);
    // Whether the paragraph laid out last held an absolute-position tab.
    bool absolutePositionedTabFoundInParagraph = false;

    // ---- Review colours and spelling ----
    // Inserted text is coloured by its author while the marks are shown.
    bool shouldShowTrackChanges = true;
    // Strings of the main story record their misspellings on the page.
    bool spellCheckEnabled = false;
    std::string spellingLanguage = "en_US";
    void AddSpellRangesForStringIfNecessary(CoreTextPageInfo& page, std::u16string_view text, uint32_t offset);
    // The page's changes overlapping [rangeStart, rangeEnd) coloured in the
    // string that starts at rangeStart.
    void AddTrackChangesStyleAttributes(
        MutableAttributedString& text, uint32_t rangeStart, uint32_t rangeEnd, CoreTextPageInfo& page);
    static void SetAttributedTextColor(
        MutableAttributedString& text, uint32_t start, uint32_t length, const GraphicsColor& colour);

    // The caret's choices at a line or page boundary, and the insertion
    // point's.
    bool favourStartOfLine = true;
    bool favourEarlierPage = false;
    bool favoursStartOfLine = true;
    // The page whose body holds the glyph offset (pages laid out as
    // needed); at the boundary of two pages the earlier one when asked.
    CoreTextPageInfo* pageContainingDocumentPosition(int64_t offset, bool favourEarlierPage);
    // Sets both the caret's and the insertion point's start-of-line choice.
    void setFavoursStartOfLine(bool value) { favourStartOfLine = favoursStartOfLine = value; }
    bool GetFavourStartOfLine() const { return favourStartOfLine; }
    // The position's point on its page (points, y down): the top of its
    // line, or its baseline with bottomOfLine; (-1, -1) off every page.
    GraphicsPoint pointFromDocumentPosition(
        const DocumentPosition& position, bool favourEarlierPage, bool bottomOfLine);
    // The height of the position's line (points), 0 off every page.
    double lineHeightAtDocumentPosition(const DocumentPosition& position, bool favourEarlierPage);
    // The position under a point of the page (points); null when the page
    // holds no text near it.
    RefPtr<DocumentPosition> closestPositionFromPoint(GraphicsPoint point, const CoreTextPageInfo& page);
    // The caret (and an empty selection) at the point of the page; the
    // start-of-line choice follows the line the point is on.
    void UpdateInsertionPointFromPoint(GraphicsPoint point, const CoreTextPageInfo& page);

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

    // ---- Text edits ----
    // Each edit goes through the engine document (one undo step) and then
    // brings the layout up to date: the fast way lays out again only the
    // paragraph frame holding the edit and shifts every offset stored
    // after it; the full way marks the pages from the edited one for
    // layout again and lays that one out at once. true: the full way.
    // Text typed at the caret, replacing the selection; "\n" is a
    // paragraph mark. false without a change when the selection could not
    // be deleted.
    bool insertTextAtCurrentInsertionPoint(std::u16string_view text);
    // The selection, or the glyph before the caret; false also when
    // nothing could be deleted.
    bool deleteBackwardFromInsertionPoint();
    // Whether backspace may delete the glyph before the position.
    bool CanBackspace(const DocumentPosition& position) const;
    // The range's text replaced by text; the caret behind it.
    void replaceTextInRange(const DocumentRange& range, std::u16string_view text);
    // The range deleted, the selection collapsed at its start.
    void deleteContentInRange(const DocumentRange& range);
    // The selection deleted, its first glyph's formatting kept pending;
    // whether the selection is empty afterwards.
    bool DeleteContentInSelectionRangeRememberingCharacterStyle();
    // The formatting the next typed text takes (none: null).
    CharacterStyle* GetNextCharacterStyle() const { return m_nextCharacterStyle.get(); }
    // Merges the style's set values into the pending one; null clears it.
    void SetNextCharacterStyle(const CharacterStyle* style);
    // Offsets stored after the position shifted by delta: frames on the
    // position's page starting after it, every frame of the later pages at
    // or after it, notes and page continuations.
    void IncrementOffsetsInParagraphFramesAfter(const DocumentPosition& position, int32_t delta);
    void IncrementOffsetsInPage(CoreTextPageInfo& page, int32_t delta, const DocumentPosition& position);
    void IncrementSpellErrorRangesAfter(const DocumentPosition& position, int32_t delta);
    // Pages from index on laid out again when next asked for.
    void invalidateLayoutFrom(int64_t index);
    // A table style applied to an engine table and stored on it for its
    // frames: each row's background by its kind, the header column's
    // cells, each row kind's text formatting over its cells; engine edits
    // with undo. The pages are laid out again from the first.
    void updateTable(Table1& table, const wp::TableProperties& properties);
    // Edits absorbed by the fast way and by the full way.
    uint64_t fastEdits = 0;
    uint64_t fullEdits = 0;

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
    RefPtr<CharacterStyle> m_nextCharacterStyle;
    std::unordered_map<std::string, Ref<Font>> m_fontCache;

    bool finishEdit(bool full, const DocumentPosition& at, bool inTable, int64_t editedPage);
};

} // namespace kelmo
