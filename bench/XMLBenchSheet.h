/*
 * Builds a sheet's XML as one string in memory and keeps it for the rest of the process, so only
 * the first request for a row count pays for generation. The column picks the kind of cell, and
 * values depend on row and column alone, so repeated runs read identical bytes.
 */
#pragma once

// The generated worksheet part the XML benchmarks read: rows of ten cells
// (numbers, shared-string indexes, formulas and inline strings). 10 000 rows
// are 4.8 MB, 100 000 rows (a million cells) 50.4 MB (48 MiB).

#include <map>
#include <string>

namespace kelmo::bench {

// Yields a single letter, so it holds for 0 to 25 only; the ten columns used here give A to J.
inline std::string ColumnName(int column)
{
    return std::string(1, static_cast<char>('A' + column));
}

// A worksheet part as spreadsheet programs write it: one line, no indentation.
inline const std::string& Worksheet(int rows)
{
    // Map nodes do not move, so a reference returned earlier stays valid when another row count is
    // added.
    static std::map<int, std::string> cache;
    std::string& xml = cache[rows];
    // Finished text is never empty, even for zero rows, so an empty string marks a new entry.
    if (!xml.empty())
        return xml;
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<dimension ref=\"A1:J"
        + std::to_string(rows)
        + "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
          "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData>";
    for (int r = 1; r <= rows; ++r) {
        std::string row = std::to_string(r);
        xml += "<row r=\"" + row + "\" spans=\"1:10\">";
        for (int c = 0; c < 10; ++c) {
            std::string ref = ColumnName(c) + row;
            // Each kind comes up twice in a row: columns 2 and 7, C and H, both hold formulas.
            switch (c % 5) {
            case 0:
                xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((r * 7 + c) % 5000) + "</v></c>";
                break;
            case 1:
                xml += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 0.25 + c) + "</v></c>";
                // std::to_string writes six decimals, so B1 holds 1.250000.
                break;
            case 2:
                xml += "<c r=\"" + ref + "\" s=\"3\"><f>SUM(A" + row + ":B" + row + ")*2</f><v>" + std::to_string(r * 3)
                    + "</v></c>";
                break;
            case 3:
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>Caf\xC3\xA9 &amp; co " + row + "</t></is></c>";
                break;
            default:
                xml += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::to_string(r % 97) + "</v></c>";
                break;
            }
        }
        xml += "</row>";
    }
    xml += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>";
    return xml;
}

} // namespace kelmo::bench
