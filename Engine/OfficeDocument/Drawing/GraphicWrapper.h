#pragma once

// Ties one drawing object (the graphic) to the host that places it in a
// document: a floating or inline item of a word-processing document, or a
// sheet anchor. One subclass per document kind. The wrapper owns the
// graphic (one counted reference); the host is a back reference.

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

namespace kelmo {

class GraphicWrapper : public Object {
public:
    // A wrapper for a host (borrowed, may be null), with no graphic.
    static Ref<GraphicWrapper> Create(Object* parent) { return adoptRef(new GraphicWrapper(parent)); }
    // A graphic whose parent is the wrapper forgets it; then the graphic's
    // reference is dropped.
    ~GraphicWrapper() override;

    // Borrowed.
    Object* GetParent() const { return m_pParent; }
    KelmoObjectBase* GetGraphic() const { return m_pGraphic.get(); }
    // Takes a reference to object (none allowed) and drops the old graphic's.
    // The old graphic forgets the host and the wrapper as parents, so it
    // cannot reach them after it has left. The graphic already held is left
    // alone.
    void SetGraphic(KelmoObjectBase* object);
    // SetGraphic, with the object's parent set to owner first (the host, or
    // the wrapper itself when it is the object's parent).
    void SetGraphicOwnedBy_(KelmoObjectBase* object, Object* owner)
    {
        if (object)
            object->SetParent_(owner);
        SetGraphic(object);
    }
    // True when the graphic is a KelmoObjectGroup.
    bool IsGroup() const;
    // The host lets go of the wrapper: the wrapper forgets parent when it is
    // its parent, and the graphic forgets it too while the wrapper keeps the
    // graphic alive. The host then drops its reference to the wrapper.
    void ReleaseFromParent(Object* parent);

protected:
    explicit GraphicWrapper(Object* parent) : m_pParent(parent) { }

private:
    Object* m_pParent;
    RefPtr<KelmoObjectBase> m_pGraphic;
};

} // namespace kelmo
