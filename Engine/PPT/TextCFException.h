#pragma once

// Character formatting exceptions: the properties one run of text, one
// master style level or the document's default overrides. A 32-bit mask
// says which optional fields follow, in a fixed order. Presence is held by
// the optional fields themselves: a write recomputes the field bits from
// them and GetLength counts the same fields, so a length taken before the
// write always equals the bytes written. Mask and style bits without a
// meaning are kept as read, so a record nobody changed writes back its
// bytes.

#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPT/PPTTextStyleRecordBase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryReadWriteHelper;
class OfficeBinaryTraverserBase;

struct CFMasks {
    // One bit each: every run and style level holds a mask.
    bool bold : 1 = false;
    bool italic : 1 = false;
    bool underline : 1 = false;
    bool shadow : 1 = false;
    bool fehint : 1 = false;
    bool kumi : 1 = false;
    bool emboss : 1 = false;
    uint8_t fHasStyle = 0;
    bool typeface : 1 = false;
    bool size : 1 = false;
    bool color : 1 = false;
    bool position : 1 = false;
    bool pp10ext : 1 = false;
    bool oldEATypeface : 1 = false;
    bool ansiTypeface : 1 = false;
    bool symbolTypeface : 1 = false;
    bool newEATypeface : 1 = false;
    bool csTypeface : 1 = false;
    bool pp11ext : 1 = false;
    // Bits 3, 6, 8, 14, 15 and 27-31, kept as read.
    uint32_t unused = 0;

    static constexpr uint32_t kUnusedBits = 0xF800C148;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
    bool Match(const CFMasks& other) const { return ToWord() == other.ToWord(); }
    bool HasStyleBits() const { return bold || italic || underline || shadow || fehint || kumi || emboss || fHasStyle; }
    uint32_t ToWord() const;
    void FromWord(uint32_t word);
};

struct CFStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool shadow = false;
    bool fehint = false;
    bool kumi = false;
    bool emboss = false;
    int32_t pp9rt = 0;
    // Bits 3, 6, 8, 14 and 15, kept as read.
    uint16_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 2; }
    bool Match(const CFStyle& other) const { return ToWord() == other.ToWord(); }
    uint16_t ToWord() const;
};

struct TextCFException {
    CFMasks masks;
    std::optional<CFStyle> fontStyle;
    std::optional<uint16_t> fontRef;
    std::optional<uint16_t> oldEAFontRef;
    std::optional<uint16_t> ansiFontRef;
    std::optional<uint16_t> symbolFontRef;
    std::optional<int16_t> fontSize;
    std::optional<ColorIndexStruct> color;
    std::optional<int16_t> position;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
    bool Match(const TextCFException& other) const;
    void DoTraverse(OfficeBinaryTraverserBase*) { }

    void SetFontRef(uint16_t value);
    void SetOldEAFontRef(uint16_t value);
    void SetAnsiFontRef(uint16_t value);
    void SetSize(int16_t value);
    void SetColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t index);

    // The mask as the write stores it: field bits from the fields held.
    CFMasks MasksToWrite() const;
    // "bold=1 size=18 color=#FF0000 ..." for the record dump; empty when
    // the exception sets nothing.
    std::string Describe() const;
};

struct TextCFException9 {
    CFMasks masks;
    uint8_t pp10runid = 0;
    // Bits 4-31 of the extension word, kept as read.
    uint32_t unusedExtension = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 4 + (masks.pp10ext ? 4 : 0); }
    bool Match(const TextCFException9&) const { return true; }
};

struct TextCFException10 {
    CFMasks masks;
    std::optional<uint16_t> wEAFontRef;
    std::optional<uint16_t> csFontRef;
    // The reserved word after the font references, kept as read.
    uint32_t pp11Reserved = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
};

// The document's default character exception.
class TextCFExceptionAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA4;
    static Ref<TextCFExceptionAtom> Create() { return adoptRef(new TextCFExceptionAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextCFExceptionAtom"; }
    void DescribeFields(std::string& fields) const override { fields = cf.Describe(); }

    TextCFException cf;

private:
    TextCFExceptionAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        return cf.ReadFromStream(stream, helper);
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return cf.WriteToStream(stream, helper);
    }
    uint32_t GetFieldsLength() override { return cf.GetLength(); }
};

// The colour as the dump shows it: "#RRGGBB" for an RGB colour (index
// 0xFE), else "scheme:N".
std::string DescribeColorIndex(const ColorIndexStruct& color);

} // namespace kelmo
