"""The table chooser's 24 styles and the cell fills each gives a table
(tests/interop/table_panel_readers.py, slide_table_panel_readers.py)."""

# The 24 styles in display order: layout, alternating rows, body, alternate,
# header row, header column, footer (the chooser's table of styles).
STYLES = [
    ("A", False, "FFFFFF", "C4C4C4", "A0A0A0", "DCDCDC", "A0A0A0"),
    ("B", False, "FFFFFF", "C4C4C4", "A0A0A0", "DCDCDC", "A0A0A0"),
    ("C", False, "FFFFFF", "C4C4C4", "A0A0A0", "DCDCDC", "A0A0A0"),
    ("D", False, "FFFFFF", "C4C4C4", "A0A0A0", "DCDCDC", "A0A0A0"),
    ("A", True, "FFFFFF", "C4C4C4", "808080", "606060", "808080"),
    ("B", True, "FFFFFF", "C4C4C4", "808080", "606060", "808080"),
    ("C", True, "FFFFFF", "C4C4C4", "808080", "606060", "808080"),
    ("D", True, "FFFFFF", "C4C4C4", "808080", "606060", "808080"),
    ("A", True, "FFFFFF", "DCDCDC", "000080", "408040", "000080"),
    ("B", True, "FFFFFF", "DCDCDC", "000080", "408040", "000080"),
    ("C", True, "DCDCDC", "C4C4C4", "000080", "408040", "000080"),
    ("D", True, "FFFFFF", "DCDCDC", "000080", "408040", "000080"),
    ("A", True, "FFFFFF", "DCDCFF", "000080", "000080", "000080"),
    ("B", True, "FFFFFF", "DCDCFF", "000080", "408040", "000080"),
    ("C", True, "FFFFFF", "DCDCFF", "000080", "408040", "000080"),
    ("D", True, "FFFFFF", "DCDCFF", "000080", "000080", "0000FF"),
    ("A", True, "FFFFFF", "DCFFDC", "408040", "008000", "408040"),
    ("B", True, "FFFFFF", "DCFFDC", "408040", "008000", "408040"),
    ("C", True, "FFFFFF", "DCFFDC", "408040", "008000", "408040"),
    ("D", True, "FFFFFF", "DCFFDC", "408040", "008000", "408040"),
    ("A", True, "FFFFFF", "C4C4C4", "FF8000", "FF8000", "FFFFFF"),
    ("B", True, "FFFFFF", "C4C4C4", "FF8000", "FF8000", "FFFFFF"),
    ("C", True, "FFFFFF", "C4C4C4", "FF8000", "FF8000", "FFFFFF"),
    ("D", True, "FFFFFF", "C4C4C4", "FF8000", "FF8000", "FFFFFF"),
]


def expected(style, n_rows=4, n_cols=4):
    """Each row's cell fills, and whether the row is the header row."""
    layout, alternating, body, alternate, header_row, header_column, footer = style
    headers = 0 if layout == "C" else 1
    footers = 1 if layout == "D" else 0
    first_column = layout in ("A", "D")
    rows = []
    for i in range(n_rows):
        if i < headers:
            rows.append(([header_row] * n_cols, True))
        elif i >= n_rows - footers:
            rows.append(([footer] * n_cols, False))
        else:
            colour = alternate if alternating and (i - headers) % 2 == 1 else body
            rows.append(([header_column if first_column and c == 0 else colour for c in range(n_cols)], False))
    return rows


