#pragma once

// The pasteboard as the plain-text model uses it: items keyed by type. The
// model links no UI: the program registers the pasteboard it has (the app
// its platform's, kelmo its run's).

#include "Platform/Foundation/Data.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo::wp {

// The model's own object list (little-endian records).
inline constexpr std::string_view kDocumentPasteboardType = "com.vantrel.doc2.1";
// The selection's text as UTF-8.
inline constexpr std::string_view kPlainTextPasteboardType = "public.utf8-plain-text";

class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Replaces the items with one.
    virtual void setData(Ref<Data> bytes, std::string_view type) = 0;
    // Appends items, each a type and its bytes.
    virtual void addItems(const std::vector<std::pair<std::string, Ref<Data>>>& items) = 0;
    // The bytes of the first item of the type; null when none has it.
    virtual RefPtr<Data> dataForPasteboardType(std::string_view type) = 0;

    // The registered pasteboard; null when none is.
    static Pasteboard* generalPasteboard() noexcept;
    static void setGeneralPasteboard(Pasteboard* pasteboard) noexcept;
};

} // namespace kelmo::wp
