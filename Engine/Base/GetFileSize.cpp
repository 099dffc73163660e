#include "Engine/Base/GetFileSize.h"

#include "Platform/Foundation/FileManager.h"

namespace kelmo {

uint64_t GetFileSize(const String* path)
{
    if (!path || path->IsEmpty())
        return 0;
    // A zero unit would cut the path short, and a lone surrogate has no
    // UTF-8 form: either would name another file.
    std::u16string_view units = path->View();
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u == 0)
            return 0;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            return 0;
    }
    return FileManager::FileSize(path->UTF8());
}

} // namespace kelmo
