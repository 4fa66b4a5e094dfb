#!/usr/bin/env python3
"""Replaces one generated section of BENCHMARKS.md with the text on standard input.

Usage: scripts/bench-section.py FILE NAME < TEXT
The section is everything between the lines "<!-- NAME: begin -->" and "<!-- NAME: end -->";
the text around it is kept as it is. The new text is headed by the date and by the last commit
that changed the code measured (src/, the benchmarks' and the scene generator's sources, the
build), which stays the same when the
documents' own commits are rebased, and by the load average as it was written, so that a section
written alone says where it comes from and how busy the machine was. A file without the
section is an error, so that a renamed section is never written nowhere."""
import datetime
import os
import subprocess
import sys

path, name = sys.argv[1], sys.argv[2]
begin, end = "<!-- %s: begin -->" % name, "<!-- %s: end -->" % name
text = open(path, encoding="utf-8").read()
if begin not in text or end not in text:
    sys.exit("%s has no section %s" % (path, name))


def git(*args):
    folder = os.path.dirname(os.path.abspath(path))
    try:
        return subprocess.check_output(("git", "-C", folder) + args, text=True,
                                       stderr=subprocess.DEVNULL).strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


commit = git("log", "-1", "--format=%h", "--", "src", "tools/scene", "cmake", "CMakeLists.txt",
             ":(glob)bench/**/*.cpp", ":(glob)bench/**/*.h") or "?"
if git("status", "--porcelain", "--untracked-files=no", "--", "src"):
    commit += " with changes to src/"
when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
try:
    with open("/proc/loadavg") as f:
        load = ", load average %s" % f.read().split()[0]
except OSError:
    load = ""
stamp = "*Measured on %s, code of commit %s%s.*" % (when, commit, load)
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
body = sys.stdin.read().strip("\n")
open(path, "w", encoding="utf-8").write(
    head + begin + "\n" + stamp + "\n\n" + body + "\n" + end + tail)
