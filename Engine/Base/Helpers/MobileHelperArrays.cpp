/*
 * Provides array, text search, splitting, raw buffer and calendar name operations for the
 * MobileHelper class. An empty array slot is stored as the shared Null object, never as a null
 * pointer; writers put it in and the element getters turn it back into null. Searches answer a
 * zero-based index or -1, and string indexes count UTF-16 units. The retain and manage flags have
 * no effect here, since the reference-counted pointers do that work. Most operations accept a null
 * array or string and treat it as empty.
 */
#include "Engine/Base/Helpers/MobileHelperArrays.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/TrimSpace.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kelmo {

namespace {

constexpr int32_t kNotFound = -1;

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

std::u16string_view ArraysViewOf(const String* s)
{
    return s ? s->View() : std::u16string_view();
}

// An index of a string as a search result; strings never reach 2^31 units.
int32_t Found(size_t index)
{
    // Results are signed 32-bit, so an index that does not fit is reported as not found instead of
    // turning negative.
    return index > size_t(INT32_MAX) ? kNotFound : static_cast<int32_t>(index);
}

Object* Unplaced(Object* element)
{
    // Translates the stored placeholder to null for callers; other elements pass through.
    return element == Null::Get() ? nullptr : element;
}

// A match [at, at + length) that would start or end inside a surrogate pair.
bool SplitsPair(std::u16string_view s, size_t at, size_t length)
{
    size_t end = at + length;
    // The text D83D DE00 is one character, so a hit on DE00 alone at index 1 is refused here. The
    // test below does the same for a hit on D83D alone, whose end falls between the halves.
    if (at > 0 && IsLowSurrogate(s[at]) && IsHighSurrogate(s[at - 1]))
        return true;
    return end < s.size() && IsLowSurrogate(s[end]) && IsHighSurrogate(s[end - 1]);
}

int32_t FindExact(std::u16string_view s, std::u16string_view text, size_t from)
{
    // An empty search text is never found, which also guarantees SplitsPair a valid s[at].
    if (text.empty())
        return kNotFound;
    const size_t at
        = Unicode::FindUnits(s, text, from, [&](size_t start) { return !SplitsPair(s, start, text.size()); });
    return at == std::u16string_view::npos ? kNotFound : Found(at);
}

RefPtr<String> Localized(const char16_t* const* keys, int64_t index)
{
    return RefPtr<String>(Bundle::LocalizedString(keys[index], u"Quv_Localizable"));
}

// (value + shift) % modulus with the truncating remainder; -1 when negative.
int64_t WrappedIndex(int32_t value, int64_t shift, int64_t modulus)
{
    // The sum is taken in 64 bits so that numbers near the 32-bit limit cannot overflow. With
    // shift 11 and modulus 12, month 1 gives 0, month 13 gives 0 again, month 0 gives 11
    // (December), and month -12 gives -1.
    int64_t index = (int64_t(value) + shift) % modulus;
    return index < 0 ? -1 : index;
}

// The underscore in "MAY_" keeps the key of the full name apart from the short name's "MAY", as
// both are looked up in the same string table.
constexpr const char16_t* kMonthKeys[12] = { u"JANUARY", u"FEBRUARY", u"MARCH", u"APRIL", u"MAY_", u"JUNE", u"JULY",
    u"AUGUST", u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER" };
constexpr const char16_t* kShortMonthKeys[12]
    = { u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN", u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC" };
constexpr const char16_t* kShortMonthNamesEnu[12]
    = { u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec" };
constexpr const char16_t* kDayKeys[7]
    = { u"SUNDAY", u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY", u"FRIDAY", u"SATURDAY" };
constexpr const char16_t* kShortDayKeys[7] = { u"SUN", u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT" };
constexpr const char16_t* kShortDayNamesEnu[7] = { u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat" };

// The name for a 1-based month or day number, wrapping round the table;
// null when the number wraps below zero. Localized names are looked up by
// their key.
template <size_t N> RefPtr<String> NameAt(const char16_t* const (&names)[N], int32_t number, bool localized)
{
    // Shifting by N - 1 turns the 1-based number into a 0-based index while keeping 0 from going
    // negative.
    int64_t index = WrappedIndex(number, N - 1, N);
    if (index < 0)
        return nullptr;
    return localized ? Localized(names, index) : RefPtr<String>(String::Create(names[index]));
}

std::optional<DateComponents> CurrentComponents()
{
    return Calendar::ComponentsFromDate(Date::Now()->SecondsSince1970(), true);
}

} // namespace

// ---- Arrays ------------------------------------------------------------------

void MobileHelperArrays::EnsureCreatedArray_(ObjectRef& box)
{
    // A box holding the Null placeholder counts as empty too and gets a fresh array; any other
    // object is left in place.
    if (!box.Object() || IsNullPlaceholder(box.Object()))
        box.SetRef(CreateArray());
}

uint32_t MobileHelperArrays::GetArraySize(const Array* array) noexcept
{
    if (!array)
        return 0;
    const auto& elements = array->Elements();
    Object* null = Null::Get();
    // Scans from the end so that trailing placeholders are not counted while inner ones are: [A,
    // Null, B, Null] has size 3 although it holds 4 elements.
    for (size_t n = elements.size(); n > 0; --n) {
        if (elements[n - 1].get() != null)
            return static_cast<uint32_t>(n);
    }
    return 0;
}

Object* MobileHelperArrays::GetObjectAt_(const Array* array, uint32_t index)
{
    // A null array raises here, whereas GetObjectAtSafe answers null for it.
    if (!array)
        EngineException::RaiseRange("array index out of range");
    return Unplaced(array->ObjectAt(index));
}

Object* MobileHelperArrays::GetObjectAtSafe(const Array* array, uint32_t index) noexcept
{
    if (index >= CountSafe(array))
        return nullptr;
    return Unplaced(array->Elements()[index].get());
}

Object* MobileHelperArrays::GetHead(const Array* array) noexcept
{
    return GetObjectAtSafe(array, 0);
}

Object* MobileHelperArrays::GetTail(const Array* array) noexcept
{
    uint32_t count = CountSafe(array);
    // This is the last slot, not the last real object: if the array ends in a placeholder the
    // answer is null. The count test keeps count - 1 from wrapping.
    return count ? GetObjectAtSafe(array, count - 1) : nullptr;
}

int32_t MobileHelperArrays::FindObjectIndex(const Array* array, const Object* object) noexcept
{
    if (!array || !object)
        return kNotFound;
    const auto& elements = array->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        // Compares identity, not value: an equal but distinct object is not found. Passing the
        // Null object itself finds the first empty slot.
        if (elements[i].get() == object)
            return Found(i);
    }
    return kNotFound;
}

int32_t MobileHelperArrays::FindNumberInArray(const Array* array, double value) noexcept
{
    if (!array)
        return kNotFound;
    const auto& elements = array->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const Number* number = DynamicCast<Number>(elements[i].get());
        // Elements that are not numbers are skipped. Since this is a plain double comparison, a
        // NaN matches nothing.
        if (number && number->DoubleValue() == value)
            return Found(i);
    }
    return kNotFound;
}

int32_t MobileHelperArrays::FindNSNumberInArray(const Array* array, const Number* number) noexcept
{
    if (!array || !number)
        return kNotFound;
    const auto& elements = array->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const Number* element = DynamicCast<Number>(elements[i].get());
        // Equality is left to Number::Equals here, unlike FindNumberInArray, which compares
        // converted doubles.
        if (element && element->Equals(*number))
            return Found(i);
    }
    return kNotFound;
}

namespace {
// Shared walk behind the two string searches, which differ just in the match function passed in.
template <typename Match> int32_t FindMatchingString(const Array* array, const String* string, Match match)
{
    if (!array)
        return kNotFound;
    Object* null = Null::Get();
    const auto& elements = array->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        Object* element = elements[i].get();
        if (element == null) {
            // An empty slot counts as an empty string, so a search for null or "" can stop at a
            // placeholder.
            if (!string || string->IsEmpty())
                return Found(i);
            continue;
        }
        const String* s = DynamicCast<String>(element);
        if (s && match(s, string))
            return Found(i);
    }
    return kNotFound;
}
} // namespace

int32_t MobileHelperArrays::FindStringInArray(const Array* array, const String* string)
{
    return FindMatchingString(array, string, MobileHelper::MatchString);
}

int32_t MobileHelperArrays::FindStringInArrayNoCase(const Array* array, const String* string)
{
    return FindMatchingString(array, string, MobileHelper::MatchStringNoCase);
}

uint32_t MobileHelperArrays::AddElement(MutableArray* array, RefPtr<Object>&& element)
{
    if (!array)
        return 0;
    // The count before the addition is the new element's index. A null array also answers 0, so
    // the result alone does not prove that something was added.
    uint32_t index = array->Count();
    array->Add(std::move(element));
    return index;
}

uint32_t MobileHelperArrays::InsertElement(MutableArray* array, RefPtr<Object>&& element, uint32_t index)
{
    if (!array)
        return 0;
    uint32_t count = array->Count();
    // An index at or beyond the end appends without filling a gap; SetAtGrow_ is the operation
    // that pads. The returned index is then the actual position, not the one asked for.
    if (index >= count)
        return AddElement(array, std::move(element));
    auto& storage = array->Storage();
    // A null element is stored as the placeholder to keep null pointers out of the storage.
    storage.insert(storage.begin() + index, element ? std::move(element) : RefPtr<Object>(Null::Get()));
    return index;
}

uint32_t MobileHelperArrays::AddObjectToArray(MutableArray* array, Object* object, bool retain)
{
    (void)retain;
    return AddElement(array, RefPtr<Object>(object));
}

void MobileHelperArrays::AddObjectsToArray(MutableArray* array, const Array* source, bool retain)
{
    // The largest index is clamped to the array's size by the callee, which makes this an append.
    InsertObjectsIntoArray(array, source, UINT32_MAX, retain);
}

uint32_t MobileHelperArrays::InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool retain)
{
    (void)retain;
    return InsertElement(array, RefPtr<Object>(object), index);
}

void MobileHelperArrays::InsertObjectsIntoArray(MutableArray* array, const Array* source, uint32_t index, bool retain)
{
    (void)retain;
    if (!array || !source || source->IsEmpty())
        return;
    // Copy first: the source may be the array itself. Clamping the index
    // keeps index + i from wrapping around to the front.
    std::vector<RefPtr<Object>> added = source->Elements();
    auto& storage = array->Storage();
    size_t at = std::min<size_t>(index, storage.size());
    // The references are moved out of the temporary copy, so the source keeps its own and the
    // order of the elements is preserved.
    storage.insert(storage.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void MobileHelperArrays::ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool manage)
{
    (void)manage;
    if (!array)
        EngineException::RaiseRange("array index out of range");
    Object* current = Unplaced(array->ObjectAt(index));
    // Both sides are normalised first, so storing null over a placeholder is also recognised as no
    // change.
    if (current == Unplaced(object))
        return;
    // The old element is released after the new one is in place.
    RefPtr<Object> old
        = std::exchange(array->Storage()[index], object ? RefPtr<Object>(object) : RefPtr<Object>(Null::Get()));
}

void MobileHelperArrays::SetAtGrow_(MutableArray* array, uint32_t index, Object* object)
{
    if (!array)
        return;
    // Checked before the resize, so a damaged index raises instead of allocating a huge array.
    if (index >= kMaxGrowCount)
        EngineException::RaiseOutOfMemory();
    auto& storage = array->Storage();
    // The gap is filled with placeholders: setting index 5 in an array of 2 grows it to 6, with
    // slots 2 to 4 empty. An index inside the array leaves the size alone.
    if (storage.size() <= index)
        storage.resize(size_t(index) + 1, RefPtr<Object>(Null::Get()));
    ReplaceObjectInArrayEx(array, object, index, true);
}

void MobileHelperArrays::SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object)
{
    if (array)
        SetAtGrow_(array, index, object);
}

RefPtr<Object> MobileHelperArrays::RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release)
{
    if (index >= CountSafe(array))
        return nullptr;
    RefPtr<Object> removed = array->Take(index);
    // With release the reference is dropped on return, after the element has left the array. Null
    // is then the answer for success as well as for a bad index.
    if (release)
        return nullptr;
    return removed;
}

RefPtr<Object> MobileHelperArrays::RemoveObjectFromArrayEx(MutableArray* array, Object* object, bool release)
{
    (void)release;
    // Removes the first occurrence by identity; later occurrences of the same object stay. The
    // removed reference is returned whatever release says.
    int32_t index = FindObjectIndex(array, object);
    if (index < 0)
        return nullptr;
    return array->Take(static_cast<uint32_t>(index));
}

RefPtr<Object> MobileHelperArrays::RemoveLastObjectFromArrayEx(MutableArray* array, bool release)
{
    uint32_t count = CountSafe(array);
    return count ? RemoveObjectFromArrayByIndexEx(array, count - 1, release) : nullptr;
}

RefPtr<Object> MobileHelperArrays::RemoveFirstObjectFromArrayEx(MutableArray* array, bool release)
{
    return RemoveObjectFromArrayByIndexEx(array, 0, release);
}

void MobileHelperArrays::MoveArrayObject(MutableArray* array, uint32_t from, uint32_t to)
{
    uint32_t count = CountSafe(array);
    if (from == to || from >= count || to >= count)
        return;
    auto& storage = array->Storage();
    // Both branches rotate just the span between the two positions, so the object ends at index
    // to. In A B C D E, moving 1 to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
    if (from < to)
        std::rotate(storage.begin() + from, storage.begin() + from + 1, storage.begin() + to + 1);
    else
        std::rotate(storage.begin() + to, storage.begin() + from, storage.begin() + from + 1);
}

void MobileHelperArrays::ReverseOrder(MutableArray* array)
{
    if (CountSafe(array) < 2)
        return;
    std::reverse(array->Storage().begin(), array->Storage().end());
}

void MobileHelperArrays::EmptyArray(MutableArray* array)
{
    if (!array)
        return;
    // Released only once the array is empty, so an element's destructor
    // sees a consistent array.
    std::vector<RefPtr<Object>> released;
    released.swap(array->Storage());
}

void MobileHelperArrays::EmptyArrayArray(MutableArray* array)
{
    if (!array)
        return;
    // Walks a copy, which keeps the inner arrays alive and the loop valid even if emptying one of
    // them changes the outer array. It goes one level deep; EmptyArrayRecurse handles deeper
    // nesting.
    for (const RefPtr<Object>& element : std::vector<RefPtr<Object>>(array->Elements())) {
        if (MutableArray* inner = DynamicCast<MutableArray>(element.get()))
            EmptyArray(inner);
    }
    EmptyArray(array);
}

void MobileHelperArrays::EmptyArrayRecurse(MutableArray* array)
{
    if (!array)
        return;
    // A walk with a work list instead of recursion: nesting depth cannot
    // exhaust the stack, and an array reached twice (or holding itself) is
    // taken once. Inner arrays are emptied before the arrays holding them.
    std::vector<Ref<MutableArray>> order;
    std::unordered_set<const MutableArray*> seen;
    order.push_back(*array);
    seen.insert(array);
    // Loops by index because order grows during the walk, which would invalidate iterators. The
    // inner loop is unaffected, as it runs over the array's own elements.
    for (size_t next = 0; next < order.size(); ++next) {
        for (const RefPtr<Object>& element : order[next]->Elements()) {
            MutableArray* inner = DynamicCast<MutableArray>(element.get());
            // The insert succeeds just on the first visit, which is what ends the walk when arrays
            // contain each other.
            if (inner && seen.insert(inner).second)
                order.push_back(*inner);
        }
    }
    // The references in order keep each array alive until the loop is done, even after the array
    // that held it has been emptied.
    for (size_t n = order.size(); n > 0; --n)
        EmptyArray(order[n - 1].get());
}

// ---- Text search ---------------------------------------------------------------

int32_t MobileHelperArrays::FindCharEx(const String* string, char16_t c, uint32_t index, bool backwards) noexcept
{
    std::u16string_view s = ArraysViewOf(string);
    // An index past the end finds nothing in either direction; a backward search does not fall
    // back to the last character.
    if (index >= s.size())
        return kNotFound;
    // Both directions include index itself. In "abca", searching backwards for "a" from 3 gives 3,
    // and from 2 gives 0.
    size_t at = backwards ? s.rfind(c, index) : s.find(c, index);
    return at == std::u16string_view::npos ? kNotFound : Found(at);
}

int32_t MobileHelperArrays::ReverseFindChar(const String* string, char16_t c) noexcept
{
    std::u16string_view s = ArraysViewOf(string);
    // Needed before the subtraction below, which would wrap around for an empty string.
    if (s.empty())
        return kNotFound;
    return FindCharEx(string, c, static_cast<uint32_t>(s.size() - 1), true);
}

int32_t MobileHelperArrays::FindOneOf(const String* string, const String* set)
{
    std::u16string_view s = ArraysViewOf(string);
    std::u16string_view members = ArraysViewOf(set);
    if (!string || members.empty())
        return kNotFound;
    // Compared by code point, so a set holding one astral character does not
    // match another that shares its high surrogate.
    std::vector<char32_t> codePoints;
    for (size_t i = 0; i < members.size();) {
        size_t n;
        // CodePointAt reports through n how many units the character took, so the loop steps over
        // whole surrogate pairs.
        codePoints.push_back(Unicode::CodePointAt(members, i, &n));
        i += n;
    }
    for (size_t i = 0; i < s.size();) {
        size_t n;
        char32_t cp = Unicode::CodePointAt(s, i, &n);
        // The set is matched by code point, but the result is still a UTF-16 unit index into the
        // string.
        if (std::find(codePoints.begin(), codePoints.end(), cp) != codePoints.end())
            return Found(i);
        i += n;
    }
    return kNotFound;
}

int32_t MobileHelperArrays::FindString(const String* string, const String* text) noexcept
{
    if (!string || !text)
        return kNotFound;
    return FindExact(string->View(), text->View(), 0);
}

int32_t MobileHelperArrays::FindStringNoCase(const String* string, const String* text)
{
    if (!string || !text)
        return kNotFound;
    return Unicode::FindIgnoringCase(string->View(), text->View());
}

int32_t MobileHelperArrays::FindStringLiteral(const String* string, std::u16string_view constant) noexcept
{
    if (!string)
        return kNotFound;
    return FindExact(string->View(), constant, 0);
}

int32_t MobileHelperArrays::FindStringLiteralNoCase(const String* string, std::u16string_view constant)
{
    if (!string)
        return kNotFound;
    return Unicode::FindIgnoringCase(string->View(), constant);
}

int32_t MobileHelperArrays::FindStringFrom(const String* string, const String* text, uint32_t index) noexcept
{
    if (!string)
        return kNotFound;
    // A null text counts as found right at index, and this is decided before index is compared
    // with the string's length.
    if (!text)
        return index > uint32_t(INT32_MAX) ? kNotFound : static_cast<int32_t>(index);
    if (index > string->Length())
        return kNotFound;
    return FindExact(string->View(), text->View(), index);
}

int32_t MobileHelperArrays::FindStringFromNoCase(const String* string, const String* text, uint32_t index)
{
    if (!string || !text)
        return kNotFound;
    return Unicode::FindIgnoringCase(string->View(), text->View(), index);
}

int32_t MobileHelperArrays::FindStringInBinaryFrom(
    const uint8_t* bytes, uint32_t byteCount, const String* text, uint32_t offset) noexcept
{
    std::u16string_view units = ArraysViewOf(text);
    // The sum is taken in 64 bits so that a large offset cannot wrap. Passing this test also means
    // that last is not below offset and the subtraction further down cannot underflow.
    if (!bytes || units.empty() || uint64_t(byteCount) < uint64_t(offset) + units.size())
        return kNotFound;
    // Each character is compared with a single byte, so a text with a character above 0xFF can
    // never match.
    for (char16_t u : units) {
        if (u > 0xFF)
            return kNotFound;
    }
    uint8_t first = static_cast<uint8_t>(units[0]);
    // The last start at which the whole text still fits: 10 bytes and 3 characters give 7, which
    // the loop includes.
    uint64_t last = uint64_t(byteCount) - units.size();
    for (uint64_t at = offset; at <= last; ++at) {
        if (bytes[at] != first)
            continue;
        size_t k = 1;
        while (k < units.size() && bytes[at + k] == units[k])
            ++k;
        if (k == units.size())
            return Found(at);
    }
    return kNotFound;
}

int32_t MobileHelperArrays::FindCharInBinaryFrom(
    const uint8_t* bytes, uint32_t byteCount, uint8_t value, uint32_t offset) noexcept
{
    if (!bytes || offset >= byteCount)
        return kNotFound;
    const void* hit = std::memchr(bytes + offset, value, byteCount - offset);
    // The search began at offset, but the answer counts from the start of the buffer.
    return hit ? Found(size_t(static_cast<const uint8_t*>(hit) - bytes)) : kNotFound;
}

int32_t MobileHelperArrays::FindUnquotedChar(const String* string, char16_t c, uint32_t index) noexcept
{
    std::u16string_view s = ArraysViewOf(string);
    bool quoted = false;
    for (size_t i = index; i < s.size(); ++i) {
        char16_t u = s[i];
        if (quoted) {
            // A backslash escapes the next character inside quotes only. In "a\"b",c with its
            // quotes, the escaped quote at index 3 is skipped, the one at 5 ends the quoting, and
            // the comma is found at 6.
            if (u == u'\\')
                ++i;
            else if (u == u'"')
                quoted = false;
        } else if (u == c) {
            // The sought character is tested before the quote, so a search for the quote character
            // itself finds an opening quote.
            return Found(i);
        } else if (u == u'"') {
            quoted = true;
        }
    }
    return kNotFound;
}

int32_t MobileHelperArrays::FindUnquotedClosingBracket(
    const String* string, char16_t open, char16_t close, uint32_t index) noexcept
{
    std::u16string_view s = ArraysViewOf(string);
    bool quoted = false;
    // The scan should start at or before the opening bracket. For a(b(c)d)e from index 1 the depth
    // runs 1, 2, 1, 0 and the answer is 7. Started just after the opening bracket, its closing
    // partner would take the depth to -1 and be passed over.
    int64_t depth = 0;
    for (size_t i = index; i < s.size(); ++i) {
        char16_t u = s[i];
        if (quoted) {
            if (u == u'\\')
                ++i;
            else if (u == u'"')
                quoted = false;
        } else if (u == open) {
            // This branch comes before the one for close, so the two characters must differ for a
            // match to be possible.
            ++depth;
        } else if (u == close) {
            if (--depth == 0)
                return Found(i);
        } else if (u == u'"') {
            quoted = true;
        }
    }
    return kNotFound;
}

RefPtr<String> MobileHelperArrays::GetNextWord(const String* string, uint32_t index)
{
    std::u16string_view s = ArraysViewOf(string);
    size_t start = index;
    // Leading space is skipped from index on; an index inside a word yields the rest of that word.
    // From 0, "  ab c" gives start 2 and end 4, so "ab".
    while (start < s.size() && IsTrimSpace(s[start]))
        ++start;
    if (start >= s.size())
        return nullptr;
    size_t end = start;
    while (end < s.size() && !IsTrimSpace(s[end]))
        ++end;
    return MobileHelper::Mid(string, static_cast<uint32_t>(start), static_cast<uint32_t>(end - start));
}

bool MobileHelperArrays::DoSplitString(const String* string, char16_t c, MutableString* left, MutableString* right)
{
    std::u16string_view s = ArraysViewOf(string);
    // Splits at the first occurrence and drops the separator: "a=b=c" at "=" gives "a" and "b=c".
    // Without one, left gets the whole text and right becomes empty.
    size_t at = s.find(c);
    bool found = at != std::u16string_view::npos;
    if (left)
        left->SetString(found ? s.substr(0, at) : s);
    if (right)
        right->SetString(found ? s.substr(at + 1) : std::u16string_view());
    return found;
}

bool MobileHelperArrays::SplitString_(const String* string, char16_t c, ObjectRef& left, ObjectRef& right)
{
    std::u16string_view s = ArraysViewOf(string);
    size_t at = s.find(c);
    if (at == std::u16string_view::npos) {
        MobileHelper::SetStringEx_(left, string);
        // The right box is emptied so that it does not keep a value from an earlier split.
        MobileHelper::EmptyString_(right);
        return false;
    }
    MobileHelper::SetStringEx_(left, MobileHelper::Mid(string, 0, static_cast<uint32_t>(at)).get());
    // The maximum length asks for everything after the separator, further separators included.
    MobileHelper::SetStringEx_(right, MobileHelper::Mid(string, static_cast<uint32_t>(at + 1), UINT32_MAX).get());
    return true;
}

void MobileHelperArrays::SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array)
{
    if (!array)
        return;
    std::u16string_view s = ArraysViewOf(string);
    ObjectRef piece;
    bool quoted = false;
    for (char16_t u : s) {
        if (quoted) {
            // Quote marks stay in the pieces, and a separator between them does not split: a,"b,c"
            // gives a and "b,c" with its quotes. There is no backslash escape here, unlike in
            // FindUnquotedChar.
            MobileHelper::AppendChar_(piece, u);
            if (u == u'"')
                quoted = false;
        } else if (u == separator) {
            // Taking the object out of the box lets the next piece start from nothing.
            AddObjectToArray(array, piece.TakeObject(), false);
        } else {
            MobileHelper::AppendChar_(piece, u);
            if (u == u'"')
                quoted = true;
        }
    }
    // The last piece has no separator after it and is added here, even when empty. A text with n
    // unquoted separators therefore adds n + 1 elements, and a null or empty string adds one.
    AddObjectToArray(array, piece.TakeObject(), false);
}

void MobileHelperArrays::AddThousandSeparators(MutableString* m)
{
    if (!m)
        return;
    std::u16string& s = m->Storage();
    // Grouping covers the integer part only, which ends at the decimal separator or at the end of
    // the text.
    size_t end = s.find(MobileHelper::get_cDecimalSeparator());
    if (end == std::u16string::npos)
        end = s.size();
    char16_t separator = MobileHelper::get_cThousandSeparator();
    // Inserting at end - k leaves every position left of it unchanged.
    for (size_t k = 3; k < end; k += 3) {
        // For "1234567.89" end is 7. With k = 3 the digit left of the cut is "4", giving
        // "1234,567.89"; with k = 6 it is "1", giving "1,234,567.89"; k = 9 ends the loop.
        char16_t left = s[end - k - 1];
        // Stops at a sign or other non-digit, so "-123" does not become "-,123".
        if (left < u'0' || left > u'9')
            break;
        s.insert(s.begin() + ptrdiff_t(end - k), separator);
    }
}

// ---- Raw UTF-16 buffers --------------------------------------------------------

MallocPtr<char16_t[]> MobileHelperArrays::GetBufferEx(const String* string, uint32_t extra)
{
    std::u16string_view s = ArraysViewOf(string);
    uint64_t units = uint64_t(s.size()) + extra;
    // Buffer sizes travel as unsigned 32-bit byte counts.
    if (units * 2 > UINT32_MAX)
        EngineException::RaiseOutOfMemory();
    MallocPtr<char16_t[]> buffer(static_cast<char16_t*>(malloc_safe(size_t(units) * 2)));
    if (!s.empty())
        std::memcpy(buffer.get(), s.data(), s.size() * 2);
    // The terminator uses the first extra unit, so with extra 0 the buffer is not terminated.
    // Further extra units are left for the caller to fill.
    if (extra >= 1)
        buffer[s.size()] = 0;
    return buffer;
}

uint32_t MobileHelperArrays::StringToBufferEx(
    const String* string, char16_t* buffer, uint32_t size, bool terminate) noexcept
{
    if (!buffer)
        return 0;
    std::u16string_view s = ArraysViewOf(string);
    // The size counts UTF-16 units, while the result counts bytes.
    size_t room = size;
    if (terminate) {
        // With no room even for the terminator, nothing is written.
        if (room == 0)
            return 0;
        --room;
    }
    size_t count = std::min(s.size(), room);
    // A cut string never ends on half a surrogate pair.
    if (count < s.size() && count > 0 && IsHighSurrogate(s[count - 1]) && IsLowSurrogate(s[count]))
        --count;
    if (count)
        std::memcpy(buffer, s.data(), count * 2);
    // One unit was set aside for this above. "abcd" into 3 units stores "ab" and the terminator,
    // and the answer is 6 bytes.
    if (terminate)
        buffer[count++] = 0;
    return static_cast<uint32_t>(count * 2);
}

// ---- Current year and month, month and day names ------------------------------------------------

int32_t MobileHelperArrays::GetCurrentYear()
{
    std::optional<DateComponents> now = CurrentComponents();
    return now ? static_cast<int32_t>(now->year) : 0;
}

int32_t MobileHelperArrays::GetCurrentMonth()
{
    std::optional<DateComponents> now = CurrentComponents();
    // Callers should test for the 0 that stands for an unavailable date, because the month name
    // functions would wrap it to December.
    return now ? static_cast<int32_t>(now->month) : 0;
}

RefPtr<String> MobileHelperArrays::GetMonthName(int32_t month)
{
    return NameAt(kMonthKeys, month, true);
}

RefPtr<String> MobileHelperArrays::GetShortMonthName(int32_t month)
{
    return NameAt(kShortMonthKeys, month, true);
}

RefPtr<String> MobileHelperArrays::GetShortMonthNameEnu(int32_t month)
{
    // The Enu tables hold the names themselves, not keys, so they are returned without a lookup
    // and do not vary with the language.
    return NameAt(kShortMonthNamesEnu, month, false);
}

RefPtr<String> MobileHelperArrays::GetDayName(int32_t day)
{
    // Days count from 1 for Sunday and wrap like months: 7 is Saturday, 8 is Sunday again, 0 is
    // Saturday, and -7 gives null.
    return NameAt(kDayKeys, day, true);
}

RefPtr<String> MobileHelperArrays::GetShortDayName(int32_t day)
{
    return NameAt(kShortDayKeys, day, true);
}

RefPtr<String> MobileHelperArrays::GetShortDayNameEnu(int32_t day)
{
    return NameAt(kShortDayNamesEnu, day, false);
}

} // namespace kelmo
