#pragma once

// One supporting-workbook entry of a binary workbook, standing for its
// record (not owned). Every entry is taken to be this workbook.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class SupportingWorkbook final : public Object {
public:
    static Ref<SupportingWorkbook> Create(const void* supBook) { return adoptRef(new SupportingWorkbook(supBook)); }

    const void* GetSupBook() const { return m_pSupBook_; }
    bool IsSelf() const { return true; }
    // Whether entry index of the list is this workbook; false when there is
    // no such entry.
    static bool IsSelfAt(const std::vector<Ref<SupportingWorkbook>>& list, int64_t index)
    {
        return index >= 0 && uint64_t(index) < list.size() && list[size_t(index)]->IsSelf();
    }

private:
    explicit SupportingWorkbook(const void* supBook) : m_pSupBook_(supBook) { }

    const void* m_pSupBook_;
};

} // namespace kelmo
