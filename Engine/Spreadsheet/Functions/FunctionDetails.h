#pragma once

// One function of the picker's list: its number, name and description.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FunctionDetails final : public Object {
public:
    // Takes the name (a fresh copy from the caller); copies the description.
    static Ref<FunctionDetails> Create(int32_t function, RefPtr<String> name, const String* description)
    {
        return adoptRef(new FunctionDetails(function, std::move(name), description));
    }

    int32_t GetFunction() const { return m_eFunction; }
    String* GetName() const { return m_psName.get(); }
    String* GetDescription() const { return m_psDescription.get(); }

private:
    FunctionDetails(int32_t function, RefPtr<String> name, const String* description)
        : m_eFunction(function),
          m_psName(std::move(name)),
          m_psDescription(description ? RefPtr<String>(description->Copy()) : nullptr)
    {
    }

    int32_t m_eFunction;
    RefPtr<String> m_psName;
    RefPtr<String> m_psDescription;
};

} // namespace kelmo
