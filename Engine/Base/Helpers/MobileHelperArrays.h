#pragma once

// MobileHelper's share: the engine's arrays, text search, splitting, raw
// UTF-16 buffers, the current year and month, and month and day names.
//
// Engine arrays are MutableArrays; the array holds exactly one reference to
// every element, and a null element is held as the Null placeholder (element
// access gives null for it). The reference flag of the adding operations
// says what becomes of the caller's own reference: a raw pointer is always
// borrowed (the array takes a reference of its own and the caller's smart
// pointer keeps its own, whichever the flag), while a RefPtr&& or Ref&&
// argument is handed over with the flag false (the caller's pointer is left
// empty) and copied with the flag true. Either way the array ends with one
// reference per element and EmptyArray releases exactly those.

#include "Engine/Base/Helpers/EngineLimits.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Helpers/malloc_safe.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class MobileHelperArrays {
public:
    // SetAtGrow_ refuses to grow an array past this many elements (it raises
    // "Out of memory", as a failed allocation would).
    static constexpr uint32_t kMaxGrowCount = EngineLimits::kMaxGrowCount;

    // ---- Arrays ----------------------------------------------------------

    static Ref<MutableArray> CreateArray() { return MutableArray::Create(); }
    static Ref<MutableArray> CreateArrayWithCapacity(uint32_t capacity) { return MutableArray::Create(capacity); }
    // Stores a new array in the box when it is empty or holds the placeholder.
    static void EnsureCreatedArray_(ObjectRef& box);

    static uint32_t CountSafe(const Array* array) noexcept { return array ? array->Count() : 0; }
    static uint32_t Count_(const Array* array) noexcept { return CountSafe(array); }
    static bool IsEmptyArraySafe(const Array* array) noexcept { return CountSafe(array) == 0; }
    static bool IsEmptyArray_(const Array* array) noexcept { return CountSafe(array) == 0; }
    // 1 + the index of the last element that is not null; 0 when none is.
    static uint32_t GetArraySize(const Array* array) noexcept;

    // The element, borrowed; null for a null entry. GetObjectAt_ raises
    // kRangeError for an index not below the count; GetObjectAtSafe answers
    // null instead.
    static Object* GetObjectAt_(const Array* array, uint32_t index);
    static Object* GetObjectAtSafe(const Array* array, uint32_t index) noexcept;
    static Object* GetHead(const Array* array) noexcept;
    static Object* GetTail(const Array* array) noexcept;

    // Index of the first element that is that very object; -1 when absent
    // (always for a null object).
    static int32_t FindObjectIndex(const Array* array, const Object* object) noexcept;
    // Index of the first Number element whose value equals the double.
    static int32_t FindNumberInArray(const Array* array, double value) noexcept;
    // Index of the first Number element equal to the number.
    static int32_t FindNSNumberInArray(const Array* array, const Number* number) noexcept;
    // Index of the first element that matches the string (exact code units /
    // ignoring case); a null entry matches a null or empty string, an element
    // that is not a string matches nothing.
    static int32_t FindStringInArray(const Array* array, const String* string);
    static int32_t FindStringInArrayNoCase(const Array* array, const String* string);

    // Appends the object (a null entry for null) and answers its index.
    static uint32_t AddObjectToArray(MutableArray* array, Object* object, bool retain);
    template <typename T> static uint32_t AddObjectToArray(MutableArray* array, RefPtr<T>&& object, bool retain)
    {
        return AddElement(array, Element(std::move(object), retain));
    }
    template <typename T> static uint32_t AddObjectToArray(MutableArray* array, Ref<T>&& object, bool retain)
    {
        return AddElement(array, Element(RefPtr<T>(std::move(object)), retain));
    }
    // Every element of the source in order (null entries stay null entries);
    // the source keeps its own references.
    static void AddObjectsToArray(MutableArray* array, const Array* source, bool retain);
    // Inserts at the index, or appends when it is not below the count;
    // answers the index the object went to.
    static uint32_t InsertObjectIntoArray(MutableArray* array, Object* object, uint32_t index, bool retain);
    template <typename T>
    static uint32_t InsertObjectIntoArray(MutableArray* array, RefPtr<T>&& object, uint32_t index, bool retain)
    {
        return InsertElement(array, Element(std::move(object), retain), index);
    }
    template <typename T>
    static uint32_t InsertObjectIntoArray(MutableArray* array, Ref<T>&& object, uint32_t index, bool retain)
    {
        return InsertElement(array, Element(RefPtr<T>(std::move(object)), retain), index);
    }
    // Element i of the source goes to index + i (appended past the end).
    static void InsertObjectsIntoArray(MutableArray* array, const Array* source, uint32_t index, bool retain);

    // Puts the object at the index (below the count; kRangeError otherwise),
    // releasing the element it replaces; nothing when that element is the
    // object itself. The array always holds its elements counted, so the
    // manage flag changes nothing.
    static void ReplaceObjectInArrayEx(MutableArray* array, Object* object, uint32_t index, bool manage);
    static void ReplaceObjectInArray(MutableArray* array, Object* object, uint32_t index)
    {
        ReplaceObjectInArrayEx(array, object, index, true);
    }
    // Appends null entries until the index exists, then replaces there.
    static void SetAtGrow_(MutableArray* array, uint32_t index, Object* object);
    static void SetAtGrowSafe(MutableArray* array, uint32_t index, Object* object);

    // Removes the element at the index; null when the index is not below the
    // count. With release the element's reference is dropped and the answer
    // is null; without, the element (a null entry as the placeholder) comes
    // back with its reference.
    static RefPtr<Object> RemoveObjectFromArrayByIndexEx(MutableArray* array, uint32_t index, bool release);
    static void RemoveObjectFromArrayByIndex(MutableArray* array, uint32_t index)
    {
        RemoveObjectFromArrayByIndexEx(array, index, true);
    }
    // Removes the first element that is that very object. Answers null when
    // it is absent; otherwise the removed element with the array's reference
    // (with release a caller just drops it, which releases the element).
    static RefPtr<Object> RemoveObjectFromArrayEx(MutableArray* array, Object* object, bool release);
    static RefPtr<Object> RemoveLastObjectFromArrayEx(MutableArray* array, bool release);
    static RefPtr<Object> RemoveFirstObjectFromArrayEx(MutableArray* array, bool release);
    static RefPtr<Object> RemoveTail(MutableArray* array) { return RemoveLastObjectFromArrayEx(array, false); }
    static RefPtr<Object> RemoveHead(MutableArray* array) { return RemoveFirstObjectFromArrayEx(array, false); }

    // Moves the element at from to index to; the elements between shift one
    // place toward from. Nothing unless both indexes are below the count.
    static void MoveArrayObject(MutableArray* array, uint32_t from, uint32_t to);
    static void ReverseOrder(MutableArray* array);
    // Releases every element and empties the array.
    static void EmptyArray(MutableArray* array);
    // EmptyArray on every element that is a mutable array, then on the array.
    static void EmptyArrayArray(MutableArray* array);
    // The same through every level of nested mutable arrays; an array met
    // again (an array that holds itself) is emptied once.
    static void EmptyArrayRecurse(MutableArray* array);

    // ---- Text search (indexes in UTF-16 code units, -1 when not found) -----

    // Forwards: first occurrence at or after the index; backwards: last at or
    // before it. -1 when the index is not below the length.
    static int32_t FindCharEx(const String* string, char16_t c, uint32_t index, bool backwards) noexcept;
    static int32_t FindCharFrom(const String* string, char16_t c, uint32_t index) noexcept
    {
        return FindCharEx(string, c, index, false);
    }
    static int32_t FindChar(const String* string, char16_t c) noexcept { return FindCharEx(string, c, 0, false); }
    static int32_t ReverseFindChar(const String* string, char16_t c) noexcept;
    // Index of the first character (code point) of the string that is in the
    // set; -1 for a null string or a null or empty set.
    static int32_t FindOneOf(const String* string, const String* set);
    // First occurrence of text, exact / ignoring case; -1 when either is
    // null or text is empty. Matches never split a surrogate pair.
    static int32_t FindString(const String* string, const String* text) noexcept;
    static int32_t FindStringNoCase(const String* string, const String* text);
    static int32_t FindStringLiteral(const String* string, const String* constant) noexcept
    {
        return FindString(string, constant);
    }
    static int32_t FindStringLiteral(const String* string, std::u16string_view constant) noexcept;
    static int32_t FindStringLiteralNoCase(const String* string, const String* constant)
    {
        return FindStringNoCase(string, constant);
    }
    static int32_t FindStringLiteralNoCase(const String* string, std::u16string_view constant);
    // -1 for a null string; the index itself for a null text; otherwise the
    // first exact occurrence at or after the index.
    static int32_t FindStringFrom(const String* string, const String* text, uint32_t index) noexcept;
    static int32_t FindStringFromNoCase(const String* string, const String* text, uint32_t index);
    // First offset at or after offset where the bytes equal the text's code
    // units, one byte each (a unit above 255 never matches).
    static int32_t FindStringInBinaryFrom(
        const uint8_t* bytes, uint32_t byteCount, const String* text, uint32_t offset) noexcept;
    static int32_t FindCharInBinaryFrom(
        const uint8_t* bytes, uint32_t byteCount, uint8_t value, uint32_t offset) noexcept;
    // First c at or after the index outside double quotes; inside quotes a
    // backslash escapes the next unit.
    static int32_t FindUnquotedChar(const String* string, char16_t c, uint32_t index) noexcept;
    // The closing character that brings the bracket depth (counted from 0
    // at the index, outside quotes) back to 0.
    static int32_t FindUnquotedClosingBracket(
        const String* string, char16_t open, char16_t close, uint32_t index) noexcept;
    // New string: the word at or after the index (white space skipped);
    // null when there is none.
    static RefPtr<String> GetNextWord(const String* string, uint32_t index);

    // At the first c: left = the text before, right = the text after, true.
    // Without one: left = the whole string, right = "", false.
    static bool DoSplitString(const String* string, char16_t c, MutableString* left, MutableString* right);
    static bool SplitString_(const String* string, char16_t c, ObjectRef& left, ObjectRef& right);
    // Appends the pieces between separators outside double quotes (quotes
    // kept) as new mutable strings; an empty piece is a null entry.
    static void SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array);
    // Groups the digits before the decimal separator in threes with the thousands
    // separator: "1234567.5" becomes "1,234,567.5".
    static void AddThousandSeparators(MutableString* m);

    // ---- Raw UTF-16 buffers (from malloc_safe; the MallocPtr frees) --------

    // length + extra units holding the string's units, then one zero unit
    // when extra >= 1. Raises "Out of memory" past 4 GiB.
    static MallocPtr<char16_t[]> GetBufferEx(const String* string, uint32_t extra);
    static MallocPtr<char16_t[]> GetBuffer(const String* string) { return GetBufferEx(string, 1); }
    // Copies the string's units, then a zero unit when terminate, into a
    // buffer of size units, never past it (a longer string is cut, never
    // inside a surrogate pair). Answers the bytes written.
    static uint32_t StringToBufferEx(const String* string, char16_t* buffer, uint32_t size, bool terminate) noexcept;
    static uint32_t StringToTCharBuffer(const String* string, char16_t* buffer, uint32_t size) noexcept
    {
        return StringToBufferEx(string, buffer, size, true);
    }
    static MallocPtr<char16_t[]> GetTCharBuffer(const String* string) { return GetBufferEx(string, 1); }

    // ---- Current year and month, month and day names --------------------------------------

    // Of the current moment, in UTC.
    static int32_t GetCurrentYear();
    static int32_t GetCurrentMonth();
    // New strings. Months 1 (January) to 12, days 1 (Sunday) to 7; the index
    // wraps by the truncating remainder, so 0 and 13 wrap and an argument
    // whose remainder is negative gives null.
    static RefPtr<String> GetMonthName(int32_t month);
    static RefPtr<String> GetShortMonthName(int32_t month);
    static RefPtr<String> GetShortMonthNameEnu(int32_t month);
    static RefPtr<String> GetDayName(int32_t day);
    static RefPtr<String> GetShortDayName(int32_t day);
    static RefPtr<String> GetShortDayNameEnu(int32_t day);

private:
    template <typename T> static RefPtr<Object> Element(RefPtr<T>&& object, bool retain)
    {
        if (retain)
            return RefPtr<Object>(object.get());
        return RefPtr<Object>(std::move(object));
    }
    static uint32_t AddElement(MutableArray* array, RefPtr<Object>&& element);
    static uint32_t InsertElement(MutableArray* array, RefPtr<Object>&& element, uint32_t index);
};

} // namespace kelmo
