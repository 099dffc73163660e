#pragma once

// The walk that turns a DOC record level into the word-processing model:
// the style sheet into named styles (base links made once all exist, so a
// chain that loops is refused link by link), then the main story character
// by character into sections, paragraphs, runs and tables. A paragraph's
// properties and place (its table depth, cell and row ends) come from the
// PAPX of its mark, so its runs wait until the mark is read. Fields keep
// their results and leave their instructions out, nested fields on an
// explicit stack; deleted text becomes hidden runs carrying the deletion.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/Document1.h"

#include <cstdint>

namespace kelmo {

class DOCModelReader final {
public:
    DOCModelReader() = delete;
    // The deepest table nesting read; a paragraph claiming more is
    // malformed (Read Error).
    static constexpr uint32_t kMaxTableDepth = 64;
    // Fills the empty document from the record level; raises Read Error on
    // malformed input.
    static void Read(DOCDocument& source, Document1& document);
    // Seconds since 1970 of a DTTM; false for a date it cannot hold (a
    // month or day out of range, or none).
    static bool SecondsOfDTTM(uint32_t dttm, double* seconds);
};

} // namespace kelmo
