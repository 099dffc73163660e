// The panel host over real corpus documents in their page view: every
// accepted report is one undo step; a title report reaches the saved
// package's core properties; reports undone bring back the saved bytes;
// a read-only document, a bad value, an object index out of range or
// deleted since it was bound is refused with one message and no step.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Controls/ControlsTestSupport.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Sends reports to a PanelHost and checks what they do to the document, to its history and to the
// saved file. A Session reads the bytes and builds the page view; the test makes its own host over
// them, writable or read-only, and selects a word first where a report works on the selection.
// Fill changes need an object bound beforehand, and an edit made directly on its fill has to be
// followed by commitObjectFill. Results are read from the undo count, the host's callbacks and
// last refusal, and a package saved and read again.
constexpr const char* kSections = "generated/gen-docx-pydocx-sections.docx";
// Has at least one anchored drawing object; the fill tests bind the one at index 0.
constexpr const char* kDrawing = "poi/document/60316.docx";

std::string Entry(const Data& package, const char* name)
{
    // The saved package read back through the engine's own reader.
    RefPtr<Document1> again = controls_test::ReadDOCX(package);
    if (!again)
        return {};
    // Reading the title needs neither a view nor write access, so the host gets a null view and
    // the read-only flag. Names other than "title" give an empty string, as an unreadable package
    // does.
    PanelHost host(*again, nullptr, true);
    return name == std::string("title") ? host.title() : std::string();
}

// A corpus document in a page view, a word selected.
struct Session {
    // Declared first and so destroyed last, after the view whose parent is this harness's window.
    // The tests declare their hosts after the session, so a host is gone before the document and
    // view it refers to.
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;

    // Takes bytes and not a path, so that a test can open a package it has just saved as well as a
    // corpus file.
    bool open(const Data& bytes)
    {
        document = controls_test::ReadDOCX(bytes);
        if (!document || !document->GetDocumentContent())
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        return view != nullptr;
    }
    bool openCorpus(const char* path)
    {
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / path).string(), uint64_t(1) << 26);
        return bytes && open(*bytes);
    }
    // Selects the first occurrence of the word. The offset found in the text serves directly as a
    // glyph position, so text and glyphs must run one to one up to the word: "Right" found at n
    // selects n to n + 5. When the word is missing, the selection stays as it was and the result
    // is false.
    bool select(std::u16string_view word)
    {
        DocumentInfo& info = *view->documentInfo();
        const int32_t length = static_cast<int32_t>(document->GetGlyphLength());
        // Copied into a string of its own because the returned text is a temporary that ends with
        // this statement, and a bare view of it would be left dangling.
        const std::u16string all(
            info.textFromSelection(*DocumentRange::Create(document->GetDocumentContent(), 0, length))->View());
        const size_t at = all.find(word);
        if (at == std::u16string::npos)
            return false;
        info.SetSelectionRange(*DocumentRange::Create(
            document->GetDocumentContent(), static_cast<int32_t>(at), static_cast<int32_t>(at + word.size())));
        return true;
    }
    uint32_t steps() const { return document->GetUndoManager()->GetUndoActionCount(); }
};

std::vector<uint8_t> BytesOf(const Data& data)
{
    // Copies the bytes into a vector so that two packages can be compared by content with ==.
    return std::vector<uint8_t>(data.Bytes(), data.Bytes() + data.Length());
}

// The text with each glyph's colour, as a reader of the saved file sees it.
std::u16string ColouredText(Document1& document)
{
    std::u16string out;
    const uint32_t length = document.GetGlyphLength();
    // Written as i + 1 < length because the count is unsigned: at length 0, length - 1 would wrap
    // round to a huge number. A length of 6 gives five marks, probed at positions 1 to 5.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        Ref<DocumentPosition> probe = DocumentPosition::Create(document.GetDocumentContent(), int32_t(i + 1));
        CharacterStyle* style = probe->GetCharacterStyle();
        uint32_t colour = 0;
        // A star stands for this exact colour. No style, a style that sets no text colour, and any
        // other colour all give a dot.
        out += style && style->GetTextColor(&colour) && colour == 0xC0504DFF ? u'*' : u'.';
    }
    return out;
}

TEST(PanelHost, TwoTitleReportsUndoneGiveTheSavedBytesBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session first;
    ASSERT_TRUE(first.openCorpus(kSections));
    // The bytes as saved before any report, read again: the round trip.
    RefPtr<Data> saved = controls_test::SaveDOCX(*first.document);
    ASSERT_TRUE(saved);
    Session session;
    ASSERT_TRUE(session.open(*saved));
    PanelHost host(*session.document, session.view.get(), false);
    int changes = 0;
    // Set before the first report, so that the count of 2 below covers both of them.
    host.changed = [&changes] { ++changes; };
    const uint32_t before = session.steps();

    ASSERT_TRUE(host.apply(PanelReport::Title("Q3 report"))) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 1);
    ASSERT_TRUE(host.apply(PanelReport::Title("Q4 report"))) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 2);
    EXPECT_EQ(changes, 2);
    RefPtr<Data> edited = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(edited);
    EXPECT_EQ(Entry(*edited, "title"), "Q4 report");
    // Shows that the reports did alter the package; without this, the equality after the undos
    // could hold even if nothing had ever been written.
    EXPECT_NE(BytesOf(*edited), BytesOf(*saved));

    // Undo works back from the newest step: "Q4 report" gives way to "Q3 report", and that to the
    // document's own "Sections test".
    EXPECT_TRUE(host.undo());
    EXPECT_EQ(host.title(), "Q3 report");
    EXPECT_TRUE(host.undo());
    EXPECT_EQ(session.steps(), before);
    EXPECT_EQ(host.title(), "Sections test");
    RefPtr<Data> back = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(back);
    EXPECT_EQ(BytesOf(*back), BytesOf(*saved));

    // Redone, the title is there again.
    EXPECT_TRUE(host.redo());
    // One redo brings back only the older of the two undone steps, hence Q3 and not Q4.
    EXPECT_EQ(host.title(), "Q3 report");
}

TEST(PanelHost, TitleAndColourUndoneGiveTheSavedDocumentBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kSections));
    // The colour report acts on the selection, so the word must be selected before the reports are
    // applied.
    ASSERT_TRUE(session.select(u"Right"));
    const std::u16string plain = ColouredText(*session.document);
    PanelHost host(*session.document, session.view.get(), false);
    const uint32_t before = session.steps();
    ASSERT_TRUE(host.apply(PanelReport::Title("Q3 report"))) << host.lastRefusal();
    ASSERT_TRUE(host.apply(PanelReport::TextColor(0xC0504DFF))) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 2);
    RefPtr<Data> edited = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(edited);
    RefPtr<Document1> reread = controls_test::ReadDOCX(*edited);
    ASSERT_TRUE(reread);
    const std::u16string coloured = ColouredText(*reread);
    // Must stop the test on failure: with no star in the text, the searches below would find
    // nothing and the block's length would mean nothing.
    ASSERT_NE(coloured, plain);
    // The word's five glyphs, one block (a probe just past the word reads
    // the style before it, so the block may end one later).
    const size_t first = coloured.find(u'*');
    // If the colour ran on to the end of the text, this would be npos and the upper bound of 6
    // below would fail, so an overlong block is caught too.
    const size_t end = coloured.find(u'.', first);
    EXPECT_GE(end - first, 5u);
    EXPECT_LE(end - first, 6u);
    // No star may follow the block, which rules out colour spilling on to another part of the
    // document.
    EXPECT_EQ(coloured.find(u'*', end), std::u16string::npos);

    EXPECT_TRUE(host.undo());
    EXPECT_TRUE(host.undo());
    EXPECT_EQ(session.steps(), before);
    RefPtr<Data> back = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(back);
    RefPtr<Document1> again = controls_test::ReadDOCX(*back);
    ASSERT_TRUE(again);
    // The baseline here is the document as first read, not a saved package, so the result is
    // compared by colour marks and title instead of by bytes.
    EXPECT_EQ(ColouredText(*again), plain);
    EXPECT_EQ(Entry(*back, "title"), "Sections test");
}

TEST(PanelHost, ReadOnlyDocumentRefusesWithOneMessageAndNoStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kSections));
    ASSERT_TRUE(session.select(u"Right"));
    PanelHost host(*session.document, session.view.get(), true);
    std::vector<std::string> messages;
    // Collects the messages instead of just noting that one came, so a refusal reported twice
    // would fail the count below.
    host.refused = [&messages](const std::string& message) { messages.push_back(message); };
    const uint32_t before = session.steps();
    EXPECT_FALSE(host.apply(PanelReport::Title("Q3 report")));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(host.lastRefusal().empty());
    EXPECT_EQ(session.steps(), before);
    EXPECT_EQ(host.title(), "Sections test");
}

TEST(PanelHost, BadValuesAreRefusedAndHostileTitlesClipped)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kSections));
    // With a word selected, the size and font reports can be refused only for their values, not
    // for want of a selection.
    ASSERT_TRUE(session.select(u"Right"));
    PanelHost host(*session.document, session.view.get(), false);
    const uint32_t before = session.steps();
    struct Case {
        const char* name;
        PanelReport report;
    };
    // PanelReport will carry any value; refusing is left to apply. NaN needs a case of its own
    // because it compares false with any bound, so a plain range check written as "too small or
    // too large" would let it through. The last entry has a good colour but comes before any
    // bindObject.
    const Case refused[] = {
        { "NaN size", PanelReport::FontSize(std::numeric_limits<double>::quiet_NaN()) },
        { "infinite size", PanelReport::FontSize(std::numeric_limits<double>::infinity()) },
        { "negative size", PanelReport::FontSize(-4) },
        { "huge size", PanelReport::FontSize(1e9) },
        { "empty font", PanelReport::FontFace("") },
        { "blank font", PanelReport::FontFace("   ") },
        { "fill with nothing bound", PanelReport::ObjectFill(0xFF0000FF) },
    };
    for (const Case& item : refused) {
        EXPECT_FALSE(host.apply(item.report)) << item.name;
        EXPECT_FALSE(host.lastRefusal().empty()) << item.name;
    }
    EXPECT_EQ(session.steps(), before);

    // A megabyte of text with a line end, a control, invalid UTF-8 and a
    // character past U+FFFF at the cut: one clipped line.
    std::string hostile = "Q3\nre\x01port \xff\xfe ";
    // The repeated character takes four bytes in UTF-8 and two units in UTF-16, so a cut at a
    // fixed number of units can fall in the middle of a pair.
    while (hostile.size() < (1u << 20))
        hostile += "\xF0\x9F\x98\x80";
    ASSERT_TRUE(host.apply(PanelReport::Title(hostile))) << host.lastRefusal();
    const Ref<String> title = String::CreateFromUTF8Lossy(host.title());
    EXPECT_LE(title->Length(), PanelHost::kMaxTitleLength);
    // Dropping a pair that straddles the limit costs one unit at most, so the length is either the
    // limit or one less. A shorter title would mean that more was cut than needed.
    EXPECT_GT(title->Length(), PanelHost::kMaxTitleLength - 2);
    for (char16_t unit : title->View())
        EXPECT_GE(unit, 0x20);
    // A search back from position 0 is a starts-with test. The line end and the control character
    // have each become one space: "Q3\nre\x01port " reads "Q3 re port ".
    EXPECT_EQ(host.title().rfind("Q3 re port ", 0), 0u) << host.title().substr(0, 20);
    EXPECT_EQ(session.steps(), before + 1);

    // The same title again changes nothing: no second step.
    ASSERT_TRUE(host.apply(PanelReport::Title(host.title())));
    // Applying an unchanged title counts as success, yet the history stays as it was.
    EXPECT_EQ(session.steps(), before + 1);

    // A size and a face on the selection: a step each.
    ASSERT_TRUE(host.apply(PanelReport::FontSize(18))) << host.lastRefusal();
    ASSERT_TRUE(host.apply(PanelReport::FontFace("Liberation Serif"))) << host.lastRefusal();
    // One step each for the clipped title, the size and the font; neither the repeated title nor
    // the refused values added any.
    EXPECT_EQ(session.steps(), before + 3);
}

TEST(PanelHost, DrawingObjectOutOfRangeOrDeletedIsRefused)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kDrawing));
    PanelHost host(*session.document, session.view.get(), false);
    const size_t count = session.document->GetDocumentContent()->GetObjectAnchors().size();
    ASSERT_GT(count, 0u);
    EXPECT_FALSE(host.bindObject(-1));
    // Valid indices run from 0 to count - 1, so count itself is the first one past the end.
    EXPECT_FALSE(host.bindObject(static_cast<int64_t>(count)));
    EXPECT_NE(host.lastRefusal().find("no drawing object"), std::string::npos);
    ASSERT_TRUE(host.bindObject(0)) << host.lastRefusal();

    const uint32_t before = session.steps();
    ASSERT_TRUE(host.apply(PanelReport::ObjectFill(0x4F81BDFF))) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 1);
    EXPECT_EQ(host.boundObject()->GetFillColor_(), 0x4F81BDFFu);
    RefPtr<Data> saved = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(saved);
    RefPtr<Document1> again = controls_test::ReadDOCX(*saved);
    ASSERT_TRUE(again && !again->GetDocumentContent()->GetObjectAnchors().empty());
    // Binding by 0 and reading anchor 0 of the saved file reach the same object, as long as saving
    // keeps the order of the anchors.
    EXPECT_EQ(again->GetDocumentContent()->GetObjectAnchors()[0]->GetFloatingItem()->GetFillColor_(), 0x4F81BDFFu);

    EXPECT_TRUE(host.undo());
    EXPECT_EQ(session.steps(), before);

    // The object deleted from the document after it was bound.
    ObjectAnchor* anchor = host.boundObject()->GetObjectAnchor();
    // The anchor is fetched on the line before, because the item may no longer lead to it once
    // deleted. The assertion that follows confirms that the object really left the tree, which the
    // refusal below depends on.
    host.boundObject()->Delete();
    ASSERT_TRUE(!anchor || !anchor->GetParent());
    // Counted afresh, since the deletion may have changed the history by itself; only the refused
    // report is being measured.
    const uint32_t afterDelete = session.steps();
    EXPECT_FALSE(host.apply(PanelReport::ObjectFill(0x9BBB59FF)));
    EXPECT_NE(host.lastRefusal().find("deleted"), std::string::npos);
    EXPECT_EQ(session.steps(), afterDelete);
}

// A chooser edits the bound object's own fill in place; the host makes each
// change one undo step, refuses (and takes back) what it may not write.
TEST(PanelHost, FillChangedInPlaceBecomesOneStepEach)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kDrawing));
    PanelHost host(*session.document, session.view.get(), false);
    EXPECT_EQ(host.boundFillStyle(), nullptr);
    // With nothing bound there is no fill to hand out and nothing to commit, so the first call
    // gives null and this one false.
    EXPECT_FALSE(host.commitObjectFill());
    ASSERT_TRUE(host.bindObject(0)) << host.lastRefusal();
    KelmoFillStyle* fill = host.boundFillStyle();
    ASSERT_TRUE(fill);
    const int typeBefore = host.boundObject()->GetFillType();
    const uint32_t colourBefore = host.boundObject()->GetFillColor_();
    const uint32_t before = session.steps();

    // Nothing changed: no step.
    EXPECT_TRUE(host.commitObjectFill());
    // A commit that finds the fill as it was still returns true, but it adds no step.
    EXPECT_EQ(session.steps(), before);

    // Writes straight into the fill the document is using, so the object has changed before the
    // host hears of it. The commit below is what turns the difference into a step that can be
    // undone.
    QuvAdaptors::setColorWithOpacity(*fill, 0xFF3C3CFF);
    fill->SetFillType(KelmoFillStyle::kFillSolid);
    ASSERT_TRUE(host.commitObjectFill()) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 1);
    EXPECT_EQ(host.boundObject()->GetFillColor_(), 0xFF3C3CFFu);
    EXPECT_EQ(host.boundObject()->GetFillType(), KelmoFillStyle::kFillSolid);
    RefPtr<Data> saved = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(saved);
    RefPtr<Document1> again = controls_test::ReadDOCX(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDocumentContent()->GetObjectAnchors()[0]->GetFloatingItem()->GetFillColor_(), 0xFF3C3CFFu);

    // One undo brings the fill before the pick back.
    EXPECT_TRUE(host.undo());
    EXPECT_EQ(session.steps(), before);
    // Type and colour were set by two separate calls, but they were committed together, so one
    // undo has to restore both.
    EXPECT_EQ(host.boundObject()->GetFillType(), typeBefore);
    EXPECT_EQ(host.boundObject()->GetFillColor_(), colourBefore);

    // Many picks in a row: a step each, the history held to its last
    // steps (so memory stays flat), the last pick the one shown.
    const uint32_t cap = 100;
    // The count climbs by one a round and then stays at the cap. Starting from 0, round i = 99
    // reaches 100, and the remaining 900 rounds leave it there.
    for (uint32_t i = 0; i < 1000; ++i) {
        // The low byte is the alpha, alternating between 0x80 and 0xFF. A pick must differ from
        // the one before it, or the commit would find no change and record no step.
        QuvAdaptors::setColorWithOpacity(*host.boundFillStyle(), 0x10203000u + (i % 2 ? 0xFF : 0x80));
        ASSERT_TRUE(host.commitObjectFill());
        ASSERT_EQ(session.steps(), std::min(before + i + 1, cap));
    }
    // The last round is i = 999, which is odd and so has alpha 0xFF, or opacity 1. One undo
    // returns to i = 998 with alpha 0x80, which is 128 / 255, about 0.502.
    EXPECT_NEAR(host.boundObject()->GetOpacity(), 1.0, 1e-9);
    EXPECT_TRUE(host.undo());
    EXPECT_NEAR(host.boundObject()->GetOpacity(), 128 / 255.0, 1e-6);
}

TEST(PanelHost, FillChangedInPlaceIsTakenBackWhereItMayNotBeWritten)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kDrawing));
    {
        PanelHost readOnly(*session.document, session.view.get(), true);
        // Binding is allowed on a read-only document; only the commit is refused.
        ASSERT_TRUE(readOnly.bindObject(0));
        KelmoFillStyle* fill = readOnly.boundFillStyle();
        ASSERT_TRUE(fill);
        const uint32_t colour = readOnly.boundObject()->GetFillColor_();
        QuvAdaptors::setColorWithOpacity(*fill, 0x123456FF);
        EXPECT_FALSE(readOnly.commitObjectFill());
        // The edit had already reached the object when the commit was refused, so the host must
        // put the former colour back as well as return false.
        EXPECT_EQ(readOnly.boundObject()->GetFillColor_(), colour);
    }
    PanelHost host(*session.document, session.view.get(), false);
    ASSERT_TRUE(host.bindObject(0));
    KelmoFillStyle* fill = host.boundFillStyle();
    // Colour and fill are both taken before the deletion, as the last check needs the old colour
    // to compare with.
    const uint32_t colour = host.boundObject()->GetFillColor_();
    host.boundObject()->Delete();
    const uint32_t steps = session.steps();
    QuvAdaptors::setColorWithOpacity(*fill, 0x654321FF);
    EXPECT_FALSE(host.commitObjectFill());
    EXPECT_NE(host.lastRefusal().find("deleted"), std::string::npos);
    EXPECT_EQ(session.steps(), steps);
    // The expected colour has its low byte set to 0xFF, so the restored fill must match the old
    // red, green and blue and be fully opaque.
    EXPECT_EQ(fill->GetColor_(), colour | 0xFF);
}

TEST(PanelHost, ParagraphShadingReachesTheSavedPackage)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Session session;
    ASSERT_TRUE(session.openCorpus(kSections));
    PanelHost host(*session.document, session.view.get(), false);
    const uint32_t before = session.steps();
    // Nothing has been selected in this test, and the shading is looked for on the document's
    // first paragraph.
    ASSERT_TRUE(host.apply(PanelReport::ParagraphShading(0xB4B400FF))) << host.lastRefusal();
    EXPECT_EQ(session.steps(), before + 1);
    RefPtr<Data> saved = controls_test::SaveDOCX(*session.document);
    ASSERT_TRUE(saved);
    RefPtr<Document1> again = controls_test::ReadDOCX(*saved);
    ASSERT_TRUE(again);
    Paragraph1* first = DocumentPosition::Create(again->GetDocumentContent(), 0)->GetParagraph();
    // Both pointers are checked before the chain of calls below goes through them; a paragraph
    // without a style would otherwise crash the test instead of failing it.
    ASSERT_TRUE(first && first->GetParagraphStyle());
    const DocumentShading* shading = first->GetParagraphStyle()->GetBackgroundShading();
    ASSERT_TRUE(shading && shading->GetBackgroundColor());
    // Setting the low byte on the value read leaves alpha out of the comparison, so just red,
    // green and blue have to survive the saved file.
    EXPECT_EQ(shading->GetBackgroundColor()->GetColor_() | 0xFF, 0xB4B400FFu);
    EXPECT_EQ(shading->GetShadingType(), 0);
    EXPECT_TRUE(host.undo());
    EXPECT_EQ(session.steps(), before);
}

} // namespace
} // namespace kelmo
