// The document-level records: the document container and its lists with
// outline text, the slide, master, notes and handout containers, headers
// and footers, colour schemes, slide show records, tags, blobs and the
// round-trip atoms. Each table row is a hand-made record; what a record
// reads it writes back, and what it does not take it keeps in place.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTTagRecords.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace kelmo {
namespace {

using test::Bytes;
using test::Concat;
using test::ExpectRoundTrip;
using test::In;
using test::PersistAtom;
using test::PutU16;
using test::PutU32;
using test::ReadWhole;
using test::Record;
using test::U16Bytes;
using test::U32Bytes;
using test::WriteWhole;
using test::Written;

// Widens each character to one 16-bit unit, low byte first and without a terminator, so "Hi"
// becomes 48 00 69 00. The cast through uint8_t keeps a character above 0x7F from being
// sign-extended where char is signed: 0xE9 stays 0x00E9 instead of turning into 0xFFE9.
Bytes Utf16(const std::string& text)
{
    Bytes out;
    for (char c : text)
        PutU16(out, static_cast<uint8_t>(c));
    return out;
}

// Builds a string record of type 0x0FBA, whose recLen is twice the number of characters. The type
// is the same for names, dates, footers and tag values, so the recInstance passed here is what
// tells a reader which slot the string belongs to.
Bytes Text(uint16_t instance, const std::string& text)
{
    return Record(0, instance, 0x0FBA, Utf16(text));
}

// The innermost item of a choice (choices nest).
MSOfficeRecordBase* Shown(VariableTypePPTRecord& choice)
{
    // A dynamic_cast of null gives null, so a choice with nothing in it ends the loop and yields
    // null. The pointer handed back is still owned by the choice and must not outlive it.
    MSOfficeRecordBase* item = choice.m_pContainedItem_.get();
    while (auto* inner = dynamic_cast<VariableTypePPTRecord*>(item))
        item = inner->m_pContainedItem_.get();
    return item;
}

// --- Flag words ------------------------------------------------------------

TEST(PPTSlideShowRecords, FlagWords)
{
    // 0x0401: manual and automatic advance, the other five clear.
    Bytes slideInfo = Concat({ U32Bytes(1000), U32Bytes(0), { 2, 3 }, U16Bytes(0x0401), { 4, 0, 0, 0 } });
    // The body is 16 bytes: the time, a second word, direction and effect type at offsets 8 and 9,
    // the flag word at 10 and the speed at 12. In 0x0401 the bits set are 0 and 10.
    Ref<SlideShowSlideInfoAtom> info = SlideShowSlideInfoAtom::Create();
    ExpectRoundTrip(*info, Record(0, 0, 0x03F9, slideInfo));
    EXPECT_TRUE(info->fManualAdvance);
    EXPECT_TRUE(info->fAutoAdvance);
    EXPECT_FALSE(info->fHidden || info->fSound || info->fLoopSound || info->fStopSound || info->fCursorVisible);
    EXPECT_EQ(info->slideTime, 1000);
    EXPECT_EQ(info->effectDirection, 2);
    EXPECT_EQ(info->effectType, 3);
    EXPECT_EQ(info->speed, 4);
    // Hiding a slide sets bit 2 alone; undefined bits stay as read.
    info->fHidden = true;
    // The flag word goes from 0x0401 to 0x0405. It sits at offset 10 of the body, behind the
    // 8-byte record header, low byte first: 05, then 04.
    Bytes hidden = WriteWhole(*info);
    EXPECT_EQ(hidden[8 + 10], 0x05);
    EXPECT_EQ(hidden[8 + 11], 0x04);
    // 0xAAAA sets just the odd-numbered bits, so the three flags tested here, at bits 0, 2 and 10,
    // must read as clear. The three 9s after the speed are padding that has to come back
    // unchanged.
    Ref<SlideShowSlideInfoAtom> odd = SlideShowSlideInfoAtom::Create();
    ExpectRoundTrip(
        *odd, Record(0, 0, 0x03F9, Concat({ U32Bytes(0), U32Bytes(0), { 0, 0 }, U16Bytes(0xAAAA), { 0, 9, 9, 9 } })));
    EXPECT_FALSE(odd->fManualAdvance || odd->fHidden || odd->fAutoAdvance);

    // 0x0108: the named show and the hidden scroll bar.
    Bytes docInfo = Concat(
        { { 1, 2, 3, 4 }, U32Bytes(5), U16Bytes(1), U16Bytes(9), Bytes(64, 0), U16Bytes(0x0108), U16Bytes(0) });
    // In 0x0108 the bits set are 3 and 8. The body adds up to 4 + 4 + 2 + 2 + 64 + 2 + 2 = 80
    // bytes, which with the 8-byte header gives the 88 expected from GetLength.
    Ref<SlideShowDocInfoAtom> show = SlideShowDocInfoAtom::Create();
    ExpectRoundTrip(*show, Record(1, 0, 0x0401, docInfo));
    EXPECT_TRUE(show->fDocUseNamedShow);
    EXPECT_TRUE(show->fHideScrollBar);
    EXPECT_FALSE(show->fAutoAdvance || show->fKioskMode || show->fLoopContinuously || show->fBrowseMode);
    EXPECT_EQ(show->endSlide, 9);
    EXPECT_EQ(show->GetLength(), 88u);
}

TEST(PPTSlideShowRecords, InteractiveInformation)
{
    // In the eight single bytes the action is the first (2), the jump the third (3) and the flags
    // the fourth. Flags of 5 set bits 0 and 2, which are fAnimated and fCustomShowReturn; bit 1
    // stays clear.
    Bytes atom = Record(0, 0, 0x0FF3, Concat({ U32Bytes(0), U32Bytes(7), { 2, 1, 3, 5, 0, 0, 0, 0 } }));
    // A mouse-over container followed by a string of any recInstance takes
    // it as its macro name.
    Bytes over = Record(0xF, 1, 0x0FF2, Concat({ atom, Text(5, "Go") }));
    Ref<SlideListWithTextSubContainerOrAtom> entry = SlideListWithTextSubContainerOrAtom::Create();
    ExpectRoundTrip(*entry, over);
    // Two levels have to be unwrapped: the list entry holds another choice, and that one holds the
    // container.
    auto* container = dynamic_cast<InteractiveInfoContainerBase*>(
        dynamic_cast<VariableTypePPTRecord*>(entry->m_pContainedItem_.get())->m_pContainedItem_.get());
    ASSERT_TRUE(container);
    // The class follows from recInstance 1 in the header of the container, as the record type
    // alone does not tell a mouse-over from a click.
    EXPECT_STREQ(container->GetClassName(), "MouseOverInteractiveInfoContainer");
    // The string had recInstance 5 and was still taken, so its presence here shows that the
    // container accepts it by type and position.
    ASSERT_TRUE(container->macroNameAtom);
    EXPECT_TRUE(container->interactiveInfoAtom->fAnimated);
    EXPECT_TRUE(container->interactiveInfoAtom->fCustomShowReturn);
    EXPECT_FALSE(container->interactiveInfoAtom->fStopSound);
    EXPECT_EQ(container->interactiveInfoAtom->action, 2);
    EXPECT_EQ(container->interactiveInfoAtom->jump, 3);
}

TEST(PPTChoices, UnlistedRecordsAreKeptWhole)
{
    // A type (or recInstance) a choice does not list is kept as read and
    // noted; it fails neither the list nor the deck.
    struct Case {
        const char* what;
        Bytes list;
    };
    const Case cases[] = {
        { "an unknown slide list entry",
            Record(0xF, 0, 0x0FF0, Concat({ PersistAtom(2, 256), Record(0, 0, 0x4321, { 1, 2, 3 }) })) },
        { "an action of recInstance 2",
            Record(0xF, 0, 0x0FF0, Record(0xF, 2, 0x0FF2, Record(0, 0, 0x0FF3, Bytes(16, 0)))) },
    };
    // The second case differs from the first in that type 0x0FF2 is one the list knows. Only its
    // recInstance, 2, matches neither kind of action, and that alone must lead to the same result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new helper for each case keeps the note count to the notes of that one read, so
        // exactly one note means the unlisted record was noted once and its neighbours were not.
        Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
        Ref<SlideListWithTextContainer> list = SlideListWithTextContainer::Create();
        ASSERT_TRUE(ReadWhole(*list, c.list, state.get()));
        EXPECT_EQ(WriteWhole(*list), c.list);
        EXPECT_EQ(state->GetNotes().size(), 1u);
        EXPECT_STREQ(dynamic_cast<PPTRecordBase*>(Shown(*list->rgChildRec.back()))->GetClassName(), "opaque");
    }
}

TEST(PPTSlideShowRecords, NamedShows)
{
    struct Case {
        const char* what;
        Bytes show;
        // The expected number of slide ids. It is 0 both for a show without a slides atom and for
        // one whose atom is empty; the round trip is what tells those two apart.
        size_t slides;
    };
    Bytes name = Text(0, "Short");
    const Case cases[] = {
        { "a show without slides", Record(0xF, 0, 0x0411, name), 0 },
        { "three slides", Record(0xF, 0, 0x0411, Concat({ name, Record(0, 0, 0x0412, Bytes(12, 1)) })), 3 },
        { "an empty slides atom", Record(0xF, 0, 0x0411, Concat({ name, Record(0, 0, 0x0412, {}) })), 0 },
        // The odd bytes after the ids are kept.
        { "a body not of whole ids", Record(0xF, 0, 0x0411, Concat({ name, Record(0, 0, 0x0412, Bytes(6, 2)) })), 1 },
    };
    // An id takes four bytes, so a body of 12 gives three ids, and a body of 6 gives one id with
    // two bytes left over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each show is wrapped in the list container, so the round trip covers the list's reading
        // of its child as well as the show itself.
        Bytes shows = Record(0xF, 0, 0x0410, c.show);
        Ref<NamedShowsContainer> container = NamedShowsContainer::Create();
        ExpectRoundTrip(*container, shows);
        ASSERT_EQ(container->rgNamedShow.size(), 1u);
        NamedShowContainer& show = *container->rgNamedShow[0];
        EXPECT_EQ(show.namedShowNameAtom->m_str.GetText(), u"Short");
        // The slides atom is optional, so its pointer has to be tested before the ids are counted.
        EXPECT_EQ(show.namedShowSlidesAtom ? show.namedShowSlidesAtom->rgSlideIdRef.size() : 0u, c.slides);
    }
    // The look-ahead stops at the show's end: a slides atom after it is
    // the next show's business, not this one's.
    Bytes alone = Concat({ Record(0xF, 0, 0x0411, name), Record(0, 0, 0x0412, Bytes(4, 1)) });
    Ref<NamedShowContainer> show = NamedShowContainer::Create();
    // The show is read straight from the stream because bytes are meant to remain after it, and
    // the position it stops at is part of what is tested.
    Ref<MemoryInputStream> in = In(alone);
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    ASSERT_TRUE(show->ReadFromStream(in.get(), helper.get()));
    EXPECT_FALSE(show->namedShowSlidesAtom);
    // The name record is 8 + 10 = 18 bytes, so with the show's own header the stream must stand at
    // 26, the first byte of the slides atom.
    EXPECT_EQ(in->GetOffset(), 8u + name.size());
}

// --- Document container ------------------------------------------------------

Bytes Required()
{
    // These are the children a document cannot do without: the document atom with its 40-byte
    // body, the text information, the drawing group and the master list. The last shares type
    // 0x0FF0 with the slide and notes lists and differs from them in recInstance 1.
    return Concat({ Record(1, 0, 0x03E9, Bytes(40, 0)), Record(0xF, 0, 0x03F2, {}), Record(0xF, 0, 0x040B, {}),
        Record(0xF, 1, 0x0FF0, {}) });
}

// The document container takes its optional children in a fixed order. A record that does not fit
// at its place is kept instead of failing the read, while a missing required child or end atom
// does fail it.
TEST(PPTDocumentContainer, Cases)
{
    Bytes end = Record(0, 0, 0x03EA, {});
    Bytes print = Record(1, 0, 0x1770, { 1, 2, 0, 1, 0 });
    Bytes styles = Record(0, 0, 0x0428, { 9, 9 });
    // A summary holding an empty bookmark collection.
    Bytes summary = Record(1, 0, 0x0402, Record(0xF, 0, 0x07E3, Record(0, 2, 0x07E9, U32Bytes(0))));
    Bytes showInfo = Record(1, 0, 0x0401, Bytes(80, 0));
    Bytes unknown = Record(0, 0, 0x1234, { 1, 2, 3 });
    struct Case {
        const char* what;
        Bytes body;
        bool reads;
        // Counts the records kept from before the end atom. Those found after it are counted
        // apart, in trailing, because they are held in a different list.
        size_t unknownDocumentRecords;
        size_t trailing;
        // Table styles may stand before or after the end atom, and each place has its own slot:
        // styles1 for the one before, styles2 for the one after.
        bool styles1, styles2, slideShow;
    };
    // In the out-of-order case the summary has been taken when the show settings arrive, and their
    // place has passed. They join the record of type 0x1234 among the kept ones, which makes two,
    // and slideShowDocInfoAtom stays null.
    const Case cases[] = {
        { "the required children and the end atom", Concat({ Required(), end }), true, 0, 0, false, false, false },
        { "an unknown record before the end atom", Concat({ Required(), print, styles, unknown, end }), true, 1, 0,
            true, false, false },
        { "slide show settings out of order", Concat({ Required(), summary, showInfo, unknown, end }), true, 2, 0,
            false, false, false },
        { "slide show settings in order", Concat({ Required(), showInfo, summary, end }), true, 0, 0, false, false,
            true },
        { "table styles on both sides of the end atom", Concat({ Required(), styles, end, styles }), true, 0, 0, true,
            true, false },
        { "a record after the last table styles", Concat({ Required(), end, styles, unknown }), true, 0, 1, false, true,
            false },
        { "no end atom", Concat({ Required(), print }), false, 0, 0, false, false, false },
        { "no master list", Concat({ Record(1, 0, 0x03E9, Bytes(40, 0)), Record(0xF, 0, 0x03F2, {}) }), false, 0, 0,
            false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Record(0xF, 0, 0x03E8, c.body);
        Ref<DocumentContainer> document = DocumentContainer::Create();
        // A refused document is not looked at further; what a partly read container holds is not
        // part of the test.
        if (!c.reads) {
            EXPECT_FALSE(ReadWhole(*document, bytes));
            continue;
        }
        ExpectRoundTrip(*document, bytes);
        // The counts matter beside the round trip, since bytes can come back unchanged even if a
        // known record was wrongly kept as an unknown one.
        EXPECT_EQ(document->m_pUnknownDocumentRecords.size(), c.unknownDocumentRecords);
        EXPECT_EQ(document->GetUnknownRecords().size(), c.trailing);
        EXPECT_EQ(static_cast<bool>(document->rtCustomTableStylesAtom1), c.styles1);
        EXPECT_EQ(static_cast<bool>(document->rtCustomTableStylesAtom2), c.styles2);
        EXPECT_EQ(static_cast<bool>(document->slideShowDocInfoAtom), c.slideShow);
        // No case has a slide or notes list, yet each readable one has a master list of the same
        // type. This makes sure that the master list is not taken for one of the others.
        EXPECT_FALSE(document->slideList || document->notesList || document->docInfoList || document->slideHF);
    }
}

TEST(PPTDocumentContainer, ListsMadeAndRead)
{
    Bytes end = Record(0, 0, 0x03EA, {});
    // An empty slide list read from the file stays in it.
    Bytes withEmptyLists
        = Record(0xF, 0, 0x03E8, Concat({ Required(), Record(0xF, 0, 0x0FF0, {}), Record(0xF, 2, 0x0FF0, {}), end }));
    // Reading has to remember that the empty list was present. The container cannot judge by
    // emptiness alone, because further down an equally empty slide list is dropped on writing.
    Ref<DocumentContainer> read = DocumentContainer::Create();
    ExpectRoundTrip(*read, withEmptyLists);
    ASSERT_TRUE(read->slideList && read->notesList);
    // One the program made and left empty is left out; an empty notes list
    // is written.
    Ref<DocumentContainer> made = DocumentContainer::Create();
    // Neither list is given an entry, so what differs between them is only their kind and how each
    // is treated when empty.
    made->slideList = SlideListWithTextContainer::Create();
    made->notesList = NotesListWithTextContainer::Create();
    // In the result, bytes 0 to 7 are the container's header and 8 to 15 the document atom's, so
    // the atom's 40-byte body runs from offset 16 to 55.
    Bytes written = WriteWhole(*made);
    // Reading the bytes back shows which lists were written without searching for them by hand:
    // the reader tells them apart by recInstance, 0 for slides and 2 for notes.
    Ref<DocumentContainer> again = DocumentContainer::Create();
    ASSERT_TRUE(ReadWhole(*again, written));
    EXPECT_FALSE(again->slideList);
    EXPECT_TRUE(again->notesList);
    // A new document atom writes 40 zero bytes and VBA information 0, 0, 2.
    EXPECT_EQ(Bytes(written.begin() + 16, written.begin() + 56), Bytes(40, 0));
    // No field is set before writing, so the three words are the defaults of a new atom.
    Ref<VBAInfoAtom> vba = VBAInfoAtom::Create();
    EXPECT_EQ(WriteWhole(*vba), Record(2, 0, 0x0400, Concat({ U32Bytes(0), U32Bytes(0), U32Bytes(2) })));
}

TEST(PPTDocumentContainer, DocumentInfoList)
{
    Bytes vba = Record(0xF, 1, 0x03FF, Record(2, 0, 0x0400, Concat({ U32Bytes(7), U32Bytes(1), U32Bytes(2) })));
    Bytes view = Record(0xF, 1, 0x0414, Record(0, 0, 0x0415, Bytes(20, 1)));
    Ref<DocInfoListContainer> list = DocInfoListContainer::Create();
    // The view information comes before the VBA information here, and the list must give the
    // entries back in the order they were read.
    ExpectRoundTrip(*list, Record(0xF, 0, 0x07D0, Concat({ view, vba })));
    ASSERT_EQ(list->rgChildRec.size(), 2u);
    // A single level of unwrapping is enough in this list: the entry's item is the container
    // itself, unlike the actions in a slide list.
    auto* container = dynamic_cast<VBAInfoContainer*>(list->rgChildRec[1]->m_pContainedItem_.get());
    ASSERT_TRUE(container);
    EXPECT_EQ(container->vbaInfoAtom->persistIdRef, 7u);
    // An empty list reads; a type the list does not name is kept whole
    // and noted, not a failure of the deck.
    Ref<DocInfoListContainer> empty = DocInfoListContainer::Create();
    ExpectRoundTrip(*empty, Record(0xF, 0, 0x07D0, {}));
    Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
    // The type 0x1234 is the text looked for in the note below, so whoever reads the notes can
    // tell which record was not recognised.
    Bytes strange = Record(0xF, 0, 0x07D0, Record(0, 0, 0x1234, { 5, 6 }));
    Ref<DocInfoListContainer> kept = DocInfoListContainer::Create();
    ASSERT_TRUE(ReadWhole(*kept, strange, state.get()));
    EXPECT_EQ(WriteWhole(*kept), strange);
    // This has to stop the test on a mismatch because the next line takes the first note by index.
    ASSERT_EQ(state->GetNotes().size(), 1u);
    EXPECT_NE(state->GetNotes()[0].find("0x1234"), std::string::npos) << state->GetNotes()[0];
    // An entry whose item fails fails the list.
    Ref<DocInfoListContainer> failing = DocInfoListContainer::Create();
    // Type 0x03FF with recInstance 1 is one the list names, so it is read as a VBA container and
    // not kept whole. Without its atom that read fails, and the failure must reach the list.
    EXPECT_FALSE(ReadWhole(*failing, Record(0xF, 0, 0x07D0, Record(0xF, 1, 0x03FF, {}))));
}

// --- Lists -------------------------------------------------------------------

TEST(PPTDocumentLists, PersistAtomsRaiseTheNextIds)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> ids;
        // The next free id is one above the highest seen, but not below 256. After 300 and 260 it
        // is 301, not 261; after 5 it would be 6, so it stays at 256.
        uint32_t next;
    };
    const Case cases[] = {
        { "300 then 260", { 300, 260 }, 301 },
        { "only 5", { 5 }, 256 },
        { "none", {}, 256 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes slides;
        Bytes notes;
        for (uint32_t id : c.ids) {
            // The same number serves as persist id and slide id, and both lists get the same ids,
            // so one expected value does for both getters.
            slides = Concat({ slides, PersistAtom(id, id) });
            notes = Concat({ notes, PersistAtom(id, id) });
        }
        // One helper is shared by the two reads, as it is the helper and not the list that carries
        // the next ids.
        Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
        Ref<SlideListWithTextContainer> slideList = SlideListWithTextContainer::Create();
        ASSERT_TRUE(ReadWhole(*slideList, Record(0xF, 0, 0x0FF0, slides), state.get()));
        Ref<NotesListWithTextContainer> notesList = NotesListWithTextContainer::Create();
        ASSERT_TRUE(ReadWhole(*notesList, Record(0xF, 2, 0x0FF0, notes), state.get()));
        EXPECT_EQ(state->GetNextSlideId(), c.next);
        EXPECT_EQ(state->GetNextNotesId(), c.next);
    }
}

// While a list is read, the helper remembers the text atoms that later records refer to. A persist
// atom starts a new slide and clears them; chars and bytes are two forms of one text, so the later
// form replaces the earlier.
TEST(PPTDocumentLists, CurrentTextAtoms)
{
    Bytes header = Record(0, 0, 0x0F9F, U32Bytes(1));
    Bytes chars = Record(0, 0, 0x0FA0, Utf16("Hi"));
    Bytes bytes = Record(0, 0, 0x0FA8, { 'y', 'o' });
    struct Case {
        const char* what;
        Bytes entries;
        // What must still be current after the last entry has been read, not what occurred
        // somewhere in the list.
        bool header, chars, bytes;
    };
    // The style run comes after "yo", which has 2 characters. Its paragraph run and its character
    // run each count 3, as the runs also cover the closing paragraph mark.
    const Case cases[] = {
        { "header and chars", Concat({ PersistAtom(2, 256), header, chars }), true, true, false },
        { "then a persist atom", Concat({ header, chars, PersistAtom(2, 256) }), false, false, false },
        { "then bytes", Concat({ header, chars, bytes }), true, false, true },
        { "a style run changes nothing",
            Concat({ header, bytes,
                Record(0, 0, 0x0FA1, Concat({ U32Bytes(3), Bytes { 0, 0 }, U32Bytes(0), U32Bytes(3), U32Bytes(0) })) }),
            true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helper is passed in explicitly because the pointers it is left with after the read
        // are the result under test.
        Ref<PPTReadWriteHelper> state = PPTReadWriteHelper::Create();
        Ref<SlideListWithTextContainer> list = SlideListWithTextContainer::Create();
        Bytes record = Record(0xF, 0, 0x0FF0, c.entries);
        ASSERT_TRUE(ReadWhole(*list, record, state.get()));
        EXPECT_EQ(state->m_pCurrentTextHeaderAtom != nullptr, c.header);
        EXPECT_EQ(state->m_pCurrentTextCharsAtom != nullptr, c.chars);
        EXPECT_EQ(state->m_pCurrentTextBytesAtom != nullptr, c.bytes);
        // Following the current text must not disturb the list: entries that cleared or replaced
        // an atom in the helper are still written in their place.
        EXPECT_EQ(WriteWhole(*list), record);
    }
}

TEST(PPTDocumentLists, ListsOfPersistAtoms)
{
    // Every child of a master list is a persist atom, whatever its type;
    // reserved words and other flag bits are kept as read.
    Bytes odd = Record(
        0, 0, 0x0123, Concat({ U32Bytes(3), U32Bytes(0xFFFFFFFF), U32Bytes(9), U32Bytes(0x80000001), U32Bytes(8) }));
    // The odd record has type 0x0123 and five words. The second is the flags and the fourth the
    // master id, where 0x80000001 would come out negative if it were kept as a signed number.
    Ref<MasterListWithTextContainer> masters = MasterListWithTextContainer::Create();
    ExpectRoundTrip(*masters, Record(0xF, 1, 0x0FF0, odd));
    ASSERT_EQ(masters->rgMasterPersistAtom.size(), 1u);
    EXPECT_TRUE(masters->rgMasterPersistAtom[0]->fNonOutlineData);
    EXPECT_EQ(masters->rgMasterPersistAtom[0]->masterId, 0x80000001u);
    // A persist atom that runs past its list fails the list, never reading
    // past it.
    Bytes overrun = Concat({ Record(0xF, 1, 0x0FF0, PersistAtom(3, 1), 20), Bytes(8, 0) });
    // The list declares 20 bytes, which covers the child's 8-byte header and 12 bytes of its body.
    // The rest is present in the stream, so a check against the stream's end would not notice; the
    // child has to be held to the end of its list.
    Ref<MasterListWithTextContainer> broken = MasterListWithTextContainer::Create();
    EXPECT_FALSE(ReadWhole(*broken, overrun));
    // The slide list's flags: both bools from all 32 bits, written back
    // as read.
    Ref<SlideListWithTextContainer> slides = SlideListWithTextContainer::Create();
    ExpectRoundTrip(*slides, Record(0xF, 0, 0x0FF0, PersistAtom(2, 256, 0xFFFFFFFF)));
    SlidePersistAtom* slide = slides->rgChildRec[0]->GetSlidePersistAtom();
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->fShouldCollapse && slide->fNonOutlineData);
    slide->fShouldCollapse = false;
    // The offset passes the list's header, the atom's header and the persist id, and lands on the
    // low byte of the flags. Clearing fShouldCollapse takes out bit 1, so 0xFF becomes 0xFD and
    // the other bits stay.
    EXPECT_EQ(WriteWhole(*slides)[8 + 8 + 4], 0xFD);
}

// --- Headers and footers and colour schemes --------------------------------------

TEST(PPTHeadersFooters, Cases)
{
    // In 0x0021 the bits set are 0 and 5, the date and the footer. The atom is the same in each
    // case, whatever strings follow it.
    Bytes atom = Record(0, 0, 0x0FDA, Concat({ U16Bytes(3), U16Bytes(0x0021) }));
    Bytes date = Text(0, "1 May");
    Bytes header = Text(1, "Head");
    Bytes footer = Text(2, "Foot");
    struct Case {
        const char* what;
        uint16_t instance;
        Bytes children;
        // Whether each string ended up in its slot. The strings are told apart by recInstance: 0
        // for the date, 1 for the header and 2 for the footer.
        bool date, header, footer;
        // Once a child does not fit, it and whatever follows are kept as they stand. A header on
        // slides therefore takes the footer behind it along: two records kept and no footer set.
        size_t trailing;
    };
    const Case cases[] = {
        { "only the atom", 3, atom, false, false, false, 0 },
        { "notes with date, header and footer", 4, Concat({ atom, date, header, footer }), true, true, true, 0 },
        // The date string after the footer stays inside its container.
        { "a footer before the date", 3, Concat({ atom, footer, date }), false, false, true, 1 },
        { "a header string on slides", 3, Concat({ atom, header, footer }), false, false, false, 2 },
        { "another record inside", 4, Concat({ atom, footer, Record(0, 0, 0x1234, { 1 }) }), false, false, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Record(0xF, c.instance, 0x0FD9, c.children);
        // The two kinds share a record type and differ in recInstance, 3 for slides and 4 for
        // notes. Both arms are converted to the base reference because a conditional needs one
        // common type.
        Ref<HeadersFootersContainerBase> container = c.instance == 3
            ? Ref<HeadersFootersContainerBase>(SlideHeadersFootersContainer::Create())
            : Ref<HeadersFootersContainerBase>(NotesHeadersFootersContainer::Create());
        ExpectRoundTrip(*container, bytes);
        EXPECT_EQ(static_cast<bool>(container->userDateAtom), c.date);
        // Only the notes container has a header slot, so for slides the header expectation is not
        // checked here; there a header string shows up in the count of kept records instead.
        if (auto* notes = dynamic_cast<NotesHeadersFootersContainer*>(container.get())) {
            EXPECT_EQ(notes->GetHeaderAtom() != nullptr, c.header);
        }
        EXPECT_EQ(static_cast<bool>(container->footerAtom), c.footer);
        EXPECT_EQ(container->GetUnknownRecords().size(), c.trailing);
        // The flags come from the atom and are not worked out from the strings: in the first case
        // fHasFooter is set although the container has no footer string.
        EXPECT_TRUE(container->hfAtom->fHasDate && container->hfAtom->fHasFooter);
        EXPECT_FALSE(container->hfAtom->fHasHeader || container->hfAtom->fHasSlideNumber);
    }
    // Only one of two has a footer: unequal.
    Ref<SlideHeadersFootersContainer> a = SlideHeadersFootersContainer::Create();
    // The atoms of the two containers are equal, so the footer string is the only thing that can
    // make them differ.
    Ref<SlideHeadersFootersContainer> b = SlideHeadersFootersContainer::Create();
    ASSERT_TRUE(ReadWhole(*a, Record(0xF, 3, 0x0FD9, atom)));
    ASSERT_TRUE(ReadWhole(*b, Record(0xF, 3, 0x0FD9, Concat({ atom, footer }))));
    EXPECT_FALSE(a->Match(b.get()));
    EXPECT_TRUE(a->Match(a.get()));
    // 0x00FF: all six flags, the undefined bits written back as read.
    Ref<HeadersFootersAtom> all = HeadersFootersAtom::Create();
    ExpectRoundTrip(*all, Record(0, 0, 0x0FDA, Concat({ U16Bytes(0), U16Bytes(0x00FF) })));
    EXPECT_TRUE(all->fHasDate && all->fHasTodayDate && all->fHasUserDate && all->fHasSlideNumber && all->fHasHeader
        && all->fHasFooter);
}

TEST(PPTColorSchemes, AddReadAndWrite)
{
    Ref<SlideSchemeColorSchemeAtom> scheme = SlideSchemeColorSchemeAtom::Create();
    // Fewer than eight colours do not write.
    scheme->AddColor(255, 255, 255);
    // The refused write goes directly to a stream, because its return value is what counts and no
    // bytes are expected.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    EXPECT_FALSE(scheme->WriteToStream(out.get(), helper.get()));
    // Starting at 1 adds seven colours to the one already held, which makes the eight a scheme
    // needs. The refused write before it must have left that first colour in place.
    for (int i = 1; i < 8; ++i)
        scheme->AddColor(static_cast<uint8_t>(i), 0, 0);
    Bytes written = WriteWhole(*scheme);
    // The header takes 8 bytes and the eight colours 4 each: 8 + 32 = 40. The fourth byte of a
    // colour is not given to AddColor and is written as 0.
    ASSERT_EQ(written.size(), 40u);
    EXPECT_EQ(Bytes(written.begin() + 8, written.begin() + 12), (Bytes { 0xFF, 0xFF, 0xFF, 0 }));
    // A read replaces the colours held: eight, the file's.
    Bytes body(32, 0x22);
    // The scheme is full at this point, so a read that added to it instead of replacing would end
    // up with sixteen colours.
    ASSERT_TRUE(ReadWhole(*scheme, Record(0, 1, 0x07F0, body)));
    EXPECT_EQ(scheme->rgSchemeColor.size(), 8u);
    EXPECT_EQ(WriteWhole(*scheme), Record(0, 1, 0x07F0, body));
}

// --- Slide containers ----------------------------------------------------------

Bytes SlideAtomBytes(uint16_t flags = 0x0001)
{
    // The body is 24 bytes: 20 bytes of 1, the flag word at offset 20 and two more bytes. The
    // default flag word sets bit 0 alone.
    return Record(2, 0, 0x03EF, Concat({ Bytes(20, 1), U16Bytes(flags), U16Bytes(0) }));
}
// The smallest drawing the slide, notes, master and handout readers here accept: a container
// around one empty Office drawing record.
Bytes Drawing()
{
    return Record(0xF, 0, 0x040C, Record(0xF, 0, 0xF002, {}));
}
// Eight colours of four bytes each. recInstance 1 marks the scheme a page uses itself; the tests
// pass 6 for a further scheme that must not be taken for it.
Bytes Scheme(uint16_t instance = 1)
{
    return Record(0, instance, 0x07F0, Bytes(32, 0x33));
}

// The order after the colour scheme is name, tags, round trips. Taking a later child closes the
// earlier slots, and the first record that fits nowhere ends the matching, so what follows it is
// kept too.
TEST(PPTSlideContainers, SlideCases)
{
    Bytes tags = Record(0xF, 0, 0x1388, {});
    Bytes name = Text(3, "Intro");
    struct Case {
        const char* what;
        Bytes children;
        bool reads;
        bool named, tagged;
        // Round-trip atoms the slide recognised, against records it merely kept. The same atom of
        // type 0x0422 can land in either, depending on whether an unknown record came before it.
        size_t roundTrips, kept;
    };
    // The name record needs recInstance 3; with 2 it is kept. Behind the tags even a name with
    // recInstance 3 is too late, so named is false and one record is kept.
    const Case cases[] = {
        { "atom, drawing and scheme", Concat({ SlideAtomBytes(), Drawing(), Scheme() }), true, false, false, 0, 0 },
        { "a name after the tags", Concat({ SlideAtomBytes(), Drawing(), Scheme(), tags, name }), true, false, true, 0,
            1 },
        { "a name of another recInstance", Concat({ SlideAtomBytes(), Drawing(), Scheme(), Text(2, "x") }), true, false,
            false, 0, 1 },
        { "name, tags and round trips",
            Concat({ SlideAtomBytes(), Drawing(), Scheme(), name, tags, Record(0, 0, 0x0422, Bytes(8, 0)),
                Record(0, 0, 0x040E, { 1 }) }),
            true, true, true, 2, 0 },
        { "a round trip after an unknown record",
            Concat({ SlideAtomBytes(), Drawing(), Scheme(), Record(0, 0, 0x101D, U32Bytes(0)),
                Record(0, 0, 0x0422, Bytes(8, 0)) }),
            true, false, false, 0, 2 },
        { "no colour scheme", Concat({ SlideAtomBytes(), Drawing() }), false, false, false, 0, 0 },
        { "no drawing", SlideAtomBytes(), false, false, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Record(0xF, 0, 0x03EE, c.children);
        Ref<SlideContainer> slide = SlideContainer::Create();
        if (!c.reads) {
            EXPECT_FALSE(ReadWhole(*slide, bytes));
            continue;
        }
        ExpectRoundTrip(*slide, bytes);
        EXPECT_EQ(static_cast<bool>(slide->slideNameAtom), c.named);
        EXPECT_EQ(static_cast<bool>(slide->slideProgTagsContainer), c.tagged);
        EXPECT_EQ(slide->rgRoundTripSlide.size(), c.roundTrips);
        EXPECT_EQ(slide->GetUnknownRecords().size(), c.kept);
        // Both of these are optional children whose place is before the drawing. No case supplies
        // them, so nothing else may have been taken for them.
        EXPECT_FALSE(slide->slideShowSlideInfoAtom || slide->perSlideHFContainer);
    }
    // A slide whose last child ends the stream reads: the look-ahead finds
    // the container's end, not a missing header.
    Bytes last = Record(0xF, 0, 0x03EE, Concat({ SlideAtomBytes(), Drawing(), Scheme() }));
    Ref<SlideContainer> slide = SlideContainer::Create();
    EXPECT_TRUE(ReadWhole(*slide, last));
    // Flags: no master objects, scheme and background from the master.
    Ref<SlideAtom> atom = SlideAtom::Create();
    // The two assignments set bits 1 and 2, giving 0x06 at offset 20 of the body. Bit 0 stays
    // clear, which shows that a new atom does not have the master's objects switched on.
    atom->slideFlags.fMasterScheme = true;
    atom->slideFlags.fMasterBackground = true;
    EXPECT_EQ(WriteWhole(*atom)[8 + 20], 0x06);
}

TEST(PPTSlideContainers, MasterNotesAndHandout)
{
    // No levels, and a byte after the count each keeps.
    Bytes style0 = Record(0, 0, 0x0FA3, { 0, 0, 1 });
    // The first two bytes are a level count of 0, and the last byte differs so the three styles
    // can be told apart. This one shares recInstance 0 with style0 on purpose.
    Bytes style0b = Record(0, 0, 0x0FA3, { 0, 0, 2 });
    Bytes style1 = Record(0, 1, 0x0FA3, { 0, 0, 3 });
    // A master whose children come in another order than the writing
    // order gives back its bytes.
    Bytes master = Record(0xF, 0, 0x03F8,
        Concat({ SlideAtomBytes(), Drawing(), Scheme(), style1, Scheme(6), style0, style0b, Text(2, "Design"),
            Record(0, 0, 0x0423, { 7 }), Record(0, 0, 0x041C, U32Bytes(5)), Record(1, 0, 0x03F9, Bytes(16, 0)) }));
    Ref<MainMasterContainer> main = MainMasterContainer::Create();
    ExpectRoundTrip(*main, master);
    // Of the two schemes in the master, the one with recInstance 6 goes into this list, while the
    // one with recInstance 1 is the master's own.
    EXPECT_EQ(main->rgSchemeListElementColorScheme.size(), 1u);
    EXPECT_EQ(main->rgTextMasterStyle.size(), 3u);
    ASSERT_TRUE(main->GetTextMasterStyleAtom(0));
    // Two styles have recInstance 0; the lookup gives back the first one read. A recInstance that
    // no style has gives null, as with 4 below.
    EXPECT_EQ(WriteWhole(*main->GetTextMasterStyleAtom(0)), style0);
    EXPECT_FALSE(main->GetTextMasterStyleAtom(4));
    EXPECT_TRUE(main->templateNameAtom && main->roundTripOArtTextStyles12Atom && main->slideShowSlideInfoAtom);
    // Type 0x0423 has a slot of its own, so of the two round-trip atoms only the one of type
    // 0x041C is counted in this list.
    ASSERT_EQ(main->rgRoundTripMainMaster.size(), 1u);
    // A second child of one slot is kept whole where it stood.
    Bytes twice = Record(0xF, 0, 0x03F8,
        Concat({ SlideAtomBytes(), Drawing(), Scheme(), Record(0, 0, 0x0423, { 1 }), Record(0, 0, 0x0423, { 2 }) }));
    Ref<MainMasterContainer> second = MainMasterContainer::Create();
    ExpectRoundTrip(*second, twice);
    // The first atom stays in the slot and the second does not overwrite it, while the round trip
    // above shows that the second is still written.
    EXPECT_TRUE(std::ranges::equal(second->roundTripOArtTextStyles12Atom->GetData(), Bytes { 1 }));

    // A notes page keeps a scheme of another recInstance as read, apart
    // from its own.
    Bytes notes = Record(0xF, 0, 0x03F0,
        Concat({ Record(1, 0, 0x03F1, Concat({ U32Bytes(256), U16Bytes(1), U16Bytes(0) })), Drawing(), Scheme(6),
            Scheme(), Record(0, 0, 0x0427, { 4 }) }));
    Ref<NotesContainer> page = NotesContainer::Create();
    ExpectRoundTrip(*page, notes);
    EXPECT_EQ(page->notesAtom->slideIdRef, 256u);
    // The extra scheme comes before the page's own one here. It must not stop the matching, so the
    // page's scheme and the round-trip atom behind it are still recognised and nothing counts as
    // unknown.
    EXPECT_EQ(page->GetUnknownRecords().size(), 0u);
    EXPECT_EQ(page->rgNotesRoundTripAtom.size(), 1u);
    EXPECT_EQ(page->slideSchemeColorSchemeAtom->rgSchemeColor[0].red, 0x33);

    // A handout's child after its round trips is kept and written back.
    Bytes handout = Record(
        0xF, 0, 0x0FC9, Concat({ Drawing(), Scheme(), Record(0, 0, 0x040E, { 1 }), Record(0, 0, 0x1234, { 2 }) }));
    Ref<HandoutContainer> hand = HandoutContainer::Create();
    // A handout has no leading atom: its children begin with the drawing.
    ExpectRoundTrip(*hand, handout);
    EXPECT_EQ(hand->rgHandoutRoundTripAtom.size(), 1u);
    EXPECT_EQ(hand->GetUnknownRecords().size(), 1u);

    // A master list entry is a main master or a title master; an item
    // that fails fails the choice.
    Ref<MasterOrSlideContainer> entry = MasterOrSlideContainer::Create();
    // The choice goes by record type, and 0x03F8 selects the main master.
    ExpectRoundTrip(*entry, master);
    EXPECT_TRUE(dynamic_cast<MainMasterContainer*>(entry->m_pContainedItem_.get()));
    Ref<MasterOrSlideContainer> broken = MasterOrSlideContainer::Create();
    // Type 0x03EE is one the choice lists, so it is read as a slide container and fails for want
    // of a drawing and a scheme. Keeping the record whole is for unlisted types, not for listed
    // ones that do not read.
    EXPECT_FALSE(ReadWhole(*broken, Record(0xF, 0, 0x03EE, SlideAtomBytes())));
}

// --- Traversal ---------------------------------------------------------------

class RecordingTraverser final : public OfficeBinaryTraverserBase {
public:
    // The constructor is private, so a traverser is made only here, and adoptRef takes over the
    // reference that a new object starts with.
    static Ref<RecordingTraverser> Create() { return adoptRef(new RecordingTraverser()); }
    // The base call must come first, since it puts the record on the stack. The root then sees a
    // stack of one and gets no indent; with an empty stack, size() - 1 would wrap round to a huge
    // number of spaces.
    void RecordStart(Object* record) override
    {
        OfficeBinaryTraverserBase::RecordStart(record);
        seen.push_back(std::string(GetStack().size() - 1, ' ') + dynamic_cast<PPTRecordBase*>(record)->GetClassName());
    }
    // Class names in the order of the visits, indented by one space for each level below the root.
    std::vector<std::string> seen;

private:
    RecordingTraverser() = default;
};

TEST(PPTTraversal, DocumentSlideAndChoice)
{
    Bytes document = Record(0xF, 0, 0x03E8,
        Concat({ Required(), Record(0xF, 0, 0x0FF0, PersistAtom(2, 256)), Record(0, 0, 0x1234, {}),
            Record(0, 0, 0x03EA, {}) }));
    Ref<DocumentContainer> container = DocumentContainer::Create();
    ASSERT_TRUE(ReadWhole(*container, document));
    Ref<RecordingTraverser> traverser = RecordingTraverser::Create();
    container->Traverse(traverser.get());
    // Lists are reported but not entered; unknown records are skipped.
    EXPECT_EQ(traverser->seen,
        (std::vector<std::string> { "DocumentContainer", " DocumentAtom", " DocumentTextInfoContainer", " opaque",
            " MasterListWithTextContainer", " SlideListWithTextContainer", " EndDocumentAtom" }));
    // An empty stack at the end means that each record that was started has also been ended.
    EXPECT_TRUE(traverser->GetStack().empty());

    // The slide show atom stands between the slide atom and the drawing, and the last record, of
    // type 0x7777, is there to be kept and left out of the traversal.
    Bytes slide = Record(0xF, 0, 0x03EE,
        Concat({ SlideAtomBytes(), Record(0, 0, 0x03F9, Bytes(16, 0)), Drawing(), Scheme(),
            Record(0, 0, 0x0422, Bytes(8, 0)), Record(0, 0, 0x7777, {}) }));
    Ref<SlideContainer> slideContainer = SlideContainer::Create();
    ASSERT_TRUE(ReadWhole(*slideContainer, slide));
    Ref<RecordingTraverser> slideTraverser = RecordingTraverser::Create();
    slideContainer->Traverse(slideTraverser.get());
    // A choice is reported as a record of its own, so the round-trip atom appears one level
    // further down, under its RoundTripSlideRecord.
    EXPECT_EQ(slideTraverser->seen,
        (std::vector<std::string> { "SlideContainer", " SlideAtom", " SlideShowSlideInfoAtom", " opaque",
            " SlideSchemeColorSchemeAtom", " RoundTripSlideRecord", "  RoundTripContentMasterId12Atom" }));
}

TEST(PPTTraversal, NotesMasterAndHandout)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> seen;
    };
    Bytes notesAtom = Record(1, 0, 0x03F1, Bytes(8, 0));
    // In the master the text style stands last in the bytes but is reported straight after the
    // slide atom, so the traversal does not follow the order in the file.
    const Case cases[] = {
        // Every present child in writing order, the kept one left out.
        { "a notes page",
            Record(0xF, 0, 0x03F0,
                Concat({ notesAtom, Drawing(), Scheme(), Record(0, 0, 0x040F, { 1 }), Record(0, 0, 0x1234, {}) })),
            { "NotesContainer", " NotesAtom", " opaque", " SlideSchemeColorSchemeAtom", " NotesRoundTripAtom",
                "  RoundTripColorMappingAtom" } },
        { "a master, in writing order",
            Record(0xF, 0, 0x03F8,
                Concat({ SlideAtomBytes(), Drawing(), Scheme(), Text(2, "T"), Record(0, 0, 0x0FA3, { 0, 0 }) })),
            { "MainMasterContainer", " SlideAtom", " TextMasterStyleAtom", " opaque", " SlideSchemeColorSchemeAtom",
                " TemplateNameAtom" } },
        { "the handout traverses nothing", Record(0xF, 0, 0x0FC9, Concat({ Drawing(), Scheme() })),
            { "HandoutContainer" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A RefPtr, unlike a Ref, can start out empty and be filled in one of the branches below.
        RefPtr<PPTRecordBase> record;
        // Byte 2 is the low byte of the record type: 0xF0 for 0x03F0 and 0xF8 for 0x03F8. Whatever
        // is left is the handout, so a new kind of case needs a branch of its own.
        if (c.bytes[2] == 0xF0)
            record = NotesContainer::Create();
        else if (c.bytes[2] == 0xF8)
            record = MainMasterContainer::Create();
        else
            record = HandoutContainer::Create();
        ASSERT_TRUE(ReadWhole(*record, c.bytes));
        Ref<RecordingTraverser> traverser = RecordingTraverser::Create();
        record->Traverse(traverser.get());
        EXPECT_EQ(traverser->seen, c.seen);
    }
}

// --- Tags, blobs and round trips -------------------------------------------------

TEST(PPTTagRecords, Cases)
{
    // A name of 8 characters and 10 bytes of data: the name atom's recLen
    // covers the name alone.
    Ref<UnknownBinaryTag> tag = UnknownBinaryTag::Create();
    // The name record is 8 + 16 = 24 bytes and the data record 8 + 10 = 18. The tag has no header
    // of its own around the two, so its length is simply their sum, 42.
    Bytes pair = Concat({ Text(0, "___PPT99"), Record(0, 0, 0x138B, Bytes(10, 4)) });
    Ref<MemoryInputStream> in = In(pair);
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    ASSERT_TRUE(tag->ReadFromStream(in.get(), helper.get()));
    EXPECT_EQ(tag->GetLength(), pair.size());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(tag->WriteToStream(out.get(), helper.get()));
    Bytes written = Written(out);
    EXPECT_EQ(written, pair);
    // Offset 4 holds the recLen of the name atom: 8 characters of 2 bytes. If it covered the whole
    // tag, a reader would take the data record for part of the name.
    EXPECT_EQ(test::GetU32(written, 4), 16u);
    EXPECT_EQ(written.size() - 24, 18u);

    // A metafile blob of recLen 6 has no metafile bytes; below 6 fails.
    Ref<MetafileBlob> metafile = MetafileBlob::Create();
    // The six bytes are a fixed part that has to be there, so GetLength is 8 + 6 = 14 even without
    // any metafile data.
    ExpectRoundTrip(*metafile, Record(0, 0, 0x0FC1, Bytes(6, 1)));
    EXPECT_TRUE(metafile->GetMetafileData().empty());
    EXPECT_EQ(metafile->GetLength(), 14u);
    Ref<MetafileBlob> shortBlob = MetafileBlob::Create();
    EXPECT_FALSE(ReadWhole(*shortBlob, Record(0, 0, 0x0FC1, Bytes(5, 1))));

    // A smart tag store of recLen 40 survives a read and a save.
    Bytes store(40);
    // Multiples of 7 modulo 256 are all different over 40 bytes, so a moved, lost or zeroed byte
    // shows. They form no readable child either: taken as a header, bytes 4 to 7 would give a
    // length of 0x312A231C.
    for (size_t i = 0; i < store.size(); ++i)
        store[i] = static_cast<uint8_t>(i * 7);
    Ref<SmartTagStore11Container> smart = SmartTagStore11Container::Create();
    ExpectRoundTrip(*smart, Record(0xF, 0, 0x36B3, store));

    // A string tag with and without its value.
    Ref<ProgStringTagContainer> named = ProgStringTagContainer::Create();
    ExpectRoundTrip(*named, Record(0xF, 0, 0x1389, Text(0, "k")));
    EXPECT_FALSE(named->tagValueAtom);
    Ref<ProgStringTagContainer> valued = ProgStringTagContainer::Create();
    // Name and value have the same record type; recInstance 0 marks the name and 1 the value.
    ExpectRoundTrip(*valued, Record(0xF, 0, 0x1389, Concat({ Text(0, "k"), Text(1, "v") })));
    ASSERT_TRUE(valued->tagValueAtom);
    EXPECT_EQ(valued->tagValueAtom->GetText(), u"v");

    // Envelope flags: the three flags, the rest as read.
    Ref<EnvelopeFlags9Atom> envelope = EnvelopeFlags9Atom::Create();
    // With all 32 bits set, the round trip also shows that the bits without a name are not
    // dropped.
    ExpectRoundTrip(*envelope, Record(0, 0, 0x1784, U32Bytes(0xFFFFFFFF)));
    EXPECT_TRUE(envelope->fHasEnvelope && envelope->fEnvelopeVisible && envelope->fEnvelopeDirty);
}

// Lays out a type word, a length word that leaves out the closing zero, the characters and the
// zero. "you" as type 2 becomes 02 00 03 00 79 6F 75 00, 8 bytes. The text must not exceed 65535
// characters, or the length word would be cut.
Bytes SlipString(uint16_t type, const std::string& text)
{
    Bytes out = Concat({ U16Bytes(type), U16Bytes(static_cast<uint16_t>(text.size())) });
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Puts six words, 24 bytes, before the strings. The length and the recipient count are passed in
// and not worked out from the strings, so a test can make them disagree. The fifth word, 0x13,
// sets bits 0, 1 and 4 for the three flags checked below.
Bytes Slip(uint32_t length, uint32_t count, const Bytes& strings)
{
    return Record(1, 0, 0x0406,
        Concat({ U32Bytes(length), U32Bytes(0), U32Bytes(count), U32Bytes(0), U32Bytes(0x13), U32Bytes(0), strings }));
}

TEST(PPTTagRecords, RoutingSlip)
{
    Bytes strings = Concat({ SlipString(1, "me"), SlipString(2, "you"), SlipString(2, "them"), SlipString(3, "Re"),
        SlipString(4, "Text") });
    // The five strings take 7 + 8 + 9 + 7 + 9 = 40 bytes, so recLen is 64. The slip's own length
    // word counts the record header too, hence 72 in the sound case.
    uint32_t recLen = 24 + static_cast<uint32_t>(strings.size());
    struct Case {
        const char* what;
        Bytes record;
        bool reads;
    };
    Bytes tail { 9, 8, 7 };
    // The length word may fall short of the record but not exceed it: with the tail the record
    // holds 75 bytes and 72 is accepted, while 73 against a record of 72 is refused.
    const Case cases[] = {
        { "two recipients, nothing after the message", Slip(recLen + 8, 2, strings), true },
        // The bytes after the message are kept and written back.
        { "three bytes after the message", Slip(recLen + 8, 2, Concat({ strings, tail })), true },
        { "a length past the record", Slip(recLen + 9, 2, strings), false },
        { "2^31 recipients", Slip(recLen + 8, 0x80000000u, strings), false },
        { "a string of 0xFFFF bytes in a short record",
            Slip(recLen + 8, 0, Concat({ U16Bytes(1), U16Bytes(0xFFFF), Bytes(8, 1) })), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DocRoutingSlipAtom> slip = DocRoutingSlipAtom::Create();
        if (!c.reads) {
            EXPECT_FALSE(ReadWhole(*slip, c.record));
            continue;
        }
        ExpectRoundTrip(*slip, c.record);
        // Stops the test if the count is wrong, because the next line takes the second recipient
        // by index.
        ASSERT_EQ(slip->rgRecipientRoutingSlipStrings.size(), 2u);
        // The second recipient is "them"; its closing zero is not counted.
        EXPECT_EQ(slip->rgRecipientRoutingSlipStrings[1].GetStringLength(), 4u);
        EXPECT_TRUE(slip->fOneAfterAnother && slip->fReturnWhenDone && slip->fDocumentRouted);
    }
    // A string of length 0xFFFF reads 65536 bytes: the count does not wrap.
    Bytes longString = Concat({ U16Bytes(1), U16Bytes(0xFFFF), Bytes(0x10000, 'a') });
    // The string's bytes are its length plus the closing one, 0xFFFF + 1 = 0x10000. Worked out in
    // 16 bits that would be 0 and nothing would be read. The last byte here is 'a', so the reader
    // does not insist on a zero.
    DocRoutingSlipString big;
    Ref<MemoryInputStream> in = In(longString);
    ASSERT_TRUE(big.ReadFromStream(in.get()));
    EXPECT_EQ(big.GetLength(), 4u + 0x10000u);
}

TEST(PPTRoundTripRecords, Atoms)
{
    Ref<RoundTripHeaderFooterDefaults12Atom> defaults = RoundTripHeaderFooterDefaults12Atom::Create();
    // Four flags share one byte; the other bits are set as well, to show that they come back.
    ExpectRoundTrip(*defaults, Record(0, 0, 0x0424, { 0xFF }));
    EXPECT_TRUE(defaults->fIncludeDate && defaults->fIncludeFooter && defaults->fIncludeHeader
        && defaults->fIncludeSlideNumber);
    Ref<RoundTripDocFlags12Atom> flags = RoundTripDocFlags12Atom::Create();
    // Of the two bits set one is the flag below, and the other has to survive the round trip.
    ExpectRoundTrip(*flags, Record(0, 0, 0x0425, { 0x03 }));
    EXPECT_TRUE(flags->fCompressPicturesOnSave);
    Ref<RoundTripHFPlaceholder12Atom> placeholder = RoundTripHFPlaceholder12Atom::Create();
    // The field can hold more than the file does: 300 is 0x12C, and only the low byte 0x2C is
    // written.
    placeholder->placeholderId = 300;
    EXPECT_EQ(WriteWhole(*placeholder), Record(0, 0, 0x0420, { 0x2C }));
    Ref<RoundTripShapeCheckSumForCustomLayouts12Atom> sums = RoundTripShapeCheckSumForCustomLayouts12Atom::Create();
    // Eight bytes are the least this atom needs. The 11-byte one below keeps its three extra
    // bytes, and the 7-byte one is refused.
    ExpectRoundTrip(*sums, Record(0, 0, 0x0426, Bytes(8, 1)));
    Ref<RoundTripShapeCheckSumForCustomLayouts12Atom> more = RoundTripShapeCheckSumForCustomLayouts12Atom::Create();
    ExpectRoundTrip(*more, Record(0, 0, 0x0426, Bytes(11, 2)));
    Ref<RoundTripShapeCheckSumForCustomLayouts12Atom> shortSums
        = RoundTripShapeCheckSumForCustomLayouts12Atom::Create();
    EXPECT_FALSE(ReadWhole(*shortSums, Record(0, 0, 0x0426, Bytes(7, 1))));
    Ref<RoundTripContentMasterId12Atom> content = RoundTripContentMasterId12Atom::Create();
    // The first word is above the signed range and must still come back as it was; the instance id
    // is the 16-bit value after it.
    ExpectRoundTrip(*content, Record(0, 0, 0x0422, Concat({ U32Bytes(0x80000000), U16Bytes(3), U16Bytes(0) })));
    EXPECT_EQ(content->GetLength(), 16u);
    EXPECT_EQ(content->contentMasterInstanceId, 3u);
    Ref<SlideLibUrlAtom> url = SlideLibUrlAtom::Create();
    // The address uses the common string type 0x0FBA with recInstance 1, and its 10 bytes make
    // five characters.
    ExpectRoundTrip(*url, Record(0, 1, 0x0FBA, Utf16("abcde")));
    EXPECT_EQ(url->GetCharCount(), 5u);
    Ref<TextHeaderAtom> header = TextHeaderAtom::Create();
    ExpectRoundTrip(*header, Record(0, 0, 0x0F9F, U32Bytes(3)));
    EXPECT_EQ(header->textType, 3);
    Ref<TextCharsAtom> chars = TextCharsAtom::Create();
    // Five bytes are two whole characters and one byte over. The odd byte does not count as a
    // character but is written back.
    ExpectRoundTrip(*chars, Record(0, 0, 0x0FA0, { 'a', 0, 'b', 0, 'c' }));
    EXPECT_EQ(chars->GetCharCount(), 2u);
    Ref<TextBytesAtom> bytes = TextBytesAtom::Create();
    // Each byte stands for the character with the same code, so 0xE9 becomes U+00E9, and the
    // carriage return stays one instead of turning into a line feed.
    ExpectRoundTrip(*bytes, Record(0, 0, 0x0FA8, { 'H', 0x0D, 0xE9 }));
    std::u16string text;
    ASSERT_TRUE(bytes->DescribeText(text));
    EXPECT_EQ(text, u"H\r\u00E9");
}

// --- Hostile decks ---------------------------------------------------------------

TEST(PPTDocumentRecords, EveryPrefixOfAOneSlideDeck)
{
    test::TinyDeck deck = test::MakeSmallDeck();
    // Filled in by each read below and used again for the next, so the reason printed with a
    // failed check is that of the latest read.
    PPTRecordStreams::Status status;
    std::string reason;
    // The undamaged deck is read first. If it already had problems, finding problems in the cut
    // copies would prove nothing.
    RefPtr<PPTRecordStreams> whole
        = PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason);
    ASSERT_TRUE(whole) << reason;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(whole->GetProblems().empty()) << whole->GetProblems().front();
    // The next lines depend on this count and on the order: the document, the slide, then the
    // master, which is held in a choice and therefore gives the name of the choice.
    ASSERT_EQ(whole->GetHelper().m_pLiveRecords.size(), 3u);
    EXPECT_STREQ(whole->GetHelper().m_pLiveRecords[0]->Record().GetClassName(), "DocumentContainer");
    EXPECT_STREQ(whole->GetHelper().m_pLiveRecords[1]->Record().GetClassName(), "SlideContainer");
    EXPECT_STREQ(whole->GetHelper().m_pLiveRecords[2]->Record().GetClassName(), "MasterOrSlideContainer");
    // Cut the document container's body short at every length, keeping
    // the stream's layout: each cut record reads as damaged, never as
    // sound, and never past its bytes.
    uint32_t documentLength = deck.offsets[1];
    // The document record fills the stream up to the second record's offset, 8 bytes of it header.
    // Its true length is thus documentLength - 8, and the loop stops one short of it, so the
    // intact record is not among the cuts.
    for (uint32_t cut = 0; cut + 8 < documentLength; ++cut) {
        test::TinyDeck broken = deck;
        // Overwrites bytes 4 to 7, the recLen of the first record, low byte first. The stream
        // keeps its size, so the other records are still found at their offsets.
        for (int i = 0; i < 4; ++i)
            broken.document[4 + i] = static_cast<uint8_t>(cut >> (8 * i));
        // A heap block of exactly this size lets a memory checker catch a read beyond the last
        // byte, which spare capacity in a vector could hide.
        auto block = std::make_unique<uint8_t[]>(broken.document.size());
        std::memcpy(block.get(), broken.document.data(), broken.document.size());
        std::span<const uint8_t> bytes(block.get(), broken.document.size());
        RefPtr<PPTRecordStreams> streams
            = PPTRecordStreams::ReadStreams(bytes, deck.currentUser, nullptr, status, reason);
        // A damaged document still gives a result: the damage is listed among the problems and
        // does not refuse the deck outright.
        ASSERT_TRUE(streams) << cut << " " << reason;
        EXPECT_FALSE(streams->GetProblems().empty()) << cut;
    }
    // And every prefix of the whole stream, each at the end of its heap
    // block.
    for (size_t length = 0; length < deck.document.size(); ++length) {
        // For the empty prefix one byte is allocated, but the span below still has length 0, so
        // the reader is told that there is nothing to read.
        auto block = std::make_unique<uint8_t[]>(length ? length : 1);
        std::memcpy(block.get(), deck.document.data(), length);
        RefPtr<PPTRecordStreams> streams = PPTRecordStreams::ReadStreams(
            std::span<const uint8_t>(block.get(), length), deck.currentUser, nullptr, status, reason);
        // Either outcome is accepted for a prefix, no result at all or a result that lists
        // problems; what must not happen is a read without complaint. The null test comes first
        // because the second half uses the pointer.
        EXPECT_TRUE(!streams || !streams->GetProblems().empty()) << length;
    }
}

} // namespace
} // namespace kelmo
