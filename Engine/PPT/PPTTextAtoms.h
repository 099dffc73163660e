#pragma once

// A text block's header atom (its text type) and its characters, either
// UTF-16 code units (TextCharsAtom) or one byte per character, U+0000-U+00FF
// (TextBytesAtom). Neither has a terminator: breaks are characters of the
// text. The characters are kept byte for byte.

#include "Engine/PPT/PPTRecordBase.h"

namespace kelmo {

class TextHeaderAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0F9F;
    static Ref<TextHeaderAtom> Create() { return adoptRef(new TextHeaderAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextHeaderAtom"; }
    bool WritesAsRead() const override { return LengthAsRead(); }

    // 0 title, 1 body, 2 notes, 4 other, 5 centred body, 6 centred title,
    // 7 half body, 8 quarter body.
    int32_t textType = 0;

private:
    TextHeaderAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

class TextCharsAtom final : public PPTBlobRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA0;
    static Ref<TextCharsAtom> Create() { return adoptRef(new TextCharsAtom()); }

    const char* GetClassName() const override { return "TextCharsAtom"; }
    bool WritesAsRead() const override { return GetDataLength() == rh_.recLen; }
    bool DescribeText(std::u16string& text) const override
    {
        text = GetDataAsUnicodeString()->Str();
        return true;
    }
    uint32_t GetCharCount() const noexcept { return GetDataLength() / 2; }

private:
    TextCharsAtom() : PPTBlobRecordBase(0, 0, kRecType) { }
};

class TextBytesAtom final : public PPTBlobRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA8;
    static Ref<TextBytesAtom> Create() { return adoptRef(new TextBytesAtom()); }

    const char* GetClassName() const override { return "TextBytesAtom"; }
    bool WritesAsRead() const override { return GetDataLength() == rh_.recLen; }
    bool DescribeText(std::u16string& text) const override
    {
        text = GetDataAsString()->Str();
        return true;
    }
    uint32_t GetCharCount() const noexcept { return GetDataLength(); }
    // The text, one centred paragraph a line (split at carriage returns),
    // into the traverser's current shape when that shape has no text yet.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;

private:
    TextBytesAtom() : PPTBlobRecordBase(0, 0, kRecType) { }
};

} // namespace kelmo
