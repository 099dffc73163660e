// The list stages of the style parent chains (slide and sheet text takes
// per-level defaults from its text's list group), the level style and tabs
// a paragraph style's list resolves to, one numbering type per level across
// slide-text neighbours, and the shared default group of a new list style.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace liststages_test {

Section1& FirstSectionOf(DocumentBase& document)
{
    return *static_cast<Section1*>(document.GetDocumentContent()->GetChildSlot(0));
}

Paragraph1* AddParagraph(DocumentBase& document, std::u16string_view text, uint32_t level)
{
    Paragraph1* paragraph = FirstSectionOf(document).NewParagraph(kEnd);
    paragraph->AddObject_(TextRun::Create(text), kEnd);
    paragraph->GetOrCreateParagraphStyle()->SetListIndentLevel_(level);
    return paragraph;
}

// Levels 0 to 2 of slide text: centred, right and justified paragraphs;
// bold, italic and 30 pt characters.
Ref<NonDocumentListLevelGroup> SlideLevels()
{
    Ref<NonDocumentListLevelGroup> group = NonDocumentListLevelGroup::Create(false, false);
    const int32_t alignments[]
        = { ParagraphStyleBase::kCentre, ParagraphStyleBase::kRight, ParagraphStyleBase::kJustified };
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<NonDocumentParagraphStyle> paragraph = NonDocumentParagraphStyle::Create();
        paragraph->SetAlignment_(alignments[level]);
        Ref<CharacterStyle> character = CharacterStyle::Create();
        if (level == 0)
            character->SetBold_(true);
        else if (level == 1)
            character->SetItalic_(true);
        else
            character->SetFontSize_(30, 1);
        group->SetStylesAt(level, character, paragraph);
    }
    return group;
}

} // namespace liststages_test

using namespace liststages_test;

TEST(ListStages, SlideTextTakesItsLevelDefaultsInBothChains)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    Paragraph1* paragraph = AddParagraph(*text, u"item", 1);
    auto* run = static_cast<TextRun*>(paragraph->GetChildSlot(0));
    ParagraphStyleBase& style = *paragraph->GetParagraphStyle();
    ASSERT_TRUE(dynamic_cast<NonDocumentParagraphStyle*>(&style));
    CharacterStyle& runStyle = *run->GetOrCreateCharacterStyle();

    // No group: nothing from a list stage.
    int32_t alignment = -1;
    EXPECT_FALSE(style.GetAlignment(&alignment));
    EXPECT_FALSE(runStyle.GetItalic());

    Ref<NonDocumentListLevelGroup> group = SlideLevels();
    text->SetListGroup(group);
    struct Case {
        const char* what;
        uint32_t level;
        int32_t alignment;
        bool bold, italic;
        double size;
    };
    const Case cases[] = {
        { "level 0", 0, ParagraphStyleBase::kCentre, true, false, 0 },
        { "level 1", 1, ParagraphStyleBase::kRight, false, true, 0 },
        { "level 2", 2, ParagraphStyleBase::kJustified, false, false, 30 },
        { "a level past the group's takes its last", 7, ParagraphStyleBase::kJustified, false, false, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        style.SetListIndentLevel_(c.level);
        ASSERT_TRUE(style.GetAlignment(&alignment));
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_EQ(runStyle.GetBold(), c.bold);
        EXPECT_EQ(runStyle.GetItalic(), c.italic);
        if (c.size) {
            EXPECT_EQ(runStyle.GetFontSize(), c.size);
        }
        // The paragraph's own character style (its mark) takes the level too.
        EXPECT_EQ(paragraph->GetOrCreateCharacterStyle()->GetItalic(), c.italic);
    }

    // A level's toggle counts once, with the paragraph's level: the run
    // and the paragraph's mark both stay italic at level 1, and a run's own
    // italic does not cancel it in a document without a DOC file.
    style.SetListIndentLevel_(1);
    ASSERT_TRUE(paragraph->GetCharacterStyle());
    EXPECT_TRUE(runStyle.GetItalic());
    runStyle.SetItalic_(true);
    EXPECT_TRUE(runStyle.GetItalic());

    // Order: for paragraphs the list level comes before the named parent;
    // for characters the named parent comes first.
    style.SetListIndentLevel_(2);
    Ref<NamedStyle> named = NamedStyle::Create(text.get());
    Ref<DocumentParagraphStyle> namedParagraph = DocumentParagraphStyle::Create();
    namedParagraph->SetAlignment_(ParagraphStyleBase::kLeft);
    named->SetParagraphStyle(namedParagraph);
    Ref<CharacterStyle> namedCharacter = CharacterStyle::Create();
    namedCharacter->SetFontSize_(12, 1);
    named->SetCharacterStyle(namedCharacter);
    style.SetParentNamedStyle(named.get());
    runStyle.SetParentNamedStyle(named.get());
    ASSERT_TRUE(style.GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kJustified);
    EXPECT_EQ(runStyle.GetFontSize(), 12.0);
    runStyle.SetParentNamedStyle(nullptr);
    EXPECT_EQ(runStyle.GetFontSize(), 30.0);
    // Own values win over both.
    style.SetAlignment_(ParagraphStyleBase::kDistributed);
    ASSERT_TRUE(style.GetAlignment(&alignment));
    EXPECT_EQ(alignment, ParagraphStyleBase::kDistributed);

    // Word-processing text has no list stage: a Document1's paragraph at
    // the same level takes nothing from a slide group.
    Ref<Document1> document = Document1::Create();
    Paragraph1* body = AddParagraph(*document, u"body", 1);
    EXPECT_EQ(NonDocumentListLevelGroup::ForParagraph(body), nullptr);
    EXPECT_EQ(NonDocumentListLevelGroup::ForParagraph(paragraph), group.get());
    EXPECT_EQ(NonDocumentListLevelGroup::ForParagraph(run), nullptr);
}

TEST(ListStages, GroupClonesMatchesAndClamps)
{
    Ref<NonDocumentListLevelGroup> empty = NonDocumentListLevelGroup::Create(false, false);
    EXPECT_EQ(empty->GetParagraphStyleAt(0), nullptr);
    EXPECT_EQ(empty->GetCharacterStyleAt(5), nullptr);
    EXPECT_TRUE(empty->Match(*NonDocumentListLevelGroup::Create(true, false)));

    Ref<NonDocumentListLevelGroup> group = SlideLevels();
    EXPECT_EQ(group->CountLevels(), 3u);
    EXPECT_TRUE(group->IsNonDocumentGroup());
    EXPECT_FALSE(DocumentListLevelGroup::Create(false, false)->IsNonDocumentGroup());
    // Levels past 8 are not kept; setting a style of a missing level does
    // nothing.
    group->SetStylesAt(9, CharacterStyle::Create(), NonDocumentParagraphStyle::Create());
    group->SetParagraphStyleAt(5, NonDocumentParagraphStyle::Create());
    EXPECT_EQ(group->CountLevels(), 3u);

    Ref<Object> owner = Document1::Create();
    Ref<NonDocumentListLevelGroup> clone = group->Clone(owner.get());
    EXPECT_FALSE(clone->IsTemplate());
    ASSERT_EQ(clone->CountLevels(), 3u);
    for (uint32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(clone->GetParagraphStyleAt(level) && clone->GetCharacterStyleAt(level));
        EXPECT_NE(clone->GetParagraphStyleAt(level), group->GetParagraphStyleAt(level));
        EXPECT_EQ(clone->GetParagraphStyleAt(level)->GetOwner(), owner.get());
        EXPECT_EQ(clone->GetCharacterStyleAt(level)->GetOwner(), owner.get());
        EXPECT_EQ(
            clone->GetParagraphStyleAt(level)->GetAlignment_(), group->GetParagraphStyleAt(level)->GetAlignment_());
    }
    EXPECT_TRUE(clone->Match(*group));
    clone->GetCharacterStyleAt(1)->SetItalic_(false);
    EXPECT_FALSE(clone->Match(*group));
    EXPECT_FALSE(group->Match(*empty));
    // Replacing one style keeps the other.
    Ref<CharacterStyle> replaced = CharacterStyle::Create();
    group->SetCharacterStyleAt(0, replaced);
    EXPECT_EQ(group->GetCharacterStyleAt(0), replaced.get());
    EXPECT_EQ(group->GetParagraphStyleAt(0)->GetAlignment_(), ParagraphStyleBase::kCentre);
}

TEST(ListStages, LevelStyleAndTabsFollowTheListInEffect)
{
    Ref<Document1> document = Document1::Create();
    Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
    for (uint32_t level = 0; level < 2; ++level) {
        Ref<DocumentListLevelStyle> levelStyle = DocumentListLevelStyle::Create();
        levelStyle->SetListType(DocumentHelper::kListTypeDecimal);
        group->SetListLevelStyleAt(level, levelStyle);
    }
    group->GetListLevelStyleAt(1)->GetTabInfoForWriting()->AddTabStop_(1.5, 0, 0);
    Paragraph1* paragraph = AddParagraph(*document, u"item", 1);
    ParagraphStyleBase& style = *paragraph->GetParagraphStyle();
    EXPECT_EQ(style.GetListLevelStyle(), nullptr);
    EXPECT_EQ(style.GetListTabInfo(), nullptr);

    // The list through a named parent: its group's level for this
    // paragraph's level.
    NamedStyle* named = document->AddNamedStyle(*String::Create(u"List"), NamedStyle::kParagraph);
    auto* namedInfo = static_cast<DocumentListInfo*>(named->GetParagraphStyle()->GetListInfoForWriting());
    namedInfo->SetListStyle_(ListLevelStyleBase::kListStyleNumbered);
    namedInfo->SetListLevelGroup_(group, true);
    style.SetParentNamedStyle(named);
    EXPECT_EQ(style.GetListLevelStyle(), group->GetListLevelStyleAt(1));
    ASSERT_TRUE(style.GetListTabInfo());
    EXPECT_EQ(style.GetListTabInfo()->GetTabStopCount(), 1u);
    style.SetListIndentLevel_(0);
    EXPECT_EQ(style.GetListLevelStyle(), group->GetListLevelStyleAt(0));
    EXPECT_EQ(style.GetListTabInfo(), nullptr);

    // Writing makes the paragraph's own override, which then wins; the
    // group's levels are left alone.
    style.SetListIndentLevel_(1);
    TabInfo* own = style.GetListTabInfoForWriting();
    ASSERT_TRUE(own);
    own->AddTabStop_(0.75, 0, 0);
    ListLevelStyleBase* override = style.GetListLevelStyleForWriting();
    ASSERT_TRUE(override);
    EXPECT_NE(override, group->GetListLevelStyleAt(1));
    EXPECT_EQ(style.GetListLevelStyle(), override);
    EXPECT_EQ(style.GetListTabInfo(), own);
    EXPECT_EQ(group->GetListLevelStyleAt(1)->GetTabInfo()->GetTabStopCount(), 1u);

    // Two list styles match when their level styles are of one kind and
    // type: two items of the group's level do; the override made with no
    // list style of its own (type 1, none) does not match them.
    Paragraph1* other = AddParagraph(*document, u"other", 1);
    Paragraph1* third = AddParagraph(*document, u"third", 1);
    Paragraph1* plain = AddParagraph(*document, u"plain", 0);
    other->GetParagraphStyle()->SetParentNamedStyle(named);
    third->GetParagraphStyle()->SetParentNamedStyle(named);
    EXPECT_TRUE(other->GetParagraphStyle()->MatchListStyle(*third->GetParagraphStyle()));
    EXPECT_EQ(override->GetListType(), 1);
    EXPECT_FALSE(style.MatchListStyle(*other->GetParagraphStyle()));
    EXPECT_FALSE(other->GetParagraphStyle()->MatchListStyle(*plain->GetParagraphStyle()));
    EXPECT_TRUE(plain->GetParagraphStyle()->MatchListStyle(*NonDocumentParagraphStyle::Create()));
}

TEST(ListStages, SlideNeighboursKeepOneNumberingTypePerLevel)
{
    // Three numbered items at level 0 with types 11, 17 and 13, and a
    // level-1 item between the second and third.
    struct Case {
        const char* what;
        size_t edited;
        bool setsLevel;
        bool overwriteAll;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        { "the middle item takes the previous type and passes it on", 1, true, false, { 11, 11, 9, 11 } },
        { "the first item takes the next one's type only", 0, true, false, { 17, 17, 9, 13 } },
        { "a source that does not set the level changes nothing", 1, false, false, { 11, 17, 9, 13 } },
        { "overwriteAll without the level bit", 2, false, true, { 11, 17, 9, 13 } },
        { "the level-1 item has no neighbour at its level", 2, true, false, { 11, 17, 9, 13 } },
        { "the last item takes the previous type", 3, true, false, { 11, 17, 9, 17 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
        const int32_t types[] = { 11, 17, 9, 13 };
        const uint32_t levels[] = { 0, 0, 1, 0 };
        std::vector<Paragraph1*> items;
        for (size_t i = 0; i < 4; ++i) {
            Paragraph1* item = AddParagraph(*text, u"item", levels[i]);
            item->GetParagraphStyle()->GetListLevelStyleForWriting()->SetListType(types[i]);
            items.push_back(item);
        }
        ASSERT_TRUE(items[1]->GetParagraphStyle()->IsList());
        Ref<NonDocumentParagraphStyle> source = NonDocumentParagraphStyle::Create();
        if (c.setsLevel)
            source->SetListIndentLevel_(levels[c.edited]);
        auto& edited = static_cast<NonDocumentParagraphStyle&>(*items[c.edited]->GetParagraphStyle());
        edited.ModifyStyleListType(source.get(), c.overwriteAll);
        std::vector<int32_t> got;
        for (Paragraph1* item : items)
            got.push_back(item->GetParagraphStyle()->GetListLevelStyle()->GetListType());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ListStages, AListStyleSetThroughTheDocumentSharesTheDefaultGroup)
{
    Ref<Document1> document = Document1::Create();
    Paragraph1* first = AddParagraph(*document, u"one", 0);
    Paragraph1* second = AddParagraph(*document, u"two", 0);
    Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
    style->SetListStyle_(ListLevelStyleBase::kListStyleBulleted);
    ASSERT_TRUE(document->SetParagraphStyle(*first, *second, *style));
    Ref<DocumentListLevelGroup> bulleted = DocumentHelper::GetBulletedListGroup();
    // The default is cloned for the document once; both paragraphs share
    // that clone, and the default stays a template.
    ASSERT_EQ(document->GetListLevelGroups().size(), 1u);
    DocumentListLevelGroup* made = document->GetListLevelGroups()[0].get();
    EXPECT_FALSE(made->IsTemplate());
    EXPECT_TRUE(made->Match(*bulleted));
    EXPECT_TRUE(bulleted->IsTemplate());
    for (Paragraph1* paragraph : { first, second }) {
        auto* info = dynamic_cast<DocumentListInfo*>(paragraph->GetParagraphStyle()->GetListInfo_());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetListLevelGroup_(), made);
    }
}

TEST(ListStages, ANewListStyleSharesTheDefaultGroupOfItsKind)
{
    Ref<Document1> document = Document1::Create();
    Paragraph1* numbered = AddParagraph(*document, u"one", 0);
    Paragraph1* bulleted = AddParagraph(*document, u"dot", 0);
    Paragraph1* none = AddParagraph(*document, u"plain", 0);
    numbered->GetParagraphStyle()->SetListStyle(ListLevelStyleBase::kListStyleNumbered);
    bulleted->GetParagraphStyle()->SetListStyle(ListLevelStyleBase::kListStyleBulleted);
    none->GetParagraphStyle()->SetListStyle(ListLevelStyleBase::kListStyleNone);
    struct Case {
        const char* what;
        Paragraph1* paragraph;
        DocumentListLevelGroup* group;
        const char16_t* text;
    };
    Ref<DocumentListLevelGroup> numberedGroup = DocumentHelper::GetNumberedListGroup();
    Ref<DocumentListLevelGroup> bulletedGroup = DocumentHelper::GetBulletedListGroup();
    const Case cases[] = {
        { "numbered", numbered, numberedGroup.get(), u"1." },
        { "bulleted", bulleted, bulletedGroup.get(), u"\uF0B7" },
        { "no list", none, nullptr, nullptr },
    };
    ParagraphListNumbering numbering;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* info = dynamic_cast<DocumentListInfo*>(c.paragraph->GetParagraphStyle()->GetListInfo_());
        ASSERT_TRUE(info);
        // The document's clone of the default of its kind.
        DocumentListLevelGroup* group = info->GetListLevelGroup_();
        EXPECT_EQ(group != nullptr, c.group != nullptr);
        if (group && c.group) {
            EXPECT_NE(group, c.group);
            EXPECT_TRUE(group->Match(*c.group));
        }
        RefPtr<String> label = numbering.GetListBulletOrNumberText(*c.paragraph);
        if (c.text) {
            ASSERT_TRUE(label);
            EXPECT_EQ(std::u16string(label->View()), std::u16string(c.text));
        } else {
            EXPECT_FALSE(label && label->Length());
        }
    }
    // A change to the list works on a copy: the default stays as it was.
    auto* info = static_cast<DocumentListInfo*>(numbered->GetParagraphStyle()->GetListInfo_());
    DocumentListLevelGroup* writable = info->GetListLevelGroupForWriting();
    EXPECT_NE(writable, numberedGroup.get());
    EXPECT_TRUE(numberedGroup->IsTemplate());
}

TEST(ListStages, SlideItemsCountOnOnlyFromTheirOwnSchemeAndStart)
{
    // Each item's list type (0: not in a list) and start; the labels the
    // numbering gives them in order.
    struct Item {
        int32_t type;
        uint32_t start;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<std::u16string> labels;
    };
    // 11 is "1.", 7 "a.", 10 "1)".
    const Case cases[] = {
        { "one run counts on", { { 11, 4 }, { 11, 4 }, { 11, 4 } }, { u"4.", u"5.", u"6." } },
        // The second run's own start holds, past the first run of another
        // start and the plain paragraphs between.
        { "a new start after plain paragraphs", { { 11, 4 }, { 11, 4 }, { 0, 1 }, { 0, 1 }, { 7, 3 }, { 7, 3 } },
            { u"4.", u"5.", u"", u"", u"c.", u"d." } },
        { "a new scheme of the same start", { { 11, 1 }, { 11, 1 }, { 7, 1 }, { 7, 1 } },
            { u"1.", u"2.", u"a.", u"b." } },
        { "a new start of the same scheme", { { 10, 1 }, { 10, 1 }, { 10, 7 }, { 10, 7 } },
            { u"1)", u"2)", u"7)", u"8)" } },
        { "the same scheme and start again after plain text", { { 11, 2 }, { 0, 1 }, { 11, 2 } },
            { u"2.", u"", u"3." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
        std::vector<Paragraph1*> paragraphs;
        for (const Item& item : c.items) {
            Paragraph1* paragraph = AddParagraph(*text, u"item", 0);
            if (item.type) {
                ParagraphStyleBase* style = paragraph->GetParagraphStyle();
                style->GetListInfoForWriting()->SetList_(true);
                ListLevelStyleBase* level = style->GetListLevelStyleForWriting();
                level->SetListType(item.type);
                level->SetStartAt(item.start);
            }
            paragraphs.push_back(paragraph);
        }
        ParagraphListNumbering numbering;
        std::vector<std::u16string> labels;
        for (Paragraph1* paragraph : paragraphs) {
            RefPtr<String> label = numbering.GetListBulletOrNumberText(*paragraph);
            labels.emplace_back(label ? label->View() : std::u16string_view());
        }
        EXPECT_EQ(labels, c.labels);
    }
}
