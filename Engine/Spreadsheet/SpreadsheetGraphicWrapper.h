#pragma once

// The graphic wrapper of a drawing object placed on a sheet: the parent of
// the object, holding it at an anchor box in the sheet's coordinates. As the
// object's host it takes the object's display extent as its anchor box and
// centres the object's display box on it.

#include "Engine/OfficeDocument/GraphicWrapper.h"
#include "Engine/OfficeDocument/KelmoObjectHost.h"

namespace kelmo {

class SpreadsheetGraphicWrapper : public GraphicWrapper, public KelmoObjectHost {
public:
    // host is the sheet object that places the wrapper (borrowed, may be null).
    static Ref<SpreadsheetGraphicWrapper> Create(Object* host = nullptr)
    {
        return adoptRef(new SpreadsheetGraphicWrapper(host));
    }

    // Sets the object's parent to the wrapper and makes it the graphic.
    void SetGraphic_(KelmoObjectBase* object) { SetGraphicOwnedBy_(object, this); }

    void GetAnchorExtent(double* left, double* top, double* right, double* bottom) const
    {
        *left = m_dLeft, *top = m_dTop, *right = m_dRight, *bottom = m_dBottom;
    }
    void SetAnchorExtent(double left, double top, double right, double bottom)
    {
        m_dLeft = left, m_dTop = top, m_dRight = right, m_dBottom = bottom;
    }
    double GetWidth() const { return m_dRight - m_dLeft; }
    double GetHeight() const { return m_dBottom - m_dTop; }

    bool GetDirty() const { return m_bDirty; }
    void SetDirty() { m_bDirty = true; }

    // ---- As the host of its graphic ----
    // No document reaches the sheet's objects yet: no protocol object, and
    // internal calls are never allowed.
    Object* GetRootParent() const override { return const_cast<SpreadsheetGraphicWrapper*>(this); }
    OfficeProtocolInfo* GetProtocolInfo() const override { return nullptr; }
    void SetParentDirty() override { SetDirty(); }
    bool InternalCallsAllowed() const override { return false; }
    bool SetInternalCallsAllowed(bool) override { return false; }
    void GetCorrectionDisplayPosition(double width, double height, double* dx, double* dy) const override
    {
        *dx = -(width - GetWidth()) / 2;
        *dy = -(height - GetHeight()) / 2;
    }
    bool SetGraphicDisplayExtent(KelmoObjectBase*, double left, double top, double right, double bottom) override
    {
        SetAnchorExtent(left, top, right, bottom);
        SetDirty();
        return true;
    }

private:
    explicit SpreadsheetGraphicWrapper(Object* host) : GraphicWrapper(host) { }

    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;
    bool m_bDirty = false;
};

} // namespace kelmo
