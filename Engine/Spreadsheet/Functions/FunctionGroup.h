#pragma once

// One group of the function picker: its number and its shown name.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FunctionGroup final : public Object {
public:
    // The name is copied.
    static Ref<FunctionGroup> Create(int32_t group, const String* name)
    {
        return adoptRef(new FunctionGroup(group, name));
    }

    int32_t GetFunctionGroup() const { return m_eFunctionGroup; }
    String* GetName() const { return m_psName.get(); }

private:
    FunctionGroup(int32_t group, const String* name)
        : m_eFunctionGroup(group),
          m_psName(name ? RefPtr<String>(name->Copy()) : nullptr)
    {
    }

    int32_t m_eFunctionGroup;
    RefPtr<String> m_psName;
};

} // namespace kelmo
