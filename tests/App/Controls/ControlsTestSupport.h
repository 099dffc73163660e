#pragma once

// What the control tests share: a screen's picture against its golden PNG
// by the graphics layer's edge-pixel rule, and a word-processing document
// saved to DOCX bytes and read back through the engine's reader.

#include "App/Controls/ChooserGolden.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo::controls_test {

// The harness's picture at scale 1 against App/Controls/golden/STEM@1x.png
// (written instead with KELMO_UPDATE_GOLDEN set); the picture and its
// difference go to the build's folder out.
inline void ExpectGolden(UITestHarness& harness, const std::string& stem, const char* out = "app-controls")
{
    ::kelmo::test::ExpectChooserGolden(harness, out, stem);
}

inline RefPtr<Data> SaveDOCX(Document1& document)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), ui.get());
}

inline RefPtr<Document1> ReadDOCX(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(const_cast<Data*>(&bytes), error.get(), ui.get());
}

// The main part's XML of DOCX bytes; empty when it does not read.
inline std::string DocumentPartXML(const Data& package)
{
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(Ref<Data>(const_cast<Data&>(package)));
    ZippedFile* entry = zip ? zip->FindZippedFile(String::Create(u"word/document.xml").get()) : nullptr;
    RefPtr<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length()) : std::string();
}

} // namespace kelmo::controls_test
