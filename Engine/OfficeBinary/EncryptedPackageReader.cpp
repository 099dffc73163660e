#include "Engine/OfficeBinary/EncryptedPackageReader.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/OfficeBinary/OffCryptoPrivate.h"
#include "Platform/Crypto/CryptoDigest.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstring>

namespace kelmo::offcrypto {

PlainBlockTarget::~PlainBlockTarget()
{
    m_block.WipeAndFree();
}

bool PlainBlockTarget::Begin(uint64_t packageSize)
{
    // Every byte is written by the decryption, so the block is not zeroed
    // first; the padding of the last block is cut off, not wiped.
    m_block = ByteBlock::Allocate(static_cast<size_t>(RoundUp(packageSize, 16)));
    if (!m_block.Bytes())
        EngineException::RaiseOutOfMemory();
    m_size = packageSize;
    return true;
}

uint8_t* PlainBlockTarget::Room(uint64_t at, uint32_t count)
{
    return at <= m_block.Length() && m_block.Length() - at >= count ? m_block.Bytes() + at : nullptr;
}

Ref<Data> PlainBlockTarget::Take()
{
    m_block.Shorten(static_cast<size_t>(m_size));
    return Data::Create(std::move(m_block));
}

bool PlainSinkTarget::Begin(uint64_t packageSize)
{
    m_buffer.resize(static_cast<size_t>(std::min<uint64_t>(RoundUp(packageSize, 16), EncryptedPackageReader::kRoom)));
    return true;
}

uint8_t* PlainSinkTarget::Room(uint64_t, uint32_t count)
{
    return count <= m_buffer.size() ? m_buffer.data() : nullptr;
}

bool PlainSinkTarget::Filled(uint64_t, uint32_t, uint32_t visible)
{
    return m_sink(std::span<const uint8_t>(m_buffer.data(), visible));
}

PackageRead EncryptedPackageReader::Read(
    const CompoundFile& file, const String* path, HMACContext* hmac, PlainTarget* target)
{
    m_hmac = hmac;
    m_target = m_crypt ? target : nullptr;
    CompoundFileObject* object = path ? file.FindCompoundFileObject(path) : nullptr;
    if (!object || object->IsStorage())
        return PackageRead::Damaged;
    auto& stream = static_cast<CompoundFileStream&>(*object);
    m_streamLength = stream.GetReadableLength();
    if (stream.IsDamaged() || m_streamLength < 8)
        return PackageRead::Damaged;
    if (m_target)
        m_carry.resize(m_unit);
    // Reading a stream where it lies changes nothing a holder of the file
    // sees (GetStreamData loads through a const file the same way).
    bool read = CompoundFileHelper::ReadCompoundFileStreamInPieces(
        const_cast<CompoundFile&>(file), stream, [this](std::span<const uint8_t> piece) { return Feed(piece); });
    if (!read)
        return m_failure == PackageRead::Done ? PackageRead::Damaged : m_failure;
    // A chain that gave fewer bytes than its length said.
    if (!m_begun || (m_target && m_done < m_needed))
        return PackageRead::Damaged;
    return PackageRead::Done;
}

bool EncryptedPackageReader::Feed(std::span<const uint8_t> piece)
{
    if (m_hmac && !m_hmac->Update(piece.data(), piece.size())) {
        m_failure = PackageRead::Damaged;
        return false;
    }
    if (m_headLength < sizeof(m_head)) {
        size_t take = std::min(piece.size(), sizeof(m_head) - m_headLength);
        std::memcpy(m_head + m_headLength, piece.data(), take);
        m_headLength += static_cast<uint32_t>(take);
        piece = piece.subspan(take);
        if (m_headLength < sizeof(m_head))
            return true;
        m_packageSize = StoredPackageSize(m_head);
        if (!PackageSizeFits(m_packageSize, m_streamLength - 8)) {
            m_failure = PackageRead::Damaged;
            return false;
        }
        m_needed = RoundUp(m_packageSize, 16);
        m_begun = true;
        if (m_target && !m_target->Begin(m_packageSize)) {
            m_failure = PackageRead::TargetRefused;
            return false;
        }
    }
    if (!m_target)
        return true;
    // Bytes past the blocks covering the package (the slack the size check
    // allows) are only checked, never decrypted.
    size_t take = static_cast<size_t>(std::min<uint64_t>(piece.size(), m_needed - m_done - m_carryLength));
    const uint8_t* bytes = piece.data();
    if (m_carryLength) {
        uint32_t fill = static_cast<uint32_t>(std::min<size_t>(take, m_unit - m_carryLength));
        std::memcpy(m_carry.data() + m_carryLength, bytes, fill);
        m_carryLength += fill;
        bytes += fill;
        take -= fill;
        if (m_carryLength < m_unit && m_done + m_carryLength < m_needed)
            return true;
        if (!Decrypt(m_carry.data(), m_carryLength))
            return false;
        m_carryLength = 0;
    }
    while (take) {
        // Whole units where the piece holds them, and the last, short unit
        // once the piece reaches the package's end.
        uint32_t count = take == m_needed - m_done && take <= kRoom
            ? static_cast<uint32_t>(take)
            : static_cast<uint32_t>(std::min<size_t>(take, kRoom) / m_unit * m_unit);
        if (count == 0) {
            std::memcpy(m_carry.data(), bytes, take);
            m_carryLength = static_cast<uint32_t>(take);
            return true;
        }
        if (!Decrypt(bytes, count))
            return false;
        bytes += count;
        take -= count;
    }
    return true;
}

bool EncryptedPackageReader::Decrypt(const uint8_t* input, uint32_t count)
{
    uint8_t* room = m_target->Room(m_done, count);
    if (!room) {
        m_failure = PackageRead::TargetRefused;
        return false;
    }
    if (!m_crypt(input, count, m_done, room)) {
        m_failure = PackageRead::Damaged;
        return false;
    }
    // A unit starts below the package's size: starts are multiples of 16
    // below the blocks that cover it.
    uint32_t visible = static_cast<uint32_t>(std::min<uint64_t>(count, m_packageSize - m_done));
    if (!m_target->Filled(m_done, count, visible)) {
        m_failure = PackageRead::TargetRefused;
        return false;
    }
    m_done += count;
    return true;
}

} // namespace kelmo::offcrypto
