// The reader/writer's entry points over real protected and plain workbooks
// of the corpus: the default password, the password statuses, compound
// files that hold no package, and saves that re-encrypt.

#include "XLSXTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

using namespace xlsxtest;

TEST(XLSXReaderWriterTest, PasswordRoads)
{
    struct Case {
        const char* file;
        const char* password;
        int32_t code;
    } cases[] = {
        // Protected without a user password: the default one opens it.
        { "poi/poifs/protect.xlsx", nullptr, ErrorOb::kErrorNone },
        { "poi/poifs/protected_sha512.xlsx", nullptr, ErrorOb::kErrorPasswordNeeded },
        { "poi/poifs/protected_sha512.xlsx", "not it", ErrorOb::kErrorWrongPassword },
        { "poi/poifs/extenxls_pwd123.xlsx", "pwd123", ErrorOb::kErrorNone },
        // A binary workbook is a compound file with no encrypted package.
        { "poi/spreadsheet/SampleSS.xls", nullptr, ErrorOb::kErrorEncryptionUnreadable },
    };
    bool any = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<Data> bytes = ReadCorpusFile(c.file);
        if (!bytes)
            continue;
        any = true;
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
        if (c.password)
            uiInfo->SetPassword(S(c.password));
        RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(bytes.get(), error.get(), uiInfo.get());
        EXPECT_EQ(error->GetErrorCode(), c.code);
        EXPECT_EQ(bool(package), c.code == ErrorOb::kErrorNone);
        if (!package)
            continue;
        EXPECT_GT(package->GetXLSXWorkbook()->GetSheetCount(), 0u);
        // Saved back under the same password, it opens again with it.
        RefPtr<Data> saved = XLSXReaderWriter::PackageToXLSXData(*package, uiInfo.get());
        ASSERT_TRUE(saved);
        // Each save draws new salts and a new key: two saves of one package
        // are never the same bytes.
        RefPtr<Data> savedAgain = XLSXReaderWriter::PackageToXLSXData(*package, uiInfo.get());
        ASSERT_TRUE(savedAgain);
        EXPECT_FALSE(savedAgain->Equals(*saved));
        EXPECT_FALSE(saved->Equals(*bytes));
        Ref<ErrorOb> again = ErrorOb::Create();
        Ref<OfficeUIInfo> reopen = OfficeUIInfo::Create();
        if (c.password)
            reopen->SetPassword(S(c.password));
        RefPtr<XLSXDocument> reread = XLSXReaderWriter::PackageFromXLSXData(saved.get(), again.get(), reopen.get());
        ASSERT_TRUE(reread) << again->GetErrorCode();
        EXPECT_EQ(reread->GetXLSXWorkbook()->GetSheetCount(), package->GetXLSXWorkbook()->GetSheetCount());
    }
    if (!any)
        GTEST_SKIP() << "corpus not found";

    // Empty bytes: nothing, and the error untouched.
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<Data> empty = Data::Create();
    EXPECT_FALSE(XLSXReaderWriter::PackageFromXLSXData(empty.get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorNone);
}

} // namespace
} // namespace kelmo
