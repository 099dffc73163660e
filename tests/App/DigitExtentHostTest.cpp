// The programs' digit measurer: the widest digit of the face a font name is
// drawn in, at the size asked, beside the engine table's line heights.

#include "App/Classes/Adaptors/DigitExtentHost.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo {
namespace {

TEST(DigitExtentHost, MeasuresTheDrawnFacesWidestDigit)
{
    Ref<DigitExtentHost> host = DigitExtentHost::Create();
    struct Case {
        const char16_t* name;
        double size;
        bool bold;
        double width; // the face's digit advance (units / em) times the size
        double height; // the table's, or its estimate for a font it lacks
    };
    const Case cases[] = {
        { u"Calibri", 11, false, 11 * 1038 / 2048.0, 15 }, // drawn as Carlito
        { u"Arial", 10, false, 10 * 1139 / 2048.0, 13 }, // Liberation Sans
        { u"Calibri", 22, false, 22 * 1038 / 2048.0, 25 }, // any size
        { u"Arial", 10, true, 10 * 1139 / 2048.0, 13 }, // the bold face's digits
        { u"No Such Face", 10, false, 10 * 1303 / 2048.0, 13 }, // DejaVu Sans
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << String::Create(c.name)->UTF8() << " " << c.size);
        Ref<FontDescription> font = FontDescription::Create(String::Create(c.name).get(), c.size, c.bold);
        double width = -1, height = -1;
        EXPECT_TRUE(host->GetDigitExtent(font.get(), &width, &height));
        EXPECT_NEAR(width, c.width, 0.01);
        EXPECT_EQ(height, c.height);
    }
    double width = 42, height = 43;
    EXPECT_FALSE(host->GetDigitExtent(nullptr, &width, &height));
    EXPECT_EQ(width, 42);
    // A size that measures nothing keeps the table's answer.
    Ref<FontDescription> none = FontDescription::Create(KSTR("Calibri"), 0, false);
    EXPECT_FALSE(host->GetDigitExtent(none.get(), &width, &height));
    EXPECT_TRUE(std::isfinite(width));
    Ref<FontDescription> nan = FontDescription::Create(KSTR("Calibri"), std::nan(""), false);
    EXPECT_FALSE(host->GetDigitExtent(nan.get(), nullptr, nullptr));
}

TEST(DigitExtentHost, InstalledItAnswersTheEnginesAsks)
{
    DigitExtentHost::Install();
    Ref<FontDescription> calibri = FontDescription::Create(KSTR("Calibri"), 11, false);
    double width = 0, height = 0;
    EXPECT_TRUE(MobileHelper::GetDigitExtent(calibri.get(), &width, &height));
    EXPECT_NEAR(width, 5.575, 0.001);
    MobileHelper::ResetUIHelperProtocol();
    EXPECT_TRUE(MobileHelper::GetDigitExtent(calibri.get(), &width, &height));
    EXPECT_EQ(width, 6); // the engine's own table again
    MobileHelper::ResetUIHelperProtocol();
}

} // namespace
} // namespace kelmo
