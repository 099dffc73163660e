// The compound-file reader over arbitrary bytes: the whole-file read, the
// read that leaves streams in the input, the single-stream read and the
// listing must fail cleanly or succeed; the first two agree stream by
// stream, and a file that reads with no damaged stream must write back into
// one that reads to the same streams.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

struct Stream {
    std::u16string path;
    bool damaged = false;
    std::vector<uint8_t> bytes;
    bool operator==(const Stream&) const = default;
};

// Streams by path, each name as a rewrite stores it (at most 31 units).
std::vector<Stream> Streams(const CompoundFile& file)
{
    std::vector<Stream> streams;
    for (uint32_t i = 0; i < file.GetObjectCount(); ++i) {
        CompoundFileObject* object = file.GetObjectAt(i);
        if (object->IsStorage())
            continue;
        std::u16string path;
        for (CompoundFileObject* at = object; at; at = at->GetParent())
            path.insert(
                0, u"\\" + std::u16string(at->GetName() ? at->GetName()->View().substr(0, 31) : std::u16string_view()));
        auto* stream = static_cast<CompoundFileStream*>(object);
        streams.push_back({ path, stream->IsDamaged(),
            std::vector<uint8_t>(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength()) });
    }
    return streams;
}

// Whether a single-stream read can name the object: along its path every
// name is non-empty, at most 31 units, free of backslashes and unique among
// its siblings (the read takes the first match at each level).
bool Searchable(const CompoundFile& file, const CompoundFileObject* object)
{
    for (const CompoundFileObject* at = object; at; at = at->GetParent()) {
        const String* name = at->GetName();
        if (!name || name->IsEmpty() || name->Length() > 31 || name->View().find(u'\\') != std::u16string_view::npos)
            return false;
        for (uint32_t i = 0; i < file.GetObjectCount(); ++i) {
            CompoundFileObject* other = file.GetObjectAt(i);
            if (other != at && other->GetParent() == at->GetParent() && other->GetName()
                && Unicode::EqualsIgnoringCase(other->GetName()->View(), name->View()))
                return false;
        }
    }
    return true;
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    std::vector<uint8_t> copy(data, data + size);
    Ref<MemoryInputStream> input = MemoryInputStream::Create(copy.data(), static_cast<uint32_t>(size));
    RefPtr<CompoundFile> file;
    try {
        file = CompoundFileHelper::ReadCompoundFileFromStream(input);
    } catch (const EngineException&) {
        // A Read Error may pass this entry point; its callers catch it.
    }

    uint32_t length = 0;
    const char16_t* paths[] = { u"\\WordDocument", u"\\Workbook", u"\\ObjectPool\\_1\\Ole", u"\\x" };
    for (const char16_t* path : paths)
        CompoundFileHelper::ReadStreamFromCompoundStream(input, String::Create(path).get(), &length);
    Ref<MutableArray> names = MutableArray::Create();
    input->SetOffset(0);
    try {
        CompoundFileHelper::EnumerateCompoundFileStructureFromStream(input, names);
    } catch (const EngineException&) {
    }

    RefPtr<CompoundFile> opened;
    try {
        opened = CompoundFileHelper::OpenCompoundFileFromStream(
            MemoryInputStream::Create(copy.data(), static_cast<uint32_t>(size)));
    } catch (const EngineException&) {
    }
    Check(static_cast<bool>(opened) == static_cast<bool>(file));
    if (!file)
        return 0;
    std::vector<Stream> streams = Streams(*file);
    bool anyDamaged = false;
    for (uint32_t i = 0; i < opened->GetObjectCount(); ++i) {
        if (auto* stream = DynamicCast<CompoundFileStream>(opened->GetObjectAt(i))) {
            uint32_t readable = stream->GetReadableLength();
            bool loaded = CompoundFileHelper::LoadCompoundFileStream(*opened, *stream);
            Check(loaded == !stream->IsDamaged());
            Check(!loaded || stream->GetDataLength() == readable);
            anyDamaged = anyDamaged || stream->IsDamaged();
        }
    }
    Check(Streams(*opened) == streams);
    // Each stream is found again by the single-stream read.
    for (uint32_t i = 0; i < file->GetObjectCount(); ++i) {
        CompoundFileObject* object = file->GetObjectAt(i);
        if (object->IsStorage() || !Searchable(*file, object))
            continue;
        auto* stream = static_cast<CompoundFileStream*>(object);
        // A stream damaged only by crossing another's chain reads alone.
        if (stream->IsDamaged())
            continue;
        RefPtr<Data> single
            = CompoundFileHelper::ReadStreamFromCompoundStream(input, object->CreatePath().get(), &length);
        Check(single && single->Length() == stream->GetDataLength());
        Check(!length || std::memcmp(single->Bytes(), stream->GetBytes(), length) == 0);
    }
    // What we write reads back with the same streams, and rewrites to the
    // same bytes.
    RefPtr<Data> rewritten = CompoundFileHelper::WriteCompoundFileToData(*file);
    Check(static_cast<bool>(rewritten) == !anyDamaged);
    if (!rewritten)
        return 0;
    RefPtr<CompoundFile> back = CompoundFileHelper::ReadCompoundFileFromData(rewritten.get());
    Check(back && Streams(*back) == streams);
    RefPtr<Data> again = CompoundFileHelper::WriteCompoundFileToData(*back);
    Check(again && again->Equals(*rewritten));
    return 0;
}
