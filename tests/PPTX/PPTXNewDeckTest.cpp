// New decks: the model and package of a new presentation, themes added by
// index, notes masters made and looked up, standard layouts added to read
// decks (free part names and ids over every master, lists made where a
// master has none), layout names escaped.

#include "PPTX/PPTXTestSupport.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OpenXML/OXMLTheme.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace pptxtest;

// These content types go into the Override entries of the decks built below, which tell the reader
// what kind of part each path is.
constexpr const char* kLayoutType = "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
constexpr const char* kMasterType = "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";

// Gives a tree's serialised text so that tests can search it. The bytes are copied into the
// string, so the result does not depend on the stream after the return.
std::string Written(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    EXPECT_TRUE(tree.WriteToStream(*stream, 2));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The types come in the master's own layout order, so comparing two results checks the order as
// well as the content.
std::vector<int32_t> LayoutTypes(const MasterSlide& master)
{
    std::vector<int32_t> types;
    for (const Ref<LayoutSlide>& layout : master.GetLayoutSlides())
        types.push_back(layout->GetSlideType());
    return types;
}

// A missing file is no error here: it reads as empty data, and the tests that use this skip when
// no deck comes out of it.
Ref<Data> CorpusDeck(const std::string& path)
{
    std::ifstream in(SharedDir() + "/corpus/" + path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// The "id" texts of a master part's layout list, in order; none when it
// has no list.
std::vector<std::string> LayoutIdTexts(PPTXDocument& package, PPTXSlideBase& master, bool* hasList = nullptr)
{
    std::vector<std::string> ids;
    XMLTag* root = master.GetXMLDocument(package)->GetRootTag();
    XMLTag* list = root->FindSubTag(KSTR("p:sldLayoutIdLst"), 0);
    // This tells a master with an empty list from one with no list at all, since both return no
    // ids.
    if (hasList)
        *hasList = list;
    // The null test on the list is part of the loop condition, so a master without a list falls
    // straight through to the empty result.
    for (uint32_t i = 0; list && i < list->GetSubTagCount(); ++i)
        ids.push_back(Text(list->GetSubTag(i)->GetUnquotedAttributeValue(KSTR("id")).get()));
    return ids;
}

// masters.size() masters; master m lists its layouts with the ids given,
// each a part slideLayout<k>.xml numbered over the whole package (master
// ids run from 2147484648); the
// first master's list is left out when firstHasList is false.
Entries MultiMasterDeck(const std::vector<std::vector<std::string>>& masters, bool firstHasList = true)
{
    std::string types = std::string(kDecl)
        + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
          R"(<Default Extension="xml" ContentType="application/xml"/>)"
          "<Override PartName=\"/ppt/presentation.xml\" ContentType=\""
        + kPresentationMain + "\"/>";
    std::string rels = std::string(kDecl)
        + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::string presentation
        = std::string(kDecl) + "<p:presentation xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR + "\"><p:sldMasterIdLst>";
    Entries parts;
    // This counts on across masters, so with one layout each the first master owns
    // slideLayout1.xml and the second slideLayout2.xml. Starting again for each master would give
    // two parts the same path.
    uint32_t layoutNumber = 0;
    for (size_t m = 0; m < masters.size(); ++m) {
        std::string n = std::to_string(m + 1);
        // The first master gets 2147484648, the second 2147484649 and so on. The expected ids in
        // the tests below are worked out from these numbers.
        presentation += "<p:sldMasterId id=\"" + std::to_string(2147483648u + 1000 + m) + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kR + "/slideMaster\" Target=\"slideMasters/slideMaster"
            + n + ".xml\"/>";
        types += "<Override PartName=\"/ppt/slideMasters/slideMaster" + n + ".xml\" ContentType=\"" + kMasterType
            + "\"/>";
        std::string list = "<p:sldLayoutIdLst>";
        std::string masterRels = std::string(kDecl)
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
        for (size_t l = 0; l < masters[m].size(); ++l) {
            std::string k = std::to_string(++layoutNumber);
            // Relationship ids need to be unique within one relationships part only, so they start
            // again at rId1 for each master while the layout numbers run on.
            std::string rid = "rId" + std::to_string(l + 1);
            list += "<p:sldLayoutId id=\"" + masters[m][l] + "\" r:id=\"" + rid + "\"/>";
            masterRels += "<Relationship Id=\"" + rid + "\" Type=\"" + kR
                + "/slideLayout\" Target=\"../slideLayouts/slideLayout" + k + ".xml\"/>";
            types += "<Override PartName=\"/ppt/slideLayouts/slideLayout" + k + ".xml\" ContentType=\"" + kLayoutType
                + "\"/>";
            parts.push_back({ "ppt/slideLayouts/slideLayout" + k + ".xml",
                std::string(kDecl) + "<p:sldLayout xmlns:p=\"" + kP + "\" type=\"blank\"><p:cSld/></p:sldLayout>" });
        }
        list += "</p:sldLayoutIdLst>";
        // Only the list text is dropped. The layout parts and the master's relationships to them
        // are still written, so their names remain taken.
        if (m == 0 && !firstHasList)
            list.clear();
        // The children stand in a fixed order: cSld, clrMap, the list, txStyles. That puts the
        // list at index 2, which a test below relies on.
        parts.push_back({ "ppt/slideMasters/slideMaster" + n + ".xml",
            std::string(kDecl) + "<p:sldMaster xmlns:p=\"" + kP + "\" xmlns:r=\"" + kR
                + "\"><p:cSld/><p:clrMap bg1=\"lt1\"/>" + list + "<p:txStyles/></p:sldMaster>" });
        parts.push_back({ "ppt/slideMasters/_rels/slideMaster" + n + ".xml.rels", masterRels + "</Relationships>" });
    }
    // The slide list is left empty, as these decks are about masters and layouts.
    presentation += "</p:sldMasterIdLst><p:sldIdLst/></p:presentation>";
    Entries all = { { "[Content_Types].xml", types + "</Types>" },
        { "_rels/.rels",
            std::string(kDecl)
                + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="ppt/presentation.xml"/></Relationships>)" },
        { "ppt/presentation.xml", presentation }, { "ppt/_rels/presentation.xml.rels", rels + "</Relationships>" } };
    // The layout and master parts are gathered apart and appended last, because the content types
    // and relationships are complete only after the loop.
    all.insert(all.end(), parts.begin(), parts.end());
    return all;
}

// Checks the new deck three ways: the model as made, the package parts behind it, and the model
// read back from its saved bytes.
TEST(PPTXNewDeck, NewPresentationHasOneMasterFourLayoutsAndATitleSlide)
{
    Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
    ASSERT_EQ(deck->GetMasterSlides_().size(), 1u);
    const MasterSlide& master = *deck->GetMasterSlides_().front();
    // In order these are the title, title and content, two content and blank layouts.
    EXPECT_EQ(LayoutTypes(master), (std::vector<int32_t> { 19, 10, 22, 0 }));
    ASSERT_EQ(deck->GetSlideCount(), 1u);
    // The one slide hangs from the first layout, which is the title layout.
    EXPECT_EQ(deck->FindSlideByIndex(0)->GetParentSlide(), master.GetLayoutSlides().front().get());
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(deck.get());
    ASSERT_TRUE(package);
    // Each model layout is backed by its own part, in order.
    for (uint32_t i = 0; i < 4; ++i) {
        // The model layout reaches its part through this member. The index is taken from the part,
        // so a match shows that the model and the package number the layouts alike.
        auto* part = DynamicCast<PPTXSlideBase>(master.GetLayoutSlides()[i]->m_pPPTXSlideBase.get());
        ASSERT_TRUE(part);
        EXPECT_EQ(PPTXHelper::GetSlideLayoutIndex(*part), i);
    }
    // Saved and read again, it reads as it was made; the save marks it
    // clean.
    deck->SetDirty();
    // The deck is made dirty just before, so the clean state checked after this call can come from
    // the save alone.
    RefPtr<Data> bytes = PPTXReaderWriter::PresentationToPPTXData(deck.get(), nullptr, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(deck->IsDirty());
    deck->SetDirty();
    // With the flag off the save still succeeds but leaves the dirty mark as it was, which suits a
    // caller that writes a copy.
    Ref<PresentationUIInfo> keepDirty = PresentationUIInfo::Create();
    keepDirty->m_bSetCleanOnSave = false;
    EXPECT_TRUE(PPTXReaderWriter::PresentationToPPTXData(deck.get(), nullptr, keepDirty.get()));
    EXPECT_TRUE(deck->IsDirty());
    // Reads the bytes of the first save; the second one served only the dirty check.
    RefPtr<PresentationDocument> again = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->GetMasterSlides_().size(), 1u);
    EXPECT_EQ(LayoutTypes(*again->GetMasterSlides_().front()), (std::vector<int32_t> { 19, 10, 22, 0 }));
    EXPECT_EQ(again->GetSlideCount(), 1u);
    EXPECT_EQ(again->GetSlideWidth(), 10.0);
    EXPECT_EQ(again->GetSlideHeight(), 7.5);
}

// The index names a theme by position: one that exists is left alone, and the next free one adds a
// part.
TEST(PPTXNewDeck, ThemeByIndexAddsOnlyANewNumber)
{
    RefPtr<PPTXDocument> package = PPTXHelper::SetupEmptyPPTXDocument();
    ASSERT_TRUE(package);
    ASSERT_EQ(package->GetThemeCount(), 1u);
    uint32_t relationships = package->GetMainPartRelationships()->GetCount();
    // Theme 0 is already in the empty package, so the count stays at one.
    PPTXHelper::SetupThemeXML(0, *package);
    EXPECT_EQ(package->GetThemeCount(), 1u);
    // Called twice on purpose: the first call adds theme 1, the second finds it and adds nothing.
    PPTXHelper::SetupThemeXML(1, *package);
    PPTXHelper::SetupThemeXML(1, *package);
    ASSERT_EQ(package->GetThemeCount(), 2u);
    // Indexes count from 0 and file names from 1, so theme 1 is theme2.xml.
    EXPECT_EQ(Text(package->GetTheme(1)->GetPartName()), "/ppt/theme/theme2.xml");
    // The added theme gets no relationship from the main part, so whoever needs it has to name it
    // by a relationship of its own.
    EXPECT_EQ(package->GetMainPartRelationships()->GetCount(), relationships);
    std::string theme = Written(*package->GetTheme(1)->GetThemeXMLDocument());
    EXPECT_NE(theme.find("{05A4C25C-085E-4340-85A3-A5531E510DB2}"), std::string::npos);
    EXPECT_NE(theme.find("thm15:themeFamily"), std::string::npos);
    // The first theme lacks the family entry, so finding it in the second shows that the two
    // indexes give different content.
    EXPECT_EQ(Written(*package->GetTheme(0)->GetThemeXMLDocument()).find("themeFamily"), std::string::npos);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    auto entries = EntriesOf(*saved);
    EXPECT_TRUE(entries.count("ppt/theme/theme2.xml"));
    // A part needs its entry in the content types as well as its bytes, or a reader cannot tell
    // what it is.
    EXPECT_NE(entries["[Content_Types].xml"].find("/ppt/theme/theme2.xml"), std::string::npos);
}

// The order of the calls matters: the plain lookup is tried before anything is made, as it gives
// null only while the deck has no notes master.
TEST(PPTXNewDeck, NotesMasterIsMadeOnceWithItsOwnTheme)
{
    Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
    PPTXDocument& package = *PPTXReaderWriter::GetPPTXDocument(deck.get());
    PPTXSlideBase& master = *package.GetPresentation()->GetSlideMaster(0);
    PPTXSlideBase& slide = *package.GetPresentation()->GetSlide(0);
    // A master naming no notes master, in a deck without one, gives none.
    EXPECT_EQ(PPTXHelper::GetPPTXNotesMaster(master, package), nullptr);
    PPTXSlideBase* made = PPTXHelper::GetOrCreatePPTXNotesMaster(package);
    ASSERT_TRUE(made);
    // A second call returns the same object, so callers may ask freely without piling up notes
    // masters.
    EXPECT_EQ(PPTXHelper::GetOrCreatePPTXNotesMaster(package), made);
    // Neither the slide nor the master was given a relationship here, yet both now find the notes
    // master that the package holds.
    EXPECT_EQ(PPTXHelper::GetPPTXNotesMaster(slide, package), made);
    EXPECT_EQ(PPTXHelper::GetPPTXNotesMaster(master, package), made);
    EXPECT_EQ(package.GetPresentation()->GetNotesMasterCount(), 1u);
    // Its theme is the package's second, named from the notes master only.
    RefPtr<String> theme = made->GetRelatedPartName(package, PPTXNames::kThemeType);
    EXPECT_EQ(Text(theme.get()), "ppt/theme/theme2.xml");
    EXPECT_EQ(package.GetThemeCount(), 2u);
}

// A deck whose presentation lists no notes master while its slides' parts
// name one (or name something else) by relationship.
Entries DeckWithNotesMasterRelationship(const std::string& target, bool withPart)
{
    // The base deck is given the slide ids 256 and 257, and the entries are then patched as text
    // before they are zipped.
    Entries entries = MakeDeck({ { "256", "257" } });
    for (auto& [name, text] : entries) {
        // Matches any relationships file whose name starts with "slide". The new entry goes in
        // before the last closing tag, so the relationships already there stay as they were.
        if (name.find("_rels/slide") != std::string::npos)
            text.insert(text.rfind("</Relationships>"),
                "<Relationship Id=\"rId7\" Type=\"" + std::string(kR) + "/notesMaster\" Target=\"" + target + "\"/>");
        // The part itself and its content type are added together or not at all. Without them the
        // relationship points at whatever the target names.
        if (withPart && name == "[Content_Types].xml")
            text.insert(text.rfind("</Types>"),
                "<Override PartName=\"/ppt/notesMasters/notesMaster1.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml\"/>");
    }
    if (withPart)
        entries.push_back({ "ppt/notesMasters/notesMaster1.xml",
            std::string(kDecl) + "<p:notesMaster xmlns:p=\"" + kP + "\"><p:cSld/></p:notesMaster>" });
    return entries;
}

// Two slides name the same part. Looking it up from each has to give one object, or changes made
// through one slide would be missed through the other.
TEST(PPTXNewDeck, NotesMasterFoundByRelationshipIsOneObject)
{
    Ref<PPTXDocument> package
        = ReadDeck(*MakeZip(DeckWithNotesMasterRelationship("../notesMasters/notesMaster1.xml", true)));
    PPTXPresentation& presentation = *package->GetPresentation();
    ASSERT_EQ(presentation.GetSlideCount(), 2u);
    // The presentation lists none at first, so the part can be found through the slide's
    // relationship alone.
    ASSERT_EQ(presentation.GetNotesMasterCount(), 0u);
    PPTXSlideBase* first = PPTXHelper::GetPPTXNotesMaster(*presentation.GetSlide(0), *package);
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(first->GetPartName()), "ppt/notesMasters/notesMaster1.xml");
    EXPECT_EQ(PPTXHelper::GetPPTXNotesMaster(*presentation.GetSlide(1), *package), first);
    // The lookup also enters what it found in the presentation, which is why the count has gone
    // from 0 to 1 and not to 2.
    EXPECT_EQ(presentation.GetNotesMasterCount(), 1u);
}

// A relationship of the notes master type proves nothing about its target, so the lookup has to
// check what it reaches and return null without entering anything in the presentation.
TEST(PPTXNewDeck, NotesMasterRelationshipToSomethingElseGivesNone)
{
    struct Case {
        const char* what;
        std::string target;
    };
    // Targets are resolved from ppt/slides. The third climbs three levels from a folder two deep
    // and so ends above the package root.
    const Case cases[] = {
        { "a slide", "../slides/slide2.xml" },
        { "a missing part", "../notesMasters/notesMaster9.xml" },
        { "a path out of the package", "../../../notesMaster1.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTXDocument> package = ReadDeck(*MakeZip(DeckWithNotesMasterRelationship(c.target, false)));
        PPTXPresentation& presentation = *package->GetPresentation();
        EXPECT_EQ(PPTXHelper::GetPPTXNotesMaster(*presentation.GetSlide(0), *package), nullptr);
        // A failed lookup must leave no trace, as a count of 1 here would make later lookups find
        // a wrong part.
        EXPECT_EQ(presentation.GetNotesMasterCount(), 0u);
    }
}

// The id tried first is the last listed id plus one. If that is taken, not a number or out of
// range, another free one is needed; the wanted values show it to be one above the highest id of
// all masters and layouts.
TEST(PPTXNewDeck, LayoutIdsAndNamesAreFreeOverEveryMaster)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> masters;
        bool firstHasList;
        std::string wantedId; // empty: any id not taken, in range
        std::string wantedName;
    };
    // Two cases worked through: a last id of 2147483700 gives 2147483701 although 2147483900 is
    // higher, as the last entry counts and not the largest. A last id of 2147484647 would give
    // 2147484648, the first master's own id, so the result is 2147484650, one above the second
    // master's 2147484649.
    const Case cases[] = {
        { "empty list", { {} }, true, "2147483649", "ppt/slideLayouts/slideLayout1.xml" },
        { "last id plus one", { { "2147483900", "2147483700" } }, true, "2147483701",
            "ppt/slideLayouts/slideLayout3.xml" },
        { "last id plus one is another master's layout", { { "2147483649" }, { "2147483650" } }, true, "2147484650",
            "ppt/slideLayouts/slideLayout3.xml" },
        { "last id plus one is a master's id", { { "2147484647" }, { "2147483660" } }, true, "2147484650",
            "ppt/slideLayouts/slideLayout3.xml" },
        { "last id not a number", { { "2147483700", "x12" } }, true, "2147484649",
            "ppt/slideLayouts/slideLayout3.xml" },
        { "last id at the schema's maximum", { { "4294967295" } }, true, "", "ppt/slideLayouts/slideLayout2.xml" },
        { "no layout list", { { "2147483700" } }, false, "2147483649", "ppt/slideLayouts/slideLayout2.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTXDocument> package = ReadDeck(*MakeZip(MultiMasterDeck(c.masters, c.firstHasList)));
        PPTXPresentation& presentation = *package->GetPresentation();
        PPTXSlideBase& master = *presentation.GetSlideMaster(0);
        // Taken before the call so that the new entry shows up as exactly one more id at the end.
        std::vector<std::string> before = LayoutIdTexts(*package, master);
        PPTXSlideBase* layout = PPTXHelper::AddSlideLayout(19, *package, master);
        ASSERT_TRUE(layout);
        EXPECT_EQ(Text(layout->GetPartName()), c.wantedName);
        bool hasList = false;
        std::vector<std::string> after = LayoutIdTexts(*package, master, &hasList);
        // Asked for in all cases, so a master that had no list must have been given one.
        ASSERT_TRUE(hasList);
        ASSERT_EQ(after.size(), before.size() + 1);
        // At the maximum id there is no next number to expect, so the case leaves it open and the
        // uniqueness and range checks below decide.
        if (!c.wantedId.empty()) {
            EXPECT_EQ(after.back(), c.wantedId);
        }
        // Unique over every master and layout, in range.
        std::set<std::string> all;
        for (uint32_t m = 0; m < presentation.GetSlideMasterCount(); ++m) {
            all.insert(std::to_string(presentation.GetSlideMaster(m)->GetId()));
            // Masters and layouts share one id space, so they all go into the same set, where a
            // second insert of an id reports false.
            for (const std::string& id : LayoutIdTexts(*package, *presentation.GetSlideMaster(m)))
                EXPECT_TRUE(all.insert(id).second) << id;
        }
        uint64_t id = std::stoull(after.back());
        // The bounds are those the file format sets for these ids: from 2147483648 up to the
        // largest 32-bit unsigned value.
        EXPECT_GE(id, 2147483648ull);
        EXPECT_LE(id, 4294967295ull);
        // The id the part object reports must agree with the one written in the master's list.
        EXPECT_EQ(layout->GetId(), id);
        // The list sits after the colour map; the master's layouts end with
        // the new one, which names the master.
        XMLTag* root = master.GetXMLDocument(*package)->GetRootTag();
        // Child order is fixed by the schema, so a newly made list has to be placed and not just
        // appended: index 2 follows cSld and clrMap and comes before txStyles.
        EXPECT_EQ(root->GetSubTag(2)->NameView(), u"p:sldLayoutIdLst");
        ASSERT_FALSE(master.GetLayouts(*package).empty());
        EXPECT_EQ(master.GetLayouts(*package).back().get(), layout);
        // The link has to work both ways: the master lists the layout, and the layout finds its
        // master.
        EXPECT_EQ(layout->GetParent(*package), &master);
        // Saved, the new part is there once, with its relationships.
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        std::vector<std::string> names;
        auto entries = EntriesOf(*saved, &names);
        // A set drops repeats, so equal sizes mean that no path was written twice.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        EXPECT_TRUE(entries.count(c.wantedName));
        // Type 19 was asked for, and it is written as the title type.
        EXPECT_NE(entries[c.wantedName].find("type=\"title\""), std::string::npos);
    }
}

TEST(PPTXNewDeck, SixtyMastersTakeANameAndIdNoneUses)
{
    std::vector<std::vector<std::string>> masters;
    // Master m lists 2147483649 + 2m and the number after it: 2147483649 and 2147483650 for the
    // first, 2147483767 and 2147483768 for the last. The ids leave no gap between masters, so the
    // last id plus one is taken for the first master.
    for (uint32_t m = 0; m < 60; ++m)
        masters.push_back({ std::to_string(2147483649u + 2 * m), std::to_string(2147483650u + 2 * m) });
    Ref<PPTXDocument> package = ReadDeck(*MakeZip(MultiMasterDeck(masters)));
    PPTXSlideBase& master = *package->GetPresentation()->GetSlideMaster(0);
    PPTXSlideBase* layout = PPTXHelper::AddSlideLayout(0, *package, master);
    ASSERT_TRUE(layout);
    // Sixty masters with two layouts each take the numbers 1 to 120, so the next free name is 121.
    EXPECT_EQ(Text(layout->GetPartName()), "ppt/slideLayouts/slideLayout121.xml");
    // 2147483651 is the second master's; the highest layout id is
    // 2147483768, and master ids run to 2147484707.
    EXPECT_EQ(layout->GetId(), 2147484708u);
}

// The index is the number in the name less one, so slideLayout12.xml gives 11. Names of another
// kind or without digits right after the prefix give 0, the same answer as slideLayout1.xml, so 0
// does not prove that a name was valid.
TEST(PPTXNewDeck, LayoutIndexFromPartName)
{
    struct Case {
        std::u16string_view name;
        uint32_t index;
    };
    const Case cases[] = {
        { u"/ppt/slideLayouts/slideLayout12.xml", 11 },
        { u"ppt/slideLayouts/slideLayout1.xml", 0 },
        { u"/ppt/slides/slide3.xml", 0 },
        { u"/ppt/slideLayouts/slideLayout.xml", 0 },
        { u"/ppt/slideLayouts/slideLayoutx7.xml", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PPTXHelper::GetSlideLayoutIndexFromName(c.name), c.index);
}

// Four types have a layout of their own. The others tried here, a negative one among them, fall
// back to the blank layout and its name, so callers get a usable document for an unknown type.
TEST(PPTXNewDeck, EveryOtherTypeGetsTheBlankLayout)
{
    struct Case {
        int32_t type;
        const char* value;
        const char* name;
    };
    const Case cases[] = {
        { 19, "type=\"title\"", "name=\"Title Slide\"" },
        { 10, "type=\"obj\"", "name=\"Title and Content\"" },
        { 22, "type=\"twoObj\"", "name=\"Two Content\"" },
        { 0, "type=\"blank\"", "name=\"Blank\"" },
        { 9, "type=\"blank\"", "name=\"Blank\"" },
        { 36, "type=\"blank\"", "name=\"Blank\"" },
        { -1, "type=\"blank\"", "name=\"Blank\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string text = Written(*PPTXHelper::CreateStandardSlideLayoutDocument(c.type));
        EXPECT_NE(text.find(c.value), std::string::npos);
        EXPECT_NE(text.find(c.name), std::string::npos);
    }
}

// Follows a name with markup characters out and back: the written text must hold the entities, and
// reading it must give the plain name again.
TEST(PPTXNewDeck, LayoutNamesAreWrittenEscaped)
{
    // The name holds an ampersand, both angle brackets and double quotes. The quotes matter
    // because the name is written as an attribute value.
    Ref<String> name = String::Create(u"A & <B> \"C\"");
    Ref<XMLDocument> tree = PPTXHelper::CreateStandardSlideLayoutDocumentNamed(19, name.get());
    std::string text = Written(*tree);
    EXPECT_NE(text.find("A &amp; &lt;B&gt; &quot;C&quot;"), std::string::npos) << text.substr(0, 600);
    RefPtr<XMLDocument> again = XMLHelper::ParseXML(String::CreateFromUTF8Lossy(text).get(), false, true);
    ASSERT_TRUE(again);
    XMLTag* common = again->GetRootTag()->FindSubTag(KSTR("p:cSld"), 0);
    ASSERT_TRUE(common);
    // The unquoted value has the entities turned back into characters, so it equals the name
    // passed in.
    EXPECT_EQ(Text(common->GetUnquotedAttributeValue(KSTR("name")).get()), "A & <B> \"C\"");
}

// Making a slide is what adds the missing title layout to a deck that was read. The second slide
// has to find the layout the first one brought in.
TEST(PPTXNewDeck, ReadDeckGetsTheTitleLayoutOnceWhenASlideIsMade)
{
    RefPtr<PresentationDocument> deck
        = PPTXReaderWriter::PresentationFromPPTXData(CorpusDeck("poi/slideshow/prProps.pptx").get(), nullptr, nullptr);
    if (!deck)
        GTEST_SKIP() << "corpus deck prProps.pptx is missing";
    MasterSlide& master = *deck->GetMasterSlides_().front();
    std::vector<int32_t> opened = LayoutTypes(master);
    // The deck must start without a title layout, or the growth checked below would show nothing.
    ASSERT_EQ(std::count(opened.begin(), opened.end(), 19), 0);
    LayoutSlide* layout = master.GetLayoutSlides().front().get();
    // The slides are asked for on the deck's first layout, not on a title layout, so the title
    // layout comes in as a side effect. The slide count as index puts each slide at the end.
    ASSERT_TRUE(deck->CreateSlide(deck->GetSlideCount(), layout));
    ASSERT_TRUE(deck->CreateSlide(deck->GetSlideCount(), layout));
    std::vector<int32_t> after = LayoutTypes(master);
    // Two slides were made but one layout was added, and it stands last, so the layouts already
    // there keep their places.
    ASSERT_EQ(after.size(), opened.size() + 1);
    EXPECT_EQ(after.back(), 19);
    // The model layout is backed by the new part and shows its placeholders.
    auto* part = DynamicCast<PPTXSlideBase>(master.GetLayoutSlides().back()->m_pPPTXSlideBase.get());
    ASSERT_TRUE(part);
    EXPECT_EQ(Text(part->GetRootAttribute(*PPTXReaderWriter::GetPPTXDocument(deck.get()), u"type").get()), "title");
    // A layout that was in the package but had not been read into the model would have no objects
    // here.
    EXPECT_GE(master.GetLayoutSlides().back()->GetObjectCount(), 5u);
}

// The counterpart of the test above: reading alone must not change the deck, or opening and saving
// a file would alter it.
TEST(PPTXNewDeck, OpeningAReadDeckAddsNoLayout)
{
    RefPtr<PresentationDocument> deck
        = PPTXReaderWriter::PresentationFromPPTXData(CorpusDeck("poi/slideshow/prProps.pptx").get(), nullptr, nullptr);
    if (!deck)
        GTEST_SKIP() << "corpus deck prProps.pptx is missing";
    EXPECT_EQ(deck->GetMasterSlides_().front()->GetLayoutSlides().size(), 1u);
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(deck.get());
    // The package is counted as well as the model, since a part added there would be written by a
    // save even if the model did not show it.
    EXPECT_EQ(package->GetPresentation()->GetSlideMaster(0)->GetLayouts(*package).size(), 1u);
}

} // namespace
} // namespace kelmo
