#pragma once

// OLE property sets (MS-OLEPS): the streams "\005SummaryInformation" and
// "\005DocumentSummaryInformation" and the values they hold.
//
// What the reader trusts and what it does not:
// - a property set's values are read at their entries' offsets, each
//   bounded by the set's size and by the next value's offset (its room), so
//   a value in an unexpected order or of a type read here as bytes does not
//   shift the others; an offset inside the entry table or past the set
//   fails that entry;
// - a count (properties, vector elements, array dimensions, string bytes)
//   is checked against the bytes that can back it before anything is sized
//   from it; reading stops at the first count that cannot be backed;
// - values of types not interpreted here (VT_R8, VT_CY, VT_BLOB, the
//   dictionary of property 0...) are kept as their bytes and written back.
// Reads answer false with a reason and keep what was read before the
// failure; a primitive read past the end raises Read Error inside and is
// answered as a failure at the set's entry points.
//
// Strings (CodePageString) are bytes in the set's code page (property 1,
// taken as unsigned 16-bit). A text the code page cannot hold moves the set
// to UTF-8 (65001), which other readers decode as producers write it.

#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Engine/OfficeBinary/MSDTyp.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Property types (the low 12 bits of a value's type, with the vector and
// array flags).
enum : uint16_t {
    VT_EMPTY = 0x0000,
    VT_NULL = 0x0001,
    VT_I2 = 0x0002,
    VT_I4 = 0x0003,
    VT_R4 = 0x0004,
    VT_R8 = 0x0005,
    VT_BSTR = 0x0008,
    VT_BOOL = 0x000B,
    VT_VARIANT = 0x000C,
    VT_LPSTR = 0x001E,
    VT_LPWSTR = 0x001F,
    VT_FILETIME = 0x0040,
    VT_CF = 0x0047,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
};

// Size_ bytes of text in the set's code page, the terminating null
// included; padded with zeros to a multiple of 4 when asked.
class CodePageString {
public:
    uint32_t Size_ = 0;
    std::vector<uint8_t> Characters;

    bool Read(BaseBinaryInputStream* stream, bool pad);
    uint32_t GetLength(bool pad) const;
    bool Write(BaseBinaryOutputStream* stream, bool pad) const;
    // The text decoded in the code page, trailing nulls dropped.
    Ref<String> GetString(uint16_t codePage) const;
    // The text and a null in the code page; false, with nothing changed,
    // when the code page cannot hold it.
    bool SetString(const String* text, uint16_t codePage);
};

// VT_LPWSTR: Length UTF-16LE units, the terminating null included, padded
// to a multiple of 4 bytes.
class UnicodeString_ {
public:
    uint32_t Length = 0;
    std::u16string Characters;

    bool Read(BaseBinaryInputStream* stream, bool pad);
    uint32_t GetLength(bool pad) const;
    bool Write(BaseBinaryOutputStream* stream, bool pad) const;
    Ref<String> GetString() const;
    void SetString(const String* text);
};

// VT_CF: Size_ bytes of Format_ and Data (padding excluded), then zeros to a
// multiple of 4. A Size_ below 4 cannot hold its format and is refused.
class ClipboardData {
public:
    uint32_t Size_ = 4;
    uint32_t Format_ = 0;
    std::vector<uint8_t> Data;

    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream) const;
    bool operator==(const ClipboardData&) const = default;
};

struct VectorHeader {
    uint32_t Length = 0;

    bool Read(BaseBinaryInputStream* stream);
    static uint32_t GetLength() { return 4; }
    bool Write(BaseBinaryOutputStream* stream) const;
};

struct ArrayDimension {
    uint32_t Size_ = 0;
    int32_t IndexOffset = 0;

    bool Read(BaseBinaryInputStream* stream);
    static uint32_t GetLength() { return 8; }
    bool Write(BaseBinaryOutputStream* stream) const;
};

// Type_, NumDimensions (1 to 31, as MS-OLEPS allows) and the dimensions.
struct ArrayHeader {
    static constexpr uint32_t kMaxDimensions = 31;

    uint32_t Type_ = 0;
    uint32_t NumDimensions = 0;
    std::vector<ArrayDimension> dimensions;

    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8 + 8 * static_cast<uint32_t>(dimensions.size()); }
    bool Write(BaseBinaryOutputStream* stream) const;
};

// One value: its type (16 bits in the file, a zero padding word after it)
// and the value by type.
class TypedPropertyValue {
public:
    uint32_t Type_ = VT_EMPTY;
    int16_t nValue = 0;
    int32_t lValue = 0;
    float fValue = 0;
    double dValue = 0;
    CodePageString sz;
    UnicodeString_ wsz;
    uint16_t varBool = 0;
    FILE_TIME_ ft;
    ClipboardData cd;
    VectorHeader vh;
    std::vector<TypedPropertyValue> aVectorObjects;
    // The value bytes of a type not interpreted here, as read.
    std::vector<uint8_t> m_rawValue;
    // Set when a 16-bit value was read whole but the word after it was not
    // 0: the read fails, yet the value is sound and is kept (written back
    // with a zero word).
    bool m_bNonZeroPadding = false;

    // room: the bytes the whole value may take (type word included); a value
    // of a type kept as bytes takes all of it.
    bool Read(BaseBinaryInputStream* stream, bool pad, uint32_t room);
    bool ReadValue(BaseBinaryInputStream* stream, bool pad, uint32_t room);
    uint32_t GetLength(bool pad) const { return 4 + GetValueLength(pad); }
    uint32_t GetValueLength(bool pad) const;
    bool Write(BaseBinaryOutputStream* stream, bool pad) const;
    bool WriteValue(BaseBinaryOutputStream* stream, bool pad) const;

    // True for the types whose value is read into fields.
    static bool IsInterpretedType(uint32_t type);

private:
    bool ReadVector(BaseBinaryInputStream* stream, uint32_t room);
};

struct PropertyIdentifierAndOffset {
    uint32_t PropertyIdentifier_ = 0xFFFFFFFF;
    uint32_t Offset = 0;

    bool Read(BaseBinaryInputStream* stream);
    static uint32_t GetLength() { return 8; }
    bool Write(BaseBinaryOutputStream* stream) const;
};

class PropertySet {
public:
    static constexpr uint32_t kDictionaryId = 0;
    static constexpr uint32_t kCodePageId = 1;

    uint32_t Size_ = 8;
    uint32_t NumProperties = 0;
    // Entry i of both describes one property.
    std::vector<PropertyIdentifierAndOffset> propertyIdentifierAndOffsets;
    std::vector<std::unique_ptr<TypedPropertyValue>> properties;

    // Reads the set that starts at the stream's position. False, with the
    // reason in *failure, when a count or offset cannot be backed (reading
    // stops there) or a value is malformed (the value is kept as its bytes,
    // or as read when only its padding word was wrong, and the other values
    // are still read at their own offsets).
    bool Read(BaseBinaryInputStream* stream, std::string* failure = nullptr);
    uint32_t GetLength() const;
    // Writes the values in entry order, each at a multiple of 4, and sets
    // the offsets and Size_ to what was written.
    bool Write(BaseBinaryOutputStream* stream);

    // The code page of the strings (property 1 as unsigned 16-bit; 1252
    // when absent).
    uint16_t GetCodePage() const;
    // Re-encodes every string in the new code page and stores it as
    // property 1; false, with nothing changed, when some string cannot be
    // held there.
    bool MoveToCodePage(uint16_t codePage);

    // Borrowed; none when absent.
    TypedPropertyValue* GetProperty(uint32_t id) const;
    TypedPropertyValue* AddProperty(uint32_t id, uint32_t type);
    void DeleteProperty(const TypedPropertyValue* value);
    TypedPropertyValue* GetCreateOrDeleteProperty(uint32_t id, bool deleteIt, uint32_t type);
    // 0 when absent or not VT_I2.
    int16_t GetShortProperty(uint32_t id) const;
    void SetShortProperty(uint32_t id, int16_t value);
    // found tells whether the property exists; 0 when absent or not VT_I4.
    int32_t GetLongProperty(uint32_t id, bool& found) const;
    void SetLongProperty(uint32_t id, int32_t value);
    // A new string for VT_LPSTR, VT_BSTR or VT_LPWSTR, decoded in the set's
    // code page; none otherwise.
    RefPtr<String> GetStringProperty(uint32_t id) const;
    // Deletes the property for none. A text the set's code page cannot hold
    // moves the set to UTF-8.
    void SetStringProperty(uint32_t id, const String* text);
    // Borrowed; none when absent or of another type.
    const FILE_TIME_* GetFileTimeProperty(uint32_t id) const;
    void SetFileTimeProperty(uint32_t id, const FILE_TIME_* time);
    const ClipboardData* GetClipboardDataProperty(uint32_t id) const;
    void SetClipboardDataProperty(uint32_t id, const ClipboardData* data);
};

// The stream: byte order 0xFFFE, Version_, SystemIdentifier, CLSID_, one or
// two sets named by format id and offset.
class PropertySetStream {
public:
    static constexpr uint32_t kHeaderLength = 28;

    uint16_t Version_ = 0;
    uint32_t SystemIdentifier = 0x00020006;
    UID_CLASS CLSID_;
    uint32_t NumPropertySets = 1;
    UID_CLASS FMTID0;
    uint32_t Offset0 = 0;
    UID_CLASS FMTID1;
    uint32_t Offset1 = 0;
    PropertySet PropertySet0;
    PropertySet PropertySet1;

    // Reads the whole stream at the stream's position; false with the
    // reason (GetFailure) when the header or a set cannot be read. The sets
    // are read at their offsets.
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream);
    // Why the last Read failed; empty when it did not.
    const std::string& GetFailure() const { return m_failure; }

    // The accessors of PropertySet0.
    int16_t GetShortProperty(uint32_t id) const { return PropertySet0.GetShortProperty(id); }
    void SetShortProperty(uint32_t id, int16_t value) { PropertySet0.SetShortProperty(id, value); }
    int32_t GetLongProperty(uint32_t id, bool& found) const { return PropertySet0.GetLongProperty(id, found); }
    void SetLongProperty(uint32_t id, int32_t value) { PropertySet0.SetLongProperty(id, value); }
    RefPtr<String> GetStringProperty(uint32_t id) const { return PropertySet0.GetStringProperty(id); }
    void SetStringProperty(uint32_t id, const String* text) { PropertySet0.SetStringProperty(id, text); }
    const FILE_TIME_* GetFileTimeProperty(uint32_t id) const { return PropertySet0.GetFileTimeProperty(id); }
    void SetFileTimeProperty(uint32_t id, const FILE_TIME_* time) { PropertySet0.SetFileTimeProperty(id, time); }
    const ClipboardData* GetClipboardDataProperty(uint32_t id) const
    {
        return PropertySet0.GetClipboardDataProperty(id);
    }
    void SetClipboardDataProperty(uint32_t id, const ClipboardData* data)
    {
        PropertySet0.SetClipboardDataProperty(id, data);
    }

private:
    std::string m_failure;
};

} // namespace kelmo
