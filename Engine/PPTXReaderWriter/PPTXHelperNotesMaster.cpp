/*
 * Builds the XML tree of a new notes master and finds or creates the notes master of a package.
 * Most placeholders are described by a NotesPlaceholder and drawn by the shared PPTXHelper shape
 * builder, while the slide image is written by hand. DoCreateNotesMasterDocument puts the pieces
 * together in schema order. The two lookup methods prefer the master the presentation already
 * holds; beyond that, one follows a part's relationship and may find nothing, and the other
 * creates a master and gives it a theme.
 */
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/PPTX/PPTXContentTypes.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXNewPartXML.h"
#include "Platform/Foundation/Unicode.h"

#include <string>

namespace kelmo {

namespace {

// The entries below are filled by position, so reordering these fields would silently move values:
// all but the last are string views. An empty value means the attribute is not wanted.
struct NotesPlaceholder {
    std::u16string_view id, name, type, sz, idx, x, y, cx, cy, alignment;
    bool autoFit;
};

// Copies an entry into a full PlaceholderShape and returns the text body, which still needs a
// paragraph from the caller. Vertical centring and tint are not set, so they keep the defaults of
// PlaceholderShape.
XMLTag* AddNotesMasterShape(XMLTag* shapeTree, const NotesPlaceholder& entry)
{
    PPTXHelper::PlaceholderShape shape;
    shape.full = true;
    shape.id = entry.id;
    shape.name = entry.name;
    shape.type = entry.type;
    shape.sz = entry.sz;
    shape.idx = entry.idx;
    shape.x = entry.x;
    shape.y = entry.y;
    shape.cx = entry.cx;
    shape.cy = entry.cy;
    shape.autoFit = entry.autoFit;
    shape.level1Alignment = entry.alignment;
    return PPTXHelper::AddMasterTitleShapeXMLTags(shapeTree, shape);
}

// Gives a text body the one paragraph the schema requires when there is no text to show.
void AddNotesEmptyParagraph(XMLTag* textBody)
{
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(textBody, u"a:p"), u"a:endParaRPr"), u"lang", u"en-GB");
}

// Adds a paragraph holding one field, with the id always supplied by the caller. It writes no
// a:pPr inside the field.
void AddNotesFieldParagraph(
    XMLTag* textBody, std::u16string_view id, std::u16string_view type, std::u16string_view text)
{
    XMLTag* paragraph = PPTXNewPartXML::Sub(textBody, u"a:p");
    XMLTag* field = PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(paragraph, u"a:fld"), u"id", id), u"type", type);
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(field, u"a:rPr"), u"lang", u"en-GB"), u"smtClean", u"0");
    PPTXNewPartXML::Text(PPTXNewPartXML::Sub(field, u"a:t"), text);
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(paragraph, u"a:endParaRPr"), u"lang", u"en-GB");
}

} // namespace

// Adds the header at the top left. Its "0" coordinates are non-empty strings, so the shape builder
// still writes the transform. No idx is given, which the schema reads as 0; the other placeholders
// take 1 to 5.
void PPTXHelper::AddNotesMasterHeaderPlaceholderShape(XMLTag* shapeTree)
{
    AddNotesEmptyParagraph(AddNotesMasterShape(shapeTree,
        { u"2", u"Header Placeholder 1", u"hdr", u"quarter", {}, u"0", u"0", u"2971800", u"457200", u"l", false }));
}

// Adds the date at the top right, starting at 3884613, clear of the header that ends at 2971800.
// The cached text is empty, so a date appears once the field is evaluated.
void PPTXHelper::AddNotesMasterDatePlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* textBody = AddNotesMasterShape(shapeTree,
        { u"3", u"Date Placeholder 2", u"dt", {}, u"1", u"3884613", u"0", u"2971800", u"457200", u"r", false });
    AddNotesFieldParagraph(textBody, u"{43F3D5DB-3C65-4AD5-8BDE-51B8E0630213}", u"datetimeFigureOut", u"");
}

// Adds the box that shows the slide above the notes. It is written out in full because it needs
// extra locks, a no-fill setting and an outline, which the shared builder cannot express. The size
// 4572000 by 3429000 has a 4:3 ratio, and noChangeAspect keeps users from distorting it.
void PPTXHelper::AddNotesMasterSlideImagePlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* sp = PPTXNewPartXML::Sub(shapeTree, u"p:sp");
    XMLTag* nonVisual = PPTXNewPartXML::Sub(sp, u"p:nvSpPr");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(nonVisual, u"p:cNvPr"), u"id", u"4"), u"name",
        u"Slide Image Placeholder 3");
    XMLTag* locks = PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(nonVisual, u"p:cNvSpPr"), u"a:spLocks");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(locks, u"noGrp", u"1"), u"noRot", u"1"), u"noChangeAspect", u"1");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(nonVisual, u"p:nvPr"), u"p:ph"),
                             u"type", u"sldImg"),
        u"idx", u"2");
    XMLTag* properties = PPTXNewPartXML::Sub(sp, u"p:spPr");
    XMLTag* transform = PPTXNewPartXML::Sub(properties, u"a:xfrm");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:off"), u"x", u"1143000"), u"y", u"685800");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(transform, u"a:ext"), u"cx", u"4572000"), u"cy", u"3429000");
    PPTXNewPartXML::Sub(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(properties, u"a:prstGeom"), u"prst", u"rect"), u"a:avLst");
    // Fill and outline must follow the geometry in p:spPr, in this order. The outline width of
    // 12700 EMU is one point.
    PPTXNewPartXML::Sub(properties, u"a:noFill");
    XMLTag* line = PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(properties, u"a:ln"), u"w", u"12700");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(line, u"a:solidFill"), u"a:prstClr"), u"val", u"black");
    XMLTag* textBody = PPTXNewPartXML::Sub(sp, u"p:txBody");
    XMLTag* body = PPTXNewPartXML::Sub(textBody, u"a:bodyPr");
    PPTXNewPartXML::Attr(body, u"vert", u"horz");
    PPTXNewPartXML::Attr(body, u"lIns", u"91440");
    PPTXNewPartXML::Attr(body, u"tIns", u"45720");
    PPTXNewPartXML::Attr(body, u"rIns", u"91440");
    PPTXNewPartXML::Attr(body, u"bIns", u"45720");
    PPTXNewPartXML::Attr(body, u"rtlCol", u"0");
    PPTXNewPartXML::Attr(body, u"anchor", u"ctr");
    PPTXNewPartXML::Sub(textBody, u"a:lstStyle");
    AddNotesEmptyParagraph(textBody);
}

// Adds the notes text box with the same five prompt levels as a slide master body. It starts at
// 4343400, below the slide image, which ends at 685800 + 3429000 = 4114800. No alignment is given,
// so the shape carries no level 1 override.
void PPTXHelper::AddNotesMasterSlidePlaceholderShape(XMLTag* shapeTree)
{
    AddBodyPromptParagraphs(AddNotesMasterShape(shapeTree,
        { u"5", u"Notes Placeholder 4", u"body", u"quarter", u"3", u"685800", u"4343400", u"5486400", u"4114800", {},
            true }));
}

// Adds the footer in the header's column; the box ends at 8685213 + 457200 = 9142413.
void PPTXHelper::AddNotesMasterFooterPlaceholderShape(XMLTag* shapeTree)
{
    AddNotesEmptyParagraph(AddNotesMasterShape(shapeTree,
        { u"6", u"Footer Placeholder 5", u"ftr", u"quarter", u"4", u"0", u"8685213", u"2971800", u"457200", u"l",
            false }));
}

// Adds the page number in the date's column, level with the footer. The "<#>" is only cached text
// for the slidenum field.
void PPTXHelper::AddNotesMasterNumberPlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* textBody = AddNotesMasterShape(shapeTree,
        { u"7", u"Slide Number Placeholder 6", u"sldNum", u"quarter", u"5", u"3884613", u"8685213", u"2971800",
            u"457200", u"r", false });
    AddNotesFieldParagraph(textBody, u"{EDB10A8C-B7D2-4859-8ED9-DEFFCD669897}", u"slidenum", u"<#>");
}

// Builds the whole notes master. The children of the root must come as p:cSld, p:clrMap,
// p:notesStyle. Within the shape tree the two group calls go first, then the placeholders, whose
// fixed ids 2 to 7 follow the group's id 1.
Ref<XMLDocument> PPTXHelper::DoCreateNotesMasterDocument()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:notesMaster");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::DeclarePresentationNamespaces(root, u"arp");
    XMLTag* common = PPTXNewPartXML::Sub(root, u"p:cSld");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Sub(PPTXNewPartXML::Attr(
                                PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(common, u"p:bg"), u"p:bgRef"), u"idx", u"1001"),
            u"a:schemeClr"),
        u"val", u"bg1");
    XMLTag* shapeTree = PPTXNewPartXML::Sub(common, u"p:spTree");
    AddNvGrpSpPrXMLTags(shapeTree);
    AddGrpPsPrXMLTags(shapeTree);
    AddNotesMasterHeaderPlaceholderShape(shapeTree);
    AddNotesMasterDatePlaceholderShape(shapeTree);
    AddNotesMasterSlideImagePlaceholderShape(shapeTree);
    AddNotesMasterSlidePlaceholderShape(shapeTree);
    AddNotesMasterFooterPlaceholderShape(shapeTree);
    AddNotesMasterNumberPlaceholderShape(shapeTree);
    AddClrSchemeMapXMLTags(root);
    XMLTag* style = PPTXNewPartXML::Sub(root, u"p:notesStyle");
    // Nine levels of 12 point text, each indented 457200 further than the one before, starting at
    // 0; no spacing or bullets are written.
    for (uint32_t level = 1; level <= 9; ++level)
        AddLevelProps(style, level, PPTXNewPartXML::Decimal(457200ull * (level - 1)), {}, u"l", false, {}, {}, u"1200");
    return document;
}

// Returns the notes master without creating one, or null if there is none to be had. The part's
// relationship is followed only when the presentation has no notes master yet, so the part has no
// influence once one is registered.
PPTXSlideBase* PPTXHelper::GetPPTXNotesMaster(PPTXSlideBase& part, PPTXDocument& package)
{
    PPTXPresentation* presentation = package.GetPresentation();
    if (!presentation)
        return nullptr;
    if (presentation->GetNotesMasterCount())
        return presentation->GetNotesMaster(0);
    RefPtr<String> name = part.GetRelatedPartName(package, PPTXNames::kNotesMasterType);
    if (!name)
        return nullptr;
    // Only a notes master part is taken: a relationship naming a slide, or
    // a part the package lacks, gives none.
    ContentTypes* contentTypes = package.GetContentTypes();
    // Part names in the content type list start with a slash, while the name found here is used
    // without one, so the slash is added just for this lookup. It must happen before the name is
    // released below.
    RefPtr<String> type = contentTypes
        ? contentTypes->GetContentTypeForPartName(String::Create(u"/" + std::u16string(name->View())).get())
        : nullptr;
    // Media types are compared without regard to case.
    if (!type || !Unicode::EqualsIgnoringCase(type->View(), PPTXContentTypes::kNotesMaster))
        return nullptr;
    Ref<PPTXSlideBase> master = PPTXSlideBase::Create(PPTXPartKind::NotesMaster, name.releaseNonNull());
    XMLDocument* tree = master->GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    // Compares the local name alone, since a file may bind the namespace to a prefix other than p.
    if (!root || XMLNamespaceScope::LocalName(root->NameView()) != u"notesMaster")
        return nullptr;
    // Registered only after the checks above, so a rejected part is not added. The local Ref ends
    // on return, and the raw pointer handed back relies on the presentation holding its own
    // reference.
    presentation->AddFoundNotesMaster(master);
    return master.get();
}

// Returns the first notes master the presentation holds, or makes one. It does not follow
// relationships, so a master known only through a slide has to be registered by GetPPTXNotesMaster
// first to be reused. Null means there is no presentation or the new part could not be made.
PPTXSlideBase* PPTXHelper::GetOrCreatePPTXNotesMaster(PPTXDocument& package)
{
    PPTXPresentation* presentation = package.GetPresentation();
    if (!presentation)
        return nullptr;
    if (presentation->GetNotesMasterCount())
        return presentation->GetNotesMaster(0);
    // The theme is set up only for a master just created here; an existing one is returned
    // untouched.
    PPTXSlideBase* master = presentation->NewNotesMaster(0, DoCreateNotesMasterDocument());
    if (master)
        SetupThemeXMLForMasterSlide(*master, package);
    return master;
}

} // namespace kelmo
