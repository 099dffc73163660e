#pragma once

// A diagram shown as one frame that is selected, moved, turned and deleted
// as a whole. It holds one ordinary frame per shape of the diagram's
// drawing, made by the container's factory and reporting to the view that
// holds the diagram; each is turned by its shape's own rotation inside the
// turned diagram, and none takes touches.

#include "App/Classes/UI/Frames/FloatingItemContainerView.h"

namespace kelmo {

class DiagramFrameView final : public DiagramContainerView {
public:
    static RefPtr<DiagramFrameView> initWithFrame(GraphicsRect frame);

    // Makes the shapes' frames (once per binding).
    void SetDorvelObjectBase(KelmoObjectBase* diagram) override;
    BaseOfficeDocumentFrameView* getTopLevelView() const override { return parentFrame(); }
    void updateSubViewFromObjectPosition(double scale, GraphicsRect rect) override;
    void AddTransforms() override;
    void setScaleFactor(double scale) override;

    bool shouldDrawFrame() const override;
    bool canBecomeFirstResponder() override { return true; }
    bool canPerformAction(const std::string& action, Object* sender) override;
    void deleteAction();

    static constexpr const char* kDeleteAction = "delete:";

private:
    using DiagramContainerView::DiagramContainerView;
};

} // namespace kelmo
