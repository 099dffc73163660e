// The DOCX backing's in-place drawing edits on arbitrary paragraph XML. The
// input is read as a paragraph element; every floating-object setter is
// applied at every offset of it (and just past its end) with ordinary,
// extreme and non-finite values.
//
// Checked beyond "no crash": the edited tree writes a text that the reader
// reads strictly again, and a refused edit leaves the tree as it was.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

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

// Each edit in turn; an edit that answers false must not have changed
// anything.
void EditAt(DOCXDocument& docx, XMLDocument& document, DOCXDocumentObject* element, uint32_t offset, double value)
{
    constexpr int kEdits = 16;
    for (int edit = 0; edit < kEdits; ++edit) {
        std::string before = Write(document);
        bool changed = false;
        switch (edit) {
        case 0: changed = docx.SetFloatingItemRotation(element, offset, value); break;
        case 1: changed = docx.SetFloatingItemFlipX(element, offset, value > 0); break;
        case 2: changed = docx.SetFloatingItemFlipY(element, offset, value < 0); break;
        case 3: changed = docx.SetFloatingItemBorder(element, offset, 0x12345678, value, static_cast<int>(offset) - 1, value); break;
        case 4: changed = docx.RemoveFloatingItemBorder(element, offset); break;
        case 5: changed = docx.SetFloatingItemOpacity(element, offset, value); break;
        case 6: changed = docx.SetFloatingItemFillType(element, offset, static_cast<int>(offset % 3), 0xFFFFFFFF, value); break;
        case 7: changed = docx.SetFloatingItemFillColor(element, offset, 0xABCDEF00); break;
        case 8: changed = docx.SetFloatingItemArrows(element, offset, 6, value, 0.5, 5, 0.1, value); break;
        case 9: changed = docx.SetFloatingLineConnectionPoint(element, offset, value); break;
        case 10: changed = docx.SetFloatingRectangleRoundedCorners(element, offset, value > 0.5, value); break;
        case 11: changed = docx.SetFloatingTriangleApexRatio(element, offset, value); break;
        case 12: changed = docx.SetFloatingShapeTextAlignment(element, offset, static_cast<int>(offset % 4) - 1); break;
        case 13: changed = docx.SetFloatingItemPreset(element, offset, KSTR("curvedConnector3")); break;
        case 14: changed = docx.SetFloatingShapeText(element, offset, KSTR("a\r\nb<&>\x01")); break;
        case 15: changed = docx.SetFloatingItemRotation(element, offset, -value); break;
        }
        if (!changed && Write(document) != before)
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read strictly: only a tree read so writes a text read strictly again.
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    options->m_bStrict = true;
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, options);
    if (!document)
        return 0;
    Ref<DOCXDocument> docx = DOCXDocument::Create();
    Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(document, document->GetRootTag());
    static constexpr double kValues[] = { 0.25, 1e300, -7, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity() };
    // Edits add no offsets, so the length read once holds throughout.
    uint32_t length = std::min<uint32_t>(DOCXParagraphWalker::GetLength(document->GetRootTag()), 64);
    for (uint32_t offset = 0; offset <= length + 1; ++offset) {
        for (double value : kValues)
            EditAt(docx, *document, element.get(), offset, value);
    }
    EditAt(docx, *document, element.get(), UINT32_MAX, 0.5);

    std::string written = Write(*document);
    Ref<XMLParserOptions> strict = XMLParserOptions::Create();
    strict->m_bStrict = true;
    if (!XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(written.data()), written.size(), strict))
        abort();
    return 0;
}
