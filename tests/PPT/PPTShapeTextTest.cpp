// Shape text written into PPT records: the text, style and special-info
// atoms built from a text document, the box's record order, the font
// collection, and text edits of corpus decks saved and read back (outline
// text rewritten where its reference points).

#include "PPTTestDecks.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeBinary/OfficeArtPropertyBase.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "CorpusSupport.h"

#include <algorithm>
#include <set>
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/Base/Drawing/KelmoColor.h"

namespace kelmo::test {
namespace pptshapetext {
namespace {

// The defaults let a test write only what matters to it, as in { u"ab" } or { u"new", 0, u"Gill
// Sans" }.
struct RunSpec {
    std::u16string text;
    // Nothing specified when 0 / empty.
    double size = 0;
    const char16_t* font = nullptr;
};

// A text document of one paragraph per entry, each of the runs given.
Ref<EmbeddedDocument> Document(const std::vector<std::vector<RunSpec>>& paragraphs)
{
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    // Internal calls are allowed while the document is built, and the value found before is put
    // back at the end.
    bool allowed = document->SetInternalCallsAllowed(true);
    auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    EXPECT_NE(section, nullptr);
    for (size_t p = 0; section && p < paragraphs.size(); ++p) {
        // A new document is expected to start with a section that already holds a paragraph, so
        // the first entry fills that one. Appending for it as well would put an empty paragraph
        // before the text.
        auto* paragraph = p == 0 ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
        if (!paragraph)
            paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        // An entry without runs leaves a paragraph without any text run, which isn't the same
        // input as an entry with one run of empty text. The tests use both.
        for (const RunSpec& spec : paragraphs[p]) {
            TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend);
            run->SetText_(*String::Create(spec.text));
            // The style is made only for a size or font that was asked for, so a run without
            // either has nothing specified, which is what the tests of unspecified values rely on.
            if (spec.size)
                run->GetOrCreateCharacterStyle()->SetFontSize_(spec.size, 1.0);
            if (spec.font)
                run->GetOrCreateCharacterStyle()->SetFontName_(String::Create(spec.font).get());
        }
    }
    document->SetInternalCallsAllowed(allowed);
    return document;
}

// Object indices match paragraph indices because Document puts nothing but paragraphs into the
// section. It returns null when there is no such paragraph, and its callers dereference the result
// directly, so they must stay within the entries they built.
Paragraph1* ParagraphOf(EmbeddedDocument& document, uint32_t index)
{
    auto* section = DynamicCast<Section1>(document.GetDocumentContent()->GetObject(0));
    return section ? DynamicCast<Paragraph1>(section->GetObject(index)) : nullptr;
}

// Starts from an empty collection and adds the names in turn, so a name's index is its place in
// the list: for Times New Roman and Arial, 0 and 1.
Ref<DocumentContainer> DocumentWithFonts(std::initializer_list<const char16_t*> names)
{
    Ref<DocumentContainer> document = DocumentContainer::Create();
    document->documentTextInfo->fontCollection = FontCollectionContainer::Create();
    for (const char16_t* name : names)
        PPTHelper::GetOrCreateFontIndexRefFromFontName(document.get(), String::Create(name).get());
    return document;
}

// Takes paragraph runs and character runs alike, since both have a count.
std::vector<uint32_t> Counts(const auto& runs)
{
    std::vector<uint32_t> counts;
    for (const auto& run : runs)
        counts.push_back(run.count);
    return counts;
}

// The runs of a style atom must together cover one unit more than the text, for the end of the
// last paragraph, which the text itself doesn't store.
TEST(PPTShapeText, RunsCoverTheTextAndItsEnd)
{
    struct Case {
        const char* name;
        std::vector<std::vector<RunSpec>> paragraphs;
        std::u16string text;
        std::vector<uint32_t> pf, cf;
    };
    // Paragraphs are joined by \r, and each mark counts with the paragraph it ends. For "a\rb" the
    // runs are 2 and 2, a sum of 4 for three stored units. With two runs the end goes to the last:
    // 2, then 3 + 1.
    const Case cases[] = {
        { "one run of two", { { { u"ab" } } }, u"ab", { 3 }, { 3 } },
        { "two paragraphs", { { { u"a" } }, { { u"b" } } }, u"a\rb", { 2, 2 }, { 2, 2 } },
        { "two runs", { { { u"ab" }, { u"cde" } } }, u"abcde", { 6 }, { 2, 4 } },
        { "an empty paragraph", { { { u"" } } }, u"", { 1 }, { 1 } },
        { "an empty last paragraph", { { { u"ab" } }, {} }, u"ab\r", { 3, 1 }, { 3, 1 } },
        { "a line break", { { { u"x\u2028y" } } }, u"x\vy", { 4 }, { 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PPTHelper::TextRecords made = PPTHelper::CreateTextRecords(Document(c.paragraphs).get(), nullptr);
        // The text is stored as UTF-16 without a terminator, hence exactly two bytes a unit, while
        // the special info is a single run over the text and its end.
        EXPECT_EQ(made.chars->GetDataAsUnicodeString()->Str(), c.text);
        EXPECT_EQ(made.chars->GetDataLength(), 2 * c.text.size());
        EXPECT_EQ(Counts(made.style->rgTextPFRun), c.pf);
        EXPECT_EQ(Counts(made.style->rgTextCFRun), c.cf);
        ASSERT_EQ(made.specialInfo->rgSIRun.size(), 1u);
        EXPECT_EQ(made.specialInfo->rgSIRun[0].count, c.text.size() + 1);
    }
    // No paragraph at all still covers the end.
    PPTHelper::TextRecords none = PPTHelper::CreateTextRecords(nullptr, nullptr);
    EXPECT_EQ(none.chars->GetDataLength(), 0u);
    EXPECT_EQ(Counts(none.style->rgTextPFRun), std::vector<uint32_t>({ 1 }));
    EXPECT_EQ(Counts(none.style->rgTextCFRun), std::vector<uint32_t>({ 1 }));
}

// A value left out of the records is inherited from the masters, while a written one overrides
// them. Filling in defaults would therefore change how the text looks even though nobody set
// anything.
TEST(PPTShapeText, OnlyWhatTheStylesSpecifyIsWritten)
{
    Ref<DocumentContainer> container = DocumentWithFonts({ u"Arial" });
    // Four runs for four outcomes: nothing given, a size to round with a font already listed, a
    // size to limit, and a font to add. 18.5 becomes 19 and 1e9 becomes 4000.
    Ref<EmbeddedDocument> document
        = Document({ { { u"plain" }, { u"big", 18.5, u"ARIAL" }, { u"huge", 1e9 }, { u"new", 0, u"Gill Sans" } } });
    PPTHelper::TextRecords made = PPTHelper::CreateTextRecords(document.get(), container.get());
    const auto& runs = made.style->rgTextCFRun;
    ASSERT_EQ(runs.size(), 4u);
    // A run that leaves size, colour and font to its masters keeps them
    // there: no size of 11 pt, no black.
    EXPECT_FALSE(runs[0].cf.fontSize);
    EXPECT_FALSE(runs[0].cf.color);
    EXPECT_FALSE(runs[0].cf.fontRef);
    EXPECT_FALSE(runs[0].cf.MasksToWrite().size);
    EXPECT_EQ(runs[1].cf.fontSize, std::optional<int16_t>(19));
    // The name found whatever its case.
    EXPECT_EQ(runs[1].cf.fontRef, std::optional<uint16_t>(0));
    EXPECT_EQ(runs[2].cf.fontSize, std::optional<int16_t>(4000));
    EXPECT_EQ(runs[3].cf.fontRef, std::optional<uint16_t>(1));
    // Arial was there and Gill Sans was added. A third entry would mean that ARIAL had been taken
    // for a new font.
    EXPECT_EQ(container->documentTextInfo->fontCollection->rgFontCollectionEntry.size(), 2u);
    // Written at the length counted.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(made.style->WriteToStream(out.get(), nullptr));
    // Lengths go into record headers before the bodies are written, so a GetLength that disagrees
    // with the bytes would misplace all that follows.
    EXPECT_EQ(Written(out).size(), made.style->GetLength());
}

// In these fields a positive value is a percentage of the line and a negative one a distance, in
// units of 1/576 inch. So a factor of 1.5 is 150, 12 points are 12 / 72 * 576 = 96 written as -96,
// and a margin of 0.25 inch is -144.
TEST(PPTShapeText, ParagraphSpacingAndAlignment)
{
    Ref<EmbeddedDocument> document = Document({ { { u"a" } }, { { u"b" } }, { { u"c" } } });
    ParagraphStyleBase* first = ParagraphOf(*document, 0)->GetOrCreateParagraphStyle();
    first->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.5, 0);
    first->SetAlignment_(ParagraphStyleBase::kCentre);
    ParagraphStyleBase* second = ParagraphOf(*document, 1)->GetOrCreateParagraphStyle();
    second->GetLineSpacingForWriting()->SetLineSpacingPointSize_(12, true);
    second->GetMarginInfoForWriting()->SetTopMargin_(0.25);
    // A share of the font's size, written as hundredths of a 1.2 em line.
    second->GetMarginInfoForWriting()->SetBottomMarginPercentage_(0.6);
    PPTHelper::TextRecords made = PPTHelper::CreateTextRecords(document.get(), nullptr);
    const auto& runs = made.style->rgTextPFRun;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pf.lineSpacing_, std::optional<int16_t>(150));
    EXPECT_EQ(runs[0].pf.textAlignment, std::optional<int32_t>(1));
    EXPECT_EQ(runs[1].pf.lineSpacing_, std::optional<int16_t>(-96));
    EXPECT_EQ(runs[1].pf.spaceBefore_, std::optional<int16_t>(-144));
    EXPECT_EQ(runs[1].pf.spaceAfter_, std::optional<int16_t>(50));
    // The third paragraph sets nothing, so nothing may carry over to it from the two before.
    EXPECT_FALSE(runs[2].pf.lineSpacing_);
    EXPECT_FALSE(runs[2].pf.spaceBefore_);
    // A distance too large for the field stops at the lowest 16-bit value instead of wrapping
    // round to a positive one, which would read as a percentage. NaN gives 0.
    EXPECT_EQ(PPTHelper::LogicalUnitParaSpacing(1e9), INT16_MIN);
    EXPECT_EQ(PPTHelper::LogicalUnitParaSpacing(std::nan("")), 0);
}

TEST(PPTShapeText, FontCollection)
{
    Ref<DocumentContainer> container = DocumentWithFonts({ u"Times New Roman", u"Arial" });
    // Starts at a value no lookup here can give, so the 1 below shows that the call wrote it.
    uint16_t index = 99;
    EXPECT_TRUE(PPTHelper::FontIndexRefFromFontName(container.get(), String::Create(u"arial").get(), &index));
    EXPECT_EQ(index, 1);
    // A null name finds nothing, and Aria doesn't match Arial, since names are compared whole and
    // not by their beginning.
    EXPECT_FALSE(PPTHelper::FontIndexRefFromFontName(container.get(), nullptr, &index));
    EXPECT_FALSE(PPTHelper::FontIndexRefFromFontName(container.get(), String::Create(u"Aria").get(), &index));
    // Longer than the name field, which has room for 31 units and a terminator. The name is cut to
    // that length when it is stored, so a lookup has to cut it in the same way to find it again.
    const std::u16string longName(40, u'x');
    uint16_t made = PPTHelper::GetOrCreateFontIndexRefFromFontName(container.get(), String::Create(longName).get());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(PPTHelper::FontNameFromFontIndexRef(container.get(), made)->Str(), longName.substr(0, 31));
    EXPECT_EQ(
        container->documentTextInfo->fontCollection->rgFontCollectionEntry[2].fontEntityAtom->lfPitchAndFamily, 0xAC);
    // The same long name again finds the entry cut for it.
    EXPECT_EQ(PPTHelper::GetOrCreateFontIndexRefFromFontName(container.get(), String::Create(longName).get()), 2);
    // Three entries make 2 the last index, so 3 is the first with no name.
    EXPECT_FALSE(PPTHelper::FontNameFromFontIndexRef(container.get(), 3));
    // Without a document there is nowhere to add the font, and the result is 0. That is also the
    // index of a first font, so the value alone doesn't show that nothing was added.
    EXPECT_EQ(PPTHelper::GetOrCreateFontIndexRefFromFontName(nullptr, String::Create(u"Arial").get()), 0);
}

TEST(PPTShapeText, BoxRecordOrder)
{
    auto types = [](const BlockVector<Ref<PPTRecordBase>>& records) {
        std::vector<uint16_t> out;
        for (const auto& record : records)
            out.push_back(record->rh_.recType);
        return out;
    };
    // These records carry a type and no content, so the order and the verdict below follow from
    // the types alone.
    auto record = [](uint16_t type, uint16_t instance = 0) -> Ref<PPTRecordBase> {
        return PPTRecordBase::Create(0, instance, type);
    };
    // Given out of order on purpose: the check sorts the records in place before it accepts them.
    // The header 0x0F9F must come first, then the text 0x0FA0 and the style 0x0FA1.
    BlockVector<Ref<PPTRecordBase>> box
        = { record(0x0FA6), record(0x0FA1), record(0x0F9F), record(0x0FAA), record(0x0FA0) };
    EXPECT_TRUE(PPTHelper::ValidateShapeTextBox(box));
    EXPECT_EQ(types(box), std::vector<uint16_t>({ 0x0F9F, 0x0FA0, 0x0FA1, 0x0FAA, 0x0FA6 }));
    // Fields before bookmarks before special info; a link and its text
    // range paired.
    box = { record(0x0FAA), record(0x0FDF), record(0x0FA7), record(0x0FF2), record(0x0FD8), record(0x0FA1),
        record(0x0FA0), record(0x0F9F) };
    EXPECT_TRUE(PPTHelper::ValidateShapeTextBox(box));
    EXPECT_EQ(types(box), std::vector<uint16_t>({ 0x0F9F, 0x0FA0, 0x0FA1, 0x0FD8, 0x0FA7, 0x0FAA, 0x0FF2, 0x0FDF }));
    struct Invalid {
        const char* name;
        std::vector<uint16_t> records;
    };
    // 0x0FA0 and 0x0FA8 are both text atoms, and a box may have only one. The last case has 0x0FF2
    // without the 0x0FDF that has to follow it.
    for (const Invalid& c :
        { Invalid { "no header", { 0x0FA0, 0x0FA1 } }, Invalid { "two text atoms", { 0x0F9F, 0x0FA0, 0x0FA8, 0x0FA1 } },
            Invalid { "no style", { 0x0F9F, 0x0FA0 } },
            Invalid { "a link left open", { 0x0F9F, 0x0FA0, 0x0FA1, 0x0FF2 } } }) {
        SCOPED_TRACE(c.name);
        BlockVector<Ref<PPTRecordBase>> records;
        for (uint16_t type : c.records)
            records.push_back(record(type));
        EXPECT_FALSE(PPTHelper::ValidateShapeTextBox(records));
        // A refused box keeps all its records; sorting must not drop any on the way to the
        // verdict.
        EXPECT_EQ(records.size(), c.records.size());
    }
}

// A unit is packed to its low byte, so U+0141 becomes 0x41. The result is the offset where the
// packed bytes end, not their number: two letters and a terminator written at offset 1 give 4, and
// the byte before them is left alone.
TEST(PPTShapeText, PackedBytes)
{
    std::vector<uint8_t> buffer;
    EXPECT_EQ(PPTHelper::AnsiStringToData(u"a\u0141", buffer, 0, false), 2u);
    EXPECT_EQ(buffer, std::vector<uint8_t>({ 0x61, 0x41 }));
    buffer.assign(3, 0xEE);
    EXPECT_EQ(PPTHelper::AnsiStringToData(u"xy", buffer, 1, true), 4u);
    EXPECT_EQ(buffer, std::vector<uint8_t>({ 0xEE, 0x78, 0x79, 0x00 }));
    EXPECT_EQ(PPTHelper::AnsiStringToData(u"", buffer, 0, false), 0u);
}

// ---- Corpus decks ------------------------------------------------------

RefPtr<PresentationDocument> Open(const Data& bytes)
{
    // The error is dropped, as these tests only need to know whether the deck opened, which the
    // null result tells them.
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    return PPTReaderWriter::PresentationFromPPTData(&bytes, error.get(), info.get());
}

// Saves and reads the result back, so a check on it sees what the file holds and not what is still
// in memory. A failed save is reported here and gives null, which the callers assert on.
RefPtr<PresentationDocument> Reopen(PresentationDocument& presentation)
{
    std::string reason;
    RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(presentation, reason);
    EXPECT_TRUE(saved) << reason;
    return saved ? Open(*saved) : nullptr;
}

// The bar after each paragraph makes the breaks part of the string, so two paragraphs merged into
// one differ from the same words kept apart.
std::u16string AllText(PresentationDocument& presentation)
{
    std::u16string text;
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(presentation))
        text += PresentationTextEdits::GetParagraphText(place) + u"|";
    return text;
}

// The index counts the slide's top-level objects from 0. It gives null for an object that is no
// shape or has no shape record, but the slide number isn't checked. The record still belongs to
// the shape.
OfficeArtSpContainer* ShapeRecord(PresentationDocument& presentation, uint32_t slide, uint32_t index)
{
    KelmoObjectGroup* objects = presentation.GetSlides()[slide]->GetObjects();
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(index));
    return shape ? dynamic_cast<OfficeArtSpContainer*>(shape->m_pGroupOrShapeContainer.get()) : nullptr;
}

// A shape without a primary option table has no properties of its own, so the answer is false. The
// inner opid is the bare property id, without the flags stored beside it.
bool HasProperty(const OfficeArtSpContainer& shape, uint16_t id)
{
    if (!shape.shapePrimaryOptions)
        return false;
    const auto& entries = shape.shapePrimaryOptions->fopt;
    return std::any_of(entries.begin(), entries.end(), [id](const auto& entry) { return entry.opid.opid == id; });
}

TEST(PPTShapeText, TextEditsOfBoxesReadBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = ReadFile(CorpusFile("generated/gen-pptx-lo.ppt"));
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    OfficeArtSpContainer* body = ShapeRecord(*deck, 1, 1);
    ASSERT_TRUE(body);
    // Taken before the edits as a plain bool, since the same record is looked at again afterwards.
    const bool wrapped = HasProperty(*body, 0x0085);
    std::string reason;
    ASSERT_TRUE(PresentationTextEdits::ReplaceText(*deck, u"point", u"Punkt", &reason)) << reason;
    // Replaces the first six units of the first paragraph, the word Corpus, and the \n in the new
    // text becomes a line break inside the paragraph rather than a new paragraph.
    ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*deck, 0, 0, 6, u"Kelmo\nDeck", &reason)) << reason;
    // A text edit leaves the box's wrapping as it was.
    EXPECT_EQ(HasProperty(*body, 0x0085), wrapped);
    // The records hold a line break as 0x0B, as the reader gives it.
    std::u16string expected = AllText(*deck);
    // In memory the edited break is U+2028 and from the records it comes back as \v, so the
    // expected text is converted before the two are compared.
    std::replace(expected.begin(), expected.end(), u'\u2028', u'\v');
    EXPECT_NE(expected.find(u"Third Punkt with"), std::u16string::npos);
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    EXPECT_EQ(AllText(*reread), expected);
    EXPECT_NE(AllText(*reread).find(u"Kelmo\vDeck Presentation|"), std::u16string::npos);
}

TEST(PPTShapeText, OutlineTextIsRewrittenWhereItsReferencePoints)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/42474-2.ppt"));
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    OfficeArtSpContainer* title = ShapeRecord(*deck, 0, 0);
    ASSERT_TRUE(title);
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(title->clientTextbox.get());
    ASSERT_TRUE(box);
    // The test depends on this title having a reference into the slide list in place of text of
    // its own. Without it the checks below would say nothing about outline text.
    ASSERT_TRUE(box->m_children.Find(OutlineTextRefAtom::kRecType));
    std::string reason;
    ASSERT_TRUE(PresentationTextEdits::ReplaceText(*deck, u"Faithful", u"Kelmo", &reason)) << reason;
    // The reference stays and the slide list holds the text.
    EXPECT_TRUE(box->m_children.Find(OutlineTextRefAtom::kRecType));
    // Text written into the box as well would leave two copies, one in the box and one where the
    // reference points.
    EXPECT_FALSE(box->m_children.Find(TextCharsAtom::kRecType));
    auto* documentContainer = PPTHelper::GetDocumentContainer(dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get()));
    ASSERT_TRUE(documentContainer && documentContainer->slideList);
    bool listed = false;
    // The slide list mixes several kinds of record, so entries that aren't text atoms are passed
    // over. One atom with the new words is enough.
    for (const auto& entry : documentContainer->slideList->rgChildRec) {
        std::u16string text;
        auto* item = dynamic_cast<PPTRecordBase*>(entry->m_pContainedItem_.get());
        if (item && item->rh_.recType == TextCharsAtom::kRecType && item->DescribeText(text))
            listed = listed || text.find(u"Unrestricted Kelmo Rounding") != std::u16string::npos;
    }
    EXPECT_TRUE(listed);
    const std::u16string expected = AllText(*deck);
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    EXPECT_EQ(AllText(*reread), expected);
}

TEST(PPTShapeText, AShapeWithoutATextBoxGetsOne)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = ReadFile(CorpusFile("generated/gen-pptx-lo.ppt"));
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck);
    OfficeArtSpContainer* shape = ShapeRecord(*deck, 0, 1);
    ASSERT_TRUE(shape);
    // Takes the box away so that SetShapeText has to build a whole one and can't fill in an
    // existing one.
    shape->clientTextbox = nullptr;
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    ASSERT_TRUE(PPTHelper::SetShapeText(shape, Document({ { { u"fresh" } } }).get(), 0, info));
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get());
    ASSERT_TRUE(box);
    auto* header = dynamic_cast<TextHeaderAtom*>(box->m_children.Find(TextHeaderAtom::kRecType));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textType, 4);
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    // Looked for in the reread deck together with the paragraph before it, so the new text must
    // also appear at this shape's place in the order.
    EXPECT_NE(AllText(*reread).find(u"Corpus Presentation|fresh|"), std::u16string::npos);
    // No shape record: nothing to write.
    EXPECT_FALSE(PPTHelper::SetShapeText(nullptr, nullptr, 0, info));
}

// Numbered paragraphs name a version 9 entry of their scheme and start
// through every character run's pp9rt; entry 0 stays the unnumbered one,
// one entry serves each scheme and start, and the entries are four bits'
// worth; the shape's tag is made, found and replaced.
TEST(PPTShapeText, NumberedParagraphsNameTheirSchemeEntry)
{
    // Scheme to list type and back for every scheme; the rest fall back.
    for (int32_t scheme = 0; scheme <= 40; ++scheme) {
        // The 41 schemes map onto the 41 types from 3 to 43. Since each comes back to where it
        // started, no two schemes can share a type.
        const int32_t type = PPTHelper::ListTypeFromAutoNumberScheme(scheme);
        EXPECT_GE(type, 3) << scheme;
        EXPECT_LE(type, 43) << scheme;
        EXPECT_EQ(PPTHelper::AutoNumberSchemeFromListType(type), scheme);
    }
    for (int32_t scheme : { -1, 41, 0x7FFF })
        EXPECT_EQ(PPTHelper::ListTypeFromAutoNumberScheme(scheme), 0) << scheme;
    // The mapping is a table and not a fixed shift: 3 goes to 11 while 11 goes to 6.
    EXPECT_EQ(PPTHelper::ListTypeFromAutoNumberScheme(3), 11);
    EXPECT_EQ(PPTHelper::ListTypeFromAutoNumberScheme(11), 6);
    for (int32_t type : { 0, 1, 2, 44, -5 })
        EXPECT_EQ(PPTHelper::AutoNumberSchemeFromListType(type), 3) << type;

    // A type of 0 leaves the paragraph without a list style, and a start of 1 is left unset below,
    // so the default start is tested too.
    struct Listed {
        int32_t type;
        uint32_t start;
    };
    // arabicParenR from 3 twice, a bullet, none, alphaUcPeriod, then
    // arabicParenR again but empty.
    const std::vector<Listed> lists = { { 10, 3 }, { 2, 1 }, { 0, 1 }, { 8, 1 }, { 10, 3 }, { 10, 3 } };
    // Six paragraphs, the first of two runs and the last of none, so the character runs come to
    // seven with the one for the empty paragraph's end.
    Ref<EmbeddedDocument> document
        = Document({ { { u"a" }, { u"b" } }, { { u"c" } }, { { u"d" } }, { { u"e" } }, { { u"f" } }, {} });
    for (size_t p = 0; p < lists.size(); ++p) {
        if (!lists[p].type)
            continue;
        ListLevelStyleBase* level
            = ParagraphOf(*document, uint32_t(p))->GetOrCreateParagraphStyle()->GetListLevelStyleForWriting();
        ASSERT_TRUE(level);
        level->SetListType(lists[p].type);
        if (lists[p].start != 1)
            level->SetStartAt(lists[p].start);
    }
    PPTHelper::TextRecords made = PPTHelper::CreateTextRecords(document.get(), nullptr);
    ASSERT_TRUE(made.numbers);
    const auto& entries = made.numbers->items;
    // Entry 0 is the unnumbered one, entry 1 is type 10 from 3 and entry 2 is type 8 from 1. The
    // two later paragraphs of type 10 add nothing, as their scheme and start are already listed.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].pf9.fBulletHasAutoNumber);
    EXPECT_EQ(entries[1].pf9.fBulletHasAutoNumber, std::optional<int16_t>(1));
    EXPECT_EQ(entries[1].pf9.bulletAutoNumberScheme->scheme, 2);
    EXPECT_EQ(entries[1].pf9.bulletAutoNumberScheme->startNum, 3);
    EXPECT_EQ(entries[2].pf9.bulletAutoNumberScheme->scheme, 1);
    EXPECT_EQ(entries[2].pf9.bulletAutoNumberScheme->startNum, 1);
    // Each run's entry, the paragraph mark's run included.
    std::vector<int32_t> named;
    // A run without a font style names no entry and counts as 0. Both runs of the first paragraph
    // give 1, the bullet and the plain paragraph 0, and the empty last one 0 although it has a
    // numbered style.
    for (const TextCFRun& run : made.style->rgTextCFRun)
        named.push_back(run.cf.fontStyle ? run.cf.fontStyle->pp9rt : 0);
    EXPECT_EQ(named, std::vector<int32_t>({ 1, 1, 0, 0, 2, 1, 0 }));
    EXPECT_EQ(made.style->rgTextCFRun[0].cf.MasksToWrite().fHasStyle, 0xF);
    // The numbered paragraphs keep their bullet flag.
    EXPECT_TRUE(made.style->rgTextPFRun[0].pf.bulletFlags->fHasBullet);
    // Written at the length counted: 4 + 4 + 4 unnumbered, 18 numbered.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(made.numbers->WriteToStream(out.get(), nullptr));
    EXPECT_EQ(Written(out).size(), 8u + 12 + 18 + 18);

    // More schemes than four bits name: the last ones go unnumbered.
    std::vector<std::vector<RunSpec>> many(20, { { u"x" } });
    Ref<EmbeddedDocument> crowded = Document(many);
    for (uint32_t p = 0; p < 20; ++p)
        ParagraphOf(*crowded, p)
            ->GetOrCreateParagraphStyle()
            ->GetListLevelStyleForWriting()
            ->SetListType(int32_t(3 + p));
    PPTHelper::TextRecords full = PPTHelper::CreateTextRecords(crowded.get(), nullptr);
    ASSERT_TRUE(full.numbers);
    EXPECT_EQ(full.numbers->items.size(), 16u);
    EXPECT_EQ(full.style->rgTextCFRun[14].cf.fontStyle->pp9rt, 15);
    EXPECT_FALSE(full.style->rgTextCFRun[15].cf.fontStyle);
    // Nothing numbered: no entries.
    EXPECT_FALSE(PPTHelper::CreateTextRecords(Document({ { { u"a" } } }).get(), nullptr).numbers);

    // The tag: made on a bare shape, found, replaced in place, removed.
    Ref<OfficeArtSpContainer> shape = OfficeArtSpContainer::Create();
    EXPECT_FALSE(PPTHelper::GetShapeTextProps9(*shape));
    PPTHelper::SetShapeTextProps9(*shape, made.numbers);
    // Compares pointers: the shape holds the very object it was given, not a copy.
    EXPECT_EQ(PPTHelper::GetShapeTextProps9(*shape), made.numbers.get());
    PPTHelper::SetShapeTextProps9(*shape, full.numbers);
    EXPECT_EQ(PPTHelper::GetShapeTextProps9(*shape), full.numbers.get());
    auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get());
    ASSERT_TRUE(data);
    // Two calls with different entries leave one child, so the second took the place of the first
    // and was not added beside it.
    EXPECT_EQ(data->m_children.m_records.size(), 1u);
    PPTHelper::SetShapeTextProps9(*shape, nullptr);
    EXPECT_FALSE(PPTHelper::GetShapeTextProps9(*shape));
}

// The list labels of the paragraphs of a slide's shape whose text holds
// marker, one per paragraph ("" for none).
std::vector<std::u16string> LabelsOfShapeWith(PresentationDocument& deck, size_t slide, std::u16string_view marker)
{
    // A slide number past the end gives no objects, and so an empty result, which fails the
    // comparison in the test instead of reading out of range.
    KelmoObjectGroup* objects = slide < deck.GetSlides().size() ? deck.GetSlides()[slide]->GetObjects() : nullptr;
    for (uint32_t i = 0; objects && i < objects->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        RefPtr<KelmoDocumentObject> body = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* text = body ? DynamicCast<EmbeddedDocument>(body->GetEmbeddedDocument()) : nullptr;
        auto* section = text ? DynamicCast<Section1>(text->GetDocumentContent()->GetObject(0)) : nullptr;
        if (!section)
            continue;
        std::vector<std::u16string> labels;
        bool holds = false;
        // One numbering for each shape, fed its paragraphs in order, because a label depends on
        // the ones before it. The counts of one shape don't run on into the next.
        ParagraphListNumbering numbering;
        for (uint32_t p = 0; p < section->GetObjectCount(); ++p) {
            auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(p));
            if (!paragraph)
                continue;
            // The marker is looked for in one run at a time, so words split over two runs are not
            // found. Labels are collected for all paragraphs meanwhile, since the marker may come
            // late.
            for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r) {
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                holds = holds
                    || (run && run->GetText_() && run->GetText_()->View().find(marker) != std::u16string_view::npos);
            }
            RefPtr<String> label = numbering.GetListBulletOrNumberText(*paragraph);
            labels.emplace_back(label ? label->View() : std::u16string_view());
        }
        // The first shape with the marker decides; later ones are not looked at.
        if (holds)
            return labels;
    }
    return {};
}

// Text kept in the slide list numbers by the document's version 9 entry
// for its slide and type (a deck's numbered second level); a box's own
// text by its shape's; each number counts on within its scheme and start.
TEST(PPTShapeText, ParagraphsNumberAsTheirTextsEntriesSay)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The expected labels name each paragraph, with an empty string where there is none. In the
    // second deck the lists start at 4 and at c, so the starts come from the deck and are not just
    // 1 and a.
    struct Case {
        const char* deck;
        size_t slide;
        const char16_t* marker;
        std::vector<std::u16string> labels;
    } cases[] = {
        { "poi/slideshow/alterman_security.ppt", 2, u"Risk assessment",
            { u"\u2022", u"", u"\u2022", u"1.", u"2.", u"3.", u"" } },
        { "poi/slideshow/numbers.ppt", 0, u"Just a test", { u"4.", u"5.", u"", u"", u"c)", u"d)", u"" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        RefPtr<Data> bytes = ReadFile(CorpusFile(c.deck));
        ASSERT_TRUE(bytes);
        RefPtr<PresentationDocument> deck = Open(*bytes);
        ASSERT_TRUE(deck);
        EXPECT_EQ(LabelsOfShapeWith(*deck, c.slide, c.marker), c.labels);
    }
}

// The colours of the character shadows a slide's shapes hold, each checked
// unblurred, down and to the right.
std::set<uint32_t> ShadowColours(Slide& slide)
{
    // Walks shapes, paragraphs and runs, skipping what has no text, no style or no shadow. The
    // result is a set, so it shows which colours occur but not how often.
    KelmoObjectGroup* objects = slide.GetObjects();
    std::set<uint32_t> found;
    for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects->GetObjectAtIndex(i));
        RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
        for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
            BaseChildObject1* paragraph = section->GetObject(p);
            for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r) {
                auto* run = DynamicCast<TextRun>(paragraph->GetObject(r));
                CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
                KelmoShadowStyle* shadow = style ? style->GetShadowStyle_() : nullptr;
                if (!shadow || !shadow->GetHasShadow())
                    continue;
                // Checked here for each run, since the returned colours would not show a shadow
                // with a wrong angle or blur.
                EXPECT_EQ(shadow->GetShadowStyle(), 1);
                EXPECT_EQ(shadow->GetAngle(), 315);
                EXPECT_EQ(shadow->GetBlur(), 0);
                EXPECT_GT(shadow->GetDistance(), 0);
                found.insert(shadow->GetColor()->GetColor());
            }
        }
    }
    return found;
}

// Text whose character style casts a shadow (here the master's title and
// body styles) carries it, black under coloured text, light grey under
// black; text without one does not.
TEST(PPTShapeText, ShadowedCharactersCarryTheirShadow)
{
    // The set must match exactly: a shadow of a second colour fails, and for the deck with an
    // empty set so does any shadow at all. The colours have the alpha in the last byte, so
    // 0x000000FF is opaque black.
    struct Case {
        const char* deck;
        uint32_t slide;
        std::set<uint32_t> colours;
    };
    for (const Case& c : { Case { "poi/slideshow/45543.ppt", 5, { 0x000000FF } },
             Case { "poi/slideshow/alterman_security.ppt", 1, { 0xC0C0C0FF } },
             Case { "poi/slideshow/basic_test_ppt_file.ppt", 0, {} } }) {
        SCOPED_TRACE(c.deck);
        RefPtr<Data> bytes = ReadFile(CorpusFile(c.deck));
        if (!bytes)
            GTEST_SKIP() << "the corpus deck is missing";
        RefPtr<PresentationDocument> deck = Open(*bytes);
        ASSERT_TRUE(deck);
        // Slides are counted from 0, so the deck needs more of them than the number given.
        // Asserted before the slide is indexed.
        ASSERT_GT(deck->GetSlides().size(), c.slide);
        EXPECT_EQ(ShadowColours(*deck->GetSlides()[c.slide]), c.colours);
    }
}

} // namespace
} // namespace pptshapetext
} // namespace kelmo::test
