/*
 * Turns character formatting into bytes and back, and into text for the dump. On a read the mask
 * word comes first and decides which fields are taken after it; on a write the fields held decide
 * the mask's field bits. Read, write, length and comparison each walk the same set of fields, so a
 * new field has to be added to all of them, at the same place in the read and the write. Single
 * values are read without a check of their own, and the stream's failure flag is asked once at the
 * end.
 */
#include "Engine/PPT/TextCFException.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/PPT/PPTTextFields.h"

#include <cstdio>

namespace kelmo {

namespace {

using MH = MobileHelper;
using namespace PPTTextFields;

// Bits 3, 6, 8, 14 and 15, the same as the low half of CFMasks::kUnusedBits, because the style
// word lays out its flags as the mask's low half does.
constexpr uint16_t kStyleUnusedBits = 0xC148;

} // namespace

std::string DescribeColorIndex(const ColorIndexStruct& color)
{
    // The longest text is "scheme:255", 10 characters and the terminator.
    char text[16];
    if (color.index == 0xFE)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
    else
        std::snprintf(text, sizeof text, "scheme:%u", color.index);
    return text;
}

// --- CFMasks, CFStyle ---------------------------------------------------------

uint32_t CFMasks::ToWord() const
{
    // Bold and size alone give 0x00020001. The four bits of fHasStyle are cut to 0xF before the
    // shift, so a larger value cannot spill into bits 14 and up, and unused is masked so that it
    // cannot switch on a field. FromWord must mirror each position here.
    return Put(bold, 0) | Put(italic, 1) | Put(underline, 2) | Put(shadow, 4) | Put(fehint, 5) | Put(kumi, 7)
        | Put(emboss, 9) | static_cast<uint32_t>(fHasStyle & 0xF) << 10 | Put(typeface, 16) | Put(size, 17)
        | Put(color, 18) | Put(position, 19) | Put(pp10ext, 20) | Put(oldEATypeface, 21) | Put(ansiTypeface, 22)
        | Put(symbolTypeface, 23) | Put(newEATypeface, 24) | Put(csTypeface, 25) | Put(pp11ext, 26)
        | (unused & kUnusedBits);
}

void CFMasks::FromWord(uint32_t word)
{
    bold = Bit(word, 0);
    italic = Bit(word, 1);
    underline = Bit(word, 2);
    shadow = Bit(word, 4);
    fehint = Bit(word, 5);
    kumi = Bit(word, 7);
    emboss = Bit(word, 9);
    fHasStyle = (word >> 10) & 0xF;
    typeface = Bit(word, 16);
    size = Bit(word, 17);
    color = Bit(word, 18);
    position = Bit(word, 19);
    pp10ext = Bit(word, 20);
    oldEATypeface = Bit(word, 21);
    ansiTypeface = Bit(word, 22);
    symbolTypeface = Bit(word, 23);
    newEATypeface = Bit(word, 24);
    csTypeface = Bit(word, 25);
    pp11ext = Bit(word, 26);
    unused = word & kUnusedBits;
}

bool CFMasks::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The low half comes first: halves 0x0001 and 0x0002 make 0x00020001, bold and size. A short
    // read is not reported here; the exceptions that own the mask ask the stream at their end.
    uint32_t low = MH::ReadUShortX(stream);
    uint32_t high = MH::ReadUShortX(stream);
    FromWord(low | high << 16);
    return true;
}

bool CFMasks::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    uint32_t word = ToWord();
    return MH::WriteUShort(stream, word & 0xFFFF) && MH::WriteUShort(stream, word >> 16);
}

uint16_t CFStyle::ToWord() const
{
    // The value pp9rt sits in bits 10-13, where the mask has fHasStyle: a pp9rt of 3 gives 0x0C00.
    return static_cast<uint16_t>(Put(bold, 0) | Put(italic, 1) | Put(underline, 2) | Put(shadow, 4) | Put(fehint, 5)
        | Put(kumi, 7) | Put(emboss, 9) | static_cast<uint32_t>(pp9rt & 0xF) << 10 | (unused & kStyleUnusedBits));
}

bool CFStyle::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint16_t word = MH::ReadUShortX(stream);
    bold = Bit(word, 0);
    italic = Bit(word, 1);
    underline = Bit(word, 2);
    shadow = Bit(word, 4);
    fehint = Bit(word, 5);
    kumi = Bit(word, 7);
    emboss = Bit(word, 9);
    pp9rt = (word >> 10) & 0xF;
    unused = word & kStyleUnusedBits;
    return true;
}

bool CFStyle::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteUShort(stream, ToWord());
}

// --- TextCFException ------------------------------------------------------------

bool TextCFException::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!masks.ReadFromStream(stream, helper))
        return false;
    // A style left from an earlier read must not outlive a mask that announces none, since a held
    // style is written.
    fontStyle.reset();
    // One style bit is enough to bring the whole 16-bit style word, and it stands before the other
    // fields.
    if (masks.HasStyleBits()) {
        fontStyle.emplace();
        if (!fontStyle->ReadFromStream(stream, helper))
            return false;
    }
    // The order on the stream is not the order of the mask bits: the four font references come
    // before the size, though size is bit 17 and the last three references are bits 21-23.
    // Changing the order would give each field its neighbour's value.
    ReadIf(masks.typeface, fontRef, stream);
    ReadIf(masks.oldEATypeface, oldEAFontRef, stream);
    ReadIf(masks.ansiTypeface, ansiFontRef, stream);
    ReadIf(masks.symbolTypeface, symbolFontRef, stream);
    ReadIf(masks.size, fontSize, stream);
    if (masks.color) {
        color.emplace();
        if (!color->ReadFromStream(stream, helper))
            return false;
    }
    ReadIf(masks.position, position, stream);
    return !stream->HasReadFailed();
}

CFMasks TextCFException::MasksToWrite() const
{
    // Only the bits of the optional fields are recomputed. The style bits stay as masks has them,
    // so code that fills fontStyle must also set a style bit, or a later read would not expect the
    // style word and would take it for the next field.
    CFMasks out = masks;
    out.typeface = fontRef.has_value();
    out.oldEATypeface = oldEAFontRef.has_value();
    out.ansiTypeface = ansiFontRef.has_value();
    out.symbolTypeface = symbolFontRef.has_value();
    out.size = fontSize.has_value();
    out.color = color.has_value();
    out.position = position.has_value();
    return out;
}

bool TextCFException::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // Every field in one write (at most 24 bytes).
    PPTTextFields::FieldRun run;
    // The recomputed mask goes out, not masks itself, so a field emptied or filled directly still
    // matches its bit. The order below repeats that of ReadFromStream.
    run.DWord(MasksToWrite().ToWord());
    if (fontStyle)
        run.Word(fontStyle->ToWord());
    run.WordIf(fontRef);
    run.WordIf(oldEAFontRef);
    run.WordIf(ansiFontRef);
    run.WordIf(symbolFontRef);
    run.WordIf(fontSize);
    if (color)
        run.Struct(*color);
    run.WordIf(position);
    return run.Flush(stream);
}

uint32_t TextCFException::GetLength() const
{
    // The fields the write stores, so a length taken first is the length
    // written.
    uint32_t length = 4 + (fontStyle ? 2 : 0) + (color ? 4 : 0);
    // Each of these fields takes two bytes. A style and a size give 4 + 2 + 2 = 8 bytes; a colour
    // makes it 12.
    uint32_t present = uint32_t { fontRef.has_value() } + oldEAFontRef.has_value() + ansiFontRef.has_value()
        + symbolFontRef.has_value() + fontSize.has_value() + position.has_value();
    return length + 2 * present;
}

bool TextCFException::Match(const TextCFException& other) const
{
    auto colorMatch = [](const std::optional<ColorIndexStruct>& a, const std::optional<ColorIndexStruct>& b) {
        // Once presence agrees, an empty a means both are empty, so b is dereferenced only when it
        // holds a value.
        return a.has_value() == b.has_value() && (!a || a->Match(*b));
    };
    auto styleMatch = [](const std::optional<CFStyle>& a, const std::optional<CFStyle>& b) {
        return a.has_value() == b.has_value() && (!a || a->Match(*b));
    };
    // The masks are compared as they would be written: a stale field bit makes no difference, but
    // differing style bits or unused bits do.
    return MasksToWrite().Match(other.MasksToWrite()) && styleMatch(fontStyle, other.fontStyle)
        && fontRef == other.fontRef && oldEAFontRef == other.oldEAFontRef && ansiFontRef == other.ansiFontRef
        && symbolFontRef == other.symbolFontRef && fontSize == other.fontSize && colorMatch(color, other.color)
        && position == other.position;
}

void TextCFException::SetFontRef(uint16_t value)
{
    // The write takes this bit from the field, but setting it here keeps masks in step for code
    // that looks at it directly. The other setters do the same.
    masks.typeface = true;
    fontRef = value;
}

void TextCFException::SetOldEAFontRef(uint16_t value)
{
    masks.oldEATypeface = true;
    oldEAFontRef = value;
}

void TextCFException::SetAnsiFontRef(uint16_t value)
{
    masks.ansiTypeface = true;
    ansiFontRef = value;
}

void TextCFException::SetSize(int16_t value)
{
    masks.size = true;
    fontSize = value;
}

void TextCFException::SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t index)
{
    masks.color = true;
    // An index of 0xFE makes the dump show the three components; with another index it shows the
    // index alone.
    color = ColorIndexStruct { red, green, blue, index };
}

std::string TextCFException::Describe() const
{
    std::string out;
    if (fontStyle) {
        const CFStyle& s = *fontStyle;
        // The mask tells whether a flag is set by this exception, the style word tells its value,
        // so bold switched off is listed as "bold=0" and bold not mentioned is left out.
        const std::pair<bool, std::pair<const char*, bool>> flags[] = {
            { masks.bold, { "bold", s.bold } },
            { masks.italic, { "italic", s.italic } },
            { masks.underline, { "underline", s.underline } },
            { masks.shadow, { "shadow", s.shadow } },
            { masks.emboss, { "emboss", s.emboss } },
        };
        for (const auto& [set, field] : flags) {
            if (set)
                Word(out, field.first, field.second);
        }
        if (s.pp9rt)
            Word(out, "pp9rt", s.pp9rt);
    }
    if (fontSize)
        Word(out, "size", *fontSize);
    if (fontRef)
        Word(out, "font", *fontRef);
    if (oldEAFontRef)
        Word(out, "oldEAFont", *oldEAFontRef);
    if (ansiFontRef)
        Word(out, "ansiFont", *ansiFontRef);
    if (symbolFontRef)
        Word(out, "symbolFont", *symbolFontRef);
    if (color)
        out += " color=" + DescribeColorIndex(*color);
    if (position)
        Word(out, "position", *position);
    // Each entry begins with a space, and the first one is dropped. An empty string is returned as
    // it is, since substr(1) would throw on it.
    return out.empty() ? out : out.substr(1);
}

// --- TextCFException9, TextCFException10 ----------------------------------------

bool TextCFException9::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!masks.ReadFromStream(stream, helper))
        return false;
    // Only this bit brings data here. An extension word of 0x123 splits into a pp10runid of 3 and
    // 0x120 in unusedExtension, which the write joins again.
    if (masks.pp10ext) {
        uint32_t word = MH::ReadUIntX(stream);
        pp10runid = word & 0xF;
        unusedExtension = word & ~0xFu;
    }
    return !stream->HasReadFailed();
}

bool TextCFException9::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    // Both parts are masked, so neither can overwrite the other's bits.
    return masks.WriteToStream(stream, helper)
        && (!masks.pp10ext || MH::WriteUInt(stream, (pp10runid & 0xFu) | (unusedExtension & ~0xFu)));
}

bool TextCFException10::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!masks.ReadFromStream(stream, helper))
        return false;
    ReadIf(masks.newEATypeface, wEAFontRef, stream);
    ReadIf(masks.csTypeface, csFontRef, stream);
    if (masks.pp11ext)
        pp11Reserved = MH::ReadUIntX(stream);
    return !stream->HasReadFailed();
}

bool TextCFException10::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    // The two font bits follow the fields held, while pp11ext is taken from masks, because
    // pp11Reserved is a plain number that cannot show its absence. GetLength decides in the same
    // way.
    CFMasks out = masks;
    out.newEATypeface = wEAFontRef.has_value();
    out.csTypeface = csFontRef.has_value();
    return out.WriteToStream(stream, helper) && WriteIf(wEAFontRef, stream) && WriteIf(csFontRef, stream)
        && (!masks.pp11ext || MH::WriteUInt(stream, pp11Reserved));
}

uint32_t TextCFException10::GetLength() const
{
    return 4 + (wEAFontRef ? 2 : 0) + (csFontRef ? 2 : 0) + (masks.pp11ext ? 4 : 0);
}

// --- TextCFExceptionAtom ----------------------------------------------------------

bool TextCFExceptionAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextCFExceptionAtom*>(other);
    // The cast gives null for a null pointer or another record type, and the test on atom comes
    // first so that neither is looked into.
    return atom && PPTRecordBase::Match(other) && atom->cf.Match(cf);
}

} // namespace kelmo
