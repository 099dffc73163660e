#pragma once

// The plain-text editor screen for kelmo's verbs (PlainTextWindow.cpp).

#include "Engine/DocumentService/DocumentService.h"

#include <functional>
#include <string>

namespace kelmo {
class SpreadSheetObject;
}

namespace kelmo::tool {

// The file as the document service reads it when that is plain text
// (no password is asked for); null otherwise.
RefPtr<ServiceDocument> PlainTextDocumentIfAny(const std::string& input);
// Whether the document service read the document as plain text.
bool IsPlainTextDocument(const ServiceDocument& document);
// The first screen of the editor over the document, rendered headless at
// the view window's size into the PNG out (CommandError when it cannot be
// written).
void RenderPlainTextScreen(ServiceDocument& document, const std::string& input, const std::string& out);
// The editor in a window on $DISPLAY; Control+S writes OUT (none: the view
// is read-only), Control+W or the window's close ends it.
int RunPlainTextWindow(ServiceDocument& document, const std::string& input, const std::string& out);
// The plain-text editor screen over the document, saving to OUT (none:
// read-only), its file entry named after input; ended hears the screen's
// end. For the control bench.
Ref<Object> PlainTextScreenFor(
    ServiceDocument& document, const std::string& input, const std::string& out, std::function<void(int)> ended);
// The same screen over a container file's loaded entry, as the app opens
// it: editable, saved through the entry.
Ref<Object> PlainTextScreenForEntry(SpreadSheetObject& entry, std::function<void(int)> ended);

} // namespace kelmo::tool
