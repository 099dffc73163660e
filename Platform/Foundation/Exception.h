#pragma once

// The one exception type of the engine. It carries a name and a reason, as
// the platform's exceptions did: "Read Error" for reads past the end of data,
// "Out of memory" for a failed allocation, "Range Error" for an index
// outside a string or array. Readers catch it at their entry points and turn
// it into a failed read; nothing else lets it cross a public operation.

#include <exception>
#include <string>

namespace kelmo {

class EngineException : public std::exception {
public:
    EngineException(std::string name, std::string reason) : m_name(std::move(name)), m_reason(std::move(reason)) { }

    const std::string& Name() const noexcept { return m_name; }
    const std::string& Reason() const noexcept { return m_reason; }
    const char* what() const noexcept override { return m_reason.c_str(); }

    static constexpr const char* kReadError = "Read Error";
    static constexpr const char* kOutOfMemory = "Out of memory";
    static constexpr const char* kRangeError = "Range Error";

    [[noreturn]] static void RaiseReadError() { throw EngineException(kReadError, kReadError); }
    [[noreturn]] static void RaiseOutOfMemory() { throw EngineException(kOutOfMemory, kOutOfMemory); }
    [[noreturn]] static void RaiseRange(const char* what) { throw EngineException(kRangeError, what); }

private:
    std::string m_name;
    std::string m_reason;
};

} // namespace kelmo
