/*
 * Searches the parsed diagram parts in document order and hands back borrowed pointers, except for
 * the relationship id, which is a counted string.
 */
#include "Engine/OpenXML/DiagramMLLookups.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/DrawingMLScope.h"

namespace kelmo {

namespace {

// A null matches nothing, not even another null, so a point or label without a name is never
// found.
bool Same(const String* a, const String* b)
{
    return a && b && a->View() == b->View();
}

} // namespace

RefPtr<String> DiagramMLLookups::GetDrawingRelationshipId(const DML_21_4_dataModel& model)
{
    if (!model.m_extLst)
        return nullptr;
    for (const Ref<OpenXMLBase>& ext : model.m_extLst->m_pExts) {
        XMLTag* tag = ext->GetXMLTag();
        for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) {
            XMLTag* child = tag->GetSubTag(i);
            // The first local-name match decides: if it has no "relId" the answer is null, and
            // later extensions are not tried.
            if (child && XMLNamespaceScope::LocalName(child->NameView()) == u"dataModelExt")
                return DrawingMLScope::Attr(child, u"relId");
        }
    }
    return nullptr;
}

const DML_21_4_pt* DiagramMLLookups::FindPoint(const DML_21_4_dataModel& model, const String* modelId)
{
    if (!model.m_ptLst || !modelId)
        return nullptr;
    for (const Ref<DML_21_4_pt>& point : model.m_ptLst->m_pPts) {
        if (Same(point->m_psModelId.get(), modelId))
            return point.get();
    }
    return nullptr;
}

XMLTag* DiagramMLLookups::GetSceneForStyleLabel(const DML_21_4_styleDef& style, const String* label)
{
    if (label) {
        for (const Ref<DML_21_4_5_10_styleLbl>& entry : style.m_pStyleLbls) {
            if (!Same(entry->m_psName.get(), label))
                continue;
            if (entry->m_scene3d && entry->m_scene3d->GetXMLTag())
                return entry->m_scene3d->GetXMLTag();
            // A label that matches but has no scene ends the search, so a second label of the same
            // name is ignored and the default scene applies.
            break;
        }
    }
    return style.m_scene3d ? style.m_scene3d->GetXMLTag() : nullptr;
}

} // namespace kelmo
