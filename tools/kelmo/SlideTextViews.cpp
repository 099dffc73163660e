/*
 * Reads the text of a deck into SlideText values and writes those as JSON, as plain text with
 * headings, or as a bare list of paragraphs. PresentationSlideTexts does the reading:
 * CollectShapeTexts walks each slide's objects and ShapeParagraphs takes the text of one box, also
 * for table cells and notes. Each writer has one form that reads a presentation first and one that
 * takes values already read, so a caller can read once and write several ways. The plain text and
 * the list both come from PlainLines and so share one order.
 */
#include "SlideTextViews.h"

#include "DocumentViews.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo::tool {

namespace {

// Groups nest at most this deep in what the shape reader makes.
constexpr int kMaxSlideTextGroupDepth = 64;

// Joins the text of the paragraph's runs. Line breaks inside it become newlines, so one paragraph
// can span several lines of output.
std::string SlideParagraphText(Paragraph1& paragraph)
{
    std::u16string text;
    for (uint32_t r = 0; r < paragraph.GetObjectCount(); ++r) {
        // Children that are not text runs, or have no text, are passed over: "ab", another object
        // and "cd" give "abcd".
        auto* run = DynamicCast<TextRun>(paragraph.GetObject(r));
        String* runText = run ? run->GetText_() : nullptr;
        if (!runText)
            continue;
        for (char16_t c : runText->View())
            text += c == u'\u2028' || c == u'\v' ? u'\n' : c;
    }
    // Converted only once all runs are joined, so a surrogate pair split between two runs is whole
    // again by then.
    return String::Create(std::move(text))->UTF8();
}

// Sets has on every path, which lets the caller tell a shape without a text section from one whose
// text is empty; the returned list can be empty in both cases.
std::vector<std::string> ShapeParagraphs(KelmoGraphicObjectBase& shape, bool* has)
{
    std::vector<std::string> paragraphs;
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // Only the content's first object is looked at, and anything but a section there counts as no
    // text.
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    *has = section != nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i)))
            paragraphs.push_back(SlideParagraphText(*paragraph));
    }
    return paragraphs;
}

// Walks depth first in the group's own order. Members of a nested group land in the same flat
// list, at the place where the group stands.
void CollectShapeTexts(KelmoObjectGroup& group, SlideText& slide, int depth)
{
    // The slide's own objects are depth 0, so groups down to depth 64 are read and deeper ones are
    // left out without an error.
    if (depth > kMaxSlideTextGroupDepth)
        return;
    std::vector<SlideShapeText>& out = slide.shapes;
    for (uint32_t i = 0; i < group.GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = group.GetObjectAtIndex(i);
        // Diagrams and charts are only counted. They leave the loop before the tests for groups
        // and shapes, so none of their text enters the list.
        if (DynamicCast<KelmoDiagram>(object)) {
            ++slide.diagrams;
            continue;
        }
        if (DynamicCast<KelmoChartBase>(object)) {
            ++slide.charts;
            continue;
        }
        if (auto* members = DynamicCast<KelmoObjectGroup>(object)) {
            CollectShapeTexts(*members, slide, depth + 1);
            continue;
        }
        if (auto* table = DynamicCast<KelmoTable>(object)) {
            SlideShapeText shape;
            shape.isTable = true;
            for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                // A null row still adds an empty one, which keeps the row numbers in step with the
                // model's.
                KelmoRow* row = table->GetRow(r);
                std::vector<std::string> cells;
                for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                    KelmoCell* cell = row->GetCell(c);
                    KelmoGraphicObjectBase* box = cell ? cell->GetRectangle() : nullptr;
                    bool has = false;
                    // A cell without a box gives an empty string instead of being dropped, so the
                    // cells after it keep their columns.
                    std::vector<std::string> paragraphs
                        = box ? ShapeParagraphs(*box, &has) : std::vector<std::string>();
                    // A cell is one string whatever it holds: the paragraphs "a" and "b" become
                    // "a\nb".
                    std::string joined;
                    for (size_t p = 0; p < paragraphs.size(); ++p)
                        joined += (p ? "\n" : "") + paragraphs[p];
                    cells.push_back(std::move(joined));
                }
                shape.table.push_back(std::move(cells));
            }
            out.push_back(std::move(shape));
            continue;
        }
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
        if (!graphic)
            continue;
        bool has = false;
        SlideShapeText shape;
        shape.paragraphs = ShapeParagraphs(*graphic, &has);
        // A null name leaves the placeholder empty, and the JSON then omits the key.
        if (const char* kind = PresentationHelper::PlaceholderKindName(graphic->GetShapeType_()))
            shape.placeholder = kind;
        // A shape with a text section is kept even if its text is empty; one without is dropped,
        // placeholder or not.
        if (has)
            out.push_back(std::move(shape));
    }
}

// The separator goes before each string but the first, so an empty list gives [] and two strings
// give ["a", "b"].
std::string JsonStrings(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + JsonQuoted(texts[i]);
    return out + "]";
}

} // namespace

// Adds one entry per slide, hidden or empty ones included, so the entry at index i is slide i + 1.
std::vector<SlideText> PresentationSlideTexts(PresentationDocument& presentation)
{
    std::vector<SlideText> slides;
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        SlideText text;
        text.hidden = slide->GetHidden();
        CollectShapeTexts(*slide->GetObjects(), text, 0);
        // With no notes slide, or no body on it, the notes stay empty, just as for a body without
        // text.
        if (SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide()) {
            if (KelmoGraphicObjectBase* body = PresentationTextEdits::GetNotesBody(*notes)) {
                bool has = false;
                text.notes = ShapeParagraphs(*body, &has);
            }
        }
        slides.push_back(std::move(text));
    }
    return slides;
}

std::string PresentationJsonText(PresentationDocument& presentation)
{
    return PresentationJsonText(PresentationSlideTexts(presentation));
}

// Each shape is an object with either "table", a list of rows of cell strings, or "paragraphs".
// The diagram and chart counts are not written.
std::string PresentationJsonText(const std::vector<SlideText>& slides)
{
    std::string out = "{\"slides\": [";
    bool firstSlide = true;
    for (const SlideText& slide : slides) {
        out += firstSlide ? "" : ", ";
        firstSlide = false;
        out += std::string("{\"hidden\": ") + (slide.hidden ? "true" : "false") + ", \"shapes\": [";
        for (size_t s = 0; s < slide.shapes.size(); ++s) {
            const SlideShapeText& shape = slide.shapes[s];
            out += s ? ", " : "";
            if (shape.isTable) {
                out += "{\"table\": [";
                for (size_t r = 0; r < shape.table.size(); ++r)
                    out += (r ? ", " : "") + JsonStrings(shape.table[r]);
                out += "]}";
            } else {
                out += "{";
                if (!shape.placeholder.empty())
                    out += "\"placeholder\": " + JsonQuoted(shape.placeholder) + ", ";
                out += "\"paragraphs\": " + JsonStrings(shape.paragraphs) + "}";
            }
        }
        // The notes key is present even without notes, as an empty list.
        out += "], \"notes\": " + JsonStrings(slide.notes) + "}";
    }
    return out + "]}\n";
}

namespace {

// Each line of the plain text with what it came from.
std::vector<std::string> PlainLines(const std::vector<SlideText>& slides, bool headings)
{
    std::vector<std::string> lines;
    uint32_t number = 0;
    for (const SlideText& slide : slides) {
        // Hidden slides take a number too, so the headings match positions in the deck.
        ++number;
        if (headings)
            lines.push_back("# slide " + std::to_string(number) + (slide.hidden ? " hidden" : ""));
        for (const SlideShapeText& shape : slide.shapes) {
            if (!shape.isTable) {
                lines.insert(lines.end(), shape.paragraphs.begin(), shape.paragraphs.end());
                continue;
            }
            for (const std::vector<std::string>& row : shape.table) {
                // An empty cell still takes an entry and a cell of two paragraphs takes just one,
                // which matters to whoever finds text by its index in this list.
                if (!headings) {
                    lines.insert(lines.end(), row.begin(), row.end());
                    continue;
                }
                std::string line;
                for (size_t c = 0; c < row.size(); ++c)
                    line += (c ? "\t" : "") + row[c];
                lines.push_back(std::move(line));
            }
        }
        // Notes come straight after the shapes of their slide. Their heading appears only when
        // there are notes to follow it.
        if (!slide.notes.empty()) {
            if (headings)
                lines.push_back("# notes");
            lines.insert(lines.end(), slide.notes.begin(), slide.notes.end());
        }
    }
    return lines;
}

} // namespace

std::string PresentationPlainText(PresentationDocument& presentation)
{
    return PresentationPlainText(PresentationSlideTexts(presentation));
}

// An entry holding a line break spreads over several lines here, so lines of this text cannot be
// matched one to one with entries of the list.
std::string PresentationPlainText(const std::vector<SlideText>& slides)
{
    std::string out;
    for (const std::string& line : PlainLines(slides, true))
        out += line + "\n";
    return out;
}

// Leaves the headings out, so an index into the result counts text entries alone, across all
// slides.
std::vector<std::string> PresentationParagraphs(PresentationDocument& presentation)
{
    return PlainLines(PresentationSlideTexts(presentation), false);
}

std::vector<std::string> PresentationParagraphs(const std::vector<SlideText>& slides)
{
    return PlainLines(slides, false);
}

} // namespace kelmo::tool
