#pragma once

// The base of the shared simple types' codecs: a class of static
// conversions with the text it would hold.

#include "Platform/Foundation/String.h"

namespace kelmo {

class DML_22_9_ST_Base {
public:
    RefPtr<String> m_psValue;
};

} // namespace kelmo
