/*
 * Applies one textual edit operation to an open document, and supplies the help text and dump
 * views that go with those operations. ApplyWordOperation splits the text into words, takes the
 * first as the verb, and resolves the rest into positions, ranges, styles or text before calling
 * the document. Verbs it does not handle itself go on to ApplyFormatOperation, then to the
 * registered hooks, then to the table operations. A bad word or a call that reports failure ends
 * in Refuse, which does not return. Two pieces of state last as long as the process: the list of
 * registered hooks and the filtered-replace hook.
 */
#include "WordEditOps.h"

#include "Command.h"
#include "DocumentViews.h"
#include "EditOperationWords.h"
#include "ReviewViews.h"
#include "WordTableOps.h"
#if KELMO_HAVE_PAGE_LAYOUT
#include "DocumentLayoutView.h"
#endif

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Review/TrackChangeObject.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::tool {

namespace {

using WordOperation = EditOperation;

// Being noreturn is what lets callers write a check and then carry on as if it had passed:
// pointers tested just before are used without an else, and ParseChoice can end here without
// returning a value.
[[noreturn]] void Refuse(const WordOperation& operation, const std::string& why)
{
    RefuseEditOperation(operation, why);
}

// A new paragraph is the model's mark. A line break is refused: the
// package's text edits write characters into runs only.
constexpr TextBreaks kWordText { 0, u'\r', "a word-processing paragraph yet" };
// Both break entries are zero, so a name takes neither a line break nor a paragraph mark, unlike
// kWordText, which turns a new paragraph into u'\r'.
constexpr TextBreaks kWordName { 0, 0, "a name" };

// The header and footer slots of a section, by their names in places.
const char* const kEditPlaceSlots[Section1::kSlotCount]
    = { "even-header", "default-header", "even-footer", "default-footer", "first-header", "first-footer" };

// The text of note N (from 0, in text order) of the kind, or none.
BaseChildObject1* NoteStory(DocumentContent& content, bool endnote, uint32_t index)
{
    // An explicit stack stands in for recursion, so the depth of the document tree does not use up
    // the call stack.
    std::vector<BaseChildObject1*> work { &content };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // A note of the wanted kind counts index down and is not entered, whether or not it is the
        // one asked for. With index 2 the first two matches leave 1 and then 0, and the third is
        // returned. A note of the other kind fails the test and is walked like any other node.
        if (auto* note = dynamic_cast<FootEndNote*>(node); note && note->IsEndnote() == endnote) {
            if (index-- == 0)
                return note->GetNoteContent(false);
            continue;
        }
        // Children are pushed last to first, so the first child is on top of the stack and comes
        // off next. That keeps the walk in text order, on which the numbering of notes depends.
        // Null children are skipped and never reach the stack.
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    // Reached when the document has fewer notes of the kind than asked for; PlaceStory turns the
    // null into a refusal.
    return nullptr;
}

// The story a place's prefix names: "SLOT[@S]" is that header or footer of
// section S (from 0; 0 when left out), "footnote[@N]" and "endnote[@N]"
// the text of that note; none is the content root.
BaseChildObject1* PlaceStory(DocumentContent& content, const WordOperation& operation, const std::string& prefix)
{
    // Without an '@', find gives npos, the substr takes the whole prefix as the name and the
    // number is 0. "first-footer@2" splits into "first-footer" and 2.
    size_t at = prefix.find('@');
    std::string name = prefix.substr(0, at);
    uint32_t sectionIndex = at == std::string::npos ? 0 : ReadOperationCount(operation, prefix.substr(at + 1), "S");
    // For notes the number after '@' is the note's own index across the whole document, not a
    // section, although it travels in the same variable. The test has to come before the slot
    // search, which would refuse both names.
    if (name == "footnote" || name == "endnote") {
        BaseChildObject1* story = NoteStory(content, name == "endnote", sectionIndex);
        if (!story)
            Refuse(operation, "there is no " + name + " " + std::to_string(sectionIndex));
        return story;
    }
    int32_t slot = -1;
    // The index in kEditPlaceSlots is itself the slot number handed to GetHeaderFooter, so the
    // table must keep the order of Section1's slots. "default-header" gives 1 and "first-footer"
    // gives 5.
    for (int32_t i = 0; i < Section1::kSlotCount; ++i) {
        if (name == kEditPlaceSlots[i])
            slot = i;
    }
    if (slot < 0)
        Refuse(operation, "'" + name + "' names no header or footer (default-header, first-footer...)");
    // The bound is tested before the child is fetched, and the cast turns a child that is not a
    // section into null, so both cases end in the same refusal.
    auto* section = sectionIndex < content.GetChildSlotCount()
        ? dynamic_cast<Section1*>(content.GetChildSlot(sectionIndex))
        : nullptr;
    if (!section)
        Refuse(operation, "there is no section " + std::to_string(sectionIndex));
    // A section without this header or footer is refused here, so an operation cannot write into a
    // slot that has no story yet.
    HeaderFooter1* story = section->GetHeaderFooter(slot);
    if (!story)
        Refuse(operation, "section " + std::to_string(sectionIndex) + " has no " + name);
    return story;
}

// The position of [SLOT[@S]:]P:OFF: paragraph P of the content root in
// text order, or of that header or footer.
Ref<DocumentPosition> ParsePlace(DocumentBase& document, const WordOperation& operation, const std::string& word)
{
    // Offsets are counted inside one story, so the position must be created on the same story
    // whose paragraphs were listed. The content root stands until a prefix names another one.
    DocumentContent* content = document.GetDocumentContent();
    BaseChildObject1* story = content;
    std::string place = word;
    // A leading digit means there is no prefix and the place is in the main text. Otherwise all
    // before the first colon is the prefix: "default-header@1:0:4" gives "default-header@1" and
    // leaves "0:4" for the code below. An empty word skips this block and is refused for its
    // missing colon.
    if (!place.empty() && !(place[0] >= '0' && place[0] <= '9')) {
        size_t end = place.find(':');
        if (end == std::string::npos)
            Refuse(operation, "a place is [SLOT[@S]:]P:OFF");
        story = PlaceStory(*content, operation, place.substr(0, end));
        place = place.substr(end + 1);
    }
    size_t colon = place.find(':');
    if (colon == std::string::npos)
        Refuse(operation, "a place is P:OFF");
    uint32_t index = ReadOperationCount(operation, place.substr(0, colon), "P");
    uint32_t offset = ReadOperationCount(operation, place.substr(colon + 1), "OFF");
    // The list is rebuilt on each call, so P refers to the document as it stands now. An earlier
    // operation that added or removed paragraphs shifts the numbers of those after it.
    std::vector<BaseChildObject1*> paragraphs = ParagraphsInTextOrder(*story);
    if (index >= paragraphs.size())
        Refuse(operation,
            "there is no paragraph " + std::to_string(index) + " (" + std::to_string(paragraphs.size())
                + " paragraphs)");
    BaseChildObject1& paragraph = *paragraphs[index];
    // OFF may equal the length, which names the spot right after the paragraph's content, where
    // text can be appended. For a paragraph of 7 glyphs that starts at glyph 40, offset 3 gives
    // 43, 7 gives 47, and 8 is refused.
    uint32_t length = paragraph.GetGlyphOffsetAfterContent() - paragraph.GetGlyphOffset();
    if (offset > length)
        Refuse(operation, "paragraph " + std::to_string(index) + " has " + std::to_string(length) + " glyphs");
    // The sum is made in 64 bits so that two large unsigned values cannot wrap, then capped at
    // INT32_MAX because the position takes a signed 32-bit offset.
    uint64_t at = static_cast<uint64_t>(paragraph.GetGlyphOffset()) + offset;
    return DocumentPosition::Create(story, static_cast<int32_t>(std::min<uint64_t>(at, INT32_MAX)));
}

// The end is the start moved on by LEN glyphs within the same story. LEN is not limited to the
// paragraph, so a range can run over several paragraphs, and it is not compared with the story's
// length here; an operation that needs that bound tests it itself, as "comment" does.
Ref<DocumentPosition> EndOf(const WordOperation& operation, const DocumentPosition& start, const std::string& word)
{
    uint32_t count = ReadOperationCount(operation, word, "LEN");
    int64_t end = start.GetGlyphOffset() + static_cast<int64_t>(count);
    Ref<DocumentPosition> position = start.Clone();
    // The 64-bit sum is capped before the cast, since a large LEN would otherwise come out as a
    // negative offset and put the end before the start.
    position->SetOffsetFromStart(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)));
    return position;
}

// The count includes the verb, so "insert P:OFF TEXT" needs 3. It is an exact match, and it must
// run before words[1] and later words are indexed, because nothing after it checks that they
// exist.
void Need(const WordOperation& operation, size_t count, const char* form)
{
    if (operation.words.size() != count)
        Refuse(operation, std::string("the form is ") + form);
}

// Tracked changes, comments and authors are reached through Document1 alone. Any other kind of
// document gets a refusal, so callers can use the reference without a test.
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
    // The listing is made afresh for each operation, so N counts what is listed now. After one
    // change is accepted, the objects behind it may have moved to other numbers.
    uint32_t number = ReadOperationCount(operation, word, "N");
    std::vector<Ref<ReviewObjectBase>> list = ListReviewObjects(document);
    // Zero is refused along with numbers past the end: the listing counts from 1, and number - 1
    // would wrap to a huge index for 0.
    if (number == 0 || number > list.size())
        Refuse(operation, "there is no review object " + word + " (" + std::to_string(list.size()) + " listed)");
    return list[number - 1];
}

// Comments and changes share one numbering, so N can point at the wrong kind and the cast has to
// be checked. The result is a Ref of its own, taken before the local object goes out of scope, so
// the change stays alive while it is accepted or rejected.
Ref<TrackChangeObject> ChangeAt(Document1& document, const WordOperation& operation, const std::string& word)
{
    Ref<ReviewObjectBase> object = ReviewObjectAt(document, operation, word);
    auto* change = dynamic_cast<TrackChangeObject*>(object.get());
    if (!change)
        Refuse(operation, "review object " + word + " is a comment, not a change");
    return Ref<TrackChangeObject>(*change);
}

// The counterpart of ChangeAt. N is the place in the shared listing, not a count of comments:
// where the list holds a change, a comment and another change, the comment is number 2, and 1 or 3
// is refused.
CommentX& CommentAt(Document1& document, const WordOperation& operation, const std::string& word)
{
    Ref<ReviewObjectBase> object = ReviewObjectAt(document, operation, word);
    auto* comment = dynamic_cast<CommentX*>(object.get());
    if (!comment)
        Refuse(operation, "review object " + word + " is a change, not a comment");
    return *comment;
}

void AcceptOrRejectAll(Document1& document, bool accept)
{
    // The listed changes from the last to the first, each its own step.
    document.AcceptOrRejectListedChanges(accept);
}

// A search that hands back no results object leaves the document as it was and is not a refusal,
// so "replace" with an OLD that does not occur can pass quietly.
void ReplaceEverywhere(DocumentBase& document, const std::u16string& from, const std::u16string& to)
{
    Ref<String> what = String::Create(from);
    Ref<String> with = String::Create(to);
    // Each result once; what a replacement brings in is not replaced again.
    if (RefPtr<DocSearchResults> results = document.Search(what.get()))
        results->ReplaceAll(with.get());
}

// ---- Formatting and structure operations ----

int32_t ParseChoice(
    const WordOperation& operation, const std::string& word, const char* what, std::initializer_list<const char*> names)
{
    // The answer is the word's index in names, and callers pass it straight to the document as a
    // code. The order of each list is therefore part of its meaning: among left, center, right,
    // justify and distribute, "right" gives 2. Reordering a list or inserting into its middle
    // changes what existing words do.
    int32_t index = 0;
    for (const char* name : names) {
        if (word == name)
            return index;
        ++index;
    }
    // No name matched, so the refusal spells out the choices joined by '|', such as
    // "none|bullet|number".
    std::string list;
    for (const char* name : names)
        list += std::string(list.empty() ? "" : "|") + name;
    Refuse(operation, std::string(what) + " is one of " + list);
}

// KEY=VALUE pairs from the index on; "replace" may come first.
std::vector<std::pair<std::string, std::string>> ParsePairs(
    const WordOperation& operation, size_t from, bool* replace, const char* form)
{
    *replace = from < operation.words.size() && operation.words[from] == "replace";
    // "replace" counts as the flag only in this first position. Further on it has no '=' and is
    // refused as a malformed pair. On its own, with no pair after it, it fails the next test.
    if (*replace)
        ++from;
    if (from >= operation.words.size())
        Refuse(operation, std::string("the form is ") + form);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = from; i < operation.words.size(); ++i) {
        const std::string& word = operation.words[i];
        // The split is at the first '=', so a value may contain more of them: "font=A=B" gives the
        // key "font" and the value "A=B". An empty key is refused here, while an empty value is
        // passed on for the reader of that key to judge.
        size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            Refuse(operation, "'" + word + "' is not KEY=VALUE");
        pairs.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    // Pairs keep the order in which they were written and repeated keys are not merged, so where
    // two of them set the same property the later one wins.
    return pairs;
}

// The offset-based document calls take unsigned values. A negative offset is raised to 0 first,
// since a plain cast would turn -1 into 4294967295.
uint32_t OffsetOf(const DocumentPosition& position)
{
    return static_cast<uint32_t>(std::max<int64_t>(0, position.GetGlyphOffset()));
}

// The style starts empty and receives just the properties that are named. Some keys write the same
// property: strike and dstrike both set the strikethrough style, caps and smallcaps the caps
// style. The last one given decides, so "strike=1 dstrike=1" ends as 2.
Ref<CharacterStyle> CharacterStyleFrom(
    const WordOperation& operation, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    for (const auto& [key, value] : pairs) {
        if (key == "bold")
            style->SetBold(ReadOperationFlag(operation, key, value));
        else if (key == "italic")
            style->SetItalic(ReadOperationFlag(operation, key, value));
        else if (key == "underline")
            style->SetUnderlineStyle(ReadOperationFlag(operation, key, value) ? 1 : 0);
        else if (key == "strike")
            style->SetStrikethroughStyle(ReadOperationFlag(operation, key, value) ? 1 : 0);
        else if (key == "dstrike")
            style->SetStrikethroughStyle(ReadOperationFlag(operation, key, value) ? 2 : 0);
        else if (key == "hidden")
            style->SetHidden(ReadOperationFlag(operation, key, value));
        else if (key == "vertical")
            style->SetSuperSubscriptStyle(ParseChoice(operation, value, "vertical", { "baseline", "super", "sub" }));
        else if (key == "caps")
            style->SetCapsStyle(ReadOperationFlag(operation, key, value) ? 2 : 0);
        else if (key == "smallcaps")
            style->SetCapsStyle(ReadOperationFlag(operation, key, value) ? 1 : 0);
        else if (key == "size") {
            // Written as a negated range test so that a value that is not a number is refused too;
            // every comparison with NaN is false.
            double points = ReadOperationNumber(operation, value, "size");
            if (!(points >= 1 && points <= 1638))
                Refuse(operation, "size is from 1 to 1638 points");
            style->SetFontSize_(points, 1);
        } else if (key == "font") {
            if (value.empty())
                Refuse(operation, "font takes a name");
            style->SetFontName_(String::CreateFromUTF8Lossy(value).get());
        } else if (key == "color")
            style->SetTextColor_(ReadOperationColor(operation, key, value));
        else if (key == "highlight")
            style->SetHighlightColor_(ReadOperationColor(operation, key, value));
        else
            Refuse(operation, "unknown key '" + key + "'");
    }
    return style;
}

// The style object comes from the document itself, because its concrete type depends on the kind
// of document; the "contextual" key below relies on that type. Setting properties on it does not
// touch the text, so a bad key halfway through leaves the paragraphs as they were.
Ref<ParagraphStyleBase> ParagraphStyleFrom(DocumentBase& document, const WordOperation& operation,
    const std::vector<std::pair<std::string, std::string>>& pairs)
{
    RefPtr<ParagraphStyleBase> made = document.CreateParagraphStyle();
    if (!made)
        Refuse(operation, "the document takes no paragraph formatting");
    Ref<ParagraphStyleBase> style = *made;
    for (const auto& [key, value] : pairs) {
        if (key == "align")
            style->SetAlignment_(
                ParseChoice(operation, value, "align", { "left", "center", "right", "justify", "distribute" }));
        else if (key == "left")
            style->GetMarginInfoForWriting()->SetLeftMargin_(ReadOperationLength(operation, value, "left"));
        else if (key == "right")
            style->GetMarginInfoForWriting()->SetRightMargin_(ReadOperationLength(operation, value, "right"));
        else if (key == "before")
            style->GetMarginInfoForWriting()->SetTopMargin_(ReadOperationLength(operation, value, "before"));
        else if (key == "after")
            style->GetMarginInfoForWriting()->SetBottomMargin_(ReadOperationLength(operation, value, "after"));
        else if (key == "first")
            style->SetFirstLineOffset_(ReadOperationLength(operation, value, "first"));
        else if (key == "line") {
            // A "pt" ending chooses a fixed point size, anything else a multiple of the line
            // height: "14pt" sets 14 points and "1.5" sets one and a half lines. The size test
            // keeps a bare "pt" from becoming an empty number. The upper limit of 1584 holds for
            // both forms.
            bool points = value.size() > 2 && value.compare(value.size() - 2, 2, "pt") == 0;
            double number = ReadOperationNumber(operation, points ? value.substr(0, value.size() - 2) : value, "line");
            if (!(number > 0 && number <= 1584))
                Refuse(operation, "line is a multiple or points above 0");
            if (points)
                style->GetLineSpacingForWriting()->SetLineSpacingPointSize_(number, true);
            else
                style->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(number, 0);
        } else if (key == "contextual") {
            // No space between paragraphs of the same style.
            auto* flags = dynamic_cast<DocumentParagraphStyle*>(style.get());
            if (!flags)
                Refuse(operation, "the document's paragraphs take no contextual spacing");
            if (value != "0" && value != "1")
                Refuse(operation, "contextual is 1 or 0");
            flags->SetNoSpaceWhenAdjacentSameStyle_(value == "1");
        } else
            Refuse(operation, "unknown key '" + key + "'");
    }
    return style;
}

// Gives the paragraph's own style for changing in place, creating it when there is none. The tab
// operations need this because they edit the list of stops directly and do not build a separate
// style to apply. The result is never null.
ParagraphStyleBase* OwnStyleAt(const WordOperation& operation, const DocumentPosition& at)
{
    Paragraph1* paragraph = at.GetParagraphEx(false, true);
    ParagraphStyleBase* style = paragraph ? paragraph->GetOrCreateParagraphStyle() : nullptr;
    if (!style)
        Refuse(operation, "no paragraph there");
    return style;
}

// Answers false for a verb that is not one of these.
bool ApplyFormatOperation(DocumentBase& document, const WordOperation& operation)
{
    // The verb can be read without a test because ApplyWordOperation has already refused an
    // operation with no words.
    const std::string& verb = operation.words[0];
    const auto& words = operation.words;
    // Only character formatting reaches a header, footer or note; the
    // others count their offsets in the main story.
    auto place = [&]() {
        // Reads words[1] unchecked, so each branch must test the number of words before it calls
        // place or range.
        Ref<DocumentPosition> at = ParsePlace(document, operation, words[1]);
        // The offset-based calls receive a bare number that says nothing about its story. Without
        // this test, glyph 5 of a header would be taken for glyph 5 of the main text.
        if (verb != "format" && at->GetTopLevelParent() != document.GetDocumentContent())
            Refuse(operation, verb + " takes a place in the main text only");
        return at;
    };
    // Sets start as a side effect and returns the end. A branch must therefore call range before
    // it reads start, which until then holds a placeholder at offset 0.
    auto range = [&](size_t at, Ref<DocumentPosition>& start) {
        start = place();
        return EndOf(operation, *start, words[at]);
    };
    Ref<DocumentPosition> start = DocumentPosition::Create(document.GetDocumentContent(), 0);
    if (verb == "format" || verb == "paragraph") {
        if (words.size() < 4)
            Refuse(operation, "the form is " + verb + " P:OFF LEN [replace] KEY=VALUE...");
        Ref<DocumentPosition> end = range(2, start);
        bool replace = false;
        // All pairs are read, and the style is built from them as an argument, before the
        // document's setter runs. An unknown key or a bad value is thus refused with the
        // formatting unchanged.
        auto pairs = ParsePairs(operation, 3, &replace, "KEY=VALUE...");
        bool done = verb == "format"
            ? document.SetTextStyleAt(*start, *end, CharacterStyleFrom(operation, pairs), replace)
            : document.SetParagraphStyleEx(
                OffsetOf(*start), OffsetOf(*end), ParagraphStyleFrom(document, operation, pairs), replace);
        if (!done)
            Refuse(operation, "the formatting was refused");
    } else if (verb == "style") {
        Need(operation, 4, "style P:OFF LEN NAME");
        Ref<DocumentPosition> end = range(2, start);
        // A name with spaces comes quoted.
        Ref<String> name = String::Create(ReadOperationText(operation, words[3], kWordName));
        // The lookup comes first so that a style already in the sheet is reused and a new one is
        // added for unknown names alone. A document that is not a Document1 cannot add one, and
        // there an unknown name is refused.
        NamedStyle* named = document.FindStyleByName(name.get());
        auto* file = dynamic_cast<Document1*>(&document);
        // A style the sheet lacks is added as a paragraph style of that name.
        if (!named && file)
            named = file->AddNamedStyle(*name, NamedStyle::kParagraph);
        if (!named || !document.SetNamedStyle(OffsetOf(*start), OffsetOf(*end), *named))
            Refuse(operation, "the style was refused");
    } else if (verb == "list") {
        Need(operation, 4, "list P:OFF LEN bullet|number|none");
        Ref<DocumentPosition> end = range(2, start);
        // The codes follow the order of this list and not the order in the usage text: none is 0,
        // bullet is 1, number is 2.
        int32_t kind = ParseChoice(operation, words[3], "the list", { "none", "bullet", "number" });
        if (!document.SetParagraphsListStyle(OffsetOf(*start), OffsetOf(*end), kind))
            Refuse(operation, "the list was refused");
    } else if (verb == "indent" || verb == "outdent") {
        Need(operation, 3, (verb + " P:OFF LEN").c_str());
        Ref<DocumentPosition> end = range(2, start);
        // Paragraphs at a limit do not change: not a failure.
        if (verb == "indent")
            document.IndentParagraphs(OffsetOf(*start), OffsetOf(*end), 0.5);
        else
            document.OutdentParagraphs(OffsetOf(*start), OffsetOf(*end), 0.5);
    } else if (verb == "tab-add") {
        // TYPE and LEADER are optional but positional, so LEADER cannot be given without TYPE.
        // Left out, they are 0, meaning left and none. "tab-add 3:0 1.5 right dot" gives type 2
        // and leader 1 at 1.5 inches.
        if (words.size() < 3 || words.size() > 5)
            Refuse(operation, "the form is tab-add P:OFF POS [TYPE [LEADER]]");
        start = place();
        double position = ReadOperationLength(operation, words[2], "POS");
        if (!(position >= 0 && position <= 22))
            Refuse(operation, "POS is from 0 to 22 inches");
        int32_t type = words.size() > 3
            ? ParseChoice(operation, words[3], "TYPE", { "left", "center", "right", "decimal", "bar" })
            : 0;
        int32_t leader = words.size() > 4
            ? ParseChoice(operation, words[4], "LEADER", { "none", "dot", "hyphen", "underscore" })
            : 0;
        TabInfo* tabs = OwnStyleAt(operation, *start)->GetTabInfoForWriting();
        if (!tabs || !tabs->AddTabStop(position, type, leader))
            Refuse(operation, "the tab stop was refused");
    } else if (verb == "tab-delete") {
        Need(operation, 3, "tab-delete P:OFF POS");
        start = place();
        double position = ReadOperationLength(operation, words[2], "POS");
        TabInfo* tabs = OwnStyleAt(operation, *start)->GetTabInfoForWriting();
        // A missing tab list is folded into the same -1 as a stop that is not found. Once the
        // refusal below is passed, tabs cannot be null and the index can be cast to unsigned.
        int32_t index = tabs ? tabs->GetTabStopIndex(position) : -1;
        if (index < 0)
            Refuse(operation, "no tab stop there");
        tabs->DeleteTabStop(static_cast<uint32_t>(index));
    } else if (verb == "columns") {
        Need(operation, 4, "columns P:OFF LEN COUNT");
        Ref<DocumentPosition> end = range(2, start);
        // COUNT is not range-checked here; a value that the document will not take comes back as
        // false and becomes the refusal.
        if (!document.SetSectionColumns(
                OffsetOf(*start), OffsetOf(*end), ReadOperationCount(operation, words[3], "COUNT")))
            Refuse(operation, "the columns were refused");
    } else if (verb == "section-break") {
        Need(operation, 3, "section-break P:OFF TYPE");
        start = place();
        // The words map to 0 to 4 in the order listed, so "nextPage" is passed as 2.
        int32_t type = ParseChoice(
            operation, words[2], "TYPE", { "continuous", "nextColumn", "nextPage", "evenPage", "oddPage" });
        if (!document.AddSectionBreak(*start, type))
            Refuse(operation, "the section break was refused");
    } else if (verb == "section-break-delete") {
        Need(operation, 2, "section-break-delete P:OFF");
        start = place();
        if (!document.DeleteSectionBreak(*start))
            Refuse(operation, "no section break there");
    } else if (verb == "page-break" || verb == "column-break") {
        Need(operation, 2, (verb + " P:OFF").c_str());
        start = place();
        if (!(verb == "page-break" ? document.AddPageBreak(*start) : document.AddColumnBreak(*start)))
            Refuse(operation, "the break was refused");
    } else if (verb == "footnote" || verb == "endnote") {
        Need(operation, 3, (verb + " P:OFF TEXT").c_str());
        start = place();
        // Text is read with kWordText, so a note may hold several paragraphs, whereas the bookmark
        // and style names below use kWordName and may not.
        std::u16string text = ReadOperationText(operation, words[2], kWordText);
        if (!(verb == "footnote" ? document.AddFootnote(*start, text) : document.AddEndnote(*start, text)))
            Refuse(operation, "the note was refused");
    } else if (verb == "bookmark") {
        Need(operation, 4, "bookmark P:OFF LEN NAME");
        Ref<DocumentPosition> end = range(2, start);
        if (!document.AddBookmark(
                OffsetOf(*start), OffsetOf(*end), *String::Create(ReadOperationText(operation, words[3], kWordName))))
            Refuse(operation, "the bookmark was refused (an empty or taken name?)");
    } else if (verb == "bookmark-delete") {
        // The one verb here that takes no place: a bookmark is found by its name alone, so start
        // keeps its placeholder and is not used.
        Need(operation, 2, "bookmark-delete NAME");
        if (!document.DeleteBookmark(*String::Create(ReadOperationText(operation, words[1], kWordName))))
            Refuse(operation, "no bookmark of that name");
    } else {
        // False means only that the verb is unknown here, so the caller may try elsewhere. A known
        // verb that fails must go through Refuse instead; answering false would end in a
        // misleading "unknown operation".
        return false;
    }
    return true;
}

// The list is a static inside a function so that it is built on first use. Registrations made by
// static objects in other source files can then run in any order, with no risk of reaching the
// list before it exists.
std::vector<std::pair<WordOperationHook, const char*>>& RegisteredOperations()
{
    static std::vector<std::pair<WordOperationHook, const char*>> hooks;
    return hooks;
}

// Hooks are asked in the order they were registered and the first to answer true ends the search,
// so a hook must answer false for verbs it does not own.
bool ApplyRegisteredOperation(DocumentBase& document, const WordOperation& operation)
{
    for (const auto& [hook, help] : RegisteredOperations()) {
        if (hook(document, operation))
            return true;
    }
    return false;
}
} // namespace

// The help pointer is stored and its text is not copied. It must be non-null and stay valid as
// long as WordEditHelp can be called, which a string literal satisfies.
WordOperationRegistration::WordOperationRegistration(WordOperationHook hook, const char* help)
{
    RegisteredOperations().emplace_back(hook, help);
}

// Gives operations defined elsewhere the same place syntax as the built-in ones. Places in
// headers, footers and notes are accepted, so a caller that works with main-text offsets has to
// compare the position's top-level parent itself, as the place helper above does.
Ref<DocumentPosition> ParseWordPlace(DocumentBase& document, const EditOperation& operation, const std::string& word)
{
    return ParsePlace(document, operation, word);
}

Ref<DocumentPosition> ParseWordEnd(
    const EditOperation& operation, const DocumentPosition& start, const std::string& word)
{
    return EndOf(operation, start, word);
}

// For operations whose form has no "replace" word: it is parsed so that it can be recognised, and
// then refused with the caller's own form and not with a complaint about KEY=VALUE.
Ref<CharacterStyle> ReadWordCharacterStyle(const EditOperation& operation, size_t from, const char* form)
{
    bool replace = false;
    auto pairs = ParsePairs(operation, from, &replace, form);
    if (replace)
        Refuse(operation, std::string("the form is ") + form);
    return CharacterStyleFrom(operation, pairs);
}

Ref<DocumentBase> NewWordDocument()
{
    Ref<Document1> document = Document1::Create();
    // Gives the first section a paragraph, so that a place such as 0:0 exists for the first
    // insertion.
    if (auto* section = dynamic_cast<DocumentObjectContainer1*>(document->GetDocumentContent()->GetChildSlot(0)))
        section->EnsureHasAParagraph();
    // Comes last, so that putting in the paragraph does not leave the new document marked as
    // changed.
    document->SetClean(true);
    return document;
}

// Runs exactly one operation and returns normally only when it was carried out or had nothing to
// do. In builds with page layout, any kept layout state is dropped before the verb is acted on,
// unless the verb is one of the layout operations; it is therefore gone even if the operation is
// then refused.
void ApplyWordOperation(DocumentBase& document, const std::string& text)
{
    WordOperation operation = SplitEditOperation(text);
    if (operation.words.empty())
        Refuse(operation, "an empty operation");
    const std::string& verb = operation.words[0];
#if KELMO_HAVE_PAGE_LAYOUT
    // An edit made outside the kept layout state leaves its pages behind.
    if (!IsLayoutStateOperation(verb))
        ForgetWordLayoutState();
#endif
    if (verb == "insert") {
        Need(operation, 3, "insert P:OFF TEXT");
        Ref<DocumentPosition> at = ParsePlace(document, operation, operation.words[1]);
        std::u16string value = ReadOperationText(operation, operation.words[2], kWordText);
        if (!document.InsertText(*at, value))
            Refuse(operation, "the insertion was refused");
    } else if (verb == "delete") {
        Need(operation, 3, "delete P:OFF LEN");
        Ref<DocumentPosition> start = ParsePlace(document, operation, operation.words[1]);
        // LEN counts paragraph marks as one glyph each, so a range that reaches past the end of
        // its paragraph takes the mark with it.
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        if (!document.DeleteContent(*start, *end))
            Refuse(operation, "the deletion was refused");
    } else if (verb == "overwrite") {
        Need(operation, 4, "overwrite P:OFF LEN TEXT");
        Ref<DocumentPosition> start = ParsePlace(document, operation, operation.words[1]);
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        std::u16string value = ReadOperationText(operation, operation.words[3], kWordText);
        // A single call and not a delete followed by an insert, which keeps the whole change one
        // undo step.
        if (!document.ReplaceContent(*start, *end, value))
            Refuse(operation, "the replacement was refused");
    } else if (verb == "undo" || verb == "redo") {
        Need(operation, 1, verb.c_str());
        OfficeUndoManager& manager = *document.GetUndoManager();
        Ref<DocumentUndoCookie> cookie = DocumentUndoCookie::Create();
        bool undo = verb == "undo";
        // The history is asked first, so that an undo or redo with nothing left is reported as a
        // refusal.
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
        Ref<String> name = String::Create(ReadOperationText(operation, operation.words[1], kWordName));
        // The current author is held as an index into the document's authors, so the name is
        // turned into an index before it can be set.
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
        // AddComment takes plain offsets with no story attached, so a place in a header, footer or
        // note has to be turned away before its offset is used.
        if (start->GetTopLevelParent() != document.GetDocumentContent())
            Refuse(operation, "comment takes a place in the main text only");
        Ref<DocumentPosition> end = EndOf(operation, *start, operation.words[2]);
        Ref<String> value = String::Create(ReadOperationText(operation, operation.words[3], kWordText));
        int64_t from = start->GetGlyphOffset();
        int64_t to = end->GetGlyphOffset();
        // The end must fall before the document's last glyph position is passed. In a document of
        // 20 glyphs, a comment from 15 with LEN 4 ends at 19 and is accepted, while LEN 5 reaches
        // 20 and is refused. The test is made on 64-bit values, ahead of the casts to unsigned.
        if (to >= static_cast<int64_t>(document.GetGlyphLength()))
            Refuse(operation, "the range runs past the document's last paragraph");
        if (!file.AddComment(static_cast<uint32_t>(from), static_cast<uint32_t>(to), value.get()))
            Refuse(operation, "the comment was refused");
    } else if (verb == "comment-text") {
        Need(operation, 3, "comment-text N TEXT");
        Document1& file = ReviewDocument(document, operation);
        CommentX& comment = CommentAt(file, operation, operation.words[1]);
        Ref<String> value = String::Create(ReadOperationText(operation, operation.words[2], kWordText));
        file.SetCommentText(comment, value.get());
    } else if (verb == "comment-delete") {
        Need(operation, 2, "comment-delete N");
        Document1& file = ReviewDocument(document, operation);
        file.DeleteComment(CommentAt(file, operation, operation.words[1]));
    } else if (verb == "replace") {
        ReplaceOptions options;
        size_t at = 1;
        // Options are read until the first word that is not one, and at is left on OLD. For
        // "replace --case OLD NEW" it stops at 2, and the count test below then expects 4 words.
        for (; at < operation.words.size() && IsReplaceOption(operation.words[at]); ++at) {
            const std::string& option = operation.words[at];
            if (option == "--case") {
                options.caseSensitive = true;
                continue;
            }
            // A type other than kContains shows that one was already chosen. Giving the same
            // option twice is refused too, while repeating --case does no harm.
            if (options.type != ReplaceOptions::kContains)
                Refuse(operation, "--begins, --ends and --word are one search type: give one");
            options.type = option == "--begins" ? ReplaceOptions::kBeginsWith
                : option == "--ends"            ? ReplaceOptions::kEndsWith
                                                : ReplaceOptions::kWholeWord;
        }
        if (operation.words.size() != at + 2)
            Refuse(operation, "the form is replace [--case] [--begins|--ends|--word] OLD NEW");
        std::u16string from = ReadOperationText(operation, operation.words[at], kWordText);
        std::u16string to = ReadOperationText(operation, operation.words[at + 1], kWordText);
        // Still being 1 means that no option was given. The document's own search then does the
        // work, and plain "replace" needs no hook.
        if (at == 1) {
            ReplaceEverywhere(document, from, to);
        } else {
            // The find bar's filters are the app's.
            if (!FilteredReplace())
                Refuse(operation, "--case, --word, --begins and --ends need the app's search filters");
            // With filters, an empty OLD does nothing and is not refused, and the hook is not
            // called for it. The test for the hook comes first, so without one even an empty OLD
            // is refused.
            if (!from.empty())
                FilteredReplace()(document, from, to, options);
        }
    } else if (!ApplyFormatOperation(document, operation) && !ApplyRegisteredOperation(document, operation)
        && !ApplyWordTableOperation(document, operation)) {
        // Reached when all three groups have answered false. They are asked in a fixed order and
        // the first true stops the rest, so a registered hook cannot take over a verb handled
        // above, but it is asked before the table operations.
        Refuse(operation, "unknown operation");
    }
}

std::string WordEditHelp()
{
    // This text is written by hand and not derived from the code that parses the verbs, so a new
    // verb, key or choice has to be added here as well.
    std::string help = "  insert P:OFF TEXT        TEXT at glyph OFF of paragraph P (kelmo text order,\n"
                       "                           from 0, text boxes' lines not counted); in a\n"
                       "                           header or footer the place is\n"
                       "                           SLOT[@S]:P:OFF (SLOT default-header, first-footer...,\n"
                       "                           S the section from 0), in a note's text\n"
                       "                           footnote[@N]:P:OFF or endnote[@N]:P:OFF (N from 0);\n"
                       "                           delete, overwrite and format take such places too\n"
                       "  delete P:OFF LEN         LEN glyphs from there (marks count one)\n"
                       "  overwrite P:OFF LEN TEXT the LEN glyphs replaced by TEXT, one undo step\n"
                       "  undo, redo               one step back or forward\n"
                       "  track on|off             record edits as tracked changes, or stop\n"
                       "  author NAME              whose edits follow (NAME a TEXT)\n"
                       "  accept N, reject N       review object N (from 1, as dump tree lists them)\n"
                       "  accept-all, reject-all   every change, the last first, a step each\n"
                       "  comment P:OFF LEN TEXT   a comment over the LEN glyphs from there\n"
                       "  comment-text N TEXT      comment N's text replaced\n"
                       "  comment-delete N         comment N deleted\n"
                       "  replace [--case] [--begins|--ends|--word] OLD NEW\n"
                       "                           every occurrence of OLD (as find finds it, with\n"
                       "                           its options) by NEW, one step each\n"
                       "  format P:OFF LEN [replace] KEY=VALUE...\n"
                       "                           bold, italic, underline, strike, dstrike, caps,\n"
                       "                           smallcaps, hidden (1 or 0), vertical\n"
                       "                           (baseline|super|sub), size (points), font, color,\n"
                       "                           highlight (RRGGBB); replace clears what is not given\n"
                       "  paragraph P:OFF LEN [replace] KEY=VALUE...\n"
                       "                           align (left|center|right|justify|distribute),\n"
                       "                           left, right, first, before, after (inches, or\n"
                       "                           with pt), line (a multiple, or exact with pt),\n"
                       "                           contextual (1: no space between paragraphs of\n"
                       "                           the same style, or 0)\n"
                       "  style P:OFF LEN NAME     the named paragraph style (NAME a TEXT)\n"
                       "  list P:OFF LEN bullet|number|none\n"
                       "  indent P:OFF LEN, outdent P:OFF LEN\n"
                       "                           a list level, or the left margin by 0.5 in\n"
                       "  tab-add P:OFF POS [TYPE [LEADER]], tab-delete P:OFF POS\n"
                       "                           TYPE left|center|right|decimal|bar, LEADER\n"
                       "                           none|dot|hyphen|underscore\n"
                       "  columns P:OFF LEN COUNT  the sections' columns (1 to 12)\n"
                       "  section-break P:OFF TYPE continuous|nextColumn|nextPage|evenPage|oddPage\n"
                       "  section-break-delete P:OFF\n"
                       "  page-break P:OFF, column-break P:OFF\n"
                       "  footnote P:OFF TEXT, endnote P:OFF TEXT\n"
                       "  bookmark P:OFF LEN NAME, bookmark-delete NAME\n";
    help += WordTableEditHelp();
    // Help from hooks follows in registration order and is appended as it is, so each text must
    // bring its own indentation and final newline.
    for (const auto& [hook, text] : RegisteredOperations())
        help += text;
    return help;
}

// ApplyWordOperation uses this to find where the options end, so an option added here also needs a
// branch in its loop; a word not matched there would be taken for --word.
bool IsReplaceOption(const std::string& word)
{
    return word == "--case" || word == "--begins" || word == "--ends" || word == "--word";
}

// Returns a reference to the stored hook so that the app can assign it. It starts as null and
// stays so in a program that does not set it, so it must be tested before it is called.
FilteredReplaceHook& FilteredReplace()
{
    static FilteredReplaceHook hook = nullptr;
    return hook;
}

// Tells whether a name may be asked of WordDumpView. "layout" counts only in builds with page
// layout, matching the condition around its branch there.
bool IsWordDumpView(const std::string& view)
{
#if KELMO_HAVE_PAGE_LAYOUT
    if (view == "layout")
        return true;
#endif
    return view == "tree" || view == "lists" || view == "styles" || view == "shapes";
}

std::string WordDumpView(DocumentBase& document, const std::string& view)
{
    DocumentContent* content = document.GetDocumentContent();
    if (view == "tree")
        return DumpTree(*content);
    if (view == "lists")
        return DumpLists(*content);
#if KELMO_HAVE_PAGE_LAYOUT
    if (view == "layout") {
        // The pages as the typing operations' relayouts left them.
        if (DocumentInfo* kept = KeptWordLayoutState(document))
            return DumpDocumentLayout(*kept, 0);
        // With no kept state to show, the pages are those of a layout state obtained for the
        // document now.
        return DumpDocumentLayout(WordLayoutStateFor(document), 0);
    }
#endif
    return DumpStyles(document);
}

} // namespace kelmo::tool
