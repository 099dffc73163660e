/*
 * Converts between raw bytes and object values, handing the JSON work to ObjectJSON and the text
 * decoding to Unicode. Both directions pass the same size and depth caps, and the dictionary and
 * array forms go through dataWithJsonObject.
 */
#include "App/Classes/Animations/Jub/JsonAdditions.h"

#include "Platform/Container/ObjectJSON.h"
#include "Platform/Foundation/Unicode.h"

#include <string_view>

namespace kelmo {

namespace {

std::string_view View(const Data& data)
{
    // The view borrows the bytes without copying them, so it must not outlive data.
    return { reinterpret_cast<const char*>(data.Bytes()), data.Length() };
}

} // namespace

RefPtr<Object> jsonObject(const Data& data)
{
    return ObjectJSON::Parse(View(data), kMaxJsonBytes, kMaxJsonDepth, nullptr);
}

RefPtr<Data> dataWithJsonObject(const Object& object)
{
    std::optional<std::string> text = ObjectJSON::Serialize(object, kMaxJsonBytes, kMaxJsonDepth, nullptr);
    if (!text)
        return nullptr;
    return Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
}

RefPtr<String> dataString(const Data& data)
{
    std::u16string text;
    if (!Unicode::DecodeUTF8(View(data), text))
        return nullptr;
    return String::Create(std::move(text));
}

RefPtr<Data> jsonData(const Dictionary& dictionary)
{
    return dataWithJsonObject(dictionary);
}

RefPtr<Data> jsonData(const Array& array)
{
    return dataWithJsonObject(array);
}

} // namespace kelmo
