#pragma once

// What a word-processing package's reader keeps in its trees for saving
// but puts nothing of in the document, for a front end that shows the
// document's text to say it left out.

#include <cstddef>

namespace kelmo {

class OpenXMLDocument;
class Workbook;

class DocumentTextSkips {
public:
    // The equations of the main part (body and text boxes): one branch of
    // an alternate content is counted, the one the reader reads.
    static size_t EquationsInMainPart(const OpenXMLDocument& package);
    // The cell comments of a workbook package's sheets that hold text (the
    // workbook's reader keeps their parts, and reads none into cells).
    static size_t CommentsInWorkbook(OpenXMLDocument& package);
    // The cell notes of a workbook read from an XLS file (its sheets' Note
    // records, kept for saving and read into no cell); 0 for any other.
    static size_t NotesInXLSWorkbook(const Workbook& workbook);
    // The charts of a workbook read from an XLS file: chart substreams, of
    // a chart sheet or embedded in a sheet (kept for saving, their texts
    // read into nothing); 0 for any other.
    static size_t ChartsInXLSWorkbook(const Workbook& workbook);
    // The drawn objects holding text on an XLS workbook's sheets (a TxO
    // with characters, its object no cell note), kept for saving and read
    // into nothing; 0 for any other.
    static size_t TextShapesInXLSWorkbook(const Workbook& workbook);
    // The comments holding text on a presentation package's slides.
    static size_t CommentsInDeck(OpenXMLDocument& package);
};

} // namespace kelmo
