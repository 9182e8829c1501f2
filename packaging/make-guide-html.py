#!/usr/bin/env python3
"""Writes the musician's guide (docs/guide.md) as a web page any browser opens offline:

    python3 packaging/make-guide-html.py <output folder>

gives <output folder>/guide.html and the pictures it shows, under images/. The Windows
installer installs it and offers to open it on its last page. Needs Debian's
python3-markdown. The same guide.md always gives the same page.
"""

import html
import pathlib
import re
import shutil
import sys

import markdown

ROOT = pathlib.Path(__file__).resolve().parents[1]
GUIDE = ROOT / "docs" / "guide.md"

# The window's colours: navy ground, pale lime headings, lime links.
STYLE = """
body { margin: 0 auto; max-width: 46em; padding: 1.5em 2em 4em; background: #1a1a2e; color: #e6e8f0;
       font: 16px/1.55 "Segoe UI", "DejaVu Sans", sans-serif; }
h1, h2, h3 { color: #f1ffcc; line-height: 1.25; }
h2 { margin-top: 2em; border-bottom: 1px solid rgba(241, 255, 204, 0.2); padding-bottom: 0.2em; }
a { color: #cfe68e; }
img { max-width: 100%; height: auto; border-radius: 6px; }
code { background: #11111e; padding: 0.1em 0.3em; border-radius: 3px; }
table { border-collapse: collapse; }
th, td { border: 1px solid rgba(241, 255, 204, 0.2); padding: 0.3em 0.6em; text-align: left; }
"""


def main(argv):
    if len(argv) != 2:
        raise SystemExit("usage: make-guide-html.py <output folder>")
    out = pathlib.Path(argv[1])
    text = GUIDE.read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["toc", "tables", "fenced_code"], output_format="html")
    title = next((line[2:].strip() for line in text.splitlines() if line.startswith("# ")), "Velloran")
    page = (f'<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n")
    out.mkdir(parents=True, exist_ok=True)
    (out / "guide.html").write_text(page, encoding="utf-8")
    # Only the pictures the guide shows, from the folder it names them in.
    pictures = sorted(set(re.findall(r'<img[^>]* src="(images/[^"]+)"', body)))
    for picture in pictures:
        source = GUIDE.parent / picture
        if not source.is_file():
            raise SystemExit(f"the guide shows {picture}, which {GUIDE.parent} lacks")
        (out / picture).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, out / picture)
    print(f"wrote {out / 'guide.html'} with {len(pictures)} pictures")


if __name__ == "__main__":
    main(sys.argv)
