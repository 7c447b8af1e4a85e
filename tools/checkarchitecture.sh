#!/usr/bin/env bash
# Fails when docs/architecture.md says something about the tree that is not so:
# checkarchitecture.sh ROOT
#
# - every file it names exists, and every "file:Function" it names is defined in that file;
# - its table of libraries (under "## The libraries": | `target` | `folder/` | `link`, ... |, one
#   row per library and program of the layer folders, lowest layer first) is the link graph of
#   the CMakeLists.txt of those folders: a row for every target and a target for every row, the
#   folder whose CMakeLists.txt defines it, the same set of links as its target_link_libraries
#   (PUBLIC, PRIVATE and INTERFACE alike, kelvo_options left out), and links only to rows above.
# Prints one line per finding and exits 1 when there is one.
set -euo pipefail
root=${1:?usage: checkarchitecture.sh ROOT}
cd "$root"
page=docs/architecture.md
found=0

# Every path of a source, script or page inside the tree.
while IFS= read -r file; do
    if [[ ! -e $file ]]; then
        echo "$page names $file, which does not exist"
        found=1
    fi
done < <(grep -oE '\b[a-z]+/[A-Za-z0-9_./-]+\.(h|cpp|sh|md|txt|json)\b' "$page" | sort -u)

# Every "file:Function": the function is defined at the file's outer level (a line that starts
# with its return type), or inside a class body there (an indented line that opens its body).
while IFS= read -r trace; do
    file=${trace%%:*}
    name=${trace#*:}
    [[ -e $file ]] || continue # told above
    short=${name##*::}
    if ! grep -qE "^[^[:space:]#/].*[[:space:]*&]${name}\(" "$file" &&
        ! grep -qE "^[[:space:]]+[^[:space:]].*[[:space:]*&]${short}\(.*\{$" "$file"; then
        echo "$page names $name in $file, which does not define it"
        found=1
    fi
done < <(grep -oE '\b[a-z]+/[A-Za-z0-9_./-]+\.(h|cpp):[A-Za-z_][A-Za-z0-9_:]*' "$page" | sort -u)

# The table of libraries against the targets and links of the layer folders' CMakeLists.txt.
python3 - "$page" model calibration chart tables files ui cli app <<'EOF' || found=1
import re
import sys
from pathlib import Path

page, folders = sys.argv[1], sys.argv[2:]
DEFINING = {"add_library", "add_executable", "qt_add_library", "qt_add_executable",
            "qt6_add_library", "qt6_add_executable"}
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES", "debug", "optimized", "general"}
SHARED = "kelvo_options"  # every target compiles with it; the page leaves it out

# A CMake file as tokens: comments are dropped, a quoted or bracket argument is one word even
# when it holds blanks, "#" or parentheses.
TOKEN = re.compile(r"""
      \#\[(?P<ceq>=*)\[.*?\](?P=ceq)\]
    | \#[^\n]*
    | \[(?P<beq>=*)\[(?P<bracket>.*?)\](?P=beq)\]
    | "(?P<quoted>(?:\\.|[^"\\])*)"
    | (?P<open>\() | (?P<close>\))
    | (?P<word>(?:\\.|[^\s()#"\\])+)
    | \s+ | .
""", re.X | re.S)


def commands(text):
    """Each command call of a CMake file as (name in lower case, its arguments)."""
    name, args, depth = None, [], 0
    for token in TOKEN.finditer(text):
        word = token["word"]
        if token["quoted"] is not None:
            word = token["quoted"]
        elif token["bracket"] is not None:
            word = token["bracket"]
        if depth == 0:
            if token["open"] and name is not None:
                args, depth = [], 1
            elif word is not None:
                name = word.lower()
            continue
        if token["open"]:
            depth += 1
        elif token["close"]:
            depth -= 1
            if depth == 0:
                yield name, args
                name = None
        elif word is not None:
            args.append(word)


# The targets each layer folder defines, in the order of its file, and what each links.
folder_of, links = {}, {}
for folder in folders:
    path = Path(folder, "CMakeLists.txt")
    if not path.is_file():
        continue
    for name, args in commands(path.read_text()):
        if not args:
            continue
        if name in DEFINING and not {"ALIAS", "IMPORTED"} & set(args[1:]):
            folder_of.setdefault(args[0], folder)
            links.setdefault(args[0], [])
        elif name == "target_link_libraries":
            links.setdefault(args[0], []).extend(
                arg for arg in args[1:] if arg not in LINK_KEYWORDS and arg != SHARED)

# The table: the first one under the heading, before the next heading.
lines = [line.strip() for line in Path(page).read_text().splitlines()]
section = lines[lines.index("## The libraries") + 1:] if "## The libraries" in lines else []
section = section[:next((i for i, line in enumerate(section) if line.startswith("#")),
                        len(section))]
start = next((i for i, line in enumerate(section) if line.startswith("|")), len(section))
table = section[start:]
table = table[:next((i for i, line in enumerate(table) if not line.startswith("|")), len(table))]

findings = []
NAME = r"`([^`]+)`"
if not table or [cell.strip() for cell in table[0].strip("|").split("|")] != \
        ["target", "folder", "links"]:
    findings.append(f'{page} has no table | target | folder | links | under "## The libraries"')
    table = []


def parse(line):
    """A row as (target, folder, links), or None when it is not in the table's form."""
    cells = line[1:-1].split("|") if line.endswith("|") else []
    if len(cells) != 3:
        return None
    target = re.fullmatch(r"\s*" + NAME + r"\s*", cells[0])
    folder = re.fullmatch(r"\s*" + NAME + r"\s*", cells[1])
    listed = re.fullmatch(r"\s*(" + NAME + r"\s*(,\s*" + NAME + r"\s*)*)?", cells[2])
    if not (target and folder and listed):
        return None
    return target[1], folder[1], list(dict.fromkeys(re.findall(NAME, cells[2])))


rows = [(line, parse(line)) for line in table[1:] if not re.fullmatch(r"\|[\s:|-]*", line)]
place = {}  # the first row of each target
for i, (_, row) in enumerate(rows):
    if row:
        place.setdefault(row[0], i)

for i, (line, row) in enumerate(rows):
    if row is None:
        findings.append(f"{page} has a row that is not | `target` | `folder/` | `link`, ... |: "
                        + line)
        continue
    target, folder, listed = row
    if place[target] != i:
        findings.append(f"{page} has two rows for {target}")
        continue
    if target not in folder_of:
        findings.append(f"{page} has a row for {target}, which no layer folder's "
                        "CMakeLists.txt defines")
    else:
        cmake = f"{folder_of[target]}/CMakeLists.txt"
        if folder.removesuffix("/") != folder_of[target]:
            findings.append(f"{page} puts {target} in {folder}; {cmake} defines it")
        linked = links[target]
        for name in listed:
            if name not in linked and name != SHARED:
                findings.append(f"{page} says {target} links {name}; {cmake} does not link it")
        for name in dict.fromkeys(linked):
            if name not in listed:
                findings.append(f"{page} does not say {target} links {name}; {cmake} links it")
    for name in listed:
        if name == target:
            findings.append(f"{page} says {target} links itself")
        elif place.get(name, -1) > i:
            findings.append(f"{page} lists {target} before {name}, which it links")
if table:
    for target, folder in folder_of.items():
        if target not in place:
            findings.append(f"{page} has no row for {target}, which {folder}/CMakeLists.txt "
                            "defines")

for finding in findings:
    print(finding)
sys.exit(1 if findings else 0)
EOF
exit "$found"
