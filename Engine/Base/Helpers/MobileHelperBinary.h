#pragma once

// MobileHelper's share: the engine's binary form of values on the byte
// streams. Little-endian, no alignment: a boolean is one byte; a string is a
// presence byte, an unsigned 32-bit count of UTF-16 units and the units; a
// date is a presence byte, a signed 32-bit year and one byte each for month,
// day, hour, minute and second, in UTC.
//
// Three read families:
// - X reads (ReadIntX) return the value and let the stream's Read Error
//   through;
// - out-parameter reads (ReadInt) answer false on any read failure and leave
//   the out-parameter untouched; a null out-parameter reads nothing and
//   answers true (ReadBool still reads and drops its byte);
// - ReadUInt, ReadUShort and ReadWord raise a fresh Read Error instead of
//   answering false when raise is true.
// Every write answers true when all its bytes were written; writing stops at
// the first failure.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"

#include <cstdint>

namespace kelmo {

class Data;
class Date;
class MutableData;
class ObjectRef;
class String;
template <typename T> class RefPtr;

class MobileHelperBinary {
public:
    // The write loop: waits for space, writes until count bytes from
    // bytes+offset are out; false when the stream reports an error.
    static bool WriteData(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count);

    // The small fixed writes pass through the stream's window inline where
    // it takes them.
    static bool WriteByte(BaseBinaryOutputStream* stream, uint8_t value)
    {
        return stream->PassInline(&value, 1) || WriteBytePastWindow(stream, value);
    }
    static bool WriteBool(BaseBinaryOutputStream* stream, bool value);
    static bool WriteChar(BaseBinaryOutputStream* stream, char16_t value);
    static bool WriteShort(BaseBinaryOutputStream* stream, int16_t value)
    {
        return WriteUShort(stream, static_cast<uint16_t>(value));
    }
    static bool WriteUShort(BaseBinaryOutputStream* stream, uint16_t value)
    {
        uint8_t bytes[2];
        LittleEndian::StoreU16(bytes, value);
        return stream->PassInline(bytes, 2) || WriteData(stream, bytes, 0, 2);
    }
    static bool WriteWord(BaseBinaryOutputStream* stream, uint16_t value) { return WriteUShort(stream, value); }
    static bool WriteInt(BaseBinaryOutputStream* stream, int32_t value)
    {
        return WriteUInt(stream, static_cast<uint32_t>(value));
    }
    static bool WriteLong(BaseBinaryOutputStream* stream, int32_t value) { return WriteInt(stream, value); }
    static bool WriteUInt(BaseBinaryOutputStream* stream, uint32_t value)
    {
        uint8_t bytes[4];
        LittleEndian::StoreU32(bytes, value);
        return stream->PassInline(bytes, 4) || WriteData(stream, bytes, 0, 4);
    }
    static bool WriteULong(BaseBinaryOutputStream* stream, uint32_t value) { return WriteUInt(stream, value); }
    static bool WriteDWord(BaseBinaryOutputStream* stream, uint32_t value) { return WriteULong(stream, value); }
    static bool WriteColor(BaseBinaryOutputStream* stream, uint32_t value) { return WriteUInt(stream, value); }
    static bool WriteFloat(BaseBinaryOutputStream* stream, float value);
    static bool WriteDouble(BaseBinaryOutputStream* stream, double value);
    static bool WriteLongLong(BaseBinaryOutputStream* stream, int64_t value);
    static bool WriteULongLong(BaseBinaryOutputStream* stream, uint64_t value);

    static uint8_t ReadByteX(BaseBinaryInputStream* stream) { return stream->ReadByteInline(); }
    static bool ReadBoolX(BaseBinaryInputStream* stream);
    static char16_t ReadTCharX(BaseBinaryInputStream* stream);
    static int16_t ReadShortX(BaseBinaryInputStream* stream) { return stream->ReadShort(); }
    static uint16_t ReadUShortX(BaseBinaryInputStream* stream) { return stream->ReadUShort(); }
    static uint16_t ReadWordX(BaseBinaryInputStream* stream) { return ReadUShortX(stream); }
    static int32_t ReadIntX(BaseBinaryInputStream* stream) { return stream->ReadInt(); }
    static int32_t ReadLongX(BaseBinaryInputStream* stream) { return ReadIntX(stream); }
    static uint32_t ReadUIntX(BaseBinaryInputStream* stream) { return stream->ReadUInt(); }
    static uint32_t ReadULongX(BaseBinaryInputStream* stream) { return ReadUIntX(stream); }
    static uint32_t ReadDWordX(BaseBinaryInputStream* stream) { return ReadUIntX(stream); }
    static uint32_t ReadColorX(BaseBinaryInputStream* stream) { return ReadUIntX(stream); }
    static float ReadFloatX(BaseBinaryInputStream* stream);
    static double ReadDoubleX(BaseBinaryInputStream* stream);
    static uint64_t ReadULongLongX(BaseBinaryInputStream* stream);

    static bool ReadByte(BaseBinaryInputStream* stream, uint8_t* value);
    static bool ReadBool(BaseBinaryInputStream* stream, bool* value);
    static bool ReadTChar(BaseBinaryInputStream* stream, char16_t* value);
    static bool ReadShort(BaseBinaryInputStream* stream, int16_t* value);
    static bool ReadUShort(BaseBinaryInputStream* stream, uint16_t* value, bool raise);
    static bool ReadWord(BaseBinaryInputStream* stream, uint16_t* value, bool raise)
    {
        return ReadUShort(stream, value, raise);
    }
    static bool ReadInt(BaseBinaryInputStream* stream, int32_t* value);
    static bool ReadLong(BaseBinaryInputStream* stream, int32_t* value) { return ReadInt(stream, value); }
    static bool ReadUInt(BaseBinaryInputStream* stream, uint32_t* value, bool raise);
    static bool ReadULong(BaseBinaryInputStream* stream, uint32_t* value) { return ReadUInt(stream, value, false); }
    static bool ReadDWord(BaseBinaryInputStream* stream, uint32_t* value) { return ReadUInt(stream, value, false); }
    static bool ReadColor(BaseBinaryInputStream* stream, uint32_t* value) { return ReadUInt(stream, value, false); }
    static bool ReadFloat(BaseBinaryInputStream* stream, float* value);
    static bool ReadDouble(BaseBinaryInputStream* stream, double* value);
    static bool ReadULongLong(BaseBinaryInputStream* stream, uint64_t* value);

    // Raw bytes and arrays; no count is written. Reads fill the buffer from
    // its start and follow the stream's ReadDataEx (raise or false at the
    // end). Array offsets and counts are in elements.
    static bool ReadData(
        BaseBinaryInputStream* stream, uint8_t* buffer, uint32_t offset, uint32_t count, bool raiseAtEnd);
    static bool ReadCharArray(BaseBinaryInputStream* stream, uint8_t* buffer, uint32_t count, bool raiseAtEnd);
    static bool WriteCharArray(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count);
    static bool ReadTCharArray(BaseBinaryInputStream* stream, char16_t* buffer, uint32_t count, bool raiseAtEnd);
    static bool WriteTCharArray(BaseBinaryOutputStream* stream, const char16_t* units, uint32_t offset, uint32_t count);
    static bool ReadWordArray(BaseBinaryInputStream* stream, uint16_t* buffer, uint32_t count, bool raiseAtEnd);
    static bool WriteWordArray(BaseBinaryOutputStream* stream, const uint16_t* values, uint32_t offset, uint32_t count);
    static bool ReadDWordArray(BaseBinaryInputStream* stream, uint32_t* buffer, uint32_t count, bool raiseAtEnd);
    static bool WriteDWordArray(
        BaseBinaryOutputStream* stream, const uint32_t* values, uint32_t offset, uint32_t count);
    // A new buffer of count bytes read from the stream (the caller owns it);
    // null when the read fails. The buffer grows as bytes arrive, so a
    // count from a file never allocates more than the stream delivers.
    static RefPtr<MutableData> ReadNSData(BaseBinaryInputStream* stream, uint32_t count, bool raiseAtEnd);
    // All bytes of data (none for null).
    static bool WriteNSData(BaseBinaryOutputStream* stream, const Data* data);
    // count bytes of data from offset; false when the range is not inside it.
    static bool WriteNSDataEx(BaseBinaryOutputStream* stream, const Data* data, uint32_t offset, uint32_t count);

    // The string form: presence byte (00 for null), u32 unit count, units.
    static bool WriteString_(BaseBinaryOutputStream* stream, const String* string);
    // Reads the string form (without the presence byte when presence is
    // false, as data of stored version 17 or lower has it) into box: true
    // with the box untouched for a null string; false when the presence byte
    // or the count is missing; Read Error when the units are cut short.
    static bool ReadString_(BaseBinaryInputStream* stream, ObjectRef& box, bool presence);
    // The same, answering false where ReadString_ raises: for readers whose
    // own forms fail with false.
    static bool TryReadString_(BaseBinaryInputStream* stream, ObjectRef& box, bool presence);
    static uint32_t GetStringLength(const String* string);
    // The UTF-8 bytes without terminator, after their byte count as a signed
    // 32-bit integer when writeCount is true. Null, empty or unconvertible
    // text (a lone surrogate) writes no bytes (and a count of 0).
    static bool WriteANSIString(BaseBinaryOutputStream* stream, const String* string, bool writeCount);
    static bool WriteANSIStringLiteral(BaseBinaryOutputStream* stream, const String* string, bool writeCount)
    {
        return WriteANSIString(stream, string, writeCount);
    }
    // The unit count (u32, terminator not counted) when writeCount is true;
    // then the units (unicode true) or one byte per unit (unicode false;
    // units above 0xFF become '?'), with a zero unit or byte when terminator
    // is true.
    static bool WriteStringEx(
        BaseBinaryOutputStream* stream, const String* string, bool unicode, bool writeCount, bool terminator);
    // The string form written into buffer (length bytes) at position, which
    // advances past it; false with nothing written when it does not fit.
    static bool WriteStringToByteArray(uint8_t* buffer, uint32_t length, uint32_t& position, const String* string);
    // Reads the string form from buffer (length bytes) at position. A null
    // string leaves the box untouched; otherwise the box receives a new
    // mutable string. False, with the position and box unchanged, when the
    // form runs past the buffer.
    static bool ReadStringFromByteArray(const uint8_t* buffer, uint32_t length, uint32_t& position, ObjectRef& box);

    // The date form, from the date's UTC calendar fields (seconds truncated).
    static bool WriteDateTime(BaseBinaryOutputStream* stream, const Date* date);
    // Reads the date form into box: true with the box untouched for a null
    // date; false when a field is missing. Fields out of range normalise
    // leniently; a year beyond the calendar's range gives no date.
    static bool ReadDateTimeValue(BaseBinaryInputStream* stream, ObjectRef& box);

    static uint32_t GetByteLength() { return 1; }
    static uint32_t GetBoolLength() { return 1; }
    static uint32_t GetIntLength() { return 4; }
    static uint32_t GetUIntLength() { return 4; }
    static uint32_t GetFloatLength() { return 4; }
    static uint32_t GetDoubleLength() { return 8; }
    static uint32_t GetDateTimeLength(const Date* date) { return date ? 10 : 1; }
    // Lengths of the shorter date forms (presence, year, month, day) and
    // (presence, hour, minute, second).
    static uint32_t GetDateLength(const Date* date) { return date ? 7 : 1; }
    static uint32_t GetTimeLength(const Date* date) { return date ? 4 : 1; }

private:
    static bool WriteBytePastWindow(BaseBinaryOutputStream* stream, uint8_t value);
};

} // namespace kelmo
