/*
 * Keeps each record as plain fields from which GetDataLength and WriteToStream work out the form
 * and size at the time of the call. Setters store one value and leave related fields alone, so a
 * caller that changes one of a pair (cb and the optional part, or the ranges and irefAct) has to
 * see to the other. Flag words go through HasFlag and SetFlag with the masks of their class, and
 * parts are edited in place through the pointers that the getters return.
 */
#pragma once

// A worksheet's window and option records: the window with its first
// visible cell, zoom and display flags, the split or frozen panes, the
// selection of a pane, the sheet option flags, the protection flag and the
// tab colour. Reserved words are kept and written back.

#include "Engine/XLS/XLSCFRuleStructures.h"
#include "Engine/XLS/XLSFrtHeaders.h"

#include <vector>

namespace kelmo {

class Window2 final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x023E;
    // The flags of a new worksheet, 0x00B6, are 0x80 + 0x20 + 0x10 + 0x04 + 0x02: outline symbols,
    // default grid colour, zero values, headers and gridlines. Such a sheet is neither selected
    // nor displayed until those bits are set.
    static constexpr uint16_t kFormulas = 0x0001;
    static constexpr uint16_t kGridlines = 0x0002;
    static constexpr uint16_t kHeaders = 0x0004;
    static constexpr uint16_t kFrozen = 0x0008;
    static constexpr uint16_t kZeroValues = 0x0010;
    static constexpr uint16_t kDefaultGridColor = 0x0020;
    static constexpr uint16_t kRightToLeft = 0x0040;
    static constexpr uint16_t kOutlineSymbols = 0x0080;
    static constexpr uint16_t kFrozenNoSplit = 0x0100;
    // This bit and kDisplayed have the values of kfSelected and kfPaged in XLSSheet, so a change
    // must reach both places.
    static constexpr uint16_t kSelected = 0x0200;
    static constexpr uint16_t kDisplayed = 0x0400;
    static constexpr uint16_t kPageBreakPreview = 0x0800;
    static Ref<Window2> Create() { return adoptRef(new Window2()); }
    // The chart-sheet form (10 bytes).
    static Ref<Window2> Create(uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t flags);
    // The worksheet form (18 bytes); a new worksheet's is (0, 0, 64, 0, 0, 0x00B6).
    static Ref<Window2> Create(
        uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t wScaleSLV, uint16_t wScaleNormal, uint16_t flags);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return m_bForChart ? 10 : 18; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // True only when all bits of the mask are set, so two flags in one mask ask for both.
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    // Touches only the bits of the mask, so flags that have no constant here survive an edit.
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    uint16_t GetwFlags() const { return m_wFlags; }
    uint16_t GetrwTop() const { return m_rwTop; }
    void SetrwTop(uint16_t value) { m_rwTop = value; }
    uint16_t GetcolLeft() const { return m_colLeft; }
    void SetcolLeft(uint16_t value) { m_colLeft = value; }
    uint16_t GeticvHdr() const { return m_icvHdr; }
    void SeticvHdr(uint16_t value) { m_icvHdr = value; }
    uint16_t GetwScaleSLV() const { return m_wScaleSLV; }
    void SetwScaleSLV(uint16_t value) { m_wScaleSLV = value; }
    uint16_t GetwScaleNormal() const { return m_wScaleNormal; }
    void SetwScaleNormal(uint16_t value) { m_wScaleNormal = value; }
    bool GetbForChart() const { return m_bForChart; }
    const char* GetClassName() const override { return "Window2"; }
    void DescribeFields(std::string& out) const override;

private:
    Window2() = default;
    uint16_t m_wFlags = 0;
    uint16_t m_rwTop = 0;
    uint16_t m_colLeft = 0;
    uint16_t m_icvHdr = 0;
    uint16_t m_reserved2 = 0;
    uint16_t m_wScaleSLV = 0;
    uint16_t m_wScaleNormal = 0;
    uint16_t m_unused = 0;
    uint16_t m_reserved3 = 0;
    // Set by ReadFromStream from the body's length and by the four-argument Create; there is no
    // setter. It alone decides between five and nine words.
    bool m_bForChart = false;
};

// Not moved with the cells: a move leaves the split where it was.
class XLS_Pane final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0041;
    static Ref<XLS_Pane> Create() { return adoptRef(new XLS_Pane()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // x and y, the byte of m_pnnAcct and a padding byte make 6; with a 2-byte row and a 2-byte
    // column the body is 10.
    uint32_t GetDataLength() const override { return 6 + m_rwTop->GetDataLength() + m_colLeft->GetDataLength(); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    uint16_t Getx() const { return m_x; }
    void Setx(uint16_t value) { m_x = value; }
    uint16_t Gety() const { return m_y; }
    void Sety(uint16_t value) { m_y = value; }
    RwU* GetrwTop() const { return m_rwTop.get(); }
    ColU* GetcolLeft() const { return m_colLeft.get(); }
    int32_t GetpnnAcct() const { return m_pnnAcct; }
    // Takes an int but has one byte on file, so only 0 to 255 comes back unchanged; 256 would be
    // written as 0.
    void SetpnnAcct(int32_t value) { m_pnnAcct = value; }
    const char* GetClassName() const override { return "XLS_Pane"; }
    void DescribeFields(std::string& out) const override;

private:
    XLS_Pane() : m_rwTop(RwU::Create()), m_colLeft(ColU::Create()) { }
    uint16_t m_x = 0;
    uint16_t m_y = 0;
    Ref<RwU> m_rwTop;
    Ref<ColU> m_colLeft;
    int32_t m_pnnAcct = 0;
};

// The active cell is held in two ways: as row and column, and through irefAct, the index of the
// range that contains it. MoveReferences makes the two agree again after a move; the setters do
// not.
class Selection final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x001D;
    static Ref<Selection> Create() { return adoptRef(new Selection()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    // 1 byte for pnn, 2 each for row, column, irefAct and the count, then 6 a range: two ranges
    // give 21.
    uint32_t GetDataLength() const override { return 9 + 6 * static_cast<uint32_t>(m_rgref.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The selection of its own sheet follows a move: a range whose cells
    // all went leaves, the active cell follows (or stays where it was cut);
    // the record stays, another sheet's move leaves it.
    bool MoveReferences(XLSMoveCellReferences& move) override;
    uint8_t Getpnn() const { return m_pnn; }
    void Setpnn(uint8_t value) { m_pnn = value; }
    RwU* GetrwAct() const { return m_rwAct.get(); }
    ColU* GetcolAct() const { return m_colAct.get(); }
    int16_t GetirefAct() const { return m_irefAct; }
    void SetirefAct(int16_t value) { m_irefAct = value; }
    uint32_t CountRanges() const { return static_cast<uint32_t>(m_rgref.size()); }
    RefU* GetRange(uint32_t index) const { return index < m_rgref.size() ? m_rgref[index].get() : nullptr; }
    void AddRange(Ref<RefU> range) { m_rgref.push_back(std::move(range)); }
    // Leaves irefAct as it was, so set it again once the new ranges are in.
    void ClearRanges() { m_rgref.clear(); }
    const char* GetClassName() const override { return "Selection"; }
    void DescribeFields(std::string& out) const override;

private:
    Selection() : m_rwAct(RwU::Create()), m_colAct(ColU::Create()) { }
    uint8_t m_pnn = 0;
    Ref<RwU> m_rwAct;
    Ref<ColU> m_colAct;
    int16_t m_irefAct = 0;
    std::vector<Ref<RefU>> m_rgref;
};

class WsBool final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0081;
    // BoundSheet8 gives worksheets and dialog sheets the same type 0, and this bit tells them
    // apart. A new worksheet's 0x04C1 has it clear: 0x0400 + 0x0080 + 0x0040 + 0x0001.
    static constexpr uint16_t kDialog = 0x0010;
    static Ref<WsBool> Create() { return adoptRef(new WsBool()); }
    // A new worksheet's is 0x04C1.
    static Ref<WsBool> Create(uint16_t flags);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 2; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool HasFlag(uint16_t mask) const { return (m_wFlags & mask) == mask; }
    void SetFlag(uint16_t mask, bool on) { m_wFlags = on ? (m_wFlags | mask) : (m_wFlags & ~mask); }
    const char* GetClassName() const override { return "WsBool"; }
    void DescribeFields(std::string& out) const override;

private:
    WsBool() = default;
    uint16_t m_wFlags = 0;
};

// The substream keeps Protect records raw; this is their parsed form.
class Protect final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0012;
    static Ref<Protect> Create() { return adoptRef(new Protect()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override { return 2; }
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    bool GetfLock() const { return m_fLock; }
    void SetfLock(bool on) { m_fLock = on; }
    const char* GetClassName() const override { return "Protect"; }
    void DescribeFields(std::string& out) const override;

private:
    Protect() = default;
    // Locked unless told otherwise: a record made here writes 1 until SetfLock(false). A read
    // takes only the value 1 as locked.
    bool m_fLock = true;
};

// The later part of a SheetExt: the tab colour as a CFColor, behind a 32-bit word that packs a
// colour index and two flags. SheetExt reads and writes it only when its cb is 40.
class SheetExtOptional final : public XLSStructure {
public:
    static Ref<SheetExtOptional> Create() { return adoptRef(new SheetExtOptional()); }
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    uint32_t GetDataLength() const override { return 4 + m_color->GetDataLength(); }
    uint16_t GeticvPlain12() const { return m_icvPlain12; }
    // Cut to 7 bits, as the next bit of the packed word belongs to fCondFmtCalc: 0x8A is stored as
    // 0x0A.
    void SeticvPlain12(uint16_t value) { m_icvPlain12 = value & 0x7F; }
    bool GetfCondFmtCalc() const { return m_fCondFmtCalc; }
    void SetfCondFmtCalc(bool on) { m_fCondFmtCalc = on; }
    bool GetfNotPublished() const { return m_fNotPublished; }
    void SetfNotPublished(bool on) { m_fNotPublished = on; }
    CFColor* Getcolor() const { return m_color.get(); }
    // Length, read and write use the colour without a null test, so it must be a real object.
    void Setcolor(Ref<CFColor> color) { m_color = std::move(color); }
    const char* GetClassName() const override { return "SheetExtOptional"; }
    void DescribeFields(std::string& out) const override;

private:
    SheetExtOptional() : m_color(CFColor::Create()) { }
    uint16_t m_icvPlain12 = 0x7F;
    bool m_fCondFmtCalc = false;
    bool m_fNotPublished = false;
    Ref<CFColor> m_color;
};

// The tab colour. cb says whether the optional part follows (40) or not
// (20); bytes past what cb states are kept and written back.
class SheetExt final : public XLSRecord {
public:
    static constexpr uint16_t kRecordNumber = 0x0862;
    // Compare the result of GetColor with this before using it: it says that no RGB colour was
    // found.
    static constexpr uint32_t kNoColor = 0xFFFFFF00;
    static Ref<SheetExt> Create() { return adoptRef(new SheetExt()); }
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength() const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) override;
    // The tab colour as RGBA when it is an RGB colour; kNoColor otherwise.
    uint32_t GetColor() const;
    void SetColor(uint32_t rgba);
    FrtHeader* GetfrtHeader() const { return m_frtHeader.get(); }
    uint32_t Getcb() const { return m_cb; }
    // Neither makes nor drops the optional part. The part is written only when cb is 40 and it
    // exists, so change both together or let SetColor do it.
    void Setcb(uint32_t value) { m_cb = value; }
    uint16_t GeticvPlain() const { return static_cast<uint16_t>(m_icvPlain); }
    // Replaces the whole 32-bit field, so high bits that came from a file become 0.
    void SeticvPlain(uint16_t value) { m_icvPlain = value; }
    SheetExtOptional* GetsheetExtOptional() const { return m_sheetExtOptional.get(); }
    // Null is allowed and means no part; cb stays as it is.
    void SetsheetExtOptional(RefPtr<SheetExtOptional> part) { m_sheetExtOptional = std::move(part); }
    void ReleasesheetExtOptional() { m_sheetExtOptional = nullptr; }
    const char* GetClassName() const override { return "SheetExt"; }
    void DescribeFields(std::string& out) const override;

private:
    SheetExt();
    Ref<FrtHeader> m_frtHeader;
    // 20 is 12 header bytes plus cb and icvPlain at 4 each, the form without the optional part.
    uint32_t m_cb = 20;
    // Whole on file; the colour index is its low 16 bits.
    uint32_t m_icvPlain = 0x7F;
    // Null until a body with cb 40 is read, SetColor makes the part, or a caller hands one in. A
    // read with another cb drops it again.
    RefPtr<SheetExtOptional> m_sheetExtOptional;
    // The tail of the body as read; SetColor clears it when cb was not 40 before.
    std::vector<uint8_t> m_rest;
};

} // namespace kelmo
