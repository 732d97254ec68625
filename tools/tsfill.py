#!/usr/bin/env python3
"""Fills translations into a Qt catalogue from a JSON file of
{"context": {"source text": "translation"}} (or a list of [context, source,
translation]); texts not given keep what they have. Prints what is still
untranslated. Usage: tsfill.py CATALOGUE.ts TRANSLATIONS.json"""
import json
import sys
import xml.etree.ElementTree as ET


def main():
    ts, table = sys.argv[1], json.load(open(sys.argv[2], encoding="utf-8"))
    if isinstance(table, list):
        pairs = {}
        for context, source, text in table:
            pairs.setdefault(context, {})[source] = text
        table = pairs
    tree = ET.parse(ts)
    left = 0
    for context in tree.getroot().iter("context"):
        given = table.get(context.findtext("name"), {})
        for m in context.iter("message"):
            t = m.find("translation")
            if t is None:
                t = ET.SubElement(m, "translation")
            source = m.findtext("source")
            if source in given:
                t.text = given[source]
                t.attrib.pop("type", None)
            if t.get("type") == "unfinished" or not (t.text or "").strip():
                left += 1
                print("untranslated:", context.findtext("name"), repr(source))
    body = ET.tostring(tree.getroot(), encoding="unicode")
    with open(ts, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")
    print(f"{left} left")


if __name__ == "__main__":
    main()
