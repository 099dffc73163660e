// Slides added (with placeholders and notes), moved and deleted in the
// packages of the corpus's presentations, saved and read back. With
// KELMO_PPTX_EDIT_OUT set, each result is written there with the order its
// slides should have (tests/readers/pptx_package_edit.py and
// tests/interop/pptx_edit_libreoffice.sh check them with other readers).

#include "PPTXTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelmo::pptxtest {
namespace {

// Reads the tab-separated manifest and returns the paths in column 0 of the rows that pass the
// filter. A missing manifest gives no lines and so an empty list, which the test takes as a reason
// to skip.
std::vector<std::string> PlainCorpusDecks()
{
    std::vector<std::string> decks;
    std::ifstream manifest(SharedDir() + "/corpus/MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        // A line ending in a tab yields no empty last field, so such a row can fall short of the
        // nine columns asked for below.
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The size is tested first because columns 1, 3 and 8 are read straight after it.
        if (fields.size() >= 9 && fields[1] == "pptx" && fields[3] == "no"
            && fields[8].find("fuzzed") == std::string::npos)
            decks.push_back(fields[0]);
    }
    return decks;
}

// Keeps a plain list of names in step with the edits made to the package, then compares it with
// the names read back. For slides A, B, C the list goes A +N B C, then +N B C A after the move,
// then +N C A after the deletion.
TEST(PPTXEditCorpus, AddMoveDeleteReadBackInOrder)
{
    std::vector<std::string> decks = PlainCorpusDecks();
    if (decks.empty())
        GTEST_SKIP() << "no shared corpus";
    const char* out = std::getenv("KELMO_PPTX_EDIT_OUT");
    for (const std::string& deck : decks) {
        SCOPED_TRACE(deck);
        std::ifstream in(SharedDir() + "/corpus/" + deck, std::ios::binary);
        Ref<Data> source = Data::Create(
            std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        Ref<PPTXDocument> package = ReadDeck(source);
        PPTXPresentation* presentation = package->GetPresentation();
        // A package without a presentation or without slides has nothing to edit and is passed
        // over, not failed.
        if (!presentation || !presentation->GetSlideCount())
            continue;
        // The expected order, by source part name ("+" for the new slide).
        std::vector<std::string> order;
        // Part names identify the slides because moving a slide changes its place but is expected
        // to leave its name alone.
        for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i)
            order.push_back(Text(presentation->GetSlide(i)->GetPartName()));
        auto& first = static_cast<PPTXSlide&>(*presentation->GetSlide(0));
        PPTXSlide* added = presentation->NewSlide(1, first.GetSlideLayout(*package), true);
        ASSERT_TRUE(added);
        order.insert(order.begin() + 1, "+" + Text(added->GetPartName()));
        // A notes slide is added just where the presentation already lists a notes master.
        if (presentation->GetNotesMasterCount()) {
            ASSERT_TRUE(presentation->NewNotesSlide(*added, nullptr));
        }
        // The target is the slide count, one past the last index, which sends the first slide to
        // the end. Rotating the list left by one mirrors it.
        ASSERT_TRUE(presentation->MoveSlide(0, presentation->GetSlideCount()));
        std::rotate(order.begin(), order.begin() + 1, order.end());
        // The list already counts the new slide, so a deck that began with one slide has two here
        // and loses none. In longer decks index 1 is an original slide, as the new one now stands
        // at 0.
        if (order.size() >= 3) {
            ASSERT_TRUE(presentation->DeleteSlide(1));
            order.erase(order.begin() + 1);
        }
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        Ref<PPTXDocument> reread = ReadDeck(*saved);
        ASSERT_TRUE(reread->GetPresentation());
        std::vector<std::string> names;
        for (uint32_t i = 0; i < reread->GetPresentation()->GetSlideCount(); ++i)
            names.push_back(Text(reread->GetPresentation()->GetSlide(i)->GetPartName()));
        std::vector<std::string> expected;
        // The plus sign is a mark of this test and no part of the name, so it comes off before
        // comparing.
        for (const std::string& name : order)
            expected.push_back(name[0] == '+' ? name.substr(1) : name);
        EXPECT_EQ(expected, names);
        std::vector<std::string> entryNames;
        // The map keeps one entry for a path while entryNames lists them all, so a path written
        // twice makes the two sizes differ.
        size_t distinct = EntriesOf(*saved, &entryNames).size();
        EXPECT_EQ(distinct, entryNames.size()) << "a path written twice";
        // An empty variable counts as unset.
        if (out && *out) {
            std::string flat = deck;
            // Slashes become underscores so that all results fit in one directory:
            // poi/slideshow/a.pptx is written as poi_slideshow_a.pptx.
            std::replace(flat.begin(), flat.end(), '/', '_');
            std::ofstream file(std::string(out) + "/" + flat, std::ios::binary);
            file.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
            std::ofstream list(std::string(out) + "/" + flat + ".order");
            // The first line is the source deck's path; the slide names follow in order, with the
            // new slide still marked by its plus sign.
            list << deck << "\n";
            for (const std::string& name : order)
                list << name << "\n";
        }
    }
}

} // namespace
} // namespace kelmo::pptxtest
