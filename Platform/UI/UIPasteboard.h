#pragma once

// The pasteboard, in process: a list of items, each a set of typed
// representations (type identifier to bytes). Strings are stored as UTF-8
// under "public.utf8-plain-text". The window back end mirrors that type to
// the X clipboard.
//
// What the app uses: items of typed representations, replace all items,
// the types of the first item, the type identifiers of pictures and text;
// the pasteboard queries.

#include "Platform/Foundation/Data.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UIPasteboard final {
public:
    using Item = std::map<std::string, Ref<Data>>;

    static constexpr const char* kTypeUTF8PlainText = "public.utf8-plain-text";
    static constexpr const char* kTypePlainText = "public.plain-text";
    static constexpr const char* kTypeJPEG = "public.jpeg";
    static constexpr const char* kTypePNG = "public.png";
    static constexpr const char* kTypeGIF = "com.compuserve.gif";
    static constexpr const char* kTypeBMP = "com.microsoft.bmp";
    // The MIME type of a type identifier above; empty for others.
    static std::string mimeTypeForType(const std::string& type);
    // The type identifier of a MIME type; empty when none is known.
    static std::string typeForMIMEType(const std::string& mime);

    static UIPasteboard& generalPasteboard();

    const std::vector<Item>& items() const { return m_items; }
    // Replaces every item.
    void setItems(std::vector<Item> items);
    size_t numberOfItems() const { return m_items.size(); }
    // The types of the first item (sorted); none when empty.
    std::vector<std::string> pasteboardTypes() const;
    bool containsPasteboardTypes(const std::vector<std::string>& types) const;
    // The first item's bytes of the type; null when it has none.
    RefPtr<Data> dataForPasteboardType(const std::string& type) const;
    // One item of one representation.
    void setData(Ref<Data> data, const std::string& type);
    // The first item's text (UTF-8 or plain text type).
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    // Bumped by every change.
    long changeCount() const { return m_changeCount; }

private:
    UIPasteboard() = default;
    std::vector<Item> m_items;
    long m_changeCount = 0;
};

} // namespace kelmo
