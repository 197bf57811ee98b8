#!/usr/bin/env python3
"""Random input for vizura-batch, as a careless user gives it.

Each script is made from its own seed: a screen size, a date, and a run of
events: keys (commands and others), clicks on every menu entry, submenu item
and panel field and anywhere else, wheel turns and jumps to the ends of the
32-bit range, junk answers to the typed fields, the clock started and
stopped. Every script runs in a copy of the data folder with a time limit.
A run fails when vizura-batch ends with a status other than 0, times out,
writes anything to standard error but the program's own failure lines, or
prints a value that is not a finite number; and when the data folder it
leaves behind does not start cleanly or its settings do not read back the
same after a save.

    tools/monkey.py BATCH [--seed N] [--scripts N] [--events N] [--max-width N] [--limit S]

Give it a vizura-batch built with -DVIZURA_SANITIZE=ON to catch memory
errors and undefined behaviour too. A failing script is kept (its path is
printed) so that it can be run again by hand.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

SIZES = [(640, 480), (800, 600), (1024, 768), (1280, 1024), (1366, 768), (1600, 900),
         (1920, 1080), (2560, 1440), (3840, 2160)]
COMMAND_KEYS = list("+-snqwethycmxpruiokSNQWETHYCMXPRUIOK") + [
    "Tab", "Left", "Right", "Up", "Down", "CtrlF1", "Enter"]
OTHER_KEYS = list("abdfgjlvzABDFGJLVZ0123456789!@$%^&*()_=[]{};:'\",.<>/?\\|`~")
# Answers to the typed fields: numbers out of every range, texts that are not
# numbers, quotes and commas, long and empty lines.
JUNK = ["", " ", "0", "-0", "1e38", "-1e38", "3.4e38", "1e39", "-1e39", "1e-45", "1e-50",
        "4294967296", "-4294967296", "2147483648", "-2147483649", "99999999999999999999999",
        "nan", "NaN", "inf", "-inf", "Infinity", "0x1F", "1e", "e5", "+", "-", "+-3", "--5",
        "1.2.3", "1,5", "12,34,56", ".", ",", "\"", "\"\"", "\"a,b\"", "\"unterminated",
        "abc", "Bratislava, Slovensko", "x" * 300, "1" * 300, "48.0853", "-74.0021", "17.0624",
        "90.0000", "-90.0001", "180.0000", "-180.5959", "359.99999", "360", "720.5", "-0.0001",
        "13", "-13", "99", "100", "-100", "SEC", "SELC", "LONGZONE", "\t7", "7\t", "  42  ",
        "1e+38", "1E38", "1d38", "0.00000000000000000001", "-1e-300", "\x7f", "a\x01b"]
CHECKED = ("bodyRa bodyDec bodyEarthDistance moonRa moonDec moonAgeDays sunAltitudeDeg "
           "moonAltitudeDeg cursorRa cursorDec cursorAltitude cursorAzimuthDeg centreRa centreDec "
           "viewScale viewRotation cometRa cometDec cometMagnitude localSiderealTime jdUT "
           "sunriseHours sunsetHours latitude longitudeHours typedObjectRa typedObjectDec "
           "siteList.longitudeDms siteList.latitudeDms")
SETTINGS = ("siteIndex siteList.name siteList.longitudeDms siteList.latitudeDms "
            "siteList.zoneOffset siteList.zoneName siteList.summerZoneName siteList.selected "
            "panoramaName horizonShiftUp horizonShiftRight spareName spareValueA spareValueB")
TEXT_FIELD = re.compile(r"(?i)name|status")
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")


def cell(row, column):
    """The pixel inside text cell (row, column), both from 1."""
    return 8 * (column - 1) + 3, 14 * (row - 1) + 5


class Script:
    def __init__(self, rng, width, height):
        self.rng = rng
        self.width = width
        self.height = height
        self.base = 71 if width >= 1200 else 45
        self.lines = []
        self.wheel = 0

    def add(self, *lines):
        self.lines.extend(lines)

    def click(self, x, y):
        self.add(f"mouse {x} {y} 1", "pass", f"mouse {x} {y} 0", "pass")

    def click_cell(self, row, column):
        self.click(*cell(row, column))

    def answer(self):
        """Queues one or two answers for the typed fields."""
        for _ in range(self.rng.choice((1, 1, 2))):
            self.add("line " + self.rng.choice(JUNK))

    def event(self):
        rng = self.rng
        kind = rng.choices(
            ["key", "other key", "bar", "submenu", "site list", "object", "time panel",
             "anywhere", "wheel", "wheel jump", "run", "esc"],
            weights=[30, 4, 10, 14, 10, 4, 5, 10, 6, 1, 5, 0.3])[0]
        if kind == "key":
            self.add("key " + rng.choice(COMMAND_KEYS), "pass")
        elif kind == "other key":
            self.add("key " + rng.choice(OTHER_KEYS), "pass")
        elif kind == "bar":
            # Rows 1 to 3 across the bar's columns (and a little past them).
            self.click_cell(rng.choice((1, 2, 2, 2, 3)), self.base + rng.randint(-6, 86))
        elif kind == "submenu":
            entry = rng.choice((2, 3, 5))
            column = self.base + 11 * (entry - 1) + 2
            self.click_cell(2, column)
            self.add("mouse %d %d" % cell(3 + rng.randint(1, 13), column), "pass")
            if rng.random() < 0.3:
                self.answer()
            self.click_cell(3 + rng.randint(1, 13), column + rng.randint(-3, 10))
        elif kind == "site list":
            if rng.random() < 0.2:
                self.click_cell(2, self.base + 56)  # "Miesta"
            self.answer()
            self.click_cell(16 + rng.randint(0, 21), 64 + rng.randint(0, 30))
        elif kind == "object":
            self.answer()
            self.click_cell(rng.randint(6, 9), rng.randint(43, 51))
        elif kind == "time panel":
            self.click_cell(rng.randint(1, 3), rng.randint(1, 40))
        elif kind == "anywhere":
            x = rng.randint(-50, self.width + 50)
            y = rng.randint(-50, self.height + 50)
            if rng.random() < 0.5:
                self.add(f"mouse {x} {y}", "pass")
            else:
                self.click(x, y)
        elif kind == "wheel":
            self.wheel += rng.choice((-3, -2, -1, 1, 2, 3))
            self.wheel = max(-2**31, min(2**31 - 1, self.wheel))
            self.add("mouse %d %d" % (rng.randint(0, self.width - 1), rng.randint(0, self.height - 1)),
                     f"wheel {self.wheel}", "pass")
        elif kind == "wheel jump":
            self.wheel = rng.choice((2**31 - 1, -2**31, 0, rng.randint(-2**31, 2**31 - 1)))
            self.add(f"wheel {self.wheel}", "pass")
        elif kind == "run":
            self.add("key m", "pass", f"pass {rng.randint(1, 8)}", "key m", "pass")
        else:
            self.add("key Esc", "pass")


def make_script(seed, events, max_width, data):
    rng = random.Random(seed)
    sizes = [s for s in SIZES if s[0] <= max_width] or SIZES[:1]
    width, height = rng.choice(sizes)
    script = Script(rng, width, height)
    year = rng.randint(1600, 2400)
    month = rng.randint(1, 12)
    day = rng.randint(1, 28)
    script.add(f"data {data}", f"size {width} {height}", f"today {year:04d}-{month:02d}-{day:02d}", "pass")
    for i in range(events):
        script.event()
        if i % 25 == 24:
            script.add("print " + CHECKED)
    script.add("print " + CHECKED)
    return script.lines


def run(batch, script_path, limit):
    """Runs one script; (status, standard output, standard error)."""
    try:
        done = subprocess.run([batch, script_path], capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return None, "", ""
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"))


def problems_in(status, out, err):
    found = []
    if status is None:
        found.append("did not end in time")
    elif status != 0:
        found.append(f"exit status {status}")
    if SANITIZER.search(err):
        found.append("sanitizer report")
    strange = [l for l in err.splitlines() if l and not l.startswith("vizura: ")]
    if strange:
        found.append("standard error: " + " | ".join(strange[:5]))
    for line in out.splitlines():
        name, _, value = line.partition("=")
        if TEXT_FIELD.search(name):
            continue
        if re.match(r"(?i)[-+]?(nan|inf)", value):
            found.append("not a finite number: " + line)
            break
    return found


def same_settings(text):
    """The lines of a settings print that a save must keep."""
    lines = text.splitlines()
    if "siteIndex=0" in lines:
        lines = [l for l in lines if not l.startswith(("siteIndex=", "siteList[1].selected="))]
    return lines


def settings_of(batch, data, work, limit, save):
    """The settings a start on `data` reads, and with `save` the same after a
    save from the site list ("Miesta", then "Ulož", at 800 x 600, where
    "Miesta" continues the bar on row 3)."""
    lines = [f"data {data}", "size 800 600", "today 2026-06-15", "pass", "print failureCount statusText",
             "print " + SETTINGS]
    if save:
        for row, column in ((3, 46), (37, 74)):
            x, y = cell(row, column)
            lines += [f"mouse {x} {y} 1", "pass", f"mouse {x} {y} 0", "pass"]
        lines += ["print saveFailed"]
    path = os.path.join(work, "check.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return run(batch, path, limit)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("batch")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scripts", type=int, default=10)
    parser.add_argument("--events", type=int, default=300)
    parser.add_argument("--max-width", type=int, default=3840)
    parser.add_argument("--limit", type=float, default=300, help="seconds allowed per script")
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dataSk"))
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="vizura-monkey-")
    keep = False
    failed = 0
    started = time.time()
    try:
        # A first start makes the panorama's mask and profile once, so that
        # every copy starts as a data folder in use does.
        template = os.path.join(work, "template")
        shutil.copytree(args.data, template)
        status, out, err = settings_of(args.batch, template, work, args.limit, False)
        if status != 0 or SANITIZER.search(err):
            print("the data folder does not start:", status, err[:2000])
            return 1
        events_total = 0
        for n in range(args.scripts):
            seed = args.seed * 100003 + n
            data = os.path.join(work, f"data{n}")
            shutil.copytree(template, data)
            lines = make_script(seed, args.events, args.max_width, data)
            events_total += args.events
            path = os.path.join(work, f"script{n}.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            t0 = time.time()
            status, out, err = run(args.batch, path, args.limit)
            found = problems_in(status, out, err)
            # The data folder left behind: a clean start, and a save that
            # reads back the same at the next start.
            status1, before, err1 = settings_of(args.batch, data, work, args.limit, True)
            found += ["left behind: " + p for p in problems_in(status1, before, err1)]
            if "failureCount=0" not in before.splitlines():
                found.append("left behind: a start reports failures: " + err1.strip()[:300])
            if "saveFailed=0" not in before.splitlines():
                found.append("saving failed: " + err1.strip()[:300])
            before = "\n".join(l for l in before.splitlines() if not l.startswith("saveFailed="))
            status2, after, err2 = settings_of(args.batch, data, work, args.limit, False)
            found += ["after saving: " + p for p in problems_in(status2, after, err2)]
            # A save marks site 1 when no site was in use; nothing else changes.
            if same_settings(before) != same_settings(after):
                diff = [l for l in after.splitlines() if l not in before.splitlines()][:5]
                found.append("settings do not read back the same: " + " | ".join(diff))
            print(f"script {n} (seed {seed}, {lines[1][5:]}): {time.time() - t0:.1f} s"
                  + ("" if not found else " FAILED"))
            if found:
                failed += 1
                keep = True
                for p in found:
                    print("   ", p)
                print("    script and data kept in", work)
            else:
                shutil.rmtree(data)
        print(f"{args.scripts} scripts, {events_total} events, {failed} failed, "
              f"{time.time() - started:.0f} s")
        return 1 if failed else 0
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
