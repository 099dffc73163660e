#pragma once

// Paragraph formatting exceptions: bullet, alignment, spacing, margins and
// tabs that one paragraph run, one master style level or the document's
// default overrides, announced by a 32-bit mask. As for character
// exceptions, presence is held by the optional fields, the write recomputes
// the field bits from them and GetLength counts what the write stores.
// Bits without a meaning are kept as read.

#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPT/PPTTextStyleRecordBase.h"
#include "Platform/Foundation/BlockArena.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryReadWriteHelper;
class OfficeBinaryTraverserBase;

struct PFMasks {
    // One bit each: every run and style level holds a mask.
    bool hasBullet : 1 = false;
    bool bulletHasFont : 1 = false;
    bool bulletHasColor : 1 = false;
    bool bulletHasSize : 1 = false;
    bool bulletFont : 1 = false;
    bool bulletColor : 1 = false;
    bool bulletSize : 1 = false;
    bool bulletChar : 1 = false;
    bool leftMargin : 1 = false;
    bool indent : 1 = false;
    bool align : 1 = false;
    bool lineSpacing : 1 = false;
    bool spaceBefore : 1 = false;
    bool spaceAfter : 1 = false;
    bool defaultTabSize : 1 = false;
    bool fontAlign : 1 = false;
    bool charWrap : 1 = false;
    bool wordWrap : 1 = false;
    bool overflow : 1 = false;
    bool tabStops : 1 = false;
    bool textDirection : 1 = false;
    bool bulletBlip : 1 = false;
    bool bulletScheme : 1 = false;
    bool bulletHasScheme : 1 = false;
    // Bits 9, 22 and 26-31, kept as read.
    uint32_t unused = 0;

    static constexpr uint32_t kUnusedBits = 0xFC400200;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
    bool Match(const PFMasks& other) const { return ToWord() == other.ToWord(); }
    bool HasBulletFlagBits() const { return hasBullet || bulletHasFont || bulletHasColor || bulletHasSize; }
    bool HasWrapBits() const { return charWrap || wordWrap || overflow; }
    uint32_t ToWord() const;
};

struct BulletFlags {
    bool fHasBullet = false;
    bool fBulletHasFont = false;
    bool fBulletHasColor = false;
    bool fBulletHasSize = false;
    // Bits 4-15, kept as read.
    uint16_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 2; }
    bool Match(const BulletFlags& other) const { return ToWord() == other.ToWord(); }
    uint16_t ToWord() const;
};

struct PFWrapFlags {
    bool charWrap = false;
    bool wordWrap = false;
    bool overflow = false;
    // Bits 3-15, kept as read.
    uint16_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 2; }
    bool Match(const PFWrapFlags& other) const { return ToWord() == other.ToWord(); }
    uint16_t ToWord() const;
};

struct TabStop {
    int16_t position = 0;
    int32_t type = 0;

    bool Match(const TabStop& other) const { return position == other.position && type == other.type; }
};

struct TabStops {
    uint16_t count = 0;
    BlockVector<TabStop> rgTabStop;

    // Fails, reading no stop, when count announces more stops than the
    // bytes left can hold.
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    // Writes count as the number of stops held.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 2 + 4 * static_cast<uint32_t>(rgTabStop.size()); }
    bool Match(const TabStops& other) const;
};

struct TextPFException {
    PFMasks masks;
    std::optional<BulletFlags> bulletFlags;
    std::optional<int16_t> bulletChar;
    std::optional<uint16_t> bulletFontRef;
    std::optional<int16_t> bulletSize;
    std::optional<ColorIndexStruct> bulletColor;
    std::optional<int32_t> textAlignment;
    std::optional<int16_t> lineSpacing_;
    std::optional<int16_t> spaceBefore_;
    std::optional<int16_t> spaceAfter_;
    std::optional<int16_t> leftMargin;
    std::optional<int16_t> indent;
    std::optional<int16_t> defaultTabSize;
    std::optional<TabStops> tabStops;
    std::optional<int32_t> fontAlign;
    std::optional<PFWrapFlags> wrapFlags;
    std::optional<int32_t> textDirection;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    // Fails after the mask when a bullet-flag or wrap bit is set while its
    // flags word is absent.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
    bool Match(const TextPFException& other) const;
    // Takes the index of the first of the paragraphs its run covers from a
    // PPTTraverser and sets their alignment in the current shape's text; a
    // paragraph the text does not have (or a table there) is left alone.
    void DoTraverse(OfficeBinaryTraverserBase* traverser, uint32_t paragraphs = 1) const;

    void SetBulletInfo(bool fHasBullet, bool fBulletHasFont, bool fBulletHasColor, bool fBulletHasSize,
        int16_t bulletCharacter, uint16_t bulletFont, int16_t bulletSizeValue, uint8_t red, uint8_t green, uint8_t blue,
        uint8_t index);
    void SetBulletHasOnlyFontInfo();
    void SetBulletChar(int16_t value);
    void SetLineSpacingInfo(int16_t lineSpacing, int16_t spaceBefore, int16_t spaceAfter);
    void SetLeftMarginInfo(int16_t value);
    void SetMarginIndentInfo(int16_t leftMarginValue, int16_t indentValue);
    void SetAlign(int32_t value);
    void SetWrapFlags(bool charWrap, bool wordWrap, bool overflow);
    void SetTextDirection(int32_t value);

    PFMasks MasksToWrite() const;
    // "align=1 lineSpacing=100 ..." for the record dump.
    std::string Describe() const;
};

struct TextAutoNumberScheme {
    int32_t scheme = 0;
    int16_t startNum = 1;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 4; }
};

struct TextPFException9 {
    PFMasks masks;
    std::optional<int16_t> bulletBlipRef;
    std::optional<int16_t> fBulletHasAutoNumber;
    std::optional<TextAutoNumberScheme> bulletAutoNumberScheme;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
    bool Match(const TextPFException9&) const { return true; }
};

// The document's default paragraph exception, after a reserved word.
class TextPFExceptionAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA5;
    static Ref<TextPFExceptionAtom> Create() { return adoptRef(new TextPFExceptionAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextPFExceptionAtom"; }
    void DescribeFields(std::string& fields) const override { fields = pf.Describe(); }
    void SetAlign(int32_t value) { pf.SetAlign(value); }
    void SetWrapFlags(bool charWrap, bool wordWrap, bool overflow) { pf.SetWrapFlags(charWrap, wordWrap, overflow); }
    void SetTextDirection(int32_t value) { pf.SetTextDirection(value); }

    // Written back as read; a new atom writes 0.
    uint16_t reserved = 0;
    TextPFException pf;

private:
    TextPFExceptionAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override { return 2 + pf.GetLength(); }
};

} // namespace kelmo
