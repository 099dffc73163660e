#pragma once

// JSON for the container's configuration file and the bus's frames: a
// reader of outside bytes and a writer. The reader takes at most
// kMaxJSONBytes, nests at most kMaxJSONDepth deep, accepts only valid UTF-8
// and the grammar of RFC 8259 (no NaN, no comments, no trailing commas) and
// fails with the byte offset of the first fault. Duplicate keys are kept;
// find answers the last, as most readers do.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo {

class JSONValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    static constexpr size_t kMaxJSONBytes = size_t(1) << 20;
    static constexpr size_t kMaxJSONDepth = 64;

    JSONValue() = default;
    static JSONValue Boolean(bool value);
    static JSONValue Number(double value);
    static JSONValue Integer(int64_t value);
    static JSONValue String(std::string value);
    static JSONValue Array(std::vector<JSONValue> items = {});
    static JSONValue Object(std::vector<std::pair<std::string, JSONValue>> members = {});

    // The value text holds, or nothing with the reason and offset in error.
    static std::optional<JSONValue> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text, UTF-8, control characters escaped.
    std::string Serialize() const;

    Type type() const noexcept { return m_type; }
    bool isNull() const noexcept { return m_type == Type::Null; }
    bool isBoolean() const noexcept { return m_type == Type::Boolean; }
    bool isNumber() const noexcept { return m_type == Type::Number; }
    bool isString() const noexcept { return m_type == Type::String; }
    bool isArray() const noexcept { return m_type == Type::Array; }
    bool isObject() const noexcept { return m_type == Type::Object; }

    bool boolean() const noexcept { return m_boolean; }
    double number() const noexcept { return m_number; }
    // The number when it is integral and fits 64 bits.
    std::optional<int64_t> integer() const noexcept;
    const std::string& string() const noexcept { return m_string; }
    const std::vector<JSONValue>& items() const noexcept { return m_items; }
    const std::vector<std::pair<std::string, JSONValue>>& members() const noexcept { return m_members; }

    // The last member named key of an object; null for a missing key or a
    // value that is not an object.
    const JSONValue* find(std::string_view key) const noexcept;
    // Replaces (or adds) the member key of an object.
    void set(std::string key, JSONValue value);
    void append(JSONValue value) { m_items.push_back(std::move(value)); }

private:
    friend class JSONReader;
    Type m_type = Type::Null;
    bool m_boolean = false;
    bool m_isInteger = false;
    double m_number = 0;
    int64_t m_integer = 0;
    std::string m_string;
    std::vector<JSONValue> m_items;
    std::vector<std::pair<std::string, JSONValue>> m_members;
};

// text as a JSON string literal (quotes included).
std::string JSONQuoted(std::string_view text);

} // namespace kelmo
