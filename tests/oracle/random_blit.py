#!/usr/bin/env python3
"""Random block transfers, painted by our raster and by the reference replayer.

Usage: tests/oracle/random_blit.py [--cases N] [--mode MODE] [--seed S]
                                   [--build DIR] [--keep DIR] [--jobs J]

Modes:
  transitions  steps of the opening transitions as the saver makes them:
               slides (BitBlt overlapping by 4 or 8, last step 0 or negative),
               square copies (64..128, SRCCOPY/SRCAND/SRCINVERT/MERGECOPY),
               melt strips (width 0 possible), the shrink (StretchBlt in
               BLACKONWHITE) on 640x480, 641x353, 1920x1080 and 3840x2160 surfaces
               starting from a random picture (the default)
  bitblt       BitBlt with any of the 256 operations, solid, hatched and
               hollow brushes, overlapping areas, areas partly or wholly off
               the surface, zero and negative extents
  stretch      StretchBlt in BLACKONWHITE, WHITEONBLACK and COLORONCOLOR with
               any operation, shrinking and enlarging, mirrored extents,
               overlapping areas, areas partly off the surface
  halftone     StretchBlt in HALFTONE
  far          BitBlt and StretchBlt with coordinates anywhere in -32768..32767
  all          every mode above

Small cases share one trace per surface: each starts from the same picture,
rebuilt with FillRect and PATINVERT (every pixel names its column and row),
and is dumped. The report gives, per mode, the share of identical pixels and
of cases that match entirely. Needs Debian's mingw-w64 and wine64 for the
reference replayer.
"""
import os
import random
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import oracle_cases  # noqa: E402

SRCCOPY, SRCAND, SRCINVERT, MERGECOPY = 0x00CC0020, 0x008800C6, 0x00660046, 0x00C000CA
COMMON_ROPS = [0xCC, 0x88, 0x66, 0xC0, 0xF0, 0x5A, 0x55, 0x00, 0xFF, 0xEE, 0xBB, 0x33, 0x11, 0x44,
               0x99, 0xB8, 0xE2, 0x96]


def colour(rng):
    return rng.randrange(1 << 24)


def brush_line(rng, name, hollow_share=0.15, hatched_share=0.2):
    r = rng.random()
    if r < hollow_share:
        return "CreateBrushIndirect 1 0x%08X 4 -> %s" % (colour(rng), name)
    if r < hollow_share + hatched_share:
        return "CreateBrushIndirect 2 0x%08X %d -> %s" % (colour(rng), rng.randrange(6), name)
    return "CreateSolidBrush 0x%08X -> %s" % (colour(rng), name)


def rop_code(rng):
    index = rng.choice(COMMON_ROPS) if rng.random() < 0.5 else rng.randrange(256)
    return (index << 16) | rng.randrange(65536)  # the low word is ignored


def with_brush(rng, call):
    return [brush_line(rng, "opb"), "SelectObject opb -> ob", call, "SelectObject ob -> opb", "DeleteObject opb"]


# ---- small cases on a rebuilt picture ---------------------------------------

def bitblt_case(rng, w, h):
    c = rng.randint
    x, y = c(-8, w + 4), c(-8, h + 4)
    if rng.random() < 0.5:
        sx, sy = x + c(-6, 6), y + c(-6, 6)  # overlapping
    else:
        sx, sy = c(-8, w + 4), c(-8, h + 4)
    width, height = c(-w, w), c(-h, h)
    return with_brush(rng, "BitBlt %d %d %d %d %d %d 0x%08X" % (x, y, width, height, sx, sy, rop_code(rng)))


def stretch_call(rng, w, h, modes):
    c = rng.randint
    x, y = c(-8, w + 4), c(-8, h + 4)
    if rng.random() < 0.4:
        sx, sy = x + c(-6, 6), y + c(-6, 6)
    else:
        sx, sy = c(-8, w + 4), c(-8, h + 4)
    width, height = c(-w, w), c(-h, h)
    swidth = width if rng.random() < 0.15 else c(-w - 4, w + 4)
    sheight = height if rng.random() < 0.15 else c(-h - 4, h + 4)
    return ["SetStretchBltMode %d" % rng.choice(modes)] + with_brush(
        rng, "StretchBlt %d %d %d %d %d %d %d %d 0x%08X" % (x, y, width, height, sx, sy, swidth, sheight,
                                                             rop_code(rng)))


def stretch_case(rng, w, h):
    return stretch_call(rng, w, h, [1, 1, 2, 3])


def halftone_case(rng, w, h):
    return stretch_call(rng, w, h, [4])


def far_case(rng, w, h):
    def far():
        return rng.choice([rng.randint(-32768, 32767), rng.randint(-40, w + 40), rng.choice([-32768, 32767])])
    def extent():
        return rng.choice([rng.randint(-32768, 32767), rng.randint(-2 * w, 2 * w)])
    if rng.random() < 0.5:
        return with_brush(rng, "BitBlt %d %d %d %d %d %d 0x%08X" % (far(), far(), extent(), extent(), far(), far(),
                                                                    rop_code(rng)))
    return ["SetStretchBltMode %d" % rng.choice([1, 2, 3])] + with_brush(
        rng, "StretchBlt %d %d %d %d %d %d %d %d 0x%08X" % (far(), far(), extent(), extent(), far(), far(),
                                                             extent(), extent(), rop_code(rng)))


def column_brush(x):
    return "CreateSolidBrush 0x%08X -> ocol%d" % (0x80 << 16 | (x & 255) | ((x >> 8) & 7) << 20, x)


def row_brush(y):
    return "CreateSolidBrush 0x%08X -> orow%d" % ((y & 255) << 8 | ((y >> 8) & 7) << 16, y)


def rebuild_picture(w, h):
    """Every pixel gets its column in red and its row in green."""
    lines = ["FillRect %d 0 %d %d ocol%d" % (x, x + 1, h, x) for x in range(w)]
    for y in range(h):
        lines += ["SelectObject orow%d -> owas" % y, "BitBlt 0 %d %d 1 0 0 0x005A0049" % (y, w)]
    return lines + ["SelectObject owhite -> owas"]


SMALL = {"bitblt": bitblt_case, "stretch": stretch_case, "halftone": halftone_case, "far": far_case}
SMALL_SIZES = [(16, 12), (31, 17), (64, 48), (97, 61), (160, 120)]


# ---- transition runs on a random picture ------------------------------------

def transition_case(rng, w, h):
    kind = rng.choice(["slide", "squares", "melt", "shrink"])
    lines = ["SelectObject oblack -> old"]
    if kind == "slide":
        k = rng.randrange(4)
        n = [0, h, 0, w][k]
        for _ in range(rng.randint(3, 12)):
            if k == 0 and n < h:
                lines.append("BitBlt 0 %d %d %d 0 %d 0x%08X" % (n + 4, w, h - n - 4, n, SRCCOPY))
                lines.append("FillRect 0 %d %d %d oblack" % (n, w, n + 4)); n += 4
            elif k == 1 and n > 0:
                lines.append("BitBlt 0 0 %d %d 0 4 0x%08X" % (w, n - 4, SRCCOPY))
                lines.append("FillRect 0 %d %d %d oblack" % (n - 4, w, n)); n -= 4
            elif k == 2 and n < w:
                lines.append("BitBlt %d 0 %d %d %d 0 0x%08X" % (n + 8, w - n - 8, h, n, SRCCOPY))
                lines.append("FillRect %d 0 %d %d oblack" % (n, n + 8, h)); n += 8
            elif k == 3 and n > 0:
                lines.append("BitBlt 0 0 %d %d 8 0 0x%08X" % (n - 8, h, SRCCOPY))
                lines.append("FillRect %d 0 %d %d oblack" % (n - 8, n, h)); n -= 8
        # the last steps: height or width 0 or negative
        for rest in (0, -1, -2, -3, -7):
            if k < 2:
                lines.append("BitBlt 0 %d %d %d 0 %d 0x%08X" % (rng.randint(0, h), w, rest if k == 0 else rest,
                                                                 rng.randint(0, h), SRCCOPY))
            else:
                lines.append("BitBlt %d 0 %d %d %d 0 0x%08X" % (rng.randint(0, w), rest, h, rng.randint(0, w),
                                                                 SRCCOPY))
    elif kind == "squares":
        rop = rng.choice([SRCCOPY, SRCAND, SRCINVERT, MERGECOPY])
        if rop == MERGECOPY and rng.random() < 0.5:
            lines.append("SelectObject old -> oblack")  # the default white brush
        for _ in range(rng.randint(5, 40)):
            size = 64 + rng.randrange(65)
            sx, sy = rng.randrange(w - size + 1), rng.randrange(h - size + 1)
            dx, dy = rng.randrange(w - size + 1), rng.randrange(h - size + 1)
            lines.append("BitBlt %d %d %d %d %d %d 0x%08X" % (dx, dy, size, size, sx, sy, rop))
    elif kind == "melt":
        for _ in range(rng.randint(10, 80)):
            d = 1 + rng.randrange(8)
            a, c = rng.randrange(w + 1), rng.randrange(w + 1)
            if rng.random() < 0.1:
                c = a
            x1, x2 = min(a, c), max(a, c)
            lines.append("BitBlt %d %d %d %d %d 0 0x%08X" % (x1, d, x2 - x1, h - d, x1, SRCCOPY))
            lines.append("FillRect %d 0 %d %d oblack" % (x1, x2, d))
    else:
        n = 32
        while not (w - n <= n or h - n <= n):
            lines.append("StretchBlt %d %d %d %d %d %d %d %d 0x%08X" % (
                n, n, w - 2 * n - 1, h - 2 * n - 1, n - 32, n - 32, w - 2 * n + 63, h - 2 * n + 63, SRCCOPY))
            n += 32
    return kind, lines


TRANSITION_SIZES = [(640, 480), (641, 353), (1920, 1080), (3840, 2160)]


# ---- running ---------------------------------------------------------------

def run_small(mode, args, rng, runner, report):
    make = SMALL[mode]
    batches = {}
    for i in range(args.cases):
        size = SMALL_SIZES[i % len(SMALL_SIZES)]
        batches.setdefault(size, []).append(make(rng, *size))

    def one(item):
        (w, h), cases = item
        head = ["GetStockObject 0 -> owhite"] + [column_brush(x) for x in range(w)] + [row_brush(y) for y in range(h)]
        return runner.batch("%s-%dx%d" % (mode, w, h), w, h, head, cases, rebuild_picture(w, h), ["ReleaseDC", "GetDC"])

    with ThreadPoolExecutor(args.jobs) as pool:
        results = [r for rs in pool.map(one, batches.items()) for r in rs]
    oracle_cases.summarise(mode, results, args.keep, report, differs, 11)


def random_picture(path, w, h, rng):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(rng.randbytes(w * h * 3))


def run_transitions(args, rng, runner, report):
    items = []
    for i in range(args.cases):
        w, h = TRANSITION_SIZES[i % len(TRANSITION_SIZES)]
        kind, lines = transition_case(rng, w, h)
        items.append((i, w, h, kind, lines))
    pictures = {}
    for w, h in TRANSITION_SIZES:
        pictures[(w, h)] = os.path.join(runner.work, "start-%dx%d.ppm" % (w, h))
        random_picture(pictures[(w, h)], w, h, rng)

    def one(item):
        i, w, h, kind, lines = item
        name = "transitions-%d" % i
        base = os.path.join(runner.work, name)
        text = ["# surface %d %d" % (w, h), "GetDC", "GetStockObject 4 -> oblack"] + lines + [
            "Dump %s-@-0.ppm" % base, "ReleaseDC"]
        runner.paint(name, w, h, "\n".join(text) + "\n", init=pictures[(w, h)])
        d, t, out = runner.compare(base + "-ours-0.ppm", base + "-oracle-0.ppm")
        for who in ("ours", "oracle"):
            for suffix in ("-0.ppm", "-end.ppm"):
                os.remove(base + "-" + who + suffix)
        return ((w, h), i, ["# %s" % kind] + lines, d, t, out)

    with ThreadPoolExecutor(max(1, args.jobs // 2)) as pool:
        results = list(pool.map(one, items))
    oracle_cases.summarise("transitions", results, args.keep, report, differs, 11)


def differs(mode, size, k, case, d, t, out):
    return "%s case %d at %dx%d: %d of %d pixels differ: %s" % (mode, k, size[0], size[1], d, t, " | ".join(case[-3:]))


def main():
    p = oracle_cases.parser(__doc__, ["transitions"] + list(SMALL), "transitions")
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    args = p.parse_args()
    oracle_cases.check_tools("random_blit", args)
    rng = random.Random(args.seed)
    report = []
    with tempfile.TemporaryDirectory(prefix="random-blit-") as work:
        runner = oracle_cases.Runner("random_blit", args, work)
        for mode in (["transitions"] + list(SMALL) if args.mode == "all" else [args.mode]):
            if mode == "transitions":
                run_transitions(args, rng, runner, report)
            else:
                run_small(mode, args, rng, runner, report)
    return oracle_cases.finish(report, 40)


if __name__ == "__main__":
    sys.exit(main())
