/*
 * Builds the XML tree of a new slide master, from background and shape tree through the colour map
 * to the text styles. The placeholder methods each fill a PlaceholderShape, pass it to
 * AddMasterTitleShapeXMLTags, and add paragraphs to the text body it returns. Nothing is kept
 * between calls: the state is the tree itself, reached through raw tag pointers. Tags are added in
 * the sequence the PresentationML schema demands, so the order of calls is part of the output's
 * validity. DoSetupSlideMasterXML runs the whole sequence, and the smaller builders can also be
 * called for layouts and notes masters.
 */
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXNewPartXML.h"

#include <string>

namespace kelmo {

namespace {

// Field ids used when a caller passes none. Master and layout have separate ids for the date and
// for the slide number, and the master flag picks between them.
constexpr std::u16string_view kMasterDateFieldId = u"{05AFC4E2-1404-4724-9F2D-AFC210598E09}";
constexpr std::u16string_view kLayoutDateFieldId = u"{E3A87306-A728-7F4B-8374-8283E3CC20E6}";
constexpr std::u16string_view kMasterNumberFieldId = u"{2EEF4014-8FCD-43CF-B90E-F962D7342557}";
constexpr std::u16string_view kLayoutNumberFieldId = u"{CB51F3D4-57E8-F04C-B7B9-2D75F0E87B43}";

// Adds one paragraph whose content is a field, that is, text the presentation program can
// recompute. The text argument is just the cached result shown until then. Inside a:fld the schema
// wants a:rPr, then a:pPr, then a:t, which is why the optional a:pPr is added between the other
// two.
void AddMasterFieldParagraph(XMLTag* textBody, std::u16string_view fieldId, std::u16string_view type,
    std::u16string_view text, bool withParagraphProperties)
{
    XMLTag* paragraph = PPTXNewPartXML::Sub(textBody, u"a:p");
    XMLTag* field = PPTXNewPartXML::Sub(paragraph, u"a:fld");
    PPTXNewPartXML::OptionalAttr(field, u"id", fieldId);
    PPTXNewPartXML::Attr(field, u"type", type);
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(field, u"a:rPr"), u"lang", u"en-GB"), u"smtClean", u"0");
    if (withParagraphProperties)
        PPTXNewPartXML::Sub(field, u"a:pPr");
    PPTXNewPartXML::Text(PPTXNewPartXML::Sub(field, u"a:t"), text);
    // a:endParaRPr belongs to the paragraph, not the field, and must be its last child.
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(paragraph, u"a:endParaRPr"), u"lang", u"en-GB");
}

} // namespace

// Adds the non-visual properties of the shape tree's root group. They must be the first child of
// p:spTree, so call this before AddGrpPsPrXMLTags and before adding shapes. The group takes id 1,
// and the master's shapes therefore count from 2; ids have to stay unique within the tree.
void PPTXHelper::AddNvGrpSpPrXMLTags(XMLTag* shapeTree)
{
    XMLTag* properties = PPTXNewPartXML::Sub(shapeTree, u"p:nvGrpSpPr");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(properties, u"p:cNvPr"), u"id", u"1"), u"name", u"");
    PPTXNewPartXML::Sub(properties, u"p:cNvGrpSpPr");
    PPTXNewPartXML::Sub(properties, u"p:nvPr");
}

// Adds the root group's transform, the second child of p:spTree. The child offset and extent equal
// the group's own, so the group neither shifts nor scales the shapes inside it, and their
// coordinates can be read as slide coordinates.
void PPTXHelper::AddGrpPsPrXMLTags(XMLTag* shapeTree)
{
    XMLTag* transform = PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(shapeTree, u"p:grpSpPr"), u"a:xfrm");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:off"), u"x", u"0"), u"y", u"0");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:ext"), u"cx", u"0"), u"cy", u"0");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:chOff"), u"x", u"0"), u"y", u"0");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:chExt"), u"cx", u"0"), u"cy", u"0");
}

// Adds a p:sp for any placeholder kind, not just titles, and returns its p:txBody without a
// paragraph. The schema requires at least one a:p there, so the caller must add one. With
// shape.full false the result is a sparse shape, as layouts use, that leaves geometry and body
// settings to be inherited from the master.
XMLTag* PPTXHelper::AddMasterTitleShapeXMLTags(XMLTag* shapeTree, const PlaceholderShape& shape)
{
    XMLTag* sp = PPTXNewPartXML::Sub(shapeTree, u"p:sp");
    XMLTag* nonVisual = PPTXNewPartXML::Sub(sp, u"p:nvSpPr");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(nonVisual, u"p:cNvPr"), u"id", shape.id), u"name", shape.name);
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(nonVisual, u"p:cNvSpPr"), u"a:spLocks"), u"noGrp", u"1");
    XMLTag* placeholder = PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(nonVisual, u"p:nvPr"), u"p:ph");
    // Type, size and index can be empty, as with the title, which sets no sz or idx, so they do
    // not go through plain Attr.
    PPTXNewPartXML::OptionalAttr(placeholder, u"type", shape.type);
    PPTXNewPartXML::OptionalAttr(placeholder, u"sz", shape.sz);
    PPTXNewPartXML::OptionalAttr(placeholder, u"idx", shape.idx);
    XMLTag* properties = PPTXNewPartXML::Sub(sp, u"p:spPr");
    // The position is written only when all four values are present, because a:xfrm with half its
    // data is useless. The test is for empty strings, not zero: x of "0" still counts as given. It
    // does not depend on shape.full.
    if (!shape.x.empty() && !shape.y.empty() && !shape.cx.empty() && !shape.cy.empty()) {
        XMLTag* transform = PPTXNewPartXML::Sub(properties, u"a:xfrm");
        PPTXNewPartXML::Attr(
            PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:off"), u"x", shape.x), u"y", shape.y);
        PPTXNewPartXML::Attr(
            PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:ext"), u"cx", shape.cx), u"cy", shape.cy);
    }
    if (shape.full)
        PPTXNewPartXML::Sub(
            PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(properties, u"a:prstGeom"), u"prst", u"rect"), u"a:avLst");
    XMLTag* textBody = PPTXNewPartXML::Sub(sp, u"p:txBody");
    XMLTag* bodyProperties = PPTXNewPartXML::Sub(textBody, u"a:bodyPr");
    // A sparse shape stops here with an a:bodyPr that has no attributes and an empty a:lstStyle.
    // The anchorCentre, autoFit, level1Alignment and tint settings are therefore ignored unless
    // full is set.
    if (!shape.full) {
        PPTXNewPartXML::Sub(textBody, u"a:lstStyle");
        return textBody;
    }
    // Insets are in EMU, 914400 to the inch: 91440 is 0.1 inch at the sides and 45720 is 0.05 inch
    // at top and bottom.
    PPTXNewPartXML::Attr(bodyProperties, u"vert", u"horz");
    PPTXNewPartXML::Attr(bodyProperties, u"lIns", u"91440");
    PPTXNewPartXML::Attr(bodyProperties, u"tIns", u"45720");
    PPTXNewPartXML::Attr(bodyProperties, u"rIns", u"91440");
    PPTXNewPartXML::Attr(bodyProperties, u"bIns", u"45720");
    PPTXNewPartXML::Attr(bodyProperties, u"rtlCol", u"0");
    if (shape.anchorCentre)
        PPTXNewPartXML::Attr(bodyProperties, u"anchor", u"ctr");
    if (shape.autoFit)
        PPTXNewPartXML::Sub(bodyProperties, u"a:normAutofit");
    XMLTag* listStyle = PPTXNewPartXML::Sub(textBody, u"a:lstStyle");
    // The alignment also switches on the 12 point text size (sz counts hundredths of a point) and
    // the tint. With an empty alignment no level 1 properties are written, and shape.tint has no
    // effect.
    if (!shape.level1Alignment.empty()) {
        XMLTag* level
            = PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(listStyle, u"a:lvl1pPr"), u"algn", shape.level1Alignment);
        XMLTag* run = PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(level, u"a:defRPr"), u"sz", u"1200");
        if (shape.tint)
            PPTXNewPartXML::Attr(
                PPTXNewPartXML::Sub(
                    PPTXNewPartXML::Attr(
                        PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(run, u"a:solidFill"), u"a:schemeClr"), u"val", u"tx1"),
                    u"a:tint"),
                u"val", u"75000");
    }
    return textBody;
}

// Adds the title with its prompt paragraph. The caller supplies the position in EMU; an empty
// string among the four drops the whole transform. The fixed id 2 means one such title per shape
// tree.
void PPTXHelper::AddTitlePlaceholderShape(
    XMLTag* shapeTree, std::u16string_view x, std::u16string_view y, std::u16string_view cx, std::u16string_view cy)
{
    PlaceholderShape shape;
    shape.full = true;
    shape.id = u"2";
    shape.name = u"Title Placeholder 1";
    shape.type = u"title";
    shape.x = x;
    shape.y = y;
    shape.cx = cx;
    shape.cy = cy;
    shape.anchorCentre = true;
    shape.autoFit = true;
    PPTXNewPartXML::AddTitlePromptParagraph(AddMasterTitleShapeXMLTags(shapeTree, shape));
}

// Adds the body with five levels of prompt text. The id 3 and the position are fixed: the box
// starts at y 1600200 and ends at 1600200 + 4525963 = 6126163, above the date, footer and number
// row at 6356350.
void PPTXHelper::AddBodyPlaceholderShape(XMLTag* shapeTree, std::u16string_view name, std::u16string_view idx)
{
    PlaceholderShape shape;
    shape.full = true;
    shape.id = u"3";
    shape.name = name;
    shape.type = u"body";
    shape.idx = idx;
    shape.x = u"457200";
    shape.y = u"1600200";
    shape.cx = u"8229600";
    shape.cy = u"4525963";
    shape.autoFit = true;
    AddBodyPromptParagraphs(AddMasterTitleShapeXMLTags(shapeTree, shape));
}

// Adds one paragraph per outline level. The lvl attribute counts from zero, whereas style tags
// count from one, so i = 0 is styled by a:lvl1pPr and i = 4 by a:lvl5pPr. Only the last paragraph
// gets end-of-paragraph properties.
void PPTXHelper::AddBodyPromptParagraphs(XMLTag* textBody)
{
    static constexpr std::u16string_view kPrompts[]
        = { u"Click to edit Master text styles", u"Second level", u"Third level", u"Fourth level", u"Fifth level" };
    for (uint32_t i = 0; i < 5; ++i)
        AddLevelXMLPTags(textBody, PPTXNewPartXML::Decimal(i), kPrompts[i], i == 4);
}

// Adds the date placeholder. With master true it gets its own box and style; with master false
// only the identifying attributes are set. The idx differs too, 2 on a master and 10 on a layout,
// in step with the footer's 3 and 11 and the slide number's 4 and 12.
void PPTXHelper::AddDatePlaceholderShape(
    XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master)
{
    PlaceholderShape shape;
    shape.full = master;
    shape.id = id;
    shape.name = name;
    shape.type = u"dt";
    shape.sz = u"half";
    shape.idx = master ? u"2" : u"10";
    if (master) {
        shape.x = u"457200";
        shape.y = u"6356350";
        shape.cx = u"2133600";
        shape.cy = u"365125";
        shape.anchorCentre = true;
        shape.level1Alignment = u"l";
        shape.tint = true;
    }
    // The default id depends on the master flag, so a layout does not repeat the master's field
    // id.
    if (fieldId.empty())
        fieldId = master ? kMasterDateFieldId : kLayoutDateFieldId;
    AddMasterFieldParagraph(
        AddMasterTitleShapeXMLTags(shapeTree, shape), fieldId, u"datetimeFigureOut", u"01/01/12", true);
}

// Adds the footer placeholder. Unlike the date and slide number it holds no field, just one empty
// paragraph, which the text body needs to be valid. Its box runs from 3124200 to 6019800, leaving
// 533400 on either side to the date, which ends at 2590800, and the number, which starts at
// 6553200.
void PPTXHelper::AddFooterPlaceholderShape(
    XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, bool master)
{
    PlaceholderShape shape;
    shape.full = master;
    shape.id = id;
    shape.name = name;
    shape.type = u"ftr";
    shape.sz = u"quarter";
    shape.idx = master ? u"3" : u"11";
    if (master) {
        shape.x = u"3124200";
        shape.y = u"6356350";
        shape.cx = u"2895600";
        shape.cy = u"365125";
        shape.anchorCentre = true;
        shape.level1Alignment = u"ctr";
        shape.tint = true;
    }
    XMLTag* textBody = AddMasterTitleShapeXMLTags(shapeTree, shape);
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(textBody, u"a:p"), u"a:endParaRPr"), u"lang", u"en-GB");
}

// Adds the slide number placeholder. The master box ends at 6553200 + 2133600 = 8686800, the same
// right edge as the body, and its text is right aligned to meet that edge.
void PPTXHelper::AddSlideNumberPlaceholderShape(
    XMLTag* shapeTree, std::u16string_view id, std::u16string_view name, std::u16string_view fieldId, bool master)
{
    PlaceholderShape shape;
    shape.full = master;
    shape.id = id;
    shape.name = name;
    shape.type = u"sldNum";
    shape.sz = u"quarter";
    shape.idx = master ? u"4" : u"12";
    if (master) {
        shape.x = u"6553200";
        shape.y = u"6356350";
        shape.cx = u"2133600";
        shape.cy = u"365125";
        shape.anchorCentre = true;
        shape.level1Alignment = u"r";
        shape.tint = true;
    }
    if (fieldId.empty())
        fieldId = master ? kMasterNumberFieldId : kLayoutNumberFieldId;
    // The "<#>" is placeholder text for the field; the slidenum type is what makes a program show
    // the real number.
    AddMasterFieldParagraph(AddMasterTitleShapeXMLTags(shapeTree, shape), fieldId, u"slidenum", u"<#>", true);
}

// Adds a paragraph with a single text run. An empty level leaves out a:pPr, which means the first
// level. The child order a:pPr, a:r, a:endParaRPr is fixed by the schema.
void PPTXHelper::AddLevelXMLPTags(
    XMLTag* textBody, std::u16string_view level, std::u16string_view text, bool endParagraph)
{
    XMLTag* paragraph = PPTXNewPartXML::Sub(textBody, u"a:p");
    if (!level.empty())
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(paragraph, u"a:pPr"), u"lvl", level);
    XMLTag* run = PPTXNewPartXML::Sub(paragraph, u"a:r");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:rPr"), u"lang", u"en-US"), u"smtClean", u"0");
    PPTXNewPartXML::Text(PPTXNewPartXML::Sub(run, u"a:t"), text);
    if (endParagraph)
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(paragraph, u"a:endParaRPr"), u"lang", u"en-GB");
}

// Adds the style of one outline level, numbered from 1 to 9 because the level becomes part of the
// tag name: 3 gives a:lvl3pPr. The spacingPercent and bullet arguments are read only when
// spacingAndBullet is true. Children must stay in the order spacing, bullet, default run
// properties.
void PPTXHelper::AddLevelProps(XMLTag* parent, uint32_t level, std::u16string_view marginLeft,
    std::u16string_view indent, std::u16string_view alignment, bool spacingAndBullet,
    std::u16string_view spacingPercent, std::u16string_view bullet, std::u16string_view size)
{
    XMLTag* tag = PPTXNewPartXML::Sub(parent, u"a:lvl" + PPTXNewPartXML::Decimal(level) + u"pPr");
    PPTXNewPartXML::OptionalAttr(tag, u"marL", marginLeft);
    PPTXNewPartXML::OptionalAttr(tag, u"indent", indent);
    PPTXNewPartXML::Attr(tag, u"algn", alignment);
    PPTXNewPartXML::Attr(tag, u"defTabSz", u"914400");
    PPTXNewPartXML::Attr(tag, u"rtl", u"0");
    PPTXNewPartXML::Attr(tag, u"eaLnBrk", u"1");
    PPTXNewPartXML::Attr(tag, u"latinLnBrk", u"0");
    PPTXNewPartXML::Attr(tag, u"hangingPunct", u"1");
    if (spacingAndBullet) {
        // The percentage is in thousandths, so "20000" puts 20% of a line before the paragraph.
        PPTXNewPartXML::Attr(
            PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(tag, u"a:spcBef"), u"a:spcPct"), u"val", spacingPercent);
        // An empty bullet writes a:buNone, which states that there is no bullet. That differs from
        // spacingAndBullet being false, where bullets are not mentioned at all.
        if (bullet.empty()) {
            PPTXNewPartXML::Sub(tag, u"a:buNone");
        } else {
            XMLTag* font = PPTXNewPartXML::Sub(tag, u"a:buFont");
            PPTXNewPartXML::Attr(
                PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(font, u"typeface", u"Arial"), u"pitchFamily", u"34"),
                u"charset", u"0");
            // The bullet is a constant character of our own.
            PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(tag, u"a:buChar"), u"char", bullet);
        }
    }
    XMLTag* run = PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(tag, u"a:defRPr"), u"sz", size), u"kern", u"1200");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(run, u"a:solidFill"), u"a:schemeClr"), u"val", u"tx1");
    // Names beginning with a plus sign refer to the theme's fonts, so the text follows a change of
    // theme.
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:latin"), u"typeface", u"+mj-lt");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:ea"), u"typeface", u"+mj-ea");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:cs"), u"typeface", u"+mj-cs");
}

// Maps the colour names used by shapes to slots of the theme. The scheme colour tx1 written
// elsewhere here resolves to dk1, and bg1 to lt1. The schema requires all twelve attributes, so an
// entry cannot be dropped even where both names are equal.
void PPTXHelper::AddClrSchemeMapXMLTags(XMLTag* root)
{
    static constexpr std::u16string_view kMap[][2] = { { u"bg1", u"lt1" }, { u"tx1", u"dk1" }, { u"bg2", u"lt2" },
        { u"tx2", u"dk2" }, { u"accent1", u"accent1" }, { u"accent2", u"accent2" }, { u"accent3", u"accent3" },
        { u"accent4", u"accent4" }, { u"accent5", u"accent5" }, { u"accent6", u"accent6" }, { u"hlink", u"hlink" },
        { u"folHlink", u"folHlink" } };
    XMLTag* map = PPTXNewPartXML::Sub(root, u"p:clrMap");
    for (const auto& entry : kMap)
        PPTXNewPartXML::Attr(map, entry[0], entry[1]);
}

// Builds and returns the complete master tree. Below the root the order must be p:cSld, p:clrMap,
// p:sldLayoutIdLst, p:txStyles. The local Ref owns the document while the raw tag pointers are in
// use.
Ref<XMLDocument> PPTXHelper::DoSetupSlideMasterXML()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:sldMaster");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::DeclarePresentationNamespaces(root, u"pra");
    XMLTag* common = PPTXNewPartXML::Sub(root, u"p:cSld");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Attr(
                                PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(common, u"p:bg"), u"p:bgRef"), u"idx", u"1001"),
            u"a:schemeClr"),
        u"val", u"bg1");
    XMLTag* shapeTree = PPTXNewPartXML::Sub(common, u"p:spTree");
    AddNvGrpSpPrXMLTags(shapeTree);
    AddGrpPsPrXMLTags(shapeTree);
    AddTitlePlaceholderShape(shapeTree, u"457200", u"274638", u"8229600", u"1143000");
    AddBodyPlaceholderShape(shapeTree, u"Text Placeholder 2", u"1");
    AddDatePlaceholderShape(shapeTree, u"4", u"Date Placeholder 3", kMasterDateFieldId, true);
    AddFooterPlaceholderShape(shapeTree, u"5", u"Footer Placeholder 4", true);
    AddSlideNumberPlaceholderShape(shapeTree, u"6", u"Slide Number Placeholder 5", kMasterNumberFieldId, true);
    AddClrSchemeMapXMLTags(root);
    // Left empty here, but placed now because it must come before p:txStyles.
    PPTXNewPartXML::Sub(root, u"p:sldLayoutIdLst");
    XMLTag* styles = PPTXNewPartXML::Sub(root, u"p:txStyles");
    AddLevelProps(PPTXNewPartXML::Sub(styles, u"p:titleStyle"), 1, {}, {}, u"ctr", true, u"0", {}, u"4400");
    XMLTag* body = PPTXNewPartXML::Sub(styles, u"p:bodyStyle");
    struct BodyLevel {
        std::u16string_view marginLeft, indent, bullet, size;
    };
    // One entry per outline level, in EMU and hundredths of a point. The negative indent hangs the
    // bullet left of the text: level 2 has its text at 742950 and its bullet at 742950 - 285750 =
    // 457200. Bullets thus step by 457200 a level. The loop below reads nine entries, so both must
    // change together.
    static constexpr BodyLevel kBody[] = {
        { u"342900", u"-342900", u"\u2022", u"3200" },
        { u"742950", u"-285750", u"-", u"2800" },
        { u"1143000", u"-228600", u"\u2022", u"2400" },
        { u"1600200", u"-228600", u"-", u"2000" },
        { u"2057400", u"-228600", u"\u00BB", u"2000" },
        { u"2514600", u"-228600", u"\u2022", u"2000" },
        { u"2971800", u"-228600", u"\u2022", u"2000" },
        { u"3429000", u"-228600", u"\u2022", u"2000" },
        { u"3886200", u"-228600", u"\u2022", u"2000" },
    };
    for (uint32_t level = 1; level <= 9; ++level) {
        const BodyLevel& entry = kBody[level - 1];
        AddLevelProps(body, level, entry.marginLeft, entry.indent, u"l", true, u"20000", entry.bullet, entry.size);
    }
    XMLTag* other = PPTXNewPartXML::Sub(styles, u"p:otherStyle");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(other, u"a:defPPr"), u"a:defRPr"), u"lang", u"en-US");
    // Margins grow by half an inch a level, from 0 at level 1 to 457200 * 8 = 3657600 at level 9.
    // Spacing and bullets are off, so those two arguments are empty.
    for (uint32_t level = 1; level <= 9; ++level)
        AddLevelProps(other, level, PPTXNewPartXML::Decimal(457200ull * (level - 1)), {}, u"l", false, {}, {}, u"1800");
    return document;
}

} // namespace kelmo
