#pragma once

// The arrowhead at one end of a line: a style (0 none, 1 arrow, 2 stealth,
// 3 diamond, 4 oval, 5 written as none, 6 triangle), a side length and a
// width (0.25 small, 0.5 medium, 0.75 large). Its parent is the shape that
// owns it (a back reference, not owned).

#include "Platform/Foundation/Object.h"

namespace kelmo {

class KelmoObjectBase;
class KelmoPath;
class BaseBinaryInputStream;
class BaseBinaryOutputStream;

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

    // Its own form, 19 bytes: the line-start flag (1 byte), the style
    // (i16), the length and the width (doubles).
    static uint32_t GetLength() { return 19; }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    // The direction it points, in degrees clockwise from straight up (y
    // down), along the owner's line path scaled to the owner's box; 0
    // without an owner or a path of two points.
    double GetAngle() const;
    // The same along a path in box fractions, for a box of that size.
    static double AngleOnPath(const KelmoPath& path, bool atStart, double width, double height);

private:
    DorvelArrowhead(KelmoObjectBase* parent, bool isLineStart) : m_pParent(parent), m_bIsLineStart(isLineStart) { }

    KelmoObjectBase* m_pParent;
    bool m_bIsLineStart;
    int m_iStyle = 0;
    double m_dSideLength = 0.2;
    double m_dWidth = 0.2;
};

} // namespace kelmo
