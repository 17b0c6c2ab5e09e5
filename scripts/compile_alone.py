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
With clang, the system headers that a file reads before any other line (its own header's
first includes among them) are precompiled once for all files that start with the same
ones (or a start of them) under the same flags, and read from there: the file sees what it
would see without, as those headers come first either way, so one that lacks an include
still fails. --no-pch reads every header in every file.
With clang, the system headers that a file reads before any other line (its own header's
first includes among them) are precompiled once for all files that start with the same
ones (or a start of them) under the same flags, and read from there: the file sees what it
would see without, as those headers come first either way, so one that lacks an include
still fails. --no-pch reads every header in every file.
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


def leading_run(path, include_dirs, seen):
    """The system headers (<...>) a file reads before anything else, following a project
    header ("...") included among them into its own leading lines, as the preprocessor
    would: ([headers], whether the file held nothing else). Blank lines, comments and
    #pragma once are passed; any other line (code, a macro, a condition) ends the run."""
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
            run.append(m.group(1))
            continue
        found = None
        for d in [os.path.dirname(path)] + include_dirs:
            c = os.path.realpath(os.path.join(d, m.group(2)))
            if os.path.isfile(c):
                found = c
                break
        if found is None or found in seen:
            return run, False
        inner, whole = leading_run(found, include_dirs, seen)
        run += inner
        if not whole:
            return run, False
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


def with_precompiled_runs(jobs, workdir, jobs_n):
    """The jobs, each given (clang's -include-pch) a precompiled header of exactly the
    system headers its translation unit reads first, before any other line, or of the
    longest start of them that enough files share with the same flags. The unit then reads
    those headers again, where their guards make them empty: what it sees is what it would
    see without, so a file that lacks an include (or leans on a neighbour's) still fails,
    and a project header is still compiled whole in the unit. Only clang's precompiled
    headers are used that way; with another compiler the jobs are returned as they are."""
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
    counts = {}
    for u in units:
        if u:
            for n in range(1, len(u[1]) + 1):
                key = (u[0], u[1][:n])
                counts[key] = counts.get(key, 0) + 1
    chosen = []
    for u in units:
        pick = None
        if u:
            for n in range(len(u[1]), 0, -1):
                if counts[(u[0], u[1][:n])] >= PCH_SHARED_BY:
                    pick = (u[0], u[1][:n], u[2])
                    break
        chosen.append(pick)
    builds = {}
    for pick in chosen:
        if pick and pick[:2] not in builds:
            n = len(builds)
            header = os.path.join(workdir, "run%d.h" % n)
            with open(header, "w", encoding="utf-8") as h:
                h.write("".join("#include <%s>\n" % name for name in pick[1]))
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
