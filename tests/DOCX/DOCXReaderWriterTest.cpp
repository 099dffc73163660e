// DOCXReaderWriter over corpus files: protected packages (codes, the
// re-encrypting save and its password check), plain ones and hostile input.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Loads a corpus file whole as binary. A file that cannot be opened gives null, which the tests
// turn into a skip, so a checkout without the corpus does not fail.
RefPtr<Data> ReadCorpusFile(const std::string& relative)
{
    // The environment variable wins over the compiled-in macro of the same name, but only when it
    // holds text: set but empty, it falls back to the macro instead of making the path start at
    // "/corpus/".
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    std::string root = shared && *shared ? shared : KELMO_SHARED_DIR;
    std::ifstream in(root + "/corpus/" + relative, std::ios::binary);
    if (!in)
        return nullptr;
    // The extra parentheses around the first iterator keep this from parsing as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

// A null pointer leaves the password unset, while u"" sets an empty one. The tests expect a
// different error code for each, so the two must not be merged.
Ref<OfficeUIInfo> Info(const char16_t* password)
{
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    if (password)
        info->SetPassword(String::Create(password));
    return info;
}

// The "EncryptionInfo" stream without what every save draws anew: the
// integrity values, salts, verifier and package key (Agile), the salt and
// verifier after the header (Standard).
std::string EncryptionDescription(const Data& file)
{
    // ASSERT_TRUE cannot be used in a function that returns a value, hence the EXPECT_TRUE
    // followed by an explicit return.
    RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(&file);
    EXPECT_TRUE(compound);
    if (!compound)
        return {};
    uint32_t length = 0;
    const uint8_t* bytes = compound->GetStreamData(MSOffCryptoHelper::EncryptionInfoPath(), &length);
    std::string text(reinterpret_cast<const char*>(bytes), length);
    // Version 4.4 at the start marks Agile, whose description is XML text and is handled further
    // down. Anything else of at least 12 bytes is taken as the binary Standard layout.
    if (length >= 12 && !(bytes[0] == 4 && bytes[2] == 4)) {
        // The header size is a little-endian number at offset 8. Bytes A4 00 00 00 give 164, so
        // the first 176 bytes are kept and the salt and verifier behind them drop out. The top
        // byte is widened before its shift so that it cannot run into the sign bit of an int.
        const uint32_t headerSize = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | uint32_t(bytes[11]) << 24;
        return text.substr(0, std::min<size_t>(text.size(), 12 + size_t(headerSize)));
    }
    // The element goes as a whole; the + 2 takes its closing "/>" along.
    size_t start = text.find("<dataIntegrity");
    if (start != std::string::npos)
        text.erase(start, text.find("/>", start) + 2 - start);
    // Only the values are emptied. The attribute names stay, so a save that lost one of them would
    // still compare as different.
    for (const char* secret : { " saltValue=\"", " encryptedVerifierHashInput=\"", " encryptedVerifierHashValue=\"",
             " encryptedKeyValue=\"" }) {
        // An attribute can occur in more than one element, so the search repeats. With a match at
        // 10 and a 12-character secret, value is 22; after the erase the closing quote sits there,
        // and resuming at 22 moves past the match just emptied instead of finding it again.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            size_t value = at + std::strlen(secret);
            text.erase(value, text.find('"', value) - value);
            at = value;
        }
    }
    // Layout between tags is not a parameter.
    std::string compact;
    // Whitespace after '>' is dropped only if a '<' follows it; text inside an element is kept as
    // it is. With '>' at 5 and '<' at 8, i becomes 7 and the loop's increment lands on the '<'.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '>') {
            size_t next = text.find_first_not_of(" \t\r\n", i + 1);
            compact += '>';
            if (next != std::string::npos && text[next] == '<') {
                i = next - 1;
                continue;
            }
            continue;
        }
        compact += text[i];
    }
    return compact;
}

// Lists the paths in the order the zip holds them. Data that cannot be read as a zip gives an
// empty list.
std::vector<std::string> EntryNames(const Data& bytes)
{
    std::vector<std::string> names;
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(bytes)), nullptr);
    for (uint32_t i = 0; zip && i < zip->GetCount(); ++i)
        names.push_back(zip->GetZippedFileAt(i)->GetFilePath()->UTF8());
    return names;
}

} // namespace

TEST(DOCXReaderWriter, ProtectedFilesOpenWithTheirPasswordAndSaveEncryptedAgain)
{
    struct Case {
        const char* path;
        const char16_t* password;
    };
    // The cases cover both Agile and Standard encryption. The third password is the well-known
    // built-in default of Office, yet it gets no special treatment: opening that file without a
    // password must still report kErrorPasswordNeeded.
    const Case cases[] = {
        { "poi/document/bug53475-password-is-pass.docx", u"pass" },
        { "poi/document/bug53475-password-is-solrcell.docx", u"solrcell" },
        { "poi/poifs/protected_agile.docx", u"VelvetSweatshop" },
        { "generated/gen-enc-agile-officecrypto.docx", u"secret" },
        { "generated/gen-enc-standard-lo.docx", u"secret" },
        { "generated/gen-enc-standard-officecrypto.docx", u"secret" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RefPtr<Data> source = ReadCorpusFile(c.path);
        if (!source)
            GTEST_SKIP() << "corpus not found";
        struct Attempt {
            const char16_t* password;
            int32_t code;
        };
        // The empty password is a password, and not this file's.
        for (const Attempt& attempt : { Attempt { nullptr, ErrorOb::kErrorPasswordNeeded },
                 Attempt { u"", ErrorOb::kErrorWrongPassword }, Attempt { u"wrong", ErrorOb::kErrorWrongPassword } }) {
            // Each attempt gets its own error object, so a code left by the previous one cannot
            // satisfy the check.
            Ref<ErrorOb> error = ErrorOb::Create();
            EXPECT_FALSE(
                DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), Info(attempt.password).get()));
            EXPECT_EQ(error->GetErrorCode(), attempt.code);
        }
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> info = Info(c.password);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), info.get());
        ASSERT_TRUE(document);
        ASSERT_TRUE(DOCXReaderWriter::GetDOCXDocument(document.get()));
        // Taken before the edit, as the reference for the entry names compared at the end.
        RefPtr<Data> plain = DOCXReaderWriter::GetDOCXDocument(document.get())->SaveToData();
        ASSERT_TRUE(plain);

        // A save with no password, or another one, writes nothing and says
        // why; the edited document stays dirty.
        Ref<DocumentPosition> start = DocumentPosition::Create(document->GetDocumentContent(), 0);
        // The edit sets the dirty flag, without which the checks after the refused saves would
        // prove nothing.
        ASSERT_TRUE(document->InsertText(*start, u"typed"));
        ASSERT_TRUE(document->IsDirty());
        for (const Attempt& attempt : { Attempt { nullptr, ErrorOb::kErrorPasswordNeeded },
                 Attempt { u"wrong", ErrorOb::kErrorWrongPassword } }) {
            Ref<ErrorOb> saveError = ErrorOb::Create();
            EXPECT_FALSE(
                DOCXReaderWriter::DocumentToDOCXData(document.get(), saveError.get(), Info(attempt.password).get()));
            EXPECT_EQ(saveError->GetErrorCode(), attempt.code);
            EXPECT_TRUE(document->IsDirty());
        }
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), info.get());
        ASSERT_TRUE(saved);
        EXPECT_FALSE(document->IsDirty());
        EXPECT_EQ(EncryptionDescription(*saved), EncryptionDescription(*source));
        // It opens again with the same password, to the same entries.
        RefPtr<Document1> again = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), info.get());
        ASSERT_TRUE(again);
        // The saved bytes are a compound file, which EntryNames cannot list, so the reopened
        // document is written out as a plain package first. Only names are compared, because the
        // typed text changes the content.
        RefPtr<Data> replain = DOCXReaderWriter::GetDOCXDocument(again.get())->SaveToData();
        ASSERT_TRUE(replain);
        EXPECT_EQ(EntryNames(*replain), EntryNames(*plain));
    }
}

// A caller seeing either password code would prompt the user, and no answer could open these
// files. The test rules out those two codes and leaves open which other one is reported.
TEST(DOCXReaderWriter, FilesNoPasswordCanOpenAreNotAskedForOne)
{
    // A DOC file is a compound file without the package's encryption; a
    // "D0 CF" start that is no compound file at all.
    RefPtr<Data> doc = ReadCorpusFile("poi/document/47950_normal.doc");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    // Only the first four bytes of the compound file signature match; the zeros after them break
    // it.
    std::vector<uint8_t> fake = { 0xD0, 0xCF, 0x11, 0xE0, 0, 0, 0, 0 };
    for (const RefPtr<Data>& bytes : { doc, RefPtr<Data>(Data::Create(std::move(fake))) }) {
        // The cast gives both list elements one type; a bare nullptr beside a string literal would
        // not deduce.
        for (const char16_t* password : { static_cast<const char16_t*>(nullptr), u"secret" }) {
            Ref<ErrorOb> error = ErrorOb::Create();
            EXPECT_FALSE(DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), Info(password).get()));
            EXPECT_NE(error->GetErrorCode(), ErrorOb::kErrorPasswordNeeded);
            EXPECT_NE(error->GetErrorCode(), ErrorOb::kErrorWrongPassword);
        }
    }
}

TEST(DOCXReaderWriter, PlainFilesRoundTripAndBrokenOnesFailCleanly)
{
    struct Case {
        const char* path;
        bool opens;
    };
    // Despite its name, zero-length.docx is expected to open and to keep its entries through a
    // save.
    const Case cases[] = {
        { "poi/document/SampleDoc.docx", true },
        { "poi/document/footnotes.docx", true },
        { "poi/document/zero-length.docx", true },
        { "poi/document/truncated62886.docx", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RefPtr<Data> source = ReadCorpusFile(c.path);
        if (!source)
            GTEST_SKIP() << "corpus not found";
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        // This holds for the truncated file too: it yields a null document and no error code, so a
        // caller has to test the returned document and not the code alone.
        EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorNone);
        ASSERT_EQ(bool(document), c.opens);
        if (!document)
            continue;
        EXPECT_FALSE(document->IsDirty());
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved);
        // Sorting makes the order of entries irrelevant here, while a missing, added or duplicated
        // entry still shows.
        std::vector<std::string> in = EntryNames(*source), out = EntryNames(*saved);
        std::sort(in.begin(), in.end());
        std::sort(out.begin(), out.end());
        EXPECT_EQ(in, out);
        // A finished save must leave no part marked as changed.
        EXPECT_FALSE(DOCXReaderWriter::GetDOCXDocument(document.get())->HasChangedParts());
    }
}

TEST(DOCXReaderWriter, NewDocumentSavesAPackageOthersRead)
{
    Ref<Document1> document = DOCXReaderWriter::NewDocumentForDOCX();
    DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(document.get());
    ASSERT_TRUE(package);
    EXPECT_TRUE(package->GetDOCXStyles()->GetDefaultParagraphStyle());
    // Both the error object and the info are null here, so saving an unprotected document has to
    // work without either.
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), nullptr, nullptr);
    ASSERT_TRUE(saved);
    Ref<ErrorOb> error = ErrorOb::Create();
    EXPECT_TRUE(DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr));
}
