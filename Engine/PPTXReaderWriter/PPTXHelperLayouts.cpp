/*
 * Builds the standard slide layouts as XML trees and adds one to a slide master of an open
 * package. The requested type picks a table row; that row's body function fills the layout's shape
 * tree, and the document builder wraps it with the root attributes, a creation id and the colour
 * map override. Adding a layout first settles a part name, an id and a relationship id, then
 * writes the master's list entry, the content type and the layout's own relationship back to the
 * master. Shape ids are fixed numbers handed out by the body functions, so they must stay distinct
 * within each tree.
 */
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/PPTX/PPTXContentTypes.h"
#include "Engine/PPTX/PPTXRelationships.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXNewPartXML.h"
#include "Engine/Presentation/PresentationBaseHelper.h"

#include <algorithm>
#include <set>
#include <string>

namespace kelmo {

namespace {

// Layout ids and master ids share one range.
constexpr uint64_t kFirstLayoutId = 2147483649ull;
// Usable when it directly follows the list's last id (2147483647 + 1); the fallback searches in
// ChooseLayoutId start one higher.
constexpr uint64_t kLowestMasterOrLayoutId = 2147483648ull;
// The largest 32-bit value, which is why an accepted id can be narrowed to uint32_t without loss.
constexpr uint64_t kHighestMasterOrLayoutId = 4294967295ull;

// Font sizes in hundredths of a point for list levels 1 to 9, found at level - 1: level 1 is 32
// pt, and level 5 onwards is 18 pt.
constexpr std::u16string_view kLargerSizes[9]
    = { u"3200", u"2800", u"2400", u"2000", u"1800", u"1800", u"1800", u"1800", u"1800" };
// One step smaller, for content that shares the slide's width with a second placeholder: level 1
// is 28 pt, and level 4 already reaches 18 pt.
constexpr std::u16string_view kNormalSizes[9]
    = { u"2800", u"2400", u"2000", u"1800", u"1800", u"1800", u"1800", u"1800", u"1800" };

// One row of the layout table. The views point at string literals, so a row can be returned by
// reference and kept.
struct StandardLayoutKind {
    int32_t type;
    std::u16string_view value;
    std::u16string_view creationId;
    // Receives the "p:cSld" element and appends the whole shape tree to it; it runs before the
    // extension list is added, because the tree has to come first.
    void (*body)(XMLTag*);
};

const StandardLayoutKind& StandardLayoutFor(int32_t type)
{
    static const StandardLayoutKind kKinds[] = {
        { 19, u"title", u"457036347", PPTXHelper::DoCreateStandardSlideLayoutTitleDocumentBody },
        { 10, u"obj", u"3363950715", PPTXHelper::DoCreateStandardSlideLayoutTitleAndContentDocumentBody },
        { 22, u"twoObj", u"1509879859", PPTXHelper::DoCreateStandardSlideLayoutTwoContentDocumentBody },
        { 0, u"blank", u"3035974749", PPTXHelper::DoCreateStandardSlideLayoutBlankDocumentBody },
    };
    for (const StandardLayoutKind& kind : kKinds) {
        if (kind.type == type)
            return kind;
    }
    // The fallback is found by position, so the blank row must stay fourth. Type 7, for example,
    // matches no row and gets the blank layout.
    return kKinds[3];
}

// A shape tree's own group properties must precede its shapes, so they are written here and
// callers only append to the returned tag.
XMLTag* NewLayoutShapeTree(XMLTag* commonSlideData)
{
    XMLTag* shapeTree = PPTXNewPartXML::Sub(commonSlideData, u"p:spTree");
    PPTXHelper::AddNvGrpSpPrXMLTags(shapeTree);
    PPTXHelper::AddGrpPsPrXMLTags(shapeTree);
    return shapeTree;
}

// Uses three consecutive shape ids, and each name carries the id less one. With firstId 4 the
// shapes are 4 "Date Placeholder 3", 5 "Footer Placeholder 4" and 6 "Slide Number Placeholder 5".
// The caller passes the first id its other shapes leave free.
void AddLayoutFooterArea(XMLTag* shapeTree, uint32_t firstId)
{
    std::u16string id = PPTXNewPartXML::Decimal(firstId);
    std::u16string number = PPTXNewPartXML::Decimal(firstId - 1);
    PPTXHelper::AddDatePlaceholderShape(shapeTree, id, u"Date Placeholder " + number, {}, false);
    id = PPTXNewPartXML::Decimal(firstId + 1);
    number = PPTXNewPartXML::Decimal(firstId);
    PPTXHelper::AddFooterPlaceholderShape(shapeTree, id, u"Footer Placeholder " + number, false);
    id = PPTXNewPartXML::Decimal(firstId + 2);
    number = PPTXNewPartXML::Decimal(firstId + 1);
    PPTXHelper::AddSlideNumberPlaceholderShape(shapeTree, id, u"Slide Number Placeholder " + number, {}, false);
}

// Compares the written name, prefix included, so it suits trees built here with fixed prefixes; a
// tree read from a package needs XMLNamespaceScope instead. A null parent answers null.
XMLTag* FirstChildNamed(XMLTag* parent, std::u16string_view name)
{
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (child->NameView() == name)
            return child;
    }
    return nullptr;
}

// Every "id" of the presentation's master list and of every master's
// layout list that reads as a number in range.
std::set<uint64_t> TakenMasterAndLayoutIds(PPTXDocument& package)
{
    std::set<uint64_t> taken;
    PPTXPresentation* presentation = package.GetPresentation();
    for (uint32_t m = 0; presentation && m < presentation->GetSlideMasterCount(); ++m) {
        PPTXSlideBase* master = presentation->GetSlideMaster(m);
        // An id of 0 counts as none and is not recorded.
        if (master->GetId())
            taken.insert(master->GetId());
        for (const Ref<PPTXSlideBase>& layout : master->GetLayouts(package)) {
            if (layout->GetId())
                taken.insert(layout->GetId());
        }
        // The raw list is read as well as the layout objects, so an id in an entry that yielded no
        // layout object still counts as taken.
        XMLDocument* tree = master->GetXMLDocument(package);
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !root->HasName())
            continue;
        XMLNamespaceScope scope;
        scope.Enter(*root);
        XMLTag* list = scope.FindSubTag(*root, scope.NamespaceOf(*root), u"sldLayoutIdLst");
        for (uint32_t i = 0, count = list ? list->GetSubTagCount() : 0; i < count; ++i) {
            XMLAttribute* id = list->GetSubTag(i)->FindAttribute(KSTR("id"));
            if (uint32_t value = id ? PPTXSlideBase::ParseId(XMLAttribute::Unquote(id->ValueView())) : 0)
                taken.insert(value);
        }
    }
    return taken;
}

// The master's last layout id plus one when that is free and in range;
// else one above every id; else the smallest free id. 0 when none is free.
uint64_t ChooseLayoutId(XMLTag* list, const std::set<uint64_t>& taken)
{
    // 64-bit arithmetic keeps the step past the top visible: 4294967295 + 1 becomes 4294967296,
    // which fails the range check instead of wrapping to 0. A last entry ending in ...660 gives
    // ...661; one without a readable id gives 0, which is never usable and leads to the fallbacks.
    uint64_t wanted = kFirstLayoutId;
    if (list && list->GetSubTagCount()) {
        XMLAttribute* last = list->GetSubTag(list->GetSubTagCount() - 1)->FindAttribute(KSTR("id"));
        uint32_t value = last ? PPTXSlideBase::ParseId(XMLAttribute::Unquote(last->ValueView())) : 0;
        wanted = value ? uint64_t(value) + 1 : 0;
    }
    auto usable = [&](uint64_t id) {
        return id >= kLowestMasterOrLayoutId && id <= kHighestMasterOrLayoutId && !taken.count(id);
    };
    if (usable(wanted))
        return wanted;
    // The set is sorted, so its last element is the largest id. The lower bound matters when the
    // taken ids are all small: with only 256 taken, the result is 2147483649, not 257.
    uint64_t above = taken.empty() ? kFirstLayoutId : std::max(*taken.rbegin() + 1, kFirstLayoutId);
    if (usable(above))
        return above;
    // Each taken id rules out one candidate at most.
    for (uint64_t id = kFirstLayoutId; id <= kHighestMasterOrLayoutId && id <= kFirstLayoutId + taken.size(); ++id) {
        if (usable(id))
            return id;
    }
    return 0;
}

// The master's layout list, made after "p:clrMap" (else after "p:cSld")
// when it has none.
XMLTag* GetOrCreateLayoutIdList(XMLNamespaceScope& scope, XMLTag& root)
{
    // The list is looked up and created in the root's own namespace, so a master that binds
    // another prefix than "p" is handled too.
    std::u16string_view uri = scope.NamespaceOf(root);
    if (XMLTag* list = scope.FindSubTag(root, uri, u"sldLayoutIdLst"))
        return list;
    XMLTag* anchor = scope.FindSubTag(root, uri, u"clrMap");
    if (!anchor)
        anchor = scope.FindSubTag(root, uri, u"cSld");
    // The schema fixes the order of a master's children, so the list goes directly behind its
    // anchor; with neither anchor present it becomes the first child.
    uint32_t at = anchor ? static_cast<uint32_t>(root.GetSubTagIndex(anchor) + 1) : 0;
    Ref<String> name = OpenXMLHelper::NameForNewTag(scope, uri, u"p", u"sldLayoutIdLst");
    XMLTag* list = root.CreateSubTagEx(name.get(), false, at);
    OpenXMLHelper::DeclareIfUnbound(scope, list, uri, u"p");
    return list;
}

} // namespace

// Always takes shape id 2, so a tree can hold one such title and its other shapes start at 3.
// Empty coordinates write no position, which leaves the title where the master puts it.
void PPTXHelper::AddLayoutTitlePlaceholderShape(XMLTag* shapeTree, std::u16string_view type, std::u16string_view x,
    std::u16string_view y, std::u16string_view cx, std::u16string_view cy)
{
    PlaceholderShape shape;
    shape.id = u"2";
    shape.name = u"Title 1";
    shape.type = type;
    shape.x = x;
    shape.y = y;
    shape.cx = cx;
    shape.cy = cy;
    PPTXNewPartXML::AddTitlePromptParagraph(AddMasterTitleShapeXMLTags(shapeTree, shape));
}

void PPTXHelper::AddLayoutSubTitleListLevelStyle(
    XMLTag* listStyle, uint32_t level, std::u16string_view marginLeft, std::u16string_view size, bool tint)
{
    XMLTag* tag = PPTXNewPartXML::Sub(listStyle, u"a:lvl" + PPTXNewPartXML::Decimal(level) + u"pPr");
    // An empty margin means "size only"; "0" is not empty, so the subtitle's levels do get the
    // margin, zero indent, centring and no bullet. These go in before "a:defRPr" because the
    // bullet element must precede it.
    if (!marginLeft.empty()) {
        PPTXNewPartXML::Attr(tag, u"marL", marginLeft);
        PPTXNewPartXML::Attr(tag, u"indent", u"0");
        PPTXNewPartXML::Attr(tag, u"algn", u"ctr");
        PPTXNewPartXML::Sub(tag, u"a:buNone");
    }
    XMLTag* run = PPTXNewPartXML::OptionalAttr(PPTXNewPartXML::Sub(tag, u"a:defRPr"), u"sz", size);
    // Text colour 1 at a tint of 75000, in thousandths of a percent: 75 percent.
    if (tint)
        PPTXNewPartXML::Attr(
            PPTXNewPartXML::Sub(
                PPTXNewPartXML::Attr(
                    PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(run, u"a:solidFill"), u"a:schemeClr"), u"val", u"tx1"),
                u"a:tint"),
            u"val", u"75000");
}

void PPTXHelper::AddLstStyle(XMLTag* textBody, const std::u16string_view (&sizes)[9])
{
    // An existing list style is filled rather than doubled. A new one is appended at the end, so
    // this has to run before any paragraph is added. The array reference admits exactly nine
    // sizes, matching the loop.
    XMLTag* listStyle = FirstChildNamed(textBody, u"a:lstStyle");
    if (!listStyle)
        listStyle = PPTXNewPartXML::Sub(textBody, u"a:lstStyle");
    for (uint32_t level = 1; level <= 9; ++level)
        AddLayoutSubTitleListLevelStyle(listStyle, level, {}, sizes[level - 1], false);
}

void PPTXHelper::AddLayoutBodyPlaceholderShape(
    XMLTag* shapeTree, const PlaceholderShape& shape, bool subtitle, bool largerSizes)
{
    // The copy forces the short form whatever the caller set; list levels and paragraphs are added
    // below instead.
    PlaceholderShape plain = shape;
    plain.full = false;
    XMLTag* textBody = AddMasterTitleShapeXMLTags(shapeTree, plain);
    // A subtitle has one prompt paragraph and the same centred, tinted style on all nine levels;
    // largerSizes has no effect on it.
    if (subtitle) {
        XMLTag* listStyle = FirstChildNamed(textBody, u"a:lstStyle");
        for (uint32_t level = 1; level <= 9; ++level)
            AddLayoutSubTitleListLevelStyle(listStyle, level, u"0", {}, true);
        AddLevelXMLPTags(textBody, {}, u"Click to edit Master subtitle style", true);
        return;
    }
    AddLstStyle(textBody, largerSizes ? kLargerSizes : kNormalSizes);
    AddBodyPromptParagraphs(textBody);
}

void PPTXHelper::DoCreateStandardSlideLayoutTitleDocumentBody(XMLTag* commonSlideData)
{
    XMLTag* shapeTree = NewLayoutShapeTree(commonSlideData);
    // Positions are EMU, 914400 to the inch. The title is centred on a slide 9144000 wide: 685800
    // + 7772400 + 685800. The subtitle below is too: 1371600 + 6400800 + 1371600.
    AddLayoutTitlePlaceholderShape(shapeTree, u"ctrTitle", u"685800", u"2130425", u"7772400", u"1470025");
    PlaceholderShape subtitle;
    subtitle.id = u"3";
    subtitle.name = u"Subtitle 2";
    subtitle.type = u"subTitle";
    subtitle.idx = u"1";
    subtitle.x = u"1371600";
    subtitle.y = u"3886200";
    subtitle.cx = u"6400800";
    subtitle.cy = u"1752600";
    AddLayoutBodyPlaceholderShape(shapeTree, subtitle, true, false);
    AddLayoutFooterArea(shapeTree, 4);
}

void PPTXHelper::DoCreateStandardSlideLayoutTitleAndContentDocumentBody(XMLTag* commonSlideData)
{
    XMLTag* shapeTree = NewLayoutShapeTree(commonSlideData);
    AddLayoutTitlePlaceholderShape(shapeTree, u"title", {}, {}, {}, {});
    // No type is set, which the format reads as a general content placeholder, and no position, so
    // the master's applies. Id 3 follows the title's 2, and the footer area continues from 4.
    PlaceholderShape content;
    content.id = u"3";
    content.name = u"Content Placeholder 2";
    content.idx = u"1";
    AddLayoutBodyPlaceholderShape(shapeTree, content, false, true);
    AddLayoutFooterArea(shapeTree, 4);
}

void PPTXHelper::DoCreateStandardSlideLayoutTwoContentDocumentBody(XMLTag* commonSlideData)
{
    XMLTag* shapeTree = NewLayoutShapeTree(commonSlideData);
    AddLayoutTitlePlaceholderShape(shapeTree, u"title", {}, {}, {}, {});
    PlaceholderShape left;
    left.id = u"3";
    left.name = u"Content Placeholder 2";
    left.sz = u"half";
    left.idx = u"1";
    left.x = u"457200";
    left.y = u"1600200";
    left.cx = u"4038600";
    left.cy = u"4525963";
    AddLayoutBodyPlaceholderShape(shapeTree, left, false, false);
    // The copy keeps size, top and "half"; only identity and left edge differ. The left box ends
    // at 457200 + 4038600 = 4495800, so starting at 4648200 leaves a gap of 152400. The index must
    // differ, since a slide's placeholder finds its layout counterpart by it.
    PlaceholderShape right = left;
    right.id = u"4";
    right.name = u"Content Placeholder 3";
    right.idx = u"2";
    right.x = u"4648200";
    AddLayoutBodyPlaceholderShape(shapeTree, right, false, false);
    // Id 4 belongs to the right-hand placeholder, so the footer area starts one later than in the
    // other titled layouts.
    AddLayoutFooterArea(shapeTree, 5);
}

void PPTXHelper::DoCreateStandardSlideLayoutBlankDocumentBody(XMLTag* commonSlideData)
{
    // Without a title, id 2 is free, giving the three shapes ids 2 to 4.
    AddLayoutFooterArea(NewLayoutShapeTree(commonSlideData), 2);
}

Ref<XMLDocument> PPTXHelper::CreateStandardSlideLayoutDocument(int32_t type)
{
    const StandardLayoutKind& kind = StandardLayoutFor(type);
    // Asks with the row's type, not the caller's, so an unknown type gets the blank layout's name
    // along with its body.
    Ref<String> name = PresentationBaseHelper::GetSlideLayoutNameForType(kind.type);
    return CreateStandardSlideLayoutDocumentNamed(kind.type, name.get());
}

Ref<XMLDocument> PPTXHelper::CreateStandardSlideLayoutDocumentNamed(int32_t type, const String* name)
{
    const StandardLayoutKind& kind = StandardLayoutFor(type);
    Ref<XMLDocument> document = PPTXNewPartXML::NewPart(u"p:sldLayout");
    XMLTag* root = document->GetRootTag();
    PPTXNewPartXML::DeclarePresentationNamespaces(root, u"pra");
    PPTXNewPartXML::Attr(root, u"type", kind.value);
    PPTXNewPartXML::Attr(root, u"preserve", u"1");
    // The name may be localised text, hence the escaping; the other values are constants written
    // as they stand.
    XMLTag* common = PPTXNewPartXML::EscapedAttr(PPTXNewPartXML::Sub(root, u"p:cSld"), u"name", name);
    kind.body(common);
    XMLTag* extension = PPTXNewPartXML::Attr(PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(common, u"p:extLst"), u"p:ext"),
        u"uri", u"{BB962C8B-B14F-4D97-AF65-F5344CB8AC3E}");
    XMLTag* creation = PPTXNewPartXML::Sub(extension, u"p14:creationId");
    PPTXNewPartXML::Attr(creation, u"xmlns:p14", OpenXMLNamespaces::kPresentationML2010);
    PPTXNewPartXML::Attr(creation, u"val", kind.creationId);
    PPTXNewPartXML::Sub(PPTXNewPartXML::Sub(root, u"p:clrMapOvr"), u"a:masterClrMapping");
    return document;
}

uint32_t PPTXHelper::GetSlideLayoutIndexFromName(std::u16string_view partName)
{
    constexpr std::u16string_view kFolder = u"slideLayouts/slideLayout";
    size_t at = partName.find(kFolder);
    if (at == std::u16string_view::npos)
        return 0;
    std::u16string_view rest = partName.substr(at + kFolder.size());
    // "/ppt/slideLayouts/slideLayout7.xml" leaves "7.xml", then "7", and answers 6. An answer of 0
    // may mean layout 1 or a name that does not match, so callers cannot tell the two apart.
    size_t dot = rest.rfind(u'.');
    if (dot != std::u16string_view::npos)
        rest = rest.substr(0, dot);
    uint32_t number = PPTXSlideBase::ParseId(rest);
    return number ? number - 1 : 0;
}

uint32_t PPTXHelper::GetSlideLayoutIndex(const PPTXSlideBase& layout)
{
    return layout.GetPartName() ? GetSlideLayoutIndexFromName(layout.GetPartName()->View()) : 0;
}

// Every step that can answer null comes before the master's tree, the content types and the part
// list are changed, so a failure leaves no list entry pointing at a layout that was not made.
PPTXSlideBase* PPTXHelper::AddSlideLayout(int32_t type, PPTXDocument& package, PPTXSlideBase& master)
{
    PPTXContentTypes* contentTypes = package.GetPPTXContentTypes();
    XMLDocument* masterTree = master.GetXMLDocument(package);
    Relationships* masterRelationships = master.GetRelationships(package);
    XMLTag* root = masterTree ? masterTree->GetRootTag() : nullptr;
    if (master.GetKind() != PPTXPartKind::SlideMaster || !contentTypes || !root || !root->HasName()
        || !masterRelationships || !master.GetPartName())
        return nullptr;
    // The layouts read so far stay the master's; the new one follows them.
    master.GetLayouts(package);
    std::set<uint64_t> taken = TakenMasterAndLayoutIds(package);
    RefPtr<String> name = package.GetNextUniqueSlideLayoutFilename();
    if (!name)
        return nullptr;

    XMLNamespaceScope scope;
    scope.Enter(*root);
    // Only looked up here, not created: the list may be null, and it is made once the ids are
    // secured.
    XMLTag* list = scope.FindSubTag(*root, scope.NamespaceOf(*root), u"sldLayoutIdLst");
    uint64_t id = ChooseLayoutId(list, taken);
    if (!id)
        return nullptr;
    masterRelationships->GetOrCreateXMLDocument();
    RefPtr<String> relationshipId
        = masterRelationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kSlideLayout).get(),
            PPTXRelationships::TargetFromPartToPart(master.GetPartName(), name.get()).get(), 1);
    if (!relationshipId)
        return nullptr;
    master.MarkRelationshipsChanged();

    list = GetOrCreateLayoutIdList(scope, *root);
    // Entering the list makes its own namespace declarations count for the new entry; the Leave
    // below pairs with this call.
    scope.Enter(*list);
    std::u16string_view uri = scope.NamespaceOf(*list);
    XMLTag* entry = list->CreateSubTag(OpenXMLHelper::NameForNewTag(scope, uri, u"p", u"sldLayoutId").get(), false);
    OpenXMLHelper::DeclareIfUnbound(scope, entry, uri, u"p");
    PPTXNewPartXML::Attr(entry, u"id", PPTXNewPartXML::Decimal(id));
    std::u16string_view relationshipsPrefix;
    // An attribute without a prefix belongs to no namespace, so a default binding of the
    // relationships namespace is no use here. In that case, or with no binding at all, "r" is
    // declared on the entry itself.
    if (!scope.PrefixForURI(PPTXNewPartXML::kRelationshipsURI, relationshipsPrefix) || relationshipsPrefix.empty()) {
        relationshipsPrefix = u"r";
        PPTXNewPartXML::Attr(entry, u"xmlns:r", PPTXNewPartXML::kRelationshipsURI);
    }
    PPTXNewPartXML::EscapedAttr(entry, std::u16string(relationshipsPrefix) + u":id", relationshipId.get());
    scope.Leave();
    master.MarkChanged();

    // Content type overrides name parts from the package root, so the leading slash is added to
    // the stored name.
    contentTypes->AddPartNameOverride(String::Create(u"/" + std::u16string(name->View())).get(),
        String::Create(PPTXContentTypes::kSlideLayout).get());
    package.MarkContentTypesChanged();
    package.AddNewPart(name.get());

    // The link is needed in both directions: the master lists the layout, and the layout names its
    // master through this relationship.
    Ref<PPTXRelationships> layoutRelationships = PPTXRelationships::Create();
    layoutRelationships->AddRelationshipEx(String::Create(OpenXMLRelationshipTypes::kSlideMaster).get(),
        PPTXRelationships::TargetFromPartToPart(name.get(), master.GetPartName()).get(), 1);
    // The name is moved into the layout here, so every other use of it has to come earlier.
    Ref<PPTXSlideBase> layout = PPTXSlideBase::Create(PPTXPartKind::SlideLayout, name.releaseNonNull());
    layout->SetupFromIdEntry(static_cast<uint32_t>(id), relationshipId);
    layout->SetXMLDocument(CreateStandardSlideLayoutDocument(type));
    layout->SetRelationships(std::move(layoutRelationships));
    // The local reference ends with this function; the borrowed pointer returned relies on the one
    // the master keeps.
    master.AddLayout(package, layout);
    return layout.get();
}

} // namespace kelmo
