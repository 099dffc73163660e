#pragma once

// The worksheet editor screen as the grid sees it: header titles, where a
// selection ends up, and the edits the grid's commands hand over. The
// screen itself grows around these; until then this default carries the
// selection to the grid and the edits to the sheet, and tests override
// what they watch.

#include "App/Classes/UI/Grid/Region.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class GridController;
class GridView;
class SpreadsheetHyperlink;

enum class GridCommand { kInsert, kClear, kDelete };

class WorkSheetViewController : public Object {
public:
    // "A" to "Z" for 0 to 25, then "AA" for 26 and on; empty for negatives.
    static Ref<String> columnTitleAtIndex(int32_t index);
    // The one-based row number.
    static Ref<String> rowTitleAtIndex(int32_t index);

    static Ref<WorkSheetViewController> Create(GridController* controller, GridView* grid);
    ~WorkSheetViewController() override;

    GridView* gridView() const { return m_grid; }
    GridController* gridController() const { return m_controller.get(); }

    // The formula region while a tap goes into the formula being edited,
    // else the selection.
    virtual void doSelectRegion(const Region& region);
    // Clear empties the region's cells, delete removes its whole rows or
    // columns (a plain range is only emptied); insert is the grid
    // controller's. With perform NO only the refusal code is answered.
    virtual int32_t perform(GridCommand command, bool perform, const Region& region);
    virtual void copyCells() { }
    virtual void cutCells() { }
    virtual void pasteCells() { }
    virtual void showKeyboard() { }
    virtual void hideKeyboard() { }
    virtual void editFormula() { }
    virtual void tapped() { }
    // Links to places in the workbook; defined names are not followed.
    virtual bool isHyperlinkSupported(const SpreadsheetHyperlink* link) const;
    virtual void launchHyperlink(SpreadsheetHyperlink* link);

    bool updatingFormula() const { return m_updatingFormula; }
    void setUpdatingFormula(bool on) { m_updatingFormula = on; }
    bool viewOnly() const { return m_viewOnly; }
    void setViewOnly(bool on) { m_viewOnly = on; }
    bool keyboardVisible() const { return m_keyboardVisible; }
    void setKeyboardVisible(bool on) { m_keyboardVisible = on; }
    bool hardwareKeyboardInUse() const { return m_hardwareKeyboard; }
    void setHardwareKeyboardInUse(bool on) { m_hardwareKeyboard = on; }

protected:
    WorkSheetViewController(GridController* controller, GridView* grid);

private:
    RefPtr<GridController> m_controller;
    GridView* m_grid;
    bool m_updatingFormula = false;
    bool m_viewOnly = false;
    bool m_keyboardVisible = false;
    bool m_hardwareKeyboard = false;
};

} // namespace kelmo
