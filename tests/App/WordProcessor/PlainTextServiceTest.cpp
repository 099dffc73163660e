// Plain text through the document service: a file named *.txt opens into
// the registered plain-text model and saves back through it; other text,
// and packages whatever their name, open as what their content is.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelmo::wp {
namespace {

// The name and the bytes reach the service separately, so a test can set one against the other.
DocumentOpenResult Open(std::string_view bytes, const std::string& name)
{
    DocumentService::OpenRequest request;
    request.name = name;
    // The span carries the byte count, so a zero inside the input does not end it.
    return DocumentService::OpenData(
        Data::Create(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())), request);
}

std::string BytesOf(const Data& data)
{
    // The length is passed because saved UTF-16 holds zeros, and a string built from the pointer
    // alone would stop at the first.
    return std::string(reinterpret_cast<const char*>(data.Bytes()), data.Length());
}

class PlainTextService : public testing::Test {
protected:
    void SetUp() override { RegisterPlainTextFormat(); }
    // The registration belongs to the service, not to the fixture, so it would last into later
    // tests if it were not cleared here.
    void TearDown() override { DocumentService::RegisterPlainTextFormat(nullptr); }
};

TEST_F(PlainTextService, TextNamedTxtOpensAsPlainText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string file;
        DocumentKind kind;
    };
    // The UTF-16 row needs its explicit length 4, since the literal alone would end at its first
    // zero and give just "a". Both workbook rows reuse the bytes of the first row, so the name
    // alone decides between the two kinds.
    const Case cases[] = {
        { "8-bit text", "a,b\r\n1,2", "table.txt", DocumentKind::PlainText },
        { "any case of the name", "x\n", "NOTES.TXT", DocumentKind::PlainText },
        // Unmarked UTF-16 is no text to the identifier (it holds zeros).
        { "unmarked UTF-16LE", std::string("a\0b\0", 4), "wide.txt", DocumentKind::PlainText },
        { "empty", "", "empty.txt", DocumentKind::PlainText },
        { "text named otherwise", "a,b\r\n1,2", "table.csv", DocumentKind::Workbook },
        { "text without a name", "a,b\r\n1,2", "", DocumentKind::Workbook },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentOpenResult opened = Open(c.bytes, c.file);
        ASSERT_TRUE(opened.document) << opened.reason;
        EXPECT_EQ(opened.document->GetKind(), c.kind);
        EXPECT_EQ(opened.document->GetPlainText() != nullptr, c.kind == DocumentKind::PlainText);
        // Workbooks stop here; only plain text is held to giving back its exact bytes.
        if (c.kind != DocumentKind::PlainText)
            continue;
        // Saved in its own format, it is the bytes read.
        DocumentSaveResult saved = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        ASSERT_TRUE(saved.bytes) << saved.reason;
        // Equal bytes mean that CR LF, a lone LF and the zeros of UTF-16 all survive. For the
        // empty file the result must hold data of length 0, not lack it.
        EXPECT_EQ(BytesOf(*saved.bytes), c.bytes);
    }
}

TEST_F(PlainTextService, WritesTextAndDOCXAndRefusesTheRest)
{
    // C3 A9 is one accented letter in UTF-8. Text writes it as the single byte E9 but keeps each
    // LF and the last line end.
    DocumentOpenResult opened = Open("caf\xC3\xA9\nsecond\n", "text.txt");
    ASSERT_TRUE(opened.document);
    DocumentSaveResult chosen = DocumentService::Write(*opened.document, DocumentWriteFormat::Text);
    ASSERT_TRUE(chosen.bytes);
    EXPECT_EQ(BytesOf(*chosen.bytes), "caf\xE9\nsecond\n");
    DocumentSaveResult fresh = DocumentService::Write(*opened.document, DocumentWriteFormat::FreshText);
    ASSERT_TRUE(fresh.bytes);
    // FreshText differs from Text in its line ends: CR LF between the lines and nothing after the
    // last one.
    EXPECT_EQ(BytesOf(*fresh.bytes), "caf\xE9\r\nsecond");
    std::string leftOut;
    DocumentWriteOptions options;
    // Write reports through this pointer what the format could not hold, so the string has to
    // outlive the call.
    options.leftOut = &leftOut;
    DocumentSaveResult docx = DocumentService::Write(*opened.document, DocumentWriteFormat::FreshDOCX, options);
    ASSERT_TRUE(docx.bytes) << docx.reason;
    // A DOCX is a ZIP package, and those begin with the letters PK.
    EXPECT_EQ(BytesOf(*docx.bytes).substr(0, 2), "PK");
    EXPECT_TRUE(leftOut.empty());
    for (DocumentWriteFormat refused : { DocumentWriteFormat::CSV, DocumentWriteFormat::XLSX }) {
        DocumentSaveResult result = DocumentService::Write(*opened.document, refused);
        EXPECT_FALSE(result.bytes);
        // A refusal must carry its reason as well as lack bytes.
        EXPECT_FALSE(result.reason.empty());
    }
    // A workbook is not written as plain text.
    DocumentOpenResult sheet = Open("a,b\r\n", "table.csv");
    ASSERT_TRUE(sheet.document);
    EXPECT_FALSE(DocumentService::Write(*sheet.document, DocumentWriteFormat::Text).bytes);
}

TEST_F(PlainTextService, NewPlainTextAndUnregistered)
{
    RefPtr<ServiceDocument> created = DocumentService::NewDocument(OfficeFileKind::Text);
    ASSERT_TRUE(created);
    auto* document = DynamicCast<Document>(created->GetPlainText());
    ASSERT_TRUE(document);
    // A new document already holds one object, yet it saves as 0 bytes.
    EXPECT_EQ(document->objectCount(), 1u);
    DocumentSaveResult saved = DocumentService::Write(*created, DocumentWriteFormat::Same);
    ASSERT_TRUE(saved.bytes);
    EXPECT_EQ(saved.bytes->Length(), 0u);

    // Without a plain-text model, text is a workbook whatever its name.
    DocumentService::RegisterPlainTextFormat(nullptr);
    EXPECT_FALSE(DocumentService::NewDocument(OfficeFileKind::Text));
    DocumentOpenResult opened = Open("a,b\r\n", "table.txt");
    ASSERT_TRUE(opened.document);
    EXPECT_EQ(opened.document->GetKind(), DocumentKind::Workbook);
    // With the model registered the same empty file opens as plain text; without it there is no
    // document at all.
    EXPECT_FALSE(Open("", "empty.txt").document);
}

TEST_F(PlainTextService, PackagesNamedTxtOpenAsWhatTheyAre)
{
    // Binary mode keeps the package's bytes from being changed by line-end translation.
    std::ifstream in(
        std::string(KELMO_SHARED_DIR) + "/corpus/generated/gen-docx-pydocx-sections.docx", std::ios::binary);
    // A checkout without the corpus skips this test instead of failing it.
    if (!in.good())
        GTEST_SKIP() << "the corpus is missing";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    DocumentOpenResult opened = Open(bytes.str(), "package.txt");
    ASSERT_TRUE(opened.document) << opened.reason;
    EXPECT_EQ(opened.document->GetKind(), DocumentKind::WordProcessing);
}

} // namespace
} // namespace kelmo::wp
