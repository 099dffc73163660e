#pragma once

// A diagram drawing: its shapes live in a container group whose parent is
// the diagram. A diagram has no object-type number in the binary form.

#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/OpenXML_21_4.h"

namespace kelmo {

class KelmoDiagram : public KelmoGraphicObjectBase {
public:
    static Ref<KelmoDiagram> Create(Object* parent) { return adoptRef(new KelmoDiagram(parent)); }
    ~KelmoDiagram() override { m_pGroup->ReleaseFromParent(this); }

    // The container group of the diagram's shapes, borrowed.
    KelmoObjectGroup* GetGroup() const { return m_pGroup.get(); }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }
    // The public copy is the graphic object's only: the destination keeps
    // its own shapes. The model-only copy gives the destination a copy of
    // this diagram's shapes.
    void Copy_(KelmoObjectBase& dst) const override
    {
        KelmoGraphicObjectBase::Copy_(dst);
        auto* diagram = DynamicCast<KelmoDiagram>(&dst);
        if (!diagram || diagram == this)
            return;
        RefPtr<KelmoObjectBase> shapes = m_pGroup->CloneInternal(diagram);
        if (auto* group = DynamicCast<KelmoObjectGroup>(shapes.get())) {
            diagram->m_pGroup->ReleaseFromParent(diagram);
            diagram->m_pGroup = Ref<KelmoObjectGroup>(*group);
        }
    }

    // The definition parts the diagram was read with, each none when its
    // part is absent. Neither copy takes them: a copy is drawn from its
    // shapes alone.
    RefPtr<DML_21_4_dataModel> m_pDataModel;
    RefPtr<DML_21_4_layoutDef> m_pLayoutDef;
    RefPtr<DML_21_4_styleDef> m_pStyleDef;
    RefPtr<DML_21_4_colorsDef> m_pColorsDef;
    // The drawing part the shapes were read from (its tree outlives them),
    // or none.
    RefPtr<Object> m_pDrawingXMLDocument;

private:
    explicit KelmoDiagram(Object* parent)
        : KelmoGraphicObjectBase(parent),
          m_pGroup(KelmoObjectGroup::Create(this, true))
    {
    }

    Ref<KelmoObjectGroup> m_pGroup;
};

} // namespace kelmo
