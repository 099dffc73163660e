/*
 * Finds a picture by name, first in the table built into the program and then in the app's
 * resources.
 */
#include "BrowserImages.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/PageView/SelectionHandleImage.h"

#include <cstring>
#include <map>

namespace kelmo {

RefPtr<UIImage> GeneratedImage(const std::string& name)
{
    // The table ends at the entry with a null name.
    for (const EmbeddedResource* r = GeneratedAppImages(); r->name; ++r) {
        if (name == r->name)
            return UIImage::CreateWithData(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r->data), r->size), 2);
    }
    return nullptr;
}

RefPtr<UIImage> BrowserImage(const std::string& name)
{
    static std::map<std::string, RefPtr<UIImage>> s_images;
    auto it = s_images.find(name);
    if (it != s_images.end())
        return it->second;
    RefPtr<UIImage> image = GeneratedImage(name);
    if (!image)
        image = imageNamed(name);
    // A miss is stored too, as null, so a missing name is searched for only once.
    s_images.emplace(name, image);
    return image;
}

} // namespace kelmo
