#pragma once

// A document view that needs no editor screen: it is its own owner and
// answers the owner's questions neutrally, so a small plain-text document
// can be edited inside any other view. Its caret blinks only once it has
// the focus.

#include "App/Classes/WordProcessor/Editor/DocumentView.h"

namespace kelmo {

class EncapsulatedDocumentView : public DocumentView, public DocumentViewProtocol {
public:
    static Ref<EncapsulatedDocumentView> initWithFrame(GraphicsRect frame);

    bool StartCaretTimerOnInit() const override { return false; }
    // A new document of one empty paragraph shown; the objects are not
    // read (the outline's sub-objects have no plain-text form).
    void initFromOutlineSubObjects(const std::vector<Ref<Object>>& objects);
    bool hardwareKeyboardInUse() const { return false; }

    // ---- The owner's answers, given to itself ----
    bool respondsToDocumentViewOperation(Operation) const override { return true; }
    void fontChanged() override { }
    void insertionPointChanged() override { }
    void tapped() override { }
    void caretLineChanged() override { }
    void viewDidEndZooming(DocumentView&) override { }
    void showKeyboard() override { }
    GraphicsRect getAppRect() override { return {}; }
    // None: the view never zooms.
    UIView* documentScrollView() override { return nullptr; }

protected:
    explicit EncapsulatedDocumentView(GraphicsRect frame);
};

} // namespace kelmo
