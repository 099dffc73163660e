#pragma once

// JSON text for the object model's property values, as the group store
// keeps them: Dictionary (an object, keys written sorted), Array, String,
// Number (integer, double or true/false) and Null. Writing refuses what
// nests deeper than kMaxDepth (a cycle too), what is not one of those
// kinds, a number that is not finite, and text longer than the cap given;
// reading takes valid UTF-8 of at most kMaxBytes, nesting at most kMaxDepth,
// in the plain grammar (no comments, no trailing commas), and fails with
// the byte offset of the first fault. A lone surrogate is written as its
// \u escape, so that it reads back as it was.

#include "Platform/Foundation/Object.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::ObjectJSON {

constexpr size_t kMaxDepth = 64;
constexpr size_t kMaxBytes = size_t(1) << 20;

std::optional<std::string> Serialize(const Object& value, size_t maxBytes = kMaxBytes, std::string* error = nullptr);
RefPtr<Object> Parse(std::string_view text, std::string* error = nullptr);
// The same with the caller's caps in place of kMaxBytes and kMaxDepth (the
// app's JSON helpers read and write whole documents).
std::optional<std::string> Serialize(const Object& value, size_t maxBytes, size_t maxDepth, std::string* error);
RefPtr<Object> Parse(std::string_view text, size_t maxBytes, size_t maxDepth, std::string* error);

} // namespace kelmo::ObjectJSON
