// Finding text and recording misspelled words in plain-text paragraphs and
// across a container's paragraphs and tables.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmo::wp {
namespace {

// Knows only the words it is given; guesses each unknown word's
// upper-case form and its reversal.
class FixtureWords final : public SpellDictionary {
public:
    // Taken by value and moved into the member, so a caller can pass a temporary set without a
    // second copy.
    explicit FixtureWords(std::set<std::u16string> words) : m_words(std::move(words)) { }
    // The lookup is exact and case-sensitive: u"Good" is unknown even when u"good" is in the set.
    // The view is copied into a string because the set's default comparison needs a key of its own
    // type.
    bool IsCorrect(std::u16string_view word) override { return m_words.count(std::u16string(word)) > 0; }
    std::vector<std::u16string> Guesses(std::u16string_view word) override
    {
        // Reverses code units, so u"find" becomes u"dnif". The other guess is the fixed text
        // u"guess", whatever the word is, and the order of the two is part of what the guess test
        // compares.
        std::u16string reversed(word.rbegin(), word.rend());
        return { u"guess", reversed };
    }

private:
    std::set<std::u16string> m_words;
};

// Each call builds a separate checker with the same four words. Everything else in these tests
// counts as misspelled, including ordinary words such as u"find" and labels such as u"x1".
std::shared_ptr<SpellChecker> FixtureChecker()
{
    return std::make_shared<SpellChecker>(
        std::make_unique<FixtureWords>(std::set<std::u16string> { u"good", u"words", u"and", u"cat" }));
}

// A half-open span: end is the index just past the last matched character, so end minus start is
// the length of the needle.
struct Found {
    uint32_t start, end;
};

// The match a paragraph search selected, by character index.
Found Selected(const Paragraph& paragraph, const SelectionRange& range)
{
    // Both ends are converted by the same paragraph, so it has to be the one that holds the match.
    // The indexes count through all its blocks, which makes results comparable even when a match
    // crosses from one block to another.
    return { paragraph.charIndexOfInsertionPoint(range.ipstart), paragraph.charIndexOfInsertionPoint(range.ipend) };
}

TEST(PlainTextSearch, FindsInAParagraph)
{
    struct Case {
        const char* what;
        std::u16string_view text, needle;
        // With wholeWord set, a letter or combining mark next to the match rejects it, while a
        // digit, space or punctuation does not: u"cat" is found in u"cat9" but not in u"cats".
        bool forward, caseSensitive, wholeWord;
        // The character index where the search starts. The text before it still matters for whole
        // words: u"scat" searched from 1 fails because of the s at 0.
        uint32_t from;
        int64_t start; // -1: not found
    };
    // A backward match must end at or before the point. In u"abc xyz abc xyz" the second u"xyz"
    // spans 12 to 15, so from 14 it is passed over and the one at 4 is found; in u"abc xyz" the
    // match ending at 7 is accepted from 7. Ignoring case maps one unit to one unit, so the sharp
    // s is not expanded to two letters. Indexes are UTF-16 units: the letter beyond the plane
    // takes two, which puts its u"cat" at 2, still preceded by a letter.
    const Case cases[] = {
        { "forward, the first after the point", u"abc xyz abc xyz", u"xyz", true, true, false, 1, 4 },
        { "forward from a match's start finds it", u"abc xyz abc", u"xyz", true, true, false, 4, 4 },
        { "backward, the last ending before the point", u"abc xyz abc xyz", u"xyz", false, true, false, 14, 4 },
        { "backward, ending exactly at the point", u"abc xyz", u"xyz", false, true, false, 7, 4 },
        { "case-sensitive capital", u"the Cat cat", u"cat", true, true, false, 0, 8 },
        { "case ignored", u"the Cat cat", u"CAT", true, false, false, 0, 4 },
        { "case ignored beyond ASCII", u"\u0394\u03B5\u03BB\u03C4\u03B1", u"\u03B4\u0395", true, false, false, 0, 0 },
        { "a folding that would change the count is kept", u"STRASSE", u"stra\u00DFe", true, false, false, 0, -1 },
        { "long s folds to s", u"Ma\u017Fs", u"MASS", true, false, false, 0, 0 },
        { "followed by a letter", u"cats", u"cat", true, true, true, 0, -1 },
        { "followed by a digit", u"cat9", u"cat", true, true, true, 0, 0 },
        { "followed by a space", u"cat nap", u"cat", true, true, true, 0, 0 },
        { "preceded by a letter", u"scat", u"cat", true, true, true, 1, -1 },
        { "a later whole word after a failed one", u"cats and a cat", u"cat", true, true, true, 0, 11 },
        { "backward, an earlier whole word", u"a cat cats", u"cat", false, true, true, 10, 2 },
        { "a mark is part of a word", u"cat\u0301 cat", u"cat", true, true, true, 0, 5 },
        { "a letter beyond the plane", u"\U0001D518cat", u"cat", true, true, true, 0, -1 },
        { "punctuation is no letter", u"(cat)", u"cat", true, true, true, 0, 1 },
        { "an empty needle", u"abc", u"", true, false, false, 0, -1 },
        { "a needle longer than the text", u"ab", u"abc", true, false, false, 0, -1 },
        { "nothing after the point", u"abc", u"a", true, true, false, 1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Paragraph> paragraph = Paragraph::initWithText(c.text);
        // The point and the range are made anew for each case, so no selection or position carries
        // over from the one before.
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, c.from);
        SelectionRange range;
        const bool found = paragraph->searchText(c.needle, c.forward, ip, range, c.caseSensitive, c.wholeWord);
        // A negative start stands for "not found", which is why the field is signed while the
        // indexes are not.
        EXPECT_EQ(found, c.start >= 0);
        if (!found) {
            // The range is left as it was, the point where it started.
            EXPECT_FALSE(range.ipstart.paragraph);
            EXPECT_EQ(paragraph->charIndexOfInsertionPoint(ip), c.from);
            continue;
        }
        const Found match = Selected(*paragraph, range);
        EXPECT_EQ(match.start, c.start);
        // The match is as long as the needle, also when case is ignored. This holds because
        // folding keeps the number of units.
        EXPECT_EQ(match.end, c.start + c.needle.size());
        // A successful search moves the point to the end of the match in both directions, so after
        // a backward search the point lies behind the text just found.
        EXPECT_EQ(paragraph->charIndexOfInsertionPoint(ip), match.end);
    }
}

TEST(PlainTextSearch, RepeatedSearchesGoOnFromTheMatch)
{
    Ref<Paragraph> paragraph = Paragraph::initWithText(u"one two one two one");
    InsertionPoint ip;
    paragraph->moveInsertionPointToStart(ip);
    SelectionRange range;
    std::vector<uint32_t> forward;
    while (paragraph->searchText(u"one", true, ip, range, true, false)) {
        forward.push_back(Selected(*paragraph, range).start);
        // Marks the match as the current selection, so the next call goes on from it. The first
        // match spans 0 to 3, and the next one found is at 8.
        range.selected = true;
    }
    EXPECT_EQ(forward, (std::vector<uint32_t> { 0, 8, 16 }));
    std::vector<uint32_t> backward;
    // The range still holds the last forward match, 16 to 19. Left selected, it would make the
    // backward search go on from that match instead of from the end of the text, and 16 would be
    // missed.
    range.selected = false;
    paragraph->moveInsertionPointToEnd(ip);
    while (paragraph->searchText(u"one", false, ip, range, true, false)) {
        backward.push_back(Selected(*paragraph, range).start);
        // Needed for progress going backward: the point now rests at the end of the match, and a
        // match ending exactly at the point is accepted, so the same one could be found again
        // without the selection.
        range.selected = true;
    }
    EXPECT_EQ(backward, (std::vector<uint32_t> { 16, 8, 0 }));
}

TEST(PlainTextSearch, APictureIsOneSpace)
{
    // Three blocks make one run of five characters: a and b at 0 and 1, the picture at 2, c and d
    // at 3 and 4.
    Ref<Paragraph> paragraph = Paragraph::init();
    Ref<TextBlock> before = TextBlock::Create();
    before->setText(u"ab");
    paragraph->addObject2(before);
    paragraph->addObject2(ImageBlock::init());
    Ref<TextBlock> after = TextBlock::Create();
    after->setText(u"cd");
    paragraph->addObject2(after);
    InsertionPoint ip;
    paragraph->moveInsertionPointToStart(ip);
    SelectionRange range;
    // The space in the needle matches the picture, so the match runs from 1 to 5 across all three
    // blocks.
    ASSERT_TRUE(paragraph->searchText(u"b cd", true, ip, range, true, false));
    EXPECT_EQ(Selected(*paragraph, range).start, 1u);
    // The end point is expressed in the last block, two characters into u"cd", and not as an
    // offset into the block where the match began.
    EXPECT_EQ(range.ipend.block.get(), after.get());
    EXPECT_EQ(range.ipend.uiBlockIndex, 2u);
}

// A document of paragraphs with a one-row table of two cells after the
// second.
struct SearchDocument {
    // The table goes in at index 2 and pushes the later paragraphs up by one. The children are
    // then u"x1 find", u"x2", the table, u"middle find here", u"x4 find" and u"x5", at 0 to 5.
    SearchDocument()
    {
        for (std::u16string_view text : { u"x1 find", u"x2", u"middle find here", u"x4 find", u"x5" })
            document->addObject2(Paragraph::initWithText(text));
        Ref<Table> table = Table::Create();
        Ref<TableRow> row = TableRow::Create();
        for (std::u16string_view text : { u"cell find", u"other find" }) {
            TableCell& cell = row->addCell();
            cell.addObject2(Paragraph::initWithText(text));
        }
        table->addObject2(row);
        document->insertObject(table, 2);
    }
    // The index counts all children, the table included. It must name a paragraph, since the
    // result of the cast is dereferenced unchecked; index 2 is the table.
    Paragraph& paragraph(size_t index) { return *DynamicCast<Paragraph>(document->objectAtIndex(int64_t(index))); }
    // The initializer runs before the constructor's body, although it is written below it, so the
    // body can already add children.
    Ref<Document> document = Document::Create();
};

TEST(PlainTextSearch, AContainerSearchesOnThroughItsChildren)
{
    SearchDocument d;
    // From the middle of the fourth child: the rest of it, then the
    // later ones from their starts; never the earlier ones.
    InsertionPoint ip;
    // Index 5 is the last letter of u"middle", ahead of the u"find" at 7, so the starting child
    // itself gives the first match.
    d.paragraph(3).updateInsertionPoint(ip, 5);
    SelectionRange range;
    std::vector<std::pair<std::u16string, uint32_t>> forward;
    while (d.document->searchText(u"find", true, ip, range, false, false)) {
        Paragraph* where = range.ipstart.paragraph;
        forward.emplace_back(where->textFromDocumentObject(), where->charIndexOfInsertionPoint(range.ipstart));
        range.selected = true;
    }
    EXPECT_EQ(
        forward, (std::vector<std::pair<std::u16string, uint32_t>> { { u"middle find here", 7 }, { u"x4 find", 3 } }));

    // Backward from the end: every match, the table's cells in place.
    d.document->moveInsertionPointToEnd(ip);
    // A fresh range drops the selection left by the forward loop. Otherwise the backward search
    // would go on from the match in u"x4 find" rather than from the end of the document.
    range = SelectionRange();
    std::vector<std::u16string> backward;
    // The needle is upper case, with case ignored and whole words asked for. Each u"find" here is
    // bounded by a space or an end of its paragraph, so all five qualify.
    while (d.document->searchText(u"FIND", false, ip, range, false, true)) {
        backward.push_back(range.ipstart.paragraph->textFromDocumentObject());
        range.selected = true;
    }
    EXPECT_EQ(backward,
        (std::vector<std::u16string> { u"x4 find", u"middle find here", u"other find", u"cell find", u"x1 find" }));
    // From the first paragraph's start backward: nothing, no wrapping.
    range = SelectionRange();
    d.document->moveInsertionPointToStart(ip);
    EXPECT_FALSE(d.document->searchText(u"find", false, ip, range, false, false));
    EXPECT_FALSE(d.document->searchText(u"", true, ip, range, false, false));
}

TEST(PlainTextSearch, AContainerSearchEntersATableCellByCell)
{
    SearchDocument d;
    InsertionPoint ip;
    // The point is at the end of u"x2", the child just before the table, so the first match has to
    // come from inside the table.
    d.paragraph(1).moveInsertionPointToEnd(ip);
    SelectionRange range;
    ASSERT_TRUE(d.document->searchText(u"find", true, ip, range, true, false));
    EXPECT_EQ(range.ipstart.paragraph->textFromDocumentObject(), u"cell find");
    range.selected = true;
    ASSERT_TRUE(d.document->searchText(u"find", true, ip, range, true, false));
    EXPECT_EQ(range.ipstart.paragraph->textFromDocumentObject(), u"other find");
    range.selected = true;
    // With the last cell used up, the search leaves the table and goes on with the document's next
    // child.
    ASSERT_TRUE(d.document->searchText(u"find", true, ip, range, true, false));
    EXPECT_EQ(range.ipstart.paragraph->textFromDocumentObject(), u"middle find here");
}

// Every match a table's own search gives from the point on, as the text of
// its paragraph and its start.
std::vector<std::pair<std::u16string, uint32_t>> TableMatches(
    Table& table, InsertionPoint ip, bool forward, std::u16string_view text)
{
    std::vector<std::pair<std::u16string, uint32_t>> out;
    SelectionRange range;
    // The cap of 20 ends the loop even if a search kept returning the same match; the largest
    // expected result is seven. The point is a by-value parameter, so the caller's copy stays
    // where it was and can be used for several searches.
    while (out.size() < 20 && table.searchText(text, forward, ip, range, false, false)) {
        Paragraph* where = range.ipstart.paragraph;
        out.emplace_back(where->textFromDocumentObject(), where->charIndexOfInsertionPoint(range.ipstart));
        range.selected = true;
    }
    return out;
}

TEST(PlainTextSearch, ATableSearchesOnThroughItsRowsAndCells)
{
    // Two rows of two cells; the first cell holds "find first" and "second
    // find", the last cell a nested table before its own paragraph.
    Ref<Document> document = Document::Create();
    document->addObject2(Paragraph::initWithText(u"before find"));
    Ref<Table> table = Table::Create();
    for (int r = 0; r < 2; ++r) {
        Ref<TableRow> row = TableRow::Create();
        for (int c = 0; c < 2; ++c) {
            TableCell& cell = row->addCell();
            // Cells are filled by row and column: the first gets two paragraphs, the last a nested
            // table followed by a paragraph, and the other two get one paragraph each, the first
            // row's with two matches.
            if (r == 0 && c == 0) {
                cell.addObject2(Paragraph::initWithText(u"find first"));
                cell.addObject2(Paragraph::initWithText(u"second find"));
            } else if (r == 1 && c == 1) {
                Ref<Table> nested = Table::Create();
                Ref<TableRow> inner = TableRow::Create();
                inner->addCell().addObject2(Paragraph::initWithText(u"nested find"));
                nested->addObject2(inner);
                cell.addObject2(nested);
                cell.addObject2(Paragraph::initWithText(u"after find"));
            } else {
                cell.addObject2(Paragraph::initWithText(r == 0 ? u"find one find" : u"low find"));
            }
        }
        table->addObject2(row);
    }
    document->addObject2(table);
    document->addObject2(Paragraph::initWithText(u"outside find"));
    // cells() lists the cells row by row, so 0 is the first row's first cell and 3 the second
    // row's last.
    auto& secondParagraph = *DynamicCast<Paragraph>(table->cells()[0]->objectAtIndex(1));
    using Matches = std::vector<std::pair<std::u16string, uint32_t>>;

    // From the second paragraph of a cell: never that cell's first
    // paragraph; then the row's next cell, the next row's first cell, and
    // into the nested table before the cell's own paragraph; never past the
    // table.
    InsertionPoint ip;
    secondParagraph.updateInsertionPoint(ip, 0);
    EXPECT_EQ(TableMatches(*table, ip, true, u"find"),
        (Matches { { u"second find", 7 }, { u"find one find", 0 }, { u"find one find", 9 }, { u"low find", 4 },
            { u"nested find", 7 }, { u"after find", 6 } }));
    // Backward from the same point: the text before it in its cell only.
    secondParagraph.updateInsertionPoint(ip, 3);
    // The three characters before the point hold no match, so the search steps back to the cell's
    // first paragraph and then stops; u"before find", outside the table, is not reached.
    EXPECT_EQ(TableMatches(*table, ip, false, u"find"), (Matches { { u"find first", 0 } }));
    // From outside the table: its first row going forward, its last going
    // backward, every cell from its edge.
    auto& outside = *DynamicCast<Paragraph>(document->objectAtIndex(2));
    outside.updateInsertionPoint(ip, 0);
    // The point lies in a paragraph after the table, yet the forward search starts at the table's
    // first cell. Seven is three matches in the first row's paragraphs besides the one in u"second
    // find", plus u"low find", u"nested find" and u"after find".
    EXPECT_EQ(TableMatches(*table, ip, true, u"find").size(), 7u);
    EXPECT_EQ(TableMatches(*table, ip, false, u"find"),
        (Matches { { u"after find", 6 }, { u"nested find", 7 }, { u"low find", 4 }, { u"find one find", 9 },
            { u"find one find", 0 }, { u"second find", 7 }, { u"find first", 0 } }));
    // A point in the nested table is in the outer table's last cell.
    auto* nested = DynamicCast<Table>(table->cells()[3]->objectAtIndex(0));
    // Index 8 is one past the start of the u"find" at 7, so the nested table's own match no longer
    // counts going forward and the paragraph after it is next.
    DynamicCast<Paragraph>(nested->cells()[0]->objectAtIndex(0))->updateInsertionPoint(ip, 8);
    EXPECT_EQ(TableMatches(*table, ip, true, u"find"), (Matches { { u"after find", 6 } }));
    EXPECT_TRUE(TableMatches(*table, ip, true, u"absent").empty());
}

// ---- Spelling ----

TEST(PlainTextSpelling, ParagraphsRecordTheirMisspelledWords)
{
    std::shared_ptr<SpellChecker> checker = FixtureChecker();
    struct Case {
        const char* what;
        std::u16string_view text;
        // Pairs of location and length, not start and end: in u"good wrods and bda" the first
        // error is 5 for 5 characters and the second 15 for 3.
        std::vector<std::pair<uint32_t, uint32_t>> errors;
    };
    const Case cases[] = {
        { "two in text order", u"good wrods and bda", { { 5, 5 }, { 15, 3 } } },
        { "one left", u"good words and bda", { { 15, 3 } } },
        { "empty", u"", {} },
        { "none misspelled", u"good words", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Paragraph> paragraph = Paragraph::initWithText(c.text);
        paragraph->spellCheckUsing(*checker);
        std::vector<std::pair<uint32_t, uint32_t>> errors;
        for (const Paragraph::SpellingError& error : paragraph->spellingErrors)
            errors.emplace_back(error.location, error.length);
        EXPECT_EQ(errors, c.errors);
    }

    // An error holds the points at its ends, both included.
    Ref<Paragraph> paragraph = Paragraph::initWithText(u"good wrods and");
    paragraph->spellCheckUsing(*checker);
    ASSERT_EQ(paragraph->spellingErrors.size(), 1u);
    // The error spans 5 to 10, and 10 counts as inside although it is the index after the word's
    // last letter. A caret right behind a word therefore still finds its error.
    for (uint32_t at : { 5u, 7u, 10u }) {
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, at);
        // Compares addresses: the lookup returns a pointer into the paragraph's own list, not a
        // copy, so it must not be kept once that list is cleared or rebuilt.
        EXPECT_EQ(paragraph->spellErrorFromInsertionPoint(ip), &paragraph->spellingErrors[0]) << at;
        EXPECT_TRUE(paragraph->range(paragraph->selectionRangeOfSpellingError(paragraph->spellingErrors[0]), ip));
    }
    for (uint32_t at : { 4u, 11u }) {
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, at);
        EXPECT_EQ(paragraph->spellErrorFromInsertionPoint(ip), nullptr) << at;
    }
    // The text to check is passed apart from the paragraph that turns the result into insertion
    // points, so the two have to agree for the indexes to fit. The result is empty when nothing is
    // misspelled.
    std::optional<SelectionRange> next
        = paragraph->selectionRangeOfMisspelledWordInDocumentObjectUsing(*checker, u"good wrods and", nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(paragraph->charIndexOfInsertionPoint(next->ipstart), 5u);
    EXPECT_FALSE(paragraph->selectionRangeOfMisspelledWordInDocumentObjectUsing(*checker, u"", nullptr));
    paragraph->clearSpellingErrors();
    EXPECT_TRUE(paragraph->spellingErrors.empty());
}

TEST(PlainTextSpelling, APictureShiftsTheWordsAfterIt)
{
    Ref<Paragraph> paragraph = Paragraph::initWithText(u"good");
    paragraph->addObject2(ImageBlock::init());
    Ref<TextBlock> after = TextBlock::Create();
    after->setText(u"wrods");
    paragraph->addObject2(after);
    // The temporary checker lives until the end of this statement, which is enough because the
    // errors are read from the paragraph afterwards.
    paragraph->spellCheckUsing(*FixtureChecker());
    ASSERT_EQ(paragraph->spellingErrors.size(), 1u);
    // The picture takes index 4, between u"good" at 0 to 4 and u"wrods" at 5. It also separates
    // the two words; joined, they would be one error starting at 0.
    EXPECT_EQ(paragraph->spellingErrors[0].location, 5u);
    EXPECT_EQ(paragraph->spellingErrors[0].length, 5u);
}

TEST(PlainTextSpelling, AContainerChecksItsParagraphsAndGuesses)
{
    SearchDocument d;
    FixedMetricView view(1.5);
    // The document is handed the view's address, so the view has to stay alive until it is
    // unregistered at the end of the test. The width and the line layout are set up before the
    // check, because the points on the error marks are positions on laid-out lines.
    d.document->registerView(&view);
    d.document->setWidth(320);
    d.document->recalculateLines();
    d.document->setTextChecker(FixtureChecker());
    // No guesses before a check.
    SelectionRange some;
    // The range covers u"x1", which the dictionary does not know, so the empty result is due to
    // the missing check and not to the word.
    d.paragraph(0).updateInsertionPoint(some.ipstart, 0);
    d.paragraph(0).updateInsertionPoint(some.ipend, 2);
    EXPECT_TRUE(d.document->guessesForErrorRange(some, d.paragraph(0)).empty());

    d.document->spellCheck();
    ASSERT_EQ(d.paragraph(0).spellingErrors.size(), 2u); // x1, find
    // A reference into the paragraph's list, valid until the errors are cleared; its last use is
    // in the call for guesses just below.
    const Paragraph::SpellingError& error = d.paragraph(0).spellingErrors[1];
    EXPECT_EQ(error.location, 3u);
    // The marks carry view points on the word's line.
    EXPECT_GT(error.endPoint.x, error.startPoint.x);
    const std::vector<std::u16string> guesses
        = d.document->guessesForErrorRange(d.paragraph(0).selectionRangeOfSpellingError(error), d.paragraph(0));
    EXPECT_EQ(guesses, (std::vector<std::u16string> { u"guess", u"dnif" }));
    // The whole-document check leaves the cells alone; the cell's own check
    // marks its paragraph.
    auto* table = DynamicCast<Table>(d.document->objectAtIndex(2));
    TableCell* cell = table->cells()[0];
    auto* inCell = DynamicCast<Paragraph>(cell->objectAtIndex(0));
    EXPECT_TRUE(inCell->spellingErrors.empty());
    // The cell is given a checker of its own before it checks its paragraph. Both words of u"cell
    // find" are unknown, hence two errors.
    cell->setTextChecker(FixtureChecker());
    cell->spellCheckParagraph(*inCell);
    EXPECT_EQ(inCell->spellingErrors.size(), 2u);
    d.document->clearSpellingErrors();
    EXPECT_TRUE(d.paragraph(0).spellingErrors.empty());
    // Clearing goes as deep as the document's own check does: the errors recorded through the cell
    // remain.
    EXPECT_EQ(inCell->spellingErrors.size(), 2u);
    d.document->unregisterView(&view);
}

TEST(PlainTextSpelling, GuessesForRangesEditsBroke)
{
    Ref<Document> document = Document::Create();
    document->addObject2(Paragraph::initWithText(u"good wrods"));
    document->setTextChecker(FixtureChecker());
    document->spellCheck();
    auto& paragraph = *DynamicCast<Paragraph>(document->objectAtIndex(0));
    ASSERT_EQ(paragraph.spellingErrors.size(), 1u);
    // Kept as a copy from before the edits below, 5 to 10 for u"wrods", so that it can go out of
    // date.
    SelectionRange range = paragraph.selectionRangeOfSpellingError(paragraph.spellingErrors[0]);
    // Ends swapped: no guesses.
    SelectionRange reversed;
    reversed.ipstart = range.ipend, reversed.ipend = range.ipstart;
    EXPECT_TRUE(document->guessesForErrorRange(reversed, paragraph).empty());
    // A start whose block an edit removed counts as the paragraph's end,
    // after the range's end.
    SelectionRange stale = range;
    Ref<TextBlock> gone = TextBlock::Create();
    gone->setText(u"xyz");
    // The block was never added to this paragraph, which gives the same situation as a removed
    // one. The local reference keeps it alive while the range points at it.
    stale.ipstart.block = gone.get();
    EXPECT_TRUE(document->guessesForErrorRange(stale, paragraph).empty());
    // With the start counted as the paragraph's end, 10, the original start at 5 lies outside the
    // range.
    EXPECT_FALSE(paragraph.range(stale, range.ipstart));
    // The paragraph shortened under the error: nothing past the text.
    DynamicCast<TextBlock>(paragraph.objectAtIndex(0))->setText(u"go");
    // The range still reaches from 5 to 10 while the text is now two characters long, so neither
    // end lies within it.
    EXPECT_TRUE(document->guessesForErrorRange(range, paragraph).empty());
}

TEST(PlainTextSpelling, ALanguageWithoutADictionaryFindsNothing)
{
    // The name is set by a static call and not on the document, so it has to be in place before
    // the check. No checker is handed to this document, unlike in the tests above.
    Locale::SetCurrentName("qq_QQ");
    Ref<Document> document = Document::Create();
    document->addObject2(Paragraph::initWithText(u"wrods bda"));
    document->spellCheck();
    auto& paragraph = *DynamicCast<Paragraph>(document->objectAtIndex(0));
    EXPECT_TRUE(paragraph.spellingErrors.empty());
    // The range covers the whole text, so both unknown words are inside it and there are still no
    // guesses.
    EXPECT_TRUE(document->guessesForErrorRange(paragraph.wholeRange(), paragraph).empty());
    // The name set above would otherwise stay current for tests that run later in the same
    // process.
    Locale::SetCurrentName("");
}

TEST(PlainTextSpelling, HostileParagraphs)
{
    std::shared_ptr<SpellChecker> checker = FixtureChecker();
    // A word past the checker's limits counts as spelled right.
    Ref<Paragraph> longWord = Paragraph::initWithText(std::u16string(100000, u'q') + u" bda");
    longWord->spellCheckUsing(*checker);
    ASSERT_EQ(longWord->spellingErrors.size(), 1u);
    // The long word fills 0 to 99999 and the space is at 100000. Finding u"bda" at 100001 shows
    // that the check goes on after a word it does not judge.
    EXPECT_EQ(longWord->spellingErrors[0].location, 100001u);
    // Lone surrogates on the way to the dictionary.
    Ref<Paragraph> broken = Paragraph::initWithText(u"go\xD800od \xDC00 cat\xD83D");
    broken->spellCheckUsing(*checker);
    // The number of errors is left open, since it depends on how words are split around the lone
    // surrogates. What must hold is that no error reaches past the paragraph's end.
    for (const Paragraph::SpellingError& error : broken->spellingErrors)
        EXPECT_LE(error.location + error.length, broken->getCharacterCount());
    // Many misspelled words: each found once, in order.
    std::u16string many;
    for (int k = 0; k < 100000; ++k)
        many += u"zq ";
    Ref<Paragraph> paragraph = Paragraph::initWithText(many);
    paragraph->spellCheckUsing(*checker);
    // Asserted before back() is called, which needs a list that is not empty. Each repetition adds
    // three characters, so the last of the 100000 words starts at 99999 times 3, or 299997.
    ASSERT_EQ(paragraph->spellingErrors.size(), 100000u);
    EXPECT_EQ(paragraph->spellingErrors.back().location, 299997u);
}

} // namespace
} // namespace kelmo::wp
