// The PPT reader's and writer's tables: placeholder kinds, names and sizes,
// text alignments, paragraph spacing in master units or in hundredths of a
// line, and the arrows' adjust values read and written.

#include "Engine/PPTReaderWriter/PPTHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>

namespace kelmo {
namespace {

// Tries the 27 kinds the table covers and then values past its end, which must fall back to 0
// rather than read beyond the table.
TEST(PPTHelperTables, PlaceholderKindsGiveTheModelsShapeTypes)
{
    // The index is the kind: kinds 1 to 12 give 6 to 17, kinds 13 to 15 give 1 to 3, and kinds 16
    // to 26 give 18 to 28. Types 4 and 5 never come out, which is why the round trip in the next
    // test expects 0 for them.
    const int32_t expected[]
        = { 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28 };
    for (uint32_t kind = 0; kind < 27; ++kind)
        EXPECT_EQ(PPTHelper::ShapeTypeFromPlaceholderEnum(kind), expected[kind]) << kind;
    // 27 is the first kind past the table, so a bound off by one shows here; UINT_MAX would pass
    // for -1 if the kind were compared as signed.
    for (uint32_t past : { 27u, 200u, UINT_MAX })
        EXPECT_EQ(PPTHelper::ShapeTypeFromPlaceholderEnum(past), 0) << past;
}

TEST(PPTHelperTables, PlaceholderNamesSizesAndPlacements)
{
    // Types 19 and 0 have no label but still give a string, a space and the number; null comes
    // back for 30 and -1, just outside the range 0 to 29.
    struct Case {
        int32_t type, number;
        const char* name;
        uint8_t size;
    } cases[] = {
        { 13, 2, "Slide Number Placeholder 2", 2 },
        { 19, 1, " 1", 0 },
        { 0, 4, " 4", 0 },
        { 2, 3, "Body 3", 0 },
        { 12, 1, "Date Placeholder 1", 1 },
        { 21, 7, "Content Placeholder 7", 2 },
        { 29, 1, "Slide Number Placeholder 1", 2 },
        { 30, 1, nullptr, 0 },
        { -1, 1, nullptr, 0 },
    };
    for (const Case& c : cases) {
        RefPtr<String> name = PPTHelper::GetPlaceholderName(c.type, c.number);
        // A null name is compared as "(none)", so that null and an empty label stay apart and no
        // null pointer reaches the string comparison.
        EXPECT_EQ(name ? name->UTF8() : "(none)", c.name ? c.name : "(none)") << c.type;
        EXPECT_EQ(PPTHelper::GetPlaceholderSize(c.type), c.size) << c.type;
    }
    // Every kind with a placement of its own comes back from it.
    for (int32_t type = 0; type <= 30; ++type) {
        // Types 0, 4, 5, 29 and 30 end as 0. Type 29 shares its name and size with 13, yet only 13
        // survives: it goes out as kind 8, the one index of the table that holds 13.
        const bool own = (type >= 1 && type <= 3) || (type >= 6 && type <= 28);
        EXPECT_EQ(
            PPTHelper::ShapeTypeFromPlaceholderEnum(PPTHelper::PlaceholderEnumFromShapeType(type)), own ? type : 0)
            << type;
    }
}

TEST(PPTHelperTables, TextAlignments)
{
    // 0 to 3 pass through, 4 to 6 fold into 3, and anything outside 0 to 6 becomes 0, the extremes
    // of int32_t included.
    struct Case {
        int32_t in;
        int32_t out;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 6, 3 }, { 7, 0 }, { -1, 0 },
        { INT_MIN, 0 }, { INT_MAX, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(PPTHelper::TextAlignmentFromTextAlignmentEnum(c.in), c.out) << c.in;
}

TEST(PPTHelperTables, ParagraphSpacing)
{
    // The sign picks the unit. Below zero it is master units, 576 to the inch: -288 gives 288 /
    // 576 = 0.5. From zero up it is hundredths of the line height: 150 of a 0.5 inch line gives
    // 0.75. INT16_MIN has a magnitude of 32768, which an int16_t cannot hold.
    struct Case {
        int16_t spacing;
        double lineHeight;
        double inches;
    } cases[] = {
        { -288, 0.5, 0.5 }, // 36 pt exactly, whatever the line
        { -576, 0.25, 1.0 },
        { 0, 0.5, 0.0 },
        { 150, 0.5, 0.75 }, // one and a half lines
        { 50, 0.2777777777777778, 0.1388888888888889 },
        { INT16_MIN, 1.0, 32768.0 / 576.0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(c.spacing, c.lineHeight), c.inches) << c.spacing;
}

TEST(PPTHelperTables, ArrowAdjustValuesOnRead)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // For rightArrow, stored value 1 becomes id 2, mirrored and scaled by width over height:
    // (100000 - 30000) * 2 = 140000. Stored value 2 becomes id 1 as 100000 - 2 * 30000 = 40000.
    // The upArrow scales by height over width without mirroring: 30000 * 2 = 60000.
    struct Case {
        const char16_t* preset;
        uint32_t rawId;
        double x, width, height;
        uint32_t id;
        std::optional<double> value;
    } cases[] = {
        { u"rightArrow", 1, 30000, 2, 1, 2, 140000 },
        { u"rightArrow", 2, 30000, 2, 1, 1, 40000 },
        { u"leftRightArrow", 1, 30000, 1, 1, 2, 30000 },
        { u"upArrow", 1, 30000, 1, 2, 2, 60000 },
        { u"upArrowCallout", 3, 1234, 1, 1, 3, 1234 },
        { u"leftArrowCallout", 4, 30000, 1, 1, 1, 40000 },
        { u"roundRect", 1, 30000, 2, 1, 1, 30000 },
        // A side of zero, or not finite, gives the ratio 1, never an
        // infinite one.
        { u"rightArrow", 1, 30000, 2, 0, 2, 70000 },
        { u"leftArrow", 1, 30000, 0, 0, 2, 30000 },
        { u"upArrow", 1, 30000, 0, 2, 2, 30000 },
        { u"rightArrow", 1, 30000, kInf, 1, 2, 70000 },
        // A value that is not finite is not stored.
        { u"rightArrow", 1, kNaN, 2, 1, 2, std::nullopt },
        { u"roundRect", 1, kInf, 2, 1, 1, std::nullopt },
    };
    for (const Case& c : cases) {
        Ref<String> preset = String::Create(c.preset);
        uint32_t id = PPTHelper::GetCorrectedAdjustorIdForShapeRead(preset.get(), c.rawId);
        EXPECT_EQ(id, c.id) << preset->UTF8() << " " << c.rawId;
        // A refused conversion must leave the output alone, so the -1 set here has to be there
        // still when no value is expected.
        double value = -1;
        EXPECT_EQ(PPTHelper::GetCorrectedAdjustorValueForShapeRead(preset.get(), id, c.x, c.width, c.height, &value),
            c.value.has_value())
            << preset->UTF8() << " " << c.rawId;
        EXPECT_DOUBLE_EQ(value, c.value.value_or(-1)) << preset->UTF8() << " " << c.rawId;
    }
    // Without a preset name the id passes through unchanged.
    EXPECT_EQ(PPTHelper::GetCorrectedAdjustorIdForShapeRead(nullptr, 3), 3u);
}

TEST(PPTHelperTables, ArrowAdjustValuesOnWrite)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The read formulas turned round: 100000 - 140000 / 2 = 30000 for rightArrow id 2, and (100000
    // - 40000) / 2 = 30000 for id 1. For leftArrowCallout id 2 it is 50000 - 20000 = 30000.
    struct Case {
        const char16_t* preset;
        uint32_t id;
        double x, width, height;
        uint32_t storedId;
        std::optional<double> value;
    } cases[] = {
        { u"rightArrow", 2, 140000, 2, 1, 1, 30000 },
        { u"rightArrow", 1, 40000, 2, 1, 2, 30000 },
        { u"leftRightArrow", 2, 30000, 1, 1, 1, 30000 },
        { u"leftArrow", 2, 60000, 2, 1, 1, 30000 },
        { u"upArrow", 2, 60000, 1, 2, 1, 30000 },
        { u"upArrowCallout", 3, 1234, 1, 1, 3, 1234 },
        { u"leftArrowCallout", 1, 40000, 1, 1, 4, 30000 },
        { u"leftArrowCallout", 4, 70000, 1, 1, 1, 30000 },
        { u"leftArrowCallout", 2, 20000, 1, 1, 2, 30000 },
        { u"roundRect", 1, 30000, 2, 1, 1, 30000 },
        // Past the arrow's point the stored value goes negative.
        { u"rightArrow", 2, 250000, 2, 1, 1, -25000 },
        { u"rightArrow", 2, 30000, 2, 0, 1, 70000 },
        { u"rightArrow", 2, kNaN, 2, 1, 1, std::nullopt },
    };
    for (const Case& c : cases) {
        Ref<String> preset = String::Create(c.preset);
        const std::string name = preset->UTF8() + " " + std::to_string(c.id);
        EXPECT_EQ(PPTHelper::GetCorrectedAdjustorIdForShapeToWrite(preset.get(), c.id), c.storedId) << name;
        double value = -1;
        // The value call takes the model's id, not the stored one. For leftArrowCallout id 1,
        // passing the stored id 4 would give 100000 - 40000 = 60000 instead of 30000.
        EXPECT_EQ(
            PPTHelper::GetCorrectedAdjustorValueForShapeToWrite(preset.get(), c.id, c.x, c.width, c.height, &value),
            c.value.has_value())
            << name;
        EXPECT_DOUBLE_EQ(value, c.value.value_or(-1)) << name;
        // A refused value was never stored, so there is nothing to read back.
        if (!c.value)
            continue;
        // Read back from where it was stored, it is the model's value again.
        const uint32_t readId = PPTHelper::GetCorrectedAdjustorIdForShapeRead(preset.get(), c.storedId);
        EXPECT_EQ(readId, c.id) << name;
        double read = -1;
        EXPECT_TRUE(
            PPTHelper::GetCorrectedAdjustorValueForShapeRead(preset.get(), readId, value, c.width, c.height, &read))
            << name;
        // Dividing by the side ratio and multiplying again may round, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(read, c.x, 1e-6) << name;
    }
}

} // namespace
} // namespace kelmo
