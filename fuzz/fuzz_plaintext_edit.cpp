// Random edit scripts on the plain-text model: the first part of the bytes
// (up to a zero byte) is read as a text file, the rest drives typing,
// breaks, deletes across paragraphs, backspaces, styles, list and indent
// changes and copy-and-paste at places the bytes pick. Points taken before
// an edit are kept and used after it, though the edit may have removed the
// paragraphs and blocks they name: they must stay readable (ASan).

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

struct Bytes {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t next(uint32_t bound)
    {
        if (at >= end || bound == 0)
            return 0;
        return *at++ % bound;
    }
    bool more() const { return at < end; }
};

std::vector<Paragraph*> Paragraphs(Document& document)
{
    std::vector<Paragraph*> out;
    for (const Ref<BaseChildObject>& child : document.objects()) {
        if (auto* p = DynamicCast<Paragraph>(child.get()))
            out.push_back(p);
    }
    return out;
}

InsertionPoint Place(Document& document, Bytes& bytes)
{
    std::vector<Paragraph*> all = Paragraphs(document);
    InsertionPoint ip;
    if (all.empty())
        return ip;
    Paragraph* p = all[bytes.next(static_cast<uint32_t>(all.size()))];
    p->updateInsertionPoint(ip, bytes.next(p->getCharacterCount() + 1));
    return ip;
}

// The end after some caret steps.
InsertionPoint Forward(Document& document, InsertionPoint ip, uint32_t steps)
{
    for (uint32_t k = 0; k < steps && document.moveForwards(ip); ++k) { }
    return ip;
}

void Touch(const InsertionPoint& ip)
{
    // A held point reads its nodes whether or not they are in the tree.
    if (ip.paragraph) {
        volatile uint32_t index = ip.paragraph->charIndexOfInsertionPoint(ip);
        (void)index;
        volatile bool orphan = ip.paragraph->isOrphan();
        (void)orphan;
    }
    if (ip.block) {
        volatile uint32_t length = ip.block->blockLength();
        (void)length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* zero = size ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
    // Each edit lays its paragraph out again: a text of tens of kilobytes
    // in one paragraph made a unit of 64 edits take over 20 s.
    const size_t textEnd = zero ? static_cast<size_t>(zero - data) : std::min<size_t>(size, 256);
    const size_t textSize = std::min<size_t>(textEnd, 4096);
    TextLimits::Current().maxParagraphs = 64;
    Ref<Document> document = WPDocumentFromTextData(*Data::Create({ data, textSize }), nullptr, nullptr);
    if (!document->objectCount())
        document->makeParagraph();
    FixedMetricView view(1.0);
    document->registerView(&view);
    document->setWidth(120);
    document->recalculateLines();
    Bytes bytes { data + std::min(size, textEnd + 1), data + size };
    std::vector<InsertionPoint> held;
    for (int op = 0; op < 64 && bytes.more(); ++op) {
        InsertionPoint ip = Place(*document, bytes);
        if (!ip.paragraph)
            break;
        held.push_back(ip);
        auto* container = DynamicCast<DocumentObjectContainer>(ip.paragraph->parent());
        if (!container)
            break;
        SelectionRange range(ip, Forward(*document, ip, bytes.next(40)));
        switch (bytes.next(8)) {
        case 0:
            container->writeCharacter(bytes.next(2) ? u"x" : u"\n", ip);
            break;
        case 1:
            document->deleteCharactersInRange(range, bytes.next(2));
            break;
        case 2:
            container->deleteCharacterBeforeInsertionPoint(ip);
            break;
        case 3: {
            Ref<StyleChange> change = StyleChange::Create();
            change->bold = bytes.next(2);
            change->fontSize = 6 + bytes.next(30);
            change->mask = StyleChange::kBold | StyleChange::kSize;
            if (range.ipstart.isSameAs(range.ipend))
                container->applyStyle(*change, ip);
            else
                document->applyStyle(*change, range);
            break;
        }
        case 4:
            document->bullet(true, range, bytes.next(2), true);
            break;
        case 5:
            bytes.next(2) ? container->indentRightAtInsertionPoint(ip) : container->indentLeftAtInsertionPoint(ip);
            break;
        case 6: {
            std::vector<Ref<DocumentObject>> list;
            document->copySelection(range, list);
            InsertionPoint to = Place(*document, bytes);
            if (to.paragraph)
                document->pasteArray(list, to);
            break;
        }
        default:
            document->charactersInSelectionRange(range);
            break;
        }
        for (const InsertionPoint& old : held)
            Touch(old);
        for (Paragraph* p : Paragraphs(*document))
            p->recalculateLines();
    }
    document->unregisterView(&view);
    TextLimits::Current().maxParagraphs = TextLimits::kMaxParagraphs;
    return 0;
}
