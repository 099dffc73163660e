#pragma once

// The view of one laid-out page. Its content view draws the page in view
// units, y down from the paper's top edge: header and footer, page border
// and column separators, the body columns (paragraph frames with their
// decorations, borders and text; tables with their cell shading, borders
// and content), the inline pictures, break marks, footnotes under their
// separator and endnotes. The page's floating items are frame views of
// this view, stacked around the content view: those behind the text
// beneath it, the others above it, header and footer items around the
// header and footer marker view.

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/TextUnitMetricsProtocol.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/UI/Frames/ShapeTextHistory.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kelmo {

class BorderLineInfo;
class CharacterDecorationStrategy;
class CoreTextScrollView;
class CoreTextPageView;
class FloatingItem;
class FootEndNote;
class HeaderAndFooterContentView;
class InlineImageInfo;
class KelmoImage;
class KelmoGradient;
class KelmoShadowStyle;
class ObjectAnchor;
class ParagraphListNumbering;
class Table1;
class TextLine;
class UIImage;
class TrackChangeInfo;
class TrackChangesViewContainer;

namespace wp {
struct TableProperties;
}

// What is drawn over each rectangle of a range: kind 0 the fill only, 2 a
// line under it and its outline, 4 a strike line at 0.6 of its height, 5 a
// dashed line under it (4 on, 4 off), 6 a dotted one (1 on, 1 off), any
// other a solid line under it. Colours that are none are not drawn.
struct _selection_style {
    int32_t kind = 0;
    std::optional<GraphicsColor> fill_color;
    std::optional<GraphicsColor> stroke_color;
    double line_width = 0;
};

// Mirrors rect about its horizontal centre line, so that text laid out y up
// draws upright inside it.
void TransformCGText(GraphicsContext& context, const GraphicsRect& rect);

// The layer all text of a page is drawn on; it takes no touches.
class PageContentView final : public UIView {
public:
    static Ref<PageContentView> init(CoreTextPageView& pageView, CoreTextScrollView* parent);
    CoreTextPageInfo* mPageInfo() const { return m_pageInfo.get(); }
    void setMPageInfo(CoreTextPageInfo* page) { m_pageInfo = page; }
    CoreTextPageView* mPageView() const { return m_pageView; }
    void drawRect(const GraphicsRect& dirty) override;
    // The drawing pass into context, in this view's coordinates.
    void drawLayer(GraphicsContext& context);

private:
    PageContentView(CoreTextPageView& pageView, CoreTextScrollView* parent);
    RefPtr<CoreTextPageInfo> m_pageInfo;
    CoreTextPageView* m_pageView; // not owned
    CoreTextScrollView* m_parent; // not owned
};

class CoreTextPageView final : public FloatingItemContainerView,
                               public TextUnitMetricsProtocol,
                               public ShapeTextHistory {
public:
    // Drawing locations of inline items.
    enum : int32_t { kBodyLocation = 0, kHeaderLocation = 1, kFooterLocation = 2 };

    // scrollView: not owned; none draws at 72 view units an inch.
    static Ref<CoreTextPageView> initWithScrollView(CoreTextScrollView* scrollView);
    ~CoreTextPageView() override;

    // ---- Page and geometry ----
    void setPageInfo(CoreTextPageInfo* page);
    CoreTextPageInfo* pageInfo() const { return m_pageInfo.get(); }
    CoreTextPageInfo* mPageInfo() const { return m_pageInfo.get(); }
    // The frame, with the content view's kept to the same size.
    void setFrame(GraphicsRect rect);
    void setPageShadow(bool on);
    bool hasPageShadow() const { return m_pageShadow; }
    void markContentNeedsRedrawing();
    void markContentNeedsRedrawingInRect(const GraphicsRect& rect);
    // The page view no longer calls back into its scroll view.
    void prepareForDeallocByStoppingDrawing();
    CoreTextScrollView* GetCoreTextScrollView() const { return m_parent; }
    DocumentInfo* documentInfo() const;
    bool IsDocumentLoaded() const;

    // ---- Comments panel (tag 30001 over the right margin) ----
    // Removes the panel; when show, makes a new one that fades in.
    void SetShowCommentsPanel(bool show);
    TrackChangesViewContainer* commentsPanel();
    // The panel's frame over the right margin and the area beyond it, and
    // its bubbles laid out again.
    void repositionCommentsPanel();
    void InvalidateCommentsPane();
    // The y under the first line of a change starting at position, in the
    // page view's unzoomed coordinates; NaN when no line of the page holds
    // it.
    double reviewAnchorY(const DocumentPosition& position) const;
    void trackChangeWillBeAcceptedOrRejected();
    void trackChangeWasAcceptedOrRejected();
    // Opens the review card of one of the page's records over the editor.
    void ShowTrackChangeReviewPane(TrackChangeInfo& change);
    PageContentView& mMainContentView() const { return *m_mainContentView; }
    HeaderAndFooterContentView* mHeaderAndFooterContentView() const { return m_headerAndFooterContentView.get(); }
    Dictionary& graphicBulletCache() const { return *m_graphicBulletCache; }

    // ---- Units ----
    int32_t getDocumentParentType() const override { return 0; }
    double UnitFromLogicalUnit(double x) const override;
    double LogicalUnitFromUnit(double x) const override;
    // View units a point.
    double pixelsPerTextUnit() const override;
    GraphicsRect TextUnitRectToPixelRect(const GraphicsRect& rect) const;
    // Three superviews up is the presentation's external-screen view.
    bool isExternalDisplay() const;

    // ---- The drawing pass, in its order ----
    void drawHeaderAndFooterContent(GraphicsContext& context);
    bool shouldDrawPageBorder() const;
    static bool shouldDrawBorder(const BorderLineInfo* line);
    // A symbol face's bullet codes as characters the stand-in faces hold.
    static std::u16string unicodeOfSymbolBullets(std::u16string_view text, const String* font);
    void drawPageBorder(GraphicsContext& context);
    void drawColumnSeparators(GraphicsContext& context);
    // A line in logical units.
    void drawLineWithContext(
        GraphicsContext& context, GraphicsPoint from, GraphicsPoint to, double thickness, const GraphicsColor& colour);
    // A marker line across rect at its middle, with the label centred in
    // it when it fits (the caller's space).
    void drawBreak(std::u16string_view label, const GraphicsRect& rect, bool doubleLine, double fontSize,
        double lineWidth, GraphicsContext& context);
    void drawPageBreaks(GraphicsContext& context);
    void drawColumnBreaks(GraphicsContext& context);
    // A column ending exactly where a section starts (text units).
    void drawSectionBreaks(ColumnInfo& column, GraphicsContext& context);
    void drawPageContents(GraphicsContext& context);
    void drawColumnInfo(ColumnInfo& column, bool drawMarkers, GraphicsContext& context);
    void drawParagraphFrame(ParagraphFrame& frame, bool drawMarkers, GraphicsContext& context);
    void drawFrame(ParagraphFrame& frame, GraphicsContext& context);
    // One line at its baseline origin on the page (y down), run by run with
    // each run's shadow and gradient fill.
    void drawLine(const TextLine& line, GraphicsPoint origin, GraphicsContext& context);
    // Sets the context's shadow for a run runHeight high, or clears it for
    // a kind other than outer.
    void addShadow(GraphicsContext& context, KelmoShadowStyle& shadow, double runHeight) const;
    // The line's box (text units, y down) a gradient run is filled over.
    static GraphicsRect gradientRectWithPosition(GraphicsPoint origin, const TextLine& line);
    // The pattern a gradient run is filled with over box at the page's
    // scales, kept from an earlier draw while the fill, the box and the
    // scales are the same; null when it cannot be made (paint black).
    RefPtr<GraphicsPattern> gradientFillForRun(
        const KelmoGradient& gradient, const GraphicsRect& box, double verticalScale, double horizontalScale);
    // Held fills and the area of their cells (default user units squared).
    size_t gradientFillCount() const { return m_gradientFills.size(); }
    double gradientFillArea() const { return m_gradientFillArea; }
    // A page view holds no more than this area of fills (four letter pages'
    // worth) or this many: past either it lets them all go.
    static constexpr double kMaxGradientFillArea = 4 * 612.0 * 792.0;
    static constexpr size_t kMaxGradientFills = 512;

    // ---- List labels ----
    struct ListLabel {
        enum class Kind { kNone, kText, kPicture, kCircle } kind = Kind::kNone;
        // Text units, y down: the label's box (a text label's is its
        // run's width and height, its baseline the first line's).
        GraphicsRect rect;
        double baseline = 0;
        bool faded = false;
        RefPtr<TextLine> text;
        RefPtr<UIImage> image;
    };
    // Where the frame's label goes and what it is; kNone for a frame that
    // does not start a list paragraph.
    ListLabel listLabelForParagraphFrame(ParagraphFrame& frame);
    void drawListOrNumberingForParagraphFrame(ParagraphFrame& frame, GraphicsContext& context);
    // The pilcrow, or the cell-end mark, with its top-left at (x, y).
    void drawParagraphEndMarker(double x, double y, bool endOfCell, GraphicsContext& context);
    void drawTable(TableFrame& table, GraphicsContext& context);
    // The pictures of the inline items of the body (location 0), the header
    // (1) or the footer (2).
    void drawInlineItems(int32_t location, GraphicsContext& context);
    void drawFootnotes(GraphicsContext& context);
    void drawEndnotes(GraphicsContext& context);
    // What the screen shows over the text, in view units: the selection,
    // the misspellings, the selected change and the marked text.
    void drawOverlaysForContent(GraphicsContext& context);
    void drawTrackChangesMarkup(GraphicsContext& context);

    // ---- Line index of the page ----
    // The body's lines numbered from 0: columns in order, their frames in
    // order, table cells row by row and depth first. Header, footer and
    // note lines are not numbered.
    static constexpr uint64_t kLineNotFound = 0x7FFFFFFFFFFFFFFF;
    uint32_t GetCountOfLinesOnPage() const;
    uint32_t GetCountOfLinesOnPageForColumnInfo(const ColumnInfo& column) const;
    uint64_t GetIndexOfLineOnPageAtDocumentPosition(const DocumentPosition& position, bool favourStartOfLine) const;
    bool GetIndexOfLineOnPageAtDocumentPosition(
        const DocumentPosition& position, const ColumnInfo& column, uint64_t& index, bool favourStartOfLine) const;
    // Borrowed; none past the last line.
    const TextLine* GetLineFromIndexOnPage(uint32_t index, ParagraphFrame** frame = nullptr) const;
    bool GetLineFromIndexOnPage(
        uint32_t index, const ColumnInfo& column, uint32_t& count, const TextLine** line, ParagraphFrame** frame) const;
    // Whether drawing numbers the page's lines once a pass (on by default;
    // off walks the page for each line, for measuring).
    void setCachesLineNumbering(bool on) { m_cachesLineNumbering = on; }

    // ---- Selection and review marks (view units) ----
    void drawSelectionForContent(GraphicsContext& context);
    void DrawSelectionForMarkedText(GraphicsContext& context);
    void drawParagraphSelectionForRange(const DocumentRange& range, GraphicsContext& context);
    void drawSelectionForRange(const DocumentRange& range, GraphicsContext& context, const _selection_style& style);
    void drawSelectionForEntireLine(GraphicsContext& context, uint32_t line, const _selection_style& style);
    void drawSelectionFromBeginningOfLine(
        uint32_t line, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style);
    void drawSelectionToEndOfLine(
        uint32_t line, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style);
    void drawSelectionToTailOfLine(
        uint32_t line, const DocumentPosition& position, GraphicsContext& context, const _selection_style& style);
    void drawSelectionForSelectionStyle(GraphicsContext& context, GraphicsRect rect, const _selection_style& style);
    void drawSelectionOutline(GraphicsRect rect, GraphicsContext& context);
    void drawSpellErrors(GraphicsContext& context);
    void drawSelectedTrackChange(GraphicsContext& context);

    // The page as printing draws it: this view, then each subview in
    // stacking order at its place.
    void drawPageInContext(GraphicsContext& context);

    // ---- Floating objects ----
    static FloatingItem* getFloatingItem(const KelmoObjectBase* object);
    FloatingItemInfo* GetFloatingItemInfoFromKelmoObjectBase(const KelmoObjectBase* object) const;
    // Frames in step with the page's records.
    void UpdateFloatingObjectsFromAnchor();
    void postAddFrame(BaseOfficeDocumentFrameView& frame) override;
    // A text box's text written back from its text view: one undo step of
    // the document, its text before and after.
    void shapeTextWritten(KelmoGraphicObjectBase& shape, Object& before) override;
    UIView* textLayerForFrameView(BaseOfficeDocumentFrameView& frame) const;
    // The object's rectangle on the page in view units.
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    void SetObjectBaseRect(KelmoObjectBase* object, GraphicsRect rect) override;
    // A frame view moved, resized or (dropped) released after a long-press
    // drag at lastTouchPoint: the item gets its new anchor and position.
    void HandleFloatingObjectPositionExtentChanged(BaseOfficeDocumentFrameView& frame, bool dropped);
    // The frame views handed to target, moved onto its page.
    void transferFloatingItems(CoreTextPageView* target);
    bool shouldTransferFloatingItem(const FloatingItemInfo* info) const;
    static bool floatingItemGoesToBottomOfPage(const FloatingItem* item, const CoreTextPageView* target);
    static GraphicsRect getTextUnitRectForFloatingItem(const FloatingItem* item, const CoreTextPageView* target);
    GraphicsPoint lastTouchPoint() const { return m_lastTouchPoint; }
    void setLastTouchPoint(GraphicsPoint point) { m_lastTouchPoint = point; }
    void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView& frame) override;
    // A long-press drag: the pressed frame view passes over the
    // neighbouring pages and, if it moved, is dropped where the finger
    // lifts (possibly on another page).
    bool answersFrameMessage(FrameDelegateMessage message) const override;
    void downOnDraggable(BaseOfficeDocumentFrameView* frame) override;
    void upOnDraggable(BaseOfficeDocumentFrameView* frame) override;
    // Moves and resizes the frame view reports itself stay on this page;
    // during a touch they are placed once, as the finger lifts.
    void framePositionModified(BaseOfficeDocumentFrameView* frame) override;
    void frameExtentModified(BaseOfficeDocumentFrameView* frame) override;
    bool isDownOnDraggable() const { return m_downOnDraggable; }

    // ---- New objects ----
    // A new table of the record's rows and columns at the insertion point,
    // the record kept as its style; the visible pages are laid out again.
    // Null when nothing is loaded or the document refuses the table there.
    Table1* insertTableWithProperties(const wp::TableProperties& properties);
    // The middle of the page view (view units).
    GraphicsPoint GetAppropriatePositionForNewObject() const;
    // The picture as a new floating item wrapped square, at the left of the
    // column at the top of the paragraph nearest to point, at its own size
    // but no wider than 0.6 of this view (and within what a picture's twips
    // hold); its frame view here, or none (laid out on another page, or
    // refused).
    BaseOfficeDocumentFrameView* makeImageFrameAtPoint(GraphicsPoint point, const UIImage& image);
    BaseOfficeDocumentFrameView* insertImage(const UIImage& image);
    // A new floating copy of shape, two inches square about the view's
    // middle (its top at least an inch down), anchored at the paragraph
    // under its corner; its frame view here, or none (laid out on another
    // page, or refused).
    BaseOfficeDocumentFrameView* InsertShape(KelmoObjectBase& shape);
    // What the active frame view shows, for the editor's toolbar.
    bool IsDiagramSelected() const;
    bool IsChartSelected() const;
    // A read-only page neither moves nor resizes its objects; header and
    // footer objects stay put on a body page.
    bool frameMayBeMoved(BaseOfficeDocumentFrameView* frame) override;
    void BaseOfficeDocumentFrameViewDidBeginRotating(BaseOfficeDocumentFrameView* frame) override;
    void BaseOfficeDocumentFrameViewDidFinishRotating(BaseOfficeDocumentFrameView* frame) override;
    // A frame that may not be moved (a header's object, a read-only view)
    // is not made the active one.
    void setActiveFrameView(BaseOfficeDocumentFrameView* frame) override;
    // The active frame view is a shape editing its text.
    bool IsActiveFrameEditingText() const;
    bool frameMayBeResized(BaseOfficeDocumentFrameView* frame) override;
    // The item's picture decoded for this view's scale, kept by its line's
    // record (if any) for the next draws.
    RefPtr<UIImage> cachedInlinePicture(KelmoImage& image, InlineImageInfo* record) const;
    // The frame view of the item anchored by anchor on this page, or none.
    BaseOfficeDocumentFrameView* frameViewOfAnchor(const ObjectAnchor* anchor) const;
    // After an insertion: the visible pages laid out again, then the new
    // anchor's frame view here (none for a null anchor).
    BaseOfficeDocumentFrameView* frameViewOfNewAnchor(const ObjectAnchor* anchor);

    // ---- Touches ----
    // Text in front of an object behind it takes the touch.
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;
    // A touch on a frame view records where the finger is (the drop point
    // of a drag) and holds the scroll still until it ends.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void touchesEndedOnSubObject() override;
    bool shouldAllowSelectionEvents() const;

private:
    void placeMovedFrame(BaseOfficeDocumentFrameView& frame);
    void placeMovedFrameOnceLifted(BaseOfficeDocumentFrameView& frame);
    void finishFrameTouch();
    explicit CoreTextPageView(CoreTextScrollView* scrollView);
    // Pictures are cut to clip: their column's, widened halfway into the
    // gap after it, or the page when that column reaches the right margin
    // (and for headers and footers).
    void drawInlineItemsOfColumn(ColumnInfo& column, GraphicsContext& context, uint32_t depth, GraphicsRect clip);
    void drawInlineItemsOfFrame(ParagraphFrame& frame, GraphicsContext& context, GraphicsRect clip);
    GraphicsRect inlinePictureClip(const ColumnInfo& column) const;
    // An inline drawing other than a decodable picture, through frames of
    // a container of its own placed where the text laid its host.
    void drawInlineGraphic(KelmoObjectBase& graphic, GraphicsRect rect, GraphicsRect clip, GraphicsContext& context);
    void drawNote(FootnoteInfo& note, GraphicsContext& context);
    // A rule one view pixel wide, in text units.
    void drawNoteSeparator(GraphicsContext& context, double x, double y, double width);
    // The page's number drawn on each page-number field's first glyph.
    void drawPageNumbersOfFrame(ParagraphFrame& frame, GraphicsContext& context);
    // Check boxes: a square outline in each box's room, crossed corner to
    // corner when checked.
    void drawCheckBoxesOfFrame(ParagraphFrame& frame, GraphicsContext& context);
    // The note's reference mark where its glyph stands in the frame.
    void drawNoteReference(FootEndNote& note, ParagraphFrame& frame, uint32_t at, GraphicsContext& context);
    void ensureHeaderAndFooterContentView();
    // The marker rectangle (view units) of a break at offset, on the last
    // line of frame; empty when it has no place.
    GraphicsRect breakRect(uint32_t offset, const ParagraphFrame* frame, bool retry) const;
    double logicalScale() const;
    // Paragraph and break marks: on screen, when the scroll view shows them.
    bool showsMarkers() const;
    // The page's lines as numbered, one entry a paragraph frame, made for
    // one drawing pass and dropped after it.
    struct LineNumbering {
        std::vector<ParagraphFrame*> frames;
        std::vector<uint32_t> firsts;
        uint32_t count = 0;
    };
    class LineNumberingScope;
    const LineNumbering* lineNumbering() const { return m_lineNumbering.get(); }
    // The left, top and height (text units) of a position on its line.
    GraphicsRect lineRectAt(const DocumentPosition& position, bool favourStartOfLine) const;
    void drawSelectionFromPosition(uint32_t line, const DocumentPosition& position, GraphicsContext& context,
        const _selection_style& style, bool toFrameEdge);
    // The change bar and leader of one review record.
    void drawReviewMark(TrackChangeInfo& change, bool finalView, double paperWidth, GraphicsContext& context);

    CoreTextScrollView* m_parent; // not owned
    RefPtr<CoreTextPageInfo> m_pageInfo;
    Ref<PageContentView> m_mainContentView;
    RefPtr<HeaderAndFooterContentView> m_headerAndFooterContentView;
    Ref<Dictionary> m_graphicBulletCache;
    // Gradient fills drawn before: a page of gradient lines paints each
    // cell once, not on every draw.
    struct GradientFill {
        GradientHelper::TextFill fill;
        GraphicsRect box;
        double verticalScale = 0, horizontalScale = 0;
        Ref<GraphicsPattern> pattern;
    };
    std::vector<GradientFill> m_gradientFills;
    double m_gradientFillArea = 0;
    // Records by item, made at each relayout.
    std::unordered_map<const FloatingItem*, size_t> m_recordIndex;
    std::unique_ptr<CharacterDecorationStrategy> m_decorationHelper;
    // The list numbers of the page being drawn (made per draw: the
    // numbers follow every edit).
    std::unique_ptr<ParagraphListNumbering> m_listNumbering;
    GraphicsPoint m_lastTouchPoint;
    bool m_downOnDraggable = false;
    bool m_fingerOnFrame = false;
    // Moved or resized while touched: placed when the finger lifts.
    RefPtr<BaseOfficeDocumentFrameView> m_movedWhileTouched;
    bool m_movedDraggable = false;
    bool m_pageShadow = false;
    bool m_stopped = false;
    bool m_cachesLineNumbering = true;
    std::unique_ptr<LineNumbering> m_lineNumbering;
};

} // namespace kelmo
