// kelmo container ls / versions / revert / resave: the container's files as
// the app's file entries see them, for scripts and checks.

#include "Command.h"
#include "ContainerEntries.h"
#include "OutputQuoting.h"
#include "ContainerSubcommands.h"
#include "PasswordInput.h"

#if KELMO_HAVE_APP
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/Files/SettingsKeys.h"
#include "App/Classes/Files/SettingsStore.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "Platform/Foundation/SecretString.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/ContainerRoot.h"

#include <charconv>
#include <cstdio>

namespace kelmo::tool {

namespace {

Ref<String> ContainerPath(const std::string& text)
{
    if (text.empty() || text[0] != '/')
        throw UsageError { "'" + text + "' is not a container path (it starts with /)" };
    return String::CreateFromUTF8Lossy(text);
}

std::string Shown(const String* text)
{
    return text ? text->UTF8() : std::string();
}

int64_t Seconds(const SpreadSheetObject& entry)
{
    return entry.modifiedTime ? static_cast<int64_t>(entry.modifiedTime->SecondsSince1970()) : 0;
}

// Autosave copies and other hidden names start with "."; kept versions are
// never listed.
bool Listed(const std::u16string& name, bool hidden)
{
    if (IsAFileVersion(name))
        return false;
    return hidden || name.empty() || name[0] != u'.';
}

int RunList(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false, hidden = false;
    std::string folder = "/Documents";
    bool folderGiven = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else if (arg == "--hidden")
            hidden = true;
        else if (!folderGiven && !arg.empty() && arg[0] != '-') {
            folder = arg;
            folderGiven = true;
        } else
            throw UsageError { "unexpected '" + arg + "'" };
    }
    UseContainerRoot(rootPath);
    Ref<String> folderPath = ContainerPath(folder);
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    ContainerError error;
    RefPtr<Array> names = manager.contentsOfDirectoryAtPath(*folderPath, &error);
    if (!names)
        throw CommandError { folder + ": " + error.message };
    JSONValue list = JSONValue::Array();
    std::vector<Ref<SpreadSheetObject>> entries;
    for (uint32_t i = 0; i < names->Count(); ++i) {
        auto* name = names->At<String>(i);
        if (!name || !Listed(name->Str(), hidden))
            continue;
        std::u16string path = folderPath->Str() == u"/" ? u"/" : folderPath->Str() + u"/";
        entries.push_back(SpreadSheetObject::entryForPath(*String::Create(path + name->Str())));
    }
    for (const Ref<SpreadSheetObject>& entry : entries) {
        const String& path = *entry->filename;
        const int32_t type = entry->isFolder ? kFileTypeNone : entry->fileType();
        std::string reason;
        const bool openable = !entry->isFolder && SpreadSheetObject::isOpenableFileType(type, &reason);
        if (json) {
            JSONValue item = JSONValue::Object();
            item.set("path", JSONValue::String(path.UTF8()));
            item.set("folder", JSONValue::Boolean(entry->isFolder));
            item.set("type", JSONValue::Integer(type));
            item.set("kind", JSONValue::Integer(SpreadSheetObject::documentTypeFromFileType(type)));
            item.set("mime", JSONValue::String(SpreadSheetObject::mimeTypeFromFileType(type)->UTF8()));
            item.set("description", JSONValue::String(descriptionKeyOfFileType(path)->UTF8()));
            item.set("icon", JSONValue::String(imageFromFilename(path)->UTF8()));
            item.set("size", JSONValue::Integer(static_cast<int64_t>(entry->fileSize)));
            item.set("mtime", JSONValue::Integer(Seconds(entry)));
            item.set("openable", JSONValue::Boolean(openable));
            if (!openable && !entry->isFolder)
                item.set("reason", JSONValue::String(reason));
            list.append(std::move(item));
        } else {
            // A name's control characters are shown escaped, never sent to the terminal.
            std::printf("%s\t%s\ttype %d\tkind %d\t%s\t%s\t%s\t%llu\t%lld%s%s\n", PlainEscaped(path.View()).c_str(),
                entry->isFolder ? "folder" : "file", type, SpreadSheetObject::documentTypeFromFileType(type),
                SpreadSheetObject::mimeTypeFromFileType(type)->UTF8().c_str(),
                descriptionKeyOfFileType(path)->UTF8().c_str(), imageFromFilename(path)->UTF8().c_str(),
                static_cast<unsigned long long>(entry->fileSize), static_cast<long long>(Seconds(entry)),
                openable || entry->isFolder ? "" : "\tnot openable: ",
                openable || entry->isFolder ? "" : reason.c_str());
        }
    }
    if (json)
        std::printf("%s\n", list.Serialize().c_str());
    return kExitOK;
}

Ref<SpreadSheetObject> ExistingEntry(const std::string& text)
{
    Ref<String> path = ContainerPath(text);
    bool folder = false;
    if (!OfficeFileManager::defaultManager().fileExistsAtPath(*path, &folder))
        throw CommandError { text + ": no such file in the container" };
    if (folder)
        throw CommandError { text + ": is a folder" };
    return SpreadSheetObject::entryForPath(*path);
}

int RunVersions(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false;
    std::vector<std::string> files;
    for (const std::string& arg : args)
        (arg == "--json" ? (void)(json = true) : files.push_back(arg));
    if (files.size() != 1)
        throw UsageError { "versions takes one FILE" };
    UseContainerRoot(rootPath);
    Ref<SpreadSheetObject> entry = ExistingEntry(files[0]);
    Ref<MutableArray> versions = entry->fileVersions();
    JSONValue list = JSONValue::Array();
    for (uint32_t i = 0; i < versions->Count(); ++i) {
        auto* version = versions->At<SpreadSheetObject>(i);
        const int32_t number = version->sheetVersion();
        if (json) {
            JSONValue item = JSONValue::Object();
            item.set("version", JSONValue::Integer(number));
            item.set("path", JSONValue::String(Shown(version->filename.get())));
            item.set("size", JSONValue::Integer(static_cast<int64_t>(version->fileSize)));
            item.set("mtime", JSONValue::Integer(Seconds(*version)));
            list.append(std::move(item));
        } else {
            std::printf("%d\t%s\t%llu\t%lld\n", number,
                PlainEscaped(version->filename ? version->filename->View() : std::u16string_view()).c_str(),
                static_cast<unsigned long long>(version->fileSize), static_cast<long long>(Seconds(*version)));
        }
    }
    if (json)
        std::printf("%s\n", list.Serialize().c_str());
    return kExitOK;
}

int RunRevert(const std::string& rootPath, const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError { "revert takes FILE N" };
    int32_t number = 0;
    auto parsed = std::from_chars(args[1].data(), args[1].data() + args[1].size(), number);
    if (parsed.ec != std::errc() || parsed.ptr != args[1].data() + args[1].size() || number < 1
        || number > SpreadSheetObject::kMaxVersions)
        throw UsageError { "N must be a version number from 1 to 10, not '" + args[1] + "'" };
    UseContainerRoot(rootPath);
    Ref<SpreadSheetObject> entry = ExistingEntry(args[0]);
    if (!OfficeFileManager::defaultManager().fileExistsAtPath(
            *SpreadSheetObject::versionedFilename(*entry->filename, number)))
        throw CommandError { args[0] + ": has no version " + args[1] };
    if (!entry->revertToVersion(number))
        throw CommandError { args[0] + ": could not be reverted to version " + args[1] };
    return kExitOK;
}

int RunResave(const std::string& rootPath, const std::vector<std::string>& args)
{
    PasswordOptions options = ParsePasswordOptions(args);
    if (options.files.size() != 1)
        throw UsageError { "resave takes one FILE" };
    UseContainerRoot(rootPath);
    Ref<SpreadSheetObject> entry = LoadContainerEntry(options.files[0], options);
    if (!entry->save())
        throw CommandError { options.files[0] + ": not saved: " + entry->lastFailure() };
    entry->unLoad();
    return kExitOK;
}

int RunRecover(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            throw UsageError { "unexpected '" + arg + "'" };
    }
    UseContainerRoot(rootPath);
    std::vector<Ref<String>> recovered = AutoSaveFileHandler::RecoverAutoSaveFiles();
    if (recovered.empty()) {
        if (json)
            std::printf("{\"recovered\":[]}\n");
        return kExitOK;
    }
    AutoSaveFileHandler::Notice notice = AutoSaveFileHandler::NoticeFor(recovered);
    if (json) {
        JSONValue out = JSONValue::Object();
        JSONValue names = JSONValue::Array();
        for (const Ref<String>& name : recovered)
            names.append(JSONValue::String("/Documents/" + name->UTF8()));
        out.set("recovered", std::move(names));
        out.set("title", JSONValue::String(notice.title));
        out.set("message", JSONValue::String(notice.message));
        std::printf("%s\n", out.Serialize().c_str());
    } else {
        std::printf("%s\n%s\n", notice.title.c_str(), PlainEscaped(notice.message).c_str());
    }
    return kExitOK;
}

int RunSettings(const std::string& rootPath, const std::vector<std::string>& args)
{
    bool json = false, phone = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else if (arg == "--phone")
            phone = true;
        else
            throw UsageError { "unexpected '" + arg + "'" };
    }
    UseContainerRoot(rootPath);
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    // The store's reads add empty elements in memory only: nothing is set
    // here, so the file is not written.
    JSONValue list = JSONValue::Array();
    for (const SettingKey& row : SettingKeys()) {
        const Ref<String> key = String::Create(row.key);
        RefPtr<String> type;
        RefPtr<String> stored = GetSettingString(*key, &type);
        const std::string reading = SettingReading(row, row.key, manager, phone);
        if (json) {
            JSONValue item = JSONValue::Object();
            item.set("key", JSONValue::String(key->UTF8()));
            item.set("letter", JSONValue::String(String::Create(row.letter)->UTF8()));
            item.set("stored", stored ? JSONValue::String(stored->UTF8()) : JSONValue());
            item.set("storedType", type ? JSONValue::String(type->UTF8()) : JSONValue());
            item.set("reads", JSONValue::String(reading));
            list.append(std::move(item));
        } else {
            std::printf("%s\t%s\t%s\t%s\n", PlainEscaped(key->View()).c_str(),
                stored ? PlainEscaped(stored->View()).c_str() : "-", type ? PlainEscaped(type->View()).c_str() : "-",
                PlainEscaped(reading).c_str());
        }
    }
    if (json)
        std::printf("%s\n", list.Serialize().c_str());
    return kExitOK;
}

int RunSet(const std::string& rootPath, const std::vector<std::string>& args)
{
    if (args.size() != 3)
        throw UsageError { "set takes KEY TYPE VALUE" };
    const std::string& type = args[1];
    const std::string& value = args[2];
    UseContainerRoot(rootPath);
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    Ref<String> key = String::CreateFromUTF8Lossy(args[0]);
    bool stored = false;
    if (type == "i") {
        int64_t number = 0;
        auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
        if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
            throw UsageError { "an integer, not '" + value + "'" };
        stored = manager.setIntegerSetting(number, *key);
    } else if (type == "b") {
        if (value != "0" && value != "1")
            throw UsageError { "a flag is 0 or 1, not '" + value + "'" };
        stored = manager.setBoolSetting(value == "1", *key);
    } else if (type == "s") {
        RefPtr<String> text = String::CreateFromUTF8(value);
        if (!text)
            throw UsageError { "the value is not UTF-8" };
        stored = manager.setObject(text.get(), *key);
    } else if (type == "t") {
        double serial = 0;
        auto parsed = std::from_chars(value.data(), value.data() + value.size(), serial);
        if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() || !(serial >= 0))
            throw UsageError { "a date is a serial day number of the 1900 system, not '" + value + "'" };
        stored = SetSettingString(*key, String::CreateFromUTF8Lossy(value).get(), *String::Create(u"t"));
    } else {
        throw UsageError { "TYPE is i, b, s or t, not '" + type + "'" };
    }
    if (!stored)
        throw CommandError { args[0] + ": not stored (a key or value the file cannot hold, or the write failed)" };
    return kExitOK;
}

const ContainerSubcommandRegistration s_ls({ "ls", "[PATH] [--hidden] [--json]",
    "list a folder of the container (default /Documents) as the app's file entries: type code, kind, MIME type, "
    "description key, icon, size and time; kept versions never, hidden files only with --hidden",
    RunList });
const ContainerSubcommandRegistration s_versions(
    { "versions", "FILE [--json]", "list the kept versions of a container file, 1 the newest", RunVersions });
const ContainerSubcommandRegistration s_revert(
    { "revert", "FILE N", "put version N back as the file; its content before becomes version 1", RunRevert });
const ContainerSubcommandRegistration s_resave({ "resave", "FILE [--password-file F]",
    "load a container file through its entry and save it back: its old content becomes version 1", RunResave });
const ContainerSubcommandRegistration s_settings({ "settings", "[--json] [--phone]",
    "every key of the settings table: its stored text and letter, and what it reads as (--phone: the phone's "
    "defaults)",
    RunSettings });
const ContainerSubcommandRegistration s_set({ "set", "KEY TYPE VALUE",
    "store one setting: TYPE i (integer), b (0 or 1), s (text) or t (a 1900-system serial day number)", RunSet });
const ContainerSubcommandRegistration s_recover({ "recover", "[--json]",
    "rename every autosave copy left in /Documents to NAME (Recovered).EXT and print the notice the app shows",
    RunRecover });

} // namespace

void UseContainerRoot(const std::string& hostPath)
{
    static std::unique_ptr<ContainerRoot> s_root;
    ContainerError error;
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(hostPath, &error);
    if (!root)
        throw CommandError { error.message };
    s_root = std::move(root);
    OfficeFileManager::SetDefaultContainerRoot(*s_root);
}

Ref<SpreadSheetObject> LoadContainerEntry(const std::string& containerPath, const PasswordOptions& options)
{
    Ref<SpreadSheetObject> entry = ExistingEntry(containerPath);
    bool asynchronous = false, needsPassword = false;
    bool loaded = entry->load(true, &asynchronous, &needsPassword);
    if (!loaded && needsPassword) {
        std::optional<std::vector<uint8_t>> password = ObtainPassword(options, containerPath);
        if (!password)
            throw CommandError { containerPath + ": password required", kExitPasswordRequired };
        entry->password = String::CreateFromUTF8Lossy(
            std::string_view(reinterpret_cast<const char*>(password->data()), password->size()));
        WipeBytes(*password);
        loaded = entry->load(true, &asynchronous, &needsPassword);
        if (!loaded && needsPassword)
            throw CommandError { containerPath + ": wrong password", kExitWrongPassword };
    }
    if (!loaded)
        throw CommandError { containerPath + ": " + entry->lastFailure() };
    return entry;
}

} // namespace kelmo::tool
#endif
