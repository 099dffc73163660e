// The no-device road, taken on any machine: KELMO_GL=off and an EGL
// library that will not load both answer the reason, make no context, and
// leave a GL layer rendering transparent.

#include "GLTestSupport.h"

#include "Platform/UI/UITestHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <gtest/gtest.h>

namespace kelmo::GLTestSupport {

namespace {

// Reopens the display for one test under a setting, and as it was after.
struct GLNoDeviceSetting {
    std::string saved;
    bool hadSetting = false;
    std::vector<std::string> lines;
    explicit GLNoDeviceSetting(const char* value, std::string eglLibrary = {})
    {
        if (const char* old = std::getenv("KELMO_GL")) {
            saved = old;
            hadSetting = true;
        }
        if (value)
            ::setenv("KELMO_GL", value, 1);
        else
            ::unsetenv("KELMO_GL");
        GLDisplay::setLibraryNamesForTesting(std::move(eglLibrary), {});
        GLDisplay::setLogSink([this](const std::string& line) { lines.push_back(line); });
        EXPECT_TRUE(GLDisplay::resetForTesting());
    }
    ~GLNoDeviceSetting()
    {
        if (hadSetting)
            ::setenv("KELMO_GL", saved.c_str(), 1);
        else
            ::unsetenv("KELMO_GL");
        GLDisplay::setLibraryNamesForTesting({}, {});
        GLDisplay::resetForTesting();
        GLDisplay::setLogSink(nullptr);
    }
};

void GLNoDeviceCheckRoad(const std::string& reasonPart, const std::vector<std::string>& lines)
{
    std::string reason;
    EXPECT_FALSE(GLDisplay::available(&reason));
    EXPECT_NE(reason.find(reasonPart), std::string::npos) << reason;
    const std::string described = GLDisplay::describe();
    EXPECT_TRUE(described == "GL: absent (" + reason + ")" || described == "GL: " + reason) << described;
    // The reason is logged once, however often it is asked.
    EXPECT_FALSE(GLDisplay::available());
    size_t logged = 0;
    for (const std::string& line : lines)
        logged += line.find(reason) != std::string::npos;
    EXPECT_EQ(logged, 1u);

    std::string why;
    EXPECT_FALSE(GLContext::Create(GLContext::API::kGLES2, &why));
    EXPECT_NE(why.find(reason), std::string::npos) << why;
    EXPECT_TRUE(GLContext::setCurrentContext(nullptr));
    EXPECT_EQ(GLContext::currentContext(), nullptr);
    EXPECT_FALSE(GLTexture::uploadImage(nullptr));

    // A GL view never presented renders transparent in its window.
    UITestHarness harness;
    Ref<GLLayerView> view = GLLayerView::Create({ 0, 0, 50, 40 });
    harness.window().addSubview(view);
    RefPtr<GraphicsContext> withView = harness.render(1);
    view->removeFromSuperview();
    RefPtr<GraphicsContext> without = harness.render(1);
    ASSERT_TRUE(withView && without);
    EXPECT_EQ(withView->GetPixel(25, 20), without->GetPixel(25, 20));
    EXPECT_EQ(view->glLayer().contents(), nullptr);
}

TEST(GLNoDevice, OffSettingTakesTheNoDeviceRoad)
{
    GLNoDeviceSetting setting("off");
    GLNoDeviceCheckRoad("off (KELMO_GL=off)", setting.lines);
}

TEST(GLNoDevice, MissingEGLLibraryTakesTheNoDeviceRoad)
{
    GLNoDeviceSetting setting(nullptr, "libkelmo-no-such-EGL.so.1");
    GLNoDeviceCheckRoad("no EGL library", setting.lines);
}

// Run only as the child of the test below, whose environment points Mesa
// at no driver, so eglInitialize fails on a display opened afresh.
TEST(GLNoDevice, DISABLED_FailingInitializeChild)
{
    std::vector<std::string> lines;
    GLDisplay::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    GLNoDeviceCheckRoad("eglInitialize failed", lines);
    GLDisplay::setLogSink(nullptr);
}

TEST(GLNoDevice, FailingInitializeTakesTheNoDeviceRoad)
{
    // A process of its own: this one's display is initialised already. It
    // runs the child case alone, whatever shard this process is.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ASSERT_EQ(self.find('\''), std::string::npos);
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX LIBGL_DRIVERS_PATH=/nonexistent"
                                " KELMO_GL= '"
        + self
        + "' --gtest_also_run_disabled_tests"
          " --gtest_filter=GLNoDevice.DISABLED_FailingInitializeChild 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char chunk[4096];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, child))
        output.append(chunk, n);
    const int status = ::pclose(child);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

} // namespace

} // namespace kelmo::GLTestSupport
