/*
 * Reads a slide's text as paragraphs and writes text edits back into their XML. GetSlideParagraphs
 * hands out borrowed tag pointers with the part they belong to. GetParagraphText and
 * ReplaceParagraphText both count characters through ParagraphPieces, so an offset found in the
 * one fits the other. ReplaceParagraphText plans an edit from those pieces, rewrites the runs it
 * touches and deletes emptied elements last. SetNotesText finds or makes the notes page, rebuilds
 * its body and fills the lines through ReplaceParagraphText. Edits change the tree in place, so a
 * piece list taken before one no longer describes the paragraph afterwards.
 */
#include "Engine/PPTXReaderWriter/PPTXModifier.h"

#include "Engine/PPTXReaderWriter/PPTXHelper.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"

#include <utility>

namespace kelmo {

namespace {

// The kinds differ in how an edit may treat them: a run can be shortened or split, a break is one
// character that goes whole, and a field is covered whole or the edit is refused.
enum class TextPieceKind { Run, Break, Field };

struct TextPiece {
    // Borrowed from the paragraph's tree, so it dangles once the element is deleted.
    XMLTag* element;
    TextPieceKind kind;
    // Offset of the piece in the paragraph's text, in char16_t units. Run "ab", a break and run
    // "cd" start at 0, 2 and 3.
    size_t start;
    std::u16string text;
};

bool IsLineBreakCharacter(char16_t c)
{
    return c == u'\n' || c == u'\u2028' || c == u'\v';
}

std::u16string PieceText(const XMLTag& element)
{
    // The first "t" child is the text, whatever its prefix; an element without one counts as empty
    // text.
    for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
        XMLTag* child = element.GetSubTag(i);
        if (PPTXSlideXML::Local(*child) == u"t")
            return std::u16string(child->GetCTextNow(true)->View());
    }
    return std::u16string();
}

std::vector<TextPiece> ParagraphPieces(const XMLTag& paragraph)
{
    std::vector<TextPiece> pieces;
    size_t at = 0;
    for (uint32_t i = 0; i < paragraph.GetSubTagCount(); ++i) {
        XMLTag* child = paragraph.GetSubTag(i);
        std::u16string_view local = PPTXSlideXML::Local(*child);
        TextPiece piece { child, TextPieceKind::Run, at, std::u16string() };
        if (local == u"r") {
            piece.text = PieceText(*child);
        } else if (local == u"fld") {
            piece.kind = TextPieceKind::Field;
            piece.text = PieceText(*child);
        } else if (local == u"br") {
            piece.kind = TextPieceKind::Break;
            piece.text = u"\n";
        } else {
            // Children such as "a:pPr" and "a:endParaRPr" take up no characters, so they do not
            // move the offsets of what follows.
            continue;
        }
        at += piece.text.size();
        // Pieces with empty text are kept: an empty run can still be the one that new text joins.
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

void SetRunText(PPTXSlideXML& names, XMLTag& run, std::u16string_view text)
{
    // The order puts the text after "rPr" and "pPr", the sequence DrawingML requires inside runs
    // and fields.
    XMLTag* t = PPTXSlideXML::GetOrCreate(run, names.A(u"t"), { { u"rPr" }, { u"pPr" }, { u"t" } });
    t->SetCText(String::Create(text).get());
}

// A new "a:rPr" with the attributes and children of model (an "a:rPr" or
// "a:endParaRPr"), or an empty one.
Ref<XMLTag> CopyRunProperties(PPTXSlideXML& names, const XMLTag* model, std::u16string_view local)
{
    // The new tag is named from local rather than from model, which lets run properties become
    // end-of-paragraph properties and the other way round. Attributes and children are cloned, so
    // the model's element may be deleted afterwards.
    Ref<XMLTag> properties = XMLTag::Create(String::Create(names.A(local)).get(), false, false);
    if (!model)
        return properties;
    for (uint32_t i = 0; i < model->GetAttributeCount(); ++i)
        properties->DoAddAttribute(model->GetAttribute(i)->Clone());
    for (uint32_t i = 0; i < model->GetSubTagCount(); ++i)
        properties->AddTag(model->GetSubTag(i)->Clone(), true);
    return properties;
}

// A new run after the paragraph's child at index (before it when index is
// the child count... or past it), with the properties of model.
XMLTag* NewRunAt(PPTXSlideXML& names, XMLTag& paragraph, uint32_t index, const XMLTag* model)
{
    Ref<XMLTag> run = XMLTag::Create(String::Create(names.A(u"r")).get(), false, false);
    run->AddTag(CopyRunProperties(names, model, u"rPr"), true);
    run->CreateSubTag(String::Create(names.A(u"t")).get(), false);
    // The plain pointer is taken before the reference is moved into the paragraph, which then owns
    // the run.
    XMLTag* made = run.get();
    // The run takes the position index: callers pass the index of the element it should precede,
    // or the child count to append it.
    paragraph.InsertTag(std::move(run), index, true);
    return made;
}

XMLTag* RunPropertiesOf(PPTXSlideXML& names, const XMLTag& run)
{
    return PPTXSlideXML::Child(run, names.A(u"rPr"));
}

// Where new text goes in a paragraph without a run at offset: before the
// first piece past it, else before "a:endParaRPr", else at the end.
uint32_t NewRunIndex(PPTXSlideXML& names, XMLTag& paragraph, const std::vector<TextPiece>& pieces, size_t offset)
{
    for (const TextPiece& piece : pieces) {
        // Pieces are in text order, so the first one starting at or after offset is the nearest
        // follower. With a field over 0 to 3 and a break at 3, offset 3 puts the run between them.
        if (piece.start >= offset)
            return static_cast<uint32_t>(paragraph.GetSubTagIndex(piece.element));
    }
    // The end properties must stay the paragraph's last child, so text at the end goes in front of
    // them.
    if (XMLTag* end = PPTXSlideXML::Child(paragraph, names.A(u"endParaRPr")))
        return static_cast<uint32_t>(paragraph.GetSubTagIndex(end));
    return paragraph.GetSubTagCount();
}

} // namespace

std::vector<PPTXTextParagraph> PPTXModifier::GetSlideParagraphs(PPTXDocument& package, PPTXSlide& slide, bool withNotes)
{
    std::vector<PPTXTextParagraph> paragraphs;
    // One walk serves both parts. It appends to the shared list, so the notes' paragraphs come
    // after the slide's, and a part without a readable shape tree adds nothing.
    auto walk = [&](PPTXSlideBase& part, bool notesOnly) {
        XMLDocument* tree = part.GetXMLDocument(package);
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !root->HasName())
            return;
        PPTXSlideXML names(*root, false);
        XMLTag* common = PPTXSlideXML::Child(*root, names.P(u"cSld"));
        XMLTag* shapes = common ? PPTXSlideXML::Child(*common, names.P(u"spTree")) : nullptr;
        if (!shapes)
            return;
        // A null body is accepted and adds nothing, which lets callers pass the result of a failed
        // child lookup directly.
        auto addBody = [&](XMLTag* body, bool inTable) {
            for (uint32_t i = 0, count = body ? body->GetSubTagCount() : 0; i < count; ++i) {
                XMLTag* child = body->GetSubTag(i);
                if (PPTXSlideXML::Local(*child) == u"p")
                    paragraphs.push_back({ &part, child, inTable });
            }
        };
        if (notesOnly) {
            // The first body placeholder, top level.
            for (uint32_t i = 0; i < shapes->GetSubTagCount(); ++i) {
                XMLTag* shape = shapes->GetSubTag(i);
                XMLTag* nonVisual = PPTXSlideXML::Child(*shape, names.P(u"nvSpPr"));
                XMLTag* properties = nonVisual ? PPTXSlideXML::Child(*nonVisual, names.P(u"nvPr")) : nullptr;
                XMLTag* placeholder = properties ? PPTXSlideXML::Child(*properties, names.P(u"ph")) : nullptr;
                RefPtr<String> type = placeholder ? placeholder->GetUnquotedAttributeValue(KSTR("type")) : nullptr;
                if (placeholder && type && type->View() == u"body") {
                    // Returning here ends the walk at the first body placeholder, even if that
                    // shape has no text body.
                    addBody(PPTXSlideXML::Child(*shape, names.P(u"txBody")), false);
                    return;
                }
            }
            return;
        }
        // Depth first in document order with a stack of (group, next child).
        std::vector<std::pair<XMLTag*, uint32_t>> stack = { { shapes, 0 } };
        while (!stack.empty()) {
            auto& [group, next] = stack.back();
            if (next >= group->GetSubTagCount()) {
                stack.pop_back();
                continue;
            }
            // The position is advanced before the child is looked at. Pushing a group below can
            // move the stack's storage, after which the references group and next must not be
            // used; the next turn binds them again.
            XMLTag* child = group->GetSubTag(next++);
            std::u16string_view local = PPTXSlideXML::Local(*child);
            if (local == u"sp") {
                addBody(PPTXSlideXML::Child(*child, names.P(u"txBody")), false);
            } else if (local == u"grpSp") {
                // The group's members are walked before its later siblings, because the parent's
                // entry stays beneath it with its position already advanced.
                stack.push_back({ child, 0 });
            } else if (local == u"graphicFrame") {
                XMLTag* graphic = PPTXSlideXML::Child(*child, names.A(u"graphic"));
                XMLTag* data = graphic ? PPTXSlideXML::Child(*graphic, names.A(u"graphicData")) : nullptr;
                // Frames that hold something other than a table leave this null, and the row loop
                // then runs zero times.
                XMLTag* table = data ? PPTXSlideXML::Child(*data, names.A(u"tbl")) : nullptr;
                for (uint32_t r = 0, rows = table ? table->GetSubTagCount() : 0; r < rows; ++r) {
                    XMLTag* row = table->GetSubTag(r);
                    if (PPTXSlideXML::Local(*row) != u"tr")
                        continue;
                    for (uint32_t c = 0; c < row->GetSubTagCount(); ++c) {
                        XMLTag* cell = row->GetSubTag(c);
                        if (PPTXSlideXML::Local(*cell) == u"tc")
                            addBody(PPTXSlideXML::Child(*cell, names.A(u"txBody")), true);
                    }
                }
            }
        }
    };
    walk(slide, false);
    if (withNotes) {
        if (PPTXNotesSlide* notes = slide.GetNotesSlide(package))
            walk(*notes, true);
    }
    return paragraphs;
}

std::u16string PPTXModifier::GetParagraphText(const XMLTag& paragraph)
{
    std::u16string text;
    for (const TextPiece& piece : ParagraphPieces(paragraph))
        text += piece.text;
    return text;
}

bool PPTXModifier::ReplaceParagraphText(
    PPTXSlideBase& part, XMLTag& paragraph, size_t offset, size_t length, std::u16string_view text)
{
    XMLDocument* tree = part.PeekXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return false;
    // Text edits write DrawingML elements only, named with the paragraph's
    // own prefix.
    PPTXSlideXML names(u"p", PPTXSlideXML::PrefixOf(paragraph), u"r");
    std::vector<TextPiece> pieces = ParagraphPieces(paragraph);
    // The last piece's end is the length of the whole text, since the pieces adjoin without gaps.
    size_t total = pieces.empty() ? 0 : pieces.back().start + pieces.back().text.size();
    // The second test subtracts instead of adding offset and length, so a huge length cannot wrap
    // around and pass. With total 10 and offset 8, a length above 2 is refused.
    if (offset > total || length > total - offset)
        return false;
    const size_t end = offset + length;
    // A field is taken whole or not at all, and never split by new text.
    for (const TextPiece& piece : pieces) {
        if (piece.kind != TextPieceKind::Field)
            continue;
        size_t pieceEnd = piece.start + piece.text.size();
        // Half-open ranges overlap here. For a field over 4 to 7, replacing 3 to 8 covers it and
        // is allowed, 5 to 8 is refused, and inserting at 4 or 7 is allowed while inserting at 5
        // is not. All refusals come before the first change to the tree.
        bool overlaps = piece.start < end && offset < pieceEnd;
        bool covered = offset <= piece.start && pieceEnd <= end;
        if ((overlaps && !covered) || (piece.start < offset && offset < pieceEnd))
            return false;
    }
    // The run the new text joins: the one holding the character before
    // offset, else the one starting there.
    const TextPiece* target = nullptr;
    for (const TextPiece& piece : pieces) {
        // The intervals (start, end] of the runs do not overlap, so at most one run matches. At a
        // border between two runs the earlier one wins, and typed text continues the formatting
        // before it.
        if (piece.kind == TextPieceKind::Run && piece.start < offset && offset <= piece.start + piece.text.size())
            target = &piece;
    }
    // Reached at the paragraph's start or right after a break or field; the first run starting
    // exactly there is taken.
    for (size_t i = 0; !target && i < pieces.size(); ++i) {
        if (pieces[i].kind == TextPieceKind::Run && pieces[i].start == offset)
            target = &pieces[i];
    }
    XMLTag* targetRun = target ? target->element : nullptr;
    std::u16string targetBefore;
    std::u16string targetAfter;
    const XMLTag* lastRunProperties = nullptr;
    // Remembered as the model for a new run, in case the paragraph offers no run to join at
    // offset.
    for (const TextPiece& piece : pieces) {
        if (piece.kind == TextPieceKind::Run && RunPropertiesOf(names, *piece.element))
            lastRunProperties = RunPropertiesOf(names, *piece.element);
    }
    if (target) {
        // The target's text is split around the deleted part. For "Hello", a break and "World",
        // replacing 5 characters from offset 3 with "p" gives local 3 and cut 2, so "Hel" stays
        // before and nothing after.
        size_t local = offset - target->start;
        size_t cut = std::min(target->text.size() - local, length);
        targetBefore = target->text.substr(0, local);
        targetAfter = target->text.substr(local + cut);
    }
    // The deleted range leaves the other pieces.
    std::vector<XMLTag*> removed;
    for (const TextPiece& piece : pieces) {
        // The target is rewritten further down from its two halves; trimming it here as well would
        // cut it twice.
        if (piece.element == targetRun)
            continue;
        size_t pieceEnd = piece.start + piece.text.size();
        if (!(piece.start < end && offset < pieceEnd))
            continue;
        if (piece.kind != TextPieceKind::Run) {
            removed.push_back(piece.element);
            continue;
        }
        // The range is clipped to this piece. In the same example "World" starts at 6 and the
        // range ends at 8, so from is 0, to is 2 and "rld" remains; the paragraph ends up as
        // "Helprld".
        size_t from = std::max(offset, piece.start) - piece.start;
        size_t to = std::min(end, pieceEnd) - piece.start;
        std::u16string rest = piece.text.substr(0, from) + piece.text.substr(to);
        if (rest.empty())
            removed.push_back(piece.element);
        else
            SetRunText(names, *piece.element, rest);
    }
    // The new text, a run per line with a line break between.
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (IsLineBreakCharacter(c))
            lines.emplace_back();
        else
            lines.back() += c;
    }
    // A pure deletion with no run to join needs no new run.
    if (!targetRun && !(lines.size() == 1 && lines[0].empty())) {
        const XMLTag* model = lastRunProperties;
        if (!model)
            model = PPTXSlideXML::Child(paragraph, names.A(u"endParaRPr"));
        // The elements marked for removal are still in the tree here, so the positions of the old
        // pieces can still be looked up.
        targetRun = NewRunAt(names, paragraph, NewRunIndex(names, paragraph, pieces, offset), model);
    }
    if (targetRun) {
        const XMLTag* properties = RunPropertiesOf(names, *targetRun);
        SetRunText(names, *targetRun, targetBefore + lines.front());
        XMLTag* previous = targetRun;
        for (size_t i = 1; i < lines.size(); ++i) {
            // The position is looked up again for each line, because the insertions before it have
            // shifted the children.
            uint32_t at = static_cast<uint32_t>(paragraph.GetSubTagIndex(previous)) + 1;
            Ref<XMLTag> lineBreak = XMLTag::Create(String::Create(names.A(u"br")).get(), false, false);
            if (properties)
                lineBreak->AddTag(CopyRunProperties(names, properties, u"rPr"), true);
            paragraph.InsertTag(std::move(lineBreak), at, true);
            previous = NewRunAt(names, paragraph, at + 1, properties);
            SetRunText(names, *previous, lines[i]);
        }
        // What followed the edit moves behind the last inserted line. Inserting "A", a line break
        // and "B" at offset 5 of "Hello world" gives "HelloA", a break and "B world".
        std::u16string lastText = PieceText(*previous) + targetAfter;
        SetRunText(names, *previous, lastText);
        // With one line, the target run holds everything, and an empty result means the whole run
        // was deleted without replacement.
        if (lines.size() == 1 && lastText.empty() && previous == targetRun)
            removed.push_back(targetRun);
    }
    for (XMLTag* element : removed) {
        // The last run's properties stay as the paragraph's end properties.
        if (PPTXSlideXML::Local(*element) == u"r" && !PPTXSlideXML::Child(paragraph, names.A(u"endParaRPr"))) {
            // The properties must be copied before the delete below, which takes them away with
            // their run.
            if (XMLTag* properties = RunPropertiesOf(names, *element))
                paragraph.AddTag(CopyRunProperties(names, properties, u"endParaRPr"), true);
        }
        paragraph.DeleteSubTag(element);
    }
    part.MarkChanged();
    return true;
}

PPTXNotesSlide* PPTXModifier::AddSlideNotes(PPTXDocument& package, PPTXSlide& slide)
{
    // An existing notes page wins, so calling this repeatedly adds no second one.
    if (PPTXNotesSlide* notes = slide.GetNotesSlide(package))
        return notes;
    PPTXPresentation* presentation = package.GetPresentation();
    if (!presentation || !presentation->GetNotesMasterCount())
        return nullptr;
    return presentation->NewNotesSlide(slide, presentation->GetNotesMaster(0));
}

bool PPTXModifier::SetNotesText(PPTXDocument& package, PPTXSlide& slide, std::u16string_view text, std::string* reason)
{
    // The master is made only when the slide lacks notes, as existing notes need none. The count
    // is checked again afterwards because AddSlideNotes relies on it. On failure reason is written
    // without a null check, so callers must pass a string.
    PPTXPresentation* presentation = package.GetPresentation();
    // The first notes of a deck without a notes master make one.
    if (!slide.GetNotesSlide(package) && presentation && !presentation->GetNotesMasterCount()
        && (!PPTXHelper::GetOrCreatePPTXNotesMaster(package) || !presentation->GetNotesMasterCount())) {
        *reason = "the deck has no notes master and none could be made";
        return false;
    }
    PPTXNotesSlide* notes = AddSlideNotes(package, slide);
    XMLDocument* tree = notes ? notes->GetXMLDocument(package) : nullptr;
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName()) {
        *reason = "the slide's notes page cannot be read";
        return false;
    }
    XMLTag* shape = notes->FindPlaceholderShapeXMLTagByType(package, u"body");
    if (!shape) {
        *reason = "the notes page has no body placeholder";
        return false;
    }
    PPTXSlideXML names(*root);
    XMLTag* body = PPTXSlideXML::GetOrCreate(
        *shape, names.P(u"txBody"), { { u"nvSpPr" }, { u"spPr" }, { u"style" }, { u"txBody" }, { u"extLst" } });
    const PPTXSlideXML::Order bodyOrder = { { u"bodyPr" }, { u"lstStyle" }, { u"p" } };
    // These two go in before the paragraphs do, since the schema wants them ahead of the first
    // "a:p".
    PPTXSlideXML::GetOrCreate(*body, names.A(u"bodyPr"), bodyOrder);
    PPTXSlideXML::GetOrCreate(*body, names.A(u"lstStyle"), bodyOrder);
    // The first paragraph's own properties and end properties stay for
    // every new one.
    XMLTag* first = PPTXSlideXML::Child(*body, names.A(u"p"));
    // A clone, because removing the body's paragraphs below would take the original away.
    RefPtr<XMLTag> model = first ? RefPtr<XMLTag>(first->Clone()) : nullptr;
    static constexpr std::u16string_view kParagraph[] = { u"p" };
    PPTXSlideXML::RemoveChildren(*body, kParagraph, nullptr);
    // Starting with one line means empty text still leaves one empty paragraph in the body.
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n' || c == u'\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    for (const std::u16string& line : lines) {
        XMLTag* paragraph = body->CreateSubTag(String::Create(names.A(u"p")).get(), false);
        XMLTag* properties = model ? PPTXSlideXML::Child(*model, names.A(u"pPr")) : nullptr;
        if (properties)
            paragraph->AddTag(properties->Clone(), true);
        // The end properties are placed before the text is written: the paragraph has no run yet,
        // so ReplaceParagraphText uses them both as the new run's model and as the mark to insert
        // in front of.
        XMLTag* end = model ? PPTXSlideXML::Child(*model, names.A(u"endParaRPr")) : nullptr;
        if (end)
            paragraph->AddTag(end->Clone(), true);
        // The line's text in a run before the end properties, taking theirs,
        // a line separator in it a line break.
        if (!line.empty())
            ReplaceParagraphText(*notes, *paragraph, 0, 0, line);
    }
    notes->MarkChanged();
    return true;
}

} // namespace kelmo
