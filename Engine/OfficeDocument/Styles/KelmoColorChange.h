#pragma once

// Recolouring of a fill's picture: a from colour and a to colour (opaque
// black when made) and a use-alpha flag (true when made).

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

namespace kelmo {

class KelmoColorChange : public KelmoShapeComponent {
public:
    static Ref<KelmoColorChange> Create(Object* parent) { return adoptRef(new KelmoColorChange(parent)); }

    // Borrowed.
    KelmoColor* GetColorFrom() const { return m_pColorFrom.get(); }
    KelmoColor* GetColorTo() const { return m_pColorTo.get(); }
    // Engine order.
    void SetColorFrom_(uint32_t color) { m_pColorFrom->SetColor_(color); }
    void SetColorTo_(uint32_t color) { m_pColorTo->SetColor_(color); }
    bool GetUseAlpha() const { return m_bUseAlpha; }
    void SetUseAlpha_(bool value) { m_bUseAlpha = value; }

    // A new colour change with the same parent, colours and flag.
    RefPtr<KelmoShapeComponent> Clone() const override;
    Ref<KelmoColorChange> CloneColorChange() const;

private:
    explicit KelmoColorChange(Object* parent) : KelmoShapeComponent(parent) { }

    Ref<KelmoColor> m_pColorFrom = KelmoColor::Create();
    Ref<KelmoColor> m_pColorTo = KelmoColor::Create();
    bool m_bUseAlpha = true;
};

} // namespace kelmo
