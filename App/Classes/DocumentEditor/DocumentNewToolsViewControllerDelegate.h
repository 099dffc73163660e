#pragma once

// What the document editor's tools pages ask of the editor: the menu's
// switches and commands, and the review page's operations.

#include "Platform/Foundation/String.h"

namespace kelmo {

class DocumentNewToolsViewController;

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

    // The menu's switches: the menu holds the new state.
    virtual void spellCheckChanged(DocumentNewToolsViewController&) { }
    virtual void wordCountChanged(DocumentNewToolsViewController&) { }
    virtual void markersEnabledChanged(DocumentNewToolsViewController&) { }
    virtual void wrapToScreenChanged(DocumentNewToolsViewController&) { }
    // The menu's commands.
    virtual void searchChosen() { }
    virtual void gotoChosen() { }
    virtual void printChosen() { }
    virtual void beginRulerEditing() { }
    virtual void saveAs() { }
    virtual bool SaveAsDisabled() const { return true; }
    virtual bool isSaveBack() const { return false; }
};

} // namespace kelmo
