// kelmo container recent: the app's recent files of a container, read and
// changed as the application delegate does.

#include "Command.h"
#include "ContainerEntries.h"
#include "ContainerSubcommands.h"
#include "OutputQuoting.h"

#if KELMO_HAVE_APP
#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "App/Classes/UI/Shell/RecentFiles.h"
#include "App/Classes/UI/Shell/ShellSettings.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Helpers/MobileHelperLocale.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/ContainerJSON.h"

#include <cstdio>

namespace kelmo::tool {

namespace {

// Accepts a path that begins with a slash and hands it on as an engine string. "/Documents/a.xlsx"
// passes, while "a.xlsx" and the empty string are usage errors. The empty test comes first, so
// text[0] is read from a real character. Whether the file exists is left to the caller.
Ref<String> RecentPath(const std::string& text)
{
    if (text.empty() || text[0] != '/')
        throw UsageError { "'" + text + "' is not a container path (it starts with /)" };
    return String::CreateFromUTF8Lossy(text);
}

int RunRecent(const std::string& rootPath, const std::vector<std::string>& args)
{
    // No words and a leading --json both mean listing. They are told apart later by args.empty(),
    // which selects the plain form.
    const std::string action = args.empty() || args[0] == "--json" ? "list" : args[0];
    if (action == "list" && args.size() > 1)
        throw UsageError { "recent takes only --json" };
    // The root is chosen before the settings and the recent files are touched, because both belong
    // to the container being read.
    UseContainerRoot(rootPath);
    ShellSettings settings;
    // The lambda holds settings by reference, so settings is declared first and outlives recent.
    // The limit is asked for when needed instead of being copied here.
    RecentFiles recent([&settings] { return settings.getMaxRecentFiles(); });
    if (action == "list") {
        bool found = false;
        // Listing takes the stored entries straight from the static reader and calls neither of
        // the load methods used by the changing actions below. That keeps a listing free of
        // writes.
        Ref<MutableArray> list = RecentFiles::StoredRecentFiles(&found);
        JSONValue out = JSONValue::Array();
        for (uint32_t i = 0; i < list->Count(); ++i) {
            auto* entry = list->At<SpreadSheetObject>(i);
            // Plain output prints one escaped path a line and skips the JSON item. JSON output
            // gathers the items and prints them once after the loop, so an empty list still gives
            // an empty array.
            if (args.empty()) {
                std::printf("%s\n", PlainEscaped(entry->filename->View()).c_str());
                continue;
            }
            JSONValue item = JSONValue::Object();
            item.set("path", JSONValue::String(entry->filename->UTF8()));
            // An entry may lack a name, and then the key is still present with an empty string.
            item.set("name", JSONValue::String(entry->name ? entry->name->UTF8() : std::string()));
            item.set("size", JSONValue::Integer(static_cast<int64_t>(entry->fileSize)));
            out.append(std::move(item));
        }
        if (!args.empty())
            std::printf("%s\n", out.Serialize().c_str());
        return kExitOK;
    }
    if (action == "add") {
        recent.loadRecentFiles();
        if (args.size() < 2)
            throw UsageError { "add needs FILE..." };
        // Each as the browser records a closed document, oldest first.
        for (size_t i = 1; i < args.size(); ++i) {
            // Files are checked and recorded one by one, so those named before a refused path have
            // already been handed to addRecentFile. With add /a /b, /b is recorded last and so
            // counts as the newer.
            Ref<String> path = RecentPath(args[i]);
            bool folder = false;
            if (!OfficeFileManager::defaultManager().fileExistsAtPath(*path, &folder) || folder)
                throw CommandError { args[i] + ": no such file in the container" };
            recent.addRecentFile(*SpreadSheetObject::entryForPath(*path));
        }
        return kExitOK;
    }
    // The stored list must be in memory before an entry can be renamed or removed.
    recent.readRecentFiles();
    if (action == "rename" && args.size() == 3) {
        recent.renameRecentFileWithPath(*RecentPath(args[1]), *RecentPath(args[2]));
        return kExitOK;
    }
    if (action == "remove" && args.size() == 2) {
        recent.removeRecentFileWithPath(*RecentPath(args[1]));
        return kExitOK;
    }
    // Unknown actions end here, and so do known ones with the wrong number of words, such as
    // rename with one path.
    throw UsageError { "expected [--json], add FILE..., rename OLD NEW or remove PATH" };
}

int RunLocale(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false;
    std::vector<std::string> cells;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i] == "--cell" && i + 1 < args.size())
            cells.push_back(args[++i]);
        else
            throw UsageError { "locale takes --json and --cell FORMULA" };
    }
    UseContainerRoot(rootPath);
    // This must run before the rows are read and the test cells are made, since both show the
    // values it sets up.
    EngineDefaultsBootstrap::setupDefaultDateTimeFormat();
    auto character = [](char16_t c) { return String::Create(std::u16string(1, c))->UTF8(); };
    // A format the helper does not supply becomes an empty string, so its row is still printed.
    auto format = [](String* text) { return text ? text->UTF8() : std::string(); };
    const std::pair<const char*, std::string> rows[] = {
        { "dateSeparator", character(MobileHelperLocale::get_cDateSeparator1()) },
        { "dateSeparator2", character(MobileHelperLocale::get_cDateSeparator2()) },
        { "decimalSeparator", character(MobileHelperLocale::get_cDecimalSeparator()) },
        { "thousandSeparator", character(MobileHelperLocale::get_cThousandSeparator()) },
        { "listSeparator", character(MobileHelperLocale::get_cListSeparator()) },
        { "shortDate", format(MobileHelperLocale::GetDefaultShortDateFormat()) },
        { "longDate", format(MobileHelperLocale::GetDefaultLongDateFormat()) },
        { "shortTime", format(MobileHelperLocale::GetDefaultShortTimeFormat()) },
        { "longTime", format(MobileHelperLocale::GetDefaultLongTimeFormat()) },
    };
    JSONValue out = JSONValue::Object();
    for (const auto& [name, value] : rows) {
        if (json)
            out.set(name, JSONValue::String(value));
        else
            std::printf("%s\t%s\n", name, PlainEscaped(String::CreateFromUTF8Lossy(value)->View()).c_str());
    }
    // Each test cell as a sheet displays it with the separators set above.
    if (!cells.empty()) {
        Ref<Workbook> workbook = Workbook::Create();
        // sheet is a plain pointer to a worksheet of this workbook, so the workbook reference has
        // to stay in scope for the whole loop.
        Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
        if (!sheet)
            throw CommandError { "no sheet for the test cells" };
        JSONValue shown = JSONValue::Array();
        for (const std::string& formula : cells) {
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, String::CreateFromUTF8Lossy(formula).get(), nullptr, false);
            // The test cells take turns at row 0, column 0, each replacing the one before, so one
            // sheet serves any number of --cell options.
            sheet->AddOrReplaceCell(0, 0, cell.get());
            RefPtr<String> text = cell->GetValueString();
            const std::string value = text ? text->UTF8() : std::string();
            if (json)
                shown.append(JSONValue::String(value));
            else
                std::printf("cell\t%s\n", PlainEscaped(String::CreateFromUTF8Lossy(value)->View()).c_str());
        }
        // The "cells" key appears only when at least one --cell was given.
        if (json)
            out.set("cells", std::move(shown));
    }
    if (json)
        std::printf("%s\n", out.Serialize().c_str());
    return kExitOK;
}

// Nothing else here names this object: constructing it is what offers the subcommand. It stands
// inside the KELMO_HAVE_APP block, so a build without the app has neither locale nor recent.
const ContainerSubcommandRegistration s_locale({ "locale", "[--json] [--cell FORMULA]...",
    "the five separators and four date and time formats the app hands the engine under the current locale "
    "(LANG) and the container's regional-format settings, and each test cell as a sheet then displays it",
    RunLocale });
// The forms in this text repeat the word counts RunRecent tests, so the two have to change
// together.
const ContainerSubcommandRegistration s_recent({ "recent", "[--json] | add FILE... | rename OLD NEW | remove PATH",
    "the app's recent files, newest first, those whose files are gone left out (nothing is written); add records "
    "closed files, rename and remove follow a file's move or deletion",
    RunRecent });

} // namespace

} // namespace kelmo::tool
#endif
