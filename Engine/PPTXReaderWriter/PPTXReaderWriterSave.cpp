// The writing half of the PPTX reader/writer: the package behind a
// presentation, plain or encrypted again.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Platform/Foundation/Exception.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"

namespace kelmo {

namespace {

void SetSaveFailure(ErrorOb* error, int32_t code, const char* reason)
{
    if (!error)
        return;
    // The message first: setting it makes the code a plain message's.
    if (reason)
        error->SetError(String::CreateFromLatin1(reason));
    error->SetErrorCode(code);
}

} // namespace

RefPtr<Data> PPTXReaderWriter::PresentationToPPTXData(
    PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* info)
{
    if (!presentation)
        return nullptr;
    PPTXDocument* package = GetPPTXDocument(presentation);
    if (!package) {
        // Writing empty pages for a presentation that has content would
        // lose it silently.
        SetSaveFailure(error, ErrorOb::kErrorMessage, "the presentation has no PPTX package to write");
        return nullptr;
    }
    RefPtr<Data> result;
    try {
        if (!package->GetCompoundFile())
            result = package->SaveToData();
        else
            result = PresentationToEncryptedPPTXData(presentation, error, info);
        if (result && !OpenXMLReaderWriter::CheckEditsReachedPackage(*presentation, *package, error))
            result = nullptr;
    } catch (const EngineException&) {
        result = nullptr;
    }
    if (result && (!info || info->m_bSetCleanOnSave))
        presentation->SetClean(false);
    return result;
}

RefPtr<Data> PPTXReaderWriter::PresentationToEncryptedPPTXData(
    PresentationDocument* presentation, ErrorOb* error, PresentationUIInfo* info)
{
    try {
        PPTXDocument* package = GetPPTXDocument(presentation);
        CompoundFile* file = package ? package->GetCompoundFile() : nullptr;
        if (!file)
            return nullptr;
        // The stored encryption is reused, so only the password it opened
        // with can write it.
        String* password = info ? info->GetPassword() : nullptr;
        if (!password) {
            SetSaveFailure(error, ErrorOb::kErrorPasswordNeeded, "the deck's password is needed to save it");
            return nullptr;
        }
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(*file, password)) {
            SetSaveFailure(error, ErrorOb::kErrorWrongPassword, "the password is not the deck's");
            return nullptr;
        }
        RefPtr<Data> plain = package->SaveToData();
        if (!plain || !MSOffCryptoHelper::SetDecryptedData(*file, plain.get(), password))
            return nullptr;
        return CompoundFileHelper::WriteCompoundFileToData(*file);
    } catch (const EngineException&) {
        return nullptr;
    }
}

} // namespace kelmo
