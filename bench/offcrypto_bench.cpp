// Protected documents, each against a peer in the same run:
// - Agile and Standard open (password check, integrity and size checks,
//   decryption, the password key derived once) of corpus files, against
//   msoffcrypto-tool decrypting the same file (a python3 process, start-up
//   included);
// - a 50 MB Agile package (SHA-512, AES-256) decrypted as `kelmo decrypt`
//   does (one password spin, the HMAC-SHA512 check over the encrypted
//   stream, then AES-CBC in 4096-byte segments into a new buffer), against
//   libcrypto's AES-256-CBC over the same bytes in one call into a new
//   buffer (what `openssl enc` runs), and, to show what the integrity check
//   costs, libcrypto's HMAC-SHA512 over the same bytes;
// - RC4 over 50 MB with a key derived per 512-byte block (DOC), against
//   one RC4 stream over the same bytes.
// KELMO_SHARED_DIR names the folder holding corpus/.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Crypto/EncryptionDataCopier.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::string Corpus(const char* path)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared ? shared : "../shared") + "/corpus/" + path;
}

RefPtr<CompoundFile> Open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::Create(std::move(bytes));
    return CompoundFileHelper::ReadCompoundFileFromData(data.get());
}

struct OpenCase {
    const char* path;
    const char16_t* password;
    const char* utf8Password;
};
const OpenCase kOpenCases[] = {
    { "generated/gen-enc-agile-officecrypto.docx", u"secret", "secret" }, // SHA-512, 100,000 rounds
    { "poi/poifs/protected_agile.docx", u"VelvetSweatshop", "VelvetSweatshop" }, // SHA-1, 100,000 rounds
    { "generated/gen-enc-standard-lo.docx", u"secret", "secret" }, // SHA-1, 50,000 rounds
};

void BM_Open(benchmark::State& state)
{
    const OpenCase& c = kOpenCases[state.range(0)];
    RefPtr<CompoundFile> file = Open(Corpus(c.path));
    if (!file) {
        state.SkipWithError("corpus not found");
        return;
    }
    Ref<String> password = String::Create(c.password);
    for (auto _ : state) {
        OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
        benchmark::DoNotOptimize(MSOffCryptoHelper::DecryptPackage(*file, password.get(), check));
        if (check != OffCryptoCheck::PasswordCorrect)
            state.SkipWithError("not decrypted");
    }
    state.SetLabel(c.path);
}
BENCHMARK(BM_Open)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_OpenPeerMsoffcrypto(benchmark::State& state)
{
    const OpenCase& c = kOpenCases[state.range(0)];
    std::string command
        = "/usr/bin/python3 -c \"import io,msoffcrypto,sys; o=msoffcrypto.OfficeFile(open(sys.argv[1],'rb')); "
          "o.load_key(password=sys.argv[2], verify_password=False); o.decrypt(io.BytesIO())\" '"
        + Corpus(c.path) + "' '" + c.utf8Password + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("msoffcrypto-tool missing or failed");
    }
    state.SetLabel(c.path);
}
BENCHMARK(BM_OpenPeerMsoffcrypto)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

constexpr size_t kLarge = 50u << 20;

void BM_AgileLargePackage(benchmark::State& state)
{
    RefPtr<CompoundFile> file = Open(Corpus("generated/gen-enc-agile-officecrypto.docx"));
    if (!file) {
        state.SkipWithError("corpus not found");
        return;
    }
    Ref<String> password = String::Create(u"secret");
    std::vector<uint8_t> bytes(kLarge);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 2654435761u >> 13);
    Ref<Data> package = Data::Create(std::move(bytes));
    if (!MSOffCryptoHelper::SetDecryptedData(*file, package.get(), password.get())) {
        state.SkipWithError("could not encrypt");
        return;
    }
    for (auto _ : state) {
        OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
        benchmark::DoNotOptimize(MSOffCryptoHelper::DecryptPackage(*file, password.get(), check));
        if (check != OffCryptoCheck::PasswordCorrect)
            state.SkipWithError("not decrypted");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_AgileLargePackage)->Unit(benchmark::kMillisecond);

void BM_HMACSHA512PeerLibcrypto(benchmark::State& state)
{
    std::vector<uint8_t> input(kLarge, 0x5A);
    const uint8_t key[64] = { 7, 8, 9 };
    uint8_t mac[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        unsigned int length = 0;
        HMAC(EVP_sha512(), key, sizeof key, input.data(), input.size(), mac, &length);
        benchmark::DoNotOptimize(mac);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_HMACSHA512PeerLibcrypto)->Unit(benchmark::kMillisecond);

void BM_AESCBCPeerLibcrypto(benchmark::State& state)
{
    std::vector<uint8_t> input(kLarge, 0x5A);
    const uint8_t key[32] = { 1, 2, 3 };
    const uint8_t iv[16] = { 4, 5, 6 };
    for (auto _ : state) {
        // A new output buffer each time, as the engine hands one back.
        std::vector<uint8_t> output(kLarge);
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_CIPHER_CTX_set_padding(context, 0);
        int written = 0;
        EVP_DecryptUpdate(context, output.data(), &written, input.data(), static_cast<int>(input.size()));
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_AESCBCPeerLibcrypto)->Unit(benchmark::kMillisecond);

// DOC-like: the first 68 bytes plain, RC4 keys from a salt per block.
class BenchCopier final : public EncryptionDataCopier {
public:
    static Ref<BenchCopier> Create() { return adoptRef(new BenchCopier()); }
    void CopyDataToBuffer(const uint8_t*, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t) override
    {
        uint32_t skip = sourceOffset < 68 ? std::min<uint32_t>(68 - sourceOffset, length) : 0;
        std::copy(from + fromOffset + skip, from + fromOffset + length, to + toOffset + skip);
    }
    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override
    {
        static const uint8_t salt[16] = { 9, 8, 7, 6, 5, 4, 3, 2, 1 };
        return MobileHelper::GenerateEncryptionKey(password, salt, block);
    }
};

void BM_RC4PerBlockKeys(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kLarge, 0x33);
    Ref<BenchCopier> copier = BenchCopier::Create();
    Ref<String> password = String::Create(u"password");
    for (auto _ : state)
        MobileHelper::DecryptBytes(
            bytes.data(), 0, static_cast<uint32_t>(bytes.size()), password.get(), 512, copier.get(), 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_RC4PerBlockKeys)->Unit(benchmark::kMillisecond);

void BM_RC4OneStreamPeer(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kLarge, 0x33);
    const uint8_t key[16] = { 1, 2, 3, 4, 5 };
    for (auto _ : state)
        MobileHelper::RC4InPlace(key, 16, static_cast<uint32_t>(bytes.size()), bytes.data(), 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
BENCHMARK(BM_RC4OneStreamPeer)->Unit(benchmark::kMillisecond);

} // namespace
