// The bench's line pages: the border page, the arrowhead page and the
// effects page of the bound drawing object, each the one page of a tabbed
// panel in a navigation controller, so the border page's colour and
// arrowhead pages are pushed through the panel's page container. The
// pages change the object in place; each report is made one undo step by
// the panel host, except while a slider is held: the drag is one step,
// made when the touch lifts. Every report is said ("mask N", "opacity V",
// "arrowheads S E"), which is the recorded log of the masks.

#include "App/Classes/UI/Choosers/ControlBench.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/ArrowheadViewController.h"
#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/EffectsChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UISlider.h"

#include <cstdio>

namespace kelmo {

namespace {

std::string LineBenchText(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// A tabbed panel of one page, titled.
class OnePagePanel final : public SwitchableViewController {
public:
    static Ref<OnePagePanel> Create(UIView& page, std::u16string title)
    {
        Ref<OnePagePanel> panel = adoptRef(new OnePagePanel(std::move(title)));
        panel->appendView(page);
        panel->preferredContentSize = ControlBench::kPaneSize;
        return panel;
    }
    void loadView() override
    {
        SwitchableViewController::loadView();
        GetSegmentedControl()->insertSegmentWithTitle(m_title, 0);
        setSelectedPageIndex(0);
        switchToViewAtIndex(0);
    }

private:
    explicit OnePagePanel(std::u16string title) : m_title(std::move(title)) { }
    std::u16string m_title;
};

} // namespace

// The pages' reports, handed on to the bench until it goes.
class ControlBench::LineTarget final : public Object,
                                       public BorderChooserViewDelegate,
                                       public ArrowheadViewControllerDelegate,
                                       public EffectsViewDelegate {
public:
    explicit LineTarget(ControlBench& bench) : m_bench(&bench) { }
    void forget() { m_bench = nullptr; }
    void propertiesChangedInBorderChooserView(UITableView&, uint32_t mask) override
    {
        if (m_bench)
            m_bench->lineChanged(mask);
    }
    void propertiesChangedInArrowheadViewController() override
    {
        if (m_bench)
            m_bench->lineChanged(BorderChooserView::kMaskDashStyle);
    }
    void TransparencyChanged(double value, EffectsChooserView& chooser) override
    {
        if (m_bench)
            m_bench->opacityChanged(value, chooser.slider() && chooser.slider()->isTracking());
    }

private:
    ControlBench* m_bench;
};

struct ControlBench::LinePages {
    RefPtr<LineTarget> target;
    RefPtr<SwitchableViewController> panel;
    RefPtr<BorderChooserView> border;
    RefPtr<EffectsChooserView> effects;
    RefPtr<ArrowheadViewController> arrowheads;
    RefPtr<UISlider> hookedSlider;
};

void ControlBench::LinePagesGone::operator()(LinePages* pages) const
{
    delete pages;
}

BorderChooserView* ControlBench::borderChooser() const
{
    return m_line ? m_line->border.get() : nullptr;
}

EffectsChooserView* ControlBench::effectsChooser() const
{
    return m_line ? m_line->effects.get() : nullptr;
}

ArrowheadViewController* ControlBench::arrowheadPage() const
{
    return m_line ? m_line->arrowheads.get() : nullptr;
}

SwitchableViewController* ControlBench::linePanel() const
{
    return m_line ? m_line->panel.get() : nullptr;
}

bool ControlBench::IsLinePanel(const std::string& panel)
{
    return panel == "border" || panel == "arrowheads" || panel == "effects";
}

std::string ControlBench::linePanelRefusal() const
{
    const std::string& panel = m_setup.panel;
    if (!m_host.hasBoundObject())
        return "the " + panel + " panel needs a drawing object (--object N)";
    KelmoLineStyle* line = const_cast<PanelHost&>(m_host).boundLineStyle();
    // The object's address as given, a group member's with its path.
    std::string address = std::to_string(m_setup.object);
    for (int64_t member : m_setup.members)
        address += "/" + std::to_string(member);
    // A chart's or a table's outline lives in its own part, which the page
    // does not write.
    if (!line || !DynamicCast<KelmoComplexShape>(line->GetShape()))
        return "drawing object " + address + " is no shape whose outline the page edits";
    if (panel == "arrowheads" && !DynamicCast<KelmoLine>(line->GetShape()))
        return "drawing object " + address + " is no line: it has no arrowheads";
    return {};
}

void ControlBench::showLinePanel()
{
    m_line.reset(new LinePages);
    Ref<LineTarget> target = adoptRef(new LineTarget(*this));
    m_line->target = target;
    KelmoLineStyle* line = m_host.boundLineStyle();
    const GraphicsRect frame { 0, 0, kPaneSize.width, kPaneSize.height };
    RefPtr<UIView> page;
    std::u16string title;
    if (m_setup.panel == "border") {
        Ref<BorderChooserView> border = BorderChooserView::initWithFrame(frame);
        border->SetLineStyle(line);
        border->setHandleArrowHeads(line && DynamicCast<KelmoLine>(line->GetShape()));
        border->setViewDelegate(target.get());
        m_line->border = border;
        page = border;
        title = u"Border";
    } else if (m_setup.panel == "effects") {
        Ref<EffectsChooserView> effects = EffectsChooserView::initWithFrame(frame);
        effects->setViewDelegate(target.get());
        effects->SetKelmoGraphicObjectBase(line ? DynamicCast<KelmoGraphicObjectBase>(line->GetShape()) : nullptr);
        m_line->effects = effects;
        page = effects;
        title = u"Effects";
    } else {
        Ref<ArrowheadViewController> arrowheads = ArrowheadViewController::initWithStyle();
        arrowheads->title = LineBenchText(u"Arrowhead Options");
        arrowheads->setLineObject(line ? DynamicCast<KelmoLine>(line->GetShape()) : nullptr);
        arrowheads->setViewDelegate(target.get());
        m_line->arrowheads = arrowheads;
        page = arrowheads->view();
        title = u"Arrowheads";
    }
    Ref<String> shown = Bundle::LocalizedString(title, u"Quv_Localizable");
    Ref<OnePagePanel> panel = OnePagePanel::Create(*page, std::u16string(shown->View()));
    m_line->panel = panel;
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    showNavigationPane(*navigation, kPaneSize);
    // The panel laid out once, so the sliders of the rows on show exist.
    navigation->view()->layoutIfNeeded();
    hookLineSliders();
}

bool ControlBench::rebindLinePages(int64_t object)
{
    const int64_t before = m_setup.object;
    m_setup.object = object;
    if (std::string why = linePanelRefusal(); !why.empty()) {
        say("refused: " + why);
        m_setup.object = before;
        m_host.bindObject(before);
        return false;
    }
    KelmoLineStyle* line = m_host.boundLineStyle();
    if (m_line && m_line->border) {
        m_line->border->SetLineStyle(line);
        m_line->border->setHandleArrowHeads(DynamicCast<KelmoLine>(line->GetShape()) != nullptr);
        m_line->border->reloadFromLineStyle();
    }
    if (m_line && m_line->effects)
        m_line->effects->SetKelmoGraphicObjectBase(DynamicCast<KelmoGraphicObjectBase>(line->GetShape()));
    if (m_line && m_line->arrowheads) {
        auto* shown = DynamicCast<KelmoLine>(line->GetShape());
        m_line->arrowheads->setLineObject(shown);
        if (UIArrowChooserView* grid = m_line->arrowheads->chooserView()) {
            grid->setLineObject(shown);
            grid->setNeedsDisplay();
        }
    }
    say("object " + std::to_string(object));
    return true;
}

void ControlBench::hookLineSliders()
{
    if (!m_line)
        return;
    UISlider* slider = m_line->border ? m_line->border->thicknessSlider()
        : m_line->effects             ? m_line->effects->slider()
                                      : nullptr;
    if (!slider || slider == m_line->hookedSlider.get())
        return;
    m_line->hookedSlider = slider;
    slider->addTarget(
        this, [this](UIControl&, UIEvent*) { lineSliderEnded(); },
        kUIControlEventTouchUpInside | kUIControlEventTouchUpOutside | kUIControlEventTouchCancel);
}

void ControlBench::forgetLinePages()
{
    if (!m_line)
        return;
    if (m_line->target)
        m_line->target->forget();
    if (m_line->hookedSlider)
        m_line->hookedSlider->removeTarget(this);
    if (m_line->border)
        m_line->border->setViewDelegate(nullptr);
    if (m_line->effects)
        m_line->effects->setViewDelegate(nullptr);
    if (m_line->arrowheads)
        m_line->arrowheads->setViewDelegate(nullptr);
}

// A refused change was put back by the host: the pages show what the
// object holds again.
void ControlBench::showLineRefused()
{
    if (!m_line)
        return;
    if (m_line->border)
        m_line->border->reloadFromLineStyle();
    if (m_line->effects)
        if (KelmoLineStyle* line = m_host.boundLineStyle())
            m_line->effects->SetKelmoGraphicObjectBase(DynamicCast<KelmoGraphicObjectBase>(line->GetShape()));
    if (m_line->arrowheads && m_line->arrowheads->chooserView())
        m_line->arrowheads->chooserView()->setNeedsDisplay();
}

void ControlBench::lineChanged(uint32_t mask)
{
    hookLineSliders();
    say("mask " + std::to_string(mask));
    // A drag is one step: it is made when the touch lifts; the screen shows
    // each value meanwhile.
    UISlider* slider = m_line ? m_line->hookedSlider.get() : nullptr;
    if (mask == BorderChooserView::kMaskThickness && slider && slider->isTracking()) {
        if (m_setup.redraw)
            m_setup.redraw();
        return;
    }
    if (!m_host.commitObjectLook()) {
        showLineRefused();
        return;
    }
    if (ArrowheadViewController* arrowheads = arrowheadPage())
        if (KelmoLine* line = arrowheads->lineObject())
            say("arrowheads " + std::to_string(line->GetStartArrowheadStyle()) + " "
                + std::to_string(line->GetEndArrowheadStyle()));
}

void ControlBench::opacityChanged(double value, bool dragging)
{
    hookLineSliders();
    if (!m_host.setObjectOpacityInPlace(value)) {
        showLineRefused();
        return;
    }
    char shown[32];
    std::snprintf(shown, sizeof shown, "opacity %.4g", value);
    say(shown);
    if (dragging) {
        if (m_setup.redraw)
            m_setup.redraw();
        return;
    }
    if (!m_host.commitObjectLook())
        showLineRefused();
}

void ControlBench::lineSliderEnded()
{
    if (m_host.commitObjectLook())
        say("step");
    else
        showLineRefused();
}

} // namespace kelmo
