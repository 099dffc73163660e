/*
 * Converts numbers, arrays, data, strings and dates to and from little-endian bytes, on engine
 * streams and in caller-supplied byte buffers. Typed writes end in WriteLE or WriteArray, which
 * turn values into bytes with PutLE and hand them to the stream through PassInline or the
 * WriteData loop. Scalar reads go through ReadInto, which turns a stream exception into false,
 * while the X readers let it escape. Strings and dates begin with a presence byte, and their
 * readers leave the box untouched when that byte is 0. A failed write may already have sent
 * earlier bytes, so false means the output is incomplete.
 */
#include "Engine/Base/Helpers/MobileHelperBinary.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/EngineLimits.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Reads sized from a count in the data take their buffer in steps, so a
// hostile count costs at most one step before the read fails.
constexpr uint32_t kReadStep = EngineLimits::kReadStep;

// Held in 64 bits so that byte sizes computed in 64 bits are compared before they are narrowed to
// the 32-bit counts the streams take.
constexpr uint64_t kMaxU32 = std::numeric_limits<uint32_t>::max();

// Lowest byte first whatever the host order, because the bytes are taken by shifting and not by
// copying memory: 0x1234 as 16 bits gives 34 12. The output needs room for sizeof(T) bytes.
template <typename T> void PutLE(uint8_t* out, T value)
{
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form keeps a negative value's two's complement bits: -2 as 32 bits
    // gives FE FF FF FF.
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T> bool WriteLE(BaseBinaryOutputStream* stream, T value)
{
    uint8_t bytes[sizeof(T)];
    PutLE(bytes, value);
    // The fallback sends the whole value again, so it relies on PassInline having taken nothing
    // when it answers false.
    return stream->PassInline(bytes, sizeof(T)) || MobileHelperBinary::WriteData(stream, bytes, 0, sizeof(T));
}

// The out-parameter form of a read: false (or a fresh Read Error when raise
// is set) when the stream raises, the out-parameter then untouched.
template <typename T, typename Read>
bool ReadInto(BaseBinaryInputStream* stream, T* value, Read read, bool raise = false)
{
    // A null out-parameter succeeds without calling the read, so the stream does not move. A
    // caller that wants to skip a value has to pass a real variable.
    if (!value)
        return true;
    // Only EngineException is turned into a result here; an exception of another type passes
    // through to the caller.
    try {
        T result = read(*stream);
        *value = result;
        return true;
    } catch (const EngineException&) {
        if (raise)
            EngineException::RaiseReadError();
        return false;
    }
}

// Elements arrive little-endian; on a big-endian host they are swapped in
// place.
template <typename T> void FromLE(T* values, uint32_t count)
{
    // Decided at compile time: on a little-endian host the values are already in order and the
    // function does nothing.
    if constexpr (std::endian::native == std::endian::big) {
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* b = reinterpret_cast<uint8_t*>(values + i);
            std::reverse(b, b + sizeof(T));
        }
    } else {
        (void)values;
        (void)count;
    }
}

// Reads straight into the caller's buffer, which must have room for count elements. The byte order
// is corrected only after the whole read has succeeded.
template <typename T> bool ReadArray(BaseBinaryInputStream* stream, T* buffer, uint32_t count, bool raiseAtEnd)
{
    // Multiplied in 64 bits: 0x40000000 elements of four bytes make 2^32, which would wrap to 0 in
    // 32 bits and pass for an empty read that succeeded.
    uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    if (bytes > kMaxU32) {
        // No stream holds that much.
        if (raiseAtEnd)
            EngineException::RaiseReadError();
        return false;
    }
    if (!stream->ReadDataEx(reinterpret_cast<uint8_t*>(buffer), 0, static_cast<uint32_t>(bytes), raiseAtEnd))
        return false;
    FromLE(buffer, count);
    return true;
}

// The offset and the count are in elements, not bytes. A count of 0 writes nothing and succeeds.
template <typename T> bool WriteArray(BaseBinaryOutputStream* stream, const T* values, uint32_t offset, uint32_t count)
{
    // Blocks of little-endian bytes, whatever the host order.
    uint8_t block[4096];
    // 2048 elements of two bytes or 1024 of four. 5000 UTF-16 units therefore go out as blocks of
    // 2048, 2048 and 904.
    constexpr uint32_t perBlock = sizeof block / sizeof(T);
    const T* source = values + offset;
    while (count > 0) {
        uint32_t n = std::min(count, perBlock);
        for (uint32_t i = 0; i < n; ++i)
            PutLE(block + i * sizeof(T), source[i]);
        if (!MobileHelperBinary::WriteData(stream, block, 0, n * static_cast<uint32_t>(sizeof(T))))
            return false;
        source += n;
        count -= n;
    }
    return true;
}

// True when a surrogate stands without its partner, which UTF-8 cannot represent. WriteANSIString
// asks this before converting.
bool HasLoneSurrogate(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // Steps over the low half of a valid pair, so D83D DE00 passes. Without the step
                // the low half would be met on its own in the next round and reported as lone.
                ++i;
                continue;
            }
            return true;
        }
        if (u >= 0xDC00 && u <= 0xDFFF)
            return true;
    }
    return false;
}

// Same layout as WriteString_: a presence byte, the length in units as four bytes, then two bytes
// per unit. "Ab" becomes 01 02 00 00 00 41 00 62 00, and null the single byte 00. It checks no
// bounds, so the caller must have made sure of 5 + 2 * length bytes, or of 1 for null.
void PutStringForm(uint8_t* out, const String* string)
{
    if (!string) {
        out[0] = 0;
        return;
    }
    out[0] = 1;
    PutLE(out + 1, string->Length());
    const char16_t* units = string->Characters();
    for (uint32_t i = 0; i < string->Length(); ++i)
        PutLE(out + 5 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(units[i]));
}

} // namespace

// Succeeds only when all count bytes were taken. A count of 0 succeeds without touching the
// stream. PassInline gets the first try at the whole block; the loop then copes with a stream that
// accepts only part of it at a time.
bool MobileHelperBinary::WriteData(
    BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (count > 0 && stream->PassInline(bytes + offset, count))
        return true;
    while (count > 0) {
        // A stream without space fails the write rather than being waited
        // on: nothing here could make space appear.
        if (!stream->HasSpaceAvailable())
            return false;
        int64_t n = stream->WriteData(bytes, offset, count);
        // A sink that takes nothing although it reported space would make
        // the loop spin: that is an error too.
        if (n <= 0 || n > count)
            return false;
        // After a partial write the rest is offered again from where the stream stopped: with 10
        // bytes and 4 taken, the next round offers 6 from offset + 4.
        count -= static_cast<uint32_t>(n);
        offset += static_cast<uint32_t>(n);
    }
    return true;
}

// Space is checked first, so a full stream gives false without a write being attempted.
bool MobileHelperBinary::WriteBytePastWindow(BaseBinaryOutputStream* stream, uint8_t value)
{
    return stream->HasSpaceAvailable() && stream->WriteByte(value);
}

bool MobileHelperBinary::WriteBool(BaseBinaryOutputStream* stream, bool value)
{
    return WriteByte(stream, value ? 1 : 0);
}

// Writes one UTF-16 unit as two bytes; a character above U+FFFF takes two calls, high surrogate
// first.
bool MobileHelperBinary::WriteChar(BaseBinaryOutputStream* stream, char16_t value)
{
    return WriteLE(stream, static_cast<uint16_t>(value));
}

bool MobileHelperBinary::WriteFloat(BaseBinaryOutputStream* stream, float value)
{
    return WriteLE(stream, std::bit_cast<uint32_t>(value));
}

bool MobileHelperBinary::WriteDouble(BaseBinaryOutputStream* stream, double value)
{
    return WriteLE(stream, std::bit_cast<uint64_t>(value));
}

bool MobileHelperBinary::WriteLongLong(BaseBinaryOutputStream* stream, int64_t value)
{
    return WriteLE(stream, value);
}

bool MobileHelperBinary::WriteULongLong(BaseBinaryOutputStream* stream, uint64_t value)
{
    return WriteLE(stream, value);
}

// Any byte other than 0 counts as true. Like the other X readers it has no way to report failure
// except the stream's exception, which reaches the caller.
bool MobileHelperBinary::ReadBoolX(BaseBinaryInputStream* stream)
{
    return stream->ReadByte() != 0;
}

char16_t MobileHelperBinary::ReadTCharX(BaseBinaryInputStream* stream)
{
    return static_cast<char16_t>(stream->ReadUShort());
}

float MobileHelperBinary::ReadFloatX(BaseBinaryInputStream* stream)
{
    return stream->ReadFloat();
}

double MobileHelperBinary::ReadDoubleX(BaseBinaryInputStream* stream)
{
    return stream->ReadDouble();
}

uint64_t MobileHelperBinary::ReadULongLongX(BaseBinaryInputStream* stream)
{
    return stream->ReadULongLong();
}

bool MobileHelperBinary::ReadByte(BaseBinaryInputStream* stream, uint8_t* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadByte(); });
}

// Differs from the other single-value reads, which consume nothing for a null out-parameter.
bool MobileHelperBinary::ReadBool(BaseBinaryInputStream* stream, bool* value)
{
    // Reads its byte even when the caller does not want the value.
    bool dropped = false;
    return ReadInto(stream, value ? value : &dropped, [](BaseBinaryInputStream& s) { return s.ReadByte() != 0; });
}

bool MobileHelperBinary::ReadTChar(BaseBinaryInputStream* stream, char16_t* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return static_cast<char16_t>(s.ReadUShort()); });
}

bool MobileHelperBinary::ReadShort(BaseBinaryInputStream* stream, int16_t* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadShort(); });
}

// With raise set, a failure arrives as a Read Error exception instead of false; ReadUInt takes the
// same flag.
bool MobileHelperBinary::ReadUShort(BaseBinaryInputStream* stream, uint16_t* value, bool raise)
{
    return ReadInto(
        stream, value, [](BaseBinaryInputStream& s) { return s.ReadUShort(); }, raise);
}

bool MobileHelperBinary::ReadInt(BaseBinaryInputStream* stream, int32_t* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadInt(); });
}

bool MobileHelperBinary::ReadUInt(BaseBinaryInputStream* stream, uint32_t* value, bool raise)
{
    return ReadInto(
        stream, value, [](BaseBinaryInputStream& s) { return s.ReadUInt(); }, raise);
}

bool MobileHelperBinary::ReadFloat(BaseBinaryInputStream* stream, float* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadFloat(); });
}

bool MobileHelperBinary::ReadDouble(BaseBinaryInputStream* stream, double* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadDouble(); });
}

bool MobileHelperBinary::ReadULongLong(BaseBinaryInputStream* stream, uint64_t* value)
{
    return ReadInto(stream, value, [](BaseBinaryInputStream& s) { return s.ReadULongLong(); });
}

bool MobileHelperBinary::ReadData(
    BaseBinaryInputStream* stream, uint8_t* buffer, uint32_t offset, uint32_t count, bool raiseAtEnd)
{
    return stream->ReadDataEx(buffer, offset, count, raiseAtEnd);
}

bool MobileHelperBinary::ReadCharArray(BaseBinaryInputStream* stream, uint8_t* buffer, uint32_t count, bool raiseAtEnd)
{
    return stream->ReadDataEx(buffer, 0, count, raiseAtEnd);
}

bool MobileHelperBinary::WriteCharArray(
    BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    return WriteData(stream, bytes, offset, count);
}

bool MobileHelperBinary::ReadTCharArray(
    BaseBinaryInputStream* stream, char16_t* buffer, uint32_t count, bool raiseAtEnd)
{
    return ReadArray(stream, buffer, count, raiseAtEnd);
}

bool MobileHelperBinary::WriteTCharArray(
    BaseBinaryOutputStream* stream, const char16_t* units, uint32_t offset, uint32_t count)
{
    return WriteArray(stream, reinterpret_cast<const uint16_t*>(units), offset, count);
}

bool MobileHelperBinary::ReadWordArray(BaseBinaryInputStream* stream, uint16_t* buffer, uint32_t count, bool raiseAtEnd)
{
    return ReadArray(stream, buffer, count, raiseAtEnd);
}

bool MobileHelperBinary::WriteWordArray(
    BaseBinaryOutputStream* stream, const uint16_t* values, uint32_t offset, uint32_t count)
{
    return WriteArray(stream, values, offset, count);
}

bool MobileHelperBinary::ReadDWordArray(
    BaseBinaryInputStream* stream, uint32_t* buffer, uint32_t count, bool raiseAtEnd)
{
    return ReadArray(stream, buffer, count, raiseAtEnd);
}

bool MobileHelperBinary::WriteDWordArray(
    BaseBinaryOutputStream* stream, const uint32_t* values, uint32_t offset, uint32_t count)
{
    return WriteArray(stream, values, offset, count);
}

// Gives exactly count bytes or null, never a shortened result. A count of 0 gives an empty data
// object, not null.
RefPtr<MutableData> MobileHelperBinary::ReadNSData(BaseBinaryInputStream* stream, uint32_t count, bool raiseAtEnd)
{
    Ref<MutableData> data = MutableData::Create(std::min(count, kReadStep));
    std::vector<uint8_t>& bytes = data->Storage();
    uint32_t done = 0;
    while (done < count) {
        uint32_t n = std::min(count - done, kReadStep);
        // Grown just before each step is read. Growing may move the storage, which is why the
        // pointer is fetched again for each read.
        bytes.resize(static_cast<size_t>(done) + n);
        if (!stream->ReadDataEx(bytes.data(), done, n, raiseAtEnd))
            return nullptr;
        done += n;
    }
    return data;
}

// Writes the bare bytes without a count, so a reader must learn the length some other way. Null
// and empty data both write nothing and succeed.
bool MobileHelperBinary::WriteNSData(BaseBinaryOutputStream* stream, const Data* data)
{
    if (!data || data->IsEmpty())
        return true;
    if (data->Length() > kMaxU32)
        return false;
    return WriteData(stream, data->Bytes(), 0, static_cast<uint32_t>(data->Length()));
}

bool MobileHelperBinary::WriteNSDataEx(
    BaseBinaryOutputStream* stream, const Data* data, uint32_t offset, uint32_t count)
{
    if (count == 0)
        return true;
    // Added in 64 bits: offset 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits and pass the
    // check.
    if (!data || static_cast<uint64_t>(offset) + count > data->Length())
        return false;
    return WriteData(stream, data->Bytes(), offset, count);
}

// Null is the single byte 0, while an empty string is 1 followed by a zero length, so the two stay
// distinct. ReadString_ reads this form when called with presence set.
bool MobileHelperBinary::WriteString_(BaseBinaryOutputStream* stream, const String* string)
{
    if (!string)
        return WriteByte(stream, 0);
    if (!WriteByte(stream, 1) || !WriteUInt(stream, string->Length()))
        return false;
    return WriteTCharArray(stream, string->Characters(), 0, string->Length());
}

// Needed because ReadString_ can both answer false and raise. The box keeps its old content on
// failure, since ReadString_ fills it only after the last unit has arrived.
bool MobileHelperBinary::TryReadString_(BaseBinaryInputStream* stream, ObjectRef& box, bool presence)
{
    try {
        return ReadString_(stream, box, presence);
    } catch (const EngineException&) {
        return false;
    }
}

// With presence false the form starts directly at the length. Truncation shows in two ways: a
// missing presence byte or length answers false, while missing units raise.
bool MobileHelperBinary::ReadString_(BaseBinaryInputStream* stream, ObjectRef& box, bool presence)
{
    if (presence) {
        bool present = false;
        if (!ReadBool(stream, &present))
            return false;
        // An absent string is a success that leaves the box alone, so a caller that reuses a box
        // must empty it first to recognise null.
        if (!present)
            return true;
    }
    uint32_t count = 0;
    if (!ReadUInt(stream, &count, false))
        return false;
    if (count == 0) {
        box.SetRef(MobileHelper::GetEmptyString());
        return true;
    }
    // The units arrive in steps, so the count (up to 4 Gi units, 8 GiB)
    // never sizes an allocation beyond what the stream holds; a form cut
    // short raises Read Error from the stream.
    std::u16string text;
    // The step size is in bytes and a unit takes two, hence the half.
    text.reserve(std::min(count, kReadStep / 2));
    std::vector<char16_t> step(std::min(count, kReadStep / 2));
    uint32_t done = 0;
    while (done < count) {
        uint32_t n = std::min<uint32_t>(count - done, static_cast<uint32_t>(step.size()));
        // The result can be ignored because the last argument makes a short read raise.
        ReadTCharArray(stream, step.data(), n, true);
        text.append(step.data(), n);
        done += n;
    }
    box.SetRef(String::Create(std::move(text)));
    return true;
}

// The bytes WriteString_ produces: 1 for null, otherwise 5 plus two per unit, so 9 for "Ab". The
// cap is reached at 2147483645 units; longer strings all answer the 32-bit maximum instead of a
// wrapped small number.
uint32_t MobileHelperBinary::GetStringLength(const String* string)
{
    if (!string)
        return 1;
    return static_cast<uint32_t>(std::min<uint64_t>(5 + 2 * static_cast<uint64_t>(string->Length()), kMaxU32));
}

// Writes UTF-8, and the count is in bytes, not units: "é" gives count 2. Null, a string with a
// lone surrogate and one whose UTF-8 exceeds the signed 32-bit range are all written as empty,
// with count 0 when a count is asked for.
bool MobileHelperBinary::WriteANSIString(BaseBinaryOutputStream* stream, const String* string, bool writeCount)
{
    std::string bytes;
    if (string && !string->IsEmpty() && !HasLoneSurrogate(string->View()))
        bytes = string->UTF8();
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        bytes.clear();
    if (writeCount && !WriteInt(stream, static_cast<int32_t>(bytes.size())))
        return false;
    return WriteData(stream, reinterpret_cast<const uint8_t*>(bytes.data()), 0, static_cast<uint32_t>(bytes.size()));
}

// The count is in UTF-16 units in both encodings and leaves out the terminator, which is two zero
// bytes in the unicode form and one otherwise. A null string is written like an empty one.
bool MobileHelperBinary::WriteStringEx(
    BaseBinaryOutputStream* stream, const String* string, bool unicode, bool writeCount, bool terminator)
{
    uint32_t n = string ? string->Length() : 0;
    if (writeCount && !WriteUInt(stream, n))
        return false;
    if (unicode) {
        if (n > 0 && !WriteTCharArray(stream, string->Characters(), 0, n))
            return false;
        return !terminator || WriteChar(stream, 0);
    }
    if (n > 0) {
        // One byte per unit keeps the count true: Latin-1, '?' beyond it.
        std::vector<uint8_t> bytes(n);
        const char16_t* units = string->Characters();
        for (uint32_t i = 0; i < n; ++i)
            bytes[i] = units[i] <= 0xFF ? static_cast<uint8_t>(units[i]) : '?';
        if (!WriteData(stream, bytes.data(), 0, n))
            return false;
    }
    return !terminator || WriteByte(stream, 0);
}

// Writes the whole form or nothing: on false neither the buffer nor the position has changed. On
// success the position stands just after the form, ready for the next one.
bool MobileHelperBinary::WriteStringToByteArray(
    uint8_t* buffer, uint32_t length, uint32_t& position, const String* string)
{
    uint64_t size = string ? 5 + 2 * static_cast<uint64_t>(string->Length()) : 1;
    // The first test keeps length - position from wrapping. Passing the second also proves that
    // the size fits in 32 bits, which the cast below relies on.
    if (position > length || size > length - position)
        return false;
    PutStringForm(buffer + position, string);
    position += static_cast<uint32_t>(size);
    return true;
}

// Counterpart of WriteStringToByteArray. False leaves the position and the box as they were. A
// zero presence byte is a success that moves the position by one and does not touch the box.
bool MobileHelperBinary::ReadStringFromByteArray(
    const uint8_t* buffer, uint32_t length, uint32_t& position, ObjectRef& box)
{
    if (position >= length)
        return false;
    uint32_t left = length - position;
    const uint8_t* p = buffer + position;
    if (p[0] == 0) {
        position += 1;
        return true;
    }
    if (left < 5)
        return false;
    uint32_t count = LittleEndian::LoadU32(p + 1);
    // The count is checked against the bytes present before anything is
    // allocated.
    if (2 * static_cast<uint64_t>(count) > left - 5)
        return false;
    Ref<MutableString> text = MutableString::Create(count);
    std::u16string& units = text->Storage();
    for (uint32_t i = 0; i < count; ++i)
        units.push_back(static_cast<char16_t>(p[5 + 2 * i] | (p[6 + 2 * i] << 8)));
    // Cannot overflow: the check above showed that these bytes lie within the buffer.
    position += 5 + 2 * count;
    box.SetRef(RefPtr<Object>(std::move(text)));
    return true;
}

// Null is one zero byte; a date takes ten: presence, a four-byte year, then month, day, hour,
// minute and second. 15 March 2024, 10:30:05 gives 01 E8 07 00 00 03 0F 0A 1E 05. Fractions of a
// second are not stored.
bool MobileHelperBinary::WriteDateTime(BaseBinaryOutputStream* stream, const Date* date)
{
    if (!date)
        return WriteByte(stream, 0);
    // A date the calendar cannot place reads as the engine's null date,
    // 31 December 1899.
    DateComponents fields;
    fields.year = 1899;
    fields.month = 12;
    fields.day = 31;
    if (std::optional<DateComponents> utc = Calendar::ComponentsFromDate(date->SecondsSince1970(), true))
        fields = *utc;
    int64_t year
        = std::clamp<int64_t>(fields.year, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // The chain fixes the field order that ReadDateTimeValue expects and stops at the first write
    // that fails.
    return WriteByte(stream, 1) && WriteInt(stream, static_cast<int32_t>(year))
        && WriteByte(stream, static_cast<uint8_t>(fields.month)) && WriteByte(stream, static_cast<uint8_t>(fields.day))
        && WriteByte(stream, static_cast<uint8_t>(fields.hour))
        && WriteByte(stream, static_cast<uint8_t>(fields.minute))
        && WriteByte(stream, static_cast<uint8_t>(fields.second));
}

// True does not promise a date: the box also stays untouched when the date was absent or could not
// be built. In the latter case all ten bytes have been consumed, so the stream stands at the next
// value.
bool MobileHelperBinary::ReadDateTimeValue(BaseBinaryInputStream* stream, ObjectRef& box)
{
    bool present = false;
    if (!ReadBool(stream, &present))
        return false;
    if (!present)
        return true;
    int32_t year = 0;
    uint8_t fields[5] = {};
    if (!ReadInt(stream, &year))
        return false;
    // Fills month, day, hour, minute and second, in that order.
    for (uint8_t& field : fields)
        if (!ReadByte(stream, &field))
            return false;
    // The engine's calendar carries out-of-range fields (29 February 1900
    // included); null when the year is beyond its range.
    if (RefPtr<Date> date = MobileHelper::CreateDate(year, fields[0], fields[1], fields[2], fields[3], fields[4]))
        box.SetRef(RefPtr<Object>(std::move(date)));
    return true;
}

} // namespace kelmo
