// The plain-text clipboard's object list over arbitrary bytes, read from a
// heap buffer of exactly their size: it reads or refuses, never past the
// end; what it reads writes back to bytes that read again to the same
// length, and pastes into a document at its start and inside a paragraph.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>

using namespace kelmo;
using namespace kelmo::wp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy on the heap: a read past the end is a fault ASan sees.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(exact.get(), data, size);
    Ref<Document> document = Document::Create();
    FixedMetricView view(1.0);
    document->registerView(&view);
    std::vector<Ref<DocumentObject>> list = document->documentObjectsFromData({ exact.get(), size });
    if (!list.empty()) {
        Ref<Data> again = document->dataFromDocumentObjects(list);
        if (document->documentObjectsFromData(again->Span()).size() != list.size())
            std::abort();
        Paragraph& host = document->makeParagraph();
        DynamicCast<TextBlock>(host.objectAtIndex(0))->setText(u"host text");
        document->setWidth(320);
        document->recalculateLines();
        for (uint32_t at : { 0u, 4u }) {
            InsertionPoint ip;
            host.updateInsertionPoint(ip, at);
            document->pasteArray(list, ip);
            if (!ip.paragraph)
                std::abort();
        }
    }
    document->unregisterView(&view);
    return 0;
}
