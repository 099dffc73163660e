#pragma once

// The arrowhead at one end of a line: a style (0 none, 1 arrow, 2 stealth,
// 3 diamond, 4 oval, 5 written as none, 6 triangle), a side length and a
// width (0.25 small, 0.5 medium, 0.75 large). Its parent is the shape that
// owns it (a back reference, not owned).

#include "Platform/Foundation/Object.h"

namespace kelmo {

class KelmoObjectBase;

class DorvelArrowhead : public Object {
public:
    // Style 0, side length 0.2, width 0.2.
    static Ref<DorvelArrowhead> Create(KelmoObjectBase* parent, bool isLineStart)
    {
        return adoptRef(new DorvelArrowhead(parent, isLineStart));
    }

    KelmoObjectBase* GetParent() const { return m_pParent; }
    void SetParent_(KelmoObjectBase* parent) { m_pParent = parent; }
    bool GetIsLineStart() const { return m_bIsLineStart; }
    void SetIsLineStart_(bool value) { m_bIsLineStart = value; }

    int GetStyle() const { return m_iStyle; }
    double GetSideLength() const { return m_dSideLength; }
    double GetWidth() const { return m_dWidth; }

    // Tells the parent's protocol object (start or end arrow by the flag)
    // and marks the parent dirty, then sets the style.
    void SetStyle(int style);
    // Tell the protocol object, then set.
    void SetSideLength(double value);
    void SetWidth(double value);
    void SetStyle_(int style) { m_iStyle = style; }
    void SetSideLength_(double value) { m_dSideLength = value; }
    void SetWidth_(double value) { m_dWidth = value; }

private:
    DorvelArrowhead(KelmoObjectBase* parent, bool isLineStart) : m_pParent(parent), m_bIsLineStart(isLineStart) { }

    KelmoObjectBase* m_pParent;
    bool m_bIsLineStart;
    int m_iStyle = 0;
    double m_dSideLength = 0.2;
    double m_dWidth = 0.2;
};

} // namespace kelmo
