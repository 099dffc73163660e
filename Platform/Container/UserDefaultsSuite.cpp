/*
 * Loads one group's JSON object into a dictionary, lets callers change it in memory and writes it
 * back whole. Open checks the name, builds the path and reads through ReadStore without creating
 * anything on disk. setObject adopts a new value only after a trial serialization under the size
 * cap, and synchronize then makes the folder and replaces the file. Changes not followed by
 * synchronize end with the object. Two objects open on one path do not see each other's changes,
 * and the later synchronize replaces the earlier store.
 */
#include "Platform/Container/UserDefaultsSuite.h"

#include "Platform/Container/ObjectJSON.h"
#include "Platform/Foundation/AtomicFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kelmo {

namespace {

// The folder as a real folder of ours: made 0700 when missing; a link or
// another kind of file is refused.
bool UsableFolder(const std::string& path, bool create)
{
    // lstat does not follow a final link, so a link to a folder fails the S_ISDIR test below.
    struct stat info { };
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || !create)
            return false;
        // EEXIST means something appeared since the first lstat; the second one judges what it is.
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (lstat(path.c_str(), &info) != 0)
            return false;
    }
    return S_ISDIR(info.st_mode);
}

// The file's bytes, or nothing when it is missing, not a regular file, or
// longer than the cap.
std::optional<std::string> ReadStore(const std::string& path)
{
    // O_NOFOLLOW makes a link fail here, and O_NONBLOCK keeps a FIFO without a writer from hanging
    // open before fstat can reject it.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    std::string bytes;
    bool ok
        = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= UserDefaultsSuite::kMaxStoreBytes;
    if (ok) {
        char buffer[16384];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // Zero is the end of the file; a read error discards the bytes gathered so far.
                ok = got == 0;
                break;
            }
            bytes.append(buffer, size_t(got));
            // The file can grow after fstat, so the cap is tested again on what was really read.
            if (bytes.size() > UserDefaultsSuite::kMaxStoreBytes) {
                ok = false;
                break;
            }
        }
    }
    close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

bool UserDefaultsSuite::IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..")
        return false;
    // The range leaves out the space too: "a b" is refused, "org.kelmo.office" passes.
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7e || c == '/' || c == '\\')
            return false;
    }
    return true;
}

UserDefaultsSuite::UserDefaultsSuite(std::string folder, std::string path)
    : m_folder(std::move(folder)),
      m_path(std::move(path)),
      m_values(Dictionary::Create())
{
}

std::unique_ptr<UserDefaultsSuite> UserDefaultsSuite::Open(
    const std::string& root, std::string_view name, std::string* error)
{
    if (!IsValidName(name)) {
        if (error)
            *error = "the group name is not one plain path component";
        return nullptr;
    }
    if (root.empty() || root.find('\0') != std::string::npos) {
        if (error)
            *error = "no container root";
        return nullptr;
    }
    std::string folder = root;
    if (folder.back() != '/')
        folder += '/';
    folder += "Group";
    // Root "/data" and name "g" give "/data/Group/g.json"; the checked name cannot add another
    // path component.
    std::string path = folder + "/" + std::string(name) + ".json";
    std::unique_ptr<UserDefaultsSuite> suite(new UserDefaultsSuite(folder, path));
    // Bytes that do not parse, or parse to something other than an object, leave the empty
    // dictionary in place and set no error.
    if (const std::optional<std::string> bytes = ReadStore(path)) {
        if (RefPtr<Object> stored = ObjectJSON::Parse(*bytes)) {
            if (auto* values = DynamicCast<Dictionary>(stored.get()))
                suite->m_values = *values;
        }
    }
    return suite;
}

bool UserDefaultsSuite::setObject(Object* value, std::u16string_view key)
{
    if (!value) {
        m_values->Remove(key);
        return true;
    }
    // The value is tried by itself first, so one that cannot be written is refused before the
    // store is rebuilt.
    std::optional<std::string> alone = ObjectJSON::Serialize(*value, kMaxStoreBytes);
    if (!alone)
        return false;
    // The whole store must stay within the cap.
    Ref<Dictionary> next = Dictionary::Create();
    for (const auto& [k, v] : m_values->Entries())
        next->Set(k, v);
    next->Set(key, value);
    if (!ObjectJSON::Serialize(*next, kMaxStoreBytes))
        return false;
    // The trial dictionary replaces the old one only here, which is why each refusal above leaves
    // the store as it was.
    m_values = next;
    return true;
}

Object* UserDefaultsSuite::objectForKey(std::u16string_view key) const
{
    return m_values->Find(key);
}

std::string UserDefaultsSuite::text() const
{
    return ObjectJSON::Serialize(*m_values, kMaxStoreBytes).value_or("{}");
}

bool UserDefaultsSuite::synchronize()
{
    if (!UsableFolder(m_folder, true))
        return false;
    // A special file there would be written through, not replaced.
    struct stat info { };
    if (lstat(m_path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    const std::optional<std::string> bytes = ObjectJSON::Serialize(*m_values, kMaxStoreBytes);
    if (!bytes)
        return false;
    AtomicFileWriter writer(m_path, AtomicFileWriter::Content::Private);
    // Writing in place could show another program half a store, and true has to mean that the file
    // was replaced.
    if (writer.Failed() || writer.WritesInPlace())
        return false;
    const std::string line = *bytes + "\n";
    if (!writer.Write({ reinterpret_cast<const uint8_t*>(line.data()), line.size() }))
        return false;
    return writer.Commit();
}

} // namespace kelmo
