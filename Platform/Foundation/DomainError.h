#pragma once

// An error as the platform hands one to a caller: a domain naming who
// raised it, an integer code within that domain and a user-information
// dictionary, whose kLocalizedDescriptionKey entry is the text a person
// is shown.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class DomainError final : public Object {
public:
    static constexpr std::u16string_view kLocalizedDescriptionKey = u"LocalizedDescription";

    static Ref<DomainError> Create(std::u16string_view domain, int64_t code, RefPtr<Dictionary> userInfo = nullptr)
    {
        return adoptRef(new DomainError(String::Create(domain), code, std::move(userInfo)));
    }
    // An error whose user information holds only its localised description.
    static Ref<DomainError> Create(std::u16string_view domain, int64_t code, Ref<String> description)
    {
        Ref<Dictionary> info = Dictionary::Create(1);
        info->Set(kLocalizedDescriptionKey, std::move(description));
        return Create(domain, code, RefPtr<Dictionary>(std::move(info)));
    }

    const String& domain() const noexcept { return *m_domain; }
    int64_t code() const noexcept { return m_code; }
    // Borrowed; null when the error has none.
    const Dictionary* userInfo() const noexcept { return m_userInfo.get(); }
    // The user information's description, else an empty string.
    Ref<String> localizedDescription() const
    {
        if (m_userInfo)
            if (auto* text = dynamic_cast<String*>(m_userInfo->Find(kLocalizedDescriptionKey)))
                return Ref<String>(*text);
        return String::Create();
    }

private:
    DomainError(Ref<String> domain, int64_t code, RefPtr<Dictionary> userInfo)
        : m_domain(std::move(domain)),
          m_code(code),
          m_userInfo(std::move(userInfo))
    {
    }
    Ref<String> m_domain;
    int64_t m_code;
    RefPtr<Dictionary> m_userInfo;
};

} // namespace kelmo
