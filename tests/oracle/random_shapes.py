#!/usr/bin/env python3
"""Random shape traces, painted by our raster and by the reference replayer.

Usage: tests/oracle/random_shapes.py [--cases N] [--mode MODE] [--seed S]
                                     [--build DIR] [--keep DIR]

Modes:
  figures  hollow rectangles and ellipses with solid pens of width 1..5,
           boxes 0 <= x1 <= x2 <= W, 0 <= y1 <= y2 <= H, each drawn four
           times mirrored, piling up on a surface of 640x480 .. 3840x2160
           (the default)
  small    every kind of small box (0..14 pixels) with pens of width 0..6,
           solid, dashed, null and inside-frame, solid, hollow and hatched
           brushes
  wide     pens of width 6..64 of the same styles on boxes of any size
  far      boxes given in either order, far outside or across the surface,
           up to -32768..32767
  fill     FillRect and InvertRect with boxes in either order, inside and
           outside, solid, stock and hatched brushes
  polygon  Polygon with pens of width 0..13, solid, dotted, null and
           inside-frame, solid, hollow and hatched brushes, crossing,
           degenerate and far-reaching outlines
  mapped   rectangles, polygons, lines, FillRect and InvertRect in
           MM_ANISOTROPIC with random origins and extents (negative and zero
           ones included), set before or after the mode, and after a return
           to MM_TEXT, with pens of width 0..3 (ellipses are left out: in a
           mode that scales, the reference draws them by other rules)
  arrows   the spin-arrow control's painting (a face fill, the dividing line
           with the default pen and two triangles in a 15 x 15 space
           stretched over the control) at every size of 1..40 x 1..40 and at
           wide ones up to 300 pixels; --cases 1642 covers them all
  grid     every box of 0..40 x 0..40 pixels, one picture for each of the
           ellipse and rectangle with 17 pens (solid 0..8 and 13, inside-frame
           2..5, null, dashed, dotted) and a hollow or solid brush; --cases
           68 covers them all
  all      every mode above

Each case is painted on a fresh white surface and dumped; the report gives,
per mode, the share of identical pixels and of cases that match entirely.
Two kinds of ellipse with a brush that fills are left out, as the reference
paints rows unrelated to them that change with what was drawn before: those
of zero width, and thin ones whose outline stops short of their top and
bottom rows (a box 3 or 4 pixels wide and many times as tall, say); the
rows it leaves out get whatever the reference's row table held.
Needs Debian's mingw-w64 and wine64 for the reference replayer.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle_cases  # noqa: E402
from oracle_cases import SIZES, colour  # noqa: E402


class Case:
    def __init__(self):
        self.lines = []
        self.objects = 0

    def name(self):
        self.objects += 1
        return "o%d" % self.objects

    def pen(self, style, width, col):
        name = self.name()
        self.lines += ["CreatePen %d %d %s -> %s" % (style, width, col, name),
                       "SelectObject %s -> oldpen" % name]
        return name

    def drop_pen(self, name):
        self.lines += ["SelectObject oldpen -> %s" % name, "DeleteObject %s" % name]

    def brush(self, kind, rng):
        """Selects a brush of the kind (solid, hollow, hatched, stock); returns its name."""
        name = self.name()
        if kind == "solid":
            self.lines.append("CreateSolidBrush %s -> %s" % (colour(rng), name))
        elif kind == "hollow":
            self.lines.append("CreateBrushIndirect 1 0x00000000 4 -> %s" % name)
        elif kind == "hatched":
            self.lines.append("CreateBrushIndirect 2 %s %d -> %s" % (colour(rng), rng.randint(0, 5), name))
        else:
            self.lines.append("GetStockObject %d -> %s" % (rng.choice([0, 1, 2, 3, 4, 5]), name))
        return name

    def select_brush(self, name):
        self.lines.append("SelectObject %s -> oldbrush" % name)

    def drop_brush(self, name):
        self.lines += ["SelectObject oldbrush -> %s" % name, "DeleteObject %s" % name]


def shape_line(kind, l, t, r, b):
    return "%s %d %d %d %d" % (kind, l, t, r, b)


def figures_case(rng, w, h):
    """A few ticks' worth of mirrored hollow rectangles and ellipses."""
    c = Case()
    for _ in range(rng.randint(1, 20)):
        pen = c.pen(0, rng.randint(1, 5), colour(rng))
        kind = rng.choice(["Rectangle", "Ellipse"])
        brush = c.brush("hollow", rng)
        c.select_brush(brush)
        x1 = rng.randrange(w + 1)
        y1 = rng.randrange(h + 1)
        x2 = x1 + rng.randrange(w - x1 + 1)
        y2 = y1 + rng.randrange(h - y1 + 1)
        if rng.random() < 0.3:  # small ones, as the random boxes near an edge give
            x2 = min(w, x1 + rng.randrange(8))
            y2 = min(h, y1 + rng.randrange(8))
        for l, t, r, b in ((x1, y1, x2, y2), (w - x2, y1, w - x1, y2), (w - x2, h - y2, w - x1, h - y1),
                           (x1, h - y2, x2, h - y1)):
            c.lines.append(shape_line(kind, l, t, r, b))
        c.drop_brush(brush)
        c.drop_pen(pen)
    return c


def random_pen(rng, c, widths):
    style = rng.choice([0, 0, 0, 1, 2, 3, 4, 5, 6, 6])
    width = rng.choice(widths)
    return c.pen(style, width, colour(rng)), style, width


def random_brush(rng, c, kind=None):
    brush = c.brush(kind or rng.choice(["solid", "hollow", "hatched", "stock"]), rng)
    c.select_brush(brush)
    return brush


def ellipse_rows(l, t, r, b):
    """The rows the reference's walk of the ellipse's outline reaches."""
    a, h = r - 1 - l, b - 1 - t
    h1 = h & 1
    dx, dy = 4 * (1 - a) * h * h, 4 * (h1 + 1) * a * a
    err = dx + dy + h1 * a * a
    lower = t + (h + 1) // 2
    upper = lower - h1
    left, right = l, r - 1
    first, last = upper, lower
    while True:
        first, last = min(first, upper), max(last, lower)
        e2 = 2 * err
        if e2 <= dy:
            lower, upper = lower + 1, upper - 1
            dy += 8 * a * a
            err += dy
        if e2 >= dx:
            left, right = left + 1, right - 1
            dx += 8 * h * h
            err += dx
        if left > right:
            return first, last


def box_allowed(kind, brush_kind, l, t, r, b, style=0, width=1):
    """False for the ellipses whose filled rows the reference leaves undefined."""
    if kind != "Ellipse" or brush_kind == "hollow":
        return True
    l, r = min(l, r), max(l, r)
    t, b = min(t, b), max(t, b)
    if l == r:
        return False
    if style == 6 and width > 1:
        l, t, r, b = l + width // 2, t + width // 2, r - (width - 1) // 2, b - (width - 1) // 2
    return r - l <= 2 or b - t <= 2 or ellipse_rows(l, t, r, b) == (t, b - 1)


def add_shape(rng, c, brush_kind, style, width, pick_box):
    """A rectangle or an ellipse in the first box from pick_box() that the reference can draw."""
    kind = rng.choice(["Rectangle", "Ellipse"])
    while True:
        l, t, r, b = pick_box()
        if box_allowed(kind, brush_kind, l, t, r, b, style, width):
            break
    c.lines.append(shape_line(kind, l, t, r, b))


def shapes_case(rng, w, h, widths, extent, place):
    c = Case()
    for _ in range(rng.randint(1, 8)):
        pen, style, width = random_pen(rng, c, widths)
        brush_kind = rng.choice(["solid", "hollow", "hatched", "stock"])
        if brush_kind == "stock":
            brush_kind = "solid"  # stock brushes (hollow included) are picked by index; keep them filling
            name = c.name()
            c.lines.append("GetStockObject %d -> %s" % (rng.choice([0, 1, 2, 3, 4]), name))
            c.select_brush(name)
            brush = name
        else:
            brush = random_brush(rng, c, brush_kind)
        def pick_box():
            bw, bh = extent(rng), extent(rng)
            l, t = place(rng, bw, bh)
            r, b = l + bw, t + bh
            if rng.random() < 0.25:
                l, r = r, l
            if rng.random() < 0.25:
                t, b = b, t
            return l, t, r, b
        for _ in range(rng.randint(1, 4)):
            add_shape(rng, c, brush_kind, style, width, pick_box)
        c.drop_brush(brush)
        c.drop_pen(pen)
    return c


def small_case(rng, w, h):
    return shapes_case(rng, w, h, [0, 1, 1, 2, 3, 4, 5, 6], lambda r: r.randint(0, 14),
                       lambda r, bw, bh: (r.randint(-8, w - bw + 8), r.randint(-8, h - bh + 8)))


def wide_case(rng, w, h):
    return shapes_case(rng, w, h, [6, 7, 8, 9, 10, 12, 13, 16, 20, 25, 31, 40, 64],
                       lambda r: r.choice([r.randint(0, 10), r.randint(0, 60), r.randint(0, max(w, h))]),
                       lambda r, bw, bh: (r.randint(-bw // 2 - 20, w + 20), r.randint(-bh // 2 - 20, h + 20)))


def far_coordinate(rng, size):
    return max(-32768, min(32767, rng.choice([rng.randint(-32768, 32767), rng.randint(-2 * size, 3 * size),
                                              rng.choice([-32768, -32767, 32767]) + rng.randint(-5, 5)])))


def far_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 6)):
        pen, style, width = random_pen(rng, c, [0, 1, 2, 3, 5, 9])
        brush_kind = rng.choice(["solid", "hollow", "hatched"])
        brush = random_brush(rng, c, brush_kind)
        def pick_box():
            l, r = far_coordinate(rng, w), far_coordinate(rng, w)
            t, b = far_coordinate(rng, h), far_coordinate(rng, h)
            return l, t, r, b
        for _ in range(rng.randint(1, 3)):
            add_shape(rng, c, brush_kind, style, width, pick_box)
        c.drop_brush(brush)
        c.drop_pen(pen)
    return c


def fill_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 8)):
        if rng.random() < 0.3:
            l, r = far_coordinate(rng, w), far_coordinate(rng, w)
            t, b = far_coordinate(rng, h), far_coordinate(rng, h)
        else:
            l, r = rng.randint(-10, w + 10), rng.randint(-10, w + 10)
            t, b = rng.randint(-10, h + 10), rng.randint(-10, h + 10)
        if rng.random() < 0.3:
            c.lines.append("InvertRect %d %d %d %d" % (l, t, r, b))
            continue
        brush = c.brush(rng.choice(["solid", "hollow", "hatched", "stock"]), rng)
        c.lines += ["FillRect %d %d %d %d %s" % (l, t, r, b, brush), "DeleteObject %s" % brush]
    return c


def polygon_case(rng, w, h):
    c = Case()
    for _ in range(rng.randint(1, 5)):
        style = rng.choice([0, 0, 0, 2, 5, 6])
        pen = c.pen(style, rng.choice([0, 1, 1, 2, 3, 4, 5, 8, 13]), colour(rng))
        brush = random_brush(rng, c)
        n = rng.choice([1, 2, 3, 3, 4, 5, 6, 8, 12, 40])
        if rng.random() < 0.2:
            pts = [(far_coordinate(rng, w), far_coordinate(rng, h)) for _ in range(n)]
        else:
            spread = rng.choice([3, 10, 50, max(w, h)])
            cx, cy = rng.randint(0, w), rng.randint(0, h)
            pts = [(cx + rng.randint(-spread, spread), cy + rng.randint(-spread, spread)) for _ in range(n)]
        if rng.random() < 0.2 and n > 2:
            pts[1] = pts[0]  # a repeated point
        c.lines.append("Polygon %d %s" % (n, " ".join("%d %d" % p for p in pts)))
        c.drop_brush(brush)
        c.drop_pen(pen)
    return c


def mapped_case(rng, w, h):
    c = Case()
    ext = lambda: rng.choice([rng.randint(-40, 40), rng.choice([1, 2, 3, 4, 7, 15, -2, -3])])
    mapping = ["SetViewportOrg %d %d" % (rng.randint(-5, w), rng.randint(-5, h)),
               "SetViewportExt %d %d" % (ext(), ext()),
               "SetWindowOrg %d %d" % (rng.randint(-5, 5), rng.randint(-5, 5)),
               "SetWindowExt %d %d" % (ext(), ext())]
    order = rng.choice(["mode first", "mode last", "back to text"])
    if order == "mode first":
        c.lines += ["SetMapMode 8"] + mapping
    elif order == "mode last":
        c.lines += mapping + ["SetMapMode 8"]
    else:
        c.lines += ["SetMapMode 8"] + mapping + ["SetMapMode 1", "SetMapMode 8"]
    coordinate = lambda: rng.randint(-30, 30)
    for _ in range(rng.randint(1, 4)):
        pen = c.pen(0, rng.randint(0, 3), colour(rng))
        brush_kind = rng.choice(["solid", "hatched", "hollow"])
        brush = random_brush(rng, c, brush_kind)
        l, t, r, b = (coordinate() for _ in range(4))
        kind = rng.choice(["Rectangle", "Polygon", "Line", "FillRect", "InvertRect"])
        if kind == "Polygon":
            n = rng.randint(3, 6)
            c.lines.append("Polygon %d %s" % (n, " ".join("%d %d" % (coordinate(), coordinate()) for _ in range(n))))
        elif kind == "Line":
            c.lines += ["MoveTo %d %d" % (l, t), "LineTo %d %d" % (r, b)]
        elif kind == "FillRect":
            c.lines.append("FillRect %d %d %d %d %s" % (l, t, r, b, brush))
        else:
            c.lines.append(shape_line(kind, l, t, r, b))
        c.drop_brush(brush)
        c.drop_pen(pen)
    c.lines += ["SetMapMode 1", "SetViewportOrg 0 0", "SetWindowOrg 0 0"]
    return c


ARROW_SIZES = ([(w, h) for w in range(1, 41) for h in range(1, 41)] +
               [(w, h) for w in (45, 60, 77, 100, 150, 300) for h in (3, 7, 15, 22, 40, 61, 120)])


def arrows_case(index):
    """The calls the spin-arrow control paints with, at one size."""
    w, h = ARROW_SIZES[index % len(ARROW_SIZES)]
    c = Case()
    c.lines = ["CreateSolidBrush 0x00C0C0C0 -> o1", "FillRect 0 0 %d %d o1" % (w, h), "DeleteObject o1",
               "CreateSolidBrush 0x00000000 -> o2", "SelectObject o2 -> oldbrush",
               "SetMapMode 8", "SetViewportOrg 0 0", "SetViewportExt %d %d" % (w, h),
               "SetWindowOrg 0 0", "SetWindowExt 15 15", "MoveTo 0 7", "LineTo 15 7",
               "CreatePen 0 1 0x00000000 -> o3", "SelectObject o3 -> oldpen",
               "Polygon 3 7 1 3 5 11 5", "Polygon 3 7 13 3 9 11 9",
               "SelectObject oldbrush -> o2", "SelectObject oldpen -> o3", "DeleteObject o3",
               "DeleteObject o2", "SetMapMode 1"]
    return c


GRID_CELL = 56
GRID_SIZES = 41  # boxes 0..40 wide and high
GRID_PENS = [(0, 1), (0, 2), (0, 3), (0, 4), (0, 5), (0, 0), (0, 6), (0, 7), (0, 8), (0, 13), (6, 2), (6, 3),
             (6, 4), (6, 5), (5, 1), (1, 1), (2, 1)]
GRID = [(kind, pen, brush) for pen in GRID_PENS for brush in ("hollow", "solid") for kind in ("Ellipse", "Rectangle")]


def grid_case(index):
    """Every box 0..40 x 0..40 with one pen and brush, each in a cell of its own."""
    kind, (style, width), brush_kind = GRID[index % len(GRID)]
    c = Case()
    pen = c.pen(style, width, "0x000000FF")
    brush = c.brush(brush_kind, random.Random(index))
    c.select_brush(brush)
    for i in range(GRID_SIZES):
        for j in range(GRID_SIZES):
            l, t = i * GRID_CELL + 8, j * GRID_CELL + 8
            if box_allowed(kind, brush_kind, l, t, l + i, t + j, style, width):
                c.lines.append(shape_line(kind, l, t, l + i, t + j))
    c.drop_brush(brush)
    c.drop_pen(pen)
    return c


MODES = {"figures": figures_case, "small": small_case, "wide": wide_case, "far": far_case,
         "fill": fill_case, "polygon": polygon_case, "mapped": mapped_case, "arrows": None, "grid": None}


def run_mode(mode, args, rng, runner, report):
    make = MODES[mode]
    by_size = {}
    for i in range(args.cases):
        if mode == "grid":
            side = GRID_CELL * GRID_SIZES
            by_size.setdefault((side, side), []).append(grid_case(i).lines)
            continue
        if mode == "arrows":
            by_size.setdefault((310, 130), []).append(arrows_case(i).lines)
            continue
        if mode == "figures":
            size = SIZES[i % len(SIZES)]
        elif mode in ("small", "mapped"):
            size = (160, 120)
        else:
            size = rng.choice([(160, 120), (640, 480), (1920, 1080)])
        by_size.setdefault(size, []).append(make(rng, *size).lines)
    results = []
    for (w, h), cases in oracle_cases.in_batches(by_size):
        results += runner.batch("%s-%dx%d" % (mode, w, h), w, h, ["GetStockObject 0 -> owhite"], cases,
                                ["FillRect 0 0 %d %d owhite" % (w, h)])
    oracle_cases.summarise(mode, results, args.keep, report, oracle_cases.diff_line, 8)


if __name__ == "__main__":
    sys.exit(oracle_cases.main(__doc__, "random_shapes", MODES, run_mode))
