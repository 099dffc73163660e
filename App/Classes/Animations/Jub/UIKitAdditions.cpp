#include "App/Classes/Animations/Jub/UIKitAdditions.h"

#include "App/BundleInfo.h"

#include <vector>

namespace kelmo {

std::string appVersion()
{
    return BundleInfo::kShortVersion;
}

std::string appBuild()
{
    return BundleInfo::kBundleVersion;
}

std::string appVersionAndBuild(const std::string& version, const std::string& build)
{
    return version == build ? version : version + " (" + build + ")";
}

std::string appVersionAndBuild()
{
    return appVersionAndBuild(appVersion(), appBuild());
}

RefPtr<Object> iterateWithTarget(
    UIView& root, const std::function<void(UIView&, ViewWalkRecord&)>& visit, Object* userInfo)
{
    ViewWalkRecord record;
    record.userInfo = userInfo;
    // Views still to visit, held so a visitor that changes the tree cannot
    // pull one away mid-walk; the last pushed is visited next.
    std::vector<Ref<UIView>> pending { Ref<UIView>(root) };
    while (!pending.empty() && !record.stop) {
        Ref<UIView> view = std::move(pending.back());
        pending.pop_back();
        visit(*view, record);
        if (record.stop)
            break;
        const std::vector<UIView*> children = view->subviews();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(Ref<UIView>(**it));
    }
    return record.result;
}

} // namespace kelmo
