#pragma once

// What all text of a presentation shares: the East Asian line-break rules,
// the font collection every font reference points into, the default
// character, paragraph and special-info exceptions, the default ruler and
// the document's text master style. Children are taken by their type
// wherever they stand; a child met twice, or one the container does not
// list, is kept whole where it was read.

#include "Engine/PPT/PPTSlotContainer.h"
#include "Engine/PPT/PPTTagRecords.h"
#include "Engine/PPT/TextCFException.h"
#include "Engine/PPT/TextMasterStyleAtom.h"
#include "Engine/PPT/TextPFException.h"
#include "Engine/PPT/TextSIException.h"

#include <array>
#include <string>
#include <vector>

namespace kelmo {

class KinsokuAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FD2;
    static Ref<KinsokuAtom> Create() { return adoptRef(new KinsokuAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "KinsokuAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "level=" + std::to_string(level); }

    int32_t level = 0;

private:
    KinsokuAtom() : ClosedLayoutRecordBase(0, 3, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

// The characters that may not start (recInstance 0) or end (1) a line, as
// UTF-16 code units; an odd last byte is kept with them.
class KinsokuCharactersAtom final : public PPTBlobRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FBA;
    static Ref<KinsokuCharactersAtom> Create(uint16_t recInstance)
    {
        return adoptRef(new KinsokuCharactersAtom(recInstance));
    }
    const char* GetClassName() const override
    {
        return rh_.recInstance == 0 ? "KinsokuLeadingAtom" : "KinsokuFollowingAtom";
    }
    bool DescribeText(std::u16string& text) const override
    {
        text = GetDataAsUnicodeString()->Str();
        return true;
    }
    uint32_t GetCharCount() const noexcept { return GetDataLength() / 2; }

private:
    explicit KinsokuCharactersAtom(uint16_t recInstance) : PPTBlobRecordBase(0, recInstance, kRecType) { }
};

class KinsokuContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x0FC8;
    static Ref<KinsokuContainer> Create() { return adoptRef(new KinsokuContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "KinsokuContainer"; }

    RefPtr<KinsokuAtom> kinsokuAtom = KinsokuAtom::Create();
    RefPtr<KinsokuCharactersAtom> kinsokuLeadingAtom;
    RefPtr<KinsokuCharactersAtom> kinsokuFollowingAtom;

private:
    KinsokuContainer() : PPTSlotContainer(0xF, 2, kRecType) { }
};

class FontEntityAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FB7;
    static Ref<FontEntityAtom> Create() { return adoptRef(new FontEntityAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "FontEntityAtom"; }
    // The face name: up to its first 0 unit, or all 32.
    bool DescribeText(std::u16string& text) const override
    {
        text = GetFaceName();
        return true;
    }
    void DescribeFields(std::string& fields) const override;
    std::u16string GetFaceName() const;

    std::array<char16_t, 32> lfFaceName {};
    uint8_t lfCharSet = 0;
    bool fEmbedSubsetted = false;
    bool rasterFontType = false;
    bool deviceFontType = false;
    bool truetypeFontType = false;
    bool fNoFontSubstitution = false;
    uint8_t lfPitchAndFamily = 0;
    // The other bits of the two flag bytes, kept as read.
    uint8_t unusedEmbedBits = 0;
    uint8_t unusedTypeBits = 0;

private:
    FontEntityAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 68; }
};

// A font entity and the embedded font data of recInstance 0 to 3 that
// follow it, in that order.
struct FontCollectionEntry {
    Ref<FontEntityAtom> fontEntityAtom = FontEntityAtom::Create();
    std::array<RefPtr<FontEmbedDataBlob>, 4> fontEmbedData;
};

class FontCollectionContainer : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x07D5;
    static Ref<FontCollectionContainer> Create() { return adoptRef(new FontCollectionContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "FontCollectionContainer"; }
    // The face name of font reference index, or null past the collection.
    const FontEntityAtom* GetFont(uint32_t index) const
    {
        return index < rgFontCollectionEntry.size() ? rgFontCollectionEntry[index].fontEntityAtom.get() : nullptr;
    }

    std::vector<FontCollectionEntry> rgFontCollectionEntry;

protected:
    explicit FontCollectionContainer(uint16_t recType = kRecType) : PPTSlotContainer(0xF, 0, recType) { }
};

// The same collection, in the version 10 document tag.
class FontCollection10Container final : public FontCollectionContainer {
public:
    static constexpr uint16_t kRecType = 0x07D6;
    static Ref<FontCollection10Container> Create() { return adoptRef(new FontCollection10Container()); }
    const char* GetClassName() const override { return "FontCollection10Container"; }

private:
    FontCollection10Container() : FontCollectionContainer(kRecType) { }
};

class DocumentTextInfoContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x03F2;
    static Ref<DocumentTextInfoContainer> Create() { return adoptRef(new DocumentTextInfoContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "DocumentTextInfoContainer"; }
    // Its text defaults build no page: a traverser visits none of them.
    void DoTraverse(OfficeBinaryTraverserBase*) override { }

    RefPtr<KinsokuContainer> kinsoku;
    RefPtr<FontCollectionContainer> fontCollection;
    RefPtr<TextCFExceptionAtom> textCFDefaultsAtom;
    RefPtr<TextPFExceptionAtom> textPFDefaultsAtom;
    RefPtr<DefaultRulerAtom> defaultRulerAtom;
    // Made new; a container read without them holds none.
    RefPtr<TextSIExceptionAtom> textSIDefaultsAtom = TextSIExceptionAtom::Create();
    RefPtr<TextMasterStyleAtom> textMasterStyleAtom = TextMasterStyleAtom::Create();

private:
    DocumentTextInfoContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

} // namespace kelmo
