/*
 * Opens PPT decks through PPTHelper and saves them through the record streams kept in the
 * presentation's PPTInfo. Both public saves pass a small callback to SavePresentation, which
 * checks that the deck has PPT records, chooses the protection, runs the callback and turns its
 * exceptions into a reason. The callbacks differ only in where the bytes go: into one Data object
 * or out to a stream.
 */
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"

#include "Engine/Base/Helpers/MobileHelperFiles.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Platform/Foundation/Exception.h"

#include <new>

namespace kelmo {

RefPtr<PresentationDocument> PPTReaderWriter::PresentationFromPPTData(
    const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    return PPTHelper::ReadPresentationFromPPTData(data, error, uiInfo, reason);
}

RefPtr<PresentationDocument> PPTReaderWriter::PresentationFromPPTCompoundFile(
    CompoundFile& file, ErrorOb* error, OfficeUIInfo* uiInfo, std::string* reason)
{
    return PPTHelper::ReadPresentationFromCompoundFile(file, error, uiInfo, reason);
}

RefPtr<PresentationDocument> PPTReaderWriter::documentFromFile(const String* path, ErrorOb* error, OfficeUIInfo* info)
{
    // A null path or an unreadable file returns null before the reader runs, so error is not set
    // in that case.
    RefPtr<Data> bytes = path ? MobileHelperFiles::ReadDataFromFile(path) : nullptr;
    return bytes ? PresentationFromPPTData(bytes.get(), error, info) : nullptr;
}

RefPtr<PresentationDocument> PPTReaderWriter::NewPresentationForPPT()
{
    RefPtr<PresentationDocument> presentation = PPTHelper::CreateNewPresentation();
    if (presentation)
        presentation->SetClean(true);
    return presentation;
}

PPTInfo* PPTReaderWriter::GetPPTInfo(const PresentationDocument* presentation)
{
    auto* info = presentation ? DynamicCast<PPTInfo>(presentation->m_pPPTInfo.get()) : nullptr;
    // An info without record streams counts as none, so callers may use GetRecordStreams() on the
    // result without another check.
    return info && info->GetRecordStreams() ? info : nullptr;
}

// Protection is chosen in order: encryptLike first, then saveInfo, then the password the deck was
// opened with. The protection only borrows the password and parameters, so their owners must
// outlive the save call.
bool PPTReaderWriter::SavePresentation(PresentationDocument& presentation, std::string& reason,
    const OfficeUIInfo* saveInfo, const PresentationDocument* encryptLike,
    const std::function<bool(PPTRecordStreams&, CompoundFile&, const PPTRecordStreams::SaveProtection&)>& save)
{
    PPTInfo* info = GetPPTInfo(&presentation);
    // The compound file is needed as well as the records, since a save puts the new streams into
    // it and writes its other streams out again.
    if (!info || !info->GetCompoundFile()) {
        reason = "the presentation was not read from a PPT file";
        return false;
    }
    PPTRecordStreams::SaveProtection protection;
    if (encryptLike) {
        PPTInfo* like = GetPPTInfo(encryptLike);
        if (!like || !like->GetRecordStreams()->GetReadSession() || !like->GetUIInfo()) {
            reason = "the deck to take the protection of is not a protected PPT deck";
            return false;
        }
        protection.password = like->GetUIInfo()->GetPassword();
        // The other deck's session serves as the pattern for a renewed one; its salt and verifier
        // are not reused.
        protection.parameters = like->GetRecordStreams()->GetReadSession();
    } else if (saveInfo) {
        // An empty password here means a plain save, even for a deck that was opened encrypted.
        protection.password = saveInfo->GetPassword();
    } else if (info->GetRecordStreams()->IsEncrypted() && info->GetUIInfo()) {
        protection.password = info->GetUIInfo()->GetPassword();
    }
    bool saved = false;
    {
        // The inner block ends the internal calls scope on success, failure or exception, before
        // the clean state is touched.
        InternalCallsScope<PresentationDocument> internal(presentation);
        try {
            // Only engine exceptions and failed allocations become a reason; other exception types
            // pass through to the caller.
            saved = save(*info->GetRecordStreams(), *info->GetCompoundFile(), protection);
        } catch (const EngineException& error) {
            reason = error.Reason();
            saved = false;
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
            saved = false;
        }
    }
    if (saved && (!saveInfo || saveInfo->m_bSetCleanOnSave))
        presentation.SetClean(false);
    return saved;
}

RefPtr<Data> PPTReaderWriter::PresentationToPPTData(PresentationDocument& presentation, std::string& reason,
    const OfficeUIInfo* saveInfo, const PresentationDocument* encryptLike)
{
    RefPtr<Data> bytes;
    bool saved = SavePresentation(presentation, reason, saveInfo, encryptLike,
        [&](PPTRecordStreams& streams, CompoundFile& file, const PPTRecordStreams::SaveProtection& protection) {
            bytes = streams.SaveToCompoundFile(file, protection, reason);
            // Null bytes count as a failed save, with the reason already set by the record streams
            // through the same string.
            return static_cast<bool>(bytes);
        });
    return saved ? bytes : nullptr;
}

bool PPTReaderWriter::PresentationToPPTStream(PresentationDocument& presentation, BaseBinaryOutputStream& stream,
    std::string& reason, const OfficeUIInfo* saveInfo, const PresentationDocument* encryptLike)
{
    return SavePresentation(presentation, reason, saveInfo, encryptLike,
        [&](PPTRecordStreams& streams, CompoundFile& file, const PPTRecordStreams::SaveProtection& protection) {
            // No result is held here, so a failure can come after part of the file has reached the
            // stream.
            return streams.SaveToStream(file, protection, stream, reason);
        });
}

} // namespace kelmo
