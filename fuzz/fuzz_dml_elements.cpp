// The typed DrawingML element classes on arbitrary XML: every element class
// reachable from the shape and group properties, tables, table styles, body
// properties, paragraphs and list styles parses the root and each element
// of the tree (the first ones, so an input's cost stays bounded), under a
// context entered down to it and under none, the document is read as a
// table-styles part and looked up, and every object made is walked through
// its descriptor.
//
// Checked beyond "no crash": a typed child is never also kept among the
// unrecognised items, and an object's element is the one it was made over.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using namespace kelmo;

void Check(bool condition)
{
    if (!condition)
        abort();
}

// Every maker reachable from the roots, once each.
const std::vector<const DrawingMLChildField*>& Makers()
{
    static const std::vector<const DrawingMLChildField*> s_makers = [] {
        std::vector<const DrawingMLChildField*> out;
        std::set<const DrawingMLClass*> seen;
        std::vector<const DrawingMLClass*> pending { &DML_20_1_2_2_spPr::ClassOf(), &DML_20_1_2_2_grpSpPr::ClassOf(),
            &DML_21_1_3_tbl::ClassOf(), &DML_20_1_4_2_tblStyleLst::ClassOf(), &DML_21_1_2_1_bodyPr::ClassOf(),
            &DML_21_1_2_2_p::ClassOf(), &DML_21_1_2_4_lstStyle::ClassOf() };
        std::set<Ref<OpenXMLBase> (*)(XMLTag*)> made;
        while (!pending.empty()) {
            const DrawingMLClass* type = pending.back();
            pending.pop_back();
            for (const DrawingMLClass* level = type; level; level = level->base) {
                if (!seen.insert(level).second)
                    continue;
                for (size_t i = 0; i < level->childCount; ++i) {
                    const DrawingMLChildField& field = level->children[i];
                    if (!made.insert(field.make).second)
                        continue;
                    out.push_back(&field);
                    Ref<OpenXMLBase> probe = field.make(nullptr);
                    pending.push_back(&static_cast<DrawingMLBase&>(*probe).Class());
                }
            }
        }
        return out;
    }();
    return s_makers;
}

// Reads every field of the object tree, depth first without recursion.
size_t Walk(const DrawingMLBase& root)
{
    size_t units = 0;
    std::vector<const DrawingMLBase*> stack { &root };
    while (!stack.empty()) {
        const DrawingMLBase* object = stack.back();
        stack.pop_back();
        std::set<const XMLTag*> kept;
        for (const Ref<XMLTag>& tag : object->GetUnrecognisedSubTags())
            kept.insert(tag.get());
        for (const Ref<XMLAttribute>& attribute : object->GetUnrecognisedAttributes())
            units += attribute->NameView().size();
        if (String* val = object->GetStringValue())
            units += val->Length();
        for (const DrawingMLClass* level = &object->Class(); level; level = level->base) {
            for (size_t i = 0; i < level->attributeCount; ++i) {
                if (const RefPtr<String>& text = object->*(level->attributes[i].field))
                    units += text->Length();
            }
            for (size_t i = 0; i < level->childCount; ++i) {
                for (size_t n = 0;; ++n) {
                    auto* child = static_cast<const DrawingMLBase*>(level->children[i].get(*object, n));
                    if (!child)
                        break;
                    // A component made from "r", "g" or "b" views its colour's
                    // own element; every other child is its own element.
                    Check(!kept.count(child->GetXMLTag()));
                    stack.push_back(child);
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
    if (!document || !document->GetRootTag())
        return 0;
    XMLTag* root = document->GetRootTag();
    size_t units = 0;
    RefPtr<DML_20_1_4_2_tblStyleLst> styles = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(document.get(), nullptr);
    Check(styles && styles->GetXMLTag() == root);
    units += Walk(*styles);
    for (const Ref<DML_20_1_4_2_tblStyle>& style : styles->m_pTblStyles)
        Check(styles->FindTblStyle(style->m_psStyleId.get()) != nullptr);
    // The root and the first elements below it, breadth first.
    std::vector<XMLTag*> elements { root };
    for (size_t i = 0; i < elements.size() && elements.size() < 24; ++i) {
        for (uint32_t j = 0; j < elements[i]->GetSubTagCount() && elements.size() < 24; ++j)
            elements.push_back(elements[i]->GetSubTag(j));
    }
    for (XMLTag* element : elements) {
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, element);
        units += Walk(DML_20_1_2_2_spPr::ParseSpPr(element, context.get()));
        units += Walk(DML_20_1_2_2_grpSpPr::ParseGrpSpPr(element, nullptr));
        units += Walk(DML_21_1_3_tbl::ParseTbl(element, context.get()));
        units += Walk(DML_21_1_2_1_bodyPr::ParseBodyPr(element, nullptr));
        units += Walk(DML_21_1_2_2_p::ParseP(element, context.get()));
        units += Walk(DML_21_1_2_4_lstStyle::ParseLstStyle(element, nullptr));
        for (const DrawingMLChildField* field : Makers()) {
            Ref<OpenXMLBase> object = field->make(element);
            DrawingMLBase::ParseElement(object, context.get());
            Check(object->GetXMLTag() == element);
            units += Walk(static_cast<DrawingMLBase&>(*object));
        }
    }
    return units == SIZE_MAX;
}
