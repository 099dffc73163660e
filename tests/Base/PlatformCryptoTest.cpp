// Digests, HMAC, AES and RC4 against published vectors, through
// PlatformCryptoHelper and the MobileHelper forwarders.

#include "CryptoTestSupport.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"
#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Platform/Crypto/AESCipher.h"
#include "Platform/Crypto/CryptoDigest.h"
#include "Platform/Crypto/RC4Cipher.h"
#include "Platform/Crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// One message with its expected digests in lower-case hex. A null digest pointer means the row has
// no value for that algorithm and the loop skips the check, so a row can serve one algorithm
// alone.
struct DigestCase {
    const char* what;
    std::string input;
    const char* md5;
    const char* sha1;
    const char* sha512;
};

} // namespace

TEST(PlatformCrypto, DigestsMatchPublishedVectors)
{
    // MD5 from RFC 1321 A.5; SHA-1 and SHA-512 from the FIPS 180 examples.
    const DigestCase cases[] = {
        { "empty", "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47"
            "417a81a538327af927da3e" },
        { "abc", "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d442364"
            "3ce80e2a9ac94fa54ca49f" },
        { "message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr, nullptr },
        { "80 digits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a", nullptr, nullptr },
        { "two SHA-1 blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", nullptr,
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1", nullptr },
        { "two SHA-512 blocks",
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstno"
            "pqrstu",
            nullptr, nullptr,
            "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6"
            "dd26545e96e55b874be909" },
        { "a million a", std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
            "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
            "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb009c5c2c"
            "49aa2e4eadb217ad8cc09b" },
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.input.data());
        // The length comes from the string's size, not from a terminator, so the empty message is
        // passed as 0 bytes and the long one as 1000000.
        uint32_t length = static_cast<uint32_t>(c.input.size());
        if (c.md5) {
            EXPECT_EQ(ToHex(MobileHelper::Digest_MD5_Data(bytes, length).get()), c.md5);
        }
        if (c.sha1) {
            EXPECT_EQ(ToHex(MobileHelper::SHA1(bytes, length).get()), c.sha1);
            // HashAlgorithm picks the digest by number: 0 has to give the same result as SHA1, and
            // 3 further down the same as SHA512.
            EXPECT_EQ(ToHex(MobileHelper::HashAlgorithm(0, bytes, length).get()), c.sha1);
        }
        if (c.sha512) {
            EXPECT_EQ(ToHex(MobileHelper::SHA512(bytes, length).get()), c.sha512);
            EXPECT_EQ(ToHex(MobileHelper::HashAlgorithm(3, bytes, length).get()), c.sha512);
        }
    }
    // Neither -1 nor 1 selects a digest. The answer is null rather than some default digest, so
    // callers that pass a selector through must check the result before they use it.
    EXPECT_EQ(MobileHelper::HashAlgorithm(-1, nullptr, 0), nullptr);
    EXPECT_EQ(MobileHelper::HashAlgorithm(1, nullptr, 0), nullptr);
}

TEST(PlatformCrypto, SHA256MatchesFIPS180Vectors)
{
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<uint8_t> input = Bytes(c.input);
        uint8_t digest[32];
        // Compute gets no buffer size, so the length is asserted first: the fixed 32-byte array
        // below is big enough just as long as this holds.
        ASSERT_EQ(DigestLength(DigestAlgorithm::SHA256), 32u);
        ASSERT_TRUE(DigestContext::Compute(DigestAlgorithm::SHA256, input.data(), input.size(), digest));
        EXPECT_EQ(ToHex(digest, 32), c.digest);
    }
}

TEST(PlatformCrypto, ReusedDigestContextMatchesOneShot)
{
    // The iterated key derivations reuse one context; a digest finished in
    // pieces must equal the one-shot digest, round after round.
    DigestContext context(DigestAlgorithm::SHA512);
    std::vector<uint8_t> input = Bytes("abcdefghijklmnopqrstuvwxyz0123456789");
    for (int round = 0; round < 3; ++round) {
        uint8_t pieces[64];
        uint8_t whole[64];
        // The split is uneven on purpose of the check: 7 bytes, then the rest, which is 29 in
        // round 0. Neither piece fills a 128-byte SHA-512 block, so the context has to buffer the
        // first until the second arrives.
        ASSERT_TRUE(context.Update(input.data(), 7));
        ASSERT_TRUE(context.Update(input.data() + 7, input.size() - 7));
        // There is no reset call between rounds, so Finish itself must leave the context ready for
        // a new message. If state from round 0 stayed behind, the digest of round 1 would no
        // longer equal the one-shot digest.
        ASSERT_TRUE(context.Finish(pieces));
        ASSERT_TRUE(DigestContext::Compute(DigestAlgorithm::SHA512, input.data(), input.size(), whole));
        EXPECT_EQ(ToHex(pieces, 64), ToHex(whole, 64));
        // Makes the messages 36, 37 and 38 bytes long, so a digest left over from the round before
        // cannot pass for the new one.
        input.push_back(static_cast<uint8_t>(round));
    }
}

TEST(PlatformCrypto, HMACMatchesRFC2202AndRFC4231)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> key;
        std::vector<uint8_t> data;
        // Uses the same numbers as HashAlgorithm: 0 for SHA-1 and 3 for SHA-512.
        int32_t hashType;
        const char* mac;
    };
    const std::vector<uint8_t> hiThere = Bytes("Hi There");
    const std::vector<uint8_t> jefeData = Bytes("what do ya want for nothing?");
    // Goes with keys longer than the hash block: 80 bytes against the 64 of SHA-1, and 131 against
    // the 128 of SHA-512. HMAC replaces such a key by its digest first, a path that the shorter
    // keys do not reach.
    const std::vector<uint8_t> largeKeyData = Bytes("Test Using Larger Than Block-Size Key - Hash Key First");
    const Case cases[] = {
        { "2202 case 1", std::vector<uint8_t>(20, 0x0b), hiThere, 0, "b617318655057264e28bc0b6fb378c8ef146be00" },
        { "2202 case 2", Bytes("Jefe"), jefeData, 0, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79" },
        { "2202 case 3", std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd), 0,
            "125d7342b9ac11cd91a39af48aa17b4f63f175d3" },
        { "2202 case 6", std::vector<uint8_t>(80, 0xaa), largeKeyData, 0, "aa4ae5e15272d00e95705637ce8a3b55ed402112" },
        { "4231 case 1", std::vector<uint8_t>(20, 0x0b), hiThere, 3,
            "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb"
            "61f1702e696c203a126854" },
        { "4231 case 2", Bytes("Jefe"), jefeData, 3,
            "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d"
            "4a6b4b636e070a38bce737" },
        { "4231 case 6", std::vector<uint8_t>(131, 0xaa), largeKeyData, 3,
            "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f6"
            "3f0aec8b915a985d786598" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Data comes before the key. Both are a byte pointer with a length, so swapped arguments
        // would still compile and would show up just as a wrong MAC.
        RefPtr<MutableData> mac = MobileHelper::HMAC(c.data.data(), static_cast<uint32_t>(c.data.size()), c.key.data(),
            static_cast<uint32_t>(c.key.size()), c.hashType);
        EXPECT_EQ(ToHex(mac.get()), c.mac);
        // The same value when the data passes in pieces, as a stream read in
        // pieces is checked.
        for (size_t step : { size_t(1), size_t(7), c.data.size() }) {
            SCOPED_TRACE(step);
            // Treating everything but 3 as SHA-1 works because the table holds no selectors other
            // than 0 and 3; a row with a new selector needs its own branch here.
            DigestAlgorithm algorithm = c.hashType == 3 ? DigestAlgorithm::SHA512 : DigestAlgorithm::SHA1;
            HMACContext context(algorithm, c.key.data(), c.key.size());
            // The last piece is cut to what is left. The 8 bytes of "Hi There" in steps of 7 go in
            // as 7 and then 1; the step equal to the data size passes them in a single call.
            for (size_t at = 0; at < c.data.size(); at += step)
                ASSERT_TRUE(context.Update(c.data.data() + at, std::min(step, c.data.size() - at)));
            // Finish writes the full MAC without being told the room available, so the buffer is
            // sized by the context: 20 bytes for SHA-1, 64 for SHA-512.
            std::vector<uint8_t> streamed(context.Length());
            ASSERT_TRUE(context.Finish(streamed.data()));
            EXPECT_EQ(ToHex(streamed), c.mac);
            // Spent: a second value is refused, not made from a reset state.
            EXPECT_FALSE(context.Finish(streamed.data()));
        }
    }
    // The selectors that HashAlgorithm turns down give null here too, although data and key are
    // both valid.
    EXPECT_EQ(MobileHelper::HMAC(hiThere.data(), 8, hiThere.data(), 8, -1), nullptr);
    EXPECT_EQ(MobileHelper::HMAC(hiThere.data(), 8, hiThere.data(), 8, 1), nullptr);
    // An empty key is a valid HMAC key.
    RefPtr<MutableData> emptyKey = MobileHelper::HMAC(hiThere.data(), 8, nullptr, 0, 0);
    // Null is how HMAC reports a refusal, so this shows that a null key pointer with length 0 is
    // accepted, and it guards the dereference that follows.
    ASSERT_TRUE(emptyKey);
    EXPECT_EQ(emptyKey->Length(), 20u);
}

TEST(PlatformCrypto, AESMatchesFIPS197AndSP80038A)
{
    const std::vector<uint8_t> fipsPlain = FromHex("00112233445566778899aabbccddeeff");
    // One 32-byte string serves all three key sizes, because the shorter keys of these vectors are
    // its first 16 and first 24 bytes.
    const std::vector<uint8_t> fipsKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const char* fipsCipher[] = { "69c4e0d86a7b0430d8cdb78070b4c55a", "dda97ca4864cdfe06eaf70a0ec0d7191",
        "8ea2b7ca516745bfeafc49904b496089" };
    for (uint32_t i = 0; i < 3; ++i) {
        // Gives 16, 24 and 32 bytes for AES-128, AES-192 and AES-256, in the order of the expected
        // ciphers above.
        uint32_t keyLength = 16 + 8 * i;
        SCOPED_TRACE(keyLength);
        RefPtr<MutableData> cipher
            = MobileHelper::AESEncrypt(0, fipsPlain.data(), 0, 16, fipsKey.data(), keyLength, nullptr, true);
        EXPECT_EQ(ToHex(cipher.get()), fipsCipher[i]);
        ASSERT_TRUE(cipher);
        RefPtr<MutableData> plain
            = MobileHelper::AESDecrypt(0, cipher->Bytes(), 0, 16, fipsKey.data(), keyLength, nullptr, true);
        EXPECT_EQ(ToHex(plain.get()), ToHex(fipsPlain));
    }

    // SP 800-38A F.1.1, F.2.1 and F.2.5, with the plain text behind 3 bytes
    // to exercise the input offset.
    std::vector<uint8_t> plain = FromHex("a0a1a2 6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                                         "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> key128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> key256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::vector<uint8_t> iv = FromHex("000102030405060708090a0b0c0d0e0f");
    // The key is held by pointer to the vectors above, so these must outlive the table. The ecb
    // flag goes straight to the last argument of the calls: true for ECB, false for CBC.
    struct Case {
        const char* what;
        const std::vector<uint8_t>* key;
        bool ecb;
        const char* cipher;
    };
    const Case cases[] = {
        { "ECB-AES128", &key128, true,
            "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf43b1cd7f598ece23881b00e3ed0306887b0c785e27"
            "e8ad3f8223207104725dd4" },
        { "CBC-AES128", &key128, false,
            "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e222295163ff1caa168"
            "1fac09120eca307586e1a7" },
        { "CBC-AES256", &key256, false,
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c3"
            "9be9fcda6c19078c6a9d1b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t keyLength = static_cast<uint32_t>(c.key->size());
        // Offset 3 skips a0a1a2, and the 64 bytes after it are four whole blocks. The IV is passed
        // in the ECB row as well and must have no effect there, since the expected text is that of
        // plain ECB.
        RefPtr<MutableData> cipher
            = PlatformCryptoHelper::AESEncrypt(0, plain.data(), 3, 64, c.key->data(), keyLength, iv.data(), c.ecb);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(ToHex(cipher.get()), c.cipher);
        RefPtr<MutableData> back
            = PlatformCryptoHelper::AESDecrypt(0, cipher->Bytes(), 0, 64, c.key->data(), keyLength, iv.data(), c.ecb);
        ASSERT_TRUE(back);
        // The decrypted buffer holds the 64 message bytes without the 3 bytes in front, so the
        // comparison starts at the same offset as the encryption did.
        EXPECT_EQ(ToHex(back.get()), ToHex(plain.data() + 3, 64));
    }
}

TEST(PlatformCrypto, AESCBCChainsFromTheIVAndEachCallStartsAfresh)
{
    const std::vector<uint8_t> key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> iv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    // Two blocks are the least that show chaining: the first depends on the IV, the second on the
    // first cipher block.
    std::vector<uint8_t> plain(32);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7 + 1);
    RefPtr<MutableData> cbc = MobileHelper::AESEncrypt(0, plain.data(), 0, 32, key.data(), 16, iv.data(), false);
    ASSERT_TRUE(cbc);

    // Two ECB blocks: the first XORed with the IV, the second with the first
    // cipher block.
    uint8_t block[16];
    for (int i = 0; i < 16; ++i)
        block[i] = plain[i] ^ iv[i];
    // ECB on a single block is the bare block cipher, which lets the test rebuild CBC by hand. The
    // null IV is fine because ECB has no use for one.
    RefPtr<MutableData> first = MobileHelper::AESEncrypt(0, block, 0, 16, key.data(), 16, nullptr, true);
    ASSERT_TRUE(first);
    for (int i = 0; i < 16; ++i)
        block[i] = plain[16 + i] ^ first->Bytes()[i];
    // block now holds the second plain block mixed with the first cipher block, so this call
    // depends on first being complete. Encrypting the plain block alone would give the ECB result
    // and not match the chained one.
    RefPtr<MutableData> second = MobileHelper::AESEncrypt(0, block, 0, 16, key.data(), 16, nullptr, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(ToHex(cbc->Bytes(), 16), ToHex(first.get()));
    EXPECT_EQ(ToHex(cbc->Bytes() + 16, 16), ToHex(second.get()));
}

// One context, many chains: each chain must start from its own IV exactly
// as a fresh one-shot call does, whatever the chain before it left behind.
TEST(PlatformCrypto, ReusedAESCBCContextStartsEachChainFromItsIV)
{
    const std::vector<uint8_t> key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::vector<uint8_t> plain(96);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 13 + 5);
    // The entries not listed are zero, so the first IV is a 1 followed by fifteen zero bytes. The
    // three differ from the first byte on, which makes a chain that starts from the wrong IV
    // visible.
    const uint8_t ivs[3][16] = { { 1 }, { 2, 9 }, { 3, 0, 7 } };
    // Whole blocks that add up to the 96 bytes of plain. The second chain is shorter than the
    // first and the third longer than the second, so a length kept from an earlier chain would
    // show.
    const size_t lengths[3] = { 48, 16, 32 };
    // The direction is fixed at construction, true for encryption and false for decryption, so a
    // round trip needs two contexts.
    AESCBCContext encryptor(true, key.data(), key.size());
    AESCBCContext decryptor(false, key.data(), key.size());
    ASSERT_TRUE(encryptor.IsReady() && decryptor.IsReady());
    size_t offset = 0;
    for (int chain = 0; chain < 3; ++chain) {
        SCOPED_TRACE(chain);
        const uint8_t* input = plain.data() + offset;
        RefPtr<MutableData> expected
            = MobileHelper::AESEncrypt(0, input, 0, uint32_t(lengths[chain]), key.data(), 32, ivs[chain], false);
        ASSERT_TRUE(expected);
        std::vector<uint8_t> cipher(lengths[chain]);
        // The expected value comes from a separate one-shot call, so state carried over in
        // encryptor cannot affect both sides alike.
        ASSERT_TRUE(encryptor.Crypt(ivs[chain], input, lengths[chain], cipher.data()));
        EXPECT_EQ(ToHex(cipher.data(), cipher.size()), ToHex(expected.get()));
        // In place, as the package is decrypted.
        ASSERT_TRUE(decryptor.Crypt(ivs[chain], cipher.data(), cipher.size(), cipher.data()));
        EXPECT_EQ(ToHex(cipher.data(), cipher.size()), ToHex(input, lengths[chain]));
        // Moves on to fresh input: the chains start at offsets 0, 48 and 64.
        offset += lengths[chain];
    }
    // One byte longer than a block, so that the buffer really holds the 17 bytes named in the
    // first call and the length alone is the reason for the refusal.
    uint8_t block[17] = {};
    EXPECT_FALSE(encryptor.Crypt(ivs[0], block, 17, block));
    EXPECT_FALSE(encryptor.Crypt(nullptr, block, 16, block));
    // Zero bytes count as success, since 0 is a multiple of the block size; a caller need not
    // treat an empty chain specially.
    EXPECT_TRUE(encryptor.Crypt(ivs[0], block, 0, block));
    // A constructor has no return value, so a bad key length shows in IsReady. Crypt must then
    // fail too, even with a valid IV and length.
    AESCBCContext badKey(false, key.data(), 20);
    EXPECT_FALSE(badKey.IsReady());
    EXPECT_FALSE(badKey.Crypt(ivs[0], block, 16, block));
}

TEST(PlatformCrypto, AESRefusesWhatItCannotDo)
{
    const std::vector<uint8_t> key(32, 0x11);
    // Holds 48 bytes because that is the largest length in the table.
    const std::vector<uint8_t> data(48, 0x22);
    struct Case {
        const char* what;
        // Handed to the calls as it stands, independent of the 32 bytes in key. The 33-byte row
        // must therefore be turned down by its length, before the key is read.
        uint32_t keyLength;
        uint32_t length;
        bool ok;
    };
    const Case cases[] = {
        { "20-byte key", 20, 16, false },
        { "0-byte key", 0, 16, false },
        { "33-byte key", 33, 16, false },
        { "length not a multiple of 16", 16, 17, false },
        { "24-byte key", 24, 48, true },
        { "no bytes", 16, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This call is CBC and the next one ECB, so each row covers both modes. The ok rows also
        // need CBC to accept a null IV here, which AESCBCContext::Crypt does not.
        RefPtr<MutableData> e
            = MobileHelper::AESEncrypt(0, data.data(), 0, c.length, key.data(), c.keyLength, nullptr, false);
        RefPtr<MutableData> d
            = MobileHelper::AESDecrypt(0, data.data(), 0, c.length, key.data(), c.keyLength, nullptr, true);
        EXPECT_EQ(static_cast<bool>(e), c.ok);
        EXPECT_EQ(static_cast<bool>(d), c.ok);
        // The lengths are read just for the accepted rows, as a refused call returns null. The row
        // with no bytes must give a buffer of length 0, which is different from null.
        if (c.ok) {
            EXPECT_EQ(e->Length(), c.length);
            EXPECT_EQ(d->Length(), c.length);
        }
    }
    EXPECT_TRUE(PlatformCryptoHelper::AESSupportsKeyLength(20));
}

TEST(PlatformCrypto, RC4MatchesRFC6229)
{
    struct Case {
        const char* key;
        const char* stream0; // key-stream bytes 0-31
        const char* stream240; // key-stream bytes 240-271
    };
    const Case cases[] = {
        { "0102030405", "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919",
            "28cb1132c96ce286421dcaadb8b69eae1cfcf62b03eddb641d77dfcf7f8d8c93" },
        { "0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c",
            "065902e4b620f6cc36c8589f66432f2bd39d566bc6bce3010768151549f3873f" },
    };
    // XOR with zero leaves the key stream itself as the output. The size of 272 is the end of the
    // second window, 240 + 32.
    const std::vector<uint8_t> zeros(272, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<uint8_t> key = FromHex(c.key);
        RefPtr<MutableData> stream
            = MobileHelper::RC4_Encrypt_Data(zeros.data(), 0, 272, key.data(), static_cast<uint32_t>(key.size()), true);
        ASSERT_TRUE(stream);
        EXPECT_EQ(ToHex(stream->Bytes(), 32), c.stream0);
        EXPECT_EQ(ToHex(stream->Bytes() + 240, 32), c.stream240);

        // The cipher's own key stream agrees, and it is its own inverse.
        RC4Cipher cipher(key.data(), key.size());
        // Reads the key stream without any input. The cipher object is new, so it starts at byte 0
        // like the call above.
        uint8_t direct[32];
        cipher.KeyStream(direct, 32);
        EXPECT_EQ(ToHex(direct, 32), c.stream0);
        RefPtr<MutableData> back = MobileHelper::RC4_Decrypt_Data(
            stream->Bytes(), 0, 272, key.data(), static_cast<uint32_t>(key.size()), true);
        ASSERT_TRUE(back);
        // Decrypting applies the same key stream again, which cancels the first XOR and brings the
        // zeros back.
        EXPECT_EQ(ToHex(back.get()), ToHex(zeros));
    }
}

TEST(PlatformCrypto, RC4OffsetsEmptyInputAndEmptyKey)
{
    const std::vector<uint8_t> key = FromHex("0102030405");
    std::vector<uint8_t> input = Bytes("..plain text");
    std::vector<uint8_t> output(16, 0xEE);
    // Reads 10 bytes from input index 2, past the two dots, and writes them to output indexes 3 to
    // 12. Both offsets must be honoured separately; the 0xEE filler around that range shows a
    // write that strays.
    ASSERT_TRUE(MobileHelper::RC4_Encrypt_Data_(input.data(), 2, 10, output.data(), 3, key.data(), 5, true));
    EXPECT_EQ(output[0], 0xEE);
    EXPECT_EQ(output[2], 0xEE);
    EXPECT_EQ(output[13], 0xEE);
    // The key stream starts afresh at the first byte processed, not at the input offset: 'p' is
    // 0x70, the first stream byte for this key is 0xb2, and the result is 0xc2.
    EXPECT_EQ(output[3], static_cast<uint8_t>('p' ^ 0xb2));

    // No bytes: true and nothing written; an empty buffer from the copying form.
    std::vector<uint8_t> untouched(4, 0x5A);
    EXPECT_TRUE(MobileHelper::RC4_Decrypt_Data_(input.data(), 0, 0, untouched.data(), 0, key.data(), 5, true));
    EXPECT_EQ(ToHex(untouched), "5a5a5a5a");
    RefPtr<MutableData> none = MobileHelper::RC4_Decrypt_Data(input.data(), 0, 0, key.data(), 5, true);
    // An empty result is a buffer of length 0, whereas null is kept for refusals such as the empty
    // key below.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Length(), 0u);

    // An empty key is refused.
    EXPECT_FALSE(MobileHelper::RC4_Decrypt_Data_(input.data(), 0, 4, output.data(), 0, key.data(), 0, true));
    // The same refusal in two forms: the version that writes into a caller's buffer returns false,
    // the one that allocates returns null.
    EXPECT_EQ(MobileHelper::RC4_Encrypt_Data(input.data(), 0, 4, key.data(), 0, true), nullptr);
}

TEST(PlatformCrypto, CircleShiftRotatesModulo32)
{
    // A rotation to the left by the first argument: the top bit of 0x80000001 comes round to bit 0
    // and the old bit 0 moves to bit 1, giving 3. A count of 33 is 33 - 32 = 1 and must give the
    // same.
    EXPECT_EQ(MobileHelper::CircleShift(1, 0x80000001u), 3u);
    EXPECT_EQ(MobileHelper::CircleShift(33, 0x80000001u), 3u);
    EXPECT_EQ(MobileHelper::CircleShift(0, 0x12345678u), 0x12345678u);
    EXPECT_EQ(MobileHelper::CircleShift(4, 0x12345678u), 0x23456781u);
    // A negative count turns the other way: by -4 the low hex digit 8 moves to the top, the same
    // as 28 to the left.
    EXPECT_EQ(MobileHelper::CircleShift(-4, 0x12345678u), 0x81234567u);
}

// Identifiers take the kernel's random bytes: two draws differ, every length
// is filled, and the failing switch for tests stops them as it stops the
// generator of salts and keys.
TEST(PlatformCrypto, IdentifierRandomBytesFillAndFailLikeTheSecureSource)
{
    uint8_t a[16] = {}, b[16] = {};
    ASSERT_TRUE(IdentifierRandomBytes(a, sizeof a));
    ASSERT_TRUE(IdentifierRandomBytes(b, sizeof b));
    // Two independent draws of 16 bytes agree with a chance of 1 in 2^128, so equality means that
    // the bytes are not random.
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    std::vector<uint8_t> large(100000, 0);
    ASSERT_TRUE(IdentifierRandomBytes(large.data(), large.size()));
    size_t zeros = 0;
    for (uint8_t v : large)
        zeros += v == 0;
    // A random byte is zero once in 256, and 100000 / 256 is about 390. The buffer starts as
    // zeros, so a stretch of 1000 bytes left unfilled is enough to break the limit.
    EXPECT_LT(zeros, 1000u); // about 390 expected
    // The switch outlives this test if it is not put back. The checks up to the reset are EXPECT
    // and not ASSERT, because a failed ASSERT would return early and leave random bytes failing
    // for later tests.
    SetSecureRandomFailingForTesting(true);
    EXPECT_FALSE(IdentifierRandomBytes(a, sizeof a));
    UID_CLASS uid;
    EXPECT_FALSE(uid.Generate());
    SetSecureRandomFailingForTesting(false);
    // The same object that failed before must succeed now, so a failed Generate may not leave it
    // unusable.
    EXPECT_TRUE(uid.Generate());
}
