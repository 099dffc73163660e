/*
 * Reads and writes arrays and dictionaries in which a Null placeholder stands for a null value.
 * Writers store through ObjectToContainer, and readers such as objAtIndex and objForKey undo it,
 * with typed readers adding CheckType on top. A bad index is either reported through
 * BasicAssertFailed or quietly answered, depending on the method. Equality and hashing go by
 * content for the known kinds and by identity for the rest, and dictionary hashing visits keys in
 * sorted order so that the order of the entries has no effect.
 */
#include "App/Classes/Animations/Jub/CollectionAdditions.h"

#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "Platform/Foundation/Data.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmo {

namespace {

// Works on bytes, so text enters as two bytes per unit in memory order; an empty input returns the
// starting value, not 0.
uint64_t HashUnits(const void* bytes, size_t length)
{
    // FNV-1a: stable from run to run, so a published hash can be compared.
    uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// The sign is tested before the cast, which would turn -1 into a huge unsigned number.
bool IndexInside(const Array* array, int64_t index)
{
    return array && index >= 0 && static_cast<uint64_t>(index) < array->Count();
}

// Index -1 is reported twice: by the sign test, then as 2^64 - 1, which is not below the count,
// and null is returned. A null array counts as empty, so each index is outside it. The reports
// carry the public method's name instead of this helper's.
Object* ReportedRead(const Array* array, int32_t index)
{
    uint32_t count = array ? array->Count() : 0;
    if (index < 0)
        BasicAssertFailed("index >= 0", __FILE_NAME__, __LINE__, "objAtIndex");
    // A negative index taken as unsigned is never below the count.
    if (static_cast<uint64_t>(static_cast<int64_t>(index)) >= count) {
        BasicAssertFailed("index < self.count", __FILE_NAME__, __LINE__, "objAtIndex");
        return nullptr;
    }
    return ObjectFromContainer(array->ObjectAt(static_cast<uint32_t>(index)));
}

} // namespace

// A caller cannot tell a stored placeholder from a missing element, since both come back as null.
Object* ObjectFromContainer(Object* object) noexcept
{
    return IsNullPlaceholder(object) ? nullptr : object;
}

Object* ObjectToContainer(Object* object) noexcept
{
    return object ? object : Null::Get();
}

// Both sides must be of the same kind, and containers are compared recursively, so they must not
// contain themselves. Placeholders match through the pointer test, and objects of other kinds are
// equal only to themselves.
bool ObjectsEqual(const Object* a, const Object* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    if (auto* s = DynamicCast<String>(a)) {
        auto* t = DynamicCast<String>(b);
        return t && s->Equals(*t);
    }
    if (auto* n = DynamicCast<Number>(a)) {
        auto* m = DynamicCast<Number>(b);
        return m && n->Equals(*m);
    }
    if (auto* d = DynamicCast<Data>(a)) {
        auto* e = DynamicCast<Data>(b);
        return e && d->Equals(*e);
    }
    if (auto* x = DynamicCast<Array>(a)) {
        auto* y = DynamicCast<Array>(b);
        if (!y || x->Count() != y->Count())
            return false;
        for (uint32_t i = 0; i < x->Count(); ++i) {
            if (!ObjectsEqual(x->ObjectAt(i), y->ObjectAt(i)))
                return false;
        }
        return true;
    }
    if (auto* x = DynamicCast<Dictionary>(a)) {
        auto* y = DynamicCast<Dictionary>(b);
        if (!y || x->Count() != y->Count())
            return false;
        for (const auto& [key, value] : x->Entries()) {
            // With equal counts, finding each key of x in y proves the key sets are the same, so
            // no second pass from y is needed.
            Object* other = y->Find(key);
            if (!other || !ObjectsEqual(value.get(), other))
                return false;
        }
        return true;
    }
    return false;
}

uint64_t ObjectHash(const Object* object)
{
    if (!object)
        return 0;
    if (auto* s = DynamicCast<String>(object))
        return HashUnits(s->Characters(), s->Length() * sizeof(char16_t));
    if (auto* n = DynamicCast<Number>(object)) {
        // Equal numbers of different kinds (1, 1.0, true) hash alike.
        double v = n->DoubleValue();
        if (n->GetKind() != Number::Kind::Double)
            return static_cast<uint64_t>(n->IntegerValue());
        // The bound keeps the cast inside the signed 64-bit range, which ends near 9.223e18.
        // Fractions such as 2.5, infinities and NaN go by their bit pattern instead, while -0.0
        // gives 0 just as 0.0 does.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18)
            return static_cast<uint64_t>(static_cast<int64_t>(v));
        return std::bit_cast<uint64_t>(v);
    }
    if (auto* d = DynamicCast<Data>(object))
        return HashUnits(d->Bytes(), d->Length());
    if (auto* dictionary = DynamicCast<Dictionary>(object))
        return kelmoHash(*dictionary);
    if (auto* array = DynamicCast<Array>(object)) {
        // The multiplier makes order count: from a start of 2, the integers [1, 2] give 71 * (71 *
        // 2 + 1) + 2 = 10155, and [2, 1] give 10225.
        uint64_t h = array->Count();
        for (const RefPtr<Object>& element : array->Elements())
            h = 71 * h + ObjectHash(element.get());
        return h;
    }
    // Identity matches the last case of ObjectsEqual, but an address holds only within one run.
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
}

Object* objAtIndex(const Array* array, int32_t index)
{
    return ReportedRead(array, index);
}

Object* safeObjectAtIndex(const Array* array, int64_t index)
{
    if (!IndexInside(array, index))
        return nullptr;
    return ObjectFromContainer(array->ObjectAt(static_cast<uint32_t>(index)));
}

Object* stringAtIndex(const Array* array, int32_t index)
{
    // For a slot holding the placeholder CheckType gets null, because objAtIndex has already
    // converted it.
    return CheckType<String>(objAtIndex(array, index), "String");
}

Object* dictionaryAtIndex(const Array* array, int32_t index)
{
    return CheckType<Dictionary>(objAtIndex(array, index), "Dictionary");
}

Object* arrayAtIndex(const Array* array, int32_t index)
{
    return CheckType<Array>(objAtIndex(array, index), "Array");
}

Object* safeLastObject(const Array* array)
{
    if (!array || array->IsEmpty())
        return nullptr;
    // The element is returned as stored, so a placeholder comes back as the Null object, unlike in
    // safeObjectAtIndex.
    return array->ObjectAt(array->Count() - 1);
}

void addObj(MutableArray& array, Object* object)
{
    array.Add(ObjectToContainer(object));
}

void safeAddObject(MutableArray& array, Object* object)
{
    addObj(array, object);
}

void setObj(MutableArray& array, Object* object, int32_t index)
{
    // An index equal to the count appends: with three elements, 2 replaces the last, 3 adds a
    // fourth and 4 is reported.
    if (index >= 0 && static_cast<uint32_t>(index) == array.Count()) {
        array.Add(ObjectToContainer(object));
        return;
    }
    if (!IndexInside(&array, index)) {
        BasicAssertFailed("index >= 0 && index <= self.count", __FILE_NAME__, __LINE__, "setObj");
        return;
    }
    array.Replace(static_cast<uint32_t>(index), ObjectToContainer(object));
}

void safeSetObject(MutableArray& array, Object* object, int32_t index)
{
    // Stricter than setObj: an index equal to the count is refused here, so the array never grows.
    if (!IndexInside(&array, index)) {
        BasicAssertFailed("index >= 0 && index < self.count", __FILE_NAME__, __LINE__, "safeSetObject");
        return;
    }
    array.Replace(static_cast<uint32_t>(index), ObjectToContainer(object));
}

void safeReplaceObjectAtIndex(MutableArray& array, uint64_t index, Object* object)
{
    if (index >= array.Count()) {
        BasicAssertFailed("index < self.count", __FILE_NAME__, __LINE__, "safeReplaceObjectAtIndex");
        return;
    }
    array.Replace(static_cast<uint32_t>(index), ObjectToContainer(object));
}

void safeRemoveLastObject(MutableArray& array)
{
    if (!array.IsEmpty())
        array.Remove(array.Count() - 1);
}

RefPtr<Object> removedLastObject(MutableArray& array)
{
    if (array.IsEmpty())
        return nullptr;
    // The returned reference keeps the element alive after the array lets it go; a placeholder is
    // not converted.
    return array.Take(array.Count() - 1);
}

Ref<MutableArray> arrayByInseringObject(const Array& array, Object* object, uint64_t index)
{
    Ref<MutableArray> copy = array.MutableCopy();
    // An index past the end inserts at the end, so 9 in an array of three becomes 3. The
    // comparison comes before the narrowing, which could otherwise bring a huge index back into
    // range.
    uint32_t at = index > copy->Count() ? copy->Count() : static_cast<uint32_t>(index);
    copy->Insert(at, ObjectToContainer(object));
    return copy;
}

Ref<MutableArray> arrayByRemovingObjectAtIndex(const Array& array, uint64_t index)
{
    Ref<MutableArray> copy = array.MutableCopy();
    if (index >= copy->Count()) {
        // After the report the caller still gets a new array, with the same elements.
        BasicAssertFailed("index < self.count", __FILE_NAME__, __LINE__, "arrayByRemovingObjectAtIndex");
        return copy;
    }
    copy->Remove(static_cast<uint32_t>(index));
    return copy;
}

Ref<MutableArray> arrayByRemovingObject(const Array& array, const Object* object)
{
    // A null object stands for the placeholder, so passing null removes the empty slots.
    const Object* stored = object ? object : Null::Get();
    Ref<MutableArray> copy = array.MutableCopy();
    // Removes each element equal by content, not just the first or the very same object.
    std::erase_if(copy->Storage(), [&](const RefPtr<Object>& e) { return ObjectsEqual(e.get(), stored); });
    return copy;
}

Object* objForKey(const Dictionary* dictionary, const String* key)
{
    if (!dictionary || !key)
        return nullptr;
    return ObjectFromContainer(dictionary->Find(key->View()));
}

Object* safeObjectForKey(const Dictionary* dictionary, const String* key)
{
    return objForKey(dictionary, key);
}

Object* stringForKey(const Dictionary* dictionary, const String* key)
{
    return CheckType<String>(objForKey(dictionary, key), "String");
}

Object* dictionaryForKey(const Dictionary* dictionary, const String* key)
{
    return CheckType<Dictionary>(objForKey(dictionary, key), "Dictionary");
}

Object* arrayForKey(const Dictionary* dictionary, const String* key)
{
    return CheckType<Array>(objForKey(dictionary, key), "Array");
}

Object* numberForKey(const Dictionary* dictionary, const String* key)
{
    // No type is checked here; intForKey and boolForKey cast the result themselves and answer 0 or
    // false for anything but a number.
    return objForKey(dictionary, key);
}

int32_t intForKey(const Dictionary* dictionary, const String* key)
{
    auto* number = DynamicCast<Number>(numberForKey(dictionary, key));
    if (!number)
        return 0;
    // The low 32 bits, as a 64-bit value narrowed; a double out of range
    // saturates instead of being undefined.
    if (number->GetKind() == Number::Kind::Double) {
        double v = number->DoubleValue();
        // Only NaN differs from itself; clamp would let it through to the cast, where it is
        // undefined.
        if (!(v == v))
            return 0;
        // Both limits are exact as doubles: 3e9 gives 2147483647, and 2.9 is cut to 2.
        return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    }
    // Going through unsigned types keeps just the low half: 4294967297, which is 2^32 + 1, gives
    // 1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(number->IntegerValue())));
}

bool boolForKey(const Dictionary* dictionary, const String* key)
{
    auto* number = DynamicCast<Number>(numberForKey(dictionary, key));
    return number && number->BoolValue();
}

std::vector<Ref<String>> orderedListOfKeys(const Dictionary& dictionary)
{
    // Sorts pointers to the dictionary's own keys to avoid copying texts, so the dictionary must
    // not change until the result is built. The order is by UTF-16 unit, which puts "Z" before
    // "a".
    std::vector<const std::u16string*> keys;
    keys.reserve(dictionary.Count());
    for (const auto& entry : dictionary.Entries())
        keys.push_back(&entry.first);
    std::sort(keys.begin(), keys.end(), [](const std::u16string* a, const std::u16string* b) { return *a < *b; });
    std::vector<Ref<String>> result;
    result.reserve(keys.size());
    for (const std::u16string* key : keys)
        result.push_back(String::Create(*key));
    return result;
}

uint64_t kelmoHash(const Dictionary& dictionary)
{
    // The start value is also the hash of an empty dictionary; each key is then mixed in ahead of
    // its value.
    uint64_t h = 31;
    for (const Ref<String>& key : orderedListOfKeys(dictionary)) {
        h = 71 * h + ObjectHash(key.get());
        h = 71 * h + ObjectHash(dictionary.Find(key->View()));
    }
    return h;
}

void setObj(Dictionary& dictionary, Object* value, const String* key)
{
    if (!key) {
        BasicAssertFailed("key != null", __FILE_NAME__, __LINE__, "setObj");
        return;
    }
    // A null value does not remove the key: it stays with a placeholder, and objForKey answers
    // null for it.
    dictionary.Set(key->View(), ObjectToContainer(value));
}

void safeSetObject(Dictionary& dictionary, Object* value, const String* key)
{
    setObj(dictionary, value, key);
}

} // namespace kelmo
