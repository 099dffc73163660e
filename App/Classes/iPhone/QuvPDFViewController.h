#pragma once

// One PDF document, given as bytes, in a web view that fits its pages to
// the width; the bytes are let go once the web view has them. After the
// load the first page is scrolled to its top edge, under the bar.

#include "App/Classes/Animations/Jub/BaseClasses.h"

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Web/UIWebView.h"

namespace kelmo {

class QuvPDFViewController final : public BaseViewController, public UIWebViewDelegate {
public:
    static constexpr double kFixOffsetSeconds = 0.01;

    static Ref<QuvPDFViewController> initWithData(RefPtr<Data> data);
    ~QuvPDFViewController() override;

    Data* data() const { return m_data.get(); }
    void setData(RefPtr<Data> data) { m_data = std::move(data); }
    UIWebView* webView() const { return m_webView.get(); }

    void loadView() override;
    void webViewDidFinishLoad(UIWebView& view) override;
    void fixOffset(UIWebView& view);

private:
    QuvPDFViewController() = default;
    RefPtr<Data> m_data;
    RefPtr<UIWebView> m_webView;
    RefPtr<Timer> m_fixTimer;
};

} // namespace kelmo
