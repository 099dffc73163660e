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

RefPtr<PresentationDocument> PPTReaderWriter::documentFromFile(const String* path, ErrorOb* error, OfficeUIInfo* info)
{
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
    return info && info->GetRecordStreams() ? info : nullptr;
}

RefPtr<Data> PPTReaderWriter::PresentationToPPTData(PresentationDocument& presentation, std::string& reason,
    const OfficeUIInfo* saveInfo, const PresentationDocument* encryptLike)
{
    PPTInfo* info = GetPPTInfo(&presentation);
    if (!info || !info->GetCompoundFile()) {
        reason = "the presentation was not read from a PPT file";
        return nullptr;
    }
    PPTRecordStreams::SaveProtection protection;
    if (encryptLike) {
        PPTInfo* like = GetPPTInfo(encryptLike);
        if (!like || !like->GetRecordStreams()->GetReadSession() || !like->GetUIInfo()) {
            reason = "the deck to take the protection of is not a protected PPT deck";
            return nullptr;
        }
        protection.password = like->GetUIInfo()->GetPassword();
        protection.parameters = like->GetRecordStreams()->GetReadSession();
    } else if (saveInfo) {
        protection.password = saveInfo->GetPassword();
    } else if (info->GetRecordStreams()->IsEncrypted() && info->GetUIInfo()) {
        protection.password = info->GetUIInfo()->GetPassword();
    }
    RefPtr<Data> bytes;
    {
        InternalCallsScope<PresentationDocument> internal(presentation);
        try {
            bytes = info->GetRecordStreams()->SaveToCompoundFile(*info->GetCompoundFile(), protection, reason);
        } catch (const EngineException& error) {
            reason = error.Reason();
            bytes = nullptr;
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
            bytes = nullptr;
        }
    }
    if (bytes && (!saveInfo || saveInfo->m_bSetCleanOnSave))
        presentation.SetClean(false);
    return bytes;
}

} // namespace kelmo
