#pragma once

// The paragraph object that holds a floating item.

#include "Engine/Document/BaseChildObject1.h"

namespace kelmo {

class ObjectAnchor : public BaseChildObject1 {
public:
    static Ref<ObjectAnchor> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new ObjectAnchor(parent, document));
    }

protected:
    using BaseChildObject1::BaseChildObject1;
};

} // namespace kelmo
