#pragma once

// The settings file "/settings.xml" of the container: one line of XML,
// the declaration, then <settings> with one element per key holding the
// value text in "val" and its type letter in "t" ("i" integer, "b" flag,
// "s" string, "t" a date as a 1900-system serial day number; "n" a number
// and "d" bytes in Base64, for objects stored with setObject). The newest
// key comes first; a key that was read but never set is an empty element.
// A key that is not an XML name (a path of the "scrollY_" keys) is stored
// as <key name="..." .../>. Values are escaped as XML attribute values.
//
// The file is read once per manager and held; every set rewrites it whole
// through the container's write (a temporary file renamed over it). A file
// that is present but cannot be read as settings is kept aside as
// "/settings.xml.unreadable" (one line says so) and every key reads as
// absent.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class ContainerFileSystem;

// The settings of one container, as the free functions below and the
// manager's typed operations see them.
class SettingsStore {
public:
    struct Attribute {
        std::u16string name;
        std::u16string value;
    };
    struct Entry {
        std::u16string key;
        std::vector<Attribute> attributes;
    };

    explicit SettingsStore(const ContainerFileSystem* fileSystem) : m_fileSystem(fileSystem) { }

    // The value text and type letter of a key; nullopt when it has no value.
    // A key not there yet gets an empty element (written with the next set).
    std::optional<std::u16string> Get(std::u16string_view key, std::u16string* type);
    // Stores the value and type and rewrites the file; false when the key or
    // value cannot be stored (empty, NUL, a character XML cannot hold) or
    // the write failed (the held value stays for this run).
    bool Set(std::u16string_view key, std::u16string_view value, std::u16string_view type);
    // Forgets the key in memory; the file loses it with the next set.
    void Remove(std::u16string_view key);
    // What a set writes.
    std::string Serialized() const;

    // Whether a key keeps the element form (an XML name without ":").
    static bool IsElementName(std::u16string_view key);
    // Whether text can be held in an XML attribute.
    static bool IsStorable(std::u16string_view text);

private:
    void Load();
    Entry& FindOrCreate(std::u16string_view key);

    const ContainerFileSystem* m_fileSystem;
    bool m_loaded = false;
    std::vector<Entry> m_entries;
};

// "/settings.xml".
Ref<String> GetSettingsFilePath();
// The store of the program's manager.
RefPtr<String> GetSettingString(const String& key, RefPtr<String>* type);
bool SetSettingString(const String& key, const String* value, const String& type);
void RemoveSetting(const String& key);

// Readings of value texts, whatever their letter.
int32_t SettingIntegerValue(std::u16string_view text);
bool SettingBoolValue(std::u16string_view text);

} // namespace kelmo
