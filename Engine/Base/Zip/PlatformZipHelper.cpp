#include "Engine/Base/Zip/PlatformZipHelper.h"

#include "Engine/Base/Zip/ZipFileData.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <limits>
#include <new>
#include <libdeflate.h>
#include <vector>
#include <zlib.h>

namespace kelmo {

namespace {

// Raw streams: no zlib or gzip wrapper around the deflate data.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;
// Smallest first output block of an inflate (see ZipLimits).
constexpr size_t kMinInflateBlock = 64 * 1024;
constexpr size_t kMinDeflateChunk = 4096;

struct InflateStream {
    z_stream stream {};
    bool ready = false;
    ~InflateStream()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

struct DeflateStream {
    z_stream stream {};
    bool ready = false;
    ~DeflateStream()
    {
        if (ready)
            deflateEnd(&stream);
    }
};

// Resizes to exactly size bytes of capacity, so a finished buffer carries no
// slack from doubling.
void ResizeExactly(std::vector<uint8_t>& buffer, size_t size)
{
    try {
        if (size > buffer.capacity())
            buffer.reserve(size);
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        EngineException::RaiseOutOfMemory();
    } catch (const std::length_error&) {
        EngineException::RaiseOutOfMemory();
    }
}

struct Decompressor {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(decompressor); }
};

// Inflates input into out, which holds the declared size: the stream must
// end having produced exactly that many bytes. libdeflate works in one call
// over the whole buffer, with no per-call window copies, so it is the fast
// path whenever the output block can be allocated up front.
RefPtr<Data> InflateWhole(std::span<const uint8_t> input, std::vector<uint8_t>&& out)
{
    Decompressor d;
    if (!d.decompressor)
        EngineException::RaiseOutOfMemory();
    size_t produced = 0;
    libdeflate_result rc = libdeflate_deflate_decompress_ex(
        d.decompressor, input.data(), input.size(), out.data(), out.size(), nullptr, &produced);
    // Insufficient space means the stream goes on past the declared size.
    if (rc != LIBDEFLATE_SUCCESS || produced != out.size())
        return nullptr;
    return Data::Create(std::move(out));
}

} // namespace

RefPtr<Data> PlatformZipHelper::Inflate(
    uint32_t uncompressedSize, std::span<const uint8_t> bytes, uint32_t offset, uint32_t length)
{
    if (offset > bytes.size() || length > bytes.size() - offset)
        return nullptr;
    const ZipLimits& limits = ZipLimits::Current();
    if (uncompressedSize > limits.MaxInflatedSizeFor(length))
        return nullptr;

    const size_t declared = uncompressedSize;
    const size_t firstBlock
        = std::min(declared, std::max(kMinInflateBlock, static_cast<size_t>(length) * limits.inflateFirstBlockRatio));
    std::vector<uint8_t> out;
    ResizeExactly(out, firstBlock);
    if (firstBlock == declared)
        return InflateWhole(bytes.subspan(offset, length), std::move(out));

    // A declared size past the first block's cap may be a lie: zlib's
    // streaming inflate grows the block only as output really comes.
    InflateStream z;
    if (inflateInit2(&z.stream, kRawWindowBits) != Z_OK)
        return nullptr;
    z.ready = true;
    z.stream.next_in = const_cast<Bytef*>(bytes.data() + offset);
    z.stream.avail_in = length;
    size_t produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == declared) {
                // The block holds the declared size: the stream may only end
                // now. A byte of scratch tells whether it would produce more.
                uint8_t extra = 0;
                z.stream.next_out = &extra;
                z.stream.avail_out = 1;
                int rc = inflate(&z.stream, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && z.stream.avail_out == 1)
                    break;
                return nullptr;
            }
            ResizeExactly(out, std::min(declared, out.size() * 2));
        }
        z.stream.next_out = out.data() + produced;
        z.stream.avail_out = static_cast<uInt>(out.size() - produced);
        int rc = inflate(&z.stream, Z_NO_FLUSH);
        produced = out.size() - z.stream.avail_out;
        if (rc == Z_STREAM_END) {
            // Fewer bytes than declared: refuse rather than hand out a block
            // whose tail was never written.
            if (produced != declared)
                return nullptr;
            break;
        }
        if (rc == Z_MEM_ERROR)
            EngineException::RaiseOutOfMemory();
        // Corrupt data, or the input ran out with output space left.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || z.stream.avail_out != 0)
            return nullptr;
    }
    return Data::Create(std::move(out));
}

bool PlatformZipHelper::Deflate(std::span<const uint8_t> bytes, ZipFileData& fileData)
{
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return false;
    DeflateStream z;
    if (deflateInit2(&z.stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return false;
    z.ready = true;
    z.stream.next_in = const_cast<Bytef*>(bytes.data());
    z.stream.avail_in = static_cast<uInt>(bytes.size());

    // Output grows a quarter of the input at a time (the bound caps the last
    // step), so compressible parts never hold an input-sized block.
    const size_t bound = deflateBound(&z.stream, static_cast<uLong>(bytes.size()));
    const size_t chunk = std::max(kMinDeflateChunk, bytes.size() / 4);
    std::vector<uint8_t> out;
    size_t produced = 0;
    for (;;) {
        if (produced == out.size())
            ResizeExactly(out, std::max(out.size() + 1, std::min(bound, out.size() + chunk)));
        z.stream.next_out = out.data() + produced;
        z.stream.avail_out = static_cast<uInt>(out.size() - produced);
        int rc = deflate(&z.stream, Z_FINISH);
        produced = out.size() - z.stream.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_MEM_ERROR)
            EngineException::RaiseOutOfMemory();
        // Finishing stops short only when the output is full.
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || z.stream.avail_out != 0)
            return false;
    }
    out.resize(produced);
    if (out.capacity() - produced > produced / 8)
        out.shrink_to_fit();
    fileData.SetData(Data::Create(std::move(out)));
    return true;
}

uint32_t PlatformZipHelper::CalculateCRC(std::span<const uint8_t> bytes)
{
    // libdeflate's CRC-32 is the same function as zlib's, computed faster.
    return bytes.empty() ? 0 : libdeflate_crc32(0, bytes.data(), bytes.size());
}

} // namespace kelmo
