#pragma once

// The sheet tab strip: one tab per visible sheet, each a trapezoid in the
// sheet's tab colour hanging from the top of the strip, a lock on a
// protected sheet, and a "+" tab after the last. A tap selects a tab or
// asks for a new sheet, a long press picks a tab up and a drag sideways
// slides its neighbours aside one place at a time, a double tap on the
// selected tab offers to delete or rename its sheet. The strip holds no
// reference to its owner: it posts what the person decided on the default
// notification centre (the five names below) and the owner calls back.
//
// On a read-only strip there is no "+" tab, no drag and no delete-or-rename
// sheet: only selecting. A cancelled touch ends a drag as a touch end does.

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScrollView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class TabObject final : public Object {
public:
    static Ref<TabObject> Create() { return adoptRef(new TabObject()); }
    bool isProtected = false;
    std::u16string tabName;
    GraphicsColor tabColour { 0.9, 0.9, 0.9, 1 };
    RefPtr<UIImageView> lock;
    // The lock picture chosen when the tab was added.
    std::string lockImageName;

private:
    TabObject() = default;
};

class ScrollingTabView final : public UIScrollView,
                               public UIScrollViewDelegate,
                               public UIAlertViewDelegate,
                               public UIGestureRecognizerDelegate {
public:
    // The notifications' names and user-info keys.
    static const String& kTabSelectionChanged();
    static const String& kNewTab();
    static const String& kTabsOrderChanged();
    static const String& kTabRenamed();
    static const String& kTabDeleted();
    static constexpr std::u16string_view kInitialIndexKey = u"initial_index";
    static constexpr std::u16string_view kFinalIndexKey = u"final_index";
    static constexpr std::u16string_view kTabNameKey = u"kScrollingTabViewTabName";
    // The alert and sheet tags.
    enum : long { kRenameAlertTag = 0, kDeleteOrRenameSheetTag = 1 };
    static constexpr int32_t kDiagonalOffset = 20;
    static constexpr int32_t kLockSize = 20;
    static constexpr int32_t kSlideStep = 20;
    static constexpr double kSlideInterval = 0.02;

    static Ref<ScrollingTabView> initWithFrame(GraphicsRect frame);
    ~ScrollingTabView() override;

    // ---- The owner's calls
    void addTab(const String* name, const GraphicsColor& colour, bool isProtected);
    bool isSetup() const { return !m_tabs.empty(); }
    void setReadOnly(bool readOnly);
    // Where the strip's sheet and alerts show (none: on the application's
    // list); the owner draws them in its window.
    using AlertPresenter = std::function<void(UIAlertView&)>;
    void setAlertPresenter(AlertPresenter presenter) { m_alertPresenter = std::move(presenter); }
    bool readOnly() const { return m_readOnly; }
    bool showAddTab() const { return m_showAddTab; }
    void renameTab(const String* name);
    void setSelectedTabTitle(const String* title);
    void setSelectedTabIndex(int32_t index) { m_selectedTabIndex = index; }
    int32_t selectedTabIndex() const { return m_selectedTabIndex; }
    const std::vector<Ref<TabObject>>& tabs() const { return m_tabs; }
    const GraphicsColor& legacyTintColor() const { return m_legacyTintColor; }
    void setLegacyTintColor(const GraphicsColor& colour) { m_legacyTintColor = colour; }
    Font& font() const { return *m_font; }
    void setFont(Ref<Font> font) { m_font = std::move(font); }
    void removeAllTabs();
    // The first tab whose name equals name ignoring case; -1 when none.
    int32_t indexOfTabNamed(const String* name) const;
    int32_t initialIndexOfTabBeingMoved() const { return m_initialIndexOfTabBeingMoved; }

    // ---- Geometry (whole points)
    int32_t totalTabsWidth() const;
    int32_t XFromTabIndex(int32_t index) const;
    int32_t widthOfTab(int32_t index) const;
    int32_t tabIndexFromPoint(GraphicsPoint point) const;
    static int32_t lockWidth(const TabObject& tab) { return tab.isProtected ? kLockSize : 0; }
    static bool isDarkBackground(const TabObject& tab);
    // How many times a name was measured (for the bench). A frame measures
    // each name once and draws only the tabs in its area.
    uint64_t measures() const { return m_measures; }

    // ---- Drawing
    void drawRect(const GraphicsRect& dirty) override;
    void createPathForTab(GraphicsContext& context, GraphicsRect rect, int32_t width, int32_t height) const;
    int32_t drawTab(GraphicsContext& context, GraphicsRect rect, TabObject& tab, bool selected, bool moving);
    void layoutSubviews() override;

    // ---- The drag
    int32_t tabBeingMoved() const { return m_tabBeingMoved; }
    int32_t tabBeingMovedOutOfTheWay() const { return m_tabBeingMovedOutOfTheWay; }
    int32_t offsetOfTabBeingMovedOutOfTheWay() const { return m_offsetOfTabBeingMovedOutOfTheWay; }
    int32_t offsetOfTabBeingMoved() const { return m_offsetOfTabBeingMoved; }
    bool animating() const { return m_animationTimer != nullptr; }
    void startTabAnimation(int32_t index, int32_t isLeft);
    void progressAnimation();
    void stopAnimationTimer();
    void doLongPressAction();

    // ---- Touches and recognisers
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    void scrollViewDidScroll(UIScrollView&) override { setNeedsDisplay(); }
    UILongPressGestureRecognizer& longPress() const { return *m_longPress; }

    // ---- Delete and rename
    void deleteOrRenameTabAtIndex(int32_t index);
    void deleteTabAtIndex(int32_t index);
    void renameTabAtIndex(int32_t index);
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;
    // The delete-or-rename sheet or the rename prompt on show (null when none).
    UIAlertView* shownSheet() const { return m_sheet.get(); }
    UIAlertView* shownPrompt() const { return m_prompt.get(); }

private:
    void present(UIAlertView& alert);
    AlertPresenter m_alertPresenter;
    explicit ScrollingTabView(GraphicsRect frame);
    int32_t textWidth(const std::u16string& name) const;
    int32_t widthOf(const TabObject& tab) const;
    int32_t addTabWidth() const;
    void endDrag(bool report);
    void drawTabs(GraphicsContext& context, const GraphicsRect& dirty);
    void drawSelectedTab(GraphicsContext& context);

    int32_t m_initialIndexOfTabBeingMoved = -1;
    int32_t m_tabBeingMoved = -1;
    int32_t m_tabBeingMovedOutOfTheWay = -1;
    int32_t m_offsetOfTabBeingMovedOutOfTheWay = 0;
    int32_t m_offsetOfTabBeingMoved = 0;
    int32_t m_diffBetweenLastPointAndLeftOfTab = 0;
    int32_t m_animationDirection = 0;
    GraphicsPoint m_lastPoint {};
    GraphicsPoint m_lastPointMoved {};
    bool m_selectionChanged = false;
    bool m_tabsOrderChanged = false;
    bool m_showAddTab = true;
    bool m_showRenameOption = true;
    bool m_readOnly = false;
    // A press beside the tabs turns scrolling off until its touch ends.
    bool m_pressed = false;
    int32_t m_selectedTabIndex = 0;
    std::vector<Ref<TabObject>> m_tabs;
    GraphicsColor m_legacyTintColor { 0.5, 0.5, 0.5, 1 };
    Ref<Font> m_font;
    RefPtr<Timer> m_animationTimer;
    RefPtr<UILongPressGestureRecognizer> m_longPress;
    RefPtr<UIAlertView> m_sheet, m_prompt;
    mutable uint64_t m_measures = 0;
};

} // namespace kelmo
