#!/usr/bin/env python3
"""Checks that every program-wide global is written only by code in its owner's folder.

A global is a name beginning with "g" declared "extern" in a header of one of the floors; its
owner is the folder of that header, and it must be declared in one header only. A write is an
assignment of any kind to the global (or to an element or a field of it), an increment or a
decrement, a call of a changing method of a container or string (clear, push_back ...), or a
reference or pointer that can change it bound to it (piece_type& p = gpiece[k]). One rule widens
an owner: the loop's shared state in state/ is written by the loop's folder, app/, as well.

The check fails on any write outside the owner's folder, and prints every one it finds.
"""
import os
import re
import sys

FLOORS = ["kit", "state", "model", "cutter", "shell", "play", "boxes", "saves", "shows", "screens", "app"]
# The folders, besides the owner's own, that may write an owner's globals.
ALSO_WRITTEN_BY = {"state": {"app"}}

MUTATORS = r"(?:clear|push_back|emplace_back|pop_back|assign|erase|insert|resize|swap|append)"
INDEX = r"\[(?:[^\[\]]|\[[^\[\]]*\])*\]"
TAIL = r"(?:\s*(?:" + INDEX + r"|\.[A-Za-z_]\w*|->\w+))*"
ASSIGN = r"\s*(?:=(?!=)|\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<=|>>=|\+\+|--)"
TYPES = r"(?:int|float|double|bool|auto|char|long|unsigned|size_t|u?int\d+_t|std::string|kit::Image|kit::Pixmap)"
# The start of a line that declares names of a type, "int red = 0, green = 0", up to one of them.
DECLARING = re.compile(r"^\s*(?:static\s+|const\s+|constexpr\s+)*" + TYPES + r"\s+(?:\w+\s*(?:=\s*[^,;()]+)?,\s*)*$")


def strip_comments_and_texts(src):
    src = re.sub(r"/\*.*?\*/", "", src, flags=re.S)
    src = re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', src)
    return re.sub(r"//[^\n]*", "", src)


def declarations(root):
    """{global: (folder, header)} and the globals declared in more than one header."""
    decl, twice = {}, []
    for floor in FLOORS:
        folder = os.path.join(root, floor)
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".h"):
                continue
            src = strip_comments_and_texts(open(os.path.join(folder, name)).read())
            for m in re.finditer(r"^extern\s+([^;(]+);", src, re.M):
                for g in re.findall(r"\b(g[A-Za-z0-9_]*)\b\s*(?:\[[^\]]*\])*\s*(?:,|$)", m.group(1)):
                    if g in decl and decl[g] != (floor, name):
                        twice.append(f"{g} is declared in {decl[g][0]}/{decl[g][1]} and {floor}/{name}")
                    decl[g] = (floor, name)
    return decl, twice


def writes_global(src, g):
    name = r"(?<![\w.>:])" + re.escape(g) + r"\b"
    patterns = [
        name + TAIL + ASSIGN,
        r"(?:\+\+|--)\s*" + name,
        name + TAIL + r"\s*\.\s*" + MUTATORS + r"\s*\(",
        r"std::swap\s*\(\s*" + name,
        # a changing reference or pointer bound to the global or a part of it
        r"(?<!const )(?<![\w:])[\w:<>]+\s*[&*]\s*\w+\s*=\s*&?\s*" + name,
        r"for\s*\(\s*(?!const\b)(?<![\w:])[\w:<>]+\s*&\s*\w+\s*:\s*" + name,
    ]
    for p in patterns:
        for m in re.finditer(p, src):
            # "int gp_curr = 0;" in a record of another folder declares a field, it writes nothing
            line_start = src.rfind("\n", 0, m.start()) + 1
            if DECLARING.match(src[line_start:m.start()]) and re.match(name, src[m.start():]):
                continue
            return True
    return False


def main(root):
    decl, problems = declarations(root)
    found = set()
    for floor in FLOORS:
        folder = os.path.join(root, floor)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp")):
                continue
            src = strip_comments_and_texts(open(os.path.join(folder, name)).read())
            for g, (owner, _) in decl.items():
                if floor == owner or floor in ALSO_WRITTEN_BY.get(owner, set()) or g not in src:
                    continue
                if writes_global(src, g):
                    found.add((g, f"{floor}/{name}"))
    for g, f in sorted(found):
        owner, header = decl[g]
        problems.append(f"{f} writes {g}, owned by {owner}/ ({owner}/{header}): call a routine of its owner")
    for p in problems:
        print("owners:", p)
    if not problems:
        print(f"owners: {len(decl)} globals, each written only in its owner's folder (state/'s also by app/)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
