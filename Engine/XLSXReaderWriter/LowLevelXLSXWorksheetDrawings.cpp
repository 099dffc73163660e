// New drawing objects of a worksheet written into its drawing part: each a
// one-cell anchor at the cell and offset of its top-left corner with its
// size, holding a picture (its bytes a new media entry) or a preset shape.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoShapeTypeNames.h"
#include "Engine/OpenXML/ContentTypes.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/SML_Anchors.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"
#include "Engine/XLSXReaderWriter/XLSXDrawingProtocolInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

constexpr char16_t kImageRelationship[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

struct PictureKind {
    int32_t type;
    const char16_t* extension;
    const char16_t* contentType;
};
constexpr PictureKind kPictureKinds[] = {
    { ImageAttributes1::kImagePNG, u"png", u"image/png" },
    { ImageAttributes1::kImageJPEG, u"jpeg", u"image/jpeg" },
    { ImageAttributes1::kImageGIF, u"gif", u"image/gif" },
};

std::u16string Number(int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::u16string(digits, end);
}

int64_t EMU(double inches)
{
    return std::max<int64_t>(SML_ST_UniversalMeasure::FromLogicalUnit(inches), 0);
}

// Object ids past this are not counted as the part's largest (readers take
// them as signed), so a new object never takes one: a part whose largest id
// is this one is full.
constexpr int64_t kLargestObjectId = (int64_t(1) << 31) - 2;

// The largest drawing-object id of the part (its "cNvPr" ids), walked with
// a stack of our own: groups nest as deep as a file likes.
int64_t LargestObjectId(XMLTag& root)
{
    int64_t largest = 1;
    std::vector<XMLTag*> pending { &root };
    while (!pending.empty()) {
        XMLTag* tag = pending.back();
        pending.pop_back();
        for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i)
            pending.push_back(tag->GetSubTag(i));
        if (XMLNamespaceScope::LocalName(tag->NameView()) != u"cNvPr")
            continue;
        for (uint32_t a = 0, count = tag->GetAttributeCount(); a < count; ++a) {
            XMLAttribute* attribute = tag->GetAttribute(a);
            if (XMLNamespaceScope::LocalName(attribute->NameView()) != u"id")
                continue;
            Ref<String> value = attribute->GetUnquotedValue(true);
            int64_t id = 0;
            std::string text = value->UTF8();
            const auto result = std::from_chars(text.data(), text.data() + text.size(), id);
            if (result.ec == std::errc() && id > largest && id <= kLargestObjectId)
                largest = id;
        }
    }
    return largest;
}

XMLTag* Child(XMLTag& parent, std::u16string_view local)
{
    for (uint32_t i = 0, count = parent.GetSubTagCount(); i < count; ++i)
        if (XMLNamespaceScope::LocalName(parent.GetSubTag(i)->NameView()) == local)
            return parent.GetSubTag(i);
    return nullptr;
}

// The picture's kind when it has bytes of a kind the format stores.
const PictureKind* PictureKindOf(KelmoImage& image)
{
    ImageAttributes1* attributes = image.GetImageAttributes();
    Data* bytes = attributes ? attributes->GetData() : nullptr;
    for (const PictureKind& kind : kPictureKinds)
        if (bytes && bytes->Length() > 0 && attributes->m_type == kind.type)
            return &kind;
    return nullptr;
}

// The picture's bytes as a media entry of the package with the drawing
// part's relationship to it; the relationship id, none when the picture has
// no bytes of a kind the format stores or nothing could be made.
RefPtr<String> AddPictureEntry(
    XLSXSheet& sheet, XLSXDocument& package, const String& drawingPart, KelmoImage& image, RefPtr<String>* mediaName)
{
    const PictureKind* kind = PictureKindOf(image);
    Data* bytes = kind ? image.GetImageAttributes()->GetData() : nullptr;
    ContentTypes* contentTypes = package.GetContentTypes();
    Relationships* relationships = kind ? sheet.GetRelatedPartRelationships(&drawingPart) : nullptr;
    if (!bytes || !contentTypes || !relationships)
        return nullptr;
    RefPtr<String> media
        = package.GetNextFreePartName(String::Create(u"/xl/media/image%d." + std::u16string(kind->extension)).get());
    if (!media)
        return nullptr;
    RefPtr<String> id = relationships->AddRelationship(
        String::Create(kImageRelationship).get(), XLSXSheet::RelativeTarget(drawingPart.View(), media->View()).get());
    if (!id)
        return nullptr;
    if (RefPtr<String> relsName = OpenXMLDocument::RelsNameForPart(&drawingPart))
        sheet.MarkRelatedPartChanged(relsName.get());
    *mediaName = media;
    package.AddMediaEntry(media.releaseNonNull(), Ref<Data>(*bytes));
    // Packages that list each type by extension need one for the picture's
    // and for the new relationships part's.
    const std::pair<std::u16string, std::u16string> defaults[] = {
        { kind->extension, kind->contentType },
        { u"rels", u"application/vnd.openxmlformats-package.relationships+xml" },
    };
    for (const auto& [extension, type] : defaults) {
        if (contentTypes->GetContentTypeForPartName(String::Create(u"/xl/media/x." + extension).get()))
            continue;
        contentTypes->SetExtensionContentType(String::Create(extension).get(), String::Create(type).get());
        package.MarkContentTypesChanged();
    }
    return id;
}

std::u16string Hex(uint32_t rgba)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    for (int shift = 28; shift >= 8; shift -= 4)
        out.push_back(kDigits[(rgba >> shift) & 0xF]);
    return out;
}

// A colour with its opacity (0 to 1; an opaque one states no alpha).
std::u16string SolidFill(uint32_t rgba, double opacity)
{
    std::u16string text = u"<a:solidFill><a:srgbClr val=\"" + Hex(rgba) + u"\"";
    if (std::isfinite(opacity) && opacity < 1)
        text += u"><a:alpha val=\"" + Number(int64_t(std::clamp(opacity, 0.0, 1.0) * 100000 + 0.5))
            + u"\"/></a:srgbClr></a:solidFill>";
    else
        text += u"/></a:solidFill>";
    return text;
}

// A line end's DrawingML type from the engine's arrowhead style.
const char16_t* LineEndType(int style)
{
    switch (style) {
    case 1:
        return u"arrow";
    case 2:
        return u"stealth";
    case 3:
        return u"diamond";
    case 4:
        return u"oval";
    case 6:
        return u"triangle";
    default:
        return nullptr;
    }
}

// The shape's own preset: a line's from its connector type, a preset
// shape's from its name; else the kind's.
std::u16string ShapePreset(KelmoObjectBase& object, const String& kind)
{
    if (auto* line = DynamicCast<KelmoLine>(&object)) {
        const int type = line->GetConnectorType();
        return type == KelmoComplexShapeWithLine::kConnectorElbow ? u"bentConnector3"
            : type == KelmoComplexShapeWithLine::kConnectorCurved ? u"curvedConnector3"
                                                                  : std::u16string(kind.View());
    }
    if (auto* complex = DynamicCast<KelmoComplexShape>(&object))
        if (const String* name = complex->GetPresetShapeType(); name && !name->IsEmpty()) {
            // Only a name of the preset alphabet is written as it is.
            const std::u16string_view view = name->View();
            if (view.size() <= 64 && std::all_of(view.begin(), view.end(), [](char16_t c) {
                    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
                }))
                return std::u16string(view);
        }
    return std::u16string(kind.View());
}

// The shape's fill and line as its model holds them; the kind's default
// look for an object without styles.
std::u16string ShapeLook(KelmoObjectBase* object)
{
    auto* shape = object ? DynamicCast<KelmoGraphicObjectBase>(object) : nullptr;
    if (!shape)
        return u"<a:solidFill><a:srgbClr val=\"4F81BD\"/></a:solidFill>"
               u"<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"385D8A\"/></a:solidFill></a:ln>";
    // A new shape that was given no styles looks as the kind's default.
    std::u16string text;
    KelmoFillStyle* fill = shape->GetFillStyle();
    if (!fill)
        text += u"<a:solidFill><a:srgbClr val=\"4F81BD\"/></a:solidFill>";
    else if (fill->GetFillType() == KelmoFillStyle::kFillSolid)
        text += SolidFill(fill->GetColor_(), fill->GetOpacity());
    else
        text += u"<a:noFill/>";
    KelmoLineStyle* line = shape->HasLineStyle_() ? shape->GetLineStyle() : nullptr;
    if (!line)
        return text + u"<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"385D8A\"/></a:solidFill></a:ln>";
    if (!line->GetHasLine())
        return text + u"<a:ln><a:noFill/></a:ln>";
    // ST_LineWidth: 0 to 20116800 EMU.
    const double points = std::isfinite(line->GetThickness()) ? std::clamp(line->GetThickness(), 0.0, 1584.0) : 0;
    text += u"<a:ln w=\"" + Number(int64_t(points * 12700 + 0.5)) + u"\">"
        + SolidFill(line->GetColor_(), line->GetOpacity());
    if (auto* ends = DynamicCast<KelmoComplexShapeWithLine>(shape)) {
        if (const char16_t* start = LineEndType(ends->GetStartArrowheadStyle()))
            text += u"<a:headEnd type=\"" + std::u16string(start) + u"\"/>";
        if (const char16_t* end = LineEndType(ends->GetEndArrowheadStyle()))
            text += u"<a:tailEnd type=\"" + std::u16string(end) + u"\"/>";
    }
    return text + u"</a:ln>";
}

// The anchor element's text: namespaces declared on it, so it reads the
// same under any root.
std::u16string AnchorText(
    SpreadsheetGraphicWrapper& wrapper, int64_t objectId, const String* pictureId, const String* preset)
{
    const CellAnchor& from = *wrapper.GetFrom_();
    const std::u16string cx = Number(EMU(wrapper.GetAbsoluteExtX_())), cy = Number(EMU(wrapper.GetAbsoluteExtY_()));
    KelmoObjectBase* object = wrapper.GetGraphic();
    const std::u16string flips = std::u16string(object && object->GetFlipX() ? u" flipH=\"1\"" : u"")
        + (object && object->GetFlipY() ? u" flipV=\"1\"" : u"");
    const std::u16string transform = u"<a:xfrm" + flips + u"><a:off x=\"" + Number(EMU(wrapper.GetAbsoluteX()))
        + u"\" y=\"" + Number(EMU(wrapper.GetAbsoluteY())) + u"\"/><a:ext cx=\"" + cx + u"\" cy=\"" + cy
        + u"\"/></a:xfrm>";
    const std::u16string id = Number(objectId);
    std::u16string text
        = u"<xdr:oneCellAnchor xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
          u"xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          u"xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          u"<xdr:from><xdr:col>"
        + Number(from.m_uiCol) + u"</xdr:col><xdr:colOff>" + Number(EMU(from.m_luColOff)) + u"</xdr:colOff><xdr:row>"
        + Number(from.m_uiRow) + u"</xdr:row><xdr:rowOff>" + Number(EMU(from.m_luRowOff))
        + u"</xdr:rowOff></xdr:from><xdr:ext cx=\"" + cx + u"\" cy=\"" + cy + u"\"/>";
    if (pictureId) {
        text += u"<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + id + u"\" name=\"Picture " + Number(objectId - 1)
            + u"\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
              u"<xdr:blipFill><a:blip r:embed=\""
            + std::u16string(pictureId->View()) + u"\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>"
            + transform + u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
    } else {
        auto* rectangle = object ? DynamicCast<DorvelRectangle>(object) : nullptr;
        const bool textBox = rectangle && rectangle->GetTextBox();
        text += u"<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + id + u"\" name=\""
            + (textBox ? u"TextBox " : u"Shape ") + Number(objectId - 1) + u"\"/>"
            + (textBox ? u"<xdr:cNvSpPr txBox=\"1\"/>" : u"<xdr:cNvSpPr/>") + u"</xdr:nvSpPr><xdr:spPr>" + transform
            + u"<a:prstGeom prst=\"" + (object ? ShapePreset(*object, *preset) : std::u16string(preset->View()))
            + u"\"><a:avLst/></a:prstGeom>" + ShapeLook(object) + u"</xdr:spPr></xdr:sp>";
    }
    text += u"<xdr:clientData/></xdr:oneCellAnchor>";
    return text;
}

// Whether the sheet's "drawing" element still names the part.
bool SheetHoldsDrawingPart(XLSXSheet& sheet, const String& part)
{
    bool made = false;
    RefPtr<String> shown = sheet.FindRootChild(u"drawing") ? sheet.GetDrawingPartForNewObjects(&made) : nullptr;
    return shown && !made
        && OpenXMLHelper::WithoutLeadingSlash(shown->View()) == OpenXMLHelper::WithoutLeadingSlash(part.View());
}

// The anchor's picture element ("blip"), found with a stack of our own.
XMLTag* BlipOf(XMLTag& anchor)
{
    std::vector<XMLTag*> pending { &anchor };
    while (!pending.empty()) {
        XMLTag* tag = pending.back();
        pending.pop_back();
        if (XMLNamespaceScope::LocalName(tag->NameView()) == u"blip")
            return tag;
        for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i)
            pending.push_back(tag->GetSubTag(i));
    }
    return nullptr;
}

} // namespace

bool LowLevelXLSXWorksheet::AddFloatingObject(SpreadsheetGraphicWrapper& wrapper)
{
    XLSXSheet& sheet = *m_pXLSXWorksheet;
    XLSXWorkbook* workbook = sheet.GetWorkbook();
    XLSXDocument* package = workbook ? workbook->GetDocument() : nullptr;
    auto found = m_added.find(&wrapper);
    if (found != m_added.end()) {
        // Redone: the same element goes back to the end of its part, its
        // picture with a relationship again.
        AddedObject& added = found->second.second;
        if (added.inPart || !package)
            return false;
        // A part taken along by an undo: the sheet's part for new objects
        // (made again) takes the object.
        if (!SheetHoldsDrawingPart(sheet, *added.part)) {
            bool made = false;
            RefPtr<String> again = sheet.GetDrawingPartForNewObjects(&made);
            if (!again)
                return false;
            added.part = again.releaseNonNull();
            added.madePart = made;
        }
        XMLDocument* tree = sheet.GetRelatedPart(added.part.get());
        if (!tree || !tree->GetRootTag())
            return false;
        if (added.media && added.bytes) {
            Relationships* relationships = sheet.GetRelatedPartRelationships(added.part.get());
            XMLTag* blip = BlipOf(*added.anchor);
            RefPtr<String> id = relationships && blip
                ? relationships->AddRelationship(String::Create(kImageRelationship).get(),
                    XLSXSheet::RelativeTarget(added.part->View(), added.media->View()).get())
                : nullptr;
            if (!id)
                return false;
            blip->SetAttributeEx(KSTR("r:embed"), id.get(), true, true);
            if (RefPtr<String> relsName = OpenXMLDocument::RelsNameForPart(added.part.get()))
                sheet.MarkRelatedPartChanged(relsName.get());
            package->AddMediaEntry(Ref<String>(*added.media), Ref<Data>(*added.bytes));
        }
        tree->GetRootTag()->AddTag(Ref<XMLTag>(added.anchor), true);
        added.inPart = true;
        sheet.MarkRelatedPartChanged(added.part.get());
        return true;
    }
    KelmoObjectBase* object = wrapper.GetGraphic();
    if (!object || !package || wrapper.GetAnchorType() != SpreadsheetGraphicWrapper::kAnchorOneCell
        || !wrapper.GetFrom_())
        return false;
    auto* image = DynamicCast<KelmoImage>(object);
    String* preset = image ? nullptr : KelmoShapeTypeNames::PrstFromShapeType(object->GetQuvShapeType());
    if ((!image && !preset) || (image && !PictureKindOf(*image)))
        return false;
    bool madePart = false;
    RefPtr<String> part = sheet.GetDrawingPartForNewObjects(&madePart);
    XMLDocument* tree = part ? sheet.GetRelatedPart(part.get()) : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    // A full part: the next id would be read back as no id, and taken again.
    const int64_t newId = root ? LargestObjectId(*root) + 1 : 0;
    if (!root || newId > kLargestObjectId)
        return false;
    RefPtr<String> media;
    RefPtr<String> pictureId = image ? AddPictureEntry(sheet, *package, *part, *image, &media) : nullptr;
    if (image && !pictureId)
        return false;
    RefPtr<XMLDocument> parsed
        = XMLHelper::ParseXML(String::Create(AnchorText(wrapper, newId, pictureId.get(), preset)).get(), false, false);
    XMLTag* anchor = parsed ? parsed->GetRootTag() : nullptr;
    if (!anchor)
        return false;
    Ref<XMLTag> kept(*anchor);
    root->AddTag(Ref<XMLTag>(kept), true);
    // Later moves write through the elements, later fills and outlines
    // through the object's.
    wrapper.GetFrom_()->SetXMLTag(Child(*anchor, u"from"));
    if (wrapper.GetExt_())
        wrapper.GetExt_()->SetXMLTag(Child(*anchor, u"ext"));
    wrapper.SetObjectElement_(Child(*anchor, image ? u"pic" : u"sp"));
    sheet.MarkRelatedPartChanged(part.get());
    RefPtr<Data> bytes = image ? RefPtr<Data>(image->GetImageAttributes()->GetData()) : nullptr;
    m_added.emplace(&wrapper,
        std::make_pair(Ref<SpreadsheetGraphicWrapper>(wrapper),
            AddedObject { part.releaseNonNull(), kept, true, std::move(media), std::move(bytes), madePart }));
    return true;
}

OfficeProtocolInfo* LowLevelXLSXWorksheet::GetFloatingObjectsProtocolInfo()
{
    if (!m_pDrawingProtocol && m_pXLSXWorksheet)
        m_pDrawingProtocol = XLSXDrawingProtocolInfo::Create(*m_pXLSXWorksheet);
    return m_pDrawingProtocol.get();
}

bool LowLevelXLSXWorksheet::RemoveFloatingObject(SpreadsheetGraphicWrapper& wrapper)
{
    auto found = m_added.find(&wrapper);
    if (found == m_added.end() || !found->second.second.inPart)
        return false;
    AddedObject& added = found->second.second;
    XLSXSheet& sheet = *m_pXLSXWorksheet;
    XMLDocument* tree = sheet.GetRelatedPart(added.part.get());
    if (!tree || !tree->GetRootTag() || !tree->GetRootTag()->RemoveSubTag(added.anchor.get()))
        return false;
    added.inPart = false;
    sheet.MarkRelatedPartChanged(added.part.get());
    // The picture's relationship and entry go with it.
    XMLTag* blip = added.media ? BlipOf(*added.anchor) : nullptr;
    Relationships* relationships = blip ? sheet.GetRelatedPartRelationships(added.part.get()) : nullptr;
    if (relationships) {
        for (uint32_t a = 0, count = blip->GetAttributeCount(); a < count; ++a) {
            XMLAttribute* attribute = blip->GetAttribute(a);
            if (XMLNamespaceScope::LocalName(attribute->NameView()) == u"embed")
                relationships->DeleteRelationship(attribute->GetUnquotedValue(true).get());
        }
        if (RefPtr<String> relsName = OpenXMLDocument::RelsNameForPart(added.part.get()))
            sheet.MarkRelatedPartChanged(relsName.get());
        XLSXWorkbook* workbook = sheet.GetWorkbook();
        if (XLSXDocument* package = workbook ? workbook->GetDocument() : nullptr)
            package->DropPart(added.media.get());
    }
    // A part made for new objects and left with none goes: the package is
    // as it was before the first of them.
    if (added.madePart && tree->GetRootTag()->GetSubTagCount() == 0)
        sheet.RemoveNewDrawingPart(added.part.get());
    return true;
}

} // namespace kelmo
