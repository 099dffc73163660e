/*
 * Builds and checks the small JSON frame that carries a watch request. The sending side turns a
 * word into a request text and serializes MakeRequest's dictionary; the receiving side parses the
 * text and passes the checked fields through MakeRequest again, so both ends handle the same
 * shape.
 */
#include "Platform/Container/WatchChannel.h"

#include "Platform/Container/ObjectJSON.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

namespace kelmo::WatchChannel {

std::optional<std::u16string> RequestForWord(std::string_view word)
{
    if (word == "next")
        return std::u16string(kNextSlide);
    if (word == "previous")
        return std::u16string(kPreviousSlide);
    if (word == "exit")
        return std::u16string(kShouldExit);
    if (word == "stay")
        return std::u16string(kShouldNotExit);
    return std::nullopt;
}

Ref<Dictionary> MakeRequest(std::u16string_view request, int64_t salt)
{
    Ref<Dictionary> message = Dictionary::Create();
    message->Set(kRequestKey, String::Create(request));
    message->Set(kSaltKey, Number::CreateInteger(salt));
    return message;
}

std::string RequestFrame(std::u16string_view request, int64_t salt)
{
    return ObjectJSON::Serialize(*MakeRequest(request, salt)).value_or("{}");
}

RefPtr<Dictionary> ParseRequestFrame(std::string_view text, std::string* error)
{
    // Gives every refusal below the same form: the reason when the caller wants one, and null.
    auto fail = [&](const std::string& reason) -> RefPtr<Dictionary> {
        if (error)
            *error = reason;
        return nullptr;
    };
    // A request is a few hundred bytes; more is not one.
    if (text.size() > 4096)
        return fail("the frame is too long");
    std::string reason;
    RefPtr<Object> parsed = ObjectJSON::Parse(text, &reason);
    if (!parsed)
        return fail("the frame is not JSON: " + reason);
    auto* frame = DynamicCast<Dictionary>(parsed.get());
    if (!frame)
        return fail("the frame is not an object");
    auto* request = DynamicCast<String>(frame->Find(kRequestKey));
    if (!request || request->Length() == 0 || request->Length() > kMaxRequestUnits)
        return fail("the frame has no request text");
    auto* salt = DynamicCast<Number>(frame->Find(kSaltKey));
    // The salt has to be a number of integer kind; a string such as "5" is refused.
    if (!salt || salt->GetKind() != Number::Kind::Integer)
        return fail("the frame's salt is not an integer");
    // The result is built afresh from the two checked fields, so other keys of the frame, such as
    // the "type" that SendRequestOverBus adds, do not reach the receiver.
    return MakeRequest(request->View(), salt->IntegerValue());
}

} // namespace kelmo::WatchChannel
