#pragma once

// What a word-processing package's reader keeps in its trees for saving
// but puts nothing of in the document, for a front end that shows the
// document's text to say it left out.

#include <cstddef>

namespace kelmo {

class OpenXMLDocument;
class PresentationDocument;
class ServiceDocument;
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
    // The comments holding text on the slides of a presentation read from
    // a PPT file (kept in each slide's tags for saving, read into no
    // shape); 0 for any other.
    static size_t CommentsInPPTDeck(const PresentationDocument& presentation);

    // Embedded objects, each drawn by its preview picture and its own
    // content read into nothing. A package's: the parts its parts relate
    // to as OLE objects or packages (each part once; linked ones hold no
    // content, a chart's workbook holds the data its part caches). A
    // word-processing or workbook compound file's: the object storages
    // (under "ObjectPool", or a workbook's "MBD" storages). A presentation
    // read from a PPT's: the embedded entries of its object list.
    static size_t EmbeddedObjectsInPackage(const OpenXMLDocument& package);
    static size_t EmbeddedObjects(const ServiceDocument& opened);
    // The text-box stories of a document read from a DOC file that hold
    // text and that no shape the reader placed names; 0 for any other.
    static size_t UnreadTextBoxes(const ServiceDocument& opened);
};

} // namespace kelmo
