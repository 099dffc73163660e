/*
 * Two lists of strings, family names and point sizes, back a two-column wheel whose data source
 * and delegate are the picker itself. The wheel asks for row counts, titles and widths, and each
 * answer is read from the list of that column. Selection goes the other way: a setter searches its
 * list for matching text and moves the wheel, and a getter turns the wheel's current row back into
 * a list entry. Replacing a list therefore has to reload the wheel.
 */
#include "App/Classes/iPhone/FontPicker.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UIViewController.h"

#include <charconv>
#include <string>

namespace kelmo {

const std::vector<Ref<String>>& FontPicker::standardSizes()
{
    static const std::vector<Ref<String>> sizes = [] {
        std::vector<Ref<String>> list;
        for (const char16_t* size : { u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16", u"18",
                 u"20", u"22", u"24", u"26", u"28", u"32", u"36", u"48", u"72" })
            list.push_back(String::Create(size));
        return list;
    }();
    return sizes;
}

FontPicker::FontPicker(GraphicsRect frame) : UIView(frame)
{
    m_fontNames = GetStandardFontArray();
    // A copy of the shared list, so setFontSizes on one picker leaves the others unchanged.
    m_fontSizes = standardSizes();
    const GraphicsRect b = bounds();
    // Bottom-aligned in the bounds: at a height of 480 the wheel starts at y = 264, at exactly 216
    // it starts at 0.
    const GraphicsRect wheel { b.x, b.y + b.height - kHeight, b.width, kHeight };
    const unsigned stretch = kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleTopMargin;
    if (IsiPhoneApp()) {
        m_backgroundView = UIToolbar::Create(wheel);
        m_backgroundView->setAutoresizingMask(stretch);
        // Added before the wheel so that it lies behind it.
        addSubview(*m_backgroundView);
    }
    m_pickerView = UIPickerView::Create(wheel);
    m_pickerView->setDataSource(this);
    m_pickerView->setDelegate(this);
    m_pickerView->setShowsSelectionIndicator(true);
    m_pickerView->setAutoresizingMask(stretch);
    addSubview(*m_pickerView);
    setAutoresizingMask(stretch);
}

FontPicker::~FontPicker()
{
    // The wheel is reference-counted and may outlive this object, so its pointers back here are
    // cleared first.
    m_pickerView->setDataSource(nullptr);
    m_pickerView->setDelegate(nullptr);
}

Ref<FontPicker> FontPicker::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new FontPicker(frame));
}

Ref<FontPicker> FontPicker::pickerWithParent(UIView& parent)
{
    const GraphicsRect b = parent.bounds();
    Ref<FontPicker> picker = initWithFrame({ b.x, b.y + b.height - kHeight, b.width, kHeight });
    parent.addSubview(*picker);
    return picker;
}

// Any component other than 0 gives the sizes.
const std::vector<Ref<String>>& FontPicker::arrayForComponent(long component) const
{
    return component == 0 ? m_fontNames : m_fontSizes;
}

void FontPicker::setFontNames(std::vector<Ref<String>> names)
{
    m_fontNames = std::move(names);
    m_pickerView->reloadAllComponents();
}

void FontPicker::setFontSizes(std::vector<Ref<String>> sizes)
{
    m_fontSizes = std::move(sizes);
    m_pickerView->reloadAllComponents();
}

long FontPicker::numberOfRowsInComponent(UIPickerView&, long component)
{
    return static_cast<long>(arrayForComponent(component).size());
}

std::optional<std::u16string> FontPicker::titleForRow(UIPickerView& picker, long row, long component)
{
    if (&picker != m_pickerView.get())
        BasicAssertFailed("pickerView == _pickerView", __FILE_NAME__, __LINE__, __func__);
    const std::vector<Ref<String>>& list = arrayForComponent(component);
    if (row < 0 || static_cast<size_t>(row) >= list.size())
        return std::nullopt;
    return list[static_cast<size_t>(row)]->Str();
}

std::optional<double> FontPicker::widthForComponent(UIPickerView&, long component)
{
    return component == 0 ? kNameWidth : kSizeWidth;
}

// Compares the text exactly, including case; with duplicate titles the first row wins.
int64_t FontPicker::rowOfTitle(long component, std::u16string_view title) const
{
    const std::vector<Ref<String>>& list = arrayForComponent(component);
    for (size_t row = 0; row < list.size(); ++row)
        if (list[row]->View() == title)
            return static_cast<int64_t>(row);
    return kNotFound;
}

// The pointer is borrowed from m_fontNames, so use it before setFontNames replaces the list.
const String* FontPicker::selectedFontName()
{
    const long row = m_pickerView->selectedRowInComponent(0);
    if (row < 0 || static_cast<size_t>(row) >= m_fontNames.size())
        return nullptr;
    return m_fontNames[static_cast<size_t>(row)].get();
}

void FontPicker::setSelectedFontName(const String& name)
{
    safeSelectRow(*m_pickerView, rowOfTitle(0, name.View()), 0, false);
}

int FontPicker::selectedFontSize()
{
    const long row = m_pickerView->selectedRowInComponent(1);
    if (row < 0 || static_cast<size_t>(row) >= m_fontSizes.size())
        return 0;
    const std::u16string& text = m_fontSizes[static_cast<size_t>(row)]->Str();
    std::string ascii;
    for (char16_t unit : text) {
        // Stopping here keeps the narrowing to char lossless; digits before the first non-ASCII
        // unit still count.
        if (unit > 0x7F)
            break;
        ascii.push_back(static_cast<char>(unit));
    }
    int value = 0;
    const char* begin = ascii.data();
    // std::from_chars doesn't skip leading blanks itself. It ignores what follows the digits, so "
    // 12 pt" gives 12, while text without leading digits or a number too large for int gives 0.
    while (begin != ascii.data() + ascii.size() && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (std::from_chars(begin, ascii.data() + ascii.size(), value).ec != std::errc())
        return 0;
    return value;
}

void FontPicker::setSelectedFontSize(int size)
{
    const std::string text = std::to_string(size);
    // Decimal digits are ASCII, so widening each char is exact: 12 becomes u"12", row 6 of the
    // standard sizes.
    safeSelectRow(*m_pickerView, rowOfTitle(1, std::u16string(text.begin(), text.end())), 1, false);
}

} // namespace kelmo
