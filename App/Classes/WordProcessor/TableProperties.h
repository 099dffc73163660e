#pragma once

// The table style record of the table choosers and the page layout's table
// frames: plain records, compared and copied by value.

#include "App/Classes/WordProcessor/StyleObject.h"

#include <cstdint>

namespace kelmo::wp {

// What a row's paragraphs take from a table style.
struct ParagraphProperties {
    Ref<StyleChange> characterStyle = StyleChange::Create();
};

struct TableProperties {
    bool alternatingRowColors = false;
    int32_t numberOfHeaderRows = 0;
    int32_t numberOfFooterRows = 0;
    int32_t numberOfHeaderColumns = 0;
    int32_t numberOfNormalRows = 0;
    int32_t numberOfNormalColumns = 0;
    // 0xFFFFFF00: no colour.
    uint32_t headerRowColor = 0xFFFFFF00;
    uint32_t headerColumnColor = 0xFFFFFF00;
    uint32_t rowColor = 0xFFFFFF00;
    uint32_t rowColorAlternate = 0xFFFFFF00;
    uint32_t footerColor = 0xFFFFFF00;
    int32_t lineThickness = 1;
    ParagraphProperties headerRowProperties;
    ParagraphProperties footerRowProperties;
    ParagraphProperties bodyRowProperties;

    int32_t getNumberOfHeaderRows() const noexcept { return numberOfHeaderRows; }
    int32_t getNumberOfHeaderColumns() const noexcept { return numberOfHeaderColumns; }
    int32_t getNumberOfFooterRows() const noexcept { return numberOfFooterRows; }
    void setNumberOfHeaderRows(int32_t count) noexcept { numberOfHeaderRows = count; }
    void setNumberOfHeaderColumns(int32_t count) noexcept { numberOfHeaderColumns = count; }
    void setNumberOfFooterRows(int32_t count) noexcept { numberOfFooterRows = count; }
};

} // namespace kelmo::wp
