#pragma once

// The word-processing operations of "kelmo edit": each goes through the
// document's undoable edit pipeline. P is a paragraph's index in "kelmo
// text" order (from 0, cell paragraphs in place), OFF a glyph offset in
// it, LEN a glyph count that may cross marks, TEXT as EditOperationWords
// reads it (a new paragraph the model's mark; a line break is refused).

#include "EditOperationWords.h"

#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentBase/DocumentBase.h"

#include <cstdint>
#include <string>

namespace kelmo {
class CharacterStyle;
class DocumentInfo;
class FloatingItem;
} // namespace kelmo

namespace kelmo::tool {

// A new word-processing document: one section with its empty paragraph.
Ref<DocumentBase> NewWordDocument();

// Applies one operation; a malformed or refused one raises CommandError.
void ApplyWordOperation(DocumentBase& document, const std::string& operation);

// The position of P:OFF in the content root; raises CommandError.
Ref<DocumentPosition> ParseWordPlace(DocumentBase& document, const EditOperation& operation, const std::string& word);

// The end LEN glyphs after start; raises CommandError.
Ref<DocumentPosition> ParseWordEnd(
    const EditOperation& operation, const DocumentPosition& start, const std::string& word);

// The character formatting of the KEY=VALUE words from index from on, as
// format takes them; form names the operation in a refusal.
Ref<CharacterStyle> ReadWordCharacterStyle(const EditOperation& operation, size_t from, const char* form);

// The layout state the typing operations keep across a run (made by the
// first of them), or null; forgotten when any other operation edits, so
// that a view of it never shows pages the edit left behind.
DocumentInfo* KeptWordLayoutState(DocumentBase& document);
DocumentInfo& WordLayoutStateFor(DocumentBase& document);
void ForgetWordLayoutState();
bool IsLayoutStateOperation(const std::string& verb);

// Floating item N (from 0, in drawing order, the word N); refuses the
// operation when there is none.
FloatingItem& FloatingAt(DocumentBase& document, const EditOperation& operation, const std::string& word);

// The help lines of the operations.
std::string WordEditHelp();

// More operations, registered by the files that define them: the hook
// answers false for a verb it does not know.
struct EditOperation;
using WordOperationHook = bool (*)(DocumentBase& document, const EditOperation& operation);
struct WordOperationRegistration {
    WordOperationRegistration(WordOperationHook hook, const char* help);
};

// Whether the word is one of the options of "replace" (and of find):
// --case, --begins, --ends, --word.
bool IsReplaceOption(const std::string& word);

// "replace" with those options: the document editor's find filters, which
// the program linking the app sets; the search types in the find bar's order.
struct ReplaceOptions {
    enum Type : int32_t { kContains = 0, kBeginsWith = 1, kEndsWith = 2, kWholeWord = 3 };
    bool caseSensitive = false;
    int32_t type = kContains;
};
using FilteredReplaceHook = uint32_t (*)(
    DocumentBase& document, const std::u16string& from, const std::u16string& to, const ReplaceOptions& options);
FilteredReplaceHook& FilteredReplace();

// Whether "kelmo dump" has the view for a word-processing document, and
// the view's text.
bool IsWordDumpView(const std::string& view);
std::string WordDumpView(DocumentBase& document, const std::string& view);

} // namespace kelmo::tool
