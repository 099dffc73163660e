// kelmo edit operations on the content of footnotes and endnotes. A note's
// content is a story of its own: its offsets count from 0 within it, and
// what is typed there reaches the note's element in a DOCX package, or
// the note's story in a DOC's records.

#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"

#include <charconv>
#include <string>

namespace kelmo::tool {

namespace word_note_ops {

// A note's content here takes characters, no break.
constexpr TextBreaks kNoteText { 0, 0, "a note's text here" };

bool ApplyNoteOperation(DocumentBase& document, const EditOperation& operation)
{
    const std::vector<std::string>& words = operation.words;
    if (words.empty() || words[0] != "note-insert")
        return false;
    if (words.size() != 3)
        RefuseEditOperation(operation, "usage: note-insert N:OFF TEXT");
    auto* word = dynamic_cast<Document1*>(&document);
    DocumentContent* content = word ? word->GetDocumentContent() : nullptr;
    if (!content)
        RefuseEditOperation(operation, "not a word-processing document");
    size_t colon = words[1].find(':');
    if (colon == std::string::npos)
        RefuseEditOperation(operation, "a place is N:OFF");
    std::string_view place(words[1]);
    uint32_t index = ReadOperationCount(operation, place.substr(0, colon), "note");
    uint32_t offset = ReadOperationCount(operation, place.substr(colon + 1), "offset");
    const std::vector<Ref<FootEndNote>>& notes = content->GetFootEndNotes();
    if (index >= notes.size())
        RefuseEditOperation(operation, "the document has " + std::to_string(notes.size()) + " notes");
    FootEndNote& note = *notes[index];
    const std::u16string text = ReadOperationText(operation, words[2], kNoteText);
    // A DOC's note text is a story of its records: the document's own
    // insertion reaches it there, as typing into the note does.
    if (word->GetFormatType() == 0) {
        NoteContent* story = note.GetNoteContent(false);
        if (!story || text.empty() || offset > INT32_MAX)
            RefuseEditOperation(operation, "the insertion was refused");
        Paragraph1* paragraph = story->GetParagraphAtOffsetEx(offset, true, 1);
        if (!paragraph)
            paragraph = story->GetParagraphAtOffsetEx(offset, true, 0);
        const uint32_t marks = paragraph && paragraph->HasEndMarker() ? 1 : 0;
        if (!paragraph || offset < paragraph->GetGlyphOffset()
            || offset - paragraph->GetGlyphOffset() > paragraph->GetGlyphLength() - marks)
            RefuseEditOperation(operation, "note " + std::to_string(index) + " has no glyph " + std::to_string(offset));
        Ref<DocumentPosition> at = DocumentPosition::Create(story, static_cast<int32_t>(offset));
        if (!word->InsertText(*at, text))
            RefuseEditOperation(operation, "the insertion was refused");
        return true;
    }
    if (!note.InsertContentText(offset, text))
        RefuseEditOperation(operation, "the insertion was refused");
    return true;
}

WordOperationRegistration s_notes(ApplyNoteOperation,
    "  note-insert N:OFF TEXT   TEXT at glyph OFF of note N's content (notes from 0\n"
    "                           in text order, offsets from 0 within the note)\n");

} // namespace word_note_ops

} // namespace kelmo::tool
