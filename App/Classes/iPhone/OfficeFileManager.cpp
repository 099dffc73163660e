#include "App/Classes/iPhone/OfficeFileManager.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Number.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace kelmo {

namespace {

constexpr const char* kSettingsPath = "/settings.xml";

std::string DefaultContainerRoot()
{
    if (const char* root = std::getenv("KELMO_CONTAINER_ROOT"); root && *root)
        return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/kelmo";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/kelmo";
    return "/tmp/kelmo-container";
}

struct DefaultManagerSlot {
    std::mutex lock;
    std::unique_ptr<OfficeFileManager> manager;
};

DefaultManagerSlot& DefaultSlot()
{
    static DefaultManagerSlot* const s_slot = new DefaultManagerSlot();
    return *s_slot;
}

bool MakeFolders(const std::string& path)
{
    // Each missing level in turn, from the top.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::string();
    return resolved;
}

std::string SettingsEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SettingsUnescaped(std::string_view text)
{
    static const std::pair<std::string_view, char> kEntities[]
        = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i];
    }
    return out;
}

// The settings file's entries: <bool key="K">true</bool>, one a line as
// WriteSettings makes them; anything else in the file is skipped.
std::map<std::string, bool> ReadSettings(const std::string& hostPath)
{
    std::map<std::string, bool> settings;
    auto bytes = FileManager::ReadWholeFile(hostPath, OfficeFileManager::kMaxSettingsFileBytes);
    if (!bytes)
        return settings;
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    constexpr std::string_view kOpen = "<bool key=\"";
    for (size_t at = text.find(kOpen); at != std::string_view::npos; at = text.find(kOpen, at + 1)) {
        size_t keyStart = at + kOpen.size();
        size_t keyEnd = text.find('"', keyStart);
        if (keyEnd == std::string_view::npos)
            break;
        std::string_view rest = text.substr(keyEnd + 1);
        bool value;
        if (rest.starts_with(">true</bool>"))
            value = true;
        else if (rest.starts_with(">false</bool>"))
            value = false;
        else
            continue;
        settings[SettingsUnescaped(text.substr(keyStart, keyEnd - keyStart))] = value;
    }
    return settings;
}

} // namespace

OfficeFileManager::OfficeFileManager(std::string root) : m_root(std::move(root))
{
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    MakeFolders(m_root);
}

OfficeFileManager& OfficeFileManager::defaultManager()
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.manager)
        slot.manager = std::make_unique<OfficeFileManager>(DefaultContainerRoot());
    return *slot.manager;
}

void OfficeFileManager::SetDefaultRoot(const std::string& root)
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.manager = std::make_unique<OfficeFileManager>(root);
}

std::optional<std::string> OfficeFileManager::HostPath(const String& path) const
{
    std::string utf8 = path.FileSystemPath(); // "" for a NUL or a lone surrogate
    if (utf8.empty())
        return std::nullopt;
    std::string joined = m_root;
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('/', start);
        if (end == std::string::npos)
            end = utf8.size();
        std::string_view component(utf8.data() + start, end - start);
        if (component == "..")
            return std::nullopt;
        if (!component.empty() && component != ".") {
            joined += '/';
            joined += component;
        }
        start = end + 1;
    }
    // A link inside the root may point out of it: the deepest part of the
    // path that exists must resolve inside the root.
    std::string root = RealPath(m_root);
    if (root.empty())
        return std::nullopt;
    std::string probe = joined;
    while (true) {
        std::string resolved = RealPath(probe);
        if (!resolved.empty()) {
            if (resolved != root && !resolved.starts_with(root + "/"))
                return std::nullopt;
            break;
        }
        size_t slash = probe.rfind('/');
        if (slash == std::string::npos || probe.size() <= m_root.size())
            return std::nullopt;
        probe.resize(slash);
    }
    return joined;
}

Ref<String> OfficeFileManager::GetDocumentsFolder() const
{
    MakeFolders(m_root + "/Documents");
    return String::Create(u"/Documents");
}

Ref<String> OfficeFileManager::GetTemporaryFolder() const
{
    MakeFolders(m_root + "/tmp");
    return String::Create(u"/tmp");
}

bool OfficeFileManager::fileExistsAtPath(const String& path, bool* isDirectory) const
{
    if (isDirectory)
        *isDirectory = false;
    std::optional<std::string> host = HostPath(path);
    if (!host)
        return false;
    struct stat st { };
    if (::stat(host->c_str(), &st) != 0)
        return false;
    if (isDirectory)
        *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool OfficeFileManager::createDirectoryAtPath(const String& path) const
{
    std::optional<std::string> host = HostPath(path);
    if (!host)
        return false;
    struct stat st { };
    if (::lstat(host->c_str(), &st) == 0)
        return false; // already there: nothing was made
    return MakeFolders(*host);
}

RefPtr<Dictionary> OfficeFileManager::fileAttributesAtPath(const String& path, bool traverseLink) const
{
    std::optional<std::string> host = HostPath(path);
    if (!host)
        return nullptr;
    struct stat st { };
    if ((traverseLink ? ::stat(host->c_str(), &st) : ::lstat(host->c_str(), &st)) != 0)
        return nullptr;
    Ref<Dictionary> attributes = Dictionary::Create();
    attributes->Set(u"FileSize", Number::CreateInteger(static_cast<int64_t>(st.st_size)));
    double modified = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    attributes->Set(u"FileModificationDate", Date::Create(modified));
    const char16_t* type = S_ISREG(st.st_mode) ? u"Regular"
        : S_ISDIR(st.st_mode)                  ? u"Directory"
        : S_ISLNK(st.st_mode)                  ? u"SymbolicLink"
                                               : u"Other";
    attributes->Set(u"FileType", String::Create(type));
    return attributes;
}

bool OfficeFileManager::getBoolSetting(const String& key) const
{
    std::optional<std::string> host = HostPath(*String::CreateFromLatin1(kSettingsPath));
    if (!host)
        return false;
    auto settings = ReadSettings(*host);
    auto it = settings.find(key.UTF8());
    return it != settings.end() && it->second;
}

bool OfficeFileManager::setBoolSetting(bool flag, const String& key) const
{
    std::optional<std::string> host = HostPath(*String::CreateFromLatin1(kSettingsPath));
    if (!host)
        return false;
    // A key must be text an XML attribute can hold.
    for (char16_t unit : key.View()) {
        if ((unit < 0x20 && unit != u'\t') || (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0xFFFE || unit == 0xFFFF)
            return false;
    }
    if (key.IsEmpty())
        return false;
    auto settings = ReadSettings(*host);
    settings[key.UTF8()] = flag;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    for (const auto& [name, value] : settings)
        text += "  <bool key=\"" + SettingsEscaped(name) + "\">" + (value ? "true" : "false") + "</bool>\n";
    text += "</settings>\n";
    return FileManager::WriteAtomically(
        *host, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace kelmo
