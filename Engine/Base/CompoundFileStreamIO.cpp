#include "Engine/Base/CompoundFileStreamIO.h"

#include "Engine/Base/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelmo::CompoundFileStreamIO {

namespace {

mode_t CurrentUmask()
{
    // umask can only be read by setting it; put it straight back.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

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
    // The size found now sizes the buffer; a file that grows meanwhile is read
    // on in pieces, one that shrinks ends early.
    std::vector<uint8_t> bytes;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fseek(file, 0, SEEK_SET);
    bool ok = size < static_cast<long>(UINT32_MAX);
    if (ok && size > 0) {
        bytes.resize(static_cast<size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    uint8_t piece[1 << 16];
    while (ok) {
        size_t got = std::fread(piece, 1, sizeof(piece), file);
        if (!got) {
            ok = !std::ferror(file);
            break;
        }
        if (bytes.size() + got >= UINT32_MAX)
            ok = false;
        else
            bytes.insert(bytes.end(), piece, piece + got);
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
    // Written beside the target and renamed over it, so a failed write never
    // leaves a half-written document in its place.
    std::string target = path->UTF8();
    std::string temporary = target + ".kelmo-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < count) {
        ssize_t written = ::write(fd, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
            done += static_cast<size_t>(written);
    }
    ok = ::close(fd) == 0 && ok;
    // mkstemp makes the file private; give it the usual permissions.
    ok = ok && ::chmod(temporary.c_str(), 0666 & ~CurrentUmask()) == 0;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace kelmo::CompoundFileStreamIO
