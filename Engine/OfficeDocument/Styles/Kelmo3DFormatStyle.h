#pragma once

// The 3-D format of a drawing object: lighting rig and surface material
// (numbers from their names), surface angle in degrees, extrusion depth and
// contour size in points with their colours, and a top and a bottom bevel,
// each a kind (0 none) with a width and height in points. Setters change
// the model only; like the other effects it has no binary form.

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Kelmo3DFormatStyle : public KelmoShapeComponent {
public:
    static Ref<Kelmo3DFormatStyle> Create(Object* parent) { return adoptRef(new Kelmo3DFormatStyle(parent)); }

    int GetSurfaceLighting() const { return m_eLighting; }
    void SetSurfaceLighting_(int value)
    {
        m_eLighting = value;
        m_bLightingSet = true;
    }
    // Whether a lighting rig was given (the default rig is 0 as well).
    bool HasSurfaceLighting() const { return m_bLightingSet; }
    int GetSurfaceMaterial() const { return m_eMaterial; }
    void SetSurfaceMaterial_(int value) { m_eMaterial = value; }
    double GetAngleSurface() const { return m_angleSurface; }
    void SetAngleSurface_(double value) { m_angleSurface = value; }
    double GetDepth() const { return m_depth; }
    void SetDepth_(double value) { m_depth = value; }
    // The contour size.
    double GetSize() const { return m_size; }
    void SetSize_(double value) { m_size = value; }

    int32_t GetBevelTopStyle() const { return m_eBevelTop; }
    void SetBevelTopStyle_(int32_t value) { m_eBevelTop = value; }
    double GetBevelTopWidth() const { return m_bevelTopWidth; }
    void SetBevelTopWidth_(double value) { m_bevelTopWidth = value; }
    double GetBevelTopHeight() const { return m_bevelTopHeight; }
    void SetBevelTopHeight_(double value) { m_bevelTopHeight = value; }
    int32_t GetBevelBottomStyle() const { return m_eBevelBottom; }
    void SetBevelBottomStyle_(int32_t value) { m_eBevelBottom = value; }
    double GetBevelBottomWidth() const { return m_bevelBottomWidth; }
    void SetBevelBottomWidth_(double value) { m_bevelBottomWidth = value; }
    double GetBevelBottomHeight() const { return m_bevelBottomHeight; }
    void SetBevelBottomHeight_(double value) { m_bevelBottomHeight = value; }

    // Borrowed, or null when none is held.
    KelmoColor* GetDepthColor() const { return m_pDepthColor.get(); }
    KelmoColor* GetContourColor() const { return m_pContourColor.get(); }
    // Share the colour, replacing the previous one (null clears it).
    void SetDepthColor_(KelmoColor* color) { m_pDepthColor = color; }
    void SetContourColor_(KelmoColor* color) { m_pContourColor = color; }

    // The top (top set) or bottom bevel kind from its name, without case:
    // "circle" 1 ... "artDeco" 12; any other name or null gives 0.
    void SetBevelStyleFromString_(const String* name, bool top);
    // "threePt" 0 ... "brightRoom" 14; any other name or null gives 0.
    void SetSurfaceLightingFromString_(const String* name);
    // "matte" 0 ... "clear" 10 (7 is unused); any other name or null gives 1.
    void SetSurfaceMaterialFromString_(const String* name);

    // Every value, then clones of the colours.
    void Copy(KelmoShapeComponent& target) const override;
    RefPtr<KelmoShapeComponent> Clone() const override;

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit Kelmo3DFormatStyle(Object* parent) : KelmoShapeComponent(parent) { }

    int m_eLighting = 0;
    bool m_bLightingSet = false;
    int m_eMaterial = 1;
    double m_angleSurface = 0;
    double m_depth = 0;
    double m_size = 0;
    int32_t m_eBevelTop = 0;
    double m_bevelTopWidth = 0;
    double m_bevelTopHeight = 0;
    int32_t m_eBevelBottom = 0;
    double m_bevelBottomWidth = 0;
    double m_bevelBottomHeight = 0;
    RefPtr<KelmoColor> m_pDepthColor;
    RefPtr<KelmoColor> m_pContourColor;
};

} // namespace kelmo
