#pragma once

// Writes a word-processing model into a new DOCX package: the skeleton of
// DOCXPackageSkeleton, then one "w:p" per paragraph and one "w:tbl" per
// table of every section (a section's properties in the last paragraph
// before the next section, the last one's at the end of the body), with
// run formatting, paragraph formatting, lists (one list definition per
// list group of the model), fields (as field characters around their
// results, hyperlinks included), breaks, bookmarks, comments, footnotes,
// endnotes, tracked insertions and deletions, headers and footers, and
// inline JPEG, PNG and GIF pictures. The package is read back from those
// parts, and each model paragraph, table and row of the body is linked to
// its new element so that later edits reach it.
//
// What the walk cannot write (floating items, inline items without picture
// bytes it can store, horizontal lines, nesting past its limit) is left out
// and counted in the report.

#include "Engine/DOCX/DOCXDocument.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class Document1;

class DOCXCreatorDocumentIterator1 final {
public:
    DOCXCreatorDocumentIterator1() = delete;

    // What a walk left out, by kind.
    struct Report {
        uint32_t pictures = 0;
        uint32_t floatingItems = 0;
        uint32_t lines = 0;
        uint32_t nestingCut = 0;
        bool Complete() const { return pictures == 0 && floatingItems == 0 && lines == 0 && nestingCut == 0; }
    };

    // The named texts of the new package (archive name, UTF-8 text).
    using Parts = std::vector<std::pair<std::string, std::string>>;
    static Parts WriteParts(Document1& document, Report* report);
    // The package of those parts, the model linked to it.
    static Ref<DOCXDocument> CreatePackage(Document1& document, Report* report);
};

} // namespace kelmo
