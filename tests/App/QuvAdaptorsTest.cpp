/*
 * Tests the QuvAdaptors functions, a thin surface over the engine's word, spreadsheet and
 * presentation models. The reader and writer tests open bytes or files, save them and open the
 * result again, checking the error codes left in an ErrorOb when that fails; several take their
 * input from a corpus listed in a manifest and skip when none of it is found. The worksheet tests
 * pass small edit structures to one perform function, whose flag chooses between asking whether an
 * edit is allowed and doing it. The remaining tests cover shapes, slides, dates, sections and page
 * headers.
 */
#include "App/Classes/Adaptors/QuvAdaptors.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"

#include "App/AppTestSupport.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

namespace qa = QuvAdaptors;

using apptest::S;

// Arguments go column first, then row, both from 0, so (1, 2) is the cell B3.
std::string Value(Worksheet& sheet, int32_t col, int32_t row)
{
    return sheet.GetCellValue(col, row)->UTF8();
}

// ---- Entry points

TEST(QuvAdaptorsEntryPoints, NewDocumentsSaveAndReopen)
{
    Ref<Document1> document = qa::DOCXReaderWriter::document(nullptr);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> bytes = qa::DOCXReaderWriter::dataFromDocument(document.get(), error.get(), nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(qa::DOCXReaderWriter::documentFromData(bytes.get(), error.get(), qa::DocumentUIInfo::info().get()));

    Ref<Workbook> workbook = qa::XLSXReaderWriter::documentWithName(S(u"Data").get());
    ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
    EXPECT_EQ(workbook->GetSheetName(0)->UTF8(), "Data");
    // Written as text into B3 and read back through a full save and reopen, so both the writer and
    // the reader have to keep the cell's position.
    workbook->FindWorksheetByIndex(0)->SetCellValue(1, 2, S(u"42").get(), nullptr);
    bytes = qa::XLSXReaderWriter::dataFromDocument(workbook.get(), error.get(), nullptr);
    ASSERT_TRUE(bytes);
    RefPtr<Workbook> reopened = qa::XLSXReaderWriter::documentFromData(bytes.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Value(*reopened->FindWorksheetByIndex(0), 1, 2), "42");

    Ref<PresentationDocument> deck = qa::PPTXReaderWriter::document();
    bytes = qa::PPTXReaderWriter::dataFromDocument(deck.get(), error.get(), nullptr);
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck2 = qa::PPTXReaderWriter::documentFromData(bytes.get(), error.get(), nullptr);
    ASSERT_TRUE(deck2);
    // The count is compared with the deck that was saved, which keeps the test independent of how
    // many slides a new deck starts with.
    EXPECT_EQ(qa::slideCount(*deck2), qa::slideCount(*deck));
}

TEST(QuvAdaptorsEntryPoints, UnreadableInputAnswersTheReadErrorCode)
{
    const std::string missing = "/nonexistent/kelmo-adaptor-test.docx";
    Ref<Data> empty = Data::Create();
    // Starts with a ZIP local header signature and then breaks off, so a reader that trusts the
    // first four bytes gets past its format check and fails later.
    Ref<Data> junk = Data::Create(std::vector<uint8_t> { 'P', 'K', 3, 4, 0, 0, 1, 2, 3 });
    struct Case {
        const char* what;
        std::function<bool(ErrorOb*)> open; // true when it answered a document
    };
    const Case cases[] = {
        { "missing DOCX file",
            [&](ErrorOb* e) { return bool(qa::DOCXReaderWriter::documentFromFile(missing, e, nullptr)); } },
        { "missing XLSX file",
            [&](ErrorOb* e) { return bool(qa::XLSXReaderWriter::documentFromFile(missing, e, nullptr)); } },
        { "missing PPTX file",
            [&](ErrorOb* e) { return bool(qa::PPTXReaderWriter::documentFromFile(missing, e, nullptr)); } },
        { "a folder", [&](ErrorOb* e) { return bool(qa::DOCXReaderWriter::documentFromFile("/tmp", e, nullptr)); } },
        { "zero-length DOCX",
            [&](ErrorOb* e) { return bool(qa::DOCXReaderWriter::documentFromData(empty.get(), e, nullptr)); } },
        { "truncated ZIP as XLSX",
            [&](ErrorOb* e) { return bool(qa::XLSXReaderWriter::documentFromData(junk.get(), e, nullptr)); } },
        { "no data as PPTX",
            [&](ErrorOb* e) { return bool(qa::PPTXReaderWriter::documentFromData(nullptr, e, nullptr)); } },
        { "DOC", [&](ErrorOb* e) { return bool(qa::DOCReaderWriter::documentFromData(junk.get(), e, nullptr)); } },
        { "DOC file", [&](ErrorOb* e) { return bool(qa::DOCReaderWriter::documentFromFile(missing, e, nullptr)); } },
        { "XLS", [&](ErrorOb* e) { return bool(qa::XLSReaderWriter::documentFromData(junk.get(), e, nullptr)); } },
        { "XLS file", [&](ErrorOb* e) { return bool(qa::XLSReaderWriter::documentFromFile(missing, e, nullptr)); } },
        { "PPT", [&](ErrorOb* e) { return bool(qa::PPTReaderWriter::documentFromData(junk.get(), e, nullptr)); } },
        { "PPT file", [&](ErrorOb* e) { return bool(qa::PPTReaderWriter::documentFromFile(missing, e, nullptr)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new error object for each case keeps a code left by an earlier failure from passing
        // this check.
        Ref<ErrorOb> error = ErrorOb::Create();
        EXPECT_FALSE(c.open(error.get()));
        EXPECT_NE(error->GetErrorCode(), 0);
        // The same failure with no error object must also answer null, so the readers cannot
        // assume that one was given.
        EXPECT_FALSE(c.open(nullptr));
    }
    // The first loop accepts any nonzero code; these four cases, one for each of four readers,
    // must give exactly 0x8001.
    for (const char* missingName : { "missing DOCX file", "DOC", "XLS file", "PPT" }) {
        for (const Case& c : cases) {
            // The std::string makes this a comparison of the text; two char pointers would be
            // compared by address.
            if (std::string(c.what) != missingName)
                continue;
            Ref<ErrorOb> error = ErrorOb::Create();
            c.open(error.get());
            EXPECT_EQ(error->GetErrorCode(), 0x8001) << c.what;
        }
    }
    Ref<ErrorOb> error = ErrorOb::Create();
    // Saving without a document fails with the same code as reading something unreadable.
    EXPECT_FALSE(qa::DOCReaderWriter::dataFromDocument(nullptr, error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), 0x8001);
}

// One row of the corpus manifest.
struct CorpusFile {
    std::string path, format, encrypted, password;
};

// Reads the tab-separated manifest into rows. A manifest that cannot be opened gives an empty
// list, which the callers turn into a skipped test.
std::vector<CorpusFile> CorpusRows()
{
    std::vector<CorpusFile> rows;
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins when it is set and not empty; otherwise the directory built in
    // by the macro is used. The null test has to come first, since getenv answers null for an
    // unset name.
    const std::string root = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/";
    std::ifstream manifest(root + "MANIFEST.tsv");
    std::string line;
    // Drops the header row, which would otherwise be taken for a file.
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        // Field 5 is the highest index used, so shorter rows are left out rather than read past
        // their end.
        if (fields.size() >= 6)
            rows.push_back({ root + fields[0], fields[1], fields[3], fields[5] });
    }
    return rows;
}

TEST(QuvAdaptorsEntryPoints, EncryptedCorpusDOCXAsksForItsPassword)
{
    size_t checked = 0;
    for (const CorpusFile& row : CorpusRows()) {
        // A row without a password in the manifest cannot take part, because the last step has to
        // open the file.
        if (row.format != "docx" || row.encrypted != "yes" || row.password.empty())
            continue;
        SCOPED_TRACE(row.path);
        Ref<ErrorOb> error = ErrorOb::Create();
        EXPECT_FALSE(qa::DOCXReaderWriter::documentFromFile(row.path, error.get(), qa::DocumentUIInfo::info().get()));
        // The codes tell two situations apart: 0x8000 when no password was given and 0x8002 when
        // the one given is wrong. A caller can use this to choose between asking and asking again.
        EXPECT_EQ(error->GetErrorCode(), 0x8000);
        error = ErrorOb::Create();
        EXPECT_FALSE(qa::DOCXReaderWriter::documentFromFile(
            row.path, error.get(), qa::DocumentUIInfo::infoWithPassword(S(u"not the password").get()).get()));
        EXPECT_EQ(error->GetErrorCode(), 0x8002);
        error = ErrorOb::Create();
        Ref<String> password = String::CreateFromUTF8Lossy(row.password);
        // The plain name is the engine's options type; the class of the same name under qa holds
        // the functions that create it.
        Ref<DocumentUIInfo> info = qa::DocumentUIInfo::infoWithPassword(password.get());
        RefPtr<Document1> document = qa::DOCXReaderWriter::documentFromFile(row.path, error.get(), info.get());
        ASSERT_TRUE(document) << error->GetErrorCode();
        // Saved with the same options, the file stays protected by the
        // same password.
        RefPtr<Data> saved = qa::DOCXReaderWriter::dataFromDocument(document.get(), error.get(), info.get());
        ASSERT_TRUE(saved);
        Ref<ErrorOb> again = ErrorOb::Create();
        // Opening the saved bytes without a password is what shows that the save encrypted them;
        // opening them with the password alone would not.
        EXPECT_FALSE(qa::DOCXReaderWriter::documentFromData(saved.get(), again.get(), nullptr));
        EXPECT_EQ(again->GetErrorCode(), 0x8000);
        EXPECT_TRUE(qa::DOCXReaderWriter::documentFromData(saved.get(), again.get(), info.get()));
        ++checked;
    }
    // Without this a run that found no matching file would count as a pass.
    if (checked == 0)
        GTEST_SKIP() << "no encrypted DOCX in the corpus";
}

// The XLS entry points read a workbook's records into the model, and write
// an edited one back: reopened, the edit is there and the rest as read.
TEST(QuvAdaptorsEntryPoints, XLSWorkbookOpensAndSavesEdits)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/generated/gen-xls-xlwt.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no corpus";
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Workbook> workbook = qa::XLSReaderWriter::documentFromFile(path, error.get(), nullptr);
    ASSERT_TRUE(workbook) << error->GetErrorCode();
    EXPECT_EQ(error->GetErrorCode(), 0);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    // Answers an empty string when the cell is absent or has no text, so a lost cell fails the
    // comparison instead of ending the test on a null pointer.
    auto shown = [](Worksheet& where, int32_t col, int32_t row) {
        RefPtr<Cell> cell = where.GetCell(col, row);
        RefPtr<String> text = cell ? cell->GetValueString() : nullptr;
        return text ? text->UTF8() : std::string();
    };
    EXPECT_EQ(shown(*sheet, 0, 0), "Label");
    EXPECT_EQ(shown(*sheet, 1, 1), "42");
    // The edit goes to D2, away from A1 and B2, whose values are checked again after reopening to
    // show that the rest of the records survived.
    sheet->SetCellValue(3, 1, S(u"edited").get(), nullptr);
    RefPtr<Data> saved = qa::XLSReaderWriter::dataFromDocument(workbook.get(), error.get(), nullptr);
    ASSERT_TRUE(saved) << error->GetErrorCode();
    RefPtr<Workbook> reopened = qa::XLSReaderWriter::documentFromData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reopened);
    Worksheet* again = reopened->FindWorksheetByIndex(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(shown(*again, 3, 1), "edited");
    EXPECT_EQ(shown(*again, 0, 0), "Label");
    EXPECT_EQ(shown(*again, 1, 1), "42");
    // A workbook that is not one the records hold has nothing to write.
    Ref<Workbook> other = qa::XLSXReaderWriter::documentWithName(S(u"Sheet1").get());
    Ref<ErrorOb> refused = ErrorOb::Create();
    EXPECT_FALSE(qa::XLSReaderWriter::dataFromDocument(other.get(), refused.get(), nullptr));
    EXPECT_NE(refused->GetErrorCode(), 0);
}

// A protected DOC opens into the model only with its password, and saves
// from its records under the same password.
TEST(QuvAdaptorsEntryPoints, EncryptedCorpusDOCOpensIntoTheModel)
{
    size_t checked = 0;
    for (const CorpusFile& row : CorpusRows()) {
        if (row.format != "doc" || row.encrypted != "yes" || row.password.empty())
            continue;
        SCOPED_TRACE(row.path);
        Ref<ErrorOb> error = ErrorOb::Create();
        EXPECT_FALSE(qa::DOCReaderWriter::documentFromFile(row.path, error.get(), qa::DocumentUIInfo::info().get()));
        EXPECT_EQ(error->GetErrorCode(), 0x8000);
        error = ErrorOb::Create();
        EXPECT_FALSE(qa::DOCReaderWriter::documentFromFile(
            row.path, error.get(), qa::DocumentUIInfo::infoWithPassword(S(u"not the password").get()).get()));
        EXPECT_EQ(error->GetErrorCode(), 0x8002);
        error = ErrorOb::Create();
        Ref<String> password = String::CreateFromUTF8Lossy(row.password);
        Ref<DocumentUIInfo> info = qa::DocumentUIInfo::infoWithPassword(password.get());
        RefPtr<Document1> document = qa::DOCReaderWriter::documentFromFile(row.path, error.get(), info.get());
        ASSERT_TRUE(document) << error->GetErrorCode();
        // Copied into a string of its own, to be compared after the document has been saved and
        // opened again.
        const std::u16string text(document->GetDocumentContent()->GetText()->View());
        EXPECT_FALSE(text.empty());
        RefPtr<Data> saved = qa::DOCReaderWriter::dataFromDocument(document.get(), error.get(), info.get());
        ASSERT_TRUE(saved);
        Ref<ErrorOb> again = ErrorOb::Create();
        EXPECT_FALSE(qa::DOCReaderWriter::documentFromData(saved.get(), again.get(), nullptr));
        EXPECT_EQ(again->GetErrorCode(), 0x8000);
        RefPtr<Document1> reopened = qa::DOCReaderWriter::documentFromData(saved.get(), again.get(), info.get());
        ASSERT_TRUE(reopened);
        // The whole text is compared, so a save that lost or reordered characters fails even
        // though the file opens.
        EXPECT_EQ(std::u16string(reopened->GetDocumentContent()->GetText()->View()), text);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no protected DOC with a known password in the corpus";
}

// A PPT deck opens into the model through the adaptors and saves from its
// records: a deck of one edit comes back byte for byte. A protected one
// asks for its password and refuses a wrong one.
TEST(QuvAdaptorsEntryPoints, CorpusPPTOpensIntoTheModel)
{
    size_t checked = 0;
    for (const CorpusFile& row : CorpusRows()) {
        // Limits the test to two decks picked by file name, because the slide counts expected
        // below, 5 and 1, hold for those decks.
        if (row.format != "ppt"
            || (row.path.find("gen-pptx-lo.ppt") == std::string::npos
                && row.path.find("Password_Protected-hello.ppt") == std::string::npos))
            continue;
        SCOPED_TRACE(row.path);
        Ref<ErrorOb> error = ErrorOb::Create();
        // The manifest decides the branch: the protected deck goes through the no, wrong and right
        // password steps, the plain one through the stream comparison.
        if (row.encrypted == "yes") {
            EXPECT_FALSE(qa::PPTReaderWriter::documentFromFile(row.path, error.get(), nullptr));
            EXPECT_EQ(error->GetErrorCode(), 0x8000);
            error = ErrorOb::Create();
            // The options are built on the engine's own type here, with the password set
            // afterwards, and the adaptor must accept them just the same.
            Ref<PresentationUIInfo> wrong = PresentationUIInfo::Create();
            wrong->SetPassword(S(u"not the password"));
            EXPECT_FALSE(qa::PPTReaderWriter::documentFromFile(row.path, error.get(), wrong.get()));
            EXPECT_EQ(error->GetErrorCode(), 0x8002);
            error = ErrorOb::Create();
            Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
            info->SetPassword(String::CreateFromUTF8Lossy(row.password));
            RefPtr<PresentationDocument> deck
                = qa::PPTReaderWriter::documentFromFile(row.path, error.get(), info.get());
            ASSERT_TRUE(deck) << error->GetErrorCode();
            EXPECT_EQ(deck->GetSlideCount(), 1u);
            // A protected deck saves under its password: the saved bytes
            // open with it and ask for it without.
            RefPtr<Data> saved = qa::PPTReaderWriter::dataFromDocument(deck.get(), error.get(), info.get());
            ASSERT_TRUE(saved) << error->GetErrorCode();
            error = ErrorOb::Create();
            EXPECT_FALSE(qa::PPTReaderWriter::documentFromData(saved.get(), error.get(), nullptr));
            EXPECT_EQ(error->GetErrorCode(), 0x8000);
            error = ErrorOb::Create();
            RefPtr<PresentationDocument> again
                = qa::PPTReaderWriter::documentFromData(saved.get(), error.get(), info.get());
            ASSERT_TRUE(again) << error->GetErrorCode();
            EXPECT_EQ(again->GetSlideCount(), 1u);
        } else {
            RefPtr<PresentationDocument> deck = qa::PPTReaderWriter::documentFromFile(row.path, error.get(), nullptr);
            ASSERT_TRUE(deck) << error->GetErrorCode();
            EXPECT_EQ(deck->GetSlideCount(), 5u);
            // Opening must not mark the deck as changed.
            EXPECT_FALSE(deck->IsDirty());
            RefPtr<Data> saved = qa::PPTReaderWriter::dataFromDocument(deck.get(), error.get(), nullptr);
            ASSERT_TRUE(saved);
            RefPtr<Data> original = DocumentService::ReadFile(row.path);
            ASSERT_TRUE(original);
            // The record streams come back as they were read.
            RefPtr<CompoundFile> before = CompoundFileHelper::ReadCompoundFileFromData(original.get());
            RefPtr<CompoundFile> after = CompoundFileHelper::ReadCompoundFileFromData(saved.get());
            ASSERT_TRUE(before && after);
            // The comparison is made stream by stream, not over the two files as a whole, so the
            // container around the streams may be laid out differently. The leading backslash
            // places each name at the root of the container.
            for (const char16_t* name : { u"\\PowerPoint Document", u"\\Current User" }) {
                Ref<String> path = String::Create(name);
                // The cast gives null both when the entry is absent and when it is not a stream,
                // and the assertion below stops on either.
                auto* a = dynamic_cast<CompoundFileStream*>(before->FindCompoundFileObject(path.get()));
                auto* b = dynamic_cast<CompoundFileStream*>(after->FindCompoundFileObject(path.get()));
                ASSERT_TRUE(a && b);
                // Each stream is loaded from its own container before its bytes and length are
                // used.
                ASSERT_TRUE(CompoundFileHelper::LoadCompoundFileStream(*before, *a)
                    && CompoundFileHelper::LoadCompoundFileStream(*after, *b));
                // With both ends given, std::equal also fails when the lengths differ, so a stream
                // cut short cannot pass as a matching prefix.
                EXPECT_TRUE(std::equal(a->GetBytes(), a->GetBytes() + a->GetDataLength(), b->GetBytes(),
                    b->GetBytes() + b->GetDataLength()));
            }
        }
        ++checked;
    }
    // A presentation not read from PPT has no PPT form yet.
    Ref<ErrorOb> refused = ErrorOb::Create();
    // A new deck made through the PPTX side has no PPT records behind it, so the save is refused
    // with a code.
    Ref<PresentationDocument> fresh = qa::PPTXReaderWriter::document();
    EXPECT_FALSE(qa::PPTReaderWriter::dataFromDocument(fresh.get(), refused.get(), nullptr));
    EXPECT_NE(refused->GetErrorCode(), 0);
    if (checked == 0)
        GTEST_SKIP() << "the corpus PPT decks are missing";
}

// Cut copies of small corpus packages, at the end of their own buffers so
// an over-read shows: every one answers null and a code.
TEST(QuvAdaptorsEntryPoints, TruncatedCorpusPackagesAnswerACode)
{
    // Counts the packages used for each format; indexing a format not seen yet creates its count
    // at 0. Two for each format keep the test short.
    std::map<std::string, int> taken;
    size_t checked = 0;
    for (const CorpusFile& row : CorpusRows()) {
        if ((row.format != "docx" && row.format != "xlsx" && row.format != "pptx") || row.encrypted != "no"
            || taken[row.format] >= 2)
            continue;
        std::ifstream in(row.path, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The lower limit keeps size minus 22 from wrapping round below zero, and the upper one
        // bounds the work. A file passed over here has not been counted, so a later one can take
        // its place.
        if (whole.size() < 64 || whole.size() > 40000)
            continue;
        ++taken[row.format];
        SCOPED_TRACE(row.path);
        // A package of 3000 bytes is cut to 0, 1, 30, 1000, 1500, 2978 and 2999 bytes. A ZIP keeps
        // its directory at the end, so even the cut of one byte must be refused.
        for (size_t length : { size_t(0), size_t(1), size_t(30), whole.size() / 3, whole.size() / 2, whole.size() - 22,
                 whole.size() - 1 }) {
            // The vector holds exactly the cut bytes, so a read beyond them leaves its storage and
            // does not land in the rest of the package.
            Ref<Data> cut = Data::Create(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
            Ref<ErrorOb> error = ErrorOb::Create();
            bool opened = false;
            if (row.format == "docx")
                opened = bool(qa::DOCXReaderWriter::documentFromData(cut.get(), error.get(), nullptr));
            else if (row.format == "xlsx")
                opened = bool(qa::XLSXReaderWriter::documentFromData(cut.get(), error.get(), nullptr));
            else
                opened = bool(qa::PPTXReaderWriter::documentFromData(cut.get(), error.get(), nullptr));
            EXPECT_FALSE(opened) << length;
            EXPECT_NE(error->GetErrorCode(), 0) << length;
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "no small corpus packages";
}

TEST(QuvAdaptorsEntryPoints, CSVFilesOpenAndSheetsSaveAsCSV)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelmo-quvadaptors-csv";
    std::filesystem::create_directories(folder);
    const std::string source = (folder / "in.csv").string();
    // The second line has a quoted field with a comma inside, so a reader that splits on each
    // comma would give three columns.
    std::ofstream(source, std::ios::binary) << "name,count\n\"a, b\",3\n";
    // A marker value, to show that opening a missing file answers null and leaves the reason as it
    // was.
    std::string reason = "untouched";
    RefPtr<Workbook> workbook = qa::SpreadsheetCSV::documentFromFile(source, &reason);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(Value(sheet, 0, 1), "a, b");
    EXPECT_EQ(Value(sheet, 1, 1), "3");
    EXPECT_FALSE(qa::SpreadsheetCSV::documentFromFile((folder / "missing.csv").string(), &reason));
    EXPECT_EQ(reason, "untouched");

    const std::string target = (folder / "out.csv").string();
    // qa::Workbook is the adaptor class with the save function; the plain Workbook is the engine's
    // model.
    ASSERT_TRUE(qa::Workbook::saveDocumentToCSVFile(&sheet, target, &reason));
    std::ifstream written(target, std::ios::binary);
    std::stringstream text;
    text << written.rdbuf();
    // The writer has to put the quotes back, or the comma in the value would split the cell on the
    // next read.
    EXPECT_NE(text.str().find("\"a, b\""), std::string::npos);
    // The file just written is read again and its four cells compared, so reader and writer are
    // held to the same quoting rules.
    RefPtr<Workbook> back = qa::SpreadsheetCSV::documentFromFile(target, &reason);
    ASSERT_TRUE(back);
    for (int32_t col : { 0, 1 }) {
        for (int32_t row : { 0, 1 })
            EXPECT_EQ(Value(*back->FindWorksheetByIndex(0), col, row), Value(sheet, col, row));
    }
    // The parent folders do not exist and are not created for the caller. Unlike a failed open, a
    // failed save fills in the reason.
    EXPECT_FALSE(qa::Workbook::saveDocumentToCSVFile(&sheet, (folder / "no/such/dir.csv").string(), &reason));
    EXPECT_NE(reason.find("cannot write"), std::string::npos);
    EXPECT_FALSE(qa::Workbook::saveDocumentToCSVFile(nullptr, target, &reason));
    std::filesystem::remove_all(folder);
}

TEST(QuvAdaptorsOptions, PasswordsAndFlags)
{
    Ref<String> secret = S(u"secret");
    EXPECT_FALSE(qa::DocumentUIInfo::info()->GetPassword());
    // Options made without arguments ask for the document to be marked clean once it is saved; the
    // false passed below turns that off.
    EXPECT_TRUE(qa::DocumentUIInfo::info()->m_bSetCleanOnSave);
    EXPECT_EQ(qa::DocumentUIInfo::info()->GetProgress(), 0);
    EXPECT_EQ(qa::DocumentUIInfo::infoWithPassword(secret.get())->GetPassword()->UTF8(), "secret");
    EXPECT_FALSE(qa::DocumentUIInfo::infoWithPassword(nullptr)->GetPassword());
    EXPECT_FALSE(qa::DocumentUIInfo::infoWithPassword(secret.get(), false)->m_bSetCleanOnSave);
    EXPECT_EQ(qa::WorkbookUIInfo::infoWithPassword(secret.get(), false)->GetPassword()->UTF8(), "secret");
    // The second argument of this function sets password support, while infoWithPassword leaves
    // support on.
    EXPECT_FALSE(qa::WorkbookUIInfo::infoWithPasswordSupport(nullptr, false)->m_bSupportPasswordProtection);
    EXPECT_TRUE(qa::WorkbookUIInfo::infoWithPassword(nullptr)->m_bSupportPasswordProtection);
    EXPECT_FALSE(qa::PresentationUIInfo::infoWithPassword(nullptr)->GetPassword());
    EXPECT_EQ(qa::PresentationUIInfo::infoWithPassword(secret.get(), false)->GetPassword()->UTF8(), "secret");
}

// ---- Worksheet edits

// A back-end answering the permission questions as told, counting them.
class VerdictBackEnd final : public LowLevelWorksheet {
public:
    static Ref<VerdictBackEnd> Create(Worksheet* sheet) { return adoptRef(new VerdictBackEnd(sheet)); }
    // The comma operator counts the question first and then gives the canned answer, so asked
    // grows even when the edit is refused.
    int32_t CanEditCells(int32_t, int32_t, int32_t, int32_t) override { return ++asked, answer; }
    int32_t CanDeleteCells(int32_t, int32_t, int32_t, int32_t) override { return ++asked, answer; }
    int32_t CanInsertCols(int32_t, int32_t) override { return ++asked, answer; }
    int32_t CanInsertRows(int32_t, int32_t) override { return ++asked, answer; }
    // 0 allows the edit; any other value is the verdict to be passed on.
    int32_t answer = 0;
    // Lets a test show that a refusal was decided before the back-end was consulted.
    int asked = 0;

private:
    explicit VerdictBackEnd(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
};

struct Book {
    // Declared before sheet because the constructor's initialiser creates the sheet from it.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet;
    // Fills a block of 4 by 4 cells with their own names: column 1, row 2 gets 'A' + 1 and '1' +
    // 2, which is "B3". A moved or lost cell can then be told from its text.
    Book() : sheet(workbook->CreateEmptyWorksheet(S(u"Sheet1").get()))
    {
        for (int32_t row = 0; row < 4; ++row) {
            for (int32_t col = 0; col < 4; ++col) {
                const std::u16string text = std::u16string(1, char16_t(u'A' + col)) + char16_t(u'1' + row);
                sheet->SetCellValue(col, row, String::Create(text).get(), nullptr);
            }
        }
    }
};

TEST(QuvAdaptorsWorksheet, CheckPhaseReturnsTheEngineVerdicts)
{
    using Edit = std::function<int32_t(Worksheet&, bool)>;
    // Each entry pairs a name for the trace with an edit. The flag is passed straight on to
    // perform: false asks for the verdict, true carries the edit out.
    const std::vector<std::pair<const char*, Edit>> edits = {
        { "move rows",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::moveRowsFrom { 0, 2, 1 });
            } },
        { "move cols",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::moveColsFrom { 0, 2, 1 });
            } },
        { "move cells",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::moveCellsFromCol { 0, 0, 2, 2, 1, 1 });
            } },
        { "copy rows",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::copyRowsFrom { 0, 2, 1 });
            } },
        { "copy cols",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::copyColsFrom { 0, 2, 1 });
            } },
        { "copy cells",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::copyCellsFromCol { 0, 0, 2, 2, 1, 1 });
            } },
        { "empty rows",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::emptyRowsAt { 1, 1, 0 });
            } },
        { "empty cols",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::emptyColsAt { 1, 1, 0 });
            } },
        { "empty cells",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::emptyCellsFromCol { 1, 1, 2, 2, 0 });
            } },
        { "empty cell",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::emptyCellAtCol { 1, 1, 0 });
            } },
        { "delete rows",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::deleteRowsAt { 1, 1 });
            } },
        { "delete cols",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::deleteColsAt { 1, 1 });
            } },
        { "insert rows",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::insertRowsAt { 1, 1 });
            } },
        { "insert cols",
            [](Worksheet& s, bool p) {
                return qa::perform(s, p, qa::insertColsAt { 1, 1 });
            } },
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        // Has no back-end attached, so the check answers 0. The same book later serves as the
        // unchanged reference, which means a check phase that altered cells would show up in the
        // comparison.
        Book allowed;
        EXPECT_EQ(edit(*allowed.sheet, false), 0);
        // 1 array formula, 2 data table, 3 pivot table: the back-end's
        // answers pass through, and the YES phase then changes nothing.
        for (int32_t answer : { 1, 2, 3 }) {
            // A new book for each answer, so a change let through by one verdict cannot hide in
            // the next.
            Book refused;
            Ref<VerdictBackEnd> backEnd = VerdictBackEnd::Create(refused.sheet);
            refused.sheet->SetLowLevelWorksheet(backEnd.get());
            backEnd->answer = answer;
            EXPECT_EQ(edit(*refused.sheet, false), answer);
            // The YES phase has to ask again by itself; a caller that skips the check must still
            // be stopped.
            EXPECT_EQ(edit(*refused.sheet, true), answer);
            // All sixteen cells are compared, since a move or copy may touch cells far from the
            // one it started at.
            for (int32_t col = 0; col < 4; ++col) {
                for (int32_t row = 0; row < 4; ++row)
                    ASSERT_EQ(Value(*refused.sheet, col, row), Value(*allowed.sheet, col, row));
            }
        }
        // A protected sheet refuses with 4 before the back-end is asked.
        Book locked;
        // Its answer stays 0, so the 4 expected below cannot have come from the back-end.
        Ref<VerdictBackEnd> backEnd = VerdictBackEnd::Create(locked.sheet);
        locked.sheet->SetLowLevelWorksheet(backEnd.get());
        locked.sheet->HighLevelSetIsProtected(true);
        locked.sheet->HighLevelSetProtectedFlag(0x7FFF);
        EXPECT_EQ(edit(*locked.sheet, false), 4);
        // Read before the YES phase runs, so it speaks for the check phase alone.
        EXPECT_EQ(backEnd->asked, 0);
        EXPECT_EQ(edit(*locked.sheet, true), 4);
        EXPECT_EQ(Value(*locked.sheet, 1, 1), "B2");
    }
}

TEST(QuvAdaptorsWorksheet, PerformDoesTheEdit)
{
    Book book;
    // One row inserted at the top pushes A1's text down to row 1, and deleting that row again
    // brings it back to row 0.
    EXPECT_EQ(qa::perform(*book.sheet, true, qa::insertRowsAt { 0, 1 }), 0);
    EXPECT_EQ(Value(*book.sheet, 0, 1), "A1");
    EXPECT_EQ(qa::perform(*book.sheet, true, qa::deleteRowsAt { 0, 1 }), 0);
    EXPECT_EQ(Value(*book.sheet, 0, 0), "A1");
    // The block that starts at (0, 0) is copied to one that starts at (3, 3), so the corner cell
    // there changes from "D4" to "A1".
    EXPECT_EQ(qa::perform(*book.sheet, true, qa::copyCellsFromCol { 0, 0, 3, 3, 1, 1 }), 0);
    EXPECT_EQ(Value(*book.sheet, 3, 3), "A1");

    // Deleting a block empties it and shifts nothing.
    Book block;
    // The block covers columns 1 to 2 and rows 1 to 2. D2 to its right and B4 below it keep their
    // places, which is how emptying differs from deleting rows or columns.
    EXPECT_EQ(qa::perform(*block.sheet, true, qa::deleteCellsFromCol { 1, 1, 2, 2 }), 0);
    EXPECT_EQ(Value(*block.sheet, 1, 1), "");
    EXPECT_EQ(Value(*block.sheet, 2, 2), "");
    EXPECT_EQ(Value(*block.sheet, 3, 1), "D2");
    EXPECT_EQ(Value(*block.sheet, 1, 3), "B4");
    // Its check phase is not expected: it is reported, then answered.
    const std::string printed = apptest::PrintedBy([&] {
        EXPECT_EQ(qa::perform(*block.sheet, false, qa::deleteCellsFromCol { 0, 0, 0, 0 }), 0);
    });
    // One condition is reported, and the answer is still 0, so a caller cannot tell this case from
    // the return value.
    EXPECT_EQ(apptest::ReportedConditions(printed), (std::vector<std::string> { "perform" }));
}

TEST(QuvAdaptorsWorksheet, PasteAnswersOneOrZero)
{
    Book book;
    // Takes the top left block as clipboard bytes, so the paste below needs no system clipboard.
    RefPtr<Data> clip = qa::clipboardDataWithLeft(*book.sheet, 0, 0, 2, 2);
    ASSERT_TRUE(clip);
    // Pasting uses the return value the other way round from the edits: 1 means pasted and 0 means
    // not. The check phase also answers 0, and so does a clip that cannot be read.
    EXPECT_EQ(qa::perform(*book.sheet, false, qa::setClipboardData { clip.get(), true, 2, 2, 2, 2 }), 0);
    EXPECT_EQ(qa::perform(*book.sheet, true, qa::setClipboardData { clip.get(), true, 2, 2, 2, 2 }), 1);
    // B2 lies one column and one row inside the copied block, so pasting at (2, 2) puts it at (2 +
    // 1, 2 + 1).
    EXPECT_EQ(Value(*book.sheet, 3, 3), "B2");
    Ref<Data> garbage = Data::Create(std::vector<uint8_t> { 1, 2, 3, 4, 5 });
    EXPECT_EQ(qa::perform(*book.sheet, true, qa::setClipboardData { garbage.get(), true, 0, 0, 1, 1 }), 0);
    // Unreadable bytes must be turned away before the target is cleared.
    EXPECT_EQ(Value(*book.sheet, 0, 0), "A1");
}

TEST(QuvAdaptorsWorksheet, HugeCountsAreSafe)
{
    const int32_t huge = INT32_MAX;
    Book book;
    // Runs each edit in both phases. INT32_MAX plus any positive start does not fit in int32_t, so
    // an end computed as start plus count in that type would overflow. The verdicts are ignored;
    // what counts is that the calls return and A1 survives.
    for (bool perform : { false, true }) {
        qa::perform(*book.sheet, perform, qa::emptyRowsAt { 2, huge, 0 });
        qa::perform(*book.sheet, perform, qa::emptyCellsFromCol { 0, 3, huge, huge, 0 });
        qa::perform(*book.sheet, perform, qa::insertColsAt { huge, huge });
        qa::perform(*book.sheet, perform, qa::deleteRowsAt { 3, huge });
        qa::perform(*book.sheet, perform, qa::copyRowsFrom { 0, huge, huge });
        // The source block includes A1 and the target lies beyond the grid, so a move that cleared
        // its source before checking the target would lose the cell.
        qa::perform(*book.sheet, perform, qa::moveCellsFromCol { 0, 0, huge, huge, huge, huge });
        qa::perform(*book.sheet, perform, qa::setClipboardData { nullptr, true, huge, huge, huge, huge });
    }
    EXPECT_EQ(Value(*book.sheet, 0, 0), "A1");
    EXPECT_FALSE(qa::newSheetName(*book.workbook, -1));
    // 2 to the power 32 becomes 0 when cut to 32 bits and would then answer "Sheet1" like the
    // valid index below, so the range has to be checked on the full value.
    EXPECT_FALSE(qa::newSheetName(*book.workbook, int64_t(1) << 32));
    EXPECT_EQ(qa::newSheetName(*book.workbook, 0)->UTF8(), "Sheet1");
    EXPECT_FALSE(qa::deleteWorksheetAtIndex(*book.workbook, -1));
}

// ---- Drawing objects

TEST(QuvAdaptorsDrawing, ColourWithOpacity)
{
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(1);
    fill->SetColor(0x336699FF);
    fill->SetOpacity(0.5);
    // The alpha byte comes from the opacity and is cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F.
    // The FF in the colour itself is replaced.
    EXPECT_EQ(qa::colorWithOpacity(*fill), 0x3366997Fu);
    qa::setColorWithOpacity(*fill, 0xAABBCC80);
    // The low byte is masked off because the alpha is checked through the opacity on the next
    // line: 0x80 is 128, so 128 / 255.
    EXPECT_EQ(fill->GetColor() & 0xFFFFFF00u, 0xAABBCC00u);
    EXPECT_FLOAT_EQ(qa::opacity(*fill), 128.0f / 255.0f);
    // The stored fraction has to lead back to 0x80; since the conversion cuts, a value slightly
    // too small would give 0x7F.
    EXPECT_EQ(qa::colorWithOpacity(*fill), 0xAABBCC80u);

    Ref<KelmoLineStyle> line = KelmoLineStyle::Create(nullptr);
    qa::setColor(*line, 0x102030FF, 0.25f);
    // 0.25 * 255 = 63.75, cut to 63, which is 0x3F.
    EXPECT_EQ(qa::colorWithOpacity(*line), 0x1020303Fu);
    // An opacity above 1 must end at full alpha and not wrap round in the low byte.
    qa::setColor(*line, 0x102030FF, 2.0f);
    EXPECT_EQ(qa::colorWithOpacity(*line) & 0xFF, 0xFFu);
}

TEST(QuvAdaptorsDrawing, DefaultInsetsOfTheTwoArrows)
{
    struct Case {
        const char16_t* preset;
        double left, top, right, bottom;
    };
    // Each shape 4 inches wide and 2 high at (1, 1).
    const Case cases[] = {
        { u"leftRightArrow", 1, 1.3, 5, 2.7 },
        { u"upDownArrow", 1.6, 1, 4.4, 3 },
        { u"rect", 1, 1, 5, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.preset)->UTF8());
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, S(c.preset).get());
        shape->SetDisplayExtent(1, 1, 5, 3);
        qa::applyDefaultInset(*shape);
        double left = 0, top = 0, right = 0, bottom = 0;
        shape->GetDisplayExtent(&left, &top, &right, &bottom);
        EXPECT_NEAR(left, c.left, 1e-6);
        EXPECT_NEAR(top, c.top, 1e-6);
        EXPECT_NEAR(right, c.right, 1e-6);
        EXPECT_NEAR(bottom, c.bottom, 1e-6);
    }
    // A NaN fraction is reported and changes nothing.
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, S(u"rect").get());
    shape->SetDisplayExtent(1, 1, 5, 3);
    // The second fraction is valid, yet it must not be applied either: the top and bottom checked
    // below stay at 1 and 3.
    const std::string printed = apptest::PrintedBy([&] { qa::applyInsetXPercentage(*shape, NAN, 0.5f); });
    EXPECT_EQ(apptest::ReportedConditions(printed).size(), 1u);
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetDisplayExtent(&left, &top, &right, &bottom);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 3);
}

TEST(QuvAdaptorsDrawing, ClonesTypesTextsAndMembers)
{
    Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, S(u"leftRightArrow").get());
    shape->SetDisplayExtent(1, 1, 5, 3);
    RefPtr<KelmoObjectBase> clone = qa::newCloneInternal(*shape);
    ASSERT_TRUE(clone);
    // The clone has to be a separate object, and the type number below shows that it kept the
    // arrow preset.
    EXPECT_NE(clone.get(), static_cast<KelmoObjectBase*>(shape.get()));
    EXPECT_EQ(clone->GetQuvShapeType(), 18);
    // The flag decides whether a missing text is created. Without it a shape with no text answers
    // null; once the text exists, the same call returns that very object.
    EXPECT_FALSE(qa::embeddedText(*shape, false));
    RefPtr<KelmoDocumentObject> text = qa::embeddedText(*shape, true);
    ASSERT_TRUE(text);
    EXPECT_EQ(qa::embeddedText(*shape, false), text);
    EXPECT_TRUE(qa::endPosition(*shape));

    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    EXPECT_EQ(qa::fillType(*fill), 0);
    fill->SetFillType_(3);
    EXPECT_EQ(qa::fillType(*fill), 3);

    Ref<Document1> document = qa::DOCXReaderWriter::document(nullptr);
    // The adaptor must hand out the document's own undo manager, not a new one.
    EXPECT_EQ(qa::undoManager(*document), document->GetUndoManager());
    // The colour carries its alpha in the low byte, and with these arguments that byte is left out
    // of the text.
    EXPECT_EQ(qa::stringFromColor(0xFF0000FF, 0, true, true, false)->UTF8(), "#FF0000");
    EXPECT_TRUE(qa::processedTextForOutput(S(u"plain").get()));
}

// ---- Presentations

TEST(QuvAdaptorsPresentation, SlidesAndCleanState)
{
    Ref<PresentationDocument> deck = qa::PPTXReaderWriter::document();
    MasterSlide* master = qa::masterSlideAtIndex(*deck, 0);
    ASSERT_TRUE(master);
    LayoutSlide* layout = master->GetLayoutSlide_(0);
    ASSERT_TRUE(layout);
    // Fills the deck up to three slides however many a new one holds; the bound on i ends the loop
    // if the count fails to grow.
    for (int i = 0; i < 3 && qa::slideCount(*deck) < 3; ++i)
        ASSERT_TRUE(deck->CreateSlide(qa::slideCount(*deck), layout));
    ASSERT_EQ(qa::slideCount(*deck), 3u);
    // Indexes are signed in the adaptor, so both -1 and the first index past the end must answer
    // null.
    EXPECT_FALSE(qa::slideAtIndex(*deck, -1));
    EXPECT_FALSE(qa::slideAtIndex(*deck, 3));
    Slide* first = qa::slideAtIndex(*deck, 0);
    ASSERT_TRUE(first);
    // Moving a slide onto its own place counts as done and leaves the order alone, while a source
    // index outside the deck is refused.
    EXPECT_TRUE(qa::moveSlideFrom(*deck, 2, 2));
    EXPECT_EQ(qa::slideAtIndex(*deck, 0), first);
    EXPECT_FALSE(qa::moveSlideFrom(*deck, 3, 0));
    EXPECT_FALSE(qa::moveSlideFrom(*deck, -1, 0));
    EXPECT_GT(qa::slideWidth(*deck), 0);
    EXPECT_GT(qa::slideHeight(*deck), 0);
    EXPECT_FALSE(qa::masterSlideAtIndex(*deck, -5));

    // Adding the slides changed the deck, so it is set clean first to give the check below a known
    // start.
    qa::setClean(*deck, true, true);
    EXPECT_FALSE(qa::isDirty(*deck));
    // Asked to mark it dirty, the adaptor reports and marks it dirty.
    const std::string printed = apptest::PrintedBy([&] { qa::setClean(*deck, false, false); });
    EXPECT_EQ(apptest::ReportedConditions(printed), (std::vector<std::string> { "clean" }));
    EXPECT_TRUE(qa::isDirty(*deck));

    qa::setSlideHidden(*first, true);
    EXPECT_TRUE(qa::slideHidden(*first));

    EXPECT_TRUE(qa::masterSlide(*first));
    KelmoObjectBase* rectangle = qa::addRectangleAtX(*first, 1, 1, 3, 2);
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->GetQuvShapeType(), 8);
    // A negative index or a missing layout creates nothing, which the count of 4 after the one
    // valid call confirms.
    EXPECT_FALSE(qa::createSlide(*deck, -1, layout));
    EXPECT_FALSE(qa::createSlide(*deck, 0, nullptr));
    ASSERT_TRUE(qa::createSlide(*deck, 1, layout));
    EXPECT_EQ(qa::slideCount(*deck), 4u);
    // The index -1 is ignored without an effect, so the count falls by one, from 4 to 3.
    qa::deleteSlideAtIndex(*deck, -1);
    qa::deleteSlideAtIndex(*deck, 1);
    EXPECT_EQ(qa::slideCount(*deck), 3u);
}

TEST(QuvAdaptorsHelpers, CellsNamesDatesAndTexts)
{
    Book book;
    EXPECT_TRUE(qa::cellForColumn(*book.sheet, 0, 0));
    // Without the created flag this is a plain lookup, and a cell outside the filled block answers
    // null.
    EXPECT_FALSE(qa::cellForColumn(*book.sheet, 9, 9));
    bool created = false;
    // Passing the pointer makes the same call create the missing cell and report that it did so.
    EXPECT_TRUE(qa::cellForColumn(*book.sheet, 9, 9, &created));
    EXPECT_TRUE(created);
    EXPECT_EQ(qa::sheetNameAtIndex(*book.workbook, 0)->UTF8(), "Sheet1");
    EXPECT_FALSE(qa::sheetNameAtIndex(*book.workbook, 1));

    RefPtr<Date> date = qa::DateWithParams(2024, 3, 15, 13, 45, 30, 0);
    ASSERT_TRUE(date);
    // The two-digit-year flag is its lowest bit alone.
    RefPtr<Date> twoDigit = qa::DateWithParams(24, 1, 1, 0, 0, 0, 3);
    RefPtr<Date> full = qa::DateWithParams(2024, 1, 1, 0, 0, 0, 0);
    // Flag 3 has its lowest bit set, so year 24 is read as 2024. Flag 2 has it clear, so the year
    // stays 24.
    RefPtr<Date> evenFlag = qa::DateWithParams(24, 1, 1, 0, 0, 0, 2);
    ASSERT_TRUE(twoDigit && full && evenFlag);
    // This short format prints two digits of the year and cannot tell 24 from 2024, so the format
    // with the long year is needed below to see the difference.
    EXPECT_EQ(qa::dateStringWithDate(twoDigit.get(), 3, true)->UTF8(), "1/1/24");
    EXPECT_EQ(qa::dateStringWithDate(full.get(), 3, true)->UTF8(), "1/1/24");
    EXPECT_EQ(qa::dateStringWithDate(full.get(), 4, true)->UTF8(), "01/01/2024");
    EXPECT_EQ(qa::dateStringWithDate(evenFlag.get(), 4, true)->UTF8(), "01/01/24");
    EXPECT_EQ(qa::timeStringWithDate(date.get(), 6, true)->UTF8(), "1:45:30 PM");

    // Both places marked {0} are replaced, not just the first.
    EXPECT_EQ(qa::stringWithTemplate(S(u"{0} of {0}").get(), S(u"{0}").get(), S(u"1").get(), false)->UTF8(), "1 of 1");
    EXPECT_EQ(qa::trimString(S(u"  padded \t").get())->UTF8(), "padded");
}

// ---- Word processing

TEST(QuvAdaptorsWordProcessing, SectionsMarginsPaperAndFirstParagraph)
{
    Ref<Document1> document = qa::DOCXReaderWriter::document(nullptr);
    Section1* section = qa::sectionAtIndex(*document, 0);
    ASSERT_TRUE(section);
    EXPECT_FALSE(qa::sectionAtIndex(*document, 1));
    EXPECT_FALSE(qa::sectionAtIndex(*document, -1));
    RefPtr<PaperInfo> paper = qa::paperInfo(*section);
    ASSERT_TRUE(paper);
    // The paper is A4 and the adaptor answers in inches: 11906 twips over 1440 is about 8.27, and
    // 16838 over 1440 about 11.69.
    EXPECT_NEAR(qa::width(*paper), 11906.0 / 1440, 1e-9);
    EXPECT_NEAR(qa::height(*paper), 16838.0 / 1440, 1e-9);
    RefPtr<MarginInfo> margins = qa::marginInfo(*section);
    ASSERT_TRUE(margins);
    EXPECT_GT(qa::topMargin(*margins), 0);
    EXPECT_GT(qa::leftMargin(*margins), 0);
    EXPECT_GE(qa::bottomMargin(*margins), 0);
    EXPECT_GE(qa::rightMargin(*margins), 0);
    EXPECT_EQ(qa::columnCount(*section), 1u);

    auto* paragraph = dynamic_cast<Paragraph1*>(section->GetParagraphAtOffset(0));
    ASSERT_TRUE(paragraph);
    EXPECT_TRUE(qa::IsFirstParagraphInSection(*paragraph));
    RefPtr<DocumentPosition> start = document->GetStartPosition();
    ASSERT_TRUE(start);
    // The carriage return splits the text into two paragraphs. "one" and the break take offsets 0
    // to 3 and "two" starts at 4, so offset 5 falls inside the second paragraph.
    ASSERT_TRUE(document->InsertText(*start, u"one\rtwo"));
    auto* second = dynamic_cast<Paragraph1*>(section->GetParagraphAtOffset(5));
    ASSERT_TRUE(second);
    EXPECT_NE(second, section->GetParagraphAtOffset(0));
    EXPECT_FALSE(qa::IsFirstParagraphInSection(*second));
    // The first paragraph is fetched again after the insertion, since the pointer taken earlier
    // dates from before the edit.
    EXPECT_TRUE(qa::IsFirstParagraphInSection(*section->GetParagraphAtOffset(0)));
}

// A node is in the header or footer the laid-out page shows, not in
// another slot's, and never on a page without one.
TEST(QuvAdaptorsWordProcessing, NodesKnowTheHeaderAndFooterOfTheirPage)
{
    Ref<Document1> document = qa::DOCXReaderWriter::document(nullptr);
    Section1* section = qa::sectionAtIndex(*document, 0);
    ASSERT_TRUE(section);
    HeaderFooter1* header = section->GetOrCreateHeaderFooter(Section1::kDefaultHeader);
    HeaderFooter1* footer = section->GetOrCreateHeaderFooter(Section1::kDefaultFooter);
    // Having a first-page header is not enough for the page to show it: page 0 still uses the
    // default one, so the node added to this slot must answer false.
    HeaderFooter1* first = section->GetOrCreateHeaderFooter(Section1::kFirstHeader);
    Paragraph1* inHeader = header->NewParagraph(BaseChildObject1::kAppend);
    Paragraph1* inFooter = footer->NewParagraph(BaseChildObject1::kAppend);
    Paragraph1* inFirst = first->NewParagraph(BaseChildObject1::kAppend);
    auto* body = dynamic_cast<Paragraph1*>(section->GetParagraphAtOffset(0));
    ASSERT_TRUE(body);
    // Laid out after the header and footer paragraphs have been added, so the page information
    // covers them.
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    CoreTextPageInfo* page = info->pageInfoForPage(0);
    ASSERT_TRUE(page);
    // Each node is asked both questions, so an answer that merely meant "outside the body" would
    // fail on the opposite one.
    EXPECT_TRUE(qa::isInHeader(*inHeader, page));
    EXPECT_FALSE(qa::isInFooter(*inHeader, page));
    EXPECT_TRUE(qa::isInFooter(*inFooter, page));
    EXPECT_FALSE(qa::isInHeader(*inFooter, page));
    EXPECT_FALSE(qa::isInHeader(*inFirst, page));
    EXPECT_FALSE(qa::isInHeader(*body, page));
    EXPECT_FALSE(qa::isInFooter(*body, page));
    // Without a page there is no header to belong to, so the answer is false even for a node that
    // is in one.
    EXPECT_FALSE(qa::isInHeader(*inHeader, nullptr));
}

} // namespace
} // namespace kelmo
