/*
 * Declares plain value types whose fields start at zero or by their own default, each with a read,
 * a write and a fixed byte length. GetLength is static, so a record can add up its size without an
 * instance, and it has to agree with the bytes the read and write move. ScalingStruct is built
 * from two RatioStructs and leaves its work to them. Match, where a type has one, compares field
 * by field with no tolerance or conversion.
 */
#pragma once

// The fixed-layout structures that sit inside PPT record bodies: colours,
// points, ratios, rectangles, scaling, date-time and CD track time. They
// have no header; their record reads and writes them in place. A read
// raises the stream's Read Error when the bytes run out.

#include "Engine/OfficeBinary/MSDTyp.h"

#include <cstdint>

namespace kelmo {

// Named only, which is enough for the pointers below and keeps the stream headers out of whatever
// includes this one.
class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryReadWriteHelper;

// red, green, blue and one unused byte, kept as read (0 in a new one).
struct ColorStruct {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
    // The unused byte is left out, so two colours that differ only there match, though they write
    // different bytes.
    bool Match(const ColorStruct& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// Same size as ColorStruct, but here the fourth byte has a meaning and takes part in Match.
struct ColorIndexStruct {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t index = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
    // The bytes WriteToStream writes, stored at out (a writer gathering
    // fields on the stack takes them from here).
    void Store(uint8_t* out) const noexcept
    {
        out[0] = red;
        out[1] = green;
        out[2] = blue;
        out[3] = index;
    }
    bool Match(const ColorIndexStruct& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && index == other.index;
    }
};

struct WideColorStruct {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    // Three 16-bit channels, 3 x 2 bytes.
    static uint32_t GetLength() { return 6; }
};

struct DateTimeStruct {
    SYSTEMTIME_ datetime;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    // The eight 16-bit fields of a system time, 8 x 2 bytes.
    static uint32_t GetLength() { return 16; }
};

struct PointStruct {
    int32_t x = 0;
    int32_t y = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 8; }
    bool Match(const PointStruct& other) const { return x == other.x && y == other.y; }
};

struct RatioStruct {
    int32_t numer = 0;
    // Zero in a new ratio and not checked on reading, so code that divides by it has to test it
    // first.
    int32_t denom = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 8; }
    // Compares the two numbers, not the quotient: 1/2 and 2/4 do not match.
    bool Match(const RatioStruct& other) const { return numer == other.numer && denom == other.denom; }
};

// In file order top, left, right, bottom.
struct RectStruct {
    int32_t top = 0;
    int32_t left = 0;
    // Declared in file order, so an aggregate initializer takes right third and bottom last: {0,
    // 0, 100, 50} is 100 wide and 50 high.
    int32_t right = 0;
    int32_t bottom = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 16; }
    bool Match(const RectStruct& other) const
    {
        return top == other.top && left == other.left && right == other.right && bottom == other.bottom;
    }
};

// RectStruct's edges in 16 bits, so each one must fit -32768 to 32767; a larger coordinate needs
// the wide form.
struct SmallRectStruct {
    int16_t top = 0;
    int16_t left = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 8; }
    bool Match(const SmallRectStruct& other) const
    {
        return top == other.top && left == other.left && right == other.right && bottom == other.bottom;
    }
};

struct ScalingStruct {
    RatioStruct x;
    RatioStruct y;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    // Two ratios of 8 bytes. This has to change along with RatioStruct::GetLength.
    static uint32_t GetLength() { return 16; }
    // Both axes must match exactly, so a scale of 1/1 differs from one of 100/100 although they
    // scale alike.
    bool Match(const ScalingStruct& other) const { return x.Match(other.x) && y.Match(other.y); }
};

// Four separate bytes, not one packed number: track 3, minute 2, second 15, frame 40 is stored as
// 3, 2, 15, 40.
struct TmsfTimeStruct {
    uint8_t track = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t frame = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
};

} // namespace kelmo
