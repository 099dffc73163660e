// The sheet editor's pending toolbar commands, each a perform of its own.

#pragma once

#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

// Holds the pending toolbar commands; the editor lets go of it (and the
// loop of its performs) when the screen closes.
class SheetCommandQueue final : public Object {
public:
    static Ref<SheetCommandQueue> Create(WorkSheetEditorViewController& editor)
    {
        return adoptRef(new SheetCommandQueue(editor));
    }
    void detach()
    {
        m_editor = nullptr;
        UIApplication::runLoop().CancelPerforms(*this);
    }
    void schedule(SheetCommand command)
    {
        // Each tap is a perform of its own, so two quick taps both run, in
        // the order tapped.
        UIApplication::runLoop().PerformAfterDelay(*this, WorkSheetEditorViewController::deferredName(command),
            WorkSheetEditorViewController::kCommandDelay, [command](Object& queue) {
                auto& self = static_cast<SheetCommandQueue&>(queue);
                if (self.m_editor) {
                    Ref<WorkSheetEditorViewController> protect(*self.m_editor);
                    self.m_editor->runSheetCommand(command);
                }
            });
    }

private:
    explicit SheetCommandQueue(WorkSheetEditorViewController& editor) : m_editor(&editor) { }
    WorkSheetEditorViewController* m_editor;
};

} // namespace kelmo
