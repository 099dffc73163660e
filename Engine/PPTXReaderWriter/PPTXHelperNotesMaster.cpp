#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/PPTX/PPTXContentTypes.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXNewPartXML.h"
#include "Platform/Foundation/Unicode.h"

#include <string>

namespace kelmo {

using namespace PPTXNewPartXML;

namespace {

struct NotesPlaceholder {
    std::u16string_view id, name, type, sz, idx, x, y, cx, cy, alignment;
    bool autoFit;
};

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

void AddNotesEmptyParagraph(XMLTag* textBody)
{
    Attr(Sub(Sub(textBody, u"a:p"), u"a:endParaRPr"), u"lang", u"en-GB");
}

void AddNotesFieldParagraph(
    XMLTag* textBody, std::u16string_view id, std::u16string_view type, std::u16string_view text)
{
    XMLTag* paragraph = Sub(textBody, u"a:p");
    XMLTag* field = Attr(Attr(Sub(paragraph, u"a:fld"), u"id", id), u"type", type);
    Attr(Attr(Sub(field, u"a:rPr"), u"lang", u"en-GB"), u"smtClean", u"0");
    Text(Sub(field, u"a:t"), text);
    Attr(Sub(paragraph, u"a:endParaRPr"), u"lang", u"en-GB");
}

} // namespace

void PPTXHelper::AddNotesMasterHeaderPlaceholderShape(XMLTag* shapeTree)
{
    AddNotesEmptyParagraph(AddNotesMasterShape(shapeTree,
        { u"2", u"Header Placeholder 1", u"hdr", u"quarter", {}, u"0", u"0", u"2971800", u"457200", u"l", false }));
}

void PPTXHelper::AddNotesMasterDatePlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* textBody = AddNotesMasterShape(shapeTree,
        { u"3", u"Date Placeholder 2", u"dt", {}, u"1", u"3884613", u"0", u"2971800", u"457200", u"r", false });
    AddNotesFieldParagraph(textBody, u"{43F3D5DB-3C65-4AD5-8BDE-51B8E0630213}", u"datetimeFigureOut", u"");
}

void PPTXHelper::AddNotesMasterSlideImagePlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* sp = Sub(shapeTree, u"p:sp");
    XMLTag* nonVisual = Sub(sp, u"p:nvSpPr");
    Attr(Attr(Sub(nonVisual, u"p:cNvPr"), u"id", u"4"), u"name", u"Slide Image Placeholder 3");
    XMLTag* locks = Sub(Sub(nonVisual, u"p:cNvSpPr"), u"a:spLocks");
    Attr(Attr(Attr(locks, u"noGrp", u"1"), u"noRot", u"1"), u"noChangeAspect", u"1");
    Attr(Attr(Sub(Sub(nonVisual, u"p:nvPr"), u"p:ph"), u"type", u"sldImg"), u"idx", u"2");
    XMLTag* properties = Sub(sp, u"p:spPr");
    XMLTag* transform = Sub(properties, u"a:xfrm");
    Attr(Attr(Sub(transform, u"a:off"), u"x", u"1143000"), u"y", u"685800");
    Attr(Attr(Sub(transform, u"a:ext"), u"cx", u"4572000"), u"cy", u"3429000");
    Sub(Attr(Sub(properties, u"a:prstGeom"), u"prst", u"rect"), u"a:avLst");
    Sub(properties, u"a:noFill");
    XMLTag* line = Attr(Sub(properties, u"a:ln"), u"w", u"12700");
    Attr(Sub(Sub(line, u"a:solidFill"), u"a:prstClr"), u"val", u"black");
    XMLTag* textBody = Sub(sp, u"p:txBody");
    XMLTag* body = Sub(textBody, u"a:bodyPr");
    Attr(body, u"vert", u"horz");
    Attr(body, u"lIns", u"91440");
    Attr(body, u"tIns", u"45720");
    Attr(body, u"rIns", u"91440");
    Attr(body, u"bIns", u"45720");
    Attr(body, u"rtlCol", u"0");
    Attr(body, u"anchor", u"ctr");
    Sub(textBody, u"a:lstStyle");
    AddNotesEmptyParagraph(textBody);
}

void PPTXHelper::AddNotesMasterSlidePlaceholderShape(XMLTag* shapeTree)
{
    AddBodyPromptParagraphs(AddNotesMasterShape(shapeTree,
        { u"5", u"Notes Placeholder 4", u"body", u"quarter", u"3", u"685800", u"4343400", u"5486400", u"4114800", {},
            true }));
}

void PPTXHelper::AddNotesMasterFooterPlaceholderShape(XMLTag* shapeTree)
{
    AddNotesEmptyParagraph(AddNotesMasterShape(shapeTree,
        { u"6", u"Footer Placeholder 5", u"ftr", u"quarter", u"4", u"0", u"8685213", u"2971800", u"457200", u"l",
            false }));
}

void PPTXHelper::AddNotesMasterNumberPlaceholderShape(XMLTag* shapeTree)
{
    XMLTag* textBody = AddNotesMasterShape(shapeTree,
        { u"7", u"Slide Number Placeholder 6", u"sldNum", u"quarter", u"5", u"3884613", u"8685213", u"2971800",
            u"457200", u"r", false });
    AddNotesFieldParagraph(textBody, u"{EDB10A8C-B7D2-4859-8ED9-DEFFCD669897}", u"slidenum", u"<#>");
}

Ref<XMLDocument> PPTXHelper::DoCreateNotesMasterDocument()
{
    Ref<XMLDocument> document = NewPart(u"p:notesMaster");
    XMLTag* root = document->GetRootTag();
    DeclarePresentationNamespaces(root, u"arp");
    XMLTag* common = Sub(root, u"p:cSld");
    Attr(Sub(Attr(Sub(Sub(common, u"p:bg"), u"p:bgRef"), u"idx", u"1001"), u"a:schemeClr"), u"val", u"bg1");
    XMLTag* shapeTree = Sub(common, u"p:spTree");
    AddNvGrpSpPrXMLTags(shapeTree);
    AddGrpPsPrXMLTags(shapeTree);
    AddNotesMasterHeaderPlaceholderShape(shapeTree);
    AddNotesMasterDatePlaceholderShape(shapeTree);
    AddNotesMasterSlideImagePlaceholderShape(shapeTree);
    AddNotesMasterSlidePlaceholderShape(shapeTree);
    AddNotesMasterFooterPlaceholderShape(shapeTree);
    AddNotesMasterNumberPlaceholderShape(shapeTree);
    AddClrSchemeMapXMLTags(root);
    XMLTag* style = Sub(root, u"p:notesStyle");
    for (uint32_t level = 1; level <= 9; ++level)
        AddLevelProps(style, level, Decimal(457200ull * (level - 1)), {}, u"l", false, {}, {}, u"1200");
    return document;
}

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
    RefPtr<String> type = contentTypes
        ? contentTypes->GetContentTypeForPartName(String::Create(u"/" + std::u16string(name->View())).get())
        : nullptr;
    if (!type || !Unicode::EqualsIgnoringCase(type->View(), PPTXContentTypes::kNotesMaster))
        return nullptr;
    Ref<PPTXSlideBase> master = PPTXSlideBase::Create(PPTXPartKind::NotesMaster, name.releaseNonNull());
    XMLDocument* tree = master->GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || XMLNamespaceScope::LocalName(root->NameView()) != u"notesMaster")
        return nullptr;
    presentation->AddFoundNotesMaster(master);
    return master.get();
}

PPTXSlideBase* PPTXHelper::GetOrCreatePPTXNotesMaster(PPTXDocument& package)
{
    PPTXPresentation* presentation = package.GetPresentation();
    if (!presentation)
        return nullptr;
    if (presentation->GetNotesMasterCount())
        return presentation->GetNotesMaster(0);
    PPTXSlideBase* master = presentation->NewNotesMaster(0, DoCreateNotesMasterDocument());
    if (master)
        SetupThemeXMLForMasterSlide(*master, package);
    return master;
}

} // namespace kelmo
