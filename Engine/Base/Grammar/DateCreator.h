#pragma once

// The value builder of the date entry grammar (BNFBaseHelper::CreateBNFDate)
// and the cookie through which it learns the cell's date format and reports
// the format it recognised.

#include "Engine/Base/Grammar/BNFBase.h"
#include "Engine/Base/Helpers/ObjectRef.h"

namespace kelmo {

// Carries the caller's format box (borrowed; may be null). On the way in the
// box holds the cell's current date format, which chooses the order of day
// and month (none or an empty text: the default order); on the way out it
// receives the format of what was typed.
class DateCreatorCookie final : public BNFCreateObjectCookie {
public:
    static Ref<DateCreatorCookie> Create(ObjectRef* box) { return adoptRef(new DateCreatorCookie(box)); }

    // The box's string, borrowed; null when there is no box or no string.
    String* GetDateFormat() const { return m_ppsDateFormat ? m_ppsDateFormat->Str() : nullptr; }
    // Hands the string to the box; nothing when there is no box.
    void SetDateFormat(RefPtr<String>&& format)
    {
        if (m_ppsDateFormat)
            m_ppsDateFormat->SetRef(std::move(format));
    }

    ObjectRef* m_ppsDateFormat;

private:
    explicit DateCreatorCookie(ObjectRef* box) : m_ppsDateFormat(box) { }
};

// Turns a match of the date grammar into a date (owned by the caller), reading
// the numbers in the order of the cookie's format; reports the recognised
// format through the cookie even when the date is impossible.
class DateCreator final : public BNFObjectCreator {
public:
    static Ref<DateCreator> Create() { return adoptRef(new DateCreator()); }
    RefPtr<Object> CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;

private:
    DateCreator() = default;
};

} // namespace kelmo
