#pragma once

// The engine's only door to zlib and libdeflate: raw deflate and inflate (no
// zlib or gzip wrapper, window bits -15) and the CRC-32 of ZIP. Nothing else
// in the engine includes either. An entry whose declared size fits the first
// output block inflates in one libdeflate call; a larger one streams through
// zlib, growing its block as output comes; deflate is zlib's.

#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace kelmo {

class ZipFileData;

class PlatformZipHelper {
public:
    PlatformZipHelper() = delete;

    // Inflates the raw-deflate stream in the length bytes at offset of bytes.
    // The result, owned by the caller, holds exactly uncompressedSize bytes, or
    // is null: when the range lies outside bytes, the data is corrupt or ends
    // early, the stream inflates to more or fewer bytes than uncompressedSize,
    // or uncompressedSize passes the caps of ZipLimits for this length. The
    // first output block is capped by a multiple of length (see ZipLimits)
    // and the block grows as zlib produces; uncompressedSize alone never
    // sizes it.
    static RefPtr<Data> Inflate(
        uint32_t uncompressedSize, std::span<const uint8_t> bytes, uint32_t offset, uint32_t length);

    // Inflates a raw-deflate stream piece by piece through one reused block,
    // handing each piece of output to sink (which answers false to stop).
    // The stream comes from input, which hands its pieces to the feed it is
    // given in order and answers false when it could not read them all.
    // Never holds the whole output and never produces more than
    // uncompressedSize bytes. Done only when the stream ends having produced
    // exactly uncompressedSize bytes; usedAllInput (when given) then says
    // whether the stream ended at the last byte of input. The caller checks
    // uncompressedSize against ZipLimits first.
    enum class PiecesOutcome : uint8_t { Done, BadData, Stopped };
    using PieceSink = std::function<bool(std::span<const uint8_t>)>;
    using PieceReader = std::function<bool(const PieceSink& feed)>;
    static PiecesOutcome InflateInPieces(
        uint32_t uncompressedSize, const PieceReader& input, const PieceSink& sink, bool* usedAllInput = nullptr);

    // Raw-deflates bytes (default level, method 8, window bits -15, memory
    // level 8, default strategy) into a new buffer handed to fileData. False
    // when the compressor cannot be set up or the input passes 4 GiB; fileData
    // is then left alone.
    static bool Deflate(std::span<const uint8_t> bytes, ZipFileData& fileData);

    // Deflate over bytes handed in pieces: the output equals Deflate's over
    // the pieces joined, but no piece is kept once deflated.
    class PieceDeflater {
    public:
        PieceDeflater();
        ~PieceDeflater();
        PieceDeflater(const PieceDeflater&) = delete;
        PieceDeflater& operator=(const PieceDeflater&) = delete;
        // False once the compressor failed or the input passed 4 GiB.
        bool Add(std::span<const uint8_t> bytes);
        // Ends the stream: the deflated bytes, or null after a failure.
        RefPtr<Data> Finish();
        uint32_t GetCRC() const noexcept;
        uint64_t GetSize() const noexcept;

    private:
        struct State;
        bool Run(int flush);
        std::unique_ptr<State> m_state;
    };

    // The CRC-32 of ZIP and zlib, from its initial value.
    static uint32_t CalculateCRC(std::span<const uint8_t> bytes);
    // The CRC-32 of bytes following those crc was computed over.
    static uint32_t UpdateCRC(uint32_t crc, std::span<const uint8_t> bytes);
};

} // namespace kelmo
