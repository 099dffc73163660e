// The Format button: the selected object's style panel, whose reports the
// panel host makes edits of the deck (through the fill's and line's public
// setters, so the saved file follows). Each report is one step of the
// screen's undo history, kept as the deck's bytes before and after it.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"

namespace kelmo {

// The panel's reports, handed on to the editor until the panel closes.
class PresentationViewController::FormatTarget final : public Object, public DorvelImageStyleViewControllerDelegate {
public:
    explicit FormatTarget(PresentationViewController& editor) : m_editor(&editor) { }
    void forget() { m_editor = nullptr; }
    void propertiesChangedInDorvelShapeStyleViewController(SwitchableViewController&, uint32_t mask) override
    {
        if (m_editor)
            m_editor->formatPanelChanged(mask);
    }
    void SetZOrder(uint32_t position, BaseOfficeDocumentFrameView& frame) override
    {
        if (m_editor)
            m_editor->SetZOrder(int64_t(position), &frame);
    }
    void TransparencyChanged(double value, BaseOfficeDocumentFrameView& frame) override
    {
        if (m_editor)
            m_editor->TransparencyChanged(value, &frame);
    }
    // A slide's objects do not wrap text.
    bool IsFloating(BaseOfficeDocumentFrameView&) override { return false; }
    void SetIsFloating(bool, BaseOfficeDocumentFrameView&, int32_t) override { }
    int32_t GetWrapType(BaseOfficeDocumentFrameView&) override { return 0; }
    void SetWrapType(int32_t, BaseOfficeDocumentFrameView&) override { }

private:
    PresentationViewController* m_editor;
};

bool PresentationViewController::showFormatPanel()
{
    closeFormatPanel();
    int64_t slideIndex = -1;
    Slide* slide = editableSlide(&slideIndex);
    if (!slide || !_singleSlideView || !m_formatObjectWanted || _singleSlideView->selectedObjects().size() != 1)
        return false;
    RefPtr<BaseOfficeDocumentFrameView> frame = _singleSlideView->selectedObjects().front();
    KelmoObjectBase* object = frame ? frame->GetDorvelObjectBase() : nullptr;
    KelmoObjectGroup* objects = slide->GetObjects();
    // A group's member (the slide's frames are its groups' leaves) is
    // bound by its place in its groups.
    int64_t index = -1;
    std::vector<int64_t> members;
    if (!object || !objects || !PanelHost::AddressOf(*objects, *object, index, members))
        index = -1;
    PresentationDocument* deck = presentationDocument();
    if (!deck || index < 0)
        return false;
    PresentationViewController* self = this;
    auto host = std::make_unique<PanelHost>(
        *deck, [self]() { return self->editableSlide(nullptr); }, !canEditSlides());
    if (!host->bindObject(index, members))
        return false;
    RefPtr<DorvelStylePanelBase> panel;
    if (DynamicCast<KelmoChartBase>(object))
        panel = DorvelChartStyleViewController::initWithDorvelChartFrameView(*frame);
    else if (DynamicCast<KelmoImage>(object))
        panel = DorvelImageStyleViewController::initWithDorvelImageFrame(*frame);
    else if (auto* shape = DynamicCast<ShapeFrameView>(frame.get()))
        // A shape that cannot hold text (a line) gets no Text page; the
        // page edits the shape's text on the slide itself.
        panel = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(
            *shape, shape->SupportsEmbeddedText() && shape->GetShapeTextView());
    if (!panel)
        return false;
    Ref<FormatTarget> target = adoptRef(new FormatTarget(*this));
    panel->setViewDelegate(target.get());
    m_formatTarget = target;
    m_formatHost = std::move(host);
    m_formatHost->refused = [self](const std::string& message) {
        const std::string ok = Bundle::LocalizedString(u"OK", u"Quv_Localizable")->UTF8();
        self->presentAlert(*UIAlertView::alertWithTitle(message, std::string(), nullptr, &ok, {}));
    };
    m_formatPanel = panel;
    m_formatBefore = writtenDeck();
    if (isPad()) {
        dismissExistingPopovers();
        Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(*panel);
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*wrapper);
        popover->setPopoverContentSize(panel->preferredContentSize);
        setPopover(popover, 0, -1);
        if (_infoButtonItem)
            popover->presentPopoverFromBarButtonItem(*_infoButtonItem, kUIPopoverArrowDirectionUp, true);
    } else {
        popSemiModalViewController();
        pushSemiModalViewController(*panel, !isLandscape());
    }
    return true;
}

void PresentationViewController::closeFormatPanel()
{
    if (!m_formatPanel)
        return;
    m_formatPanel->setViewDelegate(nullptr);
    if (auto* target = static_cast<FormatTarget*>(m_formatTarget.get()))
        target->forget();
    if (isPad())
        dismissExistingPopovers();
    else
        popSemiModalViewController();
    m_formatPanel = nullptr;
    m_formatTarget = nullptr;
    m_formatHost.reset();
    m_formatBefore = nullptr;
}

void PresentationViewController::formatPanelChanged(uint32_t mask)
{
    int64_t slideIndex = -1;
    if (!m_formatHost || !m_formatPanel || !m_formatPanel->frameStillShown() || !editableSlide(&slideIndex))
        return;
    // The panel changed the object in place; the host makes that a change
    // of the deck, or takes it back when refused.
    const bool done = mask == StyleChooserView::kStyleMask ? m_formatHost->commitObjectStyle()
        : mask == DorvelStylePanelBase::kFillMask          ? m_formatHost->commitObjectFill()
                                                           : m_formatHost->commitObjectLook();
    if (_singleSlideView) {
        _singleSlideView->redrawObjects();
        contentChangedInSingleSlideView(*_singleSlideView);
    }
    if (!done)
        return;
    recordDeckStep(m_formatBefore, slideIndex);
    notifyDocumentChanged(0);
}

} // namespace kelmo
