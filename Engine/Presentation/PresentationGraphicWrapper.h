#pragma once

// An entry of a page's resolved graphics: one drawing object with whether
// the page shows it and lets it be edited, whether it is a placeholder,
// which kind of page holds it, and the prompt text of an empty placeholder.
// The wrapper keeps its own reference to the object; its parent is the
// object's parent (borrowed).

#include "Engine/OfficeDocument/Drawing/GraphicWrapper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"

namespace kelmo {

class PresentationGraphicWrapper : public GraphicWrapper {
public:
    static Ref<PresentationGraphicWrapper> Create(KelmoObjectBase* graphic, bool editable, bool visible)
    {
        return adoptRef(new PresentationGraphicWrapper(graphic, editable, visible));
    }

    bool IsEditable() const { return m_bEditable; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // A shape type other than 0, or a PPT placeholder record on a master or
    // layout object.
    bool IsPlaceholder() const;
    static bool IsPlaceholderObject(const KelmoObjectBase* object);
    // The customised flag of the placeholder this one inherits from; false
    // without one.
    bool IsPlaceholderCustomised() const;
    // The prompt text of an empty placeholder, owned by the caller: the
    // inherited custom prompt as it is, else the placeholder's text emptied
    // with a grey first run. None without a graphic.
    RefPtr<KelmoDocumentObject> GetPlaceholderDocument() const;

    // Which kind of page holds the object, walking up its groups.
    bool IsFromMaster() const;
    bool IsFromLayout() const;
    bool IsFromSlide() const;

    static constexpr uint32_t kPromptColor = 0x898989FF;

private:
    PresentationGraphicWrapper(KelmoObjectBase* graphic, bool editable, bool visible);

    bool m_bEditable;
    bool m_bVisible;
};

} // namespace kelmo
