#pragma once

// The style panel of a selected picture: "Style" (the style chooser, whose
// tabs have no fill page) and "Arrange".

#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"

namespace kelmo {

class DorvelImageStyleViewController final : public DorvelStylePanelBase {
public:
    static Ref<DorvelImageStyleViewController> initWithDorvelImageFrame(BaseOfficeDocumentFrameView& frame);
    void loadView() override;
    // Wrap options on the Arrange page; its inline option is left as it is.
    void SetShowWrapOption(bool show);
    StyleChooserView* stylePage() const { return m_style.get(); }

private:
    DorvelImageStyleViewController() = default;
};

} // namespace kelmo
