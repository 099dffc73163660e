/*
 * Tests the reading of spreadsheet drawing parts: which anchors a root yields, which object each
 * anchor holds, and how alternate content picks a branch. Tests hand ParseDrawing the inside of a
 * root element, and it wraps, parses and returns the document together with the object tree.
 * DescribeAll flattens the tree into short strings where only kind and presence matter, while
 * other tests follow the fields directly. The shallow flag matters throughout: anchors come out
 * the same either way, but a shallow parse leaves the objects inside them unread. The last test
 * feeds very deep and very long input.
 */
#include "Engine/OpenXML/OpenXML_20_5.h"
#include "Engine/OpenXML/SML_Anchors.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

using xmltest::MustParse;

// Only an opening tag; ParseDrawing supplies the closing one. The prefixes declared here decide
// how Requires is judged: a and xdr are bound and understood, a14 is bound yet not understood, and
// zz is left unbound on purpose.
constexpr std::u16string_view kRoot
    = u"<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
      u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      u" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
      u" xmlns:a14=\"http://schemas.microsoft.com/office/drawing/2010/main\">";

// Holds the document beside the drawing so that it lives for as long as a test reads the drawing's
// objects and their tags.
struct ParsedSheetDrawing {
    Ref<XMLDocument> document;
    Ref<SML_wsDr> drawing;
};

// The body must be well-formed content for the root, using prefixes that kRoot declares or that it
// declares itself. An empty body gives a root without children.
ParsedSheetDrawing ParseDrawing(std::u16string_view body, bool shallow)
{
    Ref<XMLDocument> document = MustParse(std::u16string(kRoot) + std::u16string(body) + u"</xdr:wsDr>");
    Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(document->GetRootTag(), nullptr, shallow);
    return { document, drawing };
}

// A null field prints as <null>, so an absent attribute can be told from an empty one and a failed
// comparison shows a value instead of dereferencing null.
std::string FieldText(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

// The anchor's kind, then the local name of each object field set, in the
// base's order.
std::string Describe(const SML_anchor_Base& anchor)
{
    // "abs" is what remains when both casts fail, not the result of a third cast, so a further
    // anchor kind would also print as "abs".
    std::string out
        = DynamicCast<SML_twoCellAnchor>(&anchor) ? "two" : (DynamicCast<SML_oneCellAnchor>(&anchor) ? "one" : "abs");
    // Tests presence only and never looks inside the object, which is why one expected string can
    // serve both shallow and deep parses.
    auto add = [&](const char* name, const OpenXMLBase* field) {
        if (field)
            out += std::string(" ") + name;
    };
    add("sp", anchor.m_pSML_sp_.get());
    add("grpSp", anchor.m_pSML_grpSp_.get());
    add("graphicFrame", anchor.m_pSML_graphicFrame_.get());
    add("cxnSp", anchor.m_pSML_cxnSp_.get());
    add("pic", anchor.m_pSML_pic_.get());
    add("contentPart", anchor.m_pSML_contentPart_.get());
    add("clientData", anchor.m_pSML_clientData_.get());
    return out;
}

// One string per anchor, in the order of m_pAnchors, so a single vector comparison checks the
// count, the kinds, the order and the objects held.
std::vector<std::string> DescribeAll(const SML_wsDr& drawing)
{
    std::vector<std::string> out;
    for (const Ref<SML_anchor_Base>& anchor : drawing.m_pAnchors)
        out.push_back(Describe(*anchor));
    return out;
}

constexpr std::u16string_view kSp = u"<xdr:sp><xdr:spPr/></xdr:sp>";
constexpr std::u16string_view kPic = u"<xdr:pic><xdr:spPr/></xdr:pic>";

// Which anchors a drawing gives, and which objects they hold, alternate
// content taking the first understood choice, else the fallback, at both
// levels.
TEST(SheetDrawingElements, AnchorsAndAlternateContent)
{
    // Copies as std::u16string, because a string literal cannot be joined to a string_view with +.
    const std::u16string sp(kSp), pic(kPic);
    // An empty anchors list means that the drawing must come out with no anchor at all. As an
    // example, in the case with three choices the one for a14 is passed over, "xdr a" names two
    // understood prefixes and so gives "one", and the later choice for a adds nothing although it
    // is understood too.
    struct Case {
        const char* name;
        std::u16string body;
        std::vector<std::string> anchors;
    } cases[] = {
        { "a choice's anchor keeps its block's place",
            u"<xdr:twoCellAnchor>" + sp
                + u"</xdr:twoCellAnchor><mc:AlternateContent><mc:Choice Requires=\"a\"><xdr:oneCellAnchor>" + pic
                + u"</xdr:oneCellAnchor></mc:Choice></mc:AlternateContent><xdr:absoluteAnchor>" + sp
                + u"</xdr:absoluteAnchor>",
            { "two sp", "one pic", "abs sp" } },
        { "a fallback alone is read",
            u"<mc:AlternateContent><mc:Fallback><xdr:oneCellAnchor/></mc:Fallback></mc:AlternateContent>", { "one" } },
        { "a choice that needs an unknown vocabulary gives way to the fallback",
            u"<mc:AlternateContent><mc:Choice Requires=\"a14\"><xdr:twoCellAnchor/></mc:Choice>"
            u"<mc:Fallback><xdr:absoluteAnchor/></mc:Fallback></mc:AlternateContent>",
            { "abs" } },
        { "an unbound Requires prefix is not understood",
            u"<mc:AlternateContent><mc:Choice Requires=\"zz\"><xdr:twoCellAnchor/></mc:Choice></mc:AlternateContent>",
            {} },
        { "the first understood choice of several wins",
            u"<mc:AlternateContent><mc:Choice Requires=\"a14\"><xdr:twoCellAnchor/></mc:Choice>"
            u"<mc:Choice Requires=\"xdr a\"><xdr:oneCellAnchor/></mc:Choice>"
            u"<mc:Choice Requires=\"a\"><xdr:absoluteAnchor/></mc:Choice></mc:AlternateContent>",
            { "one" } },
        { "every anchor of the branch counts, other elements do not",
            u"<mc:AlternateContent><mc:Choice Requires=\"a\"><xdr:sp/><xdr:oneCellAnchor/><xdr:twoCellAnchor/>"
            u"</mc:Choice></mc:AlternateContent>",
            { "one", "two" } },
        { "neither branch gives nothing", u"<mc:AlternateContent/><mc:AlternateContent><x/></mc:AlternateContent>",
            {} },
        { "a block nested in a branch is not entered",
            u"<mc:AlternateContent><mc:Choice Requires=\"a\"><mc:AlternateContent><mc:Fallback>"
            u"<xdr:oneCellAnchor/></mc:Fallback></mc:AlternateContent></mc:Choice></mc:AlternateContent>",
            {} },
        { "in an anchor, the chosen branch's object replaces none read before it",
            u"<xdr:twoCellAnchor><mc:AlternateContent><mc:Choice Requires=\"a14\">" + sp + u"</mc:Choice><mc:Fallback>"
                + pic + u"</mc:Fallback></mc:AlternateContent></xdr:twoCellAnchor>",
            { "two pic" } },
        { "in an anchor, an understood choice is read like at the root",
            u"<xdr:oneCellAnchor><mc:AlternateContent><mc:Choice Requires=\"a\">" + sp + u"</mc:Choice><mc:Fallback>"
                + pic + u"</mc:Fallback></mc:AlternateContent></xdr:oneCellAnchor>",
            { "one sp" } },
        { "a branch's client data and content part are skipped",
            u"<xdr:absoluteAnchor><mc:AlternateContent><mc:Fallback><xdr:clientData/><xdr:contentPart r:id=\"x\"/>"
            u"</mc:Fallback></mc:AlternateContent><xdr:clientData/></xdr:absoluteAnchor>",
            { "abs clientData" } },
        { "children of other vocabularies and unknown names leave no trace",
            u"<xdr:twoCellAnchor><a:sp/><xdr:unknown/><xdr:contentPart r:id=\"rId1\"/></xdr:twoCellAnchor>"
            u"<a:twoCellAnchor/><wsDr/>",
            { "two contentPart" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both modes must agree with the same list: a shallow parse may leave objects unread, but
        // it still has to find the same anchors and set the same fields.
        for (bool shallow : { true, false }) {
            ParsedSheetDrawing parsed = ParseDrawing(c.body, shallow);
            EXPECT_EQ(DescribeAll(*parsed.drawing), c.anchors) << (shallow ? "shallow" : "deep");
        }
    }
}

// The first half parses shallowly and checks what is read even then: markers, positions, extents
// and the anchor's own attributes. The second half parses deeply and follows one shape down to its
// text.
TEST(SheetDrawingElements, MarkersPositionsAndShallowObjects)
{
    ParsedSheetDrawing parsed = ParseDrawing(
        u"<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from><xdr:col>3</xdr:col><xdr:colOff>12&amp;</xdr:colOff>"
        u"<xdr:row>99999999999999999999999</xdr:row></xdr:from><xdr:to><xdr:rowOff>-5</xdr:rowOff></xdr:to>"
        u"<xdr:sp macro=\"m\"><xdr:spPr><a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:sp></xdr:twoCellAnchor>"
        u"<xdr:oneCellAnchor><xdr:ext cx=\"10\" cy=\"20\"/></xdr:oneCellAnchor>"
        u"<xdr:absoluteAnchor><xdr:pos x=\"1\" y=\"2\"/><xdr:ext cx=\"3\"/></xdr:absoluteAnchor>",
        true);
    // Fatal on a mismatch, since the checks below index elements 0 to 2 without a bounds check.
    ASSERT_EQ(parsed.drawing->m_pAnchors.size(), 3u);
    const auto* two = DynamicCast<SML_twoCellAnchor>(parsed.drawing->m_pAnchors[0].get());
    ASSERT_TRUE(two);
    EXPECT_EQ(FieldText(two->m_psEditAs.get()), "oneCell");
    ASSERT_TRUE(two->m_pSML_from_ && two->m_pSML_from_->m_pSML_col);
    EXPECT_EQ(FieldText(two->m_pSML_from_->m_pSML_col->GetCText()), "3");
    // Marker text is kept as decoded text and not checked as a number: the entity becomes a plain
    // ampersand, and the value stays although it is no valid offset.
    EXPECT_EQ(FieldText(two->m_pSML_from_->m_pSML_colOff->GetCText()), "12&");
    EXPECT_FALSE(two->m_pSML_from_->m_pSML_rowOff);
    // Starts at 7, a value absent from the input, so finding 3 afterwards proves that ReadIndex
    // wrote it.
    uint32_t index = 7;
    EXPECT_TRUE(SML_MarkerBase::ReadIndex(two->m_pSML_from_->m_pSML_col.get(), &index));
    EXPECT_EQ(index, 3u);
    // The row element itself is kept; only the conversion fails, as the value is far above
    // 4294967295. What index holds after a failure is not checked, so callers should rely on the
    // return value.
    EXPECT_FALSE(SML_MarkerBase::ReadIndex(two->m_pSML_from_->m_pSML_row.get(), &index)) << "past 32 bits";
    EXPECT_FALSE(SML_MarkerBase::ReadIndex(two->m_pSML_to->m_pSML_rowOff.get(), &index)) << "a sign";
    // Null is an accepted argument that reads as false, so a field that may be missing can be
    // passed straight in.
    EXPECT_FALSE(SML_MarkerBase::ReadIndex(nullptr, &index));
    // Shallow: an object over its tag with nothing read.
    ASSERT_TRUE(two->m_pSML_sp_);
    // The tag stays reachable from an unread object. The markup does have a macro attribute and an
    // spPr child, so the two null fields below come from the shallow mode and not from missing
    // input.
    EXPECT_EQ(two->m_pSML_sp_->GetXMLTag()->NameView(), u"xdr:sp");
    EXPECT_FALSE(two->m_pSML_sp_->m_pSML_spPr);
    EXPECT_FALSE(two->m_pSML_sp_->m_psMacro);

    const auto* one = DynamicCast<SML_oneCellAnchor>(parsed.drawing->m_pAnchors[1].get());
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->m_pSML_from_) << "a missing marker stays null";
    EXPECT_EQ(FieldText(one->m_pSML_ext->m_psCy.get()), "20");
    const auto* absolute = DynamicCast<SML_absoluteAnchor>(parsed.drawing->m_pAnchors[2].get());
    ASSERT_TRUE(absolute);
    EXPECT_EQ(FieldText(absolute->m_pSML_pos->m_psY.get()), "2");
    // The ext object exists because its element does; only the field for the absent cy is null.
    EXPECT_EQ(FieldText(absolute->m_pSML_ext->m_psCy.get()), "<null>");

    ParsedSheetDrawing deep
        = ParseDrawing(u"<xdr:twoCellAnchor><xdr:sp macro=\"m\"><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"S\">"
                       u"<a:hlinkClick r:id=\"rId3\"/><a:unknown/></xdr:cNvPr></xdr:nvSpPr>"
                       u"<xdr:spPr><a:prstGeom prst=\"rect\"/><a:solidFill/></xdr:spPr>"
                       u"<xdr:txBody><a:bodyPr/><a:p/><a:p/></xdr:txBody></xdr:sp></xdr:twoCellAnchor>",
            false);
    // at() throws on an empty list, which the test framework reports as a failure, where [] would
    // be undefined behaviour.
    const SML_sp* sp = deep.drawing->m_pAnchors.at(0)->m_pSML_sp_.get();
    // Checks each link of the chain in order, because the reference taken to cNvPr below needs all
    // of them to be non-null.
    ASSERT_TRUE(sp && sp->m_pSML_nvSpPr && sp->m_pSML_nvSpPr->m_pSML_cNvPr);
    EXPECT_EQ(FieldText(sp->m_psMacro.get()), "m");
    const SML_cNvPr& cNvPr = *sp->m_pSML_nvSpPr->m_pSML_cNvPr;
    EXPECT_EQ(FieldText(cNvPr.m_psName.get()), "S");
    EXPECT_TRUE(cNvPr.m_pSML_hlinkClick);
    // The markup puts a:unknown beside the hyperlink, so the empty list shows that it was dropped,
    // not that there was nothing to keep.
    EXPECT_TRUE(cNvPr.GetUnrecognisedSubTags().empty()) << "a direct walk keeps nothing";
    ASSERT_TRUE(sp->m_pSML_spPr);
    EXPECT_TRUE(sp->m_pSML_spPr->m_pSML_prstGeom);
    EXPECT_TRUE(sp->m_pSML_spPr->m_pSML_solidFill);
    ASSERT_TRUE(sp->m_pSML_txBody);
    // Repeated paragraphs gather in a list, unlike the single-object fields, where one pointer
    // stands for the element.
    EXPECT_EQ(sp->m_pSML_txBody->m_pPs.size(), 2u);
}

// A group keeps every member in document order; each kind's field holds
// the last of that kind.
TEST(SheetDrawingElements, GroupMembersInDocumentOrder)
{
    ParsedSheetDrawing parsed
        = ParseDrawing(u"<xdr:absoluteAnchor><xdr:grpSp><xdr:nvGrpSpPr/><xdr:sp macro=\"1\"/><xdr:pic/>"
                       u"<xdr:sp macro=\"2\"/><xdr:grpSp><xdr:cxnSp/></xdr:grpSp></xdr:grpSp>"
                       u"</xdr:absoluteAnchor>",
            false);
    const SML_grpSp* group = parsed.drawing->m_pAnchors.at(0)->m_pSML_grpSp_.get();
    ASSERT_TRUE(group);
    std::vector<std::u16string> names;
    for (const Ref<SML_20_5_Base>& member : group->m_pMembers)
        names.push_back(std::u16string(member->GetXMLTag()->NameView()));
    // Four names for five children: nvGrpSpPr fills its own field but is no member. The inner
    // group counts as one member, and its connector does not surface in the outer list.
    EXPECT_EQ(names, (std::vector<std::u16string> { u"xdr:sp", u"xdr:pic", u"xdr:sp", u"xdr:grpSp" }));
    ASSERT_TRUE(group->m_pSML_sp);
    // Shapes with macro 1 and 2 are both members, but the field points at the later one. Code that
    // needs every shape must go through m_pMembers.
    EXPECT_EQ(FieldText(group->m_pSML_sp->m_psMacro.get()), "2");
    EXPECT_TRUE(group->m_pSML_nvGrpSpPr);
    ASSERT_TRUE(group->m_pSML_grpSp);
    EXPECT_TRUE(group->m_pSML_grpSp->m_pSML_cxnSp);
}

// Hostile parts: deep groups, many anchors, many choices, all bounded.
TEST(SheetDrawingElements, HostileDrawings)
{
    {
        // The document parser has to survive this nesting before the drawing is read at all. The
        // parse is deep because a shallow one would not enter the first group.
        constexpr int kDepth = 100000;
        std::u16string body = u"<xdr:twoCellAnchor>";
        for (int i = 0; i < kDepth; ++i)
            body += u"<xdr:grpSp>";
        for (int i = 0; i < kDepth; ++i)
            body += u"</xdr:grpSp>";
        body += u"</xdr:twoCellAnchor>";
        ParsedSheetDrawing parsed = ParseDrawing(body, false);
        ASSERT_EQ(parsed.drawing->m_pAnchors.size(), 1u);
        // Counts the groups linked through m_pSML_grpSp, the outermost being 1. The bounds accept
        // 11 to 199, which leaves the exact limit free to change while ruling out both a walk that
        // barely descends and one that follows the input.
        uint32_t depth = 0;
        for (const SML_grpSp* group = parsed.drawing->m_pAnchors[0]->m_pSML_grpSp_.get(); group;
             group = group->m_pSML_grpSp.get())
            ++depth;
        EXPECT_GT(depth, 10u);
        EXPECT_LT(depth, 200u) << "the walk stops descending";
    }
    {
        std::u16string body;
        for (int i = 0; i < 100000; ++i)
            body += u"<xdr:oneCellAnchor><xdr:ext cx=\"1\" cy=\"1\"/></xdr:oneCellAnchor>";
        // Breadth is not cut off as depth is: all the siblings must arrive.
        ParsedSheetDrawing parsed = ParseDrawing(body, true);
        EXPECT_EQ(parsed.drawing->m_pAnchors.size(), 100000u);
    }
    {
        std::u16string body = u"<mc:AlternateContent>";
        for (int i = 0; i < 10000; ++i)
            body += u"<mc:Choice Requires=\"a14\"><xdr:twoCellAnchor/></mc:Choice>";
        body += u"<mc:Fallback><xdr:absoluteAnchor/></mc:Fallback></mc:AlternateContent>";
        // None of the 10000 choices is understood, so the reader has to pass every one before it
        // reaches the fallback.
        ParsedSheetDrawing parsed = ParseDrawing(body, true);
        EXPECT_EQ(DescribeAll(*parsed.drawing), std::vector<std::string> { "abs" });
    }
}

} // namespace
} // namespace kelmo
