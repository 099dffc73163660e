#pragma once

// The main story of a plain DOC file, its paragraphs handed out one at a
// time as they are read from the WordDocument stream, which is never held
// whole: what "text" shows of a large document without its records'
// text buffer or its model. Plain is what the model reader reads as the
// same paragraphs of text runs alone: no other story (notes, headers,
// comments, text boxes), no drawing, no field, table, picture, object,
// note or comment mark, section or page break, special or symbol run,
// tracked change, complex piece property nor protection. Anything else is
// left to the model (NotPlain), decided before the first paragraph is
// handed out, in a first pass over the formatting pages and the text.

#include "Engine/Base/CompoundFile/CompoundFile.h"

#include <functional>
#include <string_view>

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
    // Each paragraph's text as the model's paragraph text gives it (line
    // breaks as '\n', a non-breaking hyphen as U+2011, optional hyphens
    // left out), without its mark; a story of no paragraph gives one
    // empty paragraph, as the model's document has.
    static Outcome Read(CompoundFile& file, const std::function<void(std::u16string_view)>& each);
};

} // namespace kelmo
