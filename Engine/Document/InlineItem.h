#pragma once

// An inline object of a word-processing document: a node of the tree that
// holds its drawing object (the graphic) at a width and height.

#include "Engine/Document/BaseChildObject1.h"
#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

class InlineItem : public BaseChildObject1 {
public:
    static Ref<InlineItem> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new InlineItem(parent, document));
    }
    ~InlineItem() override
    {
        if (m_pGraphic)
            m_pGraphic->ReleaseFromParent(this);
    }

    KelmoObjectBase* GetGraphic() const { return m_pGraphic.get(); }
    void SetGraphic_(KelmoObjectBase* object)
    {
        if (m_pGraphic && m_pGraphic != object)
            m_pGraphic->ReleaseFromParent(this);
        if (object)
            object->SetParent_(this);
        m_pGraphic = object;
    }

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
    using BaseChildObject1::BaseChildObject1;

private:
    RefPtr<KelmoObjectBase> m_pGraphic;
    double m_dWidth = 0;
    double m_dHeight = 0;
};

} // namespace kelmo
