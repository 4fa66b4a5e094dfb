#!/usr/bin/env python3
"""Holds the documents to the tree and the programs they describe.

Usage: docs_test.py SOURCE_DIR PROGRAM...
- every option that a program's English --help names is in that program's section of
  docs/cli.md, or in its head, which holds the options every program has;
- every path of the project that README.md, BENCHMARKS.md or docs/*.md names in backticks, and
  every link between the documents, exists;
- every name of the code in backticks (CamelCase, or with "::") is in the sources;
- the README holds the two set-up commands, and .ci/run runs the README's test command.
Prints every fault found and exits 1 when there is one."""
import glob
import os
import re
import subprocess
import sys

root, programs = sys.argv[1], sys.argv[2:]
faults = []


def read(path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def section(text, heading):
    """The text under "## heading" up to the next heading of that level."""
    match = re.search(r"^## %s\n(.*?)(?=^## |\Z)" % re.escape(heading), text, re.M | re.S)
    return match.group(1) if match else None


cli = read("docs/cli.md")
common = cli.split("\n## ", 1)[0]  # the options every program has
for program in programs:
    name = os.path.basename(program)
    env = dict(os.environ, TEVRA_LANG="en", COLUMNS="200")
    helptext = subprocess.run([program, "--help"], env=env, capture_output=True, text=True).stdout
    text = section(cli, name)
    if text is None:
        faults.append("docs/cli.md has no section ## %s" % name)
        continue
    options = set(re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", helptext))
    for option in sorted(options):
        described = r"`[^`]*%s(?![a-z0-9-])" % re.escape(option)
        if not re.search(described, text) and not re.search(described, common):
            faults.append("docs/cli.md, ## %s: %s, which --help names, is not described"
                          % (name, option))

# Paths of the project: those starting with one of its top folders. A placeholder in capitals
# (NAME, LANGUAGE), an ellipsis or a pattern stands for many files and is not checked.
tops = ("src/", "tests/", "tools/", "bench/", "scripts/", "docs/", "packaging/", "fuzz/",
        "cmake/", ".ci/")
documents = ["README.md", "BENCHMARKS.md"] + sorted(
    os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
for document in documents:
    text = read(document)
    for quoted in re.findall(r"`([^`\n]+)`", text):
        for word in quoted.split():
            path = word.rstrip(".,;:)")
            if not path.startswith(tops) or re.search(r"[A-Z]{3,}|…|\*|\{|<|\$", path):
                continue
            if not os.path.exists(os.path.join(root, path)):
                faults.append("%s names %s, which does not exist" % (document, path))
    here = os.path.dirname(document)
    for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
        if "://" in target:
            continue
        if not os.path.exists(os.path.join(root, here, target)):
            faults.append("%s links to %s, which does not exist" % (document, target))

# Names of the code: a word of two or more capitalised parts (RunCompute, CTevraView), or one
# with "::". Each must occur in some source file.
sources = []
for top in ("src", "tools", "bench", "tests", "fuzz", "packaging", "cmake"):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            if name.endswith((".h", ".cpp", ".inc", ".cmake", ".txt", ".sh")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    sources.append(f.read())
words = set(re.findall(r"\b\w+\b", "\n".join(sources)))
for document in documents:
    for quoted in re.findall(r"`([^`\n]+)`", read(document)):
        for name in re.findall(r"\b(?:\w+::)*[A-Z][a-z0-9]+[A-Z]\w*\b|\b\w+::\w+\b", quoted):
            last = name.split("::")[-1]
            if last not in words:
                faults.append("%s names %s, which no source file holds" % (document, name))

readme = read("README.md")
for command in ("bash scripts/run-sample.sh", "bash scripts/test.sh"):
    if not re.search(r"^    %s$" % re.escape(command), readme, re.M):
        faults.append("README.md does not show the set-up command %s" % command)
if not re.search(r"^bash scripts/test\.sh$", read(".ci/run"), re.M):
    faults.append(".ci/run does not run the README's test command bash scripts/test.sh")

for fault in dict.fromkeys(faults):  # each once, in the order found
    print(fault)
sys.exit(1 if faults else 0)
