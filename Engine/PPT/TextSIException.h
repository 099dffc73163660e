#pragma once

// Special-info exceptions (spelling, language, bidirectional flag, smart
// tags) with their runs, and text rulers (levels, tabs, margins and
// indents per outline level) with their atoms. As for the other
// exceptions, a write recomputes the presence bits from the fields held
// and GetLength counts those same fields; bits without a meaning are kept
// as read.

#include "Engine/PPT/PPTTextStyleRecordBase.h"
#include "Engine/PPT/TextPFException.h"
#include "Platform/Foundation/BlockArena.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct SpellingFlags {
    bool error = false;
    bool clean = false;
    bool grammar = false;
    // Bits 3-15, kept as read.
    uint16_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    static uint32_t GetLength() { return 2; }
    bool Match(const SpellingFlags& other) const
    {
        return error == other.error && clean == other.clean && grammar == other.grammar;
    }
};

struct SmartTags {
    uint32_t count = 0;
    std::vector<uint32_t> rgSmartTagIndex;

    // Fails, reading no index, when count announces more than the bytes
    // left hold.
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 4 + 4 * static_cast<uint32_t>(rgSmartTagIndex.size()); }
    bool Match(const SmartTags&) const { return true; }
};

struct TextSIException {
    std::optional<SpellingFlags> spellInfo;
    std::optional<uint16_t> lid;
    std::optional<uint16_t> altLid;
    std::optional<int16_t> bidi;
    // The extension word: both present or both absent.
    std::optional<uint8_t> pp10runid;
    std::optional<bool> grammarError;
    // Shared by copies and never changed once read (few runs hold tags,
    // and every run held the room for them).
    std::shared_ptr<const SmartTags> smartTags;
    // Flag bits 3, 4, 7, 8 and 10-31, and bits 4-30 of the extension word,
    // kept as read.
    uint32_t unusedFlags = 0;
    uint32_t unusedExtension = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
    bool Match(const TextSIException& other) const;

    void SetSpell(bool error, bool clean, bool grammar);
    void SetLang(uint16_t value);
    void SetAltLang(uint16_t value);

    // "lang=1033 spell=clean ..." for the record dump.
    std::string Describe() const;
};

// The document's default special info.
class TextSIExceptionAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FA9;
    static Ref<TextSIExceptionAtom> Create() { return adoptRef(new TextSIExceptionAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextSIExceptionAtom"; }
    void DescribeFields(std::string& fields) const override { fields = textSIException.Describe(); }

    TextSIException textSIException;

private:
    TextSIExceptionAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        return textSIException.ReadFromStream(stream, helper);
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return textSIException.WriteToStream(stream, helper);
    }
    uint32_t GetFieldsLength() override { return textSIException.GetLength(); }
};

struct TextSIRun {
    uint32_t count = 1;
    TextSIException si;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const { return 4 + si.GetLength(); }
    bool Match(const TextSIRun& other) const { return count == other.count && si.Match(other.si); }
};

// A text block's special-info runs, read until the body ends.
class TextSpecialInfoAtom final : public PPTTextStyleRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FAA;
    static Ref<TextSpecialInfoAtom> Create() { return adoptRef(new TextSpecialInfoAtom()); }

    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "TextSpecialInfoAtom"; }
    // The runs' flag words keep their unused bits, as StyleTextPropAtom's.
    bool WritesAsRead() const override { return LengthAsRead(); }
    // "si START COUNT fields", one per run.
    void DescribeLines(std::vector<std::string>& lines) const override;

    BlockVector<TextSIRun> rgSIRun;

private:
    TextSpecialInfoAtom() : PPTTextStyleRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetFieldsLength() override;
};

struct TextRuler {
    std::optional<int16_t> cLevels;
    std::optional<int16_t> defaultTabSize;
    std::optional<TabStops> tabs;
    // leftMargin1..5 and indent1..5.
    std::array<std::optional<int16_t>, 5> leftMargin;
    std::array<std::optional<int16_t>, 5> indent;
    // Flag bits 13-31, kept as read.
    uint32_t unused = 0;

    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper = nullptr) const;
    uint32_t GetLength() const;
    bool Match(const TextRuler& other) const;
    std::string Describe() const;
};

class TextRulerAtomBase : public PPTTextStyleRecordBase {
public:
    void DescribeFields(std::string& fields) const override { fields = ruler.Describe(); }
    // The flag word keeps its unused bits; each field it announces is kept.
    bool WritesAsRead() const override { return LengthAsRead(); }

    TextRuler ruler;

protected:
    TextRulerAtomBase(uint16_t recType) : PPTTextStyleRecordBase(0, 0, recType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t) override
    {
        return ruler.ReadFromStream(stream, helper);
    }
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return ruler.WriteToStream(stream, helper);
    }
    uint32_t GetFieldsLength() override { return ruler.GetLength(); }
};

// The document's default ruler; two compare by their headers only.
class DefaultRulerAtom final : public TextRulerAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0FAB;
    static Ref<DefaultRulerAtom> Create() { return adoptRef(new DefaultRulerAtom()); }
    const char* GetClassName() const override { return "DefaultRulerAtom"; }

private:
    DefaultRulerAtom() : TextRulerAtomBase(kRecType) { }
};

// The ruler of one text body.
class TextRulerAtom final : public TextRulerAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0FA6;
    static Ref<TextRulerAtom> Create() { return adoptRef(new TextRulerAtom()); }
    const char* GetClassName() const override { return "TextRulerAtom"; }
    bool Match(const PPTRecordBase* other) const override;

private:
    TextRulerAtom() : TextRulerAtomBase(kRecType) { }
};

} // namespace kelmo
