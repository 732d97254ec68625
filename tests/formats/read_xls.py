#!/usr/bin/env python3
"""Reads an .xls workbook with xlrd and prints, as JSON, what the C++ tests
compare: sheet names, column widths and every non-empty cell (kind, value,
number format, bold), plus what xlrd logged and a few structural checks of
the compound file and of the shared-string index that xlrd does not make.

Usage: read_xls.py WORKBOOK.xls
"""

import io
import json
import struct
import sys

import xlrd
from xlrd import compdoc

KINDS = {
    xlrd.XL_CELL_TEXT: "text",
    xlrd.XL_CELL_NUMBER: "number",
    xlrd.XL_CELL_DATE: "date",
    xlrd.XL_CELL_BOOLEAN: "bool",
    xlrd.XL_CELL_ERROR: "error",
    xlrd.XL_CELL_BLANK: "blank",
}

END_OF_CHAIN = 0xFFFFFFFE
FREE = 0xFFFFFFFF
FAT_SECTOR = 0xFFFFFFFD
DIFAT_SECTOR = 0xFFFFFFFC
MAX_RECORD = 8224
SST, CONTINUE, EXTSST, EOF = 0x00FC, 0x003C, 0x00FF, 0x000A


def container_facts(mem):
    """FAT sectors listed by header and DIFAT, and marked as such in the FAT."""
    problems = []
    fat_count, = struct.unpack_from("<I", mem, 44)
    difat_first, difat_count = struct.unpack_from("<II", mem, 68)
    listed = list(struct.unpack_from("<109I", mem, 76))
    difat_sids = []
    sid = difat_first
    while sid != END_OF_CHAIN and len(difat_sids) <= difat_count:
        entries = struct.unpack_from("<128I", mem, 512 + 512 * sid)
        difat_sids.append(sid)
        listed.extend(entries[:127])
        sid = entries[127]
    if len(difat_sids) != difat_count:
        problems.append("DIFAT chain has %d sectors, header says %d" % (len(difat_sids), difat_count))
    fat_sids = [s for s in listed if s != FREE]
    if len(fat_sids) != fat_count:
        problems.append("%d FAT sectors listed, header says %d" % (len(fat_sids), fat_count))
    fat = []
    for s in fat_sids:
        fat.extend(struct.unpack_from("<128I", mem, 512 + 512 * s))
    problems += ["FAT sector %d not marked" % s for s in fat_sids if fat[s] != FAT_SECTOR]
    problems += ["DIFAT sector %d not marked" % s for s in difat_sids if fat[s] != DIFAT_SECTOR]
    if (len(mem) - 512) % 512:
        problems.append("file is not a whole number of sectors")
    return {"fat_sectors": fat_count, "difat_sectors": difat_count, "problems": problems}


def sst_string_starts(records, first):
    """(stream position, offset in its record including the header) of each
    SST string, following the strings across CONTINUE records."""
    chain = [records[first]]
    k = first + 1
    while k < len(records) and records[k][1] == CONTINUE:
        chain.append(records[k])
        k += 1
    pos, _, data = chain[0]
    unique, = struct.unpack_from("<I", data, 4)
    rec, off = 0, 8
    starts = []
    for _ in range(unique):
        if off == len(chain[rec][2]):
            rec, off = rec + 1, 0
        pos, _, data = chain[rec]
        if off + 3 > len(data):
            raise ValueError("string header split across records")
        starts.append((pos + 4 + off, off + 4))
        cch, flags = struct.unpack_from("<HB", data, off)
        off += 3
        extra = 0
        if flags & 0x08:
            extra += 4 * struct.unpack_from("<H", data, off)[0]
            off += 2
        if flags & 0x04:
            extra += struct.unpack_from("<I", data, off)[0]
            off += 4
        width = 2 if flags & 0x01 else 1
        while cch:
            if off == len(data):
                rec, off = rec + 1, 0
                pos, _, data = chain[rec]
                width = 2 if data[0] & 0x01 else 1
                off = 1
            n = min(cch, (len(data) - off) // width)
            if n == 0:
                raise ValueError("character split across records")
            off += n * width
            cch -= n
        off += extra
    return starts, len(chain) - 1


def stream_facts(stream):
    """Record lengths, and EXTSST pointing at the strings it claims to."""
    problems = []
    records = []
    pos = 0
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        if length > MAX_RECORD:
            problems.append("record 0x%04X at %d has %d bytes" % (rid, pos, length))
        records.append((pos, rid, stream[pos + 4:pos + 4 + length]))
        pos += 4 + length
    facts = {"sst_continue_records": 0, "extsst_buckets": 0}
    sst = [i for i, r in enumerate(records) if r[1] == SST]
    ext = [i for i, r in enumerate(records) if r[1] == EXTSST]
    if len(sst) != 1 or len(ext) != 1:
        problems.append("expected one SST and one EXTSST record")
        return facts, problems
    starts, facts["sst_continue_records"] = sst_string_starts(records, sst[0])
    data = records[ext[0]][2]
    per_bucket, = struct.unpack_from("<H", data, 0)
    unique = len(starts)
    if per_bucket != max(unique // 128 + 1, 8):
        problems.append("EXTSST bucket size %d for %d strings" % (per_bucket, unique))
    buckets = (len(data) - 2) // 8
    facts["extsst_buckets"] = buckets
    if buckets != (unique + per_bucket - 1) // per_bucket:
        problems.append("EXTSST has %d buckets for %d strings" % (buckets, unique))
    for b in range(buckets):
        ib, cb = struct.unpack_from("<IH", data, 2 + 8 * b)
        if b * per_bucket < unique and (ib, cb) != starts[b * per_bucket]:
            problems.append("EXTSST bucket %d points at %r, string starts at %r"
                            % (b, (ib, cb), starts[b * per_bucket]))
    return facts, problems


def cell_json(book, sheet, r, c):
    cell = sheet.cell(r, c)
    xf = book.xf_list[cell.xf_index]
    out = {
        "r": r,
        "c": c,
        "k": KINDS.get(cell.ctype, str(cell.ctype)),
        "v": cell.value,
        "f": book.format_map[xf.format_key].format_str,
        "b": book.font_list[xf.font_index].weight >= 700,
    }
    if cell.ctype == xlrd.XL_CELL_DATE:
        when = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
        out["iso"] = when.strftime("%Y-%m-%dT%H:%M:%S.") + "%03d" % (when.microsecond // 1000)
    return out


def main():
    with open(sys.argv[1], "rb") as f:
        mem = f.read()
    log = io.StringIO()
    book = xlrd.open_workbook(file_contents=mem, formatting_info=True, logfile=log)
    result = {
        "codepage": book.codepage,
        "datemode": book.datemode,
        "container": container_facts(mem),
        "sheets": [],
    }
    stream = compdoc.CompDoc(mem, logfile=log).get_named_stream("Workbook")
    result["stream"], result["stream_problems"] = stream_facts(stream)
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
                    cells.append(cell_json(book, sheet, r, c))
        result["sheets"].append({
            "name": sheet.name,
            "nrows": sheet.nrows,
            "ncols": sheet.ncols,
            "widths": {str(col): info.width / 256.0 for col, info in sheet.colinfo_map.items()},
            "hidden": sorted(col for col, info in sheet.colinfo_map.items() if info.hidden),
            "cells": cells,
        })
    result["log"] = log.getvalue()
    sys.stdout.write(json.dumps(result))


if __name__ == "__main__":
    main()
