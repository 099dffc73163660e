#pragma once

// The XLSX package: an OOXML package with its workbook part, worksheet
// parts, shared strings and calculation chain. Worksheets, shared strings
// and the calculation chain are parsed when first asked for.
//
// Saving keeps what it did not change: a part no edit touched is written
// with the bytes it was read with, even when it was parsed; a changed part
// (or a new one) is written from its tree. A deleted sheet's part, its
// relationships part, its workbook relationship and its content-type
// override are left out. The trees of the package's own small parts
// (content types, relationships, properties, styles, themes, the workbook
// part) count as changed when they no longer write as the bytes they were
// read from; worksheets and shared strings note their edits themselves.

#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/XLSX/XLSXStringTable.h"
#include "Engine/XLSX/XLSXWorkbook.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include <set>
#include <string>

namespace kelmo {

class XLSXDocument : public OpenXMLDocument {
public:
    static Ref<XLSXDocument> Create() { return adoptRef(new XLSXDocument()); }
    ~XLSXDocument() override;

    // The workbook tree, borrowed; null before a read.
    XMLDocument* GetWorkbookXMLDocument() const noexcept { return GetMainPartXMLDocument(); }
    // The workbook part; null before a read.
    XLSXWorkbook* GetXLSXWorkbook() const noexcept { return m_pXLSXWorkbook_.get(); }
    // The workbook part's relationships (empty without a part).
    Relationships* GetWorkbookRelationships() const noexcept { return GetMainPartRelationships(); }
    String* GetWorksheetTargetForID(const String* id) const;
    // "xl/worksheets/sheet%d.xml"-style names: the next that no worksheet
    // relationship of the workbook targets (from 2).
    RefPtr<String> GetNextUniqueSheetFilename(const String* format) const;

    // The shared strings, read on first use; null without a readable part.
    XLSXStringTable* GetStringTable();
    // The same, made (with its part, override and relationship) when there
    // is none.
    XLSXStringTable* GetOrCreateStringTable();
    // The calculation chain, parsed on first use; null without one.
    XMLDocument* GetCalcChainXMLDocument();
    // Drops the chain's entries for the cell of the sheet with that id.
    void RemoveCalcChainEntry(const String* sheetId, int32_t column, int32_t row);
    // One pass over the chain's entries of the sheet with that id: edit
    // answers for each place whether the entry stays, moves (to the place
    // it wrote back) or goes. An entry that leaned on a removed one's "i"
    // gets its own. An emptied chain leaves the package.
    enum ChainEdit { kChainKeep, kChainMove, kChainRemove };
    void EditCalcChain(const String* sheetId, const std::function<ChainEdit(int32_t&, int32_t&)>& edit);
    // A part no sheet owns (charts, pivot caches) as a tree, read once and
    // kept; saved from the tree once marked changed. Null when missing or
    // not XML.
    XMLDocument* GetPackagePartTree(const String* partName);
    void MarkPackagePartTreeChanged(const String* partName);
    // Archive names of the package's entries under folder ("xl/charts/")
    // ending in ".xml".
    std::vector<Ref<String>> GetPartNamesUnder(std::u16string_view folder) const;

    // The palette colour at index as RGBA: the styles part's "indexedColors"
    // when it has that entry, else the default palette.
    uint32_t GetIndexedColor(uint32_t index);
    static uint32_t GetDefaultIndexedColor(uint32_t index);

    // By the index of "sheet" elements (chart sheets count).
    bool MoveWorksheetByIndex(uint32_t sheetIndex, uint32_t newIndex);
    bool DeleteWorksheetByIndex(uint32_t sheetIndex);
    bool SetActiveWorksheetIndex(uint32_t sheetIndex);
    bool RenameWorksheetByIndex(uint32_t sheetIndex, const String* name);

    // A tree this package does not track was edited (archive name, with or
    // without "/").
    void MarkPartChanged(const String* partName);
    bool IsPartChanged(const String* partName) const;
    // A part is no longer in the package: left out of the save.
    void DropPart(const String* partName);
    // A part this package made and dropped again is forgotten: its name is
    // free for the next new part, as if it had never been made.
    void ForgetNewPart(const String* partName);
    // Removes the content-type override of the part (any case).
    void RemoveOverride(const String* partName);
    // Adds an override for a new part ("/" put before an archive name).
    void AddPartOverride(const String* partName, const String* contentType);
    // format ("/xl/comments%d.xml") numbered from 1: the first name that no
    // entry of the archive (any case) and no part named before has; its
    // archive name (no leading "/") is reserved and handed back. Null for a
    // format without one "%d" or when no number is free.
    RefPtr<String> GetNextFreePartName(const String* format);
    // A new picture's entry (an archive name from GetNextFreePartName),
    // written by the save as its bytes are.
    void AddMediaEntry(Ref<String> name, Ref<Data> bytes);
    // The content types' tree was edited (a Default added).
    void MarkContentTypesChanged() noexcept { m_bContentTypesChanged = true; }
    // Sets calculation on load when a formula was written.
    void AboutToSave();
    void SetFormulaWritten() noexcept { m_bFormulaWritten = true; }
    // Every written formula got its stored result: no recalculation asked.
    void ResetFormulaWritten() noexcept { m_bFormulaWritten = false; }

    // The default theme as "/xl/theme/theme<index + 1>.xml".
    void CreateTheme(uint32_t index) override;
    bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes& contentTypes) override;
    RefPtr<MutableArray> GetSaveZipFiles() override;

protected:
    // Text is read with its white space: a shared string of blanks is text.
    XLSXDocument()
    {
        SetHasStyles(true);
        SetPreserveWhitespace(true);
    }

    bool ReadFormatParts() override;

private:
    static std::u16string Key(const String* partName);
    RefPtr<String> WorkbookRelatedPartName(std::u16string_view type) const;
    // A tree goes into the list when it changed or the archive lacks it.
    bool AddTreeIfChanged(const String* partName, XMLDocument* tree, bool changed, MutableArray& files);
    // The same for a tree other code may edit: also when it no longer
    // writes as the part it was read from does.
    bool AddTreeIfEdited(const String* partName, XMLDocument* tree, bool changed, MutableArray& files);
    bool TreeDiffersFromSource(const String* partName, XMLDocument& tree) const;

    void DropEmptyCalcChain();
    struct PackagePartTree {
        RefPtr<XMLDocument> document;
        bool changed = false;
    };
    std::map<std::u16string, PackagePartTree> m_packagePartTrees;
    RefPtr<XLSXWorkbook> m_pXLSXWorkbook_;
    RefPtr<XLSXStringTable> m_pStringTable;
    bool m_bStringTableTried = false;
    RefPtr<String> m_psStringTablePartName;
    RefPtr<XMLDocument> m_pCalcChainXMLDocument;
    bool m_bCalcChainTried = false;
    bool m_bCalcChainChanged = false;
    RefPtr<String> m_psCalcChainPartName;
    bool m_bFormulaWritten = false;
    bool m_bContentTypesChanged = false;
    bool m_bWorkbookRelationshipsChanged = false;
    std::set<std::u16string> m_changedParts;
    std::set<std::u16string> m_droppedParts;
    std::set<std::u16string> m_namedParts;
    std::vector<std::pair<Ref<String>, Ref<Data>>> m_newMedia;
    // Content types the triage kept, by part name.
    RefPtr<ContentTypePart> m_pWorkbook_;
    RefPtr<ContentTypePart> m_pSharedStrings;
    RefPtr<ContentTypePart> m_pCalcChain;

    friend class XLSXWorkbook;
};

} // namespace kelmo
