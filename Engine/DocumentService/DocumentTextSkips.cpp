/*
 * Counts content that lies outside a document's plain text: comments, cell notes, charts, text
 * shapes, embedded objects, equations and text boxes left unread. The counts come from the parts,
 * records or storages behind an opened document, or from a tally its reader kept, and nothing is
 * edited. Each count stands alone, with no state shared between calls and no order to keep. A
 * document of another kind, or one lacking the structure looked for, counts as zero, so a caller
 * cannot tell "none there" from "not applicable". For embedded objects one entry point picks the
 * way to count by what the opened document holds.
 */
#include "Engine/DocumentService/DocumentTextSkips.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/Relationships.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTExternalObjects.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSlideTextReader.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSSheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"

#include <cstdint>
#include <set>
#include <string_view>

namespace kelmo {

namespace {

// Elements deeper than the reader's own caps hold nothing it read.
constexpr uint32_t kMostTreeDepth = 256;

// Matches the end of the content type, case-sensitively. Both endings are needed because
// "chartex+xml" does not end in "chart+xml"; a type ending in "chartshapes+xml" matches neither.
bool IsChartContentType(std::u16string_view type)
{
    constexpr std::u16string_view kChart = u"chart+xml", kChartEx = u"chartex+xml";
    auto endsWith = [&](std::u16string_view end) {
        return type.size() >= end.size() && type.substr(type.size() - end.size()) == end;
    };
    return endsWith(kChart) || endsWith(kChartEx);
}

// True at the first character that is not a blank. No-break space, line separator and vertical tab
// count as blanks here, so a text of those alone, like an empty one, holds nothing.
bool HoldsText(std::u16string_view text)
{
    for (char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0xA0 && c != 0x2028 && c != u'\v')
            return true;
    }
    return false;
}

// Equations under tag, the scope that of its parent.
void CountEquations(XMLNamespaceScope& scope, XMLTag& tag, uint32_t depth, size_t& equations)
{
    // An equation counts once and its inside is not walked, so an oMath nested in another adds
    // nothing.
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMath, u"oMath")) {
        ++equations;
        return;
    }
    if (depth >= kMostTreeDepth)
        return;
    XMLTag* under = &tag;
    scope.Enter(tag);
    // AlternateContent offers the same content in several forms. Walking the preferred branch
    // alone keeps an equation and its fallback from being counted twice; with no preferred branch,
    // nothing below is counted.
    if (DOCXNameIs(scope, tag, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent")) {
        under = DOCXParagraphWalker::GetPreferredBranch(scope, tag);
        if (under)
            scope.Enter(*under);
    }
    for (uint32_t i = 0; under && i < under->GetSubTagCount(); ++i) {
        if (XMLTag* child = under->GetSubTag(i))
            CountEquations(scope, *child, depth + 1, equations);
    }
    // Undoes the second Enter, made when a branch was chosen. The Leave after it pairs with the
    // Enter for tag itself, so the caller gets its scope back at the same level on each path.
    if (under && under != &tag)
        scope.Leave();
    scope.Leave();
}

// Looks at the storages directly under the root. A name such as "MBD0001" is one object, while
// "MBD" alone is too short to count. ObjectPool is a holder: with three storages inside it adds
// three and nothing for itself. Streams fail the cast and are passed over.
size_t EmbeddedObjectsInCompoundFile(const CompoundFile& file)
{
    size_t objects = 0;
    for (CompoundFileObject* object : file.CopyChildren(nullptr)) {
        auto* storage = DynamicCast<CompoundFileStorage>(object);
        const String* name = storage ? storage->GetName() : nullptr;
        if (!name)
            continue;
        std::u16string_view named = name->View();
        if (named.size() > 3 && (named.substr(0, 3) == u"MBD"))
            ++objects;
        else if (named == u"ObjectPool") {
            for (CompoundFileObject* inside : file.CopyChildren(storage)) {
                if (DynamicCast<CompoundFileStorage>(inside))
                    ++objects;
            }
        }
    }
    return objects;
}

// Goes from the deck's PPT info to its document container and that container's list of external
// objects. Entries holding something other than an embedded OLE object are not counted. A missing
// link in that chain leaves the list null and the count zero.
size_t EmbeddedObjectsInPPTDeck(const PresentationDocument& presentation)
{
    PPTInfo* info = PPTReaderWriter::GetPPTInfo(&presentation);
    const DocumentContainer* document = info ? PPTHelper::GetDocumentContainer(info) : nullptr;
    const ExObjListContainer* list = document ? document->exObjList.get() : nullptr;
    size_t objects = 0;
    // The list's entries follow its atom.
    constexpr size_t kEntries = 1;
    for (size_t i = 0; list && i < list->Children(kEntries).size(); ++i) {
        auto* entry = dynamic_cast<const ExObjListSubContainer*>(list->Children(kEntries)[i].get());
        if (entry && dynamic_cast<const ExOleEmbedContainer*>(entry->m_pContainedItem_.get()))
            ++objects;
    }
    return objects;
}

} // namespace

// Walks each sheet's comments part: root, then commentList, then comment. A sheet without such a
// part adds nothing.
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
            // Compared by local name, so the prefix the file gives its elements does not matter.
            if (!list || XMLNamespaceScope::LocalName(list->NameView()) != u"commentList")
                continue;
            for (uint32_t k = 0; k < list->GetSubTagCount(); ++k) {
                XMLTag* comment = list->GetSubTag(k);
                // A comment without text is left out of the count.
                if (comment && XMLNamespaceScope::LocalName(comment->NameView()) == u"comment"
                    && XMLHelper::HoldsText(*comment, kMostTreeDepth))
                    ++comments;
            }
        }
    }
    return comments;
}

// Sums the note records of each sheet by record number. Their text is not looked at, so a note
// with empty text counts here, unlike an empty comment in CommentsInWorkbook.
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

// Tests the type in each BOF among a sheet's records, without tracking nesting, so a chart
// substream counts at whatever depth it lies. A sheet with three embedded charts adds three.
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

// Pairs each text record with the object record before it, since the object's type is held there
// and the text's length in the other. Cell notes are excluded because NotesInXLSWorkbook counts
// them.
size_t DocumentTextSkips::TextShapesInXLSWorkbook(const Workbook& workbook)
{
    constexpr uint16_t kObjRecord = 0x005D;
    constexpr uint16_t kTxoRecord = 0x01B6;
    constexpr uint16_t kNoteObject = 0x0019;
    const XLSDocument* file = XLSReaderWriter::GetXLSDocument(workbook);
    size_t shapes = 0;
    // Reads a little-endian 16-bit value: bytes 19 00 (hex) give 0x0019. A body too short for both
    // bytes gives 0, which for the text length means no shape is counted.
    auto word = [](const std::vector<uint8_t>& body, size_t at) {
        return at + 2 <= body.size() ? uint16_t(body[at] | body[at + 1] << 8) : uint16_t(0);
    };
    for (uint32_t s = 0; file && s < file->GetNumSheets(); ++s) {
        const XLSSheet* sheet = file->GetSheet(s);
        // The sheet's own records lie at depth 1; an embedded chart's deeper.
        uint32_t depth = 0;
        // Carries the type from an object record to the text record that follows; it starts afresh
        // for each sheet.
        uint16_t objectType = 0;
        for (uint32_t i = 0; sheet && i < sheet->GetNumRecords(); ++i) {
            XLSDocumentRecord* record = sheet->GetRecordAt(i);
            // A null record gets number 0, which matches no branch below.
            const uint16_t number = record ? record->GetRecordNumber() : 0;
            // The sheet's BOF brings depth to 1, an embedded chart's to 2, and the chart's EOF
            // back to 1. The older BOF must raise it too, or its EOF would end the sheet's level
            // early. The test for depth above 0 keeps a stray EOF from wrapping the unsigned
            // count.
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

// Goes through the presentation's slides and leaves the counting on each to PPTXSlideTextReader. A
// package that is not a PPTX gives zero.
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

// Comments are reached through a slide's container, its programmable tags and the PP10 data in
// them. A slide lacking one of these, or whose container is of another type, adds nothing.
// Comments of blanks alone are not counted.
size_t DocumentTextSkips::CommentsInPPTDeck(const PresentationDocument& presentation)
{
    size_t comments = 0;
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        auto* container = dynamic_cast<const SlideContainer*>(slide->m_pContainer.get());
        const PP10SlideBinaryTagData* data = container && container->slideProgTagsContainer
            ? container->slideProgTagsContainer->GetPP10Data()
            : nullptr;
        for (size_t i = 0; data && i < data->rgComment10Container.size(); ++i) {
            const Comment10TextAtom* text = data->rgComment10Container[i]->commentTextAtom.get();
            if (text && HoldsText(text->GetText()))
                ++comments;
        }
    }
    return comments;
}

// Finds objects through the relationships of the package's parts, not by folder or file name.
// Targets are gathered in a set, so an object that two slides refer to counts once.
size_t DocumentTextSkips::EmbeddedObjectsInPackage(const OpenXMLDocument& package)
{
    const ZipFile* zip = package.GetZipFile();
    std::set<std::u16string> objects;
    for (uint32_t i = 0; zip && i < zip->GetCount(); ++i) {
        const ZippedFile* entry = zip->GetZippedFileAt(i);
        const String* name = entry ? entry->GetFilePath() : nullptr;
        if (!name)
            continue;
        // "dir/_rels/part.rels" holds the relationships of "dir/part".
        std::u16string_view path = name->View();
        constexpr std::u16string_view kRels = u"_rels/";
        constexpr std::u16string_view kSuffix = u".rels";
        const size_t folder = path.rfind(kRels);
        // The part name must follow "_rels/" directly and end in ".rels". As the suffix has no
        // slash, it lies wholly after the folder, so the length worked out below cannot wrap.
        if (folder == std::u16string_view::npos || path.size() < kSuffix.size()
            || path.substr(path.size() - kSuffix.size()) != kSuffix
            || path.find(u'/', folder + kRels.size()) != std::u16string_view::npos)
            continue;
        // "ppt/slides/_rels/slide1.xml.rels" gives "ppt/slides/" and then "slide1.xml", the part
        // the relationships belong to.
        std::u16string source(path.substr(0, folder));
        source += path.substr(folder + kRels.size(), path.size() - folder - kRels.size() - kSuffix.size());
        // The package's own "_rels/.rels" leaves an empty name: it belongs to no part and is
        // skipped.
        if (source.empty() || source.back() == u'/')
            continue;
        Ref<String> sourceName = String::Create(std::move(source));
        // A chart's workbook holds the data the chart's own part caches
        // and draws: no object of its own.
        const ContentTypes* types = package.GetContentTypes();
        RefPtr<String> sourceType = types ? types->GetContentTypeForPartName(sourceName.get()) : nullptr;
        if (sourceType && IsChartContentType(sourceType->View()))
            continue;
        RefPtr<Relationships> relationships = package.ReadPartRelationships(sourceName.get());
        for (uint32_t r = 0; relationships && r < relationships->GetCount(); ++r) {
            const Relationship* relationship = relationships->GetRelationshipAt(r);
            const String* type = relationship ? relationship->GetType() : nullptr;
            // An external target is a link to something outside the package, so it is not
            // embedded.
            if (!type || relationship->IsExternal())
                continue;
            std::u16string_view kind = type->View();
            // Keeps what follows the last slash, so a type is known by its final word whichever
            // namespace precedes it; a type without a slash is taken whole.
            kind = kind.substr(kind.rfind(u'/') == std::u16string_view::npos ? 0 : kind.rfind(u'/') + 1);
            if (kind != u"oleObject" && kind != u"package")
                continue;
            // The lookup key, rather than the target as written, is what makes two references to
            // one entry equal.
            if (RefPtr<String> target = OpenXMLDocument::ResolveTarget(sourceName.get(), *relationship))
                objects.insert(ZipFile::LookupKey(target->View()));
        }
    }
    return objects.size();
}

// The package is asked for first because a document read from one can hold a model as well, and
// the branches below look for the binary file behind a model. Plain text has neither and ends at
// zero.
size_t DocumentTextSkips::EmbeddedObjects(const ServiceDocument& opened)
{
    if (const OpenXMLDocument* package = opened.GetPackage())
        return EmbeddedObjectsInPackage(*package);
    if (Document1* document = opened.GetWordDocument()) {
        const DOCDocument* file = DOCReaderWriter::GetDOCDocument(document);
        return file && file->m_pCompoundFile_ ? EmbeddedObjectsInCompoundFile(*file->m_pCompoundFile_) : 0;
    }
    if (const Workbook* workbook = opened.GetWorkbook()) {
        // A workbook with no XLS file behind it, such as one read from CSV, gives zero.
        const XLSDocument* file = XLSReaderWriter::GetXLSDocument(*workbook);
        const CompoundFile* compound = file ? file->GetCompoundFile() : nullptr;
        return compound ? EmbeddedObjectsInCompoundFile(*compound) : 0;
    }
    if (const PresentationDocument* presentation = opened.GetPresentation())
        return EmbeddedObjectsInPPTDeck(*presentation);
    return 0;
}

// Nothing is walked here: the tally is kept on the DOC file itself. Documents not read from a DOC
// file give zero.
size_t DocumentTextSkips::UnreadTextBoxes(const ServiceDocument& opened)
{
    Document1* document = opened.GetWordDocument();
    const DOCDocument* file = document ? DOCReaderWriter::GetDOCDocument(document) : nullptr;
    return file ? file->m_ulUnreadTextBoxes : 0;
}

// Walks the main part's tree from its root with a fresh namespace scope. Equations in other parts,
// such as headers or footnotes, are not counted.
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
