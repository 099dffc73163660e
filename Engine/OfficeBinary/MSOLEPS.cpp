/*
 * Reads, edits and writes OLE property set streams. PropertySetStream handles the header and its
 * one or two sets, PropertySet the entry table and the values, and TypedPropertyValue a single
 * value or, through itself, a vector of them. Reading copies a set into memory and gives each
 * value a view cut to its own room, so a bad value cannot run into the next and can be kept as
 * bytes. Writing lays down provisional offsets, then the values, then goes back to fill the
 * offsets in. Entries and values are parallel lists joined by index and must change together. Byte
 * strings are in the set's code page, itself a property of the set.
 */
#include "Engine/OfficeBinary/MSOLEPS.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Platform/Foundation/CodePage.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

namespace {

// Marks a value kept whole as bytes, type word included (the dictionary of
// property 0 has none).
constexpr uint32_t kWholeRawType = 0xFFFFFFFF;

// Zero bytes needed to reach a multiple of 4. Length 5 gives 4 - 1 = 3; for length 8 the inner
// result is 4, which the outer remainder turns into 0.
uint32_t PropertyPadding(uint64_t length)
{
    return static_cast<uint32_t>((4 - length % 4) % 4);
}

// Raises Read Error, failing the stream, unless count bytes are left.
void RequirePropertyBytes(BaseBinaryInputStream* stream, uint64_t count)
{
    if (count > stream->GetBytesRemaining()) {
        stream->Skip(0xFFFFFFFFu);
        EngineException::RaiseReadError();
    }
}

std::vector<uint8_t> ReadPropertyBytes(BaseBinaryInputStream* stream, uint32_t count)
{
    RequirePropertyBytes(stream, count);
    std::vector<uint8_t> bytes(count);
    if (count)
        stream->ReadDataEx(bytes.data(), 0, count, true);
    return bytes;
}

// Padding, which may be cut short at the end of the value's room. Some
// writers pad no string inside a vector: bytes that are not all zeros are
// the next element, and are left to it.
void SkipPadding(BaseBinaryInputStream* stream, uint32_t padding)
{
    padding = std::min(padding, stream->GetBytesRemaining());
    // PropertyPadding gives at most 3, so four bytes are enough.
    uint8_t bytes[4] = {};
    if (!padding || !stream->ReadDataEx(bytes, 0, padding, false))
        return;
    for (uint32_t i = 0; i < padding; ++i) {
        // All or nothing: one non-zero byte gives back the whole run. After an unpadded 5-byte
        // string, the bytes 06 00 00 are the start of the next element's size of 6, and the stream
        // returns by 3 to read it.
        if (bytes[i]) {
            stream->Rewind(padding);
            return;
        }
    }
}

bool WritePropertyBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& bytes)
{
    return bytes.empty() || MobileHelper::WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

// VT_LPWSTR is left out because its text is UTF-16 in wsz and does not depend on the set's code
// page.
bool IsStringType(uint32_t type)
{
    return type == VT_LPSTR || type == VT_BSTR;
}

// Bytes of text in a code page; UTF-8 takes every text (a lone surrogate
// as U+FFFD).
bool EncodeText(std::u16string_view text, uint16_t codePage, std::vector<uint8_t>& out)
{
    // Encoded here first, so out keeps its old content when the code page refuses the text.
    std::string bytes;
    if (codePage == CodePage::kUTF8)
        bytes = Unicode::EncodeUTF8(text);
    else if (!CodePage::Encode(codePage, text, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

// ---- CodePageString ----

bool CodePageString::Read(BaseBinaryInputStream* stream, bool pad)
{
    uint32_t size = MobileHelper::ReadUIntX(stream);
    // The count is checked before the buffer is made, and a raise leaves both fields unchanged.
    // Size_ covers the stored bytes, any terminator included, but not the padding.
    Characters = ReadPropertyBytes(stream, size);
    Size_ = size;
    if (pad)
        SkipPadding(stream, PropertyPadding(size));
    return true;
}

// Must agree with Write, since PropertySet::GetLength adds these up. Size_ 5 gives 4 + 5 + 3 = 12
// with padding and 9 without.
uint32_t CodePageString::GetLength(bool pad) const
{
    return 4 + Size_ + (pad ? PropertyPadding(Size_) : 0);
}

bool CodePageString::Write(BaseBinaryOutputStream* stream, bool pad) const
{
    // Size_ decides how many bytes go out, so the copy is cut or filled with zeros to match the
    // prefix.
    std::vector<uint8_t> bytes = Characters;
    bytes.resize(Size_);
    return MobileHelper::WriteUInt(stream, Size_) && WritePropertyBytes(stream, bytes)
        && (!pad || stream->Pad(PropertyPadding(Size_)));
}

Ref<String> CodePageString::GetString(uint16_t codePage) const
{
    // Size_ and Characters can be changed apart, so only bytes that both cover are decoded.
    size_t length = std::min<size_t>(Size_, Characters.size());
    if (codePage == CodePage::kUTF16LE) {
        std::u16string units;
        // Pairs are low byte first, and an odd last byte is dropped. The bytes 41 00 42 00 00 00
        // give three units, and the loop below removes the final zero, leaving "AB". Zeros inside
        // the text stay.
        for (size_t i = 0; i + 1 < length; i += 2)
            units += static_cast<char16_t>(Characters[i] | Characters[i + 1] << 8);
        while (!units.empty() && units.back() == 0)
            units.pop_back();
        return String::Create(std::move(units));
    }
    while (length > 0 && Characters[length - 1] == 0)
        --length;
    return String::Create(CodePage::Decode(codePage, std::span<const uint8_t>(Characters.data(), length)));
}

// Size_ ends up counting the terminator: two bytes for UTF-16LE, one for other code pages. Null
// text is stored as an empty string, that is, the terminator alone. On false the old string is
// untouched, which lets SetStringProperty try again in another code page.
bool CodePageString::SetString(const String* text, uint16_t codePage)
{
    std::u16string_view view = text ? text->View() : std::u16string_view();
    std::vector<uint8_t> bytes;
    if (codePage == CodePage::kUTF16LE) {
        for (char16_t unit : view) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    } else {
        if (!EncodeText(view, codePage, bytes))
            return false;
        bytes.push_back(0);
    }
    Characters = std::move(bytes);
    Size_ = static_cast<uint32_t>(Characters.size());
    return true;
}

// ---- UnicodeString_ ----

bool UnicodeString_::Read(BaseBinaryInputStream* stream, bool pad)
{
    uint32_t length = MobileHelper::ReadUIntX(stream);
    // Length counts units, not bytes, and the product is made in 64 bits: 0x80000000 units would
    // come to 0 bytes in 32 bits and pass the check.
    RequirePropertyBytes(stream, uint64_t(length) * 2);
    std::u16string units(length, u'\0');
    for (uint32_t i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(stream->ReadUShort());
    Length = length;
    Characters = std::move(units);
    if (pad)
        SkipPadding(stream, PropertyPadding(uint64_t(length) * 2));
    return true;
}

uint32_t UnicodeString_::GetLength(bool pad) const
{
    // Length 3 is 6 bytes of text and 2 of padding: 4 + 6 + 2 = 12.
    return 4 + 2 * Length + (pad ? PropertyPadding(uint64_t(Length) * 2) : 0);
}

bool UnicodeString_::Write(BaseBinaryOutputStream* stream, bool pad) const
{
    if (!MobileHelper::WriteUInt(stream, Length))
        return false;
    for (uint32_t i = 0; i < Length; ++i) {
        // Length may be greater than the text held; the missing units go out as zeros so the
        // prefix stays true.
        if (!MobileHelper::WriteUShort(stream, i < Characters.size() ? Characters[i] : 0))
            return false;
    }
    return !pad || stream->Pad(PropertyPadding(uint64_t(Length) * 2));
}

Ref<String> UnicodeString_::GetString() const
{
    // Trimmed on a copy, so the stored units and their terminators are still written back as read.
    std::u16string units = Characters;
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    return String::Create(std::move(units));
}

void UnicodeString_::SetString(const String* text)
{
    // The terminator is part of Length: "ab" is stored with Length 3, and null text with Length 1.
    Characters.assign(text ? text->View() : std::u16string_view());
    Characters += u'\0';
    Length = static_cast<uint32_t>(Characters.size());
}

// ---- ClipboardData ----

bool ClipboardData::Read(BaseBinaryInputStream* stream)
{
    uint32_t size = MobileHelper::ReadUIntX(stream);
    // The size counts the format: less than 4 bytes cannot hold it.
    if (size < 4)
        return false;
    uint32_t format = MobileHelper::ReadUIntX(stream);
    // With a size of 10 the format takes 4 bytes and the data 6, followed by 2 of padding. The
    // padding is worked out from the whole size, format included.
    Data = ReadPropertyBytes(stream, size - 4);
    Size_ = size, Format_ = format;
    SkipPadding(stream, PropertyPadding(size));
    return true;
}

uint32_t ClipboardData::GetLength() const
{
    return 4 + Size_ + PropertyPadding(Size_);
}

bool ClipboardData::Write(BaseBinaryOutputStream* stream) const
{
    std::vector<uint8_t> bytes = Data;
    // A Size_ below 4 goes out as 4 with no data, the smallest size that Read accepts.
    bytes.resize(Size_ < 4 ? 0 : Size_ - 4);
    return MobileHelper::WriteUInt(stream, std::max<uint32_t>(Size_, 4)) && MobileHelper::WriteUInt(stream, Format_)
        && WritePropertyBytes(stream, bytes) && stream->Pad(PropertyPadding(std::max<uint32_t>(Size_, 4)));
}

// ---- Headers ----

bool VectorHeader::Read(BaseBinaryInputStream* stream)
{
    Length = MobileHelper::ReadUIntX(stream);
    return true;
}

bool VectorHeader::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, Length);
}

bool ArrayDimension::Read(BaseBinaryInputStream* stream)
{
    // Both words are read before either field is set, so a raise between them leaves the old pair
    // whole.
    uint32_t size = MobileHelper::ReadUIntX(stream);
    int32_t offset = MobileHelper::ReadIntX(stream);
    Size_ = size, IndexOffset = offset;
    return true;
}

bool ArrayDimension::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, Size_) && MobileHelper::WriteInt(stream, IndexOffset);
}

bool ArrayHeader::Read(BaseBinaryInputStream* stream)
{
    uint32_t type = MobileHelper::ReadUIntX(stream);
    uint32_t count = MobileHelper::ReadUIntX(stream);
    // The count is tested against its range, and then against the bytes left, before the vector is
    // sized from it.
    if (count < 1 || count > kMaxDimensions)
        return false;
    RequirePropertyBytes(stream, uint64_t(count) * ArrayDimension::GetLength());
    std::vector<ArrayDimension> read(count);
    for (ArrayDimension& dimension : read)
        dimension.Read(stream);
    Type_ = type, NumDimensions = count;
    dimensions = std::move(read);
    return true;
}

bool ArrayHeader::Write(BaseBinaryOutputStream* stream) const
{
    // The count comes from the list itself, not from NumDimensions, so it matches the dimensions
    // that follow.
    if (!MobileHelper::WriteUInt(stream, Type_)
        || !MobileHelper::WriteUInt(stream, static_cast<uint32_t>(dimensions.size())))
        return false;
    for (const ArrayDimension& dimension : dimensions) {
        if (!dimension.Write(stream))
            return false;
    }
    return true;
}

// Offset counts from the first byte of the property set, its size word, and not from the end of
// the table.
bool PropertyIdentifierAndOffset::Read(BaseBinaryInputStream* stream)
{
    uint32_t id = MobileHelper::ReadUIntX(stream);
    uint32_t offset = MobileHelper::ReadUIntX(stream);
    PropertyIdentifier_ = id, Offset = offset;
    return true;
}

bool PropertyIdentifierAndOffset::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, PropertyIdentifier_) && MobileHelper::WriteUInt(stream, Offset);
}

// ---- TypedPropertyValue ----

bool TypedPropertyValue::IsInterpretedType(uint32_t type)
{
    // This list and the switches in ReadValue, GetValueLength and WriteValue must name the same
    // types. A type listed only here would fall to ReadValue's default, and as a variant in a
    // vector it would swallow the elements after it.
    switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR:
    case VT_BOOL:
    case VT_FILETIME:
    case VT_CF:
    case VT_VECTOR | VT_VARIANT:
    case VT_VECTOR | VT_I4:
    case VT_VECTOR | VT_LPSTR:
    case VT_VECTOR | VT_LPWSTR:
        return true;
    default:
        return false;
    }
}

bool TypedPropertyValue::Read(BaseBinaryInputStream* stream, bool pad, uint32_t room)
{
    if (room < 4)
        return false;
    // Only 16 bits come from the stream, so no stored type can be mistaken for kWholeRawType,
    // which needs all 32.
    uint32_t type = MobileHelper::ReadUShortX(stream);
    uint16_t padding = MobileHelper::ReadUShortX(stream);
    if (padding != 0)
        return false;
    Type_ = type;
    // The type word has used 4 bytes of the room.
    return ReadValue(stream, pad, room - 4);
}

// Reads a value whose Type_ is already set and whose type word, if it has one, has been passed.
// ReadVector calls it directly for elements that share the vector's type.
bool TypedPropertyValue::ReadValue(BaseBinaryInputStream* stream, bool pad, uint32_t room)
{
    switch (Type_) {
    case VT_I2:
    case VT_BOOL: {
        uint16_t value = MobileHelper::ReadUShortX(stream);
        // Some writers give a 16-bit value no padding word when the next
        // value follows at once: the room ends with the value.
        uint16_t padding = stream->GetBytesRemaining() == 0 ? 0 : MobileHelper::ReadUShortX(stream);
        if (Type_ == VT_I2)
            nValue = static_cast<int16_t>(value);
        else
            varBool = value;
        // Tells PropertySet::Read that the number itself was read and only the padding is wrong,
        // so that it keeps the number and words its message accordingly.
        m_bNonZeroPadding = padding != 0;
        return padding == 0;
    }
    case VT_I4:
        lValue = MobileHelper::ReadIntX(stream);
        return true;
    case VT_BSTR:
    case VT_LPSTR:
        return sz.Read(stream, pad);
    case VT_LPWSTR:
        return wsz.Read(stream, pad);
    case VT_FILETIME:
        return ft.ReadFromStream(stream);
    case VT_CF:
        return cd.Read(stream);
    case VT_VECTOR | VT_VARIANT:
    case VT_VECTOR | VT_I4:
    case VT_VECTOR | VT_LPSTR:
    case VT_VECTOR | VT_LPWSTR:
        return ReadVector(stream, room);
    default:
        // Kept as the bytes of its room: its size is not known here.
        m_rawValue = ReadPropertyBytes(stream, std::min(room, stream->GetBytesRemaining()));
        return true;
    }
}

bool TypedPropertyValue::ReadVector(BaseBinaryInputStream* stream, uint32_t room)
{
    if (!vh.Read(stream))
        return false;
    // Every element takes at least 4 bytes, so a length the room cannot back
    // is refused before any element is made.
    if (uint64_t(vh.Length) * 4 > std::min(room, stream->GetBytesRemaining()))
        return false;
    // Clearing the vector bit leaves the type that the elements share: VT_VECTOR | VT_LPSTR
    // becomes VT_LPSTR.
    uint32_t elementType = Type_ & ~uint32_t(VT_VECTOR);
    aVectorObjects.clear();
    aVectorObjects.reserve(vh.Length);
    for (uint32_t i = 0; i < vh.Length; ++i) {
        TypedPropertyValue element;
        bool read;
        if (elementType == VT_VARIANT) {
            // Each variant starts with its own type word, so the full Read is used; elements of a
            // fixed type have none and go through ReadValue.
            read = element.Read(stream, true, stream->GetBytesRemaining());
            // A variant of a type kept as bytes has no known end inside a
            // vector, nor may it be a vector itself.
            read = read && IsInterpretedType(element.Type_) && !(element.Type_ & VT_VECTOR);
        } else {
            element.Type_ = elementType;
            read = element.ReadValue(stream, true, stream->GetBytesRemaining());
        }
        if (!read)
            return false;
        aVectorObjects.push_back(std::move(element));
    }
    return true;
}

// Counts what WriteValue puts out, without the type word; a change to one needs the same change in
// the other. The 16-bit types count as 4 because a zero word follows them.
uint32_t TypedPropertyValue::GetValueLength(bool pad) const
{
    switch (Type_) {
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
        return 4;
    case VT_BSTR:
    case VT_LPSTR:
        return sz.GetLength(pad);
    case VT_LPWSTR:
        return wsz.GetLength(pad);
    case VT_FILETIME:
        return FILE_TIME_::GetLength();
    case VT_CF:
        return cd.GetLength();
    case VT_VECTOR | VT_VARIANT:
    case VT_VECTOR | VT_I4:
    case VT_VECTOR | VT_LPSTR:
    case VT_VECTOR | VT_LPWSTR: {
        // Starts with the element count. Two VT_LPSTR elements of 5 and 8 bytes take 12 each, 28
        // in all; as variants each also has a type word, which makes 36.
        uint32_t length = 4;
        for (const TypedPropertyValue& element : aVectorObjects)
            length += Type_ == (VT_VECTOR | VT_VARIANT) ? element.GetLength(true) : element.GetValueLength(true);
        return length;
    }
    case kWholeRawType:
        // m_rawValue already includes the type word, which this method leaves out of its count.
        return static_cast<uint32_t>(m_rawValue.size()) - 4;
    default:
        return static_cast<uint32_t>(m_rawValue.size());
    }
}

bool TypedPropertyValue::Write(BaseBinaryOutputStream* stream, bool pad) const
{
    // The marker is not a type to be written: the stored bytes go out alone, with whatever type
    // word they began with.
    if (Type_ == kWholeRawType)
        return WritePropertyBytes(stream, m_rawValue);
    return MobileHelper::WriteUShort(stream, static_cast<uint16_t>(Type_)) && MobileHelper::WriteUShort(stream, 0)
        && WriteValue(stream, pad);
}

bool TypedPropertyValue::WriteValue(BaseBinaryOutputStream* stream, bool pad) const
{
    switch (Type_) {
    case VT_I2:
        return MobileHelper::WriteShort(stream, nValue) && MobileHelper::WriteUShort(stream, 0);
    case VT_BOOL:
        return MobileHelper::WriteUShort(stream, varBool) && MobileHelper::WriteUShort(stream, 0);
    case VT_I4:
        return MobileHelper::WriteInt(stream, lValue);
    case VT_BSTR:
    case VT_LPSTR:
        return sz.Write(stream, pad);
    case VT_LPWSTR:
        return wsz.Write(stream, pad);
    case VT_FILETIME:
        return ft.WriteToStream(stream);
    case VT_CF:
        return cd.Write(stream);
    case VT_VECTOR | VT_VARIANT:
    case VT_VECTOR | VT_I4:
    case VT_VECTOR | VT_LPSTR:
    case VT_VECTOR | VT_LPWSTR: {
        // Written from the list rather than from vh.Length, so elements added or removed after
        // reading are counted correctly.
        if (!MobileHelper::WriteUInt(stream, static_cast<uint32_t>(aVectorObjects.size())))
            return false;
        for (const TypedPropertyValue& element : aVectorObjects) {
            bool written
                = Type_ == (VT_VECTOR | VT_VARIANT) ? element.Write(stream, true) : element.WriteValue(stream, true);
            if (!written)
                return false;
        }
        return true;
    }
    default:
        return WritePropertyBytes(stream, m_rawValue);
    }
}

// ---- PropertySet ----

bool PropertySet::Read(BaseBinaryInputStream* stream, std::string* failure)
{
    auto fail = [&](std::string reason) {
        if (failure)
            *failure = std::move(reason);
        return false;
    };
    // Emptied first, so a set that fails early holds no values from a previous read.
    propertyIdentifierAndOffsets.clear();
    properties.clear();
    uint32_t size, count;
    try {
        size = MobileHelper::ReadUIntX(stream);
        count = MobileHelper::ReadUIntX(stream);
    } catch (const EngineException&) {
        return fail("the stream ends inside a property set's header");
    }
    // The size counts its own word and the count word, so 8 is the least possible and size - 8
    // below cannot wrap.
    if (size < 8)
        return fail("a property set's size " + std::to_string(size) + " is below its header");
    // A size beyond the stream is read as far as the stream goes.
    uint32_t available = stream->GetBytesRemaining();
    // With a size of 100 and 60 bytes left, body is min(92, 60) = 60 and Size_ becomes 68.
    uint32_t body = std::min(size - 8, available);
    RefPtr<MutableData> bytes = MutableData::Create(size_t(body) + 8);
    bytes->SetLength(8);
    // The 8 header bytes are rebuilt, low byte first, in front of the body, with the size cut to
    // what was found. Entry offsets count from the set's start and so can be used in this copy as
    // they stand.
    for (int i = 0; i < 4; ++i) {
        bytes->MutableBytes()[i] = static_cast<uint8_t>((body + 8) >> (8 * i));
        bytes->MutableBytes()[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    }
    std::vector<uint8_t> rest = ReadPropertyBytes(stream, body);
    bytes->SetLength(8 + rest.size());
    std::copy(rest.begin(), rest.end(), bytes->MutableBytes() + 8);
    Size_ = body + 8;
    // Grows with each value kept, so after an early return it still matches the lists.
    NumProperties = 0;
    // An entry takes 8 bytes, so a body of 60 can hold at most 7. Testing this first bounds the
    // table allocated below and keeps tableEnd from wrapping.
    if (count > body / 8)
        return fail("NumProperties " + std::to_string(count) + " exceeds what the set's " + std::to_string(Size_)
            + " bytes hold");
    Ref<MemoryInputStream> set = MemoryInputStream::CreateWithData(Ref<Data>(*bytes));
    set->SetOffset(8);
    std::vector<PropertyIdentifierAndOffset> entries(count);
    for (PropertyIdentifierAndOffset& entry : entries)
        entry.Read(set.get());
    // Each value's room ends where the next value begins, or at the set's end.
    std::vector<uint32_t> starts;
    for (const PropertyIdentifierAndOffset& entry : entries)
        starts.push_back(entry.Offset);
    // Only this copy is sorted. The entries keep their stored order, which need not be the order
    // of their values.
    std::sort(starts.begin(), starts.end());
    uint32_t tableEnd = 8 + 8 * count;
    bool result = true;
    for (const PropertyIdentifierAndOffset& entry : entries) {
        std::string what = "property " + std::to_string(entry.PropertyIdentifier_);
        if (entry.Offset < tableEnd)
            return fail(what + "'s offset " + std::to_string(entry.Offset) + " lies inside the entry table");
        // A value needs at least its 4-byte type word. The first test keeps the subtraction in the
        // second from wrapping.
        if (entry.Offset > Size_ || Size_ - entry.Offset < 4)
            return fail(what + "'s offset " + std::to_string(entry.Offset) + " lies past the set's "
                + std::to_string(Size_) + " bytes");
        // Looks for the next greater start, so entries that share an offset get the same full room
        // instead of none. With starts 32, 32 and 48 in a set of 68 bytes, the first two have 16
        // bytes each and the last has 20.
        auto next = std::upper_bound(starts.begin(), starts.end(), entry.Offset);
        uint32_t room = (next == starts.end() ? Size_ : std::min(*next, Size_)) - entry.Offset;
        Ref<MemoryInputStream> view = set->CreateSubStream(entry.Offset, room);
        auto value = std::make_unique<TypedPropertyValue>();
        bool read = false;
        // The dictionary has no type word, so reading it as a typed value would take its first
        // bytes for a type.
        if (entry.PropertyIdentifier_ == kDictionaryId) {
            value->Type_ = kWholeRawType;
            value->m_rawValue = ReadPropertyBytes(view.get(), room);
            read = true;
        } else {
            // Caught per value, so one that runs past its room does not stop the rest from being
            // read.
            try {
                read = value->Read(view.get(), true, room);
            } catch (const EngineException&) {
                read = false;
            }
        }
        // A value refused only for its padding word keeps what was read. After other failures a
        // new object is made, because the old one may hold a half-read vector, and the room is
        // read again from its start.
        if (!read && !value->m_bNonZeroPadding) {
            // Kept as its bytes, written back as they were.
            value = std::make_unique<TypedPropertyValue>();
            value->Type_ = kWholeRawType;
            view->SetOffset(0);
            value->m_rawValue = ReadPropertyBytes(view.get(), room);
        }
        // Only the first bad value gives the reason. The loop goes on, so the set keeps every
        // value it can even though the answer is false.
        if (!read && result) {
            result = false;
            fail(what
                + (value->m_bNonZeroPadding ? "'s padding word is not 0"
                                            : "'s value is malformed or runs past its room"));
        }
        propertyIdentifierAndOffsets.push_back(entry);
        properties.push_back(std::move(value));
        ++NumProperties;
    }
    return result;
}

// Follows the layout of Write, aligning each value from the set's start. One 5-byte VT_LPSTR has
// 16 bytes of header and table, then 4 of type word and 12 of string: 32 in all.
uint32_t PropertySet::GetLength() const
{
    uint64_t length = 8 + 8 * uint64_t(properties.size());
    for (const auto& value : properties) {
        length += PropertyPadding(length);
        length += value->GetLength(true);
    }
    length += PropertyPadding(length);
    return static_cast<uint32_t>(length);
}

bool PropertySet::Write(BaseBinaryOutputStream* stream)
{
    uint32_t start = stream->GetPosition();
    NumProperties = static_cast<uint32_t>(properties.size());
    // This size and the offsets after it are provisional. They hold the place, because the real
    // values are known only once the properties have been written.
    if (!MobileHelper::WriteUInt(stream, Size_) || !MobileHelper::WriteUInt(stream, NumProperties))
        return false;
    for (const PropertyIdentifierAndOffset& entry : propertyIdentifierAndOffsets) {
        if (!entry.Write(stream))
            return false;
    }
    for (size_t i = 0; i < properties.size(); ++i) {
        if (!stream->PadToBoundary(start, 4))
            return false;
        // Offsets are taken from the set's start, after alignment. The index is shared with
        // properties, so both lists must have the same length here.
        propertyIdentifierAndOffsets[i].Offset = stream->GetPosition() - start;
        if (!properties[i]->Write(stream, true))
            return false;
    }
    if (!stream->PadToBoundary(start, 4))
        return false;
    uint32_t end = stream->GetPosition();
    Size_ = end - start;
    // The second pass writes the same number of bytes over the first, so it ends where the first
    // value's area begins and harms no value.
    if (!stream->SetPosition(start) || !MobileHelper::WriteUInt(stream, Size_)
        || !MobileHelper::WriteUInt(stream, NumProperties))
        return false;
    for (const PropertyIdentifierAndOffset& entry : propertyIdentifierAndOffsets) {
        if (!entry.Write(stream))
            return false;
    }
    // Left at the end, so that whatever is written next follows this set.
    return stream->SetPosition(end);
}

// The number is stored as a signed 16-bit value: UTF-8, 65001, is held as -535, and the cast
// brings 65001 back. A missing property, or one of another type, means Windows Latin 1.
uint16_t PropertySet::GetCodePage() const
{
    TypedPropertyValue* value = GetProperty(kCodePageId);
    if (!value || value->Type_ != VT_I2)
        return CodePage::kWindowsLatin1;
    return static_cast<uint16_t>(value->nValue);
}

bool PropertySet::MoveToCodePage(uint16_t codePage)
{
    // Taken before the code page property changes, since the old strings can be decoded only with
    // the old number.
    uint16_t from = GetCodePage();
    // Every string is converted into copies first, so a failure changes
    // nothing.
    std::vector<std::pair<CodePageString*, CodePageString>> converted;
    auto convert = [&](TypedPropertyValue& value) {
        if (!IsStringType(value.Type_))
            return true;
        CodePageString copy;
        Ref<String> text = value.sz.GetString(from);
        if (!copy.SetString(text.get(), codePage))
            return false;
        converted.emplace_back(&value.sz, std::move(copy));
        return true;
    };
    for (auto& value : properties) {
        if (!convert(*value))
            return false;
        // One level is enough for what was read, as ReadVector refuses a vector inside a vector.
        for (TypedPropertyValue& element : value->aVectorObjects) {
            if (!convert(element))
                return false;
        }
    }
    // From here on nothing can be refused, so the strings and the code page number change
    // together. One without the other would make the texts decode wrongly.
    for (auto& [target, copy] : converted)
        *target = std::move(copy);
    SetShortProperty(kCodePageId, static_cast<int16_t>(codePage));
    return true;
}

// The first entry with the id wins if it occurs twice. The set still owns the value; the pointer
// survives additions, because each value is allocated on its own, but not the deletion of that
// property.
TypedPropertyValue* PropertySet::GetProperty(uint32_t id) const
{
    for (size_t i = 0; i < propertyIdentifierAndOffsets.size() && i < properties.size(); ++i) {
        if (propertyIdentifierAndOffsets[i].PropertyIdentifier_ == id)
            return properties[i].get();
    }
    return nullptr;
}

// Appends without looking for the id, so a second entry would be hidden behind the first in
// GetProperty. The entry's offset is filled in by Write.
TypedPropertyValue* PropertySet::AddProperty(uint32_t id, uint32_t type)
{
    PropertyIdentifierAndOffset entry;
    entry.PropertyIdentifier_ = id;
    propertyIdentifierAndOffsets.push_back(entry);
    auto value = std::make_unique<TypedPropertyValue>();
    value->Type_ = type;
    properties.push_back(std::move(value));
    ++NumProperties;
    return properties.back().get();
}

void PropertySet::DeleteProperty(const TypedPropertyValue* value)
{
    // Found by address, not by id, and taken out of both lists at the same index, so later entries
    // stay with their values. A pointer that is not in the set changes nothing.
    for (size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].get() == value) {
            properties.erase(properties.begin() + static_cast<ptrdiff_t>(i));
            if (i < propertyIdentifierAndOffsets.size())
                propertyIdentifierAndOffsets.erase(propertyIdentifierAndOffsets.begin() + static_cast<ptrdiff_t>(i));
            if (NumProperties)
                --NumProperties;
            return;
        }
    }
}

// The type is used only for a new property; an existing one comes back with the type it has, which
// is why the setters set Type_ themselves. Null means it was deleted or there was nothing to
// delete.
TypedPropertyValue* PropertySet::GetCreateOrDeleteProperty(uint32_t id, bool deleteIt, uint32_t type)
{
    TypedPropertyValue* value = GetProperty(id);
    if (!value && !deleteIt)
        return AddProperty(id, type);
    if (value && deleteIt) {
        DeleteProperty(value);
        return nullptr;
    }
    return value;
}

int16_t PropertySet::GetShortProperty(uint32_t id) const
{
    TypedPropertyValue* value = GetProperty(id);
    // 0 also stands for a missing property and for one of another type; a caller that must tell
    // them apart has to use GetProperty.
    return value && value->Type_ == VT_I2 ? value->nValue : 0;
}

void PropertySet::SetShortProperty(uint32_t id, int16_t value)
{
    TypedPropertyValue* property = GetCreateOrDeleteProperty(id, false, VT_I2);
    property->Type_ = VT_I2;
    property->nValue = value;
}

int32_t PropertySet::GetLongProperty(uint32_t id, bool& found) const
{
    TypedPropertyValue* value = GetProperty(id);
    // Says only that the id exists: a property of another type gives found as true with a value of
    // 0.
    found = value != nullptr;
    return value && value->Type_ == VT_I4 ? value->lValue : 0;
}

void PropertySet::SetLongProperty(uint32_t id, int32_t value)
{
    TypedPropertyValue* property = GetCreateOrDeleteProperty(id, false, VT_I4);
    property->Type_ = VT_I4;
    property->lValue = value;
}

RefPtr<String> PropertySet::GetStringProperty(uint32_t id) const
{
    TypedPropertyValue* value = GetProperty(id);
    if (!value)
        return nullptr;
    // Byte strings need the code page looked up at each call, because it can change with the set;
    // VT_LPWSTR does not use it.
    if (IsStringType(value->Type_))
        return value->sz.GetString(GetCodePage());
    if (value->Type_ == VT_LPWSTR)
        return value->wsz.GetString();
    return nullptr;
}

void PropertySet::SetStringProperty(uint32_t id, const String* text)
{
    // Null text deletes the property, while an empty string is stored as a value.
    TypedPropertyValue* value = GetCreateOrDeleteProperty(id, !text, VT_LPSTR);
    if (!text || !value)
        return;
    if (value->Type_ == VT_LPWSTR) {
        value->wsz.SetString(text);
        return;
    }
    // An existing VT_BSTR keeps its type; a property that held something other than a string
    // becomes VT_LPSTR.
    value->Type_ = IsStringType(value->Type_) ? value->Type_ : uint32_t(VT_LPSTR);
    if (value->sz.SetString(text, GetCodePage()))
        return;
    // One code page serves the whole set, so a text it cannot hold, such as Cyrillic under Windows
    // Latin 1, moves all byte strings to UTF-8. The old text of this value is converted with them
    // and then replaced below.
    MoveToCodePage(CodePage::kUTF8);
    value->sz.SetString(text, CodePage::kUTF8);
}

const FILE_TIME_* PropertySet::GetFileTimeProperty(uint32_t id) const
{
    TypedPropertyValue* value = GetProperty(id);
    // Points into the set, so it must not be used after the property is deleted.
    return value && value->Type_ == VT_FILETIME ? &value->ft : nullptr;
}

void PropertySet::SetFileTimeProperty(uint32_t id, const FILE_TIME_* time)
{
    // A null time deletes the property, as in the other setters that take a pointer.
    TypedPropertyValue* value = GetCreateOrDeleteProperty(id, !time, VT_FILETIME);
    if (!time || !value)
        return;
    value->Type_ = VT_FILETIME;
    value->ft = *time;
}

const ClipboardData* PropertySet::GetClipboardDataProperty(uint32_t id) const
{
    TypedPropertyValue* value = GetProperty(id);
    return value && value->Type_ == VT_CF ? &value->cd : nullptr;
}

void PropertySet::SetClipboardDataProperty(uint32_t id, const ClipboardData* data)
{
    TypedPropertyValue* value = GetCreateOrDeleteProperty(id, !data, VT_CF);
    if (!data || !value)
        return;
    // An existing property of another type is turned into VT_CF, so that the getter and Write use
    // cd.
    value->Type_ = VT_CF;
    value->cd = *data;
}

// ---- PropertySetStream ----

bool PropertySetStream::Read(BaseBinaryInputStream* stream)
{
    m_failure.clear();
    auto fail = [&](std::string reason) {
        m_failure = std::move(reason);
        return false;
    };
    // Set offsets count from where the stream stood on entry, so the property stream may begin
    // part way into a longer one.
    uint32_t base = stream->GetOffset();
    uint32_t length = stream->GetLength();
    try {
        uint16_t byteOrder = MobileHelper::ReadUShortX(stream);
        if (byteOrder != 0xFFFE)
            return fail("byte order " + std::to_string(byteOrder) + " is not 0xFFFE");
        Version_ = MobileHelper::ReadUShortX(stream);
        SystemIdentifier = MobileHelper::ReadUIntX(stream);
        // These reads answer false instead of raising; raising here brings both kinds of short
        // header to the one catch below.
        if (!CLSID_.ReadFromStream(*stream))
            EngineException::RaiseReadError();
        NumPropertySets = MobileHelper::ReadUIntX(stream);
        if (NumPropertySets != 1 && NumPropertySets != 2)
            return fail("NumPropertySets " + std::to_string(NumPropertySets) + " is neither 1 nor 2");
        if (!FMTID0.ReadFromStream(*stream))
            EngineException::RaiseReadError();
        Offset0 = MobileHelper::ReadUIntX(stream);
        if (NumPropertySets == 2) {
            if (!FMTID1.ReadFromStream(*stream))
                EngineException::RaiseReadError();
            Offset1 = MobileHelper::ReadUIntX(stream);
        }
    } catch (const EngineException&) {
        return fail("the stream ends inside its header");
    }
    // 28 fixed bytes and 20 for each set's FMTID and offset: 48 with one set, 68 with two.
    uint32_t headerEnd = stream->GetOffset() - base;
    for (uint32_t i = 0; i < NumPropertySets; ++i) {
        uint32_t offset = i == 0 ? Offset0 : Offset1;
        PropertySet& set = i == 0 ? PropertySet0 : PropertySet1;
        // The lower bound keeps a set from overlapping the header; the upper one also keeps base +
        // offset below from wrapping.
        if (offset < headerEnd || offset > length - base)
            return fail("property set " + std::to_string(i) + "'s offset " + std::to_string(offset)
                + " lies outside the stream after its header");
        // Each set is found by its offset, so gaps between sets or a reversed order do no harm.
        stream->SetOffset(base + offset);
        std::string reason;
        if (!set.Read(stream, &reason))
            return fail("property set " + std::to_string(i) + ": " + reason);
    }
    return true;
}

uint32_t PropertySetStream::GetLength() const
{
    // A set's 20 bytes are a 16-byte FMTID and a 4-byte offset.
    uint32_t header = kHeaderLength + 20 * (NumPropertySets == 2 ? 2 : 1);
    return header + PropertySet0.GetLength() + (NumPropertySets == 2 ? PropertySet1.GetLength() : 0);
}

bool PropertySetStream::Write(BaseBinaryOutputStream* stream)
{
    // Any count other than 2 is written as one set, and GetLength counts it the same way.
    bool two = NumPropertySets == 2;
    uint32_t base = stream->GetPosition();
    if (!MobileHelper::WriteUShort(stream, 0xFFFE) || !MobileHelper::WriteUShort(stream, Version_)
        || !MobileHelper::WriteUInt(stream, SystemIdentifier) || !CLSID_.WriteToStream(*stream)
        || !MobileHelper::WriteUInt(stream, two ? 2 : 1) || !FMTID0.WriteToStream(*stream))
        return false;
    // The place of the offset word is remembered, because its value is settled only when the set
    // is about to be written.
    uint32_t offset0At = stream->GetPosition();
    if (!MobileHelper::WriteUInt(stream, Offset0))
        return false;
    uint32_t offset1At = 0;
    if (two) {
        if (!FMTID1.WriteToStream(*stream))
            return false;
        offset1At = stream->GetPosition();
        if (!MobileHelper::WriteUInt(stream, Offset1))
            return false;
    }
    Offset0 = stream->GetPosition() - base;
    if (!PropertySet0.Write(stream))
        return false;
    if (two) {
        // PropertySet0.Write leaves the stream at its padded end, so the second set starts right
        // there.
        Offset1 = stream->GetPosition() - base;
        if (!PropertySet1.Write(stream))
            return false;
    }
    uint32_t end = stream->GetPosition();
    // Goes back to fill in the offsets, then returns to the end, so a caller can go on writing
    // after the sets.
    return stream->SetPosition(offset0At) && MobileHelper::WriteUInt(stream, Offset0)
        && (!two || (stream->SetPosition(offset1At) && MobileHelper::WriteUInt(stream, Offset1)))
        && stream->SetPosition(end);
}

} // namespace kelmo
