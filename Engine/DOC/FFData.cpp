/*
 * Decodes the fixed head of a form field's record, its name and, except for text fields, the
 * default after it, checking each length against the bytes left first.
 */
#include "Engine/DOC/FFData.h"

#include "Engine/Base/Streams/LittleEndian.h"

namespace kelmo {

namespace {

// An Xstz at the place: a 16-bit count, that many UTF-16 units and a
// 16-bit terminator. False when it runs past the data.
bool ReadXstz(std::span<const uint8_t> data, size_t& at, std::u16string* text)
{
    if (data.size() - at < 2)
        return false;
    const size_t count = LittleEndian::LoadU16(data.data() + at);
    at += 2;
    // The terminator counts as one more unit, and dividing the bytes left drops an odd one: a
    // count of 3 needs 8 bytes, and 7 left give 3 < 4.
    if ((data.size() - at) / 2 < count + 1)
        return false;
    if (text) {
        text->resize(count);
        for (size_t i = 0; i < count; ++i)
            (*text)[i] = static_cast<char16_t>(LittleEndian::LoadU16(data.data() + at + 2 * i));
    }
    at += 2 * (count + 1);
    return true;
}

} // namespace

bool FFData::Read(std::span<const uint8_t> data)
{
    if (data.size() < 10 || LittleEndian::LoadU32(data.data()) != kVersion)
        return false;
    const uint16_t bits = LittleEndian::LoadU16(data.data() + 4);
    // Bits 0x0065 give iType 1 and iRes 25, a check box whose state comes from wDef.
    iType = bits & 0x3;
    iRes = (bits >> 2) & 0x1F;
    fOwnHelp = bits & 0x80;
    fOwnStat = bits & 0x100;
    fProt = bits & 0x200;
    iSize = bits & 0x400;
    iTypeTxt = (bits >> 11) & 0x7;
    fRecalc = bits & 0x4000;
    fHasListBox = bits & 0x8000;
    cch = LittleEndian::LoadU16(data.data() + 6);
    hps = LittleEndian::LoadU16(data.data() + 8);
    size_t at = 10;
    if (!ReadXstz(data, at, &xstzName))
        return false;
    // The string after a text field's name must be whole, but its characters are dropped and wDef
    // stays as it was.
    if (iType == kText)
        return ReadXstz(data, at, nullptr);
    if (data.size() - at < 2)
        return false;
    wDef = LittleEndian::LoadU16(data.data() + at);
    return true;
}

} // namespace kelmo
