/*
 * Turns the program's arguments into checked options, and host files into container copies with
 * file URLs. ParseArguments goes through the arguments once, using Is to recognise an option that
 * takes a value and TakeValue to fetch it; the first bad option ends the parse with no result and,
 * if asked for, a message. ImportFiles works on host paths and reports failures file by file
 * instead. Nothing is kept between calls.
 */
#include "AppProgram.h"

#include "App/BundleInfo.h"

namespace kelmo::AppProgram {

namespace {

// Accepts "--idiom=pad" and "--idiom pad". The second form moves index on to the value, so the
// caller's loop does not read "pad" again as a file. The next argument is taken whatever it looks
// like: "--container --help" names a folder "--help".
bool TakeValue(const std::vector<std::string>& arguments, size_t& index, const std::string& name, std::string& value,
    std::string* error)
{
    const std::string& argument = arguments[index];
    if (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (index + 1 >= arguments.size()) {
        if (error)
            *error = name + " needs a value";
        return false;
    }
    value = arguments[++index];
    return true;
}

// The '=' test keeps a longer name apart: "--idioms" is not "--idiom". A match here is what
// TakeValue relies on, since it treats an argument without "name=" as the bare name.
bool Is(const std::string& argument, const std::string& name)
{
    return argument == name
        || (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0
            && argument[name.size()] == '=');
}

} // namespace

// Options may stand before, between or after files. --help and --version only set a flag and the
// parse goes on, so "--help --bogus" still fails. error is written only on failure and may be
// null.
std::optional<Options> ParseArguments(const std::vector<std::string>& arguments, std::string* error)
{
    Options options;
    bool haveContainer = false, haveIdiom = false, haveExternal = false, optionsEnded = false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // The empty test must come before argument[0] is compared. An empty argument and a lone
        // "-" count as files, and after "--" so does everything, even a second "--".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (Is(argument, "--container")) {
            if (haveContainer) {
                if (error)
                    *error = "--container given twice";
                return std::nullopt;
            }
            if (!TakeValue(arguments, index, "--container", options.container, error))
                return std::nullopt;
            // Both "--container=" and a separate empty argument pass TakeValue with an empty
            // value, so they are caught here.
            if (options.container.empty()) {
                if (error)
                    *error = "--container needs a folder";
                return std::nullopt;
            }
            haveContainer = true;
        } else if (Is(argument, "--idiom")) {
            std::string value;
            if (haveIdiom) {
                if (error)
                    *error = "--idiom given twice";
                return std::nullopt;
            }
            if (!TakeValue(arguments, index, "--idiom", value, error))
                return std::nullopt;
            if (value == "phone")
                options.idiom = Idiom::kPhone;
            else if (value == "pad")
                options.idiom = Idiom::kPad;
            else {
                if (error)
                    *error = "--idiom is pad or phone, not \"" + value + "\"";
                return std::nullopt;
            }
            haveIdiom = true;
        } else if (Is(argument, "--external-display")) {
            std::string value;
            if (haveExternal) {
                if (error)
                    *error = "--external-display given twice";
                return std::nullopt;
            }
            if (!TakeValue(arguments, index, "--external-display", value, error))
                return std::nullopt;
            const std::optional<UIExternalDisplayOption> external = UIExternalDisplayOption::Parse(value);
            if (!external) {
                if (error)
                    *error = "--external-display is auto, off or WIDTHxHEIGHT (1 to 16384 each)";
                return std::nullopt;
            }
            options.externalDisplay = *external;
            haveExternal = true;
        } else {
            if (error)
                *error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    return options;
}

// The option names and size format are plain text here, not drawn from ParseArguments, so a
// changed option has to be changed in both.
std::string UsageText()
{
    return "usage: kelmo-office [--container DIR] [--idiom pad|phone]\n"
           "                    [--external-display auto|WxH|off] [FILE...]\n"
           "       kelmo-office --help | --version\n"
           "Opens the office app over the container's Documents folder (DIR, else\n"
           "$KELMO_CONTAINER_ROOT, else ~/.local/share/kelmo-office). Each FILE is\n"
           "copied into the container's Inbox and opened from there; the file given\n"
           "is only read.\n"
           "--external-display connects a second screen at start: auto takes the\n"
           "display's second X screen (else its second monitor), WxH opens a window\n"
           "of that size, off (the default) has none. Control+Alt+D in the main\n"
           "window unplugs it or plugs it again; closing its window unplugs it.\n"
           "Exit status: 0 when the window is closed, 1 when the display or the\n"
           "container cannot be had, 2 for a usage error.\n";
}

std::string VersionText()
{
    return std::string("kelmo-office (") + BundleInfo::kBundleName + ") " + BundleInfo::kBundleVersion + "\n";
}

std::string FileURLForPath(const std::string& absolutePath)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Works byte by byte, so a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9". The bytes
    // must be unsigned: a negative char would make c >> 4 a negative index into kHex.
    for (unsigned char c : absolutePath) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// Gives one entry for each path, in the same order, duplicates included. A file that fails does
// not stop the rest: its entry carries error in place of inboxPath and url.
std::vector<HandedFile> ImportFiles(const SecureContainer& container, const std::vector<std::string>& hostPaths)
{
    std::vector<HandedFile> handed;
    handed.reserve(hostPaths.size());
    for (const std::string& hostPath : hostPaths) {
        HandedFile file;
        file.hostPath = hostPath;
        ContainerError error;
        if (std::optional<std::string> copy = container.inbox().importHostFile(hostPath, &error)) {
            file.inboxPath = *copy;
            // The inbox path is relative to the container's root, and the two are joined with no
            // separator added. The URL therefore names the copy, not the host file.
            file.url = FileURLForPath(container.root().hostPath() + *copy);
        } else {
            // A failure without a message still gets a text, so an entry that failed never has an
            // empty error.
            file.error = error.message.empty() ? std::string("cannot be copied into the container") : error.message;
        }
        handed.push_back(std::move(file));
    }
    return handed;
}

} // namespace kelmo::AppProgram
