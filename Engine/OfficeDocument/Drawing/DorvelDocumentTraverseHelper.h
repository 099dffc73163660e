#pragma once

// The base of the traversers passed to KelmoObjectBase::Traverse: NodeStart
// and NodeEnd are called before and after an object's children.

namespace kelmo {

class KelmoObjectBase;

class DorvelDocumentTraverseHelper {
public:
    virtual ~DorvelDocumentTraverseHelper() = default;
    virtual void NodeStart(KelmoObjectBase*) { }
    virtual void NodeEnd(KelmoObjectBase*) { }
};

} // namespace kelmo
