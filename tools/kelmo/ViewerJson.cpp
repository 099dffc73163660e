/*
 * Writes the state of a viewer to stdout as one line of JSON under the key "viewer". A viewer
 * without a web view or without content still gives the same keys, with "none", 0 and an empty
 * list in their places.
 */
#include "ViewerJson.h"

#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/UI/Web/WebContent.h"

#include <cstdio>
#include <cstdlib>

namespace kelmo::tool {

namespace {

const char* KindName(WebContent::Kind kind)
{
    switch (kind) {
    case WebContent::Kind::kHTML:
        return "html";
    case WebContent::Kind::kPDF:
        return "pdf";
    case WebContent::Kind::kImage:
        return "image";
    case WebContent::Kind::kText:
        return "text";
    case WebContent::Kind::kCannotPreview:
        return "cannot-preview";
    }
    // A value outside the cases above reads the same as a viewer with no content.
    return "none";
}

} // namespace

void PrintViewerJson(GenericFileViewController& viewer)
{
    JSONValue out = JSONValue::Object();
    out.set("title", JSONValue::String(viewer.title));
    WebContent* content = viewer.webView ? viewer.webView->content() : nullptr;
    out.set("kind", JSONValue::String(content ? KindName(content->kind()) : "none"));
    out.set("pages", JSONValue::Integer(content ? content->pageCount() : 0));
    JSONValue lines = JSONValue::Array();
    if (content) {
        const std::string text = content->plainText();
        size_t start = 0;
        // The bound is inclusive so that text ending in a line feed gives a last empty line: "a\n"
        // gives "a" and "", and empty text gives one empty line.
        while (start <= text.size()) {
            const size_t end = text.find('\n', start);
            lines.append(
                JSONValue::String(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    out.set("lines", std::move(lines));
    const std::string y = viewer.webView ? viewer.webView->stringByEvaluatingJavaScriptFromString("scrollY") : "0";
    // The script's result is text; atoll drops a fraction ("12.5" gives 12) and gives 0 when there
    // is no number.
    out.set("scrollY", JSONValue::Integer(std::atoll(y.c_str())));
    out.set("contentHeight", JSONValue::Integer(viewer.getDocumentContentHeight()));
    out.set("scrollBarShown", JSONValue::Boolean(viewer.scrollBar() && !viewer.scrollBar()->isHidden()));
    out.set("alert", JSONValue::String(viewer.shownAlert() ? viewer.shownAlert()->message() : std::string()));
    std::fputs((JSONValue::Object({ { "viewer", std::move(out) } }).Serialize() + "\n").c_str(), stdout);
}

} // namespace kelmo::tool
