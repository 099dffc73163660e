#pragma once

// The embedding interface: a class of class operations through which a host
// program pushes a document into one of its own controllers (editable,
// read-only, view-only in a frame of its view, or playing), adjusts and
// saves the editor it was handed, ends a view-only session and makes blank
// Office files. Behind it stand one application delegate per process, a new
// file entry per push and the browser's editor factory.
//
// A host controller implements EditorHostController: pushController shows
// the editor it is given, and the root-controller callbacks tell the host
// what the editor did (documentWasLoaded ... documentWasClosed). Paths are
// container paths; a path the container refuses gives the editor's "Load
// Failed". Everything but the delegate's first making runs on the main
// thread.

#include "App/Classes/UI/EditorBase/EditorHostController.h"

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelmo {

class AbstractOfficeDocumentViewController;
class SecureContainer;
class SpreadSheetAppDelegate;
class SpreadSheetObject;
class UIViewController;

class KelmoAPI final {
public:
    KelmoAPI() = delete;

    // ---- Set-up ----
    // Nothing: the class sets itself up when first used.
    static void Initialize() { }
    // The container the embedded delegate runs over (borrowed; it outlives
    // every use of the interface). Taken only before the delegate's first
    // making; without it the delegate opens the container the environment
    // names, on UIApplication's loop.
    static void UseContainer(SecureContainer& container);
    // The embedded application delegate, made once per process (concurrent
    // first calls make one), then the engine's date and number formats set
    // up. Null when no container could be had (reported).
    static SpreadSheetAppDelegate* appDelegate();
    // How many delegates were made and bootstraps run (0 or 1).
    static uint32_t appDelegateCreations();
    // The host's options store; nothing in the app reads it.
    static void SetOption(const String& key, RefPtr<Object> value);
    static RefPtr<Object> GetOption(const String& key);
    // The host's analytics tracker, handed to AnalyticsObject (not held).
    static void SetAnalyticsTracker(Object* tracker);
    // The channel, the product, the interface's version "6.4" and the build.
    static std::string GetKelmoApiScmVersion();
    static constexpr const char* kApiVersion = "6.4";

    // ---- Pushing a document (controller: an EditorHostController) ----
    // YES when an editor was made and handed to the controller.
    static bool pushDocumentAtPath(const String& path, UIViewController& controller, const Dictionary* options);
    static bool pushDocumentAtPath(const String& path, UIViewController& controller, bool readOnly);
    static bool pushDocumentAtPath(const String& path, UIViewController& controller);
    // The data is the entry's data reference (held; the editor's saves
    // replace its bytes), typed by the identifier; name is what the editor
    // shows.
    static void pushDocumentData(MutableData& data, const String& name, const String& typeIdentifier,
        UIViewController& controller, const Dictionary* options);
    static void pushDocumentData(MutableData& data, const String& name, const String& typeIdentifier,
        UIViewController& controller, bool readOnly);
    static void pushDocumentData(
        MutableData& data, const String& name, const String& typeIdentifier, UIViewController& controller);

    // ---- Adjusting an open editor (controller: the editor) ----
    static void SetTitle(const std::string& title, UIViewController& controller);
    static void ShowSaveButton(bool flag, UIViewController& controller);
    static void ShowSaveAsOptionWhenClose(bool flag, UIViewController& controller);
    // The editor's save; NO for a read-only or view-only editor (nothing is
    // written) and for a controller that is no editor.
    static bool ForceSave(UIViewController& controller);
    static void SetSupportsSaveAs(bool flag, UIViewController& controller);
    static void SetSupportsAutoSave(bool flag, UIViewController& controller);
    static void SetAutoSaveInterval(double seconds, UIViewController& controller);
    static void SetUseAirPrinting(bool flag, UIViewController& controller);
    // These three reach the editor only as the top controller of the given
    // controller's navigation controller.
    static void SetImagePickerClass(std::function<RefPtr<UIViewController>()> factory, UIViewController& controller);
    static void SetToolbarTintColor(GraphicsColor colour, UIViewController& controller);
    static void SetToolbarButtonsTintColor(GraphicsColor colour, UIViewController& controller);

    // ---- Ending a view-only session ----
    // A view-only editor closes (closeDocument); anything else is reported
    // as kApiViolation and left alone.
    static void viewOnlySessionHasEndedForViewController(UIViewController& controller);
    static constexpr const char* kApiViolation = "!\"API Violation: session was not a view only session\"";

    // ---- Blank files ----
    // An entry holding a new empty document of the extension (any case):
    // xls and xlsx one sheet named by "SHEET_X" with 1, doc and docx an
    // empty document, ppt and pptx an empty presentation; no document for
    // another extension. New file, no service.
    static Ref<SpreadSheetObject> sheetForExt(const String& extension);
    // The blank file at the container path, in its extension's format.
    static bool CreateBlankOfficeFile(const String& path);
    // The blank file's bytes for a type identifier (any case); null for an
    // unknown identifier or a failed save.
    static RefPtr<MutableData> CreateBlankOfficeFileFromUTI(const String& typeIdentifier);
    // The extension of an identifier of the table (any case); null otherwise.
    static RefPtr<String> extensionForUTI(const String& typeIdentifier);

    // ---- The paired watch ----
    // Posts the request (the whole dictionary as user information, the
    // class object as sender) under WatchChannel::kRequestNotice when it
    // holds a request and an integer message number other than the last
    // passed on. The reply is not used. YES when posted.
    static bool handleKelmoWearableRequestWithDictionary(
        const Dictionary* request, const std::function<void(Dictionary*)>& reply);
    // The object that stands for the class as a notification's sender.
    static Object& classObject();

    // Tests: forgets the last message number.
    static void resetWatchStateForTesting();

private:
    static AbstractOfficeDocumentViewController* editorOf(UIViewController& controller);
    static AbstractOfficeDocumentViewController* topEditorOf(UIViewController& controller);
    static bool push(SpreadSheetObject& entry, UIViewController& controller, const Dictionary* options);
};

} // namespace kelmo
