// The ZIP reader over arbitrary bytes, read from a copy, a stream and a
// shared buffer, which must agree. Every entry it accepts is extracted
// and written again through the writer; what the writer makes must read back
// to the same entries, and both ways of reading must agree.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZipLimits.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Lower caps keep each input cheap and reach the refusal paths.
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
    const auto length = static_cast<uint32_t>(size);

    ZipReadStatus status;
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(data, length, &status);
    if (data && length) {
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(data, length);
        RefPtr<ZipFile> again = ZipHelper::ReadZipFileFromStream(stream.get());
        Check(!zip == !again);
        Check(!again || again->GetCount() == zip->GetCount());
        // Entries as views of one shared buffer.
        RefPtr<ZipFile> viewed = ZipHelper::ReadZipFileFromData(Data::Create(std::span<const uint8_t>(data, size)));
        Check(!zip == !viewed);
        Check(!viewed || viewed->GetCount() == zip->GetCount());
        for (uint32_t i = 0; viewed && i < viewed->GetCount(); ++i) {
            RefPtr<Data> a = ZipHelper::ExtractZippedFile(viewed->GetZippedFileAt(i));
            RefPtr<Data> b = ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i));
            Check(!a == !b && (!a || a->Equals(*b)));
        }
    }
    if (!zip) {
        Check(status.failure != nullptr);
        return 0;
    }

    Ref<MutableArray> recreated = MutableArray::Create();
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        ZippedFile* entry = zip->GetZippedFileAt(i);
        String* path = entry->GetFilePath();
        (void)ZipHelper::IsSafeRelativePath(path);
        (void)ZipFile::GetAbsolutePathFromStartAndRelativePath(path, path);
        // No two entries share a path, so lookup finds this very entry.
        Check(zip->FindZippedFile(path) == entry);
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        if (!bytes)
            continue;
        Check(bytes->Length() == entry->GetUncompressedSize());
        // A name decoded from code page 437 can grow past 65,535 UTF-8 bytes.
        RefPtr<ZippedFile> created = ZipHelper::CreateZippedFile(path, bytes->Span(), entry->GetCompressionMethod() != kZipMethodStored);
        if (created)
            recreated->Add(created.get());
    }

    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    Check(ZipHelper::WriteZipFileToStream(out.get(), recreated.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    RefPtr<ZipFile> back = ZipHelper::ReadZipFileFromData(bytes, count);
    Check(back && back->GetCount() == recreated->Count());
    for (uint32_t i = 0; i < back->GetCount(); ++i) {
        const ZippedFile* written = DynamicCast<ZippedFile>(recreated->ObjectAt(i));
        const ZippedFile* read = back->GetZippedFileAt(i);
        Check(written->GetFilePath()->Equals(*read->GetFilePath()));
        RefPtr<Data> a = ZipHelper::ExtractZippedFile(written);
        RefPtr<Data> b = ZipHelper::ExtractZippedFile(read);
        Check(a && b && a->Equals(*b));
    }
    return 0;
}
