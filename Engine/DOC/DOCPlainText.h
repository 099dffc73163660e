#pragma once

// The main story of a plain DOC file, its paragraphs handed out one at a
// time as they are read from the WordDocument stream, which is never held
// whole: what "text" shows of a large document without its records'
// text buffer or its model. Plain is what the model reader reads as the
// same paragraphs of text runs, fields' results, inline pictures and
// tables one level deep alone: no other story (notes, headers, comments,
// text boxes), no drawing in it (a drawing group the record reader reads
// is no matter), no object (nor an embedded object's storage), note or
// comment mark, section or page break, symbol run, tracked change,
// complex piece property nor protection, no picture that shows text, no
// check box or equation field, no table in a table nor one over a
// section's end. Anything else is left to the model (NotPlain), decided
// before the first paragraph is handed out, in a first pass over the
// formatting pages and the text.

#include "Engine/Base/CompoundFile/CompoundFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DOCPlainText final {
public:
    DOCPlainText() = delete;

    enum class Outcome {
        // Every paragraph was handed out.
        Read,
        // Nothing was handed out: the model reads the file.
        NotPlain,
        // The input stopped giving the bytes the first pass read, after
        // some paragraphs were handed out.
        Failed,
    };

    // A table as the model lays it out on its grid.
    struct Cell {
        // Grid columns the cell spans (at least 1).
        uint32_t span = 1;
        // A cell continuing a vertical merge.
        bool mergedAbove = false;
        std::vector<std::u16string> paragraphs;
    };
    struct Table {
        // The grid's columns, 0 when the rows give none.
        uint32_t gridColumns = 0;
        std::vector<std::vector<Cell>> rows;
    };

    // What a reading hands out, in document order. Each paragraph's text
    // is as the model's paragraph text gives it (line breaks as '\n', a
    // non-breaking hyphen as U+2011, optional hyphens and pictures left
    // out, a field's instructions too), without its mark.
    class Sink {
    public:
        virtual ~Sink() = default;
        // Every paragraph, a cell's in place.
        virtual void Line(std::u16string_view paragraph) = 0;
        // The paragraphs outside tables (a row the story leaves without
        // its end gives its cells' paragraphs here, after its table).
        virtual void BodyParagraph(std::u16string_view paragraph) = 0;
        // Each table when it ends, if tables are wanted.
        virtual void TableRead(const Table& table) = 0;
        virtual bool WantsTables() const = 0;
    };

    // A story of no paragraph gives one empty paragraph, as the model's
    // document has.
    static Outcome Read(CompoundFile& file, Sink& sink);
    // Every paragraph (Sink::Line) alone.
    static Outcome Read(CompoundFile& file, const std::function<void(std::u16string_view)>& each);
};

} // namespace kelmo
