#pragma once

// The window rendered at scale 1 against a golden image of the controls'
// tests (tests/App/Controls/golden/STEM@1x.png), the render and its
// difference written under the build's OUT folder; KELMO_UPDATE_GOLDEN=1
// writes the golden instead.

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo::test {

inline void ExpectChooserGolden(UITestHarness& harness, const std::string& outDir, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / outDir;
    std::filesystem::create_directories(out);
    const std::string name = stem + "@1x.png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "@1x-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

} // namespace kelmo::test
