#pragma once

// The inline picture of a DOC file: a shape container, then the picture
// entries that follow it to the end of its stream. Not a record: it has no
// header of its own. The DOC subclass makes the shape (SetupShape).

#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"

namespace kelmo {

class OfficeArtInlineSpContainer : public Object {
public:
    static Ref<OfficeArtInlineSpContainer> Create() { return adoptRef(new OfficeArtInlineSpContainer()); }

    // Makes shape; nothing in the base, whose read then fails.
    virtual void SetupShape() { }
    // The shape, then entries (0xF007) until the stream ends; a picture
    // record standing outside an entry (0xF018-0xF117) is skipped; any
    // other record ends the read, the stream left at its header.
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream);

    RefPtr<OfficeArtSpContainer> shape;
    std::vector<Ref<OfficeArtFBSE>> rgfb;

protected:
    OfficeArtInlineSpContainer() = default;
};

} // namespace kelmo
