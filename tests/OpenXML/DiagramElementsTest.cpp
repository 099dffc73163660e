/*
 * Feeds small XML parts to the parsers for diagram data, layout, style, colour and theme parts and
 * checks the typed objects that come out. A test body goes through Part, which wraps it in a root
 * with the namespaces bound, then through a parse function, and the result is flattened to strings
 * by Text, Local, Names and Outline so that a single comparison covers several fields. The table
 * tests loop over named cases with a scoped trace, so a failure tells which case broke. What the
 * typed fields do not take up matters as much as what they do: Names shows which unknown items an
 * object retains. The tests share no mutable state and can run in any order.
 */
#include "Engine/OpenXML/DiagramMLLookups.h"
#include "Engine/OpenXML/DrawingMLElementLimits.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_21_4.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace diagramtest {

using xmltest::MustParse;
using xmltest::UTF8;

// Recognition hangs on these URIs and not on the prefix: one data model case binds the first to
// "d" and expects the same fields to be filled.
constexpr char16_t kDiagramMain[] = u"http://schemas.openxmlformats.org/drawingml/2006/diagram";
constexpr char16_t kDrawingMain[] = u"http://schemas.openxmlformats.org/drawingml/2006/main";

// A part whose root (local name given) binds "dgm" and "a" as usual.
Ref<XMLDocument> Part(std::u16string_view root, std::u16string_view body, std::u16string_view dgm = u"dgm")
{
    // The body is pasted in as it stands, so it must use the same prefix as the dgm argument. With
    // root "dataModel" and prefix "d", the root element becomes d:dataModel, declaring xmlns:d and
    // xmlns:a. The "a" binding is fixed, so dgm must not be "a" as well: that would declare one
    // attribute twice.
    std::u16string text = u"<" + std::u16string(dgm) + u":" + std::u16string(root) + u" xmlns:" + std::u16string(dgm)
        + u"=\"" + kDiagramMain + u"\" xmlns:a=\"" + kDrawingMain + u"\">" + std::u16string(body) + u"</"
        + std::u16string(dgm) + u":" + std::u16string(root) + u">";
    return MustParse(text);
}

// A null string gets a text of its own, so an expectation can tell an absent attribute from an
// empty one, and a missing value shows up in a joined comparison instead of crashing it.
std::string Text(const RefPtr<String>& text)
{
    return text ? text->UTF8() : std::string("<null>");
}

// Drops the prefix, so expectations hold whichever prefix the part used. The name comes from the
// element the object was read from, not from the object's class, which is how a data model can
// report "layoutDef".
std::string Local(const OpenXMLBase* object)
{
    if (!object || !object->GetXMLTag())
        return "<null>";
    return UTF8(XMLNamespaceScope::LocalName(object->GetXMLTag()->NameView()));
}

// Joins what the object holds as unrecognised, attributes first and then children, so the order
// across the two kinds is not document order. Prefixes stay and repeats are listed again, as in
// "a:custClr,a:custClr". An empty result means that nothing unknown was retained, either because
// there was none or because the element drops it.
std::string Names(const DrawingMLBase& object)
{
    std::string out;
    for (const Ref<XMLAttribute>& attribute : object.GetUnrecognisedAttributes())
        out += (out.empty() ? "" : ",") + UTF8(attribute->NameView());
    for (const Ref<XMLTag>& child : object.GetUnrecognisedSubTags())
        out += (out.empty() ? "" : ",") + UTF8(child->NameView());
    return out;
}

// The document is a temporary that is gone once the return statement ends. Callers can still read
// the model because the parsed root holds its own reference to the document.
RefPtr<DML_21_4_dataModel> ParseData(std::u16string_view body)
{
    return DML_21_4_dataModel::ParseDataModelDocument(Part(u"dataModel", body).get(), nullptr);
}

// ---- The part parsers' contract

TEST(DiagramElements, APartParserAnswersNullForNoDocumentAndAnEmptyRootForOneWithoutARoot)
{
    // No document gives a null result, which differs from the empty document below, where a root
    // object comes back with nothing in it. The casts on the other calls give the null pointer the
    // document type, which a bare nullptr would leave open.
    EXPECT_FALSE(DML_21_4_dataModel::ParseDataModelDocument(nullptr, nullptr));
    EXPECT_FALSE(DML_21_4_layoutDef::ParseLayoutDef(static_cast<XMLDocument*>(nullptr), nullptr));
    EXPECT_FALSE(DML_21_4_styleDef::ParseStyleDef(static_cast<XMLDocument*>(nullptr), nullptr));
    EXPECT_FALSE(DML_21_4_colorsDef::ParseColorsDef(static_cast<XMLDocument*>(nullptr), nullptr));
    EXPECT_FALSE(DML_20_1_6_theme::ParseTheme(static_cast<XMLDocument*>(nullptr), nullptr));

    Ref<XMLDocument> empty = XMLDocument::Create();
    RefPtr<DML_21_4_dataModel> model = DML_21_4_dataModel::ParseDataModelDocument(empty.get(), nullptr);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetXMLDocument(), empty.get());
    // The root element is an unnamed tag: nothing to read.
    EXPECT_FALSE(model->m_ptLst || model->m_cxnLst || model->m_extLst || model->m_bg || model->m_whole);
    RefPtr<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(empty.get(), nullptr);
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->m_layoutNode);
    RefPtr<DML_21_4_styleDef> style = DML_21_4_styleDef::ParseStyleDef(empty.get(), nullptr);
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->m_pStyleLbls.empty());
    // With neither a matching label nor a default scene to fall back on, the lookup yields null,
    // so its callers must be ready for that even when the style definition itself exists.
    EXPECT_FALSE(DiagramMLLookups::GetSceneForStyleLabel(*style, String::Create(u"node1").get()));
    // A theme part without a root is an empty theme, not a null tag walked.
    RefPtr<DML_20_1_6_theme> theme = DML_20_1_6_theme::ParseTheme(empty.get(), nullptr);
    ASSERT_TRUE(theme);
    EXPECT_FALSE(theme->m_themeElements);
}

TEST(DiagramElements, AnyRootIsReadAsThePartsRootAndOwnsItsDocument)
{
    // Declared outside the inner block so that it outlives the test's own reference to the
    // document. Once the block closes, the model's reference is what keeps the tree alive.
    RefPtr<DML_21_4_dataModel> model;
    {
        // A layoutDef root with a point list among foreign children: the data model parser goes by
        // the children it knows and does not reject the root for its name.
        Ref<XMLDocument> layout = Part(u"layoutDef",
            u"<dgm:layoutNode name=\"x\"/><dgm:ptLst><dgm:pt modelId=\"1\"/></dgm:ptLst><dgm:title val=\"t\"/>");
        model = DML_21_4_dataModel::ParseDataModelDocument(layout.get(), nullptr);
    }
    ASSERT_TRUE(model && model->m_ptLst);
    ASSERT_EQ(model->m_ptLst->m_pPts.size(), 1u);
    // The document lives with the root: the point's text is still there.
    EXPECT_EQ(Text(model->m_ptLst->m_pPts[0]->m_psModelId), "1");
    EXPECT_EQ(Local(model.get()), "layoutDef");
}

// ---- The data part

TEST(DiagramElements, DataModelCases)
{
    // The check is a plain function pointer, so the lambdas below can capture nothing and work
    // from the model alone. They return void, as the ASSERT macros require. A failed ASSERT leaves
    // just that lambda, and the loop goes on to the next case.
    struct Case {
        const char* name;
        std::u16string_view body;
        const char* dgm;
        // What the model shows: "points=N", "cxns=N", "label=...", ...
        void (*check)(const DML_21_4_dataModel&);
    };
    const Case cases[] = {
        { "no point list", u"<dgm:cxnLst/>", "dgm",
            [](const DML_21_4_dataModel& m) {
                EXPECT_FALSE(m.m_ptLst);
                ASSERT_TRUE(m.m_cxnLst);
                EXPECT_TRUE(m.m_cxnLst->m_pCxns.empty());
            } },
        { "an empty point list", u"<dgm:ptLst/>", "dgm",
            [](const DML_21_4_dataModel& m) {
                ASSERT_TRUE(m.m_ptLst);
                EXPECT_TRUE(m.m_ptLst->m_pPts.empty());
            } },
        { "unknown items of a point are dropped, of a point list kept",
            u"<dgm:ptLst><dgm:pt modelId=\"1\" odd=\"x\"><dgm:odd/></dgm:pt><dgm:other/></dgm:ptLst>", "dgm",
            [](const DML_21_4_dataModel& m) {
                ASSERT_EQ(m.m_ptLst->m_pPts.size(), 1u);
                // The two levels differ on purpose: neither the attribute "odd" nor the child
                // dgm:odd leaves a trace on the point, while the list around it retains dgm:other.
                // Changing how one class treats unknown items must not change the other.
                EXPECT_EQ(Names(*m.m_ptLst->m_pPts[0]), "");
                EXPECT_EQ(Names(*m.m_ptLst), "dgm:other");
            } },
        { "the second property set is kept",
            u"<dgm:ptLst><dgm:pt><dgm:prSet presStyleLbl=\"a\"/><dgm:prSet presStyleLbl=\"b\"/></dgm:pt></dgm:ptLst>",
            "dgm",
            [](const DML_21_4_dataModel& m) {
                // For a child that may occur once, a later one replaces the earlier, so "b" wins
                // over "a". The layout title and the theme's major font follow the same rule
                // further down.
                EXPECT_EQ(Text(m.m_ptLst->m_pPts[0]->m_prSet->m_psPresStyleLbl), "b");
            } },
        { "a label in single quotes with an entity",
            u"<dgm:ptLst><dgm:pt><dgm:prSet presStyleLbl='a&amp;b'/></dgm:pt></dgm:ptLst>", "dgm",
            [](const DML_21_4_dataModel& m) {
                EXPECT_EQ(Text(m.m_ptLst->m_pPts[0]->m_prSet->m_psPresStyleLbl), "a&b");
            } },
        { "the diagram vocabulary under another prefix",
            u"<d:ptLst><d:pt modelId=\"7\" type=\"pres\" cxnId=\"c\"/></d:ptLst>"
            u"<d:cxnLst><d:cxn srcId=\"1\" destId=\"2\" type=\"presOf\"/></d:cxnLst>",
            "d",
            [](const DML_21_4_dataModel& m) {
                ASSERT_TRUE(m.m_ptLst && m.m_cxnLst);
                const DML_21_4_pt& point = *m.m_ptLst->m_pPts.at(0);
                // Joining the fields checks three at once: "7", "pres" and "c" give "7presc". A
                // field that was not read would put the null text into the result.
                EXPECT_EQ(Text(point.m_psModelId) + Text(point.m_psType) + Text(point.m_psCxnId), "7presc");
                const DML_21_4_cxn& link = *m.m_cxnLst->m_pCxns.at(0);
                EXPECT_EQ(Text(link.m_psSrcId) + Text(link.m_psDestId) + Text(link.m_psType), "12presOf");
            } },
        { "a prefix bound elsewhere is not the diagram's", u"<x:ptLst xmlns:x=\"urn:other\"><x:pt/></x:ptLst>", "dgm",
            [](const DML_21_4_dataModel& m) { EXPECT_FALSE(m.m_ptLst); } },
        { "extensions keep their subtree; other children are dropped",
            u"<dgm:extLst><a:ext uri=\"u\"><x:deep xmlns:x=\"urn:x\"/></a:ext><dgm:odd/></dgm:extLst>", "dgm",
            [](const DML_21_4_dataModel& m) {
                ASSERT_TRUE(m.m_extLst);
                ASSERT_EQ(m.m_extLst->m_pExts.size(), 1u);
                // The extension is not typed any further. Its source element must still hold
                // x:deep, because later lookups search that raw subtree.
                EXPECT_EQ(m.m_extLst->m_pExts[0]->GetXMLTag()->GetSubTagCount(), 1u);
            } },
        { "a point's text keeps three paragraphs in order",
            u"<dgm:ptLst><dgm:pt><dgm:t><a:bodyPr/><a:p>1</a:p><a:p>2</a:p><a:p>3</a:p></dgm:t></dgm:pt></dgm:ptLst>",
            "dgm",
            [](const DML_21_4_dataModel& m) {
                const DML_21_4_t& text = *m.m_ptLst->m_pPts[0]->m_t;
                ASSERT_EQ(text.m_pPs.size(), 3u);
                EXPECT_EQ(text.m_pPs[2]->GetXMLTag()->GetCText(true)->UTF8(), "3");
                EXPECT_TRUE(text.m_bodyPr);
            } },
        { "a background's solid fill is typed, its gradient plain",
            u"<dgm:bg><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:gradFill/></dgm:bg>", "dgm",
            [](const DML_21_4_dataModel& m) {
                ASSERT_TRUE(m.m_bg && m.m_bg->m_solidFill && m.m_bg->m_gradFill);
                EXPECT_TRUE(m.m_bg->m_solidFill->m_srgbClr);
                // Here the gradient stays a plain element without a typed class, unlike the solid
                // fill beside it. In a theme's fill style list the same element name does become a
                // typed gradient, so the class depends on the parent.
                EXPECT_FALSE(DynamicCast<DrawingMLBase>(m.m_bg->m_gradFill.get()));
            } },
        { "layout variables keep val in their own field",
            u"<dgm:ptLst><dgm:pt><dgm:prSet><dgm:presLayoutVars><dgm:animLvl val=\"lvl\"/>"
            u"<dgm:resizeHandles val=\"exact\" extra=\"1\"/></dgm:presLayoutVars></dgm:prSet></dgm:pt></dgm:ptLst>",
            "dgm",
            [](const DML_21_4_dataModel& m) {
                const DML_21_4_presLayoutVars& vars = *m.m_ptLst->m_pPts[0]->m_prSet->m_presLayoutVars;
                EXPECT_EQ(Text(vars.m_animLvl->m_psVal), "lvl");
                // These elements store val in a field of their own, so the general string value
                // stays null. The adjust value in LayoutFields goes the other way, and code
                // reading val has to know which kind it holds.
                EXPECT_FALSE(vars.m_animLvl->GetStringValue());
                EXPECT_EQ(Text(vars.m_resizeHandles->m_psVal), "exact");
                EXPECT_EQ(Names(*vars.m_resizeHandles), "");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widens the prefix one char at a time, which is right for ASCII prefixes such as "dgm"
        // and "d".
        std::u16string dgm(c.dgm, c.dgm + std::char_traits<char>::length(c.dgm));
        Ref<XMLDocument> part = Part(u"dataModel", c.body, dgm);
        RefPtr<DML_21_4_dataModel> model = DML_21_4_dataModel::ParseDataModelDocument(part.get(), nullptr);
        ASSERT_TRUE(model);
        c.check(*model);
    }
}

TEST(DiagramElements, TheDrawingIsTheFirstExtensionThatHoldsOne)
{
    // The relId column holds what Text returns, so the null text stands for no drawing. An
    // extension holding some other element is passed over and the search goes on, which is why the
    // third case finds rId9 in its second extension.
    struct Case {
        const char* name;
        std::u16string_view body;
        const char* relId;
    };
    const Case cases[] = {
        { "no extension list", u"<dgm:ptLst/>", "<null>" },
        { "the first extension",
            u"<dgm:extLst><a:ext><dsp:dataModelExt xmlns:dsp=\"urn:d\" relId=\"rId6\"/></a:ext>"
            u"</dgm:extLst>",
            "rId6" },
        { "after an extension of another kind",
            u"<dgm:extLst><a:ext uri=\"other\"><x:thing xmlns:x=\"urn:x\"/></a:ext>"
            u"<a:ext><dsp:dataModelExt xmlns:dsp=\"urn:d\" relId=\"rId9\"/></a:ext></dgm:extLst>",
            "rId9" },
        { "no extension names a drawing", u"<dgm:extLst><a:ext uri=\"other\"/></dgm:extLst>", "<null>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DML_21_4_dataModel> model = ParseData(c.body);
        ASSERT_TRUE(model);
        EXPECT_EQ(Text(DiagramMLLookups::GetDrawingRelationshipId(*model)), c.relId);
    }
}

// ---- The layout definition

std::string Outline(const DiagramMLBase& element)
{
    // Writes the tree as one line, calling itself for each nested element. Statements list their
    // children in parentheses with a space after each child, so a node holding one alg reads
    // "layoutNode(alg )". An element that is neither a statement nor a choose adds its name alone.
    std::string out = Local(&element);
    if (auto* statement = DynamicCast<DML_21_4_StatementBase>(&element)) {
        out += "(";
        for (const Ref<DiagramMLBase>& child : statement->m_pElements)
            out += Outline(*child) + " ";
        out += ")";
    } else if (auto* choose = DynamicCast<DML_21_4_choose>(&element)) {
        // A choose keeps its branches apart from the statement list, so the ifs come first and the
        // else last, whatever their order in the part. The input if, else a, if, else b gives
        // "choose[if() if() else(alg )]": both ifs stay, and the second else replaces the first.
        out += "[";
        for (const Ref<DML_21_4_if>& branch : choose->m_pIfs)
            out += Outline(*branch) + " ";
        if (choose->m_else)
            out += Outline(*choose->m_else);
        out += "]";
    }
    return out;
}

TEST(DiagramElements, LayoutCases)
{
    struct Case {
        const char* name;
        std::u16string_view body;
        std::string outline;
    };
    const Case cases[] = {
        { "statements keep document order",
            u"<dgm:layoutNode><dgm:shape/><dgm:alg/><dgm:forEach/><dgm:layoutNode/></dgm:layoutNode>",
            "layoutNode(shape alg forEach() layoutNode() )" },
        { "a node in a for-each in a choose's else",
            u"<dgm:layoutNode><dgm:choose><dgm:else><dgm:forEach><dgm:layoutNode/></dgm:forEach></dgm:else>"
            u"</dgm:choose></dgm:layoutNode>",
            "layoutNode(choose[else(forEach(layoutNode() ) )] )" },
        { "a variable list lands in a node's statements, not a for-each's",
            u"<dgm:layoutNode><dgm:varLst/><dgm:forEach><dgm:varLst/></dgm:forEach></dgm:layoutNode>",
            "layoutNode(varLst forEach() )" },
        { "two ifs and the second else",
            u"<dgm:layoutNode><dgm:choose><dgm:if/><dgm:else name=\"a\"/><dgm:if/>"
            u"<dgm:else name=\"b\"><dgm:alg/></dgm:else></dgm:choose></dgm:layoutNode>",
            "layoutNode(choose[if() if() else(alg )] )" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DML_21_4_layoutDef> layout
            = DML_21_4_layoutDef::ParseLayoutDef(Part(u"layoutDef", c.body).get(), nullptr);
        ASSERT_TRUE(layout && layout->m_layoutNode);
        // The comparison is exact down to the spaces Outline puts after children, so the expected
        // strings in the table must carry them too.
        EXPECT_EQ(Outline(*layout->m_layoutNode), c.outline);
    }
}

TEST(DiagramElements, LayoutFields)
{
    RefPtr<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(
        Part(u"layoutDef",
            u"<dgm:title val=\"one\"/><dgm:title val=\"two\"/>"
            u"<dgm:sampData useDef=\"1\"><dgm:dataModel><dgm:ptLst><dgm:pt modelId=\"s\"/></dgm:ptLst></dgm:dataModel>"
            u"</dgm:sampData>"
            u"<dgm:layoutNode name=\"root\"><dgm:forEach name=\"f\"><dgm:varLst/></dgm:forEach>"
            u"<dgm:presOf hideLastTrans=\"0\"/><dgm:shape xmlns:r=\"http://schemas.openxmlformats.org/"
            u"officeDocument/2006/relationships\" r:blip=\"rId1\"><dgm:adjLst><dgm:adj idx=\"1\" val=\"0.5\"/>"
            u"</dgm:adjLst></dgm:shape><dgm:alg><dgm:param type=\"ar\" val=\"2\"/></dgm:alg></dgm:layoutNode>")
            .get(),
        nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(Names(*layout), "");
    // A layout definition has a single title field, so "two" replaces "one". A colours definition
    // collects its titles in a list instead.
    EXPECT_EQ(Text(layout->m_title->m_psVal), "two");
    EXPECT_FALSE(layout->m_title->GetStringValue());
    ASSERT_TRUE(layout->m_sampData && layout->m_sampData->m_dataModel);
    // The sample data model is nested in the layout part, so it carries no document; that belongs
    // to the object made for a part's root.
    EXPECT_FALSE(layout->m_sampData->m_dataModel->GetXMLDocument());
    EXPECT_EQ(Text(layout->m_sampData->m_dataModel->m_ptLst->m_pPts.at(0)->m_psModelId), "s");
    const auto& elements = layout->m_layoutNode->m_pElements;
    // The four children of different kinds share one list in document order: forEach, presOf,
    // shape, alg. The indexes and casts below rely on that order, so this count must hold before
    // they run.
    ASSERT_EQ(elements.size(), 4u);
    auto* each = DynamicCast<DML_21_4_forEach>(elements[0].get());
    ASSERT_TRUE(each);
    EXPECT_EQ(Text(each->m_psName_), "f");
    // A for-each does not take the variable list as a statement but retains it as unrecognised,
    // whereas a layout node puts it in its list.
    EXPECT_EQ(Names(*each), "dgm:varLst");
    EXPECT_EQ(Text(DynamicCast<DML_21_4_presOf>(elements[1].get())->m_psHideLastTrans), "0");
    auto* shape = DynamicCast<DML_21_4_shape>(elements[2].get());
    ASSERT_TRUE(shape);
    EXPECT_EQ(Text(shape->m_psBlip), "rId1");
    // The blip attribute was taken into its field under the relationships namespace, so it must
    // not appear a second time among the unrecognised ones.
    EXPECT_EQ(Names(*shape), "");
    const DML_21_4_adj& adj = *shape->m_adjLst->m_pAdjs.at(0);
    EXPECT_EQ(Text(adj.m_psIdx), "1");
    // An adjust value leaves val in the general string value, while the parameter checked next has
    // a field for it and leaves the string value null.
    EXPECT_EQ(adj.GetStringValue()->UTF8(), "0.5");
    const DML_21_4_param& param = *DynamicCast<DML_21_4_alg>(elements[3].get())->m_pParams.at(0);
    EXPECT_EQ(Text(param.m_psVal), "2");
    EXPECT_FALSE(param.GetStringValue());
}

// ---- Colours and style definitions

TEST(DiagramElements, ColoursAndStyleCases)
{
    RefPtr<DML_21_4_colorsDef> colours = DML_21_4_colorsDef::ParseColorsDef(
        Part(u"colorsDef",
            u"<dgm:title lang=\"en\" val=\"a\"/><dgm:title lang=\"de\" val=\"b\"/><dgm:catLst><dgm:cat type=\"t\"/>"
            u"</dgm:catLst><dgm:styleLbl name=\"node1\"><dgm:fillClrLst meth=\"repeat\"><a:srgbClr val=\"FF0000\"/>"
            u"<a:hslClr hue=\"0\"/><a:schemeClr val=\"accent1\"/><a:other/></dgm:fillClrLst><dgm:linClrLst/>"
            u"</dgm:styleLbl>")
            .get(),
        nullptr);
    ASSERT_TRUE(colours);
    EXPECT_EQ(Names(*colours), "");
    ASSERT_EQ(colours->m_pTitles.size(), 2u);
    EXPECT_EQ(Text(colours->m_pTitles[1]->m_psLang), "de");
    // The same element name yields a different class in a colours part than in a style part, where
    // the cast further down is to DML_21_4_catLst.
    EXPECT_TRUE(DynamicCast<DML_21_4_4_2_catLst>(colours->m_catLst.get()));
    const DML_21_4_styleLbl& label = *colours->m_pStyleLbls.at(0);
    const DML_21_4_fillClrLst& fills = *label.m_fillClrLst;
    // Four children go in and three count as colours, in document order; a:other ends up among the
    // unrecognised. The entries also differ in kind: the hslClr is typed, while the srgbClr stays
    // a plain element.
    ASSERT_EQ(fills.m_pClrs_.size(), 3u);
    EXPECT_EQ(Local(fills.m_pClrs_[0].get()) + Local(fills.m_pClrs_[1].get()) + Local(fills.m_pClrs_[2].get()),
        "srgbClrhslClrschemeClr");
    EXPECT_TRUE(DynamicCast<DML_20_1_2_3_hslClr>(fills.m_pClrs_[1].get()));
    EXPECT_FALSE(DynamicCast<DrawingMLBase>(fills.m_pClrs_[0].get()));
    EXPECT_EQ(Names(fills), "a:other");
    EXPECT_EQ(Text(fills.m_psMeth_), "repeat");
    // The empty linClrLst still produces an object, with its unset attributes null and no default
    // filled in.
    EXPECT_FALSE(label.m_linClrLst->m_psMeth_ || label.m_linClrLst->m_psHueDir_);

    RefPtr<DML_21_4_styleDef> style = DML_21_4_styleDef::ParseStyleDef(
        Part(u"styleDef",
            u"<dgm:catLst/><dgm:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"flat\"/></dgm:scene3d>"
            u"<dgm:styleLbl name=\"node1\"><dgm:scene3d><a:lightRig rig=\"soft\"/></dgm:scene3d>"
            u"<dgm:sp3d z=\"1\" extrusionH=\"2\"><a:bevelT/></dgm:sp3d><dgm:style><a:lnRef idx=\"2\"/></dgm:style>"
            u"</dgm:styleLbl><dgm:styleLbl name=\"node1\"><dgm:scene3d><a:lightRig rig=\"harsh\"/></dgm:scene3d>"
            u"</dgm:styleLbl><dgm:styleLbl name=\"bare\"/>")
            .get(),
        nullptr);
    ASSERT_TRUE(style);
    EXPECT_TRUE(DynamicCast<DML_21_4_catLst>(style->m_catLst.get()));
    // Both labels named "node1" are in the list, and this is the first. The scene lookup below
    // must settle on it too, giving "soft" and not "harsh".
    const DML_21_4_5_10_styleLbl& first = *style->m_pStyleLbls.at(0);
    EXPECT_EQ(Text(first.m_sp3d->m_psZ) + Text(first.m_sp3d->m_psExtrusionH), "12");
    EXPECT_TRUE(first.m_sp3d->m_bevelT);
    EXPECT_EQ(UTF8(first.m_style->m_lnRef->GetXMLTag()->NameView()), "a:lnRef");
    struct Label {
        const char16_t* name;
        const char* rig;
    };
    const Label labels[] = {
        { u"node1", "soft" }, // the first label of the name
        { u"bare", "flat" }, // a label without a scene: the default
        { u"missing", "flat" }, // no such label
        { nullptr, "flat" }, // a point without a label
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.rig);
        // The null entry stays a null name, which stands for a point that carries no label. The
        // local variable keeps the string alive during the lookup.
        RefPtr<String> name = l.name ? RefPtr<String>(String::Create(l.name)) : nullptr;
        XMLTag* scene = DiagramMLLookups::GetSceneForStyleLabel(*style, name.get());
        ASSERT_TRUE(scene);
        // Takes the last child because the scenes differ in shape. The default scene has a camera
        // and then a light rig, so the count of 2 gives index 1; a label's scene has the rig
        // alone, so the count of 1 gives index 0.
        XMLTag* rig = scene->GetSubTag(scene->GetSubTagCount() - 1);
        EXPECT_EQ(Text(rig->GetAttribute(0)->GetUnquotedValue(true)), l.rig);
    }
}

// ---- Themes

TEST(DiagramElements, ThemeCases)
{
    // Packs the special cases into one part: a major font given twice, an empty background fill
    // list, an effect style with both kinds of effect, and colour lists whose entries are not
    // typed.
    const std::u16string theme = std::u16string(u"<a:theme xmlns:a=\"") + kDrawingMain
        + u"\" name=\"T\"><a:themeElements><a:clrScheme name=\"C\"><a:dk1><a:sysClr val=\"windowText\" "
          u"lastClr=\"000000\"/></a:dk1></a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin "
          u"typeface=\"First\"/></a:majorFont><a:majorFont><a:latin typeface=\"Second\"/><a:font script=\"A\" "
          u"typeface=\"a\"/><a:font script=\"B\" typeface=\"b\"/><a:font script=\"C\" typeface=\"c\"/></a:majorFont>"
          u"</a:fontScheme><a:fmtScheme name=\"M\"><a:fillStyleLst><a:solidFill/><a:gradFill/><a:noFill/>"
          u"</a:fillStyleLst><a:bgFillStyleLst/><a:effectStyleLst><a:effectStyle><a:effectLst/><a:effectDag/>"
          u"</a:effectStyle></a:effectStyleLst></a:fmtScheme></a:themeElements><a:custClrLst><a:custClr/><a:custClr/>"
          u"</a:custClrLst><a:extraClrSchemeLst><a:extraClrScheme><a:clrScheme/></a:extraClrScheme>"
          u"</a:extraClrSchemeLst></a:theme>";
    Ref<XMLDocument> document = MustParse(theme);
    RefPtr<DML_20_1_6_theme> parsed = DML_20_1_6_theme::ParseTheme(document.get(), nullptr);
    ASSERT_TRUE(parsed && parsed->m_themeElements);
    EXPECT_EQ(parsed->GetXMLDocument(), document.get());
    EXPECT_EQ(Text(parsed->m_psName), "T");
    const DML_20_1_6_themeElements& elements = *parsed->m_themeElements;
    EXPECT_EQ(Text(elements.m_clrScheme->m_psName), "C");
    const DML_20_1_4_1_dk1& dk1 = *elements.m_clrScheme->m_dk1;
    // A colour slot has one field per kind of colour, and just the one matching the child is set.
    // Code reading a slot must test the fields in turn.
    EXPECT_TRUE(dk1.m_sysClr && !dk1.m_srgbClr && !dk1.m_schemeClr && !dk1.m_hslClr && !dk1.m_prstClr);
    EXPECT_EQ(Text(dk1.m_sysClr->m_psLastClr), "000000");
    const DML_20_1_4_1_majorFont& major = *elements.m_fontScheme->m_majorFont;
    // The second majorFont replaces the first as a whole. Its latin typeface and its three script
    // fonts come from the same element, and nothing of "First" is merged in.
    EXPECT_EQ(Text(major.m_latin->m_psTypeface), "Second");
    ASSERT_EQ(major.m_pFonts.size(), 3u);
    EXPECT_EQ(Text(major.m_pFonts[2]->m_psScript), "C");
    const DML_20_1_4_1_fmtScheme& format = *elements.m_fmtScheme;
    EXPECT_EQ(format.m_fillStyleLst->m_pFillStyles.size(), 3u);
    // The fill styles form one list in document order, solid, gradient, none, so index 1 is the
    // gradient. Sorting them by kind would break any reference by position.
    EXPECT_TRUE(DynamicCast<DML_20_1_8_gradFill>(format.m_fillStyleLst->m_pFillStyles[1].get()));
    EXPECT_TRUE(format.m_bgFillStyleLst->m_pFillStyles.empty());
    const DML_20_1_4_1_effectStyle& effect = *format.m_effectStyleLst->m_pEffectStyles.at(0);
    EXPECT_TRUE(effect.m_effectLst && effect.m_effectDag);
    // Custom colours have no typed class here, so the list retains both entries as unrecognised,
    // repeats included. The clrScheme inside an extra scheme is treated likewise.
    EXPECT_EQ(Names(*parsed->m_custClrLst), "a:custClr,a:custClr");
    EXPECT_EQ(Names(*parsed->m_extraClrSchemeLst->m_pExtraClrSchemes.at(0)), "a:clrScheme");

    // Another root still yields the recognised children.
    Ref<XMLDocument> other = MustParse(
        std::u16string(u"<a:themeOverride xmlns:a=\"") + kDrawingMain + u"\"><a:themeElements/></a:themeOverride>");
    RefPtr<DML_20_1_6_theme> overridden = DML_20_1_6_theme::ParseTheme(other.get(), nullptr);
    ASSERT_TRUE(overridden);
    EXPECT_TRUE(overridden->m_themeElements);
}

// ---- Hostile shapes

TEST(DiagramElements, DeepStatementsStopAtTheNestingCap)
{
    // Far deeper than the nesting cap, so a parser that recursed for each level without a limit
    // would risk running out of stack.
    constexpr int kDepth = 100000;
    std::u16string body;
    for (int i = 0; i < kDepth; ++i)
        body += u"<dgm:layoutNode>";
    for (int i = 0; i < kDepth; ++i)
        body += u"</dgm:layoutNode>";
    RefPtr<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(Part(u"layoutDef", body).get(), nullptr);
    ASSERT_TRUE(layout && layout->m_layoutNode);
    // Starts at 1 for the outermost layoutNode and adds one per step down. The walk is a loop, not
    // a call to Outline, so its own stack use does not grow with the depth. It ends at the deepest
    // parsed node, whose statement list is empty because its child was not parsed.
    uint32_t depth = 1;
    const DML_21_4_StatementBase* node = layout->m_layoutNode.get();
    while (!node->m_pElements.empty()) {
        node = DynamicCast<DML_21_4_StatementBase>(node->m_pElements[0].get());
        ASSERT_TRUE(node);
        ++depth;
    }
    // The count covers layout nodes and leaves out the layoutDef above them. The cap bounds it
    // from above, and the floor of 100 catches a parser that gives up too early on ordinary
    // nesting.
    EXPECT_LT(depth, DrawingMLElementLimits::kMaxElementNesting);
    EXPECT_GT(depth, 100u);
    // The first statement past the cap is kept, unparsed.
    EXPECT_EQ(Names(*node), "dgm:layoutNode");
}

TEST(DiagramElements, LongListsStayLinear)
{
    constexpr int kCount = 100000;
    std::u16string points, colours;
    for (int i = 0; i < kCount; ++i) {
        // The ids run from a to z and then repeat, so "z" first occurs at the 26th point and
        // thousands of times in all. The lookup must cope with duplicates; the check below
        // compares the id's text and not which of those points was returned.
        points += u"<dgm:pt modelId=\"" + std::u16string(1, u'a' + i % 26) + u"\"/>";
        colours += u"<a:schemeClr val=\"accent1\"/>";
    }
    RefPtr<DML_21_4_dataModel> model = ParseData(u"<dgm:ptLst>" + points + u"</dgm:ptLst>");
    ASSERT_TRUE(model && model->m_ptLst);
    EXPECT_EQ(model->m_ptLst->m_pPts.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(Text(DiagramMLLookups::FindPoint(*model, String::Create(u"z").get())->m_psModelId), "z");
    RefPtr<DML_21_4_colorsDef> list = DML_21_4_colorsDef::ParseColorsDef(
        Part(u"colorsDef", u"<dgm:styleLbl><dgm:fillClrLst>" + colours + u"</dgm:fillClrLst></dgm:styleLbl>").get(),
        nullptr);
    ASSERT_TRUE(list);
    // The style label here has no name and is still listed. Its colours arrive through the same
    // list code as the short case above, now with 100000 entries, none lost or merged though they
    // are identical.
    EXPECT_EQ(list->m_pStyleLbls.at(0)->m_fillClrLst->m_pClrs_.size(), static_cast<size_t>(kCount));
}

} // namespace diagramtest
} // namespace kelmo
