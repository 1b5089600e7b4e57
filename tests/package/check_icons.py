#!/usr/bin/python3
"""The installed icons as the desktops load them: each one gdk-pixbuf recognises as SVG by its
first bytes (GNOME's AppIndicator extension draws "..." for an icon it cannot recognise) and
renders at the tray's sizes, and librsvg's converter renders too. The symbolic icon is what GTK and
KDE recolour: its <svg> comes within the first 100 bytes, it has no raster image and no stroke, and
it is drawn in one colour.

    check_icons.py ICON.svg [ICON.svg ...]   (names ending in -symbolic.svg get the extra checks)
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SIZES = (16, 22, 24, 32, 48)


def check(path):
    problems = []
    info, width, height = GdkPixbuf.Pixbuf.get_file_info(str(path))
    if info is None or info.get_name() != "svg":
        return [f"gdk-pixbuf does not recognise it as SVG ({info and info.get_name()})"]
    for size in SIZES:
        pixbuf = GdkPixbuf.Pixbuf.new_from_file_at_size(str(path), size, size)
        if (pixbuf.get_width(), pixbuf.get_height()) != (size, size):
            problems.append(f"gdk-pixbuf drew it {pixbuf.get_width()}x{pixbuf.get_height()} "
                            f"at {size}")
    with tempfile.TemporaryDirectory() as scratch:
        png = Path(scratch) / "icon.png"
        converted = subprocess.run(["rsvg-convert", "-w", "24", "-h", "24", "-o", str(png),
                                    str(path)], capture_output=True, text=True)
        if converted.returncode != 0 or not png.stat().st_size:
            problems.append(f"rsvg-convert failed: {converted.stderr.strip()}")
    if path.name.endswith("-symbolic.svg"):
        text = path.read_text()
        if "<svg" not in text[:100]:
            problems.append("<svg is not within its first 100 bytes")
        if re.search(r"<image\b|data:image/", text):
            problems.append("it holds a raster image")
        if re.search(r"\bstroke\s*[=:]", text):
            problems.append("it has strokes, which panels do not recolour")
        colours = set(re.findall(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b", text))
        if len(colours) > 1:
            problems.append(f"it has several colours: {sorted(colours)}")
    return problems


def main(paths):
    failed = False
    for name in paths:
        path = Path(name)
        problems = check(path)
        print(f"icon {path}: {'; '.join(problems) if problems else 'loads'}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
