#!/usr/bin/env python3
"""Random line traces, painted by our raster and by the reference replayer.

Usage: tests/oracle/random_lines.py [--cases N] [--mode MODE] [--seed S]
                                    [--build DIR] [--keep DIR]

Modes:
  figures  lines and closed triangles, solid pens of width 1..5, endpoints in
           0..W and 0..H, each drawn four times mirrored, piling up on a
           surface of 640x480 .. 3840x2160 (the default)
  clip     cosmetic and wide lines whose ends lie far outside the surface
  wide     widths 2..40, short and degenerate segments, zero-length ones,
           long polylines, all directions
  styled   dashed, dotted, null and inside-frame pens, widths 0..3
  all      every mode above

Each case is painted on a fresh white surface and dumped; the report gives,
per mode, the share of identical pixels and of cases that match entirely.
Needs Debian's mingw-w64 and wine64 for the reference replayer.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle_cases  # noqa: E402
from oracle_cases import SIZES, colour  # noqa: E402


def polyline(points):
    return "Polyline %d %s" % (len(points), " ".join("%d %d" % p for p in points))


def line_calls(rng, points):
    """The points as one Polyline, or now and then as MoveTo and LineTo calls."""
    if rng.random() < 0.3:
        return ["MoveTo %d %d" % points[0]] + ["LineTo %d %d" % p for p in points[1:]]
    return [polyline(points)]


class Case:
    def __init__(self):
        self.lines = []
        self.pens = 0

    def pen(self, style, width, col):
        name = "o%d" % self.pens
        self.pens += 1
        self.lines += ["CreatePen %d %d %s -> %s" % (style, width, col, name), "SelectObject %s -> old" % name]
        return name

    def drop_pen(self, name):
        self.lines += ["SelectObject old -> %s" % name, "DeleteObject %s" % name]


def figures_case(rng, w, h):
    """One tick's worth or more of mirrored lines and triangles."""
    c = Case()
    for _ in range(rng.randint(1, 20)):
        name = c.pen(0, rng.randint(1, 5), colour(rng))
        n = 2 if rng.random() < 0.5 else 3
        pts = [(rng.randint(0, w), rng.randint(0, h)) for _ in range(n)]
        if n == 3:
            pts.append(pts[0])
        for mirror in range(4):
            c.lines.append(polyline(pts))
            if mirror == 0 or mirror == 2:
                pts = [(w - x, y) for x, y in pts]
            else:
                pts = [(x, h - y) for x, y in pts]
        c.drop_pen(name)
    return c


def far(rng, lo, hi):
    return max(-32768, min(32767, rng.randint(lo, hi)))


def clip_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 8)):
        name = c.pen(0, rng.choice([0, 1, 1, 2, 3, 4, 5, 8]), colour(rng))
        # A line through a point of the surface, running far out on both sides.
        px, py = rng.randint(0, w), rng.randint(0, h)
        reach = rng.choice([w, 5000, 32767])
        ax, ay = far(rng, px - reach, px + reach), far(rng, py - reach, py + reach)
        bx, by = 2 * px - ax, 2 * py - ay
        bx, by = max(-32768, min(32767, bx)), max(-32768, min(32767, by))
        c.lines.append(polyline([(ax, ay), (bx, by)]))
        c.drop_pen(name)
    return c


def wide_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 6)):
        name = c.pen(0, rng.choice([2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 20, 25, 31, 40, 64, 99, 150]), colour(rng))
        spread = rng.choice([0, 1, 2, 3, 10, 50, min(w, h)])
        cx, cy = rng.randint(0, w), rng.randint(0, h)
        pts = [(cx + rng.randint(-spread, spread), cy + rng.randint(-spread, spread))
               for _ in range(rng.choice([2, 2, 3, 4, 6]))]
        if rng.random() < 0.2:
            pts.insert(1, pts[0])  # a zero-length segment inside the line
        c.lines += line_calls(rng, pts)
        c.drop_pen(name)
    return c


def styled_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 6)):
        style = rng.choice([1, 2, 3, 4, 5, 6])
        name = c.pen(style, rng.choice([0, 1, 1, 2, 3]), colour(rng))
        pts = [(rng.randint(-w // 4, w + w // 4), rng.randint(-h // 4, h + h // 4))
               for _ in range(rng.choice([2, 3, 5]))]
        c.lines += line_calls(rng, pts)
        c.drop_pen(name)
    return c


MODES = {"figures": figures_case, "clip": clip_case, "wide": wide_case, "styled": styled_case}


def run_mode(mode, args, rng, runner, report):
    make = MODES[mode]
    # Cases grouped by surface size, one trace per size.
    by_size = {}
    for i in range(args.cases):
        size = SIZES[i % len(SIZES)] if mode == "figures" else rng.choice([(160, 120), (640, 480), (1920, 1080)])
        by_size.setdefault(size, []).append(make(rng, *size).lines)
    results = []
    for (w, h), cases in oracle_cases.in_batches(by_size):
        # Each case starts on a white surface: a horizontal white line wider
        # than the surface covers it (our FillRect need not be there yet).
        results += runner.batch("%s-%dx%d" % (mode, w, h), w, h,
                                ["CreatePen 0 %d 0x00FFFFFF -> oblank" % (2 * (w + h) + 2)], cases,
                                ["SelectObject oblank -> old", "Polyline 2 0 %d %d %d" % (h // 2, w, h // 2),
                                 "SelectObject old -> oblank"])
    oracle_cases.summarise(mode, results, args.keep, report, oracle_cases.diff_line, 8)


if __name__ == "__main__":
    sys.exit(oracle_cases.main(__doc__, "random_lines", MODES, run_mode))
