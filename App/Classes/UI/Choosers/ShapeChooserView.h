#pragma once

// The shape chooser: 48 ready-made drawing objects on four pages of 3 x 4,
// each a real engine object with no parent shown by a preview frame, so a
// thumbnail is drawn by the code that draws shapes in documents. A tap on
// a preview hands its object to the delegate; the chooser keeps no
// selection and never changes its examples. The object handed over is the
// chooser's own: a receiver inserts a copy of it (newCloneInternal), never
// the object itself.
//
// Every preview clips its drawing to its cell, so the phone's scaled end
// point never draws over a neighbour on a narrow pane.

#include "App/Classes/UI/Choosers/AbstractPageableChooserView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"

#include <vector>

namespace kelmo {

class KelmoFillStyle;
class KelmoLineStyle;
class KelmoObjectBase;
class PageableShapeChooserView;
class ShapeChooserView;

class ShapeChooserViewDelegate {
public:
    virtual ~ShapeChooserViewDelegate() = default;
    virtual void shapeChooserViewContentSizeDidChange(GraphicsSize size) = 0;
    virtual void exampleShapeWasSelected(KelmoObjectBase& object) = 0;
};

class ShapeChooserView final : public ExampleGridChooserView, public BaseOfficeDocumentFrameViewDelegate {
public:
    static constexpr double kShapeEnd = 78;
    static constexpr double kShapeStart = 10;
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr int kExampleCount = 48;
    static constexpr uint32_t kDefaultLineColor = 0x000000FF;
    static constexpr uint32_t kDefaultFillColor = 0xFF8000FF;
    static constexpr uint32_t kPage2FillColor = 0x7896FFFF;
    static constexpr uint32_t kSeeThroughColor = 0xFFFFFF00;
    static constexpr int kNoArrowhead = 0;
    static constexpr int kTriangleArrowhead = 6;
    static constexpr double kArrowheadSize = 0.4;
    // The twelve preset names of page 4, in order.
    static const char16_t* const kPresetNames[12];

    static Ref<ShapeChooserView> initWithFrame(GraphicsRect frame);
    ~ShapeChooserView() override;

    double shapeEndX() const { return m_shapeEndX; }
    double shapeEndY() const { return m_shapeEndY; }
    // The examples' frames in display order, borrowed.
    std::vector<BaseOfficeDocumentFrameView*> examples() const;
    KelmoLineStyle& defaultLineStyle() const { return *m_defaultLineStyle; }
    KelmoFillStyle& defaultFillStyle() const { return *m_defaultFillStyle; }

    // Builds the 48 examples, adding each as a subview; the colour changes
    // between pages go into fillStyle.
    void createShapePageWithLineStyle(KelmoLineStyle* lineStyle, KelmoFillStyle* fillStyle);
    Ref<BaseOfficeDocumentFrameView> createRectangle(
        bool rounded, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle);
    Ref<BaseOfficeDocumentFrameView> createTriangleWithName(
        const char16_t* name, KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle, float apexRatio);
    Ref<BaseOfficeDocumentFrameView> createLineWithConnectorType(
        int connectorType, int startStyle, int endStyle, KelmoLineStyle* lineStyle);
    Ref<BaseOfficeDocumentFrameView> complexShapeWithStyle(
        KelmoLineStyle* lineStyle, KelmoFillStyle* fillStyle, const char16_t* presetName);
    void SetupDefaultStyleForShape(BaseOfficeDocumentFrameView& example);

    // ---- The frames' delegate: never selected, moved, resized, turned
    // or edited ----
    bool answersFrameMessage(FrameDelegateMessage message) const override;
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    void frameViewWasSelected(BaseOfficeDocumentFrameView* frame) override;
    bool isSelectedFrame(const BaseOfficeDocumentFrameView*) const { return false; }
    bool frameCanBecomeFirstResponder(const BaseOfficeDocumentFrameView*) const { return false; }
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return false; }
    bool frameMayBeResized(BaseOfficeDocumentFrameView*) override { return false; }
    bool frameMayBeRotated(BaseOfficeDocumentFrameView*) override { return false; }
    void framePositionModified(BaseOfficeDocumentFrameView*) override { }
    void SetupInitialFrames() override { }
    bool GetMultipleFramesSelected() override { return false; }
    void touchesEndedOnSubObject() override { }

    ShapeChooserViewDelegate* viewDelegate() const { return m_shapeViewDelegate; }
    void setViewDelegate(ShapeChooserViewDelegate* delegate) { m_shapeViewDelegate = delegate; }

protected:
    void reportContentSize(GraphicsSize size) override;

private:
    explicit ShapeChooserView(GraphicsRect frame);
    // Steps 1 to 3 of every builder: the preview made, the object placed
    // from the start to the end point, the preview bound to it.
    void bindExample(BaseOfficeDocumentFrameView& example, KelmoObjectBase& object);
    void addExample(Ref<BaseOfficeDocumentFrameView> example);
    Ref<BaseOfficeDocumentFrameView> createShape(Ref<BaseOfficeDocumentFrameView> example, KelmoObjectBase& object,
        KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle);
    void createNineShapes(KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle);

    ShapeChooserViewDelegate* m_shapeViewDelegate = nullptr;
    double m_shapeEndX = kShapeEnd;
    double m_shapeEndY = kShapeEnd;
    // Held here as well as in the view tree: the tree lets go of its
    // subviews before this chooser's destructor runs, and each preview's
    // delegate must be cleared there.
    std::vector<Ref<BaseOfficeDocumentFrameView>> m_examples;
    RefPtr<KelmoLineStyle> m_defaultLineStyle;
    RefPtr<KelmoFillStyle> m_defaultFillStyle;
};

class PageableShapeChooserViewDelegate {
public:
    virtual ~PageableShapeChooserViewDelegate() = default;
    // The picked example's own object: copy it before inserting it.
    virtual void shapeWasSelected(KelmoObjectBase& object) = 0;
};

class PageableShapeChooserView final : public PageableExampleGridView, public ShapeChooserViewDelegate {
public:
    static Ref<PageableShapeChooserView> init(GraphicsRect frame = {});
    ~PageableShapeChooserView() override;

    ShapeChooserView& shapeChooser() { return m_shapeChooser; }
    void shapeChooserViewContentSizeDidChange(GraphicsSize size) override;
    void exampleShapeWasSelected(KelmoObjectBase& object) override;

    PageableShapeChooserViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageableShapeChooserViewDelegate* delegate) { m_delegate = delegate; }

private:
    explicit PageableShapeChooserView(Ref<ShapeChooserView> chooser);
    ShapeChooserView& m_shapeChooser;
    PageableShapeChooserViewDelegate* m_delegate = nullptr;
};

} // namespace kelmo
