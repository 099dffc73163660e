// The controls gallery rendered headless at scales 1 and 2 against golden
// PNGs by the graphics layer's edge-pixel rule (RasterCompare.h), with an
// editing field (caret and selection) over the gallery's other states. A
// failing scale leaves its render and difference image in
// build/test/ui-controls. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/UITests --gtest_filter='UIControlsGallery*'

#include "UI/controls_gallery/ControlsGallery.h"

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

TEST(UIControlsGallery, EveryControlInItsStatesMatchesTheGoldensAtScalesOneAndTwo)
{
    UITestHarness harness;
    std::vector<std::string> log;
    auto gallery = ControlsGallery::Build(harness.window(), [&](const std::string& line) { log.push_back(line); });
    // One field editing, with a selection: the caret shows at once.
    auto* field = dynamic_cast<UITextField*>(harness.find(ControlsGallery::kField));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    harness.typeText("Typed");
    field->setSelection(1, 3);
    EXPECT_EQ(log.back(), "{\"control\":\"field\",\"event\":\"changed\",\"value\":\"Typed\"}");

    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "UI" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "ui-controls";
    std::filesystem::create_directories(out);
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const std::string name = "controls-gallery@" + std::to_string(scale) + "x.png";
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 375 * scale);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (update) {
            std::filesystem::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(RasterCompare::FromContext(*image), expected,
            out / ("controls-gallery@" + std::to_string(scale) + "x-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

} // namespace
} // namespace kelmo
