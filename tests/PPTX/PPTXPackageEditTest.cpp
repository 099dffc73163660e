// Slide, notes-slide and notes-master additions to a presentation package,
// the names and ids they take, and the look-ups between its parts; each
// edit is saved and read back.

#include "PPTXTestSupport.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"

#include <gtest/gtest.h>

namespace kelmo::pptxtest {
namespace {

// Builds small decks in memory with MakeDeck and MakeZip, edits or queries them through the
// presentation object, then checks what the saved zip holds. Results are checked in two ways:
// EntriesOf gives the raw text of the saved entries, and a second ReadDeck shows whether the links
// between parts can be followed again from the written bytes. Replace bends a deck before it is
// zipped, so it has to run before MakeZip. SaveOf and SlideIdsOf serve the checks after the edit.
// Tests that expect no edit compare the saved entries with those of the source instead.
constexpr const char* kA = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Changes just the first occurrence of the text, in the first entry of that name. When no entry
// has the name, a new one is added whose whole content is the replacement text. The ASSERT leaves
// this helper only, so a test whose search text is absent records the failure and carries on with
// the entry unchanged.
void Replace(Entries& entries, const std::string& name, const std::string& from, const std::string& to)
{
    for (auto& [entry, text] : entries) {
        if (entry != name)
            continue;
        size_t at = text.find(from);
        ASSERT_NE(std::string::npos, at) << name << ": " << from;
        // Strings are edited in place through the reference into the list, so the order of the
        // entries in the zip stays as MakeDeck gave it.
        text.replace(at, from.size(), to);
        return;
    }
    entries.push_back({ name, to });
}

// EXPECT is used because gtest's fatal assertions need a function that returns void. A failed save
// yields empty data in place of null, so the caller still gets a valid reference and the failure
// is already on record.
Ref<Data> SaveOf(PPTXDocument& package)
{
    RefPtr<Data> saved = package.SaveToData();
    EXPECT_TRUE(saved);
    return saved ? saved.releaseNonNull() : Data::Create(std::vector<uint8_t>());
}

// Reads the list as plain text, so it also pins how the entry is written: id comes first, one
// space after the element name, and r:id follows it. For example, <p:sldId id="256" r:id="rId11"/>
// gives "256 rId11".
std::vector<std::string> SlideIdsOf(const std::string& presentation)
{
    // "<p:sldId id="N" r:id="R"/>" as "N R", in order.
    std::vector<std::string> entries;
    // The space after sldId keeps the enclosing p:sldIdLst element from matching.
    const std::string open = "<p:sldId id=\"";
    for (size_t at = presentation.find(open); at != std::string::npos; at = presentation.find(open, at + 1)) {
        size_t id = at + open.size();
        size_t idEnd = presentation.find('"', id);
        // The search starts at the end of the id value, so it finds the r:id of the same entry.
        // The 6 is the length of r:id=" and moves the position to the first character of the
        // value.
        size_t rid = presentation.find("r:id=\"", idEnd) + 6;
        entries.push_back(
            presentation.substr(id, idEnd - id) + " " + presentation.substr(rid, presentation.find('"', rid) - rid));
    }
    return entries;
}

// A layout whose shape tree holds placeholders of every kind the copy
// tells apart.
const std::string kLayoutWithPlaceholders = std::string(kDecl) + "<p:sldLayout xmlns:a=\"" + kA + "\" xmlns:p=\"" + kP
    + "\" type=\"obj\"><p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title 1\"/><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr>"
      "<p:spPr><a:xfrm/></p:spPr><p:txBody><a:p><a:r><a:t>Layout title</a:t></a:r></a:p></p:txBody></p:sp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Date 2\"/><p:nvPr><p:ph type=\"dt\"/></p:nvPr></p:nvSpPr></p:sp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"Content 3\"/><p:nvPr><p:ph idx=\"1\"/></p:nvPr></p:nvSpPr></p:sp>"
      "<p:grpSp><p:sp><p:nvSpPr><p:cNvPr id=\"5\" name=\"Nested\"/><p:nvPr><p:ph type=\"body\"/></p:nvPr>"
      "</p:nvSpPr></p:sp></p:grpSp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"6\" name=\"Plain\"/><p:nvPr/></p:nvSpPr></p:sp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"Footer\"/><p:nvPr><p:ph type=\"ftr\"/></p:nvPr></p:nvSpPr></p:sp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"8\" name=\"Number\"/><p:nvPr><p:ph type=\"sldNum\"/></p:nvPr></p:nvSpPr></p:sp>"
      "</p:spTree></p:cSld></p:sldLayout>";

TEST(PPTXPackageEdit, NewSlideTakesIdNameAndPlace)
{
    // The new id is one above the highest usable id and at least 256. With 256 and 300 it is 301;
    // a lone 12 lies below the range and gives 256. An id of 2147483647 leaves no room above it,
    // so it is passed over and 256 leads to 257. The part name is chosen apart from the id: one
    // slide gives slide2.xml, two give slide3.xml.
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        uint32_t index;
        // Expected: the new slide's id, part and relationship id, and its
        // place in the list.
        std::string id, part, relationshipId;
        // Differs from the requested index only when that lies past the end: index 99 in a deck of
        // two slides becomes place 2, which appends the slide.
        uint32_t at;
    } cases[] = {
        { "slide-less package", {}, 0, "256", "ppt/slides/slide2.xml", "rId2", 0 },
        { "ids 256 and 300", { "256", "300" }, 1, "301", "ppt/slides/slide3.xml", "rId2", 1 },
        { "a lone 12", { "12" }, 0, "256", "ppt/slides/slide2.xml", "rId2", 0 },
        { "index past the end", { "256", "257" }, 99, "258", "ppt/slides/slide3.xml", "rId2", 2 },
        { "the last id in range", { "2147483647", "256" }, 1, "257", "ppt/slides/slide3.xml", "rId2", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ c.ids })));
        // The null layout leaves the choice to NewSlide, and the layout check further down shows
        // which one it took. The last argument, false, asks for no placeholder copies.
        PPTXSlide* slide = package->GetPresentation()->NewSlide(c.index, nullptr, false);
        ASSERT_TRUE(slide);
        std::map<std::string, std::string> saved = EntriesOf(SaveOf(package));
        // The package is saved a second time here, so the test also relies on saving being
        // repeatable: the raw text and the reread model come from two separate saves of one edit.
        Ref<PPTXDocument> reread = ReadDeck(SaveOf(package));
        ASSERT_EQ(c.ids.size() + 1, reread->GetPresentation()->GetSlideCount());
        PPTXSlideBase* found = reread->GetPresentation()->GetSlide(c.at);
        EXPECT_EQ(c.part, Text(found->GetPartName()));
        EXPECT_EQ(c.id, std::to_string(found->GetId()));
        EXPECT_EQ(c.relationshipId, Text(found->GetRelationshipId()));
        // The model and the raw list have to agree on the place. Using at() makes a list that is
        // too short throw, which gtest reports as a failure, where plain indexing would read past
        // the end.
        EXPECT_EQ(c.id + " " + c.relationshipId, SlideIdsOf(saved["ppt/presentation.xml"]).at(c.at));
        // Without its own Override the new part would have no slide content type, so the exact
        // element is looked for, with the leading slash that part names carry there.
        EXPECT_NE(std::string::npos,
            saved["[Content_Types].xml"].find("<Override PartName=\"/" + c.part
                + "\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>"));
        // Linked to the master's (only) layout by its own name.
        auto* layout = static_cast<PPTXSlide*>(found)->GetSlideLayout(*reread);
        ASSERT_TRUE(layout);
        EXPECT_EQ("ppt/slideLayouts/slideLayout1.xml", Text(layout->GetPartName()));
        // Adding a slide must leave the master under the part name it had before the save.
        EXPECT_EQ(package->GetPresentation()->GetSlideMaster(0)->GetPartName()->View(),
            reread->GetPresentation()->GetSlideMaster(0)->GetPartName()->View());
    }
}

TEST(PPTXPackageEdit, NewSlideNamesNothingAlreadyUsed)
{
    // A candidate name counts as taken if it occurs as a zip entry, as an Override or as a
    // relationship target, even when the other two do not mention it. Each of the first three
    // cases blocks slide2.xml in one of these ways and expects slide3.xml; the last blocks
    // nothing. The Override case is written in capitals, so this comparison has to ignore case.
    struct Case {
        const char* what;
        std::string entry, override_, relationship;
        const char* part;
    } cases[] = {
        { "an orphan entry", "ppt/slides/slide2.xml", "", "", "ppt/slides/slide3.xml" },
        { "an Override only", "", "<Override PartName=\"/PPT/SLIDES/SLIDE2.XML\" ContentType=\"application/xml\"/>", "",
            "ppt/slides/slide3.xml" },
        { "a relationship target only", "", "",
            std::string("<Relationship Id=\"rId7\" Type=\"") + kR + "/customXml\" Target=\"slides/slide2.xml\"/>",
            "ppt/slides/slide3.xml" },
        { "nothing", "", "", "", "ppt/slides/slide2.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entries entries
            = MakeDeck({ .slideIds = {}, .extraRelationships = c.relationship, .extraContentTypes = c.override_ });
        // The entry gets neither an Override nor a relationship, so only a look at the zip's own
        // entries can reveal that the name is in use.
        if (!c.entry.empty())
            entries.push_back({ c.entry, "orphan" });
        Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
        PPTXSlide* slide = package->GetPresentation()->NewSlide(0, nullptr, false);
        ASSERT_TRUE(slide);
        EXPECT_EQ(c.part, Text(slide->GetPartName()));
        std::vector<std::string> names;
        std::map<std::string, std::string> saved = EntriesOf(SaveOf(package), &names);
        // The map keeps one value per path while the vector lists the names as written, so a
        // duplicate path makes the vector longer than the map.
        EXPECT_EQ(names.size(), saved.size()) << "a path written twice";
        if (!c.entry.empty()) {
            // The unreferenced entry has to survive the save with its content, which shows that
            // the new slide did not overwrite it.
            EXPECT_EQ("orphan", saved[c.entry]);
        }
    }
}

TEST(PPTXPackageEdit, NewSlideCopiesDirectPlaceholdersOfItsLayout)
{
    // The layout is renamed everywhere at once: its entry name, and the places where other entries
    // point to it. If one of them kept the old name, the layout could not be reached and the test
    // would fail for the wrong reason.
    Entries entries = MakeDeck({ { "256" } });
    // A layout named otherwise than slideLayoutN.
    for (auto& [name, text] : entries) {
        if (name == "ppt/slideLayouts/slideLayout1.xml") {
            name = "ppt/slideLayouts/custom.xml";
            text = kLayoutWithPlaceholders;
        }
        for (std::string* field : { &name, &text }) {
            // The pattern is 29 characters long, 13 for the folder with its slash and 16 for the
            // file name. The loop ends because the replacement text does not contain the pattern.
            for (size_t at; (at = field->find("slideLayouts/slideLayout1.xml")) != std::string::npos;)
                field->replace(at, 29, "slideLayouts/custom.xml");
        }
    }
    Ref<Data> source = MakeZip(entries);
    // Both passes read the package anew from the same bytes, so the slide added in the first pass
    // cannot show up in the second.
    for (bool copy : { true, false }) {
        SCOPED_TRACE(copy ? "copying" : "not copying");
        Ref<PPTXDocument> package = ReadDeck(source);
        PPTXSlideBase* layout = package->GetPresentation()->GetSlideMaster(0)->GetLayouts(*package).at(0).get();
        ASSERT_TRUE(package->GetPresentation()->NewSlide(1, layout, copy));
        std::map<std::string, std::string> saved = EntriesOf(SaveOf(package));
        // The target is relative to the slide's folder and carries the layout's real file name, so
        // it cannot have been put together from a layout number.
        EXPECT_NE(
            std::string::npos, saved["ppt/slides/_rels/slide2.xml.rels"].find("Target=\"../slideLayouts/custom.xml\""));
        RefPtr<XMLDocument> tree
            = XMLHelper::ParseXML(String::CreateFromUTF8Lossy(saved["ppt/slides/slide2.xml"]).get(), false, true);
        ASSERT_TRUE(tree);
        // Goes from the root p:sld to its first child p:cSld and on to p:spTree, whose children
        // are then listed in order.
        XMLTag* shapes = tree->GetRootTag()->GetSubTag(0)->GetSubTag(0);
        std::vector<std::string> children;
        for (uint32_t i = 0; i < shapes->GetSubTagCount(); ++i) {
            XMLTag* child = shapes->GetSubTag(i);
            std::string name = String::Create(child->NameView())->UTF8();
            if (name == "p:sp") {
                // The first child of a shape is p:nvSpPr, and the first child of that is p:cNvPr,
                // which holds the name.
                XMLTag* props = child->GetSubTag(0);
                name += " " + props->GetSubTag(0)->GetUnquotedAttributeValue(KSTR("name"))->UTF8();
                EXPECT_EQ(3u, child->GetSubTagCount());
                // The layout's title has an a:xfrm in its spPr. The copy must drop it, so that the
                // new shape goes on taking its position from the layout.
                EXPECT_EQ(0u, child->GetSubTag(1)->GetSubTagCount()) << "spPr is empty";
                XMLTag* body = child->GetSubTag(2);
                // A fatal check, because the next line takes the third child of the text body.
                ASSERT_EQ(3u, body->GetSubTagCount());
                XMLTag* paragraph = body->GetSubTag(2);
                // The copied paragraph holds a single child that carries the language, and no run
                // with text taken from the layout.
                ASSERT_EQ(1u, paragraph->GetSubTagCount());
                EXPECT_EQ("en-GB", paragraph->GetSubTag(0)->GetUnquotedAttributeValue(KSTR("lang"))->UTF8());
            }
            children.push_back(name);
        }
        // The two group property elements belong to the tree with or without copying. Of the
        // layout's shapes only the title and the content placeholder follow; the date, footer and
        // slide number placeholders, the one nested in a group and the shape without p:ph are left
        // out.
        std::vector<std::string> expected = { "p:nvGrpSpPr", "p:grpSpPr" };
        if (copy)
            expected.insert(expected.end(), { "p:sp Title 1", "p:sp Content 3" });
        EXPECT_EQ(expected, children);
        EXPECT_EQ(std::string::npos, saved["ppt/slides/slide2.xml"].find("Layout title"));
    }
}

TEST(PPTXPackageEdit, NotesSlidesAndNotesMasters)
{
    // The flags say which slides already have notes. The lowest free number is taken: with notes
    // slides 1 and 3 in use the new one is 2, and with 1 and 2 in use it is 3. The slide that
    // receives the notes is given by its zero-based index.
    struct Case {
        const char* what;
        std::vector<bool> notes;
        uint32_t slide;
        const char* notesName;
    } cases[] = {
        { "first notes slide", { false, false }, 0, "ppt/notesSlides/notesSlide1.xml" },
        { "1 and 3 give 2", { true, false, true }, 1, "ppt/notesSlides/notesSlide2.xml" },
        { "1 and 2 give 3", { true, true, false }, 2, "ppt/notesSlides/notesSlide3.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ids;
        // One id per flag, counting up from 256, so the deck has as many slides as the case has
        // flags.
        for (size_t i = 0; i < c.notes.size(); ++i)
            ids.push_back(std::to_string(256 + i));
        Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ ids, c.notes })));
        PPTXPresentation& presentation = *package->GetPresentation();
        // The notes slide made below has to find a notes master, so one is added when the deck
        // comes without it.
        if (!presentation.GetNotesMasterCount()) {
            Ref<XMLDocument> master
                = *XMLHelper::ParseXML(String::CreateFromUTF8Lossy(std::string(kDecl) + "<p:notesMaster xmlns:p=\"" + kP
                                           + "\"><p:cSld><p:spTree/></p:cSld></p:notesMaster>")
                                           .get(),
                    false, true);
            ASSERT_TRUE(presentation.NewNotesMaster(0, master));
        }
        auto& slide = static_cast<PPTXSlide&>(*presentation.GetSlide(c.slide));
        PPTXNotesSlide* notes = presentation.NewNotesSlide(slide, nullptr);
        ASSERT_TRUE(notes);
        EXPECT_EQ(c.notesName, Text(notes->GetPartName()));
        // Calling it again for the same slide returns the same object and does not add a second
        // part.
        EXPECT_EQ(notes, presentation.NewNotesSlide(slide, nullptr)) << "one notes slide per slide";
        std::map<std::string, std::string> saved = EntriesOf(SaveOf(package));
        const std::string& xml = saved[c.notesName];
        // The three default shapes carry ids 2 to 4. The text stored in the slide number field is
        // 1 in all the cases, even for the third slide, so it is a placeholder value and not the
        // slide's own number.
        for (const char* part : { "<p:cNvPr id=\"2\" name=\"Slide Image Placeholder 1\"/>",
                 "<p:cNvPr id=\"3\" name=\"Notes Placeholder 2\"/>",
                 "<p:cNvPr id=\"4\" name=\"Slide Number Placeholder 3\"/>",
                 "type=\"slidenum\"><a:rPr lang=\"en-GB\" smtClean=\"0\"/><a:t>1</a:t></a:fld>" })
            EXPECT_NE(std::string::npos, xml.find(part)) << part;
        // From here on the links are followed from the saved bytes, so pointers kept in memory by
        // NewNotesSlide cannot hide a missing relationship.
        Ref<PPTXDocument> reread = ReadDeck(SaveOf(package));
        auto& rereadSlide = static_cast<PPTXSlide&>(*reread->GetPresentation()->GetSlide(c.slide));
        PPTXNotesSlide* rereadNotes = rereadSlide.GetNotesSlide(*reread);
        ASSERT_TRUE(rereadNotes);
        EXPECT_EQ(c.notesName, Text(rereadNotes->GetPartName()));
        ASSERT_TRUE(rereadNotes->GetNotesMaster(*reread));
        EXPECT_EQ(Text(reread->GetPresentation()->GetNotesMaster(0)->GetPartName()),
            Text(rereadNotes->GetNotesMaster(*reread)->GetPartName()));
        // The link has to run both ways: the slide names its notes slide, and the notes slide
        // names the slide it belongs to.
        EXPECT_EQ(Text(rereadSlide.GetPartName()),
            Text(rereadNotes
                     ->GetRelatedPartName(*reread,
                         std::u16string(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"))
                     .get()));
        EXPECT_NE(std::string::npos, saved["[Content_Types].xml"].find(std::string("/") + c.notesName));
        // A new notes master's list comes right after the masters' list.
        const std::string& presentationXML = saved["ppt/presentation.xml"];
        EXPECT_NE(std::string::npos, presentationXML.find("</p:sldMasterIdLst><p:notesMasterIdLst>"));

        // Deleting the notes slide takes its part, relationships and
        // Override, and the slide's relationship to it.
        ASSERT_TRUE(reread->GetPresentation()->DeleteNotesSlide(rereadSlide));
        std::map<std::string, std::string> after = EntriesOf(SaveOf(reread));
        EXPECT_EQ(0u, after.count(c.notesName));
        EXPECT_EQ(std::string::npos, after["[Content_Types].xml"].find(std::string("/") + c.notesName));
        std::string slideRels = "ppt/slides/_rels/" + Text(rereadSlide.GetPartName()).substr(11) + ".rels";
        EXPECT_EQ(std::string::npos, after[slideRels].find("notesSlide")) << slideRels;
    }
}

TEST(PPTXPackageEdit, DeletedNewPartsLeaveNoTrace)
{
    Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ { "256" }, { true } })));
    PPTXPresentation& presentation = *package->GetPresentation();
    auto* slide = presentation.NewSlide(1, nullptr, false);
    ASSERT_TRUE(slide);
    ASSERT_TRUE(presentation.NewNotesSlide(*slide, nullptr));
    // The name is copied out before the slide is deleted, and the old slide pointer is not used
    // after that.
    std::string name = Text(slide->GetPartName());
    // The slide is deleted while it still has its notes slide, so its notes part has to go with
    // it.
    ASSERT_TRUE(presentation.DeleteSlide(1));
    // The freed names are taken again and written once.
    auto* again = presentation.NewSlide(1, nullptr, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(name, Text(again->GetPartName()));
    PPTXNotesSlide* notes = presentation.NewNotesSlide(*again, nullptr);
    ASSERT_TRUE(notes);
    std::vector<std::string> names;
    std::map<std::string, std::string> saved = EntriesOf(SaveOf(package), &names);
    // A deleted part that lingered in the package would be written beside the new one of the same
    // name and make the two counts differ.
    EXPECT_EQ(names.size(), saved.size());
    EXPECT_EQ(1u, saved.count(name));
    EXPECT_EQ(1u, saved.count(Text(notes->GetPartName())));
    // The slide of the original deck and the recreated one; the deleted slide must not keep its
    // place in the list.
    EXPECT_EQ(2u, SlideIdsOf(saved["ppt/presentation.xml"]).size());
}

TEST(PPTXPackageEdit, DeletingASlideDropsLinksToIt)
{
    // The click link binds the relationships namespace to the prefix rel, while the hover link
    // uses r. Both have to be found, so the search must go by namespace and not by the spelling of
    // the prefix.
    Entries entries = MakeDeck({ { "256", "257", "258" } });
    // Slide 1 links to slide 2 twice (click and hover) and to slide 3 once.
    Replace(entries, "ppt/slides/slide1.xml", "<p:txBody>",
        std::string("<p:nvSpPr><p:cNvPr id=\"2\" name=\"Link\"><a:hlinkClick xmlns:rel=\"") + kR
            + "\" rel:id=\"rId5\" action=\"ppaction://hlinksldjump\"/><a:hlinkHover r:id=\"rId5\"/></p:cNvPr>"
              "</p:nvSpPr><p:txBody>");
    // This link sits on a text run and points to slide 3, which stays. It shows that only links to
    // the deleted slide are dropped.
    Replace(entries, "ppt/slides/slide1.xml", "<a:r>", "<a:r><a:rPr><a:hlinkClick r:id=\"rId6\"/></a:rPr>");
    Replace(entries, "ppt/slides/_rels/slide1.xml.rels", "</Relationships>",
        std::string("<Relationship Id=\"rId5\" Type=\"") + kR
            + "/slide\" Target=\"slide2.xml\"/><Relationship Id=\"rId6\" Type=\"" + kR
            + "/slide\" Target=\"slide3.xml\"/></Relationships>");
    Ref<Data> source = MakeZip(entries);
    Ref<PPTXDocument> package = ReadDeck(source);
    // The index is zero-based, so this deletes slide2.xml, the target of rId5.
    ASSERT_TRUE(package->GetPresentation()->DeleteSlide(1));
    std::map<std::string, std::string> before = EntriesOf(source);
    std::map<std::string, std::string> after = EntriesOf(SaveOf(package));
    const std::string& slide = after["ppt/slides/slide1.xml"];
    const std::string& rels = after["ppt/slides/_rels/slide1.xml.rels"];
    EXPECT_EQ(std::string::npos, slide.find("rId5"));
    EXPECT_EQ(std::string::npos, rels.find("slide2.xml"));
    // The surviving link is expected character for character, with its id unchanged: the
    // relationships that remain are not renumbered.
    EXPECT_NE(std::string::npos, slide.find("<a:hlinkClick r:id=\"rId6\"/>"));
    EXPECT_NE(std::string::npos, rels.find("slide3.xml"));
    // The whole link element has to go, not just its id, while the shape that carried it stays.
    EXPECT_EQ(std::string::npos, slide.find("hlinkHover"));
    EXPECT_NE(std::string::npos, slide.find("name=\"Link\""));
    // Slide 3 links to nothing deleted: its bytes stay.
    EXPECT_EQ(before["ppt/slides/slide3.xml"], after["ppt/slides/slide3.xml"]);
    EXPECT_EQ(before["ppt/slides/_rels/slide3.xml.rels"], after["ppt/slides/_rels/slide3.xml.rels"]);
}

TEST(PPTXPackageEdit, LookUpsBetweenParts)
{
    // The colour map and the theme hang on the master alone. What the slides report for them must
    // therefore come by way of the layout and its master.
    Entries entries = MakeDeck({ { "256", "257" } });
    const std::string theme = std::string(kDecl) + "<a:theme xmlns:a=\"" + kA + "\" name=\"T\"/>";
    // The body placeholder is put inside a group and the title directly in the shape tree, for the
    // look-ups by type further down.
    Replace(entries, "ppt/slideMasters/slideMaster1.xml", "<p:cSld/>",
        "<p:cSld><p:spTree><p:grpSp><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\"/></p:nvPr></p:nvSpPr></p:sp>"
        "</p:grpSp><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr></p:sp></p:spTree></p:cSld>"
        "<p:clrMap bg1=\"lt1\"/>");
    Replace(entries, "ppt/slideMasters/_rels/slideMaster1.xml.rels", "</Relationships>",
        std::string("<Relationship Id=\"rId2\" Type=\"") + kR
            + "/theme\" Target=\"../theme/theme1.xml\"/></Relationships>");
    Replace(entries, "[Content_Types].xml", "</Types>",
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/></Types>");
    entries.push_back({ "ppt/theme/theme1.xml", theme });
    // Slide 2 names its layout in another case: layout names compare exactly.
    Replace(entries, "ppt/slides/_rels/slide2.xml.rels", "../slideLayouts/slideLayout1.xml",
        "../slideLayouts/SlideLayout1.xml");
    Ref<PPTXDocument> package = ReadDeck(MakeZip(entries));
    PPTXPresentation& presentation = *package->GetPresentation();
    auto& first = static_cast<PPTXSlide&>(*presentation.GetSlide(0));
    auto& second = static_cast<PPTXSlide&>(*presentation.GetSlide(1));
    ASSERT_TRUE(first.GetSlideLayout(*package));
    // The master comes back as the same object that the presentation lists, not as a second copy
    // of the part.
    EXPECT_EQ(presentation.GetSlideMaster(0), first.GetSlideLayout(*package)->GetParent(*package));
    XMLTag* map = first.FindXMLClrMapTag(*package);
    ASSERT_TRUE(map);
    EXPECT_EQ("lt1", Text(map->GetUnquotedAttributeValue(KSTR("bg1")).get()));
    XMLDocument* slideTheme = first.GetThemeXMLDocument(*package);
    ASSERT_TRUE(slideTheme);
    EXPECT_EQ("T", Text(slideTheme->GetRootTag()->GetUnquotedAttributeValue(KSTR("name")).get()));
    // With no layout found the path to the master is cut, so the colour map and the theme come
    // back null as well, with no fallback to the presentation's first master.
    EXPECT_FALSE(second.GetSlideLayout(*package));
    EXPECT_FALSE(second.FindXMLClrMapTag(*package));
    EXPECT_FALSE(second.GetThemeXMLDocument(*package));
    // Placeholders among direct children only.
    PPTXSlideBase& master = *presentation.GetSlideMaster(0);
    EXPECT_TRUE(master.FindPlaceholderShapeXMLTagByType(*package, u"title"));
    EXPECT_FALSE(master.FindPlaceholderShapeXMLTagByType(*package, u"body"));
    // Only the title is counted; the body placeholder inside the group is left out here too.
    EXPECT_EQ(1u, master.GetPlaceholderShapes(*package).size());
    // Slide file names are compared with case as well, and -1 stands for not found. The result is
    // a zero-based index, so slide2.xml gives 1.
    EXPECT_EQ(-1, presentation.FindSlideIndexByLeafName(u"SLIDE2.xml"));
    EXPECT_EQ(1, presentation.FindSlideIndexByLeafName(u"slide2.xml"));
    // Looking up is not editing.
    EXPECT_TRUE(EntriesOf(SaveOf(package)) == EntriesOf(MakeZip(entries)));
}

TEST(PPTXPackageEdit, HostilePartLinks)
{
    Entries entries = MakeDeck({ { "256", "257" }, { true, false } });
    // The notes slide's notes-master relationship names a slide; slide 2's
    // relationships do not parse.
    Replace(entries, "ppt/notesSlides/_rels/notesSlide1.xml.rels", "</Relationships>",
        std::string("<Relationship Id=\"rId9\" Type=\"") + kR
            + "/notesMaster\" Target=\"../slides/slide2.xml\"/></Relationships>");
    // The text breaks off inside an element, so the parser has nothing to return for this part.
    for (auto& [name, text] : entries)
        if (name == "ppt/slides/_rels/slide2.xml.rels")
            text = "<Relationships xmlns=\"urn:x\"><Relationship";
    Ref<Data> source = MakeZip(entries);
    Ref<PPTXDocument> package = ReadDeck(source);
    PPTXPresentation& presentation = *package->GetPresentation();
    auto& first = static_cast<PPTXSlide&>(*presentation.GetSlide(0));
    auto& second = static_cast<PPTXSlide&>(*presentation.GetSlide(1));
    PPTXNotesSlide* notes = first.GetNotesSlide(*package);
    ASSERT_TRUE(notes);
    // The relationship has the right type but leads to a slide. The look-up must reject that
    // target by its kind and fall back to the presentation's notes master; treating the slide as a
    // notes master would use an object of the wrong class.
    ASSERT_TRUE(notes->GetNotesMaster(*package));
    EXPECT_EQ(PPTXPartKind::NotesMaster, notes->GetNotesMaster(*package)->GetKind());
    EXPECT_EQ("ppt/notesMasters/notesMaster1.xml", Text(notes->GetNotesMaster(*package)->GetPartName()));
    EXPECT_FALSE(second.GetSlideLayout(*package));
    // Notes need a new relationship on the slide. As the slide's relationships cannot be read, the
    // call has to refuse before it changes anything, which the comparison of the entries at the
    // end confirms.
    EXPECT_FALSE(presentation.NewNotesSlide(second, nullptr));
    EXPECT_FALSE(second.FindXMLClrMapTag(*package));
    // Nothing was edited: every entry keeps its bytes.
    EXPECT_TRUE(EntriesOf(SaveOf(package)) == EntriesOf(source));
}

TEST(PPTXPackageEdit, HostileListsStayInRange)
{
    // Slides are counted by relationships that resolve, ids by their value. Four unusable ids
    // still give four slides, and the next id starts at 256. In the last case two entries lead to
    // no slide, yet their ids 300 and 301 stay reserved, so the next is 302. 2147483648 and
    // 4294967296 are 2 to the power of 31 and 32, and the latter would wrap to 0 in 32 bits.
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        std::string extraEntries;
        uint32_t slides;
        uint32_t nextId;
    } cases[] = {
        { "ids not numbers, negative, too large", { "x", "-1", "2147483648", "4294967296" }, "", 4, 256 },
        { "every id from the top down", { "2147483647", "256", "257" }, "", 3, 258 },
        { "rId4294967296 and rId-1", { "256" },
            "<p:sldId id=\"300\" r:id=\"rId4294967296\"/><p:sldId id=\"301\" r:id=\"rId-1\"/>", 1, 302 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTXDocument> package
            = ReadDeck(MakeZip(MakeDeck({ .slideIds = c.ids, .extraSlideIdEntries = c.extraEntries })));
        EXPECT_EQ(c.slides, package->GetPresentation()->GetSlideCount());
        // Asking for the next id does not use it up: the slide created afterwards must get this
        // same number.
        EXPECT_EQ(c.nextId, package->GetPresentation()->GetNextSlideId());
        PPTXSlide* slide = package->GetPresentation()->NewSlide(0, nullptr, false);
        ASSERT_TRUE(slide);
        EXPECT_EQ(c.nextId, slide->GetId());
    }
    // 100,000 entries naming one slide: one slide, read and saved in bounded
    // time, each path once.
    std::string many;
    // The ids run from 1000 to 100999 and all the entries name rId11, the relationship of the
    // deck's one slide. That gives one slide, with 101000 as the next id.
    for (int i = 0; i < 100000; ++i)
        many += "<p:sldId id=\"" + std::to_string(1000 + i) + "\" r:id=\"rId11\"/>";
    Ref<PPTXDocument> package = ReadDeck(MakeZip(MakeDeck({ .slideIds = { "256" }, .extraSlideIdEntries = many })));
    EXPECT_EQ(1u, package->GetPresentation()->GetSlideCount());
    EXPECT_EQ(101000u, package->GetPresentation()->GetNextSlideId());
    ASSERT_TRUE(package->GetPresentation()->NewSlide(1, nullptr, false));
    std::vector<std::string> names;
    std::map<std::string, std::string> saved = EntriesOf(SaveOf(package), &names);
    EXPECT_EQ(names.size(), saved.size());
}

} // namespace
} // namespace kelmo::pptxtest
