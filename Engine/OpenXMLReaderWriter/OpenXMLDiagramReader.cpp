// OpenXMLReaderWriter: diagrams and alternate content. A diagram's shapes
// come from the drawing part its data model names (the pre-drawn shapes,
// not a layout of the definitions); an "mc:AlternateContent" frame is read
// from its fallback's "p:oleObj" children. Frames nested inside either are
// counted, so a drawing that names itself or content nested thousands deep
// stops at DrawingMLLimits::kMaxFrameNesting.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/DiagramMLLookups.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

#include <vector>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// The first element named local (any namespace) among tag's children.
XMLTag* ChildNamed(const XMLTag* tag, std::u16string_view local)
{
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) {
        if (DrawingMLScope::Local(tag->GetSubTag(i)) == local)
            return tag->GetSubTag(i);
    }
    return nullptr;
}

// The part a relationship id of the read's part names, read as XML; the
// part's name goes to partName.
RefPtr<XMLDocument> RelatedDocument(OpenXMLSetupShapeHelper& setup, const String* id, RefPtr<String>* partName)
{
    OpenXMLDocument* package = setup.GetOpenXMLDocument();
    RefPtr<Relationships> relationships = setup.GetRelationships();
    Relationship* relationship = id && relationships ? relationships->FindRelationshipForID(id) : nullptr;
    String* source = setup.GetXMLDocumentPath();
    if (!package || !relationship || relationship->IsExternal() || !source)
        return nullptr;
    RefPtr<String> part = OpenXMLDocument::ResolveTarget(source, *relationship);
    if (!part)
        return nullptr;
    if (partName)
        *partName = part;
    return package->GetXMLDocumentFromZippedFile(part.get());
}

// Counts one level of frame content for the time it is read.
class FrameNesting {
public:
    explicit FrameNesting(OpenXMLSetupShapeHelper& setup) : m_setup(setup) { m_setup.EnterFrameContent(); }
    ~FrameNesting() { m_setup.LeaveFrameContent(); }
    FrameNesting(const FrameNesting&) = delete;
    FrameNesting& operator=(const FrameNesting&) = delete;
    bool TooDeep() const { return m_setup.GetFrameContentDepth() > DrawingMLLimits::kMaxFrameNesting; }

private:
    OpenXMLSetupShapeHelper& m_setup;
};

// Each shape of the drawing takes the 3-D scene of its point's style label
// (the first label of that name), else the definition's default scene.
void ApplyStyleLabelScenes(OpenXMLSetupShapeHelper& setup, KelmoDiagram& diagram)
{
    if (!diagram.m_pStyleDef)
        return;
    setup.GetScope().AddDocument(diagram.m_pStyleDef->GetXMLDocument());
    std::vector<KelmoObjectBase*> pending { diagram.GetGroup() };
    while (!pending.empty()) {
        KelmoObjectBase* object = pending.back();
        pending.pop_back();
        if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
            for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
                pending.push_back(group->GetObjectAtIndex(i));
            if (object == diagram.GetGroup())
                continue;
        }
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
        auto* tag = shape ? DynamicCast<XMLTag>(shape->m_pXMLGroupOrShapeTag.get()) : nullptr;
        if (!tag)
            continue;
        RefPtr<String> modelId = DrawingMLScope::Attr(tag, u"modelId");
        const DML_21_4_pt* point = DiagramMLLookups::FindPoint(*diagram.m_pDataModel, modelId.get());
        const String* label = point && point->m_prSet ? point->m_prSet->m_psPresStyleLbl.get() : nullptr;
        if (XMLTag* scene = DiagramMLLookups::GetSceneForStyleLabel(*diagram.m_pStyleDef, label))
            OpenXMLReaderWriter::Setup3DFormatFromXML(setup, shape, nullptr, scene);
    }
}

} // namespace

KelmoObjectBase* OpenXMLReaderWriter::AddDiagramToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame,
    XMLTag* relIds, KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    FrameNesting nesting(setup);
    if (nesting.TooDeep())
        return nullptr;
    Ref<KelmoDiagram> diagram = KelmoDiagram::Create(&container);
    diagram->m_pXMLGraphicFrameTag = RefPtr<Object>(frame);
    diagram->SetExtent_(transform.GetLeft(), transform.GetTop(), transform.GetRight(), transform.GetBottom());
    KelmoDiagram* made = diagram.get();
    container.AddObject(std::move(diagram));

    DrawingMLScope& scope = setup.GetScope();
    auto related = [&](std::u16string_view local) {
        RefPtr<String> id = scope.AttrNs(relIds, Ns::R, local);
        return RelatedDocument(setup, id.get(), nullptr);
    };
    made->m_pDataModel = DML_21_4_dataModel::ParseDataModelDocument(related(u"dm").get(), nullptr);
    made->m_pLayoutDef = DML_21_4_layoutDef::ParseLayoutDef(related(u"lo").get(), nullptr);
    made->m_pStyleDef = DML_21_4_styleDef::ParseStyleDef(related(u"qs").get(), nullptr);
    made->m_pColorsDef = DML_21_4_colorsDef::ParseColorsDef(related(u"cs").get(), nullptr);
    if (!made->m_pDataModel)
        return made;
    // The pre-drawn shapes: the drawing the data model's extension names.
    RefPtr<String> drawingId = DiagramMLLookups::GetDrawingRelationshipId(*made->m_pDataModel);
    RefPtr<String> drawingPart;
    RefPtr<XMLDocument> drawing = RelatedDocument(setup, drawingId.get(), &drawingPart);
    XMLTag* tree = drawing ? ChildNamed(drawing->GetRootTag(), u"spTree") : nullptr;
    if (!tree)
        return made;
    made->m_pDrawingXMLDocument = drawing;
    scope.AddDocument(drawing.get());
    // The drawing's own relationships resolve its pictures; the part being
    // read is named again afterwards.
    RefPtr<String> previous = setup.GetXMLDocumentPath();
    setup.SetXMLDocumentPath(drawingPart);
    OpenXMLGrpXfrm aligned(transform);
    aligned.SetChildExtent(transform.GetLeft(), transform.GetTop(), transform.GetWidth(), transform.GetHeight());
    AddShapesToContainer(setup, tree, *made->GetGroup(), &aligned);
    setup.SetXMLDocumentPath(previous);
    ApplyStyleLabelScenes(setup, *made);
    return made;
}

KelmoObjectBase* OpenXMLReaderWriter::AddAlternateContentToContainer(
    OpenXMLSetupShapeHelper& setup, XMLTag* alternate, KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    FrameNesting nesting(setup);
    if (nesting.TooDeep())
        return nullptr;
    const DrawingMLScope& scope = setup.GetScope();
    XMLTag* fallback = scope.Child(alternate, Ns::MC, u"Fallback");
    XMLTag* ole = scope.Child(fallback, Ns::P, u"oleObj");
    KelmoObjectBase* first = nullptr;
    for (uint32_t i = 0; ole && i < ole->GetSubTagCount(); ++i) {
        KelmoObjectBase* object = AddShapeToContainer(setup, ole->GetSubTag(i), container, &transform);
        if (!first)
            first = object;
    }
    return first;
}

} // namespace kelmo
