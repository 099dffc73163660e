/*
 * Locates the test corpus, turns its tab-separated manifest into rows, and opens listed files as
 * compound files; it also builds compound files in memory. The folder path feeds the manifest
 * reader, whose rows are filtered down to the encrypted ones, and one such row is then enough to
 * open its file. Nothing is cached, so each call looks up the folder and reads the disk again. A
 * missing corpus shows up as an empty list or a null result, not as an exception, so a test has to
 * check for that itself.
 */
#pragma once

// Corpus access and small builders for the encryption tests.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::test {

struct CorpusFile {
    std::string path; // relative to the corpus folder
    std::string format; // extension
    std::string scheme; // "Agile", "Standard", "RC4", "RC4 CryptoAPI"...
    std::string password; // UTF-8, empty when unknown
    std::string notes;
};

// The environment variable wins over the compile-time macro, and a variable set to an empty string
// counts as unset. With neither present the result is empty, which turns the corpus path into
// "/corpus".
inline std::string SharedDir()
{
    if (const char* env = std::getenv("KELMO_SHARED_DIR"); env && *env)
        return env;
#ifdef KELMO_SHARED_DIR
    return KELMO_SHARED_DIR;
#else
    return {};
#endif
}

inline std::string CorpusDir()
{
    return SharedDir() + "/corpus";
}

// One row of the corpus manifest.
struct ManifestRow {
    std::string path;
    std::string format;
    bool encrypted = false;
    std::string scheme;
    std::string password;
    std::string notes;
};

// Every row of the manifest; empty when the corpus is absent.
inline std::vector<ManifestRow> ManifestRows()
{
    std::vector<ManifestRow> rows;
    std::ifstream manifest(CorpusDir() + "/MANIFEST.tsv");
    std::string line;
    bool header = true;
    while (std::getline(manifest, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> columns;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            columns.push_back(field);
        // Splitting on tabs yields no field for an empty last column, so short rows are padded to
        // nine strings before columns[8] is read. A line holding just "a\tdoc" gets seven empty
        // columns and counts as not encrypted.
        columns.resize(9);
        rows.push_back({ columns[0], columns[1], columns[3] == "yes", columns[4], columns[5], columns[8] });
    }
    return rows;
}

// The encrypted files of the corpus; empty when the corpus is absent.
inline std::vector<CorpusFile> EncryptedCorpusFiles()
{
    std::vector<CorpusFile> files;
    for (const ManifestRow& row : ManifestRows())
        if (row.encrypted)
            files.push_back({ row.path, row.format, row.scheme, row.password, row.notes });
    return files;
}

inline std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Null when the file cannot be opened; otherwise the result is whatever the compound file reader
// returns for its bytes.
inline RefPtr<CompoundFile> OpenCorpusCompoundFile(const CorpusFile& file)
{
    auto bytes = ReadFileBytes(CorpusDir() + "/" + file.path);
    if (!bytes)
        return nullptr;
    Ref<Data> data = Data::Create(std::move(*bytes));
    return CompoundFileHelper::ReadCompoundFileFromData(data.get());
}

inline bool IsOOXMLScheme(const CorpusFile& file)
{
    return file.scheme == "Agile" || file.scheme == "Standard";
}

// A null pointer gives "<null>" and empty data gives "", so a failed comparison tells the two
// apart. Each byte gives two lowercase digits, high half first: 0x3F becomes "3f".
inline std::string ToHexString(const Data* data)
{
    if (!data)
        return "<null>";
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : data->Span()) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

inline Ref<String> Password(const std::string& utf8)
{
    return String::CreateFromUTF8Lossy(utf8);
}

// A compound file in memory holding the named streams (root-level names
// only; "a\b" makes storage a with stream b).
struct StreamEntry {
    std::u16string path;
    std::vector<uint8_t> bytes;
};

inline Ref<CompoundFile> MakeCompoundFile(const std::vector<StreamEntry>& streams)
{
    Ref<CompoundFile> file = CompoundFile::Create();
    for (const StreamEntry& entry : streams) {
        std::u16string path = entry.path;
        CompoundFileStorage* parent = nullptr;
        size_t slash;
        // Takes one storage name off the front per turn. For "a\b\c" it finds or makes a, then b
        // under a, and leaves "c" as the stream name.
        while ((slash = path.find(u'\\')) != std::u16string::npos) {
            Ref<String> name = String::Create(path.substr(0, slash));
            CompoundFileStorage* found = nullptr;
            for (uint32_t i = 0; i < file->GetObjectCount(); ++i) {
                CompoundFileObject* object = file->GetObjectAt(i);
                // The parent is compared as well as the name, so "a\x" and "a\y" share one
                // storage, while "a\c\x" and "b\c\x" get a separate c each.
                if (object->IsStorage() && object->GetParent() == parent && object->GetName()->Equals(*name))
                    found = static_cast<CompoundFileStorage*>(object);
            }
            if (!found) {
                found = file->CreateCompoundFileStorage(name.get());
                found->SetParent(parent);
            }
            parent = found;
            path = path.substr(slash + 1);
        }
        Ref<String> name = String::Create(path);
        CompoundFileStream* stream = file->CreateCompoundFileStream(name.get());
        stream->SetParent(parent);
        stream->SetData(Data::Create(std::vector<uint8_t>(entry.bytes)));
    }
    return file;
}

} // namespace kelmo::test
