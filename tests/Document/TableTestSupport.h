#pragma once

// Shared by the table tests: a document whose first section holds one table
// of plain cells, each holding one paragraph with its text.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"

#include "Document/DocumentTestSupport.h"

#include <string>
#include <vector>

namespace kelmo::tabletest {

struct TableDocument {
    Ref<Document1> document = Document1::Create();
    Table1* table = nullptr;

    DocumentContent& Content() { return *document->GetDocumentContent(); }
    Section1& Section() { return *static_cast<Section1*>(Content().GetChildSlot(0)); }

    // rows × cells; a cell's text is "r<row>c<cell>" when texts is set.
    TableDocument(uint32_t rows, uint32_t cells, bool texts = true)
    {
        table = Section().NewTable(0);
        for (uint32_t r = 0; r < rows; ++r) {
            TableRow1* row = table->NewRow(kEnd);
            for (uint32_t c = 0; c < cells; ++c) {
                TableCell1* cell = row->NewCell(kEnd);
                if (texts) {
                    std::u16string text = u"r" + std::u16string(1, u'0' + r) + u"c" + std::u16string(1, u'0' + c);
                    cell->NewParagraph(kEnd)->AddObject_(TextRun::Create(text), kEnd);
                }
            }
        }
        Content().ClearCache();
    }
    TableCell1& Cell(uint32_t row, uint32_t index) { return *table->GetRow(row)->GetCellAt(index); }
    void SetGrid(std::initializer_list<int32_t> widths)
    {
        table->ClearColumnInfo();
        uint32_t c = 0;
        for (int32_t width : widths)
            table->SetColumnWidth_(c++, width);
    }
    std::vector<int32_t> Grid() const
    {
        std::vector<int32_t> grid;
        for (uint32_t c = 0; c < table->GetGridEntryCount(); ++c)
            grid.push_back(table->GetColumnWidthTWIPSEx(c, false));
        return grid;
    }
    // The table's text form.
    std::string Text() { return table->GetTableText()->UTF8(); }
};

} // namespace kelmo::tabletest
