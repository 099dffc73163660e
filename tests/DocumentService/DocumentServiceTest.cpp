// The document service: files opened by their content whatever they are
// called, the password asked only of files that need one, each failure one
// outcome, and saves that read back.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/FileManager.h"
#include "LimitedOutputStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo {
namespace {

// Returns the corpus directory, or an empty path when its MANIFEST.tsv is not there. Callers test
// for the empty path and skip, so a machine without the corpus reports skipped tests, not
// failures. The manifest is the marker: a "corpus" directory that exists without it counts as
// absent.
std::filesystem::path CorpusDir()
{
    // A variable that is set but empty is treated like an unset one. Without the *env check, an
    // empty value would make the path the relative "corpus", looked up under whatever directory
    // the tests run from.
    const char* env = std::getenv("KELMO_SHARED_DIR");
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : KELMO_SHARED_DIR) / "corpus";
    return std::filesystem::exists(dir / "MANIFEST.tsv") ? dir : std::filesystem::path();
}

// Gives null when there is no corpus, before any path is joined. Callers decide what null means:
// tests that walk a table pass over the file, while those that have already found the corpus
// directory assert on it.
RefPtr<Data> ReadCorpusFile(const char* relative)
{
    std::filesystem::path dir = CorpusDir();
    if (dir.empty())
        return nullptr;
    return FileManager::ReadFileData((dir / relative).string(), 1u << 28);
}

// Copies the text by its length, so NUL bytes inside it reach the service. This holds only if the
// caller's view was itself built with a length, as RefusesWhatIsNoDocument does for its binary
// input.
Ref<Data> Bytes(std::string_view text)
{
    return Data::Create(std::vector<uint8_t>(text.begin(), text.end()));
}

// Opens with a password provider that counts its calls.
DocumentOpenResult Open(
    const Ref<Data>& bytes, const char* password, int* asked, DocumentDepth depth = DocumentDepth::Model)
{
    // The provider keeps the raw password and counter pointers, so both must outlive the open. The
    // counter is added to and never reset here: a caller that opens several files with one counter
    // reads the total.
    DocumentService::OpenRequest request;
    request.depth = depth;
    // A null password yields a null String, meaning that none is given, while "" yields a String
    // of no characters. AnEmptyPasswordIsTriedLikeAnyOther depends on the two staying apart: the
    // first ends as PasswordRequired, the second as WrongPassword.
    request.password = [password, asked]() -> RefPtr<String> {
        ++*asked;
        return password ? RefPtr<String>(String::CreateFromUTF8Lossy(password)) : nullptr;
    };
    return DocumentService::OpenData(bytes, request);
}

// What each document holds, checked on the model of its kind.
std::string Summary(ServiceDocument& document)
{
    // The three models are tried in turn and the first one present decides the text. A document
    // holding none of them gives "none", so comparing the summaries of two documents without a
    // model proves nothing about their content.
    if (Workbook* workbook = document.GetWorkbook()) {
        // Cell arguments are column first, then row; (0, 0) is A1. A missing sheet or name turns
        // into "?" instead of a crash, so a broken workbook shows up as a readable mismatch such
        // as "sheet ? A1=".
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        return "sheet " + (sheet && sheet->GetName_() ? sheet->GetName_()->UTF8() : std::string("?"))
            + " A1=" + (sheet ? sheet->GetCellValue(0, 0)->UTF8() : std::string());
    }
    if (PresentationDocument* deck = document.GetPresentation())
        return "slides " + std::to_string(deck->GetSlideCount());
    if (Document1* word = document.GetWordDocument())
        return word->GetDocumentContent() ? "document" : "document without content";
    return "none";
}

// One row of the table in OpensCorpusFilesByContent. kind and format are compared only when
// outcome is Done, so a failing row's values there have no effect. A failing row needs a summary,
// since it is compared with the reason; a Done row may leave it null to skip the model check.
struct OpenCase {
    const char* file;
    const char* password;
    DocumentOutcome outcome;
    int asked; // times the password was asked for
    DocumentKind kind;
    OfficeFileKind format;
    const char* summary; // of the model, or the reason of a failure
};

// A PPT deck's save keeps, removes or takes another deck's protection; the
// saved bytes open as each says.
TEST(DocumentService, PPTSaveProtections)
{
    // All three files are needed, because the cases below combine them: the protected deck is also
    // the source of protection for the plain one. One absent file therefore skips the whole test.
    RefPtr<Data> locked = ReadCorpusFile("poi/slideshow/Password_Protected-hello.ppt");
    RefPtr<Data> open = ReadCorpusFile("generated/gen-pptx-lo.ppt");
    RefPtr<Data> docx = ReadCorpusFile("generated/gen-docx-pydocx-sections.docx");
    if (!locked || !open || !docx)
        GTEST_SKIP() << "corpus not found";
    int asked = 0;
    DocumentOpenResult source = Open(locked.releaseNonNull(), "hello", &asked);
    DocumentOpenResult plain = Open(open.releaseNonNull(), nullptr, &asked);
    DocumentOpenResult word = Open(docx.releaseNonNull(), nullptr, &asked);
    ASSERT_TRUE(source.document && plain.document && word.document);
    using Protection = DocumentWriteOptions::Protection;
    // The document pointers are borrowed from the three open results above, which stay alive until
    // the test ends. "like" matters only for Protection::Like. protectedAfter is read only for
    // cases that save.
    struct Case {
        const char* name;
        ServiceDocument* document;
        Protection protection;
        const ServiceDocument* like;
        bool saved;
        bool protectedAfter;
    };
    // The two refusals are the edge cases: Like needs a source that is itself protected, so a
    // plain deck copying from a plain deck gives no bytes, and a DOCX does not take the Removed
    // option at all. The same documents are written repeatedly, so a save must leave its document
    // fit for the next case.
    const Case cases[] = {
        { "protected, as read", source.document.get(), Protection::AsRead, nullptr, true, true },
        { "protected, removed", source.document.get(), Protection::Removed, nullptr, true, false },
        { "plain, as read", plain.document.get(), Protection::AsRead, nullptr, true, false },
        { "plain, like the protected deck", plain.document.get(), Protection::Like, source.document.get(), true, true },
        { "plain, like a plain deck", plain.document.get(), Protection::Like, plain.document.get(), false, false },
        { "a DOCX, removed", word.document.get(), Protection::Removed, nullptr, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentWriteOptions options;
        options.protection = c.protection;
        options.protectLike = c.like;
        DocumentSaveResult saved = DocumentService::Write(*c.document, DocumentWriteFormat::Same, options);
        // Compares whether bytes came back with what the case expects, and prints the reason on a
        // mismatch. The assertion also guards the code below, which takes the bytes without
        // another check.
        ASSERT_EQ(static_cast<bool>(saved.bytes), c.saved) << saved.reason;
        if (!saved.bytes) {
            EXPECT_FALSE(saved.reason.empty());
            continue;
        }
        int times = 0;
        // Opening with no password tells the two states apart: a protected result must stop at
        // PasswordRequired, a plain one must open. Taking the bytes with releaseNonNull leaves
        // saved.bytes empty.
        DocumentOpenResult without = Open(saved.bytes.releaseNonNull(), nullptr, &times);
        EXPECT_EQ(without.outcome, c.protectedAfter ? DocumentOutcome::PasswordRequired : DocumentOutcome::Done);
        if (c.protectedAfter) {
            // The first save's bytes were handed to the open above, so the deck is written once
            // more for the open with a password. "hello" fits both protected cases, since the
            // plain deck takes its protection from the deck that opens with "hello".
            saved = DocumentService::Write(*c.document, DocumentWriteFormat::Same, options);
            DocumentOpenResult with = Open(saved.bytes.releaseNonNull(), "hello", &times);
            ASSERT_TRUE(with.document);
            EXPECT_TRUE(with.document->IsProtected());
            EXPECT_EQ(Summary(*with.document), Summary(*c.document));
        }
    }
}

// Runs each file through the whole-file open and compares outcome, number of password requests,
// kind, format and content. Only bytes are passed, never the file name, so the expected format can
// come from nothing but the content.
TEST(DocumentService, OpensCorpusFilesByContent)
{
    // The asked column separates two kinds of refusal. A wrong password counts 1, because the
    // provider was consulted and its answer failed; the XOR-protected XLS counts 0, because its
    // encryption is refused before anyone is asked. PasswordRequired also counts 1: the provider
    // was called and returned null.
    const OpenCase cases[] = {
        { "generated/gen-docx-pydocx-sections.docx", nullptr, DocumentOutcome::Done, 0, DocumentKind::WordProcessing,
            OfficeFileKind::DOCX, "document" },
        { "generated/gen-xlsx-formulas.xlsx", nullptr, DocumentOutcome::Done, 0, DocumentKind::Workbook,
            OfficeFileKind::XLSX, "sheet Data A1=3" },
        { "generated/gen-pptx-lo-shapes.pptx", nullptr, DocumentOutcome::Done, 0, DocumentKind::Presentation,
            OfficeFileKind::PPTX, "slides 2" },
        { "generated/gen-csv-rfc4180.csv", nullptr, DocumentOutcome::Done, 0, DocumentKind::Workbook,
            OfficeFileKind::Text, "sheet Sheet1 A1=id" },
        // Protected packages: the format is the one inside.
        { "generated/gen-enc-standard-lo.docx", "secret", DocumentOutcome::Done, 1, DocumentKind::WordProcessing,
            OfficeFileKind::DOCX, "document" },
        { "generated/gen-enc-agile-officecrypto.pptx", "secret", DocumentOutcome::Done, 1, DocumentKind::Presentation,
            OfficeFileKind::PPTX, "slides 2" },
        { "generated/gen-enc-standard-officecrypto.xlsx", "secret", DocumentOutcome::Done, 1, DocumentKind::Workbook,
            OfficeFileKind::XLSX, "sheet Data A1=3" },
        // A workbook protected without a user password opens unasked; a
        // document with that password is still asked for.
        { "poi/poifs/protect.xlsx", nullptr, DocumentOutcome::Done, 0, DocumentKind::Workbook, OfficeFileKind::XLSX,
            nullptr },
        { "poi/poifs/protected_agile.docx", nullptr, DocumentOutcome::PasswordRequired, 1, DocumentKind::WordProcessing,
            OfficeFileKind::Unknown, "password required" },
        { "generated/gen-enc-standard-lo.docx", nullptr, DocumentOutcome::PasswordRequired, 1,
            DocumentKind::WordProcessing, OfficeFileKind::Unknown, "password required" },
        { "generated/gen-enc-standard-lo.docx", "not it", DocumentOutcome::WrongPassword, 1,
            DocumentKind::WordProcessing, OfficeFileKind::Unknown, "wrong password" },
        // A protected DOC opens into the model with its password only.
        { "generated/gen-enc-rc4-lo.doc", "secret", DocumentOutcome::Done, 1, DocumentKind::WordProcessing,
            OfficeFileKind::DOC, "document" },
        { "generated/gen-enc-rc4-lo.doc", "not it", DocumentOutcome::WrongPassword, 1, DocumentKind::WordProcessing,
            OfficeFileKind::Unknown, "wrong password" },
        { "generated/gen-enc-rc4-lo.doc", nullptr, DocumentOutcome::PasswordRequired, 1, DocumentKind::WordProcessing,
            OfficeFileKind::Unknown, "password required" },
        { "poi/document/52420.doc", nullptr, DocumentOutcome::Done, 0, DocumentKind::WordProcessing,
            OfficeFileKind::DOC, "document" },
        // Binary files: the password checked, then refused as unread yet.
        { "generated/gen-enc-rc4-lo.xls", "wrong", DocumentOutcome::WrongPassword, 1, DocumentKind::Workbook,
            OfficeFileKind::Unknown, "wrong password" },
        { "poi/spreadsheet/60284.xls", nullptr, DocumentOutcome::UnreadableEncryption, 0, DocumentKind::Workbook,
            OfficeFileKind::Unknown, "protected with XOR obfuscation (XLS), which this build does not read" },
        { "generated/gen-xls-xlwt.xls", nullptr, DocumentOutcome::Done, 0, DocumentKind::Workbook, OfficeFileKind::XLS,
            "sheet Values A1=Label" },
        { "generated/gen-pptx-lo.ppt", nullptr, DocumentOutcome::Done, 0, DocumentKind::Presentation,
            OfficeFileKind::PPT, "slides 5" },
        // A protected PPT deck opens with its password only.
        { "poi/slideshow/Password_Protected-hello.ppt", "hello", DocumentOutcome::Done, 1, DocumentKind::Presentation,
            OfficeFileKind::PPT, "slides 1" },
        { "poi/slideshow/Password_Protected-hello.ppt", nullptr, DocumentOutcome::PasswordRequired, 1,
            DocumentKind::Presentation, OfficeFileKind::Unknown, "password required" },
        { "poi/slideshow/Password_Protected-hello.ppt", "not it", DocumentOutcome::WrongPassword, 1,
            DocumentKind::Presentation, OfficeFileKind::Unknown, "wrong password" },
        { "poi/diagram/44501a.vsd", nullptr, DocumentOutcome::Failed, 0, DocumentKind::Workbook,
            OfficeFileKind::Unknown, "not a document: a compound file with no document stream" },
    };
    // Single missing files are passed over, and the test is skipped only when none was found.
    // Without this flag a run with no corpus would pass having checked nothing.
    bool any = false;
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Data> bytes = ReadCorpusFile(c.file);
        if (!bytes)
            continue;
        any = true;
        int asked = 0;
        // A new reference to the same data is passed, so bytes keeps its own for the whole
        // iteration.
        DocumentOpenResult result = Open(Ref<Data>(*bytes), c.password, &asked);
        EXPECT_EQ(result.outcome, c.outcome) << result.reason;
        EXPECT_EQ(asked, c.asked);
        // A failure must carry no document, and its reason must match word for word, so rewording
        // a message in the service breaks these rows. The loop then moves on, because everything
        // below reads the document.
        if (c.outcome != DocumentOutcome::Done) {
            EXPECT_FALSE(result.document);
            EXPECT_EQ(result.reason, c.summary);
            continue;
        }
        ASSERT_TRUE(result.document) << result.reason;
        EXPECT_EQ(result.document->GetKind(), c.kind);
        EXPECT_EQ(result.document->GetFormat(), c.format);
        const std::string name = c.file;
        // Protection is expected from the file's name, and the search is case-sensitive, which is
        // why "protect" and "Protected" are both looked for. protect.xlsx must report itself
        // protected although it opened without a password. A new protected file that opens needs
        // one of these three marks in its path.
        EXPECT_EQ(result.document->IsProtected(),
            name.find("-enc-") != std::string::npos || name.find("protect") != std::string::npos
                || name.find("Protected") != std::string::npos);
        if (c.summary) {
            EXPECT_EQ(Summary(*result.document), c.summary);
        }
    }
    if (!any)
        GTEST_SKIP() << "corpus not found";
}

// A plain deck read where it lies is the deck read whole: the same model,
// and saves of the same bytes, streamed or not; anything else is left to
// the whole-file open.
TEST(DocumentService, PlainDecksOpenWhereTheyLieAsWhenReadWhole)
{
    // Here the corpus is skipped as a whole or required as a whole: once the directory is found, a
    // missing file fails the test through the assertion on bytes.
    const std::filesystem::path dir = CorpusDir();
    if (dir.empty())
        GTEST_SKIP() << "corpus not found";
    // "lies" says whether OpenPackageWhereItLies should take the file. Plain PPTX packages are
    // taken; an encrypted PPTX, other package kinds, text and a binary PPT must each come back
    // without a document.
    struct Case {
        const char* file;
        bool lies;
    } cases[] = {
        { "generated/gen-pptx-lo-shapes.pptx", true },
        { "poi/slideshow/60810.pptx", true },
        { "generated/gen-enc-agile-officecrypto.pptx", false },
        { "generated/gen-docx-pydocx-sections.docx", false },
        { "generated/gen-xlsx-formulas.xlsx", false },
        { "generated/gen-csv-rfc4180.csv", false },
        { "generated/gen-pptx-lo.ppt", false },
    };
    // Writes through a stream and returns what arrived, or an empty vector if the stream holds no
    // data. It uses EXPECT because gtest's ASSERT macros need a function returning void; a failed
    // save is reported here and then also shows as a mismatch at the caller.
    const auto streamed = [](ServiceDocument& document) {
        DocumentWriteOptions asRead;
        asRead.asRead = true;
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
        DocumentSaveResult saved = DocumentService::WriteToStream(document, DocumentWriteFormat::Same, asRead, *out);
        EXPECT_EQ(saved.outcome, DocumentOutcome::Done) << saved.reason;
        return out->GetData() ? out->GetData()->Vector() : std::vector<uint8_t>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        RefPtr<Data> bytes = ReadCorpusFile(c.file);
        ASSERT_TRUE(bytes);
        int asked = 0;
        // Opened once per file at Model depth, the default of Open, and used as the reference for
        // both depths below. For the encrypted deck this open yields no document, since no
        // password is given.
        DocumentOpenResult whole = Open(Ref<Data>(*bytes), nullptr, &asked);
        for (DocumentDepth depth : { DocumentDepth::Model, DocumentDepth::Package }) {
            DocumentService::OpenRequest request;
            request.depth = depth;
            DocumentOpenResult lying = DocumentService::OpenPackageWhereItLies(path, request);
            // The expected answer is the same at both depths: how much of the document is wanted
            // does not change whether the file can be read in place.
            EXPECT_EQ(lying.document != nullptr, c.lies);
            if (!lying.document)
                continue;
            // This check has to follow the test for a document above. The encrypted deck has no
            // whole document either, and asserting earlier would fail on a file that is rightly
            // left to the other open.
            ASSERT_TRUE(whole.document) << whole.reason;
            EXPECT_EQ(lying.document->GetDepth(), depth);
            EXPECT_EQ(lying.document->GetFormat(), whole.document->GetFormat());
            // At Package depth there must be no presentation model, only the package, so the
            // summaries are compared at Model depth alone.
            EXPECT_EQ(lying.document->GetPresentation() != nullptr, depth == DocumentDepth::Model);
            if (depth == DocumentDepth::Model) {
                EXPECT_EQ(Summary(*lying.document), Summary(*whole.document));
            }
            DocumentWriteOptions asRead;
            asRead.asRead = true;
            // The reference save comes from the Model-depth document even when the deck in place
            // was opened at Package depth. Equal bytes therefore show both that streaming changes
            // nothing and that an as-read save does not depend on the depth.
            DocumentSaveResult saved = DocumentService::Write(*whole.document, DocumentWriteFormat::Same, asRead);
            ASSERT_TRUE(saved.bytes) << saved.reason;
            EXPECT_EQ(streamed(*lying.document), saved.bytes->Vector());
        }
    }
}

// PPT decks opened where they lie (their streams loaded as read) read and
// save, streamed, as the same decks read whole; anything else is left to
// the whole-file open.
TEST(DocumentService, PPTDecksOpenWhereTheyLieAsWhenReadWhole)
{
    const std::filesystem::path dir = CorpusDir();
    if (dir.empty())
        GTEST_SKIP() << "corpus not found";
    using Protection = DocumentWriteOptions::Protection;
    // Outcomes other than Done cover two different results: a PPT deck that failed to open, and a
    // file that is not a PPT deck. Only the first is compared with the outcome column; for the
    // last two rows the test checks just that the optional is empty.
    struct Case {
        const char* file;
        const char* password;
        DocumentOutcome outcome; // of the open where it lies; none: not a PPT deck
        Protection protection; // of the saves compared (a plain one gives the same bytes twice)
    } cases[] = {
        { "poi/slideshow/ppt_with_png.ppt", nullptr, DocumentOutcome::Done, Protection::AsRead },
        { "poi/slideshow/42474-2.ppt", nullptr, DocumentOutcome::Done, Protection::AsRead },
        { "poi/slideshow/ppt_with_png_encrypted.ppt", "password", DocumentOutcome::Done, Protection::Removed },
        { "poi/slideshow/ppt_with_png_encrypted.ppt", nullptr, DocumentOutcome::PasswordRequired, Protection::AsRead },
        { "poi/slideshow/ppt_with_png_encrypted.ppt", "wrong", DocumentOutcome::WrongPassword, Protection::AsRead },
        { "generated/gen-docx-pydocx-sections.docx", nullptr, DocumentOutcome::Failed, Protection::AsRead },
        { "generated/gen-pptx-lo-shapes.pptx", nullptr, DocumentOutcome::Failed, Protection::AsRead },
    };
    // Counts the pictures compared over all decks. The check at the end wants more than one, so
    // the test cannot pass with picture tables that are empty or hold only null entries.
    uint32_t pictures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.password ? c.password : "(none)"));
        const std::string path = (dir / c.file).string();
        DocumentService::OpenRequest request;
        const char* password = c.password;
        request.password = [password]() -> RefPtr<String> {
            return password ? RefPtr<String>(String::CreateFromUTF8Lossy(password)) : nullptr;
        };
        // The optional carries two levels of answer. No value means the file is not a PPT deck and
        // another reader may try it; a value holding a failure means it is one, and the outcome is
        // final. A wrong password must therefore give a value, not an empty optional.
        std::optional<DocumentOpenResult> lying = DocumentService::OpenPPTWhereItLies(path, request);
        // The test tells decks by the ".ppt" ending of its own table entries. A ".pptx" name does
        // not end that way, so gen-pptx-lo-shapes.pptx counts as no deck.
        const bool deck = std::string_view(c.file).ends_with(".ppt");
        ASSERT_EQ(lying.has_value(), deck);
        if (!deck)
            continue;
        EXPECT_EQ(lying->outcome, c.outcome) << lying->reason;
        if (c.outcome != DocumentOutcome::Done) {
            EXPECT_FALSE(lying->document);
            EXPECT_FALSE(lying->reason.empty());
            continue;
        }
        ASSERT_TRUE(lying->document);
        RefPtr<Data> bytes = ReadCorpusFile(c.file);
        ASSERT_TRUE(bytes);
        int asked = 0;
        // The reference deck gets the same password, so for the encrypted file both sides hold
        // decrypted content and the pictures can be compared byte for byte.
        DocumentOpenResult whole = Open(bytes.releaseNonNull(), c.password, &asked);
        ASSERT_TRUE(whole.document) << whole.reason;
        EXPECT_EQ(lying->document->IsProtected(), whole.document->IsProtected());
        EXPECT_EQ(Summary(*lying->document), Summary(*whole.document));
        // The same pictures, read from "Pictures" in pieces where it lies.
        PPTInfo* ours = PPTReaderWriter::GetPPTInfo(lying->document->GetPresentation());
        PPTInfo* theirs = PPTReaderWriter::GetPPTInfo(whole.document->GetPresentation());
        ASSERT_TRUE(ours && theirs);
        OfficeArtImagesAndReferences& lyingPictures = *ours->GetImagesAndReferences();
        OfficeArtImagesAndReferences& wholePictures = *theirs->GetImagesAndReferences();
        // The counts must agree before the loop, which uses one index for both tables and takes
        // its bound from the deck read whole.
        ASSERT_EQ(lyingPictures.GetImageCount(), wholePictures.GetImageCount());
        for (uint32_t i = 0; i < wholePictures.GetImageCount(); ++i) {
            OfficeArtBlip* a = lyingPictures.GetImage(i);
            OfficeArtBlip* b = wholePictures.GetImage(i);
            // An entry may be null, but then it must be null in both decks at the same index.
            // After this check, testing one of the two pointers is enough.
            ASSERT_EQ(a != nullptr, b != nullptr) << "picture " << i;
            if (!a)
                continue;
            ++pictures;
            EXPECT_EQ(a->GetRecordType(), b->GetRecordType());
            ASSERT_TRUE(a->m_pData && b->m_pData);
            EXPECT_TRUE(a->m_pData->Equals(*b->m_pData)) << "picture " << i;
        }
        // One set of options serves all four saves below, so their bytes can be compared. For the
        // encrypted deck the protection is removed, since a protected save makes new secrets and
        // would differ each time.
        DocumentWriteOptions options;
        options.protection = c.protection;
        DocumentSaveResult saved = DocumentService::Write(*whole.document, DocumentWriteFormat::Same, options);
        ASSERT_TRUE(saved.bytes) << saved.reason;
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
        DocumentSaveResult streamed
            = DocumentService::WriteToStream(*lying->document, DocumentWriteFormat::Same, options, *out);
        ASSERT_EQ(streamed.outcome, DocumentOutcome::Done) << streamed.reason;
        ASSERT_TRUE(out->GetData());
        EXPECT_EQ(out->GetData()->Vector(), saved.bytes->Vector());
        // A stream that refuses part way fails the save, with a reason,
        // and the next save is whole again.
        Ref<kelmo::test::LimitedOutputStream> cut
            = kelmo::test::LimitedOutputStream::Create(static_cast<uint32_t>(saved.bytes->Length() / 2));
        DocumentSaveResult refused
            = DocumentService::WriteToStream(*lying->document, DocumentWriteFormat::Same, options, *cut);
        // The limit is half of the full length, so the refusal comes after part of the deck has
        // been written and not at the first byte. The outcome must be Failed even though some
        // output was accepted.
        EXPECT_EQ(refused.outcome, DocumentOutcome::Failed);
        EXPECT_FALSE(refused.reason.empty());
        // Saves the same document once more into a new stream. Any position or partial state left
        // behind by the refused save would show here as different bytes.
        Ref<MemoryOutputStream> again = MemoryOutputStream::Create(1024);
        ASSERT_EQ(DocumentService::WriteToStream(*lying->document, DocumentWriteFormat::Same, options, *again).outcome,
            DocumentOutcome::Done);
        ASSERT_TRUE(again->GetData());
        EXPECT_EQ(again->GetData()->Vector(), saved.bytes->Vector());
    }
    EXPECT_GT(pictures, 1u);
}

// Covers input that no reader accepts. The password provider is ready with an answer, and the
// count of 0 shows that the service settles these cases without asking for it.
TEST(DocumentService, RefusesWhatIsNoDocument)
{
    // The explicit lengths matter. Built without the 9, the second entry's literal would stop at
    // its leading NUL and the string would be just the 200 filler bytes. With it the input is 9 +
    // 200 = 209 bytes; the third is 4 + 40 = 44. A null reason means that only the start of the
    // message is fixed.
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        { "", "empty file" },
        { std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08", 9) + std::string(200, '\x01'),
            "not a document: neither a package, a compound file nor text" },
        // A ZIP signature with nothing behind it.
        { std::string("PK\x03\x04", 4) + std::string(40, '\0'), nullptr },
    };
    for (const Case& c : cases) {
        int asked = 0;
        DocumentOpenResult result = Open(Bytes(c.bytes), "unused", &asked);
        EXPECT_EQ(result.outcome, DocumentOutcome::Failed);
        EXPECT_FALSE(result.document);
        EXPECT_EQ(asked, 0);
        // For the ZIP case, rfind with position 0 can match only at the very start, so a result of
        // 0 means the reason begins with "not a readable package". What follows in the message is
        // left open.
        if (c.reason)
            EXPECT_EQ(result.reason, c.reason);
        else
            EXPECT_EQ(result.reason.rfind("not a readable package", 0), 0u) << result.reason;
    }
}

// Takes a small text through a full circle: read as CSV, written as CSV and as XLSX, then read
// again from the XLSX. The quoted field "x,y" is the point of the input, because splitting it at
// its comma would give a third column.
TEST(DocumentService, ReadsTextAsCommaSeparatedValues)
{
    int asked = 0;
    DocumentOpenResult result = Open(Bytes("a,b\n1,\"x,y\"\n"), nullptr, &asked);
    ASSERT_TRUE(result.document) << result.reason;
    EXPECT_EQ(result.document->GetKind(), DocumentKind::Workbook);
    // A workbook read from text has no package behind it, so the XLSX save below must build one
    // from the model alone.
    EXPECT_FALSE(result.document->GetPackage());
    Worksheet* sheet = result.document->GetWorkbook()->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    // Column 1, row 1 is B2, the quoted field: its quotes are gone and its comma is kept.
    EXPECT_EQ(sheet->GetCellValue(1, 1)->UTF8(), "x,y");

    // Saved in its own format: the sheet as CSV; as XLSX, a package that
    // opens as a workbook holding the same cells.
    DocumentSaveResult csv = DocumentService::Write(*result.document, DocumentWriteFormat::Same);
    ASSERT_TRUE(csv.bytes) << csv.reason;
    // The string is built from pointer and length, since the bytes carry no terminator. The
    // written form differs from the input: each field is quoted, 1 included, and lines end in CR
    // LF where the source had LF alone.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(csv.bytes->Bytes()), csv.bytes->Length()),
        "\"a\",\"b\"\r\n\"1\",\"x,y\"\r\n");
    DocumentSaveResult xlsx = DocumentService::Write(*result.document, DocumentWriteFormat::XLSX);
    ASSERT_TRUE(xlsx.bytes) << xlsx.reason;
    DocumentOpenResult again = Open(Ref<Data>(*xlsx.bytes), nullptr, &asked);
    ASSERT_TRUE(again.document) << again.reason;
    EXPECT_EQ(again.document->GetFormat(), OfficeFileKind::XLSX);
    EXPECT_EQ(again.document->GetWorkbook()->FindWorksheetByIndex(0)->GetCellValue(1, 1)->UTF8(), "x,y");
    // No word-processing writer takes a workbook.
    DocumentSaveResult docx = DocumentService::Write(*result.document, DocumentWriteFormat::FreshDOCX);
    // A format that does not suit the document is refused with a reason and no bytes. The workbook
    // itself stays as it was; this is an error of the request, not of the file.
    EXPECT_FALSE(docx.bytes);
    EXPECT_EQ(docx.reason, "a workbook is not written as DOCX");
    // The counter was shared by both opens, so 0 covers the text and the XLSX made from it.
    EXPECT_EQ(asked, 0);
}

// Checks that converting formulas keeps both their text and their stored results. It goes through
// a real save and a second open, so what is read comes from the written XLSX and not from the
// source model.
TEST(DocumentService, WorkbookWrittenAsXLSXKeepsTheResultsItShows)
{
    // An XLS workbook written as a new XLSX: each formula with the result
    // the source stores, whatever order the new sheets fill in.
    RefPtr<Data> bytes = ReadCorpusFile("poi/spreadsheet/SharedFormulaTest.xls");
    if (!bytes)
        GTEST_SKIP() << "corpus not found";
    int asked = 0;
    DocumentOpenResult result = Open(Ref<Data>(*bytes), nullptr, &asked);
    ASSERT_TRUE(result.document) << result.reason;
    DocumentSaveResult xlsx = DocumentService::Write(*result.document, DocumentWriteFormat::XLSX);
    ASSERT_TRUE(xlsx.bytes) << xlsx.reason;
    DocumentOpenResult again = Open(Ref<Data>(*xlsx.bytes), nullptr, &asked);
    ASSERT_TRUE(again.document) << again.reason;
    Workbook* workbook = again.document->GetWorkbook();
    // Has to be set before the cells are read: the test is about the results stored in the file,
    // and this makes the workbook show those.
    workbook->SetShowStoredResults(true);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    ASSERT_TRUE(sheet);
    // In column 1 the formula =A$1*2 fixes its row, so all three rows show 2. In column 128 the
    // value follows the row: 2, 4 and 16 for rows 0, 1 and 7. A formula shifted wrongly would
    // still fit the first row, hence the later ones.
    for (int32_t row : { 0, 1, 7 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet->GetEditString(1, row)->UTF8(), "=A$1*2");
        EXPECT_EQ(sheet->GetCellValue(1, row)->UTF8(), "2");
        EXPECT_EQ(sheet->GetCellValue(128, row)->UTF8(), std::to_string(2 * (row + 1)));
    }
}

// Opens each protected package, saves it in its own format and opens the result with the same
// password. No protection option is passed to Write, so keeping the password is shown to be the
// default.
TEST(DocumentService, SavesProtectedFilesUnderTheirPassword)
{
    const char* files[] = {
        "generated/gen-enc-standard-lo.docx",
        "generated/gen-enc-agile-officecrypto.pptx",
        "generated/gen-enc-standard-officecrypto.xlsx",
    };
    bool any = false;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        RefPtr<Data> bytes = ReadCorpusFile(file);
        if (!bytes)
            continue;
        any = true;
        // Both depths are tried, as a save must keep the protection whether or not a model was
        // built. The file is opened afresh for each, so one depth's save cannot influence the
        // other.
        for (DocumentDepth depth : { DocumentDepth::Package, DocumentDepth::Model }) {
            int asked = 0;
            DocumentOpenResult opened = Open(Ref<Data>(*bytes), "secret", &asked, depth);
            ASSERT_TRUE(opened.document) << opened.reason;
            DocumentSaveResult saved = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
            ASSERT_TRUE(saved.bytes) << saved.reason;
            // New secrets: other bytes, the same password, the same kind.
            EXPECT_FALSE(saved.bytes->Equals(*bytes));
            DocumentOpenResult reread = Open(Ref<Data>(*saved.bytes), "secret", &asked, depth);
            ASSERT_TRUE(reread.document) << reread.reason;
            EXPECT_EQ(reread.document->GetKind(), opened.document->GetKind());
            EXPECT_EQ(Summary(*reread.document), Summary(*opened.document));
            EXPECT_TRUE(reread.document->IsProtected());
            // The saved file must also turn away another password; opening with "secret" alone
            // would not prove that the password is checked. This open uses the default Model depth
            // in both rounds.
            EXPECT_EQ(Open(Ref<Data>(*saved.bytes), "other", &asked).outcome, DocumentOutcome::WrongPassword);
        }
    }
    if (!any)
        GTEST_SKIP() << "corpus not found";
}

// A save whose package wrote every part as read, while the model noted an
// edit that must change a part, lost the edit on the way: it fails with the
// reason instead of handing back the file unchanged. Edits that reach the
// package save, so does an edit undone (its part is written again), and so
// does a model only marked dirty (an edit that may change nothing).
TEST(DocumentService, ASaveThatLostTheModelsEditsFails)
{
    // The three package formats run through the same scenarios, each starting from a new document,
    // so this test needs no corpus.
    const OfficeFileKind formats[] = { OfficeFileKind::DOCX, OfficeFileKind::XLSX, OfficeFileKind::PPTX };
    for (OfficeFileKind format : formats) {
        SCOPED_TRACE(OfficeFileIdentity::DescribeKind(format));
        RefPtr<ServiceDocument> created = DocumentService::NewDocument(format);
        ASSERT_TRUE(created);
        DocumentSaveResult first = DocumentService::Write(*created, DocumentWriteFormat::Same);
        ASSERT_TRUE(first.bytes) << first.reason;
        // Gives each scenario its own document from the same first save. Edits and dirty marks
        // made in one scenario therefore cannot reach the next, and each starts with a package
        // whose parts are as read.
        auto reopen = [&]() {
            int asked = 0;
            DocumentOpenResult opened = Open(Ref<Data>(*first.bytes), nullptr, &asked);
            EXPECT_TRUE(opened.document) << opened.reason;
            return opened.document;
        };
        // Returns the model as its common base, which offers SetDirty, NoteContentEdit and
        // HasContentEdits. The presentation is dereferenced without a check, so the document must
        // be opened with a model, as reopen does.
        auto model = [](ServiceDocument& document) -> OfficeDocument& {
            if (document.GetWordDocument())
                return *document.GetWordDocument();
            if (document.GetWorkbook())
                return *document.GetWorkbook();
            return *document.GetPresentation();
        };

        // The baseline: with no edit noted, a save that writes every part as read is correct and
        // must succeed. Without it, a service refusing all unchanged saves would still pass the
        // refusal below.
        RefPtr<ServiceDocument> untouched = reopen();
        ASSERT_TRUE(untouched);
        DocumentSaveResult kept = DocumentService::Write(*untouched, DocumentWriteFormat::Same);
        EXPECT_TRUE(kept.bytes) << kept.reason;

        // Marked dirty only: nothing that must reach the package.
        RefPtr<ServiceDocument> dirty = reopen();
        ASSERT_TRUE(dirty);
        model(*dirty).SetDirty();
        DocumentSaveResult same = DocumentService::Write(*dirty, DocumentWriteFormat::Same);
        EXPECT_TRUE(same.bytes) << same.reason;

        // A content edit noted, the package never told.
        RefPtr<ServiceDocument> lost = reopen();
        ASSERT_TRUE(lost);
        model(*lost).NoteContentEdit();
        DocumentSaveResult refused = DocumentService::Write(*lost, DocumentWriteFormat::Same);
        EXPECT_FALSE(refused.bytes);
        EXPECT_EQ(refused.outcome, DocumentOutcome::Failed);
        EXPECT_EQ(refused.reason, "the edits did not reach the document's package: not saved");

        // An edit the package took.
        RefPtr<ServiceDocument> edited = reopen();
        ASSERT_TRUE(edited);
        // Text and cell edits go through the model, which must note them itself. The PPTX branch
        // deletes the slide directly in the package, so the model knows nothing of it and the edit
        // is noted by hand. That is the reverse of the lost edit above, where the model was told
        // and the package was not.
        if (Document1* word = edited->GetWordDocument()) {
            Ref<DocumentPosition> at = DocumentPosition::Create(word->GetDocumentContent(), 0);
            ASSERT_TRUE(word->InsertText(*at, u"typed"));
        } else if (Workbook* workbook = edited->GetWorkbook()) {
            Ref<WorksheetError> errors = WorksheetError::Create();
            workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, String::Create(u"typed").get(), errors.get());
        } else {
            auto* package = DynamicCast<PPTXDocument>(edited->GetPackage());
            ASSERT_TRUE(package && package->GetPresentation());
            ASSERT_TRUE(package->GetPresentation()->DeleteSlide(0));
            model(*edited).NoteContentEdit();
        }
        // Confirms that the edit counts as one that must reach the package. Otherwise the save
        // below would succeed for the same reason as the untouched document and would test
        // nothing.
        EXPECT_TRUE(model(*edited).HasContentEdits());
        DocumentSaveResult saved = DocumentService::Write(*edited, DocumentWriteFormat::Same);
        EXPECT_TRUE(saved.bytes) << saved.reason;

        // Typed, then undone: the part is written from its tree again.
        if (format == OfficeFileKind::DOCX) {
            // Undo brings the text back to what was read, yet the edit was noted. The save must
            // not mistake this for a lost edit just because the content ends up unchanged.
            RefPtr<ServiceDocument> undone = reopen();
            ASSERT_TRUE(undone);
            Document1& word = *undone->GetWordDocument();
            Ref<DocumentPosition> at = DocumentPosition::Create(word.GetDocumentContent(), 0);
            ASSERT_TRUE(word.InsertText(*at, u"typed"));
            ASSERT_TRUE(word.GetUndoManager()->Undo(DocumentUndoCookie::Create().get()));
            DocumentSaveResult back = DocumentService::Write(*undone, DocumentWriteFormat::Same);
            EXPECT_TRUE(back.bytes) << back.reason;
        }
    }
}

// An empty password is a password: a file protected with another answers
// "wrong password" to it, not "password required" (which is for no
// password at all), for every kind. (tests/readers/kelmo_empty_password.py
// opens a file protected with the empty password.)
TEST(DocumentService, AnEmptyPasswordIsTriedLikeAnyOther)
{
    // Remembers whether any file was found, as each missing one is passed over on its own.
    bool any = false;
    for (const char* file : { "generated/gen-enc-standard-lo.docx", "generated/gen-enc-agile-officecrypto.pptx",
             "generated/gen-enc-standard-officecrypto.xlsx" }) {
        SCOPED_TRACE(file);
        RefPtr<Data> bytes = ReadCorpusFile(file);
        if (!bytes)
            continue;
        any = true;
        int asked = 0;
        // The two opens differ only in "" against nullptr. The first reaches the password check
        // and fails it; the second has nothing to check.
        EXPECT_EQ(Open(Ref<Data>(*bytes), "", &asked).outcome, DocumentOutcome::WrongPassword);
        EXPECT_EQ(Open(Ref<Data>(*bytes), nullptr, &asked).outcome, DocumentOutcome::PasswordRequired);
        // One request for each open. The count shows that the empty password came from the
        // provider and was not assumed by the service, and that neither open asked twice.
        EXPECT_EQ(asked, 2);
    }
    if (!any)
        GTEST_SKIP() << "corpus not found";
}

// Pins how error codes turn into outcomes. Two codes, unreadable and unsupported encryption, share
// UnreadableEncryption, so the outcome alone does not lead back to the code. A plain error message
// becomes Failed.
TEST(DocumentService, OneReadingOfErrorCodes)
{
    struct Case {
        int32_t code;
        DocumentOutcome outcome;
    } cases[] = {
        { ErrorOb::kErrorNone, DocumentOutcome::Done },
        { ErrorOb::kErrorMessage, DocumentOutcome::Failed },
        { ErrorOb::kErrorPasswordNeeded, DocumentOutcome::PasswordRequired },
        { ErrorOb::kErrorEncryptionUnreadable, DocumentOutcome::UnreadableEncryption },
        { ErrorOb::kErrorWrongPassword, DocumentOutcome::WrongPassword },
        { ErrorOb::kErrorEncryptionUnsupported, DocumentOutcome::UnreadableEncryption },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentService::OutcomeOfError(*ErrorOb::Create(c.code)), c.outcome) << c.code;
}

// A DOC file saved in its own format goes back as DOC through its
// records, plain or under its password, with the model's typing in it; an
// edit the records do not hold yet refuses the save with the reason.
TEST(DocumentService, SavesAnEditedDOCAsDOC)
{
    // The same steps run on a plain DOC and on one under a password; password is null for the
    // plain file and is passed on as it is to both opens.
    struct Case {
        const char* file;
        const char* password;
    } cases[] = { { "generated/gen-docx-lo.doc", nullptr }, { "generated/gen-enc-rc4-lo.doc", "secret" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Data> bytes = ReadCorpusFile(c.file);
        if (!bytes)
            GTEST_SKIP() << "the corpus is absent";
        int asked = 0;
        DocumentOpenResult opened = Open(Ref<Data>(*bytes), c.password, &asked);
        ASSERT_TRUE(opened.document) << opened.reason;
        Document1* word = opened.document->GetWordDocument();
        ASSERT_TRUE(word);
        RefPtr<DocumentPosition> at = word->GetOffsetPosition(0);
        ASSERT_TRUE(at);
        // The text goes in at offset 0 and adds six characters, space included. It changes the
        // length of the document, which the comparison after the second open relies on.
        ASSERT_TRUE(word->InsertText(*at, u"Typed "));
        // This save must come before the footnote is added below: from then on the same document
        // is expected to be refused.
        DocumentSaveResult saved = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        ASSERT_TRUE(saved.bytes) << saved.reason;
        int again = 0;
        DocumentOpenResult reread = Open(Ref<Data>(*saved.bytes), c.password, &again);
        ASSERT_TRUE(reread.document) << reread.reason;
        EXPECT_EQ(reread.document->GetFormat(), OfficeFileKind::DOC);
        // The saved file asks for its password exactly when the source had one: once for the
        // encrypted DOC, not at all for the plain one. A separate counter is used so that the
        // first open does not add to it.
        EXPECT_EQ(again, c.password ? 1 : 0);
        Document1* back = reread.document->GetWordDocument();
        ASSERT_TRUE(back);
        // The length is compared with the edited model, not with the original file, so losing
        // "Typed " on the way would leave the reread document six short.
        EXPECT_EQ(back->GetGlyphLength(), word->GetGlyphLength());

        // A footnote the records cannot place (past the main story) refuses
        // the save, which says so.
        if (DocumentDOCBacking* records = word->m_pDOCDocument.get())
            records->AddFootnote(1u << 30, u"note");
        // The footnote was placed at 1u << 30, or 1,073,741,824, far beyond the text of these
        // files. The save must give no bytes at all instead of a DOC without the note, and only a
        // phrase of the reason is fixed.
        DocumentSaveResult refused = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        EXPECT_FALSE(refused.bytes);
        EXPECT_NE(refused.reason.find("not in the DOC records"), std::string::npos) << refused.reason;
    }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Every output name says what it asks for by its extension in any case,
// the last path component's only.
TEST(DocumentService, OutputNamesMapToTheirKindInAnyCase)
{
    // The edge cases set the rules: the extension must match in full, so "a.docxx" and "a.do" are
    // None; only the part after the last dot counts, so "archive.tar.gz" is None; and a dot in a
    // directory name is ignored, so "dir.png/file" is None. A name that is nothing but ".png"
    // still asks for PNG.
    const struct {
        const char* name;
        OutputNameKind kind;
    } cases[] = {
        { "a.docx", OutputNameKind::DOCX },
        { "Report.DOCX", OutputNameKind::DOCX },
        { "macro.DocM", OutputNameKind::DOCM },
        { "old.doc", OutputNameKind::DOC },
        { "book.xlsx", OutputNameKind::XLSX },
        { "book.XLSM", OutputNameKind::XLSM },
        { "book.Xls", OutputNameKind::XLS },
        { "sheet.CSV", OutputNameKind::CSV },
        { "notes.Txt", OutputNameKind::Text },
        { "out.PDF", OutputNameKind::PDF },
        { "p.Png", OutputNameKind::PNG },
        { "dir.d/p.png", OutputNameKind::PNG },
        { "archive.tar.gz", OutputNameKind::None },
        { "dir.png/file", OutputNameKind::None },
        { "noextension", OutputNameKind::None },
        { "trailing.", OutputNameKind::None },
        { "", OutputNameKind::None },
        { ".png", OutputNameKind::PNG },
        { "a.docxx", OutputNameKind::None },
        { "a.do", OutputNameKind::None },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputNameKindOf(c.name), c.kind) << c.name;
}

// One open order for every front end: a package or a PPT deck where it
// lies, else the whole file; an unreadable path says why.
TEST(DocumentService, OpenFileTriesTheReadersInOneOrder)
{
    // Needs the corpus directory for the failing paths too, since they are built from it.
    const std::filesystem::path dir = CorpusDir();
    if (dir.empty())
        GTEST_SKIP() << "corpus not found";
    // The rows cover each route: a PPTX taken as a package at both depths, a PPT deck, and a DOCX,
    // which the package reader leaves to the whole-file open.
    const struct {
        const char* file;
        DocumentDepth depth;
        DocumentKind kind;
    } cases[] = {
        { "generated/gen-pptx-lo-shapes.pptx", DocumentDepth::Model, DocumentKind::Presentation },
        { "generated/gen-pptx-lo-shapes.pptx", DocumentDepth::Package, DocumentKind::Presentation },
        { "poi/slideshow/42474-2.ppt", DocumentDepth::Model, DocumentKind::Presentation },
        { "generated/gen-docx-pydocx-sections.docx", DocumentDepth::Model, DocumentKind::WordProcessing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DocumentService::OpenRequest request;
        request.depth = c.depth;
        // Filled by OpenFile to tell a file that could not be read from one that was read but is
        // no document. It must stay at None on success, also when an earlier reader had declined
        // the file.
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile((dir / c.file).string(), request, &unread);
        ASSERT_TRUE(opened.document) << opened.reason;
        EXPECT_EQ(opened.document->GetKind(), c.kind);
        EXPECT_EQ(opened.document->GetDepth(), c.depth);
        EXPECT_EQ(unread.failure, FileManager::ReadFailure::None);
    }
    // Two paths that cannot be read as files: a name that does not exist and a directory that
    // does. Both must end as Failed with a read failure set, so a caller can report the path and
    // not the content.
    for (const std::string& bad : { (dir / "no-such-file.docx").string(), dir.string() }) {
        SCOPED_TRACE(bad);
        DocumentService::OpenRequest request;
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(bad, request, &unread);
        EXPECT_FALSE(opened.document);
        EXPECT_EQ(opened.outcome, DocumentOutcome::Failed);
        EXPECT_NE(unread.failure, FileManager::ReadFailure::None);
    }
}

} // namespace
} // namespace kelmo
