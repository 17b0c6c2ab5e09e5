#!/usr/bin/env python3
"""Names private to a source file must be unique within its library or test program.

The build compiles each library and test program in batches of sources (one translation
unit per batch), so a static function, a name in an anonymous namespace, a namespace-scope
constant or a using-directive of one source is seen by the sources after it in its batch:
two private functions of one name quietly overload each other, and a using-directive makes
a neighbour compile only in its batch. A macro that a source defines and does not undefine
reaches its neighbours the same way, and turns their #ifdef, #ifndef and #if defined()
tests of that name. This lists the private names of every source and reports each name
that two sources of one target declare, each name a source tests in a condition that
another source of its target leaves defined, and every file-scope using-directive.

It reads declarations, not a full grammar: comments, literals and preprocessor lines are
dropped (after the #define, #undef and condition lines are read), attributes ("[[...]]",
"alignas(...)", "__attribute__((...))") are dropped, braces are
matched, and a declaration at namespace scope gives the name before its first '(', '=',
'[', '{', ';' or ',', and the name of each further declarator after a ','. Member
definitions (a qualified name), operators and using-declarations are not private names.

Usage:
  private_names.py [--stamp FILE] [--root DIR] MANIFEST  lines "<target> <source path>";
                                                       paths are shown relative to DIR
  private_names.py [--stamp FILE] TREE                 each folder in TREE is a target of
                                                       the .cpp files under it (the
                                                       check's own tests)
"""
import os
import re
import sys

TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|\d[\w.']*|::|\S")


def strip(text):
    """The code without comments, string and character literals and preprocessor lines,
    with the line breaks kept so that tokens keep their line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # a preprocessor line, with its continuations
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            end = n if end < 0 or open_paren < 0 else end + len(delim) + 2
            out.append(' "" ' + "\n" * text.count("\n", i, end))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(' "" ')
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokens(text):
    result = []
    for number, line in enumerate(strip(text).split("\n"), 1):
        for m in TOKEN.finditer(line):
            result.append((m.group(0), number))
    return result


SPECIFIERS = {"static", "inline", "constexpr", "const", "extern", "thread_local", "volatile",
              "mutable", "constinit", "consteval"}


# Attributes written as a word and a parenthesized list: "alignas(8)", GNU's
# "__attribute__((target(\"ssse3\")))" and its short spelling.
PAREN_ATTRIBUTES = {"alignas", "__attribute__", "__attribute"}


def without_attributes(head):
    """The head without its attributes ("[[nodiscard]]", "[[maybe_unused]]", "alignas(8)",
    "__attribute__((noinline))"): the tokenizer gives "[[" as two "[", and an attribute
    before a name would otherwise end the declaration's head before the name."""
    out = []
    i = 0
    while i < len(head):
        t = head[i][0]
        if (t == "[" and i + 1 < len(head) and head[i + 1][0] == "[") or (
                t in PAREN_ATTRIBUTES and i + 1 < len(head) and head[i + 1][0] == "("):
            opening, closing = ("[", "]") if t == "[" else ("(", ")")
            depth = 0
            j = i if t == "[" else i + 1
            while j < len(head):
                if head[j][0] == opening:
                    depth += 1
                elif head[j][0] == closing:
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            i = j + 1
            continue
        out.append(head[i])
        i += 1
    return out


def head_name(head):
    """The name a namespace-scope declaration (the tokens before its ';' or body) declares,
    with its kind, or None."""
    words = [t for t, _ in head]
    if not words:
        return None
    i = 0
    # template <...>
    if words[0] == "template" and len(words) > 1 and words[1] == "<":
        depth, i = 0, 1
        while i < len(words):
            if words[i] == "<":
                depth += 1
            elif words[i] == ">":
                depth -= 1
                if depth == 0:
                    i += 1
                    break
            i += 1
    rest = words[i:]
    if not rest or rest[0] in ("static_assert", "friend", "namespace"):
        return None
    if rest[0] == "using":
        if len(rest) > 2 and rest[2] == "=":
            return rest[1], head[i + 1][1], "type"
        return None  # a using-declaration names something declared elsewhere
    if rest[0] == "typedef":
        names = [(t, ln) for t, ln in head[i:] if re.match(r"[A-Za-z_]\w*$", t)]
        return (names[-1][0], names[-1][1], "type") if names else None
    k = 0
    while k < len(rest) and rest[k] in SPECIFIERS:
        k += 1
    if k < len(rest) and rest[k] in ("struct", "class", "union", "enum"):
        k += 1
        if k < len(rest) and rest[k] in ("class", "struct"):
            k += 1
        while k < len(rest) and rest[k] in ("[", "alignas"):
            k += 1  # attributes before the name are rare; skip their opening only
        if k < len(rest) and re.match(r"[A-Za-z_]\w*$", rest[k]):
            if k + 1 < len(rest) and rest[k + 1] not in ("{", ";", ":", "final"):
                pass  # "struct X* p" or "struct X f()": a variable or function follows
            else:
                return rest[k], head[i + k][1], "type"
    # a function or a variable: the name before the first top-level ( = [ { ; ,
    angle = 0
    for j in range(i, len(head)):
        t = head[j][0]
        if t == "operator":
            return None
        if t == "<":
            angle += 1
        elif t == ">" and angle > 0:
            angle -= 1
        elif angle == 0 and t in ("(", "=", "[", "{", "{}", ";", ","):
            # a name with nothing before it is a macro's use or a statement, not a declaration
            if j - 1 <= i or not re.match(r"[A-Za-z_]\w*$", head[j - 1][0]):
                return None
            if j - 2 >= i and head[j - 2][0] == "::":
                return None  # a member or a name of another namespace, defined here
            kind = "function" if t == "(" else "variable"
            return head[j - 1][0], head[j - 1][1], kind
    return None


def more_declarators(head):
    """The names of the declarators after the first in "static int a = 1, *b, c[2];": each
    follows a comma outside brackets, after its '*', '&' and cv-qualifiers."""
    names = []
    depth = 0
    angle = 0
    j = 0
    while j < len(head):
        t = head[j][0]
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth = max(0, depth - 1)
        elif depth == 0 and t == "<" and j > 0 and re.match(r"[A-Za-z_]\w*$", head[j - 1][0]) \
                and any(w == ">" for w, _ in head[j + 1:]):
            angle += 1  # a template argument list, as in "std::map<int, int> m, n;"
        elif depth == 0 and t == ">" and angle > 0:
            angle -= 1
        elif depth == 0 and angle == 0 and t == ",":
            k = j + 1
            while k < len(head) and head[k][0] in ("*", "&", "const", "volatile"):
                k += 1
            if (k + 1 < len(head) and re.match(r"[A-Za-z_]\w*$", head[k][0])
                    and head[k + 1][0] in ("(", "=", "[", "{", "{}", ";", ",")):
                kind = "function" if head[k + 1][0] == "(" else "variable"
                names.append((head[k][0], head[k][1], kind))
        j += 1
    return names


def private_names(path):
    """(name, line, what) for each private name a source declares, the first declaration
    of each name only; a using-directive is reported as 'using namespace X'."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    toks = tokens(text)
    found = {}
    for name, line in macros(text):
        found[name] = (line, "macro")
    stack = []  # one of "ns", "anon", "other" per open brace
    head = []
    i = 0

    def add(name, line, what):
        if name not in found:
            found[name] = (line, what)

    def at_namespace_scope():
        return all(s != "other" for s in stack)

    while i < len(toks):
        t, line = toks[i]
        if not at_namespace_scope():
            if t == "{":
                stack.append("other")
            elif t == "}":
                stack.pop()
            i += 1
            continue
        if t == "}":
            if stack:
                stack.pop()
            head = []
            i += 1
            continue
        if t == ";":
            if head:
                declare(head + [(";", line)], stack, add)
            head = []
            i += 1
            continue
        if t == "{" and paren_depth(head) > 0:
            # a braced list inside parentheses (an argument, a default): part of the head
            i = skip_braces(toks, i)
            head.append(("{}", line))
            continue
        if t == "{":
            # "namespace [[gnu::visibility(...)]] {" and "namespace __attribute__((...)) {"
            # open an anonymous namespace too
            words = [w for w, _ in without_attributes(head)]
            if words in (["namespace"], ["inline", "namespace"]):
                stack.append("anon")
            elif words and (words[0] == "namespace" or words[:2] == ["inline", "namespace"]):
                stack.append("ns")
            elif words[:1] == ["extern"] and len(words) == 2:
                stack.append("ns")  # extern "C" { ... }
            elif initializer_follows(head, line):
                # "static int a[2] = {1, 2}, b;" or "const Box kBox{1, 2};": the braces are
                # part of the declaration, and more declarators may follow them
                i = skip_braces(toks, i)
                head.append(("{}", line))
                continue
            else:
                declare(head + [("{", line)], stack, add)
                # "enum Name {" and the unnamed "enum {" (not "enum class"/"enum struct")
                if words[:1] == ["enum"] and (len(words) == 1 or words[1] not in ("class", "struct")):
                    i = enumerators(toks, i, add, "anon" in stack)
                    head = []
                    continue
                stack.append("other")
            head = []
            i += 1
            continue
        head.append((t, line))
        i += 1
    return found


def skip_braces(toks, i):
    """The index after the brace that closes the one at toks[i]."""
    depth = 0
    while i < len(toks):
        if toks[i][0] == "{":
            depth += 1
        elif toks[i][0] == "}":
            depth -= 1
            if depth == 0:
                break
        i += 1
    return i + 1


def initializer_follows(head, line):
    """Whether a '{' after this head opens a variable's initializer (not a body)."""
    result = head_name(without_attributes(head + [("{", line)]))
    return bool(result) and result[2] == "variable"


def macros(text):
    """(name, line) of each macro a source defines and leaves defined at its end: it
    reaches the sources after it in its batch."""
    defined = {}
    for number, line in enumerate(text.split("\n"), 1):
        m = re.match(r"\s*#\s*(define|undef)\s+([A-Za-z_]\w*)", line)
        if not m:
            continue
        if m.group(1) == "define":
            defined.setdefault(m.group(2), number)
        else:
            defined.pop(m.group(2), None)
    return sorted(defined.items(), key=lambda e: e[1])


CONDITION = re.compile(r"\s*#\s*(?:if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)")


def tested_macros(text):
    """(name, line) of each name a source's #if, #ifdef, #ifndef or #elif line tests (with
    defined() or by its value), the first test of each name only: a macro that another
    source of the batch leaves defined turns such a test the other way than it goes when
    the source is compiled alone."""
    tested = {}
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        first = number + 1
        line = lines[number]
        number += 1
        while line.endswith("\\") and number < len(lines):
            line = line[:-1] + " " + lines[number]
            number += 1
        m = CONDITION.match(line)
        if not m:
            continue
        condition = re.sub(r"/\*.*?\*/|//.*", " ", m.group(1))
        for name in re.findall(r"[A-Za-z_]\w*", condition):
            if name != "defined":
                tested.setdefault(name, first)
    return sorted(tested.items(), key=lambda e: e[1])


def paren_depth(head):
    depth = 0
    for t, _ in head:
        if t == "(":
            depth += 1
        elif t == ")":
            depth -= 1
    return depth


def enumerators(toks, i, add, private):
    """Records the enumerators of an unscoped enum in an anonymous namespace (they are names
    of that namespace); returns the index after its closing brace."""
    depth, expect = 0, True
    while i < len(toks):
        t, line = toks[i]
        if t in ("{", "(", "["):
            depth += 1
            if depth == 1:
                expect = True
        elif t in ("}", ")", "]"):
            depth -= 1
            if depth == 0:
                return i + 1
        elif depth == 1 and t == ",":
            expect = True
        elif depth == 1 and expect and re.match(r"[A-Za-z_]\w*$", t):
            if private:
                add(t, line, "enumerator")
            expect = False
        i += 1
    return i


def declare(head, stack, add):
    words = [w for w, _ in head]
    if words[:2] == ["using", "namespace"]:
        target = "".join(w for w in words[2:-1])
        add("using namespace " + target, head[0][1], "using-directive")
        return
    head = without_attributes(head)
    words = [w for w, _ in head]
    result = head_name(head)
    if not result:
        return
    name, line, kind = result
    declared = [result]
    if kind != "type":
        declared += more_declarators(head)
    if "anon" in stack:
        for name, line, kind in declared:
            add(name, line, kind)
        return
    top = set()
    depth = 0
    for w in words:
        if w in ("(", "<", "["):
            depth += 1
        elif w in (")", ">", "]"):
            depth = max(0, depth - 1)
        elif depth == 0:
            top.add(w)
        if w in ("(", "=", "{", "{}"):
            break
    for name, line, kind in declared:
        if "static" in top:
            add(name, line, kind)
        elif kind == "variable" and ("const" in top or "constexpr" in top) and not (
                {"extern", "inline"} & top):
            add(name, line, kind)  # a namespace-scope constant has internal linkage


def read_targets(arg):
    targets = {}
    if os.path.isdir(arg):
        for target in sorted(os.listdir(arg)):
            folder = os.path.join(arg, target)
            if not os.path.isdir(folder):
                continue
            for root, _, files in sorted(os.walk(folder)):
                for f in sorted(files):
                    if f.endswith(".cpp"):
                        targets.setdefault(target, []).append(os.path.join(root, f))
        return targets, arg
    with open(arg, encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split(" ", 1)
            if len(parts) == 2:
                targets.setdefault(parts[0], []).append(parts[1])
    return targets, None


def shown_path(src, root):
    return os.path.relpath(src, root) if root else src


def main(argv):
    stamp = None
    root = None
    while len(argv) >= 2 and argv[0] in ("--stamp", "--root"):
        if argv[0] == "--stamp":
            stamp = argv[1]
        else:
            root = argv[1]
        argv = argv[2:]
    if len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    targets, tree = read_targets(argv[0])
    root = root or tree
    cache = {}
    tests = {}
    errors = []
    for target, sources in sorted(targets.items()):
        seen = {}  # name -> (source, line)
        left_defined = {}  # macro -> [(source, shown, line)] of each source that leaves it defined
        for src in sources:
            if src not in cache:
                cache[src] = private_names(src)
                with open(src, encoding="utf-8", errors="replace") as f:
                    tests[src] = tested_macros(f.read())
            for name, (line, what) in cache[src].items():
                if what == "macro":
                    left_defined.setdefault(name, []).append((src, shown_path(src, root), line))
        for src in sources:
            shown = shown_path(src, root)
            for name, (line, what) in sorted(cache[src].items(), key=lambda e: e[1][0]):
                if what == "using-directive":
                    errors.append(f"{shown}:{line}: '{name}' at file scope reaches the sources "
                                  f"batched after it; qualify the names or move it into the "
                                  f"functions that use it")
                elif name in seen:
                    other, other_line = seen[name]
                    errors.append(f"{shown}:{line}: {what} '{name}' is private to this source "
                                  f"but {other}:{other_line} of the same target ({target}) "
                                  f"declares it too; rename one")
                else:
                    seen[name] = (shown, line)
            # A macro that another source leaves defined decides this source's test in a
            # batch, whichever of the two comes first: the batches change as sources come
            # and go.
            for name, line in tests[src]:
                others = [(o, ol) for s, o, ol in left_defined.get(name, []) if s != src]
                if others:
                    other, other_line = others[0]
                    errors.append(f"{shown}:{line}: tests macro '{name}', which {other}:"
                                  f"{other_line} of the same target ({target}) leaves "
                                  f"defined: batched with it, this source's test can go the "
                                  f"other way; undefine it at the end of that source or rename one")
    if errors:
        sys.stderr.write("Names private to a source must be unique within its target "
                         "(its sources are compiled in batches):\n" + "\n".join(errors) + "\n")
        return 1
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
