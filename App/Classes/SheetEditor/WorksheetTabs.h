#pragma once

// The sheet editor's sheets: the pad's tab strip filled with one tab per
// visible sheet and its five notifications turned into workbook changes
// (show, add, rename, delete, move), the names offered for new sheets, and
// the desktop's next and previous visible sheet. Tab indexes count the
// visible sheets only; worksheet indexes count every sheet.
//
// Every change goes through the workbook (so it is saved) and is refused
// on a read-only screen; a name must pass the workbook's name rule and be
// no other sheet's in any case; the last visible sheet is never deleted.

#include "App/Classes/UI/Worksheet/MultipleWorksheetController.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIAlertView.h"

#include <cstdint>
#include <string>

namespace kelmo {

class Notification;
class ScrollingTabView;
class String;
class Workbook;
class Worksheet;
class WorkSheetEditorViewController;

class WorksheetTabs final : public Object, public UIAlertViewDelegate, public WorksheetListHost {
public:
    static constexpr uint32_t kNoWorksheet = 0xFFFFFFFFu;
    enum : long { kNewSheetAlertTag = 0, kNoticeAlertTag = 7 };

    // Observes the strip's notifications (none without a strip: the phone).
    static Ref<WorksheetTabs> Create(WorkSheetEditorViewController& editor, ScrollingTabView* strip);
    ~WorksheetTabs() override;
    // Stops observing and forgets the editor (the screen goes).
    void stop();
    ScrollingTabView* strip() const { return m_strip; }

    // ---- Index mapping
    static int32_t numberOfHiddenTabsBeforeIndex(const Workbook& book, int32_t index);
    static int32_t GetWorksheetVisibleCount(const Workbook& book);
    static uint32_t WorksheetIndexFromTabIndex(const Workbook& book, int32_t tab);
    // Grey 0.9 without a colour or with alpha 0.
    static GraphicsColor tabColour(const Worksheet& sheet);

    // ---- The strip
    void setupWorksheetTabs(ScrollingTabView& strip);
    // After a load: the tabs, and the shown sheet's tab selected.
    void didLoad();
    void worksheetTabChanged();
    void worksheetTabAdded();
    void worksheetTabOrderChanged(const Notification& notification);
    void worksheetTabRenamed(const Notification& notification);
    void worksheetTabDeleted();

    // ---- Sheet changes (also the worksheet list's)
    std::u16string getNewWorksheetName() const;
    void newSheet();
    UIAlertView* newSheetPrompt() const { return m_prompt.get(); }
    bool newSheetWithName(const String* name) override;
    // Renames worksheet index; false (with the alert) when refused.
    bool renameWorksheet(uint32_t index, const String* name) override;
    // Deletes worksheet index; false (with the alert) for the last visible
    // sheet or a refusal.
    bool deleteWorksheet(uint32_t index) override;
    bool moveWorksheet(uint32_t from, uint32_t to);
    // Shows the worksheet in the grid (the title and formula bar follow).
    void showWorksheet(uint32_t index);
    // The list's choice: shown, and its tab selected.
    void openWorksheet(uint32_t index) override;
    // The worksheet list renamed or deleted: the strip is made again.
    void worksheetsChanged() override;
    // Text typed into the bar and not yet in its cell goes there.
    void commitTyping();
    // The next (+1) or previous (-1) visible sheet; false at the end.
    bool showAdjacentVisibleSheet(int direction);

    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override;

private:
    WorksheetTabs(WorkSheetEditorViewController& editor, ScrollingTabView* strip);
    Workbook* workbook() const;
    bool locked() const;
    void notice(std::u16string_view title, std::u16string_view message);
    void selectShownTab();

    WorkSheetEditorViewController* m_editor;
    ScrollingTabView* m_strip;
    RefPtr<UIAlertView> m_prompt;
};

} // namespace kelmo
