#pragma once

// The formats the tool's verbs take, one row each: what `kelmo formats`
// lists and the names `edit --new` makes.

#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <span>
#include <string_view>

namespace kelmo::tool {

struct ToolFormat {
    OfficeFileKind format;
    const char* name;
    const char* extensions;
    const char* kind;
    bool saves; // edit FILE -o OUT in the same format
    const char* newName; // edit --new NAME, or null
    bool draws; // convert FILE OUT.pdf|OUT.png
};

std::span<const ToolFormat> ToolFormats();

// The row `edit --new name` makes, or null.
const ToolFormat* FindNewFormat(std::string_view name);

} // namespace kelmo::tool
