/*
 * Shows the help for one spreadsheet function as an HTML page in a web view. The controller keeps
 * just the function's number; when the view loads, loadView looks up the function's texts,
 * PageHTML turns them into markup through AppendEscaped, and the web view that receives the string
 * becomes the controller's view.
 */
#include "App/Classes/UI/Worksheet/FunctionHelpViewController.h"

#include "App/Classes/UI/Worksheet/SpreadsheetFunctionInfo.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/Web/UIWebView.h"

namespace kelmo {

namespace {

// Works byte by byte on UTF-8, which is sound because the five escaped characters are ASCII and
// cannot occur inside a multi-byte sequence. A null text adds nothing, so "R&D" gives "R&amp;D"
// and a missing text leaves its heading empty.
void AppendEscaped(std::string& out, const String* text)
{
    if (!text)
        return;
    for (char c : text->UTF8()) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(c);
        }
    }
}

} // namespace

Ref<FunctionHelpViewController> FunctionHelpViewController::initWithCellFunction(int32_t function)
{
    return adoptRef(new FunctionHelpViewController(function));
}

FunctionHelpViewController::FunctionHelpViewController(int32_t function) : m_eFunction(function)
{
    setContentSizeForViewInPopover({ kMinimumScreenWidth, kHeight });
}

// Asks isViewLoaded first because view() would otherwise build the view just to answer the
// question. Gives null until then.
UIWebView* FunctionHelpViewController::webView() const
{
    return dynamic_cast<UIWebView*>(isViewLoaded() ? const_cast<FunctionHelpViewController*>(this)->view() : nullptr);
}

std::string FunctionHelpViewController::PageHTML(const SpreadsheetFunctionInfo* info)
{
    std::string html = "<DIV style=\"font-size:26pt;font-family:helvetica\">";
    AppendEscaped(html, info ? &info->name() : nullptr);
    html += "</DIV><hr size=1/>";
    html += "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Syntax</b>: ";
    AppendEscaped(html, info ? &info->syntax() : nullptr);
    html += "<BR/><BR/></DIV>";
    html += "<DIV style=\"font-size:14pt;font-family:helvetica\">";
    AppendEscaped(html, info ? &info->description() : nullptr);
    html += "</DIV>";
    if (info && !info->example().IsEmpty()) {
        html += "<BR/><DIV style=\"font-size:14pt;font-family:helvetica\"><b>Example</b>:</DIV>";
        html += "<DIV style=\"font-size:14pt;font-family:helvetica\"><i>";
        AppendEscaped(html, &info->example());
        html += "</i></DIV>";
    }
    return html;
}

// Leaves room for the navigation bar when there is one; without a navigation controller the bar
// height stays 0 and the page takes the whole application frame. A failed lookup leaves info null,
// which PageHTML accepts.
void FunctionHelpViewController::loadView()
{
    const GraphicsRect frame = UIScreen::mainScreen().applicationFrame();
    double barHeight = 0;
    if (UINavigationController* navigation = navigationController())
        barHeight = navigation->navigationBar().frame().height;
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, frame.width, frame.height - barHeight });
    web->setAutoresizesSubviews(true);
    web->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    setView(web.get());
    RefPtr<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::infoWithFunctionID(m_eFunction);
    web->loadHTMLString(PageHTML(info.get()), std::string());
    if (BlackTheme()) {
        if (UINavigationController* navigation = navigationController())
            navigation->navigationBar().setTintColor(GraphicsColor { 0, 0, 0, 1 });
    }
}

} // namespace kelmo
