"""How sharp a picture's edges are, to tell an image drawn at the screen's resolution from one
drawn at a lower one and scaled up: the variance of the Laplacian of its grey levels. A scaled-up
picture has soft edges, so its second derivative is small and varies little.

    reference = render_svg(LOGO_SVG, (400, 88), opacity=0.4)
    box, crop = locate(screenshot_grey, reference, near=(100, 28))
    ratio = laplacian_variance(crop) / laplacian_variance(reference)
"""

import subprocess
import tempfile
from pathlib import Path

import numpy
from PIL import Image

RESOURCES = Path(__file__).resolve().parents[3] / "resources" / "images"


def grey(rgb):
    """Luma (0..255, float) of an RGB array."""
    rgb = numpy.asarray(rgb, dtype=numpy.float64)
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def load_grey(png):
    with Image.open(png) as image:
        return grey(image.convert("RGB"))


def render_svg(svg, size, opacity=1.0, scale_from=None):
    """The SVG rendered by librsvg at `size` (width, height) in pixels, laid at `opacity` on
    white, as grey levels. With `scale_from` (a smaller size) it is rendered at that size and
    scaled up bilinearly to `size`, as a 1x image drawn on a 2x screen would be."""
    width, height = scale_from or size
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch) / "render.png"
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(out),
                        str(svg)], check=True, capture_output=True)
        with Image.open(out) as image:
            image = image.convert("RGBA")
            if scale_from:
                image = image.resize(size, Image.BILINEAR)
            rgba = numpy.asarray(image, dtype=numpy.float64)
    alpha = rgba[..., 3:4] / 255.0 * opacity
    return grey(255.0 * (1 - alpha) + rgba[..., :3] * alpha)


def locate(picture, reference, near, reach=8):
    """Where `reference` lies in `picture` (both grey arrays), searched within `reach` pixels of
    `near` (x, y): the offset with the least mean difference. Returns ((x, y), the crop)."""
    height, width = reference.shape
    best = None
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            x, y = near[0] + dx, near[1] + dy
            if x < 0 or y < 0 or y + height > picture.shape[0] or x + width > picture.shape[1]:
                continue
            crop = picture[y:y + height, x:x + width]
            score = float(numpy.mean(numpy.abs(crop - reference)))
            if best is None or score < best[0]:
                best = (score, (x, y), crop)
    if best is None:
        raise ValueError(f"a {width}x{height} reference does not fit near {near}")
    return best[1], best[2]


def laplacian_variance(picture):
    """Variance of the 4-neighbour Laplacian over the inside of a grey array."""
    p = numpy.asarray(picture, dtype=numpy.float64)
    laplacian = (p[:-2, 1:-1] + p[2:, 1:-1] + p[1:-1, :-2] + p[1:-1, 2:] - 4 * p[1:-1, 1:-1])
    return float(laplacian.var())
