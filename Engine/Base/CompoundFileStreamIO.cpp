/*
 * Gives true or false answers for exact reads and complete writes on engine streams, and moves
 * whole files between disk and memory. The integer and zero writers go through WriteBytes, while
 * the two file functions use C stdio directly.
 */
#include "Engine/Base/CompoundFileStreamIO.h"

#include "Engine/Base/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kelmo::CompoundFileStreamIO {

bool ReadBytes(BaseBinaryInputStream& stream, uint8_t* buffer, uint32_t count)
{
    try {
        return stream.ReadDataEx(buffer, 0, count, false);
    } catch (const EngineException&) {
        return false;
    }
}

bool WriteBytes(BaseBinaryOutputStream& stream, const uint8_t* bytes, uint32_t count)
{
    return MobileHelper::WriteData(&stream, bytes, 0, count);
}

bool WriteU16(BaseBinaryOutputStream& stream, uint16_t value)
{
    uint8_t bytes[2];
    StoreU16(bytes, value);
    return WriteBytes(stream, bytes, sizeof(bytes));
}

bool WriteU32(BaseBinaryOutputStream& stream, uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    return WriteBytes(stream, bytes, sizeof(bytes));
}

bool WriteZeros(BaseBinaryOutputStream& stream, uint32_t count)
{
    static const uint8_t zeros[512] = {};
    // Sent in pieces of at most 512 bytes, so 600 zeros take two writes.
    while (count > 0) {
        uint32_t piece = std::min<uint32_t>(count, sizeof(zeros));
        if (!WriteBytes(stream, zeros, piece))
            return false;
        count -= piece;
    }
    return true;
}

RefPtr<Data> ReadFileData(const String* path)
{
    if (!path)
        return nullptr;
    std::FILE* file = std::fopen(path->UTF8().c_str(), "rb");
    if (!file)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    bool ok = true;
    while (true) {
        size_t got = std::fread(buffer, 1, sizeof(buffer), file);
        // A count of 0 means either the end or an error, and ferror tells them apart. An empty
        // file therefore gives empty Data, not null.
        if (got == 0) {
            ok = !std::ferror(file);
            break;
        }
        // Tested before the append, so the vector never grows past UINT32_MAX bytes.
        if (bytes.size() + got > UINT32_MAX) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    std::fclose(file);
    if (!ok)
        return nullptr;
    return Data::Create(std::move(bytes));
}

bool WriteFileData(const String* path, const uint8_t* bytes, size_t count)
{
    if (!path)
        return false;
    // Opening with "wb" empties an existing file at once, so its old contents are gone even if the
    // write then fails.
    std::FILE* file = std::fopen(path->UTF8().c_str(), "wb");
    if (!file)
        return false;
    // A count of 0 skips fwrite, so bytes may be null, and leaves an empty file.
    bool ok = count == 0 || std::fwrite(bytes, 1, count, file) == count;
    // fclose stands first so that a failed write cannot skip it; its result counts because
    // buffered bytes may only reach the file at that point.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace kelmo::CompoundFileStreamIO
