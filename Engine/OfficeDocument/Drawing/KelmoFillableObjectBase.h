#pragma once

// A drawing object with a fill style, made on first use with the object as
// parent.

#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

namespace kelmo {

class KelmoFillableObjectBase : public KelmoObjectBase {
public:
    ~KelmoFillableObjectBase() override;

    // Borrowed; made on first use.
    KelmoFillStyle* GetOrCreateFillStyle();
    // Borrowed; none until made.
    KelmoFillStyle* GetFillStyle() const { return m_pFillStyle.get(); }
    // The fill the object is drawn with: its own, else the nearest parent's
    // that has one (at most kMaxFillParents up), else none. Borrowed.
    static constexpr int kMaxFillParents = 64;
    KelmoFillStyle* GetDisplayFillStyle() const;
    // Shares the fill; its parent becomes this object. Null removes it.
    void SetFillStyle_(KelmoFillStyle* fill);

    // The base copy, then the fill: dst's fill takes this one's through its
    // public setters (Copy) or model-only ones (Copy_).
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

protected:
    using KelmoObjectBase::KelmoObjectBase;

private:
    RefPtr<KelmoFillStyle> m_pFillStyle;
};

} // namespace kelmo
