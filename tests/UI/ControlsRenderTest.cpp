// The controls gallery rendered headless at scales 1 and 2.

#include "UI/controls_gallery/ControlsGallery.h"

#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kelmo {
namespace {

TEST(UIControlsGallery, RendersAtScalesOneAndTwo)
{
    UITestHarness harness;
    std::vector<std::string> log;
    ControlsGallery::Build(harness.window(), [&](const std::string& line) { log.push_back(line); });
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-controls";
    std::filesystem::create_directories(dir);
    for (double scale : { 1.0, 2.0 }) {
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), int(375 * scale));
        EXPECT_TRUE(image->WritePNG((dir / ("gallery@" + std::to_string(int(scale)) + "x.png")).string()));
    }
}

} // namespace
} // namespace kelmo
