#pragma once

// How the text inside a shape sits in it: vertical anchoring (0 top, 1
// centre, 2 bottom), direction (0 horz, 1 vert270, 2 vert, 3 wordArtVert,
// 4 wordArtVertRtl, 5 eaVert, 6 mongolianVert), autofit (0 none, 1 shrink
// text, 2 grow shape), insets in inches and wrapping. No binary form.

#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class KelmoTextBoxInfo : public KelmoShapeComponent {
public:
    static Ref<KelmoTextBoxInfo> Create(Object* parent) { return adoptRef(new KelmoTextBoxInfo(parent)); }

    int GetVerticalAlignment() const { return m_eVerticalAlignment; }
    void SetVerticalAlignment_(int value) { m_eVerticalAlignment = value; }
    int GetDirection() const { return m_eDirection; }
    void SetDirection_(int value) { m_eDirection = value; }
    bool GetDoNotRotateText() const { return m_bDoNotRotateText; }
    void SetDoNotRotateText_(bool value) { m_bDoNotRotateText = value; }
    int GetAutofitText() const { return m_eAutofitText; }
    void SetAutofitText_(int value) { m_eAutofitText = value; }
    double GetInternalMarginLeft() const { return m_luInternalMarginLeft; }
    void SetInternalMarginLeft_(double value) { m_luInternalMarginLeft = value; }
    double GetInternalMarginRight() const { return m_luInternalMarginRight; }
    void SetInternalMarginRight_(double value) { m_luInternalMarginRight = value; }
    double GetInternalMarginTop() const { return m_luInternalMarginTop; }
    void SetInternalMarginTop_(double value) { m_luInternalMarginTop = value; }
    double GetInternalMarginBottom() const { return m_luInternalMarginBottom; }
    void SetInternalMarginBottom_(double value) { m_luInternalMarginBottom = value; }
    // The text body's own turn, radians, on top of the shape's.
    double GetTextRotation() const { return m_textRotation; }
    void SetTextRotation_(double radians) { m_textRotation = radians; }
    bool GetWrapTextInShape() const { return m_bWrapTextInShape; }
    void SetWrapTextInShape_(bool value) { m_bWrapTextInShape = value; }
    // The rectangle the text lies in, as fractions of the shape's box
    // (left, top, right, bottom); none until set: the whole box.
    bool HasTextRect() const { return m_bTextRect; }
    void GetTextRect(double* left, double* top, double* right, double* bottom) const
    {
        *left = m_textRect[0];
        *top = m_textRect[1];
        *right = m_textRect[2];
        *bottom = m_textRect[3];
    }
    void SetTextRect_(double left, double top, double right, double bottom)
    {
        m_textRect[0] = left;
        m_textRect[1] = top;
        m_textRect[2] = right;
        m_textRect[3] = bottom;
        m_bTextRect = true;
    }

    // "b", "ctr", "t" in any case; other text changes nothing.
    void SetVerticalAlignmentFromString_(const String* text);
    // A direction name in any case; other text changes nothing.
    void SetTextDirectionFromString_(const String* text);

    // Every value, the text rectangle too.
    void Copy(KelmoShapeComponent& target) const override;
    void Copy_(KelmoShapeComponent& target) const override { Copy(target); }
    RefPtr<KelmoShapeComponent> Clone() const override;

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoTextBoxInfo(Object* parent) : KelmoShapeComponent(parent) { }

    int m_eVerticalAlignment = 0;
    int m_eDirection = 0;
    bool m_bDoNotRotateText = false;
    int m_eAutofitText = 0;
    double m_luInternalMarginLeft = 0.1;
    double m_luInternalMarginRight = 0.1;
    double m_luInternalMarginTop = 0.05;
    double m_luInternalMarginBottom = 0.05;
    bool m_bWrapTextInShape = true;
    double m_textRotation = 0;
    bool m_bTextRect = false;
    double m_textRect[4] = { 0, 0, 1, 1 };
};

} // namespace kelmo
