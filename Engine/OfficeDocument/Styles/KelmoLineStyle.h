#pragma once

// The outline of a drawing object: whether it is drawn, its colour,
// thickness (points), dash style, compound type and opacity, and for
// gradient lines a fill of its own. The owner is a back reference that is
// not owned and may be null.
//
// Dash styles: 0 solid, 1 dot, 2 dash, 3 long dash, 4 round dot. Compound
// types: 0 single, 1 double, 2 thick-thin, 3 thin-thick, 4 triple.
// The colour keeps no transparency (alpha forced to 0xFF); opacity does.
//
// Binary form, 23 bytes: has-line (bool), colour (u32 as stored), thickness
// (double), dash style (i16), opacity (double). The compound type and the own
// fill are not part of it.

#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class KelmoObjectBase;

class KelmoLineStyle : public Object {
public:
    static constexpr uint32_t kLength = 23;

    // No line, opaque black, 0.75 pt, solid, single, opacity 1, no own fill.
    static Ref<KelmoLineStyle> Create(KelmoObjectBase* owner) { return adoptRef(new KelmoLineStyle(owner)); }
    ~KelmoLineStyle() override;

    bool GetHasLine() const { return m_bHasLine; }
    // Client order.
    uint32_t GetColor() const;
    // Engine order, alpha byte 0xFF.
    uint32_t GetColor_() const { return m_color | 0xFF; }
    double GetThickness() const { return m_dThickness_; }
    int GetStyle() const { return m_lineStyle; }
    double GetOpacity() const { return m_dOpacity; }
    int GetCompoundLineType() const { return m_compoundLineType; }
    // Borrowed; may be null.
    KelmoObjectBase* GetShape() const { return m_pShape; }
    // The owner lets go of the line style (null) or hands it to another.
    void SetShape_(KelmoObjectBase* owner) { m_pShape = owner; }
    KelmoFillStyle* GetFillStyle() const { return DoGetFillStyle(); }
    virtual KelmoFillStyle* DoGetFillStyle() const { return m_fillStyle.get(); }
    // Made with this line style as parent when missing.
    KelmoFillStyle* GetOrCreateFillStyle();

    // ---- Model only ----
    void SetHasLine_(bool value) { m_bHasLine = value; }
    void SetColor_(uint32_t color) { m_color = color | 0xFF; }
    void SetThickness_(double points) { m_dThickness_ = points; }
    void SetStyle_(int style) { m_lineStyle = style; }
    void SetOpacity_(double opacity) { m_dOpacity = opacity; }
    void SetCompoundLineType_(int type) { m_compoundLineType = type; }
    // Shares the new fill (its parent becomes this line style) and drops the
    // old; null clears it.
    void SetFillStyle_(KelmoFillStyle* fill);

    // ---- Public: tell the owner's protocol info, then the model ----
    void SetHasLine(bool value);
    // Client order; the host is told the colour in client order.
    void SetColor(uint32_t color);
    // Does not mark the owner's parent dirty: the caller does.
    void SetThickness(double points);
    void SetStyle(int style);
    void SetOpacity(double opacity);

    // Has-line, colour, thickness, dash style and opacity through the
    // target's setters, then a copy of the own fill (or none).
    void Copy(KelmoLineStyle& target) const;
    // A new line style with the same owner, owned by the caller.
    Ref<KelmoLineStyle> Clone() const;

    static uint32_t GetLength() { return kLength; }
    // The five fields, or false (nothing changed) when the form is cut short.
    bool Read(BaseBinaryInputStream* stream, Object* context);
    bool Write(BaseBinaryOutputStream* stream, Object* context) const;

private:
    explicit KelmoLineStyle(KelmoObjectBase* owner) : m_pShape(owner) { }

    KelmoObjectBase* m_pShape;
    bool m_bHasLine = false;
    uint32_t m_color = 0x000000FF;
    double m_dThickness_ = 0.75;
    int m_lineStyle = 0;
    int m_compoundLineType = 0;
    double m_dOpacity = 1.0;
    RefPtr<KelmoFillStyle> m_fillStyle;
};

} // namespace kelmo
