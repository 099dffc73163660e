#pragma once

// Tiny hand-made PPT record streams for the tests: records, a persist
// directory, a user edit and the "Current User" atom that points at it.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTRecordBase.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::test {

using Bytes = std::vector<uint8_t>;

// A file of the shared corpus by its path there, and a whole file's bytes
// (null when it cannot be read).
inline std::filesystem::path CorpusFile(const char* name)
{
    return CorpusRoot() / name;
}

inline RefPtr<Data> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// A view of the bytes (borrowed) and what a stream has been given.
inline Ref<MemoryInputStream> In(const Bytes& bytes)
{
    return MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

inline Bytes Written(const Ref<MemoryOutputStream>& out)
{
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? Bytes(bytes, bytes + count) : Bytes();
}

// Reads bytes into the record with a fresh state (or the one given);
// false when the read fails or leaves bytes unread, Read Error included.
inline bool ReadWhole(PPTRecordBase& record, const Bytes& bytes, PPTReadWriteHelper* state = nullptr)
{
    Ref<PPTReadWriteHelper> fresh = PPTReadWriteHelper::Create();
    Ref<MemoryInputStream> in = In(bytes);
    try {
        return record.ReadFromStream(in.get(), state ? state : fresh.get()) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
        return false;
    }
}

inline Bytes WriteWhole(PPTRecordBase& record)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(record.WriteToStream(out.get(), helper.get()));
    return Written(out);
}

// Reads, then writes back the same bytes with GetLength counting them.
inline void ExpectRoundTrip(PPTRecordBase& record, const Bytes& bytes)
{
    ASSERT_TRUE(ReadWhole(record, bytes));
    EXPECT_EQ(WriteWhole(record), bytes);
    EXPECT_EQ(record.GetLength(), bytes.size());
}

inline void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, static_cast<uint16_t>(value));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

inline Bytes U16Bytes(uint16_t value)
{
    Bytes out;
    PutU16(out, value);
    return out;
}

inline Bytes U32Bytes(uint32_t value)
{
    Bytes out;
    PutU32(out, value);
    return out;
}

inline uint32_t GetU32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// A record: header (recLen the body's size unless given) and body.
inline Bytes Record(uint8_t ver, uint16_t instance, uint16_t type, const Bytes& body, int64_t recLen = -1)
{
    Bytes out;
    PutU16(out, static_cast<uint16_t>(instance << 4 | (ver & 0xF)));
    PutU16(out, type);
    PutU32(out, recLen < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(recLen));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A "Current User" atom naming that user and pointing at edit.
inline Bytes CurrentUser(
    uint32_t edit, const std::string& name = "Kelmo", bool unicode = false, uint32_t token = 0xE391C05F)
{
    Bytes body;
    PutU32(body, 20);
    PutU32(body, token);
    PutU32(body, edit);
    PutU16(body, static_cast<uint16_t>(name.size()));
    PutU16(body, 0x03F4);
    body.push_back(3);
    body.push_back(0);
    PutU16(body, 0);
    body.insert(body.end(), name.begin(), name.end());
    PutU32(body, 8);
    if (unicode) {
        for (char c : name)
            PutU16(body, static_cast<uint8_t>(c));
    }
    return Record(0, 0, 0x0FF6, body);
}

// A user edit atom body of 28 bytes (32 with a session id).
inline Bytes UserEdit(uint32_t lastEdit, uint32_t directory, uint32_t document, uint32_t seed, int64_t session = -1)
{
    Bytes body;
    PutU32(body, 256);
    PutU16(body, 0x0F00);
    body.push_back(0);
    body.push_back(3);
    PutU32(body, lastEdit);
    PutU32(body, directory);
    PutU32(body, document);
    PutU32(body, seed);
    PutU16(body, 1);
    PutU16(body, 0);
    if (session >= 0)
        PutU32(body, static_cast<uint32_t>(session));
    return Record(0, 0, 0x0FF5, body);
}

struct TinyDeck {
    Bytes document;
    Bytes currentUser;
    // The offset of each record, in order, and of the directory and edit.
    std::vector<uint32_t> offsets;
    uint32_t directory = 0;
    uint32_t edit = 0;
};

// The records one after another as persist ids 1, 2 ..., one directory
// entry for them, one user edit with document 1.
inline TinyDeck MakeDeck(const std::vector<Bytes>& records)
{
    TinyDeck deck;
    for (const Bytes& record : records) {
        deck.offsets.push_back(static_cast<uint32_t>(deck.document.size()));
        deck.document.insert(deck.document.end(), record.begin(), record.end());
    }
    Bytes entries;
    PutU32(entries, static_cast<uint32_t>(records.size()) << 20 | 1);
    for (uint32_t offset : deck.offsets)
        PutU32(entries, offset);
    deck.directory = static_cast<uint32_t>(deck.document.size());
    Bytes directory = Record(0, 0, 0x1772, entries);
    deck.document.insert(deck.document.end(), directory.begin(), directory.end());
    deck.edit = static_cast<uint32_t>(deck.document.size());
    Bytes edit = UserEdit(0, deck.directory, 1, static_cast<uint32_t>(records.size()));
    deck.document.insert(deck.document.end(), edit.begin(), edit.end());
    deck.currentUser = CurrentUser(deck.edit);
    return deck;
}

inline Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A persist atom body: persist id, flags, cTexts (or reserved), id, 0.
inline Bytes PersistAtom(uint32_t persistId, uint32_t id, uint32_t flags = 0)
{
    Bytes body;
    PutU32(body, persistId);
    PutU32(body, flags);
    PutU32(body, 0);
    PutU32(body, id);
    PutU32(body, 0);
    return Record(0, 0, 0x03F3, body);
}

// A document container of the required children and the end atom, with
// the lists given (records) after the master list.
inline Bytes DocumentOf(const Bytes& masterList, const Bytes& optional = {})
{
    return Record(0xF, 0, 0x03E8,
        Concat({ Record(1, 0, 0x03E9, Bytes(40, 0)), Record(0xF, 0, 0x03F2, {}), Record(0xF, 0, 0x040B, {}), masterList,
            optional, Record(0, 0, 0x03EA, {}) }));
}

inline Bytes MinimalDocument()
{
    return DocumentOf(Record(0xF, 1, 0x0FF0, {}));
}

// A document whose VBA information names persist id storage, so that the
// storage record there is a persist object the deck reaches.
inline Bytes DocumentNamingStorage(uint32_t storage)
{
    Bytes vba;
    for (uint32_t word : { storage, 1u, 2u })
        PutU32(vba, word);
    return DocumentOf(
        Record(0xF, 1, 0x0FF0, {}), Record(0xF, 0, 0x07D0, Record(0xF, 1, 0x03FF, Record(2, 0, 0x0400, vba))));
}

// A slide-kind container: its atom, an empty drawing, a colour scheme.
inline Bytes SlideOf(uint16_t type, const Bytes& more = {})
{
    Bytes atom = Record(2, 0, 0x03EF, Bytes(24, 1));
    return Record(
        0xF, 0, type, Concat({ atom, Record(0xF, 0, 0x040C, {}), Record(0, 1, 0x07F0, Bytes(32, 0x11)), more }));
}

// A one-slide deck: the document (persist 1) names its slide (2) with the
// outline text "ab" and its master (3).
inline TinyDeck MakeSmallDeck()
{
    Bytes masters = Record(0xF, 1, 0x0FF0, PersistAtom(3, 0x80000000));
    Bytes slides = Record(0xF, 0, 0x0FF0,
        Concat(
            { PersistAtom(2, 256), Record(0, 0, 0x0F9F, { 0, 0, 0, 0 }), Record(0, 0, 0x0FA0, { 'a', 0, 'b', 0 }) }));
    return MakeDeck({ DocumentOf(masters, slides), SlideOf(0x03EE), SlideOf(0x03F8) });
}

} // namespace kelmo::test
