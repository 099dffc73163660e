// kelmo edit operations on the content of footnotes and endnotes. A note's
// content is a story of its own: its offsets count from 0 within it, and
// what is typed there reaches the note's element in a DOCX package.

#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/FootEndNote.h"

#include <charconv>
#include <string>

namespace kelmo::tool {

namespace word_note_ops {

uint32_t NoteNumberWord(const EditOperation& operation, std::string_view word, const char* what)
{
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        RefuseEditOperation(operation, std::string(what) + " '" + std::string(word) + "' is not a number from 0");
    return value;
}

std::u16string NoteTextWord(const EditOperation& operation, const std::string& word)
{
    if (word.size() < 2 || word.front() != '"' || word.back() != '"')
        RefuseEditOperation(operation, "TEXT goes in double quotes");
    std::string bytes;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        char c = word[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        char e = word[++i];
        if (e == 't')
            bytes += '\t';
        else if (e == '"' || e == '\\')
            bytes += e;
        else
            RefuseEditOperation(operation, std::string("unknown escape \\") + e + " (a note takes no marks here)");
    }
    return std::u16string(String::CreateFromUTF8Lossy(bytes)->View());
}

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
    uint32_t index = NoteNumberWord(operation, place.substr(0, colon), "note");
    uint32_t offset = NoteNumberWord(operation, place.substr(colon + 1), "offset");
    const std::vector<Ref<FootEndNote>>& notes = content->GetFootEndNotes();
    if (index >= notes.size())
        RefuseEditOperation(operation, "the document has " + std::to_string(notes.size()) + " notes");
    if (!notes[index]->InsertContentText(offset, NoteTextWord(operation, words[2])))
        RefuseEditOperation(operation, "the insertion was refused");
    return true;
}

WordOperationRegistration s_notes(ApplyNoteOperation,
    "  note-insert N:OFF TEXT   TEXT at glyph OFF of note N's content (notes from 0\n"
    "                           in text order, offsets from 0 within the note)\n");

} // namespace word_note_ops

} // namespace kelmo::tool
