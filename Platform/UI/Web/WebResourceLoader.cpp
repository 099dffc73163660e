/*
 * Turns a reference found in a page into bytes, either decoded from a data: URI or read from a
 * file under one root directory. Load is the way in: it sorts the reference by scheme, hands data:
 * URIs to DecodeDataURI, and has Resolve turn the rest into a clean container path. That path is
 * joined to the root, its links are followed, and it is opened only if it still lies under the
 * root. Nothing but the root string is kept between calls.
 */
#include "Platform/UI/Web/WebResourceLoader.h"

#include "Platform/Foundation/Unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace kelmo {

namespace {

// %XX sequences decoded; false for an escaped NUL.
bool PercentDecode(std::string_view in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        // A '%' without two hex digits after it is copied as it stands, so "100%" stays "100%".
        if (in[i] == '%' && i + 2 < in.size()) {
            int high = Unicode::HexDigitValue(in[i + 1]);
            int low = Unicode::HexDigitValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                char c = static_cast<char>(high * 16 + low);
                // File paths are later passed as C strings, which would end early at a NUL.
                if (c == 0)
                    return false;
                out.push_back(c);
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return true;
}

bool ReadWhole(const std::string& path, size_t cap, std::vector<uint8_t>& bytes, std::string& error)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the regular-file test below
    // then refuses it. O_NOFOLLOW refuses a link as the last component, so callers pass a path
    // whose links are already resolved.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error = "the file cannot be opened";
        return false;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    // Checked before the resize, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        ::close(fd);
        error = "the file is larger than the view takes";
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Reads at most the size fstat gave, so a file growing meanwhile cannot pass the cap; one that
    // shrank ends the loop early and the buffer is cut to what came.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

} // namespace

WebResourceLoader::WebResourceLoader(std::string root) : m_root(std::move(root)) { }

std::string WebResourceLoader::Scheme(std::string_view url)
{
    size_t i = 0;
    while (i < url.size()
        && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.'))
        ++i;
    // A scheme needs a leading letter and a colon straight after its characters: "a/b:c" stops at
    // the slash and has none.
    if (i == 0 || i >= url.size() || url[i] != ':' || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme(url.substr(0, i));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool WebResourceLoader::IsRemote(std::string_view url)
{
    // A reference starting "//" names a host too.
    if (url.size() >= 2 && url[0] == '/' && url[1] == '/')
        return true;
    std::string scheme = Scheme(url);
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ftps" || scheme == "ws"
        || scheme == "wss" || scheme == "gopher" || scheme == "sftp";
}

std::optional<std::string> WebResourceLoader::Resolve(std::string_view reference, std::string_view base)
{
    if (!Scheme(reference).empty() || (reference.size() >= 2 && reference[0] == '/' && reference[1] == '/'))
        return std::nullopt;
    // The query and fragment name nothing in a file.
    size_t cut = reference.find_first_of("?#");
    if (cut != std::string_view::npos)
        reference = reference.substr(0, cut);
    std::string decoded;
    // Decoding comes after the cut, so "%23" stays a '#' in a file name, and before the split, so
    // "%2e%2e" counts as "..".
    if (!PercentDecode(reference, decoded) || decoded.find('\\') != std::string::npos)
        return std::nullopt;
    std::string joined;
    if (!decoded.empty() && decoded[0] == '/') {
        joined = decoded;
    } else {
        // The base's folder; a base that is no container path is the root.
        std::string folder = "/";
        if (Scheme(base).empty() && !base.empty() && base[0] == '/') {
            std::string_view b = base.substr(0, base.find_first_of("?#"));
            // Keeps everything up to the last slash: "/a/b.html?x" gives "/a/", and "/" gives
            // itself.
            folder = std::string(b.substr(0, b.rfind('/') + 1));
        }
        joined = folder + decoded;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos)
            slash = joined.size();
        std::string part = joined.substr(start, slash - start);
        // A ".." with nothing left to remove is dropped, so "/../../x" becomes "/x". Empty parts
        // and "." vanish too, which makes "/a//./b" into "/a/b".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = slash + 1;
    }
    std::string path;
    for (const std::string& part : parts)
        path += "/" + part;
    return path.empty() ? std::string("/") : path;
}

std::optional<std::vector<uint8_t>> WebResourceLoader::DecodeDataURI(
    std::string_view uri, size_t cap, std::string* mime, std::string* error)
{
    auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (Scheme(uri) != "data")
        return fail("not a data: URI");
    // Drops "data:", five characters in whichever case it was written.
    uri.remove_prefix(5);
    size_t comma = uri.find(',');
    if (comma == std::string_view::npos)
        return fail("a data: URI without a comma");
    std::string_view header = uri.substr(0, comma);
    std::string_view payload = uri.substr(comma + 1);
    bool base64 = header.size() >= 7 && header.substr(header.size() - 7) == ";base64";
    if (base64)
        header.remove_suffix(7);
    // The type ends at the first ';', so "text/css;charset=utf-8" gives "text/css". It is set
    // before the payload is checked, so it may be filled even when the call fails.
    if (mime)
        *mime = std::string(header.substr(0, header.find(';')));
    // Refused before decoding: the encoded form bounds the decoded size.
    const size_t limit = base64 ? cap / 3 * 4 + 8 : (cap > SIZE_MAX / 3 ? SIZE_MAX : cap * 3);
    // Four base64 characters carry three bytes, and an escaped byte takes three characters. With a
    // cap of 10 the base64 limit is 10 / 3 * 4 + 8 = 20, enough for the 16 characters that 10
    // bytes need.
    if (payload.size() > limit)
        return fail("a data: URI larger than the view takes");
    std::vector<uint8_t> bytes;
    if (base64) {
        uint32_t accum = 0;
        int bits = 0;
        for (char c : payload) {
            int v;
            if (c >= 'A' && c <= 'Z')
                v = c - 'A';
            else if (c >= 'a' && c <= 'z')
                v = c - 'a' + 26;
            else if (c >= '0' && c <= '9')
                v = c - '0' + 52;
            else if (c == '+' || c == '-')
                v = 62;
            else if (c == '/' || c == '_')
                v = 63;
            else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '%')
                continue;
            else
                return fail("a data: URI with a character outside base64");
            // Each character adds six bits, and a byte leaves once eight are waiting. For "TW", 19
            // and 22 make 1238 in 12 bits; shifted right by 4 that is 77, 'M'. Older bits above
            // the byte are cut by the cast, and fewer than eight left at the end are dropped.
            accum = (accum << 6) | static_cast<uint32_t>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<uint8_t>(accum >> bits));
                if (bytes.size() > cap)
                    return fail("a data: URI larger than the view takes");
            }
        }
    } else {
        std::string decoded;
        PercentDecode(payload, decoded);
        // Still needed after the first limit, since unescaped text decodes one to one and may be
        // three times the cap.
        if (decoded.size() > cap)
            return fail("a data: URI larger than the view takes");
        bytes.assign(decoded.begin(), decoded.end());
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> WebResourceLoader::Load(
    std::string_view reference, std::string_view base, size_t cap, std::string* error, std::string* mime) const
{
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<std::vector<uint8_t>> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    std::string scheme = Scheme(reference);
    if (scheme == "data")
        return DecodeDataURI(reference, cap, mime, error);
    if (IsRemote(reference))
        return fail("online pages are off in this edition");
    if (!scheme.empty())
        return fail("the address's scheme \"" + scheme + "\" is not read");
    std::optional<std::string> path = Resolve(reference, base);
    // "/" is the root directory itself, not a file.
    if (!path || *path == "/")
        return fail("not a file inside the container");
    if (m_root.empty())
        return fail("no container to read files from");
    char rootReal[PATH_MAX];
    // The root is resolved as well, so the prefix test below compares two link-free paths.
    if (!::realpath(m_root.c_str(), rootReal))
        return fail("the container cannot be found");
    std::string full = std::string(rootReal) + *path;
    char fullReal[PATH_MAX];
    if (!::realpath(full.c_str(), fullReal))
        return fail("no such file in the container");
    // Links inside the container may not lead out of it.
    std::string resolved(fullReal);
    // The closing slash keeps a root of "/srv/box" from accepting "/srv/boxes/a"; a root of "/"
    // already ends in one.
    std::string rootPrefix = std::string(rootReal) == "/" ? "/" : std::string(rootReal) + "/";
    if (resolved.compare(0, rootPrefix.size(), rootPrefix) != 0)
        return fail("the path leaves the container");
    std::vector<uint8_t> bytes;
    // Opens the resolved path, the one just tested, rather than the joined one; a link that stays
    // inside the container therefore still loads despite O_NOFOLLOW.
    if (!ReadWhole(resolved, cap, bytes, why))
        return fail(why);
    return bytes;
}

} // namespace kelmo
