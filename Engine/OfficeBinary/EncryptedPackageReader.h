#pragma once

// Reads an encrypted package stream (an 8-byte size field, then the package
// in whole 16-byte blocks) piece by piece through the compound file's sector
// chain, so neither the encrypted stream nor, when the plain bytes go to a
// sink, the package is ever held whole. Private to the MSOffCryptoHelper
// sources.
//
// Per piece: every byte of the stream goes to the integrity HMAC when one is
// given (the stored value covers the whole stream, size field included);
// the size field is checked (PackageSizeFits) against the stream's length
// before a byte is decrypted; the blocks covering the package are decrypted
// in units (a unit starts at a multiple of the unit length from the first
// encrypted byte, as an Agile segment does) and handed to the target cut to
// the package's size. Units that straddle two pieces are gathered in one
// unit-sized buffer; all others are decrypted where the piece holds them.

#include "Engine/Base/Crypto/CryptoBuffer.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kelmo {

class CompoundFile;
class HMACContext;

namespace offcrypto {

// Decrypts count bytes (whole 16-byte blocks; whole units but for the last)
// of input into output; at is the payload offset of input's first byte, a
// multiple of the unit length.
using CryptUnits = std::function<bool(const uint8_t* input, uint32_t count, uint64_t at, uint8_t* output)>;

// Where the plain bytes go.
class PlainTarget {
public:
    virtual ~PlainTarget() = default;
    // The stored size, checked against the stream; false refuses (no
    // memory for it).
    virtual bool Begin(uint64_t packageSize) = 0;
    // Room for count plain bytes at payload offset at; count is at most
    // EncryptedPackageReader::kRoom.
    virtual uint8_t* Room(uint64_t at, uint32_t count) = 0;
    // The count bytes of Room(at, count) hold plain bytes; visible of them
    // belong to the package (the rest is the last block's padding). False
    // stops the read.
    virtual bool Filled(uint64_t at, uint32_t count, uint32_t visible) = 0;
};

// The package decrypted straight into one block of its size (no copy
// afterwards); wiped and freed unless taken.
class PlainBlockTarget final : public PlainTarget {
public:
    ~PlainBlockTarget() override;
    // Raises Out of memory when no block of that size can be had.
    bool Begin(uint64_t packageSize) override;
    uint8_t* Room(uint64_t at, uint32_t count) override;
    bool Filled(uint64_t, uint32_t, uint32_t) override { return true; }
    // The package, cut to its size.
    Ref<Data> Take();

private:
    ByteBlock m_block;
    uint64_t m_size = 0;
};

// The package through one reused buffer (wiped when freed), each piece
// handed to the sink as soon as it is decrypted.
class PlainSinkTarget final : public PlainTarget {
public:
    explicit PlainSinkTarget(const MSOffCryptoHelper::PackageSink& sink) : m_sink(sink) { }
    bool Begin(uint64_t packageSize) override;
    uint8_t* Room(uint64_t, uint32_t count) override;
    bool Filled(uint64_t, uint32_t, uint32_t visible) override;

private:
    const MSOffCryptoHelper::PackageSink& m_sink;
    SecretBytes m_buffer;
};

enum class PackageRead : uint8_t {
    Done,
    // The stream is missing or damaged, its size field does not fit it, or
    // a unit could not be decrypted.
    Damaged,
    // The target refused a piece or its size.
    TargetRefused,
};

class EncryptedPackageReader {
public:
    // The most plain bytes asked of a target at once.
    static constexpr uint32_t kRoom = 1u << 20;

    // unit: the length of a decryption unit (4096 for Agile segments; any
    // multiple of 16 for ECB). crypt null: only the HMAC is computed.
    EncryptedPackageReader(uint32_t unit, CryptUnits crypt) : m_unit(unit), m_crypt(std::move(crypt)) { }

    // Reads the stream at path of file; hmac, when given, receives every
    // byte of the stream; target, when given, the plain package.
    PackageRead Read(const CompoundFile& file, const String* path, HMACContext* hmac, PlainTarget* target);

private:
    bool Feed(std::span<const uint8_t> piece);
    bool Decrypt(const uint8_t* input, uint32_t count);

    uint32_t m_unit;
    CryptUnits m_crypt;
    HMACContext* m_hmac = nullptr;
    PlainTarget* m_target = nullptr;
    uint64_t m_streamLength = 0;
    uint8_t m_head[8] = {};
    uint32_t m_headLength = 0;
    bool m_begun = false;
    uint64_t m_packageSize = 0;
    // Payload bytes to decrypt (whole blocks covering the package) and how
    // many were decrypted.
    uint64_t m_needed = 0;
    uint64_t m_done = 0;
    std::vector<uint8_t> m_carry;
    uint32_t m_carryLength = 0;
    PackageRead m_failure = PackageRead::Done;
};

} // namespace offcrypto

} // namespace kelmo
