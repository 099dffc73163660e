#pragma once

// An ordinary slide of the show: the hidden flag, the transition into it
// and its GUID (what slide hyperlinks name). It mirrors every shape edit
// into its backing and moves its objects in z-order through the backing.

#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

class EmbeddedDocument;
class KelmoGraphicObjectBase;
class ListLevelGroupBase;

class Slide : public SlideBase {
public:
    static Ref<Slide> Create(PresentationDocument* document) { return adoptRef(new Slide(document)); }

    MirrorKind GetMirrorKind() const override { return MirrorKind::Slide; }

    const UID_CLASS& GetGUID() const { return m_guid; }

    bool GetHidden() const { return m_bHidden; }
    void SetHidden_(bool hidden) { m_bHidden = hidden; }
    // Mirrored.
    void SetHidden(bool hidden);

    // The list-level group (paragraph formats of the outline levels) new
    // text in one of the slide's shapes starts from: the PPT defaults on a
    // PPT slide, the part's inherited list styles on a PPTX slide, none on
    // a slide with neither. Owned by the caller.
    RefPtr<ListLevelGroupBase> CreateListGroup(KelmoGraphicObjectBase* shape, EmbeddedDocument* text);

    // The transition into the slide (read, never written here), or none.
    Object* GetTransition() const { return m_pTransition.get(); }
    void SetTransition_(Object* transition)
    {
        if (transition != m_pTransition.get())
            m_pTransition = transition;
    }

    // ---- Z-order moves asked by an object the slide holds ----
    void MoveObjectForward(KelmoObjectBase* object) override;
    void MoveObjectBackward(KelmoObjectBase* object) override;
    void MoveObjectToFront(KelmoObjectBase* object) override;
    void MoveObjectToBack(KelmoObjectBase* object) override;

    uint32_t Copy(SlideBase& target) override;

protected:
    explicit Slide(PresentationDocument* document);

private:
    bool m_bHidden = false;
    RefPtr<Object> m_pTransition;
    UID_CLASS m_guid;
};

} // namespace kelmo
