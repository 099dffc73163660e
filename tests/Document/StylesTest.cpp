// Formatting values: toggle and plain resolution through named styles,
// owners and documents; paragraph styles and their merge; spacing, margins
// and tabs; border conflicts; the binary forms byte for byte, with every
// truncation.

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCXReaderWriter/DOCXDocumentModifier.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Styles/StyleLimits.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"

#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Formats bytes as upper-case pairs separated by single spaces, with none at the start, so that
// the result can be compared directly with the expected forms written as literals in the tests.
std::string Hex(const uint8_t* bytes, uint32_t count)
{
    std::string out;
    // Room for the longest piece: a space, two digits and the terminating zero.
    char two[4];
    for (uint32_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, i ? " %02X" : "%02X", bytes[i]);
        out += two;
    }
    return out;
}

// Runs one writer against a memory stream and returns what it wrote. A writer that reports failure
// is recorded as a test failure, and no bytes give an empty vector.
std::vector<uint8_t> Written(const std::function<bool(BaseBinaryOutputStream&)>& write)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(write(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The bytes are copied because the pointer comes from the stream, which this function lets go
    // of on return.
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

// Reads every proper prefix from the end of an exact-size heap block (so an
// over-read trips ASan) and expects each to fail; the whole form must read.
void ExpectEveryTruncationFails(
    const std::vector<uint8_t>& form, const std::function<bool(BaseBinaryInputStream&)>& read)
{
    // The upper bound is included on purpose: the last round reads the complete form, which proves
    // that the shorter rounds fail because of their length.
    for (size_t length = 0; length <= form.size(); ++length) {
        SCOPED_TRACE(length);
        // Length 0 still asks for one byte, since malloc(0) may return null. The stream is told
        // the true length, so the extra byte is never part of the input.
        auto* block = static_cast<uint8_t*>(std::malloc(length ? length : 1));
        if (length)
            std::memcpy(block, form.data(), length);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(block, 0, static_cast<uint32_t>(length), true);
        bool ok = false;
        // A reader may refuse input by returning false or by throwing EngineException, and both
        // count as failure. An exception of another type is not caught and fails the test.
        try {
            ok = read(*in);
        } catch (const EngineException&) {
            ok = false;
        }
        EXPECT_EQ(ok, length == form.size());
    }
}

// A document with one paragraph of one run, and character and paragraph
// named styles that tests link as they need.
struct StyledDocument {
    // Keeps the tree and the style sheet alive. The raw pointers below refer to objects inside
    // this document and are valid only as long as it is.
    Ref<Document1> document = Document1::Create();
    Paragraph1* paragraph;
    TextRun* run;
    NamedStyle* paragraphStyle;
    NamedStyle* characterStyle;

    StyledDocument()
    {
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        paragraph = section->NewParagraph(kEnd);
        // This reference ends with the constructor. Once the run has been added, the paragraph
        // keeps it alive, so the raw pointer kept in run stays usable.
        Ref<TextRun> made = TextRun::Create(u"text");
        run = made.get();
        paragraph->AddObject_(made.get(), kEnd);
        paragraphStyle = document->AddNamedStyle(*String::Create(u"Heading"), NamedStyle::kParagraph);
        characterStyle = document->AddNamedStyle(*String::Create(u"Strong"), NamedStyle::kCharacter);
    }
    CharacterStyle& RunStyle() { return *run->GetOrCreateCharacterStyle(); }
    // The style of the paragraph mark. Tests attach the paragraph's named style here, because a
    // run finds the paragraph level of its character formatting through it.
    CharacterStyle& MarkStyle() { return *paragraph->GetOrCreateCharacterStyle(); }
};

} // namespace

// ---- Toggles ----

TEST(CharacterStyles, ToggleResolutionCombinesTheLevels)
{
    // Three states, since a value that was never set must behave differently from an explicit
    // false.
    enum Own { kUnset, kFalse, kTrue };
    const struct {
        const char* what;
        Own own;
        bool paragraphNamedBold;
        bool characterNamedBold;
        int documentDefault; // -1 none
        bool docBacked;
        bool specified;
        bool bold;
    } cases[] = {
        { "true XOR true", kUnset, true, true, -1, false, true, false },
        { "paragraph level only", kUnset, true, false, -1, false, true, true },
        { "character level only", kUnset, false, true, -1, false, true, true },
        { "nothing anywhere", kUnset, false, false, -1, false, false, false },
        { "own false wins without DOC", kFalse, true, false, -1, false, true, false },
        { "own false wins over everything", kFalse, true, true, 1, false, true, false },
        { "own true without DOC", kTrue, true, false, -1, false, true, true },
        { "document default decides", kUnset, true, true, 1, false, true, true },
        { "document default false decides", kUnset, true, false, 0, false, true, false },
        // DOC-backed own true: the own value fills the character slot, the
        // paragraph level still toggles it off.
        { "DOC own true against paragraph", kTrue, true, true, -1, true, true, false },
        { "DOC own true alone", kTrue, false, true, -1, true, true, true },
        { "DOC own true, document default", kTrue, true, true, 1, true, true, true },
        { "DOC own false is final", kFalse, true, false, -1, true, true, false },
    };
    // The first row traces the rule: bold in the paragraph's style and bold in the character style
    // cancel out, so the run is not bold, although the value counts as specified. With a document
    // default of true, the same two styles give bold, because the default decides.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StyledDocument t;
        Ref<DOCDocument> doc = DOCDocument::Create();
        if (c.docBacked)
            t.document->m_pDOCDocument = doc.get();
        if (c.paragraphNamedBold)
            t.paragraphStyle->GetCharacterStyle()->SetBold_(true);
        if (c.characterNamedBold)
            t.characterStyle->GetCharacterStyle()->SetBold_(true);
        t.MarkStyle().SetParentNamedStyle(t.paragraphStyle);
        t.RunStyle().SetParentNamedStyle(t.characterStyle);
        // Unset means the setter is not called at all. Calling it with false would mark the run as
        // having its own value, which is a separate row of the table.
        if (c.own != kUnset)
            t.RunStyle().SetBold_(c.own == kTrue);
        // The default goes into a style of its own, set on the document. With -1 no default style
        // exists, which is not the same as a default of false.
        if (c.documentDefault >= 0) {
            Ref<CharacterStyle> defaults = CharacterStyle::Create();
            defaults->SetBold_(c.documentDefault == 1);
            t.document->SetDefaultCharacterStyle(defaults.get());
        }
        bool bold = !c.bold;
        // The two overloads answer different questions: this one tells whether any level specifies
        // bold, the next one gives the resulting value. "Nothing anywhere" expects false from
        // both.
        EXPECT_EQ(t.RunStyle().GetBold(&bold), c.specified);
        EXPECT_EQ(t.RunStyle().GetBold(), c.bold);
    }
}

TEST(CharacterStyles, APartWithItsOwnToggleIgnoresItsBasedOnStyle)
{
    StyledDocument t;
    NamedStyle* base = t.document->AddNamedStyle(*String::Create(u"Base"), NamedStyle::kCharacter);
    base->GetCharacterStyle()->SetItalic_(true);
    // With no toggle of its own the part takes italic from its base. Once it has one, its own
    // value is the answer: italic here and in the base still gives italic, where toggling, as
    // between a run's levels, would have switched it off.
    ASSERT_TRUE(t.characterStyle->SetBasedOnStyle(base));
    EXPECT_TRUE(t.characterStyle->GetCharacterStyle()->GetItalic());
    t.characterStyle->GetCharacterStyle()->SetItalic_(true);
    EXPECT_TRUE(t.characterStyle->GetCharacterStyle()->GetItalic());
    // The part never takes its own style as parent.
    t.characterStyle->GetCharacterStyle()->SetParentNamedStyle(t.characterStyle);
    // The part belongs to the named style it was offered as parent. The link is dropped, since
    // following it would lead the resolution back to its own start.
    EXPECT_EQ(t.characterStyle->GetCharacterStyle()->GetParentNamedStyle(), nullptr);
}

// ---- Plain fields ----

TEST(CharacterStyles, PlainFieldsFallBackAlongTheChain)
{
    StyledDocument t;
    CharacterStyle& run = t.RunStyle();
    // Nothing set: the defaults.
    EXPECT_EQ(run.GetFontSize(), 11.0);
    EXPECT_EQ(run.GetHighlightColorInternal(), 0xFFFFFF00u);
    EXPECT_EQ(run.GetTextColorInternal(), 0x000000FFu);
    double size = 0;
    // The second argument says whether the built-in default counts as an answer. With nothing
    // specified, true succeeds with the default and false reports that there is no size.
    EXPECT_TRUE(run.GetFontSize(&size, true));
    EXPECT_FALSE(run.GetFontSize(&size, false));
    // Size through the based-on chain of the run's named style.
    NamedStyle* base = t.document->AddNamedStyle(*String::Create(u"Base"), NamedStyle::kCharacter);
    base->GetCharacterStyle()->SetFontSize(14);
    ASSERT_TRUE(t.characterStyle->SetBasedOnStyle(base));
    run.SetParentNamedStyle(t.characterStyle);
    // The size comes over two links: from the run to its named style, which sets none, and on to
    // the base with 14.
    EXPECT_EQ(run.GetFontSize(), 14.0);
    // Own zero clears and falls back again.
    run.SetFontSize_(20, 1);
    EXPECT_EQ(run.GetFontSize(), 20.0);
    // A size of 0 removes the own value and its scale together. The 2 passed as scale is not kept,
    // the scale is 1 again, and the 14 of the base shows through.
    run.SetFontSize_(0, 2);
    EXPECT_FALSE(run.HasBits(CharacterStyle::kFontSize));
    EXPECT_EQ(run.GetFontScale_(), 1.0);
    EXPECT_EQ(run.GetFontSize(), 14.0);
    // SetFontSize divides by the scale.
    run.SetFontSize_(10, 0.5);
    run.SetFontSize(12);
    EXPECT_EQ(run.GetFontSize_(), 24.0);
    EXPECT_EQ(run.GetFontSize(), 12.0);
}

TEST(CharacterStyles, FieldsOfTheNamedStyleAndTheUnderlineColourCopy)
{
    StyledDocument t;
    CharacterStyle& run = t.RunStyle();
    CharacterStyle& named = *t.characterStyle->GetCharacterStyle();
    // Nothing specifies an underline colour: no object, nothing copied.
    EXPECT_EQ(run.GetUnderlineColor(), nullptr);
    // A marker value, to prove that a getter that finds nothing leaves the caller's variable
    // alone.
    uint32_t host = 7;
    EXPECT_FALSE(run.GetUnderlineColor(&host));
    EXPECT_EQ(host, 7u);
    EXPECT_TRUE(run.GetUnderlineColor_()->GetIsAuto());
    named.SetUnderlineColor_(0x336699FF);
    named.SetUnderlineStyle_(3);
    named.SetDoubleStrikethrough_(true);
    named.SetSuperSubscriptStyle_(2);
    named.SetHighlightColor_(0x00FF00FF);
    named.SetUseThemeBodyFont_(true);
    run.SetParentNamedStyle(t.characterStyle);
    // The run has set none of these itself, so each value must come from the named style. The
    // getters run while the array is being built, so the setters and the parent link above have to
    // come first.
    const struct {
        const char* what;
        bool specified;
    } fields[] = {
        { "underline kind", run.GetUnderlineStyle() == 3 },
        { "double strikethrough", run.GetDoubleStrikethrough() },
        { "script", run.GetSuperSubscriptStyle() == 2 },
        { "highlight", run.GetHighlightColorInternal() == 0x00FF00FFu },
        { "theme body font", run.GetUseThemeBodyFont() },
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.what);
        EXPECT_TRUE(field.specified);
    }
    EXPECT_TRUE(run.GetUnderlineColor(&host));
    // The getters with an output argument hand back the client's colour layout, while the internal
    // ones return the stored RGBA value. Hence the conversion in the expected value.
    EXPECT_EQ(host, ColorTransformHelper::RGBAToClientColor(0x336699FF));
    EXPECT_TRUE(run.GetHighlightColor(&host));
    EXPECT_EQ(host, ColorTransformHelper::RGBAToClientColor(0x00FF00FF));
    bool struck = false;
    EXPECT_TRUE(run.GetStrikethrough(&struck));
    EXPECT_TRUE(struck);
    EXPECT_FALSE(run.GetTextColor(&host));
    // The parent link was made before this colour was set, and the run sees it at once. Values are
    // looked up along the chain on each call, not copied when the link is made.
    named.SetTextColor_(0x11223344);
    EXPECT_TRUE(run.GetTextColor(&host));
    EXPECT_EQ(host, ColorTransformHelper::RGBAToClientColor(0x11223344));
    // The object getter copies the parent's colour into the own object,
    // which stops being automatic; the own bit stays clear.
    KelmoColor* color = run.GetUnderlineColor();
    // The getter returns the run's own colour object, filled with the inherited colour, and not
    // the parent's object. A caller that changed it would not change the named style.
    ASSERT_EQ(color, run.GetUnderlineColor_());
    EXPECT_EQ(color->GetColor_(), 0x336699FFu);
    EXPECT_FALSE(color->GetIsAuto());
    EXPECT_FALSE(run.HasBits(CharacterStyle::kUnderlineColor));
    // An own colour is answered as it is.
    run.SetUnderlineColor_(0x102030FF);
    EXPECT_EQ(run.GetUnderlineColor()->GetColor_(), 0x102030FFu);
    // Setting the run's colour must not write through to the style it inherited from.
    EXPECT_EQ(named.GetUnderlineColor_()->GetColor_(), 0x336699FFu);
}

// Alpha is kept as an opacity between 0 and 1, as the division by 255 below shows, so each byte
// has to survive the way to a double and back. Checking all 256 values catches a conversion that
// cuts off where it should round.
TEST(CharacterStyles, TextColourAlphaRoundTripsForEveryAlpha)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
        uint32_t color = 0x12345600u | alpha;
        style->SetTextColor_(color);
        ASSERT_EQ(style->GetTextColor_(), color) << alpha;
    }
    style->SetTextColor_(0x11223380);
    // The low byte 0x80 is 128, so the stored opacity is 128 / 255, slightly more than one half.
    EXPECT_DOUBLE_EQ(style->GetFillStyle_()->GetOpacity(), 128 / 255.0);
    // The automatic underline colour follows, and stays automatic.
    EXPECT_TRUE(style->GetUnderlineColor_()->GetIsAuto());
    EXPECT_EQ(style->GetUnderlineColor_()->GetColor_(), 0x11223380u);
    EXPECT_FALSE(style->HasBits(CharacterStyle::kUnderlineColor));
}

TEST(CharacterStyles, AHyperlinkRunInAContentsFieldDoesNotTakeTheHyperlinkLook)
{
    // The same tree is built twice, once with a plain field type and once as a table of contents,
    // so that the field type alone explains the different look.
    for (int32_t fieldType : { 0, Quv_Field::kTableOfContents }) {
        SCOPED_TRACE(fieldType);
        StyledDocument t;
        NamedStyle* hyperlink = t.document->AddNamedStyle(*String::Create(u"Hyperlink"), NamedStyle::kCharacter);
        hyperlink->GetCharacterStyle()->SetUnderlineStyle_(1);
        hyperlink->GetCharacterStyle()->SetTextColor_(0x0000FFFF);
        Ref<Quv_Field> field = Quv_Field::Create();
        field->SetFieldType_(fieldType);
        // The run sits in a paragraph of the field's result and not directly in the document's
        // paragraph. To learn that it is inside a contents field, its style has to look up through
        // its owners.
        Paragraph1* inner = field->GetOrCreateResult_()->NewParagraphEx(kEnd, false);
        Ref<TextRun> run = TextRun::Create(u"Chapter 1");
        inner->AddObject_(run.get(), kEnd);
        t.paragraph->AddObject_(field.get(), kEnd);
        run->GetOrCreateCharacterStyle()->SetParentNamedStyle(hyperlink);
        bool inContents = fieldType == Quv_Field::kTableOfContents;
        // Inside the contents field the underline and the colour fall back to none and to black.
        // In the other field the run shows both values of the Hyperlink style.
        EXPECT_EQ(run->GetCharacterStyle()->GetUnderlineStyle(), inContents ? 0 : 1);
        EXPECT_EQ(run->GetCharacterStyle()->GetTextColorInternal(), inContents ? 0x000000FFu : 0x0000FFFFu);
    }
}

TEST(CharacterStyles, BaselineSetsTheScriptAndModifyStyleMerges)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    const struct {
        double baseline;
        int32_t script;
    } cases[] = { { -0.25, 2 }, { 0.3, 1 }, { 0, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
    // One style object goes through all rows, so 0 and NaN must also clear the script left by the
    // row before. The sign decides: below zero gives 2, above zero gives 1, and NaN, which is
    // neither, gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseline);
        style->SetBaseline_(c.baseline);
        EXPECT_EQ(style->GetSuperSubscriptStyle_(), c.script);
    }
    Ref<CharacterStyle> source = CharacterStyle::Create();
    source->SetBold_(true);
    source->SetFontSize_(30, 1);
    source->SetCapsStyle_(2);
    Ref<CharacterStyle> target = CharacterStyle::Create();
    target->SetFontSize_(10, 0.5);
    target->SetItalic_(true);
    // A merge takes what the source specifies and keeps the rest, so italic stays. The size comes
    // over with its scale: 30 at 1 gives 30, while 30 at the target's old 0.5 would have given 15.
    target->ModifyStyle(source.get(), false);
    EXPECT_TRUE(target->GetBold_());
    EXPECT_TRUE(target->GetItalic_());
    EXPECT_EQ(target->GetFontSize(), 30.0);
    EXPECT_TRUE(target->GetAllCaps_());
    // With replace, what the source lacks is turned off explicitly: italic becomes false and its
    // bit stays set, so the target will not inherit italic from a parent.
    target->ModifyStyle(source.get(), true);
    EXPECT_FALSE(target->GetItalic_());
    EXPECT_TRUE(target->HasBits(CharacterStyle::kItalic));
    EXPECT_TRUE(target->Match(*target->Clone()));
    // All the source's values are in the target now, but the target also specifies italic, which
    // the source does not, so the two do not match.
    EXPECT_FALSE(target->Match(*source));
}

// ---- Named styles ----

TEST(NamedStyles, BasedOnLinksNeverLoopNorGrowPastTheCap)
{
    Ref<Document1> document = Document1::Create();
    NamedStyle* a = document->AddNamedStyle(*String::Create(u"A"), NamedStyle::kParagraph);
    NamedStyle* b = document->AddNamedStyle(*String::Create(u"B"), NamedStyle::kParagraph);
    // Three links are tried: to itself, to b, and from b back to a. The first and the last would
    // close a loop and are refused, and a refused link leaves the style without a base.
    EXPECT_FALSE(a->SetBasedOnStyle(a));
    EXPECT_TRUE(a->SetBasedOnStyle(b));
    EXPECT_FALSE(b->SetBasedOnStyle(a));
    EXPECT_EQ(b->GetBasedOnStyle(), nullptr);
    EXPECT_TRUE(a->SetBasedOnStyle(nullptr));
    // A chain of 100,000 links: those past the cap are refused, and every
    // resolution from the far end still answers.
    std::vector<NamedStyle*> chain;
    Ref<Document1> deep = Document1::Create();
    uint32_t linked = 0;
    for (uint32_t i = 0; i < 100000; ++i) {
        // Each style has the same name, which the style sheet accepts. The chain is followed
        // through the returned pointers and never by name.
        NamedStyle* style = deep->AddNamedStyle(*String::Create(u"S"), NamedStyle::kParagraph);
        // Style i links to style i - 1. Where the cap refuses the link, the style has no base and
        // roots a new chain, and the loop goes on linking from there.
        if (!chain.empty() && style->SetBasedOnStyle(chain.back()))
            ++linked;
        chain.push_back(style);
    }
    // The link that would pass the cap is refused (a new chain starts
    // there); the chain up to it resolves to its root.
    constexpr uint32_t kCap = StyleLimits::kMaxBasedOnChainLength;
    EXPECT_LT(linked, 100000u);
    // Style i of the first chain has i links below it, so index kCap is the first one whose link
    // is refused and kCap - 1 is the far end of the first chain.
    EXPECT_EQ(chain[kCap]->GetBasedOnStyle(), nullptr);
    EXPECT_EQ(chain.back()->GetCharacterStyle()->GetFontSize(), 11.0);
    // The root gets its values only after all links exist. Both its direct child and the far end
    // must see them, which shows that the whole permitted length is followed.
    chain.front()->GetCharacterStyle()->SetFontSize_(17, 1);
    chain.front()->GetParagraphStyle()->SetAlignment_(ParagraphStyleBase::kRight);
    for (NamedStyle* style : { chain[1], chain[kCap - 1] }) {
        EXPECT_EQ(style->GetCharacterStyle()->GetFontSize(), 17.0);
        int32_t alignment = -1;
        EXPECT_TRUE(style->GetParagraphStyle()->GetAlignment(&alignment));
        EXPECT_EQ(alignment, ParagraphStyleBase::kRight);
    }
}

TEST(NamedStyles, TypesMakeTheirPartsAndClonesCopyThem)
{
    Ref<Document1> document = Document1::Create();
    const struct {
        int32_t type;
        bool character, paragraph;
    } cases[] = { { 0, false, false }, { 1, true, true }, { 2, true, false }, { 3, true, true }, { 4, false, false } };
    // Runs through the types 0 to 4. Types 1 and 3 make both parts, type 2 makes only the
    // character part, and 0 and 4 still make a style but with neither part, so callers must expect
    // null parts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        NamedStyle* style = document->AddNamedStyle(*String::Create(u"T"), c.type);
        EXPECT_EQ(style->GetCharacterStyle() != nullptr, c.character);
        EXPECT_EQ(style->GetParagraphStyle() != nullptr, c.paragraph);
    }
    NamedStyle* source = document->AddNamedStyle(*String::Create(u"Source"), NamedStyle::kParagraph);
    source->GetCharacterStyle()->SetBold_(true);
    source->GetParagraphStyle()->SetAlignment_(ParagraphStyleBase::kCentre);
    source->SetBasedOnStyle(document->GetNamedStyles().front().get());
    Ref<NamedStyle> clone = source->Clone();
    EXPECT_TRUE(clone->GetCharacterStyle()->Match(*source->GetCharacterStyle()));
    EXPECT_EQ(clone->GetParagraphStyle()->GetAlignment_(), ParagraphStyleBase::kCentre);
    // The copied parts have to name the clone as their style. If they still named the source, they
    // would resolve as members of a style they no longer belong to.
    EXPECT_EQ(clone->GetCharacterStyle()->GetNamedStyle(), clone.get());
    EXPECT_EQ(clone->GetParagraphStyle()->GetNamedStyle(), clone.get());
    // A clone copies the formatting but not the link to a base, so it starts a chain of its own.
    EXPECT_EQ(clone->GetBasedOnStyle(), nullptr);
}

// ---- Paragraph styles ----

namespace {

// One list level: indent-at and aligned-at in inches.
class FixedListInfo final : public ListInfoBase {
public:
    static Ref<FixedListInfo> Create(double indentAt, double alignedAt, int32_t style)
    {
        return adoptRef(new FixedListInfo(indentAt, alignedAt, style));
    }
    // Any style other than 0 counts as a list.
    bool GetList_() const override { return m_style != 0; }
    int32_t GetListStyle(uint32_t) const override { return m_style; }
    // The comma expression stores the value first and then returns true for "specified". The level
    // is ignored, so all levels give the same indent, and the output pointer must not be null.
    bool GetIndentAt_(uint32_t, double* out) const override { return *out = m_indentAt, true; }
    bool GetAlignedAt_(uint32_t, double* out) const override { return *out = m_alignedAt, true; }
    // False means that the level says nothing about the alignment, and the output is left as it
    // was. The suffix below works the same way.
    bool GetNumberAlignment_(uint32_t, int32_t*) const override { return false; }
    bool GetNumberSuffix_(uint32_t, int32_t*) const override { return false; }
    void SetListIndent_(uint32_t level) override { m_level = level; }
    void SetListStyle_(int32_t style) override { m_style = style; }
    // The copy gets the two indents and the style but starts again at level 0; m_level is not
    // carried over.
    RefPtr<InfoBase> CloneInfo() const override { return Create(m_indentAt, m_alignedAt, m_style); }
    uint32_t m_level = 0;

private:
    FixedListInfo(double indentAt, double alignedAt, int32_t style)
        : ListInfoBase(nullptr),
          m_indentAt(indentAt),
          m_alignedAt(alignedAt),
          m_style(style)
    {
    }
    double m_indentAt, m_alignedAt;
    int32_t m_style;
};

} // namespace

TEST(ParagraphStyles, OwnIndentsOverrideTheListLevel)
{
    StyledDocument t;
    ParagraphStyleBase& style = *t.paragraph->GetOrCreateParagraphStyle();
    style.SetListInfo_(FixedListInfo::Create(0.5, -0.25, 2));
    // With no own margins, both values come straight from the list level: 0.5 for the indent and
    // -0.25 for the first line.
    EXPECT_DOUBLE_EQ(style.GetListIndentAt(), 0.5);
    EXPECT_DOUBLE_EQ(style.GetEffectiveFirstLineOffset(), -0.25);
    // An own left margin takes the place of the level's indent, for the text and also for what the
    // list reports as its indent.
    style.GetMarginInfoForWriting()->SetLeftMargin_(1.0);
    EXPECT_DOUBLE_EQ(style.GetListIndentAt(), 1.0);
    EXPECT_DOUBLE_EQ(style.GetEffectiveLeftMargin(), 1.0);
    // Levels run from 0 to 8. A higher one is limited to 8, not refused, and still counts as
    // specified.
    style.SetListIndentLevel_(12);
    EXPECT_EQ(style.GetListIndentLevel_(), 8u);
    EXPECT_TRUE(style.HasBits(ParagraphStyleBase::kListIndent));
}

TEST(ParagraphStyles, OwnValuesWinAndTheNamedStyleFillsIn)
{
    StyledDocument t;
    ParagraphStyleBase& style = *t.paragraph->GetOrCreateParagraphStyle();
    // A marker value: a getter that returns false must leave it untouched.
    int32_t alignment = 77;
    EXPECT_FALSE(style.GetAlignment(&alignment));
    EXPECT_EQ(alignment, 77);
    t.paragraphStyle->GetParagraphStyle()->SetAlignment_(ParagraphStyleBase::kJustified);
    t.paragraphStyle->GetParagraphStyle()->SetKeepNext_(true);
    style.SetParentNamedStyle(t.paragraphStyle);
    EXPECT_TRUE(style.GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kJustified);
    // Starts as false, the opposite of what the named style says, so the check below proves that
    // the getter wrote the value.
    bool keep = false;
    EXPECT_TRUE(style.GetKeepNext(&keep));
    EXPECT_TRUE(keep);
    style.SetAlignment_(ParagraphStyleBase::kCentre);
    EXPECT_TRUE(style.GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kCentre);
    // Document default spacing reaches the paragraph through the chain.
    Ref<DocumentParagraphStyle> defaults = DocumentParagraphStyle::Create();
    // Neither the paragraph nor its named style sets any spacing, so the exact 18 points can only
    // come from the document's default style at the end of the chain.
    defaults->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
    t.document->SetDefaultParagraphStyle(defaults.get());
    ASSERT_TRUE(style.GetLineSpacing());
    EXPECT_EQ(style.GetLineSpacing()->GetPointSize(), 18.0);
}

TEST(ParagraphStyles, ModifyStyleEdgeCases)
{
    // Reset with no source.
    Ref<DocumentParagraphStyle> target = DocumentParagraphStyle::Create();
    target->SetAlignment_(2);
    // Here null does not mean "nothing to merge": it clears the target, including the alignment
    // set just before.
    target->ModifyStyle(nullptr, false);
    // Reset; the document kind then marks list level 0 as specified.
    EXPECT_EQ(target->GetMask(), ParagraphStyleBase::kListIndent);
    // Replace with an empty source.
    target->SetAlignment_(2);
    target->SetFirstLineOffset_(0.3);
    target->GetMarginInfoForWriting()->SetLeftMargin_(1);
    target->GetTabInfoForWriting()->AddTabStop_(1, 0, 0);
    // The empty source still has an effect, and not the same one for each field: the alignment
    // becomes an explicit 0, the line spacing an explicit 1.0 and the tab set an own empty one,
    // while the margins and the first-line offset are removed and can be inherited again.
    target->ModifyStyle(DocumentParagraphStyle::Create().get(), true);
    EXPECT_TRUE(target->HasBits(ParagraphStyleBase::kAlignment));
    EXPECT_EQ(target->GetAlignment_(), 0);
    EXPECT_EQ(target->GetMarginInfo_(), nullptr);
    EXPECT_FALSE(target->HasBits(ParagraphStyleBase::kFirstLineOffset));
    ASSERT_TRUE(target->GetLineSpacing_());
    EXPECT_EQ(target->GetLineSpacing_()->GetMultipler_(), 1.0);
    EXPECT_EQ(target->GetTabInfo_()->GetTabStopCount(), 0u);
    // A list-level source drops the own first-line offset and left margin.
    Ref<DocumentParagraphStyle> list = DocumentParagraphStyle::Create();
    list->SetListInfo_(FixedListInfo::Create(0.75, -0.25, 2));
    list->SetListIndentLevel_(1);
    Ref<DocumentParagraphStyle> paragraph = DocumentParagraphStyle::Create();
    paragraph->SetFirstLineOffset_(0.3);
    paragraph->GetMarginInfoForWriting()->SetLeftMargin_(2);
    // The source brings a list with a level, so the target's 0.3 and 2 are dropped. Had they
    // stayed, they would override the level, and its 0.75 and -0.25 would never show.
    paragraph->ModifyStyle(list.get(), false);
    EXPECT_FALSE(paragraph->HasBits(ParagraphStyleBase::kFirstLineOffset));
    // Only the left margin's bit is cleared. The margin object itself stays, so margins on other
    // sides would survive.
    EXPECT_FALSE(paragraph->GetMarginInfo_()->HasBits(MarginInfo::kLeft));
    EXPECT_DOUBLE_EQ(paragraph->GetListIndentAt(), 0.75);
    EXPECT_DOUBLE_EQ(paragraph->GetListBulletOrNumberAlignedAt(), -0.25);
    EXPECT_EQ(paragraph->GetListIndentLevel_(), 1u);
    // 1.5 with reduction 0.2.
    Ref<DocumentParagraphStyle> spaced = DocumentParagraphStyle::Create();
    // The multiple is stored as given and the reduction is applied on reading: 1.5 * (1 - 0.2) =
    // 1.2. The getter with the underscore gives the stored 1.5, the plain one the reduced 1.2.
    spaced->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(1.5, 0.2);
    paragraph->ModifyStyle(spaced.get(), false);
    EXPECT_DOUBLE_EQ(paragraph->GetLineSpacing_()->GetMultipler_(), 1.5);
    EXPECT_DOUBLE_EQ(paragraph->GetLineSpacing_()->GetMultipler(), 1.2);
    EXPECT_DOUBLE_EQ(spaced->GetLineSpacing_()->GetMultipler(), 1.2);
    // The non-document bullet rule.
    Ref<NonDocumentParagraphStyle> slide = NonDocumentParagraphStyle::Create();
    slide->SetListInfo_(FixedListInfo::Create(0, 0, 1));
    // Slide text sets the first-line offset anew on a merge, even from an empty source. With a
    // list of style 1 it becomes 0.5; without a list it becomes an explicit 0, which replaces the
    // 0.4 below.
    slide->ModifyStyle(NonDocumentParagraphStyle::Create().get(), false);
    EXPECT_DOUBLE_EQ(slide->GetFirstLineOffset_(), 0.5);
    Ref<NonDocumentParagraphStyle> plain = NonDocumentParagraphStyle::Create();
    plain->SetFirstLineOffset_(0.4);
    plain->ModifyStyle(NonDocumentParagraphStyle::Create().get(), false);
    EXPECT_DOUBLE_EQ(plain->GetFirstLineOffset_(), 0);
    EXPECT_TRUE(plain->HasBits(ParagraphStyleBase::kFirstLineOffset));
    // Limited indents of slide text.
    Ref<NonDocumentParagraphStyle> hanging = NonDocumentParagraphStyle::Create();
    // With a left margin of 0.25, a first line hanging by 0.5 would start left of the edge. The
    // offset is limited to -0.25, so the line starts at 0.
    hanging->GetMarginInfoForWriting()->SetLeftMargin_(0.25);
    hanging->SetFirstLineOffset_(-0.5);
    EXPECT_DOUBLE_EQ(hanging->GetEffectiveFirstLineOffset(), -0.25);
    // A negative margin is stored as it is, but the effective one never goes below 0.
    hanging->GetMarginInfoForWriting()->SetLeftMargin_(-0.3);
    EXPECT_DOUBLE_EQ(hanging->GetEffectiveLeftMargin(), 0);
}

TEST(ParagraphStyles, ShadingAndTextFrameResolveFromAnyLevelOfTheChain)
{
    StyledDocument t;
    NamedStyle* base = t.document->AddNamedStyle(*String::Create(u"Framed"), NamedStyle::kParagraph);
    ASSERT_TRUE(t.paragraphStyle->SetBasedOnStyle(base));
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    frame->SetDropCapType(DocumentTextFrameProperties::kDropCapDrop);
    frame->SetLines(3);
    base->GetParagraphStyle()->SetTextFrameProperties_(frame.get());
    base->GetParagraphStyle()->SetBackgroundShading_(DocumentShading::Create(0x000000FF, 0xFFFF00FF, true, false, 1));
    ParagraphStyleBase& style = *t.paragraph->GetOrCreateParagraphStyle();
    // Asked before the link exists, to show that the frame found later really comes through the
    // parent.
    EXPECT_EQ(style.GetTextFrameProperties(), nullptr);
    style.SetParentNamedStyle(t.paragraphStyle);
    // Paragraph, then its named style, then that style's based-on style.
    EXPECT_EQ(style.GetTextFrameProperties(), frame.get());
    ASSERT_TRUE(style.GetBackgroundShading());
    EXPECT_EQ(style.GetBackgroundShading()->GetShadingType(), 1);
    // An own frame wins; a copy of the style carries its own copy.
    auto& own = static_cast<DocumentParagraphStyle&>(style);
    // A new frame has 1 line and the inherited one 3, so the value of 1 proves that the own frame
    // hides the inherited one completely instead of being merged with it.
    own.SetTextFrameProperties_(DocumentTextFrameProperties::Create());
    EXPECT_EQ(style.GetTextFrameProperties()->GetLines(), 1);
    Ref<ParagraphStyleBase> copy = style.Clone();
    ASSERT_TRUE(copy->GetTextFrameProperties());
    EXPECT_NE(copy->GetTextFrameProperties(), style.GetTextFrameProperties());
    EXPECT_TRUE(copy->GetTextFrameProperties()->Match(*style.GetTextFrameProperties()));
    // Reset has to clear the document part with its own mask as well, not only the fields that all
    // paragraph styles share.
    own.Reset();
    EXPECT_EQ(own.GetTextFrameProperties_(), nullptr);
    EXPECT_EQ(own.GetDocMask(), 0);
    // Slide text has none.
    EXPECT_EQ(NonDocumentParagraphStyle::Create()->GetTextFrameProperties(), nullptr);
}

TEST(ParagraphStyles, SnapToGridIsOffInATableCellWhenTheDocumentSaysSo)
{
    // The same two paragraphs are tried with the document setting off and on. Only the one in the
    // table cell may react to it.
    for (bool adjust : { false, true }) {
        SCOPED_TRACE(adjust);
        Ref<Document1> document = Document1::Create();
        document->SetAdjustLineHeightInTable(adjust);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        Paragraph1* outside = section->NewParagraph(kEnd);
        Paragraph1* inside = section->NewTable(kEnd)->NewRow_(kEnd)->NewCell_(kEnd)->NewParagraph(kEnd);
        auto* cellStyle = static_cast<DocumentParagraphStyle*>(inside->GetOrCreateParagraphStyle());
        // Grid snapping is switched on explicitly in the cell, so a result of false can only come
        // from the document setting overriding the paragraph's own value.
        cellStyle->SetSnapToGrid_(true);
        bool snap = false;
        EXPECT_TRUE(cellStyle->GetSnapToGrid(&snap));
        EXPECT_EQ(snap, adjust);
        snap = false;
        // The paragraph outside sets nothing itself, and the getter still succeeds with true,
        // whatever the table setting says.
        EXPECT_TRUE(outside->GetOrCreateParagraphStyle()->GetSnapToGrid(&snap));
        EXPECT_TRUE(snap);
    }
}

// ---- Spacing, margins, tabs ----

TEST(Spacing, AFractionFollowsTheLargestFontNotTheMultiple)
{
    StyledDocument t;
    t.RunStyle().SetFontSize_(24, 1);
    ParagraphStyleBase& style = *t.paragraph->GetOrCreateParagraphStyle();
    style.GetLineSpacingForWriting()->SetLineSpacingMultiplier_(2.0, 0);
    style.GetMarginInfoForWriting()->SetTopMarginPercentage_(0.5);
    // Half of 24 pt, whatever the line spacing.
    EXPECT_NEAR(style.GetMarginInfo()->GetTopMargin(), 12.0 / 72, 1e-9);
    Ref<MarginInfo> loose = MarginInfo::Create(nullptr);
    loose->SetTopMarginPercentage_(0.5);
    // Without an owner there is no font to measure, and the default size steps in: half of 11 pt
    // is 5.5 pt, and 5.5 / 72 is about 0.0764 inches.
    EXPECT_NEAR(loose->GetTopMargin(), 0.0764, 1e-4);
    // Not finite values are not kept.
    loose->SetLeftMargin_(std::numeric_limits<double>::infinity());
    EXPECT_EQ(loose->GetLeftMargin(), 0);
    // A huge value that is still finite is kept: the setter filters only values that are not
    // finite and sets no upper limit.
    loose->SetRightMargin_(1e308);
    EXPECT_EQ(loose->GetRightMargin(), 1e308);
}

TEST(Tabs, StopsSortClearMarkersHideAndMatch)
{
    Ref<TabInfo> tabs = TabInfo::Create(nullptr);
    TabStop1* first = tabs->AddTabStop_(2.0, 0, 0);
    TabStop1* one = tabs->AddTabStop_(1.0, 1, 0);
    // Has the same position as the stop before it but a different type. Both are kept, and the one
    // added later sorts after the earlier one.
    TabStop1* later = tabs->AddTabStop_(1.0, 2, 0);
    tabs->AddTabStop_(3.0, 0, 0);
    const TabInfo::Stops& stops = *tabs->GetTabStops();
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[0].get(), one);
    EXPECT_EQ(stops[1].get(), later);
    EXPECT_EQ(stops[2].get(), first);
    EXPECT_EQ(stops[3]->GetPosition(), 3.0);

    // A paragraph whose own set clears the parent's stop at 1.0.
    StyledDocument t;
    TabInfo* parentTabs = t.paragraphStyle->GetParagraphStyle()->GetTabInfoForWriting();
    parentTabs->AddTabStop_(1.0, 0, 0);
    ParagraphStyleBase& style = *t.paragraph->GetOrCreateParagraphStyle();
    style.SetParentNamedStyle(t.paragraphStyle);
    TabInfo* own = style.GetTabInfoForWriting();
    // Asking for the tab set for writing does not cut it off from the parent yet: the parent's
    // stop still counts.
    EXPECT_EQ(own->GetTabStopCount(), 1u);
    // Creating the own list, even an empty one, ends the inheritance. The count drops from 1 to 0,
    // because the parent is no longer asked.
    own->GetOrCreateTabStops();
    EXPECT_EQ(own->GetTabStopCount(), 0u);
    own->AddIgnoreTabStop_(1.0);
    own->AddTabStop_(2.0, 0, 0);
    EXPECT_EQ(own->GetTabStopCount(), 1u);
    // There are two ways of counting. The count and GetTabStop skip the clear marker, so the stop
    // at 2.0 is number 0, while GetTabStopIndex gives its place in the full list, 1, after the
    // marker at 1.0.
    EXPECT_EQ(own->GetTabStop(0)->GetPosition(), 2.0);
    EXPECT_EQ(own->GetTabStopIndex(2.0), 1);
    Ref<TabInfo> same = TabInfo::Create(nullptr);
    same->AddIgnoreTabStop_(1.0);
    same->AddTabStop_(2.0, 0, 0);
    EXPECT_TRUE(own->Match(*same));
    // A marker hides itself from the visible stops but still belongs to the set, so one extra
    // marker is enough to make two sets differ.
    same->AddIgnoreTabStop_(4.0);
    EXPECT_FALSE(own->Match(*same));
    // Never made: replacing with nothing leaves it inheriting.
    Ref<TabInfo> fresh = TabInfo::Create(nullptr);
    fresh->ReplaceTabStops_(nullptr);
    EXPECT_FALSE(fresh->HasBits(TabInfo::kOwnStops));
}

namespace {

// A DOC backing that writes down each tab edit it receives as a line of text. The position in the
// text and all stops are in it, so one string comparison checks the whole call.
class RecordingTabsDOC final : public DOCDocument {
public:
    static Ref<RecordingTabsDOC> Create() { return adoptRef(new RecordingTabsDOC()); }
    std::vector<std::string> calls;
    void SetParagraphTabStops(uint32_t cp, const TabInfo* tabs) override
    {
        // The real backing does its work first; the recording only adds to it.
        DOCDocument::SetParagraphTabStops(cp, tabs);
        std::string call = "tabs@" + std::to_string(cp) + ":";
        for (const Ref<TabStop1>& stop : *tabs->GetTabStops())
            call += " " + std::to_string(stop->GetPosition()).substr(0, 3) + (stop->m_bIgnoreStop ? "x" : "");
        calls.push_back(call);
    }
};

class RecordingTabsDOCX final : public DOCXDocument {
public:
    static Ref<RecordingTabsDOCX> Create() { return adoptRef(new RecordingTabsDOCX()); }
    std::vector<std::pair<DOCXDocumentObject*, size_t>> calls;
    // Records the paragraph element and the size of the tab set, with 0 for a missing set. It
    // replaces the package's own work completely and reports success.
    bool SetParagraphTabStops(DOCXDocumentObject* paragraph, const TabInfo* tabs) override
    {
        calls.push_back({ paragraph, tabs && tabs->GetTabStops() ? tabs->GetTabStops()->size() : 0 });
        return true;
    }
};

} // namespace

TEST(Tabs, EditsReachTheDOCXPackageThroughTheParagraphElement)
{
    StyledDocument t;
    Ref<RecordingTabsDOCX> package = RecordingTabsDOCX::Create();
    // Made without a node behind it. The test needs the element only as an identity, to see which
    // paragraph an edit was sent to.
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(nullptr, nullptr);
    t.paragraph->m_pDOCXDocumentObject_ = element.get();
    // Both links have to be in place before the first edit: the paragraph names its element, and
    // the document names the modifier that leads to the package.
    t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
    TabInfo* tabs = t.paragraph->GetOrCreateParagraphStyle()->GetTabInfoForWriting();
    // Setters without the trailing underscore are the public edits: each one registers an undo
    // action and tells the package. The forms with the underscore change only the object.
    tabs->AddTabStop(1.0, 0, 0);
    tabs->AddTabStop(2.0, 3, 2);
    tabs->DeleteTabStop(0);
    ASSERT_EQ(package->calls.size(), 3u);
    EXPECT_EQ(package->calls[0].first, element.get());
    EXPECT_EQ(package->calls[1].second, 2u);
    // Each call carries the complete set after the edit and not just the change, so the sizes run
    // 1, 2, 1.
    EXPECT_EQ(package->calls[2].second, 1u);
    EXPECT_EQ(t.document->GetUndoManager()->GetUndoActionCount(), 3u);
    EXPECT_EQ(t.document->GetUndoManager()->GetUndoActionAt(2)->GetDescription()->UTF8(), "Delete Tab Stop");
}

TEST(Tabs, EditsRegisterUndoAndReachTheDOCBacking)
{
    StyledDocument t;
    auto* section = static_cast<Section1*>(t.document->GetDocumentContent()->GetChildSlot(0));
    Paragraph1* second = section->NewParagraph(kEnd);
    Ref<RecordingTabsDOC> doc = RecordingTabsDOC::Create();
    t.document->m_pDOCDocument = doc.get();
    TabInfo* tabs = second->GetOrCreateParagraphStyle()->GetTabInfoForWriting();
    // Goes through the form with the underscore, so it makes no undo action and no call. That is
    // why the count below is 1 although the set has been changed twice.
    tabs->AddIgnoreTabStop_(0.5);
    tabs->AddTabStop(1.5, 1, 1);
    OfficeUndoManager& undo = *t.document->GetUndoManager();
    ASSERT_EQ(undo.GetUndoActionCount(), 1u);
    EXPECT_EQ(undo.GetUndoActionAt(0)->GetDescription()->UTF8(), "Add Tab Stop");
    ASSERT_EQ(doc->calls.size(), 1u);
    // The second paragraph starts at cp 5 (four letters and a mark).
    EXPECT_EQ(doc->calls[0], "tabs@5: 0.5x 1.5");
    EXPECT_TRUE(t.document->IsDirty());
    undo.Undo(nullptr);
    EXPECT_EQ(tabs->GetTabStopCount(), 0u);
    // Undoing takes back only the public edit. The marker that was there before it stays and is
    // sent to the backing again.
    EXPECT_EQ(doc->calls.back(), "tabs@5: 0.5x");
    undo.Redo(nullptr);
    EXPECT_EQ(tabs->GetTabStopCount(), 1u);
    // The index counts clear markers: the marker at 0.5 is 0 and the stop to change is 1. The
    // getter below counts visible stops only, so the same stop is number 0 there.
    tabs->ModifyTabStop(1, 2.0, 0, 0);
    EXPECT_EQ(undo.GetUndoActionCount(), 2u);
    EXPECT_EQ(tabs->GetTabStop(0)->GetPosition(), 2.0);
    // Clears markers as well as stops: the full list is empty afterwards, and undoing brings back
    // both entries.
    tabs->DeleteAllTabStops();
    EXPECT_EQ(undo.GetUndoActionCount(), 3u);
    EXPECT_EQ(tabs->GetTabStops()->size(), 0u);
    undo.Undo(nullptr);
    EXPECT_EQ(tabs->GetTabStops()->size(), 2u);
    // The undo hands the backing the stops the paragraph shows again.
    std::string shown = "tabs@5:";
    for (const Ref<TabStop1>& stop : *tabs->GetTabStops())
        shown += " " + std::to_string(stop->GetPosition()).substr(0, 3) + (stop->m_bIgnoreStop ? "x" : "");
    EXPECT_EQ(doc->calls.back(), shown);
}

// ---- Public paragraph edits ----

namespace {

// Sums up a style by its mask as four hex digits, which is enough to tell which fields were handed
// over. A null style becomes "none", so a call without a style can be told from one with an empty
// mask.
std::string Describe(const ParagraphStyleBase* style)
{
    char mask[16];
    std::snprintf(mask, sizeof mask, "0x%04X", style ? style->GetMask() : 0);
    return style ? std::string("mask=") + mask : std::string("none");
}

// Records paragraph edits as the start, the length, the way of applying and the mask, for example
// "style@5+1 merge mask=0x0001" for an alignment set on a lone paragraph mark at 5.
class RecordingStyleDOC final : public DOCDocument {
public:
    static Ref<RecordingStyleDOC> Create() { return adoptRef(new RecordingStyleDOC()); }
    std::vector<std::string> calls;
    void SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace) override
    {
        // The real backing applies the edit before it is recorded.
        DOCDocument::SetParagraphStyle(cp, length, style, replace);
        calls.push_back("style@" + std::to_string(cp) + "+" + std::to_string(length)
            + (replace ? " replace " : " merge ") + Describe(style));
    }
};

class RecordingStyleDOCX final : public DOCXDocument {
public:
    static Ref<RecordingStyleDOCX> Create() { return adoptRef(new RecordingStyleDOCX()); }
    std::vector<std::pair<DOCXDocumentObject*, std::string>> calls;
    // Records the element and the style and reports success without touching a package.
    bool SetParagraphProperties(DOCXDocumentObject* paragraph, const ParagraphStyleBase* style, bool replace) override
    {
        calls.push_back({ paragraph, (replace ? "replace " : "merge ") + Describe(style) });
        return true;
    }
};

} // namespace

TEST(ParagraphEdits, EachSetterIsOneUndoableEditMirroredToTheDOCBacking)
{
    struct Case {
        const char* what;
        std::function<void(ParagraphStyleBase&)> edit;
        uint16_t appliedMask;
        std::function<bool(const ParagraphStyleBase&)> applied;
    };
    // Reads a margin from the style's own object and requires its bit, so an inherited or default
    // value cannot pass for an applied one. A bit that is none of the first three is read as the
    // bottom margin.
    auto margins = [](const ParagraphStyleBase& s, uint16_t bit, double value) {
        MarginInfo* own = s.GetMarginInfo_();
        if (!own || !own->HasBits(bit))
            return false;
        double stored = bit == MarginInfo::kLeft ? own->GetLeftMargin_()
            : bit == MarginInfo::kRight          ? own->GetRightMargin_()
            : bit == MarginInfo::kTop            ? own->GetTopMargin_()
                                                 : own->GetBottomMargin_();
        return stored == value;
    };
    const Case cases[] = {
        { "alignment", [](ParagraphStyleBase& s) { s.SetAlignment(ParagraphStyleBase::kRight); },
            ParagraphStyleBase::kAlignment,
            [](const ParagraphStyleBase& s) {
                return s.HasBits(ParagraphStyleBase::kAlignment) && s.GetAlignment_() == ParagraphStyleBase::kRight;
            } },
        { "first line", [](ParagraphStyleBase& s) { s.SetFirstLineOffset(-0.25); },
            ParagraphStyleBase::kFirstLineOffset,
            [](const ParagraphStyleBase& s) {
                return s.HasBits(ParagraphStyleBase::kFirstLineOffset) && s.GetFirstLineOffset_() == -0.25;
            } },
        { "left", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetLeftMargin(1.0); },
            ParagraphStyleBase::kMarginInfo,
            [&](const ParagraphStyleBase& s) { return margins(s, MarginInfo::kLeft, 1.0); } },
        { "right", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetRightMargin(0.5); },
            ParagraphStyleBase::kMarginInfo,
            [&](const ParagraphStyleBase& s) { return margins(s, MarginInfo::kRight, 0.5); } },
        { "top", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetTopMargin(0.25); },
            ParagraphStyleBase::kMarginInfo,
            [&](const ParagraphStyleBase& s) { return margins(s, MarginInfo::kTop, 0.25); } },
        { "bottom", [](ParagraphStyleBase& s) { s.GetMarginInfoForWriting()->SetBottomMargin(0.125); },
            ParagraphStyleBase::kMarginInfo,
            [&](const ParagraphStyleBase& s) { return margins(s, MarginInfo::kBottom, 0.125); } },
        // The list style lives in the paragraph's list information.
        { "list style", [](ParagraphStyleBase& s) { s.SetListStyle(2); }, ParagraphStyleBase::kListInfo,
            [](const ParagraphStyleBase& s) {
                return s.HasBits(ParagraphStyleBase::kListInfo) && s.GetListInfo()
                    && s.GetListInfo()->GetStoredListStyle_() == 2;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyledDocument t;
        auto* section = static_cast<Section1*>(t.document->GetDocumentContent()->GetChildSlot(0));
        Paragraph1* second = section->NewParagraph(kEnd);
        Ref<RecordingStyleDOC> doc = RecordingStyleDOC::Create();
        t.document->m_pDOCDocument = doc.get();
        ParagraphStyleBase& own = *second->GetOrCreateParagraphStyle();
        // Set quietly, without an undo action, to give the paragraph a value that each edit has to
        // respect and each undo has to bring back.
        own.SetAlignment_(ParagraphStyleBase::kCentre);
        // The margin setters are asked of the style's own (empty) margins.
        own.GetMarginInfoForWriting();
        const uint16_t before = own.GetMask();
        // Makes sure the case is not already fulfilled before the edit; otherwise the later checks
        // would prove nothing.
        ASSERT_FALSE(c.applied(own));
        c.edit(own);
        OfficeUndoManager& undo = *t.document->GetUndoManager();
        ASSERT_EQ(undo.GetUndoActionCount(), 1u);
        EXPECT_EQ(undo.GetUndoActionAt(0)->GetDescription()->UTF8(), "Set Paragraph Style");
        char mask[16];
        std::snprintf(mask, sizeof mask, "0x%04X", c.appliedMask);
        // The second paragraph starts at cp 5 and is its mark alone.
        ASSERT_EQ(doc->calls.size(), 1u);
        // The backing is told only the field that was edited, merged into what it has, and not the
        // paragraph's complete style.
        EXPECT_EQ(doc->calls[0], std::string("style@5+1 merge mask=") + mask);
        // The edit changes the existing style object in place, so the reference taken before it is
        // still the paragraph's style.
        EXPECT_EQ(second->GetParagraphStyle(), &own);
        EXPECT_TRUE(c.applied(own));
        // What was there stays: the edit merges.
        EXPECT_EQ(own.GetAlignment_() == ParagraphStyleBase::kCentre, c.appliedMask != ParagraphStyleBase::kAlignment);
        EXPECT_TRUE(t.document->IsDirty());
        // The first paragraph is untouched.
        EXPECT_EQ(t.paragraph->GetParagraphStyle(), nullptr);
        undo.Undo(nullptr);
        // The style is fetched from the paragraph again from here on, since an undo or a redo may
        // have put another object in place of the one held above.
        EXPECT_FALSE(c.applied(*second->GetParagraphStyle()));
        EXPECT_EQ(second->GetParagraphStyle()->GetMask(), before);
        EXPECT_EQ(second->GetParagraphStyle()->GetAlignment_(), ParagraphStyleBase::kCentre);
        // An undo has to go out as a replacement. A merge could only add values and could never
        // take the edited field away again.
        EXPECT_EQ(doc->calls.back(), "style@5+1 replace " + Describe(second->GetParagraphStyle()));
        undo.Redo(nullptr);
        EXPECT_TRUE(c.applied(*second->GetParagraphStyle()));
        EXPECT_EQ(undo.GetUndoActionCount(), 1u);
        // The redo hands the edit over again.
        ASSERT_EQ(doc->calls.size(), 3u);
        EXPECT_EQ(doc->calls[2], doc->calls[0]);
    }
}

TEST(ParagraphEdits, ARangeReachesEveryParagraphAndTheDOCXElements)
{
    // Builds four paragraphs, each with its own element, so that the recorded calls show which of
    // them a range edit reached and in which order.
    StyledDocument t;
    auto* section = static_cast<Section1*>(t.document->GetDocumentContent()->GetChildSlot(0));
    Paragraph1* second = section->NewParagraph(kEnd);
    Paragraph1* third = section->NewParagraph(kEnd);
    Paragraph1* fourth = section->NewParagraph(kEnd);
    Ref<RecordingStyleDOCX> package = RecordingStyleDOCX::Create();
    t.document->m_pOfficeDocumentModifier = DOCXDocumentModifier::Create(package.get());
    std::vector<Ref<DOCXDocumentObject>> elements;
    for (Paragraph1* paragraph : { t.paragraph, second, third, fourth }) {
        elements.push_back(DOCXDocumentObject::Create(nullptr, nullptr));
        paragraph->m_pDOCXDocumentObject_ = elements.back().get();
    }
    // Gives one paragraph an offset of its own, so the test can see that a merge keeps it and that
    // an undo removes only the alignment.
    third->GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.5);
    Ref<ParagraphStyleBase> justified = DocumentParagraphStyle::Create();
    justified->SetAlignment_(ParagraphStyleBase::kJustified);
    // Glyphs: "text" and its mark (0-4), then one mark each (5, 6, 7); a
    // range that ends at the fourth's start leaves the fourth out.
    ASSERT_TRUE(t.document->SetParagraphStyle(2, 7, *justified));
    ASSERT_EQ(package->calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(package->calls[i].first, elements[i].get());
        // Each paragraph gets the same edit with the alignment bit alone, also the third, whose
        // own style holds an offset as well.
        EXPECT_EQ(package->calls[i].second, "merge mask=0x0001");
    }
    for (Paragraph1* paragraph : { t.paragraph, second, third }) {
        int32_t alignment = 0;
        EXPECT_TRUE(paragraph->GetParagraphStyle()->GetAlignment(&alignment));
        EXPECT_EQ(alignment, ParagraphStyleBase::kJustified);
    }
    EXPECT_EQ(fourth->GetParagraphStyle(), nullptr);
    EXPECT_EQ(third->GetParagraphStyle()->GetFirstLineOffset_(), 0.5);
    // The caller keeps its style unchanged and unowned.
    EXPECT_EQ(justified->GetMask(), ParagraphStyleBase::kAlignment);
    // The document copies from the style it is given. It does not take it over, so one style
    // object can be used for several edits.
    EXPECT_EQ(justified->GetOwner(), nullptr);
    t.document->GetUndoManager()->Undo(nullptr);
    // Paragraphs that had no own style have none again; the third keeps its
    // own offset and loses the alignment.
    EXPECT_EQ(t.paragraph->GetParagraphStyle(), nullptr);
    EXPECT_EQ(second->GetParagraphStyle(), nullptr);
    EXPECT_FALSE(third->GetParagraphStyle()->HasBits(ParagraphStyleBase::kAlignment));
    EXPECT_EQ(third->GetParagraphStyle()->GetFirstLineOffset_(), 0.5);
    ASSERT_EQ(package->calls.size(), 6u);
    // The first paragraph had no style of its own, so the backing is told to remove it. The third
    // gets its former style back, with just the first-line bit (0x0002).
    EXPECT_EQ(package->calls[3].second, "replace none");
    EXPECT_EQ(package->calls[5].second, "replace mask=0x0002");
    // Past the text there is no paragraph to start at.
    EXPECT_FALSE(t.document->SetParagraphStyle(100, 100, *justified));
    EXPECT_EQ(t.document->GetUndoManager()->GetUndoActionCount(), 0u);
    EXPECT_EQ(t.document->GetUndoManager()->GetRedoActionCount(), 1u);
}

TEST(ParagraphEdits, ValuesNoParagraphOwnsChangeNothing)
{
    StyledDocument t;
    // A named style's part, a section's page margins and a loose style.
    ParagraphStyleBase* named = t.paragraphStyle->GetParagraphStyle();
    // Public setters work by editing the paragraph that owns the value. This style belongs to a
    // named style and not to a paragraph, so there is nothing to edit and the call has no effect.
    named->SetAlignment(ParagraphStyleBase::kRight);
    named->GetMarginInfoForWriting()->SetLeftMargin(2);
    auto* section = static_cast<Section1*>(t.document->GetDocumentContent()->GetChildSlot(0));
    Ref<MarginInfo> page = MarginInfo::Create(section);
    // Fills in the default page margins, with 1.25 on the left, so that the ignored 3 below can be
    // told from an unset margin.
    page->SetupPageDefaults();
    page->SetLeftMargin(3);
    Ref<DocumentParagraphStyle> loose = DocumentParagraphStyle::Create();
    loose->SetFirstLineOffset(1);
    loose->SetListStyle(1);
    EXPECT_EQ(named->GetMask() & ParagraphStyleBase::kAlignment, 0);
    // Asking for the margins for writing has made the object, but the public setter still must not
    // mark the left side as set.
    EXPECT_FALSE(named->GetMarginInfo_()->HasBits(MarginInfo::kLeft));
    EXPECT_EQ(page->GetLeftMargin_(), 1.25);
    EXPECT_EQ(loose->GetMask(), 0);
    EXPECT_EQ(t.document->GetUndoManager()->GetUndoActionCount(), 0u);
    // A call without effect must also leave no trace: no undo action and no unsaved change.
    EXPECT_FALSE(t.document->IsDirty());
}

// ---- Borders ----

TEST(Borders, ConflictsFollowWeightNumberAndDarkness)
{
    // Makes a line from a style code, a width in eighths of a point (8 is 1 pt) and a colour. A
    // colour of 0 means that none is set and the line stays automatic.
    auto line = [](int32_t style, uint32_t eighths, uint32_t color) {
        Ref<BorderLineInfo> made = BorderLineInfo::Create(nullptr);
        made->SetStyle_(style);
        made->SetThickness_(eighths, 0.125);
        if (color) {
            Ref<KelmoColor> c = KelmoColor::Create();
            c->SetColor_(color);
            made->SetColor_(c.get());
        }
        return made;
    };
    const struct {
        const char* what;
        Ref<BorderLineInfo> a, b;
        int compare;
    } cases[] = {
        { "single 1pt vs double 0.5pt: weight", line(143, 8, 0), line(61, 4, 0), -1 },
        { "single 1.5pt vs double 0.5pt: number", line(143, 12, 0), line(61, 4, 0), -1 },
        { "red vs blue", line(143, 8, 0xFF0000FF), line(143, 8, 0x0000FFFF), 1 },
        { "none vs single", line(109, 8, 0), line(143, 8, 0), -1 },
        { "single vs none", line(143, 8, 0), line(109, 8, 0), 1 },
        { "none vs nil", line(109, 8, 0), line(108, 8, 0), 0 },
        { "-1 vs single", line(-1, 8, 0), line(143, 1, 0), -1 },
        { "out of range vs single", line(200, 8, 0), line(143, 1, 0), -1 },
        { "automatic black ties", line(143, 8, 0), line(143, 8, 0x000000FF), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative result means that the second line wins, a positive one that the first wins,
        // and 0 is a tie.
        EXPECT_EQ(c.a->Compare(*c.b), c.compare);
        BorderLineInfo* shown = BorderLineInfo::GetBorderLineToShow(c.a.get(), c.b.get());
        // On a tie the first line is shown, so the order of the arguments matters for equal lines.
        EXPECT_EQ(shown, c.compare < 0 ? c.b.get() : c.a.get());
    }
    Ref<BorderLineInfo> l = line(143, 8, 0);
    // A missing line always loses against one that exists.
    EXPECT_EQ(BorderLineInfo::GetBorderLineToShow(nullptr, l.get()), l.get());
    // Minimum widths.
    Ref<BorderLineInfo> fresh = BorderLineInfo::Create(nullptr);
    // With nothing set, the plain getter answers the minimum of 0.5, while the form with an output
    // argument reports that no width is specified. That form also accepts null.
    EXPECT_EQ(fresh->GetThickness(), 0.5);
    EXPECT_FALSE(fresh->GetThickness(nullptr));
    // The minimum depends on the style. Four eighths are 0.5 pt, but this style cannot be drawn
    // that thin and answers 3.0; the next one keeps its 0.5.
    EXPECT_EQ(line(51, 4, 0)->GetThickness(), 3.0);
    EXPECT_EQ(line(143, 4, 0)->GetThickness(), 0.5);
    Ref<BorderLineInfo> cleared = line(143, 40, 0);
    // The largest 32-bit value is no width but the sign for "clear", so the 40 eighths set before
    // are gone and the minimum shows again.
    cleared->SetThickness_(0xFFFFFFFF, 0.125);
    EXPECT_EQ(cleared->GetThickness(), 0.5);
    EXPECT_TRUE(BorderLineInfo::Create(nullptr)->Match(*BorderLineInfo::Create(nullptr)));
}

TEST(Borders, AHiddenLineStaysHiddenThroughItsBinaryForm)
{
    // The form keeps the style in a single byte, so -1 comes back as 255. Both codes have to count
    // as drawing nothing, or a hidden line would turn visible after a round trip.
    for (int32_t code : { -1, 108, 109, 255 }) {
        SCOPED_TRACE(code);
        Ref<BorderLineInfo> line = BorderLineInfo::Create(nullptr);
        line->SetStyle_(code);
        std::vector<uint8_t> form = Written([&](BaseBinaryOutputStream& out) { return line->Write(out); });
        Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
        Ref<BorderLineInfo> back = BorderLineInfo::Create(nullptr);
        ASSERT_TRUE(back->Read(*in));
        EXPECT_TRUE(BorderLineInfo::DrawsNothing(back->GetStyle()));
    }
}

// ---- Binary forms ----

TEST(StyleForms, WriteTheirExactBytesAndRejectEveryTruncation)
{
    // Pairs a writer with its reader and the exact bytes expected. Each read call makes a new
    // object, so a failed read of a shortened form leaves nothing behind for the next one.
    struct Case {
        const char* what;
        std::function<bool(BaseBinaryOutputStream&)> write;
        std::function<bool(BaseBinaryInputStream&)> read;
        std::string hex;
    };
    Ref<InfoBase> info = InfoBase::Create(nullptr);
    // Four different digits make the byte order visible: the form has to be 34 12, low byte first.
    info->SetMask(0x1234);
    Ref<DocumentParagraphStyle> centred = DocumentParagraphStyle::Create();
    centred->SetAlignment_(ParagraphStyleBase::kCentre);
    Ref<NonDocumentParagraphStyle> slideCentred = NonDocumentParagraphStyle::Create();
    slideCentred->SetAlignment_(ParagraphStyleBase::kCentre);
    Ref<TabInfo> tabs = TabInfo::Create(nullptr);
    // In the expected form the mask 20 00 is followed by a count of 1, the position 1.5 as an
    // eight-byte double ending in F8 3F, and the type and the leader in two bytes each.
    tabs->AddTabStop_(1.5, 1, 1);
    Ref<MarginInfo> page = MarginInfo::Create(nullptr);
    // Sets all four margins. The form is the mask 0F 00 and then four doubles, 1.25 twice (ending
    // in F4 3F) and 1.0 twice (F0 3F).
    page->SetupPageDefaults();
    Ref<BorderInfo> borders = BorderInfo::Create(nullptr);
    BorderLineInfo* top = borders->GetOrCreateTopBorder();
    top->SetStyle_(61);
    Ref<KelmoColor> red = KelmoColor::Create();
    red->SetColor_(0xFF0000FF);
    top->SetColor_(red.get());
    // Twelve units of an eighth make 1.5 pt. The form stores the count 12 (0C), not the width in
    // points.
    top->SetThickness_(12, 0.125);
    top->SetSpace_(4, 1);
    top->SetShadow_(true);
    Ref<DocumentTableCellBorderInfo> cell = DocumentTableCellBorderInfo::Create();
    Ref<DocumentShading> shading = DocumentShading::Create();
    shading->SetShadingType(9);
    Ref<CharacterStyle> character = CharacterStyle::Create();
    character->SetBold_(true);
    character->SetFontName_(String::Create(u"Ab").get());
    character->GetOrCreateBorderLineInfo()->SetStyle_(143);
    // The 23 bytes that all paragraph styles have in common. A leading byte tells the kind, 00 or
    // 01, and the document kind adds its own block behind.
    const std::string paragraphBase = "01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00";
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    Ref<DocumentParagraphStyle> framed = DocumentParagraphStyle::Create();
    framed->SetAlignment_(ParagraphStyleBase::kCentre);
    // The style gets a copy, so the frame written on its own further down and the one inside the
    // style stay independent.
    framed->SetTextFrameProperties_(frame->Clone());
    const std::string frameHex = "00 02 00 00 00 00 00 00 00 00 01 01 00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 "
                                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                 "00 00 00 00 00 00";
    const std::string pageHex
        = "0F 00 00 00 00 00 00 00 F4 3F 00 00 00 00 00 00 F4 3F 00 00 00 00 00 00 F0 3F 00 00 00 "
          "00 00 00 F0 3F";
    const Case cases[] = {
        { "bare info base", [&](auto& o) { return info->Write(o, nullptr); },
            [](auto& i) { return InfoBase::Create(nullptr)->Read(i, nullptr); }, "34 12" },
        { "non-document centred", [&](auto& o) { return slideCentred->Write(o, nullptr); },
            [](auto& i) { return NonDocumentParagraphStyle::Create()->Read(i, nullptr); }, "00 " + paragraphBase },
        { "document centred", [&](auto& o) { return centred->Write(o, nullptr); },
            [](auto& i) { return DocumentParagraphStyle::Create()->Read(i, nullptr); },
            "01 " + paragraphBase + " 00 00 00 00 00 00 00 00 01 00 00" },
        { "new text frame", [&](auto& o) { return frame->Write(o); },
            [](auto& i) { return DocumentTextFrameProperties::Create()->Read(i); }, frameHex },
        { "document centred with a text frame", [&](auto& o) { return framed->Write(o, nullptr); },
            [](auto& i) { return DocumentParagraphStyle::Create()->Read(i, nullptr); },
            "01 " + paragraphBase + " 00 02 00 00 00 00 00 00 01 00 01 " + frameHex },
        { "non-document reader of a framed style", [&](auto& o) { return framed->Write(o, nullptr); },
            [](auto& i) { return NonDocumentParagraphStyle::Create()->Read(i, nullptr); },
            "01 " + paragraphBase + " 00 02 00 00 00 00 00 00 01 00 01 " + frameHex },
        { "tab set", [&](auto& o) { return tabs->Write(o, nullptr); },
            [](auto& i) { return TabInfo::Create(nullptr)->Read(i, nullptr); },
            "20 00 01 00 00 00 00 00 00 00 F8 3F 01 00 01 00" },
        { "page margins", [&](auto& o) { return page->Write(o, nullptr); },
            [](auto& i) { return MarginInfo::Create(nullptr)->Read(i, nullptr); }, pageHex },
        { "paragraph borders", [&](auto& o) { return borders->Write(o); },
            [](auto& i) { return BorderInfo::Create(nullptr)->Read(i); },
            "01 3D FF 00 00 FF 0C 00 00 00 04 00 00 00 01 00 00 00 00 00" },
        { "empty cell borders", [&](auto& o) { return cell->Write(o); },
            [](auto& i) { return DocumentTableCellBorderInfo::Create()->Read(i); }, "00 00 00 00 00 00 00 00" },
        { "shading without colours", [&](auto& o) { return shading->Write(o); },
            [](auto& i) { return DocumentShading::Create()->Read(i); }, "00 00 09" },
        { "character style", [&](auto& o) { return character->Write(o, nullptr); },
            [](auto& i) { return CharacterStyle::Create()->Read(i, nullptr); },
            "41 10 01 00 00 00 01 FF 00 00 00 00 00 00 FF 00 00 00 00 FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 F0 3F 01 02 00 00 00 41 00 62 00 00 00 00 01 8F 00 00 00 00 04 00 00 00 00 00 00 00 00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are compared before the truncations are tried, because each shorter input is
        // cut from this form.
        std::vector<uint8_t> form = Written(c.write);
        EXPECT_EQ(Hex(form.data(), static_cast<uint32_t>(form.size())), c.hex);
        ExpectEveryTruncationFails(form, c.read);
    }
    // The announced lengths have to agree with the bytes written: 1 for the kind and 23 in common
    // make 24, 11 more for the document block make 35, and a text frame adds its 61.
    EXPECT_EQ(centred->GetLength(nullptr), 35u);
    EXPECT_EQ(slideCentred->GetLength(nullptr), 24u);
    EXPECT_EQ(frame->GetLength(), 61u);
    EXPECT_EQ(framed->GetLength(nullptr), 35u + 61u);
    EXPECT_EQ(character->GetLength(nullptr), Written([&](auto& o) { return character->Write(o, nullptr); }).size());
}

TEST(StyleForms, ReadBackKeepsTheValuesThatTravel)
{
    // A character style without the colour bit skips the colour bytes.
    Ref<CharacterStyle> coloured = CharacterStyle::Create();
    coloured->SetTextColor_(0x11223344);
    coloured->SetItalic_(true);
    std::vector<uint8_t> form = Written([&](auto& o) { return coloured->Write(o, nullptr); });
    // The mask comes first with its low byte in front, so this clears the colour bit and leaves
    // the colour bytes in place. The reader has to step over them, or everything behind them, such
    // as the italic value, would be read from the wrong place.
    form[0] &= static_cast<uint8_t>(~CharacterStyle::kTextColor);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(form.data(), static_cast<uint32_t>(form.size()));
    Ref<CharacterStyle> back = CharacterStyle::Create();
    ASSERT_TRUE(back->Read(*in, nullptr));
    EXPECT_EQ(back->GetFillStyle_(), nullptr);
    EXPECT_EQ(back->GetTextColor_(), 0x000000FFu);
    EXPECT_TRUE(back->GetItalic_());
    // A shading after the document block, and a non-document reader that
    // passes over the whole block.
    Ref<DocumentParagraphStyle> shaded = DocumentParagraphStyle::Create();
    shaded->SetBackgroundShading_(DocumentShading::Create(0x000000FF, 0xFFFF00FF, true, false, 30));
    shaded->SetKeepNext_(true);
    std::vector<uint8_t> shadedForm = Written([&](auto& o) { return shaded->Write(o, nullptr); });
    // One extra byte behind the form. If it is still unread afterwards, the reader consumed the
    // document block exactly, neither too little nor too much.
    shadedForm.push_back(0xAB);
    Ref<MemoryInputStream> shadedIn
        = MemoryInputStream::Create(shadedForm.data(), static_cast<uint32_t>(shadedForm.size()));
    Ref<NonDocumentParagraphStyle> skipper = NonDocumentParagraphStyle::Create();
    ASSERT_TRUE(skipper->Read(*shadedIn, nullptr));
    EXPECT_EQ(shadedIn->GetBytesRemaining(), 1u);
    // The same bytes are then read by the matching kind, which keeps the block that the other one
    // passed over.
    shadedIn->SetOffset(0);
    Ref<DocumentParagraphStyle> shadedBack = DocumentParagraphStyle::Create();
    ASSERT_TRUE(shadedBack->Read(*shadedIn, nullptr));
    ASSERT_TRUE(shadedBack->GetBackgroundShading_());
    EXPECT_EQ(shadedBack->GetBackgroundShading_()->GetShadingType(), 30);
    EXPECT_EQ(shadedBack->GetBackgroundShading_()->GetBackgroundColor()->GetColor_(), 0xFFFF00FFu);
    EXPECT_TRUE(shadedBack->GetKeepNext_());
    // A text frame keeps every field; one-byte fields keep their low byte
    // and lengths that are not finite read as 0.
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    // Each field gets a value that differs from a new frame's or is easy to recognise, so a field
    // that is lost or swapped on the way shows up in the comparison.
    frame->SetAnchorLock(true);
    frame->SetDropCapType(DocumentTextFrameProperties::kDropCapDrop);
    frame->SetHeight(1.5);
    frame->SetHAnchor(DocumentTextFrameProperties::kAnchorText);
    frame->SetHeightRuleType(DocumentTextFrameProperties::kHeightExact);
    frame->SetHSpace(0.125);
    frame->SetLines(-1);
    frame->SetVAnchor(DocumentTextFrameProperties::kAnchorMargin);
    frame->SetVSpace(0.25);
    frame->SetHasWidth(true);
    frame->SetWidth(2.5);
    frame->SetWrapType(5);
    frame->SetX(0.75);
    frame->SetXAlign(3);
    frame->SetY(-0.5);
    frame->SetYAlign(6);
    Ref<DocumentParagraphStyle> framed = DocumentParagraphStyle::Create();
    framed->SetTextFrameProperties_(frame->Clone());
    framed->SetBackgroundShading_(DocumentShading::Create(0x000000FF, 0x00FF00FF, false, false, 2));
    std::vector<uint8_t> framedForm = Written([&](auto& o) { return framed->Write(o, nullptr); });
    // Checks the announced length for a style that carries a frame and a shading together, which
    // the table of exact forms does not cover.
    ASSERT_EQ(framedForm.size(), framed->GetLength(nullptr));
    Ref<MemoryInputStream> framedIn
        = MemoryInputStream::Create(framedForm.data(), static_cast<uint32_t>(framedForm.size()));
    Ref<DocumentParagraphStyle> framedBack = DocumentParagraphStyle::Create();
    ASSERT_TRUE(framedBack->Read(*framedIn, nullptr));
    ASSERT_TRUE(framedBack->GetTextFrameProperties_());
    EXPECT_TRUE(framedBack->GetTextFrameProperties_()->Match(*frame));
    EXPECT_EQ(framedBack->GetTextFrameProperties_()->GetLines(), -1);
    EXPECT_EQ(framedBack->GetDocMask(),
        DocumentParagraphStyle::kTextFrameProperties | DocumentParagraphStyle::kBackgroundShading);
    Ref<DocumentTextFrameProperties> wide = DocumentTextFrameProperties::Create();
    // The wrap type travels in one byte, so 0x1FF comes back as 0xFF.
    wide->SetWrapType(0x1FF);
    wide->SetHeight(std::numeric_limits<double>::quiet_NaN());
    std::vector<uint8_t> wideForm = Written([&](auto& o) { return wide->Write(o); });
    Ref<MemoryInputStream> wideIn = MemoryInputStream::Create(wideForm.data(), static_cast<uint32_t>(wideForm.size()));
    Ref<DocumentTextFrameProperties> wideBack = DocumentTextFrameProperties::Create();
    ASSERT_TRUE(wideBack->Read(*wideIn));
    EXPECT_EQ(wideBack->GetWrapType(), 0xFF);
    EXPECT_EQ(wideBack->GetHeight(), 0.0);
    // A tab count larger than the bytes left fails before anything is made.
    const uint8_t lying[] = { 0x20, 0x00, 0xFF, 0xFF, 0, 0, 0, 0 };
    Ref<MemoryInputStream> lyingIn = MemoryInputStream::Create(lying, sizeof lying);
    EXPECT_FALSE(TabInfo::Create(nullptr)->Read(*lyingIn, nullptr));
}

// ---- Hostile values ----

TEST(StyleValues, OutOfRangeAndNotFiniteValuesAreNotKept)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    for (double bad : { kNaN, kInf, -kInf }) {
        SCOPED_TRACE(bad);
        Ref<CharacterStyle> style = CharacterStyle::Create();
        // A refused value must not set the bit either. Otherwise the style would claim a size of
        // its own and hide the one it could inherit.
        style->SetFontSize_(bad, 1);
        EXPECT_FALSE(style->HasBits(CharacterStyle::kFontSize));
        EXPECT_EQ(style->GetFontSize(), 11.0);
        Ref<TabStop1> stop = TabStop1::Create(false);
        stop->SetPosition_(bad);
        EXPECT_EQ(stop->GetPosition(), 0.0);
        Ref<LineSpacing> spacing = LineSpacing::Create(nullptr);
        // Multiple and reduction are both bad here, so neither may leak into the product; the
        // result is the neutral 1.0.
        spacing->SetLineSpacingMultiplier_(bad, bad);
        EXPECT_EQ(spacing->GetMultipler(), 1.0);
        Ref<DocumentParagraphStyle> paragraph = DocumentParagraphStyle::Create();
        paragraph->SetFirstLineOffset_(bad);
        EXPECT_EQ(paragraph->GetFirstLineOffset_(), 0.0);
    }
    Ref<CharacterStyle> style = CharacterStyle::Create();
    // The highest underline kind is 17. The first value above it falls back to 0, and the limit
    // itself is accepted.
    style->SetUnderlineStyle_(18);
    EXPECT_EQ(style->GetUnderlineStyle(), 0);
    style->SetUnderlineStyle_(17);
    EXPECT_EQ(style->GetUnderlineStyle(), 17);
    Ref<DocumentShading> shading = DocumentShading::Create();
    shading->SetShadingType(38);
    EXPECT_EQ(shading->GetShadingType(), 0);
    Ref<TabStop1> stop = TabStop1::Create(false);
    stop->SetTabStopType_(5);
    // Covers the other side of the range: a negative leader type is turned into 0, like the type
    // that is too large.
    stop->SetLeaderType_(-1);
    EXPECT_EQ(stop->GetTabStopType(), 0);
    EXPECT_EQ(stop->GetLeaderType(), 0);
    Ref<DocumentParagraphStyle> paragraph = DocumentParagraphStyle::Create();
    paragraph->SetAlignment_(9);
    EXPECT_EQ(paragraph->GetAlignment_(), 0);
    // Bytes that carry NaN read back as 0.
    const uint8_t nanMargins[] = { 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    Ref<MemoryInputStream> in = MemoryInputStream::Create(nanMargins, sizeof nanMargins);
    Ref<MarginInfo> margins = MarginInfo::Create(nullptr);
    // Bad numbers inside a complete form do not make the read fail; only the affected margin
    // becomes 0. The mask names just the left margin, yet the right one is read and stored as 1.0
    // too.
    ASSERT_TRUE(margins->Read(*in, nullptr));
    EXPECT_EQ(margins->GetLeftMargin(), 0.0);
    EXPECT_EQ(margins->GetRightMargin_(), 1.0);
}

TEST(StyleValues, OwnersAndTheInternalCallsFlag)
{
    Ref<InfoBase> loose = InfoBase::Create(nullptr);
    loose->SetMask(0x00F0);
    loose->AddToMask(0x0101);
    loose->RemoveFromMask(0x0030);
    // Traced: 00F0 with 0101 added is 01F1, and taking 0030 away leaves 01C1. Bits that were not
    // named keep their state.
    EXPECT_EQ(loose->GetMask(), 0x01C1);
    // The flag lives in the document. A value without an owner has none, so the setter changes
    // nothing, and internal calls count as allowed.
    EXPECT_TRUE(loose->SetInternalCallsAllowed(false));
    EXPECT_TRUE(loose->InternalCallsAllowed());
    EXPECT_EQ(loose->GetDocument(), nullptr);

    StyledDocument t;
    TabInfo* tabs = t.paragraph->GetOrCreateParagraphStyle()->GetTabInfoForWriting();
    // The tab set finds its paragraph through the style that owns it, and from there the document.
    // The public edits depend on this path, since it gives them the undo manager and the backing.
    EXPECT_EQ(tabs->GetOwningObject(), t.paragraph);
    EXPECT_EQ(tabs->GetDocument(), t.document.get());
    EXPECT_EQ(t.RunStyle().GetOwnersParent(), t.paragraph);
    // Resolution leaves the document's flag as it found it.
    EXPECT_FALSE(t.document->InternalCallsAllowed());
    // Resolving a toggle may switch the flag while it works, so it is compared before and after.
    // Left on, it would affect calls that have nothing to do with the lookup.
    t.RunStyle().GetBold();
    EXPECT_FALSE(t.document->InternalCallsAllowed());
}

TEST(StyleValues, TextBordersAndSpaceBetweenParagraphsFollowTheChain)
{
    StyledDocument t;
    BorderLineInfo* named = t.characterStyle->GetCharacterStyle()->GetOrCreateBorderLineInfo();
    named->SetStyle_(61);
    named->SetThickness_(16, 0.125);
    t.RunStyle().SetParentNamedStyle(t.characterStyle);
    // The run's own line takes what it does not specify from the named one.
    BorderLineInfo* own = t.RunStyle().GetOrCreateBorderLineInfo();
    // The own line sets only the shadow. Style and width still come from the named line, the width
    // as 16 * 0.125 = 2 pt, so lines are resolved field by field and not as a whole.
    own->SetShadow_(true);
    EXPECT_EQ(own->GetStyle(), 61);
    EXPECT_EQ(own->GetThickness(), 2.0);
    EXPECT_TRUE(own->GetShadow());
    // The named line must not pick up the shadow set on the run's line.
    EXPECT_FALSE(named->GetShadow());

    const struct {
        const char* what;
        bool sameStyle, noSpace, space;
    } cases[] = {
        { "different styles", false, true, true },
        { "same style with the flag", true, true, false },
        { "same style without the flag", true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = Document1::Create();
        NamedStyle* a = document->AddNamedStyle(*String::Create(u"A"), NamedStyle::kParagraph);
        NamedStyle* b = document->AddNamedStyle(*String::Create(u"B"), NamedStyle::kParagraph);
        // Both styles carry the flag in the first row, which shows that the flag alone is not
        // enough: the space goes only when the two paragraphs also share one named style.
        a->GetParagraphStyle()->SetNoSpaceWhenAdjacentSameStyle_(c.noSpace);
        b->GetParagraphStyle()->SetNoSpaceWhenAdjacentSameStyle_(c.noSpace);
        Ref<DocumentParagraphStyle> first = DocumentParagraphStyle::Create(), second = DocumentParagraphStyle::Create();
        first->SetParentNamedStyle(a);
        second->SetParentNamedStyle(c.sameStyle ? a : b);
        EXPECT_EQ(first->ShouldApplySpaceBetweenParagraphs(second.get()), c.space);
    }
}
