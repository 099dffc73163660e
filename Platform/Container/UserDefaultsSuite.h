#pragma once

// An app group's shared store: the values of one group, kept as a JSON
// object in ROOT/Group/NAME.json (the folder 0700, the file 0600) so that
// other programs of the group (the watch) read what this one stored.
// Values are property values (ObjectJSON.h). setObject changes the store
// in memory; synchronize writes it through a new file renamed over the old
// one and answers whether that rename happened, so a caller announces an
// update only after a confirmed write.
//
// The name is one path component: not empty, at most kMaxNameBytes of
// printable ASCII other than '/', and not "." or "..". The folder must be
// a real folder (a link there is refused), and the file, when present, a
// regular file.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelmo {

class UserDefaultsSuite final {
public:
    static constexpr size_t kMaxNameBytes = 128;
    // The largest store written or read.
    static constexpr size_t kMaxStoreBytes = size_t(1) << 20;

    static bool IsValidName(std::string_view name);

    // The store of group name under the container root; what the file held
    // is read (a file that is missing or unreadable starts empty). Null,
    // with the reason in *error, for a name refused.
    static std::unique_ptr<UserDefaultsSuite> Open(
        const std::string& root, std::string_view name, std::string* error = nullptr);

    // Sets (or, with null, removes) the value of key. A value that is not a
    // property value, nests deeper than the JSON cap, or would make the
    // store longer than kMaxStoreBytes is refused (false) and nothing
    // changes.
    bool setObject(Object* value, std::u16string_view key);
    // Borrowed; null when absent.
    Object* objectForKey(std::u16string_view key) const;
    // Writes the store; true only when the new file replaced the old.
    bool synchronize();

    const std::string& path() const { return m_path; }
    // The store as JSON text, keys sorted.
    std::string text() const;

private:
    UserDefaultsSuite(std::string folder, std::string path);
    std::string m_folder;
    std::string m_path;
    Ref<Dictionary> m_values;
};

} // namespace kelmo
