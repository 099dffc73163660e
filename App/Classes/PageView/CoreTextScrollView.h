#pragma once

// The scrolling, zoomable column of a word-processing document's pages.
// Pages are laid out as they are fetched; three recycled page views show
// the page before the displayed one, the displayed one and the one after
// it, and move as the user scrolls. It also draws the document page by
// page for printing and PDF export (the printing protocol).
//
// Units: a logical unit is an inch, a text unit a point, a view unit
// logical units × pixels per logical unit × the scale factor.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/PageView/TableStyleDelegate.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextRange.h"
#include "App/Classes/PageView/CursorController.h"
#include "App/Classes/PageView/ParagraphStyleDelegate.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Loupe/NewMagnifierView.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITextInput.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kelmo {

class CharacterStyle;
class DocumentBase;
class InlineItem;
class TableSelectionOverlayView;
class TableSelectionOverlayViewDelegate;
class NamedStyle;
class ParagraphStyleBase;
class Quv_Field;
class Table1;
class TableCell1;
class TableRow1;
namespace wp {
struct TableProperties;
}

// The content wrapper: the page views' superview, drawn in tiles.
class UIContentView final : public UIView {
public:
    static Ref<UIContentView> Create(GraphicsRect frame) { return adoptRef(new UIContentView(frame)); }
    double scaleFactor = 1;

private:
    explicit UIContentView(GraphicsRect frame);
};

// What the page views' selection drawing reads of the text-input state:
// the selection's mode, a handle being dragged and the text an input
// method is composing (none: nothing composed).
struct SelectionDrawingModes {
    bool paragraphBasedSelection = false;
    bool isFieldSelected = false;
    bool isBreakSelected = false;
    bool selectionDragging = false;
    bool draggingSelectionEnd = false;
    // The touch's point in view units of the content.
    GraphicsPoint lastTouchedPoint;
    RefPtr<DocumentRange> markedTextRange;
};

// The editor screen's side: the page view asks it to leave wrap-to-screen
// mode for printing and tells it about reviewed changes.
class CoreTextScrollViewDelegate {
public:
    virtual void SetDocumentWrapToScreenWidth(bool wrap, bool animated) = 0;
    virtual void trackChangeWillBeAcceptedOrRejected() { }
    virtual void trackChangeWasAcceptedOrRejected() { }
    // Caret, typing and zoom messages of the editor screen.
    virtual void selectionChanged() { }
    virtual void spaceInserted() { }
    virtual void returnInserted() { }
    virtual void contentAdded() { }
    virtual void contentWillDelete() { }
    virtual void contentDeleted() { }
    virtual void coreTextScrollViewDidBecomeFirstResponder() { }
    virtual void coreTextScrollViewDidResignFirstResponder() { }
    virtual void touched() { }
    virtual void characterStyleDidChange() { }
    virtual void scrollViewDidEndZooming(UIScrollView& /*view*/, UIView* /*content*/, double /*scale*/) { }
    // Insertions the edit menu asks of the screen, which shows its own
    // panel or inserts: a footnote or endnote, a comment on the range, a
    // break (0 tab, 2 page, 3 column, 4 section).
    virtual void showInsertEndFootnoteAt(const DocumentPosition& /*position*/, bool /*endnote*/) { }
    virtual void showInsertCommentAt(const DocumentRange& /*range*/) { }
    virtual void InsertBreakOfType(int32_t /*kind*/) { }
    // A floating object on a page began or ended turning under the finger
    // (the screen holds scrolling and zoom still meanwhile).
    // The active page's selected object changed (none: deselected).
    virtual void floatingObjectSelected(Object* /*object*/) { }
    virtual void subObjectDidBeginRotating() { }
    virtual void subObjectDidFinishRotating() { }
    // The device was shaken (the end of the motion), no finger down.
    virtual void shakeGestureReceived() { }

protected:
    ~CoreTextScrollViewDelegate() = default;
};

// What the table overlay has selected, as the table's own indexes: a
// whole row, a whole column, one cell (spans 1) or the whole table; the
// overlay's frame and the region's rectangle in it (view units).
struct TableOverlaySelection {
    Table1* table = nullptr;
    uint32_t row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    bool wholeRow = false, wholeColumn = false;
    GraphicsRect frame;
    GraphicsRect regionRect;
    bool isOneCell() const { return !wholeRow && !wholeColumn && rowSpan == 1 && columnSpan == 1; }
};

// Whether the page may hand a link on to be opened: a web or mail address
// (http, https, mailto), or a bookmark of the document.
bool IsOpenableHyperlink(const Object& link);

// How the print page renderer and the PDF export draw a document.
class OfficeDocumentPrintingProtocol {
public:
    virtual void SetPageHeight(double height) = 0;
    virtual void prepareForPrintRendering(GraphicsRect rect) = 0;
    virtual int64_t numberOfPrintPages() = 0;
    // Logical units; zero past the end.
    virtual GraphicsSize GetPageSize(int64_t index) = 0;
    virtual void prepareForPrintPage(int64_t index, GraphicsRect rect) = 0;
    virtual void drawPage(int64_t index, GraphicsRect rect, GraphicsContext& context) = 0;
    virtual void finishPrintRendering() = 0;
    virtual bool isPrinting() const = 0;
    virtual int32_t pageContentHeight() const = 0;
    virtual bool newPageBeginsScrolledToTop() const { return true; }
    // Whether no pages mean nothing printed or written at all, rather than
    // one empty page.
    virtual bool printsNothingWithoutPages() const { return false; }

protected:
    ~OfficeDocumentPrintingProtocol() = default;
};

class CoreTextScrollView : public FixScrollView,
                           public OfficeDocumentPrintingProtocol,
                           public UITextInput,
                           public UITextInputTokenizer,
                           public MagnifiedTextView,
                           public ParagraphLayoutViewDelegate,
                           public TableStyleDelegate {
public:
    static constexpr size_t PREVIOUS_PAGE = 0;
    static constexpr size_t DISPLAYED_PAGE = 1;
    static constexpr size_t NEXT_PAGE = 2;
    static constexpr int64_t kNotFound = INT64_MAX;
    static constexpr double kScreenWrapMargin = 0.2;

    static Ref<CoreTextScrollView> initWithFrame(GraphicsRect frame);
    ~CoreTextScrollView() override;

    // ---- Set-up ----
    virtual void SetDocument(DocumentBase& document);
    DocumentInfo* documentInfo() const { return m_documentInfo.get(); }
    CoreTextScrollViewDelegate* viewDelegate() const { return m_viewDelegate; }
    // Passed on to the view delegate.
    void subObjectDidBeginRotating()
    {
        if (m_viewDelegate)
            m_viewDelegate->subObjectDidBeginRotating();
    }
    void subObjectDidFinishRotating()
    {
        if (m_viewDelegate)
            m_viewDelegate->subObjectDidFinishRotating();
    }
    void setViewDelegate(CoreTextScrollViewDelegate* delegate) { m_viewDelegate = delegate; }
    DocumentDelegate* documentDelegate() const { return m_documentDelegate; }
    void setDocumentDelegate(DocumentDelegate* delegate) { m_documentDelegate = delegate; }
    void reset();
    void clearPageViewsReplacingWithStubEntries(bool stubs);
    void clearChildToParentReferences();
    // The page views' superview: the content wrapper, or the view itself
    // when it has none.
    UIView& GetContentWrapperView() { return m_contentWrapper ? static_cast<UIView&>(*m_contentWrapper) : *this; }
    RefPtr<CoreTextPageInfo> containingPageInfo;
    bool viewOnly = false;
    bool readOnly = false;

    // ---- Units ----
    double pixelsPerLogicalUnit() const { return m_pixelsPerLogicalUnit; }
    void setPixelsPerLogicalUnit(double pixels);
    double GetScaleFactor() const;
    void SetScaleFactor(double scale);
    double LogicalUnitToUnit(double x) const { return x * m_pixelsPerLogicalUnit * GetScaleFactor(); }
    double UnitToLogicalUnit(double x) const;
    double TextUnitsToPixels(double x) const { return LogicalUnitToUnit(x / 72); }
    double PixelsToTextUnits(double x) const { return UnitToLogicalUnit(x) * 72; }
    double naturalScaleFactorForPoint(double x) const { return TextUnitsToPixels(x); }
    GraphicsRect LogicalRectToRect(const GraphicsRect& r) const;
    GraphicsPoint LogicalPointToPoint(GraphicsPoint p) const;
    GraphicsRect RectToLogicalRect(const GraphicsRect& r) const;
    GraphicsPoint PointToLogicalPoint(GraphicsPoint p) const;
    GraphicsPoint TextPointToPixelPoint(GraphicsPoint p) const;
    GraphicsRect textRectToPixelRect(const GraphicsRect& r) const;
    GraphicsPoint PixelPointToTextPoint(GraphicsPoint p) const;
    GraphicsRect PixelRectToTextRect(const GraphicsRect& r) const;

    // ---- Page geometry (view units) ----
    double getPageSeparation() const;
    double GetPageWidth(const CoreTextPageView& view) const;
    double GetPageHeight(const CoreTextPageView& view) const;
    double yFromPage(int64_t index);
    int64_t pageFromY(double y);
    GraphicsPoint GetPointRelativeToTopOfContainingPage(GraphicsPoint point);
    virtual void positionPage(CoreTextPageView& view);
    double GetMaxPageWidth();
    virtual void recalculateContentSize();
    static double minimumZoomForShowingCommentsPane() { return 0.85; }

    // ---- Page management ----
    int64_t displayedPage() const { return m_displayedPage; }
    void SetDisplayedPage(int64_t page) { m_displayedPage = page; }
    int64_t pageCount() const { return m_pageCount; }
    // Page view slots: three recycled ones, or one for a view of a single
    // page.
    virtual size_t GetNumberOfCoreTextViews() const { return 3; }
    CoreTextPageView* pageViewAt(size_t slot) const { return slot < 3 ? m_pageViews[slot].get() : nullptr; }
    // The slot of the displayed page.
    size_t displayedSlot() const { return GetNumberOfCoreTextViews() == 1 ? PREVIOUS_PAGE : DISPLAYED_PAGE; }
    CoreTextPageView* GetFirstPageView() const { return pageViewAt(PREVIOUS_PAGE); }
    const std::vector<Ref<CoreTextPageView>>& orphanPageViews() const { return m_orphanPageViews; }
    // Page views made so far (a probe of recycling).
    uint64_t pageViewsMade() const { return m_pageViewsMade; }
    CoreTextPageView* loadPage(int64_t index);
    // resizeContent off: the content's size is left as it is (printing
    // draws every page in turn and sizes the content once at its end).
    void setPage(int64_t index, bool resizeContent = true);
    void updateVisiblePages(bool updateFloatingObjects = true);
    void relayoutVisiblePages(bool updateFloatingObjects = true);
    void removeOrphanedPages();
    void cleanPageAtIndex(size_t slot, bool deferDealloc);
    void removeAllPages();
    void loadAllPages();
    int64_t CalculatePageCount();
    void InvalidateAllPages();
    void invalidateAllPages();
    void layoutPages();
    // Around every relayout of the pages: nothing here; a view whose page
    // follows its text opens and shrinks it.
    virtual void willRelayout() { }
    virtual void didRelayout() { }
    // Off while page views are swapped and for a read-only view.
    bool canBecomeFirstResponder() override { return m_canBecomeFirstResponder && !readOnly; }
    bool becomeFirstResponder() override;
    void didBecomeFirstResponder();
    bool hideSelectionOnNextResignation() const { return m_hideSelectionOnNextResignation; }
    void setHideSelectionOnNextResignation(bool hide) { m_hideSelectionOnNextResignation = hide; }

    // ---- Caret and selection ----
    CursorController& cursorController();
    // Whether the caret is on (without making its controller).
    bool caretShown() const;
    SelectionRangeController& selectionRangeController();
    bool paragraphBasedSelection() const { return m_paragraphBasedSelection; }
    // updateLoupe: the loupe shows for character selection and hides for
    // paragraph selection.
    void SetParagraphBasedSelection(bool on, bool updateLoupe);
    // The x of the middle page view: where page x 0 lies in the content.
    double pageViewsOffset() const;
    // View units: x from the page's left edge, y in the content.
    GraphicsPoint pointFromDocumentPosition(const DocumentPosition& position);
    GraphicsPoint pointFromDocumentPosition(const DocumentPosition& position, bool favourStartOfLine);
    void setCursorPosition(const DocumentRange& range, bool show, bool tellDelegate);
    void updateCursorPosition(bool show = true);
    void updateCursorPositionWithoutInformingDelegate();
    void doSetSelectedTextRange(const CoreTextRange& range, bool scroll);
    void CollapseSelectionRange();
    // point: text units on the page.
    void setInsertionPointFromPoint(GraphicsPoint point, CoreTextPageInfo& page, bool show = true);
    void selectionWillChange();
    void selectionDidChange();
    void setCursorAndScrollToPosition(const DocumentPosition* position);
    void showCaretIfSelectionEmpty();
    void setCaretOn(bool on);
    GraphicsPoint lastTouchedPoint() const { return m_lastTouchedPoint; }
    void setLastTouchedPoint(GraphicsPoint point) { m_lastTouchedPoint = point; }
    bool autoZooming() const { return m_autoZooming; }

    // ---- Scrolling and zoom ----
    bool isPageVisible(int64_t index) const;
    void scrollToCaretNeedVisiblePagesUpdate(
        bool update, bool evenIfSelected, bool animated, bool rangeStartChanged, double additionalVerticalScroll);
    void scrollCaretIntoView() { scrollCaretIntoView(false, false, true, 20); }
    virtual void scrollCaretIntoView(bool evenIfSelected, bool animated, bool rangeStartChanged, double margin);
    // Where the loupe's picture is taken from: 70 units above the finger
    // in the visible frame.
    virtual GraphicsPoint GetLoupeOffset() const { return { contentOffset().x, contentOffset().y + 70 }; }
    // The view the loupe is shown in; none until set, and none once that
    // view no longer holds this one.
    UIView* loopParentView() const;
    void setLoopParentView(UIView* view) { m_loopParentView = view; }
    GraphicsRect zoomRectForScrollView(const UIScrollView& view, float scale, GraphicsPoint centre) const;
    void zoomToCGRect(const GraphicsRect& rect);
    void zoomToCaret();
    void zoomCaretToTopLeftOfView();
    void zoomRightOut();
    void zoomToCaretFinished();
    void didZoom();
    void didFinishZooming();
    void willRotate();
    void didRotate();

    // ---- View-level edits and selection commands ----
    void SetUndoBoundary();
    void insertTextAtCurrentInsertionPoint(std::u16string_view text);
    void deleteBackwardFromInsertionPoint();
    void deleteContentInRange(const DocumentRange& range);
    void ReplaceTextInRange(const DocumentRange& range, std::u16string_view text);
    void redrawParagraphFrameAtInsertionPoint();
    void UpdateTableBeingEdited();
    bool isEditingTable() const { return m_tableBeingEdited != nullptr; }
    void selectWordAtInsertionPoint();
    void selectParagraphAtInsertionPoint();
    void selectRange(const DocumentRange& range);
    void SelectDocument();
    // The caret's text point into lastTouchedPoint.
    void rememberInsertionPointAsLastTouched(bool favourEarlierPage);

    // ---- Clipboard, edit menu and insertions ----
    static constexpr const char* kDocumentPasteboardType = "com.vantrel.doc2.2";
    static constexpr const char* kTableRowPasteboardType = "com.vantrel.doc2.2.tablerow";
    static constexpr const char* kTableCellPasteboardType = "com.vantrel.doc2.2.tablecell";
    void CopyTextRange(DocumentRange& range);
    void CopyCell(TableCell1& cell);
    void CopyRow(TableRow1& row);
    void CopyTable(Table1& table);
    void DoCopyContent();
    void copy() { DoCopyContent(); }
    void cut();
    void deleteSelection() { DeleteSelection(); }
    void DeleteSelection();
    void paste();
    // Whether a paste takes the app's own word-processing forms (content,
    // table rows and cells); without them only pictures and text.
    virtual bool supportsRichPasteboard() const { return true; }
    // The pasteboard's first item at the position: the app's own forms
    // (when supported), then a picture, then text; nothing for anything
    // else.
    void PasteAtDocumentPosition(DocumentPosition& position);
    void deleteSelectedTable();
    // The editor screen's insertions.
    void insertFootnote();
    void insertEndnote();
    void insertComment();
    void insertTab();
    void insertPageBreak();
    void insertColumnBreak();
    void insertSectionBreak();
    // Writing direction of the paragraphs the range touches.
    void SetRTLForDocumentRange(DocumentRange& range, bool rtl);
    void makeTextWritingDirectionRightToLeft();
    void makeTextWritingDirectionLeftToRight();
    // point: content view units; none without a valid last event.
    Object* getHyperlinkAtPoint(GraphicsPoint point);
    void openFieldURL();
    // The edit menu.
    virtual void addCustomMenuItems();
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    void showMenu();
    void showMenuWithDelay();
    void showMenuAtInsertionPoint();
    void showMenuAtSelectedRange();
    GraphicsRect getTargetRectFromPoint(GraphicsPoint a, GraphicsPoint b) const;
    void showMenuForTable();
    void hideMenu(bool animated = false);
    void hideMenuIfShowing();
    bool willShowMenu() const { return m_willShowMenu; }
    bool reshowMenuAfterScroll() const { return m_reshowMenuAfterScroll; }
    void setReshowMenuAfterScroll(bool reshow) { m_reshowMenuAfterScroll = reshow; }
    // Scroll notifications the editor screen forwards.
    void scrollViewDidScroll();
    void scrollViewDidEndDragging(bool willDecelerate);
    void scrollViewDidEndDecelerating();
    void scrollViewDidEndScrollingAnimation();
    void select();
    void selectAll();
    void moveCaretToEnd();
    // What the taps select, read by the menu rules and the clipboard; set
    // here without a page to draw it on.
    void setSelectedTrackChange(RefPtr<TrackChangeInfo> change) { m_selectedTrackChange = std::move(change); }
    void setSpellErrorSelectionRange(RefPtr<DocumentRange> range) { m_spellErrorSelectionRange = std::move(range); }
    void setFieldSelected(bool selected) { m_fieldSelected = selected; }
    void setLastEventPosition(GraphicsPoint point, bool valid)
    {
        m_lastEventPosition = point;
        m_hasValidLastEventPosition = valid;
    }
    // The frame view active on a page view, if any.
    BaseOfficeDocumentFrameView* activeFloatingFrameView() const;

    // ---- Text input ----
    bool hasText() override;
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    std::u16string textInRange(UITextRange* range) override;
    void replaceRange(UITextRange* range, const std::u16string& text) override;
    RefPtr<UITextRange> selectedTextRange() override;
    void setSelectedTextRange(UITextRange* range) override;
    RefPtr<UITextRange> markedTextRange() override;
    void setMarkedText(const std::u16string& text, size_t location, size_t length) override;
    void unmarkText() override;
    const std::u16string& markedTextString() const { return m_markedTextString; }
    RefPtr<UITextPosition> beginningOfDocument() override;
    RefPtr<UITextPosition> endOfDocument() override;
    RefPtr<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    RefPtr<UITextPosition> positionFromPosition(UITextPosition* position, long offset) override;
    RefPtr<UITextPosition> positionFromPositionInDirection(
        UITextPosition* position, int direction, long offset) override;
    UIComparisonResult comparePosition(UITextPosition* position, UITextPosition* other) override;
    long offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    RefPtr<UITextPosition> positionWithinRangeFarthestInDirection(UITextRange* range, int direction);
    GraphicsRect firstRectForRange(UITextRange* range) override;
    GraphicsRect caretRectForPosition(UITextPosition* position) override;
    RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint point) override;
    UITextInputTokenizer* tokenizer() override { return this; }
    UIView* textInputView() { return this; }
    // Backward when the selection starts at a line's end (not on an empty
    // line at a paragraph's start).
    int selectionAffinity();
    RefPtr<UITextRange> rangeEnclosingPosition(UITextPosition* position, int granularity, int direction) override;
    bool isPositionAtBoundary(UITextPosition* position, int granularity, int direction) override;
    RefPtr<UITextPosition> positionFromPositionToBoundary(
        UITextPosition* position, int granularity, int direction) override;
    bool isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction) override;

    // ---- Touches ----
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // A shake reaches the screen unless a finger is down: an undo under a
    // drag would pull the text from under the dragged ends or object.
    void motionEnded(UIEventSubtype motion, UIEvent* event) override;
    bool selectionDragging() const { return m_selectionDragging; }
    bool draggingSelectionEnd() const { return m_selectionDragging && m_draggedEnd == DraggedEnd::kEnd; }
    bool shouldAllowSelectionEvents() const { return !viewOnly; }
    // The live start or end of the selection a finger drags; none while
    // the caret itself is dragged.
    DocumentPosition* draggedSelectionStartOrEnd() const;
    bool fieldSelected() const { return m_fieldSelected; }
    // point: content view units. nearest: the end nearer the point is
    // taken for dragging and the answer is false.
    bool HandlePointWithinSelectionStartOrEnd(GraphicsPoint point, bool nearest);
    void UpdateSelectionRangeFromDraggedSelectionStartOrEnd(GraphicsPoint point);
    // Fields are selected whole, a drag across cells of one table stays in
    // the first cell, a drag out of a table takes it whole, and more than
    // two paragraphs apart the ends snap to whole paragraphs.
    void ModifyRangeForDragging(DocumentRange& range, bool draggingEnd);
    void updateDraggedInsertionPointFromPoint(GraphicsPoint point);
    void updateInsertionPointFromPoint(GraphicsPoint point);
    void touched();
    void enableScrolling() { setScrollEnabled(true); }
    void disableScrolling() { setScrollEnabled(false); }
    bool resignFirstResponder() override;
    // Every 0.1 s while a finger is down: within 30 units of the top or
    // bottom edge the content moves by a line.
    void checkForAutoScroll();
    bool hasValidLastEventPosition() const { return m_hasValidLastEventPosition; }
    GraphicsPoint lastEventPosition() const { return m_lastEventPosition; }

    // ---- Timers of the touches ----
    void startSelectionTimer();
    void stopSelectionTimer();
    void startKeyboardTimer();
    void stopKeyboardTimer();
    void startScrollTimer();
    void stopScrollTimer();
    void startLongPressTimer();
    void stopLongPressTimer();
    void selectionTimerFired();
    void keyboardTimerFired();
    void scrollTimerFired() { checkForAutoScroll(); }
    void longPressTimerFired();
    Timer* selectionTimer() const { return m_selectionTimer.get(); }
    Timer* keyboardTimer() const { return m_keyboardTimer.get(); }
    Timer* scrollTimer() const { return m_scrollTimer.get(); }
    Timer* longPressTimer() const { return m_longPressTimer.get(); }

    // ---- The loupe ----
    NewMagnifierView& loop();
    bool IsLoupeVisible() const { return m_loop && m_loop->superview() && !m_loupeShrinking; }
    void showSelectionLoop(bool show);
    void showSelectionLoop() { showSelectionLoop(true); }
    // The loupe's drawing over this view's own render, in its content
    // units: the caret as its view draws it (shown even while it blinks
    // off or hides under the finger), and the selection's two handles
    // (the pages paint the selection's fill with their content).
    void drawCaretInContext(GraphicsContext& context) override;
    void drawSelection() override;
    void willShowLoupe() { loop().setViewref(this); }
    void didHideLoupe() { loop().setViewref(nullptr); }
    // point: content view units.
    void updateLoopWithLastTouchPoint(GraphicsPoint point);
    void AnimateLoupeGrowth(bool grow);
    void LoupeDidFinishShrinking();

    // ---- Look-ups and fan-outs ----
    CoreTextPageView* GetPageViewFromPageInfo(const CoreTextPageInfo* page) const;
    // The page view commands act on: the last with selected objects, else
    // (while editing) the one holding the selection's start, else the one
    // mostly in view at the top edge; none when that page has no slot.
    CoreTextPageView* activePageView();
    BaseOfficeDocumentFrameView* frameViewFromKelmoObjectBase(const KelmoObjectBase* object) const;
    // The frames showing the object on the page views there are, a
    // group's members' too, in stacking order.
    BaseOfficeDocumentFrameView::FrameList frameViewsFromKelmoObjectBase(const KelmoObjectBase* object) const;
    BaseOfficeDocumentFrameView* frameViewBeingDragged() const { return m_frameViewBeingDragged; }
    void setFrameViewBeingDragged(BaseOfficeDocumentFrameView* frame) { m_frameViewBeingDragged = frame; }
    void redrawPages();
    void redrawObjectsOnVisiblePages();
    void setPageShadow(bool on);
    bool GetCaretVisible() { return cursorController().GetVisible(); }
    void SetCaretVisible(bool visible) { cursorController().SetVisible(visible); }

    // ---- Switches ----
    bool showCommentsPanel() const { return m_showCommentsPanel; }
    // Stored; the panel itself is not shown yet.
    void SetShowCommentsPanel(bool show);
    bool showTrackChangesMarkup() const { return m_showingCommentsPanel; }
    void setShowTrackChangesMarkup(bool show);
    bool drawParagraphMarkers() const { return m_drawParagraphMarkers && !m_isPrinting; }
    const SelectionDrawingModes& selectionDrawingModes() const { return m_selectionDrawingModes; }
    void setSelectionDrawingModes(SelectionDrawingModes modes) { m_selectionDrawingModes = std::move(modes); }
    void setDrawParagraphMarkers(bool on) { m_drawParagraphMarkers = on; }
    // The paragraph frames drawn, by their index among their column's
    // frames (tables count, and are always drawn); none draws every one.
    // Ranges, so "every paragraph" (0 to 0x7FFFFFFF) is one entry.
    const IndexSet* visibleParagraphs() const { return m_visibleParagraphs ? &*m_visibleParagraphs : nullptr; }
    IndexSet* mutableVisibleParagraphs() { return m_visibleParagraphs ? &*m_visibleParagraphs : nullptr; }
    void setVisibleParagraphs(std::optional<IndexSet> indexes) { m_visibleParagraphs = std::move(indexes); }
    bool drawDebugStuff() const { return false; }
    GraphicsPoint offsetOfDocumentViewFromViewRef() const { return {}; }

    // ---- Printing ----
    void SetPageHeight(double height) override { m_printPageHeight = std::isfinite(height) && height > 0 ? height : 0; }
    void prepareForPrintRendering(GraphicsRect rect) override;
    int64_t numberOfPrintPages() override;
    GraphicsSize GetPageSize(int64_t index) override;
    void prepareForPrintPage(int64_t index, GraphicsRect rect) override;
    void drawPage(int64_t index, GraphicsRect rect, GraphicsContext& context) override;
    void finishPrintRendering() override;
    bool isPrinting() const override { return m_isPrinting; }
    // A view made only to print (kelmo convert) is not laid out for the
    // screen again when printing ends.
    void setPrintsOnly(bool only) { m_printsOnly = only; }
    int32_t pageContentHeight() const override;

    // ---- Formatting, table, object-selection, spelling and review commands ----
    // Tri-state answers: 1 on, 0 off, -1 mixed or not found.
    int32_t CharacterTraitFromInsertionPoint(bool (*getter)(const CharacterStyle&));
    // The character style a caret at the position reads, from its own
    // paragraph: the text run holding the glyph before it (at the
    // paragraph's start, the first run), else the nearest earlier run of
    // that paragraph, else the paragraph's initial style; null when none.
    // One paragraph lookup: the text before the paragraph is never walked.
    static CharacterStyle* CharacterStyleAtPosition(const DocumentPosition& at);
    int32_t boldFromInsertionPoint() override;
    int32_t italicFromInsertionPoint() override;
    int32_t underlineFromInsertionPoint() override;
    int32_t fontSizeFromInsertionPoint() override;
    int32_t fontIndexFromInsertionPoint() override;
    uint32_t textColorFromInsertionPoint() override;
    uint32_t backgroundColorFromInsertionPoint() override;
    int32_t textAlignmentFromInsertionPoint() override;
    double lineSpacingMultiplierFromInsertionPoint() override;
    // Points.
    double paragraphTopMarginFromInsertionPoint() override;
    double paragraphBottomMarginFromInsertionPoint() override;
    // 0 none, 1 bullets, 2 numbering.
    bool answersListStyle() const override { return true; }
    int32_t GetListStyle() override;
    uint32_t columnCountAtInsertionPoint() override;
    int32_t verticalAlignment() const override { return -1; }
    // The style applied to [start, end) as its own undo step; an empty
    // range sets only the next-character style.
    void SetTextStyle(const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle& style);
    void characterStyleDidChange();
    void paragraphStyleDidChange();
    void performBold() override;
    void performItalic() override;
    void performUnderline() override;
    void setFontSize(double points) override;
    void setFontFace(const String* name);
    void setFontIndex(int32_t index) override;
    void setTextColor(uint32_t colour) override;
    void setTextBackgroundColor(uint32_t colour) override;
    void leftAlign() override;
    void centerAlign() override;
    void rightAlign() override;
    void justifyAlign() override;
    void topAlign() override { }
    void middleAlign() override { }
    void bottomAlign() override { }
    void setLineSpacingMultiplier(double multiple) override;
    void setParagraphTopMargin(double points) override;
    void setParagraphBottomMargin(double points) override;
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override;
    void bullet() { bulletOrNumberWithToggle(true, true); }
    void numbering() { bulletOrNumberWithToggle(true, false); }
    void clearBulleting() override;
    void indentLeft() override;
    void indentRight() override;
    void setColumnCountAtInsertionPoint(uint32_t count) override;
    // The named style's character formatting over the selection, or the
    // caret's whole paragraph.
    void paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* named);
    uint32_t GetHeaderRowCount() override;
    uint32_t GetHeaderColumnCount() override;
    uint32_t GetFooterRowCount() override;
    void SetHeaderRowCount(uint32_t count) override;
    void SetHeaderColumnCount(uint32_t count) override;
    void SetFooterRowCount(uint32_t count) override;
    void tableWasSelected(const wp::TableProperties& properties) override;
    void tableChooserViewContentSizeDidChange(GraphicsSize) { }

    // The table overlay: the selected table, its rectangle in the scroll
    // view and the region the overlay reports (indexes of its frame's row
    // and cell frames; -1 row for a whole column, -1 column for a whole row).
    struct TableOverlayRegion {
        int32_t row = 0;
        int32_t column = 0;
        int32_t rowSpan = 0;
        int32_t columnSpan = 0;
        bool wholeRow = false;
        bool wholeColumn = false;
    };
    static constexpr int32_t kTableOverlayTag = 10000;
    static constexpr double kTableOverlayMargin = 25;
    static constexpr double kMinimumColumnWidth = 0.1;
    // The overlay view (tag 10000, resizing on) while a table is selected.
    bool TableSelectionOverlayVisible() const;
    TableSelectionOverlayView* tableOverlayView() const;
    // The overlay table's frame on its page as laid out now; none when that
    // page no longer shows it.
    TableFrame* tableOverlayFrame();
    GraphicsRect tableOverlayRect() const { return m_tableOverlayRect; }
    TableOverlayRegion GetSelectedRegion() const
    {
        return TableSelectionOverlayVisible() ? currentTableOverlayRegion() : TableOverlayRegion {};
    }
    // The overlay shows the region too.
    void setSelectedRegion(const TableOverlayRegion& region);
    bool IsTableColumnSelected() const
    {
        return TableSelectionOverlayVisible() && currentTableOverlayRegion().wholeColumn;
    }
    bool isTableCellRowOrColumnSelected() const;
    // The overlay's region as the table's own indexes (an index the frame
    // does not have becomes one the table lacks too); none while no overlay
    // shows.
    std::optional<TableOverlaySelection> tableOverlaySelection();
    // The engine rows or cells of the region, each once; none for indexes
    // outside the frame's rows and cells.
    void PerformActionOnTable(
        const std::function<void(TableRow1&)>& onRow, const std::function<void(TableCell1&)>& onCell);
    void SetTableOverlayStyle(const CharacterStyle& style);
    RefPtr<CharacterStyle> GetCharacterStyleFromTableOverlaySelection();
    GraphicsRect GetTableOverlayRectForTableFrame(TableFrame& table, CoreTextPageInfo& page);
    void showSelectionOverlayForTable(TableFrame& table, CoreTextPageInfo& page);
    void updateTableOverlayPosition();
    void hideSelectionOverlayForTable(bool animated = true);
    // The overlay view over the table's frame: made (new: no region
    // chosen) or moved there.
    void placeTableOverlay(TableFrame& table, bool fresh);
    void removeTableOverlay();

    // Taps on objects.
    bool handleObjectSelected(CoreTextPageInfo& page);
    bool selectObjectAtDocumentPosition(const DocumentPosition& position, CoreTextPageInfo& page);
    void selectTable(TableFrame& table, const DocumentPosition& position);
    void selectInlineImageInfo(InlineImageInfo* info);
    void setSelectedInlineImage1(InlineItem* item);
    void deselectSelectedTable(bool animated = true);
    void deselectSelectedInlineImage();
    void deselectActiveFrame();
    void cancelTableEdit() { m_tableBeingEdited = nullptr; }
    TableFrame* selectedTable() const { return m_selectedTable.get(); }
    TableFrame* tableBeingEdited() const { return m_tableBeingEdited.get(); }
    bool isInlineImageSelected() const;
    InlineImageInfo* GetSelectedInlineImage() const { return m_selectedInlineImage.get(); }
    bool isFieldSelected() const { return m_fieldSelected; }
    bool isBreakSelected() const { return m_breakSelected; }
    Quv_Field* GetFieldAtDocumentPosition(const DocumentPosition& position) const;

    // The overlay's delegate (sizes in view units).
    bool allowsSelection() const { return !readOnly; }
    uint32_t GetColumnCount(TableFrame& table);
    double GetColumnWidth(TableFrame& table, uint32_t column);
    double GetCellWidth(TableCellFrame& cell);
    double GetRowHeight(TableRowFrame& row);
    double maximumWidthForTableFrame();
    void columnAddedFromtableSelectorOverlayView();
    void rowAddedFromtableSelectorOverlayView();
    void lastColumnDeletedFromtableSelectorOverlayView();
    void lastRowDeletedFromtableSelectorOverlayView();
    void tableChangedByOverlayView() { relayoutVisiblePages(); }
    void setHeight(double height, uint32_t row);
    bool setWidth(double width, uint32_t column);
    // point: the overlay's own coordinates.
    void tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point);
    void tableSelectorTapped();
    void tableTouched()
    {
        if (m_viewDelegate)
            m_viewDelegate->touched();
    }

    // Misspellings: the checker's guesses as menu items, the first seven
    // bound to spellCorrectionChosen0 to 6.
    static constexpr size_t kSpellActionCount = 7;
    bool SpellErrorTouchHandled(CoreTextPageInfo& page, bool hadSelection);
    std::vector<std::u16string> guessesForErrorRange(const DocumentRange& range);
    static std::vector<UIMenuItem> spellMenuItemsForGuesses(const std::vector<std::u16string>& guesses);
    void showSpellCorrectionChoicesForErrorRange(const DocumentRange& range);
    void spellCorrectionChosen(const UIMenuItem& item);
    void spellCorrectionChosenAt(size_t index);
    void spellCorrectionChosen0() { spellCorrectionChosenAt(0); }
    void spellCorrectionChosen1() { spellCorrectionChosenAt(1); }
    void spellCorrectionChosen2() { spellCorrectionChosenAt(2); }
    void spellCorrectionChosen3() { spellCorrectionChosenAt(3); }
    void spellCorrectionChosen4() { spellCorrectionChosenAt(4); }
    void spellCorrectionChosen5() { spellCorrectionChosenAt(5); }
    void spellCorrectionChosen6() { spellCorrectionChosenAt(6); }
    void noReplacementsFound();
    void showSpellMenuAtInsertionPoint();
    void SetSelectedSpellError(DocumentRange* range, CoreTextPageInfo* page);
    DocumentRange* spellErrorSelectionRange() const { return m_spellErrorSelectionRange.get(); }

    // Tracked changes.
    bool TrackChangeTouchHandled(CoreTextPageInfo& page, bool hadSelection);
    void SetSelectedTrackChange(TrackChangeInfo* change, CoreTextPageInfo* page);
    TrackChangeInfo* selectedTrackChange() const { return m_selectedTrackChange.get(); }
    // The record's tracked change no longer holds a paragraph of the
    // document (accepted, rejected or undone since it was made); true for a
    // record of no tracked change.
    static bool TrackChangeIsGone(const TrackChangeInfo& change);
    // The review card of the selected change, from the page showing it.
    void ShowTrackChangeReviewPane();
    void acceptSelectedChange();
    void rejectSelectedChange();
    // An undo boundary, and the editor told, before one change is accepted
    // or rejected from its bubble.
    void trackChangeWillBeAcceptedOrRejected();
    void trackChangeWasAcceptedOrRejected();

private:
    void applyParagraphStyle(const std::function<void(ParagraphStyleBase&)>& fill);
    void applyCharacterStyle(const CharacterStyle& style);
    void selectGlyphs(int64_t start, int64_t length);
    void performSelectorOnTableWithUndo(bool (TableFrame::*command)());
    void showEditMenuForSelection();
    CharacterStyle* styleForGetters(bool atStart);
    ParagraphStyleBase* paragraphStyleAtInsertionPoint();
    // Held: a relayout drops the page records that made them.
    RefPtr<TableFrame> m_selectedTable;
    RefPtr<Table1> m_tableOverlayTable;
    int64_t m_tableOverlayPageIndex = 0;
    GraphicsRect m_tableOverlayRect;
    TableOverlayRegion m_tableOverlayRegion;
    // The region the overlay's own taps chose, else the one set.
    TableOverlayRegion currentTableOverlayRegion() const;
    RefPtr<TableSelectionOverlayView> m_tableOverlay;
    std::unique_ptr<TableSelectionOverlayViewDelegate> m_tableOverlayDelegate;
    bool m_breakSelected = false;
    RefPtr<InlineImageInfo> m_selectedInlineImage;
    RefPtr<DocumentRange> m_spellErrorSelectionRange;
    // Held: a relayout drops the page record that listed it.
    RefPtr<TrackChangeInfo> m_selectedTrackChange;

protected:
    explicit CoreTextScrollView(GraphicsRect frame) : CoreTextScrollView(frame, true) { }
    // Without a content wrapper the page views go straight into the view.
    CoreTextScrollView(GraphicsRect frame, bool withContentWrapper);
    virtual void AddPageToWrapperView(CoreTextPageView& view);

private:
    Ref<CoreTextPageView> makeStub();
    void retireSlot(size_t slot);
    void emptySlot(size_t slot);
    void addPageToScrollView();
    CoreTextPageInfo* pageAt(int64_t index);
    // Wrap-to-screen off, so the pages counted and drawn are paper pages.
    void enterPrintLayout();

    RefPtr<DocumentInfo> m_documentInfo;
    RefPtr<UIContentView> m_contentWrapper;
    std::array<RefPtr<CoreTextPageView>, 3> m_pageViews;
    std::vector<Ref<CoreTextPageView>> m_orphanPageViews;
    CoreTextScrollViewDelegate* m_viewDelegate = nullptr;
    DocumentDelegate* m_documentDelegate = nullptr;
    BaseOfficeDocumentFrameView* m_frameViewBeingDragged = nullptr;
    double m_scaleFactor = 1;
    double m_pixelsPerLogicalUnit = 72;
    double m_previousPixelsPerLogicalUnit = 72;
    // The screen's zoom factor and wrapping, put back after printing.
    double m_previousScaleFactor = 1;
    bool m_previousWrap = false;
    int64_t m_displayedPage = 0;
    int64_t m_pageCount = 0;
    double m_printPageHeight = 0;
    uint64_t m_pageViewsMade = 0;
    bool m_isPrinting = false;
    bool m_printsOnly = false;
    bool m_showCommentsPanel = false;
    bool m_showingCommentsPanel = false;
    bool m_drawParagraphMarkers = false;
    std::optional<IndexSet> m_visibleParagraphs;
    SelectionDrawingModes m_selectionDrawingModes;
    bool m_canBecomeFirstResponder = true;
    // Not owned: only compared with the superviews before it is used.
    UIView* m_loopParentView = nullptr;

    // Caret, selection and text input.
    RefPtr<CursorController> m_cursorController;
    RefPtr<SelectionRangeController> m_selectionRangeController;
    RefPtr<CoreTextRange> m_rangeOfMarkedText;
    std::u16string m_markedTextString;
    GraphicsPoint m_lastTouchedPoint;
    RefPtr<TableFrame> m_tableBeingEdited;
    bool m_paragraphBasedSelection = false;
    bool m_autoZooming = false;
    bool m_hideSelectionOnNextResignation = false;
    bool m_hasValidLastEventPosition = false;
    int64_t m_pageBeforeRotation = 0;
    // Touches: which end is dragged, the point the touch went down at.
    enum class DraggedEnd { kNone, kStart, kEnd };
    bool m_selectionDragging = false;
    DraggedEnd m_draggedEnd = DraggedEnd::kNone;
    bool m_touchMoved = false;
    bool m_fieldSelected = false;
    GraphicsPoint m_touchDownPoint;
    GraphicsPoint m_lastEventPosition;
    RefPtr<Timer> m_selectionTimer;
    RefPtr<Timer> m_keyboardTimer;
    RefPtr<Timer> m_scrollTimer;
    RefPtr<Timer> m_longPressTimer;
    RefPtr<NewMagnifierView> m_loop;
    bool m_loupeShrinking = false;
    // Clipboard and menu.
    bool m_willShowMenu = false;
    bool m_reshowMenuAfterScroll = false;
    // The direction of the selection's paragraphs, laid out again.
    void setSelectionWritingDirection(bool rtl);
    RefPtr<DocumentPosition> positionAtContentPoint(GraphicsPoint point, CoreTextPageInfo** page);
    // The page under a content point and the point on it (text units).
    CoreTextPageInfo* pagePointOf(GraphicsPoint content, GraphicsPoint* onPage);
    void stopTouchTimers();
    Ref<CoreTextPosition> makePosition(const DocumentPosition& position) const
    {
        return CoreTextPosition::initWithDocumentPosition(position);
    }
};

} // namespace kelmo
