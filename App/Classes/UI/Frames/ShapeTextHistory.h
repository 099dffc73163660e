#pragma once

// A view holding shape text views that keeps their history: it hears each
// text written back into its shape that changed it, with a copy of the
// shape's text from before.

namespace kelmo {

class KelmoGraphicObjectBase;
class Object;

class ShapeTextHistory {
public:
    virtual void shapeTextWritten(KelmoGraphicObjectBase& shape, Object& before) = 0;

protected:
    ~ShapeTextHistory() = default;
};

} // namespace kelmo
