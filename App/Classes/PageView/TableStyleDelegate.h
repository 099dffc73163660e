#pragma once

// What the table style panel's pages ask of the selected table (the page
// view answers): its header rows, header columns and footer rows, each
// written through the layout's table update, and a style picked on the
// Table page.

#include <cstdint>

namespace kelmo {

namespace wp {
struct TableProperties;
}

class TableStyleDelegate {
public:
    virtual uint32_t GetHeaderRowCount() = 0;
    virtual uint32_t GetHeaderColumnCount() = 0;
    virtual uint32_t GetFooterRowCount() = 0;
    virtual void SetHeaderRowCount(uint32_t count) = 0;
    virtual void SetHeaderColumnCount(uint32_t count) = 0;
    virtual void SetFooterRowCount(uint32_t count) = 0;
    virtual void tableWasSelected(const wp::TableProperties& properties) = 0;

protected:
    ~TableStyleDelegate() = default;
};

} // namespace kelmo
