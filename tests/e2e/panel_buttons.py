#!/usr/bin/python3
"""Reads a desktop panel's buttons through AT-SPI, as a screen reader does.

usage: panel_buttons.py NAME    prints each button of the panel program NAME
                                that shows on the display, one a line:
                                "left top width height|label", the button's
                                place on the display and the text it says
"""
import sys
import time

import pyatspi

# The kinds of button that panels make their task buttons of: GTK's toggle
# buttons (Xfce, LXDE), Qt's checkable tool buttons (LXQt), push buttons.
BUTTONS = {pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON}


def panel(name, seconds=20):
    """The panel's application object, once it shows a window."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for candidate in pyatspi.Registry.getDesktop(0):
            try:
                if candidate is not None and candidate.name == name and candidate.childCount > 0:
                    return candidate
            except Exception:
                pass  # an application that went on the way
        time.sleep(0.2)
    sys.exit(f"no application named {name} on the accessibility bus")


def buttons(node):
    try:
        if node.getRole() != pyatspi.ROLE_APPLICATION and not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        if node.getRole() in BUTTONS:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            yield f"{box.x} {box.y} {box.width} {box.height}|{node.name}"
        for child in node:
            if child is not None:
                yield from buttons(child)
    except Exception:
        return  # a button that went while it was read


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for line in buttons(panel(sys.argv[1])):
        print(line)
