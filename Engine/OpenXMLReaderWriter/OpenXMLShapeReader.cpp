// OpenXMLReaderWriter: the DrawingML shape tree. Every element becomes a
// drawing object of the container it is read into, and its set-up steps
// run in one fixed order: text-box seam, hidden flag, transform, adjust
// values, style references, own fill, own line, placeholder seam, hyperlink
// seam, text body seam.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/Relationships.h"

#include <cmath>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

constexpr double kRadiansPerTurn = 6.28318530717958;
// English Metric Units, the length unit of DrawingML: 457200 is half an inch.
constexpr double kEMUPerInch = 914400;

// A quarter turn, 90 degrees, gives 90 / 360 * 6.28318..., about 1.5708. An angle that is not
// finite counts as no rotation.
double Radians(const String* rot)
{
    double degrees = OpenXMLHelper::AngleFromString(rot);
    return std::isfinite(degrees) ? degrees / 360 * kRadiansPerTurn : 0;
}

double Inches(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    return OpenXMLReaderWriter::InchesFromEMU(value.get());
}

// A pre-drawn diagram shape's own text rectangle (txXfrm, in the drawing's
// units like the shape's xfrm) as fractions of the shape's box; none for a
// shape or rectangle without a positive finite size.
void SetupDiagramTextRect(const DrawingMLScope& scope, KelmoGraphicObjectBase& shape, XMLTag* shapeTag)
{
    XMLTag* text = scope.OwnChild(shapeTag, u"txXfrm");
    // The box is looked up only when there is a txXfrm, so the one null test below covers both
    // elements.
    XMLTag* box = text ? scope.Child(scope.OwnChild(shapeTag, u"spPr"), Ns::A, u"xfrm") : nullptr;
    if (!box)
        return;
    // A turned or mirrored shape or text rectangle is laid in the shape's
    // own turned box: the fractions would not hold there.
    for (XMLTag* xfrm : { text, box }) {
        // An explicit angle of 0 lets the set-up go on; only a turn ends it.
        if (RefPtr<String> rot = DrawingMLScope::Attr(xfrm, u"rot");
            rot && OpenXMLHelper::AngleFromString(rot.get()) != 0)
            return;
        for (const char16_t* flip : { u"flipH", u"flipV" })
            if (RefPtr<String> value = DrawingMLScope::Attr(xfrm, flip);
                value && OpenXMLHelper::BoolFromString(value.get()))
                return;
    }
    // Fills x, y, width and height in inches. It fails on a missing off or ext and on a size that
    // is not positive, which keeps the divisions below from dividing by zero.
    auto corner = [&](XMLTag* xfrm, double out[4]) {
        XMLTag* off = scope.Child(xfrm, Ns::A, u"off");
        XMLTag* ext = scope.Child(xfrm, Ns::A, u"ext");
        if (!off || !ext)
            return false;
        out[0] = Inches(off, u"x");
        out[1] = Inches(off, u"y");
        out[2] = Inches(ext, u"cx");
        out[3] = Inches(ext, u"cy");
        return std::isfinite(out[0]) && std::isfinite(out[1]) && out[2] > 0 && out[3] > 0 && std::isfinite(out[2])
            && std::isfinite(out[3]);
    };
    double t[4], b[4];
    if (!corner(text, t) || !corner(box, b))
        return;
    // With the shape at x 1 and 4 inches wide, and the text at x 2 and 2 inches wide, left is (2 -
    // 1) / 4 = 0.25 and right 0.25 + 2 / 4 = 0.75. A text rectangle reaching outside the shape
    // gives fractions below 0 or above 1, which are passed on unclamped.
    const double left = (t[0] - b[0]) / b[2], top = (t[1] - b[1]) / b[3];
    const double right = left + t[2] / b[2], bottom = top + t[3] / b[3];
    // Finite inputs can still overflow when the box is extremely small, so the results are tested
    // again.
    if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))
        shape.GetTextBoxInfo()->SetTextRect_(left, top, right, bottom);
}

// The non-visual wrapper that holds an element's cNvPr.
std::u16string_view NonVisualWrapper(std::u16string_view local)
{
    if (local == u"grpSp")
        return u"nvGrpSpPr";
    if (local == u"pic")
        return u"nvPicPr";
    if (local == u"cxnSp")
        return u"nvCxnSpPr";
    if (local == u"graphicFrame")
        return u"nvGraphicFramePr";
    // The answer for "sp" and for each name not tested above.
    return u"nvSpPr";
}

// A group's transform in inches, from its typed transform.
void GetGroupTransformValues(const DML_20_1_7_5_xfrm& xfrm, OpenXMLGrpXfrm& record)
{
    // Copies what the typed transform gives. An off, ext, chOff or chExt that is absent leaves its
    // fields as the record had them, which is 0 for a fresh record.
    auto inches = [](const RefPtr<String>& text) { return OpenXMLReaderWriter::InchesFromEMU(text.get()); };
    record.m_bFlipH = xfrm.m_psFlipH && OpenXMLHelper::BoolFromString(xfrm.m_psFlipH.get());
    record.m_bFlipV = xfrm.m_psFlipV && OpenXMLHelper::BoolFromString(xfrm.m_psFlipV.get());
    if (xfrm.m_psRot) {
        double degrees = OpenXMLHelper::AngleFromString(xfrm.m_psRot.get());
        // Kept in degrees, unlike the radians that SetRotation_ is given; AddGroup converts it.
        record.m_degRotation = std::isfinite(degrees) ? degrees : 0;
    }
    if (const DML_20_1_7_off* off = xfrm.m_off.get()) {
        record.m_xOffset = inches(off->m_psX);
        record.m_yOffset = inches(off->m_psY);
    }
    if (const DML_20_1_7_ext* ext = xfrm.m_ext.get()) {
        record.m_cxExt = inches(ext->m_psCx);
        record.m_cyExt = inches(ext->m_psCy);
    }
    if (const DML_20_1_7_chOff* off = xfrm.m_chOff.get()) {
        record.m_xChOffset = inches(off->m_psX);
        record.m_yChOffset = inches(off->m_psY);
    }
    if (const DML_20_1_7_chExt* ext = xfrm.m_chExt.get()) {
        record.m_cxChExt = inches(ext->m_psCx);
        record.m_cyChExt = inches(ext->m_psCy);
    }
}

// Keeps the package's whitespace flag set while one shape is read.
class PreserveWhitespaceScope {
public:
    // The package may be null, as with the base set-up object; then neither the constructor nor
    // the destructor does anything.
    explicit PreserveWhitespaceScope(OpenXMLDocument* package) : m_package(package)
    {
        if (m_package) {
            m_previous = m_package->GetPreserveWhitespace();
            m_package->SetPreserveWhitespace(true);
        }
    }
    ~PreserveWhitespaceScope()
    {
        // Puts back the value found at the start instead of false, so a scope inside another
        // leaves the outer one's setting alone.
        if (m_package)
            m_package->SetPreserveWhitespace(m_previous);
    }
    // A copy would restore the flag a second time, at the end of its own life.
    PreserveWhitespaceScope(const PreserveWhitespaceScope&) = delete;
    PreserveWhitespaceScope& operator=(const PreserveWhitespaceScope&) = delete;

private:
    OpenXMLDocument* m_package;
    bool m_previous = false;
};

// Makes the object from its geometry, adds it to the container, then runs the set-up steps on it.
// Properties may be null; the fill, line, effect, crop and text body steps are then skipped. The
// returned pointer is borrowed.
KelmoObjectBase* AddShape(OpenXMLSetupShapeHelper& setup, XMLTag* shapeTag, KelmoObjectGroup& container,
    OpenXMLNvSpPr& nv, OpenXMLShapeProperties* properties)
{
    const DrawingMLScope& scope = setup.GetScope();
    PreserveWhitespaceScope whitespace(setup.GetOpenXMLDocument());
    std::u16string_view local = DrawingMLScope::Local(shapeTag);

    // Custom geometry is tried first; a preset name is looked for only when this gives no object.
    RefPtr<KelmoGraphicObjectBase> object = OpenXMLReaderWriter::ReadCustGeomShape(scope, &container, shapeTag);
    if (!object) {
        // A placeholder without its own geometry takes its layout's.
        // The preset name stays in the geometry's element.
        RefPtr<String> name;
        if (properties) {
            // The nearest level that names a preset wins. A group's record has no shape properties
            // and is stepped over.
            for (const OpenXMLShapeProperties* level = properties; level && !name; level = level->GetParent()) {
                if (const DML_20_1_2_2_spPr* spPr = level->GetShapeSpPr())
                    name = DrawingMLScope::Attr(OpenXMLShapeProperties::TagOf(spPr->m_prstGeom.get()), u"prst");
            }
        } else {
            name = DrawingMLScope::Attr(scope.Child(scope.OwnChild(shapeTag, u"spPr"), Ns::A, u"prstGeom"), u"prst");
        }
        // A picture without a usable preset name becomes a plain rectangle. For other shapes the
        // name goes on as it is, null included.
        if (local == u"pic")
            object = KelmoImage::Create(&container, name && !name->View().empty() ? name.get() : KSTR("rect"));
        else
            object = OpenXMLReaderWriter::GetShapeFromPrst_(&container, name.get());
    }
    // Leaving before AddObject keeps the container's count unchanged, so AddShapeToContainer does
    // not report an object for this element.
    if (!object)
        return nullptr;
    KelmoGraphicObjectBase* shape = object.get();
    shape->m_pXMLGroupOrShapeTag = RefPtr<Object>(shapeTag);
    container.AddObject(Ref<KelmoObjectBase>(*shape));

    OpenXMLReaderWriter::SetupHidden(scope, shape, shapeTag);
    setup.SetupShapeTransform(shape, shapeTag, nv);
    OpenXMLReaderWriter::SetupShapeAdjustors(shape, properties);
    // Both are handed to SetupShapeFromStyle and later to SetupDocumentFromTxBody, so the style
    // step has to come before the text body.
    XMLTag* fontStyle = nullptr;
    XMLTag* fontReference = nullptr;
    if (properties) {
        // The style first, so an explicit fill and line win over it.
        OpenXMLReaderWriter::SetupShapeFromStyle(setup, shape, *properties, fontStyle, fontReference);
        OpenXMLReaderWriter::SetupShapeFill(setup, *properties, shape);
        XMLTag* line = nullptr;
        // The nearest "ln" is used whole: a shape whose own line gives just a width does not look
        // up its parent's line here.
        for (const OpenXMLShapeProperties* level = properties; level && !line; level = level->GetParent()) {
            if (const DML_20_1_2_2_spPr* spPr = level->GetShapeSpPr())
                line = OpenXMLShapeProperties::TagOf(spPr->m_ln.get());
        }
        if (line)
            OpenXMLReaderWriter::SetupShapeLineFromXML(setup, shape, line, nullptr);
        OpenXMLReaderWriter::SetupShapeEffectFromXML(setup, shape, *properties);
        if (local == u"pic")
            OpenXMLReaderWriter::SetupCropInfo(shape, *properties);
    }
    // Placeholder data is set by the presentation placeholder reader.
    // The hyperlink is read from an existing cNvPr only: a read does not
    // add elements to the kept XML.
    if (XMLTag* cNvPr = OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(scope, shapeTag))
        setup.SetupShapeHyperlink(shape, cNvPr);
    OpenXMLReaderWriter::SetupShapeTextBox(scope, shape, shapeTag);
    SetupDiagramTextRect(scope, *shape, shapeTag);
    if (properties) {
        OpenXMLReaderWriter::SetupTextBoxInfo(scope, shape, properties);
        // A placeholder without a text body of its own shows its parent's
        // text as its prompt.
        if (XMLTag* body = local == u"sp" ? properties->GetTxBodyTag() : nullptr) {
            // Reached for "sp" alone; connectors, pictures and "wsp" shapes get no text body from
            // this step.
            RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(true);
            int anchor = 0;
            // When this gives no anchor, the text object's alignment is left untouched.
            if (OpenXMLReaderWriter::GetETAT(scope, properties, &anchor))
                text->SetTextAlignment_(anchor);
            setup.SetupDocumentFromTxBody(text.get(), nv, properties, body, fontStyle, fontReference);
        }
    }
    return shape;
}

// Makes the group, sets its box and child space from grpSpPr, adds it to the container and then
// reads the members into it. A group without grpSpPr is still made and its members are still read.
void AddGroup(OpenXMLSetupShapeHelper& setup, XMLTag* groupTag, KelmoObjectGroup& container,
    const OpenXMLGrpXfrm* enclosing, OpenXMLShapeProperties* properties, uint32_t depth)
{
    const DrawingMLScope& scope = setup.GetScope();
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(&container, false);
    // Linked to the enclosing record by a plain pointer. Both live on the stack of the nested
    // calls, so nothing may keep the record after the members are read.
    OpenXMLGrpXfrm record(enclosing);
    if (XMLTag* groupProperties = scope.OwnChild(groupTag, u"grpSpPr")) {
        if (properties) {
            // For groups the fill comes before the style.
            OpenXMLReaderWriter::SetupShapeFill(setup, *properties, group.get());
            XMLTag* fontStyle = nullptr;
            XMLTag* fontReference = nullptr;
            OpenXMLReaderWriter::SetupShapeFromStyle(setup, group.get(), *properties, fontStyle, fontReference);
        }
        // The group's own properties, typed once for the read.
        RefPtr<OpenXMLShapeProperties> own = properties && properties->GetShapePropertiesTag() == groupProperties
            ? RefPtr<OpenXMLShapeProperties>(properties)
            : RefPtr<OpenXMLShapeProperties>(
                OpenXMLShapeProperties::CreateFlatShapePropertiesFromSpPrTag(scope, groupProperties));
        auto* typed = DynamicCast<DML_20_1_2_2_grpSpPr>(own->GetSpPr());
        if (const DML_20_1_7_5_xfrm* xfrm = typed ? typed->m_xfrm.get() : nullptr) {
            GetGroupTransformValues(*xfrm, record);
            group->SetPositionMoveEnd_(record.m_xOffset, record.m_yOffset);
            // The end is a corner, not a size: an offset of 1 and an extent of 3 inches end at 4.
            // The child space below is given the same way.
            group->SetEnd_(record.m_xOffset + record.m_cxExt, record.m_yOffset + record.m_cyExt);
            group->SetChPos_(record.m_xChOffset, record.m_yChOffset);
            group->SetChEnd_(record.m_xChOffset + record.m_cxChExt, record.m_yChOffset + record.m_cyChExt);
            group->SetRotation_(record.m_degRotation / 360 * kRadiansPerTurn);
            group->SetFlipX_(record.m_bFlipH);
            group->SetFlipY_(record.m_bFlipV);
        }
    }
    OpenXMLReaderWriter::SetupHidden(scope, group.get(), groupTag);
    group->m_pXMLGroupOrShapeTag = RefPtr<Object>(groupTag);
    // Taken before the move, which gives the local reference away; the container then keeps the
    // group alive while its members are read.
    KelmoObjectGroup& members = *group.get();
    container.AddObject(std::move(group));
    // Members keep their own coordinates, in the group's child space.
    OpenXMLReaderWriter::AddShapesToContainer(setup, groupTag, members, &record, depth + 1);
}

// The value of a legacy element's prefixed attribute of that local name
// ("o:relid", "o:spid", any prefix); null without one.
RefPtr<String> PrefixedAttribute(const XMLTag* tag, std::u16string_view local)
{
    for (uint32_t i = 0; tag && i < tag->GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag->GetAttribute(i);
        // The last test demands a prefix: for "relid", the name "o:relid" matches and a bare
        // "relid" does not, because there the full name equals the local one.
        if (attribute && XMLNamespaceScope::LocalName(attribute->NameView()) == local && attribute->NameView() != local)
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

// A legacy shape's office spid (o:spid), which names it where its id is a
// name of its own; else its id.
RefPtr<String> LegacyShapeId(const XMLTag* shape)
{
    if (RefPtr<String> spid = PrefixedAttribute(shape, u"spid"))
        return spid;
    return DrawingMLScope::Attr(shape, u"id");
}

// The "o:relid" of a legacy drawing's picture element.
RefPtr<String> LegacyPictureId(const XMLTag* imagedata)
{
    return PrefixedAttribute(imagedata, u"relid");
}

// The preview picture of an embedded object without a picture of its own:
// the legacy (VML) drawing of the part holds a shape of the object's spid
// whose picture element names the preview; none when any step is missing.
RefPtr<ImageAttributes1> EmbeddedObjectPreview(OpenXMLSetupShapeHelper& setup, const XMLTag* ole)
{
    // Follows the chain from the object's spid to a legacy drawing of the part, to the shape of
    // that id, to its imagedata, and through the drawing's own relationships to the picture's
    // bytes.
    RefPtr<String> spid = DrawingMLScope::Attr(ole, u"spid");
    OpenXMLDocument* package = setup.GetOpenXMLDocument();
    String* source = setup.GetXMLDocumentPath();
    RefPtr<Relationships> relationships = setup.GetRelationships();
    if (!spid || spid->View().empty() || !package || !source || !relationships)
        return nullptr;
    constexpr std::u16string_view kLegacyDrawing = u"/vmlDrawing";
    for (uint32_t r = 0; r < relationships->GetCount(); ++r) {
        Relationship* relationship = relationships->GetRelationshipAt(r);
        String* type = relationship ? relationship->GetType() : nullptr;
        // The type is compared by its ending, so the namespace in front of it may vary. External
        // targets are skipped because the drawing is read from the package.
        if (!type || relationship->IsExternal() || !type->View().ends_with(kLegacyDrawing))
            continue;
        RefPtr<String> part = OpenXMLDocument::ResolveTarget(source, *relationship);
        // A drawing that cannot be resolved or read leaves root null, and the loop goes on to the
        // next relationship.
        RefPtr<XMLDocument> drawing = part ? package->GetXMLDocumentFromZippedFile(part.get()) : nullptr;
        XMLTag* root = drawing ? drawing->GetRootTag() : nullptr;
        // Shapes are the root's children: no nesting to walk.
        for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
            XMLTag* shape = root->GetSubTag(i);
            RefPtr<String> id = DrawingMLScope::Local(shape) == u"shape" ? LegacyShapeId(shape) : nullptr;
            if (!id || id->View() != spid->View())
                continue;
            XMLTag* imagedata = nullptr;
            for (uint32_t k = 0; k < shape->GetSubTagCount() && !imagedata; ++k)
                if (DrawingMLScope::Local(shape->GetSubTag(k)) == u"imagedata")
                    imagedata = shape->GetSubTag(k);
            RefPtr<String> pictureId = LegacyPictureId(imagedata);
            // The picture id belongs to the drawing part, so it is looked up in that part's
            // relationships and not in those of the part holding the frame. The same holds for
            // resolving the target below.
            RefPtr<Relationships> own = pictureId ? setup.GetPartRelationships(part.get()) : nullptr;
            Relationship* target = own ? own->FindRelationshipForID(pictureId.get()) : nullptr;
            // Once the shape is found, a missing step ends the whole search; later shapes and
            // drawings are not tried.
            if (!target || target->IsExternal())
                return nullptr;
            RefPtr<String> path = OpenXMLDocument::ResolveTarget(part.get(), *target);
            // Null also when the picture would exceed the read's picture budget; the object then
            // has no preview.
            RefPtr<Data> bytes = path ? setup.GetPictureBytes(path.get()) : nullptr;
            if (!bytes)
                return nullptr;
            Ref<ImageAttributes1> image = ImageAttributes1::Create();
            image->m_type = OpenXMLHelper::ImageTypeFromFilename(path.get());
            image->SetData(bytes.get());
            std::u16string_view name = path->View();
            // The description is the file name alone: "/ppt/media/image1.wmf" gives "image1.wmf",
            // and a path without a slash is used whole.
            const size_t slash = name.rfind(u'/');
            image->SetDescription(String::Create(slash == std::u16string_view::npos ? name : name.substr(slash + 1)));
            return image;
        }
    }
    return nullptr;
}

// An embedded object shown as its preview picture in the frame's box.
KelmoObjectBase* AddEmbeddedObjectPreview(OpenXMLSetupShapeHelper& setup, XMLTag* frame, const XMLTag* ole,
    KelmoObjectGroup& container, const OpenXMLGrpXfrm& record)
{
    RefPtr<ImageAttributes1> image = EmbeddedObjectPreview(setup, ole);
    // Written as a negated comparison so that a size that is not a number is refused along with
    // zero and negative ones. Nothing has been added to the container yet.
    if (!image || !(record.GetWidth() > 0) || !(record.GetHeight() > 0))
        return nullptr;
    Ref<KelmoImage> picture = KelmoImage::Create(&container, KSTR("rect"));
    picture->m_pXMLGroupOrShapeTag = RefPtr<Object>(frame);
    picture->SetExtent_(record.GetLeft(), record.GetTop(), record.GetRight(), record.GetBottom());
    // A twip is 1/1440 inch, so 2 inches give 2880. The result is a 16-bit signed value, hence the
    // cap at 32767, reached at about 22.8 inches; a larger number would not fit the conversion.
    auto twips = [](double inches) {
        const double t = std::round(inches * 1440);
        return int16_t(t > 0 ? std::min(t, 32767.0) : 0);
    };
    image->m_uiOriginalWidth = twips(record.GetWidth());
    image->m_uiOriginalHeight = twips(record.GetHeight());
    picture->SetImage(image.get());
    picture->m_bEmbeddedObjectPreview = true;
    // Taken before the move below empties the local reference.
    KelmoImage* shown = picture.get();
    container.AddObject(std::move(picture));
    OpenXMLReaderWriter::SetupHidden(setup.GetScope(), shown, frame);
    return shown;
}

// Reads the frame's box into a record, then hands the content to the reader for its kind. Null
// means that nothing was made for the frame, for instance when it has no graphicData.
KelmoObjectBase* AddGraphicFrame(
    OpenXMLSetupShapeHelper& setup, XMLTag* frame, KelmoObjectGroup& container, const OpenXMLGrpXfrm* enclosing)
{
    using Content = OpenXMLSetupShapeHelper::FrameContent;
    const DrawingMLScope& scope = setup.GetScope();
    OpenXMLGrpXfrm record(enclosing);
    // The xfrm is in the frame's own namespace while its off and ext are DrawingML's. A frame
    // without one keeps a box of zero size, which AddEmbeddedObjectPreview refuses.
    if (XMLTag* xfrm = scope.OwnChild(frame, u"xfrm")) {
        XMLTag* off = scope.Child(xfrm, Ns::A, u"off");
        XMLTag* ext = scope.Child(xfrm, Ns::A, u"ext");
        record.SetExtent(Inches(off, u"x"), Inches(off, u"y"), Inches(ext, u"cx"), Inches(ext, u"cy"));
    }
    XMLTag* data = scope.Path(frame, { u"graphic", u"graphicData" });
    if (!data)
        return nullptr;
    // The first that exists of table, chart, diagram, alternate content.
    struct Kind {
        Content content;
        Ns ns;
        std::u16string_view local;
    };
    static constexpr Kind kKinds[] = { { Content::Table, Ns::A, u"tbl" }, { Content::Chart, Ns::C, u"chart" },
        { Content::Diagram, Ns::DGM, u"relIds" }, { Content::AlternateContent, Ns::MC, u"AlternateContent" } };
    for (const Kind& kind : kKinds) {
        XMLTag* content = scope.Child(data, kind.ns, kind.local);
        if (!content)
            continue;
        KelmoObjectBase* object = setup.AddGraphicFrameContent(kind.content, frame, content, container, record);
        if (object) {
            OpenXMLReaderWriter::SetupHidden(scope, object, frame);
            if (XMLTag* cNvPr = OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(scope, frame))
                setup.SetupShapeHyperlink(object, cNvPr);
        }
        // Returns even when the reader gave null: the first kind present decides, and neither the
        // later kinds nor an embedded object is tried after it.
        return object;
    }
    if (XMLTag* ole = scope.Child(data, Ns::P, u"oleObj")) {
        // A picture of its own is the object's face; else the preview.
        if (XMLTag* own = scope.Child(ole, Ns::P, u"pic"))
            return OpenXMLReaderWriter::AddShapeToContainer(setup, own, container, &record);
        return AddEmbeddedObjectPreview(setup, frame, ole, container, record);
    }
    return nullptr;
}

} // namespace

// Divides by the units per inch, so "1828800" gives 2. Text that parses to no finite number gives
// 0, which keeps such values out of the positions computed from it.
double OpenXMLReaderWriter::InchesFromEMU(const String* text)
{
    double emu = OpenXMLHelper::RealFromString(text);
    return std::isfinite(emu) ? emu / kEMUPerInch : 0;
}

XMLTag* OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(const DrawingMLScope& scope, XMLTag* shape)
{
    // For a "pic" this is nvPicPr, then cNvPr, both in the namespace of the element itself.
    return scope.OwnChild(scope.OwnChild(shape, NonVisualWrapper(DrawingMLScope::Local(shape))), u"cNvPr");
}

void OpenXMLReaderWriter::SetupHidden(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    XMLTag* cNvPr = GetNonVisualCanvasPropertiesTag(scope, shape);
    // Without a cNvPr the object's flag is left as it is; with one that has no hidden attribute it
    // is set to false.
    if (!graphic || !cNvPr)
        return;
    RefPtr<String> hidden = DrawingMLScope::Attr(cNvPr, u"hidden");
    graphic->SetHidden_(hidden && OpenXMLHelper::BoolFromString(hidden.get()));
}

// Rotation and flips change only when their attribute is present, so values set earlier survive an
// xfrm that omits them. The extent is written in any case.
void OpenXMLReaderWriter::DoSetupShapeTransform(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* xfrm)
{
    if (!object || !xfrm)
        return;
    if (RefPtr<String> rot = DrawingMLScope::Attr(xfrm, u"rot"))
        object->SetRotation_(Radians(rot.get()));
    if (RefPtr<String> flip = DrawingMLScope::Attr(xfrm, u"flipH"))
        object->SetFlipX_(OpenXMLHelper::BoolFromString(flip.get()));
    if (RefPtr<String> flip = DrawingMLScope::Attr(xfrm, u"flipV"))
        object->SetFlipY_(OpenXMLHelper::BoolFromString(flip.get()));
    XMLTag* off = scope.Child(xfrm, Ns::A, u"off");
    XMLTag* ext = scope.Child(xfrm, Ns::A, u"ext");
    double x = Inches(off, u"x");
    double y = Inches(off, u"y");
    // A negative extent is not a size: it reads as none.
    double cx = std::fmax(Inches(ext, u"cx"), 0.0);
    double cy = std::fmax(Inches(ext, u"cy"), 0.0);
    // Takes edges, not sizes: x 1 and cx 3 give a right edge of 4. An extent clamped to 0 puts
    // both edges at the offset.
    object->SetExtent_(x, y, x + cx, y + cy);
}

// Looks at the shape's own spPr alone. False tells the caller that the object's position was not
// touched.
bool OpenXMLReaderWriter::SetupShapeTransform(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape)
{
    XMLTag* xfrm = scope.Child(scope.OwnChild(shape, u"spPr"), Ns::A, u"xfrm");
    if (!xfrm)
        return false;
    DoSetupShapeTransform(scope, object, xfrm);
    return true;
}

void OpenXMLReaderWriter::AddShapesToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* tree,
    KelmoObjectGroup& container, const OpenXMLGrpXfrm* group, uint32_t depth)
{
    // Works with the stricter test in AddShapeToContainer: a group met at one below the limit is
    // made and its members are read at the limit, while a group met at the limit is not made.
    if (!tree || depth > DrawingMLLimits::kMaxGroupDepth)
        return;
    // Held for the whole loop, so that names in the children are resolved with the tree element
    // entered.
    DrawingMLScope::ElementScope entered(setup.GetScope(), tree);
    uint32_t count = tree->GetSubTagCount();
    // Children that are no shapes, such as a group's own grpSpPr, are turned away by the callee.
    for (uint32_t i = 0; i < count; ++i)
        AddShapeToContainer(setup, tree->GetSubTag(i), container, group, depth);
}

// Sorts one element into shape, group or graphic frame, reads it and reports the object. The
// result is null for an unknown element, for a frame or shape that gave no object, and also for a
// group, even though the group is in the container.
KelmoObjectBase* OpenXMLReaderWriter::AddShapeToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* shape,
    KelmoObjectGroup& container, const OpenXMLGrpXfrm* group, uint32_t depth)
{
    if (!shape)
        return nullptr;
    std::u16string_view local = DrawingMLScope::Local(shape);
    // Word's shapes and groups ("wps:wsp", "wpg:wgp") read as their
    // DrawingML twins.
    bool isShape = local == u"sp" || local == u"cxnSp" || local == u"pic" || local == u"wsp";
    bool isGroup = local == u"grpSp" || local == u"wgp";
    if (!isShape && !isGroup && local != u"graphicFrame")
        return nullptr;
    DrawingMLScope::ElementScope entered(setup.GetScope(), shape);
    OpenXMLNvSpPr nv(setup.GetScope(), shape);
    RefPtr<OpenXMLShapeProperties> properties = setup.SetupShapeProperties(shape, nv);
    // The count is compared afterwards because the result alone does not show whether a group was
    // added.
    uint32_t before = container.GetSubObjectCount();
    KelmoObjectBase* made = nullptr;
    if (isShape) {
        made = AddShape(setup, shape, container, nv, properties.get());
    } else if (isGroup) {
        if (depth < DrawingMLLimits::kMaxGroupDepth)
            AddGroup(setup, shape, container, group, properties.get(), depth);
    } else {
        made = AddGraphicFrame(setup, shape, container, group);
    }
    uint32_t after = container.GetSubObjectCount();
    if (after > before) {
        // The last object belongs to this element: a group's members went into the group, so the
        // group itself stands at the end. If several objects were added, only the last is
        // reported.
        if (KelmoObjectBase* last = container.GetObjectAtIndex(after - 1))
            setup.ShapeObjectRead(shape, last);
    }
    return made;
}

} // namespace kelmo
