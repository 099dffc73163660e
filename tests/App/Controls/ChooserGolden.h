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

// The same for any folder of goldens (under the tests' source folder) and
// a file name of the caller's (the difference beside the render, "-diff"
// before the extension).
inline void ExpectWindowGolden(
    UITestHarness& harness, const std::string& goldenDir, const std::string& outDir, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / goldenDir;
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / outDir;
    std::filesystem::create_directories(out);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const std::filesystem::path stem = std::filesystem::path(name).stem();
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem.string() + "-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

inline void ExpectChooserGolden(UITestHarness& harness, const std::string& outDir, const std::string& stem)
{
    ExpectWindowGolden(harness, "App/Controls/golden", outDir, stem + "@1x.png");
}

} // namespace kelmo::test
