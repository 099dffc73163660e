#include "ContainerOutbox.h"

#include "ContainerJSON.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace kelmo {

namespace {

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::span<const uint8_t> TextBytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// Writes bytes under a fresh name in folder; the path written.
std::optional<std::string> WriteFresh(const ContainerFileSystem& fs, const std::string& folder, const char* extension,
    std::span<const uint8_t> bytes, ContainerError* error, std::string* stem = nullptr)
{
    if (!fs.createFolder(folder, error))
        return std::nullopt;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ContainerOutbox::NewName(extension);
        std::string path = folder + "/" + name;
        ContainerError probe;
        if (fs.status(path, &probe))
            continue;
        if (!fs.writeFile(path, bytes, error))
            return std::nullopt;
        if (stem)
            *stem = name.substr(0, name.size() - std::char_traits<char>::length(extension));
        return path;
    }
    Fail(error, ContainerErrorCode::Exists, "no free name in " + folder);
    return std::nullopt;
}

} // namespace

std::string ContainerOutbox::NewName(const char* extension)
{
    static std::atomic<uint64_t> counter { 0 };
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::gmtime_r(&now, &tm);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ-%ld-%llu%s", tm.tm_year + 1900, tm.tm_mon + 1,
        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, long(::getpid()), (unsigned long long)++counter, extension);
    return buffer;
}

std::optional<std::string> ContainerOutbox::writeMessage(const MailMessage& message, ContainerError* error) const
{
    return writeMessageTo("/Outbox", message, error);
}

std::optional<std::string> ContainerOutbox::writeMessageTo(
    const std::string& folder, const MailMessage& message, ContainerError* error) const
{
    std::string name = NewName("");
    std::string text = message.Serialize(std::time(nullptr), name);
    return WriteFresh(m_fileSystem, folder, ".eml", TextBytes(text), error);
}

std::optional<std::string> ContainerOutbox::sendFile(const std::string& path, ContainerError* error) const
{
    std::optional<std::vector<uint8_t>> bytes = m_fileSystem.readFile(path, error);
    if (!bytes)
        return std::nullopt;
    std::string name = FileNameOf(path);
    MailMessage message;
    std::string user;
    if (const char* login = std::getenv("USER"))
        user = login;
    if (!message.setFrom({ "", user + "@localhost" }))
        message.setFrom({ "", "user@localhost" });
    message.setSubject(name);
    message.setText("Sent from Kelmo Office: " + MailMessage::HeaderSafe(name) + "\r\n");
    message.addAttachment({ name, MailMessage::ContentTypeForName(name), std::move(*bytes) });
    return writeMessage(message, error);
}

std::optional<std::string> ContainerOutbox::printFile(
    const std::string& path, const std::string& sourceApp, ContainerError* error) const
{
    std::optional<std::vector<uint8_t>> bytes = m_fileSystem.readFile(path, error);
    if (!bytes)
        return std::nullopt;
    std::string stem;
    std::optional<std::string> written = WriteFresh(m_fileSystem, "/Outbox/print", ".bin", *bytes, error, &stem);
    if (!written)
        return std::nullopt;
    JSONValue job = JSONValue::Object();
    job.set("file", JSONValue::String(*written));
    job.set("name", JSONValue::String(FileNameOf(path)));
    job.set("source", JSONValue::String(sourceApp));
    job.set("time", JSONValue::Integer(std::time(nullptr)));
    job.set("bytes", JSONValue::Integer(int64_t(bytes->size())));
    std::string line = job.Serialize() + "\n";
    if (!m_fileSystem.writeFile("/Outbox/print/" + stem + ".json", TextBytes(line), error)) {
        m_fileSystem.remove(*written);
        return std::nullopt;
    }
    return written;
}

} // namespace kelmo
