/*
 * Finds the installed programs that open a MIME type and starts one with a file, following the
 * desktop entry files on a Linux desktop. The lookup reads entries from the data folders and puts
 * the user's associations first. A chosen entry's Exec line is then split into arguments and run
 * without a shell. A per-user temporary folder for handed-over files is made on request and can be
 * emptied separately; both paths check its owner before using it.
 */
#include "DesktopApplications.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed on at launch so that the started program inherits the app's environment.
extern char** environ;

namespace kelmo {

namespace {

namespace fs = std::filesystem;

// A desktop entry or mimeapps.list larger than this is not read.
constexpr std::uintmax_t kMaxEntryBytes = 1 << 20;

std::string Lower(std::string text)
{
    // Changes ASCII letters only, so the result does not depend on the process's locale.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// Empty items are dropped: "a;;b;" gives a and b, so the trailing separator usual in these lists
// adds nothing.
std::vector<std::string> Split(const std::string& list, char separator)
{
    std::vector<std::string> out;
    std::string item;
    for (char c : list) {
        if (c == separator) {
            if (!item.empty())
                out.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        out.push_back(item);
    return out;
}

// The order is the precedence: the user's own folder comes first, then the system ones. An unset
// and an empty variable are treated alike, and both fall back to the defaults.
std::vector<std::string> DataFolders()
{
    std::vector<std::string> out;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        out.push_back(dataHome);
    else if (home && *home)
        out.push_back(std::string(home) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& dir : Split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':'))
        out.push_back(dir);
    return out;
}

// The [section] key=value pairs of an ini-like file (the first section
// named only).
std::map<std::string, std::string> ReadSection(const fs::path& path, const std::string& section)
{
    std::map<std::string, std::string> out;
    std::error_code error;
    // A missing, special or oversized file reads as having no entries, which callers cannot tell
    // from an empty section.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kMaxEntryBytes)
        return out;
    std::ifstream in(path);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // The next header ends the read, so a later section of the same name is not merged in.
            if (inside)
                break;
            inside = line == "[" + section + "]";
            continue;
        }
        if (!inside)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::string value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        // A key given twice keeps its first value, since emplace does not overwrite.
        out.emplace(key, value);
    }
    return out;
}

// The user's associations for the type, in mimeapps.list order.
std::vector<std::string> Associated(const std::string& mimeType)
{
    std::vector<std::string> out;
    std::vector<std::string> folders;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (configHome && *configHome)
        folders.push_back(configHome);
    else if (home && *home)
        folders.push_back(std::string(home) + "/.config");
    for (const std::string& data : DataFolders())
        folders.push_back(data + "/applications");
    // An earlier folder outranks a later one, and within a folder the defaults come before the
    // added associations. The type must already be in lower case, as only the file's key is
    // lowered here.
    for (const std::string& folder : folders)
        for (const char* section : { "Default Applications", "Added Associations" }) {
            std::map<std::string, std::string> entries = ReadSection(fs::path(folder) / "mimeapps.list", section);
            for (const auto& [key, value] : entries)
                if (Lower(key) == mimeType)
                    for (const std::string& id : Split(value, ';'))
                        if (std::find(out.begin(), out.end(), id) == out.end())
                            out.push_back(id);
        }
    return out;
}

} // namespace

// Works in two passes. The first records each entry under its file name, with the usable ones also
// listed in order; the second gives the associated programs, then the others that list the type.
// An empty result means that nothing suitable was found.
std::vector<DesktopApplication> DesktopApplications::forMimeType(const std::string& mimeTypeGiven)
{
    const std::string mimeType = Lower(mimeTypeGiven);
    std::map<std::string, std::pair<DesktopApplication, bool>> found; // id -> entry, lists the type
    std::vector<std::string> order;
    for (const std::string& data : DataFolders()) {
        std::error_code error;
        const fs::path folder = fs::path(data) / "applications";
        if (!fs::is_directory(folder, error))
            continue;
        std::vector<fs::path> files;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".desktop")
                files.push_back(it->path());
        // Directory iteration has no set order, so sorting keeps the result the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string id = file.filename().string();
            if (found.count(id))
                continue; // an earlier folder's entry of that name wins
            std::map<std::string, std::string> entry = ReadSection(file, "Desktop Entry");
            // Looking up an absent key yields an empty string, so a missing Type or Exec makes the
            // entry unusable while a missing Hidden or NoDisplay does not.
            const bool usable = entry["Type"] == "Application" && entry["Hidden"] != "true"
                && entry["NoDisplay"] != "true" && !entry["Exec"].empty();
            bool lists = false;
            for (const std::string& type : Split(entry["MimeType"], ';'))
                lists = lists || Lower(type) == mimeType;
            DesktopApplication application { id, entry["Name"].empty() ? id : entry["Name"], entry["Exec"] };
            // Unusable entries are recorded too: a hidden copy in the user's folder thus masks the
            // system's entry of the same name.
            found.emplace(id, std::make_pair(application, usable && lists));
            if (usable)
                order.push_back(id);
        }
    }
    std::vector<DesktopApplication> out;
    std::set<std::string> taken;
    for (const std::string& id : Associated(mimeType)) {
        auto it = found.find(id);
        // An association is enough without the entry listing the type itself, but the entry must
        // be usable. The set keeps a program from being offered twice.
        if (it != found.end() && std::find(order.begin(), order.end(), id) != order.end() && taken.insert(id).second)
            out.push_back(it->second.first);
    }
    for (const std::string& id : order)
        if (found[id].second && taken.insert(id).second)
            out.push_back(found[id].first);
    return out;
}

// Turns an Exec line and a file into the program and its arguments: "/opt/My App/run" in quotes,
// then --open %f, gives the path as one word, --open and the file. An empty result means that the
// line cannot be run.
std::vector<std::string> DesktopApplications::argumentsFor(const std::string& exec, const std::string& file)
{
    // Words split at unquoted spaces; inside double quotes a backslash
    // keeps the next of ", `, $ and \ literally.
    std::vector<std::string> words;
    std::string word;
    // The second flag remembers that quotes were opened, so a quoted empty argument still counts
    // as a word.
    bool quoted = false, any = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ' || c == '\t') {
            if (any || !word.empty())
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    // A quote that is never closed leaves the word boundaries unknown, so the whole line is
    // refused.
    if (quoted)
        return {};
    if (any || !word.empty())
        words.push_back(word);
    // Field codes: the file for %f %F %u %U, "%" for %%, the rest dropped.
    // The program itself is never a field code (the file would run).
    if (words.empty() || (words.front().size() == 2 && words.front()[0] == '%'))
        return {};
    std::vector<std::string> out;
    bool fileGiven = false;
    for (const std::string& w : words) {
        if (w == "%f" || w == "%F" || w == "%u" || w == "%U") {
            out.push_back(file);
            fileGiven = true;
            continue;
        }
        if (w.size() == 2 && w[0] == '%')
            continue;
        // Codes inside a longer word are handled by character pairs: "100%%" becomes "100%" and
        // "--name=%c" becomes "--name=".
        std::string expanded;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] == '%' && i + 1 < w.size()) {
                if (w[i + 1] == '%')
                    expanded += '%';
                ++i;
                continue;
            }
            expanded += w[i];
        }
        out.push_back(expanded);
    }
    if (out.empty() || out.front().empty())
        return {};
    // A line that names no place for the file gets it as the last argument.
    if (!fileGiven)
        out.push_back(file);
    return out;
}

bool DesktopApplications::launch(const DesktopApplication& application, const std::string& file)
{
    std::vector<std::string> arguments = argumentsFor(application.exec, file);
    if (arguments.empty())
        return false;
    // These pointers lead into the strings of the list above, which must stay unchanged until the
    // program is started. The closing null marks the end for the spawn call.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Started through a child that starts it and ends at once, so that no
    // zombie stays behind the app.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        pid_t grandchild = 0;
        // The name is searched for in PATH and no shell is involved, so a file name with spaces
        // stays one argument. Leaving by _exit skips the exit handlers and buffered output copied
        // from the app.
        const int status = ::posix_spawnp(&grandchild, argv[0], nullptr, nullptr, argv.data(), environ);
        ::_exit(status == 0 ? 0 : 127);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again; it is short because the child
    // ends right after the spawn.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // True says that the program was started, not that it opened the file.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string DesktopApplications::handOverFolder()
{
    const std::string folder = (fs::temp_directory_path() / ("kelmo-open-in-" + std::to_string(::getuid()))).string();
    // A folder left from an earlier run is accepted here and must then pass the owner check below.
    // The user id in the name, as in kelmo-open-in-1000, keeps users apart.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return {};
    struct stat info { };
    // Someone else's folder (or a link) of that name is not used.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    ::chmod(folder.c_str(), S_IRWXU);
    return folder;
}

void DesktopApplications::emptyHandOverFolder()
{
    // Not made when absent: nothing was handed over.
    const std::string folder = (fs::temp_directory_path() / ("kelmo-open-in-" + std::to_string(::getuid()))).string();
    struct stat info { };
    // lstat does not follow links, so a link of that name fails the folder test and nothing behind
    // it is deleted.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return;
    std::error_code error;
    // The contents go, subfolders included, while the folder itself stays for the next hand-over.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        fs::remove_all(it->path(), error);
}

} // namespace kelmo
