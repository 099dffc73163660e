// The body text read from the main part alone must be what the model's
// text view shows, and every body holding what only the model places must
// be left to the model.

#include "BodyPackageSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXBodyTextReader.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "tools/kelmo/DOCXTextViews.h"
#include "tools/kelmo/ReviewViews.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace kelmo;

namespace {

// Joins the pieces in the order they arrive, so that output made for a stream can be compared as
// one string. How the text was cut into pieces does not affect the comparison.
struct GatheredPieces final : tool::TextPieces {
    std::string text;
    void Put(std::string_view piece) override { text += piece; }
};

// "text --json", then plain "text", through the model.
std::optional<std::string> ModelText(const Data& bytes)
{
    // The error and UI info objects are only there because the reader takes them. The outcome is
    // judged by the document alone.
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(&bytes, error.get(), info.get());
    // A package without a model, or a model without content, gives nullopt. The tests below use
    // that as the sign that the ordinary open yields no document.
    if (!document || !document->GetDocumentContent())
        return std::nullopt;
    GatheredPieces pieces;
    // The closing brace is joined to the review fields here, as they are handed over as the end of
    // the JSON. The plain text then follows in the same string, and BodyText must keep this order
    // for the two to compare equal.
    tool::PutDOCXJsonText(*document->GetDocumentContent(), tool::ReviewJsonFields(*document) + "}\n", pieces);
    return pieces.text + tool::PlainText(*document->GetDocumentContent());
}

// The same from the body reader; none when it leaves the package to the
// model.
std::optional<std::string> BodyText(const Data& bytes)
{
    // Whitespace is asked for before the package is read. The cases hold leading and double spaces
    // that must survive to the comparison.
    Ref<DOCXDocument> package = DOCXDocument::Create();
    package->SetPreserveWhitespace(true);
    DocumentBodyText body;
    // Read runs only on a package that could be read. Both failures give the same nullopt, so a
    // caller cannot tell an unreadable package from a body that was declined.
    if (!package->ReadFromData(Ref<Data>(const_cast<Data&>(bytes))) || !DOCXBodyTextReader::Read(*package, body))
        return std::nullopt;
    GatheredPieces pieces;
    // JSON first, then plain text, as in ModelText.
    tool::PutBodyTextJson(body, pieces);
    tool::PutBodyPlainText(body, pieces);
    return pieces.text;
}

} // namespace

// Each body goes through both roads from the same package bytes, and the two results must match
// exactly. The expected text is never written down: the model's own output is the standard.
TEST(DOCXBodyTextReader, PlainBodiesReadAsTheModelShowsThem)
{
    // Declares the prefix "v", not "w", and serves only the last case, whose paragraph names the
    // same namespace in its own way.
    const char* const kW = "xmlns:v=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    // Fragments for the inside of w:body. A new case must be one the body reader accepts, as a
    // declined body fails the test here; constructs it leaves alone belong in the next test.
    const std::string cases[] = {
        // Text, tabs, kept leading spaces, a carriage return and runs'
        // properties the text does not show.
        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:rPr><w:b/><w:vanish/></w:rPr>"
        "<w:t xml:space=\"preserve\">  two  spaces </w:t><w:tab/><w:t>a&#13;b&amp;&lt;\xC3\xA9</w:t></w:r>"
        "<w:proofErr w:type=\"spellStart\"/><w:bookmarkStart w:id=\"0\" w:name=\"m\"/><w:r><w:t> c</w:t>"
        "<w:lastRenderedPageBreak/></w:r><w:bookmarkEnd w:id=\"0\"/></w:p><w:p/>",
        // No block at all, and a page set-up of the body alone.
        "",
        "<w:bookmarkStart w:id=\"1\" w:name=\"x\"/><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>",
        // A grid the rows agree with: spans, merges, empty cells, a row
        // without cells, a cell of two paragraphs.
        "<w:p><w:r><w:t>before</w:t></w:r></w:p><w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"100\"/>"
        "<w:gridCol w:w=\"100\"/><w:gridCol w:w=\"100\"/></w:tblGrid>"
        "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/></w:tcPr>"
        "<w:p><w:r><w:t>wide</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>y</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:tcPr/></w:tc></w:tr>"
        "<w:tr/></w:tbl><w:p><w:r><w:t>after</w:t></w:r></w:p>",
        // A grid the rows disagree with, rows that skip grid columns, and
        // a table as the body's last block.
        "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p>"
        "</w:tc></w:tr><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>"
        "<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid><w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>"
        "<w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
        // A table without a grid, its merges not trusted.
        "<w:tbl><w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
        // Another prefix for the same namespace.
        std::string("<v:p ") + kW + "><v:r><v:t>other prefix</v:t></v:r></v:p>",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        Ref<Data> package = bodypackage::BodyPackage(body);
        std::optional<std::string> fromBody = BodyText(*package);
        // Stops the test here, since the optional is dereferenced below.
        ASSERT_TRUE(fromBody.has_value());
        std::optional<std::string> fromModel = ModelText(*package);
        ASSERT_TRUE(fromModel.has_value());
        // One comparison covers both the JSON and the plain text, because each string holds the
        // two in turn.
        EXPECT_EQ(*fromBody, *fromModel);
    }
}

// Each body is small and built around one construct that must make the reader decline the whole
// package, even when the rest is plain text.
TEST(DOCXBodyTextReader, WhatOnlyTheModelPlacesIsLeftToIt)
{
    // Some cases sit close to accepted ones. A body's w:sectPr with only a page size is read,
    // while one with a header reference is not. Content controls appear around a block, a cell and
    // a row, since each is met at a different level. New cases must be well-formed, because an
    // unreadable package would also give nullopt.
    const char* const cases[] = {
        "<w:p><w:hyperlink w:anchor=\"a\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>",
        "<w:p><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>new</w:t></w:r></w:ins></w:p>",
        "<w:p><w:del w:id=\"1\" w:author=\"A\"><w:r><w:delText>old</w:delText></w:r></w:del></w:p>",
        "<w:p><w:fldSimple w:instr=\"PAGE\"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>",
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>x</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>",
        "<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/></w:r></w:p>",
        "<w:p><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
        "<w:p><w:r><w:rPr><w:rPrChange w:id=\"1\" "
        "w:author=\"A\"><w:rPr/></w:rPrChange></w:rPr><w:t>x</w:t></w:r></w:p>",
        "<w:p><w:pPr><w:rPr><w:ins w:id=\"1\" w:author=\"A\"/></w:rPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>",
        "<w:p><w:pPr><w:sectPr/></w:pPr><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>x</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/></w:sectPr>",
        "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>",
        "<w:tbl><w:tr><w:trPr><w:ins w:id=\"1\" w:author=\"A\"/></w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl>",
        "<w:sdt><w:sdtContent><w:p><w:r><w:t>x</w:t></w:r></w:p></w:sdtContent></w:sdt>",
        "<w:tbl><w:tr><w:sdt><w:sdtContent><w:tc><w:p/></w:tc></w:sdtContent></w:sdt></w:tr></w:tbl>",
        "<w:tbl><w:sdt><w:sdtContent><w:tr><w:tc><w:p/></w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>",
        "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>x</w:t></w:r></w:p>",
        "<w:p><m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"/></w:p>",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        Ref<Data> package = bodypackage::BodyPackage(body);
        // Only the refusal is checked. What the model then makes of such a body is compared in the
        // later tests.
        EXPECT_FALSE(BodyText(*package).has_value());
    }
}

TEST(DOCXBodyTextReader, AFileWhereItLiesAndWhatIsNoDocument)
{
    // A fixed name under the temporary directory. create_directories accepts one that already
    // exists, so a directory left by an earlier run does no harm.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelmo-body-text-test";
    std::filesystem::create_directories(dir);
    const std::string body = "<w:p><w:r><w:t>in a file</w:t></w:r></w:p>";
    Ref<Data> package = bodypackage::BodyPackage(body);
    const std::filesystem::path docx = dir / "plain.docx";
    // The stream is a temporary that is destroyed at the end of the statement. That flushes and
    // closes the file before it is read below.
    std::ofstream(docx, std::ios::binary)
        .write(reinterpret_cast<const char*>(package->Bytes()), static_cast<std::streamsize>(package->Length()));
    DocumentBodyText read;
    ASSERT_TRUE(DocumentService::ReadBodyTextWhereItLies(docx.string(), read));
    // One paragraph gives one string, without a line end.
    EXPECT_EQ(read.paragraphs, std::vector<std::string> { "in a file" });
    // Not a package, a directory, a missing file: the ordinary open says
    // what they are.
    const std::filesystem::path text = dir / "plain.txt";
    std::ofstream(text) << "just text\n";
    // The directory itself is passed as a path, and "missing.docx" is never created. All three
    // must answer false without throwing.
    for (const std::filesystem::path& path : { text, dir, dir / "missing.docx" }) {
        DocumentBodyText none;
        EXPECT_FALSE(DocumentService::ReadBodyTextWhereItLies(path.string(), none)) << path;
    }
    std::filesystem::remove_all(dir);
}

// When the body reader declines, the four-argument call still answers false but also hands back a
// model. The test checks that this model shows the same text as opening the same bytes in the
// ordinary way, and that no model comes when there is nothing for it to show.
TEST(DOCXBodyTextReader, ABodyLeftToTheModelComesWithTheModelOfThePackageRead)
{
    // A different directory from the test before, so the two do not remove each other's files when
    // they run at the same time.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelmo-body-model-test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path docx = dir / "body.docx";
    // The same path is written for each case, so the file is truncated first. Otherwise a shorter
    // package would keep the tail of a longer one. The temporary stream is closed when the lambda
    // returns.
    auto write = [&](const Data& bytes) {
        std::ofstream(docx, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.Bytes()), static_cast<std::streamsize>(bytes.Length()));
    };
    // Builds the same string as ModelText, but from a document already opened. It also demands a
    // package, so a model that comes without one gives nullopt and fails the comparison.
    auto modelText = [](ServiceDocument& opened) -> std::optional<std::string> {
        Document1* document = opened.GetWordDocument();
        if (!document || !document->GetDocumentContent() || opened.GetPackage() == nullptr)
            return std::nullopt;
        GatheredPieces pieces;
        tool::PutDOCXJsonText(*document->GetDocumentContent(), tool::ReviewJsonFields(*document) + "}\n", pieces);
        return pieces.text + tool::PlainText(*document->GetDocumentContent());
    };
    // Each body holds something the body reader leaves to the model: a field, a content control,
    // an insertion and a line break.
    const char* const bodies[] = {
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
        "<w:sdt><w:sdtContent><w:p><w:r><w:t>in a control</w:t></w:r></w:p></w:sdtContent></w:sdt>",
        "<w:p><w:r><w:t>a</w:t></w:r><w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>b</w:t></w:r></w:ins></w:p>",
        "<w:p><w:r><w:br/><w:t>after a break</w:t></w:r></w:p>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Ref<Data> package = bodypackage::BodyPackage(body);
        write(*package);
        DocumentBodyText read;
        // Declared inside the loop, so it starts null and a model found after the call was set by
        // that call.
        RefPtr<ServiceDocument> model;
        EXPECT_FALSE(DocumentService::ReadBodyTextWhereItLies(docx.string(), read, {}, model));
        // The false answer alone does not tell a declined body from a failed read; the model does.
        // It is dereferenced next, so the test stops without it.
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetFormat(), OfficeFileKind::DOCX);
        // The model is the one opening the whole file makes.
        std::optional<std::string> whole = ModelText(*package);
        ASSERT_TRUE(whole.has_value());
        // Compares two optionals. As the whole file's text is known to be present, an empty result
        // from the lambda counts as a mismatch.
        EXPECT_EQ(modelText(*model), whole);
    }
    // A plain body needs no model; what is no package, or no document with
    // a body, gets none: the ordinary open says why.
    Ref<Data> plain = bodypackage::BodyPackage("<w:p><w:r><w:t>plain</w:t></w:r></w:p>");
    // Built with DocumentPackage, since BodyPackage would add the w:body that must be absent here.
    Ref<Data> withoutBody = bodypackage::DocumentPackage(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>");
    // Six bytes of plain text, which no zip reader can take for an archive.
    Ref<Data> text = Data::Create(std::vector<uint8_t> { 'n', 'o', ' ', 'z', 'i', 'p' });
    // Confirms that the ordinary open finds no document either, which is why no model is expected
    // for this package below.
    ASSERT_FALSE(ModelText(*withoutBody).has_value());
    // The last member is the expected answer. Only the plain body is read; the other two answer
    // false, and none of the three leaves a model behind.
    const std::tuple<const char*, const Data*, bool> others[] = {
        { "plain", plain.get(), true },
        { "no body", withoutBody.get(), false },
        { "not a package", text.get(), false },
    };
    for (const auto& [what, bytes, read] : others) {
        SCOPED_TRACE(what);
        write(*bytes);
        DocumentBodyText body;
        RefPtr<ServiceDocument> model;
        EXPECT_EQ(DocumentService::ReadBodyTextWhereItLies(docx.string(), body, {}, model), read);
        // Null for two different reasons: the plain body was read without a model, and the others
        // have nothing to build one from.
        EXPECT_FALSE(model);
    }
    std::filesystem::remove_all(dir);
}

// Runs the same two comparisons over real files listed in a manifest. A file the body reader
// accepts must match the model's text. For one it declines, the model handed back must match the
// whole file's, or both must be absent.
TEST(DOCXBodyTextReader, EveryCorpusDocumentItReadsReadsAsTheModelShowsIt)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // The environment variable wins over the macro of the same name, and an empty value counts as
    // unset.
    std::string root = shared && *shared ? shared : KELMO_SHARED_DIR;
    std::ifstream manifest(root + "/corpus/MANIFEST.tsv");
    if (!manifest)
        GTEST_SKIP() << "corpus is missing";
    std::string line;
    // The first line of the manifest is dropped; the listing starts at the second.
    std::getline(manifest, line);
    uint32_t readHere = 0;
    uint32_t leftToTheModel = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        // getline yields no field after a trailing tab, so a line with three tabs and nothing
        // after the last gives three fields, not four.
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The count is checked first because fields 1 and 3 are indexed right after it. Lines with
        // fewer than four fields, of another kind than "docx", or with "yes" in the fourth field
        // are passed over.
        if (fields.size() < 4 || fields[1] != "docx" || fields[3] == "yes")
            continue;
        SCOPED_TRACE(fields[0]);
        std::ifstream in(root + "/corpus/" + fields[0], std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<Data> data = Data::Create(std::move(bytes));
        std::optional<std::string> fromBody = BodyText(*data);
        if (!fromBody) {
            ++leftToTheModel;
            // The model read from the package read where it lies is the
            // whole file's, and there is none where the whole file has none.
            DocumentBodyText read;
            RefPtr<ServiceDocument> model;
            // Reads the file from its path, while BodyText above had the same file's bytes from
            // memory.
            EXPECT_FALSE(DocumentService::ReadBodyTextWhereItLies(root + "/corpus/" + fields[0], read, {}, model));
            std::optional<std::string> whole = ModelText(*data);
            // Must agree both ways: a model where the whole file has none is as wrong as a missing
            // one. It also makes the dereference of the whole text below valid whenever there is a
            // model.
            ASSERT_EQ(model != nullptr, whole.has_value());
            if (model) {
                GatheredPieces pieces;
                DocumentContent& content = *model->GetWordDocument()->GetDocumentContent();
                tool::PutDOCXJsonText(content, tool::ReviewJsonFields(*model->GetWordDocument()) + "}\n", pieces);
                EXPECT_EQ(pieces.text + tool::PlainText(content), *whole);
            }
            // Files left to the model are finished here. The lines below are for those read from
            // the body.
            continue;
        }
        ++readHere;
        std::optional<std::string> fromModel = ModelText(*data);
        ASSERT_TRUE(fromModel.has_value());
        EXPECT_EQ(*fromBody, *fromModel);
    }
    // Both roads are taken by real files.
    EXPECT_GT(readHere, 0u);
    // Without these two checks the test would pass with one of its branches never run, for example
    // if the reader declined every file.
    EXPECT_GT(leftToTheModel, 0u);
    // Prints the split, so a shift of files from one road to the other shows even while the test
    // passes.
    std::printf("corpus documents read from the body: %u, left to the model: %u\n", readHere, leftToTheModel);
}
