#include "App/Classes/iPhone/OfficeFileManager.h"

#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Number.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace kelmo {

namespace {

constexpr const char* kSettingsPath = "/settings.xml";

struct DefaultManagerSlot {
    std::mutex lock;
    std::unique_ptr<OfficeFileManager> manager;
};

DefaultManagerSlot& DefaultSlot()
{
    static DefaultManagerSlot* const s_slot = new DefaultManagerSlot();
    return *s_slot;
}

std::unique_ptr<ContainerRoot> OpenRoot(const std::string& hostPath)
{
    if (hostPath.empty()) {
        ContainerLog("no container root: set KELMO_CONTAINER_ROOT, XDG_DATA_HOME or HOME");
        return nullptr;
    }
    ContainerError error;
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(hostPath, &error);
    if (!root)
        ContainerLog(error.message);
    return root;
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
// setBoolSetting writes them; anything else in the file is skipped.
std::map<std::string, bool> ReadSettings(const ContainerFileSystem* fs)
{
    std::map<std::string, bool> settings;
    std::unique_ptr<ContainerReadStream> stream = fs ? fs->openReadStream(kSettingsPath) : nullptr;
    if (!stream)
        return settings;
    // One byte past the cap tells an oversized file, which reads as empty.
    std::vector<uint8_t> bytes(OfficeFileManager::kMaxSettingsFileBytes + 1);
    size_t filled = 0;
    while (filled < bytes.size()) {
        int64_t count = stream->read(std::span<uint8_t>(bytes).subspan(filled));
        if (count < 0)
            return settings;
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    if (filled > OfficeFileManager::kMaxSettingsFileBytes)
        return settings;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), filled);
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

OfficeFileManager::OfficeFileManager(const std::string& hostPath) : m_ownedRoot(OpenRoot(hostPath))
{
    m_root = m_ownedRoot.get();
}

OfficeFileManager::OfficeFileManager(const ContainerRoot& root) : m_root(&root) { }

OfficeFileManager& OfficeFileManager::defaultManager()
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.manager) {
        std::string notice;
        std::string root = ContainerRoot::Resolve(std::string(), ContainerRoot::ProcessEnvironment(), &notice);
        if (!notice.empty())
            ContainerLog(notice);
        slot.manager = std::make_unique<OfficeFileManager>(root);
    }
    return *slot.manager;
}

void OfficeFileManager::SetDefaultRoot(const std::string& hostPath)
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.manager = std::make_unique<OfficeFileManager>(hostPath);
}

void OfficeFileManager::SetDefaultContainerRoot(const ContainerRoot& root)
{
    DefaultManagerSlot& slot = DefaultSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.manager = std::make_unique<OfficeFileManager>(root);
}

Ref<String> OfficeFileManager::GetDocumentsFolder() const
{
    if (const ContainerFileSystem* fs = FileSystem())
        fs->createFolder("/Documents");
    return String::Create(u"/Documents");
}

Ref<String> OfficeFileManager::GetTemporaryFolder() const
{
    if (const ContainerFileSystem* fs = FileSystem())
        fs->createFolder("/tmp");
    return String::Create(u"/tmp");
}

bool OfficeFileManager::fileExistsAtPath(const String& path, bool* isDirectory) const
{
    bool folder = false;
    const ContainerFileSystem* fs = FileSystem();
    bool there = fs && fs->exists(path.FileSystemPath(), &folder);
    if (isDirectory)
        *isDirectory = there && folder;
    return there;
}

bool OfficeFileManager::createDirectoryAtPath(const String& path) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return false;
    std::string p = path.FileSystemPath();
    if (fs->exists(p))
        return false; // already there: nothing was made
    return fs->createFolder(p);
}

RefPtr<Dictionary> OfficeFileManager::fileAttributesAtPath(const String& path, bool) const
{
    const ContainerFileSystem* fs = FileSystem();
    std::optional<ContainerFileStatus> status = fs ? fs->status(path.FileSystemPath()) : std::nullopt;
    if (!status)
        return nullptr;
    Ref<Dictionary> attributes = Dictionary::Create();
    attributes->Set(u"FileSize", Number::CreateInteger(static_cast<int64_t>(status->size)));
    attributes->Set(u"FileModificationDate", Date::Create(static_cast<double>(status->modificationTime)));
    attributes->Set(u"FileType", String::Create(status->isFolder ? u"Directory" : u"Regular"));
    return attributes;
}

Ref<Data> OfficeFileManager::readSecureFile(const String& path) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return Data::Create();
    return Data::Create(fs->readFile(path.FileSystemPath()).value_or(std::vector<uint8_t>()));
}

bool OfficeFileManager::writeSecureFile(const String& path, std::span<const uint8_t> bytes) const
{
    const ContainerFileSystem* fs = FileSystem();
    return fs && fs->writeFile(path.FileSystemPath(), bytes);
}

bool OfficeFileManager::writeSecureFile(const String& path, const Data& bytes) const
{
    return writeSecureFile(path, bytes.Span());
}

bool OfficeFileManager::moveItemAtPath(const String& from, const String& to) const
{
    const ContainerFileSystem* fs = FileSystem();
    return fs && fs->move(from.FileSystemPath(), to.FileSystemPath());
}

bool OfficeFileManager::copyItemAtPath(const String& from, const String& to) const
{
    const ContainerFileSystem* fs = FileSystem();
    return fs && fs->copy(from.FileSystemPath(), to.FileSystemPath());
}

bool OfficeFileManager::removeItemAtPath(const String& path) const
{
    const ContainerFileSystem* fs = FileSystem();
    return fs && fs->remove(path.FileSystemPath());
}

RefPtr<Array> OfficeFileManager::contentsOfDirectoryAtPath(const String& path) const
{
    const ContainerFileSystem* fs = FileSystem();
    std::optional<std::vector<std::string>> names = fs ? fs->list(path.FileSystemPath()) : std::nullopt;
    if (!names)
        return nullptr;
    Ref<MutableArray> contents = MutableArray::Create(static_cast<uint32_t>(names->size()));
    for (const std::string& name : *names)
        contents->Add(String::CreateFromUTF8Lossy(name).get());
    return contents;
}

bool OfficeFileManager::getBoolSetting(const String& key) const
{
    auto settings = ReadSettings(FileSystem());
    auto it = settings.find(key.UTF8());
    return it != settings.end() && it->second;
}

bool OfficeFileManager::setBoolSetting(bool flag, const String& key) const
{
    const ContainerFileSystem* fs = FileSystem();
    if (!fs)
        return false;
    // A key must be text an XML attribute can hold.
    for (char16_t unit : key.View()) {
        if ((unit < 0x20 && unit != u'\t') || (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0xFFFE || unit == 0xFFFF)
            return false;
    }
    if (key.IsEmpty())
        return false;
    auto settings = ReadSettings(fs);
    settings[key.UTF8()] = flag;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    for (const auto& [name, value] : settings)
        text += "  <bool key=\"" + SettingsEscaped(name) + "\">" + (value ? "true" : "false") + "</bool>\n";
    text += "</settings>\n";
    return fs->writeFile(
        kSettingsPath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace kelmo
