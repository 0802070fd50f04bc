#!/usr/bin/python3
"""Reads a running program through AT-SPI, the stack that screen readers use.

usage: screen_reader.py tree PID     prints the program's tree: one line per
                                     object, "role|name", indented two spaces
                                     a level, its windows at the left margin
       screen_reader.py listen       prints "listening|" once it listens, then
                                     "event|name" for each window activated,
                                     until stopped
       screen_reader.py spoken LOG OFFSET
                                     prints what Orca spoke, by its debug log
                                     from that byte on: one utterance a line,
                                     its own line breaks made spaces
"""
import re
import sys
import time

import pyatspi


def application(pid, seconds=20):
    """The program's application object, once it shows a window."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for candidate in pyatspi.Registry.getDesktop(0):
            try:
                if candidate is not None and candidate.get_process_id() == pid and candidate.childCount > 0:
                    return candidate
            except Exception:
                pass  # an application that went on the way
        time.sleep(0.2)
    sys.exit(f"no application with process id {pid} on the accessibility bus")


def print_tree(node, depth):
    print("  " * depth + f"{node.getRoleName()}|{node.name}")
    for child in node:
        if child is not None:
            print_tree(child, depth + 1)


def listen():
    def heard(event):
        print(f"{event.type}|{event.source.name}", flush=True)

    pyatspi.Registry.registerEventListener(heard, "window:activate")
    print("listening|", flush=True)
    pyatspi.Registry.start()


# An utterance in Orca's debug log: "HH:MM:SS.micro - SPEECH OUTPUT: '...'"
# followed by the voice's settings, or by nothing; the text may hold line
# breaks.
UTTERANCE = re.compile(r"^[0-9:.]+ - SPEECH OUTPUT: '(.*?)' ?(?:\{[^\n]*\})?$", re.M | re.S)


def print_spoken(log, offset):
    with open(log, "rb") as file:
        file.seek(offset)
        text = file.read().decode("utf-8", "replace")
    for utterance in UTTERANCE.finditer(text):
        print(" ".join(utterance.group(1).split()))


if __name__ == "__main__":
    if sys.argv[1:2] == ["tree"] and len(sys.argv) == 3:
        for window in application(int(sys.argv[2])):
            print_tree(window, 0)
    elif sys.argv[1:] == ["listen"]:
        listen()
    elif sys.argv[1:2] == ["spoken"] and len(sys.argv) == 4:
        print_spoken(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
