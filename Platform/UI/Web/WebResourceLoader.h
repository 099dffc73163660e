#pragma once

// Where the web view's sub-resources and links come from: data: URIs and
// files inside one container directory, nothing else. A base of "/" is the
// container's root, never the host's; ".." stops at that root; a path that
// resolves (through links) outside it, a file: URL and every network
// scheme are refused without being opened. Without a root no file is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class WebResourceLoader final {
public:
    // root: the container's directory on the host; empty reads no files.
    explicit WebResourceLoader(std::string root = {});

    const std::string& root() const { return m_root; }

    // Whether the address names a network scheme (http, https, ftp, ws...).
    static bool IsRemote(std::string_view url);
    // The URI scheme in lower case, empty for a relative reference.
    static std::string Scheme(std::string_view url);

    // The container path ("/a/b.png") a reference names against the base,
    // or nullopt when it is not a container path (a scheme, a data: URI).
    static std::optional<std::string> Resolve(std::string_view reference, std::string_view base);

    // The bytes of a data: URI or of a container file, at most cap of them;
    // nullopt with the reason in *error. *mime gets a data: URI's type.
    std::optional<std::vector<uint8_t>> Load(std::string_view reference, std::string_view base, size_t cap,
        std::string* error = nullptr, std::string* mime = nullptr) const;

    // A data: URI's bytes (base64 or percent-encoded), at most cap.
    static std::optional<std::vector<uint8_t>> DecodeDataURI(
        std::string_view uri, size_t cap, std::string* mime, std::string* error);

private:
    std::string m_root;
};

} // namespace kelmo
