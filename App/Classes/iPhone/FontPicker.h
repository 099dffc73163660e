#pragma once

// A two-wheel picker docked at the bottom of a screen: font family on the
// left (240 points), point size on the right (40 points), rows 40 high. It
// reports nothing; its owner reads the selection on its own Done.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIView.h"

#include <vector>

namespace kelmo {

class FontPicker : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    static constexpr double kHeight = 216;
    static constexpr double kRowHeight = 40;
    static constexpr double kNameWidth = 240;
    static constexpr double kSizeWidth = 40;

    // Fills the bottom 216 points of the parent.
    static Ref<FontPicker> pickerWithParent(UIView& parent);
    static Ref<FontPicker> initWithFrame(GraphicsRect frame);
    ~FontPicker() override;

    static const std::vector<Ref<String>>& standardSizes();

    // Null when the list is empty.
    const String* selectedFontName();
    // A name not in the list leaves the wheel where it was.
    void setSelectedFontName(const String& name);
    // The size text at the selected row read as an integer (0 when it is
    // not one).
    int selectedFontSize();
    // A size not in the list (17) leaves the wheel where it was.
    void setSelectedFontSize(int size);
    const std::vector<Ref<String>>& arrayForComponent(long component) const;

    const std::vector<Ref<String>>& fontNames() const { return m_fontNames; }
    void setFontNames(std::vector<Ref<String>> names);
    const std::vector<Ref<String>>& fontSizes() const { return m_fontSizes; }
    void setFontSizes(std::vector<Ref<String>> sizes);
    UIPickerView& pickerView() { return *m_pickerView; }
    UIView* backgroundView() const { return m_backgroundView.get(); }

    long numberOfComponentsInPickerView(UIPickerView&) override { return 2; }
    long numberOfRowsInComponent(UIPickerView&, long component) override;
    std::optional<std::u16string> titleForRow(UIPickerView& picker, long row, long component) override;
    std::optional<double> rowHeightForComponent(UIPickerView&, long) override { return kRowHeight; }
    std::optional<double> widthForComponent(UIPickerView&, long component) override;

protected:
    explicit FontPicker(GraphicsRect frame);

private:
    int64_t rowOfTitle(long component, std::u16string_view title) const;
    std::vector<Ref<String>> m_fontNames;
    std::vector<Ref<String>> m_fontSizes;
    RefPtr<UIPickerView> m_pickerView;
    RefPtr<UIView> m_backgroundView;
};

} // namespace kelmo
