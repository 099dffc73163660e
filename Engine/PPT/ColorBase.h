#pragma once

// The colours of animation colour behaviours: a model (u32) that each
// subclass follows with its components, and the choice of colour class by
// the model met (VariableTypeColorRecord). Neither has a record header.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryReadWriteHelper;

class ColorBase : public Object {
public:
    static Ref<ColorBase> Create() { return adoptRef(new ColorBase()); }

    virtual bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper);
    virtual uint32_t GetLength() { return 4; }
    virtual bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper);

    uint32_t model = 0;

protected:
    ColorBase() = default;
};

class VariableTypeColorRecord : public Object {
public:
    // SetupContainedColor, then the colour reads itself, model included.
    bool ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper);
    uint32_t GetLength() { return m_pContainedColor ? m_pContainedColor->GetLength() : 0; }
    // Fails, writing nothing, without a colour.
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper);
    // Reads the model ahead, makes its class and moves the stream back to
    // where the colour starts; fails for a model not listed (and in the
    // base).
    virtual bool SetupContainedColor(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) { return false; }

    RefPtr<ColorBase> m_pContainedColor;

protected:
    VariableTypeColorRecord() = default;
};

} // namespace kelmo
