#pragma once

// The numbering part into the word-processing model's list level groups:
// one group per "w:num", in the part's order, with the levels of its
// abstract definition (a definition that takes its levels from a numbering
// style gives that style's definition). Levels 0 to 8 are read; a level
// index outside that range is skipped.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Lists/ListLevelGroup.h"

#include <string>
#include <unordered_map>

namespace kelmo {

class DOCXListReader final {
public:
    DOCXListReader() = delete;

    // The groups by "w:numId".
    using ListMap = std::unordered_map<std::u16string, Ref<DocumentListLevelGroup>>;

    static void ReadLists(DOCXDocument& package, ListMap& lists);
    // The list type of a "w:numFmt" name (a custom format's "format" text
    // for "custom"); 15 (decimal) for an unknown one.
    static int32_t ListTypeFromNumFmt(std::u16string_view name);
    // Whether ListTypeFromNumFmt knows the name as a kind of its own.
    static bool IsKnownNumFmt(std::u16string_view name);
    // The "w:numFmt" value of a list type ("decimal" for one it cannot
    // name).
    static std::u16string_view ListTypeToNumFmt(int32_t type);
};

} // namespace kelmo
