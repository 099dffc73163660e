#pragma once

// The slide background chooser: two pages under a segmented control,
// "Image" (the picture picker over the container's pictures) and "Color"
// (the pageable fill chooser on a fresh fill style). A picked picture or a
// tapped colour goes at once to the delegate, which applies it and closes
// the chooser. The delegate is held while the chooser lives, so an answer
// that comes after its screen closed reaches a screen that ignores it.

#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"

#include <cstdint>
#include <string>

namespace kelmo {

class KelmoFillStyle;
class UIImage;

class BackgroundImageOrColorViewControllerDelegate {
public:
    virtual void imageAddedFromBackgroundChooser(UIImage& image) = 0;
    // Red in the top byte, alpha in the low one.
    virtual void colorChosenFromBackgroundChooser(uint32_t colour) = 0;
    // A picked file that gives no picture (its container path, the reason).
    virtual void imageRefusedFromBackgroundChooser(const std::string&, const std::string&) { }

protected:
    ~BackgroundImageOrColorViewControllerDelegate() = default;
};

class BackgroundImageOrColorViewController final : public SwitchableViewController,
                                                   public UIImagePickerControllerDelegate,
                                                   public PageableFillChooserViewDelegate {
public:
    static constexpr double kPopoverWidth = 320;
    static constexpr double kPopoverHeight = 460;

    static Ref<BackgroundImageOrColorViewController> init()
    {
        return adoptRef(new BackgroundImageOrColorViewController());
    }
    ~BackgroundImageOrColorViewController() override;

    BackgroundImageOrColorViewControllerDelegate* delegate() const { return m_delegate; }
    // holder keeps the delegate alive while this chooser lives.
    void setDelegate(BackgroundImageOrColorViewControllerDelegate* delegate, RefPtr<Object> holder);
    KelmoFillStyle* backgroundFillStyle() const { return m_backgroundFillStyle.get(); }
    UIImagePickerController* imagePickerController() const { return m_imagePickerController.get(); }
    PageableFillChooserView* fillChooser() const { return m_fillChooser.get(); }

    void loadView() override;
    // The fill style's colour with its opacity × 255 (truncated) in the
    // low byte.
    static uint32_t colorWithOpacity(const KelmoFillStyle& fill);

    void imagePickerControllerDidFinishPickingMediaWithInfo(
        UIImagePickerController& picker, const UIImagePickerInfo& info) override;
    void imagePickerControllerDidRefuse(
        UIImagePickerController& picker, const std::string& path, const std::string& reason) override;
    void navigationControllerWillShowViewController(
        UINavigationController& navigation, UIViewController& controller, bool animated) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override;

private:
    BackgroundImageOrColorViewController();
    BackgroundImageOrColorViewControllerDelegate* m_delegate = nullptr;
    RefPtr<Object> m_delegateHold;
    RefPtr<KelmoFillStyle> m_backgroundFillStyle;
    RefPtr<UIImagePickerController> m_imagePickerController;
    RefPtr<PageableFillChooserView> m_fillChooser;
};

} // namespace kelmo
