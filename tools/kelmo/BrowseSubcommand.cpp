// kelmo container browse: the app's file browser over a container, shown
// headless as the phone shows it: the top level, then each FOLDER step
// ("Local Files", then folder names) tapped in turn. Prints each section's
// title with its rows' title, subtitle and size text, and with --png
// writes the screen as the app's window draws it.

#include "Command.h"
#include "ContainerSubcommands.h"
#include "ViewerJson.h"

#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

std::string LabelText(UITableViewCell& cell, long tag)
{
    auto* label = dynamic_cast<UILabel*>(cell.contentView().viewWithTag(tag));
    return label ? String::Create(label->text())->UTF8() : std::string();
}

std::string RowTitle(UITableViewCell& cell)
{
    std::string title = LabelText(cell, RootViewController::kTitleTag);
    return title.empty() ? String::Create(cell.textLabel().text())->UTF8() : title;
}

int RunBrowse(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false;
    std::string png;
    double wait = 0;
    std::vector<std::string> steps;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i] == "--png" && i + 1 < args.size())
            png = args[++i];
        else if (args[i] == "--now" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            double seconds = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds))
                throw UsageError { "--now takes seconds since 1970, not '" + text + "'" };
            Date::SetFixedNowForTesting(seconds);
        } else if (args[i] == "--wait" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wait);
            if (ec != std::errc() || end != text.data() + text.size() || !(wait >= 0) || wait > 3600)
                throw UsageError { "--wait takes seconds from 0 to 3600, not '" + text + "'" };
        } else if (!args[i].empty() && args[i][0] != '-')
            steps.push_back(args[i]);
        else
            throw UsageError { "unexpected '" + args[i] + "'" };
    }
    UITestHarness harness(UIScreenProfile::Phone());
    ContainerError error;
    std::unique_ptr<SecureContainer> container = SecureContainer::Open(rootPath, harness.runLoop(), &error);
    if (!container)
        throw CommandError { error.message };
    SpreadSheetAppDelegate delegate(*container, harness.runLoop());
    Ref<RootViewController> browser = RootViewController::initWithNibName();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*browser);
    harness.window().setRootViewController(navigation.get());
    delegate.onListLoaded = [&browser] { browser->userWasAuthorised(); };
    delegate.launch();
    harness.advance(0.1);
    if (!delegate.isAuthorised())
        throw CommandError { "the container did not authorise the user" };
    for (const std::string& step : steps) {
        auto* screen = static_cast<RootViewController*>(navigation->topViewController());
        UITableView& table = *screen->myTableView();
        std::optional<UIIndexPath> found;
        for (long s = 0; !found && s < screen->numberOfSectionsInTableView(table); ++s)
            for (long r = 0; !found && r < screen->numberOfRowsInSection(table, s); ++r)
                if (RowTitle(*screen->cellForRowAtIndexPath(table, { s, r })) == step)
                    found = UIIndexPath { s, r };
        if (!found)
            throw CommandError { "no row '" + step + "' on the screen" };
        table.scrollToRowAtIndexPath(*found, UITableViewScrollPosition::kNone, false);
        const GraphicsRect rect = table.rectForRowAtIndexPath(*found);
        harness.tap(harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
        harness.advance(0.5);
    }
    // The viewer's loads (the waiting page, then the file) each take passes.
    if (auto* viewer = dynamic_cast<GenericFileViewController*>(navigation->topViewController()))
        for (int pass = 0; pass < 16 && viewer->webView && viewer->webView->isLoading(); ++pass)
            harness.advance(0);
    // An editor opened by the last step shows its document after its load.
    harness.advance(wait);
    if (auto* viewer = dynamic_cast<GenericFileViewController*>(navigation->topViewController()); viewer && json) {
        PrintViewerJson(*viewer);
        if (!png.empty() && !harness.writePNG(png, 1))
            throw CommandError { png + ": cannot be written" };
        // The viewer keeps its offset as it goes, while the container lives.
        harness.window().setRootViewController(nullptr);
        return kExitOK;
    }
    if (!png.empty() && !dynamic_cast<RootViewController*>(navigation->topViewController())) {
        if (!harness.writePNG(png, 1))
            throw CommandError { png + ": cannot be written" };
        return kExitOK;
    }
    auto* screen = static_cast<RootViewController*>(navigation->topViewController());
    UITableView& table = *screen->myTableView();
    JSONValue sections = JSONValue::Array();
    std::string text;
    const bool empty = table.isHidden();
    if (!empty) {
        for (long s = 0; s < screen->numberOfSectionsInTableView(table); ++s) {
            JSONValue section = JSONValue::Object();
            std::optional<std::u16string> title = screen->titleForHeaderInSection(table, s);
            const std::string heading = title ? String::Create(*title)->UTF8() : std::string();
            section.set("title", JSONValue::String(heading));
            text += "[" + heading + "]\n";
            JSONValue rows = JSONValue::Array();
            for (long r = 0; r < screen->numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = screen->cellForRowAtIndexPath(table, { s, r });
                JSONValue row = JSONValue::Object();
                const std::string rowTitle = RowTitle(*cell),
                                  subtitle = LabelText(*cell, RootViewController::kSubtitleTag),
                                  size = LabelText(*cell, RootViewController::kSizeTag);
                row.set("title", JSONValue::String(rowTitle));
                row.set("subtitle", JSONValue::String(subtitle));
                row.set("size", JSONValue::String(size));
                rows.append(std::move(row));
                text += "  " + rowTitle + "\t" + subtitle + "\t" + size + "\n";
            }
            section.set("rows", std::move(rows));
            sections.append(std::move(section));
        }
    } else {
        text += "(empty) No Documents\n";
    }
    if (!png.empty() && !harness.writePNG(png, 1))
        throw CommandError { png + ": cannot be written" };
    if (json) {
        JSONValue out = JSONValue::Object();
        out.set("title", JSONValue::String(screen->title));
        out.set("empty", JSONValue::Boolean(empty));
        out.set("sections", std::move(sections));
        std::fputs((out.Serialize() + "\n").c_str(), stdout);
    } else {
        std::fputs(text.c_str(), stdout);
    }
    return kExitOK;
}

const ContainerSubcommandRegistration s_browse(
    { "browse", "[STEP...] [--json] [--png OUT] [--now SECONDS] [--wait SECONDS]",
        "the app's file browser over the container as the phone shows it: the top level, then each STEP (a row's "
        "title: \"Local Files\", then folder names) tapped in turn; prints each section and its rows' title, "
        "subtitle and size; --png writes the screen; --now groups by dates as at that instant (seconds since 1970); "
        "--wait runs the clock on after the last step "
        "(an editor's screen it opened is written by --png; with --json a file it opened in the viewer is "
        "described)",
        RunBrowse });

} // namespace

} // namespace kelmo::tool
