// The document's round-trip records: the external object list with its
// OLE, control, media and hyperlink entries and the storages, the views,
// the document tags and their version 9 to 12 records, the web publishing,
// broadcast and option atoms, comment authors, slide list table, summary
// and bookmarks, and the diff trees. Each row is a hand-made record; what a
// record reads it writes back, and what its grammar does not take stays in
// place.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace kelmo {
namespace extras_test {

using test::Bytes;
using test::Concat;
using test::ExpectRoundTrip;
using test::In;
using test::PutU16;
using test::PutU32;
using test::ReadWhole;
using test::Record;
using test::U16Bytes;
using test::U32Bytes;
using test::WriteWhole;
using test::Written;

// The body is the bare UTF-16 units with no terminator, so recLen alone gives the length: ten
// units make 20 body bytes. Strings of many roles share the type 0x0FBA, and in most containers
// here the instance tells them apart, as 1 for a menu name and 3 for a clipboard name.
Bytes Str(uint16_t instance, const std::u16string& text)
{
    Bytes body;
    for (char16_t unit : text)
        PutU16(body, unit);
    return Record(0, instance, 0x0FBA, body);
}

// The children's classes (a choice's item for the choice) in stream order.
std::vector<std::string> ClassesOf(const PPTRecordBase& record)
{
    std::vector<const PPTRecordBase*> children;
    record.CollectChildren(children);
    // Sorting by read offset gives stream order whatever order CollectChildren hands the children
    // over in. It is stable, so children with equal offsets keep the order they were collected in.
    // The offsets mean something only after a read, so callers read the record first.
    std::stable_sort(children.begin(), children.end(),
        [](const PPTRecordBase* a, const PPTRecordBase* b) { return a->GetReadOffset() < b->GetReadOffset(); });
    std::vector<std::string> names;
    for (const PPTRecordBase* child : children) {
        // A choice whose item is absent or is no PPTRecordBase is listed under its own class name,
        // so an unfilled choice shows up as a mismatch and is not skipped.
        const PPTRecordBase* shown = child;
        if (auto* choice = dynamic_cast<const VariableTypePPTRecord*>(child)) {
            if (auto* item = dynamic_cast<const PPTRecordBase*>(choice->m_pContainedItem_.get()))
                shown = item;
        }
        names.push_back(shown->GetClassName());
    }
    return names;
}

using Names = std::vector<std::string>;

// The body is eight bytes: a 32-bit id, 16 bits of flags and 16 zero bits. With its header the
// atom takes 16 bytes, the figure behind the recLen values named in the rows below.
Bytes Media(uint32_t id, uint16_t flags = 0)
{
    return Record(0, 0, 0x1004, Concat({ U32Bytes(id), U16Bytes(flags), U16Bytes(0) }));
}

// Six 32-bit numbers follow the header. Only the fifth varies: it reads back as persistIdRef, the
// number of the persist object that holds the storage, so OleObj(2) names the second record of a
// deck.
Bytes OleObj(uint32_t persist)
{
    return Record(
        1, 0, 0x0FC3, Concat({ U32Bytes(1), U32Bytes(0), U32Bytes(1), U32Bytes(0), U32Bytes(persist), U32Bytes(0) }));
}

// Eight body bytes are enough here, since the tests look only at the class this record gets and at
// its bytes coming back unchanged.
Bytes Metafile()
{
    return Record(0, 0, 0x0FC1, { 8, 0, 1, 0, 2, 0, 9, 9 });
}

// --- External objects -------------------------------------------------------

TEST(PPTExternalObjects, MediaAndHyperlinkContainers)
{
    struct Case {
        const char* what;
        // A factory and not a record, so the table can be const and a row starts from a fresh,
        // unread record when its turn comes.
        std::function<Ref<PPTRecordBase>()> make;
        Bytes bytes;
        // Expected class names in stream order, as ClassesOf gives them. The name opaque marks a
        // record that was kept as bytes because no slot of the container took it.
        Names children;
    };
    // Ten units give a string record of 8 + 20 = 28 bytes. After the 16-byte media atom that makes
    // the 44-byte body named in the second row.
    Bytes path = Str(0, u"clip01.avi");
    // Most containers are tried with and without their optional children. The out-of-order
    // hyperlink shows the rule for sequences: once the target (instance 1) is read, the place for
    // the friendly name (instance 0) has passed, so that string is kept as bytes and still written
    // back.
    const Case cases[] = {
        { "a video of its media atom only", [] { return ExVideoContainer::Create(); }, Record(0xF, 0, 0x1005, Media(4)),
            { "ExMediaAtom" } },
        { "a video with a path of ten units (a 44-byte body)", [] { return ExVideoContainer::Create(); },
            Record(0xF, 0, 0x1005, Concat({ Media(4), path })), { "ExMediaAtom", "UncOrLocalPathAtom" } },
        { "a linked sound of recLen 16", [] { return ExWAVAudioLinkContainer::Create(); },
            Record(0xF, 0, 0x1010, Media(2)), { "ExMediaAtom" } },
        { "a linked sound with its path", [] { return ExWAVAudioLinkContainer::Create(); },
            Record(0xF, 0, 0x1010, Concat({ Media(2), Str(0, u"a.wav") })), { "ExMediaAtom", "UncOrLocalPathAtom" } },
        { "an embedded sound", [] { return ExWAVAudioEmbeddedContainer::Create(); },
            Record(0xF, 0, 0x100F, Concat({ Media(3), Record(1, 1, 0x1013, Concat({ U32Bytes(5), U32Bytes(900) })) })),
            { "ExMediaAtom", "ExWAVAudioEmbeddedAtom" } },
        { "a CD track", [] { return ExCDAudioContainer::Create(); },
            Record(0xF, 0, 0x100E, Concat({ Media(3), Record(0, 0, 0x1012, { 1, 2, 3, 4, 5, 6, 7, 8 }) })),
            { "ExMediaAtom", "ExCDAudioAtom" } },
        { "a movie holding its video", [] { return ExAviMovieContainer::Create(); },
            Record(0xF, 0, 0x1006, Record(0xF, 0, 0x1005, Media(1))), { "ExVideoContainer" } },
        { "a hyperlink with a friendly name and a location but no target",
            [] { return ExHyperlinkContainer::Create(); },
            Record(0xF, 0, 0x0FD7, Concat({ Record(0, 0, 0x0FD3, U32Bytes(1)), Str(0, u"Home"), Str(3, u"slide2") })),
            { "ExHyperlinkAtom", "FriendlyNameAtom", "LocationAtom" } },
        { "a hyperlink's strings out of order: the first one out stays in place",
            [] { return ExHyperlinkContainer::Create(); },
            Record(0xF, 0, 0x0FD7, Concat({ Record(0, 0, 0x0FD3, U32Bytes(1)), Str(1, u"http://a/"), Str(0, u"A") })),
            { "ExHyperlinkAtom", "TargetAtom", "opaque" } },
        { "extra hyperlink information without a screen tip", [] { return ExHyperlink9Container::Create(); },
            Record(0xF, 0, 0x0FE4, Concat({ Record(0, 0, 0x0FD3, U32Bytes(1)), Record(0, 0, 0x1018, U32Bytes(5)) })),
            { "ExHyperlinkRefAtom", "ExHyperlinkFlagsAtom" } },
        { "extra hyperlink information with a screen tip", [] { return ExHyperlink9Container::Create(); },
            Record(0xF, 0, 0x0FE4,
                Concat({ Record(0, 0, 0x0FD3, U32Bytes(1)), Str(0, u"tip"), Record(0, 0, 0x1018, U32Bytes(1)) })),
            { "ExHyperlinkRefAtom", "ScreenTipAtom", "ExHyperlinkFlagsAtom" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> record = c.make();
        // This call reads the bytes into the record as well as comparing the output, so it has to
        // come before the check of the children.
        ExpectRoundTrip(*record, c.bytes);
        EXPECT_EQ(ClassesOf(*record), c.children);
    }
    // The media flags keep their three bits.
    Ref<ExVideoContainer> video = ExVideoContainer::Create();
    // The round-trip helper cannot serve here because the output differs from the input on
    // purpose: flags 0xFFFF come back as 0x0007, the other 13 bits cleared.
    ASSERT_TRUE(ReadWhole(*video, Record(0xF, 0, 0x1005, Media(4, 0xFFFF))));
    EXPECT_EQ(WriteWhole(*video), Record(0xF, 0, 0x1005, Media(4, 0x0007)));
    // A media atom shorter than its fields is no media atom.
    Ref<ExVideoContainer> shortMedia = ExVideoContainer::Create();
    // The atom holds four bytes where its fields need eight. The container needs this child, so
    // the whole read fails, unlike a stray optional child, which would merely stay opaque.
    EXPECT_FALSE(ReadWhole(*shortMedia, Record(0xF, 0, 0x1005, Record(0, 0, 0x1004, U32Bytes(4)))));
}

// Covers the list from the outside in: the bare list, mixed entries, reaching the OLE atom inside
// an entry, link and control containers, and an entry with a wrong length.
TEST(PPTExternalObjects, ListAndOleContainers)
{
    Bytes listAtom = Record(0, 0, 0x040A, U32Bytes(3));
    // The children stand in the order the container takes them: its own atom, the OLE object atom,
    // the strings by rising instance, then the metafile. The clipboard name, instance 3, is left
    // out here, which is allowed.
    Bytes embed = Record(0xF, 0, 0x0FCC,
        Concat({ Record(0, 0, 0x0FCD, Bytes(8, 0)), OleObj(7), Str(1, u"Document"), Str(2, u"Word.Document.8"),
            Metafile() }));
    Bytes hyperlink = Record(0xF, 0, 0x0FD7, Concat({ Record(0, 0, 0x0FD3, U32Bytes(2)), Str(1, u"http://x/") }));
    // The type 0x1234 belongs to no entry class of the list. Such an entry must not fail the list;
    // it has to survive as opaque bytes in its place.
    Bytes strange = Record(0, 0, 0x1234, { 1, 2, 3 });
    // The list atom alone: 20 bytes.
    Ref<ExObjListContainer> empty = ExObjListContainer::Create();
    ExpectRoundTrip(*empty, Record(0xF, 0, 0x0409, listAtom));
    // The container's header takes 8 bytes, the atom's header 8 and its one number 4, which makes
    // 20.
    EXPECT_EQ(WriteWhole(*empty).size(), 20u);
    // An embedded object, a hyperlink and an unknown entry, in that order.
    Ref<ExObjListContainer> list = ExObjListContainer::Create();
    ExpectRoundTrip(*list, Record(0xF, 0, 0x0409, Concat({ listAtom, embed, hyperlink, strange })));
    EXPECT_EQ(ClassesOf(*list), (Names { "ExObjListAtom", "ExOleEmbedContainer", "ExHyperlinkContainer", "opaque" }));
    // Slot 1 holds the entries, after the list atom, so index 0 is the embedded object. An entry
    // is a choice wrapper, and the record it chose has to be taken out of it before its children
    // can be listed.
    auto* entry = dynamic_cast<ExObjListSubContainer*>(list->Children(1)[0].get());
    ASSERT_TRUE(entry);
    auto* item = dynamic_cast<PPTRecordBase*>(entry->m_pContainedItem_.get());
    EXPECT_EQ(
        ClassesOf(*item), (Names { "ExOleEmbedAtom", "ExOleObjAtom", "MenuNameAtom", "ProgIDAtom", "MetafileBlob" }));
    // Takes the entry's record and finds the OLE object atom in it. The 7 given to OleObj(7) must
    // come back under persistIdRef, which ties that field to the fifth number of the atom.
    const ExOleObjAtom* atom = GetOleObjAtom(item);
    ASSERT_TRUE(atom);
    EXPECT_EQ(atom->Value("persistIdRef"), 7u);
    // A linked object whose last child is its metafile ends there.
    Ref<ExOleLinkContainer> link = ExOleLinkContainer::Create();
    // The link atom has three 32-bit numbers where the embed atom has two. All the optional
    // strings are missing, so the metafile directly after the OLE atom must still find its slot.
    ExpectRoundTrip(*link,
        Record(0xF, 0, 0x0FCE,
            Concat(
                { Record(0, 0, 0x0FD1, Concat({ U32Bytes(1), U32Bytes(1), U32Bytes(0) })), OleObj(3), Metafile() })));
    EXPECT_EQ(ClassesOf(*link), (Names { "ExOleLinkAtom", "ExOleObjAtom", "MetafileBlob" }));
    // A control's optional children out of order: the first out stays.
    Ref<ExControlContainer> control = ExControlContainer::Create();
    // The string of instance 3 can only be the clipboard name, whose place lies after the menu
    // name. The string of instance 1 that follows has therefore lost its slot and comes out as
    // opaque.
    ExpectRoundTrip(*control,
        Record(0xF, 0, 0x0FEE,
            Concat({ Record(0, 0, 0x0FFB, U32Bytes(256)), OleObj(4), Str(3, u"clip"), Str(1, u"menu") })));
    EXPECT_EQ(ClassesOf(*control), (Names { "ExControlAtom", "ExOleObjAtom", "ClipboardNameAtom", "opaque" }));
    // An entry whose OLE atom runs past the entry fails the list.
    Bytes torn
        = Record(0xF, 0, 0x0FCC, Concat({ Record(0, 0, 0x0FCD, Bytes(8, 0)), Record(1, 0, 0x0FC3, Bytes(40, 0)) }), 16);
    // The entry states a recLen of 16, which its first atom already uses up (8 bytes of header, 8
    // of body), leaving no room for the OLE atom it needs. The failure is passed up to the list;
    // the entry is not kept as opaque bytes instead.
    Ref<ExObjListContainer> failing = ExObjListContainer::Create();
    EXPECT_FALSE(ReadWhole(*failing, Record(0xF, 0, 0x0409, Concat({ listAtom, torn }))));
}

// All the storage classes share the record type 0x1011. The instance picks the compressed or
// uncompressed form, and the class that does the reading decides what its compressed instance is.
TEST(PPTExternalObjects, Storages)
{
    struct Case {
        const char* what;
        std::function<Ref<PPTStorageRecord>()> make;
        Bytes bytes;
        // False for a row whose read must fail. Such a row has no item to look at, so its
        // itemClass is null.
        bool reads;
        const char* itemClass;
    };
    // Four bytes of decompressed size, then 1000 bytes of data, hence the recLen of 1004. The
    // filler is no deflate stream, so the read must take the stated size as it is without needing
    // to inflate anything.
    Bytes compressedBody = Concat({ U32Bytes(4096), Bytes(1000, 0x5A) });
    // For a control storage the compressed instance is 3, for object and VBA project storages it
    // is 1; an unlisted instance such as 2 is kept whole as opaque. The failing rows cover a body
    // too short for the size field and lengths close to the top of 32 bits, which must not wrap or
    // be allocated unchecked.
    const Case cases[] = {
        { "a compressed object storage of recLen 1004", [] { return ExOleObjStg::Create(); },
            Record(0, 1, 0x1011, compressedBody), true, "ExOleObjStgCompressedAtom" },
        { "an uncompressed object storage", [] { return ExOleObjStg::Create(); }, Record(0, 0, 0x1011, Bytes(30, 7)),
            true, "ExOleObjStgUncompressedAtom" },
        { "an empty uncompressed storage", [] { return ExOleObjStg::Create(); }, Record(0, 0, 0x1011, {}), true,
            "ExOleObjStgUncompressedAtom" },
        { "a control storage of instance 3 is compressed", [] { return ExControlStg::Create(); },
            Record(0, 3, 0x1011, Concat({ U32Bytes(10), Bytes(6, 1) })), true, "ExControlStgCompressedAtom" },
        { "a VBA project storage of instance 1", [] { return VbaProjectStg::Create(); },
            Record(0, 1, 0x1011, Concat({ U32Bytes(10), Bytes(6, 1) })), true, "VbaProjectStgCompressedAtom" },
        { "an object storage of instance 2 is kept whole", [] { return ExOleObjStg::Create(); },
            Record(0, 2, 0x1011, Bytes(9, 3)), true, "opaque" },
        { "a compressed storage of recLen 3", [] { return ExOleObjStg::Create(); }, Record(0, 1, 0x1011, { 1, 2, 3 }),
            false, nullptr },
        { "a storage whose recLen runs past the stream", [] { return VbaProjectStg::Create(); },
            Record(0, 1, 0x1011, U32Bytes(5), 0x7FFFFFF0), false, nullptr },
        { "an uncompressed storage whose recLen runs past the stream", [] { return ExControlStg::Create(); },
            Record(0, 0, 0x1011, Bytes(4, 0), 0xFFFFFFFF), false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTStorageRecord> storage = c.make();
        // A row that must fail ends here, before the code below touches the contained item or
        // compares a null class name.
        if (!c.reads) {
            EXPECT_FALSE(ReadWhole(*storage, c.bytes));
            continue;
        }
        ExpectRoundTrip(*storage, c.bytes);
        // The storage record is itself the choice, so the class being tested is that of the item
        // inside it.
        auto* item = dynamic_cast<PPTRecordBase*>(storage->m_pContainedItem_.get());
        ASSERT_TRUE(item);
        EXPECT_STREQ(item->GetClassName(), c.itemClass);
    }
    Ref<ExOleObjStg> storage = ExOleObjStg::Create();
    ASSERT_TRUE(ReadWhole(*storage, Record(0, 1, 0x1011, compressedBody)));
    // Stops the test before the next lines go through the pointer, which is there only when the
    // compressed form was read.
    ASSERT_TRUE(storage->GetCompressed());
    EXPECT_EQ(storage->GetCompressed()->decompressedSize, 4096u);
    // The data leaves out the four size bytes: of the 1004 body bytes, 1000 must remain.
    EXPECT_TRUE(std::ranges::equal(storage->GetCompressed()->GetCompressedData(), Bytes(1000, 0x5A)));
}

// --- Views --------------------------------------------------------------------

Bytes Zoom(uint8_t reservedFill = 0)
{
    // The body comes to 52 bytes: 16 for the two scale pairs, 24 reserved, 8 for the two numbers
    // 10 and 20, 2 flag bytes and 2 more reserved. The parameter fills only the 26 reserved bytes,
    // so a test can see whether they survive.
    Bytes body = Concat({ U32Bytes(1), U32Bytes(2), U32Bytes(1), U32Bytes(2), Bytes(24, reservedFill), U32Bytes(10),
        U32Bytes(20), { 1, 0 }, Bytes(2, reservedFill) });
    return Record(0, 0, 0x03FD, body);
}

// Besides the containers' children, this test sets two write rules side by side: unused flag bits
// are cleared, while reserved bytes are preserved.
TEST(PPTDocumentViews, Containers)
{
    Bytes slideAtom = Record(0, 0, 0x03FE, { 0, 1, 1 });
    // The guide is reused three times in one row, which shows that the slot repeats and that
    // identical guides are neither merged nor dropped.
    Bytes guide = Record(0, 7, 0x03FB, Concat({ U32Bytes(0), U32Bytes(300) }));
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        Bytes bytes;
        Names children;
    };
    // The same zoom bytes read as ZoomViewInfoAtom in a notes text or slide view and as
    // NoZoomViewInfoAtom in an outline view, so the container picks the class and not the record
    // type. A missing zoom is accepted, and a record that no slot takes is kept in place.
    const Case cases[] = {
        { "a notes text view of recLen 0", [] { return NotesTextViewInfoContainer::Create(); },
            Record(0xF, 1, 0x0413, {}), {} },
        { "a notes text view with its zoom", [] { return NotesTextViewInfoContainer::Create(); },
            Record(0xF, 1, 0x0413, Zoom()), { "ZoomViewInfoAtom" } },
        { "a slide view with three guides and no zoom", [] { return SlideViewInfoInstance::Create(); },
            Record(0xF, 0, 0x03FA, Concat({ slideAtom, guide, guide, guide })),
            { "SlideViewInfoAtom", "GuideAtom", "GuideAtom", "GuideAtom" } },
        { "a record after the guides stays in place", [] { return SlideViewInfoInstance::Create(); },
            Record(0xF, 0, 0x03FA, Concat({ slideAtom, Zoom(), guide, Record(0, 0, 0x1234, { 1 }) })),
            { "SlideViewInfoAtom", "ZoomViewInfoAtom", "GuideAtom", "opaque" } },
        { "an outline view", [] { return OutlineViewInfoContainer::Create(); }, Record(0xF, 1, 0x0407, Zoom()),
            { "NoZoomViewInfoAtom" } },
        { "a sorter view whose first child is no view atom", [] { return SorterViewInfoContainer::Create(); },
            Record(0xF, 1, 0x0408, Record(0, 0, 0x1234, { 1 })), { "opaque" } },
        { "a normal view", [] { return NormalViewSetInfoContainer::Create(); },
            Record(0xF, 1, 0x0414, Record(0, 0, 0x0415, Concat({ Bytes(16, 1), { 1, 1, 0, 3 } }))),
            { "NormalViewSetInfoAtom" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> record = c.make();
        ExpectRoundTrip(*record, c.bytes);
        // SlideViewInfoInstance is a choice and not a container, so the expected children belong
        // to the item it holds. The other classes are listed directly.
        const PPTRecordBase* shown = record.get();
        if (auto* choice = dynamic_cast<VariableTypePPTRecord*>(record.get()))
            shown = dynamic_cast<PPTRecordBase*>(choice->m_pContainedItem_.get());
        EXPECT_EQ(ClassesOf(*shown), c.children);
    }
    // The view's instance picks slide or notes view.
    for (uint16_t instance : { 0, 1, 2 }) {
        Ref<SlideViewInfoInstance> view = SlideViewInfoInstance::Create();
        // The slide view atom alone is enough for either class. Instance 0 gives the slide view; 1
        // and 2 both give the notes view, so a nonzero instance other than 1 does not fail the
        // read.
        ASSERT_TRUE(ReadWhole(*view, Record(0xF, instance, 0x03FA, slideAtom)));
        EXPECT_STREQ(dynamic_cast<PPTRecordBase*>(view->m_pContainedItem_.get())->GetClassName(),
            instance ? "NotesViewInfoContainer" : "SlideViewInfoContainer");
    }
    // The normal view's flags byte keeps its two bits.
    Ref<NormalViewSetInfoContainer> normal = NormalViewSetInfoContainer::Create();
    // The 20-byte body is nineteen bytes of 1 and a flags byte of 0xFF. Only the last byte may
    // change, from 0xFF to 0x03.
    ASSERT_TRUE(ReadWhole(*normal, Record(0xF, 1, 0x0414, Record(0, 0, 0x0415, Concat({ Bytes(19, 1), { 0xFF } })))));
    EXPECT_EQ(WriteWhole(*normal), Record(0xF, 1, 0x0414, Record(0, 0, 0x0415, Concat({ Bytes(19, 1), { 0x03 } }))));
    // Reserved bytes a producer filled are written back as read.
    Ref<NotesTextViewInfoContainer> filled = NotesTextViewInfoContainer::Create();
    // With 0xAB in all 26 reserved bytes, an atom that wrote zeros there would fail the byte
    // comparison.
    ExpectRoundTrip(*filled, Record(0xF, 1, 0x0413, Zoom(0xAB)));
    // A new normal view's atom holds the bar states 1 and 1.
    Ref<NormalViewSetInfoAtom> made = NormalViewSetInfoAtom::Create();
    // Written without a read before it, so these are the values set at creation: 16 zero bytes,
    // the two bar states, then zero.
    EXPECT_EQ(WriteWhole(*made), Record(0, 0, 0x0415, Concat({ Bytes(16, 0), { 1, 1, 0, 0 } })));
}

// --- Options, comments, slide list table ---------------------------------------

TEST(PPTDocumentOptions, Atoms)
{
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        // The read and written bytes are kept apart because some atoms clear bits they do not
        // define. Where nothing is cleared, the two are the same.
        Bytes read;
        Bytes written;
    };
    // The flag rows set more bits than the atom defines and expect the rest to be cleared:
    // 0xFFFFFFFF becomes 0x7FF (11 bits), 0xF becomes 1, and 7 becomes 3. The last two rows show
    // the opposite rule for data: bytes past the known fields, or behind a NUL in a name, are
    // kept.
    const Case cases[] = {
        { "advisor flags of all 32 bits", [] { return PresAdvisorFlags9Atom::Create(); },
            Record(0, 0, 0x177A, U32Bytes(0xFFFFFFFF)), Record(0, 0, 0x177A, U32Bytes(0x7FF)) },
        { "privacy flags 0xF", [] { return FilterPrivacyFlags10Atom::Create(); }, Record(0, 0, 0x36B0, U32Bytes(0xF)),
            Record(0, 0, 0x36B0, U32Bytes(1)) },
        { "toolbar state 0x07", [] { return DocToolbarStates10Atom::Create(); }, Record(0, 0, 0x36B1, { 7 }),
            Record(0, 0, 0x36B1, { 3 }) },
        { "a slide list entry 1, 2, 3", [] { return SlideListEntry10Atom::Create(); },
            Record(0, 0, 0x2EF0, Concat({ U32Bytes(1), U32Bytes(2), U32Bytes(3) })),
            Record(0, 0, 0x2EF0, Concat({ U32Bytes(1), U32Bytes(2), U32Bytes(3) })) },
        { "a photo album atom longer than five bytes keeps the rest", [] { return PhotoAlbumInfo10Atom::Create(); },
            Record(0, 0, 0x36B2, { 1, 0, 2, 5, 0, 0xEE, 0xEE }), Record(0, 0, 0x36B2, { 1, 0, 2, 5, 0, 0xEE, 0xEE }) },
        { "a bookmark entity's 64 name bytes, after a NUL too", [] { return BookmarkEntityAtom::Create(); },
            Record(0, 0, 0x0FD0, Concat({ U32Bytes(4), { 'A', 0, 0, 0, 'x', 'y' }, Bytes(58, 0x11) })),
            Record(0, 0, 0x0FD0, Concat({ U32Bytes(4), { 'A', 0, 0, 0, 'x', 'y' }, Bytes(58, 0x11) })) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> record = c.make();
        ASSERT_TRUE(ReadWhole(*record, c.read));
        EXPECT_EQ(WriteWhole(*record), c.written);
    }
    Ref<SlideListEntry10Atom> entry = SlideListEntry10Atom::Create();
    // Three different numbers are used so that swapped fields would show: the second number is the
    // high half of the time and the third the low half.
    ASSERT_TRUE(ReadWhole(*entry, Record(0, 0, 0x2EF0, Concat({ U32Bytes(1), U32Bytes(2), U32Bytes(3) }))));
    EXPECT_EQ(entry->Value("dwHighDateTime"), 2u);
    EXPECT_EQ(entry->Value("dwLowDateTime"), 3u);
    // New atoms: web publishing writes 0, 0, 1 and zeros; a bookmark entity
    // a zero name; a copyright string its header.
    Ref<HTMLPublishInfoAtom> publish = HTMLPublishInfoAtom::Create();
    // The body is 13 bytes: two 32-bit zeros and five single bytes, the first of them 1. The other
    // tests use the same length when they make this atom from zeros.
    EXPECT_EQ(WriteWhole(*publish), Record(0, 0, 0x177C, Concat({ U32Bytes(0), U32Bytes(0), { 1, 0, 0, 0, 0 } })));
    Ref<HTMLDocInfo9Atom> html = HTMLDocInfo9Atom::Create();
    EXPECT_EQ(WriteWhole(*html), Record(0, 0, 0x177B, Concat({ Bytes(12, 0), { 1, 0, 0, 0 } })));
    Ref<BookmarkEntityAtom> bookmark = BookmarkEntityAtom::Create();
    // The 68 bytes are a 4-byte id and the fixed 64-byte name field, which is written in full even
    // when the name is empty.
    EXPECT_EQ(WriteWhole(*bookmark), Record(0, 0, 0x0FD0, Bytes(68, 0)));
    Ref<CopyrightAtom> copyright = CopyrightAtom::Create();
    // A string with no text still writes its header: instance 1, type 0x0FBA, recLen 0.
    EXPECT_EQ(WriteWhole(*copyright), Record(0, 1, 0x0FBA, {}));
    // The modify password is written back, never described.
    Ref<ModifyPasswordAtom> password = ModifyPasswordAtom::Create();
    // The text itself must come back byte for byte, so hiding it applies to the descriptions only.
    ExpectRoundTrip(*password, Str(3, u"secret"));
    std::u16string text;
    std::string fields;
    // A description is made for people to look at, so the password must not appear in it: the text
    // form is refused and the field form gives a fixed word in place of the value.
    EXPECT_FALSE(password->DescribeText(text));
    password->DescribeFields(fields);
    EXPECT_EQ(fields, "(hidden)");
}

// Checks the order and the optional children of the remaining containers, then the one value here
// that is worked out on writing: the slide list table's count.
TEST(PPTDocumentOptions, Containers)
{
    Bytes required;
    // Seven one-letter strings with the instances 13 to 19, in rising order. These are the ones a
    // broadcast cannot do without, and the class names in the first two rows follow the same
    // order.
    for (uint16_t instance = 13; instance <= 19; ++instance)
        required = Concat({ required, Str(instance, u"x") });
    Bytes info = Record(0, 0, 0x177F, Bytes(34, 0));
    Bytes commentAtom = Record(0, 0, 0x2EE5, Concat({ U32Bytes(2), U32Bytes(9) }));
    // A size atom that states two entries, to go with the two copies of the 12-byte entry below.
    Bytes size2 = Record(0, 0, 0x2EEF, U32Bytes(2));
    Bytes entry = Record(0, 0, 0x2EF0, Bytes(12, 4));
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        Bytes bytes;
        Names children;
    };
    // The optional broadcast strings go around the required ones: instance 1 before them and 20
    // after. A comment author's name is taken with instance 3 as well as 0, but only ahead of the
    // index atom. In the bookmark rows the type 0x0FD0 serves both the container (version 0xF) and
    // the atom inside it (version 0).
    const Case cases[] = {
        { "a broadcast with only its required atoms", [] { return BroadcastDocInfo9Container::Create(); },
            Record(0xF, 0, 0x177E, Concat({ required, info })),
            { "BCPptFilesBaseDirAtom", "BCPptFilesDirAtom", "BCPptFilesBaseUrlAtom", "BCUserNameAtom",
                "BCBroadcastDateTimeAtom", "BCPresentationNameAtom", "BCAsdFileNameAtom", "BroadcastDocInfoAtom" } },
        { "a broadcast with a title and an entry id", [] { return BroadcastDocInfo9Container::Create(); },
            Record(0xF, 0, 0x177E, Concat({ Str(1, u"t"), required, Str(20, u"e"), info })),
            { "BCTitleAtom", "BCPptFilesBaseDirAtom", "BCPptFilesDirAtom", "BCPptFilesBaseUrlAtom", "BCUserNameAtom",
                "BCBroadcastDateTimeAtom", "BCPresentationNameAtom", "BCAsdFileNameAtom", "BCEntryIDAtom",
                "BroadcastDocInfoAtom" } },
        { "web publishing without a named show", [] { return HTMLPublishInfo9Container::Create(); },
            Record(0xF, 0, 0x177D, Concat({ Str(0, u"a.htm"), Record(0, 0, 0x177C, Bytes(13, 0)) })),
            { "FileNameAtom", "HTMLPublishInfoAtom" } },
        { "a comment author's index atom alone", [] { return CommentIndex10Container::Create(); },
            Record(0xF, 0, 0x2EE4, commentAtom), { "CommentIndex10Atom" } },
        { "a comment author named by a string of instance 3", [] { return CommentIndex10Container::Create(); },
            Record(0xF, 0, 0x2EE4, Concat({ Str(3, u"Ann"), commentAtom })),
            { "AuthorNameAtom", "CommentIndex10Atom" } },
        { "a comment index before the name: the name stays in place", [] { return CommentIndex10Container::Create(); },
            Record(0xF, 0, 0x2EE4, Concat({ commentAtom, Str(0, u"Ann") })), { "CommentIndex10Atom", "opaque" } },
        { "a slide list table of two entries", [] { return SlideListTable10Container::Create(); },
            Record(0xF, 0, 0x2EF1, Concat({ size2, entry, entry })),
            { "SlideListTableSize10Atom", "SlideListEntry10Atom", "SlideListEntry10Atom" } },
        { "a slide list table whose size atom says 0", [] { return SlideListTable10Container::Create(); },
            Record(0xF, 0, 0x2EF1, Record(0, 0, 0x2EEF, U32Bytes(0))), { "SlideListTableSize10Atom" } },
        { "a bookmark collection of its seed alone", [] { return BookmarkCollectionContainer::Create(); },
            Record(0xF, 0, 0x07E3, Record(0, 2, 0x07E9, U32Bytes(3))), { "BookmarkSeedAtom" } },
        { "a summary with two bookmarks", [] { return SummaryContainer::Create(); },
            Record(1, 0, 0x0402,
                Record(0xF, 0, 0x07E3,
                    Concat({ Record(0, 2, 0x07E9, U32Bytes(3)),
                        Record(0xF, 0, 0x0FD0, Concat({ Record(0, 0, 0x0FD0, Bytes(68, 1)), Str(1, u"v") })),
                        Record(0xF, 0, 0x0FD0, Concat({ Record(0, 0, 0x0FD0, Bytes(68, 2)), Str(1, u"") })) }))),
            { "BookmarkCollectionContainer" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> record = c.make();
        ExpectRoundTrip(*record, c.bytes);
        EXPECT_EQ(ClassesOf(*record), c.children);
    }
    // The table's count follows its entries: a removed entry, a count one
    // smaller; a count past the entries read as what is there, the record
    // that is no entry kept in place.
    Ref<SlideListTable10Container> table = SlideListTable10Container::Create();
    ASSERT_TRUE(ReadWhole(*table, Record(0xF, 0, 0x2EF1, Concat({ size2, entry, entry }))));
    // Only the entry is removed; the size atom in memory is left alone. The write has to take the
    // count from the entries, so the 2 that was read becomes 1.
    table->Children(SlideListTable10Container::kEntries).pop_back();
    EXPECT_EQ(WriteWhole(*table), Record(0xF, 0, 0x2EF1, Concat({ Record(0, 0, 0x2EEF, U32Bytes(1)), entry })));
    Ref<SlideListTable10Container> tooMany = SlideListTable10Container::Create();
    // It has the same 12-byte body as an entry and differs only in its type. The entries must
    // therefore end at the first record of another type, and neither the stated count of 9 nor the
    // body's length may carry the reading on.
    Bytes stranger = Record(0, 0, 0x1234, Bytes(12, 4));
    ASSERT_TRUE(
        ReadWhole(*tooMany, Record(0xF, 0, 0x2EF1, Concat({ Record(0, 0, 0x2EEF, U32Bytes(9)), entry, stranger }))));
    EXPECT_EQ(ClassesOf(*tooMany), (Names { "SlideListTableSize10Atom", "SlideListEntry10Atom", "opaque" }));
}

// --- Diff trees ----------------------------------------------------------------

Bytes Diff(int32_t gmiTag, uint32_t flags, const Bytes& children = {})
{
    // The atom's body is 12 bytes: four zero bytes, the gmiTag and the flags. That makes 20 bytes
    // with its header and 28 for a diff without children, a size the nesting test below depends
    // on.
    Bytes atom
        = Record(0, 0, 0x2EEE, Concat({ { 0, 0, 0, 0 }, U32Bytes(static_cast<uint32_t>(gmiTag)), U32Bytes(flags) }));
    return Record(0xF, 0, 0x2EED, Concat({ atom, children }));
}

// Lists a diff's children without its own atom. The atom comes first in the stream and therefore
// first in the sorted names. The diff must have been read successfully, since erasing from an
// empty list is undefined.
Names DiffClasses(const DiffContainer& diff)
{
    Names names = ClassesOf(diff);
    names.erase(names.begin());
    return names;
}

// All diffs share the container type 0x2EED and the atom type 0x2EEE. What a child is has to come
// from its gmiTag, the parent's kind and flags, and its position.
TEST(PPTDocumentDiffs, Containers)
{
    struct Case {
        const char* what;
        // The kind is handed to Create because the outermost record does not say by its type which
        // diff it is. For nested diffs the parent settles it.
        PPTDiffKind kind;
        Bytes bytes;
        Names children;
    };
    Bytes text = Diff(9, 4);
    Bytes click = Diff(23, 0);
    // In a master list the gmiTag picks the class of an entry: 3 gives a main master diff, 2 a
    // slide diff, and 7 fits neither and stays opaque. A main master diff does not take a slide
    // diff as its child, though the same record is a valid entry of the list.
    const Case cases[] = {
        { "a list with no children", PPTDiffKind::ShapeList, Diff(6, 0), {} },
        { "a shape diff's text and two interactive infos", PPTDiffKind::Shape,
            Diff(0, 3, Concat({ text, click, click })),
            { "TextDiffContainer", "InteractiveInfoDiffContainer", "InteractiveInfoDiffContainer" } },
        { "a main master diff whose child is a slide diff: none taken", PPTDiffKind::MainMaster, Diff(3, 0, Diff(2, 0)),
            { "opaque" } },
        { "a master list of a main master and two slides", PPTDiffKind::MasterList,
            Diff(0, 0, Concat({ Diff(3, 0), Diff(2, 0), Diff(2, 0) })),
            { "MainMasterDiffContainer", "SlideDiffContainer", "SlideDiffContainer" } },
        { "a master list entry of another gmiTag stays in place", PPTDiffKind::MasterList,
            Diff(0, 0, Concat({ Diff(3, 0), Diff(7, 0) })), { "MainMasterDiffContainer", "opaque" } },
        { "a slide diff's shapes, slide show and notes", PPTDiffKind::Slide,
            Diff(2, 0x440, Concat({ Diff(6, 0, Diff(1, 0)), Diff(11, 0), Diff(10, 2) })),
            { "ShapeListDiffContainer", "SlideShowDiffContainer", "NotesDiffContainer" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DiffContainer> diff = DiffContainer::Create(c.kind);
        ExpectRoundTrip(*diff, c.bytes);
        EXPECT_EQ(DiffClasses(*diff), c.children);
    }
    // Records shorter than their fixed part fail: an atom of 8 bytes, an
    // atom longer than its container, a list whose atom overruns it.
    Bytes shortAtom = Record(0xF, 0, 0x2EED, Record(0, 0, 0x2EEE, Bytes(8, 0)));
    // The container's length is right, but the atom inside claims 40 bytes where 12 follow. The
    // atom has to be measured against its container before it is read.
    Bytes overrun = Record(0xF, 0, 0x2EED, Record(0, 0, 0x2EEE, Bytes(12, 0), 40));
    // The third case is a container with no atom at all. The atom is required in a diff, so an
    // empty body fails too.
    for (const Bytes& bytes : { shortAtom, overrun, Record(0xF, 0, 0x2EED, {}) }) {
        Ref<DiffContainer> list = DiffContainer::Create(PPTDiffKind::SlideList);
        EXPECT_FALSE(ReadWhole(*list, bytes));
    }
    // A text diff is 28 bytes with only its word-list bit kept.
    Ref<DiffContainer> textDiff = DiffContainer::Create(PPTDiffKind::Text);
    // Setting every flag shows which one is kept: 0xFFFFFFFF comes back as 4.
    ASSERT_TRUE(ReadWhole(*textDiff, Diff(9, 0xFFFFFFFF)));
    EXPECT_EQ(WriteWhole(*textDiff), Diff(9, 4));
    EXPECT_EQ(WriteWhole(*textDiff).size(), 28u);
    Ref<DiffContainer> slide = DiffContainer::Create(PPTDiffKind::Slide);
    ASSERT_TRUE(ReadWhole(*slide, Diff(2, 0xFFFFFFFF)));
    // Looks at the field itself, which shows that the mask is applied on reading and not only on
    // writing. 0x1DF3 keeps bits 0, 1, 4 to 8 and 10 to 12.
    EXPECT_EQ(slide->diffAtom->flags, 0x1DF3u);
    // A diff tree: the reviewer and the document's diff.
    Ref<DiffTree10Container> tree = DiffTree10Container::Create();
    // The inner diffs carry the gmiTag 1 for the document and 0 for the list inside it. With no
    // flags set on the document diff, that list is taken as the master list.
    ExpectRoundTrip(*tree, Record(0xF, 0, 0x2EEC, Concat({ Str(0, u"Rev"), Diff(1, 0, Diff(0, 0)) })));
    // The next line goes through this pointer, so the test has to stop here if the document diff
    // was not found.
    ASSERT_TRUE(tree->GetDocDiff());
    EXPECT_EQ(DiffClasses(*tree->GetDocDiff()), (Names { "MasterListDiffContainer" }));
}

// The document diff's header-and-footer diffs follow the slideHeaderFooter
// and notesHeaderFooter flags (as the format describes the container), not
// slideSize: with only slideSize set, the first child is the master list.
TEST(PPTDocumentDiffs, DocumentDiffFlags)
{
    struct Case {
        const char* what;
        // The flags of the document diff's atom. They say which optional children to expect, so
        // they have to agree with the children given in the same row.
        uint32_t flags;
        Bytes children;
        Names read;
    };
    // One record serves for slides and for notes. Both read as HeaderFooterDiffContainer, so the
    // class names show how many were taken but not which slot each one filled.
    Bytes hf = Diff(12, 0);
    // The master list and the slide list both have the gmiTag 0, as does the named show list
    // further down. The reader can tell them apart only by the flags and the order, so changing
    // the order of the children in a row changes their classes.
    Bytes masters = Diff(0, 0, Diff(3, 0));
    Bytes slides = Diff(0, 0, Diff(2, 0));
    // In the third row the same kind of list, Diff(0, 0), becomes a named show list because its
    // flag is set; without the flag the first such list is the master list. The first row shows
    // that a slide list after the masters needs no flag.
    const Case cases[] = {
        { "slideSize alone: no header and footer diff", DiffContainer::kSlideSize, Concat({ masters, slides }),
            { "MasterListDiffContainer", "SlideListDiffContainer" } },
        { "slide and notes headers and footers", DiffContainer::kSlideHeaderFooter | DiffContainer::kNotesHeaderFooter,
            Concat({ hf, hf, masters, slides }),
            { "HeaderFooterDiffContainer", "HeaderFooterDiffContainer", "MasterListDiffContainer",
                "SlideListDiffContainer" } },
        { "notes headers and footers, a named show list",
            DiffContainer::kNotesHeaderFooter | DiffContainer::kNamedShowList, Concat({ hf, Diff(0, 0), masters }),
            { "HeaderFooterDiffContainer", "NamedShowListDiffContainer", "MasterListDiffContainer" } },
        { "the slide list flag of the other reading makes no slide list diff", DiffContainer::kSlideHeaderFooter,
            Concat({ hf, masters }), { "HeaderFooterDiffContainer", "MasterListDiffContainer" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DiffContainer> doc = DiffContainer::Create(PPTDiffKind::Document);
        // The gmiTag 1 is the document's own, as in the diff tree test above. The flags must also
        // come back unchanged, because the round trip compares the whole atom.
        ExpectRoundTrip(*doc, Diff(1, c.flags, c.children));
        EXPECT_EQ(DiffClasses(*doc), c.read);
    }
}

// A tree nested far deeper than the grammar allows reads without recursing
// into it: what no slot takes is kept whole.
TEST(PPTDocumentDiffs, DeepNesting)
{
    // Deep enough that one call frame per level would be likely to exhaust the stack, so a
    // recursive read, write or destruction would crash here.
    constexpr uint32_t kDepth = 100000;
    // The innermost diff is 28 bytes long, the same as the part each level adds, so both lengths
    // enter the sums below.
    Bytes core = Diff(9, 0);
    Bytes atom = Diff(6, 0);
    // Each level is a list's header and atom before the level inside it.
    Bytes level(atom.begin() + 8, atom.end());
    Bytes nested;
    // 100000 levels of 28 bytes and the 28-byte core come to 2,800,028 bytes. The stream is
    // written from the outside in; nesting calls to Diff would copy the whole inner tree again at
    // every level, which grows with the square of the depth.
    nested.reserve(kDepth * atom.size() + core.size());
    for (uint32_t i = 0; i < kDepth; ++i) {
        // The number of bytes inside level i after its own atom. The outermost level has 99999 *
        // 28 + 28 = 2,800,000; the innermost has only the 28 bytes of the core.
        uint32_t inner = (kDepth - 1 - i) * static_cast<uint32_t>(atom.size()) + static_cast<uint32_t>(core.size());
        // The first four header bytes, which hold version, instance and type, are the same at
        // every level. Only the recLen after them changes: the 20-byte atom plus what is nested,
        // so 48 at the innermost level.
        Bytes header(atom.begin(), atom.begin() + 4);
        PutU32(header, static_cast<uint32_t>(level.size()) + inner);
        nested.insert(nested.end(), header.begin(), header.end());
        nested.insert(nested.end(), level.begin(), level.end());
    }
    nested.insert(nested.end(), core.begin(), core.end());
    Ref<DiffContainer> list = DiffContainer::Create(PPTDiffKind::ShapeList);
    ExpectRoundTrip(*list, nested);
    // The list takes its one child as a shape diff. Nothing in the output shows the deeper levels
    // as records, yet the round trip above proves that their bytes are all still there.
    EXPECT_EQ(DiffClasses(*list), (Names { "ShapeDiffContainer" }));
}

// --- Document tags ------------------------------------------------------------------

Bytes Tag(const std::u16string& name, const Bytes& data)
{
    // The name comes before the data because it decides how the data is read: the same 0x138B
    // record can become a version extension or a plain blob.
    return Record(0xF, 0, 0x138A, Concat({ Str(0, name), Record(0, 0, 0x138B, data) }));
}

// An absent data record gives the same empty list as an extension without children. Callers that
// care about the difference have to check the data pointer first.
Names DataClasses(const DocProgBinaryTagContainer& tag)
{
    return tag.data ? ClassesOf(*tag.data) : Names {};
}

TEST(PPTDocumentTags, BinaryTags)
{
    Bytes grid = Record(0, 0, 0x040D, Concat({ U32Bytes(1), U32Bytes(2) }));
    // The smallest comment author, with an index atom and no name. It is used twice in one row to
    // show that this slot repeats.
    Bytes comments = Record(0xF, 0, 0x2EE4, Record(0, 0, 0x2EE5, Bytes(8, 0)));
    Bytes defaults10 = Record(0, 0, 0x0FB4, U32Bytes(0));
    // A two-byte body for instance 0. The same record is put before and after the line-break rules
    // to test that its position is kept.
    Bytes style9 = Record(0, 0, 0x0FAD, U16Bytes(0));
    Bytes kinsoku9 = Record(0xF, 2, 0x0FC8, Record(0, 3, 0x0FD2, U32Bytes(0)));
    Bytes diffTree = Record(0xF, 0, 0x2EEC, Concat({ Str(0, u"R"), Diff(1, 0, Diff(0, 0)) }));
    struct Case {
        const char* what;
        Bytes bytes;
        const char* dataClass;
        Names children;
    };
    // A tag's name must match exactly, in case and to its end; otherwise the data stays a blob.
    // Version 10 takes its children in a fixed order, so text defaults after the grid spacing are
    // opaque. Version 9 takes the types it lists in whatever order they come. The last row has a
    // grid atom of 4 bytes where 8 are needed: the data falls back to a blob and the tag still
    // reads.
    const Case cases[] = {
        { "version 10: grid spacing and two comment authors", Tag(u"___PPT10", Concat({ grid, comments, comments })),
            "PP10DocBinaryTagExtension",
            { "GridSpacing10Atom", "CommentIndex10Container", "CommentIndex10Container" } },
        { "version 10: grid spacing before text defaults, which stay in place",
            Tag(u"___PPT10", Concat({ grid, defaults10 })), "PP10DocBinaryTagExtension",
            { "GridSpacing10Atom", "opaque" } },
        { "version 10: a diff tree and the modify password", Tag(u"___PPT10", Concat({ diffTree, Str(3, u"pw") })),
            "PP10DocBinaryTagExtension", { "DiffTree10Container", "ModifyPasswordAtom" } },
        { "version 10: empty data", Tag(u"___PPT10", {}), "PP10DocBinaryTagExtension", {} },
        { "lower-case ___ppt10 keeps its data whole", Tag(u"___ppt10", grid), "BinaryTagDataBlob", {} },
        { "___PPT13 keeps its data whole", Tag(u"___PPT13", grid), "BinaryTagDataBlob", {} },
        { "___PPT2001 keeps its data whole", Tag(u"___PPT2001", grid), "BinaryTagDataBlob", {} },
        { "version 12 of empty data", Tag(u"___PPT12", {}), "PP12DocBinaryTagExtension", {} },
        { "version 12 with its flags", Tag(u"___PPT12", Record(0, 0, 0x0425, { 1 })), "PP12DocBinaryTagExtension",
            { "RoundTripDocFlags12Atom" } },
        { "version 9: two style atoms around the line-break rules, written as read",
            Tag(u"___PPT9", Concat({ style9, kinsoku9, style9 })), "PP9DocBinaryTagExtension",
            { "TextMasterStyle9Atom", "KinsokuContainer", "TextMasterStyle9Atom" } },
        { "version 9: a child of a type it does not list stays in place",
            Tag(u"___PPT9", Concat({ Record(0, 0, 0x1234, { 1 }), Record(0, 0, 0x177A, U32Bytes(1)) })),
            "PP9DocBinaryTagExtension", { "opaque", "PresAdvisorFlags9Atom" } },
        { "version 11: smart tags and outline properties",
            Tag(u"___PPT11", Concat({ Record(0xF, 0, 0x36B3, U32Bytes(0)), Record(0xF, 0, 0x0FB5, {}) })),
            "PP11DocBinaryTagExtension", { "SmartTagStore11Container", "OutlineTextProps11Container" } },
        { "version 10 data that does not read as its records is kept whole",
            Tag(u"___PPT10", Record(0, 0, 0x040D, U32Bytes(1))), "BinaryTagDataBlob", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DocProgBinaryTagContainer> tag = DocProgBinaryTagContainer::Create();
        ExpectRoundTrip(*tag, c.bytes);
        // Has to come before the class name is asked for, and it keeps DataClasses from passing an
        // absent data record off as an empty one.
        ASSERT_TRUE(tag->data);
        EXPECT_STREQ(tag->data->GetClassName(), c.dataClass);
        // A blob has no child records to compare, so for those rows the class name and the round
        // trip are the whole check.
        if (std::strcmp(c.dataClass, "BinaryTagDataBlob") != 0) {
            EXPECT_EQ(DataClasses(*tag), c.children);
        }
    }
    // A tags container of recLen 0, and one of a string and a binary tag.
    Ref<DocProgTagsContainer> none = DocProgTagsContainer::Create();
    ExpectRoundTrip(*none, Record(0xF, 0, 0x1388, {}));
    Ref<DocProgTagsContainer> tags = DocProgTagsContainer::Create();
    // A string tag holds its name with instance 0 and its value with instance 1. It stands before
    // the binary tag here so that the list has to choose a class for each entry.
    Bytes stringTag = Record(0xF, 0, 0x1389, Concat({ Str(0, u"k"), Str(1, u"v") }));
    ExpectRoundTrip(*tags, Record(0xF, 0, 0x1388, Concat({ stringTag, Tag(u"___PPT10", grid) })));
    EXPECT_EQ(ClassesOf(*tags), (Names { "ProgStringTagContainer", "DocProgBinaryTagContainer" }));
}

// An empty version 10 extension that ends the stream reads nothing past
// its data.
TEST(PPTDocumentTags, EmptyExtensionAtTheStreamEnd)
{
    // The last eight bytes of this stream are the data record's header with recLen 0. A reader
    // that looked for a first child without checking the length would read beyond the end.
    Bytes tag = Tag(u"___PPT10", {});
    Ref<DocProgBinaryTagContainer> container = DocProgBinaryTagContainer::Create();
    ExpectRoundTrip(*container, tag);
    // The same case without the tag around it: the extension's own header is now the entire
    // stream.
    Ref<PP10DocBinaryTagExtension> data = PP10DocBinaryTagExtension::Create();
    ExpectRoundTrip(*data, Record(0, 0, 0x138B, {}));
}

// --- A document holding one record of each class ----------------------------------

Bytes DocumentWithEveryExtra()
{
    Bytes listAtom = Record(0, 0, 0x040A, U32Bytes(1));
    Bytes embed = Record(
        0xF, 0, 0x0FCC, Concat({ Record(0, 0, 0x0FCD, Bytes(8, 0)), OleObj(2), Str(2, u"Excel.Sheet.8"), Metafile() }));
    Bytes hyperlink = Record(0xF, 0, 0x0FD7, Concat({ Record(0, 0, 0x0FD3, U32Bytes(2)), Str(1, u"http://x/") }));
    // This movie has the type 0x1007, where the table above used 0x1006 for the other movie class.
    // Both wrap the same 0x1005 video container.
    Bytes movie = Record(0xF, 0, 0x1007, Record(0xF, 0, 0x1005, Concat({ Media(3), Str(0, u"m.mpg") })));
    Bytes exObjList = Record(0xF, 0, 0x0409, Concat({ listAtom, embed, hyperlink, movie }));
    Bytes required13;
    for (uint16_t instance = 13; instance <= 19; ++instance)
        required13 = Concat({ required13, Str(instance, u"b") });
    // The records that go only with version 9, one of each, with bodies of zeros where the values
    // do not matter but the lengths do: 16, 13 and 34 bytes for the web and broadcast atoms.
    Bytes pp9 = Tag(u"___PPT9",
        Concat(
            { Record(0xF, 0, 0x0FE4, Concat({ Record(0, 0, 0x0FD3, U32Bytes(2)), Record(0, 0, 0x1018, U32Bytes(1)) })),
                Record(0, 0, 0x177A, U32Bytes(3)), Record(0, 0, 0x177B, Bytes(16, 0)),
                Record(0xF, 0, 0x177D, Concat({ Str(0, u"f"), Record(0, 0, 0x177C, Bytes(13, 0)) })),
                Record(0xF, 0, 0x177E, Concat({ required13, Record(0, 0, 0x177F, Bytes(34, 0)) })),
                Record(0, 0, 0x0FB0, Bytes(8, 0)) }));
    // The order of these records matters. A child placed after its slot has passed would be kept
    // as opaque bytes, and the test that walks this document would then fail. A new record has to
    // go where the extension expects it.
    Bytes pp10 = Tag(u"___PPT10",
        Concat({ Record(0, 0, 0x040D, Bytes(8, 0)), Record(0xF, 0, 0x2EE4, Record(0, 0, 0x2EE5, Bytes(8, 0))),
            Record(0, 0, 0x32C8, U32Bytes(1)), Str(1, u"c"), Str(2, u"k"), Record(0, 0, 0x36B0, U32Bytes(1)),
            Record(0, 0, 0x36B1, { 1 }),
            Record(0xF, 0, 0x2EF1, Concat({ Record(0, 0, 0x2EEF, U32Bytes(1)), Record(0, 0, 0x2EF0, Bytes(12, 0)) })),
            Record(0xF, 0, 0x2EEC, Concat({ Str(0, u"R"), Diff(1, 0, Diff(0, 0, Diff(3, 0))) })), Str(3, u"pw"),
            Record(0, 0, 0x36B2, Bytes(5, 0)) }));
    Bytes tags = Record(0xF, 0, 0x1388, Concat({ pp9, pp10, Tag(u"___PPT12", Record(0, 0, 0x0425, { 0 })) }));
    // One view of each kind, in a list without a fixed count. The outline and sorter views get the
    // same zoom bytes as the others.
    Bytes views = Concat({ Record(0xF, 1, 0x0414, Record(0, 0, 0x0415, Bytes(20, 0))),
        Record(
            0xF, 0, 0x03FA, Concat({ Record(0, 0, 0x03FE, { 0, 1, 0 }), Zoom(), Record(0, 7, 0x03FB, Bytes(8, 0)) })),
        Record(0xF, 1, 0x0413, Zoom()), Record(0xF, 1, 0x0407, Zoom()), Record(0xF, 1, 0x0408, Zoom()) });
    Bytes docInfo = Record(0xF, 0, 0x07D0, Concat({ views, tags }));
    Bytes summary = Record(1, 0, 0x0402,
        Record(0xF, 0, 0x07E3,
            Concat({ Record(0, 2, 0x07E9, U32Bytes(1)),
                Record(0xF, 0, 0x0FD0, Concat({ Record(0, 0, 0x0FD0, Bytes(68, 0)), Str(1, u"v") })) })));
    // The records come in the order the document takes them, from its atom to the end record
    // 0x03EA. The empty containers in between carry no data for these tests but keep their places
    // in the sequence.
    return Record(0xF, 0, 0x03E8,
        Concat({ Record(1, 0, 0x03E9, Bytes(40, 0)), exObjList, Record(0xF, 0, 0x03F2, {}), Record(0xF, 0, 0x040B, {}),
            Record(0xF, 1, 0x0FF0, {}), docInfo, summary, Record(0, 0, 0x03EA, {}) }));
}

// Checks the document as a whole in three steps: it comes back unchanged, no record in it except
// one was left unread, and it fails when cut short at any length.
TEST(PPTDocumentExtras, EveryClassInOneDocument)
{
    Bytes bytes = DocumentWithEveryExtra();
    Ref<DocumentContainer> document = DocumentContainer::Create();
    ExpectRoundTrip(*document, bytes);
    ASSERT_TRUE(document->exObjList && document->summary && document->docInfoList);
    // Records the document has no slot for would be gathered in this list. The round trip alone
    // would not show them, since unknown records are written back as well.
    EXPECT_TRUE(document->m_pUnknownDocumentRecords.empty());
    // No record of this document is kept opaque (the empty drawing group,
    // whose OfficeArt header is missing, aside).
    std::vector<const PPTRecordBase*> work { document.get() };
    size_t records = 0;
    // Walks the tree with its own stack, so the depth of the document does not matter. The order
    // of the visits does not matter either, because the check is made on one record at a time.
    while (!work.empty()) {
        const PPTRecordBase* record = work.back();
        work.pop_back();
        ++records;
        // An opaque record here means that a class stopped recognising its bytes. Since it would
        // still come back unchanged, only this check would notice. The type is printed to show
        // which record it was.
        EXPECT_TRUE(record->Header().recType == 0x040B || std::strcmp(record->GetClassName(), "opaque") != 0)
            << "type " << record->Header().recType;
        std::vector<const PPTRecordBase*> children;
        record->CollectChildren(children);
        for (const PPTRecordBase* child : children) {
            // The choice wrapper is replaced by the record inside it, so the walk reaches that
            // record's children and does not count the wrapper as a record of its own.
            if (auto* choice = dynamic_cast<const VariableTypePPTRecord*>(child)) {
                if (auto* item = dynamic_cast<const PPTRecordBase*>(choice->m_pContainedItem_.get()))
                    child = item;
            }
            work.push_back(child);
        }
    }
    // A lower bound that keeps the walk honest: if CollectChildren returned too little, the loop
    // would visit few records and pass without having checked much.
    EXPECT_GT(records, 80u);
    // Every shorter prefix fails, none reads past what it was given.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Ref<DocumentContainer> cut = DocumentContainer::Create();
        // Each prefix is copied into a buffer of just its length, so reading past the cut leaves
        // the buffer and a memory checker can see it. The outer recLen still states the full size,
        // which is why no shorter length can be accepted.
        EXPECT_FALSE(ReadWhole(*cut, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    }
}

// The storages the list's OLE atoms and the VBA information name are live
// records of their classes, and a save gives them back; a storage nothing
// names is kept whole while the deck is open and dropped, and named, by the
// save.
TEST(PPTDocumentExtras, StoragesAreLiveRecords)
{
    // The embedded object names persist object 2 and the control names 3. Those numbers must fit
    // the order of the records given to MakeDeck below.
    Bytes exObjList = Record(0xF, 0, 0x0409,
        Concat({ Record(0, 0, 0x040A, U32Bytes(2)),
            Record(0xF, 0, 0x0FCC, Concat({ Record(0, 0, 0x0FCD, Bytes(8, 0)), OleObj(2) })),
            Record(0xF, 0, 0x0FEE, Concat({ Record(0, 0, 0x0FFB, U32Bytes(256)), OleObj(3) })) }));
    // The first of the three numbers, 4, is the persist object of the VBA project storage.
    Bytes vba = Record(0xF, 0, 0x07D0,
        Record(0xF, 1, 0x03FF, Record(2, 0, 0x0400, Concat({ U32Bytes(4), U32Bytes(1), U32Bytes(2) }))));
    Bytes document = Record(0xF, 0, 0x03E8,
        Concat({ Record(1, 0, 0x03E9, Bytes(40, 0)), exObjList, Record(0xF, 0, 0x03F2, {}), Record(0xF, 0, 0x040B, {}),
            Record(0xF, 1, 0x0FF0, {}), vba, Record(0, 0, 0x03EA, {}) }));
    // The records become persist objects 1 to 5 in this order. The four storages share the type
    // 0x1011, so the class of each comes from the record that names it: 2 by the object, 3 by the
    // control, 4 by the VBA information. Nothing names 5.
    test::TinyDeck deck = test::MakeDeck({ document, Record(0, 1, 0x1011, Concat({ U32Bytes(64), Bytes(12, 1) })),
        Record(0, 3, 0x1011, Concat({ U32Bytes(8), Bytes(4, 2) })),
        Record(0, 1, 0x1011, Concat({ U32Bytes(8), Bytes(4, 3) })), Record(0, 0, 0x1011, Bytes(5, 4)) });
    PPTRecordStreams::Status status;
    std::string reason;
    RefPtr<PPTRecordStreams> streams
        = PPTRecordStreams::ReadStreams(deck.document, deck.currentUser, nullptr, status, reason);
    ASSERT_TRUE(streams) << reason;
    EXPECT_TRUE(streams->GetProblems().empty());
    Names live;
    // Collects the class of each live record in the order the helper holds them, which the next
    // check expects to be the order of the persist objects.
    for (const Ref<LiveRecordHolder>& holder : streams->GetHelper().m_pLiveRecords)
        live.push_back(holder->Record().GetClassName());
    // The unnamed storage is listed as opaque: without a record that refers to it there is no
    // telling which storage class it belongs to.
    EXPECT_EQ(live, (Names { "DocumentContainer", "ExOleObjStg", "ExControlStg", "VbaProjectStg", "opaque" }));
    RefPtr<Data> written;
    RefPtr<Data> user;
    ASSERT_TRUE(streams->WriteStreams(written, user, reason)) << reason;
    Bytes out(written->Bytes(), written->Bytes() + written->Length());
    // offsets[4] is where the fifth record starts. Everything before it, the document and the
    // three named storages, must be written byte for byte as it was; what follows has to differ,
    // because the fifth storage is gone.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + deck.offsets[4]),
        Bytes(deck.document.begin(), deck.document.begin() + deck.offsets[4]));
    const std::vector<std::string>& notes = streams->GetHelper().GetNotes();
    // Exactly one note is expected, so the save may not report the storages it kept. The assertion
    // also protects the use of the first note below.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("dropped persist object 5"), std::string::npos) << notes[0];
    // Reads the saved streams again, which shows that the user stream and the document written
    // together still fit each other after an object was dropped.
    RefPtr<PPTRecordStreams> again = PPTRecordStreams::ReadStreams(
        out, Bytes(user->Bytes(), user->Bytes() + user->Length()), nullptr, status, reason);
    ASSERT_TRUE(again) << reason;
    EXPECT_TRUE(again->GetProblems().empty());
    // The document and its three named storages make four; the dropped one must not come back as
    // an empty entry.
    EXPECT_EQ(again->GetHelper().m_pLiveRecords.size(), 4u);
}

} // namespace extras_test
} // namespace kelmo
