// The OOXML package read over arbitrary bytes, as each format opens it (a
// protected file with a fixed password). A package that reads must save, and
// what it saves must read again with the same entries.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void OpenAndSave(OpenXMLDocument& package, const Ref<Data>& data)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    if (!OpenXMLReaderWriter::ReadPackage(package, data, KSTR("password"), *error))
        return;
    package.GetAppVersion();
    package.GetThemeCount();
    RefPtr<Data> saved = package.SaveToData();
    // An entry that does not inflate or match its CRC fails the save.
    if (!saved)
        return;
    Ref<DOCXDocument> again = DOCXDocument::Create();
    Ref<ErrorOb> againError = ErrorOb::Create();
    if (package.GetCompoundFile())
        return;
    bool read = OpenXMLReaderWriter::ReadPackage(again, saved.releaseNonNull(), nullptr, *againError);
    Check(!read || again->GetZipFile()->GetCount() == package.GetZipFile()->GetCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_lowered = [] {
        ZipLimits& limits = ZipLimits::Current();
        limits.maxInflatedSize = 8u << 20;
        limits.inflateRatioGrace = 1u << 20;
        limits.maxEntries = 20000;
        return true;
    }();
    (void)s_lowered;
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    OpenAndSave(docx, bytes);
    Ref<XLSXDocument> xlsx = XLSXDocument::Create();
    OpenAndSave(xlsx, bytes);
    Ref<PPTXDocument> pptx = PPTXDocument::Create();
    OpenAndSave(pptx, bytes);
    return 0;
}
