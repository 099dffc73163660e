#pragma once

// Character streams of UTF-16 code units. The base answers false to every
// operation; XMLStringStreamReader reads a string one unit at a time. The
// XML reader itself scans the document buffer directly.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class XMLStream : public Object {
public:
    static Ref<XMLStream> Create() { return adoptRef(new XMLStream()); }

    // False at the end; otherwise true, and when unit is given the next unit
    // is stored there and the stream moves past it.
    virtual bool ReadChar(char16_t* unit);
    virtual bool WriteChar(char16_t unit);
    virtual bool WriteString(const String* text);

protected:
    XMLStream() = default;
};

class XMLStringStreamReader final : public XMLStream {
public:
    // Holds a reference to the string.
    static Ref<XMLStringStreamReader> Create(String* text);

    bool ReadChar(char16_t* unit) override;

private:
    explicit XMLStringStreamReader(String* text);

    RefPtr<String> m_psXML;
    int32_t m_iLength;
    int32_t m_iPosition = 0;
};

} // namespace kelmo
