// The bench's style panels: "shape-style", "picture-style" and
// "chart-style" open the bound object's panel on its first page, "style"
// and "arrange" the panel of the object's kind on its Style or Arrange
// page. The panels edit frames of the page's or slide's objects, kept in
// the objects' stacking order in a container of the bench's own; their
// reports become the document's edits through the panel host, each one
// undo step, and are said ("mask N", "z N", "wrap N", "inline").

#include "App/Classes/UI/Choosers/ControlBench.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"

namespace kelmo {

// The panel's reports, handed on to the bench until it goes.
class ControlBench::StyleTarget final : public Object, public DorvelImageStyleViewControllerDelegate {
public:
    explicit StyleTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }
    void propertiesChangedInDorvelShapeStyleViewController(SwitchableViewController&, uint32_t mask) override
    {
        if (m_bench)
            m_bench->stylePropertiesChanged(mask);
    }
    void SetZOrder(uint32_t position, BaseOfficeDocumentFrameView& frame) override
    {
        if (m_bench)
            m_bench->styleStackingChanged(position, frame);
    }
    void TransparencyChanged(double value, BaseOfficeDocumentFrameView&) override
    {
        if (m_bench)
            m_bench->opacityChanged(value, false);
    }
    bool IsFloating(BaseOfficeDocumentFrameView&) override
    {
        return m_bench && (m_bench->m_host.boundObject() || m_bench->m_host.boundShape());
    }
    void SetIsFloating(bool floating, BaseOfficeDocumentFrameView& frame, int32_t wrapType) override
    {
        if (m_bench)
            m_bench->styleWrapChanged(floating, wrapType, frame);
    }
    int32_t GetWrapType(BaseOfficeDocumentFrameView&) override
    {
        return m_bench ? m_bench->m_host.objectWrapType() : -1;
    }
    void SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView& frame) override
    {
        if (m_bench)
            m_bench->styleWrapChanged(true, wrapType, frame);
    }

private:
    ControlBench* m_bench;
};

bool ControlBench::IsStylePanel(const std::string& panel)
{
    return panel == "shape-style" || panel == "picture-style" || panel == "chart-style" || panel == "style"
        || panel == "arrange";
}

std::string ControlBench::stylePanelRefusal() const
{
    const std::string& panel = m_setup.panel;
    if (!m_host.hasBoundObject())
        return "the " + panel + " panel needs a drawing object (--object N)";
    KelmoObjectBase* object = m_host.boundShape();
    if (!object && m_host.boundObject())
        object = m_host.boundObject()->GetGraphic();
    const std::string which = "drawing object " + std::to_string(m_setup.object);
    const bool chart = DynamicCast<KelmoChartBase>(object) != nullptr;
    const bool picture = DynamicCast<KelmoImage>(object) != nullptr;
    if (panel == "chart-style" && !chart)
        return which + " is no chart";
    if (panel == "picture-style" && !picture)
        return which + " is no picture";
    if (panel == "shape-style" && (chart || picture || !DynamicCast<KelmoGraphicObjectBase>(object)))
        return which + " is no shape";
    if (panel == "style" && (chart || !DynamicCast<KelmoGraphicObjectBase>(object)))
        return which + " has no style page";
    return {};
}

void ControlBench::showStylePanel()
{
    Ref<StyleTarget> target = adoptRef(new StyleTarget(*this));
    m_styleTarget = target.get();
    m_styleTargetHeld = target;
    // The page's or slide's objects as frames, back to front.
    m_styleFrames = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    m_styleFrames->setTopLevelView(true);
    KelmoObjectBase* bound = m_host.boundShape();
    if (!bound && m_host.boundObject())
        bound = m_host.boundObject()->GetGraphic();
    RefPtr<BaseOfficeDocumentFrameView> boundFrame;
    for (KelmoObjectBase* object : m_host.stackedObjects()) {
        RefPtr<BaseOfficeDocumentFrameView> frame = m_styleFrames->insertDorvelObject(object);
        if (object == bound)
            boundFrame = frame;
    }
    if (!boundFrame) {
        say("refused: drawing object " + std::to_string(m_setup.object) + " has no frame");
        return;
    }
    const bool wraps = m_setup.document != nullptr;
    const std::string& panel = m_setup.panel;
    const bool chart = DynamicCast<KelmoChartBase>(bound) != nullptr;
    const bool picture = DynamicCast<KelmoImage>(bound) != nullptr;
    RefPtr<DorvelStylePanelBase> shown;
    if (panel == "chart-style" || (panel == "arrange" && chart)) {
        Ref<DorvelChartStyleViewController> made
            = DorvelChartStyleViewController::initWithDorvelChartFrameView(*boundFrame);
        if (wraps)
            made->SetShowWrapOption(true);
        shown = made;
    } else if (picture) {
        Ref<DorvelImageStyleViewController> made
            = DorvelImageStyleViewController::initWithDorvelImageFrame(*boundFrame);
        if (wraps)
            made->SetShowWrapOption(true);
        shown = made;
    } else if (auto* shape = DynamicCast<ShapeFrameView>(boundFrame.get())) {
        // The Text page edits a shape's text view on the page itself,
        // which these frames do not show: the bench's "text" panel does.
        Ref<DorvelShapeStyleViewController> made
            = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(*shape, false);
        if (wraps)
            made->SetShowWrapOption(true);
        shown = made;
    } else {
        say("refused: drawing object " + std::to_string(m_setup.object) + " has no style panel");
        return;
    }
    shown->setViewDelegate(m_styleTarget);
    m_stylePanel = shown;
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*shown);
    showNavigationPane(*navigation, kPaneSize);
    if (panel == "arrange" && !chart) {
        const long last = long(shown->views().size()) - 1;
        shown->setSelectedPageIndex(last);
        shown->switchToViewAtIndex(last);
    }
    navigation->view()->layoutIfNeeded();
}

void ControlBench::forgetStylePanel()
{
    if (m_styleTarget)
        m_styleTarget->forget();
    if (m_stylePanel)
        m_stylePanel->setViewDelegate(nullptr);
}

void ControlBench::stylePropertiesChanged(uint32_t mask)
{
    say("mask " + std::to_string(mask));
    const bool done = mask == StyleChooserView::kStyleMask ? m_host.commitObjectStyle()
        : mask == DorvelStylePanelBase::kFillMask          ? m_host.commitObjectFill()
                                                           : m_host.commitObjectLook();
    if (done)
        say("step");
}

void ControlBench::styleStackingChanged(uint32_t position, BaseOfficeDocumentFrameView& frame)
{
    if (!m_host.setStackingPosition(position))
        return;
    uint32_t index = 0, count = 0;
    m_host.stackingPlace(index, count);
    // The frame moved among its siblings as the object was.
    Ref<BaseOfficeDocumentFrameView> keep(frame);
    if (UIView* container = frame.superview()) {
        frame.removeFromSuperview();
        container->insertSubview(frame, index);
    }
    say("z " + std::to_string(index));
}

void ControlBench::styleWrapChanged(bool floating, int32_t wrapType, BaseOfficeDocumentFrameView& frame)
{
    if (!floating) {
        if (m_host.makeObjectInline()) {
            say("inline");
            // The floating item is gone: the panel has nothing more to
            // change.
            frame.removeFromSuperview();
        }
        return;
    }
    if (m_host.setObjectWrapType(wrapType))
        say("wrap " + std::to_string(wrapType));
}

} // namespace kelmo
