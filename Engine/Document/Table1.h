#pragma once

// A table, its rows and its cells. A row counts its cells and one more
// glyph for its end (character 7); a cell counts its blocks but at least
// one glyph, so an empty cell still has a place. (So far what the lengths,
// lookups and right-to-left need; the table work completes them.)

#include "Engine/Document/DocumentObject1.h"
#include "Engine/Document/DocumentObjectContainer1.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"

#include <algorithm>

namespace kelmo {

class TableRow1;
class TableCell1;

class Table1 : public DocumentObject1 {
public:
    static Ref<Table1> Create() { return adoptRef(new Table1()); }
    NodeKind GetKind() const override { return NodeKind::Table; }

    DocumentTableProperties* GetTableProperties() const { return m_pTableProperties.get(); }
    // Shares the properties.
    void SetTableProperties_(DocumentTableProperties* properties) { m_pTableProperties = properties; }

    uint32_t GetRowCount() const { return GetChildSlotCount(); }
    // A new empty row at the index (kAppend appends), model only.
    TableRow1* NewRow_(uint32_t index);

protected:
    Table1() = default;
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;

private:
    RefPtr<DocumentTableProperties> m_pTableProperties;
};

class TableRow1 : public BaseChildObject1 {
public:
    static Ref<TableRow1> Create() { return adoptRef(new TableRow1()); }
    NodeKind GetKind() const override { return NodeKind::TableRow; }

    // A new cell (holding one empty paragraph once asked) at the index.
    TableCell1* NewCell_(uint32_t index);

protected:
    TableRow1() = default;
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return sum + 1; }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return 7; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
};

class TableCell1 : public DocumentObjectContainer1 {
public:
    static Ref<TableCell1> Create() { return adoptRef(new TableCell1()); }
    NodeKind GetKind() const override { return NodeKind::TableCell; }

protected:
    TableCell1() = default;
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return std::max<uint64_t>(sum, 1); }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
};

} // namespace kelmo
