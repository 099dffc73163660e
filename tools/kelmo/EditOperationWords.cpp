#include "EditOperationWords.h"

#include "Command.h"

namespace kelmo::tool {

void RefuseEditOperation(const EditOperation& operation, const std::string& why)
{
    throw CommandError { "'" + operation.text + "': " + why };
}

EditOperation SplitEditOperation(const std::string& text)
{
    EditOperation operation { text, {} };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t start = i;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
            if (i >= text.size())
                RefuseEditOperation(operation, "the text has no closing quote");
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ')
                ++i;
        }
        operation.words.push_back(text.substr(start, i - start));
    }
    return operation;
}

} // namespace kelmo::tool
