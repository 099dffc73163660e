#pragma once

// Small views and cells several screens share: the busy overlay, a table
// cell that is one editable field, the file browser's cell, an alert with
// one text field, a bar item only its owner enables, and a grey divider.

#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class SpreadSheetObject;
class StorageService;

// A dimmed layer with a spinning indicator and an optional line of text,
// shown (through the hidden flag) while a document loads or saves.
class ActivityScreen : public UIView {
public:
    static constexpr long kLabelTag = 10001;
    static constexpr long kIndicatorTag = 10002;
    static constexpr double kIndicatorSide = 48;
    static constexpr double kFontSize = 24;
    static constexpr const char* kFontName = "ArialMT";

    // A frame that is not finite or negative counts as 0.
    static Ref<ActivityScreen> initWithFrame(GraphicsRect frame);

    // The label is made on the first text that is not empty and kept; an
    // empty text later empties it. One line, clipped.
    void setActionText(const std::string& text);
    const std::string& actionText() const { return m_actionText; }

    UIActivityIndicatorView* indicator();
    UILabel* label();

protected:
    explicit ActivityScreen(GraphicsRect frame);

private:
    std::string m_actionText;
};

// A table cell that is one borderless editable field; its label is the
// field's placeholder.
class LabelTextViewCell : public UITableViewCell, public UITextFieldDelegate {
public:
    static constexpr double kInset = 20;
    static constexpr double kFieldHeight = 30;

    static Ref<LabelTextViewCell> initWithStyle(UITableViewCellStyle style, std::string reuseIdentifier);
    ~LabelTextViewCell() override;

    static Ref<UITextField> makeTextField();
    void setLabel(const std::string& text);
    std::string label() const;
    void setFocus();

    UITextField& textField() { return *m_textField; }
    void setTextField(Ref<UITextField> field);

    // Told when Return ends the field's editing (after it lets the focus
    // go); the cell is kept alive while it runs.
    std::function<void(LabelTextViewCell&)> returned;
    bool textFieldShouldReturn(UITextField& field) override;
    void layoutSubviews() override;
    // The field takes the focus the first time the cell is shown, not
    // while it is being made (off screen, or one of many).
    void didMoveToWindow() override;

protected:
    LabelTextViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

private:
    Ref<UITextField> m_textField;
    bool m_focusOnShow = true;
};

// The file browser's cell: the entry it shows and that entry's service,
// neither owned.
class MultiSelectTableViewCell : public UITableViewCell {
public:
    static Ref<MultiSelectTableViewCell> initWithStyle(UITableViewCellStyle style, std::string reuseIdentifier);
    ~MultiSelectTableViewCell() override;

    SpreadSheetObject* sheet() const { return m_sheet; }
    void setSheet(SpreadSheetObject* sheet) { m_sheet = sheet; }
    StorageService* service() const { return m_service; }
    void setService(StorageService* service) { m_service = service; }

protected:
    MultiSelectTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);

private:
    SpreadSheetObject* m_sheet = nullptr;
    StorageService* m_service = nullptr;
};

// An alert with one plain text field capitalising sentences. The
// platform's alert is made only through its own constructor functions,
// so these are functions over it rather than a subclass.
class UITextAlert {
public:
    // The cancel button and at most the first of the other titles; further
    // titles are a caller's mistake, reported through BasicAssertFailed.
    static Ref<UIAlertView> initWithTitle(std::string title, std::string message, UIAlertViewDelegate* delegate,
        const std::string* cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);
    static UITextField* textField(const UIAlertView& alert);
};

// A bar item the ordinary enabled setter always disables; its owner
// enables it through setEnabledPrivate.
class BarButtonItemPrivateEnabled : public UIBarButtonItem {
public:
    static Ref<BarButtonItemPrivateEnabled> itemWithTitle(
        std::string title, Style style = Style::kPlain, Action action = nullptr);
    static Ref<BarButtonItemPrivateEnabled> itemWithImage(
        RefPtr<UIImage> image, Style style = Style::kPlain, Action action = nullptr);

    void setEnabled(bool enabled) override;
    void setEnabledPrivate(bool enabled) { UIBarButtonItem::setEnabled(enabled); }

protected:
    BarButtonItemPrivateEnabled() = default;
};

// A view filled left to right with a grey gradient.
class DividerBar : public UIView {
public:
    static constexpr GraphicsColor kStart { 0.4, 0.4, 0.43, 1 };
    static constexpr GraphicsColor kEnd { 0.8, 0.8, 0.83, 1 };

    static Ref<DividerBar> initWithFrame(GraphicsRect frame);
    void drawRect(const GraphicsRect& dirty) override;

protected:
    explicit DividerBar(GraphicsRect frame);
};

// A frame with what is not finite or negative made 0.
GraphicsRect SaneViewFrame(GraphicsRect frame);

} // namespace kelmo
