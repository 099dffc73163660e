/*
 * Prints text views of diagram parts (data, layout, style, colours) and of themes, one record a
 * line under a heading that names the part. The entry point at the end picks the view from the
 * root element's local name and namespace, parses the tree into its typed object and hands that to
 * the matching describer. The describers only append to the caller's string and share two small
 * helpers, one for optional name=value fields and one for an element's local name. A root of
 * another kind leaves the string untouched and returns false, so a caller may try a part without
 * knowing what it is.
 */
#include "DumpDiagramViews.h"

#include "OutputQuoting.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/DiagramMLLookups.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_4.h"

#include <cstdio>
#include <string_view>

namespace kelmo::tool {

namespace {

// " name=VALUE" when the value is there.
void Field(std::string& out, const char* name, const String* value)
{
    // An absent value leaves out the name as well, so callers can pass a null pointer for whatever
    // the element lacks.
    if (!value)
        return;
    out += ' ';
    out += name;
    out += '=';
    AppendHexQuoted(out, value);
}

std::string Local(const XMLTag* tag)
{
    // The prefix is dropped, so the output does not depend on which prefix a document binds. A
    // null tag gives an empty string.
    return tag ? String::Create(XMLNamespaceScope::LocalName(tag->NameView()))->UTF8() : std::string();
}

void DescribeDataModel(std::string& out, const DML_21_4_dataModel& model)
{
    out += "drawing";
    // The line is printed even when no id is found, then as the bare word "drawing". The object
    // returned by the lookup lives until the end of this statement, long enough for its pointer to
    // be used.
    Field(out, "relId", DiagramMLLookups::GetDrawingRelationshipId(model).get());
    out += '\n';
    // Either list may be missing from a data model; its lines are then simply left out.
    if (model.m_ptLst) {
        for (const Ref<DML_21_4_pt>& point : model.m_ptLst->m_pPts) {
            out += "pt";
            Field(out, "modelId", point->m_psModelId.get());
            Field(out, "type", point->m_psType.get());
            Field(out, "cxnId", point->m_psCxnId.get());
            // The style label sits on the point's property set, a child that may be missing, and
            // not on the point itself.
            Field(out, "presStyleLbl", point->m_prSet ? point->m_prSet->m_psPresStyleLbl.get() : nullptr);
            out += '\n';
        }
    }
    if (model.m_cxnLst) {
        for (const Ref<DML_21_4_cxn>& connection : model.m_cxnLst->m_pCxns) {
            out += "cxn";
            Field(out, "srcId", connection->m_psSrcId.get());
            Field(out, "destId", connection->m_psDestId.get());
            Field(out, "type", connection->m_psType.get());
            out += '\n';
        }
    }
}

// One statement a line, two spaces a nesting level: its kind, then its
// name where it has one.
void DescribeStatement(std::string& out, const DiagramMLBase& element, size_t depth)
{
    out.append(depth * 2, ' ');
    out += Local(element.GetXMLTag());
    // A statement with children prints its name, ends its line and only then recurses, so that
    // each child starts on a line of its own. Its early return keeps the line break at the end
    // from being added twice.
    if (auto* statement = DynamicCast<DML_21_4_StatementBase>(&element)) {
        Field(out, "name", statement->m_psName_.get());
        out += '\n';
        for (const Ref<DiagramMLBase>& child : statement->m_pElements)
            DescribeStatement(out, *child, depth + 1);
        return;
    }
    // A choose keeps its branches in separate fields, not in a list of elements. The if branches
    // come first in their order, then the else, one level deeper: under a choose at depth 1 they
    // are indented by four spaces.
    if (auto* choose = DynamicCast<DML_21_4_choose>(&element)) {
        Field(out, "name", choose->m_psName.get());
        out += '\n';
        for (const Ref<DML_21_4_if>& branch : choose->m_pIfs)
            DescribeStatement(out, *branch, depth + 1);
        if (choose->m_else)
            DescribeStatement(out, *choose->m_else, depth + 1);
        return;
    }
    out += '\n';
}

void DescribeColorsDef(std::string& out, const DML_21_4_colorsDef& colours)
{
    for (const Ref<DML_21_4_styleLbl>& label : colours.m_pStyleLbls) {
        out += "styleLbl";
        Field(out, "name", label->m_psName.get());
        // The lists are shown in this fixed order, whatever their order in the part, which keeps
        // the output of two parts comparable.
        const DML_21_4_ClrLstBase* lists[]
            = { label->m_effectClrLst.get(), label->m_fillClrLst.get(), label->m_linClrLst.get(),
                  label->m_txEffectClrLst.get(), label->m_txFillClrLst.get(), label->m_txLinClrLst.get() };
        for (const DML_21_4_ClrLstBase* list : lists) {
            if (!list)
                continue;
            // The label is the list's own element name, followed by the kinds of its colours
            // without their values. A fill list of two gives " fillClrLst=schemeClr,srgbClr"; an
            // empty one ends at the "=".
            out += ' ' + Local(list->GetXMLTag()) + '=';
            for (size_t i = 0; i < list->m_pClrs_.size(); ++i)
                out += (i ? "," : "") + Local(list->m_pClrs_[i]->GetXMLTag());
        }
        out += '\n';
    }
}

void DescribeTheme(std::string& out, const DML_20_1_6_theme& theme)
{
    // Each step down passes a null on instead of stopping. A theme without any elements still
    // prints its twelve slots, two fonts and one styles line, so the number of lines is the same
    // for every theme.
    const DML_20_1_6_themeElements* elements = theme.m_themeElements.get();
    const DML_20_1_6_clrScheme* scheme = elements ? elements->m_clrScheme.get() : nullptr;
    struct Slot {
        const char* name;
        const DML_20_1_4_1_Base* holder;
    };
    const Slot slots[] = { { "dk1", scheme ? scheme->m_dk1.get() : nullptr },
        { "lt1", scheme ? scheme->m_lt1.get() : nullptr }, { "dk2", scheme ? scheme->m_dk2.get() : nullptr },
        { "lt2", scheme ? scheme->m_lt2.get() : nullptr }, { "accent1", scheme ? scheme->m_accent1.get() : nullptr },
        { "accent2", scheme ? scheme->m_accent2.get() : nullptr },
        { "accent3", scheme ? scheme->m_accent3.get() : nullptr },
        { "accent4", scheme ? scheme->m_accent4.get() : nullptr },
        { "accent5", scheme ? scheme->m_accent5.get() : nullptr },
        { "accent6", scheme ? scheme->m_accent6.get() : nullptr },
        { "hlink", scheme ? scheme->m_hlink.get() : nullptr },
        { "folHlink", scheme ? scheme->m_folHlink.get() : nullptr } };
    for (const Slot& slot : slots) {
        out += "slot ";
        out += slot.name;
        if (const DML_20_1_4_1_Base* holder = slot.holder) {
            // The holder has one field for each kind of colour. Those that are set are printed in
            // this order, and a slot with none shows its name alone.
            const DrawingMLBase* kinds[] = { holder->m_hslClr.get(), holder->m_prstClr.get(), holder->m_schemeClr.get(),
                holder->m_scrgbClr.get(), holder->m_srgbClr.get(), holder->m_sysClr.get() };
            for (const DrawingMLBase* colour : kinds) {
                if (!colour)
                    continue;
                out += ' ' + Local(colour->GetXMLTag());
                Field(out, "val", colour->GetStringValue());
                // A system colour names a setting of the system, so the last colour it stood for
                // is shown beside the name.
                if (auto* system = DynamicCast<DML_20_1_2_3_sysClr>(colour))
                    Field(out, "lastClr", system->m_psLastClr.get());
            }
        }
        out += '\n';
    }
    const DML_20_1_4_1_fontScheme* fonts = elements ? elements->m_fontScheme.get() : nullptr;
    const DML_20_1_4_1_FontBase* faces[]
        = { fonts ? fonts->m_majorFont.get() : nullptr, fonts ? fonts->m_minorFont.get() : nullptr };
    // faceNames[i] names faces[i], so the two arrays must stay in step.
    const char* faceNames[] = { "major", "minor" };
    for (size_t i = 0; i < 2; ++i) {
        out += "font ";
        out += faceNames[i];
        if (faces[i]) {
            Field(out, "latin", faces[i]->m_latin ? faces[i]->m_latin->m_psTypeface.get() : nullptr);
            // The count is printed for a font that is present, even when it is 0; a missing font
            // leaves only "font major" or "font minor".
            out += " fonts=" + std::to_string(faces[i]->m_pFonts.size());
        }
        out += '\n';
    }
    const DML_20_1_4_1_fmtScheme* format = elements ? elements->m_fmtScheme.get() : nullptr;
    // Tells a missing list, "-", from an empty one, "0". The entries argument picks the vector to
    // count, as each kind of list keeps its items in a member of another name.
    auto count = [](const auto* list, const auto& entries) {
        return list ? std::to_string(entries(*list).size()) : std::string("-");
    };
    // Both fill lists share this base, so one accessor serves the two. Returning by reference
    // avoids copying the vector just to take its size.
    auto fills = [](const DML_20_1_4_FillStyleLstBase& list) -> const auto&
    {
        return list.m_pFillStyles;
    };
    out += "styles fill=" + count(format ? format->m_fillStyleLst.get() : nullptr, fills);
    out += " bgFill=" + count(format ? format->m_bgFillStyleLst.get() : nullptr, fills);
    out += " line="
        + count(
            format ? format->m_lnStyleLst.get() : nullptr,
            [](const DML_20_1_4_1_lnStyleLst& list) -> const auto& { return list.m_pLns; });
    out += " effect="
        + count(
            format ? format->m_effectStyleLst.get() : nullptr,
            [](const DML_20_1_4_1_effectStyleLst& list) -> const auto& { return list.m_pEffectStyles; });
    out += '\n';
}

// The part's root is local in the vocabulary (its own declarations bind it).
bool RootIs(const XMLTag& root, std::u16string_view local, std::u16string_view uri, std::u16string_view strict)
{
    if (XMLNamespaceScope::LocalName(root.NameView()) != local)
        return false;
    // The root has no ancestors, so its own declarations are the only place its prefix can be
    // bound. An unbound prefix means no match, even when the local name fits.
    std::u16string_view bound;
    if (!XMLNamespaceScope::OwnBinding(root, XMLNamespaceScope::Prefix(root.NameView()), bound))
        return false;
    return bound == uri || bound == strict;
}

} // namespace

bool DescribeDiagramOrThemePart(std::string& out, XMLDocument& tree, const std::string& shownPath)
{
    XMLTag* root = tree.GetRootTag();
    if (!root)
        return false;
    using N = OpenXMLNamespaces;
    // Called only after a root has matched, which is what keeps out unchanged when the function
    // returns false.
    auto heading = [&](const char* kind) { out += std::string("# ") + kind + " " + shownPath + "\n"; };
    if (RootIs(*root, u"dataModel", N::kDiagram, N::kDiagramStrict)) {
        heading("diagram data");
        DescribeDataModel(out, *DML_21_4_dataModel::ParseDataModelDocument(&tree, nullptr));
    } else if (RootIs(*root, u"layoutDef", N::kDiagram, N::kDiagramStrict)) {
        heading("diagram layout");
        RefPtr<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(&tree, nullptr);
        // A layout definition without a layout node shows just its heading.
        if (layout->m_layoutNode)
            DescribeStatement(out, *layout->m_layoutNode, 0);
    } else if (RootIs(*root, u"styleDef", N::kDiagram, N::kDiagramStrict)) {
        heading("diagram style");
        RefPtr<DML_21_4_styleDef> style = DML_21_4_styleDef::ParseStyleDef(&tree, nullptr);
        // Only the names of the style labels are listed, not the formatting each one holds.
        for (const Ref<DML_21_4_5_10_styleLbl>& label : style->m_pStyleLbls) {
            out += "styleLbl";
            Field(out, "name", label->m_psName.get());
            out += '\n';
        }
    } else if (RootIs(*root, u"colorsDef", N::kDiagram, N::kDiagramStrict)) {
        heading("diagram colors");
        DescribeColorsDef(out, *DML_21_4_colorsDef::ParseColorsDef(&tree, nullptr));
    } else if (RootIs(*root, u"theme", N::kDrawingML, N::kDrawingMLStrict)) {
        heading("theme");
        DescribeTheme(out, *DML_20_1_6_theme::ParseTheme(&tree, nullptr));
    } else {
        return false;
    }
    return true;
}

} // namespace kelmo::tool
