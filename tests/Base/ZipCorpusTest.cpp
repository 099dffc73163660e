// The ZIP reader and writer over the real packages of the shared corpus.
//
// With KELMO_ZIP_INTEROP_DIR set (tests/readers/zip_*.sh set it), the tests
// also leave what they saw for independent readers: entries.tsv gives each
// package's read result and then its entries (index, name bytes and path in
// hex, size and SHA-256 of the bytes, or "-" and why they failed), and
// rezip/ holds each package with every entry decompressed and re-created,
// listed in rezip.tsv.

#include "Engine/Base/Zip/ZipHelper.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <map>

using namespace kelmo;
using namespace kelmo::ziptest;

namespace {

std::filesystem::path InteropDir()
{
    const char* env = std::getenv("KELMO_ZIP_INTEROP_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path();
}

std::string HexOf(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Sha256(const Data& data)
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.Bytes(), data.Length(), digest, &length, EVP_sha256(), nullptr);
    return HexOf(digest, length);
}

// A package is a ZIP when it starts with a local header or an end record;
// the encrypted ones are compound files.
bool LooksLikeZip(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K'
        && ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6));
}

// Corpus packages, written by other programs, that hold one part name twice:
// other readers give the last such entry and lookup would give the first,
// so the reader refuses them.
struct RefusedPackage {
    const char* path;
    const char* failure;
} const kRefusedPackages[] = {
    { "poi/spreadsheet/duplicate-filename.xlsx", "two entries with one name" },
};

const char* ExpectedRefusal(const std::string& path)
{
    for (const RefusedPackage& refused : kRefusedPackages) {
        if (path == refused.path)
            return refused.failure;
    }
    return nullptr;
}

// Every entry decompressed and re-created (deflated unless it was stored),
// as a package does on save.
RefPtr<MutableArray> Recreate(const ZipFile& zip)
{
    Ref<MutableArray> entries = MutableArray::Create(zip.GetCount());
    for (uint32_t i = 0; i < zip.GetCount(); ++i) {
        const ZippedFile* entry = zip.GetZippedFileAt(i);
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        if (!bytes)
            return nullptr;
        RefPtr<ZippedFile> created = ZipHelper::CreateZippedFile(
            entry->GetFilePath(), bytes->Span(), entry->GetCompressionMethod() != kZipMethodStored);
        if (!created)
            return nullptr;
        entries->Add(created.get());
    }
    return RefPtr<MutableArray>(entries.get());
}

} // namespace

TEST(ZipCorpus, EveryPackageReadsAndEveryEntryExtracts)
{
    std::filesystem::path corpus = CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "corpus absent";
    std::filesystem::path interop = InteropDir();
    std::ofstream dump;
    if (!interop.empty()) {
        std::filesystem::create_directories(interop);
        dump.open(interop / "entries.tsv");
    }

    uint32_t packages = 0, withDescriptors = 0, fuzzedRead = 0, refused = 0;
    for (const CorpusFile& file : CorpusPackages(corpus)) {
        std::vector<uint8_t> bytes = ReadWholeFile(corpus / file.path);
        if (!LooksLikeZip(bytes) && !IsFuzzed(file))
            continue; // encrypted: a compound file
        SCOPED_TRACE(file.path);
        Ref<String> path = String::CreateFromUTF8Lossy((corpus / file.path).string());
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(path.get(), &status);
        if (dump.is_open())
            dump << file.path << '\t' << (zip ? "ok" : status.failure) << '\n';
        if (const char* failure = ExpectedRefusal(file.path)) {
            EXPECT_FALSE(zip);
            EXPECT_STREQ(status.failure, failure);
            ++refused;
        } else if (IsFuzzed(file)) {
            // A clean refusal, or entries that each extract or fail cleanly.
            if (zip) {
                ++fuzzedRead;
                for (uint32_t i = 0; i < zip->GetCount(); ++i)
                    (void)ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i));
            } else {
                EXPECT_TRUE(status.failure);
            }
        } else {
            ASSERT_TRUE(zip) << status.failure << " at " << status.offset;
            ++packages;
        }
        if (!zip)
            continue;
        bool descriptors = false;
        for (uint32_t i = 0; i < zip->GetCount(); ++i) {
            const ZippedFile* entry = zip->GetZippedFileAt(i);
            descriptors |= entry->GetDataDescriptor() != nullptr;
            ZipEntryError error = ZipEntryError::None;
            RefPtr<Data> content = ZipHelper::ExtractZippedFile(entry, &error);
            if (!IsFuzzed(file)) {
                EXPECT_TRUE(content) << entry->GetFilePath()->UTF8() << ": " << ZipHelper::DescribeEntryError(error);
            }
            if (dump.is_open()) {
                const std::string& name = entry->GetLocalFileHeader()->m_szFileName;
                const std::string path = entry->GetFilePath()->UTF8();
                dump << file.path << '\t' << i << '\t'
                     << HexOf(reinterpret_cast<const uint8_t*>(name.data()), name.size()) << '\t'
                     << HexOf(reinterpret_cast<const uint8_t*>(path.data()), path.size()) << '\t'
                     << (content ? std::to_string(content->Length()) + "\t" + Sha256(*content)
                                 : std::string("-\t") + ZipHelper::DescribeEntryError(error))
                     << '\n';
            }
        }
        withDescriptors += descriptors;
    }
    // The corpus holds packages from many producers, Java-based ones among
    // them, whose entries carry data descriptors.
    EXPECT_GT(packages, 250u);
    EXPECT_GT(withDescriptors, 20u);
    EXPECT_EQ(refused, std::size(kRefusedPackages));
    RecordProperty("fuzzedRead", static_cast<int>(fuzzedRead));
}

TEST(ZipCorpus, RecreatedPackagesReadBackEntryForEntry)
{
    std::filesystem::path corpus = CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "corpus absent";
    std::filesystem::path interop = InteropDir();
    std::ofstream list;
    if (!interop.empty()) {
        std::filesystem::create_directories(interop / "rezip");
        list.open(interop / "rezip.tsv");
    }

    uint32_t written = 0;
    for (const CorpusFile& file : CorpusPackages(corpus)) {
        if (IsFuzzed(file) || ExpectedRefusal(file.path))
            continue;
        std::vector<uint8_t> bytes = ReadWholeFile(corpus / file.path);
        if (!LooksLikeZip(bytes))
            continue;
        SCOPED_TRACE(file.path);
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(zip);
        RefPtr<MutableArray> entries = Recreate(*zip);
        ASSERT_TRUE(entries);
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), entries.get()));
        uint32_t count = 0;
        const uint8_t* archive = out->GetBytes(&count);
        RefPtr<ZipFile> back = ZipHelper::ReadZipFileFromData(archive, count);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetCount(), zip->GetCount());
        for (uint32_t i = 0; i < zip->GetCount(); ++i) {
            const ZippedFile* before = zip->GetZippedFileAt(i);
            const ZippedFile* after = back->GetZippedFileAt(i);
            EXPECT_TRUE(before->GetFilePath()->Equals(*after->GetFilePath()));
            RefPtr<Data> a = ZipHelper::ExtractZippedFile(before);
            RefPtr<Data> b = ZipHelper::ExtractZippedFile(after);
            ASSERT_TRUE(a && b);
            EXPECT_TRUE(a->Equals(*b)) << before->GetFilePath()->UTF8();
        }
        if (list.is_open()) {
            std::string name = "rezip/" + std::to_string(written) + ".zip";
            std::ofstream(interop / name, std::ios::binary).write(reinterpret_cast<const char*>(archive), count);
            list << name << '\t' << file.path << '\n';
        }
        ++written;
    }
    EXPECT_GT(written, 250u);
}
