#include "Engine/PPTReaderWriter/PPTReaderWriter.h"

#include "Engine/Base/Helpers/MobileHelperFiles.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"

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

PPTInfo* PPTReaderWriter::GetPPTInfo(const PresentationDocument* presentation)
{
    auto* info = presentation ? DynamicCast<PPTInfo>(presentation->m_pPPTInfo.get()) : nullptr;
    return info && info->GetRecordStreams() ? info : nullptr;
}

RefPtr<Data> PPTReaderWriter::PresentationToPPTData(PresentationDocument& presentation, std::string& reason)
{
    PPTInfo* info = GetPPTInfo(&presentation);
    if (!info || !info->GetCompoundFile()) {
        reason = "the presentation was not read from a PPT file";
        return nullptr;
    }
    RefPtr<Data> bytes = info->GetRecordStreams()->SaveToCompoundFile(*info->GetCompoundFile(), reason);
    if (bytes)
        presentation.SetClean(false);
    return bytes;
}

} // namespace kelmo
