// The spelling dictionaries over libhunspell, when the build has it; without
// it no dictionary loads and nothing is misspelled. The library is opened
// when a dictionary is first loaded: most runs check no spelling.

#include "Platform/Text/Spelling/SpellDictionary.h"

#include "Platform/Foundation/Unicode.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#if KELMO_HAVE_HUNSPELL
#include "Platform/Foundation/LibraryCalls.h"

#include <hunspell/hunspell.h>
#include <unicode/ucnv.h>
#endif

namespace kelmo {

namespace {

// Real dictionaries are a few megabytes; a file past this is not one.
constexpr std::streamoff kMaxDictionaryFileSize = 64 << 20;

// Checks what the library would choke on before it reads the files: sizes,
// a word count opening the word list, and text in the affix file.
bool LooksReadable(const std::string& base)
{
    // Opened at the end, so tellg gives each file's size at once. The stream tests come first in
    // the condition below, so no size is asked of a file that did not open.
    std::ifstream dic(base + ".dic", std::ios::binary | std::ios::ate);
    std::ifstream aff(base + ".aff", std::ios::binary | std::ios::ate);
    if (!dic || !aff || dic.tellg() <= 0 || dic.tellg() > kMaxDictionaryFileSize || aff.tellg() <= 0
        || aff.tellg() > kMaxDictionaryFileSize)
        return false;
    const std::streamoff size = dic.tellg();
    dic.seekg(0);
    // A file shorter than 32 bytes leaves the stream failed, which is fine as nothing more is read
    // from it; gcount tells how much arrived.
    std::string first(32, '\0');
    dic.read(first.data(), static_cast<std::streamsize>(first.size()));
    first.resize(static_cast<size_t>(dic.gcount()));
    // A UTF-8 byte order mark may stand before the count and would otherwise fail the digit test.
    if (first.starts_with("\xEF\xBB\xBF"))
        first.erase(0, 3);
    size_t digits = 0;
    uint64_t count = 0;
    // At most 12 digits are taken, so count stays below 10^12 and cannot overflow; a thirteenth
    // digit then fails the separator test below. "49568\n" stops at digits 5 with count 49568.
    while (digits < first.size() && digits < 12 && first[digits] >= '0' && first[digits] <= '9')
        count = count * 10 + static_cast<uint64_t>(first[digits++] - '0');
    if (digits == 0
        || (digits < first.size() && first[digits] != '\n' && first[digits] != '\r' && first[digits] != ' '
            && first[digits] != '\t'))
        return false;
    // The library sizes its word table by the count: no more words than
    // the file has bytes.
    if (count > static_cast<uint64_t>(size))
        return false;
    aff.seekg(0);
    // Only the first 64 KiB are searched. A NUL byte there means binary data or UTF-16 text, which
    // the library does not read as an affix file.
    std::string head(64 << 10, '\0');
    aff.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(aff.gcount()));
    return head.find('\0') == std::string::npos;
}

#if KELMO_HAVE_HUNSPELL

// The one list of library functions used here: it is expanded once into the pointer fields and
// once into the symbol lookups, so a new function is added in this place alone.
#define KELMO_HUNSPELL_FUNCTIONS(X)                                                                                    \
    X(Hunspell_create)                                                                                                 \
    X(Hunspell_destroy)                                                                                                \
    X(Hunspell_get_dic_encoding)                                                                                       \
    X(Hunspell_spell)                                                                                                  \
    X(Hunspell_suggest)                                                                                                \
    X(Hunspell_free_list)

struct HunspellCalls {
// decltype takes each signature from the library's header without calling or linking to the
// function, so calls through the pointers are still type-checked.
#define KELMO_HUNSPELL_POINTER(name) decltype(&::name) name = nullptr;
    KELMO_HUNSPELL_FUNCTIONS(KELMO_HUNSPELL_POINTER)
#undef KELMO_HUNSPELL_POINTER
};

// The library the build found, by its soname; nullptr where it cannot be
// opened now.
const HunspellCalls* Hunspell() noexcept
{
    // A function-local static: the library is tried once, on the first call, and the outcome is
    // kept, a null one included. Later calls do not try again.
    static const HunspellCalls* const s_loaded = LoadLibraryCalls<HunspellCalls>(
        KELMO_HUNSPELL_SONAME, [](HunspellCalls& calls, auto symbol) { KELMO_HUNSPELL_FUNCTIONS(KELMO_RESOLVE_CALL) });
    return s_loaded;
}

// Owns one library handle and, for a dictionary that is not in UTF-8, one ICU converter. Nothing
// here is locked although each call works on that shared state, so callers must take turns;
// SpellChecker does so with its mutex.
class HunspellDictionary final : public SpellDictionary {
public:
    static std::unique_ptr<SpellDictionary> Create(const HunspellCalls& calls, const std::string& base)
    {
        Hunhandle* handle = calls.Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
        if (!handle)
            return nullptr;
        const char* named = calls.Hunspell_get_dic_encoding(handle);
        // From here on a null converter means the dictionary's bytes are UTF-8; a dictionary that
        // names no encoding is treated the same way.
        std::string encoding = named ? named : "";
        UConverter* converter = nullptr;
        if (encoding != "UTF-8" && encoding != "utf-8" && !encoding.empty()) {
            UErrorCode status = U_ZERO_ERROR;
            converter = ucnv_open(encoding.c_str(), &status);
            if (U_FAILURE(status) || !converter) {
                // No object owns the handle yet, so it has to be destroyed by hand on this path.
                calls.Hunspell_destroy(handle);
                return nullptr;
            }
            // With the stop callback an unencodable character becomes an error that Encode
            // reports. ICU's default would put a substitute in its place, and a different word
            // would be checked. The other direction does substitute, so one bad byte does not lose
            // a whole guess.
            ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
            ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        }
        return std::unique_ptr<SpellDictionary>(new HunspellDictionary(calls, handle, converter));
    }

    ~HunspellDictionary() override
    {
        if (m_converter)
            ucnv_close(m_converter);
        m_calls.Hunspell_destroy(m_handle);
    }

    bool IsCorrect(std::u16string_view word) override
    {
        std::string encoded;
        // A word the dictionary's encoding cannot hold is not in it: let it be.
        if (!Encode(word, encoded))
            return true;
        return m_calls.Hunspell_spell(m_handle, encoded.c_str()) != 0;
    }

    std::vector<std::u16string> Guesses(std::u16string_view word) override
    {
        std::vector<std::u16string> guesses;
        std::string encoded;
        if (!Encode(word, encoded))
            return guesses;
        char** list = nullptr;
        // The library allocates the list and its strings. They are copied by Decode first and then
        // handed back with the same count, as only the library may free them.
        int count = m_calls.Hunspell_suggest(m_handle, &list, encoded.c_str());
        for (int i = 0; i < count && list; ++i) {
            if (list[i])
                guesses.push_back(Decode(list[i]));
        }
        if (list)
            m_calls.Hunspell_free_list(m_handle, &list, count);
        return guesses;
    }

private:
    HunspellDictionary(const HunspellCalls& calls, Hunhandle* handle, UConverter* converter)
        : m_calls(calls),
          m_handle(handle),
          m_converter(converter)
    {
    }

    bool Encode(std::u16string_view word, std::string& out)
    {
        if (!m_converter) {
            out = Unicode::EncodeUTF8(word); // a lone surrogate becomes U+FFFD
            return true;
        }
        UErrorCode status = U_ZERO_ERROR;
        // Four bytes for each UTF-16 unit and one for the terminator: a word of 5 units gets 21
        // bytes. If that were still too little, ICU would report an overflow, which counts as
        // failure, so a cut word is never looked up.
        out.assign(word.size() * 4 + 1, '\0');
        int32_t length = ucnv_fromUChars(m_converter, out.data(), static_cast<int32_t>(out.size()), word.data(),
            static_cast<int32_t>(word.size()), &status);
        // Done before the status is tested, so the converter goes back to its initial state after
        // a failure as well as after a success.
        ucnv_reset(m_converter);
        if (U_FAILURE(status) || length < 0)
            return false;
        out.resize(static_cast<size_t>(length));
        return true;
    }

    std::u16string Decode(const char* text)
    {
        std::string bytes(text);
        if (!m_converter)
            return Unicode::DecodeUTF8Lossy(bytes);
        UErrorCode status = U_ZERO_ERROR;
        // Sized for two UTF-16 units per byte plus the terminator; the string is cut to the real
        // length once the conversion has succeeded.
        std::u16string out(bytes.size() * 2 + 1, u'\0');
        int32_t length = ucnv_toUChars(m_converter, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
            static_cast<int32_t>(bytes.size()), &status);
        ucnv_reset(m_converter);
        if (U_FAILURE(status) || length < 0)
            return std::u16string();
        out.resize(static_cast<size_t>(length));
        return out;
    }

    // Borrowed from the table that Hunspell() keeps. The handle and the converter below are owned
    // and are released by the destructor.
    const HunspellCalls& m_calls;
    Hunhandle* m_handle;
    UConverter* m_converter;
};

#endif

} // namespace

// Goes from path to file check to library to dictionary and stops at the first step that fails. A
// language without a dictionary is an ordinary case and gives null silently. The file check comes
// before the library is opened, so a damaged dictionary is reported even where the library is
// absent.
std::unique_ptr<SpellDictionary> SpellDictionary::Load(const std::string& language, const std::string& folder)
{
    std::string base = PathFor(language, folder);
    if (base.empty())
        return nullptr;
    if (!LooksReadable(base)) {
        std::fprintf(stderr, "kelmo: the spelling dictionary %s is damaged; spelling is off for %s\n", base.c_str(),
            language.c_str());
        return nullptr;
    }
#if KELMO_HAVE_HUNSPELL
    const HunspellCalls* calls = Hunspell();
    if (!calls) {
        std::fprintf(stderr, "kelmo: %s cannot be opened; spelling is off\n", KELMO_HUNSPELL_SONAME);
        return nullptr;
    }
    std::unique_ptr<SpellDictionary> dictionary = HunspellDictionary::Create(*calls, base);
    if (!dictionary)
        std::fprintf(stderr, "kelmo: the spelling dictionary %s did not load; spelling is off\n", base.c_str());
    return dictionary;
#else
    return nullptr;
#endif
}

} // namespace kelmo
