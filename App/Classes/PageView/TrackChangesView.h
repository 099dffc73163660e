#pragma once

// The comments panel over a page's right margin: a column of bubbles, one
// for each deletion and comment of the page (final view) or each deletion
// (original view), joined by dashed leaders to their anchors in the text.
// The container scrolls the column and carries out one change's accept,
// reject or a comment's deletion as one undo step.

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIView.h"

#include <vector>

namespace kelmo {

class CoreTextPageView;
class CoreTextScrollView;
class TrackChangeInfo;
class TrackChangesReviewView;

class TrackChangesView final : public UIView {
public:
    static constexpr long kTag = 50001;
    static Ref<TrackChangesView> initWithCoreTextView(CoreTextPageView* pageView);

    CoreTextPageView* pageView() const { return m_pageView; }
    double GetLeftBubbleMargin() const;
    double GetRightBubbleMargin() const;
    double YOfTrackChangeBubble(const TrackChangeInfo& change) const;
    double GetHeightOfTrackChangeHeader(const TrackChangeInfo& change) const;
    double GetHeightOfTrackChangeBubble(const TrackChangeInfo& change) const;
    GraphicsRect GetRectOfTrackChangeBubble(const TrackChangeInfo& change) const;
    GraphicsRect GetRectOfTrackChangeBody(const TrackChangeInfo& change) const;
    void layout();
    double GetHeight() const;
    TrackChangeInfo* GetTrackChangeInfoFromPoint(GraphicsPoint p);
    void drawTrackChangeBubble(const TrackChangeInfo& change, GraphicsPoint at, GraphicsContext& context) const;
    void drawRect(const GraphicsRect& dirty) override;
    // Each bubble shown and the start of its body text, for tools that
    // find what the window shows.
    std::vector<ShownPart> shownParts() const override;
    void beginEditingComment(TrackChangeInfo&) { }

    // Whether the record has a bubble in the document's current view.
    bool HasBubble(const TrackChangeInfo& change) const;
    // The records of the page in glyph order (the page's list when the
    // page's document is not a word-processing one: empty).
    std::vector<TrackChangeInfo*> SortedTrackChanges() const;
    // The anchor's y in the page's unzoomed coordinates; NaN when the change
    // starts on no line of the page.
    double AnchorY(const TrackChangeInfo& change) const;

private:
    explicit TrackChangesView(CoreTextPageView* pageView);
    bool finalView() const;
    bool pageIsWordProcessing() const;
    double bubbleScale() const;
    double unhalvedScale() const;
    Ref<Font> headerFont() const;
    Ref<String> headerText(const TrackChangeInfo& change) const;
    Ref<Font> bodyFont() const;
    double bodyHeight(const TrackChangeInfo& change, double width) const;
    CoreTextPageView* m_pageView; // not owned
    void updateFonts() const;
    RefPtr<DateFormatter> m_dateFormatter;
    mutable RefPtr<Font> m_headerFont, m_bodyFont;
    mutable double m_fontScale = 0;
};

class TrackChangesViewContainer final : public UIScrollView, public UIScrollViewDelegate {
public:
    static constexpr long kTag = 30001;
    static Ref<TrackChangesViewContainer> initWithCoreTextView(CoreTextPageView* pageView);

    TrackChangesView* trackChangesView();
    void fadeInTrackChangesView();
    void scrollViewDidScroll(UIScrollView&) override;
    void UpdateContentSize();
    void RecalculateTrackChanges();
    void beginEditingComment(TrackChangeInfo& change);
    void didAcceptChange(TrackChangeInfo& change);
    void didRejectChange(TrackChangeInfo& change);
    void didDeleteComment(TrackChangeInfo& change);
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // Opens the review card of the record over the editor: it grows from
    // the bubble to its place over a darkening backing.
    void ShowTrackChangeReviewPane(TrackChangeInfo& change, CoreTextScrollView& scroll);
    void didAnimateChangeReviewPane(const std::string& animationID, bool finished, Object* context);
    // The card closed: the editor (the page view's scroll view under host,
    // the card's parent) takes the keys again, though the panel may have
    // left its page with the last change.
    void reviewPaneDidClose(UIView* host);

private:
    explicit TrackChangesViewContainer(CoreTextPageView* pageView);
    // The page view the panel is on; null once the panel has left it (the
    // page view may be gone while a card still holds the panel).
    CoreTextPageView* livePage();
    // The record is still one of the page's and its object still in the
    // document: a relayout may have remade the page's records.
    bool StillReviewable(TrackChangeInfo& change);
};

} // namespace kelmo
