#pragma once

// A measuring ruler along a view it measures: graduations, the numbers of
// whole units and, when it draws itself, a shaded background. Drawn either
// by itself (draw option 1) or over a black translucent toolbar with a
// clear RulerView on top that draws the graduations. The document ruler
// derives from it; the slide ruler uses it vertically, so it knows nothing
// of documents.
//
// Where the plain reading divides by the whole units or the
// subgraduations: a span under one unit draws no numbers, and 0 (or a
// negative count of) subgraduations draws the background only. Counts of
// steps are capped so that a hostile range draws a bounded number of ticks.

#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class GraphicsContext;
class RulerBase;

// Draws its superview's graduations (a RulerBase over a toolbar).
class RulerView final : public UIView {
public:
    static Ref<RulerView> Create(GraphicsRect frame) { return adoptRef(new RulerView(frame)); }
    void drawRect(const GraphicsRect& dirty) override;

private:
    explicit RulerView(GraphicsRect frame) : UIView(frame) { }
};

class RulerBase : public UIView {
public:
    enum DrawOptions : unsigned { kSelfDrawn = 1, kFlatBackground = 2 };
    // No more steps than this are drawn (a step is at least a pixel apart
    // on any screen long before).
    static constexpr int64_t kMaxSteps = 100000;

    // Refused without draw options: asserts and answers none.
    static RefPtr<RulerBase> initWithFrame(GraphicsRect frame);
    static Ref<RulerBase> initWithFrame(GraphicsRect frame, unsigned drawOptions);
    static Ref<RulerBase> viewWithFrame(GraphicsRect frame, unsigned drawOptions)
    {
        return initWithFrame(frame, drawOptions);
    }

    bool m_bVertical = false;
    bool m_bAddBezeledCorners = true;
    double m_fFontSize = 9;
    double m_fStartingNumber = -5;
    double m_fEndingNumber = 5;
    int32_t m_iSubGraduationsPerUnit = 10;
    int32_t m_iUnitMultiplier = 10;
    bool m_bRightToLeft = false;
    bool m_bShortGraduations = false;
    bool m_eHorizontalRulerTextCenteredVertically = false;
    bool m_bIndentedText = false;

    void SetStartingNumber(double value) { m_fStartingNumber = value; }
    void SetEndingNumber(double value) { m_fEndingNumber = value; }
    void SetVertical(bool on) { m_bVertical = on; }
    void SetRTL(bool on) { m_bRightToLeft = on; }
    bool GetRTL() const { return m_bRightToLeft; }
    const GraphicsColor& textColor() const { return m_textColor; }
    void setTextColor(const GraphicsColor& color) { m_textColor = color; }
    unsigned drawOptions() const { return m_drawOptions; }
    UIView* associatedView() const { return m_associatedView; }
    void setAssociatedView(UIView* view) { m_associatedView = view; }
    RulerView* rulerView() const { return m_rulerView.get(); }
    UIToolbar* toolbar() const { return m_toolbar.get(); }

    // The measured view's origin in the ruler's coordinates, and its frame
    // (its width, or height for a vertical ruler, is the length the steps
    // spread over). Without a measured view: the origin and the ruler's
    // own bounds.
    virtual GraphicsPoint GetViewOffset();
    virtual GraphicsRect GetAssociatedViewFrame();

    // One step of the graduations as drawn: its place along the ruler,
    // where its tick starts across it, and the number a major tick shows.
    struct Step {
        double position;
        double start;
        bool major;
        std::string label;
        GraphicsRect labelRect;
    };
    // The steps, n + 1 of them (none with no subgraduations).
    std::vector<Step> Graduations();
    // n and u: steps and whole units.
    int64_t StepCount() const;
    int64_t UnitCount() const;

    void drawRect(const GraphicsRect& dirty) override;
    void setNeedsDisplay() override;
    void drawBackground(GraphicsContext& context);
    void drawGraduations(GraphicsContext& context, const GraphicsRect& dirty);

protected:
    RulerBase(GraphicsRect frame, unsigned drawOptions);

private:
    GraphicsColor m_textColor { 1, 1, 1, 1 };
    unsigned m_drawOptions = 0;
    UIView* m_associatedView = nullptr;
    RefPtr<RulerView> m_rulerView;
    RefPtr<UIToolbar> m_toolbar;
};

} // namespace kelmo
