/*
 * Numbers the paragraphs of a deck, reads and rewrites them, and sets the notes of a slide.
 * GetParagraphPlaces lists the places, and a place's position in that list is its paragraph
 * number. An edit finds its target there, has Writable check it, changes the model's text document
 * and hands that document to the PPT or PPTX mirror. A deck with a PPT mirror takes the record
 * branch. Otherwise the package's mirror gets the model's text or, when the model no longer
 * follows the package, makes the edit itself. A refusal returns false and fills in the reason when
 * the caller passed one.
 */
#include "Engine/Presentation/PresentationTextEdits.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"

#include <algorithm>
#include <utility>

namespace kelmo {

namespace {

// Notes body placeholders read as this number on a notes page.
constexpr int kNotesBodyPlaceholder = 17;
// Groups nest at most this deep in what the shape reader makes.
constexpr int kMaxTextGroupDepth = 64;

// Follows the links from a shape to the first object of its text, the section that holds the
// paragraphs. A null shape, a shape without text or a text of another kind gives null. The section
// and the document handed out are plain pointers that do not keep the text alive, so the shape
// must outlive their use.
Section1* TextSection(KelmoGraphicObjectBase* shape, EmbeddedDocument** document)
{
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* embedded = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    DocumentContent* content = embedded ? embedded->GetDocumentContent() : nullptr;
    if (document)
        *document = embedded;
    return content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
}

// The index stored in a place counts Paragraph1 objects, not section children. With children
// paragraph, other object, paragraph the places get 0 and 1. ModelParagraph counts the same way,
// and the two must stay in step or an edit lands in the wrong paragraph. A null shape or one
// without text adds nothing.
void AddShapeParagraphs(SlideBase& page, KelmoGraphicObjectBase* shape, std::vector<PresentationParagraphPlace>& out)
{
    EmbeddedDocument* document = nullptr;
    Section1* section = TextSection(shape, &document);
    for (uint32_t p = 0, index = 0; section && p < section->GetObjectCount(); ++p) {
        if (DynamicCast<Paragraph1>(section->GetObject(p)))
            out.push_back({ &page, shape, document, index++, false });
    }
}

void CollectPlaces(SlideBase& page, KelmoObjectGroup& group, std::vector<PresentationParagraphPlace>& out, int depth)
{
    // The page's own objects are depth 0, so groups down to depth 64 are read and anything deeper
    // is left out. This bounds the recursion.
    if (depth > kMaxTextGroupDepth)
        return;
    for (uint32_t i = 0; i < group.GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = group.GetObjectAtIndex(i);
        // Tested before the group cast, so nothing inside a diagram or chart is entered or
        // numbered.
        if (DynamicCast<KelmoDiagram>(object) || DynamicCast<KelmoChartBase>(object))
            continue;
        if (auto* members = DynamicCast<KelmoObjectGroup>(object)) {
            CollectPlaces(page, *members, out, depth + 1);
            continue;
        }
        if (auto* table = DynamicCast<KelmoTable>(object)) {
            // A cell's entry keeps its box, for the cell's text.
            for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                KelmoRow* row = table->GetRow(r);
                for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                    // A null cell still gets an entry, so the paragraph numbers behind the table
                    // do not depend on which cells are filled. The document stays null, which
                    // makes GetParagraphText answer an empty string for a cell; CellText reads it
                    // through the shape instead.
                    KelmoCell* cell = row->GetCell(c);
                    out.push_back({ &page, cell ? cell->GetRectangle() : nullptr, nullptr, 0, true });
                }
            }
            continue;
        }
        AddShapeParagraphs(page, DynamicCast<KelmoGraphicObjectBase>(object), out);
    }
}

// Finds the paragraph by its place index and adds up the glyph lengths of the paragraphs before
// it, which gives its start in document offsets. With lengths 6 and 4 in front, index 2 starts at
// 10. Other section children are neither counted nor measured. When the index is past the end the
// result is null and start is left as it was.
Paragraph1* ModelParagraph(EmbeddedDocument& document, uint32_t index, uint32_t* start)
{
    DocumentContent* content = document.GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    uint32_t offset = 0;
    for (uint32_t i = 0, at = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            continue;
        if (at++ == index) {
            *start = offset;
            return paragraph;
        }
        offset += paragraph->GetGlyphLength();
    }
    return nullptr;
}

// Joins the text of the paragraph's runs in order. Children that are not text runs, and runs
// without a string, add nothing.
std::u16string RunsText(Paragraph1& paragraph)
{
    std::u16string text;
    for (uint32_t r = 0; r < paragraph.GetObjectCount(); ++r) {
        auto* run = DynamicCast<TextRun>(paragraph.GetObject(r));
        if (String* runText = run ? run->GetText_() : nullptr)
            text += runText->View();
    }
    return text;
}

// A table cell's text as a reader sees it: its paragraphs joined by "\n",
// a line break "\n" too.
std::u16string CellText(const PresentationParagraphPlace& place)
{
    Section1* section = TextSection(place.shape, nullptr);
    std::u16string text;
    bool first = true;
    for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p));
        if (!paragraph)
            continue;
        // The separator goes in before each paragraph but the first, so an empty paragraph still
        // shows: "a", "" and "b" give "a\n\nb".
        if (!std::exchange(first, false))
            text += u'\n';
        for (char16_t c : RunsText(*paragraph))
            text += c == u'\u2028' || c == u'\v' ? u'\n' : c;
    }
    return text;
}

// Always returns false, so a caller can store the reason and leave in one statement. A null reason
// is allowed and drops the message.
bool Refuse(std::string* reason, std::string why)
{
    if (reason)
        *reason = std::move(why);
    return false;
}

// A deck read from PPT records: its edits go through the model into them.
bool RecordBacked(const PresentationDocument& presentation)
{
    return presentation.m_pPPTMirror != nullptr;
}

// Whether the paragraph's text can be written: its shape holds a record or
// slide XML the mirror writes into.
bool Writable(
    PresentationDocument& presentation, const PresentationParagraphPlace& place, size_t index, std::string* reason)
{
    // The cell test comes first because a cell's entry has a shape too, and would otherwise be
    // judged by that shape's backing.
    if (place.inTable)
        return Refuse(reason, "paragraph " + std::to_string(index) + " is in a table cell, whose text is not written");
    if (RecordBacked(presentation)) {
        // A slide's place has its record in m_pContainer and a notes page's in m_pNotesContainer;
        // either will do.
        if (!place.shape || !place.shape->m_pGroupOrShapeContainer || !place.page
            || !(place.page->m_pContainer || place.page->m_pNotesContainer))
            return Refuse(reason, "paragraph " + std::to_string(index) + "'s shape has no record to write into");
        return true;
    }
    // MirrorText dereferences these handles without testing them, so this check has to pass before
    // the model is changed.
    if (!place.shape || !place.shape->m_pXMLGroupOrShapeTag || !place.page || !place.page->m_pPPTXSlideBase
        || !presentation.m_pPPTXMirror)
        return Refuse(reason, "paragraph " + std::to_string(index) + "'s shape has no slide XML to write into");
    return true;
}

// The model's text changes; the caller mirrors it.
bool ChangeModelText(const PresentationParagraphPlace& place, size_t offset, size_t length, std::u16string_view text,
    std::string* reason)
{
    // The place must have a document, which table cell entries lack; callers turn those away
    // first. Offset and length count UTF-16 units from the paragraph's start and must already lie
    // within it.
    EmbeddedDocument& document = *place.document;
    // The start is worked out again on each call, because an earlier edit in the same document may
    // have moved this paragraph.
    uint32_t start = 0;
    if (!ModelParagraph(document, place.index, &start))
        return Refuse(reason, "the paragraph is gone");
    // A new line within a paragraph is a line break.
    std::u16string model(text);
    // The replacement is one unit for one, so the model text keeps the length of the input, which
    // the offsets below rely on, and "\r\n" turns into two breaks. As breaks rather than new
    // paragraphs, they also leave the paragraph numbering alone.
    for (char16_t& c : model) {
        if (c == u'\n' || c == u'\r')
            c = u'\u2028';
    }
    uint32_t from = start + static_cast<uint32_t>(offset);
    // An empty range counts as done. The positions are looked up when the lambda runs, since each
    // step before it shifts the text.
    auto remove = [&](uint32_t low, uint32_t high) {
        if (low >= high)
            return true;
        RefPtr<DocumentPosition> begin = document.GetOffsetPosition(low);
        RefPtr<DocumentPosition> end = document.GetOffsetPosition(high);
        return begin && end && document.DeleteContent(*begin, *end);
    };
    bool done = true;
    // Covers three cases: a pure deletion, a pure insertion, and nothing to remove or insert,
    // which succeeds without touching the document.
    if (length == 0 || model.empty()) {
        RefPtr<DocumentPosition> at = document.GetOffsetPosition(from);
        done = length ? remove(from, from + static_cast<uint32_t>(length))
                      : model.empty() || (at && document.InsertText(*at, model));
    } else {
        // Typed over: the new text goes in after the first replaced
        // character, so it takes that character's run, then the old text
        // around it goes.
        uint32_t size = static_cast<uint32_t>(model.size());
        // For example, "abc" at 12 is replaced by "XY": from is 12 and size 2. Inserting at 13
        // gives "aXYbc", removing 15 to 17 gives "aXY", and removing 12 to 13 leaves "XY". The
        // tail goes before the first character, whose removal would shift the tail's range by one.
        // With a length of 1 the tail range is empty.
        RefPtr<DocumentPosition> at = document.GetOffsetPosition(from + 1);
        done = at && document.InsertText(*at, model)
            && remove(from + 1 + size, from + size + static_cast<uint32_t>(length)) && remove(from, from + 1);
    }
    if (!done)
        return Refuse(reason, "the text cannot be changed there");
    return true;
}

// Call it after ChangeModelText and only for a place that passed Writable. The mirror is given the
// shape's whole text document, not the changed range, so one call covers any number of edits in
// that shape.
void MirrorText(PresentationDocument& presentation, const PresentationParagraphPlace& place)
{
    // The page's drawing and the deck's save follow the change.
    if (place.page)
        place.page->SetDirty();
    presentation.SetDirty();
    if (RecordBacked(presentation)) {
        presentation.m_pPPTMirror->SetShapeText(place.shape, place.document, presentation.m_pPPTInfo.get());
        return;
    }
    presentation.m_pPPTXMirror->SetShapeText(
        place.shape->m_pXMLGroupOrShapeTag.get(), place.page->m_pPPTXSlideBase.get(), place.document);
}

// An edit written into the package alone still leaves the deck to save.
bool Changed(PresentationDocument& presentation, bool done)
{
    if (done)
        presentation.SetDirty();
    return done;
}

constexpr const char* kNoPackage = "the deck has no PPTX package to write into";

} // namespace

// Returns the first match in object order. A group itself never matches, whatever its shape type,
// and a group inside a group is passed over.
KelmoGraphicObjectBase* PresentationTextEdits::GetNotesBody(SlideBase& notesPage)
{
    KelmoObjectGroup* objects = notesPage.GetObjects();
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = objects->GetObjectAtIndex(i);
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
        if (auto* members = DynamicCast<KelmoObjectGroup>(object)) {
            // One group deep.
            for (uint32_t m = 0; m < members->GetSubObjectCount(); ++m) {
                KelmoObjectBase* member = members->GetObjectAtIndex(m);
                auto* inner = DynamicCast<KelmoGraphicObjectBase>(member);
                if (inner && !DynamicCast<KelmoObjectGroup>(member) && inner->GetShapeType_() == kNotesBodyPlaceholder)
                    return inner;
            }
            continue;
        }
        if (graphic && graphic->GetShapeType_() == kNotesBodyPlaceholder)
            return graphic;
    }
    return nullptr;
}

std::vector<PresentationParagraphPlace> PresentationTextEdits::GetParagraphPlaces(PresentationDocument& presentation)
{
    // The order of these pushes defines the paragraph numbers that callers pass in, so changing
    // the walk renumbers the deck's paragraphs. The places hold borrowed pointers and describe the
    // model as it is now.
    std::vector<PresentationParagraphPlace> places;
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        CollectPlaces(*slide, *slide->GetObjects(), places, 0);
        if (SlideBase* notes = slide->GetSlideNotes()->GetNotesSlide())
            AddShapeParagraphs(*notes, GetNotesBody(*notes), places);
    }
    return places;
}

std::u16string PresentationTextEdits::GetParagraphText(const PresentationParagraphPlace& place)
{
    uint32_t start = 0;
    Paragraph1* paragraph = place.document ? ModelParagraph(*place.document, place.index, &start) : nullptr;
    return paragraph ? RunsText(*paragraph) : std::u16string();
}

bool PresentationTextEdits::ReplaceParagraphText(PresentationDocument& presentation, uint32_t paragraph,
    uint32_t offset, uint32_t length, std::u16string_view text, std::string* reason)
{
    PresentationPPTXMirror* mirror = presentation.m_pPPTXMirror.get();
    if (!RecordBacked(presentation)) {
        if (!mirror)
            return Refuse(reason, kNoPackage);
        // When the model no longer matches the package, its paragraph numbers cannot be used to
        // find text in the package. The mirror then does its own counting and checking, and none
        // of the code below runs.
        if (!mirror->ModelFollowsPackage(presentation))
            return Changed(presentation, mirror->ReplaceParagraphText(paragraph, offset, length, text, reason));
    }
    std::vector<PresentationParagraphPlace> places = GetParagraphPlaces(presentation);
    if (paragraph >= places.size())
        return Refuse(reason,
            "there is no paragraph " + std::to_string(paragraph) + " (" + std::to_string(places.size())
                + " paragraphs)");
    const PresentationParagraphPlace& place = places[paragraph];
    if (!Writable(presentation, place, paragraph, reason))
        return false;
    const size_t size = GetParagraphText(place).size();
    // An offset equal to the size is allowed and appends. Testing this first keeps size - offset
    // below from wrapping. With 5 characters, offset 5 and length 0 pass, while offset 3 and
    // length 3 fail because 3 is more than 2.
    if (offset > size)
        return Refuse(
            reason, "paragraph " + std::to_string(paragraph) + " has " + std::to_string(size) + " characters");
    if (length > size - offset)
        return Refuse(reason, "the range runs past the paragraph's end");
    if (!ChangeModelText(place, offset, length, text, reason))
        return false;
    MirrorText(presentation, place);
    return true;
}

bool PresentationTextEdits::ReplaceText(
    PresentationDocument& presentation, std::u16string_view from, std::u16string_view to, std::string* reason)
{
    PresentationPPTXMirror* mirror = presentation.m_pPPTXMirror.get();
    // An empty search text would match at each position, and the search loop below, which steps by
    // its length, would never advance.
    if (from.empty())
        return Refuse(reason, "OLD is empty");
    if (!RecordBacked(presentation)) {
        if (!mirror)
            return Refuse(reason, kNoPackage);
        if (!mirror->ModelFollowsPackage(presentation))
            return Changed(presentation, mirror->ReplaceText(from, to, reason));
    }
    std::vector<PresentationParagraphPlace> places = GetParagraphPlaces(presentation);
    std::vector<std::pair<size_t, std::vector<size_t>>> found;
    for (size_t p = 0; p < places.size(); ++p) {
        const PresentationParagraphPlace& place = places[p];
        if (place.inTable) {
            // One match in a cell refuses the whole edit, even when other matches could be
            // written. Cells without a match do not get in the way.
            if (CellText(place).find(from) != std::u16string::npos)
                return Refuse(reason, "an occurrence is in a table cell, whose text is not written");
            continue;
        }
        std::u16string text = GetParagraphText(place);
        std::vector<size_t> at;
        // Matches do not overlap, because the search goes on behind the last one: "aa" is found in
        // "aaaa" at 0 and 2, and in "aaa" at 0.
        for (size_t i = text.find(from); i != std::u16string::npos; i = text.find(from, i + from.size()))
            at.push_back(i);
        if (at.empty())
            continue;
        // Asked only for paragraphs with a match, so a shape without backing elsewhere in the deck
        // does not block the edit.
        if (!Writable(presentation, place, p, reason))
            return false;
        found.emplace_back(p, std::move(at));
    }
    if (found.empty())
        return Refuse(reason, "the text does not occur");
    for (const auto& [p, offsets] : found) {
        // From the last, so earlier offsets stay right.
        for (size_t i = offsets.size(); i-- > 0;) {
            // Replacing "a" by "xyz" in "a b a" has offsets 0 and 4. Changing 0 first would push
            // the second match to 6, and the stored 4 would then point at the wrong character.
            if (!ChangeModelText(places[p], offsets[i], from.size(), to, reason))
                return false;
        }
    }
    // Several paragraphs may share one document. Mirroring waits until the model changes are
    // complete and then runs once per document.
    std::vector<EmbeddedDocument*> written;
    for (const auto& [p, offsets] : found) {
        if (std::find(written.begin(), written.end(), places[p].document) != written.end())
            continue;
        written.push_back(places[p].document);
        MirrorText(presentation, places[p]);
    }
    return true;
}

bool PresentationTextEdits::SetNotesText(
    PresentationDocument& presentation, uint32_t slide, std::u16string_view text, std::string* reason)
{
    if (RecordBacked(presentation)) {
        // The slide number counts from 0 here and from 1 in the messages.
        if (slide >= presentation.GetSlideCount())
            return Refuse(reason, "there is no slide " + std::to_string(slide + 1));
        Slide& page = *presentation.GetSlides()[slide];
        SlideBase* notes = page.GetSlideNotes()->GetNotesSlide();
        KelmoGraphicObjectBase* body = notes ? PresentationHelper::FindNotesBody(*notes, false) : nullptr;
        // A first notes page, or a page's missing body, is made with its
        // records.
        if (!body && page.m_pContainer) {
            notes = PresentationHelper::GetOrCreateNotesSlide(page);
            body = notes ? PresentationHelper::FindNotesBody(*notes, false) : nullptr;
        }
        // Creation can fail, and a page may exist without its records, so the page, the body and
        // both record handles are tested again before any text is built.
        if (!notes || !notes->m_pNotesContainer || !body || !body->m_pGroupOrShapeContainer)
            return Refuse(reason, "slide " + std::to_string(slide + 1) + " has no notes record to write into");
        // A paragraph per line, formatted by the notes master.
        Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
        bool allowed = document->SetInternalCallsAllowed(true);
        auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
        // The new document's first paragraph, if there is one, takes the first line; later lines
        // append their own. Empty text therefore still leaves one paragraph, without a run.
        auto* paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
        for (size_t start = 0; section;) {
            // With no further "\n" the search gives npos, which the minimum turns into the end of
            // the text. "a\r\nb" becomes "a" and "b", and "a\n" becomes "a" and an empty
            // paragraph.
            size_t end = std::min(text.find(u'\n', start), text.size());
            std::u16string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == u'\r')
                line.remove_suffix(1);
            if (!paragraph)
                paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            if (TextRun* run = paragraph && !line.empty() ? paragraph->NewTextRun(BaseChildObject1::kAppend) : nullptr)
                run->SetText_(*String::Create(line));
            paragraph = nullptr;
            if (end >= text.size())
                break;
            // At this point end is below the size, so start is at most the size and the next
            // substr stays in range.
            start = end + 1;
        }
        // The earlier setting is put back before the document is handed to the page.
        document->SetInternalCallsAllowed(allowed);
        PresentationHelper::SetNotesDocument(page, RefPtr<EmbeddedDocument>(document.get()));
        return true;
    }
    PresentationPPTXMirror* mirror = presentation.m_pPPTXMirror.get();
    if (!mirror)
        return Refuse(reason, kNoPackage);
    // The slide number has not been checked on this path; it goes to the mirror as given.
    return Changed(presentation, mirror->SetNotesText(presentation, slide, text, reason));
}

} // namespace kelmo
