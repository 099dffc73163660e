/*
 * Finds the inline and floating drawings in a document's body, headers, footers and notes, and in
 * text boxes nested inside shapes, then reports on them or saves their pictures. CollectDrawings
 * flattens everything into one ordered list, and the text dump, the picture extraction and the
 * chart dump each rebuild and walk that list. A drawing's index in the text dump is therefore its
 * position in that order. The list holds plain node pointers into the document, so it must not
 * outlive the document or be kept across edits to it.
 */
#include "DOCXDrawingViews.h"

#include "CommandFiles.h"
#include "ShapeViews.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace kelmo::tool {

namespace {

// Gives null for a node of any other kind, for an anchor without a floating item and for an item
// without a graphic, so callers must be ready for null.
KelmoObjectBase* GraphicOfDrawing(ParagraphObject& node)
{
    if (node.IsKind(NodeKind::InlineItem))
        return static_cast<InlineItem&>(node).GetGraphic();
    if (node.IsKind(NodeKind::ObjectAnchor)) {
        FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem();
        return item ? item->GetGraphic() : nullptr;
    }
    return nullptr;
}

// A picture's adjustments and crop, when it has any other than none:
// " adjust=recolour:R lum:B,C gain:G black:K transparency:T" and
// " crop=W,H@X,Y" (the whole picture's size and centre offset, inches).
std::string PictureAdjustments(KelmoGraphicObjectBase& graphic)
{
    // Three decimals keep the text compact: 0.12345 prints as 0.123. NaN and infinity print as
    // 0.000 instead of platform-dependent words.
    auto number = [](double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", std::isfinite(value) ? value : 0.0);
        return std::string(buffer);
    };
    std::string out;
    if (graphic.HasAdjustPictureStyle_()) {
        KelmoAdjustPictureStyle* adjust = graphic.GetAdjustPictureStyle();
        std::string parts;
        if (adjust->GetRecolorType() != 0) {
            parts += " recolour:" + std::to_string(adjust->GetRecolorType());
            // The black and white points are printed for recolour type 5 alone, as eight hex
            // digits each; other types show just their number.
            if (adjust->GetRecolorType() == 5) {
                char points[40];
                std::snprintf(points, sizeof points, ":%08X,%08X", adjust->GetBlackPoint(), adjust->GetWhitePoint());
                parts += points;
            }
        }
        if (adjust->GetLuminance())
            parts += " lum:" + number(adjust->GetBrightness()) + "," + number(adjust->GetContrast());
        if (adjust->GetGain() != 1)
            parts += " gain:" + number(adjust->GetGain());
        if (adjust->GetBlackLevel() != 0)
            parts += " black:" + number(adjust->GetBlackLevel());
        if (adjust->GetTransparency() != 0)
            parts += " transparency:" + number(adjust->GetTransparency());
        // Each part was added with a leading space, so the first one is dropped here: "
        // lum:0.500,0.000 gain:2.000" becomes " adjust=lum:0.500,0.000 gain:2.000". A style whose
        // values are all at their defaults adds nothing.
        if (!parts.empty())
            out += " adjust=" + parts.substr(1);
    }
    if (graphic.HasCropInfo_()) {
        KelmoCropInfo* crop = graphic.GetCropInfo();
        out += " crop=" + number(crop->GetPicturePositionWidth()) + "," + number(crop->GetPicturePositionHeight()) + "@"
            + number(crop->GetPicturePositionOffsetX()) + "," + number(crop->GetPicturePositionOffsetY());
    }
    return out;
}

// The object and its group members, depth first.
template <typename Visit> void ForEachObject(KelmoObjectBase* object, Visit visit)
{
    // An explicit stack replaces recursion, so deeply nested groups do not use up the call stack.
    // A null object leaves it empty and nothing is visited.
    std::vector<KelmoObjectBase*> work;
    if (object)
        work.push_back(object);
    while (!work.empty()) {
        KelmoObjectBase* next = work.back();
        work.pop_back();
        visit(*next);
        if (auto* group = DynamicCast<KelmoObjectGroup>(next)) {
            // Members are pushed last to first so that they pop first to last: for A, B, C the
            // pushes are C, B, A and A is visited next, with its own members before B. The test
            // happens before the decrement, so a count of zero skips the loop without the unsigned
            // index wrapping.
            for (uint32_t i = group->GetSubObjectCount(); i-- > 0;) {
                if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                    work.push_back(member);
            }
        }
    }
}

// Appends the drawings under root in tree order, labelled with the given story. It calls itself
// for text box contents, whose drawings are labelled "textbox" whatever story encloses them; depth
// counts that nesting.
void CollectIn(BaseChildObject1& root, const char* story, std::vector<DocumentDrawing>& out,
    std::set<const BaseChildObject1*>& seen, uint32_t depth)
{
    std::vector<BaseChildObject1*> work { &root };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsKind(NodeKind::InlineItem) || node->IsKind(NodeKind::ObjectAnchor)) {
            auto* object = static_cast<ParagraphObject*>(node);
            // Recorded before its text boxes are searched, so an enclosing drawing precedes the
            // drawings inside it.
            out.push_back({ object, story });
            // Text boxes nest a bounded number of times.
            ForEachObject(GraphicOfDrawing(*object), [&](KelmoObjectBase& shape) {
                auto* graphic = DynamicCast<KelmoGraphicObjectBase>(&shape);
                // Callers start at depth 0, so text boxes are entered down to depth 16; a shape
                // found there is still visited, but its text is not fetched. This ends the
                // recursion even if embedded documents were to refer back to each other.
                RefPtr<KelmoDocumentObject> text = graphic && depth < 16 ? graphic->GetEmbeddedText(false) : nullptr;
                auto* document = text ? dynamic_cast<DocumentBase*>(text->GetEmbeddedDocument()) : nullptr;
                if (document && document->GetDocumentContent())
                    CollectIn(*document->GetDocumentContent(), "textbox", out, seen, depth + 1);
            });
        }
        // Reverse pushing keeps siblings in document order, as in ForEachObject. A drawing node's
        // own children are walked too.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
}

// There are 914400 EMU to the inch, so 1.5 gives 1371600. Rounding comes before the cast, which
// would otherwise truncate.
long long ToEMU(double inches)
{
    // The finite check follows the multiplication, so it also catches a product that overflowed to
    // infinity. Casting such a value to an integer would be undefined.
    double value = std::round(inches * 914400);
    return std::isfinite(value) ? static_cast<long long>(value) : 0;
}

// The alignment code selects the unit. With 7 the value is scaled by 100000, so 0.25 prints as
// 25000; with other codes it is inches, and 0.25 prints as 228600.
std::string Position(double value, int32_t alignment)
{
    return std::to_string(alignment == 7 ? static_cast<long long>(std::round(value * 100000)) : ToEMU(value));
}

// Works like Position, but the switch is size type 1: 0.5 prints as 50000 there and as 457200 EMU
// otherwise.
std::string Size(double value, int32_t type)
{
    return std::to_string(type == 1 ? static_cast<long long>(std::round(value * 100000)) : ToEMU(value));
}

// An unrecognised type falls back to "bin", so a picture can still be written out under a usable
// name.
const char* ExtensionOf(int32_t type)
{
    switch (type) {
    case ImageAttributes1::kImageJPEG:
        return "jpeg";
    case ImageAttributes1::kImagePNG:
        return "png";
    case ImageAttributes1::kImageEMF:
        return "emf";
    case ImageAttributes1::kImageWMF:
        return "wmf";
    case ImageAttributes1::kImagePICT:
        return "pict";
    case ImageAttributes1::kImageDIB:
        return "bmp";
    case ImageAttributes1::kImageTIFF:
        return "tiff";
    case ImageAttributes1::kImageGIF:
        return "gif";
    default:
        return "bin";
    }
}

} // namespace

// The order is body, then headers and footers by section and slot, then notes. Changing it would
// renumber the drawings and the extracted files.
std::vector<DocumentDrawing> CollectDrawings(DocumentBase& document)
{
    std::vector<DocumentDrawing> out;
    std::set<const BaseChildObject1*> seen;
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return out;
    CollectIn(*content, "body", out, seen, 0);
    for (uint32_t s = 0; s < content->GetObjectCount(); ++s) {
        // A child that is not a section gives null here, and the loop condition below then skips
        // it.
        auto* section = dynamic_cast<Section1*>(content->GetObjectEx(s));
        for (int32_t slot = 0; section && slot < Section1::kSlotCount; ++slot) {
            HeaderFooter1* part = section->GetHeaderFooter(slot);
            // A part that inherits is skipped because its content belongs to another part. The
            // insert is tested last, so the set holds just the parts that are walked, and one
            // reached again through another section is listed once.
            if (!part || part->GetInheritFrom() || !seen.insert(part).second)
                continue;
            CollectIn(*part,
                (slot == Section1::kEvenHeader || slot == Section1::kDefaultHeader || slot == Section1::kFirstHeader)
                    ? "header"
                    : "footer",
                out, seen, 0);
        }
    }
    // Then each note's content, in text order.
    for (const Ref<FootEndNote>& note : content->GetFootEndNotes()) {
        if (NoteContent* story = note->GetNoteContent(false))
            CollectIn(*story, note->IsEndnote() ? "endnote" : "footnote", out, seen, 0);
    }
    return out;
}

// Writes one summary line per drawing, followed by the dump of its shape or a "(no graphic)" line.
std::string DumpDocumentDrawings(DocumentBase& document)
{
    std::string out;
    uint32_t index = 0;
    for (const DocumentDrawing& drawing : CollectDrawings(document)) {
        out += "drawing " + std::to_string(index++) + " " + drawing.story;
        if (drawing.node->IsKind(NodeKind::InlineItem)) {
            auto& item = static_cast<InlineItem&>(*drawing.node);
            out += " inline ext=" + std::to_string(ToEMU(item.GetWidth())) + ","
                + std::to_string(ToEMU(item.GetHeight()));
        } else {
            // This cast relies on CollectIn recording two kinds of node only: whatever is not
            // inline must be an anchor.
            auto& anchor = static_cast<ObjectAnchor&>(*drawing.node);
            out += " floating";
            // Without a floating item the placement fields are left out, but the z order is still
            // printed.
            if (FloatingItem* item = anchor.GetFloatingItem()) {
                const FloatingItem::Placement& p = item->GetPlacement();
                // The alignment and size type codes are printed as well, since they tell the
                // reader which unit the position and size numbers are in.
                out += " pos=" + Position(p.left, p.horizontalAlignment) + "," + Position(p.top, p.verticalAlignment);
                out += " align=" + std::to_string(p.horizontalAlignment) + "," + std::to_string(p.verticalAlignment);
                out += " rel=" + std::to_string(p.horizontalRelativeTo) + "," + std::to_string(p.verticalRelativeTo);
                out += " size=" + Size(p.width, p.widthType) + "," + Size(p.height, p.heightType);
                out += " sizeType=" + std::to_string(p.widthType) + "," + std::to_string(p.heightType);
                out += " sizeRel=" + std::to_string(p.widthRelativeTo) + "," + std::to_string(p.heightRelativeTo);
                out += " wrap=" + std::to_string(p.wrapType) + " below=" + (p.belowText ? "1" : "0");
            }
            out += " z=" + std::to_string(anchor.GetZOrder_());
        }
        KelmoObjectBase* graphic = GraphicOfDrawing(*drawing.node);
        // The description is free text: it ends the line.
        RefPtr<String> description;
        if (auto* picture = DynamicCast<KelmoImage>(graphic)) {
            // The field reads type, original width x height, then byte count, where 0 bytes means
            // the image has no data.
            if (ImageAttributes1* image = picture->GetImageAttributes()) {
                out += " picture=" + std::to_string(image->m_type) + ":" + std::to_string(image->m_uiOriginalWidth)
                    + "x" + std::to_string(image->m_uiOriginalHeight) + ":"
                    + std::to_string(image->GetData() ? image->GetData()->Length() : 0);
                description = image->GetDescription();
            }
        }
        if (auto* adjusted = DynamicCast<KelmoGraphicObjectBase>(graphic))
            out += PictureAdjustments(*adjusted);
        if (description)
            out += " descr=" + description->UTF8();
        out += "\n";
        out += graphic ? DumpShapeObject(*graphic, 1) : std::string("  (no graphic)\n");
    }
    return out;
}

// Exposes the mapping that ExtractDocumentPictures uses for its file names, so other code can
// arrive at the same extension.
const char* PictureExtension(int32_t imageType)
{
    return ExtensionOf(imageType);
}

// Saves pictures and the images used in shape fills, including those of group members, and returns
// the paths in the order written. An image used by two shapes is written twice.
std::vector<std::string> ExtractDocumentPictures(DocumentBase& document, const std::string& directory)
{
    std::vector<std::string> written;
    uint32_t number = 0;
    auto write = [&](ImageAttributes1* image) {
        // Leaving before the counter moves keeps the file numbers free of gaps. They count written
        // images, so they need not match the drawing indexes of the text dump.
        if (!image || !image->GetData())
            return;
        // For example, a PNG that is the third image written to "out" becomes "out/picture-3.png".
        std::string path = directory + "/picture-" + std::to_string(++number) + "." + ExtensionOf(image->m_type);
        WriteWholeFile(path, image->GetData()->Span());
        written.push_back(path);
    };
    for (const DocumentDrawing& drawing : CollectDrawings(document)) {
        ForEachObject(GraphicOfDrawing(*drawing.node), [&](KelmoObjectBase& object) {
            if (auto* picture = DynamicCast<KelmoImage>(&object)) {
                write(picture->GetImageAttributes());
                // A picture object contributes its own image only; its fill is not examined.
                return;
            }
            auto* graphic = DynamicCast<KelmoGraphicObjectBase>(&object);
            KelmoFillStyle* fill = graphic ? graphic->GetFillStyle() : nullptr;
            // Fill type 2 holds its image directly and type 4 reaches it through a pattern, which
            // may be absent. Other fill types write nothing.
            if (fill && fill->GetFillType() == 2)
                write(fill->GetImage());
            else if (fill && fill->GetFillType() == 4 && fill->GetPattern())
                write(fill->GetPattern()->GetImage());
        });
    }
    return written;
}

std::string DumpDocumentCharts(DocumentBase& document)
{
    std::string out;
    // The counter and the text live outside the loop, so the calls for successive drawings share
    // them. Drawings without a graphic are passed over.
    uint32_t number = 0;
    for (const DocumentDrawing& drawing : CollectDrawings(document)) {
        if (KelmoObjectBase* graphic = GraphicOfDrawing(*drawing.node))
            DumpChartsOf(*graphic, drawing.story, number, out);
    }
    return out;
}

} // namespace kelmo::tool
