// kelmo edit operations through the layout state: the caret (or the
// selection) is placed and the edit made as the page view makes it, so
// the layout kept across the run shows what the quick relayouts left.

#include "EditOperationWords.h"
#include "WordEditOps.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Styles/CharacterStyle.h"

#include <string>

namespace kelmo::tool {

namespace {

// A new paragraph is Enter; a line break is refused, as insert refuses it.
constexpr TextBreaks kTypedText { 0, u'\r', "typed text here" };

// One layout state per run: the document edited last.
RefPtr<DocumentInfo>& KeptState()
{
    // Created on first use and holding a reference, so the layout lives until
    // ForgetWordLayoutState or another document's layout replaces it.
    static RefPtr<DocumentInfo> state;
    return state;
}

// Resolves P:OFF for the typing verbs, which work in the main body; a place that parses but lies
// elsewhere is refused before any layout is made.
Ref<DocumentPosition> Place(DocumentBase& document, const EditOperation& operation, const std::string& word)
{
    Ref<DocumentPosition> at = ParseWordPlace(document, operation, word);
    if (!at->IsInMainBody())
        RefuseEditOperation(operation, "a place in the main text only");
    // The position's table level is brought up to date before the layout state gets it, as
    // type-over also does for its end.
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*at);
    return at;
}

void PlaceCaret(DocumentInfo& info, const DocumentPosition& at)
{
    info.setInsertionPoint(at);
    info.favourStartOfLine = true;
}

// Verbs are filtered by IsLayoutStateOperation, and table-style is left to the hook that defines
// it. The chain below has no final else, so a verb added to that list needs a branch here or an
// exclusion like this one, or it would be accepted without doing anything.
bool ApplyTypingOperation(DocumentBase& document, const EditOperation& operation)
{
    const std::vector<std::string>& words = operation.words;
    const std::string& verb = words.empty() ? std::string() : words[0];
    if (!IsLayoutStateOperation(verb) || verb == "table-style")
        return false;
    auto need = [&](size_t low, size_t high, const char* form) {
        if (words.size() < low || words.size() > high)
            RefuseEditOperation(operation, std::string("the form is ") + form);
    };
    if (verb == "type") {
        need(3, 3, "type P:OFF TEXT");
        Ref<DocumentPosition> at = Place(document, operation, words[1]);
        // The text is read before the layout state is asked for, so a malformed TEXT is refused
        // without laying out the document.
        const std::u16string text = ReadOperationText(operation, words[2], kTypedText);
        DocumentInfo& info = WordLayoutStateFor(document);
        PlaceCaret(info, *at);
        const uint32_t before = document.GetGlyphLength();
        info.insertTextAtCurrentInsertionPoint(text);
        // The insertion reports nothing, so the glyph length shows whether it happened: 40 glyphs
        // that are still 40 after "abc" mean a refusal. Empty text cannot change the length and is
        // let through.
        if (!text.empty() && document.GetGlyphLength() == before)
            RefuseEditOperation(operation, "the typing was refused");
    } else if (verb == "type-over") {
        need(4, 4, "type-over P:OFF LEN TEXT");
        Ref<DocumentPosition> at = Place(document, operation, words[1]);
        Ref<DocumentPosition> end = ParseWordEnd(operation, *at, words[2]);
        DocumentLayoutHelper::updateDocumentPositionTableLevel(*end);
        const std::u16string text = ReadOperationText(operation, words[3], kTypedText);
        DocumentInfo& info = WordLayoutStateFor(document);
        // With a range selected, the insertion call replaces it instead of adding at a caret.
        info.SetSelectionRange(*DocumentRange::Create(*at, *end));
        info.favourStartOfLine = true;
        info.insertTextAtCurrentInsertionPoint(text);
        // The length is no use as a test here, since typing 3 glyphs over 3 leaves it the same. A
        // selection that is still not empty shows that the old text was not removed.
        if (!info.GetSelectionRange().IsEmpty())
            RefuseEditOperation(operation, "the selection could not be deleted");
    } else if (verb == "backspace") {
        need(2, 3, "backspace P:OFF [N]");
        Ref<DocumentPosition> at = Place(document, operation, words[1]);
        // N may be larger than the text before the caret, since the loop also ends at offset 0:
        // from offset 3 with N 5, three deletions of one glyph each finish it. No refusal follows
        // when fewer were made.
        const uint32_t count = words.size() == 3 ? ReadOperationCount(operation, words[2], "N") : 1;
        DocumentInfo& info = WordLayoutStateFor(document);
        PlaceCaret(info, *at);
        // One at a time, as the key repeats; one that cannot delete (at a
        // table's edge, behind a field, at the text's start) does nothing.
        for (uint32_t i = 0; i < count && info.insertionPoint().GetGlyphOffset() > 0; ++i)
            info.deleteBackwardFromInsertionPoint();
    } else if (verb == "type-delete") {
        need(3, 3, "type-delete P:OFF LEN");
        Ref<DocumentPosition> at = Place(document, operation, words[1]);
        Ref<DocumentPosition> end = ParseWordEnd(operation, *at, words[2]);
        DocumentInfo& info = WordLayoutStateFor(document);
        const uint32_t before = document.GetGlyphLength();
        info.deleteContentInRange(*DocumentRange::Create(*at, *end));
        // A LEN of 0 puts the end on the start and is no refusal, although the length stays the
        // same.
        if (end->GetGlyphOffset() > at->GetGlyphOffset() && document.GetGlyphLength() == before)
            RefuseEditOperation(operation, "the deletion was refused");
    } else if (verb == "pending") {
        if (words.size() < 3)
            RefuseEditOperation(operation, "the form is pending P:OFF KEY=VALUE...");
        Ref<DocumentPosition> at = Place(document, operation, words[1]);
        Ref<CharacterStyle> style = ReadWordCharacterStyle(operation, 2, "pending P:OFF KEY=VALUE...");
        DocumentInfo& info = WordLayoutStateFor(document);
        PlaceCaret(info, *at);
        // The formatting is held by the layout state and not written into the document, so it is
        // lost if that state is forgotten before the next typing.
        info.SetNextCharacterStyle(style.get());
    }
    return true;
}

WordOperationRegistration s_typing(ApplyTypingOperation,
    "  type P:OFF TEXT          TEXT typed at the caret placed there, as the page\n"
    "                           view types it (\\r is Enter); the layout is kept\n"
    "                           across the run and --dump layout shows it\n"
    "  type-over P:OFF LEN TEXT the LEN glyphs selected and typed over\n"
    "  backspace P:OFF [N]      N times backspace from there (1)\n"
    "  type-delete P:OFF LEN    the LEN glyphs deleted through the layout\n"
    "  pending P:OFF KEY=VALUE... the formatting the next typed text takes, keys\n"
    "                           as format takes them\n");

} // namespace

// table-style is listed although its hook is elsewhere, because it too edits through the kept
// layout, which must not be forgotten on its account.
bool IsLayoutStateOperation(const std::string& verb)
{
    return verb == "type" || verb == "type-over" || verb == "backspace" || verb == "type-delete" || verb == "pending"
        || verb == "table-style";
}

// Only looks: it makes no layout, and a layout kept for a different document counts as none.
// Documents are compared by address.
DocumentInfo* KeptWordLayoutState(DocumentBase& document)
{
    RefPtr<DocumentInfo>& state = KeptState();
    return state && &state->document() == &document ? state.get() : nullptr;
}

// The reference is good until the state is forgotten or asked for with another document, since one
// layout is kept at a time.
DocumentInfo& WordLayoutStateFor(DocumentBase& document)
{
    RefPtr<DocumentInfo>& state = KeptState();
    if (!state || &state->document() != &document) {
        // As the editor lays a document out when it loads one, and as kelmo
        // dump FILE layout shows it.
        LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
        // The assignment releases the layout of the previous document, if there was one.
        state = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    }
    return *state;
}

void ForgetWordLayoutState()
{
    KeptState() = nullptr;
}

} // namespace kelmo::tool
