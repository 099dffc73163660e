// Font descriptions and the font-name map.

#include "Engine/Base/Drawing/FontDescription.h"
#include "Engine/Base/Drawing/FontMap.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// Every test starts from the built-in table and leaves it that way.
class FontMapTest : public testing::Test {
protected:
    // The map is process-wide, so entries that one test disables, adds or deletes would otherwise
    // carry over into the next.
    void SetUp() override { FontMap::Uninitialize(); }
    void TearDown() override { FontMap::Uninitialize(); }
};

} // namespace

TEST(FontDescription, MatchNeedsEqualNameExactSizeAndBoldness)
{
    Ref<String> calibri = String::Create(u"Calibri");
    Ref<FontDescription> base = FontDescription::Create(calibri.get(), 11, false);
    EXPECT_EQ(base->get_psName(), calibri.get()); // shared, not copied
    EXPECT_EQ(calibri->RefCount(), 2u);
    struct Case {
        const char16_t* name;
        double size;
        bool bold;
        bool expected;
    };
    // Each row differs from the base in at most one property. Sizes are compared without
    // tolerance: 11.0000001 is not 11.
    const Case cases[] = {
        { u"Calibri", 11, false, true },
        { u"Calibri", 11.0000001, false, false },
        { u"Calibri", 11, true, false },
        { u"calibri", 11, false, false }, // names match exactly
        { nullptr, 11, false, false },
    };
    for (const Case& c : cases) {
        // A null name stays a null pointer here and does not become an empty string.
        RefPtr<String> name = c.name ? RefPtr<String>(String::Create(c.name)) : nullptr;
        SCOPED_TRACE(testing::Message() << (name ? name->UTF8() : "<null>") << " " << c.size << " " << c.bold);
        Ref<FontDescription> other = FontDescription::Create(name.get(), c.size, c.bold);
        EXPECT_EQ(base->Match(other.get()), c.expected);
        // Matching has to give the same answer from both sides, also when only one side has a
        // name.
        EXPECT_EQ(other->Match(base.get()), c.expected);
    }
    EXPECT_FALSE(base->Match(nullptr));
    // Two missing names count as equal, although a missing name never equals "Calibri" above.
    Ref<FontDescription> unnamed = FontDescription::Create(nullptr, 10, false);
    EXPECT_TRUE(unnamed->Match(FontDescription::Create(nullptr, 10, false).get()));
}

TEST(FontDescription, SizePairTakesOverTheDescription)
{
    Ref<FontDescription> description = FontDescription::Create(KSTR("Arial"), 10, false);
    FontDescription* raw = description.get();
    // The move passes on the only reference, so the count stays 1 and raw remains valid for as
    // long as the pair lives.
    Ref<FontDescriptionSize> pair = FontDescriptionSize::Create(std::move(description), 6, 13);
    EXPECT_EQ(pair->get_pFD(), raw);
    EXPECT_EQ(raw->RefCount(), 1u);
    EXPECT_EQ(pair->get_dWidth(), 6);
    EXPECT_EQ(pair->get_dHeight(), 13);
}

TEST_F(FontMapTest, BuiltInEntriesMapOneWay)
{
    // This check must come first: asking for the map does not build it, while counting the entries
    // on the next line does.
    EXPECT_EQ(FontMap::get_pFontMap(), nullptr);
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);
    EXPECT_NE(FontMap::get_pFontMap(), nullptr);
    // The single quotes are part of the name that the entry matches.
    Ref<String> courier = String::Create(u"'courier new'");
    Ref<String> external = String::Create(u"Courier New");
    EXPECT_EQ(FontMap::MapInternalToExternal(courier.get())->UTF8(), "Courier New");
    // The entry applies from internal to external only.
    EXPECT_EQ(FontMap::MapExternalToInternal(external.get()), external.get());
    Ref<String> mincho = String::Create(u"hiragino mincho pron");
    EXPECT_EQ(FontMap::MapInternalToExternal(mincho.get())->UTF8(), "hiragino mincho pro");
    Ref<String> other = String::Create(u"Courier new");
    // A name without an entry comes back as the same object, so pointers can be compared instead
    // of text.
    EXPECT_EQ(FontMap::MapInternalToExternal(other.get()), other.get());
    EXPECT_EQ(FontMap::MapInternalToExternal(nullptr), nullptr);
}

TEST_F(FontMapTest, EntriesCanBeDisabledAddedAndDeleted)
{
    FontMapEntry* first = FontMap::GetEntry(0);
    ASSERT_NE(first, nullptr);
    // The setter answers the previous setting: true here, then false when the entry is switched on
    // again below.
    EXPECT_TRUE(first->SetEnabled(false));
    EXPECT_FALSE(first->GetEnabled());
    Ref<String> courier = String::Create(u"'courier new'");
    // A disabled entry stays in the table but is passed over, so the name comes back unchanged.
    EXPECT_EQ(FontMap::MapInternalToExternal(courier.get()), courier.get());
    EXPECT_FALSE(first->SetEnabled(true));

    EXPECT_EQ(FontMap::GetEntry(2), nullptr); // index equal to the count
    EXPECT_EQ(FontMap::GetEntry(0xFFFFFFFFu), nullptr);
    Ref<String> in = String::Create(u"sans");
    Ref<String> out = String::Create(u"DejaVu Sans");
    // With both flags true the new entry is enabled and, unlike the built-in ones, maps in both
    // directions. It goes to the end of the table, at index 2.
    FontMapEntry* added = FontMap::AddEntry(in.get(), out.get(), true, true);
    EXPECT_EQ(FontMap::GetEntryCount(), 3u);
    EXPECT_EQ(FontMap::GetEntry(2), added);
    EXPECT_TRUE(added->GetEnabled());
    EXPECT_EQ(FontMap::MapInternalToExternal(in.get()), out.get());
    EXPECT_EQ(FontMap::MapExternalToInternal(out.get()), in.get());

    FontMap::DeleteEntry(7); // out of range: nothing
    EXPECT_EQ(FontMap::GetEntryCount(), 3u);
    // The first entry was enabled again above, so the courier name now passes through unmapped
    // because the entry is gone, not because it is off.
    FontMap::DeleteEntry(0);
    EXPECT_EQ(FontMap::GetEntryCount(), 2u);
    EXPECT_EQ(FontMap::MapInternalToExternal(courier.get()), courier.get());
    // One reference is held by this test and one by the added entry, which outlived the deletion
    // of entry 0.
    EXPECT_EQ(in->RefCount(), 2u);
    FontMap::Uninitialize();
    EXPECT_EQ(in->RefCount(), 1u); // entries release their names
    EXPECT_EQ(FontMap::GetEntryCount(), 2u); // made again on next use
}

TEST_F(FontMapTest, EnableSwitchAnswersThePreviousSetting)
{
    EXPECT_TRUE(FontMap::get_bEnabled());
    // Answers the old setting, so a caller can switch the map off and later restore what it found.
    // The test ends with the switch on, as it began.
    EXPECT_TRUE(FontMap::Enable(false));
    EXPECT_FALSE(FontMap::get_bEnabled());
    EXPECT_FALSE(FontMap::Enable(true));
    FontMap::set_bEnabled(true);
    EXPECT_TRUE(FontMap::get_bEnabled());
}
