#pragma once

// The "Style" page of the shape and picture style panels: six small copies
// of the selected object, each in a ready-made style, over a row "Style
// Options" that opens the style tabs. Tapping a copy puts its line and
// fill on the selected object and reports mask kStyleMask. The copies are
// made at the first layout after creation or clearShapes, from the object
// as it is then.

#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class ShapeTextView;

class StyleChooserView final : public UITableView,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public BaseOfficeDocumentFrameViewDelegate,
                               public UIViewAnimationDelegate,
                               public ClearsWhenShown {
public:
    // Has line, thickness, colour, dash, line opacity, fill colour and
    // opacity, corner radius.
    static constexpr uint32_t kStyleMask = 0x8001FC;
    static constexpr int kVariations = 6;
    static constexpr double kGapX = 30;
    static constexpr double kGapY = 27;
    static constexpr double kExampleHeight = 100;
    static constexpr double kHeaderHeight = 3 * kExampleHeight + 4 * kGapY;
    static constexpr double kBulgeSeconds = 0.2;
    static constexpr double kBulgeScale = 1.2;
    static constexpr double kSpringScale = 0.2;

    // Always grouped, whatever style is asked for.
    static Ref<StyleChooserView> initWithFrame(GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~StyleChooserView() override;

    // The selected object's frame; kept alive by the chooser, but once it
    // has no object (or has left its container) picks change nothing.
    BaseOfficeDocumentFrameView* shapeFrameView() const { return m_shapeFrameView.get(); }
    void setShapeFrameView(BaseOfficeDocumentFrameView* frame) { m_shapeFrameView = frame; }
    BorderChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(BorderChooserViewDelegate* delegate) { m_viewDelegate = delegate; }
    BaseOfficeDocumentFrameView* sectionHeader();

    void clearShapes() override;
    void addVariations();
    // One copy of the frame's object in its example frame; none for a kind
    // that has no example (parallelograms, groups, tables, charts).
    RefPtr<BaseOfficeDocumentFrameView> exampleShapeFromShape(BaseOfficeDocumentFrameView& frame, UIView* container);
    // The word "TEXT" in 18-point "ArialMT" over the example's text when
    // the source frame shows text.
    static void PossiblyAddTextToExampleShape(
        BaseOfficeDocumentFrameView& example, BaseOfficeDocumentFrameView& source);
    static void varyShape(BaseOfficeDocumentFrameView& example, int variation);
    // The shape text view of a frame whose text is shown and not empty.
    static ShapeTextView* shownText(BaseOfficeDocumentFrameView& frame);
    static constexpr double kTextSize = 18;
    static constexpr uint32_t kTextGrey = 0xA0A0A0FF;
    double shapeWidth() const { return (bounds().width - 3 * kGapX) / 2; }
    // The examples in grid order.
    std::vector<BaseOfficeDocumentFrameView*> examples();
    // Whether the selected frame's object can still take a pick.
    bool frameStillShown() const;

    void layoutSubviews() override;
    void frameViewWasSelected(BaseOfficeDocumentFrameView* example) override;
    void animateBulgeForView(UIView& view);
    void animationDidStop(const std::string& animationID, bool finished, Object* context) override;

    bool answersFrameMessage(FrameDelegateMessage message) const override;
    GraphicsRect GetObjectBaseRect(KelmoObjectBase*) override { return {}; }
    bool isSelectedFrame(const BaseOfficeDocumentFrameView*) const { return false; }
    bool frameCanBecomeFirstResponder(const BaseOfficeDocumentFrameView*) const { return false; }
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return false; }
    bool frameMayBeResized(BaseOfficeDocumentFrameView*) override { return false; }
    bool frameMayBeRotated(BaseOfficeDocumentFrameView*) override { return false; }
    void framePositionModified(BaseOfficeDocumentFrameView*) override { }
    void SetupInitialFrames() override { }
    bool GetMultipleFramesSelected() override { return false; }
    void touchesEndedOnSubObject() override { }

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 1 : 0; }
    RefPtr<UIView> viewForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit StyleChooserView(GraphicsRect frame);

    bool m_needsLayout = true;
    BorderChooserViewDelegate* m_viewDelegate = nullptr;
    RefPtr<BaseOfficeDocumentFrameView> m_shapeFrameView;
    RefPtr<BaseOfficeDocumentFrameView> m_sectionHeader;
};

// The style tabs: "Fill" (not for pictures and lines), "Border" (with
// arrowheads for a line) and "Effects", each page reporting to the
// delegate on its own.
class StyleViewController final : public SwitchableViewController {
public:
    // The delegate takes the border page's and the style chooser's masks;
    // the fill and effects pages report to it when it also answers them.
    static Ref<StyleViewController> initWithDorvelShapeFrameView(
        BaseOfficeDocumentFrameView& frame, BorderChooserViewDelegate* delegate);
    void loadView() override;
    BaseOfficeDocumentFrameView* frameView() const { return m_pFrameView.get(); }
    bool hasFillPage() const { return m_hasFill; }

private:
    StyleViewController() = default;
    RefPtr<BaseOfficeDocumentFrameView> m_pFrameView;
    bool m_hasFill = false;
};

} // namespace kelmo
