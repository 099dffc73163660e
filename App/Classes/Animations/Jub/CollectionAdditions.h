#pragma once

// What the app adds to arrays and dictionaries: reads that turn the null
// placeholder back into a null, typed reads checked with CheckType, stores
// that turn a null into the placeholder, copies with one change, and the
// dictionary hash. Readers named obj report an index out of range through
// BasicAssertFailed; those named safe answer null silently. Setters check
// their index too: one outside the array is reported and changes nothing.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

// Null for a null object or the placeholder; the object otherwise.
Object* ObjectFromContainer(Object* object) noexcept;
// The placeholder for a null object; the object otherwise.
Object* ObjectToContainer(Object* object) noexcept;

// Equality as collections see it: texts, numbers and bytes by content,
// dictionaries and arrays element by element, anything else by identity.
bool ObjectsEqual(const Object* a, const Object* b);
// A hash derived from the contents wherever ObjectsEqual compares contents.
uint64_t ObjectHash(const Object* object);

// Reading arrays (a null array reads as empty).
Object* objAtIndex(const Array* array, int32_t index);
Object* safeObjectAtIndex(const Array* array, int64_t index);
Object* stringAtIndex(const Array* array, int32_t index);
Object* dictionaryAtIndex(const Array* array, int32_t index);
Object* arrayAtIndex(const Array* array, int32_t index);
// The last element as stored (the placeholder is not converted).
Object* safeLastObject(const Array* array);

// Changing arrays.
void addObj(MutableArray& array, Object* object);
void safeAddObject(MutableArray& array, Object* object);
// Appends at index == count, replaces below it.
void setObj(MutableArray& array, Object* object, int32_t index);
void safeSetObject(MutableArray& array, Object* object, int32_t index);
void safeReplaceObjectAtIndex(MutableArray& array, uint64_t index, Object* object);
void safeRemoveLastObject(MutableArray& array);
// Takes the last element out and hands it to the caller; null when empty.
RefPtr<Object> removedLastObject(MutableArray& array);

// Copies with one change.
Ref<MutableArray> arrayByInseringObject(const Array& array, Object* object, uint64_t index);
Ref<MutableArray> arrayByRemovingObjectAtIndex(const Array& array, uint64_t index);
Ref<MutableArray> arrayByRemovingObject(const Array& array, const Object* object);

// Reading dictionaries (a null dictionary or key reads as missing).
Object* objForKey(const Dictionary* dictionary, const String* key);
Object* safeObjectForKey(const Dictionary* dictionary, const String* key);
Object* stringForKey(const Dictionary* dictionary, const String* key);
Object* dictionaryForKey(const Dictionary* dictionary, const String* key);
Object* arrayForKey(const Dictionary* dictionary, const String* key);
Object* numberForKey(const Dictionary* dictionary, const String* key);
// 0 or false when there is no number (a value of another kind counts as
// none).
int32_t intForKey(const Dictionary* dictionary, const String* key);
bool boolForKey(const Dictionary* dictionary, const String* key);
// Every key in ascending code-unit order.
std::vector<Ref<String>> orderedListOfKeys(const Dictionary& dictionary);
// 31, then for each key in that order 71 h + hash(key) and 71 h +
// hash(value), wrapping modulo 2^64.
uint64_t kelmoHash(const Dictionary& dictionary);

// Changing dictionaries: a null value is stored as the placeholder; a null
// key is reported and stores nothing.
void setObj(Dictionary& dictionary, Object* value, const String* key);
void safeSetObject(Dictionary& dictionary, Object* value, const String* key);

} // namespace kelmo
