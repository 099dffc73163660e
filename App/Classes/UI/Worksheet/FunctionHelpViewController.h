#pragma once

// The help page of one spreadsheet function: its name, syntax, description
// and (when there is one) example, as a small HTML page in a web view.

#include "App/Classes/Animations/Jub/BaseClasses.h"

#include <cstdint>
#include <string>

namespace kelmo {

class SpreadsheetFunctionInfo;
class UIWebView;

class FunctionHelpViewController final : public BaseViewController {
public:
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kHeight = 480;

    static Ref<FunctionHelpViewController> initWithCellFunction(int32_t function);
    static Ref<FunctionHelpViewController> controllerWithCellFunction(int32_t function)
    {
        return initWithCellFunction(function);
    }

    int32_t cellFunction() const { return m_eFunction; }
    // The page of info (none: empty headings, no example section). The
    // texts are escaped, so "a < b" or "R&D" reads as written and a table
    // cannot add markup.
    static std::string PageHTML(const SpreadsheetFunctionInfo* info);
    // The view, once loaded.
    UIWebView* webView() const;

    void loadView() override;

private:
    explicit FunctionHelpViewController(int32_t function);
    int32_t m_eFunction;
};

} // namespace kelmo
