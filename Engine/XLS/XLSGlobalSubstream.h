#pragma once

// The workbook globals substream: its records, the shared string table
// (taken out of the SST and Continue records when read; the file's ExtSST
// is dropped and written afresh with the table), the BoundSheet8 records
// whose lbPlyPos are patched after every sheet is written, and the
// window and sheet-tab records kept in step with the sheet list.

#include "Engine/XLS/XLSSharedStringTable.h"
#include "Platform/Foundation/Data.h"
#include "Engine/XLS/XLSSubstream.h"

namespace kelmo {

class BoundSheet8;
class ExternSheet;
class String;
class XF;
class XFCRC;
class XFExt;
class XLS_Font;
class XLS_Format;

class XLSGlobalSubstream final : public XLSSubstream {
public:
    static constexpr uint16_t kFilePass = 0x002F;
    static constexpr uint16_t kWriteProtect = 0x0086;
    static constexpr uint16_t kWindow1 = 0x003D;
    static constexpr uint16_t kBoundSheet8 = 0x0085;
    static constexpr uint16_t kRRTabId = 0x013D;
    static constexpr uint16_t kExternSheet = 0x0017;
    static constexpr uint16_t kSupBook = 0x01AE;

    static Ref<XLSGlobalSubstream> Create(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    const char* GetKindName() const override { return "globals"; }

    bool ReadRecordFromStream(uint16_t number, uint32_t length, uint32_t offset, MemoryInputStream& stream) override;
    bool PrepareForWritingToStream() override;
    bool WriteRecordToStream(XLSDocumentRecord& record, BaseBinaryOutputStream& stream) override;
    bool WriteOffsetsToStream(BaseBinaryOutputStream& stream) override;
    void RemoveAdditionalWindows() override;

    // A FilePass record was read: the bodies after it are encrypted.
    bool IsProtected() const { return m_bProtected; }
    // The FilePass record replaced by one for the password, placed after
    // WriteProtect, else after the BOF (the empty password is one); removed
    // for null.
    // False, with nothing changed, when no salt can be made.
    bool SetPassword(const String* password, RefPtr<MutableData>& salt);

    // ---- The shared string table ----
    XLSSharedStringTable& GetSST() const { return *m_pSST; }
    // The placeholder the table is written at; none when the file had no
    // SST (a table that grows is then written before the EOF).
    XLSDocumentRecord* GetSSTPlaceholder() const { return m_pSSTPlaceholder; }
    bool AddSSTString(std::u16string_view text, uint32_t& isst);
    RefPtr<String> GetSSTString(uint32_t isst) const { return m_pSST->GetSSTString(isst); }
    uint32_t GetNumSSTStrings() const { return m_pSST->GetNumSSTStrings(); }

    // ---- Bound sheets ----
    std::vector<BoundSheet8*> GetBoundSheetRecords() const;
    BoundSheet8* GetBoundSheet(uint32_t sheetIndex) const;
    // A BoundSheet8 for a new sheet at sheetIndex (clamped to the count):
    // after the last BoundSheet8, or where MS-XLS orders the first one.
    bool AddBoundSheet(const String* name, uint32_t sheetIndex, uint16_t dt);
    bool DeleteBoundSheet(uint32_t sheetIndex);
    bool MoveBoundSheet(uint32_t from, uint32_t to);
    // Where a record that MS-XLS puts among the BoundSheet8 records goes
    // when there is none: after the last record that may come before them.
    uint32_t GetBundleSheetInsertIndex() const;
    // Window1's itabCur and ctabSel from the sheets' Window2 flags.
    void RefreshWindow1();
    // The ExternSheet's XTI entries of the workbook's own sheets renumbered
    // for a sheet added (action 1), deleted (2) or moved (3); the XTI of a
    // deleted sheet names none (-1) and keeps its place.
    void SheetChanged(int action, uint32_t from, uint32_t to);
    // The index of the internal SupBook (self-reference), -1 when none.
    int32_t GetSelfSupBookIndex() const;

    // ---- Format record pools ----
    // Each pool is the run of its records in the list, found afresh on
    // every call so that no position can go stale under other edits.
    // ixfe counts XF records from the first; ifnt counts Font records with
    // no 4 (ifnt 4 answers the record of ifnt 5); ifmt is the Format's own.
    XF* GetXFRecord(uint32_t ixfe) const;
    uint32_t GetNumXFRecords() const;
    // The ixfe of an XF equal to xf whose XFExt (when xf has one) equals
    // the XFExt ext; -1 when none.
    int32_t FindMatchingXFRecordExt(const XF& xf, const XFExt* ext) const;
    // xf appended to the XF run; a cell XF with force set gets an XFExt
    // (the base's copied, else empty) and the XFCRC is made or updated.
    // The answer is the new ixfe.
    uint16_t InsertXFRecordExt(Ref<XF> xf, uint16_t baseIxfe, bool force);
    XFCRC* GetXFCRCRecord() const;
    uint32_t ComputedCheckSumForXFFromIdx(XLSRecordReadWriteHelper& helper, uint32_t position, uint32_t crc) const;
    // Continued over the last XF only: right for an XF appended to a pool
    // whose stored crc was right. False without an XFCRC.
    bool UpdateXFCRCRecord();
    bool FullUpdateXFCRCRecord();
    XFExt* GetXFExtRecord(uint32_t ixfe) const;
    int32_t FindMatchingXFExtRecord(const XFExt& ext) const;
    uint16_t InsertXFExtRecord(Ref<XFExt> ext);
    XLS_Font* GetFontRecord(uint32_t ifnt) const;
    int32_t FindMatchingFontRecord(const XLS_Font& font) const;
    uint16_t InsertFontRecord(Ref<XLS_Font> font);
    XLS_Format* GetFormatRecord(uint32_t ifmt) const;
    // The list position of an equal Format, -1 when none.
    int32_t FindMatchingFormatRecord(const XLS_Format& format) const;
    uint16_t GetNewCustomNumberFormatIndex();
    void InsertFormatRecord(Ref<XLS_Format> format);
    // A new workbook's place for the shared string table, written there
    // (SST and ExtSST) even while it is empty.
    void InsertSSTPlaceholder(uint32_t index);
    // The run [first, last] of records of the number at its first place;
    // false when there is none.
    bool GetPoolRun(uint16_t number, uint32_t& first, uint32_t& last) const;
    // Where a Palette record goes: after the formats and styles, before the
    // chart colours, pivot caches, routing, views and sheets.
    uint32_t GetPaletteInsertIndex() const;
    // ---- Sheet references written from formula text ----
    // The XTI of the sheet named (case-insensitive), made with the internal
    // SupBook and the ExternSheet when the workbook lacks them; false for
    // a name no sheet has.
    bool GetIxtiFromSheetName(std::u16string_view name, uint16_t* ixti);
    // The one-based index of the hidden function name (Lbl) a call by name
    // points at, added after the other names when missing; 0 when the
    // names are full.
    uint32_t GetLblIndexForFunction(std::u16string_view name);
    // An add-in function's XTI (of the add-in SupBook) and one-based
    // ExternName index after that SupBook, each made when missing.
    bool GetIxtiAndNameIndexFromAddInFunction(std::u16string_view name, uint16_t* ixti, uint32_t* nameIndex);

private:
    // Where the first record of a pool goes when the workbook has none,
    // keeping the MS-XLS order Font, Format, XF, XFCRC, XFExt, Style.
    uint32_t GetPoolInsertIndex(uint16_t number) const;
    uint32_t m_usNextIfmt = 0;

    XLSGlobalSubstream(XLSDocument* document, Ref<XLSRecordReadWriteHelper> helper);
    int32_t GetBoundSheetListIndex(uint32_t sheetIndex) const;
    bool ReadSST(uint32_t length, uint32_t offset, MemoryInputStream& stream);
    void UpdateRRTabId(int action, uint32_t from, uint32_t to);
    // Where a new SupBook goes and how many there are: after the last one
    // and the records that belong to it, else after Country, else after
    // the sheets.
    uint32_t NewSupBookIndex(uint32_t* supBooks) const;
    // The ExternSheet, made after the SupBooks when missing.
    ExternSheet* GetOrCreateExternSheet();

    Ref<XLSSharedStringTable> m_pSST;
    XLSDocumentRecord* m_pSSTPlaceholder = nullptr;
    bool m_bProtected = false;
    bool m_bSSTWritten = false;
};

} // namespace kelmo
