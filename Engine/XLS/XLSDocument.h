#pragma once

// The record-level image of one BIFF8 workbook: the globals substream and
// one sheet substream per BoundSheet8, in BoundSheet8 order, read from the
// "Workbook" stream of a compound file and written back into that file
// (every other stream and storage keeping its bytes).
//
// A BIFF5 workbook (a "Book" stream, read where there is no "Workbook"
// one) is read with the older forms of its records, and never written.
//
// What the read refuses, with a reason: no workbook stream, no BOF at the
// stream's start, a workbook older than BIFF5, a FilePass in a stream not decrypted
// first (the bodies are encrypted), no BoundSheet8, a sheet offset outside the stream or inside
// another substream, a sheet offset with no BOF.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/XLSSheet.h"

#include <bitset>
#include <optional>
#include <span>
#include <string>

namespace kelmo {

class CellFormat;
class Data;
class ErrorOb;
class XFExt;
class MemoryOutputStream;
class XLSWorksheet;
class XLSEmptyCells;
class XLSMoveCellReferences;

class XLSDocument final : public Object {
public:
    enum class Status : uint8_t { Read, NotCompoundFile, NoWorkbookStream, NotBIFF8, Protected, Unreadable };

    static Ref<XLSDocument> Create() { return adoptRef(new XLSDocument()); }
    ~XLSDocument() override;

    // A whole compound file's bytes.
    bool ReadFromData(const Data* data, ErrorOb* error = nullptr);
    // The file is kept: saving replaces its "Workbook" stream.
    bool ReadFromCompoundFile(CompoundFile& file, ErrorOb* error = nullptr);
    // A bare Workbook stream, borrowed for the read only.
    bool ReadWorkbookStream(std::span<const uint8_t> bytes);
    // The Workbook stream was decrypted before it is read: a FilePass
    // record is kept as a record and the bodies after it read as any.
    void SetStreamDecrypted(bool decrypted) { m_bStreamDecrypted = decrypted; }
    bool IsStreamDecrypted() const { return m_bStreamDecrypted; }
    // Set before the read: the worksheets keep no cell records (nor the
    // records that belong to a formula cell); they stay in the Workbook
    // stream, which XLSWorksheet::StreamCells walks again. Such a document
    // is only read, never written.
    void SetCellsLeftInStream(bool left) { m_bCellsLeftInStream = left; }
    bool GetCellsLeftInStream() const { return m_bCellsLeftInStream; }
    // The Workbook stream read from the compound file (kept with it); empty
    // for a bare stream read.
    std::span<const uint8_t> GetReadWorkbookStream() const { return m_readStream; }
    // Replaces the globals' FilePass record by one for the password (a
    // fresh salt, handed back), or removes it for a null one (salt
    // null). False, with nothing changed, when no salt can be made.
    bool SetPassword(const String* password, RefPtr<MutableData>& salt);
    Status GetStatus() const { return m_status; }
    // The BOF's version of a BIFF5 (and BIFF7) workbook.
    static constexpr uint16_t kBiff5 = 0x0500;
    // Read in the older forms: the records are not written back.
    bool IsBiff5() const { return !m_pReadWriteHelper->IsBiff8(); }
    const std::string& GetFailureReason() const { return m_reason; }

    // The Workbook stream from the records; null when a write fails.
    RefPtr<Data> WriteWorkbookStream();
    bool DoWriteToStream(MemoryOutputStream& stream);
    // The compound file read, its "Workbook" stream replaced; null (reason
    // set) when it cannot be written.
    CompoundFile* WriteToCompoundFile(ErrorOb* error = nullptr);
    // The whole file's bytes.
    RefPtr<Data> WriteToData();

    XLSGlobalSubstream* GetGlobalSubstream() const { return m_pGlobalSubstream.get(); }
    XLSRecordReadWriteHelper* GetReadWriteHelper() const { return m_pReadWriteHelper.get(); }
    CompoundFile* GetCompoundFile() const { return m_pCompoundFile_.get(); }

    // ---- Sheets ----
    uint32_t GetNumSheets() const { return static_cast<uint32_t>(m_pSheets.size()); }
    XLSSheet* GetSheet(uint32_t index) const { return index < m_pSheets.size() ? m_pSheets[index].get() : nullptr; }
    int32_t GetSheetIndex(const XLSSubstream* sheet) const;
    // The first displayed sheet; the sheet count when none is.
    uint32_t GetDisplayedSheetIndex() const;
    String* GetSheetName(uint32_t index) const;
    uint32_t GetSheetFileOffset(uint32_t index) const;
    // A new worksheet of the template records at index (clamped: append).
    XLSWorksheet* NewWorksheet(const String* name, uint32_t index);
    bool DeleteSheet(uint32_t index);
    bool MoveSheet(uint32_t from, uint32_t to);
    bool RenameSheet(uint32_t index, const String* name);
    bool DisplaySheet(uint32_t index);
    int32_t SheetIndexToWorksheetIndex(uint32_t index) const;

    // ---- The normal font (XF 0's) ----
    // Its digit's width and height in points, measured on first use (and
    // again while the measurer answers 0).
    double GetNormalFontWidth();
    double GetNormalFontHeight();
    // For a measurer other than the installed one (tests, a renderer's).
    void SetNormalFontExtent(double width, double height);

    // ---- Fan-out: the globals first, then every sheet in order ----
    // A move or emptied block on sheet sheetIndex.
    void MoveReferences(XLSMoveCellReferences& move, int32_t sheetIndex);
    void EmptiedCells(XLSEmptyCells& emptied, int32_t sheetIndex);

    // ---- New cell formats as XF records ----
    // MS-XLS holds at most this many XF records in a workbook.
    static constexpr uint32_t kMaxXFRecords = 4050;
    // The XF for a model format: an equal XF when the workbook has one,
    // else a new one copied from the XF the format was read from (XF 0 for
    // none) with every part the format carries, its Font and Format added
    // or reused and the exact colours in its XFExt. 0xFFFF when the base XF
    // does not exist or the workbook holds all the XFs it may
    // (IsXFLimitReached).
    uint32_t InsertXFStyle(const CellFormat& format);
    bool IsXFLimitReached() const { return m_bXFLimitReached; }
    // Colours are 0xRRGGBBAA; icv 0-7 the fixed colours, 8-63 the palette.
    uint16_t GetColorIcv(uint32_t color, bool allowFixed) const;
    bool LookupColorIcv(uint32_t color, bool allowFixed, uint16_t* icv) const;
    void GetClosestColorIcv(uint32_t color, bool allowFixed, uint16_t* icv) const;
    static void SetIcvIfClosest(
        uint32_t color, uint32_t candidate, uint16_t candidateIcv, int32_t& best, uint16_t* icv);
    // The icv a new format writes for a colour: the palette's entry of that
    // colour, else an entry no record of the workbook names (nor a chart's
    // automatic colours) changed to it in the Palette record, else the
    // nearest entry when every one is in use.
    uint16_t AssignColorIcv(uint32_t color, bool allowFixed);
    // The palette entries (icv 8-63) the workbook's fonts, XFs and their
    // extensions, differential formats, sheet views, tab colours, charts
    // and drawings name.
    std::bitset<64> GetUsedPaletteIndexes() const;
    // The exact colour as an RGB property of the extension; a fill colour
    // takes the gradient's place.
    static void SetXFExtColor(XFExt& ext, int32_t extType, uint32_t color, bool removeGradient);
    // The colour of a palette index as 0xRRGGBBFF; 0 past 63.
    uint32_t GetPaletteColor(uint16_t icv) const;

    // ---- New workbooks ----
    // The globals of a new workbook from the template: the BIFF8 records a
    // workbook needs, with the default font, the currency and accounting
    // number formats, 15 style XFs and 2 cell XFs, the Normal style on
    // XF 0, and an empty compound file for the first save. userName (may
    // be null) goes into WriteAccess, blank when none. False on a
    // document that already has globals.
    bool SetupGlobalsSubstream(const String* userName = nullptr);
    // ---- Formula text to tokens ----
    // The globals' XTI for the sheet named; false when none is named so.
    bool GetIxtiFromSheetName(std::u16string_view name, uint16_t* ixti);
    // The globals' hidden function name for a call by name (1-based), 0 for none.
    uint32_t GetLblIndexForFunction(std::u16string_view name);
    bool GetIxtiAndNameIndexFromAddInFunction(std::u16string_view name, uint16_t* ixti, uint32_t* nameIndex);

private:
    void InsertWriteAccessRecord(const String* userName);
    void InsertFontRecords();
    void InsertFormatRecords();
    void InsertXFRecords();
    void InsertStyleRecords();
    bool SetFreePaletteEntry(uint32_t color, const std::bitset<64>& used, uint16_t* icv);
    // The entries in use, found at the first colour the palette lacks and
    // kept while new formats take entries; every write finds them again.
    std::optional<std::bitset<64>> m_usedPaletteIndexes;
    bool m_bXFLimitReached = false;
    bool m_bXFCRCFullyUpdated = false;
    XLSDocument();
    bool Fail(Status status, std::string reason);
    bool DoReadFromStream(MemoryInputStream& stream);
    // Sheets changed: Window1 follows them on the next write.
    bool m_bSheetsChanged = false;
    bool m_bStreamDecrypted = false;
    bool m_bCellsLeftInStream = false;
    std::span<const uint8_t> m_readStream;

    RefPtr<CompoundFile> m_pCompoundFile_;
    RefPtr<XLSGlobalSubstream> m_pGlobalSubstream;
    std::vector<Ref<XLSSheet>> m_pSheets;
    Ref<XLSRecordReadWriteHelper> m_pReadWriteHelper;
    void SetupNormalFontExtent();
    double m_dNormalFontWidth = 0;
    double m_dNormalFontHeight = 0;
    // The Workbook stream's size as read: the written one is about as long.
    uint32_t m_ulReadLength = 0;
    Status m_status = Status::Read;
    std::string m_reason;
};

} // namespace kelmo
