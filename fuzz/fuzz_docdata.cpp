// Reads the word-processing clipboard's document form from arbitrary bytes
// (what another app may put on the pasteboard). A form that reads must
// write back and read again, and pasting it into a document must leave a
// document that answers its text; every failure must be a clean none,
// never a crash, an over-read or a runaway allocation.

#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    static Ref<Document1> source = Document1::Create();
    RefPtr<DocData> read = DocData::ConvertFromDocumentNSData(source.get(), std::span(data, size));
    if (!read)
        return 0;
    RefPtr<Data> again = read->ConvertToDocumentNSData();
    if (!again || !DocData::ConvertFromDocumentNSData(source.get(), again->Span()))
        std::abort();
    read->ConvertToTextNSData();
    if (size > 1 << 14)
        return 0;
    Ref<Document1> target = Document1::Create();
    if (auto* section = dynamic_cast<DocumentObjectContainer1*>(target->GetDocumentContent()->GetChildSlot(0)))
        section->EnsureHasAParagraph();
    RefPtr<DocumentPosition> at = target->GetStartPosition();
    target->PasteData(*at, *read);
    target->GetDocumentContent()->GetText();
    target->GetUndoManager()->Undo(nullptr);
    return 0;
}
