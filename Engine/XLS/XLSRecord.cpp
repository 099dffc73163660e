/*
 * Frames, joins and splits the records of an XLS stream, and holds the child list, string
 * decoding, write helpers and dump helpers that record classes share. Reading first cuts out a
 * record's body and hands ReadFromStream that piece alone. Writing asks GetDataLength first, and
 * the framing methods fail if the body comes out at another length. A body too long for one record
 * goes on in continuation records, which the read side joins before parsing and the write side
 * cuts again.
 */
#include "Engine/XLS/XLSRecord.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSContinueRecord.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Platform/Foundation/CodePage.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kelmo {

using namespace LittleEndian;

// Takes the next length bytes as a stream of their own. A memory stream cuts the piece itself; for
// other sources the bytes remaining are checked before the buffer is sized, so a false length
// raises a read error rather than a large allocation.
Ref<MemoryInputStream> XLSCutBody(BaseBinaryInputStream* stream, uint32_t length)
{
    if (auto* memory = DynamicCast<MemoryInputStream>(stream))
        return memory->ReadSubStream(length);
    if (stream->GetBytesRemaining() < length)
        EngineException::RaiseReadError();
    std::vector<uint8_t> bytes(length);
    if (length && !stream->ReadDataEx(bytes.data(), 0, length, false))
        EngineException::RaiseReadError();
    Ref<Data> data = Data::Create(std::move(bytes));
    return MemoryInputStream::CreateWithData(std::move(data));
}

// UTF-16 can map to a single-byte page here because DecodeByteString has already taken out the
// strings that look like real UTF-16.
uint16_t XLSRecordReadWriteHelper::ConverterCodePage(uint16_t codePage)
{
    switch (codePage) {
    case 32768: // Macintosh Roman, as the older Mac versions name it
        return 10000;
    case 32769: // Windows-1252, likewise
    case CodePage::kUTF16LE: // no byte string is UTF-16
        return CodePage::kWindowsLatin1;
    default:
        return codePage;
    }
}

std::u16string XLSRecordReadWriteHelper::DecodeByteString(uint16_t codePage, std::span<const uint8_t> bytes)
{
    std::u16string text;
    // A BIFF5 workbook that declares UTF-16 holds byte strings for ASCII
    // texts and UTF-16LE for the others (gnumeric's BIFF7 export): an even
    // count of bytes with one no ASCII text holds (a NUL or other control
    // byte, a byte past ASCII) is UTF-16.
    if (codePage == CodePage::kUTF16LE && bytes.size() % 2 == 0
        && std::any_of(bytes.begin(), bytes.end(),
            [](uint8_t byte) { return byte >= 0x80 || (byte < 0x20 && byte != 9 && byte != 10 && byte != 13); })) {
        // Low byte first: the bytes 0x41 0x04 give U+0441. The size is known to be even, so no
        // byte is left over.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        return text;
    }
    // ASCII is ASCII in every code page an older workbook names, and most
    // of its strings are: no converter is opened for them.
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte > 0 && byte < 0x80; })) {
        // An empty string ends here too, since all_of holds for no bytes. A NUL byte fails the
        // test and goes to the converter.
        text.assign(bytes.begin(), bytes.end());
        return text;
    }
    return CodePage::Decode(ConverterCodePage(codePage), bytes);
}

XLSRecord::XLSRecord() = default;

// Children are reference counted and can outlive this record, so their parent links are cleared
// before it goes.
XLSRecord::~XLSRecord()
{
    if (!m_pChildRecords)
        return;
    for (auto& entry : *m_pChildRecords)
        if (XLSRecord* record = entry->GetXLSRecord())
            record->SetParentRecord(nullptr);
}

void XLSRecord::AddChildRecord(Ref<XLSDocumentRecord> entry)
{
    if (XLSRecord* record = entry->GetXLSRecord())
        record->SetParentRecord(this);
    // The list is made on the first add, so a null m_pChildRecords means no children, and the
    // methods that walk the list test for it.
    if (!m_pChildRecords)
        m_pChildRecords = std::make_unique<std::vector<Ref<XLSDocumentRecord>>>();
    m_pChildRecords->push_back(std::move(entry));
}

// Finds the entry by identity. One that is not a child here is left alone, its parent link
// included.
void XLSRecord::RemoveChildRecord(XLSDocumentRecord* entry)
{
    if (!m_pChildRecords)
        return;
    auto found = std::find_if(m_pChildRecords->begin(), m_pChildRecords->end(),
        [entry](const Ref<XLSDocumentRecord>& child) { return child.get() == entry; });
    if (found == m_pChildRecords->end())
        return;
    // This comes before the erase, which may drop the last reference to entry.
    if (XLSRecord* record = entry->GetXLSRecord())
        record->SetParentRecord(nullptr);
    m_pChildRecords->erase(found);
}

XLSDocumentRecord* XLSRecord::GetChildRecord(uint32_t index) const
{
    // Relies on CountChildRecords being 0 while there is no list, as the pointer gets no other
    // test.
    return index < CountChildRecords() ? (*m_pChildRecords)[index].get() : nullptr;
}

XLSRecord* XLSRecord::GetChildXLSRecord(uint32_t index) const
{
    XLSDocumentRecord* entry = GetChildRecord(index);
    return entry ? entry->GetXLSRecord() : nullptr;
}

// Writes the children in list order and stops at the first failure; what was written before it
// stays in the stream.
bool XLSRecord::WriteChildRecordsToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    if (!m_pChildRecords)
        return true;
    for (auto& entry : *m_pChildRecords)
        if (!entry->WriteToStream(helper, stream))
            return false;
    return true;
}

// The continuation reader and writer use the result without a null test, so a record class that
// names a continuation number needs that number listed here.
RefPtr<XLSContinueRecord> XLSRecord::CreateXLSContinueRecord() const
{
    switch (GetContinueRecordNumber()) {
    case Continue::kRecordNumber:
        return Continue::Create();
    case ContinueFrt::kRecordNumber:
        return ContinueFrt::Create();
    case ContinueFrt11::kRecordNumber:
        return ContinueFrt11::Create();
    default:
        return nullptr;
    }
}

// Says how much of the body the first record takes. This length and the pieces from
// GetContinueRecordLengths must add up to the total, or the write fails.
uint32_t XLSRecord::GetMainRecordWriteLength(XLSRecordReadWriteHelper*, uint32_t totalLength) const
{
    return std::min(totalLength, kMaxRecordBody);
}

// Cuts what the main record leaves into full pieces and a last shorter one: a total of 250, a main
// length of 100 and a limit of 60 give 60, 60 and 30. A limit of 0 returns no pieces, as the loop
// would never end with it.
std::vector<uint32_t> XLSRecord::GetContinueRecordLengths(
    XLSRecordReadWriteHelper*, uint32_t totalLength, uint32_t mainLength, uint32_t maxPieceLength) const
{
    std::vector<uint32_t> pieces;
    if (maxPieceLength == 0 || mainLength >= totalLength)
        return pieces;
    for (uint32_t left = totalLength - mainLength; left;) {
        uint32_t piece = std::min(left, maxPieceLength);
        pieces.push_back(piece);
        left -= piece;
    }
    return pieces;
}

// The base ReadFromStream and WriteToStream go through this method and WriteToData. A class that
// replaces neither the data methods nor the stream methods fails to read, and fails to write
// unless its data length is 0.
bool XLSRecord::ReadFromData(const uint8_t*, uint32_t, uint32_t&)
{
    return false;
}

bool XLSRecord::WriteToData(uint8_t*, uint32_t, uint32_t&) const
{
    return false;
}

bool XLSRecord::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    Ref<MemoryInputStream> body = XLSCutBody(stream, length);
    uint32_t offset = 0;
    // The final offset is not looked at, so bytes the parser leaves unread in the body are no
    // error here.
    return ReadFromData(body->GetBytes(), length, offset);
}

bool XLSRecord::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    uint32_t length = GetDataLength();
    // A record without data writes nothing and succeeds, with no call to WriteToData.
    if (length == 0)
        return true;
    std::vector<uint8_t> bytes(length);
    uint32_t offset = 0;
    return WriteToData(bytes.data(), length, offset) && XLSWrite::Bytes(stream, bytes.data(), length);
}

// Reads one record, header and body. The number in the header is skipped unchecked, so the caller
// must already have matched it to this class. Read errors raised on the way come back as false.
bool XLSRecord::ReadFromStreamWithHeader(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream)
{
    try {
        if (stream->GetBytesRemaining() < 4)
            return false;
        stream->ReadUShort();
        uint16_t length = stream->ReadUShort();
        Ref<MemoryInputStream> body = XLSCutBody(stream, length);
        return ReadFromStream(helper, body.get(), length);
    } catch (const EngineException&) {
        return false;
    }
}

// The length field goes out before the body and is not patched later, so GetDataLength must be
// exact. Above 0xFFFF the field cannot hold it, and nothing is written.
bool XLSRecord::WriteToStreamWithHeader(
    uint16_t recordNumber, XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    uint32_t length = GetDataLength(helper);
    if (length > 0xFFFF)
        return false;
    if (!XLSWrite::U16(stream, recordNumber) || !XLSWrite::U16(stream, static_cast<uint16_t>(length)))
        return false;
    uint32_t start = stream->GetPosition();
    // A body that is not the length its header states would shift every
    // later record, so it fails the write.
    return WriteToStream(helper, stream) && stream->GetPosition() - start == length;
}

// Expects the stream just past the main record's header, with that header's length passed in. The
// continuation records that follow are gathered behind the body, and the whole is parsed as if it
// had been one record.
bool XLSRecord::ReadFromStreamWithContinueRecords(
    XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length)
{
    try {
        uint16_t continueNumber = GetContinueRecordNumber();
        Ref<MemoryInputStream> body = XLSCutBody(stream, length);
        // Looks at the next record number and steps back over it, so a record of another kind
        // stays in the stream for the caller. Fewer than 4 bytes cannot hold a header and end the
        // joining.
        auto nextIsContinue = [&] {
            if (continueNumber == kNoContinue || stream->GetBytesRemaining() < 4)
                return false;
            uint16_t number = stream->ReadUShort();
            stream->Rewind(2);
            return number == continueNumber;
        };
        if (!nextIsContinue())
            return ReadFromStream(helper, body.get(), length);
        std::vector<uint8_t> joined(body->GetBytes(), body->GetBytes() + length);
        RefPtr<XLSContinueRecord> continuation = CreateXLSContinueRecord();
        while (nextIsContinue()) {
            stream->ReadUShort();
            uint16_t pieceLength = stream->ReadUShort();
            if (stream->GetBytesRemaining() < pieceLength) {
                // A continuation cut short by the stream's end ends the joins.
                stream->Skip(stream->GetBytesRemaining());
                break;
            }
            Ref<MemoryInputStream> piece = XLSCutBody(stream, pieceLength);
            // One shorter than its data header is skipped whole.
            if (pieceLength < continuation->GetDataHeaderLength())
                continue;
            continuation->ReadDataHeader(piece.get());
            // Puts the piece at its data wherever ReadDataHeader stopped. The length passed on
            // next is that of the full piece, header included.
            piece->SetOffset(continuation->GetDataHeaderLength());
            continuation->AppendContinueData(piece.get(), pieceLength, joined);
        }
        // Taken before the move below, which gives the bytes away.
        uint32_t joinedLength = static_cast<uint32_t>(joined.size());
        Ref<Data> data = Data::Create(std::move(joined));
        Ref<MemoryInputStream> whole = MemoryInputStream::CreateWithData(std::move(data));
        return ReadFromStream(helper, whole.get(), joinedLength);
    } catch (const EngineException&) {
        return false;
    }
}

// A body that fits, or a record class without a continuation number, goes out as one plain record.
// Otherwise the body is serialised in memory and its lengths are checked before the first byte
// reaches the stream, so a wrong length leaves no half record behind.
bool XLSRecord::WriteToStreamWithContinueRecords(
    uint16_t recordNumber, XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    uint32_t total = GetDataLength(helper);
    uint16_t continueNumber = GetContinueRecordNumber();
    uint32_t mainLength = GetMainRecordWriteLength(helper, total);
    if (continueNumber == kNoContinue || mainLength >= total)
        return WriteToStreamWithHeader(recordNumber, helper, stream);
    // Serialised once at its exact length, then copied out in pieces.
    Ref<MemoryOutputStream> memory = MemoryOutputStream::Create(total);
    uint32_t written = 0;
    if (!WriteToStream(helper, memory.get()))
        return false;
    const uint8_t* bytes = memory->GetBytes(&written);
    if (written != total || mainLength > 0xFFFF)
        return false;
    RefPtr<XLSContinueRecord> continuation = CreateXLSContinueRecord();
    uint32_t headerLength = continuation->GetDataHeaderLength();
    // A continuation's data header counts towards its body limit: a header of 12 bytes leaves
    // kMaxRecordBody - 12 for the piece.
    std::vector<uint32_t> pieces = GetContinueRecordLengths(helper, total, mainLength, kMaxRecordBody - headerLength);
    // Added up in 64 bits so that a wrapped sum cannot match total by chance. Too small a sum
    // would lose bytes, and too large a one would read past the buffer.
    uint64_t sum = mainLength;
    for (uint32_t piece : pieces)
        sum += piece;
    if (sum != total)
        return false;
    if (!XLSWrite::U16(stream, recordNumber) || !XLSWrite::U16(stream, static_cast<uint16_t>(mainLength))
        || !XLSWrite::Bytes(stream, bytes, mainLength))
        return false;
    uint32_t offset = mainLength;
    for (uint32_t piece : pieces) {
        // The length field counts the data header as well as the piece, while offset moves by the
        // piece alone.
        if (!XLSWrite::U16(stream, continueNumber)
            || !XLSWrite::U16(stream, static_cast<uint16_t>(headerLength + piece))
            || !continuation->WriteDataHeader(recordNumber, this, stream)
            || !XLSWrite::Bytes(stream, bytes + offset, piece))
            return false;
        offset += piece;
    }
    return true;
}

// CreateObject supplies the new record and Copy fills it from this one; if CreateObject gives
// null, so does the clone.
RefPtr<XLSRecord> XLSRecord::Clone() const
{
    RefPtr<XLSRecord> copy = CreateObject();
    if (copy)
        copy->Copy(*this);
    return copy;
}

// Asks for the full bounds and drops the last column and row. The result is that of GetCellBounds.
bool XLSRecord::GetTopLeftCell(uint16_t& col, uint16_t& row) const
{
    uint16_t colLast = 0, rwLast = 0;
    return GetCellBounds(col, row, colLast, rwLast);
}

// Passes the move on to the children. One that answers false is taken out of the list and loses
// its parent link.
void XLSRecord::MoveChildRecordReferences(XLSMoveCellReferences& move)
{
    if (!m_pChildRecords)
        return;
    std::vector<Ref<XLSDocumentRecord>>& children = *m_pChildRecords;
    // Last to first, so the indexes still to visit stay put.
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->MoveReferences(move))
            continue;
        if (XLSRecord* record = children[i]->GetXLSRecord())
            record->SetParentRecord(nullptr);
        // Dropping child 3 of children 0 to 4 slides child 4 into slot 3, which has had its turn,
        // and the loop goes on with 2.
        children.erase(children.begin() + static_cast<ptrdiff_t>(i));
    }
}

// Sweeps the children as MoveChildRecordReferences does, again from last to first: a false from
// EmptiedCells removes the child.
void XLSRecord::EmptiedChildRecordCells(XLSEmptyCells& move)
{
    if (!m_pChildRecords)
        return;
    std::vector<Ref<XLSDocumentRecord>>& children = *m_pChildRecords;
    for (size_t i = children.size(); i-- > 0;) {
        if (children[i]->EmptiedCells(move))
            continue;
        if (XLSRecord* record = children[i]->GetXLSRecord())
            record->SetParentRecord(nullptr);
        children.erase(children.begin() + static_cast<ptrdiff_t>(i));
    }
}

namespace XLSWrite {

// A count of 0 succeeds without touching the stream, so bytes may be null then. A short write
// counts as a failure.
bool Bytes(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t count)
{
    return count == 0 || stream->WriteData(bytes, 0, count) == count;
}

bool U8(BaseBinaryOutputStream* stream, uint8_t value)
{
    return Bytes(stream, &value, 1);
}

bool U16(BaseBinaryOutputStream* stream, uint16_t value)
{
    uint8_t bytes[2];
    StoreU16(bytes, value);
    return Bytes(stream, bytes, 2);
}

bool U32(BaseBinaryOutputStream* stream, uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    return Bytes(stream, bytes, 4);
}

// Writes the bits of the double unchanged, low half first: 1.0 goes out as 00 00 00 00 00 00 F0
// 3F.
bool F64(BaseBinaryOutputStream* stream, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    return U32(stream, static_cast<uint32_t>(bits)) && U32(stream, static_cast<uint32_t>(bits >> 32));
}

} // namespace XLSWrite

namespace XLSDescribe {

// Like the other helpers for single values, this puts a space before the key and an equals sign
// after it. Nested relies on that space to find the keys.
void Field(std::string& out, const char* key, uint64_t value)
{
    out += ' ';
    out += key;
    out += '=';
    out += std::to_string(value);
}

void Signed(std::string& out, const char* key, int64_t value)
{
    out += ' ';
    out += key;
    out += '=';
    out += std::to_string(value);
}

void Hex(std::string& out, const char* key, uint64_t value)
{
    // A 64-bit value has at most 16 hex digits, so the conversion cannot run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    out += ' ';
    out += key;
    out += "=0x";
    out.append(buffer, result.ptr);
}

void Double(std::string& out, const char* key, double value)
{
    char buffer[40];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, so
    // 0.1 prints as 0.1.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += ' ';
    out += key;
    out += '=';
    out.append(buffer, result.ptr);
}

void Text(std::string& out, const char* key, std::u16string_view text)
{
    out += ' ';
    out += key;
    out += "=\"";
    for (char16_t unit : text) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(unit >> shift) & 0xF];
        }
    }
    out += '"';
}

// High digit first and no separators: the bytes 0x0A 0xFF give 0aff.
void Bytes(std::string& out, const char* key, const uint8_t* bytes, uint32_t count)
{
    static const char digits[] = "0123456789abcdef";
    out += ' ';
    out += key;
    out += '=';
    for (uint32_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
}

// With the prefix hdr, " a=1 b=2" becomes " hdr.a=1 hdr.b=2". A null record adds nothing.
void Nested(std::string& out, const char* prefix, const XLSRecord* record)
{
    if (!record)
        return;
    std::string inner;
    record->DescribeFields(inner);
    // Each " key=" of the structure becomes " prefix.key=", outside quotes.
    bool quoted = false;
    for (size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        // An escaped pair is copied whole, so a quote inside a text value does not flip the quoted
        // state and give later spaces of that text a prefix.
        if (c == '\\' && quoted && i + 1 < inner.size()) {
            out += c;
            out += inner[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        out += c;
        if (c == ' ' && !quoted) {
            out += prefix;
            out += '.';
        }
    }
}

} // namespace XLSDescribe

} // namespace kelmo
