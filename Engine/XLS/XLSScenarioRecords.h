#pragma once

// Scenarios (the changing cells of a sheet and their stored values) and
// data-consolidation source references. A scenario's cells follow moves of
// its own sheet, and a scenario whose cells all go is dropped; a
// consolidation reference into this workbook follows its sheet's moves
// and renames, one into another workbook is kept as read.

#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSStrings.h"

#include <vector>

namespace kelmo {

class SCENARIO final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x00AF;
    static Ref<SCENARIO> Create() { return adoptRef(new SCENARIO()); }
    uint16_t GetContinueRecordNumber() const override { return 0x003C; }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    // cref and the three text counts come from what is held, the flags
    // word from fLocked and fHidden, rgIfmt as zeros.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // Cells of its own sheet only; false once none is left.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    bool GetfLocked() const { return m_fLocked; }
    void SetfLocked(bool on) { m_fLocked = on; }
    bool GetfHidden() const { return m_fHidden; }
    void SetfHidden(bool on) { m_fHidden = on; }
    std::u16string GetrgchName() const { return m_rgchName.GetString(); }
    void SetrgchName(std::u16string_view text) { m_rgchName.SetString(text, true); }
    std::u16string GetrgchNameUser() const { return m_rgchNameUser->GetString(); }
    void SetrgchNameUser(std::u16string_view text) { m_rgchNameUser->SetString(text, true); }
    std::u16string GetrgchComment() const { return m_rgchComment->GetString(); }
    void SetrgchComment(std::u16string_view text) { m_rgchComment->SetString(text, true); }
    uint32_t CountCells() const { return static_cast<uint32_t>(m_rgSLC.size()); }
    SLCO8* GetCell(uint32_t index) const { return index < m_rgSLC.size() ? m_rgSLC[index].get() : nullptr; }
    XLUnicodeString* GetValue(uint32_t index) const { return index < m_rgst.size() ? m_rgst[index].get() : nullptr; }
    void AddCell(Ref<SLCO8> cell, std::u16string_view value);
    const char* GetClassName() const override { return "SCENARIO"; }
    void DescribeFields(std::string& out) const override;

private:
    SCENARIO() : m_rgchNameUser(XLUnicodeString::Create()), m_rgchComment(XLUnicodeString::Create()) { }
    bool m_fLocked = false;
    bool m_fHidden = false;
    XLUnicodeStringNoCch m_rgchName;
    Ref<XLUnicodeString> m_rgchNameUser;
    Ref<XLUnicodeString> m_rgchComment;
    std::vector<Ref<SLCO8>> m_rgSLC;
    std::vector<Ref<XLUnicodeString>> m_rgst;
};

// The source of a consolidation: a file, or (first character 0x0002) a
// sheet of this workbook.
class DConFile final : public Object {
public:
    static constexpr char16_t kSelf = 0x0002;
    static Ref<DConFile> Create() { return adoptRef(new DConFile()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t cch);
    bool WriteToStream(BaseBinaryOutputStream* stream) const { return m_stFile.Write(stream); }
    uint32_t GetDataLength() const { return m_stFile.GetDataLength(); }
    uint16_t Getcch() const { return static_cast<uint16_t>(m_stFile.Getcch()); }
    std::u16string GetstFile() const { return m_stFile.GetString(); }
    void SetstFile(std::u16string_view text) { m_stFile.SetString(text, true); }
    bool IsSelfReferencing() const;
    // The sheet of a self-referencing text; empty otherwise.
    std::u16string GetSheetName() const;
    void SetSheetName(std::u16string_view name);

private:
    DConFile() = default;
    XLUnicodeStringNoCch m_stFile;
};

class DConRef final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0051;
    static Ref<DConRef> Create() { return adoptRef(new DConRef()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // A source in this workbook follows its sheet's moves and rename,
    // wherever the record stands; the record always stays.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    RefU* Getref() const { return m_ref.get(); }
    DConFile* GetstFile() const { return m_stFile.get(); }
    const std::vector<uint8_t>& Getunused() const { return m_unused; }
    const char* GetClassName() const override { return "DConRef"; }
    void DescribeFields(std::string& out) const override;

private:
    DConRef() : m_ref(RefU::Create()), m_stFile(DConFile::Create()) { }
    Ref<RefU> m_ref;
    Ref<DConFile> m_stFile;
    std::vector<uint8_t> m_unused;
};

} // namespace kelmo
