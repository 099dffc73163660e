// Compound files made by other programs (the shared corpus): both ways of
// reading agree, a rewrite keeps every stream, and what we write reads back
// the same. The comparison with an independent reader is in
// tests/readers/cfb_olefile.py, which runs the export below.

#include "CompoundFileTestSupport.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace kelmo;
using namespace kelmo::cfbtest;

namespace {

struct CorpusFile {
    std::string path; // relative to the corpus folder
    std::string format;
    std::string notes;
    bool Fuzzed() const
    {
        return notes.find("fuzzed") != std::string::npos || notes.find("not an OLE2") != std::string::npos;
    }
    // Files whose structure is broken on purpose, which other readers refuse
    // as well.
    bool Broken() const
    {
        // Its FAT names sectors past the end of the file.
        return Fuzzed() || path == "poi/poifs/ReferencesInvalidSectors.mpp";
    }
};

std::string CorpusDir()
{
    const char* fromEnv = std::getenv("KELMO_SHARED_DIR");
    std::string shared = fromEnv && *fromEnv ? fromEnv : KELMO_SHARED_DIR;
    return shared + "/corpus";
}

// Corpus files that should be compound files: the binary formats, other OLE2
// files, and every encrypted OOXML file.
std::vector<CorpusFile> CompoundCorpus()
{
    std::vector<CorpusFile> files;
    std::ifstream manifest(CorpusDir() + "/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        fields.resize(9);
        const std::string& format = fields[1];
        bool encrypted = fields[3] == "yes";
        if (format == "doc" || format == "xls" || format == "ppt" || format == "ole2"
            || (encrypted && format.rfind("x") == format.size() - 1))
            files.push_back({ fields[0], format, fields[8] });
    }
    return files;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> ToVector(const Data* data)
{
    return data ? std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length()) : std::vector<uint8_t>();
}

// SHA-256 in hex, as the Python side of the comparison computes it.
std::string Digest(const uint8_t* bytes, size_t length)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const uint8_t none = 0;
    EVP_Digest(length ? bytes : &none, length, md, &size, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(two, sizeof(two), "%02x", md[i]);
        hex += two;
    }
    return hex;
}

struct StreamRecord {
    std::u16string path;
    bool storage = false;
    bool damaged = false;
    size_t size = 0;
    std::string hash;
    bool operator==(const StreamRecord&) const = default;
};

std::vector<StreamRecord> Records(const CompoundFile& file)
{
    std::vector<StreamRecord> records;
    for (uint32_t i = 0; i < file.GetObjectCount(); ++i) {
        CompoundFileObject* object = file.GetObjectAt(i);
        StreamRecord record;
        record.path = object->CreatePath()->Str();
        record.storage = object->IsStorage();
        if (!record.storage) {
            auto* stream = static_cast<CompoundFileStream*>(object);
            record.damaged = stream->IsDamaged();
            record.size = stream->GetDataLength();
            record.hash = Digest(stream->GetBytes(), record.size);
        }
        records.push_back(std::move(record));
    }
    std::sort(
        records.begin(), records.end(), [](const StreamRecord& a, const StreamRecord& b) { return a.path < b.path; });
    return records;
}

std::string Utf8(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

// Every tree of a file is a search tree in directory order covering each
// entry of its storage once.
void ExpectOrderedTrees(const std::vector<uint8_t>& bytes, size_t objectCount)
{
    std::vector<RawEntry> dir = RawFile(bytes).Directory();
    size_t reached = 0;
    std::vector<uint32_t> storages { 0 };
    while (!storages.empty()) {
        uint32_t storage = storages.back();
        storages.pop_back();
        std::vector<uint32_t> members;
        std::string why;
        ASSERT_TRUE(CheckTree(dir, dir.at(storage).child, members, why, false)) << why;
        reached += members.size();
        for (uint32_t member : members)
            if (dir[member].type == 1)
                storages.push_back(member);
    }
    EXPECT_EQ(reached, objectCount);
}

} // namespace

TEST(CompoundFileCorpus, ReadBothWaysAndRewrite)
{
    std::vector<CorpusFile> files = CompoundCorpus();
    if (files.empty())
        GTEST_SKIP() << "corpus not found at " << CorpusDir();
    size_t opened = 0;
    std::vector<std::string> refusedReal;
    for (const CorpusFile& entry : files) {
        SCOPED_TRACE(entry.path);
        std::vector<uint8_t> bytes = ReadBytes(CorpusDir() + "/" + entry.path);
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(bytes).get());
        if (!file) {
            if (!entry.Broken())
                refusedReal.push_back(entry.path);
            continue;
        }
        ++opened;
        std::vector<StreamRecord> records = Records(*file);

        // Opened with the streams left in the input, then loaded one by one:
        // the same streams, bytes and damage.
        Ref<MemoryInputStream> input = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        RefPtr<CompoundFile> opened = CompoundFileHelper::OpenCompoundFileFromStream(
            MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size())));
        ASSERT_TRUE(opened);
        for (uint32_t i = 0; i < opened->GetObjectCount(); ++i) {
            if (auto* stream = DynamicCast<CompoundFileStream>(opened->GetObjectAt(i))) {
                EXPECT_EQ(CompoundFileHelper::LoadCompoundFileStream(*opened, *stream), !stream->IsDamaged());
            }
        }
        EXPECT_TRUE(Records(*opened) == records);
        bool damaged = std::any_of(records.begin(), records.end(), [](const StreamRecord& r) { return r.damaged; });
        if (damaged && !entry.Broken())
            ADD_FAILURE() << "damaged streams in " << entry.path;

        // The single-stream read finds every stream with the same bytes.
        for (const StreamRecord& record : records) {
            if (record.storage || record.damaged)
                continue;
            uint32_t length = 0;
            RefPtr<Data> single
                = CompoundFileHelper::ReadStreamFromCompoundStream(input, String::Create(record.path).get(), &length);
            ASSERT_TRUE(single) << Utf8(record.path);
            EXPECT_EQ(single->Length(), record.size) << Utf8(record.path);
            EXPECT_EQ(Digest(single->Bytes(), single->Length()), record.hash) << Utf8(record.path);
        }

        // A rewrite holds the same storages and streams in ordered trees, and
        // rewriting that gives the same bytes again. A file with a damaged
        // stream is not written.
        RefPtr<Data> rewritten = CompoundFileHelper::WriteCompoundFileToData(*file);
        if (damaged) {
            EXPECT_FALSE(rewritten);
            continue;
        }
        ASSERT_TRUE(rewritten);
        RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(rewritten.get());
        ASSERT_TRUE(back);
        EXPECT_TRUE(Records(*back) == records);
        ExpectOrderedTrees(ToVector(rewritten.get()), records.size());
        RefPtr<Data> again = CompoundFileHelper::WriteCompoundFileToData(*back);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->Equals(*rewritten));
    }
    // Every compound file made by a real program opens.
    for (const std::string& path : refusedReal)
        ADD_FAILURE() << "refused " << path;
    EXPECT_GT(opened, files.size() * 9 / 10);
}

// Writes what tests/readers/cfb_olefile.py compares with an independent
// reader into the folder KELMO_CFB_EXPORT_DIR names; skipped without it.
//   listing.tsv: corpus path, "ok" or "refused", then per stream
//                "<tab>path<tab>size<tab>sha256" ('/' between storages)
//   written/*.cfb: files we wrote (the layouts, nested trees, rewrites)
//   written/*.xls: corpus workbooks rewritten with the Workbook stream
//                  replaced by identical bytes
namespace {

// Appends "\tpath\tsize\tdigest" per stream ("damaged" and "-" for a
// damaged one); answers whether any was damaged.
bool ListStreams(const CompoundFile& file, std::ostream& listing)
{
    bool damaged = false;
    for (uint32_t i = 0; i < file.GetObjectCount(); ++i) {
        CompoundFileObject* object = file.GetObjectAt(i);
        if (object->IsStorage())
            continue;
        auto* stream = static_cast<CompoundFileStream*>(object);
        listing << '\t' << object->CreatePath(u'/', false)->UTF8();
        if (stream->IsDamaged()) {
            listing << "\tdamaged\t-";
            damaged = true;
        } else {
            listing << '\t' << stream->GetDataLength() << '\t' << Digest(stream->GetBytes(), stream->GetDataLength());
        }
    }
    return damaged;
}

// Small files showing the reader's faults, built from a file we wrote (Big
// 5000 bytes, Small 100, Sub/Inner 200) or byte by byte.
std::vector<std::pair<std::string, std::vector<uint8_t>>> FaultFixtures()
{
    auto pattern = [](size_t size, uint8_t seed) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(seed * 31 + i * 13 + (i >> 8));
        return bytes;
    };
    std::vector<uint8_t> big = pattern(5000, 1), small = pattern(100, 2), inner = pattern(200, 3);
    Ref<CompoundFile> file = CompoundFileHelper::CreateCompoundFile();
    file->CreateCompoundFileStream(KSTR("Big"))->SetData(big.data(), 5000, false);
    file->CreateCompoundFileStream(KSTR("Small"))->SetData(small.data(), 100, false);
    CompoundFileStorage* sub = file->CreateCompoundFileStorage(KSTR("Sub"));
    CompoundFileStream* innerStream = file->CreateCompoundFileStream(KSTR("Inner"));
    innerStream->SetData(inner.data(), 200, false);
    innerStream->SetParent(sub);
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(file);
    std::vector<uint8_t> base(written->Bytes(), written->Bytes() + written->Length());
    // Big is entry 1 of the directory in sector 13.
    const size_t bigEntry = SectorAt(13) + 128;

    std::vector<std::pair<std::string, std::vector<uint8_t>>> fixtures;
    // One entry's start sector and size are garbage (as in a mail message
    // file seen in the wild).
    std::vector<uint8_t> damaged = base;
    Put32(damaged, bigEntry + 116, 1935763044u);
    Put32(damaged, bigEntry + 120, 1935763044u);
    fixtures.emplace_back("damaged_entry.cfb", damaged);
    // A stream declaring 4 GiB over its 10-sector chain.
    std::vector<uint8_t> shortStream = base;
    Put32(shortStream, bigEntry + 120, 0xFFFFFFFFu);
    fixtures.emplace_back("short_stream.cfb", shortStream);
    fixtures.emplace_back("version4.cfb", MakeVersion4File(big, small, inner));
    return fixtures;
}

} // namespace

TEST(CompoundFileCorpus, ExportForIndependentReaders)
{
    const char* exportDir = std::getenv("KELMO_CFB_EXPORT_DIR");
    if (!exportDir || !*exportDir)
        GTEST_SKIP() << "run by tests/readers/cfb_olefile.py";
    std::filesystem::path out(exportDir);
    std::filesystem::create_directories(out / "written");

    std::ofstream listing(out / "listing.tsv", std::ios::binary);
    std::vector<CorpusFile> files = CompoundCorpus();
    for (const CorpusFile& entry : files) {
        std::vector<uint8_t> bytes = ReadBytes(CorpusDir() + "/" + entry.path);
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(bytes).get());
        listing << entry.path << '\t' << (file ? "ok" : "refused");
        if (file) {
            bool damaged = ListStreams(*file, listing);
            // Every file we can read whole is also written back for the
            // reader.
            if (damaged) {
                listing << '\n';
                continue;
            }
            RefPtr<Data> rewritten = CompoundFileHelper::WriteCompoundFileToData(*file);
            ASSERT_TRUE(rewritten);
            std::string name = entry.path;
            std::replace(name.begin(), name.end(), '/', '_');
            std::ofstream(out / "written" / ("rewrite_" + name + ".cfb"), std::ios::binary)
                .write(reinterpret_cast<const char*>(rewritten->Bytes()),
                    static_cast<std::streamsize>(rewritten->Length()));

            // Workbooks: the Workbook stream replaced by a copy of itself.
            if (entry.format == "xls" && !entry.Fuzzed()) {
                auto* workbook = static_cast<CompoundFileStream*>(file->FindCompoundFileObject(KSTR("\\Workbook")));
                if (workbook && workbook->IsStream()) {
                    workbook->SetData(workbook->GetData());
                    RefPtr<Data> replaced = CompoundFileHelper::WriteCompoundFileToData(*file);
                    ASSERT_TRUE(replaced);
                    std::ofstream(out / "written" / ("workbook_" + name), std::ios::binary)
                        .write(reinterpret_cast<const char*>(replaced->Bytes()),
                            static_cast<std::streamsize>(replaced->Length()));
                }
            }
        }
        listing << '\n';
    }

    // Fixtures of the reader's faults, listed as we read them.
    std::filesystem::create_directories(out / "fixtures");
    std::ofstream fixtures(out / "fixtures.tsv", std::ios::binary);
    for (const auto& [name, bytes] : FaultFixtures()) {
        std::ofstream(out / "fixtures" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        RefPtr<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromData(Data::Create(bytes).get());
        fixtures << name << '\t' << (file ? "ok" : "refused");
        if (file)
            ListStreams(*file, fixtures);
        fixtures << '\n';
    }

    // New files made from lists of streams.
    auto write = [&](const std::string& name, const Data* data) {
        ASSERT_TRUE(data);
        std::ofstream(out / "written" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data->Bytes()), static_cast<std::streamsize>(data->Length()));
    };
    std::vector<uint8_t> workbook(10000);
    for (size_t i = 0; i < workbook.size(); ++i)
        workbook[i] = static_cast<uint8_t>(i * 7);
    Ref<CompoundFileStream> single = CompoundFileStream::Create(workbook.data(), 10000, KSTR("Workbook"));
    Ref<MutableArray> list = MutableArray::Create();
    list->Add(single.get());
    write("new_workbook.cfb",
        CompoundFileHelper::WriteCompoundFileToDataEx(CompoundFile::kKindNewWorkbook, nullptr, -1, single.get(), list)
            .get());

    Ref<CompoundFileStream> small = CompoundFileStream::Create(workbook.data(), 100, KSTR("Small"));
    Ref<MutableArray> smallList = MutableArray::Create();
    smallList->Add(small.get());
    write("new_small.cfb", CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, small.get(), smallList).get());

    // Many names in nested storages, sizes on both sides of the cutoff.
    Ref<CompoundFile> nested = CompoundFileHelper::CreateCompoundFile();
    std::vector<uint8_t> payload(9000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i ^ (i >> 8));
    CompoundFileStorage* pool = nested->CreateCompoundFileStorage(KSTR("ObjectPool"));
    for (int i = 0; i < 30; ++i) {
        std::string name = "Stream" + std::to_string((i * 37) % 101);
        CompoundFileStream* stream = nested->CreateCompoundFileStream(String::CreateFromLatin1(name).get());
        stream->SetData(payload.data(), static_cast<uint32_t>(i * 300), false);
        if (i % 3 == 0) {
            CompoundFileStorage* storage
                = nested->CreateCompoundFileStorage(String::CreateFromLatin1("_" + std::to_string(i)).get());
            storage->SetParent(pool);
            stream->SetParent(storage);
        }
    }
    write("new_nested.cfb", CompoundFileHelper::WriteCompoundFileToData(nested).get());

    // Enough data for DIFAT sectors.
    std::vector<uint8_t> big(14000u * 512);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 13 + (i >> 12));
    Ref<CompoundFileStream> bigStream
        = CompoundFileStream::Create(big.data(), static_cast<uint32_t>(big.size()), KSTR("Big"));
    Ref<MutableArray> bigList = MutableArray::Create();
    bigList->Add(bigStream.get());
    write(
        "new_difat.cfb", CompoundFileHelper::WriteCompoundFileToDataEx(0, nullptr, -1, bigStream.get(), bigList).get());
}
