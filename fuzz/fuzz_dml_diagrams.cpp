// The diagram part parsers and the theme parse on arbitrary XML: the
// document goes to all five, and every object made is walked through its
// descriptor, plain elements included; then the readers' lookups run over
// the trees (the drawing's relationship id, each point's label scene).
//
// Checked beyond "no crash": a typed child is never also kept among the
// unrecognised items, a direct walk keeps nothing unrecognised, and a
// tree is no deeper than the nesting cap.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/DiagramMLLookups.h"
#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_4.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace kelmo;

void Check(bool condition)
{
    if (!condition)
        abort();
}

// Reads every field of the object tree, depth first without recursion.
size_t Walk(const DrawingMLBase* root)
{
    if (!root)
        return 0;
    size_t units = 0;
    std::vector<std::pair<const DrawingMLBase*, uint32_t>> stack { { root, 1 } };
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        Check(depth <= DrawingMLElementLimits::kMaxElementNesting + 1);
        std::set<const XMLTag*> kept;
        for (const Ref<XMLTag>& tag : object->GetUnrecognisedSubTags())
            kept.insert(tag.get());
        if (object->Class().directWalk)
            Check(kept.empty() && object->GetUnrecognisedAttributes().empty() && !object->GetStringValue());
        // Several names fill one list (a statement's, a colour list's): each
        // of its members is walked once.
        std::set<const OpenXMLBase*> walked;
        for (const DrawingMLClass* level = &object->Class(); level; level = level->base) {
            for (size_t i = 0; i < level->attributeCount; ++i) {
                if (const RefPtr<String>& text = object->*(level->attributes[i].field))
                    units += text->Length();
            }
            for (size_t i = 0; i < level->childCount; ++i) {
                for (size_t n = 0;; ++n) {
                    const OpenXMLBase* child = level->children[i].get(*object, n);
                    if (!child)
                        break;
                    Check(child->GetXMLTag() && !kept.count(child->GetXMLTag()));
                    if (!walked.insert(child).second)
                        continue;
                    if (auto* typed = DynamicCast<DrawingMLBase>(child))
                        stack.push_back({ typed, depth + 1 });
                    else
                        units += child->GetXMLTag()->GetSubTagCount();
                }
            }
        }
    }
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, *options);
    if (!document)
        return 0;
    size_t units = 0;
    RefPtr<DML_21_4_dataModel> model = DML_21_4_dataModel::ParseDataModelDocument(document.get(), nullptr);
    RefPtr<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(document.get(), nullptr);
    RefPtr<DML_21_4_styleDef> style = DML_21_4_styleDef::ParseStyleDef(document.get(), nullptr);
    RefPtr<DML_21_4_colorsDef> colours = DML_21_4_colorsDef::ParseColorsDef(document.get(), nullptr);
    RefPtr<DML_20_1_6_theme> theme = DML_20_1_6_theme::ParseTheme(document.get(), nullptr);
    Check(model && layout && style && colours && theme);
    units += Walk(model.get()) + Walk(layout.get()) + Walk(style.get()) + Walk(colours.get()) + Walk(theme.get());
    if (RefPtr<String> id = DiagramMLLookups::GetDrawingRelationshipId(*model))
        units += id->Length();
    if (model->m_ptLst) {
        for (const Ref<DML_21_4_pt>& point : model->m_ptLst->m_pPts) {
            Check(DiagramMLLookups::FindPoint(*model, point->m_psModelId.get()) != nullptr || !point->m_psModelId);
            const String* label = point->m_prSet ? point->m_prSet->m_psPresStyleLbl.get() : nullptr;
            if (XMLTag* scene = DiagramMLLookups::GetSceneForStyleLabel(*style, label))
                units += scene->GetSubTagCount();
        }
    }
    return units == SIZE_MAX;
}
