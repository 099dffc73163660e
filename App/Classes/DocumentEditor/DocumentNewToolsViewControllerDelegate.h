#pragma once

// What the document editor's tools pages ask of the editor. The review
// page's operations so far; the other tools pages add theirs.

#include "Platform/Foundation/String.h"

namespace kelmo {

class DocumentNewToolsViewControllerDelegate {
public:
    virtual ~DocumentNewToolsViewControllerDelegate() = default;
    virtual bool trackChanges() const = 0;
    virtual void setTrackChanges(bool on) = 0;
    virtual bool showFinalDocument() = 0;
    virtual void setShowFinalDocument(bool final) = 0;
    virtual bool shouldShowTrackChanges() const = 0;
    virtual void setShouldShowTrackChanges(bool show) = 0;
    virtual void setShowTrackChanges(bool show) = 0;
    // Empty when none is stored.
    virtual RefPtr<String> GetTrackChangesAuthorName() = 0;
    virtual void SetTrackChangesAuthorName(const String* name) = 0;
    virtual void AcceptAllTrackChanges() = 0;
    virtual void RejectAllTrackChanges() = 0;
};

} // namespace kelmo
