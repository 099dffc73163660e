#include "WordEditOps.h"

#include "Command.h"
#include "DocumentViews.h"
#include "ReviewViews.h"

#include "Engine/Document/CommentX.h"
#include "Engine/Document/DocSearchResults.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentObjectContainer1.h"
#include "Engine/Document/DocumentPosition.h"
#include "Engine/Document/DocumentUndoCookie.h"
#include "Engine/Document/TrackChangeObject.h"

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

Document1& ReviewDocument(DocumentBase& document, const WordOperation& operation)
{
    auto* file = dynamic_cast<Document1*>(&document);
    if (!file)
        Refuse(operation, "the document has no review");
    return *file;
}

// The review object numbered N (from 1) in the listing the tree view
// shows.
Ref<ReviewObjectBase> ReviewObjectAt(Document1& document, const WordOperation& operation, const std::string& word)
{
    uint32_t number = ParseCount(operation, word, "N");
    std::vector<Ref<ReviewObjectBase>> list = ListReviewObjects(document);
    if (number == 0 || number > list.size())
        Refuse(operation, "there is no review object " + word + " (" + std::to_string(list.size()) + " listed)");
    return list[number - 1];
}

Ref<TrackChangeObject> ChangeAt(Document1& document, const WordOperation& operation, const std::string& word)
{
    Ref<ReviewObjectBase> object = ReviewObjectAt(document, operation, word);
    auto* change = dynamic_cast<TrackChangeObject*>(object.get());
    if (!change)
        Refuse(operation, "review object " + word + " is a comment, not a change");
    return Ref<TrackChangeObject>(*change);
}

CommentX& CommentAt(Document1& document, const WordOperation& operation, const std::string& word)
{
    Ref<ReviewObjectBase> object = ReviewObjectAt(document, operation, word);
    auto* comment = dynamic_cast<CommentX*>(object.get());
    if (!comment)
        Refuse(operation, "review object " + word + " is a change, not a comment");
    return *comment;
}

// Text in double quotes, or one plain word as it is.
std::u16string ParseWordOrText(const WordOperation& operation, const std::string& word)
{
    if (!word.empty() && word.front() == '"')
        return ParseText(operation, word);
    return std::u16string(String::CreateFromUTF8Lossy(word)->View());
}

void AcceptOrRejectAll(Document1& document, bool accept)
{
    // The listed changes from the last to the first, each its own step.
    std::vector<Ref<ReviewObjectBase>> list = ListReviewObjects(document);
    for (size_t i = list.size(); i-- > 0;) {
        if (auto* change = dynamic_cast<TrackChangeObject*>(list[i].get()))
            accept ? change->AcceptChange() : change->RejectChange();
    }
}

void ReplaceEverywhere(DocumentBase& document, const std::u16string& from, const std::u16string& to)
{
    Ref<String> what = String::Create(from);
    Ref<String> with = String::Create(to);
    RefPtr<DocSearchResults> results = document.Search(what.get());
    // Each result once, in order; what a replacement brings in is not
    // replaced again.
    uint32_t i = 0;
    while (results && i < results->GetResultCount()) {
        uint32_t before = results->GetResultCount();
        results->Replace(results->GetResultAt(i), with.get());
        uint32_t after = results->GetResultCount();
        i += after + 1 - before;
    }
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
    } else if (verb == "track") {
        Need(operation, 2, "track on|off");
        const std::string& value = operation.words[1];
        if (value != "on" && value != "off")
            Refuse(operation, "the form is track on|off");
        ReviewDocument(document, operation).EnableTrackChanges(value == "on");
    } else if (verb == "author") {
        Need(operation, 2, "author NAME");
        Document1& file = ReviewDocument(document, operation);
        Ref<String> name = String::Create(ParseWordOrText(operation, operation.words[1]));
        file.SetAuthorIndex(file.GetOrAddAuthor(*name));
    } else if (verb == "accept" || verb == "reject") {
        Need(operation, 2, (verb + " N").c_str());
        Document1& file = ReviewDocument(document, operation);
        Ref<TrackChangeObject> change = ChangeAt(file, operation, operation.words[1]);
        verb == "accept" ? change->AcceptChange() : change->RejectChange();
    } else if (verb == "accept-all" || verb == "reject-all") {
        Need(operation, 1, verb.c_str());
        AcceptOrRejectAll(ReviewDocument(document, operation), verb == "accept-all");
    } else if (verb == "comment") {
        Need(operation, 4, "comment P:OFF LEN TEXT");
        Document1& file = ReviewDocument(document, operation);
        Ref<DocumentPosition> start = ParsePlace(document, operation, operation.words[1]);
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        Ref<String> value = String::Create(ParseText(operation, operation.words[3]));
        int64_t from = start->GetGlyphOffset();
        int64_t to = end->GetGlyphOffset();
        if (to >= static_cast<int64_t>(document.GetGlyphLength()))
            Refuse(operation, "the range runs past the document's last paragraph");
        if (!file.AddComment(static_cast<uint32_t>(from), static_cast<uint32_t>(to), value.get()))
            Refuse(operation, "the comment was refused");
    } else if (verb == "comment-text") {
        Need(operation, 3, "comment-text N TEXT");
        Document1& file = ReviewDocument(document, operation);
        CommentX& comment = CommentAt(file, operation, operation.words[1]);
        Ref<String> value = String::Create(ParseText(operation, operation.words[2]));
        file.SetCommentText(comment, value.get());
    } else if (verb == "comment-delete") {
        Need(operation, 2, "comment-delete N");
        Document1& file = ReviewDocument(document, operation);
        file.DeleteComment(CommentAt(file, operation, operation.words[1]));
    } else if (verb == "replace") {
        Need(operation, 3, "replace OLD NEW");
        std::u16string from = ParseText(operation, operation.words[1]);
        std::u16string to = ParseText(operation, operation.words[2]);
        ReplaceEverywhere(document, from, to);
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
           "  undo, redo               one step back or forward\n"
           "  track on|off             record edits as tracked changes, or stop\n"
           "  author NAME              whose edits follow (NAME a word or quoted)\n"
           "  accept N, reject N       review object N (from 1, as dump tree lists them)\n"
           "  accept-all, reject-all   every change, the last first, a step each\n"
           "  comment P:OFF LEN TEXT   a comment over the LEN glyphs from there\n"
           "  comment-text N TEXT      comment N's text replaced\n"
           "  comment-delete N         comment N deleted\n"
           "  replace OLD NEW          every occurrence of OLD (as find finds it) by NEW,\n"
           "                           one step each\n";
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
