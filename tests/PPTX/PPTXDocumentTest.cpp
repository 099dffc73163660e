// The PPTX package: its part tree, slide edits, and saves that keep every
// byte no edit touched.

#include "PPTXTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace kelmo {
namespace {

using namespace pptxtest;

// Gives the part names in presentation order, which shows a move or a deletion. Without a
// presentation the list is empty.
std::vector<std::string> SlideNames(const PPTXDocument& package)
{
    std::vector<std::string> names;
    PPTXPresentation* presentation = package.GetPresentation();
    for (uint32_t i = 0; presentation && i < presentation->GetSlideCount(); ++i)
        names.push_back(Text(presentation->GetSlide(i)->GetPartName()));
    return names;
}

// A failed save is recorded and replaced by empty data, so callers can go on without a null check.
Ref<Data> Save(PPTXDocument& package)
{
    RefPtr<Data> saved = package.SaveToData();
    EXPECT_TRUE(saved);
    return saved ? saved.releaseNonNull() : Data::Create(std::vector<uint8_t>());
}

// Loads every part the tree reaches: trees and relationships.
void LoadEverything(PPTXDocument& package)
{
    // Needs a package that was read successfully, since the presentation is dereferenced
    // unchecked.
    PPTXPresentation& presentation = *package.GetPresentation();
    // The results are dropped on purpose. What matters is that the calls have run, so that a later
    // save shows whether loading alone changes what is written.
    auto load = [&](PPTXSlideBase& part) {
        part.GetXMLDocument(package);
        part.GetRelationships(package);
    };
    for (uint32_t i = 0; i < presentation.GetSlideMasterCount(); ++i) {
        load(*presentation.GetSlideMaster(i));
        for (const Ref<PPTXSlideBase>& layout : presentation.GetSlideMaster(i)->GetLayouts(package))
            load(layout);
    }
    for (uint32_t i = 0; i < presentation.GetNotesMasterCount(); ++i)
        load(*presentation.GetNotesMaster(i));
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i) {
        PPTXSlideBase& slide = *presentation.GetSlide(i);
        load(slide);
        // Notes slides are not listed by the presentation, so they are found through the slide's
        // relationship. The part object is made here just for loading and is released at the end
        // of the block; a slide without notes gives null and is skipped.
        if (RefPtr<String> notes = slide.GetRelatedPartName(
                package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide")) {
            Ref<PPTXSlideBase> part = PPTXSlideBase::Create(PPTXPartKind::NotesSlide, notes.releaseNonNull());
            load(part);
        }
    }
}

TEST(PPTXDocument, CorpusNoOpSaveKeepsEveryEntryEvenAfterLoadingEveryPart)
{
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    if (SharedDir().empty() || !manifest)
        GTEST_SKIP() << "no shared corpus";
    std::string line;
    int checked = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // Runs rows whose second column is pptx, whose fourth is "no" and whose ninth does not
        // mention "fuzzed". A row with an empty last column is also skipped if that leaves eight
        // fields, because splitting with getline yields no field after a final tab.
        if (fields.size() < 9 || fields[1] != "pptx" || fields[3] != "no"
            || fields[8].find("fuzzed") != std::string::npos)
            continue;
        SCOPED_TRACE(fields[0]);
        std::ifstream in(SharedDir() + "/corpus/" + fields[0], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<Data> source = Data::Create(std::move(bytes));
        Ref<PPTXDocument> package = PPTXDocument::Create();
        // A failed read fails the test but not the loop, so the other decks are still checked.
        // Such a deck doesn't count as checked.
        if (!package->ReadFromData(source)) {
            ADD_FAILURE() << "read failed: " << (package->GetReadFailure() ? package->GetReadFailure() : "");
            continue;
        }
        // One package is saved twice, and the order matters: the untouched save has to come first,
        // because loading can't be undone.
        for (bool loadAll : { false, true }) {
            if (loadAll)
                LoadEverything(package);
            Ref<Data> saved = Save(package);
            std::vector<std::string> names;
            std::map<std::string, std::string> out = EntriesOf(saved, &names);
            // The list of names keeps repeats while the map merges them, so a difference in size
            // means that a name occurs twice.
            EXPECT_EQ(names.size(), out.size()) << "an entry is written twice";
            // The maps compare names and contents but not the order of entries. EXPECT_TRUE around
            // the comparison keeps whole packages out of the failure message.
            EXPECT_TRUE(out == EntriesOf(source)) << (loadAll ? "after loading every part" : "untouched");
        }
        ++checked;
    }
    // Without this, a manifest with no matching row would pass although nothing was tested.
    EXPECT_GT(checked, 0);
}

TEST(PPTXDocument, ReadsThePartTreeLazily)
{
    Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256", "300" }, { false, true } })));
    PPTXPresentation* presentation = package->GetPresentation();
    ASSERT_TRUE(presentation);
    ASSERT_EQ(1u, presentation->GetSlideMasterCount());
    ASSERT_EQ(1u, presentation->GetNotesMasterCount());
    ASSERT_EQ(2u, presentation->GetSlideCount());
    PPTXSlideBase& slide = *presentation->GetSlide(1);
    // Must come before any call that could parse the slide. It shows that reading the package has
    // left the slide's XML unloaded; the id and relationship id below are available all the same.
    EXPECT_FALSE(slide.PeekXMLDocument());
    EXPECT_EQ(300u, slide.GetId());
    EXPECT_EQ("rId12", Text(slide.GetRelationshipId()));
    EXPECT_EQ("ppt/notesSlides/notesSlide2.xml",
        Text(slide
                 .GetRelatedPartName(
                     *package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide")
                 .get()));
    // Layouts are asked for with the package at hand, so the master can look them up when they are
    // needed.
    const std::vector<Ref<PPTXSlideBase>>& layouts = presentation->GetSlideMaster(0)->GetLayouts(*package);
    ASSERT_EQ(1u, layouts.size());
    EXPECT_EQ("ppt/slideLayouts/slideLayout1.xml", Text(layouts[0]->GetPartName()));
    // This is 2^31 + 1. Layout ids start at 2^31, above the range of slide ids, and don't fit a
    // signed 32-bit integer.
    EXPECT_EQ(2147483649u, layouts[0]->GetId());
    EXPECT_EQ("title", Text(layouts[0]->GetRootAttribute(*package, u"type").get()));
}

// Slide ids run from 256 up to, but not including, 2^31. The next one is normally the highest plus
// one: 256 and 300 give 301, not 257. When that would leave the range, the lowest free id is
// taken: with 256, 257 and 2147483647 in use, it is 258. Ids below the range give 256, and text
// that is not a valid id is ignored.
TEST(PPTXDocument, NextSlideIdStaysInRange)
{
    struct Case {
        std::vector<std::string> ids;
        uint32_t next;
    } cases[] = {
        { { "256", "300" }, 301 },
        { { "12" }, 256 },
        { {}, 256 },
        { { "2147483647" }, 256 },
        { { "256", "257", "2147483647" }, 258 },
        { { "x", "-5", "300" }, 301 },
    };
    for (const Case& c : cases) {
        // The empty list is handled apart because front and back need at least one element.
        SCOPED_TRACE(c.ids.empty() ? std::string("none") : c.ids.front() + "…" + c.ids.back());
        Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ c.ids })));
        ASSERT_TRUE(package->GetPresentation());
        EXPECT_EQ(c.next, package->GetPresentation()->GetNextSlideId());
    }
}

TEST(PPTXDocument, MoveSlideReordersListAndSavesOnlyThePresentation)
{
    // The target is a gap in the list as it stood before the move, not the final index. Moving 0
    // to 2 puts the slide in front of the one at index 2, giving 1, 0, 2. Moving 1 to 1 or to 2
    // therefore changes nothing, and a target past the end, such as 99, means the end.
    struct Case {
        uint32_t from, to;
        std::vector<int> order;
    } cases[] = {
        { 0, 2, { 1, 0, 2 } },
        { 0, 3, { 1, 2, 0 } },
        { 2, 0, { 2, 0, 1 } },
        { 1, 1, { 0, 1, 2 } },
        { 1, 2, { 0, 1, 2 } },
        { 0, 99, { 1, 2, 0 } },
    };
    Ref<Data> source = MakeZip(MakeDeck({ { "256", "257", "258" } }));
    std::map<std::string, std::string> before = EntriesOf(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Each case reads the source again, so no case starts from the order another one left.
        Ref<PPTXDocument> package = ReadDeck(source);
        ASSERT_TRUE(package->GetPresentation()->MoveSlide(c.from, c.to));
        Ref<Data> saved = Save(package);
        Ref<PPTXDocument> reread = ReadDeck(saved);
        std::vector<std::string> expected;
        // The cases number slides from 0 and the files from 1. A slide keeps its file name when it
        // moves; what changes is the order in the presentation's list.
        for (int n : c.order)
            expected.push_back("ppt/slides/slide" + std::to_string(n + 1) + ".xml");
        // Checked on the edited package and on the saved one, so the model and the written XML
        // have to agree.
        EXPECT_EQ(expected, SlideNames(package));
        EXPECT_EQ(expected, SlideNames(reread));
        std::map<std::string, std::string> after = EntriesOf(saved);
        // Reordering touches the slide list, which is in presentation.xml, so the other source
        // entries must come back byte for byte.
        for (const auto& [name, bytes] : before) {
            if (name != "ppt/presentation.xml") {
                EXPECT_EQ(bytes, after[name]) << name;
            }
        }
    }
    Ref<PPTXDocument> package = ReadDeck(source);
    // The source index, unlike the target, is not clamped: with three slides, 3 is refused.
    EXPECT_FALSE(package->GetPresentation()->MoveSlide(3, 0));
}

TEST(PPTXDocument, DeleteSlideRemovesItsEntriesAndItsNotesSlide)
{
    // The flags give a notes slide to the second slide alone, the one deleted below.
    Ref<Data> source = MakeZip(MakeDeck({ { "256", "257", "258" }, { false, true, false } }));
    Ref<PPTXDocument> package = ReadDeck(source);
    ASSERT_TRUE(package->GetPresentation()->DeleteSlide(1));
    // Index 2 was valid before the deletion. That it is refused now shows that the count has gone
    // down to two.
    EXPECT_FALSE(package->GetPresentation()->DeleteSlide(2));
    Ref<Data> saved = Save(package);
    std::map<std::string, std::string> after = EntriesOf(saved);
    for (const char* gone : { "ppt/slides/slide2.xml", "ppt/slides/_rels/slide2.xml.rels",
             "ppt/notesSlides/notesSlide2.xml", "ppt/notesSlides/_rels/notesSlide2.xml.rels" })
        EXPECT_EQ(0u, after.count(gone)) << gone;
    // Each trace of the slide has to go: its entry in the slide list, its relationship and its
    // content type. A leftover in one of these would name a part that is no longer in the package.
    EXPECT_EQ(std::string::npos, after["ppt/presentation.xml"].find("rId12"));
    EXPECT_EQ(std::string::npos, after["ppt/_rels/presentation.xml.rels"].find("slide2.xml"));
    EXPECT_EQ(std::string::npos, after["[Content_Types].xml"].find("/ppt/slides/slide2.xml"));
    EXPECT_EQ(std::string::npos, after["[Content_Types].xml"].find("notesSlide2.xml"));
    EXPECT_NE(std::string::npos, after["[Content_Types].xml"].find("/ppt/slides/slide3.xml"));
    Ref<PPTXDocument> reread = ReadDeck(saved);
    // The remaining slides keep their names; slide3.xml is not renumbered to fill the gap.
    EXPECT_EQ((std::vector<std::string> { "ppt/slides/slide1.xml", "ppt/slides/slide3.xml" }), SlideNames(reread));
}

TEST(PPTXDocument, MainPartKinds)
{
    // A null failure means the deck must be read; otherwise the message must match exactly. The
    // macro-enabled type is accepted, and the third case differs in letter case alone, so content
    // types have to be compared without regard to case.
    struct Case {
        const char* contentType;
        const char* failure;
    } cases[] = {
        { kPresentationMain, nullptr },
        { "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml", nullptr },
        { "APPLICATION/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml", nullptr },
        { "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
            "the main part is a slide show, not a presentation" },
        { "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
            "the main part is a template, not a presentation" },
        { "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
            "the main part is not a presentation" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        Entries entries = MakeDeck({ .slideIds = { "256" }, .mainContentType = c.contentType });
        // A binary entry the model doesn't know. In the cases that can be read, it must come
        // through the save unchanged.
        entries.push_back({ "ppt/vbaProject.bin", std::string("\xD0\xCF\x11\xE0 macros", 10) });
        Ref<Data> source = MakeZip(entries);
        Ref<PPTXDocument> package = PPTXDocument::Create();
        bool read = package->ReadFromData(source);
        if (c.failure) {
            EXPECT_FALSE(read);
            EXPECT_STREQ(c.failure, package->GetReadFailure());
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_TRUE(EntriesOf(Save(package)) == EntriesOf(source));
    }
}

TEST(PPTXDocument, PresentationPartOfAnotherNameKeepsItsOwnRelationships)
{
    // The relationships part takes its name from the main part, so deck.xml has
    // _rels/deck.xml.rels. Code that assumed presentation.xml would miss the slides on reading, or
    // write a second relationships part on saving.
    Ref<Data> source = MakeZip(MakeDeck({ .slideIds = { "256", "257" }, .presentationPart = "ppt/deck.xml" }));
    Ref<PPTXDocument> package = ReadDeck(source);
    EXPECT_EQ((std::vector<std::string> { "ppt/slides/slide1.xml", "ppt/slides/slide2.xml" }), SlideNames(package));
    ASSERT_TRUE(package->GetPresentation()->DeleteSlide(0));
    std::map<std::string, std::string> after = EntriesOf(Save(package));
    EXPECT_EQ(0u, after.count("ppt/_rels/presentation.xml.rels"));
    EXPECT_EQ(std::string::npos, after["ppt/_rels/deck.xml.rels"].find("slide1.xml"));
    EXPECT_NE(std::string::npos, after["ppt/_rels/deck.xml.rels"].find("slide2.xml"));
}

TEST(PPTXDocument, HostileSlideListEntriesAreNotModelled)
{
    // Each entry fails as a slide in its own way, and none may become one. The id in entry 406
    // carries the number 2^32, which a 32-bit parse would not hold, and the last entry has no
    // relationship id at all.
    std::string extra = std::string("<p:sldId id=\"400\" r:id=\"rIdNone\"/>") // names nothing
        + "<p:sldId id=\"401\" r:id=\"rId1\"/>" // a master
        + "<p:sldId id=\"402\" r:id=\"rIdSelf\"/>" // the presentation part
        + "<p:sldId id=\"403\" r:id=\"rIdTwice\"/>" // slide 1 again
        + "<p:sldId id=\"404\" r:id=\"rIdFar\"/>" // climbs out of the package
        + "<p:sldId id=\"405\" r:id=\"rIdExternal\"/>" + "<p:sldId id=\"406\" r:id=\"rId4294967296\"/>"
        + "<p:sldId id=\"407\"/>";
    // The target of rIdTwice is absolute and in another letter case, yet it names slide 1, because
    // part names are compared without regard to case. Accepting it would put one part into the
    // list twice.
    std::string rels = std::string("<Relationship Id=\"rIdSelf\" Type=\"") + kR
        + "/slide\" Target=\"presentation.xml\"/><Relationship Id=\"rIdTwice\" Type=\"" + kR
        + "/slide\" Target=\"/ppt/slides/SLIDE1.xml\"/><Relationship Id=\"rIdFar\" Type=\"" + kR
        + "/slide\" Target=\"../../outside.xml\"/><Relationship Id=\"rIdExternal\" Type=\"" + kR
        + "/slide\" Target=\"http://example.invalid/s.xml\" TargetMode=\"External\"/>";
    Ref<Data> source
        = MakeZip(MakeDeck({ .slideIds = { "256" }, .extraSlideIdEntries = extra, .extraRelationships = rels }));
    Ref<PPTXDocument> package = ReadDeck(source);
    EXPECT_EQ((std::vector<std::string> { "ppt/slides/slide1.xml" }), SlideNames(package));
    // Ids of entries that are not modelled still count as taken: the highest in the list is 407,
    // so the next is 408. Counting just the modelled slide would give 257 and ignore the rest.
    EXPECT_EQ(408u, package->GetPresentation()->GetNextSlideId());
    // Moving and deleting the modelled slide leaves the others alone and
    // never writes one path twice.
    ASSERT_TRUE(package->GetPresentation()->MoveSlide(0, 1));
    ASSERT_TRUE(package->GetPresentation()->DeleteSlide(0));
    std::vector<std::string> names;
    std::map<std::string, std::string> after = EntriesOf(Save(package), &names);
    EXPECT_EQ(names.size(), after.size());
    EXPECT_EQ(0u, after.count("ppt/slides/slide1.xml"));
    // The entry for rIdTwice is still in the list, so deleting a slide removes its own entry and
    // not others that lead to the same part.
    EXPECT_NE(std::string::npos, after["ppt/presentation.xml"].find("rIdTwice"));
}

TEST(PPTXDocument, TargetsResolveAgainstTheirSourceFolder)
{
    // Relative targets start from the source part's folder and absolute ones from the package
    // root. From ppt/slides, two "../" reach the root and a third leaves the package, so the last
    // case must give null.
    struct Case {
        const char* source;
        const char* target;
        const char* name;
    } cases[] = {
        { "ppt/presentation.xml", "slides/slide4.xml", "ppt/slides/slide4.xml" },
        { "ppt/slides/slide4.xml", "../notesSlides/notesSlide4.xml", "ppt/notesSlides/notesSlide4.xml" },
        { "ppt/slides/slide4.xml", "/ppt/media/image1.png", "ppt/media/image1.png" },
        { "ppt/slides/slide4.xml", "../../../x.xml", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Ref<Relationship> relationship = Relationship::Create(S("rId1"), S("t"), S(c.target), nullptr, nullptr);
        RefPtr<String> name = PPTXDocument::ResolveTarget(S(c.source).get(), relationship);
        // Text gives "<null>" for a null string, so the expected value uses the same word and one
        // comparison serves both outcomes.
        EXPECT_EQ(c.name ? std::string(c.name) : "<null>", Text(name.get()));
    }
}

TEST(PPTXDocument, MissingOrBrokenPresentationPartFails)
{
    Entries missing = MakeDeck({ { "256" } });
    // Both copies are taken while the entries are still complete; the presentation part is removed
    // from the first list further down.
    Entries broken = missing;
    for (auto& [name, text] : broken)
        if (name == "ppt/presentation.xml")
            text = "<p:presentation xmlns:p=\"x\"";
    // Well-formed XML with a foreign root element, so parsing succeeds and the refusal has to come
    // from looking at the root. The broken case above ends inside its start tag and cannot be
    // parsed.
    Entries other = missing;
    for (auto& [name, text] : other)
        if (name == "ppt/presentation.xml")
            text = std::string(kDecl) + "<w:document xmlns:w=\"urn:other\"/>";
    missing.erase(std::remove_if(missing.begin(), missing.end(),
                      [](const auto& entry) { return entry.first == "ppt/presentation.xml"; }),
        missing.end());
    for (const Entries* entries : { &missing, &broken, &other }) {
        Ref<PPTXDocument> package = PPTXDocument::Create();
        EXPECT_FALSE(package->ReadFromData(MakeZip(*entries)));
        // A failed read must leave a reason and no presentation, so callers don't get a half-built
        // one.
        EXPECT_TRUE(package->GetReadFailure());
        EXPECT_FALSE(package->GetPresentation());
    }
}

} // namespace
} // namespace kelmo
