#pragma once

// The table style a table-style command stores on an engine table (its UI
// cookie), which the table frame's style detection then updates in place.

#include "App/Classes/WordProcessor/TableProperties.h"
#include "Platform/Foundation/Object.h"

namespace kelmo {

class TablePropertiesCookie final : public Object {
public:
    static Ref<TablePropertiesCookie> create() { return adoptRef(new TablePropertiesCookie()); }
    wp::TableProperties properties;

private:
    TablePropertiesCookie() = default;
};

} // namespace kelmo
