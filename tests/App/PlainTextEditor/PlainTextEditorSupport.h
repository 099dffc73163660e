/*
 * Opens a plain text as a service document, shows it in the editor screen under a UI test harness,
 * and gives tests ways to look at what is drawn. A fixture builds the harness first, then the
 * document, then the editor whose open callback hands that document over, so no file is read. Its
 * constructor also lets the clock run until the screen has settled, and its zoom and keyboard
 * helpers advance the clock after acting. The image helpers count dark pixels or compare a
 * rendered image with a stored golden one.
 */
#pragma once

// The plain-text editor screen and its view over a text, driven headless
// through the harness as the app shows them.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"

#include "TestDirs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kelmo::ptetest {

inline std::string UTF8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// A plain-text document of the service read from bytes named name.
inline Ref<ServiceDocument> TextDocument(const std::string& bytes, const std::string& name = "t.txt")
{
    // The static's initialiser runs on the first call alone, so the format is registered once per
    // process and before any text is opened here. The comma expression gives the static its value.
    static const bool registered = (wp::RegisterPlainTextFormat(), true);
    (void)registered;
    DocumentService::OpenRequest request;
    request.name = name;
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    DocumentOpenResult opened = DocumentService::OpenData(Data::Create(std::move(copy)), request);
    EXPECT_TRUE(opened.document) << opened.reason;
    return Ref<ServiceDocument>(*opened.document);
}

// Pixels darker than mid grey in the rect of the image (image pixels).
inline int DarkPixels(const GraphicsContext& image, GraphicsRect rect)
{
    int dark = 0;
    // The rect is clipped to the image, so a rect partly or wholly outside it reads no pixel
    // beyond the edges; one with no overlap counts 0.
    const int x0 = std::max(0, int(rect.x)), y0 = std::max(0, int(rect.y));
    const int x1 = std::min(image.GetWidth(), int(rect.x + rect.width));
    const int y1 = std::min(image.GetHeight(), int(rect.y + rect.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const GraphicsPixel p = image.GetPixel(x, y);
            // The channel sum is held against 3 * 128 = 384, so hue plays no part: pure red sums
            // to 255 and counts as dark. Pixels at most half opaque are not counted.
            if (p.alpha > 128 && int(p.red) + p.green + p.blue < 3 * 128)
                ++dark;
        }
    return dark;
}

inline std::string GoldenPath(const std::string& name)
{
    return std::string(testdirs::TestSourceDir()) + "/App/PlainTextEditor/golden/" + name + ".png";
}

// The image against its golden: pixels whose channels differ by more than
// 16 may be at most percent of all. KELMO_UPDATE_GOLDENS=1 writes them anew
// (look at each before committing it).
inline void ExpectGolden(GraphicsContext& image, const std::string& name, double percent = 0.5)
{
    const std::string path = GoldenPath(name);
    // In update mode the function returns before any comparison, so such a run says nothing about
    // whether the image was right.
    if (std::getenv("KELMO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(image.WritePNG(path));
        return;
    }
    RefPtr<GraphicsContext> golden = GraphicsContext::CreateFromPNGFile(path);
    ASSERT_TRUE(golden) << path << " is missing (KELMO_UPDATE_GOLDENS=1 makes it)";
    // Both sizes must match before the loop, which reads the two images at the same coordinates.
    ASSERT_EQ(golden->GetWidth(), image.GetWidth());
    ASSERT_EQ(golden->GetHeight(), image.GetHeight());
    int64_t differing = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const GraphicsPixel a = image.GetPixel(x, y), b = golden->GetPixel(x, y);
            if (std::abs(int(a.red) - b.red) > 16 || std::abs(int(a.green) - b.green) > 16
                || std::abs(int(a.blue) - b.blue) > 16 || std::abs(int(a.alpha) - b.alpha) > 16)
                ++differing;
        }
    // For a 400 by 800 image, 1600 differing pixels of 320000 are 0.5 percent, which still passes
    // the default limit.
    const double share = 100.0 * double(differing) / double(image.GetWidth() * image.GetHeight());
    EXPECT_LE(share, percent) << name << ": " << differing << " pixels differ";
    if (share > percent)
        image.WritePNG(std::filesystem::temp_directory_path().string() + "/" + name + "-actual.png");
}

struct ScreenOptions {
    bool pad = false;
    bool readOnly = false;
    bool viewOnly = false;
    bool newFile = false;
    // The clock after the screen shows (the load and the fade-in: 0.8 s).
    double advance = 1.0;
    // Where Control+S saves (none: the entry).
    std::function<bool()> save;
};

struct ScreenFixture {
    ScreenFixture(bool pad, std::u16string_view text, bool readOnly = false)
        : ScreenFixture(UTF8(text), Options(pad, readOnly))
    {
    }
    static ScreenOptions Options(bool pad, bool readOnly)
    {
        ScreenOptions options;
        options.pad = pad;
        options.readOnly = readOnly;
        return options;
    }
    // Members are built in the order they are declared, so the harness exists before the document
    // is opened, whatever the order written here.
    ScreenFixture(const std::string& bytes, ScreenOptions options)
        : harness(std::make_unique<UITestHarness>(options.pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())),
          document(TextDocument(bytes))
    {
        TextWordProcessorViewController::Setup setup;
        // The callbacks capture this, so the fixture must stay where it was built for as long as
        // the editor may call them.
        setup.ended = [this](int status) { ended = status; };
        setup.open = [this](const String*) {
            DocumentOpenResult opened;
            opened.document = document.get();
            opened.outcome = DocumentOutcome::Done;
            return opened;
        };
        setup.save = options.save;
        editor = TextWordProcessorViewController::initWithSetup(std::move(setup));
        entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"t.txt");
        entry->filename = String::Create(u"t.txt");
        entry->fileSize = bytes.size();
        entry->isNewFile = options.newFile;
        editor->sheet = entry;
        // View-only implies read-only, so a test needs to set viewOnly alone.
        editor->readOnly = options.readOnly || options.viewOnly;
        editor->viewOnly = options.viewOnly;
        // A view-only screen fills the frame its host gives it.
        if (options.viewOnly) {
            const GraphicsRect bounds = UIScreen::mainScreen().bounds();
            editor->parentViewFrame = { 0, 0, bounds.width, bounds.height - 64 };
        }
        editor->supportsAutoSave = false;
        navigation = BaseNavigationController::controllerWithRootViewController(*editor);
        harness->window().setRootViewController(navigation.get());
        harness->advance(options.advance);
    }
    // One Control+wheel step over the view, as the window sends it.
    void zoomStep(GraphicsPoint at, bool in)
    {
        DocumentView& view = *editor->documentView();
        // The two factors are reciprocal, so a step in and a step out return to the same scale but
        // for rounding. The point is converted from window coordinates to the view's.
        view.zoomByFactor(in ? 1.1 : 1 / 1.1, view.convertPointFromView(at, nullptr));
        harness->advance(0.05);
    }
    void showKeyboard(double height)
    {
        const GraphicsRect screen = UIScreen::mainScreen().bounds();
        Ref<Dictionary> info = Dictionary::Create();
        // The keyboard's frame is in screen coordinates and sits at the bottom: 216 high on a 568
        // high screen starts at y = 352.
        info->Set(
            UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create({ 0, screen.height - height, screen.width, height }));
        NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, info.get());
        harness->advance(0.05);
    }
    void hideKeyboard()
    {
        NotificationCenter::Default().Post(UIKeyboard::kDidHideNotification(), nullptr, nullptr);
        harness->advance(0.05);
    }

    // Destruction runs in reverse order, so the harness is the last member to go, after the editor
    // and the document.
    std::unique_ptr<UITestHarness> harness;
    Ref<ServiceDocument> document;
    RefPtr<SpreadSheetObject> entry;
    RefPtr<TextWordProcessorViewController> editor;
    RefPtr<UINavigationController> navigation;
    // Stays -1 until the editor reports its end with a status.
    int ended = -1;
};

} // namespace kelmo::ptetest
