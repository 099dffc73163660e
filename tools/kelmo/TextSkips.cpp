/*
 * Tallies what a text rendering leaves out, by walking document trees, slide texts and sheet
 * drawings and by asking DocumentTextSkips for counts the walks do not give. Each Skipped function
 * fills a fresh map and returns it; AddSkipped merges such maps and SaySkipped prints one. The map
 * keys are also the printed words, so a kind must be spelled alike wherever it is counted, or its
 * total splits in two. Zero counts are kept out of the maps by the counting functions. The walks
 * use explicit stacks; only nested text boxes recurse, bounded by kMostTextBoxDepth.
 */
#include "TextSkips.h"

#include "DocumentViews.h"
#include "ReviewViews.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/DocumentService/DocumentTextSkips.h"
#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cstdio>
#include <vector>

namespace kelmo::tool {

namespace {

// Groups in a sheet's drawing are entered this deep, as the drawing reader
// nests them at most.
constexpr uint32_t kMostGroupDepth = 64;

// An empty view gives false. The no-break space and the line separator count as blank too, so a
// paragraph holding only those is not text.
bool HasText(std::u16string_view text)
{
    for (char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0xA0 && c != 0x2028)
            return true;
    }
    return false;
}

// Compares single bytes, so only the four ASCII blanks are passed over and a byte of a longer
// UTF-8 sequence counts as text.
bool HasText(const std::string& text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return true;
    }
    return false;
}

// Null covers three cases alike: a node of another kind, an anchor without a floating item, and a
// wrapper without a graphic. CountUnder takes null to mean that the node's children are to be
// walked.
KelmoObjectBase* GraphicOf(BaseChildObject1& node)
{
    DocumentGraphicWrapper* wrapper = nullptr;
    // The kind test is what makes the static_cast valid; a new kind of drawing node needs its own
    // branch here.
    if (node.IsKind(NodeKind::InlineItem))
        wrapper = static_cast<InlineItem&>(node).GetGraphicWrapper();
    else if (node.IsKind(NodeKind::ObjectAnchor)) {
        if (FloatingItem* item = static_cast<ObjectAnchor&>(node).GetFloatingItem())
            wrapper = item->GetGraphicWrapper();
    }
    return wrapper ? wrapper->GetGraphic() : nullptr;
}

// Notes, charts and diagrams under root (the body, depth 0, or a box of
// level depth), text boxes' contents entered.
void CountUnder(BaseChildObject1& root, uint32_t depth, SkippedKinds& skipped)
{
    std::vector<BaseChildObject1*> work { &root };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // A deleted node's children are not pushed, so its whole subtree is left out of the
        // counts.
        if (node->IsDeleted())
            continue;
        // A note counts once and is not entered, so a chart inside a footnote adds nothing. Notes
        // that are empty or blank are not counted.
        if (node->IsKind(NodeKind::FootEndNote)) {
            auto& note = static_cast<FootEndNote&>(*node);
            if (note.GetNoteContent(false) && HasText(note.GetContentText()))
                ++skipped[note.GetEndnote() ? "endnotes" : "footnotes"];
            continue;
        }
        if (KelmoObjectBase* graphic = GraphicOf(*node)) {
            std::vector<KelmoObjectBase*> shapes { graphic };
            while (!shapes.empty()) {
                KelmoObjectBase* shape = shapes.back();
                shapes.pop_back();
                // The first class that matches decides the kind, so a shape is counted once. A
                // group itself adds nothing; its members go on the stack and are judged in turn.
                if (DynamicCast<KelmoChartBase>(shape))
                    ++skipped["charts"];
                else if (DynamicCast<KelmoDiagram>(shape))
                    ++skipped["diagrams"];
                else if (auto* group = DynamicCast<KelmoObjectGroup>(shape)) {
                    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
                        if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                            shapes.push_back(member);
                    }
                }
            }
            // The boxes' own notes and drawings, as deep as the text gives
            // boxes; a box deeper is itself left out.
            for (BaseChildObject1* box : TextBoxContents(*node)) {
                // A box in the body is entered with depth 1, a box within it with depth 2, and so
                // on up to kMostTextBoxDepth. One level further the box adds one to "text boxes"
                // and its contents are not looked at.
                if (depth + 1 <= kMostTextBoxDepth)
                    CountUnder(*box, depth + 1, skipped);
                else
                    ++skipped["text boxes"];
            }
            continue;
        }
        // Reached only by nodes without a graphic. The stack visits children last to first, which
        // does not matter as only totals are kept.
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
}

} // namespace

SkippedKinds SkippedInWordPackage(const OpenXMLDocument& package)
{
    SkippedKinds skipped;
    // Zero adds no key, so a package without equations returns an empty map.
    if (const size_t equations = DocumentTextSkips::EquationsInMainPart(package))
        skipped["equations"] = equations;
    return skipped;
}

// Makes two walks over content, one for notes and drawings and one for sections. A null document
// is allowed and only leaves the comments uncounted.
SkippedKinds SkippedInWordText(Document1* document, BaseChildObject1& content, bool asJson)
{
    SkippedKinds skipped;
    CountUnder(content, 0, skipped);
    // Headers and footers are not part of the text; those that show
    // something are said. A container repeating an earlier one is that one.
    std::vector<BaseChildObject1*> work { &content };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // Sections are looked for above paragraphs and tables only, which spares this walk the
        // text itself.
        if (node->IsParagraph() || node->IsTable())
            continue;
        if (node->IsKind(NodeKind::Section)) {
            auto& section = static_cast<Section1&>(*node);
            for (int32_t slot = 0; slot < Section1::kSlotCount; ++slot) {
                HeaderFooter1* container = section.GetHeaderFooter(slot);
                // With three sections where the second and third inherit the first one's header,
                // only the first adds to the count.
                if (!container || container->GetInheritFrom())
                    continue;
                if (HasText(PlainText(*container)))
                    ++skipped["headers and footers"];
            }
        }
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    if (!asJson && document) {
        // The list holds other review objects as well; the cast picks out the comments.
        for (const Ref<ReviewObjectBase>& object : ListReviewObjects(*document)) {
            if (dynamic_cast<CommentX*>(object.get()))
                ++skipped["comments"];
        }
    }
    return skipped;
}

// Sums over the slides: one chart on the first and two on the third give "charts" 3. The tests
// keep a zero from creating a key.
SkippedKinds SkippedInSlides(const std::vector<PresentationSlideText>& slides)
{
    SkippedKinds skipped;
    for (const PresentationSlideText& slide : slides) {
        if (slide.charts)
            skipped["charts"] += slide.charts;
        if (slide.diagrams)
            skipped["diagrams"] += slide.diagrams;
        if (slide.comments)
            skipped["comments"] += slide.comments;
    }
    return skipped;
}

SkippedKinds SkippedInDeckPackage(OpenXMLDocument& package)
{
    SkippedKinds skipped;
    if (const size_t comments = DocumentTextSkips::CommentsInDeck(package))
        skipped["comments"] = comments;
    return skipped;
}

// A null package means an XLS workbook: the drawing loop is then skipped as a whole, and the
// counts come from the last branch.
SkippedKinds SkippedInWorkbook(Workbook& workbook, OpenXMLDocument* package)
{
    SkippedKinds skipped;
    // An XLS workbook's charts and text shapes are counted from its records
    // below (its sheets' drawings hold the same objects again).
    for (uint32_t s = 0; package && s < workbook.GetWorksheetCount(); ++s) {
        Worksheet* sheet = workbook.FindWorksheetByIndex(s);
        for (uint32_t d = 0; sheet && d < sheet->GetDrawingCount(); ++d) {
            Drawing* drawing = sheet->GetDrawing(d);
            for (uint32_t w = 0; drawing && w < drawing->GetGraphicWrapperCount(); ++w) {
                SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(w);
                std::vector<std::pair<KelmoObjectBase*, uint32_t>> shapes;
                if (KelmoObjectBase* graphic = wrapper ? wrapper->GetGraphic() : nullptr)
                    shapes.emplace_back(graphic, 0);
                while (!shapes.empty()) {
                    // The pair is copied before pop_back, since a reference into the vector would
                    // dangle after it.
                    auto [shape, depth] = shapes.back();
                    shapes.pop_back();
                    if (DynamicCast<KelmoChartBase>(shape)) {
                        ++skipped["charts"];
                    } else if (DynamicCast<KelmoDiagram>(shape)) {
                        ++skipped["diagrams"];
                    } else if (auto* group = DynamicCast<KelmoObjectGroup>(shape)) {
                        // A group at depth 63 still puts its members on the stack at depth 64; a
                        // group found at depth 64 is not entered, while charts and shapes there
                        // still count.
                        for (uint32_t i = 0; depth < kMostGroupDepth && i < group->GetSubObjectCount(); ++i) {
                            if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                                shapes.emplace_back(member, depth + 1);
                        }
                    } else if (auto* drawn = DynamicCast<KelmoGraphicObjectBase>(shape)) {
                        // Each link from shape to text content may be missing, and any null ends
                        // the chain uncounted. The reference in text is held until PlainText has
                        // read the content.
                        RefPtr<KelmoDocumentObject> text = drawn->GetEmbeddedText(false);
                        auto* document = text ? DynamicCast<DocumentBase>(text->GetEmbeddedDocument()) : nullptr;
                        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
                        if (content && HasText(PlainText(*content)))
                            ++skipped["shapes with text"];
                    }
                }
            }
        }
    }
    if (package) {
        if (const size_t comments = DocumentTextSkips::CommentsInWorkbook(*package))
            skipped["cell comments"] = comments;
    } else {
        if (const size_t notes = DocumentTextSkips::NotesInXLSWorkbook(workbook))
            skipped["cell comments"] = notes;
        if (const size_t charts = DocumentTextSkips::ChartsInXLSWorkbook(workbook))
            skipped["charts"] += charts;
        if (const size_t shapes = DocumentTextSkips::TextShapesInXLSWorkbook(workbook))
            skipped["shapes with text"] += shapes;
    }
    return skipped;
}

SkippedKinds SkippedInFile(const ServiceDocument& opened)
{
    SkippedKinds skipped;
    if (const size_t objects = DocumentTextSkips::EmbeddedObjects(opened))
        skipped["embedded objects"] = objects;
    if (const size_t boxes = DocumentTextSkips::UnreadTextBoxes(opened))
        skipped["text boxes"] = boxes;
    return skipped;
}

void AddSkipped(SkippedKinds& into, const SkippedKinds& more)
{
    // A kind new to the tally starts from zero, as the map's operator[] creates it so.
    for (const auto& [kind, count] : more)
        into[kind] += count;
}

// The order is the map's, alphabetical by plural name: "cell comments" come before "charts".
void SaySkipped(const SkippedKinds& skipped, const std::string& path)
{
    for (const auto& [kind, count] : skipped) {
        if (!count)
            continue;
        // One of a kind is named in the singular.
        std::string named = kind;
        // One of "charts" prints as "1 chart" by cutting the last letter. The kinds spelled out
        // are those where the cut gives a wrong word, such as "text boxe"; a new kind with an
        // irregular plural must be added here.
        if (count == 1)
            named = kind == "headers and footers" ? "header or footer"
                : kind == "shapes with text"      ? "shape with text"
                : kind == "text boxes"            ? "text box"
                                                  : kind.substr(0, kind.size() - 1);
        std::fprintf(stderr, "kelmo text: %s: skipped %zu %s\n", path.c_str(), count, named.c_str());
    }
}

} // namespace kelmo::tool
