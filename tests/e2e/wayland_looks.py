#!/usr/bin/env python3
"""Reads screenshots of the main screen taken one after the other on a Wayland
compositor, where each step of the screen's animations was copied by the
program into its window's image, and checks what they show:

- the main screen is drawn: its blue answers are there;
- the fading caption is one line of text in the caption's own colours, the
  window's background blended towards its full colour and nothing else, at
  the same place in every shot, and it shows at least three of its steps;
- something else moves too (the lamps, the blinking title, the clock).

usage: wayland_looks.py FULL_COLOUR SHOT.png...   (FULL_COLOUR as RRGGBB)
Prints one line per finding; exits 1 on the first that fails.
"""

import subprocess
import sys
from collections import Counter


def read(path):
    """The shot's width, height and rows of (r, g, b), by ImageMagick."""
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields, position = [], 0
    while len(fields) < 4:
        end = position
        while data[end:end + 1] not in (b" ", b"\n", b"\t", b"\r"):
            end += 1
        if end > position:
            fields.append(data[position:end])
        position = end + 1
    width, height, depth = int(fields[1]), int(fields[2]), int(fields[3])
    if fields[0] != b"P6" or depth != 255:
        raise SystemExit(f"{path}: not an 8-bit picture")
    pixels = data[position:position + width * height * 3]
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def on_fade(pixel, background, full, tolerance=3.0):
    """How far along from the background to the full colour the pixel lies,
    or None when it lies off that line."""
    direction = [f - b for f, b in zip(full, background)]
    length = sum(d * d for d in direction)
    along = sum((p - b) * d for p, b, d in zip(pixel, background, direction)) / length
    nearest = [b + along * d for b, d in zip(background, direction)]
    off = sum((p - n) ** 2 for p, n in zip(pixel, nearest)) ** 0.5
    return along if off <= tolerance and -0.02 <= along <= 1.02 else None


def main():
    full = tuple(int(sys.argv[1][i:i + 2], 16) for i in (0, 2, 4))
    shots = [read(path) for path in sys.argv[2:]]
    if len(shots) < 4:
        fail("fewer than four shots to compare")
    width, height = shots[0][0], shots[0][1]
    # The window's background is the colour most of the window shows; the
    # desktop around it is black.
    counts = Counter(p for p in (pixel for row in shots[0][2] for pixel in row) if p != (0, 0, 0))
    background = counts.most_common(1)[0][0]
    print(f"background {background[0]:02X}{background[1]:02X}{background[2]:02X}")

    blue = sum(1 for row in shots[0][2] for p in row if p == (0, 0, 255))
    if blue < 1000:
        fail(f"the main screen's blue answers are not drawn ({blue} blue pixels)")
    print(f"the answers are drawn ({blue} blue pixels)")

    # The caption: the widest line of pixels well on the way from the
    # background to the full colour. The clock's digits and a button's
    # glyph are of that colour too, in lines of their own, much shorter.
    boxes = []
    for _, _, rows in shots:
        found = {}
        for y, row in enumerate(rows):
            on_line = [(x, along) for x, p in enumerate(row) if p != background and p != (0, 0, 0)
                       and (along := on_fade(p, background, full)) is not None and along >= 0.15]
            if len(on_line) >= 3:
                found[y] = on_line
        bands, band = [], []
        for y in sorted(found):
            if band and y != band[-1] + 1:
                bands.append(band)
                band = []
            band.append(y)
        if band:
            bands.append(band)
        if not bands:
            continue
        widest = max(bands, key=lambda rows_of_band: sum(len(found[y]) for y in rows_of_band))
        xs = [x for y in widest for x, _ in found[y]]
        boxes.append(((min(xs), widest[0], max(xs), widest[-1]),
                      round(max(along for y in widest for _, along in found[y]) * 15)))
    if not boxes:
        fail("no shot shows the fading caption")
    # While the caption is at its faintest the clock's line is the widest:
    # the caption's lines are those level with the widest of all.
    widest = max((box for box, _ in boxes), key=lambda box: box[2] - box[0])
    caption = [(box, step) for box, step in boxes if box[1] <= widest[3] and box[3] >= widest[1]]
    steps = {step for _, step in caption}
    if len(caption) < 2:
        fail("the fading caption shows in fewer than two shots")
    union = (min(b[0] for b, _ in caption), min(b[1] for b, _ in caption),
             max(b[2] for b, _ in caption), max(b[3] for b, _ in caption))
    caption_width, caption_height = union[2] - union[0] + 1, union[3] - union[1] + 1
    print(f"the caption lies in {caption_width} x {caption_height} at {union[0]},{union[1]}; steps seen: {sorted(steps)}")
    if not (300 <= caption_width <= 800 and 12 <= caption_height <= 40):
        fail("the caption's pixels do not make one line of text")
    # A step drawn at another place, or another picture's pixels, would
    # leave colours off the caption's fade, or letters whose shading does
    # not follow the step: the text's edges cover the same part of each
    # pixel at every step, so a pixel's place along the fade, over the
    # step's own, is the same in every shot.
    def alongs(rows):
        return {(x, y): on_fade(rows[y][x], background, full, tolerance=6.0)
                for y in range(union[1], union[3] + 1) for x in range(union[0], union[2] + 1)}

    shaded = []
    for index, (_, _, rows) in enumerate(shots):
        places = alongs(rows)
        for (x, y), along in places.items():
            if rows[y][x] != background and along is None:
                fail(f"shot {index + 1}: pixel {x},{y} of the caption shows {rows[y][x]}, off its fade")
        step = max(along for along in places.values() if along is not None)
        if step >= 0.3:
            shaded.append((index, step, places))
    if not shaded:
        fail("no shot shows the caption at a third of its colour or more")
    reference_index, reference_step, reference = max(shaded, key=lambda entry: entry[1])
    for index, step, places in shaded:
        for place, along in places.items():
            if abs(along / step - reference[place] / reference_step) > 0.2:
                fail(f"shot {index + 1}: pixel {place[0]},{place[1]} is shaded {along / step:.2f} of its step,"
                     f" {reference[place] / reference_step:.2f} in shot {reference_index + 1}")
    if len(steps) < 3:
        fail(f"the caption shows fewer than three of its steps: {sorted(steps)}")
    print(f"every pixel of the caption lies on its fade in every shot, shaded alike in {len(shaded)} of them")

    def outside_caption_differs(a, b):
        for y in range(height):
            if a[y] == b[y]:
                continue
            if any(a[y][x] != b[y][x] for x in range(width)
                   if not (union[0] <= x <= union[2] and union[1] <= y <= union[3])):
                return True
        return False

    moved = sum(1 for (_, _, a), (_, _, b) in zip(shots, shots[1:]) if outside_caption_differs(a, b))
    if moved == 0:
        fail("nothing but the caption changes from one shot to the next")
    print(f"the rest of the screen changed between {moved} pairs of shots")


if __name__ == "__main__":
    main()
