#pragma once

// An inline object of a word-processing document: a node of the tree that
// holds its drawing object (the graphic), through its
// DocumentGraphicWrapper, at a width and height.

#include "Engine/Document/BaseChildObject1.h"
#include "Engine/Document/DocumentGraphicWrapper.h"

namespace kelmo {

class InlineItem : public BaseChildObject1 {
public:
    static Ref<InlineItem> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new InlineItem(parent, document));
    }
    ~InlineItem() override { m_pGraphicWrapper->ReleaseFromParent(this); }

    // The wrapper made with the item as its parent, borrowed.
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }
    KelmoObjectBase* GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }
    // Sets the object's parent to the item and makes it the wrapper's graphic.
    void SetGraphic_(KelmoObjectBase* object) { m_pGraphicWrapper->SetGraphicOwnedBy_(object, this); }

    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    void SetWidth(double width) { m_dWidth = width; }
    void SetHeight(double height) { m_dHeight = height; }

    bool InternalCallsAllowed() const
    {
        DocumentBase* document = GetDocument();
        return document && document->InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed)
    {
        DocumentBase* document = GetDocument();
        return document ? document->SetInternalCallsAllowed(allowed) : false;
    }

protected:
    InlineItem(BaseChildObject1* parent, DocumentBase* document)
        : BaseChildObject1(parent, document),
          m_pGraphicWrapper(DocumentGraphicWrapper::Create(this))
    {
    }

private:
    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    double m_dWidth = 0;
    double m_dHeight = 0;
};

} // namespace kelmo
