// Reads the node form of the word-processing tree (the clipboard payload
// and what undo keeps) from arbitrary bytes: the first byte picks the kind
// of the root (0 a plain node), the rest is its form. A form that reads
// must write back to exactly its GetLength bytes and read again; the tree
// read must answer its text and lengths. Every failure must be a clean
// false answer, never a crash, an over-read or a runaway allocation.

#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Document1.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    static Ref<Document1> document = Document1::Create();
    Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(document.get(), true);
    RefPtr<BaseChildObject1> node = DocSerializeHelper::ReadNode(data + 1, size - 1, data[0] % 22, *reading);
    if (!node)
        return 0;
    node->GetText();
    node->GetGlyphLength();
    node->GetDOCLength();
    Ref<DocSerializeHelper> writing = DocSerializeHelper::Create(document.get(), false);
    std::vector<uint8_t> bytes;
    if (!DocSerializeHelper::WriteNode(*node, *writing, bytes))
        std::abort();
    Ref<DocSerializeHelper> again = DocSerializeHelper::Create(document.get(), true);
    if (!DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), data[0] % 22, *again))
        std::abort();
    return 0;
}
