#pragma once

// Engine-wide settings object: the byte order of colours handed to the host,
// plus the engine version text and debug switch.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class EngineDefaults : public Object {
public:
    static Ref<EngineDefaults> Create() { return adoptRef(new EngineDefaults()); }

    // The shared instance, made on first call and again after a clean-up.
    static EngineDefaults* GetEngineDefaults();
    static void CleanupEngineDefaults();
    static EngineDefaults* get_pEngineDefaults();
    static void set_pEngineDefaults(RefPtr<EngineDefaults> defaults);

    // The constant engine version text, borrowed.
    static String* GetEngineVersion();
    static bool IsEngineDebug() { return false; }

    void init() { m_eDefaultClientColorType = 1; }
    void SetClientColorTypeRGBA() { SetDefaultClientColorType(1); }
    void SetClientColorTypeARGB() { SetDefaultClientColorType(2); }
    void SetDefaultClientColorType(int32_t value) { m_eDefaultClientColorType = value; }
    int32_t GetDefaultClientColorType() const { return m_eDefaultClientColorType; }

private:
    EngineDefaults() { init(); }
    int32_t m_eDefaultClientColorType = 1;
};

} // namespace kelmo
