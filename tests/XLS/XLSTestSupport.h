/*
 * Feeds the XLS record tests: it lists and loads corpus files, converts between hex text and
 * bytes, and runs a record's reader or writer over plain byte vectors. XLSFiles gives names
 * relative to CorpusDir, so a caller joins the two before FileBytes. ReadBody takes a vector into
 * a record; WriteBody and WriteRecord bring bytes back out. These three use the caller's helper
 * when one is passed and a fresh one otherwise.
 */
#pragma once

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSRecord.h"
#include "LimitedOutputStream.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::xlstest {

// The corpus folder (KELMO_SHARED_DIR, else the build's).
inline std::string CorpusDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // A variable set to an empty string counts as unset, or the path would collapse to /corpus.
    return std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus";
}

// The unencrypted XLS files of the manifest, relative to the corpus.
inline std::vector<std::string> XLSFiles()
{
    std::ifstream manifest(CorpusDir() + "/MANIFEST.tsv");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream cut(line);
        std::string field;
        while (std::getline(cut, field, '\t'))
            fields.push_back(field);
        // The size test keeps fields[3] in range, so blank and short lines are skipped.
        if (fields.size() > 3 && fields[1] == "xls" && fields[3] == "no")
            files.push_back(fields[0]);
    }
    return files;
}

// In one read: a byte at a time costs seconds over the corpus.
inline std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so tellg gives the size; a failed open counts as 0 and
    // returns an empty vector.
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    // A short read drops everything, so the caller never gets a zero-filled tail.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        bytes.clear();
    return bytes;
}

// Skips whatever is not a hex digit and drops an odd last digit: "09 08 1" gives 09 08. A 0x
// prefix leaves its 0 behind, so "0x09" gives 00.
inline std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

// Parses a body (with whatever follows it) from the end of a heap block of
// exactly its size, so a read one byte past it is caught.
struct Parsed {
    bool ok = false;
    // Where the input stands after the read, set even when ok is false.
    uint32_t endOffset = 0;
};

// bodyLength is separate from the vector's size, so Continue records can follow the body in the
// same vector.
inline Parsed ReadBody(XLSRecord& record, const std::vector<uint8_t>& stream, uint32_t bodyLength,
    XLSRecordReadWriteHelper* helper = nullptr)
{
    // malloc(0) may return null, so an empty stream still gets one byte, while the size passed on
    // stays 0.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(stream.size() ? stream.size() : 1));
    if (!stream.empty())
        std::memcpy(block, stream.data(), stream.size());
    Ref<MemoryInputStream> input = MemoryInputStream::Create(block, 0, static_cast<uint32_t>(stream.size()), true);
    Ref<XLSRecordReadWriteHelper> own = XLSRecordReadWriteHelper::Create();
    Parsed parsed;
    parsed.ok = record.ReadFromStreamWithContinueRecords(helper ? helper : own.get(), input.get(), bodyLength);
    parsed.endOffset = input->GetOffset();
    return parsed;
}

inline std::vector<uint8_t> WriteBody(XLSRecord& record, XLSRecordReadWriteHelper* helper = nullptr)
{
    Ref<XLSRecordReadWriteHelper> own = XLSRecordReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    // A failed write marks the test as failed but does not stop it; the bytes written so far are
    // still returned.
    EXPECT_TRUE(record.WriteToStream(helper ? helper : own.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

inline std::vector<uint8_t> WriteRecord(XLSRecord& record, uint16_t number, XLSRecordReadWriteHelper* helper = nullptr)
{
    Ref<XLSRecordReadWriteHelper> own = XLSRecordReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(record.WriteToStreamWithContinueRecords(number, helper ? helper : own.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

using kelmo::test::LimitedOutputStream;

// A compound file holding the stream as its Workbook; empty when it cannot
// be written.
inline Ref<Data> CompoundFileOf(const std::vector<uint8_t>& stream)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(stream.size()) + 4096);
    if (!CompoundFileHelper::WriteDataToCompoundFileStream(
            *out, 2, stream.data(), static_cast<uint32_t>(stream.size()), String::Create(u"Workbook").get()))
        return Data::Create();
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return Data::Create(std::span<const uint8_t>(bytes, count));
}

} // namespace kelmo::xlstest
