#pragma once

// A picture bullet of presentation text: the picture, and the "r:embed"
// relationship id it was read under. The id names a relationship of the part
// the bullet was read from; a writer keeps it only where that part's
// relationship still leads to the same picture.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class LowLevelPPTXListBulletImage : public ListBulletPictureHolder {
public:
    // Takes over both references.
    static Ref<LowLevelPPTXListBulletImage> Create(RefPtr<ImageAttributes1> image, RefPtr<String> embedId)
    {
        return adoptRef(new LowLevelPPTXListBulletImage(std::move(image), std::move(embedId)));
    }

    // A new record sharing the picture and the id.
    Ref<LowLevelPPTXListBulletImage> Clone() const { return Create(m_imageAttributes, m_embedId); }
    // Equal embed ids and pictures; a record without id matches none.
    bool Match(const Object* other) const;

    // A new reference, or null when empty.
    RefPtr<ImageAttributes1> GetImage() const override { return m_imageAttributes; }
    RefPtr<String> GetEmbedId() const { return m_embedId; }

private:
    LowLevelPPTXListBulletImage(RefPtr<ImageAttributes1> image, RefPtr<String> embedId)
        : m_imageAttributes(std::move(image)),
          m_embedId(std::move(embedId))
    {
    }

    RefPtr<ImageAttributes1> m_imageAttributes;
    RefPtr<String> m_embedId;
};

} // namespace kelmo
