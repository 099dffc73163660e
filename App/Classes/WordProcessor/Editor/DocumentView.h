#pragma once

// The plain-text editor's view: a scroll view that holds one plain-text
// Document, lays it out at its own scale factor (1.5 when made, kept within
// 0.7 to 3.0 by pinching), and draws it itself for the visible area only.
// It is the document's registered view, so the model measures in the very
// fonts the drawing uses: what is drawn is what was broken into lines.
//
// Every timer of the view is invalidated when the view is torn down and
// when its document is cleared, so none fires into a view that is gone.

#include "App/Classes/WordProcessor/Editor/TextInputPositions.h"
#include "App/Classes/WordProcessor/Editor/UndoManager.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Loupe/NewMagnifierView.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class GraphicsContext;

namespace wp {
class ImageBlock;
class Line;
class Paragraph;
class Picture;
class StyleChange;
class TableCell;
class StyleObject;
class Table;
struct TableProperties;
class TableRow;
class DocumentObject;
} // namespace wp

class DocumentView;
class UndoTableChange;

// What the view tells or asks its owner. getAppRect and documentScrollView
// are asked always; the other operations only when the owner says it
// answers them (respondsToDocumentViewOperation).
class DocumentViewProtocol {
public:
    enum class Operation {
        kFontChanged,
        kInsertionPointChanged,
        kTapped,
        kCaretLineChanged,
        kViewDidEndZooming,
        kShowKeyboard,
    };
    virtual ~DocumentViewProtocol() = default;
    virtual bool respondsToDocumentViewOperation(Operation) const { return false; }
    virtual void fontChanged() { }
    virtual void insertionPointChanged() { }
    virtual void tapped() { }
    virtual void caretLineChanged() { }
    virtual void viewDidEndZooming(DocumentView&) { }
    virtual void showKeyboard() { }
    virtual GraphicsRect getAppRect() = 0;
    // The view a pinch scales while it runs (none: the view does not zoom).
    virtual UIView* documentScrollView() = 0;
};

class DocumentView : public UIScrollView,
                     public UIScrollViewDelegate,
                     public OfficeDocumentPrintingProtocol,
                     public TableSelectionOverlayViewDelegate,
                     public PanelTextTarget,
                     public wp::RegisteredDocumentView,
                     public UndoManagerDelegate,
                     public UITextInput,
                     public UITextInputTokenizer,
                     public MagnifiedTextView {
public:
    // Screen geometry, points.
    static constexpr double kScreenRightMargin = 10;
    static constexpr double kInitialScaleFactor = 1.5;
    static constexpr double kMinimumScaleFactor = 0.7;
    static constexpr double kMaximumScaleFactor = 3.0;
    static constexpr double kCaretBlinkSeconds = 0.5;
    // Drawing measures, points.
    static constexpr double kBulletIndent = 20;
    static constexpr double kListNumberWidth = 50;
    static constexpr double kListNumberGap = 5;
    static constexpr double kHandleSide = 7;
    static constexpr double kHandleOffset = 3;
    static constexpr uint32_t kNoColour = 0xFFFFFF00;
    static constexpr uint32_t kBlankBulletColour = 0xA0A0A0FF;

    static Ref<DocumentView> initWithFrame(GraphicsRect frame);
    ~DocumentView() override;

    // ---- Set-up, document and geometry ----
    void setDocumentViewDelegate(DocumentViewProtocol* owner) noexcept { m_documentViewDelegate = owner; }
    DocumentViewProtocol* documentViewDelegate() const noexcept { return m_documentViewDelegate; }
    // Registers the view with the document, applies the screen geometry,
    // lays it out, puts the caret at its start; none stops the caret timer
    // (and every other timer).
    void setDocument(wp::Document* document);
    wp::Document* document123() const noexcept { return m_document.get(); }
    wp::Document* mDocument() const noexcept { return m_document.get(); }
    void setMDocument(wp::Document* document) { m_document = document; }
    virtual void SetupDocumentDimensions();
    static double GetDefaultTopMargin() { return 5; }
    static double GetDefaultScreenwrapLeftMargin() { return 10; }
    void relayoutView();
    void orientationChanged() { relayoutView(); }
    virtual void updateDocumentSize();
    void UpdateParagraphAlignmentForRTL();
    // Whether the view is on a pad (the wrap width from its own frame).
    static bool IsPad();

    // ---- The model's questions ----
    double getScaleFactor() const override { return m_scaleFactor; }
    RefPtr<wp::ViewFont> FontFromStyle(const wp::StyleObject& style) override;
    // The text layer's font a run of the style is drawn in (the one it was
    // measured in); null when none can be made.
    const Font* DrawingFontFromStyle(const wp::StyleObject& style);
    static Ref<String> FontNameFromStyle(const wp::StyleObject& style);

    // ---- Undo glue ----
    void addUndoObject(UndoBase& step, bool setBoundary);
    void setUndoBoundary();
    // The edits between these two form one undo step: the boundaries they
    // set inside are held.
    void beginUndoStep();
    void endUndoStep();
    // A run of edits (Replace All): the document's layout, the view's size
    // and its scrolling are made once, at endEditRun.
    void beginEditRun();
    void endEditRun();
    void performUndo();
    void performRedo();
    void cleanupUndoRedoObjects();
    void didCompleteUndo(UndoBase& step) override;
    void didCompleteRedo(UndoBase& step) override;
    static bool undoNeedsRecalculateLines(const UndoBase& step) { return step.isDeleteRange(); }
    UndoManager& undoManager2() noexcept { return *m_undoManager2; }

    // ---- Drawing the model ----
    void drawRect(const GraphicsRect& dirty) override;
    // The text of the paragraph lines the visible band meets, a line each,
    // the one at the top edge first (tables left out): what the view shows,
    // for the window's list of shown views.
    std::u16string shownText() const override;
    void drawDocument(wp::DocumentObjectContainer& container, const GraphicsRect& rect);
    void drawDocumentObject(wp::DocumentObject& object, int32_t x, int32_t y);
    void drawParagraph(wp::Paragraph& paragraph, int32_t x, int32_t y);
    void drawLinesForParagraph(wp::Paragraph& paragraph, double top, double left, double width);
    void drawLine(wp::Line& line, wp::Paragraph& paragraph, const GraphicsRect& rect);
    // The piece at point, clipped at width; a justified line character by
    // character with its extra widths from startIndex on.
    void drawText(std::u16string_view text, const wp::Line& line, int64_t startIndex, GraphicsPoint point, double width,
        const Font& font, bool justified);
    void drawUnderlineFrom(GraphicsPoint from, GraphicsPoint to, uint32_t colour);
    void drawImageBlock(wp::ImageBlock& block, const GraphicsRect& rect, const GraphicsRect& clip);
    void drawBulletForParagraph(wp::Paragraph& paragraph, double top, double left);
    static std::u16string numberStringFromBulletNumber(int64_t number, int64_t level);
    void drawTable(wp::Table& table, int32_t x, int32_t y);
    void drawTableRow(wp::TableRow& row, int32_t x, int32_t y);
    void drawSpellErrorsForParagraph(wp::Paragraph& paragraph);

    // ---- Selection and spelling marks (DocumentViewSelectionDrawing.cpp) ----
    static constexpr uint32_t kSelectionColour = 0x1980F064;
    static constexpr uint32_t kTextSelectionColour = 0xFF800020;
    // The highlight pieces of a line: whole, from a point to its end, from
    // its start to a point; a whole table (inset 25 points at the top level).
    void drawSelectionForEntireLine(wp::Line& line, GraphicsContext& context);
    void drawSelectionForLine(wp::Line& line, const wp::InsertionPoint& from, GraphicsContext& context);
    void drawSelectionForLineTo(wp::Line& line, const wp::InsertionPoint& to, GraphicsContext& context);
    void drawSelectionForEntireTable(wp::Table& table, GraphicsContext& context);
    void drawSelectionWithinParagraph(wp::Paragraph& paragraph, wp::Line& first, wp::Line& last,
        const wp::SelectionRange& range, GraphicsContext& context);
    // A range over lines, paragraphs, cells and tables; the objects between
    // its ends outside the visible band are passed over.
    void drawSelectionForRange(const wp::SelectionRange& range, bool handles, bool outline);
    void drawSelectionForRange(const wp::SelectionRange& range, bool handles, bool outline, uint32_t colour);
    // The handles of the selection: no start handle when it lies in a
    // table, no end handle likewise.
    void drawSelectionHandles(bool start, bool end);
    void drawSelectionHandleBlobAt(GraphicsPoint at);
    void drawMarkedTextOutline();
    // The dashed red underline of one misspelled word.
    void drawSpellErrorForSelectionRange(const wp::SelectionRange& range, GraphicsContext& context);
    // A match from the caret selected and scrolled into view (false: none;
    // nothing changes). No wrap at the document's end.
    bool searchForTextFromCurrentPosition(std::u16string_view text, bool forward, bool caseSensitive, bool wholeWord);
    void spellCheck();
    void spellCheckCurrentParagraph();
    void clearSpellingErrors();
    // One printed page from the content offset on (the page index is not
    // used); out: the height the page used, never 0 while anything is left
    // to print, so the pages always move on.
    void drawDocumentLineByLine(wp::Document& document, int64_t pageIndex, const GraphicsRect& page, double* height);
    virtual void drawTextSelections();
    void drawCaret();
    void drawCaretInContext(GraphicsContext& context) override;
    void drawSelection() override;
    void drawSpellSelection();
    virtual bool hideSelectionWhenLostFocus() const { return false; }

    // ---- Zoom and reading position ----
    UIView* viewForZoomingInScrollView(UIScrollView& view) override;
    void scrollViewWillBeginZooming(UIScrollView& view, UIView* zoomed) override;
    void scrollViewDidZoom(UIScrollView& view) override;
    void scrollViewDidEndZooming(UIScrollView& view, UIView* zoomed, double scale) override;
    void scrollViewDidScroll(UIScrollView& view) override;
    void setTransformWithoutScaling(const GraphicsTransform& transform) { setTransform(transform); }
    virtual void setScaleFactor(double scale) { m_scaleFactor = scale; }
    static double getInitialScaleFactor() { return kInitialScaleFactor; }
    void rememberCurrentScrollOffsetWithinDocument();
    void restoreDocumentPosition();
    bool IsDirty() const noexcept { return m_dirty; }
    void SetDirty(bool dirty) noexcept { m_dirty = dirty; }

    // ---- Timers (the caret's blink; the others are set by the editing
    // parts and stopped here) ----
    void startCaretTimer();
    void stopCaretTimer();
    void caretTimerFired();
    void stopRangeTimer();
    void stopSelectionTimer();
    // The rectangular loupe on (true) or any loupe off (false).
    void showSelectionLoop(bool on);
    // The round loupe of a long press.
    void showRoundLoop();
    void updateLoopWithLastTouchPoint(GraphicsPoint point);
    virtual GraphicsPoint GetLoupeOffset() const { return { 0, contentOffset().y }; }
    virtual void willShowLoupe();
    virtual void didHideLoupe();
    NewMagnifierView* loopView() const noexcept { return m_loopView.get(); }
    // Invalidates and drops all six timers.
    void stopAllTimers();
    void hideSelectionOverlayForTable() { hideSelectionOverlayForTable(true); }
    void scrollCaretIntoView() { scrollCaretIntoViewForce(false); }

    // ---- Fields (accessors as the interface names them) ----
    wp::InsertionPoint& insertionPoint() noexcept { return m_insertionPoint; }
    wp::SelectionRange& selectedRange() noexcept { return m_selectedRange; }
    wp::SelectionRange& spellErrorSelectionRange() noexcept { return m_spellErrorSelectionRange; }
    wp::ImageBlock* selectedImageBlock() const noexcept { return m_selectedImageBlock.get(); }
    void setSelectedImageBlock(wp::ImageBlock* block);
    wp::Table* selectedObject() const noexcept { return m_selectedObject.get(); }
    void setSelectedObject(wp::Table* table);
    wp::Table* tableBeingEdited() const noexcept { return m_tableBeingEdited.get(); }
    void setTableBeingEdited(wp::Table* table);
    std::vector<wp::SelectionRange>& textSelections() noexcept { return m_textSelections; }
    wp::DocumentObject* documentObjectAtTopOfScreen() const noexcept { return m_documentObjectAtTopOfScreen.get(); }
    uint32_t charIndexIntoDocumentObjectAtTopOfScreen() const noexcept
    {
        return m_charIndexIntoDocumentObjectAtTopOfScreen;
    }
    // Not held: the loupe's parent is an ancestor of the view, which a
    // counted reference would keep alive with the whole screen.
    UIView* loopParentView() const noexcept { return m_loopParentView; }
    void setLoopParentView(UIView* view) noexcept { m_loopParentView = view; }
    double scaleFactor() const noexcept { return m_scaleFactor; }
    double previousScaleFactor = 0;
    GraphicsPoint offsetWhileZooming() const noexcept { return m_offsetWhileZooming; }
    bool caretOn = false;
    bool caretEnabled = false;
    bool keyboardVisible = false;
    int32_t keyboardHeight = 0;
    bool longPress = false;
    bool selectionDragging = false;
    bool movedSinceLastTouchStart = false;
    GraphicsPoint lastPointTouched {};
    int32_t imageResizeHandle = 0;
    bool stopKeyboardTimerOnDoubleTap = true;
    bool showSelectionUntilKeyboardAppears = false;
    bool scrollingDisabled = false;
    bool spellCheckEnabled = false;
    bool reshowMenuAfterScroll = false;
    bool readOnly = false;
    bool viewOnly = false;
    Timer* keyboardTimer() const noexcept { return m_keyboardTimer.get(); }
    Timer* caretTimer() const noexcept { return m_caretTimer.get(); }
    Timer* rangeTimer() const noexcept { return m_rangeTimer.get(); }
    Timer* selectionTimer() const noexcept { return m_selectionTimer.get(); }
    Timer* scrollTimer() const noexcept { return m_scrollTimer.get(); }
    Timer* spellTimer() const noexcept { return m_spellTimer.get(); }
    // Set by the editing parts; held so that teardown stops them.
    void setKeyboardTimer(RefPtr<Timer> timer) { replaceTimer(m_keyboardTimer, std::move(timer)); }
    void setRangeTimer(RefPtr<Timer> timer) { replaceTimer(m_rangeTimer, std::move(timer)); }
    void setSelectionTimer(RefPtr<Timer> timer) { replaceTimer(m_selectionTimer, std::move(timer)); }
    void setScrollTimer(RefPtr<Timer> timer) { replaceTimer(m_scrollTimer, std::move(timer)); }
    void setSpellTimer(RefPtr<Timer> timer) { replaceTimer(m_spellTimer, std::move(timer)); }
    const std::u16string* markedTextString() const noexcept { return m_hasMarkedText ? &m_markedText : nullptr; }
    void setMarkedTextString(const std::u16string* text);
    // Text-input traits.
    int64_t autocapitalizationType = 2;
    int64_t autocorrectionType = 2;
    int64_t keyboardType = 0;
    int64_t keyboardAppearance = 0;
    int64_t returnKeyType = 0;
    bool enablesReturnKeyAutomatically = false;
    bool isSecureTextEntry() const noexcept { return false; }
    void setSecureTextEntry(bool on) noexcept { m_secureTextEntry = on; }

    bool canBecomeFirstResponder() override { return !readOnly; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didBecomeFirstResponder();
    void didResignFirstResponder();
    // The caret's rectangle: 2 points wide ending at its x, its line's
    // height from the line's top.
    GraphicsRect caretRectForInsertionPoint(const wp::InsertionPoint& ip);

    // ---- Typing and deleting (DocumentViewTyping.cpp) ----
    void writeCharacterAtCurrentInsertionPoint(std::u16string_view text);
    void writeCharacterAtCurrentInsertionPoint(std::u16string_view text, bool recordUndo);
    wp::DocumentObjectContainer* handleSpecialUndoInsertTextCases(
        wp::DocumentObjectContainer* container, std::u16string_view text);
    void deleteCharacterBeforeCurrentInsertionPoint(bool recordUndo, bool backspace);
    void deleteCharacterBeforeCurrentInsertionPoint(bool recordUndo, bool undoBoundary, bool backspace);
    void createUndoForDelete(
        bool undoBoundary, bool backspace, wp::DocumentObjectContainer& start, wp::DocumentObjectContainer& end);
    void recalculateLinesForParagraph(wp::Paragraph& paragraph);
    virtual void textChanged() { }
    // A text the view takes itself in place of typing it (true: taken).
    virtual bool handleSpecialCharacters(std::u16string_view) { return false; }
    // The container of a point: its paragraph's parent (the document or a
    // table cell); null for a point of no paragraph.
    static wp::DocumentObjectContainer* containerOf(const wp::InsertionPoint& ip);
    // The point when it still stands in this view's document: its paragraph
    // under the document, its block in the paragraph, its index within the
    // block; none otherwise.
    std::optional<wp::InsertionPoint> livePoint(const wp::InsertionPoint& ip) const;
    std::optional<wp::InsertionPoint> livePoint(UITextPosition* position) const;
    void didReceiveMemoryWarning() { setUndoBoundary(); }

    // ---- The text-input protocol (DocumentViewTextInput.cpp) ----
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
    RefPtr<UITextPosition> beginningOfDocument() override;
    RefPtr<UITextPosition> endOfDocument() override;
    RefPtr<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    RefPtr<UITextPosition> positionFromPosition(UITextPosition* position, long offset) override;
    RefPtr<UITextPosition> positionFromPositionInDirection(
        UITextPosition* position, int direction, long offset) override;
    UIComparisonResult comparePosition(UITextPosition* position, UITextPosition* other) override;
    long offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    GraphicsRect firstRectForRange(UITextRange* range) override;
    GraphicsRect caretRectForPosition(UITextPosition* position) override;
    RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint) override { return nullptr; }
    UITextInputTokenizer* tokenizer() override { return this; }
    RefPtr<UITextRange> rangeEnclosingPosition(UITextPosition* position, int granularity, int direction) override;
    bool isPositionAtBoundary(UITextPosition* position, int granularity, int direction) override;
    RefPtr<UITextPosition> positionFromPositionToBoundary(
        UITextPosition* position, int granularity, int direction) override;
    bool isPositionWithinTextUnit(UITextPosition* position, int granularity, int direction) override;
    void selectionWillChange();
    void selectionDidChange();
    // Moves the point a line up or down at the x of lastPointTouched
    // (probing at most 101 points); false when it stays.
    bool moveInsertionPointUp(wp::InsertionPoint& ip);
    bool moveInsertionPointDown(wp::InsertionPoint& ip);
    const std::optional<wp::SelectionRange>& rangeOfMarkedText() const noexcept { return m_rangeOfMarkedText; }

    // ---- Selection (DocumentViewSelection.cpp) ----
    // The word (or run of other characters) at the point into range.
    void selectRange(const wp::InsertionPoint& at, wp::SelectionRange& range);
    void selectWordAtInsertionPoint();
    void selectParagraphAtInsertionPoint();
    void selectDocument();
    void setInsertionPointToSelectionStart();
    // The caret at the character nearest a view point.
    void updateInsertionPointFromPoint(GraphicsPoint point);
    // The free end of the selection to the point; the ends swap when it
    // passes the fixed one.
    void updateSelectionFromUpdatedPoint(GraphicsPoint point);
    virtual void scrollCaretIntoViewForce(bool force);

    // ---- Copy, cut and paste (DocumentViewClipboard.cpp) ----
    // The selection on the pasteboard: its object list and its UTF-8 text
    // (false: nothing selected).
    bool performCopy();
    // Copy, then the selection deleted as one undo step.
    bool cut();
    // The pasteboard's object list, else its text, at the caret, replacing
    // a selection; one undo step for both (false: nothing pasted).
    bool paste();
    // One paragraph per line in the first paragraph's attributes; CR LF,
    // LF CR, CR, LF, U+0085, U+2028 and U+2029 are one break each, U+00A0
    // a space.
    bool pasteTextHandlingNewlines(std::u16string_view text);
    bool performPaste(const std::vector<Ref<wp::DocumentObject>>& list);
    virtual void pasteFinished();
    static std::vector<std::u16string> linesOfPastedText(std::u16string_view text);
    // The model's pasteboard is the platform's (unless one is registered).
    static void registerPlatformPasteboard();

    // ---- The edit menu (DocumentViewMenu.cpp) ----
    static constexpr double kMenuDelaySeconds = 0.4;
    // After a hold, a dragged selection end or a word or paragraph chosen
    // by taps, the menu follows the lifted finger this much later.
    static constexpr double kMenuAfterTouchSeconds = 0.2;
    // At the selection, else at the caret; the view takes the focus first
    // (without the caret's blink) when the keyboard is not up.
    void showMenu();
    // Over the caret (10 by 10) or the selection; on the pad within 39
    // points of the top the menu opens below (arrow up).
    void showMenuAtInsertionPoint();
    void showMenuAtSelectedRange();
    void showMenuForTable(wp::Table& table);
    void hideMenu(bool animated);
    void hideMenu() { hideMenu(false); }
    void hideMenuIfShowing();
    // The word at the caret, or the whole text, then the menu 0.4 s later.
    void select();
    void selectAll();
    Timer* menuTimer() const noexcept { return m_menuTimer.get(); }
    void scrollViewDidEndDragging(UIScrollView& view, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& view) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& view) override;

    // ---- Pictures (DocumentViewPictures.cpp) ----
    // The picture run right after the caret, selected (true), or none.
    bool selectImageAtInsertionPoint();
    // The selected picture's rectangle in the view; empty when none.
    GraphicsRect selectedImageRect();
    // The handle (1 to 8: the top row left to right, the middle left and
    // right, the bottom row) within 20 points of the point, tried in the
    // order 1, 8, 5, 7, 2, 3, 4, 6; 0 for none.
    int32_t imageHandleAtPoint(GraphicsPoint point);
    // Handles 5 (width), 7 (height) and 8 (both) resize; the others do not.
    static bool handleResizes(int32_t handle) { return handle == 5 || handle == 7 || handle == 8; }
    bool beginImageResize(int32_t handle);
    void resizeSelectedImageToPoint(GraphicsPoint point);
    // One undo step from the grab to the release.
    void endImageResize();
    // The most a ratio grows: 65.535 times the picture's own size.
    static constexpr uint16_t kMaxImageRatio = 65535;

    // ---- Formatting commands and insertion (DocumentViewFormatting.cpp) ----
    // The ranges values are bounded to before the model sees them: a size
    // or spacing outside them would make no readable run or a layout that
    // never ends a page.
    static constexpr double kMinimumFontSize = 1;
    static constexpr double kMaximumFontSize = 1638;
    static constexpr double kMinimumLineSpacingMultiplier = 0.25;
    static constexpr double kMaximumLineSpacingMultiplier = 10;
    static constexpr double kMaximumParagraphSpacing = 1584;
    // The overlay over a selected table (none until one is shown).
    static constexpr int64_t kTableOverlayTag = 10001;
    // Character commands: toggles decided by the style at the selection's
    // start or the caret; each closes the open undo group first except
    // setFontFace, whose change joins it.
    void performBold();
    void performItalic();
    void performUnderline();
    // The three toggles' one road: trait set where the style at the start
    // or the caret lacks it, cleared where it has it.
    void toggleCharacterTrait(bool wp::StyleObject::*trait, int32_t mask);
    virtual void setFontSize(double size);
    void setFontIndex(int32_t index);
    void setFontFace(const String* name);
    void setTextColor(uint32_t colour);
    void setTextBackgroundColor(uint32_t colour);
    void applyStyle(const wp::StyleChange& change);
    // One change over the range (when selected) or at the caret, with its
    // undo step registered without closing the group.
    void applyStyle(const wp::StyleChange& change, wp::SelectionRange& range, wp::InsertionPoint* ip);
    // Paragraph commands (one undo step each; nothing while the table
    // overlay shows).
    void setAlignment(int32_t alignment);
    void leftAlign() { setAlignment(0); }
    void centerAlign() { setAlignment(1); }
    void doRightAlign() { setAlignment(2); }
    void justifyAlign() { setAlignment(3); }
    void rightAlign() { doRightAlign(); }
    void rightAlignForRTL() { doRightAlign(); }
    void setIndent(bool right);
    void indentLeft() { setIndent(false); }
    void indentRight() { setIndent(true); }
    void setBullet(bool bullet, bool numbering, bool toggle);
    // After an indent or list change in container: laid out again, the
    // caret placed, the size and the picture brought up to date.
    void paragraphsRestyledIn(wp::DocumentObjectContainer& container);
    void clearBulleting() { setBullet(false, false, false); }
    void bulletWithToggle(bool toggle) { setBullet(true, false, toggle); }
    void numberingWithToggle(bool toggle) { setBullet(true, true, toggle); }
    void bullet() { bulletWithToggle(true); }
    void numbering() { numberingWithToggle(true); }
    // Each one undo step restoring the spacing and both margins.
    virtual void setLineSpacingMultiplier(double multiplier);
    virtual void setParagraphTopMargin(double margin);
    virtual void setParagraphBottomMargin(double margin);
    void setupParagraphStyleUndoObject(wp::DocumentObjectContainer& container);
    bool TableSelectionOverlayVisible();
    // A range covering a table: the table's state before, then after, as
    // one undo step (none when the range names no table of this document).
    RefPtr<UndoTableChange> beginUndoTableChange(const wp::SelectionRange& range);
    void endUndoTableChange(UndoTableChange* step, const wp::SelectionRange& range);
    // The style getters: bold, italic and underline are not reported (-1).
    int32_t boldFromInsertionPoint() const { return -1; }
    int32_t italicFromInsertionPoint() const { return -1; }
    int32_t underlineFromInsertionPoint() const { return -1; }
    int32_t fontSizeFromInsertionPoint();
    int32_t fontIndexFromInsertionPoint();
    uint32_t textColorFromInsertionPoint();
    uint32_t backgroundColorFromInsertionPoint();
    uint32_t hightlightColorFromInsertionPoint() { return backgroundColorFromInsertionPoint(); }
    double lineSpacingMultiplierFromInsertionPoint();
    double paragraphTopMarginFromInsertionPoint();
    double paragraphBottomMarginFromInsertionPoint();
    int32_t textAlignmentFromInsertionPoint();
    int32_t columnCountAtInsertionPoint() const { return 0; }
    void setColumnCountAtInsertionPoint(int32_t) { }
    // A new table of rows by columns at the caret, selected; null (nothing
    // changed) outside 1 to Table::kMaximumRows rows and 1 to
    // Table::kMaximumColumns columns.
    wp::Table* tableWithRows(int64_t rows, int64_t columns, const wp::TableProperties* properties);
    wp::Table* tableWithRows(int64_t rows, int64_t columns) { return tableWithRows(rows, columns, nullptr); }
    // A picture at the caret (or over the selection), at most half the text
    // width wide; the caret after it. Null picture: nothing inserted.
    virtual wp::ImageBlock* insertImage(wp::Picture* picture);
    // Picture bytes as the platform decodes them (false: no picture).
    bool insertImageData(std::span<const uint8_t> bytes);
    virtual int32_t GetAvailableWidthForImageInsert();
    // The caret's style (the selection start's when selected); null without.
    const wp::StyleObject* styleAtInsertionPoint() const;

    // ---- Spelling suggestions (DocumentViewSpelling.cpp) ----
    static constexpr double kSpellCheckDelaySeconds = 0.2;
    static constexpr double kSpellMenuDelaySeconds = 0.2;
    static constexpr size_t kMaxSpellingSuggestions = 7;
    void restartSpellTimer();
    void stopSpellTimer();
    // After a tap that placed the caret: a misspelled word there offers its
    // suggestions; a second tap on the same word withdraws them.
    void handlePossibleSpellErrorTouched();
    void showSpellCorrectionChoicesForErrorRange(const wp::SelectionRange& range, wp::Paragraph& paragraph);
    void showSpellMenuAtInsertionPoint();
    // The misspelled word replaced by the title: two undo steps, the
    // deletion and the typing.
    void spellCorrectionChosen(const std::string& title);
    // The suggestion at position index of the menu's items.
    void spellCorrectionChosenAt(size_t index);
    void noReplacementsFound();
    Timer* spellMenuTimer() const noexcept { return m_spellMenuTimer.get(); }

    // ---- Table selection and its overlay (DocumentViewTables.cpp) ----
    static constexpr double kOverlayFadeSeconds = 0.3;
    static constexpr double kTableMenuDelaySeconds = 0.4;
    bool insertionPointIsInTable();
    // After a tap moved the caret: true when it selected a table as a whole.
    bool handleObjectSelected();
    void selectTable(wp::Table& table);
    void showSelectionOverlayForTable(wp::Table& table);
    void hideSelectionOverlayForTable(bool animated);
    void hideAnimationDidStop(const std::string& animation, bool finished);
    void updateTableOverlayPosition();
    void editTable(wp::Table& table, bool animated);
    void tableChanged(wp::Table& table);
    // A table operation (rows or columns added or removed) as one undo step.
    enum class TableOperation { kAddColumn, kAddRow, kDeleteColumn, kDeleteRow };
    void performSelector(TableOperation operation, wp::Table& table);
    TableSelectionOverlayView* tableOverlay();
    // The overlay's frame for the table: 25 points round it (and 25 higher
    // inside a cell).
    GraphicsRect overlayFrameForTable(wp::Table& table);
    // The cells a character command changes while the overlay shows: the
    // region shown; with none, the whole table after the origin button,
    // else the caret's cell.
    std::vector<wp::TableCell*> cellsForCommands();
    void SetScrollOffset(GraphicsPoint point) { setContentOffset(point); }
    // The overlay's delegate.
    bool allowsSelection() override { return !readOnly && !viewOnly; }
    void tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point) override;
    void tableSelectorTapped(TableSelectionOverlayView& overlay) override;
    void tableTouched() override { }
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) override;
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) override;
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) override;
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) override;
    void tableChangedByOverlayView(TableSelectionOverlayView& overlay) override;
    size_t GetColumnCount(Object& table) override;
    double GetColumnWidth(Object& table, size_t column) override;
    double GetCellWidth(Object& cell) override;
    double GetRowHeight(Object& row) override;
    GraphicsRect textRectToPixelRect(GraphicsRect) override { return {}; }

    // ---- The control bench's reports (DocumentViewPanels.cpp) ----
    // Each accepted report one undo step; a title, a drawing object's fill
    // or a paragraph's shading plain text cannot hold are refused.
    bool applyPanelReport(const PanelReport& report, std::string& refusal) override;
    double panelFontSize() override;
    int32_t panelListStyle() override;
    ParagraphLayoutViewDelegate* panelParagraphText() override;
    bool undoPanelStep() override;
    bool redoPanelStep() override;

    // ---- Printing (DocumentViewPrinting.cpp) ----
    // While printing: page margins 50 left and right, 40 top and bottom,
    // scale 1, the document as wide as the printable width less the
    // margins. The pages are counted by the walk that draws them, each page
    // starting where the last ended, so no line is lost or printed twice.
    static constexpr int32_t kPrintSideMargin = 50;
    static constexpr int32_t kPrintTopMargin = 40;
    int32_t documentHeight();
    int32_t pageContentHeight() const override;
    void SetPageHeight(double height) override;
    void prepareForPrintRendering(GraphicsRect rect) override;
    int64_t numberOfPrintPages() override;
    GraphicsSize GetPageSize(int64_t index) override;
    void prepareForPrintPage(int64_t index, GraphicsRect rect) override;
    // Past the count: nothing drawn.
    void drawPage(int64_t index, GraphicsRect rect, GraphicsContext& context) override;
    void finishPrintRendering() override;
    bool isPrinting() const override { return m_printing; }
    bool newPageBeginsScrolledToTop() const override { return false; }
    // Where each printed page starts in the document (view points).
    const std::vector<double>& printPageOffsets() const noexcept { return m_printPageOffsets; }

    // ---- Touches ----
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool performAction(const std::string& action, Object* sender) override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    // The secondary button: over the selection its menu, elsewhere the
    // caret moved there and the menu at it.
    bool secondaryClick(GraphicsPoint point) override;

    // Whether the caret blinks from the view's making (an embedded view's
    // only once it has the focus).
    virtual bool StartCaretTimerOnInit() const { return true; }

protected:
    explicit DocumentView(GraphicsRect frame) : DocumentView(frame, true) { }
    DocumentView(GraphicsRect frame, bool startCaretTimer);

private:
    static void replaceTimer(RefPtr<Timer>& field, RefPtr<Timer> timer);
    void showMenuLater(double seconds = kMenuDelaySeconds);
    // The top of the caret's line (none: no caret).
    void tearDown();

    // What the paragraph panels format (DocumentViewPanels.cpp), made on
    // first asking.
    class PanelParagraphText;
    struct PanelParagraphTextGone {
        void operator()(PanelParagraphText* text) const;
    };
    std::unique_ptr<PanelParagraphText, PanelParagraphTextGone> m_panelParagraphText;
    RefPtr<wp::Document> m_document;
    wp::InsertionPoint m_insertionPoint;
    wp::SelectionRange m_selectedRange;
    wp::SelectionRange m_spellErrorSelectionRange;
    RefPtr<wp::ImageBlock> m_selectedImageBlock;
    RefPtr<wp::Table> m_selectedObject;
    RefPtr<wp::Table> m_tableBeingEdited;
    std::vector<wp::SelectionRange> m_textSelections;
    RefPtr<wp::DocumentObject> m_documentObjectAtTopOfScreen;
    uint32_t m_charIndexIntoDocumentObjectAtTopOfScreen = 0;
    Ref<UndoManager> m_undoManager2;
    UIView* m_loopParentView = nullptr;
    RefPtr<NewMagnifierView> m_loopView;
    DocumentViewProtocol* m_documentViewDelegate = nullptr;
    double m_scaleFactor = kInitialScaleFactor;
    GraphicsPoint m_offsetWhileZooming {};
    bool m_dirty = false;
    bool m_undoStepHeld = false;
    std::unique_ptr<wp::DocumentObjectContainer::DeferredLayout> m_editRun;
    bool m_secureTextEntry = false;
    bool m_hasMarkedText = false;
    bool m_zooming = false;
    bool m_endingZoom = false;
    std::u16string m_markedText;
    std::optional<wp::SelectionRange> m_rangeOfMarkedText;
    // Whether the selection's free end is its start (a drag passed the
    // fixed end).
    bool m_dragEndIsStart = false;
    // Within insertText of several characters: one undo group, one layout.
    bool m_insertingSeveral = false;
    // The selected picture's ratios when its handle was grabbed.
    uint16_t m_resizeFromX = 0, m_resizeFromY = 0;
    // The selection's fixed end while a drag extends it.
    wp::InsertionPoint m_dragAnchor;
    RefPtr<Timer> m_keyboardTimer, m_caretTimer, m_rangeTimer, m_selectionTimer, m_scrollTimer, m_spellTimer;
    RefPtr<Timer> m_menuTimer;
    RefPtr<Timer> m_spellMenuTimer;
    RefPtr<Timer> m_tableMenuTimer;
    bool m_printing = false;
    // Counting pages: the page walk measures without drawing.
    bool m_measuringPages = false;
    std::vector<double> m_printPageOffsets;
    GraphicsPoint m_offsetBeforePrinting {};
    // The fonts the model measures and the drawing draws in, at the scale.
    wp::PlatformDocumentView m_fonts;
};

} // namespace kelmo
