#pragma once

// The text of a word-processing body as its text views show it, read
// straight from a file's parts where that gives what the model would:
// the paragraphs outside tables in document order, and each top-level
// table's rows of cells. Texts are UTF-8, each paragraph's as the model's
// paragraph text gives it (breaks of the file's text as "\n").

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct DocumentBodyText {
    struct Cell {
        // Grid columns the cell spans (at least 1).
        uint32_t span = 1;
        // A cell continuing a vertical merge.
        bool mergedAbove = false;
        // The cell's own paragraphs (at least one).
        std::vector<std::string> paragraphs;
    };
    struct Table {
        // The grid's columns, 0 when the table has no grid its rows agree
        // with.
        uint32_t gridColumns = 0;
        std::vector<std::vector<Cell>> rows;
    };
    std::vector<std::string> paragraphs;
    std::vector<Table> tables;
    // The body's blocks in document order: false for the next paragraph,
    // true for the next table.
    std::vector<bool> blocks;
};

} // namespace kelmo
