#!/usr/bin/env python3
"""Reads an .xlsx workbook with openpyxl and prints, as JSON, the same view
of it that read_xls.py gives of an .xls: sheet names, column widths and every
non-empty cell (kind, value, number format, bold), plus what openpyxl warned
about and whether the zip container is sound.

Usage: read_xlsx.py WORKBOOK.xlsx
"""

import json
import sys
import warnings
import zipfile

import openpyxl
from openpyxl.utils import column_index_from_string
from openpyxl.utils.datetime import to_excel


def cell_json(cell):
    value = cell.value
    out = {
        "r": cell.row - 1,
        "c": cell.column - 1,
        "f": cell.number_format,
        "b": bool(cell.font is not None and cell.font.b),
    }
    if isinstance(value, str):
        out["k"], out["v"] = "text", value
    elif isinstance(value, bool):
        out["k"], out["v"] = "bool", value
    elif hasattr(value, "year"):  # datetime: a number under a date format
        out["k"], out["v"] = "date", to_excel(value)
        out["iso"] = value.strftime("%Y-%m-%dT%H:%M:%S.") + "%03d" % (value.microsecond // 1000)
    else:
        out["k"], out["v"] = "number", value
    return out


def main():
    path = sys.argv[1]
    problems = []
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        if bad:
            problems.append("corrupt member " + bad)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    result = {"container": {"problems": problems}, "sheets": []}
    for sheet in book.worksheets:
        widths = {}
        for key, dim in sheet.column_dimensions.items():
            if dim.width is None or not dim.customWidth:
                continue
            first = dim.min or column_index_from_string(key)
            for col in range(first, (dim.max or first) + 1):
                widths[str(col - 1)] = dim.width
        cells = [cell_json(cell) for row in sheet.iter_rows() for cell in row if cell.value is not None]
        result["sheets"].append({
            "name": sheet.title,
            "nrows": sheet.max_row if cells else 0,
            "ncols": sheet.max_column if cells else 0,
            "widths": widths,
            "cells": cells,
        })
    result["log"] = "".join("%s\n" % w.message for w in caught)
    sys.stdout.write(json.dumps(result))


if __name__ == "__main__":
    main()
