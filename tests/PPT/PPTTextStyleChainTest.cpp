// The inherited formatting of PPT shape text: each attribute's chain from
// the run through the master's styles by text type and level to the
// document's defaults and the built-in ones, and the run walk that carries
// it into the model's paragraphs and runs.

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/TextMasterStyleAtom.h"
#include "Engine/PPTReaderWriter/PPTTraverserImpl.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelmo::test {
namespace {

// Checks the lookup of inherited PPT text attributes and the building of model paragraphs from a
// text block. The chain tests make a Fixture, turn it into sources with chosen layers switched on
// or off, and query a PPTTextStyleChain directly. The walk tests fill a Walk with paragraph and
// character runs and call Run, which makes its own Fixture and chain, has
// PPTTraverserImpl::SetShapeText write into a slide's shape, and hands back the paragraphs found
// there. The expected numbers in both groups come from the values planted in Fixture, so changing
// one there moves results in many tests.
TextMasterStyleLevel Level(std::optional<int16_t> size, std::optional<int32_t> align = std::nullopt)
{
    TextMasterStyleLevel level;
    if (size)
        level.cf.SetSize(*size);
    if (align)
        level.pf.SetAlign(*align);
    return level;
}

// Appends a style atom for one text type, carried in recInstance. At most five levels are copied
// while cLevels takes the size of the list, so a caller must pass five or fewer for the two to
// agree.
void AddStyle(MainMasterContainer& master, uint16_t type, std::vector<TextMasterStyleLevel> levels)
{
    Ref<TextMasterStyleAtom> atom = TextMasterStyleAtom::Create();
    atom->rh_.recInstance = type;
    atom->cLevels = static_cast<uint16_t>(levels.size());
    for (size_t i = 0; i < levels.size() && i < 5; ++i)
        atom->lstLvl[i] = levels[i];
    master.rgTextMasterStyle.push_back(atom);
}

// A master with title, body and other styles, a document with defaults,
// its own master style and two fonts, and an eight-colour scheme.
struct Fixture {
    // Sizes differ from layer to layer so that a result names its source: title 40, body 28, 24
    // and 20 by level, other text 18, document defaults 12.
    Ref<MainMasterContainer> master = MainMasterContainer::Create();
    Ref<DocumentContainer> document = DocumentContainer::Create();
    std::vector<ColorStruct> scheme;

    Fixture()
    {
        TextMasterStyleLevel title = Level(40);
        // Bold takes two settings: the value in fontStyle and the mask that marks it as given.
        title.cf.fontStyle = CFStyle();
        title.cf.fontStyle->bold = true;
        title.cf.masks.bold = true;
        AddStyle(*master, 0, { title });
        // Alignment is set on body level 0 alone, so a lookup at level 1 or 2 has to walk down to
        // find it.
        TextMasterStyleLevel body0 = Level(28, 1), body2 = Level(20);
        body0.pf.bulletFlags = BulletFlags();
        // An explicit "no bullet" differs from leaving the flag out: the built-in answer for body
        // text is a bullet, and this false has to win over it.
        body0.pf.bulletFlags->fHasBullet = false;
        body0.pf.masks.hasBullet = true;
        // The last argument picks scheme entry 3, whose red is 3 * 0x10 = 0x30. The three zero
        // bytes before it play no part in the result, 0x302030FF.
        body2.cf.SetColor(0, 0, 0, 3);
        AddStyle(*master, 1, { body0, Level(24), body2 });
        AddStyle(*master, 4, { Level(18) });
        DocumentTextInfoContainer& info = *document->documentTextInfo;
        info.textCFDefaultsAtom = TextCFExceptionAtom::Create();
        info.textCFDefaultsAtom->cf.SetSize(12);
        // Font references count from zero, so 1 is the second face added below, Tahoma.
        info.textCFDefaultsAtom->cf.SetFontRef(1);
        info.textPFDefaultsAtom = TextPFExceptionAtom::Create();
        // Alignment 2 here and 3 in the document's master style tell the two document layers
        // apart: a lookup that answers 3 stopped at the master style before reaching these
        // defaults.
        info.textPFDefaultsAtom->pf.SetAlign(2);
        info.textMasterStyleAtom->cLevels = 1;
        // This level has no size on purpose, so a size lookup must pass through it to the
        // defaults' 12.
        info.textMasterStyleAtom->lstLvl[0] = Level(std::nullopt, 3);
        info.fontCollection = FontCollectionContainer::Create();
        for (const char16_t* face : { u"Arial", u"Tahoma" }) {
            FontCollectionEntry entry;
            std::u16string name(face);
            std::copy(name.begin(), name.end(), entry.fontEntityAtom->lfFaceName.begin());
            info.fontCollection->rgFontCollectionEntry.push_back(entry);
        }
        // Red encodes the index and the other bytes stay the same, so a colour read back shows
        // which entry was used: entry 1 gives 0x102030FF, entry 6 gives 0x602030FF.
        for (uint8_t i = 0; i < 8; ++i)
            scheme.push_back(ColorStruct { static_cast<uint8_t>(0x10 * i), 0x20, 0x30, 0 });
    }

    // Selects the layers a chain may see; a layer switched off is a null pointer. The scheme is
    // passed by address and is set in every combination, so the fixture must outlive the use of
    // the sources.
    PPTTextStyleSources Sources(bool withMaster, bool withDocument, bool masterShape, bool onMaster) const
    {
        PPTTextStyleSources sources;
        sources.master = withMaster ? master.get() : nullptr;
        sources.document = withDocument ? document.get() : nullptr;
        sources.scheme = &scheme;
        sources.shapeHasMasterShape = masterShape;
        sources.slideIsMaster = onMaster;
        return sources;
    }
};

TEST(PPTTextStyleChain, MasterStepsFallBackByTypeThenLevel)
{
    // Each row gives a type and level and the step expected after it. A type with a base type
    // moves to that type at the same level; a base type moves down one level. Levels are first
    // held to 0 to 4, so 65535 becomes 4 and steps to 3, and -5 becomes 0 and steps to -1.
    struct Case {
        int32_t type, level;
        PPTTextStyleChain::MasterStep next;
    } cases[] = {
        { 7, 2, { 1, 2 } }, // half body to body at its level
        { 5, 0, { 1, 0 } },
        { 8, 3, { 1, 3 } },
        { 6, 0, { 0, 0 } }, // centre title to title
        { 1, 2, { 1, 1 } },
        { 1, 0, { 1, -1 } }, // the chain ends after level 0
        { 4, 65535, { 4, 3 } }, // a deep level is looked up as the last one
        { 0, -5, { 0, -1 } },
    };
    for (const Case& c : cases) {
        PPTTextStyleChain::MasterStep step = PPTTextStyleChain::NextMasterStep(c.type, c.level);
        EXPECT_EQ(step.type, c.next.type) << c.type << "/" << c.level;
        EXPECT_EQ(step.level, c.next.level) << c.type << "/" << c.level;
    }
}

TEST(PPTTextStyleChain, FontSizeByLayerTypeAndLevel)
{
    Fixture f;
    // Stands for the text's own formatting. Its size 10 occurs in no other layer, so finding it
    // shows that the run was asked first.
    TextCFRun own;
    own.cf.SetSize(10);
    // A case without a size expects the lookup to fail. Body level 3 has no entry, so it steps to
    // level 2 and finds 20; half body at level 1 moves to body level 1 and finds 24. Other text
    // gives 12 although the master has an 18 for it.
    struct Case {
        const char* layer;
        bool master, document, onMaster, withRun;
        int32_t type, level;
        std::optional<int16_t> size;
    } cases[] = {
        { "run", true, true, false, true, 1, 0, 10 },
        { "body level 0", true, true, false, false, 1, 0, 28 },
        { "body level 2", true, true, false, false, 1, 2, 20 },
        { "body level 3 from level 2", true, true, false, false, 1, 3, 20 },
        { "level 65535 as level 4", true, true, false, false, 1, 65535, 20 },
        { "half body from body", true, true, false, false, 7, 1, 24 },
        { "centre title from title", true, true, false, false, 6, 0, 40 },
        { "other text: the document's styles, not the master's", true, true, false, false, 4, 1, 12 },
        { "notes: document defaults", true, true, false, false, 2, 0, 12 },
        { "no master: document defaults", false, true, false, false, 0, 0, 12 },
        { "document master style has no size: defaults", false, true, true, false, 0, 0, 12 },
        { "built-in title", false, false, false, false, 0, 0, 44 },
        { "built-in body", false, false, false, false, 5, 0, 32 },
        { "other: none", false, false, false, false, 4, 0, std::nullopt },
    };
    for (const Case& c : cases) {
        // No master shape is claimed in any case here, yet title and body sizes still come from
        // the master. Alignment, tested next, does depend on that flag.
        PPTTextStyleChain chain(f.Sources(c.master, c.document, false, c.onMaster));
        // The sentinel is compared only when a size is expected, so what a failed lookup leaves in
        // it is not tested.
        int16_t size = -1;
        bool found = chain.HasFontSize(c.level, c.withRun ? &own : nullptr, c.type, &size);
        EXPECT_EQ(found, c.size.has_value()) << c.layer;
        if (c.size) {
            EXPECT_EQ(size, *c.size) << c.layer;
        }
    }
}

TEST(PPTTextStyleChain, ParagraphAttributesNeedAMasterShape)
{
    Fixture f;
    // Paragraph attributes take their level from the run's indentLevel, not from a separate
    // argument as character attributes do. A null run is looked up as level 0.
    TextPFRun deep;
    deep.indentLevel = 2;
    // For "level 2 takes level 0's", neither level 2 nor level 1 sets an alignment, so the walk
    // ends at level 0 with 1. Other text has a master style, but one without alignment, so the
    // lookup goes on to the document's 3.
    struct Case {
        const char* layer;
        bool masterShape, onMaster, document;
        const TextPFRun* run;
        int32_t type;
        std::optional<int32_t> align;
    } cases[] = {
        { "master body level 0", true, false, true, nullptr, 1, 1 },
        { "level 2 takes level 0's", true, false, true, &deep, 1, 1 },
        { "no master shape: document master style", false, false, true, nullptr, 1, 3 },
        { "on a master: document master style", false, true, true, nullptr, 1, 3 },
        { "past the document style's levels: its level 0", false, true, true, &deep, 1, 3 },
        { "built-in title", false, false, false, nullptr, 0, 0 },
        { "master shape without a master style: document", true, false, true, nullptr, 4, 3 },
        { "built-in centre body", false, false, false, nullptr, 5, 1 },
        { "other: none", false, false, false, nullptr, 4, std::nullopt },
    };
    for (const Case& c : cases) {
        // The master is passed in every case, so the rows that do not get its alignment show that
        // the two shape and slide flags keep it out, not that it is absent.
        PPTTextStyleChain chain(f.Sources(true, c.document, c.masterShape, c.onMaster));
        int32_t align = -1;
        EXPECT_EQ(chain.HasAlignment(c.run, c.type, &align), c.align.has_value()) << c.layer;
        if (c.align) {
            EXPECT_EQ(align, *c.align) << c.layer;
        }
    }
}

TEST(PPTTextStyleChain, DefaultsOfBulletFlagsColourAndFont)
{
    Fixture f;
    // With neither master nor document, whatever is found comes from the built-in layer.
    PPTTextStyleChain bare(f.Sources(false, false, false, false));
    // The flag is reused, so the checks on its value alternate: a lookup that returned true
    // without writing would leave the former value and fail some of them.
    bool flag = false;
    EXPECT_TRUE(bare.HasBullet(nullptr, 1, &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(bare.HasBullet(nullptr, 4, &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(bare.HasBold(0, nullptr, 0, &flag));
    EXPECT_FALSE(flag);
    uint32_t color = 0;
    EXPECT_TRUE(bare.HasColor(0, nullptr, 1, &color));
    // Colours are packed as red, green, blue, alpha, so this is opaque black.
    EXPECT_EQ(color, 0x000000FFu);
    RefPtr<String> font;
    EXPECT_TRUE(bare.HasFontName(0, nullptr, 1, font));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->View(), u"Calibri");

    // The master's body sets no bullet at level 0; a title takes its bold.
    PPTTextStyleChain full(f.Sources(true, true, true, false));
    // The same question answered true on the bare chain; the master's explicit false now comes
    // before the built-in bullet.
    EXPECT_TRUE(full.HasBullet(nullptr, 1, &flag));
    EXPECT_FALSE(flag);
    // Type 6 has no style of its own in the fixture, so the bold has to come by way of title, type
    // 0.
    EXPECT_TRUE(full.HasBold(0, nullptr, 6, &flag));
    EXPECT_TRUE(flag);
    // A scheme colour of the master's body level 2; the document's font.
    EXPECT_TRUE(full.HasColor(2, nullptr, 1, &color));
    EXPECT_EQ(color, 0x302030FFu);
    EXPECT_TRUE(full.HasFontName(0, nullptr, 1, font));
    ASSERT_TRUE(font);
    // No run or master level sets a font, so the document defaults' reference 1 decides.
    EXPECT_EQ(font->View(), u"Tahoma");
}

TEST(PPTTextStyleChain, IndexesPastTheirTablesFindNothingOutside)
{
    Fixture f;
    PPTTextStyleChain chain(f.Sources(false, true, false, false));
    TextCFRun run;
    // The collection holds two fonts, so 500 is far outside it.
    run.cf.SetFontRef(500);
    // Starting from a non-null string makes it visible that the lookup clears the result. It still
    // returns true, because the run did give a reference, though one that names no font.
    RefPtr<String> font = String::Create(u"x");
    EXPECT_TRUE(chain.HasFontName(0, &run, 1, font));
    EXPECT_FALSE(font);
    // A scheme index past the scheme is black, whatever the bytes say,
    // and the master's colour below it does not show.
    PPTTextStyleChain withMaster(f.Sources(true, true, false, false));
    run.cf.SetColor(1, 2, 3, 200);
    uint32_t color = 0;
    EXPECT_TRUE(withMaster.HasColor(2, &run, 1, &color));
    EXPECT_EQ(color, 0x000000FFu);
    // Without the run the master's colour is found again, which proves that the black above came
    // from the run's bad index and not from an empty lookup.
    EXPECT_TRUE(withMaster.HasColor(2, nullptr, 1, &color));
    EXPECT_EQ(color, 0x302030FFu);
    // 0xFE is not treated as a scheme index: the three bytes are then the colour itself, giving
    // 0x010203FF.
    run.cf.SetColor(1, 2, 3, 0xFE);
    EXPECT_TRUE(chain.HasColor(0, &run, 1, &color));
    EXPECT_EQ(color, 0x010203FFu);
}

// The run walk, over a shape of a slide.
struct Walk {
    // Members are initialised in this order, and it matters: the slide is created from the
    // document and the shape from the slide.
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(document.get());
    KelmoGraphicObjectBase* shape = DynamicCast<KelmoGraphicObjectBase>(slide->NewRectangle_(KSTR("rect"), 0, 0, 1, 1));
    Ref<StyleTextPropAtom> style = StyleTextPropAtom::Create();
    // The mouse-click ranges the block lists.
    std::vector<std::pair<int32_t, int32_t>> links;

    // Writes the text into the shape and collects its paragraphs. The fixture and chain end with
    // the call, so tests read only what was stored in the model. The returned pointers are not
    // owning, so the Walk must stay alive while they are used. A shape without embedded text gives
    // an empty list, which is why callers assert the size before indexing.
    std::vector<Paragraph1*> Run(std::u16string text, int32_t type = 1, const TextRuler* ruler = nullptr)
    {
        Fixture f;
        PPTTextStyleChain chain(f.Sources(true, true, true, false));
        chain.SetRuler(ruler);
        PPTTextBlock block;
        block.textType = type;
        block.text = std::move(text);
        block.style = style.get();
        block.links = links;
        PPTTraverserImpl::SetShapeText(*shape, block, chain);
        std::vector<Paragraph1*> out;
        RefPtr<KelmoDocumentObject> body = shape->GetEmbeddedText(false);
        auto* embedded = body ? DynamicCast<EmbeddedDocument>(body->GetEmbeddedDocument()) : nullptr;
        auto* section = embedded ? DynamicCast<Section1>(embedded->GetDocumentContent()->GetObject(0)) : nullptr;
        for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i)
            if (auto* p = DynamicCast<Paragraph1>(section->GetObject(i)))
                out.push_back(p);
        return out;
    }
    // Adds a paragraph run; count is in characters and includes paragraph marks. Tests go on to
    // edit the new run through back(), so such edits must come before the next call.
    void PF(uint32_t count, uint16_t level = 0)
    {
        style->rgTextPFRun.emplace_back();
        style->rgTextPFRun.back().count = count;
        style->rgTextPFRun.back().indentLevel = level;
    }
    // Adds a character run. Without a size the run leaves it to the chain.
    void CF(uint32_t count, std::optional<int16_t> size = std::nullopt)
    {
        style->rgTextCFRun.emplace_back();
        style->rgTextCFRun.back().count = count;
        if (size)
            style->rgTextCFRun.back().cf.SetSize(*size);
    }
};

// Empty for a null run as well as for one without text, so the result of a failed cast can be
// passed straight in.
std::u16string TextOf(TextRun* run)
{
    return run && run->GetText_() ? std::u16string(run->GetText_()->View()) : u"";
}

// Gives -1 when the object is not a text run or its style has no size bit, so a missing size
// cannot pass for a real one.
double SizeOf(Paragraph1* paragraph, uint32_t index)
{
    auto* run = DynamicCast<TextRun>(paragraph->GetObject(index));
    CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
    return style && style->HasBits(CharacterStyle::kFontSize) ? style->GetFontSize_() : -1;
}

TEST(PPTTextRunWalk, ParagraphsAndRunsTakeTheirRunsFormatting)
{
    Walk w;
    ASSERT_TRUE(w.shape);
    // The counts add up to 6 for five characters: the last one stands for the closing paragraph
    // mark. The first paragraph run covers "AB" and its mark, the second "CD" and the closing
    // mark.
    w.PF(3);
    w.PF(3, 1);
    w.CF(1, 10);
    // This run starts at "B" and goes on over the mark into the second paragraph. Having no size,
    // it yields 28 in one paragraph and 24 in the other, because each paragraph's level is looked
    // up separately.
    w.CF(5);
    std::vector<Paragraph1*> paragraphs = w.Run(u"AB\rCD");
    ASSERT_EQ(paragraphs.size(), 2u);
    ASSERT_EQ(paragraphs[0]->GetObjectCount(), 2u);
    EXPECT_EQ(TextOf(DynamicCast<TextRun>(paragraphs[0]->GetObject(0))), u"A");
    EXPECT_EQ(SizeOf(paragraphs[0], 0), 10);
    EXPECT_EQ(SizeOf(paragraphs[0], 1), 28);
    // The second paragraph is at level 1 of the master's body.
    EXPECT_EQ(paragraphs[1]->GetParagraphStyle()->GetListIndentLevel_(), 1u);
    EXPECT_EQ(SizeOf(paragraphs[1], 0), 24);
    int32_t align = -1;
    EXPECT_TRUE(paragraphs[1]->GetParagraphStyle()->GetAlignmentEx(&align, false));
    // Body level 1 sets no alignment, so this 1 is level 0's.
    EXPECT_EQ(align, 1);
}

TEST(PPTTextRunWalk, HostileRunCountsAndLevelsStayInTheText)
{
    // In "runs short of the text" the first run covers "He" and "llo" joins the same text run,
    // hence one run, not two. With counts 1 and 1 the split is "H" and "ello". Zero counts leave
    // no empty text runs behind.
    struct Case {
        const char* name;
        std::vector<uint32_t> cf;
        uint16_t level;
        size_t runs;
        double lastSize;
    } cases[] = {
        // A count of 2^32-1 covers the text and ends with it.
        { "huge count", { 0xFFFFFFFFu }, 0, 1, 7 },
        // Runs that stop short: the rest takes the last run's formatting.
        { "runs short of the text", { 2 }, 0, 1, 7 },
        { "two runs, then nothing", { 1, 1 }, 0, 2, 7 },
        { "zero counts", { 0, 0, 3 }, 0, 1, 7 },
        // Level 65,535 is looked up, and kept, as level 4.
        { "deep level", { 7 }, 65535, 1, 7 },
    };
    for (const Case& c : cases) {
        Walk w;
        ASSERT_TRUE(w.shape);
        // The paragraph run has the largest count in every case, so each also checks that it stops
        // at the text's end.
        w.PF(0xFFFFFFFFu, c.level);
        for (uint32_t count : c.cf)
            w.CF(count, 7);
        std::vector<Paragraph1*> paragraphs = w.Run(u"Hello");
        ASSERT_EQ(paragraphs.size(), 1u) << c.name;
        // Joining the runs shows that no character is lost or repeated, which the run count alone
        // would not.
        std::u16string text;
        for (uint32_t i = 0; i < paragraphs[0]->GetObjectCount(); ++i)
            text += TextOf(DynamicCast<TextRun>(paragraphs[0]->GetObject(i)));
        EXPECT_EQ(text, u"Hello") << c.name;
        EXPECT_EQ(paragraphs[0]->GetObjectCount(), c.runs) << c.name;
        EXPECT_EQ(SizeOf(paragraphs[0], paragraphs[0]->GetObjectCount() - 1), c.lastSize) << c.name;
        EXPECT_LE(paragraphs[0]->GetParagraphStyle()->GetListIndentLevel_(), 4u) << c.name;
    }
}

TEST(PPTTextRunWalk, NoStyleAtomUsesTheChainAndATrailingParagraphHasNoBullet)
{
    // The style atom is passed to the block but holds no runs, so all formatting has to come from
    // the chain.
    Walk w;
    ASSERT_TRUE(w.shape);
    // No runs of its own: other text takes the document's default size,
    // not the master's other style.
    std::vector<Paragraph1*> paragraphs = w.Run(u"One\r", 4);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(SizeOf(paragraphs[0], 0), 12);
    // The trailing paragraph holds only its mark's empty run, at the size
    // the chain gives it.
    ASSERT_EQ(paragraphs[1]->GetObjectCount(), 1u);
    EXPECT_EQ(TextOf(DynamicCast<TextRun>(paragraphs[1]->GetObject(0))), u"");
    EXPECT_EQ(SizeOf(paragraphs[1], 0), 12);
    EXPECT_EQ(paragraphs[1]->GetParagraphStyle()->GetListLevelStyle(), nullptr);
}

// The runs of a paragraph as text, each marked "_" when underlined in the
// scheme's link colour.
std::vector<std::u16string> LinkedRuns(Paragraph1* paragraph)
{
    std::vector<std::u16string> out;
    for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i) {
        auto* run = DynamicCast<TextRun>(paragraph->GetObject(i));
        CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
        // Compares with scheme entry 6, red 0x60. Both the underline and the colour are needed, so
        // a run with just one of them is listed as plain.
        const bool linked = style && style->GetUnderline_() && style->HasBits(CharacterStyle::kTextColor)
            && style->GetTextColor_() == 0x602030FFu;
        out.push_back((linked ? u"_" : u"") + TextOf(run));
    }
    return out;
}

TEST(PPTTextRunWalk, LinkedTextIsUnderlinedInTheSchemesLinkColour)
{
    // Ranges count characters from the start of the text, marks included, and leave out their end:
    // in "ab cd\ref" the mark is 5, "e" is 6 and "f" is 7. So { 1, 3 } is "b ". In the overlapping
    // case { 0, 3 } gives "ab " and what is left of { 2, 4 } gives "c", as two linked runs. The
    // last hostile range starts at 7 and is cut at the end, leaving "f".
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> links;
        std::vector<std::u16string> first, second;
    } cases[] = {
        { "none", {}, { u"ab cd" }, { u"ef" } },
        { "inside a run", { { 1, 3 } }, { u"a", u"_b ", u"cd" }, { u"ef" } },
        { "a whole paragraph, then the next", { { 0, 5 }, { 6, 8 } }, { u"_ab cd" }, { u"_ef" } },
        // A range over the paragraph mark goes on in the next paragraph.
        { "across the mark", { { 3, 7 } }, { u"ab ", u"_cd" }, { u"_e", u"f" } },
        // Listed out of order and overlapping: each character once.
        { "overlapping", { { 2, 4 }, { 0, 3 } }, { u"_ab ", u"_c", u"d" }, { u"ef" } },
        // Hostile ranges: reversed, empty, negative, past the text.
        { "hostile", { { 4, 2 }, { 3, 3 }, { -5, -1 }, { 7, 1 << 30 } }, { u"ab cd" }, { u"e", u"_f" } },
    };
    for (const Case& c : cases) {
        Walk w;
        ASSERT_TRUE(w.shape);
        // 6 covers "ab cd" and its mark, 3 covers "ef" and the closing mark; the single character
        // run of 9 spans both, so any split seen comes from the links.
        w.PF(6);
        w.PF(3);
        w.CF(9);
        w.links = c.links;
        std::vector<Paragraph1*> paragraphs = w.Run(u"ab cd\ref");
        ASSERT_EQ(paragraphs.size(), 2u) << c.name;
        EXPECT_EQ(LinkedRuns(paragraphs[0]), c.first) << c.name;
        EXPECT_EQ(LinkedRuns(paragraphs[1]), c.second) << c.name;
    }
}

TEST(PPTTextRunWalk, ABulletBeforeALinkKeepsTheTextsColour)
{
    Walk w;
    ASSERT_TRUE(w.shape);
    w.PF(3);
    // The master's body level 0 turns bullets off, so the run has to turn its own on, with both
    // the flag and its mask.
    w.style->rgTextPFRun.back().pf.bulletFlags = BulletFlags();
    w.style->rgTextPFRun.back().pf.bulletFlags->fHasBullet = true;
    w.style->rgTextPFRun.back().pf.masks.hasBullet = true;
    w.CF(3);
    // Scheme entry 1, 0x102030FF, differs from the link colour 0x602030FF, so the check at the end
    // can tell which of the two the bullet took.
    w.style->rgTextCFRun.back().cf.SetColor(0, 0, 0, 1);
    w.links = { { 0, 2 } };
    std::vector<Paragraph1*> paragraphs = w.Run(u"ab");
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(LinkedRuns(paragraphs[0]), (std::vector<std::u16string> { u"_ab" }));
    auto* level = DynamicCast<NonDocumentListLevelStyle>(paragraphs[0]->GetParagraphStyle()->GetListLevelStyle());
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->HasBits(ListLevelStyleBase::kBulletColor));
    EXPECT_EQ(level->GetBulletOrNumberColor_(), 0x102030FFu);
}

TEST(PPTTextRunWalk, EscapementRaisesAndLowersRuns)
{
    // The position is a percentage of the size, so 30 becomes a baseline of 0.3. The script value
    // is 1 for raised, 2 for lowered and 0 for level text. -32768 would be -327.68 and is held at
    // -1.
    struct Case {
        const char* name;
        std::optional<int16_t> position;
        double baseline;
        int32_t script;
    } cases[] = {
        { "none", std::nullopt, 0, 0 },
        { "zero", 0, 0, 0 },
        { "superscript", 30, 0.3, 1 },
        { "subscript", -25, -0.25, 2 },
        // Past a full size up or down: held at it.
        { "hostile", -32768, -1, 2 },
    };
    for (const Case& c : cases) {
        Walk w;
        ASSERT_TRUE(w.shape);
        w.PF(3);
        w.CF(3);
        // With no position the mask stays unset too, which keeps "none" distinct from an explicit
        // zero.
        if (c.position) {
            w.style->rgTextCFRun.back().cf.masks.position = true;
            w.style->rgTextCFRun.back().cf.position = c.position;
        }
        std::vector<Paragraph1*> paragraphs = w.Run(u"ab");
        ASSERT_EQ(paragraphs.size(), 1u) << c.name;
        auto* run = DynamicCast<TextRun>(paragraphs[0]->GetObject(0));
        ASSERT_TRUE(run && run->GetCharacterStyle()) << c.name;
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetBaseline(), c.baseline) << c.name;
        EXPECT_EQ(run->GetCharacterStyle()->GetSuperSubscriptStyle(), c.script) << c.name;
    }
}

TEST(PPTTextRunWalk, RulersAndTabStopsFromHostileFiles)
{
    // A tab size of one master unit and ten thousand stops (negative and
    // far past any slide among them) make a bounded, ordered list of stops;
    // the run's own margin stands over the ruler's, the ruler's over the
    // masters'.
    struct Case {
        const char* name;
        std::optional<int16_t> runTabSize, runMargin, rulerMargin;
        int stops;
        double margin;
    } cases[] = {
        { "tab size of a master unit", 1, std::nullopt, std::nullopt, 0, -1 },
        { "ten thousand stops", std::nullopt, std::nullopt, std::nullopt, 10000, -1 },
        { "the ruler's margin", std::nullopt, std::nullopt, 288, 0, 0.5 },
        { "the run's margin over the ruler's", std::nullopt, 144, 288, 0, 0.25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk w;
        ASSERT_TRUE(w.shape);
        w.PF(0xFFFFFFFFu);
        // This reference points into the vector of paragraph runs, so no further PF call may come
        // while it is in use; CF below appends to a different vector.
        TextPFException& pf = w.style->rgTextPFRun.back().pf;
        if (c.runTabSize) {
            pf.masks.defaultTabSize = true;
            pf.defaultTabSize = *c.runTabSize;
        }
        if (c.runMargin) {
            pf.masks.leftMargin = true;
            pf.leftMargin = *c.runMargin;
        }
        if (c.stops) {
            TabStops stops;
            // The cast wraps: k = 0 gives -20000, k = 1426 gives 32762 and k = 1427 falls to
            // -32737. The list therefore rises and falls many times, and the walk has to sort it
            // and drop the negative stops.
            for (int k = 0; k < c.stops; ++k)
                stops.rgTabStop.push_back({ static_cast<int16_t>(k * 37 - 20000), k % 5 });
            stops.count = static_cast<uint16_t>(c.stops);
            pf.masks.tabStops = true;
            pf.tabStops = std::move(stops);
        }
        TextRuler ruler;
        // Index 0 is the ruler's margin for level 0, the level of the paragraph run added above.
        ruler.leftMargin[0] = c.rulerMargin;
        w.CF(0xFFFFFFFFu, 20);
        std::vector<Paragraph1*> paragraphs = w.Run(u"Tab\there", 4, &ruler);
        ASSERT_EQ(paragraphs.size(), 1u);
        ParagraphStyleBase* style = paragraphs[0]->GetParagraphStyle();
        ASSERT_TRUE(style);
        TabInfo* tabs = style->GetTabInfo();
        // A style without tab info counts as zero stops, which passes the loop below unseen; the
        // separate checks on the count make sure that stops exist where a case asks for them.
        const uint32_t count = tabs ? tabs->GetTabStopCount() : 0;
        EXPECT_LE(count, 512u);
        for (uint32_t k = 0; k < count; ++k) {
            const double at = tabs->GetTabStop(k)->GetPosition();
            EXPECT_GE(at, 0);
            EXPECT_LE(at, 60);
            // Equal neighbours are allowed; the order need not be strict.
            if (k > 0) {
                EXPECT_LE(tabs->GetTabStop(k - 1)->GetPosition(), at);
            }
        }
        if (c.runTabSize) {
            // One master unit is 1/576 inch, so stops at that spacing could run to thousands; the
            // list ends at exactly 256.
            EXPECT_EQ(count, 256u);
        }
        if (c.stops) {
            EXPECT_GT(count, 0u);
        }
        if (c.margin >= 0) {
            ASSERT_TRUE(style->GetMarginInfo());
            EXPECT_NEAR(style->GetMarginInfo()->GetLeftMargin(), c.margin, 1e-9);
        }
    }
}

} // namespace
} // namespace kelmo::test
