#pragma once

// The insert-object chooser: a tabbed panel of up to three pages, "Media"
// (the picture picker over the container's pictures), "Tables" (when
// showTableTab) and "Shapes". It knows no document: each pick goes to its
// delegate, the editor, which inserts it. The picker is told by hand that
// its view appears, since it is shown as a page, not presented; its own
// Cancel never shows inside the panel.
//
// The delegate is held (a pick arriving after the editor let go still
// finds it) and let go when the chooser goes; it is set after the chooser
// is presented.

#include "App/Classes/UI/Choosers/ShapeChooserView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"

#include <functional>

namespace kelmo {

class KelmoObjectBase;
class UIImage;

namespace wp {
struct TableProperties;
}

// What the insert-object chooser reports; every editor screen answers it.
// What is handed over stays the chooser's: the receiver copies what it
// keeps (a second pick of the same example is a second, separate object).
class NewNoteObjectViewControllerDelegate {
public:
    virtual ~NewNoteObjectViewControllerDelegate() = default;
    // A picture from the container's pictures, already upright.
    virtual void imageAdded(UIImage& image) = 0;
    // The picked table style's record.
    virtual void tableChosen(const wp::TableProperties& properties) = 0;
    // The picked shape's example object.
    virtual void shapeChosen(KelmoObjectBase& example) = 0;
    // A picture was picked that gives no picture to insert (its container
    // path and the reason); nothing is handed over.
    virtual void imageRefused(const std::string&, const std::string&) { }
};

class NewNoteObjectViewController final : public SwitchableViewController,
                                          public UIImagePickerControllerDelegate,
                                          public PageableTableChooserViewDelegate,
                                          public PageableShapeChooserViewDelegate {
public:
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kPopoverHeight = 460;

    static Ref<NewNoteObjectViewController> init() { return adoptRef(new NewNoteObjectViewController()); }
    ~NewNoteObjectViewController() override;

    // Set before the view loads.
    bool showTableTab() const { return m_showTableTab; }
    void setShowTableTab(bool show) { m_showTableTab = show; }
    // Makes the picture picker's screen; unset (or one that makes none):
    // the platform's UIImagePickerController.
    using ImagePickerFactory = std::function<RefPtr<UIViewController>()>;
    const ImagePickerFactory& imagePickerClass() const { return m_imagePickerClass; }
    void setImagePickerClass(ImagePickerFactory factory) { m_imagePickerClass = std::move(factory); }

    NewNoteObjectViewControllerDelegate* delegate() const { return m_delegate; }
    // Held while the chooser lives when the delegate is an object.
    void setDelegate(NewNoteObjectViewControllerDelegate* delegate);

    // The pages, the control and its segments; the picker on show. The
    // popover size is kMinimumScreenWidth by kPopoverHeight.
    void loadView() override;

    // The pages' reports.
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        UIImagePickerController& picker, const UIImagePickerInfo& info) override;
    void imagePickerControllerDidRefuse(
        UIImagePickerController& picker, const std::string& path, const std::string& reason) override;
    void navigationControllerWillShowViewController(
        UINavigationController& navigation, UIViewController& controller, bool animated) override;
    void tableWasSelected(const wp::TableProperties& properties) override;
    void shapeWasSelected(KelmoObjectBase& example) override;

    // The pages as made by loadView (none before it, or when not offered).
    UIViewController* imagePicker() const { return m_picker.get(); }
    PageableTableChooserView* tableChooser() const { return m_tableChooser.get(); }
    PageableShapeChooserView* shapeChooser() const { return m_shapeChooser.get(); }

private:
    NewNoteObjectViewController();

    bool m_showTableTab = false;
    ImagePickerFactory m_imagePickerClass;
    NewNoteObjectViewControllerDelegate* m_delegate = nullptr;
    RefPtr<Object> m_delegateHold;
    RefPtr<UIViewController> m_picker;
    RefPtr<PageableTableChooserView> m_tableChooser;
    RefPtr<PageableShapeChooserView> m_shapeChooser;
};

} // namespace kelmo
