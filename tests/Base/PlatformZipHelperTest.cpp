#include "Engine/Base/Zip/PlatformZipHelper.h"

#include "Engine/Base/Zip/ZipFileData.h"
#include "Engine/Base/Zip/ZipLimits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<uint8_t> TextBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Hex(std::string_view hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& input)
{
    Ref<ZipFileData> data = ZipFileData::Create();
    EXPECT_TRUE(PlatformZipHelper::Deflate(input, data));
    std::span<const uint8_t> bytes = data->GetBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Text that compresses like XML: repeated markup with varying numbers.
std::vector<uint8_t> XmlLike(size_t size)
{
    std::string text;
    for (uint32_t row = 1; text.size() < size; ++row)
        text += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\" t=\"s\"><v>"
            + std::to_string(row * 7919 % 1000) + "</v></c></row>";
    text.resize(size);
    return TextBytes(text);
}

// Bytes that do not compress (a linear congruential sequence).
std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> out(size);
    uint32_t x = 12345;
    for (auto& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

} // namespace

TEST(PlatformZipHelper, CRC32CheckValues)
{
    EXPECT_EQ(PlatformZipHelper::CalculateCRC(TextBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(PlatformZipHelper::CalculateCRC({}), 0u);
    EXPECT_EQ(PlatformZipHelper::CalculateCRC(TextBytes("a")), 0xE8B7BE43u);
}

TEST(PlatformZipHelper, DeflateWritesTheRawStreamZlibWrites)
{
    // Reference output of zlib's raw deflater at the default level.
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        { "", "0300" },
        { "a", "4b0400" },
        { "abc", "4b4c4a0600" },
        { "hello hello hello hello", "cb48cdc9c957c8402701" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Deflated(TextBytes(c.text)), Hex(c.hex));
    }
}

TEST(PlatformZipHelper, DeflateThenInflateGivesBackEveryInput)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "one byte", TextBytes("x") },
        { "three bytes", TextBytes("abc") },
        { "xml 300 KB", XmlLike(300000) },
        // Noise grows slightly when deflated, so the output passes a quarter
        // of the input and the output buffer must grow several times.
        { "noise 200 KB", Noise(200000) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> packed = Deflated(c.bytes);
        ASSERT_FALSE(packed.empty());
        RefPtr<Data> unpacked = PlatformZipHelper::Inflate(
            static_cast<uint32_t>(c.bytes.size()), packed, 0, static_cast<uint32_t>(packed.size()));
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(unpacked->Vector(), c.bytes);
    }
}

TEST(PlatformZipHelper, PiecesDeflateToWhatTheWholeDeflatesTo)
{
    // A part written in pieces is saved with the bytes a whole deflate
    // gives, whatever the pieces' sizes.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t piece;
    } cases[] = {
        { "empty", {}, 1 },
        { "xml in bytes", XmlLike(20000), 1 },
        { "xml in odd pieces", XmlLike(1000000), 65537 },
        { "xml in one piece", XmlLike(300000), 300000 },
        { "noise in pieces", Noise(200000), 4096 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformZipHelper::PieceDeflater deflater;
        for (size_t at = 0; at < c.bytes.size(); at += c.piece)
            ASSERT_TRUE(
                deflater.Add(std::span<const uint8_t>(c.bytes).subspan(at, std::min(c.piece, c.bytes.size() - at))));
        RefPtr<Data> packed = deflater.Finish();
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->Vector(), Deflated(c.bytes));
        EXPECT_EQ(deflater.GetSize(), c.bytes.size());
        EXPECT_EQ(deflater.GetCRC(), PlatformZipHelper::CalculateCRC(c.bytes));
    }
}

TEST(PlatformZipHelper, InflateReadsOnlyTheGivenRangeAndIgnoresWhatFollowsTheStream)
{
    std::vector<uint8_t> text = XmlLike(5000);
    std::vector<uint8_t> packed = Deflated(text);
    std::vector<uint8_t> framed = TextBytes("HEAD");
    framed.insert(framed.end(), packed.begin(), packed.end());
    framed.insert(framed.end(), { 'T', 'A', 'I', 'L' });

    RefPtr<Data> inner = PlatformZipHelper::Inflate(5000, framed, 4, static_cast<uint32_t>(packed.size()));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Vector(), text);
    // Bytes after the end of the deflate stream are not part of it.
    RefPtr<Data> withTail = PlatformZipHelper::Inflate(5000, framed, 4, static_cast<uint32_t>(packed.size() + 4));
    ASSERT_TRUE(withTail);
    EXPECT_EQ(withTail->Vector(), text);
}

TEST(PlatformZipHelper, InflateRefusesWhatItCannotDeliverExactly)
{
    std::vector<uint8_t> text = XmlLike(100000);
    std::vector<uint8_t> packed = Deflated(text);
    const uint32_t n = static_cast<uint32_t>(packed.size());
    std::vector<uint8_t> corrupt = packed;
    corrupt[0] = 0xFF; // block type 3 does not exist

    struct Case {
        const char* what;
        uint32_t declared;
        const std::vector<uint8_t>* bytes;
        uint32_t offset;
        uint32_t length;
    } cases[] = {
        { "declared one byte more than the stream holds", 100001, &packed, 0, n },
        { "declared one byte less than the stream holds", 99999, &packed, 0, n },
        { "declared 0 for a non-empty stream", 0, &packed, 0, n },
        { "declared 4 GiB", 0xFFFFFFFFu, &packed, 0, n },
        { "stream cut before its end", 100000, &packed, 0, n - 1 },
        { "corrupt block type", 100000, &corrupt, 0, n },
        { "range past the bytes", 100000, &packed, 1, n },
        { "offset past the bytes", 100000, &packed, n + 1, 0 },
        { "length that wraps the offset", 100000, &packed, 2, 0xFFFFFFFFu },
        { "no input at all", 100000, &packed, 0, 0 },
    };
    // A declared size within the first block's cap inflates in one call; a
    // lower cap sends the same inputs through the growing streaming path.
    ZipLimits streaming;
    streaming.inflateFirstBlockRatio = 1;
    for (const ZipLimits& limits : { ZipLimits(), streaming }) {
        SCOPED_TRACE(limits.inflateFirstBlockRatio);
        ScopedZipLimits scope(limits);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(PlatformZipHelper::Inflate(c.declared, *c.bytes, c.offset, c.length));
        }
        RefPtr<Data> whole = PlatformZipHelper::Inflate(100000, packed, 0, n);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->Vector(), text);
    }
}

TEST(PlatformZipHelper, InflateRefusesEveryTruncationOfTheStream)
{
    std::vector<uint8_t> text = XmlLike(20000);
    std::vector<uint8_t> packed = Deflated(text);
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        // At the end of an exact-size heap block, so ASan sees any over-read.
        std::vector<uint8_t> prefix(packed.begin(), packed.begin() + cut);
        ASSERT_FALSE(PlatformZipHelper::Inflate(20000, prefix, 0, static_cast<uint32_t>(cut))) << "prefix of " << cut;
    }
    EXPECT_TRUE(PlatformZipHelper::Inflate(20000, packed, 0, static_cast<uint32_t>(packed.size())));
}

TEST(PlatformZipHelper, InflateCapsBombsByRatioAndSize)
{
    // About 1000:1: 4 MiB of zeros deflate to about 4 KB.
    std::vector<uint8_t> zeros(4u << 20, 0);
    std::vector<uint8_t> bomb = Deflated(zeros);
    const uint32_t n = static_cast<uint32_t>(bomb.size());
    ASSERT_GT(zeros.size() / bomb.size(), 900u);

    // Under the default caps a 4 MiB bomb is within the grace: it inflates,
    // its block growing from 64 times its 4 KB as zlib produces.
    RefPtr<Data> allowed = PlatformZipHelper::Inflate(4u << 20, bomb, 0, n);
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->Vector(), zeros);

    ZipLimits lowered;
    lowered.inflateRatioGrace = 64 * 1024;
    lowered.maxInflateRatio = 100;
    {
        ScopedZipLimits scope(lowered);
        EXPECT_FALSE(PlatformZipHelper::Inflate(4u << 20, bomb, 0, n));
        // A part inside the ratio still inflates.
        std::vector<uint8_t> text = XmlLike(200000);
        std::vector<uint8_t> packed = Deflated(text);
        EXPECT_TRUE(PlatformZipHelper::Inflate(200000, packed, 0, static_cast<uint32_t>(packed.size())));
    }
    lowered = ZipLimits();
    lowered.maxInflatedSize = (4u << 20) - 1;
    {
        ScopedZipLimits scope(lowered);
        EXPECT_FALSE(PlatformZipHelper::Inflate(4u << 20, bomb, 0, n));
    }
    // The scope restored the defaults.
    EXPECT_TRUE(PlatformZipHelper::Inflate(4u << 20, bomb, 0, n));
}
