// Searches and a spelling check on a plain-text document made from bytes:
// the first part of the bytes (up to a zero byte) is read as a text file,
// the next byte picks the search's flags and the rest is the needle (UTF-8,
// ill-formed bytes replaced). Every search loop ends, every match lies in
// its paragraph and equals the needle, and the spelling marks and guesses
// (from a small word list) stay inside their paragraphs' text.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

class WordList final : public SpellDictionary {
public:
    bool IsCorrect(std::u16string_view word) override
    {
        for (std::u16string_view known : { u"the", u"a", u"text", u"word" }) {
            if (Unicode::EqualsIgnoringCase(word, known))
                return true;
        }
        return false;
    }
    std::vector<std::u16string> Guesses(std::u16string_view word) override
    {
        return { std::u16string(word.substr(0, 3)), u"text" };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* zero = size ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
    const size_t textSize = zero ? static_cast<size_t>(zero - data) : size;
    TextLimits::Current().maxParagraphs = 256;
    Ref<Document> document = WPDocumentFromTextData(*Data::Create({ data, textSize }), nullptr, nullptr);
    if (!document->objectCount())
        document->makeParagraph();
    FixedMetricView view(1.0);
    document->registerView(&view);
    document->setWidth(200);
    document->recalculateLines();

    const uint8_t flags = textSize + 1 < size ? data[textSize + 1] : 0;
    const size_t needleAt = std::min(size, textSize + 2);
    const std::u16string needle
        = Unicode::DecodeUTF8Lossy(std::string_view(reinterpret_cast<const char*>(data + needleAt), size - needleAt));
    const bool forward = !(flags & 1), caseSensitive = flags & 2, wholeWord = flags & 4;

    uint64_t units = 0;
    for (const Ref<BaseChildObject>& child : document->objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            units += paragraph->getCharacterCount() + 1;
    }
    InsertionPoint ip;
    forward ? document->moveInsertionPointToStart(ip) : document->moveInsertionPointToEnd(ip);
    SelectionRange range;
    uint64_t found = 0;
    while (document->searchText(needle, forward, ip, range, caseSensitive, wholeWord)) {
        // Each match moves on by at least one unit.
        if (++found > units)
            std::abort();
        Paragraph* paragraph = range.ipstart.paragraph;
        if (!paragraph || paragraph != range.ipend.paragraph.get())
            std::abort();
        const std::u16string text = paragraph->textFromDocumentObject();
        const uint32_t start = paragraph->charIndexOfInsertionPoint(range.ipstart);
        const uint32_t end = paragraph->charIndexOfInsertionPoint(range.ipend);
        if (end < start || end > text.size() || end - start != needle.size())
            std::abort();
        const std::u16string_view match = std::u16string_view(text).substr(start, end - start);
        if (caseSensitive && match != needle)
            std::abort();
        range.selected = true;
    }

    document->setTextChecker(std::make_shared<SpellChecker>(std::make_unique<WordList>()));
    document->spellCheck();
    for (const Ref<BaseChildObject>& child : document->objects()) {
        auto* paragraph = DynamicCast<Paragraph>(child.get());
        if (!paragraph)
            continue;
        const uint32_t length = paragraph->getCharacterCount();
        for (const Paragraph::SpellingError& error : paragraph->spellingErrors) {
            if (error.location > length || error.length > length - error.location || error.length == 0)
                std::abort();
            SelectionRange marked = paragraph->selectionRangeOfSpellingError(error);
            if (document->guessesForErrorRange(marked, *paragraph).size() > SpellChecker::kMaxGuesses)
                std::abort();
            std::swap(marked.ipstart, marked.ipend);
            if (!document->guessesForErrorRange(marked, *paragraph).empty())
                std::abort();
        }
    }
    document->clearSpellingErrors();
    document->unregisterView(&view);
    return 0;
}
