/*
 * Runs one bench panel for the worksheet and returns the tool's exit status. RunSheetPanel picks
 * the panel by name: one puts the grid of a workbook's first sheet and a key trapper in a window
 * and sends it keys, the other shows a function's help page. In both, an empty output path means a
 * live X11 window with its own run loop, and a path means a headless run that writes a file. The
 * screen profile is application-wide, so each windowed run sets it before creating its window.
 * Builds lacking the app or X11 get stubs with the same signatures.
 */
#include "SheetPanels.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyBenchHost.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "App/Classes/UI/Worksheet/FunctionHelpViewController.h"
#include "App/Classes/UI/Worksheet/SpreadsheetFunctionInfo.h"
#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/Web/UIWebView.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>

namespace kelmo::tool {

#if KELMO_HAVE_APP && KELMO_HAVE_X11

namespace {

// Takes the tablet profile as a base, then makes it a phone whose portrait size is the pane's.
// Scale 1 goes with the render(1) calls that produce the PNGs.
void UsePaneScreen(double width, double height)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.idiom = UIUserInterfaceIdiom::kPhone;
    profile.portraitSize = { width, height };
    profile.scale = 1;
    UIScreen::setProfile(profile);
}

// Searches group by group and returns the first exact match; letter case counts, and details
// without a name are skipped. A miss throws, so the caller needs no check for a bad ID.
int32_t FunctionNamed(const std::string& name)
{
    for (const auto& group : Workbook::GetFunctionGroups()) {
        for (const Ref<FunctionDetails>& details : Workbook::GetGroupFunctions(group.first)) {
            if (details->GetName() && details->GetName()->UTF8() == name)
                return details->GetFunction();
        }
    }
    throw CommandError { "no spreadsheet function named \"" + PlainEscaped(name) + "\"" };
}

// Headless: the keys named on standard input (one a line, as xdotool names
// them: "Down", "shift+Right", "Return", "a") go through the window, and the
// window is written as a PNG afterwards.
void ReplayKeys(UIWindow& window)
{
    RunLoop& loop = UIApplication::runLoop();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string name(buffer);
        // Strips LF and CRLF endings alike; a line left empty by this is skipped, not sent as a
        // key.
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (name.empty())
            continue;
        // "shift+Right" loses its 6-character prefix and goes out as "Right" with the shift
        // modifier.
        unsigned modifiers = 0;
        if (name.rfind("shift+", 0) == 0) {
            modifiers = kUIKeyModifierShift;
            name.erase(0, 6);
        }
        // A lone character such as "a" is typed as text, but "shift+a" is a key command because
        // its modifier is set. The unsigned char cast keeps bytes above 0x7F from being
        // sign-extended.
        if (name.size() == 1 && !modifiers)
            window.sendText(std::u16string(1, char16_t(static_cast<unsigned char>(name[0]))));
        else
            window.sendKeyCommand(UIKeyCommand::ForName(name, modifiers));
        // Gives what one key sets going some loop time before the next is sent; the longer advance
        // at the end does the same before the caller renders.
        loop.Advance(0.15);
    }
    loop.Advance(0.5);
}

int RunKeys(const std::string& input, const std::string& out)
{
    // Held until the function returns, since the grid works on this document's workbook.
    Ref<ServiceDocument> opened = OpenDocumentFile(input, PasswordOptions {}, DocumentDepth::Model, "view");
    Workbook& book = RequireWorkbook(*opened, input);
    constexpr double kWidth = 900, kHeight = 700;
    UsePaneScreen(kWidth, kHeight);
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, kWidth, kHeight });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    // Doubles as the mode flag below: set for a live window, null for a headless run.
    std::unique_ptr<UIX11Window> x11;
    if (out.empty()) {
        std::string why;
        x11 = UIX11Window::Open(*window, nullptr, &why);
        if (!x11)
            throw CommandError { "cannot open a window: " + why };
        UIApplication::setRunLoop(&x11->runLoop());
    }
    SheetScreen sheet = DocumentScreens::sheetView(&book, 0, { 0, 0, kWidth, kHeight });
    window->addSubview(sheet.grid);
    // The grid's trapper, first responder with the hidden input view, so
    // the keyboard drives it and no on-screen keyboard shows.
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    sheet.grid->addSubview(trapper);
    trapper->hideInputView(true);
    if (!trapper->becomeFirstResponder())
        throw CommandError { "the key trapper cannot take the keys" };
    CursorKeyBenchHost host(*sheet.grid);
    // Indexes are zero-based, so (1, 1) is B2.
    host.selectCell(1, 1);
    std::printf("ready %s\n", host.rangeText().c_str());
    // Piped output is buffered, so without the flush a driving script might not see the line
    // before it has to send keys.
    std::fflush(stdout);
    int status = kExitOK;
    if (x11) {
        status = x11->run();
    } else {
        ReplayKeys(*window);
        RefPtr<GraphicsContext> image = window->render(1);
        if (!image || !image->WritePNG(out))
            throw CommandError { out + ": cannot be written" };
    }
    trapper->setDontOverride(true);
    trapper->resignFirstResponder();
    trapper->removeFromSuperview();
    return status;
}

int RunFunction(const std::string& name, const std::string& out)
{
    const int32_t function = FunctionNamed(name);
    // The size test keeps size() - 5 from wrapping on short paths. The match is case-sensitive, so
    // "SUM.HTML" is written as a PNG.
    if (out.size() > 5 && out.compare(out.size() - 5, 5, ".html") == 0) {
        // The page's HTML itself, as the web view is given it.
        RefPtr<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::infoWithFunctionID(function);
        const std::string html = FunctionHelpViewController::PageHTML(info.get());
        WriteWholeFile(out, reinterpret_cast<const uint8_t*>(html.data()), html.size());
        return kExitOK;
    }
    UsePaneScreen(FunctionHelpViewController::kMinimumScreenWidth, FunctionHelpViewController::kHeight);
    Ref<UIWindow> window = UIWindow::Create(
        { 0, 0, FunctionHelpViewController::kMinimumScreenWidth, FunctionHelpViewController::kHeight });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<FunctionHelpViewController> help = FunctionHelpViewController::controllerWithCellFunction(function);
    window->setRootViewController(help.get());
    window->makeKeyAndVisible();
    if (!out.empty()) {
        // Headless: the page once loaded, as a PNG.
        RunLoop& loop = UIApplication::runLoop();
        // The limit of 50 passes keeps a page that never finishes loading from hanging the run;
        // the page is then rendered as it stands.
        for (int i = 0; i < 50 && help->webView() && help->webView()->isLoading(); ++i)
            loop.RunDue();
        RefPtr<GraphicsContext> image = window->render(1);
        if (!image || !image->WritePNG(out))
            throw CommandError { out + ": cannot be written" };
        return kExitOK;
    }
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11)
        throw CommandError { "cannot open a window: " + why };
    UIApplication::setRunLoop(&x11->runLoop());
    return x11->run();
}

} // namespace

bool HaveSheetPanels()
{
    return true;
}

// The argument is a file path for "keys" and a function name for "function". An unknown panel is a
// UsageError, unlike the CommandError of a panel that fails while running.
int RunSheetPanel(const std::string& panel, const std::string& argument, const std::string& out)
{
    if (panel == "keys") {
        return RunKeys(argument, out);
    }
    if (panel == "function")
        return RunFunction(argument, out);
    throw UsageError { "--panel is keys or function, not \"" + PlainEscaped(panel) + "\"" };
}

#else

bool HaveSheetPanels()
{
    return false;
}

int RunSheetPanel(const std::string&, const std::string&, const std::string&)
{
    throw CommandError { "built without the app's window: no --panel" };
}

#endif

} // namespace kelmo::tool
