"""Where the popover's buttons are, from the player screen's layout (resources/Main.ui) and the
popover window's geometry, for scenarios that click them with the pointer (on a desktop with the
accessibility bus, palmora_e2e.atspi finds them by name instead).

The layout gives the screen's margins, the order of the rows and each button's icon size. A
button is its icon plus the style's padding, centred in its row, so a point half an icon in from
the edge the layout puts the button against lies inside the button whatever the padding.
"""

import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from functools import lru_cache
from pathlib import Path

MAIN_UI = Path(__file__).resolve().parents[3] / "resources" / "Main.ui"


class LayoutError(RuntimeError):
    """Main.ui no longer has the shape these points are worked out from."""


@dataclass(frozen=True)
class Screen:
    """What the points are worked out from: the screen's margins by side, the bottom row's
    buttons as (name, icon size) from left to right, and the settings button's icon size."""

    margins: dict
    bottom_row: tuple
    settings_icon: tuple


def share_button(popover):
    """A point (x, y) inside the share button of the popover at `popover` (x11.Geometry): the
    first button of the bottom row, whose height is the tallest button's."""
    screen = _screen()
    name, (width, _) = screen.bottom_row[0]
    if name != "shareBtn":
        raise LayoutError(f"{MAIN_UI}: the bottom row starts with {name}, not the share button")
    tallest = max(height for _, (_, height) in screen.bottom_row)
    return (popover.x + screen.margins["left"] + width // 2,
            popover.y + popover.height - screen.margins["bottom"] - tallest // 2)


def margins():
    """The screen's margins around its rows, {"left": .., "top": .., "right": .., "bottom": ..},
    in logical pixels."""
    return dict(_screen().margins)


def settings_button(popover):
    """A point (x, y) inside the settings button of the popover at `popover` (x11.Geometry): in
    the top row, against its top right corner."""
    screen = _screen()
    width, height = screen.settings_icon
    return (popover.x + popover.width - screen.margins["right"] - width // 2,
            popover.y + screen.margins["top"] + height // 2)


@lru_cache(maxsize=None)
def _screen():
    root = ElementTree.parse(MAIN_UI).getroot()
    layout = root.find("widget/layout")
    if layout is None or layout.get("name") != "screenLayout":
        raise LayoutError(f"{MAIN_UI}: no screen layout")
    margins = {side: _number(layout, f"{side}Margin")
               for side in ("left", "top", "right", "bottom")}
    rows = layout.findall("item")
    bottom = rows[-1].find("layout")
    if bottom is None or bottom.get("name") != "buttonRow":
        raise LayoutError(f"{MAIN_UI}: the bottom row is not the button row")
    buttons = tuple((widget.get("name"), _icon_size(widget))
                    for widget in bottom.findall("item/widget"))
    settings = [item for item in rows[0].findall("layout/item")
                if item.find("widget[@name='settingsBtn']") is not None]
    if not settings or settings[0].get("alignment") != "Qt::AlignRight|Qt::AlignTop":
        raise LayoutError(f"{MAIN_UI}: the settings button is not in the top right corner")
    return Screen(margins, buttons, _icon_size(settings[0].find("widget")))


def _number(layout, name):
    element = layout.find(f"property[@name='{name}']/number")
    if element is None:
        raise LayoutError(f"{MAIN_UI}: {layout.get('name')} has no {name}")
    return int(element.text)


def _icon_size(widget):
    size = widget.find("property[@name='iconSize']/size")
    if size is None:
        raise LayoutError(f"{MAIN_UI}: {widget.get('name')} has no icon size")
    return int(size.find("width").text), int(size.find("height").text)
