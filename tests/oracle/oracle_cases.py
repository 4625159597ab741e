"""What the random comparison tools share: their command line, the replay of
case traces by our raster and by the reference replayer, and the report."""
import argparse
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ORACLE = os.environ.get("ORACLE", os.path.join(ROOT, "..", "shared", "tools", "gdi-oracle", "gdi-oracle"))

SIZES = [(640, 480), (800, 600), (1024, 768), (1280, 720), (1366, 768), (1920, 1080),
         (2560, 1440), (3840, 2160)]


def colour(rng):
    return "0x%08X" % (rng.randrange(256) | rng.randrange(256) << 8 | rng.randrange(256) << 16)


def parser(doc, modes, default):
    p = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--cases", type=int, default=200)
    p.add_argument("--mode", default=default, choices=modes + ["all"])
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--keep", help="folder for the traces of cases that differ")
    return p


def check_tools(tool, args):
    """Stops with a message when our programs or the reference replayer are missing."""
    for path in (os.path.join(args.build, "app", "velkaris"), os.path.join(args.build, "tests", "picture_diff")):
        if not os.access(path, os.X_OK):
            sys.exit("%s: %s is missing; build the project first (--build DIR)" % (tool, path))
    if not os.access(ORACLE, os.X_OK):
        sys.exit("%s: the reference replayer %s is missing (set ORACLE)" % (tool, ORACLE))
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)


def in_batches(by_size):
    """Splits the cases of each surface size into traces of bounded size."""
    batches = []
    for (w, h), cases in by_size.items():
        per_trace = max(1, 40_000_000 // (w * h))  # keeps the dumped pictures within a few hundred MB
        batches += [((w, h), cases[i:i + per_trace]) for i in range(0, len(cases), per_trace)]
    return batches


class Runner:
    def __init__(self, tool, args, work):
        self.tool = tool
        self.velkaris = os.path.join(args.build, "app", "velkaris")
        self.diff = os.path.join(args.build, "tests", "picture_diff")
        self.work = work

    def paint(self, name, w, h, trace, init=None):
        """Paints trace with both; its Dump lines name files NAME-@-K.ppm."""
        base = os.path.join(self.work, name)
        size = "%dx%d" % (w, h)
        start = ["--init", init] if init else []
        for who in ("ours", "oracle"):
            text = trace.replace("-@-", "-%s-" % who)
            if who == "ours":  # our replayer takes plain names in the folder given by --dump-dir
                text = text.replace("Dump %s%s" % (self.work, os.sep), "Dump ")
            with open("%s-%s.trace" % (base, who), "w") as f:
                f.write(text)
        ours = subprocess.run([self.velkaris, "--replay", base + "-ours.trace", "--size", size, *start,
                               "--dump-dir", self.work, "--frame", base + "-ours-end.ppm"],
                              stderr=subprocess.PIPE, text=True)
        if ours.returncode:
            sys.exit("%s: our replay failed: %s" % (self.tool, ours.stderr.strip()))
        theirs = subprocess.run([ORACLE, "--size", size, *start, base + "-oracle.trace", base + "-oracle-end.ppm"],
                                stderr=subprocess.PIPE, text=True)
        if theirs.returncode:
            sys.exit("%s: the reference replayer failed: %s" % (self.tool, theirs.stderr.strip()))

    def compare(self, a, b):
        """Returns the differing and all pixels, and picture_diff's own line."""
        out = subprocess.run([self.diff, a, b], capture_output=True, text=True).stdout
        d, _, rest = out.partition(" of ")
        return int(d), int(rest.split(" ")[0]), out.strip()

    def batch(self, name, w, h, head, cases, before=(), after=()):
        """Paints the cases (lists of trace lines) one after the other in one trace, each
        after the lines before and dumped; returns ((w, h), k, case, differing, pixels, diff line,
        the lines that paint the case on its own)."""
        base = os.path.join(self.work, name)
        text = ["# surface %d %d" % (w, h), "GetDC"] + list(head)
        for k, case in enumerate(cases):
            text += list(before) + case + ["Dump %s-@-%d.ppm" % (base, k)] + list(after)
        self.paint(name, w, h, "\n".join(text) + "\nReleaseDC\n")
        results = []
        for k, case in enumerate(cases):
            d, t, out = self.compare("%s-ours-%d.ppm" % (base, k), "%s-oracle-%d.ppm" % (base, k))
            results.append(((w, h), k, case, d, t, out, list(head) + list(before) + case))
            for who in ("ours", "oracle"):
                os.remove("%s-%s-%d.ppm" % (base, who, k))
        return results


def summarise(mode, results, keep, report, describe, width):
    """Adds describe(...) of each differing case to report, keeps a trace that paints it on its
    own, prints the totals."""
    for r in results:
        (w, h), k, case, d, t, out = r[:6]
        if d:
            report.append(describe(mode, (w, h), k, case, d, t, out))
            if keep:
                with open(os.path.join(keep, "%s-%dx%d-%d.trace" % (mode, w, h, k)), "w") as f:
                    f.write("# surface %d %d\nGetDC\n%s\nReleaseDC\n" % (w, h, "\n".join(r[6] if len(r) > 6 else case)))
    same = sum(1 for r in results if r[3] == 0)
    differ = sum(r[3] for r in results)
    total = sum(r[4] for r in results)
    print("%-*s %5d cases: %5d identical (%.2f %%); %.6f %% of %d pixels identical" %
          (width, mode, len(results), same, 100.0 * same / max(1, len(results)),
           100.0 * (total - differ) / max(1, total), total))
    sys.stdout.flush()


def finish(report, most):
    """Prints the first cases that differ; the exit code is 1 when any did."""
    for line in report[:most]:
        print(line)
    if len(report) > most:
        print("... and %d more" % (len(report) - most))
    return 1 if report else 0


def diff_line(mode, size, k, case, d, t, out):
    return "%s case %d at %dx%d differs: %s" % (mode, k, size[0], size[1], out)


def main(doc, tool, modes, run_mode):
    """Runs run_mode(mode, args, rng, runner, report) for the modes asked for; returns the exit code."""
    args = parser(doc, list(modes), "figures").parse_args()
    check_tools(tool, args)
    rng = random.Random(args.seed)
    report = []
    with tempfile.TemporaryDirectory(prefix=tool.replace("_", "-") + "-") as work:
        runner = Runner(tool, args, work)
        for mode in (list(modes) if args.mode == "all" else [args.mode]):
            run_mode(mode, args, rng, runner, report)
    return finish(report, 50)
