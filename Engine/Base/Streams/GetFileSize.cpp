/*
 * Answers 0 for null or empty paths and asks the file manager otherwise.
 */
#include "Engine/Base/Streams/GetFileSize.h"

#include "Platform/Foundation/FileManager.h"

namespace kelmo {

uint64_t GetFileSize(const String* path)
{
    if (!path || path->IsEmpty())
        return 0;
    return FileManager::FileSize(path->FileSystemPath());
}

} // namespace kelmo
