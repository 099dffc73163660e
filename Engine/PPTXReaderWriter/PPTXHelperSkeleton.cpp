/*
 * Builds an empty presentation package without a template file. The Setup methods each make one
 * part as an XML tree; SetupEmptyPPTXDocument gathers them, zips them in memory and lets the
 * package model read the bytes back. Part names and relationship numbers are literals repeated
 * across these methods, so a change in one place must be made in the content types, the
 * relationships and the part list alike. Themes for further masters are added afterwards, straight
 * to the package model.
 */
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/OXMLTheme.h"
#include "Engine/PPTX/PPTXContentTypes.h"
#include "Engine/PPTX/PPTXRelationships.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXNewPartXML.h"
#include "Platform/Foundation/Exception.h"

#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// These three go together to DoSetupThemeXML for a theme added after the first. The first theme is
// built without them.
constexpr std::u16string_view kSkeletonThemeExtension = u"{05A4C25C-085E-4340-85A3-A5531E510DB2}";
constexpr std::u16string_view kSkeletonThemeVid = u"{4A3C46E8-61CC-4603-A589-7422A47A8E4A}";
constexpr std::u16string_view kSkeletonThemeId = u"{62F939B6-93AF-4DB8-9C6B-D6C7DFDC589F}";

void AddSkeletonOverride(XMLTag* root, std::u16string_view name, std::u16string_view type)
{
    // Attr hands back the tag it was given, so calls nest and the innermost runs first: the
    // element is made, then gets its part name, then its type.
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(root, u"Override"), u"PartName", name), u"ContentType", type);
}

// "dir/name" as a target from the folder of fromPart ("ppt/x.xml" names
// "ppt/theme/theme1.xml" as "theme/theme1.xml").
Ref<String> SkeletonTarget(std::u16string_view fromPart, std::u16string_view toPart)
{
    Ref<String> from = String::Create(fromPart);
    Ref<String> to = String::Create(toPart);
    return PPTXRelationships::TargetFromPartToPart(from.get(), to.get());
}

} // namespace

Ref<XMLDocument> PPTXHelper::SetupContentTypes()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"Types");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::Attr(root, u"xmlns", OpenXMLNamespaces::kContentTypes);
    // Each extension goes before every other child, so the last declared
    // comes first.
    static constexpr std::u16string_view kDefaults[][2] = {
        { u"png", u"image/png" },
        { u"jpeg", u"image/jpeg" },
        { u"xml", u"application/xml" },
        { u"rels", OpenXMLContentTypes::kRelationships },
    };
    for (const auto& entry : kDefaults)
        PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(root, u"Default"), u"Extension", entry[0]),
            u"ContentType", entry[1]);
    // The "xml" default would describe these parts only as plain XML, so each one needs an
    // override with its exact type. Part names here begin with a slash, while the same names in
    // SetupEmptyPPTXDocument's list do not.
    AddSkeletonOverride(root, u"/ppt/presentation.xml", PPTXContentTypes::kPresentation);
    AddSkeletonOverride(root, u"/ppt/presProps.xml", PPTXContentTypes::kPresProps);
    AddSkeletonOverride(root, u"/ppt/viewProps.xml", PPTXContentTypes::kViewProps);
    AddSkeletonOverride(root, u"/ppt/tableStyles.xml", PPTXContentTypes::kTableStyles);
    AddSkeletonOverride(root, u"/ppt/slideMasters/slideMaster1.xml", PPTXContentTypes::kSlideMaster);
    AddSkeletonOverride(root, u"/ppt/theme/theme1.xml", OpenXMLContentTypes::kTheme);
    return document;
}

// The package's own relationships, through which a reader finds the main part. The target has no
// leading folder steps because its base is the package root.
Ref<XMLDocument> PPTXHelper::SetupRelationships()
{
    Ref<Relationships> relationships = Relationships::Create();
    relationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kOfficeDocument).get(),
        String::Create(u"ppt/presentation.xml").get(), 1);
    // The Ref taken here keeps the tree alive after the local relationships object is gone.
    return Ref<XMLDocument>(*relationships->GetXMLDocument());
}

// Writes the default paragraph and text properties of one outline level; level must be 1 to 9,
// since the schema has only "lvl1pPr" to "lvl9pPr". The tab size of 914400 EMU is one inch, and
// the font size of 1800 is in hundredths of a point, so 18 points.
void PPTXHelper::AddLevelPropertiesTag(XMLTag* parent, uint32_t level, std::u16string_view marginLeft)
{
    XMLTag* tag = PPTXNewPartXML::Sub(parent, u"a:lvl" + PPTXNewPartXML::Decimal(level) + u"pPr");
    PPTXNewPartXML::Attr(tag, u"marL", marginLeft);
    PPTXNewPartXML::Attr(tag, u"algn", u"l");
    PPTXNewPartXML::Attr(tag, u"defTabSz", u"914400");
    PPTXNewPartXML::Attr(tag, u"rtl", u"0");
    PPTXNewPartXML::Attr(tag, u"eaLnBrk", u"1");
    PPTXNewPartXML::Attr(tag, u"latinLnBrk", u"0");
    PPTXNewPartXML::Attr(tag, u"hangingPunct", u"1");
    // run is the "defRPr" element itself, as Attr returns its tag. The fill and the fonts below
    // become its children, and the schema wants the fill ahead of the fonts.
    XMLTag* run = PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(tag, u"a:defRPr"), u"sz", u"1800"), u"kern", u"1200");
    // The color and the typefaces are references into the theme: "tx1" is its main text color and
    // the "+mn-" names are its minor fonts. Default text therefore changes along with the theme.
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(run, u"a:solidFill"), u"a:schemeClr"), u"val", u"tx1");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:latin"), u"typeface", u"+mn-lt");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:ea"), u"typeface", u"+mn-ea");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(run, u"a:cs"), u"typeface", u"+mn-cs");
}

// The children are added in the order the schema demands: masters, slides, slide size, notes size,
// default text style. A new child must be added at its own place in that sequence.
Ref<XMLDocument> PPTXHelper::SetupPresentation()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:presentation");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::DeclarePresentationNamespaces(root, u"arp");
    PPTXNewPartXML::Attr(root, u"saveSubsetFonts", u"1");
    // The master's entry: the relationship AddSlideMaster takes first.
    XMLTag* masters = PPTXNewPartXML::Sub(root, u"p:sldMasterIdLst");
    // Master ids start at 2147483648, or 2^31, the lowest value the schema allows. "rId1" must
    // match the master's relationship, which SetupEmptyPPTXDocument adds with number 1.
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(masters, u"p:sldMasterId"), u"id", u"2147483648"), u"r:id", u"rId1");
    // Left empty, as the skeleton has no slides.
    PPTXNewPartXML::Sub(root, u"p:sldIdLst");
    // Sizes are in EMU, 914400 to the inch: 9144000 by 6858000 is 10 by 7.5 inches, which is 4:3
    // and agrees with the type.
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(
            PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(root, u"p:sldSz"), u"cx", u"9144000"), u"cy", u"6858000"),
        u"type", u"screen4x3");
    // The notes page has the slide's two measures swapped, which makes it upright.
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(root, u"p:notesSz"), u"cx", u"6858000"), u"cy", u"9144000");
    XMLTag* style = PPTXNewPartXML::Sub(root, u"p:defaultTextStyle");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(style, u"a:defPPr"), u"a:defRPr"), u"lang", u"en-US");
    // Each level is indented half an inch more than the one before: level 1 gets 0, level 3 gets
    // 914400 and level 9 gets 3657600.
    for (uint32_t level = 1; level <= 9; ++level)
        AddLevelPropertiesTag(style, level, PPTXNewPartXML::Decimal(457200ull * (level - 1)));
    return document;
}

// A root with nothing but its namespaces is enough, because the schema makes all children of this
// element optional.
Ref<XMLDocument> PPTXHelper::SetupPresProps()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:presentationPr");
    PPTXNewPartXML::DeclarePresentationNamespaces(document->GetRootTag(), u"pra");
    return document;
}

Ref<XMLDocument> PPTXHelper::SetupViewProps()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:viewPr");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::DeclarePresentationNamespaces(root, u"pra");
    XMLTag* normal = PPTXNewPartXML::Sub(root, u"p:normalViewPr");
    // Pane sizes are in thousandths of a percent, so 15620 is 15.62 percent.
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(normal, u"p:restoredLeft"), u"sz", u"15620");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(normal, u"p:restoredTop"), u"sz", u"94660");
    // A scale is stored as a fraction, n over d. With d fixed at 100, n is the zoom in percent,
    // and using it for both axes keeps the proportions.
    auto addScale = [](XMLTag* view, std::u16string_view n) {
        XMLTag* scale = PPTXNewPartXML::Sub(view, u"p:scale");
        PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(scale, u"a:sx"), u"n", n), u"d", u"100");
        PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(scale, u"a:sy"), u"n", n), u"d", u"100");
    };
    XMLTag* slideView = PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(root, u"p:slideViewPr"), u"p:cSldViewPr");
    XMLTag* common = PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(slideView, u"p:cViewPr"), u"varScale", u"1");
    addScale(common, u"66");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(common, u"p:origin"), u"x", u"-1242"), u"y", u"-96");
    XMLTag* guides = PPTXNewPartXML::Sub(slideView, u"p:guideLst");
    // Guide positions count 576 to the inch. 2160 is 3.75 inches, half the slide height, and 2880
    // below is 5 inches, half its width, so the guides cross in the middle of the 4:3 slide. The
    // second guide has no "orient", which means vertical.
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(guides, u"p:guide"), u"orient", u"horz"), u"pos", u"2160");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(guides, u"p:guide"), u"pos", u"2880");
    XMLTag* notesView = PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(root, u"p:notesTextViewPr"), u"p:cViewPr");
    addScale(notesView, u"100");
    PPTXNewPartXML::Attr(PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(notesView, u"p:origin"), u"x", u"0"), u"y", u"0");
    PPTXNewPartXML::Attr(
        PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(root, u"p:gridSpacing"), u"cx", u"73736200"), u"cy", u"73736200");
    return document;
}

Ref<XMLDocument> PPTXHelper::SetupTableStyles()
{
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"a:tblStyleLst");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::Attr(root, u"xmlns:a", PPTXNewPartXML::kDrawingMLURI);
    // Names the default table style by its id only; no style definition is written into the list.
    PPTXNewPartXML::Attr(root, u"def", u"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}");
    return document;
}

Ref<XMLDocument> PPTXHelper::DoSetupThemeXML(
    std::u16string_view extensionURI, std::u16string_view versionId, std::u16string_view familyId)
{
    // The three ids are used together or not at all: if one is empty, the theme is made without
    // any of them.
    if (extensionURI.empty() || versionId.empty() || familyId.empty())
        return OpenXMLHelper::CreateDefaultThemeDocument();
    return OpenXMLHelper::CreateDefaultThemeDocument(
        String::Create(extensionURI).get(), String::Create(versionId).get(), String::Create(familyId).get());
}

// Adds the theme at position index when the package does not hold that many yet. It returns
// nothing, so a caller that needs to know whether a theme was added must compare the theme count,
// as SetupThemeXMLForMasterSlide does.
void PPTXHelper::SetupThemeXML(uint32_t index, PPTXDocument& package)
{
    // The test for UINT32_MAX keeps index + 1 below from wrapping round to 0.
    if (index < package.GetThemeCount() || index == UINT32_MAX)
        return;
    // The number after the themes held, unless a part the content types do
    // not list as a theme already has that name.
    RefPtr<String> name = package.GetNextUniqueThemeFilename(index + 1);
    if (!name)
        return;
    // Content types name parts with a leading slash, which is added here. The form without it is
    // used for the relationship target below.
    Ref<String> path = String::Create(u"/" + std::u16string(name->View()));
    Ref<ContentTypePart> part = ContentTypePart::Create(path, String::Create(OpenXMLContentTypes::kTheme));
    Ref<XMLDocument> tree = index == 0 ? DoSetupThemeXML({}, {}, {})
                                       : DoSetupThemeXML(kSkeletonThemeExtension, kSkeletonThemeVid, kSkeletonThemeId);
    package.AddTheme(OXMLTheme::Create(tree.get(), part.get()));
    package.MarkContentTypesChanged();
    // Only the first theme is also related to the presentation part. Later ones are reached from
    // their masters.
    if (index != 0)
        return;
    Relationships* relationships = package.GetMainPartRelationships();
    String* mainPart = package.GetMainPartName();
    if (!relationships || !mainPart)
        return;
    relationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kTheme).get(),
        PPTXRelationships::TargetFromPartToPart(mainPart, name.get()).get(), 5);
    package.MarkPresentationRelationshipsChanged();
}

// Gives a master a theme of its own. False means that no theme was added, that it has no part
// name, or that the master has no relationships to hold the link.
bool PPTXHelper::SetupThemeXMLForMasterSlide(PPTXSlideBase& master, PPTXDocument& package)
{
    // The count before the call is also the index of the theme to come. If the count has not grown
    // afterwards, nothing was added and there is no theme to link.
    uint32_t count = package.GetThemeCount();
    SetupThemeXML(count, package);
    OXMLTheme* theme = package.GetThemeCount() > count ? package.GetTheme(count) : nullptr;
    Relationships* relationships = master.GetRelationships(package);
    if (!theme || !theme->GetPartName() || !relationships)
        return false;
    // The result is not used; the call makes sure the relationships document exists before an
    // entry is added.
    relationships->GetOrCreateXMLDocument();
    // The slash put on in SetupThemeXML is taken off again before the relative target is worked
    // out.
    Ref<String> name = String::Create(OpenXMLHelper::WithoutLeadingSlash(theme->GetPartName()->View()));
    relationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kTheme).get(),
        PPTXRelationships::TargetFromPartToPart(master.GetPartName(), name.get()).get(), 2);
    master.MarkRelationshipsChanged();
    return true;
}

// Returns null if a part cannot be added, the zip cannot be written or the result cannot be read
// back, so a caller does not get a half-built package.
RefPtr<PPTXDocument> PPTXHelper::SetupEmptyPPTXDocument()
{
    // The skeleton's parts as trees, then read as a package: the package
    // model takes them as it takes any read package, and the parts added
    // later (layouts, slides, notes) hang on it.
    Ref<Relationships> presentationRelationships = Relationships::Create();
    auto addPresentationRelationship = [&](std::u16string_view type, std::u16string_view part, uint32_t first) {
        presentationRelationships->AddRelationshipEx(
            String::Create(type).get(), SkeletonTarget(u"ppt/presentation.xml", part).get(), first);
    };
    // The master must have number 1, because SetupPresentation refers to it as "rId1". The other
    // four parts are not mentioned by id in that tree.
    addPresentationRelationship(OpenXMLRelationshipTypes::kSlideMaster, u"ppt/slideMasters/slideMaster1.xml", 1);
    addPresentationRelationship(OpenXMLRelationshipTypes::kTheme, u"ppt/theme/theme1.xml", 5);
    addPresentationRelationship(OpenXMLRelationshipTypes::kPresentationProperties, u"ppt/presProps.xml", 3);
    addPresentationRelationship(OpenXMLRelationshipTypes::kViewProperties, u"ppt/viewProps.xml", 4);
    addPresentationRelationship(OpenXMLRelationshipTypes::kTableStyles, u"ppt/tableStyles.xml", 6);

    // The master's link to its theme, with the same number 2 that SetupThemeXMLForMasterSlide uses
    // for masters added later.
    Ref<Relationships> masterRelationships = Relationships::Create();
    masterRelationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kTheme).get(),
        SkeletonTarget(u"ppt/slideMasters/slideMaster1.xml", u"ppt/theme/theme1.xml").get(), 2);

    // The names are zip entry names, without a leading slash. They must agree with the overrides
    // in SetupContentTypes and with the targets of the relationships above, or the reader would
    // not find the parts.
    const std::pair<std::u16string_view, Ref<XMLDocument>> parts[] = {
        { u"[Content_Types].xml", SetupContentTypes() },
        { u"_rels/.rels", SetupRelationships() },
        { u"ppt/presentation.xml", SetupPresentation() },
        { u"ppt/_rels/presentation.xml.rels", Ref<XMLDocument>(*presentationRelationships->GetXMLDocument()) },
        { u"ppt/slideMasters/slideMaster1.xml", DoSetupSlideMasterXML() },
        { u"ppt/slideMasters/_rels/slideMaster1.xml.rels", Ref<XMLDocument>(*masterRelationships->GetXMLDocument()) },
        { u"ppt/theme/theme1.xml", DoSetupThemeXML({}, {}, {}) },
        { u"ppt/presProps.xml", SetupPresProps() },
        { u"ppt/viewProps.xml", SetupViewProps() },
        { u"ppt/tableStyles.xml", SetupTableStyles() },
    };
    // One object does both jobs: it first turns the trees into zip entries in files, and later
    // reads the finished zip as its own content.
    Ref<PPTXDocument> package = PPTXDocument::Create();
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, tree] : parts) {
        if (!package->DoAddZipFile(String::Create(name).get(), tree.get(), *files))
            return nullptr;
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(16384);
    if (!ZipHelper::WriteZipFileToStream(stream.get(), files.get()))
        return nullptr;
    RefPtr<MutableData> bytes = stream->TakeData();
    // The order matters: bytes is dereferenced only after its null test, and the presentation is
    // asked for only after a successful read.
    if (!bytes || !package->ReadFromData(Ref<Data>(*bytes)) || !package->GetPresentation())
        return nullptr;
    return RefPtr<PPTXDocument>(package);
}

} // namespace kelmo
