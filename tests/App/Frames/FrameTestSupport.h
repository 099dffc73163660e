#pragma once

// A top-level container of frames as the page, slide and grid views are
// one: it converts logical units at its scale, clears the selection when a
// finger lands on a frame that is not selected, answers the container-only
// messages and counts them; and a frame kind that takes first responder.
// On a page it places floating items' graphics as the page view does: the
// item's position is added to the graphic's own rectangle, and touches on
// a frame are measured from the object's corner.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

#include <map>

namespace kelmo::frametest {

class TestFrame final : public BaseOfficeDocumentFrameView {
public:
    static RefPtr<TestFrame> make(GraphicsRect frame, bool firstResponder = true)
    {
        if (!IsAcceptableRect(frame))
            return nullptr;
        RefPtr<TestFrame> f = adoptRef(new TestFrame(frame));
        f->m_firstResponder = firstResponder;
        return f;
    }
    bool canBecomeFirstResponder() override { return m_firstResponder; }
    bool shouldDrawHandles() const override { return m_drawHandles; }
    void setDrawsHandles(bool on) { m_drawHandles = on; }

private:
    explicit TestFrame(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }
    bool m_firstResponder = true;
    bool m_drawHandles = false;
};

class TestContainer final : public BaseOfficeDocumentFrameView {
public:
    static Ref<TestContainer> make(GraphicsRect frame, double scale)
    {
        Ref<TestContainer> c = adoptRef(new TestContainer(frame));
        c->setTopLevelView(true);
        c->setScaleFactor(scale);
        return c;
    }

    // One frame for the object, made, added and bound as a container makes
    // its frames; none for an object whose rectangle makes no frame.
    RefPtr<TestFrame> frameForObject(KelmoObjectBase* object, bool firstResponder = true)
    {
        const GraphicsRect r = GetObjectBaseRect(object);
        const double m = kFrameMargin;
        RefPtr<TestFrame> frame
            = TestFrame::make({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m }, firstResponder);
        if (!frame)
            return nullptr;
        frame->setFrameType(2);
        addFrame(*frame);
        frame->SetDorvelObjectBase(object);
        frame->setScaleFactor(getScaleFactor());
        frame->setDelegate(this);
        frame->applyTransformations();
        return frame;
    }

    bool answersFrameMessage(FrameDelegateMessage message) const override
    {
        return m_answersAll || BaseOfficeDocumentFrameView::answersFrameMessage(message);
    }
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return !readOnly; }
    bool frameMayBeResized(BaseOfficeDocumentFrameView*) override { return !readOnly; }
    void downOnDraggable(BaseOfficeDocumentFrameView*) override { ++counts["downOnDraggable"]; }
    void upOnDraggable(BaseOfficeDocumentFrameView*) override { ++counts["upOnDraggable"]; }
    void frameExtentModified(BaseOfficeDocumentFrameView*) override { ++counts["frameExtentModified"]; }
    void contentVisuallyChanged(BaseOfficeDocumentFrameView*) override { ++counts["contentVisuallyChanged"]; }
    void BaseOfficeDocumentFrameViewDidBeginRotating(BaseOfficeDocumentFrameView*) override { ++counts["begin"]; }
    void BaseOfficeDocumentFrameViewDidFinishRotating(BaseOfficeDocumentFrameView*) override { ++counts["finish"]; }

    // A finger on a frame that is not selected starts a new selection.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override
    {
        for (const UITouch* touch : touches) {
            auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(touch->view());
            if (frame && frame != this && !isSelectedFrame(frame) && !AnySubObjectsDownOnSelectable())
                deselectAllOtherFrames(nullptr);
        }
        BaseOfficeDocumentFrameView::touchesBegan(touches, event);
    }

    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override
    {
        GraphicsRect r = BaseOfficeDocumentFrameView::GetObjectBaseRect(object);
        if (auto* item = DynamicCast<FloatingItem>(object ? object->GetParent() : nullptr)) {
            r.x += UnitFromLogicalUnit(item->GetLeft());
            r.y += UnitFromLogicalUnit(item->GetTop());
        }
        return r;
    }
    GraphicsPoint GetFrameOffsetRelativeToBoundingBox(const BaseOfficeDocumentFrameView& frame) const override
    {
        if (onPage)
            return {};
        return BaseOfficeDocumentFrameView::GetFrameOffsetRelativeToBoundingBox(frame);
    }

    void setAnswersAll(bool on) { m_answersAll = on; }
    bool onPage = false;
    bool readOnly = false;
    std::map<std::string, int> counts;

private:
    explicit TestContainer(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }
    bool m_answersAll = true;
};

inline GraphicsRect DisplayExtent(KelmoObjectBase& object)
{
    double l = 0, t = 0, r = 0, b = 0;
    object.GetDisplayExtent(&l, &t, &r, &b);
    return { l, t, r - l, b - t };
}

} // namespace kelmo::frametest
