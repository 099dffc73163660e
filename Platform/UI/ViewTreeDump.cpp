/*
 * Walks a view tree depth first and appends a line of JSON for a view that overlaps the window's
 * area, then lines for its text parts. DescribeViewTree starts the recursion with the window as
 * both root and coordinate space, so a frame means the same at any depth. The one output string is
 * handed down the recursion, which puts a view before its subviews.
 */
#include "Platform/UI/ViewTreeDump.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIView.h"

#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kelmo {

namespace {

std::string TypeName(const UIView& view)
{
    const char* mangled = typeid(view).name();
    int status = 0;
    // The demangler hands back memory from malloc, so free is the deleter; on failure the mangled
    // name is used as it is.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // kelmo::UILabel becomes UILabel; a name with no scope stays whole.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

void Describe(UIView& view, UIView& window, const GraphicsRect& area, int depth, std::string& out)
{
    // The alpha test is a negation so that NaN is left out too.
    if (depth > UILimits::kMaxTreeDepth || view.isHidden() || !(view.alpha() > 0))
        return;
    const GraphicsRect frame = view.convertRectToView(view.bounds(), &window);
    const bool finite
        = std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) && std::isfinite(frame.height);
    // Strict comparisons: in an area 320 wide, a view starting at x = 320 only touches the edge
    // and gets no line.
    const bool shows = finite && frame.MaxX() > area.x && frame.x < area.MaxX() && frame.MaxY() > area.y
        && frame.y < area.MaxY() && frame.width > 0 && frame.height > 0;
    if (shows) {
        char numbers[160];
        std::snprintf(numbers, sizeof numbers, ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,\"tag\":%ld,\"depth\":%d",
            frame.x, frame.y, frame.width, frame.height, view.tag(), depth);
        out += "{\"type\":";
        AppendQuoted(out, TypeName(view));
        out += numbers;
        // An image view's picture in pixels: how finely it was made.
        if (auto* imageView = dynamic_cast<UIImageView*>(&view); imageView && imageView->image()) {
            const GraphicsImage& image = imageView->image()->GetCGImage();
            std::snprintf(
                numbers, sizeof numbers, ",\"imageWidth\":%d,\"imageHeight\":%d", image.GetWidth(), image.GetHeight());
            out += numbers;
        }
        const std::u16string text = view.shownText();
        if (!text.empty()) {
            out += ",\"text\":";
            AppendQuoted(out, Unicode::EncodeUTF8(text));
        }
        out += "}\n";
        // Parts as entries one level down, typed after the view.
        for (const UIView::ShownPart& part : view.shownParts()) {
            const GraphicsRect r = view.convertRectToView(part.rect, &window);
            if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
                || part.text.empty())
                continue;
            std::snprintf(numbers, sizeof numbers,
                ",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,\"tag\":%ld,\"depth\":%d", r.x, r.y, r.width, r.height,
                view.tag(), depth + 1);
            out += "{\"type\":";
            AppendQuoted(out, TypeName(view) + "Part");
            out += numbers;
            out += ",\"text\":";
            AppendQuoted(out, Unicode::EncodeUTF8(part.text));
            out += "}\n";
        }
    }
    // Reached even when this view got no line: a subview may lie outside its parent's bounds, so a
    // zero-sized container can still have visible children.
    for (UIView* sub : view.subviews())
        Describe(*sub, window, area, depth + 1, out);
}

} // namespace

std::string DescribeViewTree(UIView& window)
{
    std::string out;
    Describe(window, window, window.bounds(), 0, out);
    return out;
}

} // namespace kelmo
