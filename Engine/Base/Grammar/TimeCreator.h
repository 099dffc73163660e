#pragma once

// The value builder of the time entry grammar (BNFBaseHelper::CreateBNFTime)
// and the cookie through which it reports the format it recognised.

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Helpers/ObjectRef.h"

namespace kelmo {

// Carries the caller's format box (borrowed; may be null), which receives
// the format of what was typed.
class TimeCreatorCookie final : public BNFCreateObjectCookie {
public:
    static Ref<TimeCreatorCookie> Create(ObjectRef* box) { return adoptRef(new TimeCreatorCookie(box)); }

    // The box's string, borrowed; null when there is no box or no string.
    String* GetTimeFormat() const { return m_ppsTimeFormat ? m_ppsTimeFormat->Str() : nullptr; }
    // Hands the string to the box; nothing when there is no box.
    void SetTimeFormat(RefPtr<String>&& format)
    {
        if (m_ppsTimeFormat)
            m_ppsTimeFormat->SetRef(std::move(format));
    }

    ObjectRef* m_ppsTimeFormat;

private:
    explicit TimeCreatorCookie(ObjectRef* box) : m_ppsTimeFormat(box) { }
};

// Turns a match of the time grammar into a time-only date (31 December 1899
// plus the time, overflow carried on), owned by the caller.
class TimeCreator final : public BNFObjectCreator {
public:
    static Ref<TimeCreator> Create() { return adoptRef(new TimeCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;

private:
    TimeCreator() = default;
};

} // namespace kelmo
