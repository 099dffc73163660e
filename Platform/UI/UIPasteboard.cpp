/*
 * Holds typed data items in memory behind one shared instance, with a counter that tells a caller
 * whether the content was replaced. Every write goes through setItems, so setData and setString
 * drop the whole earlier content and add one to the counter. Reads by type look at the first item
 * only, while containsPasteboardTypes searches all of them.
 */
#include "Platform/UI/UIPasteboard.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

struct TypeName {
    const char* type;
    const char* mime;
};

// Both lookups compare whole strings, so a MIME type written with other case or spacing than here
// is not found.
constexpr TypeName kTypes[] = {
    { UIPasteboard::kTypeUTF8PlainText, "text/plain;charset=utf-8" },
    { UIPasteboard::kTypePlainText, "text/plain" },
    { UIPasteboard::kTypeJPEG, "image/jpeg" },
    { UIPasteboard::kTypePNG, "image/png" },
    { UIPasteboard::kTypeGIF, "image/gif" },
    { UIPasteboard::kTypeBMP, "image/bmp" },
};

} // namespace

std::string UIPasteboard::mimeTypeForType(const std::string& type)
{
    for (const TypeName& t : kTypes) {
        if (type == t.type)
            return t.mime;
    }
    return {};
}

std::string UIPasteboard::typeForMIMEType(const std::string& mime)
{
    for (const TypeName& t : kTypes) {
        if (mime == t.mime)
            return t.type;
    }
    return {};
}

UIPasteboard& UIPasteboard::generalPasteboard()
{
    static UIPasteboard pasteboard;
    return pasteboard;
}

void UIPasteboard::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    ++m_changeCount;
}

std::vector<std::string> UIPasteboard::pasteboardTypes() const
{
    std::vector<std::string> types;
    if (!m_items.empty()) {
        // Item is a std::map, so the types come out in string order, not in the order they were
        // added.
        for (const auto& [type, data] : m_items.front())
            types.push_back(type);
    }
    return types;
}

bool UIPasteboard::containsPasteboardTypes(const std::vector<std::string>& types) const
{
    // One match in any item is enough; an empty list of types answers false.
    for (const Item& item : m_items) {
        for (const std::string& type : types) {
            if (item.count(type))
                return true;
        }
    }
    return false;
}

RefPtr<Data> UIPasteboard::dataForPasteboardType(const std::string& type) const
{
    if (m_items.empty())
        return nullptr;
    auto it = m_items.front().find(type);
    return it == m_items.front().end() ? nullptr : RefPtr<Data>(it->second.get());
}

void UIPasteboard::setData(Ref<Data> data, const std::string& type)
{
    Item item;
    item.emplace(type, std::move(data));
    setItems({ std::move(item) });
}

std::optional<std::string> UIPasteboard::string() const
{
    // The UTF-8 type wins when the item has both. The length is passed along, so zero bytes inside
    // the text do not cut it short.
    for (const char* type : { kTypeUTF8PlainText, kTypePlainText }) {
        if (RefPtr<Data> data = dataForPasteboardType(type))
            return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    }
    return std::nullopt;
}

void UIPasteboard::setString(const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    setData(Data::Create(std::move(bytes)), kTypeUTF8PlainText);
}

} // namespace kelmo
