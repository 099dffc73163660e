// A plain-text table's layout against Pango in the same run: a 1,000 x 10
// table of cell texts laid out at width 600, zoom 1.5, in the project's
// fonts (every cell's paragraphs broken and every row placed), against one
// PangoLayout per cell at the cell's width in the same face (the floor: the
// same lines broken with nothing placed), and against one PangoLayout
// given each cell's text in turn.
//
// The cell texts: KELMO_TABLE_CELLS names a file of one text a line (what
// bench/plaintext_tables_bench.py takes from the corpus DOCX tables through
// python-docx; KELMO_TABLE_CELLS_OUT=FILE there writes it); without it,
// pieces of Debian's licence texts.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/PangoSetup.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 10;

const std::vector<std::string>& TableBenchCells()
{
    static const std::vector<std::string> cells = [] {
        std::vector<std::string> texts;
        if (const char* path = std::getenv("KELMO_TABLE_CELLS")) {
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);)
                texts.push_back(line);
        }
        if (texts.empty()) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses", error)) {
                std::ifstream in(entry.path());
                for (std::string line; std::getline(in, line) && texts.size() < 4 * kRows * kColumns;) {
                    // Cell-sized pieces: a few words each.
                    for (size_t at = 0; at < line.size(); at += 24)
                        texts.push_back(line.substr(at, 24));
                }
            }
        }
        if (texts.empty())
            texts.push_back("cell");
        std::vector<std::string> out;
        for (size_t k = 0; k < size_t(kRows) * kColumns; ++k)
            out.push_back(texts[(k * 7919) % texts.size()]);
        return out;
    }();
    return cells;
}

Ref<Document> TableBenchDocument()
{
    Ref<Document> document = Document::Create();
    document->addDocumentObject(Paragraph::initWithText(u"before"));
    Ref<Table> table = Table::Create();
    const auto& cells = TableBenchCells();
    for (int r = 0; r < kRows; ++r) {
        Ref<TableRow> row = TableRow::Create();
        for (int c = 0; c < kColumns; ++c) {
            TableCell& cell = row->addCell();
            cell.addObject2(Paragraph::initWithText(Unicode::DecodeUTF8Lossy(cells[size_t(r) * kColumns + c])));
        }
        table->addObject2(row);
    }
    document->addDocumentObject(table);
    document->addDocumentObject(Paragraph::initWithText(u"after"));
    document->setWidth(600);
    return document;
}

// The width the model gives a cell of the table at width 600.
int32_t TableBenchCellWidth()
{
    static const int32_t width = [] {
        Ref<Document> document = TableBenchDocument();
        PlatformDocumentView view(1.5);
        document->registerView(&view);
        document->recalculateLines();
        auto* table = DynamicCast<Table>(document->objectAtIndex(1));
        const int32_t w = table ? table->cells()[0]->width : 0;
        document->unregisterView(&view);
        return w;
    }();
    return width;
}

void BM_TableLayout(benchmark::State& state)
{
    Ref<Document> document = TableBenchDocument();
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    uint64_t lines = 0;
    for (auto _ : state) {
        document->recalculateLines();
        document->layoutDocumentObjects();
    }
    auto* table = DynamicCast<Table>(document->objectAtIndex(1));
    for (TableCell* cell : table->cells()) {
        for (const Ref<BaseChildObject>& child : cell->objects()) {
            if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
                lines += paragraph->lines().size();
        }
    }
    document->unregisterView(&view);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["cell_width"] = TableBenchCellWidth();
}
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond);

PangoLayout* TableBenchPango(PangoFontDescription* description)
{
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, TableBenchCellWidth() * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    return layout;
}

// range(0): 1 a new layout for every cell, 0 one layout reused.
void BM_PangoCells(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Helvetica", 15);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    const bool perCell = state.range(0) != 0;
    PangoLayout* shared = perCell ? nullptr : TableBenchPango(description);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& text : TableBenchCells()) {
            PangoLayout* layout = perCell ? TableBenchPango(description) : shared;
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            lines += static_cast<uint64_t>(pango_layout_get_line_count(layout));
            if (perCell)
                g_object_unref(layout);
        }
    }
    if (shared)
        g_object_unref(shared);
    pango_font_description_free(description);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PangoCells)->Arg(1)->Arg(0)->ArgName("layout_per_cell")->Unit(benchmark::kMillisecond);

} // namespace
