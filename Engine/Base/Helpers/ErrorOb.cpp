/*
 * Keeps a report's message and code in step: the setters and AppendError all end in the RefPtr
 * form of SetErrorEx, which derives the code from the text.
 */
#include "Engine/Base/Helpers/ErrorOb.h"

namespace kelmo {

namespace {
// The copy a report keeps of a message it does not take over.
RefPtr<String> KeptCopy(const String* message)
{
    if (!message)
        return nullptr;
    if (message->IsEmpty())
        return KSTR("");
    return message->Copy();
}
} // namespace

void ErrorOb::SetErrorEx(String* message, bool takeOver)
{
    SetErrorEx(takeOver ? RefPtr<String>(message) : KeptCopy(message));
}

void ErrorOb::SetErrorEx(RefPtr<String>&& message)
{
    m_psError = std::move(message);
    m_iErrorCode = m_psError && !m_psError->IsEmpty() ? kErrorMessage : kErrorNone;
}

void ErrorOb::AppendError(const String* text)
{
    if (!m_psError) {
        SetErrorEx(KeptCopy(text));
        return;
    }
    // The joined text becomes a new string, because the current one may be shared with whoever
    // handed it over.
    std::u16string joined(m_psError->View());
    if (text)
        joined.append(text->View());
    SetErrorEx(RefPtr<String>(String::Create(std::move(joined))));
}

RefPtr<String> ErrorOb::RetrieveError(int32_t* codeOut)
{
    if (codeOut)
        *codeOut = m_iErrorCode;
    m_iErrorCode = kErrorNone;
    // Read the code first: both fields are reset here.
    return std::move(m_psError);
}

} // namespace kelmo
