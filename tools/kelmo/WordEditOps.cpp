#include "WordEditOps.h"

#include "Command.h"
#include "DocumentViews.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentObjectContainer1.h"
#include "Engine/Document/DocumentPosition.h"
#include "Engine/Document/DocumentUndoCookie.h"

#include <charconv>
#include <vector>

namespace kelmo::tool {

namespace {

struct WordOperation {
    std::string text;
    std::vector<std::string> words;
};

[[noreturn]] void Refuse(const WordOperation& operation, const std::string& why)
{
    throw CommandError { "'" + operation.text + "': " + why };
}

// Words split at blanks; a double-quoted word keeps its blanks and its
// quotes (the escapes are read later).
WordOperation SplitOperation(const std::string& text)
{
    WordOperation operation { text, {} };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t start = i;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
            if (i >= text.size())
                Refuse(operation, "the text has no closing quote");
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ')
                ++i;
        }
        operation.words.push_back(text.substr(start, i - start));
    }
    return operation;
}

std::u16string ParseText(const WordOperation& operation, const std::string& word)
{
    if (word.size() < 2 || word.front() != '"' || word.back() != '"')
        Refuse(operation, "TEXT goes in double quotes");
    std::string bytes;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        char c = word[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        char e = word[++i];
        switch (e) {
        case 'r':
            bytes += '\r';
            break;
        case 't':
            bytes += '\t';
            break;
        case '"':
        case '\\':
            bytes += e;
            break;
        default:
            Refuse(operation, std::string("unknown escape \\") + e);
        }
    }
    Ref<String> text = String::CreateFromUTF8Lossy(bytes);
    return std::u16string(text->View());
}

uint32_t ParseCount(const WordOperation& operation, const std::string& word, const char* what)
{
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        Refuse(operation, std::string(what) + " '" + word + "' is not a number from 0 to 4294967295");
    return value;
}

// The position of P:OFF in the content root.
Ref<DocumentPosition> ParsePlace(DocumentBase& document, const WordOperation& operation, const std::string& word)
{
    size_t colon = word.find(':');
    if (colon == std::string::npos)
        Refuse(operation, "a place is P:OFF");
    uint32_t index = ParseCount(operation, word.substr(0, colon), "P");
    uint32_t offset = ParseCount(operation, word.substr(colon + 1), "OFF");
    DocumentContent* content = document.GetDocumentContent();
    std::vector<BaseChildObject1*> paragraphs = ParagraphsInTextOrder(*content);
    if (index >= paragraphs.size())
        Refuse(operation,
            "there is no paragraph " + std::to_string(index) + " (" + std::to_string(paragraphs.size())
                + " paragraphs)");
    BaseChildObject1& paragraph = *paragraphs[index];
    uint32_t length = paragraph.GetGlyphOffsetAfterContent() - paragraph.GetGlyphOffset();
    if (offset > length)
        Refuse(operation, "paragraph " + std::to_string(index) + " has " + std::to_string(length) + " glyphs");
    uint64_t at = static_cast<uint64_t>(paragraph.GetGlyphOffset()) + offset;
    return DocumentPosition::Create(content, static_cast<int32_t>(std::min<uint64_t>(at, INT32_MAX)));
}

Ref<DocumentPosition> EndOf(const WordOperation& operation, const DocumentPosition& start, const std::string& word)
{
    uint32_t count = ParseCount(operation, word, "LEN");
    int64_t end = start.GetGlyphOffset() + static_cast<int64_t>(count);
    Ref<DocumentPosition> position = start.Clone();
    position->SetOffsetFromStart(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
    return position;
}

void Need(const WordOperation& operation, size_t count, const char* form)
{
    if (operation.words.size() != count)
        Refuse(operation, std::string("the form is ") + form);
}

} // namespace

Ref<DocumentBase> NewWordDocument()
{
    Ref<Document1> document = Document1::Create();
    if (auto* section = dynamic_cast<DocumentObjectContainer1*>(document->GetDocumentContent()->GetChildSlot(0)))
        section->EnsureHasAParagraph();
    document->SetClean(true);
    return document;
}

void ApplyWordOperation(DocumentBase& document, const std::string& text)
{
    WordOperation operation = SplitOperation(text);
    if (operation.words.empty())
        Refuse(operation, "an empty operation");
    const std::string& verb = operation.words[0];
    if (verb == "insert") {
        Need(operation, 3, "insert P:OFF TEXT");
        Ref<DocumentPosition> at = ParsePlace(document, operation, operation.words[1]);
        std::u16string value = ParseText(operation, operation.words[2]);
        if (!document.InsertText(*at, value))
            Refuse(operation, "the insertion was refused");
    } else if (verb == "delete") {
        Need(operation, 3, "delete P:OFF LEN");
        Ref<DocumentPosition> start = ParsePlace(document, operation, operation.words[1]);
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        if (!document.DeleteContent(*start, *end))
            Refuse(operation, "the deletion was refused");
    } else if (verb == "overwrite") {
        Need(operation, 4, "overwrite P:OFF LEN TEXT");
        Ref<DocumentPosition> start = ParsePlace(document, operation, operation.words[1]);
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        std::u16string value = ParseText(operation, operation.words[3]);
        if (!document.ReplaceContent(*start, *end, value))
            Refuse(operation, "the replacement was refused");
    } else if (verb == "undo" || verb == "redo") {
        Need(operation, 1, verb.c_str());
        OfficeUndoManager& manager = *document.GetUndoManager();
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        bool undo = verb == "undo";
        if (undo ? !manager.CanUndo() : !manager.CanRedo())
            Refuse(operation, undo ? "there is nothing to undo" : "there is nothing to redo");
        if (undo)
            manager.Undo(cookie.get());
        else
            manager.Redo(cookie.get());
    } else {
        Refuse(operation, "unknown operation");
    }
}

std::string WordEditHelp()
{
    return "  insert P:OFF TEXT        TEXT at glyph OFF of paragraph P (kelmo text order,\n"
           "                           from 0); TEXT in double quotes with \\r (a paragraph\n"
           "                           mark), \\t, \\\" and \\\\\n"
           "  delete P:OFF LEN         LEN glyphs from there (marks count one)\n"
           "  overwrite P:OFF LEN TEXT the LEN glyphs replaced by TEXT, one undo step\n"
           "  undo, redo               one step back or forward\n";
}

bool IsWordDumpView(const std::string& view)
{
    return view == "tree" || view == "lists" || view == "styles";
}

std::string WordDumpView(DocumentBase& document, const std::string& view)
{
    DocumentContent* content = document.GetDocumentContent();
    if (view == "tree")
        return DumpTree(*content);
    if (view == "lists")
        return DumpLists(*content);
    return DumpStyles(document);
}

} // namespace kelmo::tool
