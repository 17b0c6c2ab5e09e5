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
way, so one that lacks an include still fails. A source that proves no header (it includes
first a header that another source, its own, proves, or none of the project's) may instead
read first, from a header precompiled for it and the files like it, headers that it reads
anyway before its own code: its own code sees what it would see without, and each of the
project's headers is proved alone or first in a source. These files read their headers in
their own order when files are given or a group is left out (the headers are then not all
proved). --no-pch reads every header in every file.
A group (sources, headers) with nothing to compile fails the run too, as does a given file
that no entry of the build folder names: a build folder configured from another checkout
names files outside this one, and a check that compiled nothing would pass everything.

Usage: compile_alone.py BUILD_DIR [--jobs N] [--sources-only] [--headers-only]
                        [--all-headers] [--no-pch] [--source DIR] [FILE...]
Given files (paths from the source folder), only those are compiled. --source names the
source folder (default: the one holding this script; the check's own tests give a small
tree of their own).
"""
import functools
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


def find_header(including, name, include_dirs):
    """The real path of the project header that `#include "name"` in the file `including`
    reads (its own folder first, then the include folders), or None."""
    for folder in [os.path.dirname(including)] + include_dirs:
        c = os.path.realpath(os.path.join(folder, name))
        if os.path.isfile(c):
            return c
    return None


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
        found = find_header(path, m.group(2), include_dirs)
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


def provers(sources):
    """The sources that prove the headers they include first: for each such header one
    source, its own (the same path but for .cpp) where that is among them, else the first by
    name. Each other source that includes it first need not prove it again."""
    by_header = {}
    for shown, _, _ in sources:
        h = first_include(os.path.join(SOURCE_DIR, shown))
        if h:
            by_header.setdefault(h, []).append(shown)
    chosen = set()
    for h, files in by_header.items():
        own = [f for f in files if os.path.splitext(f)[0] == os.path.splitext(h)[0]]
        chosen.add((own or sorted(files))[0])
    return chosen


DIRECTIVE = re.compile(r'#\s*(\w+)\s*(.*)')
# What a condition of a project header may name: only what the compiler defines, so that
# the header reads the same wherever it stands.
COMPILER_CONDITION = re.compile(r'(?:defined|__has_\w+\s*\(\s*\w+\s*\)|__\w*|\d+|[\s()!&|<>=]+)*')


@functools.lru_cache(maxsize=None)
def code_lines(path):
    """(whether the file holds #pragma once, its lines without comments, blank lines and
    #pragma once, stripped), or None when it cannot be read. Each header is read once for
    all the files that include it."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return None
    code = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    lines = [line.strip() for line in code.split("\n")]
    return (PRAGMA_ONCE.search(code) is not None,
            [line for line in lines if line and not re.fullmatch(r"#\s*pragma\s+once", line)])


def leading_reads(path, include_dirs, proved_alone):
    """What a file reads for certain before its own code, in the order first named, or None
    when its text cannot tell: each system header (given as "<name>") that its leading lines
    include, and each project header (given by its real path) they include, read whole, with
    the headers it includes outside any condition in turn. None when such a project header
    is not among proved_alone (the project's headers, each compiled alone or first in a
    source), lacks #pragma once, defines or undefines a macro whose name does not start
    with PT_ (a system header read after it might read it), has a condition on anything but
    what the compiler defines, includes a project header by a macro or one that cannot be
    found."""
    order = []
    seen = set()

    def read(p, leading):
        seen.add(p)
        lines = code_lines(p)
        if lines is None or (not leading and (p not in proved_alone or not lines[0])):
            return False
        depth = 0
        for line in lines[1]:
            d = DIRECTIVE.fullmatch(line)
            if leading and not (d and d.group(1) == "include"):
                return True  # the file's own code begins
            if not d:
                continue
            word, rest = d.groups()
            if word in ("if", "ifdef", "ifndef", "elif"):
                if not COMPILER_CONDITION.fullmatch(rest):
                    return False
                depth += word != "elif"
            elif word == "endif":
                depth -= 1
            elif word in ("define", "undef"):
                if not rest.startswith("PT_"):
                    return False
            elif word == "include":
                m = INCLUDE.fullmatch(line)
                if not m:
                    return False
                if m.group(1):
                    if depth == 0 and "<%s>" % m.group(1) not in order:
                        order.append("<%s>" % m.group(1))
                    continue
                found = find_header(p, m.group(2), include_dirs)
                if found is None or depth:
                    return False
                if found not in seen:
                    if not read(found, False):
                        return False
                    order.append(found)
        return True

    return order if read(path, True) else None


PROJECT_BYTE = 30
# Building a precompiled header takes about as long as reading its headers this many times.
BUILD_COST = 2


def header_weights(flags, directory, items):
    """A weight for each header of items (in that order; "<name>" or a real path): the bytes
    of the files it is the first of items to read, as one file including them all in that
    order reads them (clang -H). A header that an earlier one reads whole weighs nothing."""
    text = "".join("#include %s\n" % (i if i.startswith("<") else '"%s"' % i) for i in items)
    p = subprocess.run(list(flags) + ["-x", "c++", "-E", "-H", "-o", os.devnull, "-"],
                       input=text, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       text=True, errors="replace")
    weights = dict.fromkeys(items, 0)
    current = None
    k = 0
    for line in p.stderr.split("\n"):
        m = re.match(r"(\.+) (.*)", line)
        if not m:
            continue
        if len(m.group(1)) == 1:
            current = None
            while k < len(items):
                k += 1
                i = items[k - 1]
                if (m.group(2).endswith("/" + i[1:-1]) if i.startswith("<")
                        else os.path.realpath(m.group(2)) == i):
                    current = i
                    break
        if current is not None:
            try:
                size = os.path.getsize(m.group(2))
            except OSError:
                continue
            # The project's own headers are dense: a byte of them takes the compiler about
            # as long as thirty of the system's, which are mostly comments, code for other
            # systems and templates no file instantiates.
            project = os.path.realpath(m.group(2)).startswith(SOURCE_DIR + os.sep)
            weights[current] += size * (PROJECT_BYTE if project else 1)
    return weights


def read_first_sets(units, weight):
    """For each unit (the headers it reads before its own code, a frozenset, or None), the
    set of them it reads first from a precompiled header, or None. The sets form a tree: from
    all units, a set is
    grown by the header whose units, taken apart, share the most weight beyond it (all the
    headers that all of them read), as long as they save more than building the set costs
    (about twice reading it) and are at least PCH_SHARED_BY; the units left take the set they
    were given."""
    chosen = [None] * len(units)

    def w(headers):
        return sum(weight.get(h, 0) for h in headers)

    def grow(members, base):
        rest = list(members)
        while True:
            counts = {}
            for i in rest:
                for h in units[i] - base:
                    counts[h] = counts.get(h, 0) + 1
            best = None
            for h in sorted(counts):
                if counts[h] < PCH_SHARED_BY:
                    continue
                with_h = [i for i in rest if h in units[i]]
                common = frozenset.intersection(*(units[i] for i in with_h))
                gain = len(with_h) * (w(common) - w(base)) - BUILD_COST * w(common)
                if best is None or gain > best[0]:
                    best = (gain, with_h, common)
            if best is None or best[0] <= 0:
                break
            grow(best[1], best[2])
            taken = set(best[1])
            rest = [i for i in rest if i not in taken]
        if len(rest) >= PCH_SHARED_BY and w(base) > 0:
            for i in rest:
                chosen[i] = base

    members = [i for i, u in enumerate(units) if u is not None]
    if len(members) >= PCH_SHARED_BY:
        grow(members, frozenset.intersection(*(units[i] for i in members)))
    return chosen


def with_precompiled_runs(jobs, workdir, jobs_n, free=frozenset(), proved_alone=frozenset()):
    """The jobs, each given (clang's -include-pch) a precompiled header of exactly the
    headers its translation unit reads first, before any other line, or of the longest
    start of them that enough files share with the same flags (shared_starts). The unit
    then reads those headers again, where their guards make them empty: what it sees is
    what it would see without, so a file that lacks an include (or leans on a neighbour's)
    still fails. A project header in a start was compiled there in the same place as in
    the unit, after the same headers.
    A file of free (one that proves no header: see provers) may instead read first, in one
    order for all files of its flags, headers that it reads anyway before its own code
    (leading_reads, read_first_sets): its own code sees what it would see without, and
    each project header it reads is proved elsewhere (proved_alone), alone or first in a
    source. Such a file that fails is compiled once more without them, and that verdict
    stands. Only clang's precompiled headers are used that way; with another compiler the
    jobs are returned as they are. Returns the jobs, the number of shared starts, the number
    of sets read first and of the files that read one, and for each job given one, the job
    without it."""
    units = []
    reads = []
    for job in jobs:
        shown, directory, args = job
        k = unit_of(job)
        if k is None or "clang" not in os.path.basename(args[0]):
            units.append(None)
            reads.append(None)
            continue
        flags = tuple(args[:k] + args[k + 1:])
        unit = os.path.realpath(os.path.join(directory, args[k]))
        dirs = include_dirs_of(directory, args)
        run, _ = leading_run(unit, dirs, set())
        units.append((flags, tuple(run), directory))
        reads.append(leading_reads(unit, dirs, proved_alone) if shown in free else None)
    # The headers read first, per set of flags.
    firsts = [None] * len(jobs)
    orders = {}
    for flags in sorted({u[0] for u, r in zip(units, reads) if r}):
        members = [i for i, (u, r) in enumerate(zip(units, reads)) if r and u[0] == flags]
        counts = {}
        for i in members:
            for h in reads[i]:
                counts[h] = counts.get(h, 0) + 1
        # The more files read a header, the earlier; then in the order they read it (a
        # header after those it includes).
        place = {}
        for i in members:
            for n, h in enumerate(reads[i]):
                place[h] = place.get(h, 0) + n / len(reads[i])
        names = sorted((h for h in counts if counts[h] >= PCH_SHARED_BY),
                       key=lambda h: (-counts[h], place[h] / counts[h], h))
        if not names:
            continue
        orders[flags] = {h: n for n, h in enumerate(names)}
        weight = header_weights(flags, units[members[0]][2], names)
        sets = read_first_sets([frozenset(h for h in reads[i] if h in orders[flags]) for i in members], weight)
        for i, chosen in zip(members, sets):
            if chosen:
                firsts[i] = tuple(sorted(chosen, key=orders[flags].get))
    chosen = shared_starts([None if f else u for u, f in zip(units, firsts)])
    builds = {}

    def plan(key, names, directory):
        if key not in builds:
            n = len(builds)
            header = os.path.join(workdir, "run%d.h" % n)
            with open(header, "w", encoding="utf-8") as h:
                h.write("".join("#include %s\n" % (name if name.startswith("<") else '"%s"' % name)
                                for name in names))
            builds[key] = (header, os.path.join(workdir, "run%d.pch" % n), directory)
        return key

    keys = []
    for i, pick in enumerate(chosen):
        if firsts[i]:
            keys.append(plan(("first", units[i][0], firsts[i]), firsts[i], units[i][2]))
        elif pick:
            keys.append(plan(pick[:2], pick[1], pick[2]))
        else:
            keys.append(None)

    def build(key):
        header, pch, directory = builds[key]
        flags = key[1] if key[0] == "first" else key[0]
        p = subprocess.run(list(flags) + ["-x", "c++-header", header, "-o", pch], cwd=directory,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           errors="replace")
        return key, p.returncode == 0 and not p.stdout.strip()

    built = set()
    with ThreadPoolExecutor(max_workers=jobs_n) as pool:
        for key, ok in pool.map(build, list(builds)):
            if ok:
                built.add(key)  # one that fails leaves its files to read their headers
    out = []
    plain = {}
    for job, key in zip(jobs, keys):
        if key in built:
            shown, directory, args = job
            if key[0] == "first":
                plain[shown] = job
            job = (shown, directory, args[:1] + ["-include-pch", builds[key][1]] + args[1:])
        out.append(job)
    sets = sum(1 for k in built if k[0] == "first")
    return out, len(built) - sets, sets, len(plain), plain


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
            shared = sets = readers = 0
            plain = {}
            if "--no-pch" not in argv:
                # Files given, or one group alone, leave headers unproved in this run: each
                # file then reads its headers in its own order.
                free = set()
                if what == "sources" and not only and "headers" in candidates:
                    free = {j[0] for j in jobs} - provers(jobs)
                proved_alone = {os.path.realpath(os.path.join(SOURCE_DIR, h))
                                for h in candidates.get("headers", [])}
                jobs, shared, sets, readers, plain = with_precompiled_runs(
                    jobs, workdir, jobs_n, free, proved_alone)

            def verdict(job):
                shown, code, output = run(job)
                if (code != 0 or output.strip()) and shown in plain:
                    shown, code, output = run(plain[shown])  # without the headers read first
                return shown, code, output

            failed = []
            with ThreadPoolExecutor(max_workers=jobs_n) as pool:
                for done in as_completed([pool.submit(verdict, job) for job in jobs]):
                    shown, code, output = done.result()
                    if code != 0 or output.strip():
                        failed.append(shown)
                        print("%s does not compile alone without warnings:\n%s" % (shown, output),
                              flush=True)
            seconds = time.monotonic() - start
            print("%d %s compiled alone in %.0f s on %d jobs (%d shared precompiled starts, "
                  "%d files read one of %d sets of headers first)%s" % (
                len(jobs), what, seconds, jobs_n, shared, readers, sets,
                ", %d failed: %s" % (len(failed), " ".join(sorted(failed))) if failed else ", all clean"),
                flush=True)
            if failed:
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
