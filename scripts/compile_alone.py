#!/usr/bin/env python3
"""Compiles every source, and every header in a translation unit of its own, alone.

The normal build compiles sources in batches and with precompiled window and GL headers,
so a file that forgets an include still builds there: its batch neighbours or the
precompiled header bring what it uses. This takes the compile commands of a build folder
configured without both (-DPT_UNITY=OFF -DPT_PCH=OFF) and runs the compiler on each source
with -fsyntax-only, in parallel; then it does the same for each header, included alone
into an otherwise empty source and compiled with the flags of a source of its folder.
A header that a compiled source includes before anything else (a class's own header, as
its source includes it first) was already compiled alone there and is not compiled twice;
--all-headers compiles it all the same. A file that does not compile alone, or that warns,
is reported with the compiler's messages, and the run fails.
Every header (those proved by a source too) is also read for an anonymous namespace: each
source that includes such a header gets types of its own under one name, which breaks the
one-definition rule as soon as a type of the header uses them. A header that opens one
fails the run.
With clang, the headers that a file reads before any other line (its own header's first
includes among them, and a project header whole once its leading lines are read) are
precompiled once for all files that start with the same ones under the same flags, and read
from there: the file sees what it would see without, as those headers come first either
way, so one that lacks an include still fails. --no-pch reads every header in every file.
A group (sources, headers) with nothing to compile fails the run too, as does a given file
that no entry of the build folder names: a build folder configured from another checkout
names files outside this one, and a check that compiled nothing would pass everything.

Usage: compile_alone.py BUILD_DIR [--jobs N] [--sources-only] [--headers-only]
                        [--all-headers] [--no-pch] [--source DIR] [FILE...]
Given files (paths from the source folder), only those are compiled. --source names the
source folder (default: the one holding this script; the check's own tests give a small
tree of their own).
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
# The folders whose headers are compiled alone (each with its gui/ folder).
HEADER_FOLDERS = ["platform", "common", "timeline", "data", "scene", "filters", "view", "app",
                  "tools", "tests", "bench"]


def compiler_arguments(entry):
    """The compiler and its arguments without the launcher (env, ccache), the output and
    the dependency file: -fsyntax-only writes neither."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    i = 0
    if args and os.path.basename(args[0]) == "env":
        i = 1
        while i < len(args) and "=" in args[i] and not args[i].startswith("-"):
            i += 1
    while i < len(args) and os.path.basename(args[i]) == "ccache":
        i += 1
    out = []
    rest = args[i:]
    k = 0
    while k < len(rest):
        a = rest[k]
        if a in ("-o", "-MF", "-MT", "-MQ"):
            k += 2
            continue
        if a in ("-c", "-MD", "-MMD"):
            k += 1
            continue
        out.append(a)
        k += 1
    return out


def run(job):
    shown, directory, args = job
    p = subprocess.run(args + ["-fsyntax-only"], cwd=directory, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True, errors="replace")
    return shown, p.returncode, p.stdout


def source_jobs(entries):
    jobs = []
    for e in entries:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if not path.startswith(SOURCE_DIR + os.sep) or not path.endswith(".cpp"):
            continue
        jobs.append((os.path.relpath(path, SOURCE_DIR), e["directory"], compiler_arguments(e)))
    return sorted(jobs)


FIRST_INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def first_include(source):
    """The header a source includes before any other preprocessor line, or None: that
    header is compiled alone at the top of the source, as a source of its own would be."""
    with open(source, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.lstrip().startswith("#"):
                m = FIRST_INCLUDE.match(line)
                return os.path.normpath(m.group(1)) if m else None
    return None


def header_files():
    """(folder, path from the source folder) of each header in HEADER_FOLDERS, outside the
    checks' fixture trees, which break rules on purpose."""
    for top in HEADER_FOLDERS:
        for root, _, files in os.walk(os.path.join(SOURCE_DIR, top)):
            if os.sep + "fixtures" in os.sep + os.path.relpath(root, SOURCE_DIR):
                continue
            for f in sorted(files):
                if f.endswith(".h"):
                    yield root, os.path.relpath(os.path.join(root, f), SOURCE_DIR)


COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                             re.S)
# An attribute may stand between the keyword and the brace ("namespace [[gnu::visibility(
# "hidden")]] {", "namespace __attribute__((visibility("hidden"))) {"): still anonymous.
ANONYMOUS_NAMESPACE = re.compile(r'(?<![\w$])namespace\s*'
                                 r'(?:(?:\[\[[^\]]*\]\]|__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\))\s*)*\{')


def anonymous_namespaces(rel):
    """The lines at which a header opens an anonymous namespace (comments and literals
    aside)."""
    with open(os.path.join(SOURCE_DIR, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    # Comments and literals become blanks of the same lines, so line numbers still hold.
    code = COMMENT_OR_TEXT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    return [code.count("\n", 0, m.start()) + 1 for m in ANONYMOUS_NAMESPACE.finditer(code)]


def header_jobs(entries, workdir, proved):
    """One job per header that no compiled source proves already (proved: the headers
    included first by a source): a source holding only its include, compiled with the flags
    of a source in the header's folder (or the nearest folder above it that has one).
    Returns the jobs and the headers that have such a source, the proved ones included."""
    by_folder = {}
    for e in entries:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if path.startswith(SOURCE_DIR + os.sep) and path.endswith(".cpp"):
            by_folder.setdefault(os.path.dirname(path), (e, path))
    jobs = []
    covered = []
    for root, rel in header_files():
        folder = root
        while folder.startswith(SOURCE_DIR) and folder not in by_folder:
            folder = os.path.dirname(folder)
        if folder not in by_folder:
            continue  # no source is compiled beside it in this configuration
        covered.append(rel)
        entry, source = by_folder[folder]
        if rel in proved:
            continue
        unit = os.path.join(workdir, rel.replace(os.sep, "__") + ".cpp")
        with open(unit, "w", encoding="utf-8") as u:
            u.write('#include "%s"\n' % rel)
        args = [unit if a.endswith(".cpp") and os.path.realpath(os.path.join(entry["directory"], a)) == source
                else a for a in compiler_arguments(entry)]
        jobs.append((rel, entry["directory"], args))
    return sorted(jobs), covered


COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
INCLUDE = re.compile(r'#\s*include\s*(?:<([^>]+)>|"([^"]+)")$')


PRAGMA_ONCE = re.compile(r"^\s*#\s*pragma\s+once\b", re.M)


def leading_run(path, include_dirs, seen):
    """What a file reads before anything else, in the preprocessor's order: each system
    header (<...>, given as "<name>") and each project header ("...", given by its real
    path) that it includes among its leading lines. A project header is followed into its
    own leading lines first, then given whole once it is read to its end: a start of the
    run that ends there holds the header whole, one that ends inside it only what the
    header reads first. Returns ([headers], whether the file held nothing else). Blank
    lines, comments and #pragma once are passed; any other line (code, a macro, a
    condition) ends the run, as does a project header without #pragma once (included
    again by the file, it would not be empty) or one that cannot be found. A header read
    already is empty the second time (#pragma once) and passed."""
    seen.add(path)
    run = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return run, False
    code = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for line in code.split("\n"):
        line = line.strip()
        if not line or re.fullmatch(r"#\s*pragma\s+once", line):
            continue
        m = INCLUDE.fullmatch(line)
        if not m:
            return run, False
        if m.group(1):
            run.append("<%s>" % m.group(1))
            continue
        found = None
        for d in [os.path.dirname(path)] + include_dirs:
            c = os.path.realpath(os.path.join(d, m.group(2)))
            if os.path.isfile(c):
                found = c
                break
        if found is None:
            return run, False
        if found in seen:
            continue
        inner, _ = leading_run(found, include_dirs, seen)
        run += inner
        try:
            with open(found, encoding="utf-8", errors="replace") as f:
                once = PRAGMA_ONCE.search(COMMENT.sub(" ", f.read())) is not None
        except OSError:
            once = False
        if not once:
            return run, False
        run.append(found)
    return run, True


def unit_of(job):
    """The index of the translation unit among a job's arguments."""
    _, directory, args = job
    for i, a in enumerate(args):
        if a.endswith(".cpp") and os.path.isfile(os.path.join(directory, a)):
            return i
    return None


def include_dirs_of(directory, args):
    dirs = []
    for i, a in enumerate(args):
        for flag in ("-I", "-isystem", "-iquote"):
            if a == flag and i + 1 < len(args):
                dirs.append(os.path.join(directory, args[i + 1]))
            elif a.startswith(flag) and len(a) > len(flag) and flag == "-I":
                dirs.append(os.path.join(directory, a[2:]))
    return dirs


# A precompiled header is shared by at least this many files: below it, building it costs
# about what it saves. Each is built whole, not on top of a shorter one: clang 14 loses
# names of the standard library's templates across such a chain (basic_ios.tcc's __N).
PCH_SHARED_BY = 3


def shared_starts(units):
    """For each unit (flags, run, directory), or None, the start of its run that it reads
    from a precompiled header: (flags, start, directory), or None. Every start chosen is
    shared by at least PCH_SHARED_BY units, and each unit takes the longest start it can:
    the runs form a tree under their flags, and from its deepest branches up a branch takes
    the units below it that no deeper branch took, once they are enough. So no start is
    built for fewer units than that, as one would be if each unit simply took the longest
    start that enough runs begin with (the others may all have taken longer ones)."""
    nodes = {}
    paths = []
    for u in units:
        path = []
        if u:
            node = nodes.setdefault(("flags", u[0]), len(nodes))
            for item in u[1]:
                node = nodes.setdefault((node, item), len(nodes))
                path.append(node)
        paths.append(path)
    chosen = [None] * len(units)
    for depth in range(max((len(p) for p in paths), default=0), 0, -1):
        waiting = {}
        for i, path in enumerate(paths):
            if chosen[i] is None and len(path) >= depth:
                waiting.setdefault(path[depth - 1], []).append(i)
        for members in waiting.values():
            if len(members) >= PCH_SHARED_BY:
                for i in members:
                    u = units[i]
                    chosen[i] = (u[0], u[1][:depth], u[2])
    return chosen


def with_precompiled_runs(jobs, workdir, jobs_n):
    """The jobs, each given (clang's -include-pch) a precompiled header of exactly the
    headers its translation unit reads first, before any other line, or of the longest
    start of them that enough files share with the same flags (shared_starts). The unit
    then reads those headers again, where their guards make them empty: what it sees is
    what it would see without, so a file that lacks an include (or leans on a neighbour's)
    still fails. A project header in a start was compiled there in the same place as in
    the unit, after the same headers. Only clang's precompiled headers are used that way;
    with another compiler the jobs are returned as they are."""
    units = []
    for job in jobs:
        shown, directory, args = job
        k = unit_of(job)
        if k is None or "clang" not in os.path.basename(args[0]):
            units.append(None)
            continue
        flags = tuple(args[:k] + args[k + 1:])
        unit = os.path.realpath(os.path.join(directory, args[k]))
        run, _ = leading_run(unit, include_dirs_of(directory, args), set())
        units.append((flags, tuple(run), directory))
    chosen = shared_starts(units)
    builds = {}
    for pick in chosen:
        if pick and pick[:2] not in builds:
            n = len(builds)
            header = os.path.join(workdir, "run%d.h" % n)
            with open(header, "w", encoding="utf-8") as h:
                h.write("".join("#include %s\n" % (name if name.startswith("<") else '"%s"' % name)
                                for name in pick[1]))
            builds[pick[:2]] = (header, os.path.join(workdir, "run%d.pch" % n), pick[2])

    def build(key):
        header, pch, directory = builds[key]
        p = subprocess.run(list(key[0]) + ["-x", "c++-header", header, "-o", pch], cwd=directory,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           errors="replace")
        return key, p.returncode == 0 and not p.stdout.strip()

    built = set()
    with ThreadPoolExecutor(max_workers=jobs_n) as pool:
        for key, ok in pool.map(build, list(builds)):
            if ok:
                built.add(key)  # one that fails leaves its files to read their headers
    out = []
    for job, pick in zip(jobs, chosen):
        if pick and pick[:2] in built:
            shown, directory, args = job
            job = (shown, directory, args[:1] + ["-include-pch", builds[pick[:2]][1]] + args[1:])
        out.append(job)
    return out, len(built)


def main(argv):
    global SOURCE_DIR
    if not argv or argv[0].startswith("-"):
        sys.stderr.write(__doc__)
        return 2
    build = argv[0]
    jobs_n = os.cpu_count() or 2
    if "--jobs" in argv:
        jobs_n = int(argv[argv.index("--jobs") + 1])
    if "--source" in argv:
        SOURCE_DIR = os.path.realpath(argv[argv.index("--source") + 1])
    only = set()
    k = 1
    while k < len(argv):
        if argv[k] in ("--jobs", "--source"):
            k += 2
            continue
        if not argv[k].startswith("--"):
            only.add(os.path.normpath(argv[k]))
        k += 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    status = 0
    with tempfile.TemporaryDirectory(prefix="pt-alone-") as workdir:
        groups = []
        proved = set()
        # What a group could compile, given files aside: when nothing, nothing was checked.
        candidates = {}
        if "--headers-only" not in argv:
            all_sources = source_jobs(entries)
            candidates["sources"] = [j[0] for j in all_sources]
            sources = [j for j in all_sources if not only or j[0] in only]
            groups.append(("sources", sources))
            if "--all-headers" not in argv:
                proved = {first_include(os.path.join(SOURCE_DIR, j[0])) for j in sources}
        if "--sources-only" not in argv:
            breaches = ["%s:%d: a header opens an anonymous namespace: its types differ in each "
                        "source that includes it" % (rel, line)
                        for _, rel in header_files() if not only or rel in only
                        for line in anonymous_namespaces(rel)]
            for b in breaches:
                print(b, flush=True)
            if breaches:
                status = 1
            headers, candidates["headers"] = header_jobs(entries, workdir, proved)
            groups.append(("headers", [j for j in headers if not only or j[0] in only]))
        # A group with nothing to compile passes nothing: a build folder configured from
        # another checkout names files outside this one, and every file would go unseen.
        database = os.path.join(build, "compile_commands.json")
        for what, _ in groups:
            if not candidates[what]:
                print("0 %s compiled alone: nothing to compile, as no source of the %d entries "
                      "of %s lies under %s (is the build folder configured from another "
                      "source folder?)" % (what, len(entries), database, SOURCE_DIR), flush=True)
                status = 1
        for f in sorted(only):
            what = "sources" if f.endswith(".cpp") else "headers" if f.endswith(".h") else None
            if what in candidates and candidates[what] and f not in candidates[what]:
                print("%s: nothing compiles it alone: it is not among the %s of %s under %s" % (
                    f, what, database, SOURCE_DIR), flush=True)
                status = 1
        for what, jobs in groups:
            if not candidates[what]:
                continue
            start = time.monotonic()
            shared = 0
            if "--no-pch" not in argv:
                jobs, shared = with_precompiled_runs(jobs, workdir, jobs_n)
            failed = []
            with ThreadPoolExecutor(max_workers=jobs_n) as pool:
                for done in as_completed([pool.submit(run, job) for job in jobs]):
                    shown, code, output = done.result()
                    if code != 0 or output.strip():
                        failed.append(shown)
                        print("%s does not compile alone without warnings:\n%s" % (shown, output),
                              flush=True)
            seconds = time.monotonic() - start
            print("%d %s compiled alone in %.0f s on %d jobs (%d shared precompiled starts)%s" % (
                len(jobs), what, seconds, jobs_n, shared,
                ", %d failed: %s" % (len(failed), " ".join(sorted(failed))) if failed else ", all clean"),
                flush=True)
            if failed:
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
