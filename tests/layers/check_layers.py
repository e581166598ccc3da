#!/usr/bin/env python3
"""The layer rule of src/: a library includes and calls only itself and the libraries below it.

  check_layers.py includes SRC LAYERS_JSON       every #include "..." of src/ points down
  check_layers.py symbols  LIBDIR LAYERS_JSON    every symbol a library needs that another of our
                                                 libraries defines is defined below it
  check_layers.py resets   SRC RESET_ALL         every reset() a header of src/ declares is
                                                 registered by its unit (TAVO_RESET) or named in
                                                 the tests' resetAllUnits
  check_layers.py program  SRC LAYERS_JSON LIBRARY PROGRAM ARCHIVE... [-- LINKED...]
                                                 the program (and each archive) holds or needs no
                                                 symbol of a unit outside LIBRARY and the libraries
                                                 below it, and LINKED names none of those

LAYERS_JSON is the table the configure step writes (build/<preset>/layers.json): each library's
folders and direct dependencies.
Exits 1 and prints each fault when the rule is broken.
"""
import json
import os
import re
import subprocess
import sys


def load_layers(path):
    with open(path) as f:
        table = json.load(f)
    libraries = {entry["name"]: entry for entry in table["libraries"]}
    below = {}

    def closure(name, seen=()):
        if name in below:
            return below[name]
        if name in seen:
            raise SystemExit(f"the libraries' dependencies form a cycle at {name}")
        result = set()
        for dep in libraries[name]["deps"]:
            result.add(dep)
            result |= closure(dep, seen + (name,))
        below[name] = result
        return result

    for name in libraries:
        closure(name)
    return libraries, below


def owner_of(relative, libraries):
    """The library a file of src/ builds into: the one with the longest folder that holds it."""
    best, best_length = None, 0
    for name, entry in libraries.items():
        for folder in entry["dirs"]:
            prefix = folder + "/"
            if relative.startswith(prefix) and len(prefix) > best_length:
                best, best_length = name, len(prefix)
    return best


def check_includes(src, layers_json):
    libraries, below = load_layers(layers_json)
    faults = []
    checked = 0
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src)
            if relative.startswith("app/"):
                continue  # the programs' start units stand above every library
            owner = owner_of(relative, libraries)
            if owner is None:
                faults.append(f"src/{relative}: in no library's folder")
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                    if not match or not os.path.isfile(os.path.join(src, match.group(1))):
                        continue
                    checked += 1
                    target = owner_of(match.group(1), libraries)
                    if target != owner and target not in below[owner]:
                        faults.append(f"src/{relative}:{number}: includes {match.group(1)} of "
                                      f"library {target}, which is not below {owner}")
    for fault in faults:
        print(fault)
    print(f"{checked} includes checked, {len(faults)} pointing up")
    return 1 if faults else 0


def symbols_of(archive):
    """The strong definitions and the undefined references of a static library (mangled)."""
    out = subprocess.run(["nm", "--format=posix", archive], check=True, capture_output=True,
                         text=True).stdout
    defined, needed = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        symbol, kind = parts[0], parts[1]
        if kind == "U":
            needed.add(symbol)
        elif kind in "TDBR":
            defined.add(symbol)
    return defined, needed - defined


def demangle(symbol):
    result = subprocess.run(["c++filt", symbol], capture_output=True, text=True)
    return result.stdout.strip() or symbol


def check_symbols(libdir, layers_json):
    libraries, below = load_layers(layers_json)
    defined, needed = {}, {}
    for name in libraries:
        archive = os.path.join(libdir, f"lib{name}.a")
        if not os.path.isfile(archive):
            print(f"{archive}: missing (build first)")
            return 1
        defined[name], needed[name] = symbols_of(archive)
    definers = {}
    for name, symbols in defined.items():
        for symbol in symbols:
            definers.setdefault(symbol, set()).add(name)
    faults = []
    for name, symbols in needed.items():
        allowed = below[name] | {name}
        for symbol in sorted(symbols):
            owners = definers.get(symbol)
            if owners and not owners & allowed:
                faults.append(f"library {name} calls {demangle(symbol)} of library "
                              f"{', '.join(sorted(owners))}, which is not below it")
    for fault in faults:
        print(fault)
    print(f"{sum(len(s) for s in needed.values())} references checked, {len(faults)} pointing up")
    return 1 if faults else 0


def check_resets(src, reset_all):
    """A reset declared in a header of src/ is registered in the unit's sources (TAVO_RESET), or,
    for the platform's stand-ins, named in the tests' resetAllUnits."""
    with open(reset_all, encoding="utf-8") as f:
        listed = f.read()
    sources = {}
    for root, _, files in os.walk(src):
        for name in files:
            if name.endswith(".cpp"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    sources.setdefault(root, []).append(f.read())
    faults = []
    declared = 0
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(".h"):
                continue
            path = os.path.join(root, name)
            namespaces = []
            with open(path, encoding="utf-8") as f:
                for line in f:
                    opened = re.match(r"namespace ([\w:]+) \{", line)
                    if opened:
                        namespaces.append(opened.group(1))
                    elif re.match(r"\}\s*// namespace", line) and namespaces:
                        namespaces.pop()
                    else:
                        declared_reset = re.match(r"void (reset\w*)\(\);", line)
                        if not (declared_reset and namespaces):
                            continue
                        declared += 1
                        reset = declared_reset.group(1)
                        full = "::".join(namespaces) + "::" + reset
                        registered = any(re.search(r"TAVO_RESET(_LATE)?\(" + reset + r"\);", text)
                                         for text in sources.get(root, []))
                        named = re.search(r"(^|[^\w:])" + re.escape(full) + r"\(\)", listed)
                        if not registered and not named:
                            faults.append(f"{os.path.relpath(path, src)}: {full}() is neither "
                                          f"registered (TAVO_RESET) nor named in "
                                          f"{os.path.basename(reset_all)}")
    for fault in faults:
        print(fault)
    print(f"{declared} resets declared, {len(faults)} neither registered nor named")
    return 1 if faults else 0


def unit_namespace(src, relative):
    """The namespace of a unit: the first one its source opens (a unit keeps its own name wherever
    its library's folder puts it: src/scene/battle/scene.cpp is battle::scene), else its path."""
    with open(os.path.join(src, relative), encoding="utf-8") as f:
        opened = re.search(r"^namespace ([\w:]+) \{", f.read(), re.M)
    if opened:
        return opened.group(1)
    return re.sub(r"\.(cpp|h)$", "", relative).replace("/", "::")


def check_program(src, layers_json, library, program, files, linked):
    libraries, below = load_layers(layers_json)
    allowed = below[library] | {library}
    inside, outside = set(), set()
    for root, _, names in os.walk(src):
        for name in names:
            relative = os.path.relpath(os.path.join(root, name), src)
            if not name.endswith(".cpp") or relative.startswith("app/"):
                continue
            owner = owner_of(relative, libraries)
            (inside if owner in allowed else outside).add(unit_namespace(src, relative))
    # A namespace that an allowed unit shares (logic::countLv) cannot tell the two apart.
    forbidden = sorted(outside - inside)
    pattern = re.compile(r"(^|[^A-Za-z0-9_:])(" + "|".join(re.escape(n) for n in forbidden) +
                         r")::")
    faults = []
    for path in [program] + files:
        listing = subprocess.run(["nm", "-C", path], capture_output=True, text=True)
        if listing.returncode != 0:
            faults.append(f"nm cannot read {path}: {listing.stderr.strip()}")
            continue
        for line in listing.stdout.splitlines():
            if pattern.search(line):
                faults.append(f"{os.path.basename(path)} holds or needs: {line.strip()}")
    for name in linked:
        if name in libraries and name not in allowed:
            faults.append(f"links library {name}, which is not below {library}")
    for fault in faults[:50]:
        print(fault)
    print(f"{len(forbidden)} units' namespaces looked for, {len(faults)} found")
    return 1 if faults else 0


def main(argv):
    if len(argv) >= 6 and argv[1] == "program":
        rest = argv[6:]
        linked = []
        if "--" in rest:
            linked = rest[rest.index("--") + 1:]
            rest = rest[:rest.index("--")]
        return check_program(argv[2], argv[3], argv[4], argv[5], rest, linked)
    if len(argv) != 4 or argv[1] not in ("includes", "symbols", "resets"):
        print(__doc__)
        return 2
    check = {"includes": check_includes, "symbols": check_symbols, "resets": check_resets}
    return check[argv[1]](argv[2], argv[3])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
