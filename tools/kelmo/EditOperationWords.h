#pragma once

// One -e operation of kelmo edit as its words: split at blanks, a
// double-quoted word keeping its blanks and its quotes (escapes are read by
// the operation that takes the text).

#include <string>
#include <vector>

namespace kelmo::tool {

struct EditOperation {
    std::string text;
    std::vector<std::string> words;
};

// Raises CommandError "'TEXT': WHY".
[[noreturn]] void RefuseEditOperation(const EditOperation& operation, const std::string& why);

EditOperation SplitEditOperation(const std::string& text);

} // namespace kelmo::tool
