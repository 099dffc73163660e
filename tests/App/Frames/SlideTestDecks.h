#pragma once

// A corpus deck (poi/slideshow/NAME.pptx) read as the document service
// reads it; null when the corpus or the file is absent.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Platform/Foundation/FileManager.h"

#include <cstdlib>
#include <string>

namespace kelmo::frametest {

inline RefPtr<PresentationDocument> CorpusDeck(const std::string& name)
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    const std::string path
        = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + "/corpus/poi/slideshow/" + name;
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 26);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    return PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
}

} // namespace kelmo::frametest
