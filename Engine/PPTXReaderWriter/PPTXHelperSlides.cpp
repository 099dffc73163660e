// Slide-level edits written into a part's XML: the hidden flag, the
// background, and adding, deleting and reordering drawing objects.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/ContentTypes.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLShapeEdits.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTX/PPTXRelationships.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kelmo {

namespace {

// Edits a slide's XML tree in place, and with it the relationships, media entries and content
// types that a picture needs. A typical edit finds the part's root and "p:spTree" or "p:cSld",
// checks its input, writes elements in schema order and then marks the part changed. Adding a
// picture makes the media entry and relationship first, since the relationship id is what the new
// "a:blip" embeds. Lengths come in as inches and are written as whole EMU. Objects built here take
// a drawing id one above the largest in the tree.
constexpr std::u16string_view kImageRelationship
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// The "a:ext" names of the picture kinds, and their content types.
struct SlideImageKind {
    // The lookup key, the same number that ImageTypeOfBytes returns for the format. The table has
    // no entry for 5, so a type has to be looked up and cannot serve as an index.
    int type;
    // Serves both as the media name's suffix and as the content-type extension, so it is stored
    // without a dot.
    const char16_t* extension;
    const char16_t* contentType;
};
constexpr SlideImageKind kSlideImageKinds[] = { { 1, u"jpeg", u"image/jpeg" }, { 2, u"png", u"image/png" },
    { 3, u"emf", u"image/x-emf" }, { 4, u"wmf", u"image/x-wmf" }, { 6, u"bmp", u"image/bmp" },
    { 7, u"tiff", u"image/tiff" }, { 8, u"gif", u"image/gif" } };

// Null means that pictures of this type cannot be embedded. The 0 that ImageTypeOfBytes gives for
// unknown bytes ends up there too, so this lookup doubles as the check on a caller's type.
const SlideImageKind* SlideImageKindOf(int type)
{
    for (const SlideImageKind& kind : kSlideImageKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// Returns null when the root, "p:cSld" or "p:spTree" is missing. The root is handed out as soon as
// it is found, so *rootOut may be set although the result is null; callers test the result.
XMLTag* SlideShapeTree(PPTXSlideBase& part, PPTXDocument& package, XMLTag** rootOut)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    *rootOut = root;
    // Passes false for declare because this lookup only reads. Methods that go on to write make
    // their own names object from the root.
    PPTXSlideXML names(*root, false);
    XMLTag* common = PPTXSlideXML::Child(*root, names.P(u"cSld"));
    return common ? PPTXSlideXML::Child(*common, names.P(u"spTree")) : nullptr;
}

// Names are compared without their prefix, so a file that binds the namespace to an unusual prefix
// still matches. The tree's own "nvGrpSpPr", "grpSpPr" and "extLst" give false, which keeps them
// out of the z-order. "AlternateContent" counts because it wraps a drawing object in versions for
// different readers.
bool IsDrawingObjectLocal(std::u16string_view local)
{
    return local == u"sp" || local == u"grpSp" || local == u"graphicFrame" || local == u"cxnSp" || local == u"pic"
        || local == u"contentPart" || local == u"AlternateContent";
}

// The largest "id" of any non-visual drawing properties element of the
// tree, walked with a stack.
uint64_t LargestDrawingId(XMLTag& root)
{
    // Stays 0 in a tree without ids, so the first new object gets id 1.
    uint64_t largest = 0;
    std::vector<XMLTag*> stack = { &root };
    while (!stack.empty()) {
        XMLTag* tag = stack.back();
        stack.pop_back();
        // Looks at each depth, since an id inside a group must not be given out again. The
        // visiting order does not matter for a maximum.
        if (PPTXSlideXML::Local(*tag) == u"cNvPr") {
            RefPtr<String> id = tag->GetUnquotedAttributeValue(KSTR("id"));
            if (id)
                largest = std::max<uint64_t>(largest, PPTXSlideBase::ParseId(id->View()));
        }
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            stack.push_back(tag->GetSubTag(i));
    }
    return largest;
}

// Where a new drawing object goes: before the tree's "p:extLst", else at
// the end.
uint32_t SlideAppendIndex(XMLTag& tree)
{
    // The index counts all children of the tree, not only drawing objects, as that is what the
    // insert calls take. Later children are drawn on top, so a new object appears in front of the
    // others.
    for (uint32_t i = 0; i < tree.GetSubTagCount(); ++i) {
        if (PPTXSlideXML::Local(*tree.GetSubTag(i)) == u"extLst")
            return i;
    }
    return tree.GetSubTagCount();
}

Ref<String> SlideDecimal(int64_t value)
{
    return String::CreateFromLatin1(std::to_string(value));
}

// The media entry, relationship and content-type default of a picture;
// the relationship id, null when any cannot be made.
RefPtr<String> AddSlideImagePart(PPTXSlideBase& part, PPTXDocument& package, const PPTXImageInput& image)
{
    // The three lookups come before any entry is added, so an unknown picture type leaves no media
    // or relationship behind.
    const SlideImageKind* kind = SlideImageKindOf(image.type);
    Relationships* relationships = part.GetRelationships(package);
    ContentTypes* contentTypes = package.GetContentTypes();
    if (!kind || !relationships || !contentTypes)
        return nullptr;
    // For a PNG this becomes "ppt/media/img%d.png"; the "%d" is left for the package to fill with
    // a number.
    std::u16string format = u"ppt/media/img%d.";
    format += kind->extension;
    // A name neither the archive, the content types nor an earlier new
    // picture holds.
    RefPtr<String> media;
    // Ends at the first free name or at null, and after 64 tries at the latest. The test after the
    // loop is still needed to tell a free name from a last try that was taken.
    for (int attempt = 0; attempt < 64; ++attempt) {
        media = package.GetNextMediaPartName(String::Create(format).get());
        if (!media || !package.HasMediaEntry(media.get()))
            break;
    }
    if (!media || package.HasMediaEntry(media.get()))
        return nullptr;
    relationships->GetOrCreateXMLDocument();
    // The target is worked out from the media name here because releaseNonNull below empties that
    // pointer.
    RefPtr<String> id = relationships->AddRelationship(String::Create(kImageRelationship).get(),
        PPTXRelationships::TargetFromPartToPart(part.GetPartName(), media.get()).get());
    // The media entry has not been added yet, so a failure here leaves no picture bytes that
    // nothing refers to.
    if (!id)
        return nullptr;
    part.MarkRelationshipsChanged();
    package.AddMediaEntry(media.releaseNonNull(), image.bytes);
    // Asks with a made-up part name, because the question is whether the extension has a type at
    // all. If "png" is already declared, "/ppt/media/x.png" finds one and the content types stay
    // unmarked.
    if (!contentTypes->GetContentTypeForPartName(
            String::Create(u"/ppt/media/x." + std::u16string(kind->extension)).get())) {
        contentTypes->SetExtensionContentType(
            String::Create(kind->extension).get(), String::Create(kind->contentType).get());
        package.MarkContentTypesChanged();
    }
    // A part that had no relationships part gets one: its extension needs
    // a content type in packages that list each by name.
    RefPtr<String> relsName = OpenXMLDocument::RelsNameForPart(part.GetPartName());
    if (relsName && !contentTypes->GetContentTypeForPartName(relsName.get())) {
        contentTypes->SetExtensionContentType(
            KSTR("rels"), KSTR("application/vnd.openxmlformats-package.relationships+xml"));
        package.MarkContentTypesChanged();
    }
    return id;
}

} // namespace

// ---- PPTXSlideXML ----

PPTXSlideXML::PPTXSlideXML(XMLTag& root, bool declare) : DrawingMLPartXML(root, PPTXNames::kPresentationML, declare) { }

// ---- Codecs ----

bool PPTXHelper::EMUFromInches(double inches, int64_t* emu)
{
    // NaN and infinity are refused before rounding. *emu is written only on success, so callers
    // that chain several calls must drop all the values when one fails.
    if (!std::isfinite(inches))
        return false;
    // An inch is 914,400 EMU: 0.5 gives 457200 and -1 gives -914400. Negative values pass, since
    // an offset may lie left of or above the slide; callers deal with negative sizes themselves.
    double value = std::round(inches * 914400.0);
    // Coordinates beyond what any reader takes are refused.
    if (std::fabs(value) > 1e15)
        return false;
    *emu = static_cast<int64_t>(value);
    return true;
}

int64_t PPTXHelper::PercentageValue(double fraction)
{
    return DrawingMLShapeEdits::PercentageValue(fraction);
}

// Gives the angle in 60,000ths of a degree, from 0 up to but not including a full turn of
// 21,600,000. Input that is not finite becomes 0 instead of an error.
int64_t PPTXHelper::AngleValue(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // std::fmod keeps the sign of its argument, hence the correction below: -90 stays -90, becomes
    // 270 and gives 16200000, while 450 becomes 90 and gives 5400000.
    double normal = std::fmod(degrees, 360.0);
    if (normal < 0)
        normal += 360.0;
    int64_t value = static_cast<int64_t>(normal * 60000.0);
    // A tiny negative angle such as -1e-20 becomes exactly 360.0 once 360 is added. That would be
    // a full turn, so it is folded back to 0.
    return value >= 21600000 ? 0 : value;
}

// Judges the format by the leading bytes alone and returns a type that kSlideImageKinds lists.
// Empty, short or unknown data gives 0.
int PPTXHelper::ImageTypeOfBytes(const Data& data)
{
    std::span<const uint8_t> b = data.Span();
    // Data shorter than the signature fails before a byte is read, so the lambda can be used on
    // empty input.
    auto starts = [&](std::initializer_list<uint8_t> signature) {
        if (b.size() < signature.size())
            return false;
        size_t i = 0;
        for (uint8_t byte : signature) {
            if (b[i++] != byte)
                return false;
        }
        return true;
    };
    if (starts({ 0xFF, 0xD8, 0xFF }))
        return 1;
    if (starts({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }))
        return 2;
    // The first four bytes are too common to prove an EMF, so the " EMF" mark at offset 40 must
    // match as well. The size test stands first because it guards the reads of b[40] to b[43].
    if (b.size() >= 44 && starts({ 0x01, 0x00, 0x00, 0x00 }) && b[40] == ' ' && b[41] == 'E' && b[42] == 'M'
        && b[43] == 'F')
        return 3;
    // The first signature is the placeable header; the other two are plain WMF headers, which
    // differ in their first byte.
    if (starts({ 0xD7, 0xCD, 0xC6, 0x9A }) || starts({ 0x01, 0x00, 0x09, 0x00 }) || starts({ 0x02, 0x00, 0x09, 0x00 }))
        return 4;
    // Two letters are a weak signature, so a minimum length is asked for as well.
    if (starts({ 'B', 'M' }) && b.size() >= 26)
        return 6;
    // TIFF comes in two byte orders, "II" for little-endian and "MM" for big-endian, with the
    // number 42 stored to match.
    if (starts({ 'I', 'I', 0x2A, 0x00 }) || starts({ 'M', 'M', 0x00, 0x2A }))
        return 7;
    if (starts({ 'G', 'I', 'F', '8' }))
        return 8;
    return 0;
}

// ---- Slide flags and background ----

bool PPTXHelper::SetSlideHidden(PPTXSlideBase& part, PPTXDocument& package, bool hidden)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return false;
    // The attribute is written in both cases, so showing a slide again leaves an explicit "1" and
    // does not remove the attribute.
    PPTXSlideXML::SetAttribute(*root, u"show", hidden ? u"0" : u"1");
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetSlideNoBackground(PPTXSlideBase& part, PPTXDocument& package)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return false;
    PPTXSlideXML names(*root, false);
    XMLTag* common = PPTXSlideXML::Child(*root, names.P(u"cSld"));
    XMLTag* background = common ? PPTXSlideXML::Child(*common, names.P(u"bg")) : nullptr;
    // Without "p:bg" a slide shows the background it inherits from its layout or master. A part
    // that has none is not marked changed.
    if (background) {
        common->DeleteSubTag(background);
        part.MarkChanged();
    }
    // Having nothing to remove is a success, since the wanted state already holds. The call fails
    // only when the root or "p:cSld" is missing.
    return common != nullptr;
}

namespace {

// "p:bgPr" of the part (made with "p:bg" when missing; a "p:bgRef" goes).
XMLTag* SlideBackgroundProperties(
    PPTXSlideBase& part, PPTXDocument& package, PPTXSlideXML** namesOut, std::unique_ptr<PPTXSlideXML>& holder)
{
    XMLDocument* tree = part.GetXMLDocument(package);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    // The holder owns the names object and *namesOut merely points into it, so the caller has to
    // keep the holder alive while it uses the names.
    holder = std::make_unique<PPTXSlideXML>(*root);
    *namesOut = holder.get();
    XMLTag* common = PPTXSlideXML::Child(*root, holder->P(u"cSld"));
    if (!common)
        return nullptr;
    // "p:bg" has to stand before "p:spTree" in "p:cSld". The list gives GetOrCreate the schema
    // order, so that a new element does not simply land at the end.
    XMLTag* background = PPTXSlideXML::GetOrCreate(
        *common, holder->P(u"bg"), { { u"bg" }, { u"spTree" }, { u"custDataLst" }, { u"controls" }, { u"extLst" } });
    // "p:bgRef" and "p:bgPr" are alternatives in the schema, so the theme reference must go before
    // properties are made.
    static constexpr std::u16string_view kReference[] = { u"bgRef" };
    PPTXSlideXML::RemoveChildren(*background, kReference, nullptr);
    return PPTXSlideXML::GetOrCreate(*background, holder->P(u"bgPr"));
}

// The names share one slot of an order list because an element may hold only one kind of fill.
constexpr std::initializer_list<std::u16string_view> kBackgroundFillGroup
    = { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" };

} // namespace

bool PPTXHelper::SetSlideBackgroundColor(PPTXSlideBase& part, PPTXDocument& package, uint32_t color)
{
    PPTXSlideXML* names = nullptr;
    std::unique_ptr<PPTXSlideXML> holder;
    XMLTag* properties = SlideBackgroundProperties(part, package, &names, holder);
    if (!properties)
        return false;
    PPTXSlideXML::Order order = { kBackgroundFillGroup, { u"effectLst", u"effectDag" }, { u"extLst" } };
    XMLTag* fill = names->WriteFill(*properties, u"solidFill", order);
    names->WriteRGB(*fill, color);
    // An effect list or graph that is already there is kept. Otherwise an empty "a:effectLst"
    // follows the fill, which stands for no effects.
    if (!PPTXSlideXML::ChildByLocal(
            *properties, std::initializer_list<std::u16string_view> { u"effectLst", u"effectDag" }))
        PPTXSlideXML::GetOrCreate(*properties, names->A(u"effectLst"), order);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetSlideBackgroundImage(PPTXSlideBase& part, PPTXDocument& package, const PPTXImageInput& image)
{
    // A picture of unknown type, or a part without XML, is turned down before media is added to
    // the package.
    if (!SlideImageKindOf(image.type) || !part.GetXMLDocument(package))
        return false;
    RefPtr<String> id = AddSlideImagePart(part, package, image);
    PPTXSlideXML* names = nullptr;
    std::unique_ptr<PPTXSlideXML> holder;
    XMLTag* properties = id ? SlideBackgroundProperties(part, package, &names, holder) : nullptr;
    if (!properties)
        return false;
    PPTXSlideXML::Order order = { kBackgroundFillGroup, { u"effectLst", u"effectDag" }, { u"extLst" } };
    XMLTag* fill = names->WriteFill(*properties, u"blipFill", order);
    PPTXSlideXML::SetAttribute(*fill, u"dpi", u"0");
    PPTXSlideXML::SetAttribute(*fill, u"rotWithShape", u"1");
    // "tile" and "stretch" share the last slot because a picture fill uses one or the other.
    PPTXSlideXML::Order blipOrder = { { u"blip" }, { u"srcRect" }, { u"tile", u"stretch" } };
    XMLTag* blip = PPTXSlideXML::GetOrCreate(*fill, names->A(u"blip"), blipOrder);
    blip->SetAttributeEx(String::Create(names->R(u"embed")).get(), id.get(), true, true);
    PPTXSlideXML::GetOrCreate(*fill, names->A(u"srcRect"), blipOrder);
    // Any "a:tile" has to go before "a:stretch" is made, or the fill would hold both alternatives.
    static constexpr std::u16string_view kTile[] = { u"tile" };
    PPTXSlideXML::RemoveChildren(*fill, kTile, nullptr);
    // The picture fills the page exactly.
    XMLTag* stretch = PPTXSlideXML::GetOrCreate(*fill, names->A(u"stretch"), blipOrder);
    PPTXSlideXML::GetOrCreate(*stretch, names->A(u"fillRect"));
    if (!PPTXSlideXML::ChildByLocal(
            *properties, std::initializer_list<std::u16string_view> { u"effectLst", u"effectDag" }))
        PPTXSlideXML::GetOrCreate(*properties, names->A(u"effectLst"), order);
    part.MarkChanged();
    return true;
}

// ---- Slides ----

namespace {

// The tree written and read again: an independent copy.
RefPtr<XMLDocument> CopySlideTree(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    // Callers must test for null: a failed write ends here, and the parser's result below is
    // passed on as it is.
    if (!tree.WriteToStream(*stream, 2))
        return nullptr;
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    Ref<String> text = String::CreateFromUTF8Lossy(std::string_view(reinterpret_cast<const char*>(bytes), length));
    return XMLHelper::ParseXML(text.get(), false, true);
}

} // namespace

PPTXSlideBase* PPTXHelper::DuplicateSlide(PPTXDocument& package, uint32_t index)
{
    PPTXPresentation* presentation = package.GetPresentation();
    auto* source = presentation ? static_cast<PPTXSlide*>(presentation->GetSlide(index)) : nullptr;
    XMLDocument* tree = source ? source->GetXMLDocument(package) : nullptr;
    Relationships* relationships = source ? source->GetRelationships(package) : nullptr;
    if (!tree || !relationships)
        return nullptr;
    // The slide and its relationships are copied before NewSlide is called, so a failed copy does
    // not leave a half-made slide in the presentation.
    RefPtr<XMLDocument> copy = CopySlideTree(*tree);
    if (!copy)
        return nullptr;
    Ref<PPTXRelationships> copied = PPTXRelationships::Create();
    // Copying the relationship tree whole keeps its ids, so the "r:embed" and "r:id" values in the
    // copied slide still resolve. Both slides then point at the same picture parts, and no media
    // is stored twice.
    if (XMLDocument* relationshipTree = relationships->GetXMLDocument()) {
        RefPtr<XMLDocument> relationshipCopy = CopySlideTree(*relationshipTree);
        if (!relationshipCopy || !copied->ReadFromXML(relationshipCopy))
            return nullptr;
    } else {
        copied->GetOrCreateXMLDocument();
    }
    // The notes page stays with the original.
    copied->DeleteRelationshipByType(String::Create(PPTXNames::kNotesSlideType).get());
    // The new slide goes right behind its source: duplicating index 2 gives index 3. It takes the
    // same layout.
    PPTXSlide* made = presentation->NewSlide(index + 1, source->GetSlideLayout(package), false);
    if (!made)
        return nullptr;
    // The copied XML and the copied relationships belong together; with only one of them set, ids
    // in the slide would lead to wrong targets or to none.
    made->SetXMLDocument(copy.releaseNonNull());
    made->SetRelationships(std::move(copied));
    return made;
}

// ---- Drawing objects ----

std::vector<XMLTag*> PPTXHelper::GetShapeTags(PPTXSlideBase& part, PPTXDocument& package)
{
    // Lists direct children of the tree only, so a group counts as one object and its members do
    // not appear. The order is that of the XML, back to front, and SetShapeIndex counts positions
    // in this list. A missing tree gives an empty list.
    std::vector<XMLTag*> shapes;
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    for (uint32_t i = 0, count = tree ? tree->GetSubTagCount() : 0; i < count; ++i) {
        XMLTag* child = tree->GetSubTag(i);
        if (IsDrawingObjectLocal(PPTXSlideXML::Local(*child)))
            shapes.push_back(child);
    }
    return shapes;
}

XMLTag* PPTXHelper::DoAddShape(PPTXSlideBase& part, PPTXDocument& package, std::u16string_view prst, double left,
    double top, double width, double height)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    int64_t values[4];
    // The checks, and the id limit below, are done before the first element is created, so a null
    // result means that no half-built shape stays in the tree.
    if (!tree || prst.empty() || !EMUFromInches(left, &values[0]) || !EMUFromInches(top, &values[1])
        || !EMUFromInches(width, &values[2]) || !EMUFromInches(height, &values[3]))
        return nullptr;
    PPTXSlideXML names(*root);
    // With a largest id of 7 the shape gets id 8 and the name "Shape 7".
    uint64_t id = LargestDrawingId(*root) + 1;
    // Drawing ids are unsigned 32-bit numbers in the schema. The sum is held in 64 bits, so going
    // past the limit shows up here and does not wrap to 0.
    if (id > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // The schema fixes the child order: "p:nvSpPr" with its three parts, then "p:spPr" with the
    // transform before the geometry. The calls below follow it and should not be swapped.
    XMLTag* shape = tree->CreateSubTagEx(String::Create(names.P(u"sp")).get(), false, SlideAppendIndex(*tree));
    XMLTag* nonVisual = shape->CreateSubTag(String::Create(names.P(u"nvSpPr")).get(), false);
    XMLTag* drawing = nonVisual->CreateSubTag(String::Create(names.P(u"cNvPr")).get(), false);
    PPTXSlideXML::SetAttribute(*drawing, u"id", static_cast<int64_t>(id));
    PPTXSlideXML::SetAttribute(
        *drawing, u"name", u"Shape " + std::u16string(SlideDecimal(static_cast<int64_t>(id - 1))->View()));
    nonVisual->CreateSubTag(String::Create(names.P(u"cNvSpPr")).get(), false);
    nonVisual->CreateSubTag(String::Create(names.P(u"nvPr")).get(), false);
    XMLTag* properties = shape->CreateSubTag(String::Create(names.P(u"spPr")).get(), false);
    XMLTag* transform = properties->CreateSubTag(String::Create(names.A(u"xfrm")).get(), false);
    XMLTag* offset = transform->CreateSubTag(String::Create(names.A(u"off")).get(), false);
    PPTXSlideXML::SetAttribute(*offset, u"x", values[0]);
    PPTXSlideXML::SetAttribute(*offset, u"y", values[1]);
    XMLTag* extent = transform->CreateSubTag(String::Create(names.A(u"ext")).get(), false);
    // An extent cannot be negative in DrawingML, so a negative width or height is written as 0.
    // The offsets above keep their sign.
    PPTXSlideXML::SetAttribute(*extent, u"cx", std::max<int64_t>(values[2], 0));
    PPTXSlideXML::SetAttribute(*extent, u"cy", std::max<int64_t>(values[3], 0));
    XMLTag* geometry = properties->CreateSubTag(String::Create(names.A(u"prstGeom")).get(), false);
    PPTXSlideXML::SetAttribute(*geometry, u"prst", prst);
    // An empty "a:avLst" leaves the preset shape at its default adjustments.
    geometry->CreateSubTag(String::Create(names.A(u"avLst")).get(), false);
    part.MarkChanged();
    return shape;
}

XMLTag* PPTXHelper::AddTable(PPTXSlideBase& part, PPTXDocument& package, uint32_t rows, uint32_t columns, double left,
    double top, double width, double height)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    int64_t values[4];
    // The lower limits on rows and columns also guard the divisions below. Negative sizes are
    // refused here, unlike in DoAddShape and AddImage, which write them as 0.
    if (!tree || rows < 1 || columns < 1 || rows > kMaxNewTableRows || columns > kMaxNewTableColumns
        || !EMUFromInches(left, &values[0]) || !EMUFromInches(top, &values[1]) || !EMUFromInches(width, &values[2])
        || !EMUFromInches(height, &values[3]) || values[2] < 0 || values[3] < 0)
        return nullptr;
    PPTXSlideXML names(*root);
    uint64_t id = LargestDrawingId(*root) + 1;
    if (id > std::numeric_limits<uint32_t>::max())
        return nullptr;
    auto child
        = [&](XMLTag& parent, std::u16string name) { return parent.CreateSubTag(String::Create(name).get(), false); };
    XMLTag* frame
        = tree->CreateSubTagEx(String::Create(names.P(u"graphicFrame")).get(), false, SlideAppendIndex(*tree));
    XMLTag* nonVisual = child(*frame, names.P(u"nvGraphicFramePr"));
    XMLTag* drawing = child(*nonVisual, names.P(u"cNvPr"));
    PPTXSlideXML::SetAttribute(*drawing, u"id", static_cast<int64_t>(id));
    PPTXSlideXML::SetAttribute(
        *drawing, u"name", u"Table " + std::u16string(SlideDecimal(static_cast<int64_t>(id - 1))->View()));
    // The lock tells editors that the table frame cannot be put in a group.
    XMLTag* locks = child(*child(*nonVisual, names.P(u"cNvGraphicFramePr")), names.A(u"graphicFrameLocks"));
    PPTXSlideXML::SetAttribute(*locks, u"noGrp", u"1");
    child(*nonVisual, names.P(u"nvPr"));
    // A graphic frame carries its transform as "p:xfrm" directly below itself, while shapes and
    // pictures have an "a:xfrm" inside "p:spPr".
    XMLTag* transform = child(*frame, names.P(u"xfrm"));
    XMLTag* offset = child(*transform, names.A(u"off"));
    PPTXSlideXML::SetAttribute(*offset, u"x", values[0]);
    PPTXSlideXML::SetAttribute(*offset, u"y", values[1]);
    XMLTag* extent = child(*transform, names.A(u"ext"));
    PPTXSlideXML::SetAttribute(*extent, u"cx", values[2]);
    PPTXSlideXML::SetAttribute(*extent, u"cy", values[3]);
    XMLTag* data = child(*child(*frame, names.A(u"graphic")), names.A(u"graphicData"));
    // The URI tells readers what kind of object "a:graphicData" holds; without it they would not
    // know to read an "a:tbl".
    PPTXSlideXML::SetAttribute(*data, u"uri", u"http://schemas.openxmlformats.org/drawingml/2006/table");
    XMLTag* table = child(*data, names.A(u"tbl"));
    XMLTag* properties = child(*table, names.A(u"tblPr"));
    PPTXSlideXML::SetAttribute(*properties, u"firstRow", u"1");
    PPTXSlideXML::SetAttribute(*properties, u"bandRow", u"1");
    // Whole EMU: the last column and row take what the division leaves.
    XMLTag* grid = child(*table, names.A(u"tblGrid"));
    // A width of 1000 EMU over 3 columns gives 333, 333 and 334, so the columns add up to the
    // frame's width exactly. Rows are split the same way.
    const int64_t columnWidth = values[2] / columns, rowHeight = values[3] / rows;
    for (uint32_t c = 0; c < columns; ++c) {
        XMLTag* column = child(*grid, names.A(u"gridCol"));
        PPTXSlideXML::SetAttribute(
            *column, u"w", c + 1 < columns ? columnWidth : values[2] - columnWidth * int64_t(columns - 1));
    }
    for (uint32_t r = 0; r < rows; ++r) {
        XMLTag* row = child(*table, names.A(u"tr"));
        PPTXSlideXML::SetAttribute(*row, u"h", r + 1 < rows ? rowHeight : values[3] - rowHeight * int64_t(rows - 1));
        // A row must hold as many cells as the grid has columns, so both loops run to the same
        // count.
        for (uint32_t c = 0; c < columns; ++c) {
            XMLTag* cell = child(*row, names.A(u"tc"));
            // In a cell the text body stands before "a:tcPr" and needs at least one paragraph,
            // even when it is empty.
            XMLTag* body = child(*cell, names.A(u"txBody"));
            child(*body, names.A(u"bodyPr"));
            child(*body, names.A(u"lstStyle"));
            XMLTag* paragraph = child(*body, names.A(u"p"));
            PPTXSlideXML::SetAttribute(*child(*paragraph, names.A(u"endParaRPr")), u"lang", u"en-US");
            child(*cell, names.A(u"tcPr"));
        }
    }
    part.MarkChanged();
    return frame;
}

bool PPTXHelper::AppendShapeElement(PPTXSlideBase& part, PPTXDocument& package, Ref<XMLTag> element)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    if (!tree)
        return false;
    // The drawing id and relationship ids inside the element are not adjusted here, so they must
    // already fit this slide.
    tree->InsertTag(std::move(element), SlideAppendIndex(*tree), true);
    part.MarkChanged();
    return true;
}

// For callers that build the picture element themselves: the slide's XML is left alone, and the
// returned id still has to be put into an "r:embed".
RefPtr<String> PPTXHelper::AddPictureRelationship(
    PPTXSlideBase& part, PPTXDocument& package, const PPTXImageInput& image)
{
    return AddSlideImagePart(part, package, image);
}

// Tells whether the id already leads to exactly these bytes in the package's archive. What cannot
// be compared counts as false: an unknown id, an external target, another relationship type or a
// missing entry.
bool PPTXHelper::RelationshipHoldsPicture(
    PPTXSlideBase& part, PPTXDocument& package, const String& id, const Data& bytes)
{
    Relationships* relationships = part.GetRelationships(package);
    Relationship* found = relationships ? relationships->FindRelationshipForID(&id) : nullptr;
    if (!found || found->IsExternal() || !found->GetType() || found->GetType()->View() != kImageRelationship)
        return false;
    RefPtr<String> target = OpenXMLDocument::ResolveTarget(part.GetPartName(), *found);
    ZipFile* zip = package.GetZipFile();
    if (!target || !zip)
        return false;
    ZippedFile* entry = zip->FindZippedFile(String::Create(OpenXMLHelper::WithoutLeadingSlash(target->View())).get());
    // Comparing the sizes first avoids decompressing an entry that cannot match.
    if (!entry || entry->GetUncompressedSize() != bytes.Length())
        return false;
    RefPtr<Data> stored = ZipHelper::Decompress(entry);
    // The length is compared again on the decompressed data because std::equal reads as many bytes
    // from the second buffer as the first one holds.
    return stored && stored->Length() == bytes.Length()
        && std::equal(stored->Bytes(), stored->Bytes() + stored->Length(), bytes.Bytes());
}

XMLTag* PPTXHelper::AddImage(PPTXSlideBase& part, PPTXDocument& package, double left, double top, double width,
    double height, const PPTXImageInput& image)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    int64_t values[4];
    if (!tree || !SlideImageKindOf(image.type) || !EMUFromInches(left, &values[0]) || !EMUFromInches(top, &values[1])
        || !EMUFromInches(width, &values[2]) || !EMUFromInches(height, &values[3]))
        return nullptr;
    // The id is settled before the picture is stored, so running out of ids does not leave an
    // unused media entry and relationship.
    uint64_t id = LargestDrawingId(*root) + 1;
    if (id > std::numeric_limits<uint32_t>::max())
        return nullptr;
    RefPtr<String> relationshipId = AddSlideImagePart(part, package, image);
    if (!relationshipId)
        return nullptr;
    PPTXSlideXML names(*root);
    XMLTag* picture = tree->CreateSubTagEx(String::Create(names.P(u"pic")).get(), false, SlideAppendIndex(*tree));
    XMLTag* nonVisual = picture->CreateSubTag(String::Create(names.P(u"nvPicPr")).get(), false);
    XMLTag* drawing = nonVisual->CreateSubTag(String::Create(names.P(u"cNvPr")).get(), false);
    PPTXSlideXML::SetAttribute(*drawing, u"id", static_cast<int64_t>(id));
    PPTXSlideXML::SetAttribute(
        *drawing, u"name", u"Picture " + std::u16string(SlideDecimal(static_cast<int64_t>(id - 1))->View()));
    // This is the alternative text; the attribute is left out when there is none.
    if (image.description && !image.description->IsEmpty())
        drawing->SetAttributeEx(KSTR("descr"), image.description->Copy().get(), true, true);
    XMLTag* pictureProperties = nonVisual->CreateSubTag(String::Create(names.P(u"cNvPicPr")).get(), false);
    XMLTag* locks = pictureProperties->CreateSubTag(String::Create(names.A(u"picLocks")).get(), false);
    PPTXSlideXML::SetAttribute(*locks, u"noChangeAspect", u"1");
    nonVisual->CreateSubTag(String::Create(names.P(u"nvPr")).get(), false);
    // The fill element of a picture is "p:blipFill", unlike the "a:blipFill" of a background,
    // though its children are DrawingML in both.
    XMLTag* fill = picture->CreateSubTag(String::Create(names.P(u"blipFill")).get(), false);
    XMLTag* blip = fill->CreateSubTag(String::Create(names.A(u"blip")).get(), false);
    blip->SetAttributeEx(String::Create(names.R(u"embed")).get(), relationshipId.get(), true, true);
    XMLTag* stretch = fill->CreateSubTag(String::Create(names.A(u"stretch")).get(), false);
    stretch->CreateSubTag(String::Create(names.A(u"fillRect")).get(), false);
    XMLTag* properties = picture->CreateSubTag(String::Create(names.P(u"spPr")).get(), false);
    XMLTag* transform = properties->CreateSubTag(String::Create(names.A(u"xfrm")).get(), false);
    XMLTag* offset = transform->CreateSubTag(String::Create(names.A(u"off")).get(), false);
    PPTXSlideXML::SetAttribute(*offset, u"x", values[0]);
    PPTXSlideXML::SetAttribute(*offset, u"y", values[1]);
    XMLTag* extent = transform->CreateSubTag(String::Create(names.A(u"ext")).get(), false);
    PPTXSlideXML::SetAttribute(*extent, u"cx", std::max<int64_t>(values[2], 0));
    PPTXSlideXML::SetAttribute(*extent, u"cy", std::max<int64_t>(values[3], 0));
    XMLTag* geometry = properties->CreateSubTag(String::Create(names.A(u"prstGeom")).get(), false);
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"rect");
    geometry->CreateSubTag(String::Create(names.A(u"avLst")).get(), false);
    part.MarkChanged();
    return picture;
}

bool PPTXHelper::DeleteShape(PPTXSlideBase& part, PPTXDocument& package, XMLTag* element)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    XMLTag* parent = nullptr;
    // The search also reports the element's parent, and the deletion goes through that parent and
    // not through the tree, so the element need not be a direct child.
    if (!tree || !element || tree->FindSubTagIndex(element, parent) < 0 || !parent)
        return false;
    // Only the XML goes. A picture's relationship and media entry stay, as another element may use
    // the same id.
    parent->DeleteSubTag(element);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeIndex(PPTXSlideBase& part, PPTXDocument& package, XMLTag* element, uint32_t zIndex)
{
    XMLTag* root = nullptr;
    XMLTag* tree = SlideShapeTree(part, package, &root);
    std::vector<XMLTag*> shapes = GetShapeTags(part, package);
    size_t from = 0;
    while (from < shapes.size() && shapes[from] != element)
        ++from;
    if (!tree || from == shapes.size())
        return false;
    // A zIndex past the end means the front: with 4 objects, 99 becomes 3. The list cannot be
    // empty here because the element was found in it.
    size_t to = std::min<size_t>(zIndex, shapes.size() - 1);
    if (to == from)
        return true;
    // The goal is kept as a neighbour and not as a number, because the tree also has children that
    // are not drawing objects and indices shift once the element is taken out.
    XMLTag* anchor = shapes[to];
    RefPtr<XMLTag> moved = tree->RemoveSubTag(element);
    if (!moved)
        return false;
    // A move to the front goes behind the anchor, a move to the back goes before it. In A B C D,
    // moving A to 2 anchors on C and gives B C A D; moving D to 1 anchors on B and gives A D B C.
    int32_t at = tree->GetSubTagIndex(anchor);
    if (at < 0)
        at = static_cast<int32_t>(tree->GetSubTagCount());
    else if (to > from)
        ++at;
    tree->InsertTag(moved.releaseNonNull(), static_cast<uint32_t>(at), true);
    part.MarkChanged();
    return true;
}

} // namespace kelmo
