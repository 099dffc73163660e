#pragma once

// The handles of a selected drawing object: frame handles on its corners
// and edges that move its sides, and adjust handles that change the adjust
// values of a preset shape. All work in the shape's own unrotated
// coordinates (inches, position to end). A handle does not own its shape:
// the shape owns its handle list.

#include "Engine/OfficeDocument/Drawing/DorvelPosition.h"
#include "Engine/OfficeDocument/Presets/KelmoAdjustmentHandler.h"

namespace kelmo {

class KelmoGraphicObjectBase;
class KelmoAdjustor;

class HandleBase : public Object {
public:
    // Where the app draws a frame handle: 1 top-left, 2 top, 3 top-right,
    // 4 left, 5 right, 6 bottom-left, 7 bottom, 8 bottom-right; 0 adjust.
    enum : int {
        kHandleAdjust = 0,
        kHandleTopLeft = 1,
        kHandleTop = 2,
        kHandleTopRight = 3,
        kHandleLeft = 4,
        kHandleRight = 5,
        kHandleBottomLeft = 6,
        kHandleBottom = 7,
        kHandleBottomRight = 8,
    };

    KelmoGraphicObjectBase* GetShape() const { return m_pShape; }
    // The shape drops its handles before it goes.
    void ReleaseShape_() { m_pShape = nullptr; }

    virtual bool IsFrameType() const { return true; }
    virtual int GetHandleType() const { return kHandleAdjust; }
    // Records the shape's box and flips (at the start of a touch).
    virtual void PositionSnapshot();
    void GetPosition(double* x, double* y) const;
    // A drag to (x, y): the handle's own move, then the shape rebuilds its
    // other handles and its paths.
    void SetPosition(double x, double y);

    const DorvelPosition& GetSnapshotStart() const { return *m_pSnapshotStart; }
    const DorvelPosition& GetSnapshotEnd() const { return *m_pSnapshotEnd; }

protected:
    explicit HandleBase(KelmoGraphicObjectBase* shape);
    virtual void DoGetPosition(double*, double*) const { }
    virtual void DoSetPosition(double, double) { }
    // The shape's extent and flips now.
    struct Frame {
        double l = 0, t = 0, r = 0, b = 0;
        bool fx = false, fy = false;
    };
    Frame ReadFrame() const;

    KelmoGraphicObjectBase* m_pShape;
    Ref<DorvelPosition> m_pSnapshotStart = DorvelPosition::Create();
    Ref<DorvelPosition> m_pSnapshotEnd = DorvelPosition::Create();
    bool m_bSnapshotFlipX = false;
    bool m_bSnapshotFlipY = false;
};

class CornerHandle final : public HandleBase {
public:
    static Ref<CornerHandle> Create(KelmoGraphicObjectBase* shape, bool top, bool left, bool maintainAspectRatio)
    {
        return adoptRef(new CornerHandle(shape, top, left, maintainAspectRatio));
    }

    bool IsTop() const { return m_bTop; }
    bool IsLeft() const { return m_bLeft; }
    int GetHandleType() const override;
    // The corner with both flags different, or none.
    CornerHandle* FindOppositeHandle() const;
    // horizontal: the same top flag and the other left flag; else the other
    // top flag and the same left flag. None when there is no such corner.
    CornerHandle* FindAdjacentHandle(bool horizontal) const;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;

private:
    CornerHandle(KelmoGraphicObjectBase* shape, bool top, bool left, bool maintainAspectRatio)
        : HandleBase(shape),
          m_bTop(top),
          m_bLeft(left),
          m_bMaintainAspectRatio(maintainAspectRatio)
    {
    }

    bool m_bTop;
    bool m_bLeft;
    bool m_bMaintainAspectRatio;
};

class EdgeHandle final : public HandleBase {
public:
    // vertical: the handle moves the top (first) or bottom side; else the
    // left (first) or right side.
    static Ref<EdgeHandle> Create(KelmoGraphicObjectBase* shape, bool vertical, bool first)
    {
        return adoptRef(new EdgeHandle(shape, vertical, first));
    }

    bool IsVertical() const { return m_bVertical; }
    bool IsFirst() const { return m_bFirst; }
    int GetHandleType() const override;
    EdgeHandle* FindOppositeHandle() const;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;

private:
    EdgeHandle(KelmoGraphicObjectBase* shape, bool vertical, bool first)
        : HandleBase(shape),
          m_bVertical(vertical),
          m_bFirst(first)
    {
    }

    bool m_bVertical;
    bool m_bFirst;
};

class ComplexShapeHandle final : public HandleBase {
public:
    static Ref<ComplexShapeHandle> Create(KelmoGraphicObjectBase* shape, Ref<KelmoAdjustmentHandler> handler)
    {
        return adoptRef(new ComplexShapeHandle(shape, std::move(handler)));
    }

    bool IsFrameType() const override { return false; }
    KelmoAdjustmentHandler* GetHandle() const { return m_pHandle.get(); }
    uint32_t CountAdjustors() const;
    MutableArray* GetAllAdjustors() const { return m_pHandle->GetAdjustors(); }
    // The last of the handler's adjust values with that number, or none.
    KelmoAdjustor* GetAdjustor(uint32_t adjustId) const;
    void SetAdjustor(KelmoAdjustor* adjustor);
    void SetAllAdjustors(RefPtr<MutableArray> adjustors) { m_pHandle->SetAdjustors(std::move(adjustors)); }

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;

private:
    ComplexShapeHandle(KelmoGraphicObjectBase* shape, Ref<KelmoAdjustmentHandler> handler)
        : HandleBase(shape),
          m_pHandle(std::move(handler))
    {
    }

    Ref<KelmoAdjustmentHandler> m_pHandle;
};

} // namespace kelmo
