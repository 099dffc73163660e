#pragma once

// What the embedding checks share: one harness, container and embedded
// delegate for the whole process (the interface makes its delegate once per
// process), and a host controller that records the editor's callbacks.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/EditorHostController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UITestHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace kelmo::test {

// A host screen: pushes what it is given on its navigation controller
// (an editor already embedded in its view stays there and is shown), and
// keeps one line per callback.
class RecordingHost final : public BaseViewController, public EditorHostController {
public:
    static Ref<RecordingHost> Create() { return adoptRef(new RecordingHost()); }
    void pushController(UIViewController& controller, bool animated) override;
    void documentWasLoaded(SpreadSheetObject&) override { lines.push_back("documentWasLoaded"); }
    void documentWasClosed(SpreadSheetObject& entry) override;
    void documentWasSaved(SpreadSheetObject&) override { lines.push_back("documentWasSaved"); }
    void documentFileWasAutoSaved(const String&) override { lines.push_back("documentFileWasAutoSaved"); }
    void documentDataWasAutoSaved(const Data&) override { lines.push_back("documentDataWasAutoSaved"); }
    std::vector<std::string> lines;
    RefPtr<UIViewController> lastPushed;

private:
    RecordingHost() = default;
};

// The process's world: the harness (pad idiom), a container under a
// scratch folder, and the delegate, made by 16 threads asking at once.
struct EmbeddingWorld {
    UITestHarness harness { UIScreenProfile::Tablet() };
    std::string scratch;
    std::string documents;
    std::unique_ptr<SecureContainer> container;
    SpreadSheetAppDelegate* delegate = nullptr;
    // What each of the 16 first calls answered.
    std::vector<SpreadSheetAppDelegate*> firstAnswers;
};
EmbeddingWorld& World();

// The harness's window shows a navigation controller over a new host.
struct HostStack {
    Ref<RecordingHost> host = RecordingHost::Create();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*host);
    HostStack();
    ~HostStack();
};

} // namespace kelmo::test
