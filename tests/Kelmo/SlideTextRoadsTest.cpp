// The text of a deck read from its parts equals the text the presentation
// model gives, on every corpus deck and on built decks for the cases the
// part reader follows or leaves to the model.

#include "SlideTextViews.h"

#include "PPTX/PPTXTestSupport.h"

#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSlideTextReader.h"
#include "Platform/Foundation/FixedClock.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelmo::tool {
namespace {

using pptxtest::Entries;

// Each deck's text is read twice, once straight from the package parts and once through the
// presentation model, and the two JSON texts must be equal. ReadBothRoads does both reads under
// one fixed clock and returns the result as Roads; fromParts stays false when the part reader
// gives the deck up. One test runs this over the decks found in the corpus folder. The other
// builds small decks by replacing parts of a generated one, and also checks which road each should
// take.
struct Roads {
    bool fromParts = false;
    std::string parts;
    std::string model;
};

Roads ReadBothRoads(const Ref<Data>& bytes)
{
    // Date fields show the same moment on both roads.
    FixedClock::Set(1700000000);
    Roads roads;
    // The part road works on its own package object, and the model is read again from the bytes,
    // so neither reading can lean on what the other has loaded.
    Ref<PPTXDocument> package = PPTXDocument::Create();
    std::vector<SlideText> slides;
    // The texts are read only if the package opened. If either step fails, fromParts stays false
    // and parts stays empty, which callers must check before comparing.
    if (package->ReadFromData(bytes) && PPTXSlideTextReader::ReadSlideTexts(*package, slides)) {
        roads.fromParts = true;
        roads.parts = PresentationJsonText(slides);
    }
    RefPtr<PresentationDocument> model = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), nullptr, nullptr);
    // The words "no model" mark a deck the model couldn't open; the corpus test compares with this
    // exact text, so change both together.
    roads.model = model ? PresentationJsonText(*model) : "no model";
    // The clock is shared state. Keep an early return out of the lines between Set and Clear, or
    // later tests would run at the fixed time.
    FixedClock::Clear();
    return roads;
}

std::vector<std::string> CorpusDecks()
{
    std::vector<std::string> decks;
    std::error_code error;
    // With the error code, a missing folder doesn't throw: the loop doesn't run, the list stays
    // empty and the corpus test is skipped.
    std::filesystem::recursive_directory_iterator it(pptxtest::SharedDir() + "/corpus", error), end;
    // Stepping with increment reports errors through the same code, where ++ could throw. An error
    // ends the walk and keeps the decks found so far.
    for (; !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        if (extension == ".pptx" || extension == ".pptm" || extension == ".potx" || extension == ".ppsx")
            decks.push_back(it->path().string());
    }
    // Directory order is unspecified, so sorting gives the same order of decks on each run.
    std::sort(decks.begin(), decks.end());
    return decks;
}

TEST(SlideTextRoads, CorpusDecksReadTheSameFromTheirParts)
{
    std::vector<std::string> decks = CorpusDecks();
    if (decks.empty())
        GTEST_SKIP() << "corpus not found";
    size_t fromParts = 0, modelled = 0;
    for (const std::string& path : decks) {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Roads roads = ReadBothRoads(Data::Create(std::move(bytes)));
        // A deck the model can't open has nothing to compare with, so it stays out of both counts.
        if (roads.model == "no model")
            continue;
        ++modelled;
        // Leaving a deck to the model is no failure in itself; it only lowers the share tested at
        // the end.
        if (!roads.fromParts)
            continue;
        ++fromParts;
        EXPECT_EQ(roads.parts, roads.model) << path;
    }
    // The part road is the one plain decks take: were it to give up on
    // most, the comparison above would show little.
    EXPECT_GE(fromParts * 10, modelled * 9) << fromParts << " of " << modelled << " decks read from their parts";
}

constexpr const char* kNs = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// The extra attributes are joined straight onto the namespaces, so they must begin with a blank,
// as " show=\"0\"" does.
std::string Part(const std::string& root, const std::string& tree, const std::string& rootAttributes = "")
{
    return std::string(pptxtest::kDecl) + "<p:" + root + " " + kNs + rootAttributes + "><p:cSld><p:spTree>" + tree
        + "</p:spTree></p:cSld></p:" + root + ">";
}

// An empty placeholder gives an ordinary shape, and an empty body gives a shape with no text body
// at all, which is how the layout case makes a slide title that has to inherit its text.
std::string Shape(const std::string& placeholder, const std::string& body, const std::string& geometry = "")
{
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" + placeholder
        + "</p:nvPr></p:nvSpPr><p:spPr>" + geometry + "</p:spPr>" + body + "</p:sp>";
}

std::string Body(const std::string& paragraphs)
{
    return "<p:txBody><a:bodyPr/><a:lstStyle/>" + paragraphs + "</p:txBody>";
}

void Replace(Entries& entries, const std::string& name, const std::string& text)
{
    // The binding is by reference, so the assignment changes the entry in place. A name not found
    // is appended as a new entry instead.
    for (auto& [entry, bytes] : entries) {
        if (entry == name) {
            bytes = text;
            return;
        }
    }
    entries.push_back({ name, text });
}

struct DeckCase {
    const char* name;
    std::string slide;
    // An empty layout or notes string leaves what MakeDeck made for that part.
    std::string layout;
    std::string notes;
    bool fromParts;
    const char* shows; // a text the model's road shows, or null
};

TEST(SlideTextRoads, BuiltDecksAgreeOrGoToTheModel)
{
    const std::string title = "<p:ph type=\"title\"/>";
    // The group is left open on purpose: whoever uses it must append the closing tag after the
    // children.
    const std::string group = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/>"
                              "</p:nvGrpSpPr><p:grpSpPr/>";
    std::string deep = Shape("", Body("<a:p><a:r><a:t>deep</a:t></a:r></a:p>"));
    // Each turn wraps the previous result in one more group, so the single shape ends up 40 levels
    // down, past what the part reader follows.
    for (int i = 0; i < 40; ++i)
        deep = group + deep + "</p:grpSp>";
    // The first row has a cell across two columns and the merged cell it covers, whose text is
    // "hidden"; the second has a cell without a body and one with an empty paragraph. The field
    // stores "old date", but a date field can show the current time instead, which is why both
    // roads need the fixed clock.
    const std::string table
        = "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/>"
          "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></p:xfrm><a:graphic>"
          "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblGrid>"
          "<a:gridCol w=\"50\"/><a:gridCol w=\"50\"/></a:tblGrid><a:tr h=\"10\"><a:tc gridSpan=\"2\">"
          "<a:txBody><a:bodyPr/><a:p><a:r><a:t>wide</a:t></a:r><a:br/><a:r><a:t>cell</a:t></a:r></a:p>"
          "<a:p><a:fld id=\"{1}\" type=\"datetime1\"><a:rPr lang=\"en-US\"/><a:t>old date</a:t></a:fld></a:p>"
          "</a:txBody></a:tc><a:tc hMerge=\"1\"><a:txBody><a:bodyPr/><a:p><a:r><a:t>hidden</a:t></a:r></a:p>"
          "</a:txBody></a:tc></a:tr><a:tr h=\"10\"><a:tc/><a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody></a:tc>"
          "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
    // Choice and fallback carry different texts, so it would show in the output which branch was
    // read.
    const std::string alternate = "<mc:AlternateContent><mc:Choice Requires=\"p14\">"
        + Shape("", Body("<a:p><a:r><a:t>choice</a:t></a:r></a:p>")) + "</mc:Choice><mc:Fallback>"
        + Shape("", Body("<a:p><a:r><a:t>fallback</a:t></a:r></a:p>")) + "</mc:Fallback></mc:AlternateContent>";
    const std::string layoutTitle
        = Part("sldLayout", Shape(title, Body("<a:p><a:r><a:t>Layout title</a:t></a:r></a:p>")), " type=\"title\"");
    // The shows texts are looked for in JSON, where a line break is escaped: "wide\\ncell" is a
    // backslash and an n between the words, not a real line feed.
    const DeckCase cases[] = {
        { "own text, line break, empty paragraph",
            Part("sld",
                Shape("", Body("<a:p><a:r><a:t> two </a:t></a:r><a:br/><a:r><a:t>lines</a:t></a:r></a:p><a:p/>"))),
            "", "", true, "two" },
        { "a placeholder without a body takes its layout's", Part("sld", Shape(title, "")), layoutTitle, "", true,
            "Layout title" },
        { "a placeholder with its own body", Part("sld", Shape(title, Body("<a:p><a:r><a:t>Own</a:t></a:r></a:p>"))),
            layoutTitle, "", true, "Own" },
        { "an unknown preset drops its shape",
            Part("sld",
                Shape("", Body("<a:p><a:r><a:t>gone</a:t></a:r></a:p>"), "<a:prstGeom prst=\"noSuchShape\"/>")
                    + Shape("", Body("<a:p><a:r><a:t>kept</a:t></a:r></a:p>"), "<a:prstGeom prst=\"ellipse\"/>")),
            "", "", true, "kept" },
        { "groups entered, pictures and connectors skipped",
            Part("sld",
                group + Shape("", Body("<a:p><a:r><a:t>in group</a:t></a:r></a:p>"))
                    + "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"5\" name=\"c\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr>"
                      "<p:spPr/></p:cxnSp></p:grpSp>"),
            "", "", true, "in group" },
        { "a table: spans, merged cells, fields", Part("sld", table), "", "", true, "wide\\ncell" },
        { "a hidden slide", Part("sld", Shape("", Body("<a:p><a:r><a:t>x</a:t></a:r></a:p>")), " show=\"0\""), "", "",
            true, "\"hidden\": true" },
        { "notes: the body placeholder, not the slide image", Part("sld", ""), "",
            Part("notes",
                Shape("<p:ph type=\"sldImg\"/>", Body("<a:p><a:r><a:t>image</a:t></a:r></a:p>"))
                    + Shape("<p:ph type=\"body\" idx=\"1\"/>", Body("<a:p><a:r><a:t>speaker</a:t></a:r></a:p>"))),
            true, "\"notes\": [\"speaker\"]" },
        { "alternate content is the model's", Part("sld", alternate), "", "", false, nullptr },
        { "groups past the reader's depth are the model's", Part("sld", deep), "", "", false, nullptr },
    };
    for (const DeckCase& c : cases) {
        pptxtest::DeckSpec spec;
        spec.slideIds = { "256" };
        // The deck is generated with a notes part just when the case brings notes, so that Replace
        // below has that part to overwrite.
        spec.notes = { !c.notes.empty() };
        Entries entries = pptxtest::MakeDeck(spec);
        Replace(entries, "ppt/slides/slide1.xml", c.slide);
        if (!c.layout.empty())
            Replace(entries, "ppt/slideLayouts/slideLayout1.xml", c.layout);
        if (!c.notes.empty())
            Replace(entries, "ppt/notesSlides/notesSlide1.xml", c.notes);
        Roads roads = ReadBothRoads(pptxtest::MakeZip(entries));
        // This fails both ways: when the part reader gives up on a deck it should read, and when
        // it reads one it should leave to the model.
        EXPECT_EQ(roads.fromParts, c.fromParts) << c.name;
        if (roads.fromParts) {
            EXPECT_EQ(roads.parts, roads.model) << c.name;
        }
        if (c.shows) {
            // Equal texts could both lack the words in question. Finding them in the model's text,
            // together with the equality above, covers the part road too.
            EXPECT_NE(roads.model.find(c.shows), std::string::npos) << c.name << ": " << roads.model;
        }
    }
}

} // namespace
} // namespace kelmo::tool
