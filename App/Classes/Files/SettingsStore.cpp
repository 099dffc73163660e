/*
 * Keeps the settings as an ordered list of entries in memory, backed by one XML file. Get, Set and
 * Remove each call Load first, which reads the file once. Set rewrites the whole file from the
 * list, whereas Remove and the empty entry that Get adds for an unknown key change memory alone
 * and reach the file with the next successful Set. The free functions at the end work on the store
 * of the program's file manager, and the last two turn stored text into numbers and flags.
 */
#include "App/Classes/Files/SettingsStore.h"

#include "App/Classes/Files/VeskFileManager.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Container/ContainerFileSystem.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Unicode.h"

#include <climits>

namespace kelmo {

namespace {

constexpr const char* kSettingsPath = "/settings.xml";
constexpr const char* kAsidePath = "/settings.xml.unreadable";
constexpr std::u16string_view kKeyElement = u"key";

bool IsNameStart(char16_t c)
{
    // Surrogates pass this range test; IsElementName turns them away itself.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameCharacter(char16_t c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

void AppendEscaped(std::u16string& out, std::u16string_view text)
{
    // Each unit is looked at once, so an ampersand written by an escape is not escaped again:
    // "A&B" grows by one entity. The quote matters because every attribute value is written
    // between double quotes.
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        // Kept as written: a parser turns these into spaces otherwise.
        case u'\t':
            out += u"&#9;";
            break;
        case u'\n':
            out += u"&#10;";
            break;
        case u'\r':
            out += u"&#13;";
            break;
        default:
            out += c;
        }
    }
}

const std::u16string* FindAttribute(const SettingsStore::Entry& entry, std::u16string_view name)
{
    for (const SettingsStore::Attribute& attribute : entry.attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

void SetAttribute(SettingsStore::Entry& entry, std::u16string_view name, std::u16string_view value)
{
    // Overwriting in place keeps one attribute per name. XML forbids a repeated attribute, and
    // Load takes nothing from a file that is not well-formed.
    for (SettingsStore::Attribute& attribute : entry.attributes) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    entry.attributes.push_back({ std::u16string(name), std::u16string(value) });
}

SettingsStore& ProgramStore()
{
    auto* manager = dynamic_cast<VeskFileManager*>(&OfficeFileManager::defaultManager());
    static SettingsStore s_none(nullptr);
    return manager ? manager->settingsStore() : s_none;
}

} // namespace

bool SettingsStore::IsElementName(std::u16string_view key)
{
    // A key that fails here is still stored, but as the name attribute of a "key" element.
    // "scrollY_/a.pdf" goes that way because of its slash, and so does a key that starts with a
    // digit.
    if (key.empty() || !IsNameStart(key[0]))
        return false;
    for (char16_t c : key)
        if (!IsNameCharacter(c) || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    return true;
}

bool SettingsStore::IsStorable(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // XML 1.0 cannot hold the other control characters, even as references. One of them in the
        // file would cost every setting at the next Load, so Set refuses it beforehand.
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a low one right after it: D83D DE00 passes, D83D alone does
            // not. The pair is then skipped as one, so its low half is not met by the test for
            // strays below.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
    }
    return true;
}

void SettingsStore::Load()
{
    if (m_loaded)
        return;
    // Set before the reading, so a missing or refused file is not tried again; the store then goes
    // on from an empty list.
    m_loaded = true;
    if (!m_fileSystem)
        return;
    ContainerError error;
    std::unique_ptr<ContainerReadStream> stream = m_fileSystem->openReadStream(kSettingsPath, &error);
    if (!stream)
        return; // no file: every key reads as absent
    // One byte past the cap tells an oversized file.
    std::vector<uint8_t> bytes(VeskFileManager::kMaxSettingsFileBytes + 1);
    size_t filled = 0;
    bool readable = true;
    while (filled < bytes.size()) {
        // A read may give fewer bytes than asked for, so reading goes on until 0 for the end, a
        // negative count for an error, or a full buffer.
        int64_t count = stream->read(std::span<uint8_t>(bytes).subspan(filled));
        if (count < 0) {
            readable = false;
            break;
        }
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    // Closed before the file may be moved aside below.
    stream->close();
    std::string why;
    RefPtr<XMLDocument> document;
    if (!readable)
        why = "it cannot be read";
    else if (filled > VeskFileManager::kMaxSettingsFileBytes)
        why = "it is larger than " + std::to_string(VeskFileManager::kMaxSettingsFileBytes) + " bytes";
    else if (filled == 0)
        return; // an empty file holds nothing to keep
    else {
        // Strictly: a file cut short or damaged is not read in part.
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        options->m_bStrict = true;
        document = XMLHelper::ParseXMLData(bytes.data(), filled, *options);
        XMLTag* root = document ? document->GetRootTag() : nullptr;
        if (!document)
            why = std::string("it is not well-formed XML")
                + (options->m_pszError ? std::string(" (") + options->m_pszError + ")" : "");
        else if (!root || !root->GetName_()->Equals(u"settings"))
            why = "it is not a settings document";
    }
    if (!why.empty()) {
        // Kept aside, so that the next set does not lose what it held.
        m_fileSystem->remove(kAsidePath);
        // The earlier file kept aside was removed just before, so one unreadable file is kept, the
        // latest. With the list still empty, the next Set starts a new settings file.
        m_fileSystem->move(kSettingsPath, kAsidePath);
        ContainerLog(std::string("settings: /settings.xml kept aside as ") + kAsidePath + ": " + why);
        return;
    }
    XMLTag* root = document->GetRootTag();
    Ref<String> valName = String::Create(u"val"), typeName = String::Create(u"t"), keyName = String::Create(u"name"),
                boolKey = String::Create(u"key");
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* tag = root->GetSubTag(i);
        if (!tag)
            continue;
        Entry entry;
        entry.key = tag->GetName_()->Str();
        if (entry.key == kKeyElement) {
            // A "key" element without a name attribute stands for the setting that is itself
            // called "key".
            if (RefPtr<String> named = tag->GetUnquotedAttributeValue(keyName.get()))
                entry.key = named->Str();
        } else if (entry.key == u"bool") {
            // The form of earlier builds: <bool key="K">true</bool>.
            RefPtr<String> named = tag->GetUnquotedAttributeValue(boolKey.get());
            if (!named)
                continue;
            entry.key = named->Str();
            // Only the exact text "true" gives 1. The entry takes the current val and t form, so
            // the next Set writes it that way.
            entry.attributes.push_back({ u"val", tag->GetCText(true)->Equals(u"true") ? u"1" : u"0" });
            entry.attributes.push_back({ u"t", u"b" });
            m_entries.push_back(std::move(entry));
            continue;
        }
        // Other attributes are not taken over, so they are gone from the file after the next Set.
        for (const Ref<String>& name : { valName, typeName })
            if (RefPtr<String> value = tag->GetUnquotedAttributeValue(name.get()))
                entry.attributes.push_back({ name->Str(), value->Str() });
        m_entries.push_back(std::move(entry));
    }
}

SettingsStore::Entry& SettingsStore::FindOrCreate(std::u16string_view key)
{
    // If the file held a key twice, the first entry is the one read and changed. The reference
    // answered holds until the list is next changed, since the vector may move its entries.
    for (Entry& entry : m_entries)
        if (entry.key == key)
            return entry;
    // A new key goes first.
    m_entries.insert(m_entries.begin(), Entry { std::u16string(key), {} });
    return m_entries.front();
}

std::optional<std::u16string> SettingsStore::Get(std::u16string_view key, std::u16string* type)
{
    Load();
    if (type)
        type->clear();
    // Tested before FindOrCreate, so that a key the file cannot hold does not enter the list that
    // Serialized writes out.
    if (key.empty() || !IsStorable(key))
        return std::nullopt;
    // An unknown key gets an entry without attributes. It has no val, so it goes on reading as
    // absent.
    Entry& entry = FindOrCreate(key);
    if (const std::u16string* letter = FindAttribute(entry, u"t"); letter && type)
        *type = *letter;
    const std::u16string* value = FindAttribute(entry, u"val");
    return value ? std::optional<std::u16string>(*value) : std::nullopt;
}

bool SettingsStore::Set(std::u16string_view key, std::u16string_view value, std::u16string_view type)
{
    Load();
    // All checks come before the list is touched: a refused call changes nothing.
    if (!m_fileSystem || key.empty() || !IsStorable(key) || !IsStorable(value) || !IsStorable(type))
        return false;
    Entry& entry = FindOrCreate(key);
    SetAttribute(entry, u"val", value);
    SetAttribute(entry, u"t", type);
    std::string text = Serialized();
    // The list already has the new value here. If the write fails the answer is false, but Get
    // finds the new value and the next successful Set writes it.
    return m_fileSystem->writeFile(
        kSettingsPath, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void SettingsStore::Remove(std::u16string_view key)
{
    Load();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            m_entries.erase(it);
            return;
        }
    }
}

std::string SettingsStore::Serialized() const
{
    std::u16string out = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    if (m_entries.empty())
        out += u"<settings/>";
    else {
        out += u"<settings>";
        for (const Entry& entry : m_entries) {
            out += u'<';
            if (IsElementName(entry.key))
                out += entry.key;
            else {
                out += kKeyElement;
                out += u" name=\"";
                AppendEscaped(out, entry.key);
                out += u'"';
            }
            // An entry that was merely read has no attributes and is written as a bare element,
            // which loads back as absent.
            for (const Attribute& attribute : entry.attributes) {
                out += u' ';
                out += attribute.name;
                out += u"=\"";
                AppendEscaped(out, attribute.value);
                out += u'"';
            }
            out += u"/>";
        }
        out += u"</settings>";
    }
    return Unicode::EncodeUTF8(out);
}

Ref<String> GetSettingsFilePath()
{
    return String::Create(u"/settings.xml");
}

RefPtr<String> GetSettingString(const String& key, RefPtr<String>* type)
{
    std::u16string letter;
    std::optional<std::u16string> value = ProgramStore().Get(key.View(), &letter);
    // No letter gives a null type. A stored empty value gives an empty string, and null is kept
    // for an absent one.
    if (type)
        *type = letter.empty() ? RefPtr<String>() : RefPtr<String>(String::Create(letter));
    return value ? RefPtr<String>(String::Create(*value)) : nullptr;
}

bool SetSettingString(const String& key, const String* value, const String& type)
{
    // A null value is stored as empty text, so the key is then present; RemoveSetting is what
    // makes it absent.
    return ProgramStore().Set(key.View(), value ? value->View() : std::u16string_view(), type.View());
}

void RemoveSetting(const String& key)
{
    ProgramStore().Remove(key.View());
}

int32_t SettingIntegerValue(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // Capping at each digit keeps the 64-bit value from overflowing however long the text is. The
    // cap is one above INT32_MAX so that "-2147483648" comes out exact, while the clamp below
    // makes "99999999999" 2147483647. Reading stops at the first other character: " -12abc" gives
    // -12 and "abc" gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool SettingBoolValue(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Leading zeros are skipped so that the first telling character decides: "007", "-1" and "YES"
    // are true, while "00", "NO" and the empty text are false.
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

} // namespace kelmo
