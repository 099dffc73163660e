#pragma once

// The document ruler over the page view: the page's graduations (the
// ruler drawing base) and the markers of the paragraph at the selection's
// start: first-line indent (upper half), left and right indents (lower
// half) and one marker per tab stop. Dragging a marker edits the style the
// ruler holds (a copy of the paragraph's, so the paragraph itself changes
// only through the editor's undoable edit) and tells the delegate, which
// applies the change to the selection; willChange and didChange bracket
// every gesture, so a gesture undoes as one step. A cancelled touch ends
// as a release without a final change.
//
// Positions given in inches that are not finite, or beyond 10^6 inches,
// are drawn as 0 (they cannot be shown anyway); the markers count is
// capped so that a hostile style cannot make the ruler unusable.

#include "App/Classes/UI/Choosers/RulerBase.h"
#include "App/Classes/UI/Loupe/NewMagnifierView.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Platform/Foundation/RunLoop.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class DocumentRuler;

class DocumentRulerDelegate {
public:
    virtual ~DocumentRulerDelegate() = default;
    virtual void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler& ruler) = 0;
    virtual void paragraphLeftIndentStyleChangedByRuler(DocumentRuler& ruler) = 0;
    virtual void paragraphRightIndentStyleChangedByRuler(DocumentRuler& ruler) = 0;
    virtual void paragraphTabStyleChangedByRuler(DocumentRuler& ruler, TabStop1* stop) = 0;
    virtual void tabStopInsertedAt(double position) = 0;
    virtual void rulerBarWillChange() = 0;
    virtual void rulerBarDidChange() = 0;
};

// A 3-pixel guide hanging from a marker over the page (tag 20001).
class MoverGuideView final : public UIView {
public:
    static constexpr long kTag = 20001;
    static Ref<MoverGuideView> Create(GraphicsRect frame) { return adoptRef(new MoverGuideView(frame)); }
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit MoverGuideView(GraphicsRect frame);
};

class MoverBase : public UIView {
public:
    DocumentRuler* delegate = nullptr;
    GraphicsPoint lastTouchedPoint {};
    // The application area the guide spans.
    static GraphicsRect getAppRect();

    // The rectangular loupe (140 x 60) over the ruler while a finger is
    // down: shown growing from a tenth in 0.1 s, shrunk and removed after.
    static constexpr double kLoupeGrowthSeconds = 0.1;
    static constexpr double kLoupeSmallScale = 0.1;
    NewMagnifierView& loop();
    void updateLoopWithLastTouchPoint();
    void showSelectionLoop(bool show);

protected:
    explicit MoverBase(GraphicsRect frame) : UIView(frame) { }
    void removeGuide();
    void AnimateLoupeGrowth(bool grow);
    void LoupeDidFinishShrinking();
    int m_touches = 0;
    RefPtr<NewMagnifierView> m_loop;
    bool m_loupeShrinking = false;
};

// An indent marker, 23 pixels wide; its position is its frame x + 11.
class RulerBarMoverView final : public MoverBase {
public:
    static constexpr double kWidth = 23;
    static constexpr double kHalf = 11;
    static Ref<RulerBarMoverView> Create(GraphicsRect frame) { return adoptRef(new RulerBarMoverView(frame)); }
    bool facingUp = true;
    bool m_bMoved = false;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit RulerBarMoverView(GraphicsRect frame);
    void end(bool cancelled);
};

// A tab marker, 20 pixels wide; its frame x is the stop's place.
class TabStopMoverView final : public MoverBase {
public:
    static constexpr double kWidth = 20;
    static constexpr double kGuideDelay = 0.3;
    static Ref<TabStopMoverView> Create(GraphicsRect frame) { return adoptRef(new TabStopMoverView(frame)); }
    ~TabStopMoverView() override;
    bool m_bMoved = false;
    int32_t m_eType = 0;
    double m_fX = 0;
    TabStop1* tabStop = nullptr;
    uint32_t tabIndex = 0;
    bool m_bWillDelete = false;

    void StartGuideTimer();
    void StopGuideTimer();
    void guideTimerFired();
    Timer* guideTimer() const { return m_guideTimer.get(); }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit TabStopMoverView(GraphicsRect frame);
    void end(bool cancelled, int taps);
    RefPtr<Timer> m_guideTimer;
};

class DocumentRuler final : public RulerBase {
public:
    static constexpr long kTag = 20003;
    static constexpr double kSnap = 0.1;
    // Tab markers beyond this many are not made.
    static constexpr uint32_t kMaxTabMarkers = 1000;

    static RefPtr<DocumentRuler> initWithFrame(GraphicsRect frame);
    static Ref<DocumentRuler> initWithFrame(GraphicsRect frame, unsigned drawOptions);

    double zoomScale = 1;
    double pixelsPerLogicalUnit = 1;
    // The view the markers' loupes are added to (not owned); none: the
    // ruler's superview.
    UIView* loopParentView() const { return m_loopParentView ? m_loopParentView : superview(); }
    void setLoopParentView(UIView* view) { m_loopParentView = view; }
    DocumentRulerDelegate* delegate = nullptr;

    double logicalUnitsToPixels(double x) const { return zoomScale * pixelsPerLogicalUnit * x; }
    double pixelsToLogicalUnits(double x) const;
    double textUnitsToPixels(double x) const { return logicalUnitsToPixels(x / 72); }

    void setPixelsPerLogicalUnit(double value) { pixelsPerLogicalUnit = value; }
    void SetUnscaledAssociatedViewOffset(GraphicsPoint offset) { m_associatedViewOffset = offset; }
    void SetUnscaledAssociatedViewFrame(GraphicsRect frame) { m_associatedViewFrame = frame; }
    void SetZoomScale(double scale);
    void SetScrollOffset(GraphicsPoint offset);
    void SetCurrentParagraphRect(GraphicsRect rect);
    // The ruler edits a copy of the style (none: no markers to edit).
    void SetParagraphStyle(const ParagraphStyleBase* style);
    ParagraphStyleBase* GetParagraphStyle() const { return m_paragraphStyle.get(); }
    void clearCache();
    void rulerWasShown();
    void rulerWillHide();

    GraphicsPoint GetViewOffset() override;
    GraphicsRect GetAssociatedViewFrame() override;

    // x0, xL and xR.
    double pageOrigin() const;
    double paragraphLeft() const;
    double paragraphRight() const;

    void PositionMoverViews();
    void SetupTabStops();
    void SetupAndPositionTabStops();

    // From the markers.
    void positionWillChange();
    void positionDidChange();
    void positionChanged(UIView& marker);
    void tabStopPositionChanged(TabStopMoverView& marker);
    void tabStopTypeChanged(TabStopMoverView& marker);
    void tabStopRemoved(TabStopMoverView& marker);
    // A tab marker's place in inches.
    double tabPosition(const TabStopMoverView& marker) const;

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    RulerBarMoverView& leftIndent() const { return *m_leftIndent; }
    RulerBarMoverView& rightIndent() const { return *m_rightIndent; }
    RulerBarMoverView& firstLineLeftIndent() const { return *m_firstLineLeftIndent; }
    const std::vector<Ref<TabStopMoverView>>& tabs() const { return m_tabs; }

private:
    DocumentRuler(GraphicsRect frame, unsigned drawOptions);
    UIView* m_loopParentView = nullptr;
    double Sane(double inches) const;
    double Snap(double inches) const { return inches > -kSnap && inches < kSnap ? 0 : inches; }
    void renumberTabs();
    TabStop1* replacementStop(TabInfo& info, const TabStopMoverView& marker, double position) const;

    GraphicsRect m_paragraphRect { -1000, -1000, 0, 0 };
    GraphicsPoint m_containerScrollOffset {};
    GraphicsRect m_associatedViewFrame {};
    GraphicsPoint m_associatedViewOffset {};
    RefPtr<ParagraphStyleBase> m_paragraphStyle;
    const ParagraphStyleBase* m_sourceStyle = nullptr;
    std::vector<Ref<TabStopMoverView>> m_tabs;
    Ref<RulerBarMoverView> m_leftIndent, m_rightIndent, m_firstLineLeftIndent;
};

} // namespace kelmo
