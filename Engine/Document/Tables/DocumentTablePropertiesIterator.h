#pragma once

// The chain of table properties that a table's formatting resolves along:
// the properties themselves, the properties of the style their own named
// style is based on, the properties of their parent named style (the
// table's style), then that style's based-on styles one by one. Made for
// one query. The based-on chains are loop-free and capped (NamedStyle), so
// the walk ends.

#include "Engine/Document/Styles/NamedStyle.h"

namespace kelmo {

class DocumentTablePropertiesIterator {
public:
    explicit DocumentTablePropertiesIterator(const DocumentTableProperties* properties) : m_tableProperties(properties)
    {
    }
    // The next properties; none ends the chain.
    const DocumentTableProperties* GetNextTableProperties();
    // Skips the starting properties themselves.
    void SkipStart() { m_handledTableProperties = true; }

private:
    const DocumentTableProperties* m_tableProperties;
    bool m_handledTableProperties = false;
    bool m_handledNamedParent = false;
    bool m_handledBasedOnStyle = false;
    int32_t m_namedParentHierarchyLevel = 0;
};

} // namespace kelmo
