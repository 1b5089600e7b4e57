"""Reading the text a window shows, from a screenshot, with tesseract.

For text that the accessibility bus cannot give (palmora_e2e.atspi reads the popover's labels):
what a listener reads is then checked the way a listener reads it, from the pixels."""

import difflib
import re
import subprocess
import unicodedata


def read_text(png, geometry=None, scale=3):
    """The text in the PNG (or its `geometry` region), one string per non-empty line."""
    args = ["convert", str(png)]
    if geometry is not None:
        args += ["-crop", f"{geometry.width}x{geometry.height}+{geometry.x}+{geometry.y}",
                 "+repage"]
    args += ["-resize", f"{scale * 100}%", "-colorspace", "Gray", "png:-"]
    image = subprocess.run(args, capture_output=True, check=True).stdout
    lines = []
    # Two page layouts (sparse text, one column) read small grey lines that either one alone
    # sometimes misses; a line found by either counts.
    for layout in ("11", "4"):
        out = subprocess.run(["tesseract", "stdin", "stdout", "--psm", layout], input=image,
                             capture_output=True, check=True).stdout.decode("utf-8", "replace")
        lines += [line.strip() for line in out.splitlines() if line.strip()]
    return lines


def fold(text):
    """Upper-case letters and digits without accents, single spaces: what OCR can tell apart."""
    plain = "".join(c for c in unicodedata.normalize("NFKD", text) if not unicodedata.combining(c))
    return " ".join(re.sub(r"[^A-Z0-9]+", " ", plain.upper()).split())


def shows(lines, expected, ratio=0.85):
    """Whether one of the OCR lines reads as `expected` (folded, allowing a few misread
    characters)."""
    want = fold(expected)
    return any(difflib.SequenceMatcher(None, fold(line), want).ratio() >= ratio
               for line in lines)


def locate(png, word, geometry=None, scale=3):
    """Where the PNG (or its `geometry` region) shows `word`, as (x, y) of its centre in the
    PNG's pixels, or None: for clicking a menu item that only the screen shows."""
    args = ["convert", str(png)]
    left, top = 0, 0
    if geometry is not None:
        args += ["-crop", f"{geometry.width}x{geometry.height}+{geometry.x}+{geometry.y}",
                 "+repage"]
        left, top = geometry.x, geometry.y
    args += ["-resize", f"{scale * 100}%", "-colorspace", "Gray", "png:-"]
    image = subprocess.run(args, capture_output=True, check=True).stdout
    out = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "11", "tsv"], input=image,
                         capture_output=True, check=True).stdout.decode("utf-8", "replace")
    want = fold(word)
    for row in out.splitlines()[1:]:
        fields = row.split("\t")
        if len(fields) == 12 and fold(fields[11]) == want:
            x, y, width, height = (int(v) for v in fields[6:10])
            return left + (x + width // 2) // scale, top + (y + height // 2) // scale
    return None
