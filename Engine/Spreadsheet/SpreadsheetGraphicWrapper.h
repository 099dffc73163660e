#pragma once

// The graphic wrapper of a drawing object placed on a sheet: the parent of
// the object, holding it at an anchor box in the sheet's coordinates.

#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

class SpreadsheetGraphicWrapper : public Object {
public:
    static Ref<SpreadsheetGraphicWrapper> Create() { return adoptRef(new SpreadsheetGraphicWrapper()); }
    ~SpreadsheetGraphicWrapper() override
    {
        if (m_pGraphic)
            m_pGraphic->ReleaseFromParent(this);
    }

    KelmoObjectBase* GetGraphic() const { return m_pGraphic.get(); }
    void SetGraphic_(KelmoObjectBase* object)
    {
        if (m_pGraphic && m_pGraphic != object)
            m_pGraphic->ReleaseFromParent(this);
        if (object)
            object->SetParent_(this);
        m_pGraphic = object;
    }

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

private:
    SpreadsheetGraphicWrapper() = default;

    RefPtr<KelmoObjectBase> m_pGraphic;
    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;
    bool m_bDirty = false;
};

} // namespace kelmo
