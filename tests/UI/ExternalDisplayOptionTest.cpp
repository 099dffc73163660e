// The external display's option (--external-display auto|WxH|off) as the
// programs read it before a window opens.

#include "Platform/UI/UIExternalDisplayOption.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

// Feeds strings to the option parser and checks what it accepts, as a kind with a width and
// height, and what it turns away, as an empty result.
TEST(UIExternalDisplayOption, ParsesAutoOffAndSizes)
{
    using Kind = UIExternalDisplayOption::Kind;
    EXPECT_EQ(UIExternalDisplayOption::Parse("off")->kind, Kind::kOff);
    EXPECT_EQ(UIExternalDisplayOption::Parse("auto")->kind, Kind::kAuto);
    const auto size = UIExternalDisplayOption::Parse("1280x720");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->kind, Kind::kSize);
    EXPECT_EQ(size->width, 1280);
    EXPECT_EQ(size->height, 720);
    EXPECT_TRUE(UIExternalDisplayOption::Parse("1x16384"));
    // The last text is given its length, 5, so the zero byte stays inside it; from the literal
    // alone it would end at "12".
    const std::string cases[]
        = { "", "AUTO", "on", "x", "1280x", "x720", "0x720", "1280x0", "-5x5", "16385x10", "1280X720", "1280x720x24",
              " 1280x720", "1e3x5", "99999999999999999999x1", "1280x720 ", std::string("12\0x5", 5) };
    for (const std::string& text : cases) {
        EXPECT_FALSE(UIExternalDisplayOption::Parse(text)) << text;
    }
}
