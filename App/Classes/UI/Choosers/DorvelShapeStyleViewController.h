#pragma once

// The style panels of a selected shape, picture or chart: tabbed panels
// whose pages (the style chooser, the shape's text, the arrange chooser)
// report to the panel, which hands every report on to its delegate, the
// editor, naming the selected frame. The panels hold no state of the
// object. Once the frame has left its container (its object deleted, an
// insertion undone) or was unbound, the panel goes inert: nothing more is
// sent to the delegate, and the editor closes it.

#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/EffectsChooserView.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"

#include <cstdint>

namespace kelmo {

class ParagraphStyleView;
class ShapeFrameView;
class StyleChooserView;

// What the editors implement for every style panel (the shape, picture and
// chart panels share it).
class DorvelImageStyleViewControllerDelegate {
public:
    virtual ~DorvelImageStyleViewControllerDelegate() = default;
    // mask: the SetupFromShape bits of what changed on the frame's object.
    virtual void propertiesChangedInDorvelShapeStyleViewController(SwitchableViewController& panel, uint32_t mask) = 0;
    virtual void SetZOrder(uint32_t position, BaseOfficeDocumentFrameView& frame) = 0;
    virtual void TransparencyChanged(double value, BaseOfficeDocumentFrameView& frame) = 0;
    virtual bool IsFloating(BaseOfficeDocumentFrameView& frame) = 0;
    virtual void SetIsFloating(bool floating, BaseOfficeDocumentFrameView& frame, int32_t wrapType) = 0;
    virtual int32_t GetWrapType(BaseOfficeDocumentFrameView& frame) = 0;
    virtual void SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView& frame) = 0;
};
using DorvelShapeStyleViewControllerDelegate = DorvelImageStyleViewControllerDelegate;

// The forwarding the three panels share.
class DorvelStylePanelBase : public SwitchableViewController,
                             public ArrangeObjectViewDelegate,
                             public BorderChooserViewDelegate,
                             public PageableFillChooserViewDelegate,
                             public EffectsViewDelegate {
public:
    // Fill colour and fill opacity.
    static constexpr uint32_t kFillMask = 384;

    DorvelImageStyleViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    // The arrange page's rows read the delegate again (its wrap row's
    // detail was made without it).
    void setViewDelegate(DorvelImageStyleViewControllerDelegate* delegate);
    BaseOfficeDocumentFrameView* frameView() const { return m_pFrameView.get(); }
    // Whether the frame still shows an object in its container.
    bool frameStillShown() const;
    // The arrange page (the last page; the chart panel's only one).
    ArrangeObjectChooserView* arrangePage() const { return m_arrange.get(); }

    void SetZOrder(uint32_t position) override;
    bool IsFloating() override;
    void SetIsFloating(bool floating, int32_t wrapType) override;
    int32_t GetWrapType() override;
    void SetWrapType(int32_t wrapType) override;
    void propertiesChangedInBorderChooserView(UITableView& chooser, uint32_t mask) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override;
    void TransparencyChanged(double value, EffectsChooserView& chooser) override;

protected:
    // Out of line: its members hold pages only declared here.
    DorvelStylePanelBase();
    ~DorvelStylePanelBase() override;
    // The arrange page over the frame's stacking place.
    void makeArrangePage(BaseOfficeDocumentFrameView& frame);
    Ref<StyleChooserView> makeStylePage(BaseOfficeDocumentFrameView& frame);
    // Inserts the titles (keys of the localisation table) from index, then
    // shows page 0.
    void insertSegments(std::initializer_list<const char16_t*> titles, long from = 0);

    DorvelImageStyleViewControllerDelegate* m_viewDelegate = nullptr;
    RefPtr<BaseOfficeDocumentFrameView> m_pFrameView;
    RefPtr<ArrangeObjectChooserView> m_arrange;
    RefPtr<StyleChooserView> m_style;
};

class DorvelShapeStyleViewController final : public DorvelStylePanelBase {
public:
    static Ref<DorvelShapeStyleViewController> initWithDorvelShapeFrameView(ShapeFrameView& frame, bool showText);
    void loadView() override;
    void SetShowWrapOption(bool show);
    bool showTextTab() const { return m_showTextTab; }
    void setShowTextTab(bool on) { m_showTextTab = on; }
    StyleChooserView* stylePage() const { return m_style.get(); }
    ParagraphStyleView* textPage() const { return m_text.get(); }

private:
    DorvelShapeStyleViewController() = default;
    bool m_showTextTab = false;
    RefPtr<ParagraphStyleView> m_text;
};

} // namespace kelmo
