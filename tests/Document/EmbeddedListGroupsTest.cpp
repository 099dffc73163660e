// The bulleted and numbered list groups of shape and slide text: the text's
// own group when it already has that list style, else a kept clone with
// nine levels of bullets or numbers, the text's own group untouched.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// Three levels of text of the list style (0: none).
Ref<NonDocumentListLevelGroup> EmbeddedListLevels(int32_t listStyle)
{
    Ref<NonDocumentListLevelGroup> group = NonDocumentListLevelGroup::Create(false, false);
    for (uint32_t level = 0; level < 3; ++level) {
        Ref<NonDocumentParagraphStyle> paragraph = NonDocumentParagraphStyle::Create();
        if (listStyle)
            paragraph->SetListStyle_(listStyle);
        Ref<CharacterStyle> character = CharacterStyle::Create();
        character->SetFontSize_(20 + level, 1);
        group->SetStylesAt(level, character, paragraph);
    }
    return group;
}

} // namespace

TEST(EmbeddedListGroups, WithoutAGroupTheRootAnswers)
{
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    EXPECT_EQ(text->GetBulletedListGroup(), nullptr) << "no root document";
    EXPECT_EQ(text->GetNumberedListGroup(), nullptr);
}

TEST(EmbeddedListGroups, AGroupOfThatStyleIsItselfOtherwiseAKeptNineLevelClone)
{
    struct Case {
        const char* name;
        int32_t own; // the group's list style
        bool bulleted; // which group is asked for
    };
    const Case cases[] = {
        { "bulleted asked of bullets", 1, true },
        { "numbered asked of numbers", 2, false },
        { "bulleted asked of numbers", 2, true },
        { "numbered asked of bullets", 1, false },
        { "bulleted asked of plain text", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
        Ref<NonDocumentListLevelGroup> own = EmbeddedListLevels(c.own);
        text->SetListGroup(own.get());
        int32_t wanted = c.bulleted ? 1 : 2;
        ListLevelGroupBase* answered = c.bulleted ? text->GetBulletedListGroup() : text->GetNumberedListGroup();
        ASSERT_NE(answered, nullptr);
        if (c.own == wanted) {
            EXPECT_EQ(answered, own.get());
            continue;
        }
        EXPECT_NE(answered, own.get());
        auto* made = DynamicCast<NonDocumentListLevelGroup>(answered);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->CountLevels(), 9u);
        for (uint32_t level = 0; level < 9; ++level) {
            SCOPED_TRACE(level);
            NonDocumentParagraphStyle* style = made->GetParagraphStyleAt(level);
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->GetListStyle(), wanted);
            auto* levelStyle = DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle());
            ASSERT_NE(levelStyle, nullptr);
            EXPECT_EQ(levelStyle->GetListType(), c.bulleted ? 2 : 11);
            EXPECT_DOUBLE_EQ(levelStyle->GetAlignedAt(), 0.5);
            if (c.bulleted) {
                ASSERT_NE(levelStyle->GetBulletChar(), nullptr);
                EXPECT_EQ(levelStyle->GetBulletChar()->View(), u"\u2022");
            } else {
                EXPECT_EQ(levelStyle->GetBulletChar(), nullptr);
            }
        }
        // The levels keep their character styles; the text's own group is
        // untouched.
        ASSERT_NE(made->GetCharacterStyleAt(1), nullptr);
        EXPECT_EQ(made->GetCharacterStyleAt(1)->GetFontSize_(), 21);
        EXPECT_EQ(own->GetParagraphStyleAt(0)->GetListStyle(), c.own);
        EXPECT_EQ(own->CountLevels(), 3u);
        // Asked again, the same kept group; a new own group drops it.
        EXPECT_EQ(c.bulleted ? text->GetBulletedListGroup() : text->GetNumberedListGroup(), answered);
        Ref<NonDocumentListLevelGroup> other = EmbeddedListLevels(wanted);
        text->SetListGroup(other.get());
        EXPECT_EQ(c.bulleted ? text->GetBulletedListGroup() : text->GetNumberedListGroup(), other.get());
    }
}
