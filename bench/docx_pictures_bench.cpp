// 200 PNG pictures of 50 KB each, all different, inserted inline into a new
// DOCX package (one paragraph each, as add_picture makes them) and the
// package saved: drawing XML, media entries stored as they are,
// relationships and content types. The peer is bench/docx_pictures_peer.py
// (python-docx's add_picture 200 times and save).

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kelmo;

namespace {

constexpr int kPictures = 200;
constexpr size_t kPictureBytes = 50 * 1024;

std::vector<Ref<ImageAttributes1>> BenchPictures()
{
    std::vector<Ref<ImageAttributes1>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        std::vector<uint8_t> bytes(kPictureBytes);
        uint32_t state = 2463534242u + uint32_t(i);
        for (uint8_t& byte : bytes) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            byte = uint8_t(state);
        }
        const uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        std::copy(std::begin(signature), std::end(signature), bytes.begin());
        Ref<ImageAttributes1> picture = ImageAttributes1::Create();
        picture->m_type = ImageAttributes1::kImagePNG;
        picture->m_uiOriginalWidth = 1440;
        picture->m_uiOriginalHeight = 960;
        picture->SetData(Data::Create(std::move(bytes)).get());
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void BM_InsertPicturesAndSave(benchmark::State& state)
{
    std::vector<Ref<ImageAttributes1>> pictures = BenchPictures();
    size_t saved = 0;
    for (auto _ : state) {
        Ref<DOCXDocument> package = DOCXReaderWriter::NewDOCXDocument();
        XMLTag* body = package->GetBodyTag();
        Ref<XMLDocument> tree(*package->GetMainPartXMLDocument());
        for (const Ref<ImageAttributes1>& picture : pictures) {
            // A new paragraph before the body's section properties.
            XMLTag* paragraph = body->CreateSubTagEx(KSTR("w:p"), false, body->GetSubTagCount() - 1);
            Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(tree, paragraph);
            if (!package->InsertImage(element.get(), 0, picture.get()))
                state.SkipWithError("a picture was refused");
        }
        RefPtr<Data> bytes = package->SaveToData();
        saved = bytes ? bytes->Length() : 0;
        benchmark::DoNotOptimize(saved);
    }
    state.counters["KB"] = double(saved) / 1024;
}
BENCHMARK(BM_InsertPicturesAndSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
