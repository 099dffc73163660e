// kelmo info / kelmo extract: what a ZIP package or a compound file holds.

#include "BinaryProtection.h"
#include "Command.h"
#include "CommandFiles.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>

namespace kelmo::tool {

namespace {

enum class ContainerKind { Unknown, Zip, Compound };

ContainerKind SniffContainer(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CommandError { "cannot open '" + path + "'" };
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    size_t got = static_cast<size_t>(in.gcount());
    if (got >= 4 && head[0] == 'P' && head[1] == 'K'
        && ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6)))
        return ContainerKind::Zip;
    if (CompoundFileHelper::HasCompoundFileSignature(std::span<const uint8_t>(head, got)))
        return ContainerKind::Compound;
    return ContainerKind::Unknown;
}

Ref<String> PathString(const std::string& path)
{
    return String::CreateFromUTF8Lossy(path);
}

RefPtr<ZipFile> OpenZip(const std::string& path)
{
    ZipReadStatus status;
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(PathString(path).get(), &status);
    if (!zip)
        throw CommandError { "not a readable ZIP package: "
            + std::string(status.failure ? status.failure : "read failed") + " at offset "
            + std::to_string(status.offset) };
    return zip;
}

std::string DescribeFailure(const CompoundFileReadFailure& failure)
{
    return std::string(failure.what ? failure.what : "read failed") + " at " + std::to_string(failure.at);
}

// The tables only: each stream's bytes stay in the file until loaded.
RefPtr<CompoundFile> OpenCompound(const std::string& path)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    CompoundFileReadFailure failure;
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFile(PathString(path).get(), error.get(), &failure);
    if (!file)
        throw CommandError { "not a readable compound file: " + DescribeFailure(failure) };
    return file;
}

CompoundFileStream* FindStream(CompoundFile& file, std::u16string_view path)
{
    return DynamicCast<CompoundFileStream>(file.FindCompoundFileObjectByPath(path, u'/'));
}

// Loads the streams that tell whether and how the file is encrypted.
void LoadProtectionStreams(CompoundFile& file)
{
    for (const char16_t* path :
        { u"EncryptionInfo", u"WordDocument", u"0Table", u"1Table", u"Workbook", u"Current User" })
        if (CompoundFileStream* stream = FindStream(file, path))
            CompoundFileHelper::LoadCompoundFileStream(file, *stream);
}

// An OOXML package under a password is a compound file holding these two
// streams; the first four bytes of EncryptionInfo give its version.
std::string DescribeEncryption(CompoundFile& file)
{
    CompoundFileStream* info = FindStream(file, u"EncryptionInfo");
    if (!info || !FindStream(file, u"EncryptedPackage")) {
        BinaryProtection protection = FindBinaryProtection(file);
        if (protection.encrypted)
            return "encrypted " + protection.format + " document (" + protection.scheme + " encryption)";
        return {};
    }
    if (info->GetDataLength() < 4)
        return "encrypted OOXML package (unreadable EncryptionInfo)";
    const uint8_t* b = info->GetBytes();
    unsigned major = b[0] | (b[1] << 8);
    unsigned minor = b[2] | (b[3] << 8);
    std::string scheme
        = (major == 4 && minor == 4) ? "Agile" : ((major >= 2 && major <= 4 && minor == 2) ? "Standard" : "unknown");
    return "encrypted OOXML package (" + scheme + " encryption, version " + std::to_string(major) + "."
        + std::to_string(minor) + ")";
}

int RunInfo(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError { "expected one FILE" };
    const std::string& path = args[0];
    switch (SniffContainer(path)) {
    case ContainerKind::Zip: {
        RefPtr<ZipFile> zip = OpenZip(path);
        std::printf("# ZIP package, %u entries (uncompressed size, compressed size, name)\n", zip->GetCount());
        for (uint32_t i = 0; i < zip->GetCount(); ++i) {
            ZippedFile* entry = zip->GetZippedFileAt(i);
            String* name = entry->GetFilePath();
            std::printf("%u\t%u\t%s\n", entry->GetUncompressedSize(), entry->GetCompressedSize(),
                name ? name->UTF8().c_str() : "");
        }
        return kExitOK;
    }
    case ContainerKind::Compound: {
        RefPtr<CompoundFile> file = OpenCompound(path);
        LoadProtectionStreams(*file);
        std::string encryption = DescribeEncryption(*file);
        std::printf("# compound file, %u storages and streams (size, \"storage\" or \"damaged\", path)\n",
            file->GetObjectCount());
        if (!encryption.empty())
            std::printf("# %s\n", encryption.c_str());
        for (uint32_t i = 0; i < file->GetObjectCount(); ++i) {
            CompoundFileObject* object = file->GetObjectAt(i);
            if (!object)
                continue;
            std::string name = object->CreatePath(u'/', false)->UTF8();
            auto* stream = DynamicCast<CompoundFileStream>(object);
            if (!stream)
                std::printf("storage\t%s\n", name.c_str());
            else if (stream->IsDamaged())
                std::printf("damaged\t%s\n", name.c_str());
            else
                std::printf("%u\t%s\n", stream->GetReadableLength(), name.c_str());
        }
        return kExitOK;
    }
    case ContainerKind::Unknown:
        break;
    }
    throw CommandError { "'" + path + "' is neither a ZIP package nor a compound file" };
}

void WriteOut(std::span<const uint8_t> bytes, const std::string* out)
{
    WriteWholeFile(out ? *out : std::string("-"), bytes);
}

int RunExtract(const std::vector<std::string>& args)
{
    if (args.size() < 2 || args.size() > 3)
        throw UsageError { "expected FILE ENTRY [OUT]" };
    const std::string& path = args[0];
    Ref<String> entryName = String::CreateFromUTF8Lossy(args[1]);
    const std::string* out = args.size() == 3 ? &args[2] : nullptr;
    switch (SniffContainer(path)) {
    case ContainerKind::Zip: {
        RefPtr<ZipFile> zip = OpenZip(path);
        ZippedFile* entry = zip->FindZippedFile(entryName.get());
        if (!entry)
            throw CommandError { "no entry '" + args[1] + "'" };
        ZipEntryError error = ZipEntryError::None;
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry, &error);
        if (!bytes)
            throw CommandError { "cannot extract '" + args[1] + "': " + ZipHelper::DescribeEntryError(error) };
        WriteOut(bytes->Span(), out);
        return kExitOK;
    }
    case ContainerKind::Compound: {
        RefPtr<CompoundFile> file = OpenCompound(path);
        CompoundFileObject* object = file->FindCompoundFileObjectByPath(entryName->View(), u'/');
        if (!object)
            throw CommandError { "no stream '" + args[1] + "'" };
        if (object->IsStorage())
            throw CommandError { "'" + args[1] + "' is a storage, not a stream" };
        auto* stream = static_cast<CompoundFileStream*>(object);
        if (stream->IsDamaged())
            throw CommandError { "stream '" + args[1] + "' is damaged: " + DescribeFailure(stream->GetDamage()) };
        if (stream->IsShort())
            std::fprintf(stderr, "kelmo extract: warning: stream '%s' is shorter than declared (%u of %u bytes)\n",
                args[1].c_str(), stream->GetReadableLength(), stream->GetDeclaredLength());
        // Piece by piece from the file's sectors, never the whole stream in
        // memory.
        FILE* f = out ? std::fopen(out->c_str(), "wb") : stdout;
        if (!f)
            throw CommandError { "cannot write '" + *out + "'" };
        bool wrote = true;
        CompoundFileReadFailure failure;
        bool read = CompoundFileHelper::ReadCompoundFileStreamInPieces(
            *file, *stream,
            [&](std::span<const uint8_t> piece) {
                wrote = piece.empty() || std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
                return wrote;
            },
            &failure);
        bool closed = out ? std::fclose(f) == 0 : std::fflush(f) == 0;
        if (!read && wrote)
            throw CommandError { "cannot read stream '" + args[1] + "': " + DescribeFailure(failure) };
        if (!wrote || !closed)
            throw CommandError { "write failed" };
        return kExitOK;
    }
    case ContainerKind::Unknown:
        break;
    }
    throw CommandError { "'" + path + "' is neither a ZIP package nor a compound file" };
}

const KelmoCommandRegistration s_info(
    { "info", "FILE", "list the entries of a ZIP package or the storages and streams of a compound file", RunInfo });
const KelmoCommandRegistration s_extract({ "extract", "FILE ENTRY [OUT]",
    "write one entry or stream (named as info prints it) to OUT or standard output", RunExtract });

} // namespace

} // namespace kelmo::tool
