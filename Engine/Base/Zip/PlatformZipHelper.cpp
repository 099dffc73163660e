#include "Engine/Base/Zip/PlatformZipHelper.h"

#include "Engine/Base/Zip/ZipFileData.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <limits>
#include <memory>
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
// The reused block of a piecewise inflate.
constexpr size_t kInflatePiece = 256 * 1024;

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

// A raw-deflate stream inflated as its input comes, piece by piece, into
// one reused block whose pieces go to sink; output past the declared size
// is never produced.
struct PieceInflater {
    PieceInflater(uint32_t declaredSize, const PlatformZipHelper::PieceSink& pieceSink)
        : declared(declaredSize),
          sink(pieceSink),
          block(new (std::nothrow) uint8_t[kInflatePiece])
    {
        if (!block || inflateInit2(&z.stream, kRawWindowBits) != Z_OK)
            EngineException::RaiseOutOfMemory();
        z.ready = true;
    }

    // False to stop the input (a fault, or sink said stop).
    bool Feed(std::span<const uint8_t> input)
    {
        if (ended) {
            trailing = trailing || !input.empty();
            return true;
        }
        if (input.size() > std::numeric_limits<uInt>::max())
            return Fail();
        z.stream.next_in = const_cast<Bytef*>(input.data());
        z.stream.avail_in = static_cast<uInt>(input.size());
        for (;;) {
            const size_t room = std::min(kInflatePiece, static_cast<size_t>(declared) - produced);
            if (room == 0) {
                // The declared size is reached: the stream may only end now.
                // A byte of scratch tells whether it would produce more.
                uint8_t extra = 0;
                z.stream.next_out = &extra;
                z.stream.avail_out = 1;
                int rc = inflate(&z.stream, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && z.stream.avail_out == 1)
                    return End();
                if (z.stream.avail_out == 0 || (rc != Z_OK && rc != Z_BUF_ERROR) || z.stream.avail_in != 0)
                    return Fail();
                return true; // the end may be in the next piece
            }
            z.stream.next_out = block.get();
            z.stream.avail_out = static_cast<uInt>(room);
            int rc = inflate(&z.stream, Z_NO_FLUSH);
            const size_t piece = room - z.stream.avail_out;
            produced += piece;
            if (piece && !sink(std::span<const uint8_t>(block.get(), piece))) {
                stopped = true;
                return false;
            }
            if (rc == Z_STREAM_END)
                return produced == declared ? End() : Fail();
            if (rc == Z_MEM_ERROR)
                EngineException::RaiseOutOfMemory();
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return Fail();
            // Output space left: this piece of input is used up.
            if (z.stream.avail_out != 0)
                return true;
        }
    }

    bool End()
    {
        ended = true;
        trailing = z.stream.avail_in != 0;
        return true;
    }
    bool Fail()
    {
        bad = true;
        return false;
    }

    InflateStream z;
    const uint32_t declared;
    const PlatformZipHelper::PieceSink& sink;
    std::unique_ptr<uint8_t[]> block; // not zeroed: only what inflate wrote is handed on
    size_t produced = 0;
    bool ended = false, bad = false, stopped = false, trailing = false;
};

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

PlatformZipHelper::PiecesOutcome PlatformZipHelper::InflateInPieces(
    uint32_t uncompressedSize, const PieceReader& input, const PieceSink& sink, bool* usedAllInput)
{
    if (usedAllInput)
        *usedAllInput = false;
    PieceInflater inflater(uncompressedSize, sink);
    const bool read = input([&](std::span<const uint8_t> piece) { return inflater.Feed(piece); });
    if (inflater.stopped)
        return PiecesOutcome::Stopped;
    if (!read || inflater.bad || !inflater.ended)
        return PiecesOutcome::BadData;
    if (usedAllInput)
        *usedAllInput = !inflater.trailing;
    return PiecesOutcome::Done;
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

struct PlatformZipHelper::PieceDeflater::State {
    DeflateStream z;
    std::vector<uint8_t> out;
    size_t produced = 0;
    uint32_t crc = 0;
    uint64_t size = 0;
    bool failed = false;
};

PlatformZipHelper::PieceDeflater::PieceDeflater() : m_state(std::make_unique<State>())
{
    if (deflateInit2(
            &m_state->z.stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY)
        != Z_OK)
        m_state->failed = true;
    else
        m_state->z.ready = true;
}

PlatformZipHelper::PieceDeflater::~PieceDeflater() = default;

bool PlatformZipHelper::PieceDeflater::Run(int flush)
{
    State& s = *m_state;
    for (;;) {
        if (s.produced == s.out.size())
            ResizeExactly(s.out, std::max(kMinDeflateChunk, s.out.size() * 2));
        s.z.stream.next_out = s.out.data() + s.produced;
        s.z.stream.avail_out = static_cast<uInt>(std::min<size_t>(s.out.size() - s.produced, UINT32_MAX));
        const uInt room = s.z.stream.avail_out;
        const int rc = deflate(&s.z.stream, flush);
        s.produced += room - s.z.stream.avail_out;
        if (rc == Z_MEM_ERROR)
            EngineException::RaiseOutOfMemory();
        if (rc == Z_STREAM_END)
            return true;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            return false;
        // Without finishing, done once the input is taken and output had room.
        if (flush == Z_NO_FLUSH && s.z.stream.avail_in == 0 && s.z.stream.avail_out != 0)
            return true;
    }
}

bool PlatformZipHelper::PieceDeflater::Add(std::span<const uint8_t> bytes)
{
    State& s = *m_state;
    if (s.failed || s.size + bytes.size() > std::numeric_limits<uint32_t>::max())
        return !(s.failed = true);
    if (bytes.empty())
        return true;
    s.crc = UpdateCRC(s.crc, bytes);
    s.size += bytes.size();
    s.z.stream.next_in = const_cast<Bytef*>(bytes.data());
    s.z.stream.avail_in = static_cast<uInt>(bytes.size());
    if (!Run(Z_NO_FLUSH))
        s.failed = true;
    return !s.failed;
}

RefPtr<Data> PlatformZipHelper::PieceDeflater::Finish()
{
    State& s = *m_state;
    if (s.failed || !Run(Z_FINISH))
        return nullptr;
    s.out.resize(s.produced);
    if (s.out.capacity() - s.produced > s.produced / 8)
        s.out.shrink_to_fit();
    return Data::Create(std::move(s.out));
}

uint32_t PlatformZipHelper::PieceDeflater::GetCRC() const noexcept
{
    return m_state->crc;
}

uint64_t PlatformZipHelper::PieceDeflater::GetSize() const noexcept
{
    return m_state->size;
}

uint32_t PlatformZipHelper::CalculateCRC(std::span<const uint8_t> bytes)
{
    // libdeflate's CRC-32 is the same function as zlib's, computed faster.
    return bytes.empty() ? 0 : libdeflate_crc32(0, bytes.data(), bytes.size());
}

uint32_t PlatformZipHelper::UpdateCRC(uint32_t crc, std::span<const uint8_t> bytes)
{
    return bytes.empty() ? crc : libdeflate_crc32(crc, bytes.data(), bytes.size());
}

} // namespace kelmo
