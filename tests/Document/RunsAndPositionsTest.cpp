// Revision records, runs, notes and bookmarks, and document positions.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace positions_test {

// A document of one paragraph per text; runs split at '|', '#' an inline
// picture.
struct TextDocument {
    // Initialised before the constructor body runs, which already needs the document through
    // Content(). This reference also keeps the tree alive for tests that hold raw pointers into
    // it.
    Ref<Document1> document = Document1::Create();
    explicit TextDocument(std::initializer_list<std::u16string_view> paragraphs)
    {
        auto* section = static_cast<Section1*>(Content().GetChildSlot(0));
        bool first = true;
        for (std::u16string_view text : paragraphs) {
            // The first text goes into the section's object 0 and only later texts append a
            // paragraph, so the number of texts is also the number of paragraphs.
            Paragraph1* paragraph
                = first ? static_cast<Paragraph1*>(section->GetObject(0)) : section->NewParagraph(kEnd);
            first = false;
            std::u16string run;
            // Ends the run being collected. An empty one adds nothing, so an empty text leaves its
            // paragraph without runs, and a separator at either end of a text makes no empty run.
            auto flush = [&] {
                if (!run.empty())
                    paragraph->AddObject_(TextRun::Create(run), kEnd);
                run.clear();
            };
            for (char16_t unit : text) {
                if (unit == u'|') {
                    flush();
                } else if (unit == u'#') {
                    flush();
                    paragraph->AddObject_(InlineItem::Create(), kEnd);
                } else {
                    run.push_back(unit);
                }
            }
            flush();
        }
        // Drops what the content may have cached while the tree was being built, so that offsets
        // and text are worked out from the finished tree.
        Content().ClearCache();
    }
    DocumentContent& Content() { return *document->GetDocumentContent(); }
    // The position is based on the content, so its offset is also the absolute glyph offset. Tests
    // also pass an offset one past the final paragraph mark.
    Ref<DocumentPosition> At(int32_t offset) { return DocumentPosition::Create(&Content(), offset); }
};

} // namespace positions_test

using namespace positions_test;

TEST(Revisions, NumbersReadFromAFileAreNotHandedOutAgain)
{
    Ref<Document1> document = Document1::Create();
    EXPECT_EQ(document->AllocateNextTrackChangeNumber(), 1u);
    Ref<Quv_TrackChangeInfo> read = Quv_TrackChangeInfo::Create();
    // The document is passed along so that reading a number also moves its counter: after 41 the
    // next number to hand out is 42.
    read->SetTrackChangeNumber(*document, 41);
    EXPECT_EQ(document->GetNextTrackChangeNumber(), 42u);
    // A lower number read later does not pull the next one back.
    Ref<Quv_TrackChangeInfo> lower = Quv_TrackChangeInfo::Create();
    lower->SetTrackChangeNumber(*document, 7);
    EXPECT_EQ(document->GetNextTrackChangeNumber(), 42u);
    // Author indices follow the order of first use. Ana becomes 0 and the current author, Bo
    // becomes 1, and asking for Ana again finds 0 instead of adding a second entry.
    document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(u"Ana")));
    EXPECT_EQ(document->GetOrAddAuthor(*String::Create(u"Bo")), 1u);
    EXPECT_EQ(document->GetOrAddAuthor(*String::Create(u"Ana")), 0u);
    Ref<Quv_TrackChangeInfo> fresh = Quv_TrackChangeInfo::Create();
    // Setup fills a new record from the document: the next free number (42), the current author
    // (0) and a timestamp.
    fresh->Setup(*document);
    EXPECT_EQ(fresh->GetTrackChangeNumber(), 42u);
    EXPECT_EQ(fresh->GetAuthorIndex(), 0u);
    EXPECT_TRUE(fresh->GetTimestamp());
    Ref<Quv_TrackChangeInfo> clone = fresh->Clone();
    // A clone keeps the number of its source and does not draw a new one from the document.
    EXPECT_EQ(clone->GetTrackChangeNumber(), 42u);
    EXPECT_EQ(clone->GetTimestamp(), fresh->GetTimestamp());
    // The top number saturates instead of wrapping to 0.
    read->SetTrackChangeNumber(*document, UINT32_MAX);
    EXPECT_EQ(document->GetNextTrackChangeNumber(), UINT32_MAX);
}

TEST(Runs, SplitAppendCharAndHiddenRuns)
{
    struct Split {
        uint32_t at;
        const char* head;
        const char* tail;
    };
    // The cuts at 0 and at 3 lie on the ends of a three-letter run. Both are legal and give one
    // empty half, not a null result.
    for (const Split& c : { Split { 0, "", "abc" }, Split { 1, "a", "bc" }, Split { 3, "abc", "" } }) {
        SCOPED_TRACE(c.at);
        Ref<Paragraph1> paragraph = Paragraph1::Create(true);
        Ref<TextRun> run = TextRun::Create(u"abc");
        run->GetOrCreateCharacterStyle()->SetBold(true);
        Ref<Quv_TrackChangeInfo> inserted = Quv_TrackChangeInfo::Create();
        // The run carries both an insertion and a deletion record, to show that Split treats them
        // differently: the tail shares the very same insertion record and gets no deletion record.
        run->m_pTrackInsertInfo = inserted.get();
        run->m_pTrackDeleteInfo_ = Quv_TrackChangeInfo::Create();
        paragraph->AddObject_(run, kEnd);
        // Asking for the offset also loads the run's cache. It has to happen before the split,
        // because the checks on the tail's cache expect the halves to start from loaded values.
        ASSERT_EQ(run->GetGlyphOffset(), 0u);
        Ref<TextRun> tail = run->Split(c.at);
        EXPECT_EQ(run->GetText_()->UTF8(), c.head);
        EXPECT_EQ(tail->GetText_()->UTF8(), c.tail);
        EXPECT_EQ(tail->m_pTrackInsertInfo.get(), inserted.get());
        EXPECT_EQ(tail->m_pTrackDeleteInfo_, nullptr);
        ASSERT_TRUE(tail->GetCharacterStyle());
        EXPECT_TRUE(tail->GetCharacterStyle()->GetBold());
        // The halves keep loaded caches: nothing is measured again.
        EXPECT_TRUE(tail->GetGlyphOffsetLoaded());
        EXPECT_EQ(tail->GetGlyphOffset(), c.at);
        EXPECT_EQ(run->GetGlyphLength(), c.at);
    }

    // 8-bit text: the whole 0x80-0x9F range is Windows-1252, the five codes
    // it leaves undefined stay, everything else is unchanged.
    struct Code {
        uint16_t code;
        char16_t expected;
    };
    const Code codes[] = { { 65, u'A' }, { 0x80, u'\u20AC' }, { 0x82, u'\u201A' }, { 0x8B, u'\u2039' },
        { 0x91, u'\u2018' }, { 0x93, u'\u201C' }, { 0x96, u'\u2013' }, { 0x97, u'\u2014' }, { 0x98, u'\u02DC' },
        { 0x9F, u'\u0178' }, { 0x81, 0x81 }, { 0x9D, 0x9D }, { 0xE9, u'\u00E9' }, { 0x2022, u'\u2022' } };
    Ref<TextRun> run = TextRun::Create();
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        run->AppendChar(c.code);
        // One run collects the whole table, so only its last unit belongs to the code just
        // appended.
        EXPECT_EQ(run->GetText_()->View().back(), c.expected);
    }

    // A hidden run: no glyphs, its cp, its text in the form and in a copy
    // made actual.
    Ref<Paragraph1> paragraph = Paragraph1::Create(true);
    paragraph->AddObject_(TextRun::Create(u"ab"), kEnd);
    Ref<HiddenTextRun> hidden = HiddenTextRun::Create(u"xyz");
    paragraph->AddObject_(hidden, kEnd);
    EXPECT_EQ(hidden->GetGlyphLength(), 0u);
    EXPECT_EQ(hidden->GetDOCLength(), 3u);
    // Two visible letters and the paragraph mark make 3 glyphs. The three hidden characters add
    // nothing here, although they still count as 3 in the DOC length.
    EXPECT_EQ(paragraph->GetGlyphLength(), 3u);
    Ref<TextRun> actual = hidden->CreateTextRun();
    EXPECT_EQ(actual->GetText_()->UTF8(), "xyz");
    // The visible copy remembers which hidden run it came from, and it takes the hidden run's
    // place: offset 2, right after "ab", now with a glyph length of 3.
    EXPECT_EQ(actual->GetOriginalObjectNumber(), hidden->GetObjectNumber());
    EXPECT_EQ(actual->GetGlyphOffset(), 2u);
    EXPECT_EQ(actual->GetGlyphLength(), 3u);
}

TEST(Runs, NotesAndBookmarks)
{
    Ref<FootEndNote> note = FootEndNote::Create(false);
    // The argument says whether missing content may be created. With false a new note answers null
    // and stays empty; with true the content and its paragraph are made.
    EXPECT_EQ(note->GetNoteText(false), nullptr);
    Paragraph1* text = note->GetNoteText(true);
    ASSERT_TRUE(text);
    // The paragraph sits in the note's content, which the note holds.
    ASSERT_TRUE(note->GetNoteContent(false));
    EXPECT_EQ(text->GetParent(), note->GetNoteContent(false));
    EXPECT_EQ(note->GetNoteContent(false)->GetParent(), note.get());
    EXPECT_TRUE(text->HasEndMarker());
    note->AppendChar('a');
    // The code goes through the same 8-bit conversion as in a run, so 0x94 becomes U+201D. The new
    // text lands before the paragraph mark, which shows as the closing \r.
    note->AppendChar(0x94);
    EXPECT_EQ(note->GetNoteText(false)->GetText()->UTF8(), "a\u201D\r");
    note->SetText_(*String::Create(u"fresh"));
    EXPECT_EQ(note->GetNoteText(false)->GetText()->UTF8(), "fresh\r");
    RefPtr<BaseChildObject1> copy = note->Clone(nullptr);
    auto* copied = static_cast<FootEndNote*>(copy.get());
    ASSERT_TRUE(copied->GetNoteText(false));
    // The clone must be deep: it has a paragraph of its own, and its content names the clone as
    // parent, not the source note.
    EXPECT_NE(copied->GetNoteText(false), note->GetNoteText(false));
    EXPECT_EQ(copied->GetNoteContent(false)->GetParent(), copied);
    EXPECT_EQ(copied->GetNoteText(false)->GetText()->UTF8(), "fresh\r");

    // A position in a note finds the note's text paragraph.
    Ref<DocumentPosition> inNote = DocumentPosition::Create(note.get(), 0);
    // The position is based on the note itself, not on its paragraph, so the lookup has to step
    // down into the note's content.
    EXPECT_EQ(inNote->GetObjectAtLevel(0), note->GetNoteText(false));

    TextDocument t { u"abcdef" };
    Ref<DocumentBookmark> mark = DocumentBookmark::Create();
    mark->SetID(3);
    Ref<String> name = String::Create(u"here");
    mark->SetName(name.get());
    // Start and end are equal, which makes a bookmark that marks a place and covers no text.
    mark->SetStartGlyphOffset(2);
    mark->SetEndGlyphOffset(2);
    t.Content().AddBookmark_(mark);
    EXPECT_EQ(t.Content().FindBookmarkByID(3), mark.get());
    EXPECT_EQ(t.Content().FindBookmarkByID(4), nullptr);
    Ref<DocumentBookmark> clone = mark->Clone();
    EXPECT_EQ(clone->GetName()->UTF8(), "here");
    // Compares pointers: the clone holds its own copy of the name, so renaming one bookmark need
    // not touch the other.
    EXPECT_NE(clone->GetName(), mark->GetName());
    EXPECT_EQ(clone->GetEndGlyphOffset(), 2u);
}

TEST(Positions, WordTests)
{
    // "ab cd" then the mark: glyphs a b ' ' c d 13.
    TextDocument t { u"ab cd" };
    struct Case {
        int32_t offset;
        bool startOfWord;
        bool endOfWord;
        bool inWordPreferStart;
        bool inWordPreferEnd;
    };
    const Case cases[] = {
        { 0, true, false, true, false },
        { 1, false, false, true, true },
        { 2, false, true, false, true },
        { 3, true, false, true, false },
        { 5, false, true, false, true },
    };
    // Offset 2 is the end of "ab" with a space after it, so it counts as in a word only when the
    // end is preferred. Offset 3 is the start of "cd" and counts only when the start is preferred.
    // Offset 1 lies inside "ab" and counts both ways.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Ref<DocumentPosition> p = t.At(c.offset);
        EXPECT_EQ(p->IsAtStartOfWord(false), c.startOfWord);
        EXPECT_EQ(p->IsAtEndOfWord(false), c.endOfWord);
        EXPECT_EQ(p->IsInWord(true, false), c.inWordPreferStart);
        EXPECT_EQ(p->IsInWord(false, false), c.inWordPreferEnd);
    }
    RefPtr<DocumentRange> word = t.At(1)->GetWordRange(true, false);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->GetStart()->GetGlyphOffset(), 0);
    // The end is exclusive: the word "ab" covers glyphs 0 and 1, so its range ends at 2.
    EXPECT_EQ(word->GetEnd()->GetGlyphOffset(), 2);
    EXPECT_FALSE(word->IsEmpty());
    // At offset 2 the next glyph is the space. Preferring the start finds no word there, and the
    // answer is null, not an empty range.
    EXPECT_EQ(t.At(2)->GetWordRange(true, false), nullptr);

    // Separators.
    EXPECT_FALSE(DocumentPosition::CharIsSpace(u'-', false));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u'-', true));
    EXPECT_FALSE(DocumentPosition::CharIsSpace(u'.', false));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u'.', true));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(0x2002, false));
    EXPECT_FALSE(DocumentPosition::CharIsSpace(u'\u00E9', true));
    EXPECT_TRUE(DocumentPosition::CharIsSpace(u'\u00AB', true));

    // A hyphen joins words unless strict; a picture always splits them.
    TextDocument h { u"ab-cd" };
    EXPECT_FALSE(h.At(3)->IsAtStartOfWord(false));
    EXPECT_TRUE(h.At(3)->IsAtStartOfWord(true));
    TextDocument pic { u"ab#cd" };
    EXPECT_TRUE(pic.At(3)->IsAtStartOfWord(false));
    // The picture takes one glyph, at offset 2, between "ab" and "cd". That is why "cd" starts at
    // 3 and why the word on the left ends at 2, before the picture.
    EXPECT_TRUE(pic.At(2)->GetInlineItemAtDocumentPosition());
    EXPECT_FALSE(pic.At(1)->GetInlineItemAtDocumentPosition());
    EXPECT_FALSE(pic.At(2)->GetObjectAnchorAtDocumentPosition());
    RefPtr<DocumentRange> left = pic.At(1)->GetWordRange(true, false);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetEnd()->GetGlyphOffset(), 2);

    // Word moves.
    TextDocument words { u"one two three" };
    Ref<DocumentPosition> p = words.At(1);
    // Word moves return the signed distance travelled, not the new offset. From 1 to the start of
    // "two" at 4 is 3, and from there back to 0 is -4.
    EXPECT_EQ(p->MoveWord(1, true), 3);
    EXPECT_EQ(p->GetGlyphOffset(), 4);
    EXPECT_EQ(p->MoveWord(-1, true), -4);
    EXPECT_EQ(p->MoveWordBoundary(true), 4);
    RefPtr<DocumentRange> paragraph = words.At(5)->GetParagraphRange();
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->GetStart()->GetGlyphOffset(), 0);
    // The thirteen letters and spaces occupy 0 to 12, so an end of 13 leaves the paragraph mark
    // out of the range.
    EXPECT_EQ(paragraph->GetEnd()->GetGlyphOffset(), 13);
}

TEST(Positions, MovesEndsAndLookups)
{
    // "ab¶cd¶": 6 glyphs, the final mark at 5.
    TextDocument t { u"ab", u"c|d" };
    Ref<DocumentPosition> p = t.At(4);
    // 4 + 10 would be 14. The move is limited to 6, one past the final mark, and not to the mark
    // itself.
    p->Move(10);
    EXPECT_EQ(p->GetGlyphOffset(), 6);
    EXPECT_TRUE(p->IsAtEndOfDocument());
    EXPECT_TRUE(p->IsBeyondEndOfDocument());
    // Pulls the position back from 6 to the final mark at 5. Both offsets count as the end of the
    // document, but only 6 counts as beyond it.
    p->LimitToEndOfDocument();
    EXPECT_EQ(p->GetGlyphOffset(), 5);
    EXPECT_TRUE(p->IsAtEndOfDocument());
    EXPECT_FALSE(p->IsBeyondEndOfDocument());
    EXPECT_TRUE(p->IsAtEndOfParagraph());
    p->Move(-100);
    EXPECT_EQ(p->GetGlyphOffset(), 0);
    EXPECT_TRUE(p->IsAtStartOfDocument());

    // Outside moves allowed: below 0 and past the end.
    Ref<DocumentPosition> outside = t.At(1)->NewDocumentPosition(-3, 1);
    EXPECT_EQ(outside->GetGlyphOffset(), -2);
    outside->Move(20);
    EXPECT_EQ(outside->GetGlyphOffset(), 18);

    // Re-basing keeps the absolute offset.
    auto* section = static_cast<Section1*>(t.Content().GetChildSlot(0));
    Paragraph1* second = static_cast<Paragraph1*>(section->GetObject(1));
    // The second paragraph begins at 3, after "ab" and its mark, so offset 1 inside it is 4 in the
    // document.
    Ref<DocumentPosition> relative = DocumentPosition::Create(second, 1);
    EXPECT_EQ(relative->GetGlyphOffset(), 4);
    relative->StartRelativeToTopLevelParent();
    EXPECT_EQ(relative->GetStart(), &t.Content());
    EXPECT_EQ(relative->GetOffsetFromStart(), 4);
    relative = DocumentPosition::Create(second, 1);
    // Moves out of the paragraph the position is based on. From 4 back to 2 it lands on the first
    // paragraph's mark, so GetParagraph must answer the first paragraph.
    relative->Move(-2);
    EXPECT_EQ(relative->GetGlyphOffset(), 2);
    EXPECT_EQ(relative->GetParagraph(), section->GetObject(0));

    // Lookups.
    Ref<DocumentPosition> q = t.At(4);
    EXPECT_EQ(q->GetParagraph(), second);
    // Offset 4 is the letter d, which the separator put into the paragraph's second run.
    EXPECT_EQ(q->GetTextRunAtDocumentPosition(), second->GetChildSlot(1));
    EXPECT_EQ(q->GetSection(), section);
    EXPECT_TRUE(q->IsInMainBody());
    EXPECT_FALSE(q->IsInHeaderFooter());
    EXPECT_TRUE(t.At(3)->IsAtStartOfParagraph());
    EXPECT_TRUE(t.At(0)->IsAtStartOfSection());
    // The last section has no mark of its own: it ends past the final
    // paragraph mark.
    EXPECT_FALSE(t.At(5)->IsAtEndOfSection());
    EXPECT_TRUE(t.At(6)->IsAtEndOfSection());
    EXPECT_FALSE(t.At(3)->IsAtStartOfTable());
    RefPtr<DocumentRange> toEnd = t.At(3)->GetRangeToEndOfParagraph();
    ASSERT_TRUE(toEnd);
    EXPECT_EQ(toEnd->GetEnd()->GetGlyphOffset(), 5);
    // At the mark nothing is left to cover, so the answer is null and not an empty range. The same
    // holds below for a range from the start asked at the start.
    EXPECT_EQ(t.At(5)->GetRangeToEndOfParagraph(), nullptr);
    RefPtr<DocumentRange> fromStart = t.At(5)->GetRangeFromStartOfParagraph();
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(fromStart->GetStart()->GetGlyphOffset(), 3);
    EXPECT_EQ(t.At(3)->GetRangeFromStartOfParagraph(), nullptr);
    // The distance is signed and runs from this position to the other one: 1 - 4 is -3.
    EXPECT_EQ(q->GetCharacterOffset(*t.At(1)), -3);

    // A header's stream: moving back stops at the header's start.
    Ref<HeaderFooter1> header = HeaderFooter1::Create(section);
    header->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"head"), kEnd);
    Ref<DocumentPosition> h = DocumentPosition::Create(header->GetObject(0), 2);
    // The position starts out based on the header's paragraph. Going back past its start makes the
    // header the new base and stops at 0, so it never enters the body text.
    h->Move(-5);
    EXPECT_EQ(h->GetGlyphOffset(), 0);
    EXPECT_EQ(h->GetStart(), header.get());
    EXPECT_TRUE(h->IsInHeaderFooter());
    h->MoveToEnd();
    EXPECT_EQ(h->GetGlyphOffset(), 4);
}

TEST(Positions, CharacterStyleAtThePosition)
{
    TextDocument t { u"ab#cd" };
    auto* paragraph = static_cast<Paragraph1*>(static_cast<Section1*>(t.Content().GetChildSlot(0))->GetObject(0));
    // Only the run before the picture is bold. The run after it has no style of its own, so a bold
    // answer at offset 3 can only have come from across the picture.
    static_cast<TextRun*>(paragraph->GetChildSlot(0))->GetOrCreateCharacterStyle()->SetBold(true);
    // Right after the picture: the run before it answers.
    CharacterStyle* style = t.At(3)->GetCharacterStyle();
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->GetBold());
    // The form with the underscore reports what is set at the position itself and does not fall
    // back to the run before.
    EXPECT_EQ(t.At(3)->GetCharacterStyle_(), nullptr);
    // At the start of an empty paragraph: its initial style.
    TextDocument empty { u"" };
    auto* blank = static_cast<Paragraph1*>(static_cast<Section1*>(empty.Content().GetChildSlot(0))->GetObject(0));
    // The paragraph has no run at all to ask, so this initial style is the only possible source of
    // the italic answer.
    blank->GetOrCreateInitialCharacterStyle()->SetItalic(true);
    ASSERT_TRUE(empty.At(0)->GetCharacterStyle());
    EXPECT_TRUE(empty.At(0)->GetCharacterStyle()->GetItalic());
}
