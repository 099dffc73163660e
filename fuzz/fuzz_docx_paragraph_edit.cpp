// The element layer's glyph counting and paragraph edits on arbitrary
// block XML. The input's root is read as a container (a body, a cell);
// its first few paragraphs are edited at every offset.
//
// Checked beyond "no crash": a paragraph's text form has one code unit per
// glyph; the block walker's objects add up to the container's length;
// inserting two units adds two glyphs, and an insertion past the end
// changes nothing; deleting a range inside the paragraph removes exactly
// its glyphs; the edited tree writes a text the reader reads strictly.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOCX/DOCXBlockWalker.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::string Write(XMLDocument& document)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    if (!document.WriteToStream(stream, -1))
        abort();
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

RefPtr<XMLDocument> Read(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    return XMLHelper::ParseXMLData(data, size, options);
}

// The paragraph's length in a fresh scope of the tree.
uint32_t LengthOf(XMLDocument& document, XMLTag* paragraph)
{
    XMLNamespaceScope scope;
    if (paragraph != document.GetRootTag()) {
        if (!scope.EnterPath(*document.GetRootTag(), *paragraph))
            abort();
        scope.Leave();
    }
    return DOCXParagraphWalker::GetLength(scope, paragraph);
}

// The n-th paragraph object of the root container; null when fewer.
XMLTag* ParagraphAt(XMLDocument& document, uint32_t n, XMLNamespaceScope& scope)
{
    XMLNamespaceScope none;
    std::vector<DOCXBlockWalker::Object> objects = DOCXBlockWalker::GetObjects(none, document.GetRootTag());
    uint32_t sum = 0;
    for (const DOCXBlockWalker::Object& object : objects) {
        if (object.offset != sum)
            abort();
        sum += object.length;
    }
    if (sum != DOCXBlockWalker::GetContainerLength(none, document.GetRootTag()))
        abort();
    for (DOCXBlockWalker::Object& object : objects) {
        if (object.kind == DOCXBlockWalker::ObjectKind::kParagraph && n-- == 0) {
            scope = object.scope;
            return object.tag;
        }
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RefPtr<XMLDocument> first = Read(data, size);
    if (!first || !first->GetRootTag())
        return 0;
    for (uint32_t n = 0; n < 3; ++n) {
        XMLNamespaceScope scope;
        XMLTag* paragraph = ParagraphAt(*first, n, scope);
        if (!paragraph)
            break;
        uint32_t length = DOCXParagraphWalker::GetLength(scope, paragraph);
        if (DOCXParagraphWalker::GetParagraphText(scope, paragraph).size() != length)
            abort();
        uint32_t last = std::min<uint32_t>(length, 24);
        // Each edit on a fresh copy of the input.
        for (uint32_t offset = 0; offset <= last + 1; ++offset) {
            for (int edit = 0; edit < 3; ++edit) {
                RefPtr<XMLDocument> tree = Read(data, size);
                XMLNamespaceScope inTree;
                XMLTag* target = ParagraphAt(*tree, n, inTree);
                Ref<DOCXParagraph> wrapper = DOCXParagraph::Create(tree, target);
                std::string before = Write(*tree);
                if (edit == 0) {
                    bool done = static_cast<bool>(wrapper->InsertText_(u" y", offset, KSTR("Ann")));
                    if (done != (offset <= length))
                        abort();
                    uint32_t now = LengthOf(*tree, target);
                    if (done ? now != length + 2 : Write(*tree) != before)
                        abort();
                } else if (edit == 1 && offset < length) {
                    uint32_t end = std::min(length, offset + 1 + offset % 3);
                    wrapper->DeleteContent(offset, end);
                    if (LengthOf(*tree, target) != length - (end - offset))
                        abort();
                } else if (edit == 2) {
                    RefPtr<DOCXParagraph> second = wrapper->Split(offset);
                    if (second && LengthOf(*tree, target) + LengthOf(*tree, second->GetElement()) != length)
                        abort();
                    if (!second && offset > length && Write(*tree) != before)
                        abort();
                }
                std::string written = Write(*tree);
                if (!Read(reinterpret_cast<const uint8_t*>(written.data()), written.size()))
                    abort();
            }
        }
    }
    return 0;
}
