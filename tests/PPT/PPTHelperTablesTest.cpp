// The PPT reader's tables: placeholder kinds to the model's shape types,
// text alignments, and paragraph spacing in master units or in hundredths
// of a line.

#include "Engine/PPTReaderWriter/PPTHelper.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo {
namespace {

TEST(PPTHelperTables, PlaceholderKindsGiveTheModelsShapeTypes)
{
    const int32_t expected[]
        = { 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28 };
    for (uint32_t kind = 0; kind < 27; ++kind)
        EXPECT_EQ(PPTHelper::ShapeTypeFromPlaceholderEnum(kind), expected[kind]) << kind;
    for (uint32_t past : { 27u, 200u, UINT_MAX })
        EXPECT_EQ(PPTHelper::ShapeTypeFromPlaceholderEnum(past), 0) << past;
}

TEST(PPTHelperTables, TextAlignments)
{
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

} // namespace
} // namespace kelmo
