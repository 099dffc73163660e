#pragma once

// JSON text to and from the object model, for bytes, dictionaries and
// arrays: objects become dictionaries, arrays arrays, strings strings,
// numbers numbers (integers within 64 bits stay integers), true and false
// boolean numbers, null the shared null. Reading takes valid UTF-8 in the
// plain grammar (no comments, no trailing commas, no NaN or infinities) of
// at most kMaxJsonBytes nesting at most kMaxJsonDepth deep; writing is
// compact, keys sorted, and refuses numbers that are not finite, other
// kinds of objects and the same caps. Every failure answers null and
// raises nothing.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"

#include <cstddef>

namespace kelmo {

constexpr size_t kMaxJsonBytes = size_t(1) << 30;
constexpr size_t kMaxJsonDepth = 512;

// The value the bytes hold as JSON; null when they are not valid JSON.
RefPtr<Object> jsonObject(const Data& data);
// The object written as compact JSON; null when it cannot be written.
RefPtr<Data> dataWithJsonObject(const Object& object);
// The bytes decoded as UTF-8; null when they are not valid UTF-8.
RefPtr<String> dataString(const Data& data);
RefPtr<Data> jsonData(const Dictionary& dictionary);
RefPtr<Data> jsonData(const Array& array);

} // namespace kelmo
