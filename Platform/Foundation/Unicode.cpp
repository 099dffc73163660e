/*
 * Converts text between UTF-8 and UTF-16, and maps case, searches and collates it with the help of
 * ICU. The strict and the lossy decoders share one routine that judges a single sequence, so they
 * agree on what is ill-formed and differ in stopping or substituting. Case-blind search folds the
 * haystack piece by piece, runs the plain unit search over the result and maps the match back to
 * original offsets. The conversions keep no state between calls; collation shares one locale and
 * two collators, opened on first use and guarded by a mutex.
 */
#include "Unicode.h"

#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelmo::Unicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at i; answers the code point or -1 when the
// sequence is ill-formed (advance then covers the maximal bad prefix, at
// least one byte).
int32_t DecodeOne(std::string_view bytes, size_t i, size_t& advance)
{
    const auto byteAt = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char b0 = byteAt(i);
    advance = 1;
    if (b0 < 0x80)
        return b0;
    size_t need;
    char32_t cp;
    char32_t min;
    // C0 and C1 could only start overlong forms, and F5 and above would exceed U+10FFFF; they fall
    // to the last branch together with stray continuation bytes, 80 to BF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= bytes.size())
            return -1;
        unsigned char b = byteAt(i + k);
        if ((b & 0xC0) != 0x80)
            return -1;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        // Counts the bytes accepted so far, so a later failure skips just those: for E2 82 41 the
        // answer is -1 with advance 2, and decoding resumes at 41.
        advance = k + 1;
        // Reject overlong, surrogate and too-large forms as early as they show.
        if (k == 1) {
            // E0 followed by less than A0 would encode a value below U+0800, and ED followed by
            // more than 9F a surrogate. The second byte is given back, so ED A0 80 counts as three
            // bad sequences of one byte.
            if (need == 2 && ((b0 == 0xE0 && b < 0xA0) || (b0 == 0xED && b > 0x9F))) {
                advance = 1;
                return -1;
            }
            if (need == 3 && ((b0 == 0xF0 && b < 0x90) || (b0 == 0xF4 && b > 0x8F))) {
                advance = 1;
                return -1;
            }
        }
    }
    if (cp < min || cp > 0x10FFFF || IsSurrogate(cp))
        return -1;
    return static_cast<int32_t>(cp);
}

} // namespace

int32_t DecodeUTF8CodePoint(std::string_view bytes, size_t at, size_t& advance)
{
    // At the end advance is 0, so a caller that steps by it must test for the end itself.
    if (at >= bytes.size()) {
        advance = 0;
        return -1;
    }
    return DecodeOne(bytes, at, advance);
}

void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp > 0x10FFFF)
        cp = kReplacement;
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits
        // 0x200 give DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// out needs room for bytes.size() units. On failure the units before the bad sequence are already
// written and errorOffset is the offset of its first byte; on success errorOffset is left
// untouched.
int64_t DecodeUTF8(std::string_view bytes, char16_t* out, size_t& errorOffset)
{
    const size_t length = bytes.size();
    size_t i = 0;
    size_t o = 0;
    while (i < length) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time (most office XML is ASCII): widened
        // by interleaving with zeros.
        const __m128i zero = _mm_setzero_si128();
        // No sequence yields more units than it has bytes, so o never passes i, and i + 16 <=
        // length also bounds the sixteen units written.
        while (i + 16 <= length) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
            if (_mm_movemask_epi8(chunk))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(chunk, zero));
            i += 16;
            o += 16;
        }
#endif
        // Eight ASCII bytes at a time.
        while (i + 8 <= length) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            for (size_t k = 0; k < 8; ++k)
                out[o + k] = static_cast<unsigned char>(bytes[i + k]);
            i += 8;
            o += 8;
        }
        // The block loops may have used up the input, and DecodeOne reads the byte at i without a
        // check.
        if (i >= length)
            break;
        size_t advance;
        int32_t cp = DecodeOne(bytes, i, advance);
        if (cp < 0) {
            errorOffset = i;
            return -1;
        }
        if (cp < 0x10000) {
            out[o++] = static_cast<char16_t>(cp);
        } else {
            char32_t c = static_cast<char32_t>(cp) - 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        i += advance;
    }
    return static_cast<int64_t>(o);
}

bool SingleByteCharsetTable(const char* charset, char16_t (&table)[256])
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(charset, &status), &ucnv_close);
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        UChar out[4];
        status = U_ZERO_ERROR;
        // Each byte is converted from a fresh state, so what one byte leaves behind cannot affect
        // the next.
        ucnv_reset(converter.get());
        const int32_t count = ucnv_toUChars(converter.get(), out, 4, &in, 1, &status);
        table[byte] = U_SUCCESS(status) && count == 1 ? static_cast<char16_t>(out[0]) : u'\uFFFD';
    }
    return true;
}

bool DecodeUTF8(std::string_view bytes, std::u16string& out)
{
    // A well-formed text never needs more units than bytes.
    std::u16string result(bytes.size(), u'\0');
    // Decoding goes to a local buffer, so out keeps its old content when the bytes are ill-formed.
    size_t errorOffset;
    int64_t units = DecodeUTF8(bytes, result.data(), errorOffset);
    if (units < 0)
        return false;
    result.resize(static_cast<size_t>(units));
    out = std::move(result);
    return true;
}

std::u16string DecodeUTF8Lossy(std::string_view bytes)
{
    std::u16string result;
    result.reserve(bytes.size());
    // DecodeOne advances by at least one byte even on failure, so the loop ends. Bytes 41 FF 42
    // give A, U+FFFD, B.
    for (size_t i = 0; i < bytes.size();) {
        size_t advance;
        int32_t cp = DecodeOne(bytes, i, advance);
        AppendCodePoint(result, cp < 0 ? kReplacement : static_cast<char32_t>(cp));
        i += advance;
    }
    return result;
}

void AppendUTF8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || IsSurrogate(cp))
        cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// index must lie inside text. An unpaired surrogate is answered as it stands, with a unit count of
// 1.
char32_t CodePointAt(std::u16string_view text, size_t index, size_t* unitCount)
{
    char16_t u = text[index];
    if (U16_IS_LEAD(u) && index + 1 < text.size() && U16_IS_TRAIL(text[index + 1])) {
        if (unitCount)
            *unitCount = 2;
        return U16_GET_SUPPLEMENTARY(u, text[index + 1]);
    }
    if (unitCount)
        *unitCount = 1;
    return u;
}

std::string EncodeUTF8(std::u16string_view text)
{
    // Sized first, then written in place: one allocation of the exact size.
    const size_t size = text.size();
    // This count must agree with the writing loop below, which does not check for room. A lone
    // surrogate counts 3, the length of U+FFFD in UTF-8; the letter a, U+00E9 and U+1F600 together
    // need 1 + 2 + 4 = 7 bytes.
    size_t bytes = 0;
    for (size_t i = 0; i < size; ++i) {
        const char16_t u = text[i];
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (U16_IS_LEAD(u) && i + 1 < size && U16_IS_TRAIL(text[i + 1])) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    std::string out(bytes, '\0');
    char* to = out.data();
    for (size_t i = 0; i < size;) {
        const char16_t u = text[i];
        if (u < 0x80) {
            *to++ = static_cast<char>(u);
            ++i;
            continue;
        }
        char32_t cp = u;
        // i moves on before the pair test, so text[i] is the possible trail unit; a pair then
        // consumes that one as well.
        ++i;
        if (U16_IS_LEAD(u) && i < size && U16_IS_TRAIL(text[i]))
            cp = U16_GET_SUPPLEMENTARY(u, text[i++]);
        else if (IsSurrogate(cp))
            cp = kReplacement;
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | (cp >> 6));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *to++ = static_cast<char>(0xE0 | (cp >> 12));
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *to++ = static_cast<char>(0xF0 | (cp >> 18));
            *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The simple mapping, one code point to one: U+00DF stays itself here, while the string overload
// folds it to ss.
char32_t FoldCase(char32_t cp)
{
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}
char32_t ToUpper(char32_t cp)
{
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(cp)));
}
char32_t ToLower(char32_t cp)
{
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
}
char32_t ToTitle(char32_t cp)
{
    return static_cast<char32_t>(u_totitle(static_cast<UChar32>(cp)));
}
bool IsLetter(char32_t cp)
{
    return u_isalpha(static_cast<UChar32>(cp));
}
bool IsDigit(char32_t cp)
{
    return u_isdigit(static_cast<UChar32>(cp));
}
bool IsWhiteSpace(char32_t cp)
{
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

bool IsMark(char32_t cp)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_M_MASK) != 0;
}

namespace {

// Runs an ICU string mapping into a buffer, growing it once when ICU asks
// for more; the text unchanged when ICU fails.
template <typename Map> std::u16string MapString(std::u16string_view text, Map map)
{
    if (text.empty())
        return {};
    std::u16string out(text.size() + 16, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // ICU calls return at once when entered with a failure status, so the second try must not
        // inherit the overflow of the first.
        UErrorCode status = U_ZERO_ERROR;
        int32_t len = map(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
            reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow len is the full length needed. An exactly filled buffer leaves no room
            // for a terminator, which ICU reports as a warning that U_FAILURE does not count.
            out.assign(static_cast<size_t>(len), u'\0');
            continue;
        }
        if (U_FAILURE(status))
            return std::u16string(text);
        out.resize(static_cast<size_t>(len));
        return out;
    }
    return std::u16string(text);
}

} // namespace

std::u16string ToUpper(std::u16string_view text)
{
    return MapString(text, [](UChar* dst, int32_t capacity, const UChar* src, int32_t length, UErrorCode* status) {
        return u_strToUpper(dst, capacity, src, length, "", status);
    });
}

std::u16string ToLower(std::u16string_view text)
{
    return MapString(text, [](UChar* dst, int32_t capacity, const UChar* src, int32_t length, UErrorCode* status) {
        return u_strToLower(dst, capacity, src, length, "", status);
    });
}

std::u16string FoldCase(std::u16string_view text)
{
    return MapString(text, [](UChar* dst, int32_t capacity, const UChar* src, int32_t length, UErrorCode* status) {
        return u_strFoldCase(dst, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
    });
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    // Code point order differs from unit order above the surrogates: U+FF21 sorts before U+1F600,
    // although the unit FF21 is greater than the lead unit D83D.
    int32_t r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
        reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
        U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
    if (U_FAILURE(status))
        return a < b ? -1 : (a == b ? 0 : 1);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return CompareIgnoringCase(a, b) == 0;
}

namespace {

// Full case folding gives at most three code points for one.
constexpr int32_t kMaxFoldUnits = 8;

// The default full case folding of one code point into out; answers its
// length in units.
size_t FoldCodePoint(char32_t cp, char16_t (&out)[kMaxFoldUnits])
{
    UChar in[2];
    int32_t inLength = 0;
    if (cp >= 0x10000) {
        in[inLength++] = U16_LEAD(cp);
        in[inLength++] = U16_TRAIL(cp);
    } else {
        in[inLength++] = static_cast<UChar>(cp);
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length
        = u_strFoldCase(reinterpret_cast<UChar*>(out), kMaxFoldUnits, in, inLength, U_FOLD_CASE_DEFAULT, &status);
    // Falling back to the input keeps the length at 1 or more, which FindIgnoringCase relies on
    // when it computes length - 1.
    if (U_FAILURE(status) || length <= 0 || length > kMaxFoldUnits) {
        std::copy(in, in + inLength, out);
        return static_cast<size_t>(inLength);
    }
    return static_cast<size_t>(length);
}

} // namespace

size_t FindUnits(
    std::u16string_view haystack, std::u16string_view needle, size_t from, const std::function<bool(size_t)>& accept)
{
    constexpr size_t npos = std::u16string_view::npos;
    if (needle.empty() || from > haystack.size() || needle.size() > haystack.size() - from)
        return npos;
    // A short needle costs at most its length per place: the library's
    // search is fastest there.
    constexpr size_t kShortNeedle = 32;
    if (needle.size() <= kShortNeedle) {
        // After a refused match the search moves on by one unit, so overlapping occurrences are
        // offered too.
        for (size_t at = haystack.find(needle, from); at != npos; at = haystack.find(needle, at + 1)) {
            if (!accept || accept(at))
                return at;
        }
        return npos;
    }
    // Knuth-Morris-Pratt: border[i] is the length of the longest proper
    // border of needle[0, i], so no unit of the haystack is read twice.
    std::vector<uint32_t> border(needle.size(), 0);
    // For abab the table is 0, 0, 1, 2. On a mismatch k falls back to the next shorter border
    // until one can be extended or none is left.
    for (size_t i = 1, k = 0; i < needle.size(); ++i) {
        while (k && needle[i] != needle[k])
            k = border[k - 1];
        if (needle[i] == needle[k])
            ++k;
        border[i] = uint32_t(k);
    }
    for (size_t i = from, k = 0; i < haystack.size(); ++i) {
        while (k && haystack[i] != needle[k])
            k = border[k - 1];
        if (haystack[i] == needle[k])
            ++k;
        if (k == needle.size()) {
            const size_t at = i + 1 - k;
            if (!accept || accept(at))
                return at;
            // Keeps the longest border, so the next match may overlap the refused one; it also
            // brings k below the needle's length before needle[k] is read again.
            k = border[k - 1];
        }
    }
    return npos;
}

// The answer and matchLength count units of the original haystack. Folding can change lengths, so
// matchLength may differ from the needle's length.
int32_t FindIgnoringCase(std::u16string_view haystack, std::u16string_view needle, size_t from, size_t* matchLength)
{
    if (needle.empty() || from > haystack.size())
        return -1;
    const std::u16string target = FoldCase(needle);
    if (target.empty())
        return -1;
    // The haystack is folded once, each code point on its own so that every
    // folded unit can be traced back: origin[k] is the haystack offset of the
    // character whose folding starts at unit k, kInside for the later units
    // of one folding. It is folded in growing steps, so a match near from
    // (a replace-all walking a long text) folds little beyond it.
    constexpr size_t kInside = SIZE_MAX;
    std::u16string folded;
    std::vector<size_t> origin;
    size_t next = from;
    // An index into folded, not into haystack. With 64 folded units and a 5-unit target the next
    // round starts at 60, the first place whose match would need unit 64.
    size_t searchFrom = 0;
    size_t step = std::max<size_t>(64, 2 * needle.size());
    for (;;) {
        // Comparing what remains with step keeps next + step from overflowing. A surrogate pair
        // lying across limit is still read whole, because CodePointAt sees the full haystack.
        const size_t limit = haystack.size() - next > step ? next + step : haystack.size();
        step *= 2;
        while (next < limit) {
            size_t units;
            char32_t cp = CodePointAt(haystack, next, &units);
            char16_t one[kMaxFoldUnits];
            size_t length = FoldCodePoint(cp, one);
            folded.append(one, length);
            origin.push_back(next);
            origin.insert(origin.end(), length - 1, kInside);
            next += units;
        }
        // What is folded ends on a character boundary.
        origin.push_back(next);
        // Both ends must fall on character boundaries. A haystack of a and U+00DF folds to ass
        // with origins 0, 1, kInside, 2: ss matches at 1 with an original length of 2 - 1 = 1,
        // while a lone s is refused at both places.
        const size_t at = FindUnits(folded, target, searchFrom,
            [&](size_t start) { return origin[start] != kInside && origin[start + target.size()] != kInside; });
        if (at != std::u16string::npos) {
            if (origin[at] > static_cast<size_t>(INT32_MAX))
                return -1;
            if (matchLength)
                *matchLength = origin[at + target.size()] - origin[at];
            return static_cast<int32_t>(origin[at]);
        }
        origin.pop_back();
        if (next >= haystack.size())
            return -1;
        // Every start whose match would end within what is folded is done.
        if (folded.size() >= target.size())
            searchFrom = folded.size() - target.size() + 1;
    }
}

namespace {

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// lock guards the other members. An empty slot means the collator is opened on its next use; both
// slots follow the same locale and differ in strength.
struct CollationState {
    std::mutex lock;
    std::string locale;
    std::unique_ptr<UCollator, CollatorDeleter> collator;
    std::unique_ptr<UCollator, CollatorDeleter> collatorNoCase;
};

CollationState& State()
{
    static CollationState* state = new CollationState;
    return *state;
}

UCollator* OpenCollator(const std::string& locale, bool ignoreCase)
{
    UErrorCode status = U_ZERO_ERROR;
    // The C/POSIX process locale maps to ICU's en_US_POSIX, whose collation
    // is code-point order with case as a primary difference; order such text
    // by the root collation instead.
    std::string name = locale.empty() ? std::string(uloc_getDefault()) : locale;
    if (name == "C" || name == "POSIX" || name.rfind("en_US_POSIX", 0) == 0 || name == "c")
        name = "";
    UCollator* c = ucol_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        c = ucol_open("", &status);
        if (U_FAILURE(status))
            return nullptr;
    }
    // Secondary strength ignores case but still tells accents apart: a equals A and differs from
    // U+00E1. Tertiary strength adds case.
    ucol_setStrength(c, ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
    return c;
}

} // namespace

void SetCollationLocale(const std::string& localeName)
{
    CollationState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.locale = localeName;
    // The next use opens collators for the new locale. Keys made earlier follow the old one and
    // must not be compared with new keys.
    s.collator.reset();
    s.collatorNoCase.reset();
}

std::string CollationLocale()
{
    CollationState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.locale.empty() ? std::string(uloc_getDefault()) : s.locale;
}

// Comparing two keys byte by byte gives the order of the case-sensitive collator, and texts it
// finds equal share a key. The key is empty when no collator opens or the text is too long for
// ICU's 32-bit length.
std::string CollationKey(std::u16string_view text)
{
    CollationState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.collator)
        s.collator.reset(OpenCollator(s.locale, false));
    if (!s.collator || text.size() > size_t(INT32_MAX))
        return std::string();
    const UChar* units = reinterpret_cast<const UChar*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    // A key is rarely longer than a few bytes per unit; ICU answers the size
    // it needs when the first buffer is short.
    std::string key(text.size() * 4 + 16, '\0');
    int32_t needed = ucol_getSortKey(
        s.collator.get(), units, length, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    // needed counts the terminator too. Ten units get a buffer of 56 bytes; if ICU asks for 70,
    // the key is enlarged to 70 and made again.
    if (needed > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<size_t>(needed), '\0');
        needed = ucol_getSortKey(
            s.collator.get(), units, length, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    }
    // The key ends with a zero byte, which orders nothing.
    key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);
    return key;
}

int CollateCompare(std::u16string_view a, std::u16string_view b, bool ignoreCase)
{
    CollationState& s = State();
    UCollationResult r = UCOL_EQUAL;
    {
        // Held through the comparison, so SetCollationLocale cannot close the collator while it is
        // in use.
        std::lock_guard<std::mutex> guard(s.lock);
        auto& slot = ignoreCase ? s.collatorNoCase : s.collator;
        if (!slot)
            slot.reset(OpenCollator(s.locale, ignoreCase));
        if (slot)
            r = ucol_strcoll(slot.get(), reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
    }
    if (r == UCOL_LESS)
        return -1;
    if (r == UCOL_GREATER)
        return 1;
    // Reached when collation finds no difference or no collator could be opened. Texts that differ
    // in more than case are still ordered here, so 0 means equal apart from case.
    if (ignoreCase) {
        if (EqualsIgnoringCase(a, b))
            return 0;
        int c = CompareIgnoringCase(a, b);
        return c;
    }
    // Unit order breaks the tie, so a case-sensitive comparison answers 0 for identical texts
    // alone and a sort never depends on the input order of different ones.
    if (a == b)
        return 0;
    return a < b ? -1 : 1;
}

} // namespace kelmo::Unicode
