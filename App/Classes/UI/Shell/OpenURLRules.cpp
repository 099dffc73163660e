/*
 * Turns untrusted URLs, paths and names into yes-or-no answers before a caller touches the file
 * system. A file URL is stripped of its scheme and local host, percent-decoded and then checked
 * component by component, so the checks see the characters the file system would see. The deletion
 * check works on a host path and adds lstat calls to its string tests, while the name checks are
 * pure string work. No state is kept between calls, and a refusal comes back as an empty optional,
 * false or the fallback name.
 */
#include "OpenURLRules.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdint>

#include <sys/stat.h>

namespace kelmo::OpenURLRules {

namespace {

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

bool ValidUTF8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // stray continuation byte such as 0x80 matches no pattern, gets 0 and is refused.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask strips the length bits from the lead byte. For 0xC3 0xA9 it leaves 3, and the
        // loop below makes (3 << 6) | 0x29 = 0xE9.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, this refuses overlong forms: 0xC0 0xAF decodes to 0x2F, below the
        // 0x80 a two-byte sequence must reach.
        static constexpr uint32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> HostPathFromFileURL(std::string_view url, std::string* error)
{
    if (url.size() < 7 || (url.substr(0, 7) != "file://" && url.substr(0, 7) != "FILE://")) {
        Fail(error, "not a file URL");
        return std::nullopt;
    }
    std::string_view rest = url.substr(7);
    // A longer host such as "localhostx" also loses nine characters here, but then starts with "x"
    // instead of "/" and is refused as another host.
    if (rest.substr(0, 9) == "localhost")
        rest.remove_prefix(9);
    if (rest.empty() || rest[0] != '/') {
        Fail(error, rest.empty() ? "no path" : "a file URL of another host");
        return std::nullopt;
    }
    if (rest.find_first_of("?#") != std::string_view::npos) {
        Fail(error, "a file URL with a query or fragment");
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is a bad escape. The second
        // digit is read only when the first was valid.
        int high = i + 2 < rest.size() ? Unicode::HexDigitValue(rest[i + 1]) : -1;
        int low = high >= 0 ? Unicode::HexDigitValue(rest[i + 2]) : -1;
        if (low < 0) {
            Fail(error, "a bad escape");
            return std::nullopt;
        }
        char c = char(high * 16 + low);
        if (c == '/' || c == '\0') {
            Fail(error, "an escaped \"/\" or NUL");
            return std::nullopt;
        }
        path += c;
        i += 2;
    }
    // This runs on the decoded path, so "%2E%2E" is caught just like "..".
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string_view component(path.data() + start, end - start);
        if (component == "." || component == "..") {
            Fail(error, "a \".\" or \"..\" in the path");
            return std::nullopt;
        }
        start = end + 1;
    }
    return path;
}

bool MayDeleteReceivedFile(const std::string& hostPath, const std::string& containerRoot)
{
    std::string root = containerRoot;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (hostPath.empty() || hostPath[0] != '/' || hostPath.find("//") != std::string::npos
        || hostPath.find('\0') != std::string::npos)
        return false;
    for (size_t start = 1; start <= hostPath.size();) {
        size_t end = std::min(hostPath.find('/', start), hostPath.size());
        std::string_view component(hostPath.data() + start, end - start);
        if (component == "." || component == "..")
            return false;
        start = end + 1;
    }
    // The prefix ends in "/" and the path must be longer than it, so neither the folder itself nor
    // a sibling such as "/tmpfiles" matches.
    for (const char* folder : { "/Inbox/", "/tmp/" }) {
        std::string prefix = root + folder;
        if (hostPath.size() <= prefix.size() || hostPath.compare(0, prefix.size(), prefix) != 0)
            continue;
        // No link between the root and the file: the folder and every
        // folder below it are real folders.
        size_t at = root.size();
        // With root "/c" and path "/c/tmp/a/f" this stops at the slashes after "tmp" and "a",
        // testing "/c/tmp" and "/c/tmp/a". The root's own components are not tested.
        while ((at = hostPath.find('/', at + 1)) != std::string::npos) {
            struct stat info;
            if (::lstat(hostPath.substr(0, at).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                return false;
        }
        struct stat info;
        return ::lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    return false;
}

std::string SafeEntryName(const std::string& stem, const std::string& extension, const std::string& untitled)
{
    static constexpr size_t kNameMax = 255;
    // The dot counts towards the limit: with extension "docx" a stem may have 250 bytes, since 250
    // + 4 + 1 = 255.
    bool safe = !stem.empty() && stem[0] != '.' && ValidUTF8(stem) && IsAcceptableNewName(stem)
        && stem.size() + (extension.empty() ? 0 : extension.size() + 1) <= kNameMax;
    for (unsigned char c : stem)
        safe = safe && c >= 0x20 && c != 0x7F;
    return safe ? stem : untitled;
}

bool IsAcceptableNewName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

} // namespace kelmo::OpenURLRules
