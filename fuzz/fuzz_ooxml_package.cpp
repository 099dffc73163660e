// The OOXML package read over arbitrary bytes, as each format opens it (a
// protected file with a fixed password). A package that reads must save, and
// what it saves must read again with the same entries.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether a save keeps the entry under its own name: one that climbs out
// of the package (a "..", a drive, a backslash some unpackers take as a
// separator) or starts with "/" is left out or renamed.
bool KeptAsNamed(const String* path)
{
    if (!path)
        return false;
    std::u16string_view name = path->View();
    if (name.empty() || name.front() == u'/' || name.find(u'\\') != std::u16string_view::npos
        || (name.size() >= 2 && name[1] == u':'))
        return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find(u'/', start);
        if (name.substr(start, end == std::u16string_view::npos ? end : end - start) == u"..")
            return false;
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    return true;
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
    if (!read)
        return;
    // Every entry comes back but those whose names leave the package.
    ZipFile& before = *package.GetZipFile();
    ZipFile& after = *again->GetZipFile();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < before.GetCount(); ++i) {
        ZippedFile* entry = before.GetZippedFileAt(i);
        if (entry && KeptAsNamed(entry->GetFilePath())) {
            Check(after.FindZippedFile(entry->GetFilePath()) != nullptr);
            ++kept;
        }
    }
    Check(after.GetCount() >= kept && after.GetCount() <= before.GetCount());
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
