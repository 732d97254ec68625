#!/usr/bin/env python3
"""Every text of the sources that goes through the catalogues has a finished
translation in each language: lupdate reads the sources into copies of the
catalogues, and any text missing from a catalogue, left unfinished or with
an empty translation fails, by name."""
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def messages(ts):
    out = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            source = m.findtext("source")
            t = m.find("translation")
            if m.get("numerus") == "yes":
                forms = [f.text or "" for f in t.iter("numerusform")] if t is not None else []
                text = "" if not forms or not all(forms) else forms[0]
            else:
                text = (t.text or "") if t is not None else ""
            state = t.get("type") if t is not None else "unfinished"
            out[(name, source)] = (text, state)
    return out


def main():
    lupdate, src, *catalogues = sys.argv[1:]
    sources = sorted(str(p) for p in Path(src).rglob("*") if p.suffix in (".cpp", ".h"))
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        lst = Path(tmp) / "sources.lst"
        lst.write_text("\n".join(sources) + "\n")
        for ts in catalogues:
            copy = Path(tmp) / Path(ts).name
            shutil.copy(ts, copy)
            run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", "-I", src, "@" + str(lst),
                                  "-ts", str(copy)], capture_output=True, text=True, timeout=300)
            if run.returncode != 0:
                print(run.stdout + run.stderr)
                return 1
            committed = messages(ts)
            for (context, source), (text, state) in sorted(messages(copy).items()):
                where = f"{Path(ts).name}: [{context}] {source!r}"
                if (context, source) not in committed:
                    problems.append(where + " is not in the catalogue (run ./dev tr and translate it)")
                elif state in ("unfinished", "vanished", "obsolete") or not text.strip():
                    problems.append(where + " has no finished translation")
    for p in problems:
        print(p)
    print(f"{len(problems)} text(s) without a translation" if problems else "every text is translated")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
