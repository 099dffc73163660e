#include "Engine/DocumentService/DocumentTextSkips.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXSlideTextReader.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSSheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"

#include <cstdint>

namespace kelmo {

namespace {

// Elements deeper than the reader's own caps hold nothing it read.
constexpr uint32_t kMostTreeDepth = 256;

// Equations under tag, the scope that of its parent.
void CountEquations(XMLNamespaceScope& scope, XMLTag& tag, uint32_t depth, size_t& equations)
{
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMath, u"oMath")) {
        ++equations;
        return;
    }
    if (depth >= kMostTreeDepth)
        return;
    XMLTag* under = &tag;
    scope.Enter(tag);
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent")) {
        under = DOCXParagraphWalker::GetPreferredBranch(scope, tag);
        if (under)
            scope.Enter(*under);
    }
    for (uint32_t i = 0; under && i < under->GetSubTagCount(); ++i) {
        if (XMLTag* child = under->GetSubTag(i))
            CountEquations(scope, *child, depth + 1, equations);
    }
    if (under && under != &tag)
        scope.Leave();
    scope.Leave();
}

} // namespace

size_t DocumentTextSkips::CommentsInWorkbook(OpenXMLDocument& package)
{
    auto* workbookPackage = DynamicCast<XLSXDocument>(&package);
    XLSXWorkbook* workbook = workbookPackage ? workbookPackage->GetXLSXWorkbook() : nullptr;
    size_t comments = 0;
    for (uint32_t s = 0; workbook && s < workbook->GetSheetCount(); ++s) {
        XLSXSheet* sheet = workbook->GetSheet(s);
        XMLDocument* part = sheet ? sheet->GetXMLComments() : nullptr;
        XMLTag* root = part ? part->GetRootTag() : nullptr;
        for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
            XMLTag* list = root->GetSubTag(i);
            if (!list || XMLNamespaceScope::LocalName(list->NameView()) != u"commentList")
                continue;
            for (uint32_t k = 0; k < list->GetSubTagCount(); ++k) {
                XMLTag* comment = list->GetSubTag(k);
                if (comment && XMLNamespaceScope::LocalName(comment->NameView()) == u"comment"
                    && XMLHelper::HoldsText(*comment, kMostTreeDepth))
                    ++comments;
            }
        }
    }
    return comments;
}

size_t DocumentTextSkips::NotesInXLSWorkbook(const Workbook& workbook)
{
    // A cell note's record: its cell, its flags and the object holding its
    // text.
    constexpr uint16_t kNoteRecord = 0x001C;
    const XLSDocument* file = XLSReaderWriter::GetXLSDocument(workbook);
    size_t notes = 0;
    for (uint32_t s = 0; file && s < file->GetNumSheets(); ++s) {
        if (const XLSSheet* sheet = file->GetSheet(s))
            notes += sheet->GetNumRecords(kNoteRecord);
    }
    return notes;
}

size_t DocumentTextSkips::ChartsInXLSWorkbook(const Workbook& workbook)
{
    // A substream's type in its BOF: a chart's.
    constexpr uint16_t kChartSubstream = 0x0020;
    const XLSDocument* file = XLSReaderWriter::GetXLSDocument(workbook);
    size_t charts = 0;
    for (uint32_t s = 0; file && s < file->GetNumSheets(); ++s) {
        const XLSSheet* sheet = file->GetSheet(s);
        for (uint32_t i = 0; sheet && i < sheet->GetNumRecords(); ++i) {
            XLSDocumentRecord* record = sheet->GetRecordAt(i);
            auto* bof = record && record->GetRecordNumber() == XLSSubstream::kBOF
                ? DynamicCast<BOF>(record->GetXLSRecord())
                : nullptr;
            if (bof && bof->Getdt() == kChartSubstream)
                ++charts;
        }
    }
    return charts;
}

size_t DocumentTextSkips::TextShapesInXLSWorkbook(const Workbook& workbook)
{
    constexpr uint16_t kObjRecord = 0x005D;
    constexpr uint16_t kTxoRecord = 0x01B6;
    constexpr uint16_t kNoteObject = 0x0019;
    const XLSDocument* file = XLSReaderWriter::GetXLSDocument(workbook);
    size_t shapes = 0;
    auto word = [](const std::vector<uint8_t>& body, size_t at) {
        return at + 2 <= body.size() ? uint16_t(body[at] | body[at + 1] << 8) : uint16_t(0);
    };
    for (uint32_t s = 0; file && s < file->GetNumSheets(); ++s) {
        const XLSSheet* sheet = file->GetSheet(s);
        // The sheet's own records lie at depth 1; an embedded chart's deeper.
        uint32_t depth = 0;
        uint16_t objectType = 0;
        for (uint32_t i = 0; sheet && i < sheet->GetNumRecords(); ++i) {
            XLSDocumentRecord* record = sheet->GetRecordAt(i);
            const uint16_t number = record ? record->GetRecordNumber() : 0;
            if (number == XLSSubstream::kBOF || number == XLSSubstream::kBOF4)
                ++depth;
            else if (number == XLSSubstream::kEOF && depth > 0)
                --depth;
            else if (depth == 1 && number == kObjRecord)
                objectType = word(record->GetRawData(), 4); // ft, cb, then the object's type
            else if (depth == 1 && number == kTxoRecord && word(record->GetRawData(), 10) && objectType != kNoteObject)
                ++shapes; // its cchText
        }
    }
    return shapes;
}

size_t DocumentTextSkips::CommentsInDeck(OpenXMLDocument& package)
{
    auto* deck = DynamicCast<PPTXDocument>(&package);
    PPTXPresentation* parts = deck ? deck->GetPresentation() : nullptr;
    size_t comments = 0;
    for (uint32_t s = 0; parts && s < parts->GetSlideCount(); ++s) {
        if (PPTXSlideBase* slide = parts->GetSlide(s))
            comments += PPTXSlideTextReader::CommentsOnSlide(*deck, *slide);
    }
    return comments;
}

size_t DocumentTextSkips::EquationsInMainPart(const OpenXMLDocument& package)
{
    XMLDocument* tree = package.GetMainPartXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root)
        return 0;
    XMLNamespaceScope scope;
    size_t equations = 0;
    CountEquations(scope, *root, 0, equations);
    return equations;
}

} // namespace kelmo
