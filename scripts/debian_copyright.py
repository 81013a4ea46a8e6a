#!/usr/bin/env python3
"""Writes the Debian package's copyright file (the machine-readable format, DEP-5) to standard
output, from the game's credits: every photograph with its author and licence (art/photos/
CREDITS.md), the puzzles cut from it (art/puzzles.txt), and every font (art/fonts/README.md) with
the copyright and licence its Debian package states (art/fonts/*.copyright).

    python3 scripts/debian_copyright.py [repository]
    python3 scripts/debian_copyright.py --fonts [repository]

With --fonts it writes instead, a line for each font, the font's file in the data folder, the
file of its Debian package and the package, for the package to link the one to the other.
File patterns name the files as the package installs them. Fails (status 1, with the reason) on
credits it cannot read, rather than writing a file that leaves something out."""
import fnmatch
import os
import re
import sys

DATA = "usr/share/games/kovrune"
COMMON = "/usr/share/common-licenses"
# Licences whose text Debian systems hold in /usr/share/common-licenses, by the file there.
COMMON_TEXT = {"CC0-1.0": "CC0-1.0", "GPL-2+": "GPL-2", "GPL-3+": "GPL-3", "LGPL-3": "LGPL-3",
               "LGPL-3+": "LGPL-3"}
PUBLIC_DOMAIN = ("These works are in the public domain, as their sources state: works of the United States\n"
                 "government, or works their authors placed in the public domain.")


class CreditsError(Exception):
    pass


def table_rows(path):
    """The rows of the first Markdown table in the file, each a list of its cells, header left out."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("|"):
                if rows:
                    break
                continue
            cells = [c.strip() for c in line.strip("|").split("|")]
            if all(set(c) <= set("-: ") for c in cells):
                continue
            rows.append(cells)
    if len(rows) < 2:
        raise CreditsError(f"{path}: no table of credits")
    return rows[1:]


def unquote(cell):
    return cell.strip().strip("`")


def licence_of(text):
    """A photograph's licence as the credits give it ("LGPL-3 (wallpaper metadata); GPL-2+ (Debian
    copyright)") as a DEP-5 licence expression, and the notes in brackets."""
    names, notes = [], []
    for part in text.split(";"):
        note = re.findall(r"\(([^)]*)\)", part)
        name = re.sub(r"\([^)]*\)", "", part).strip()
        if not name:
            raise CreditsError(f"no licence in '{text}'")
        names.append("public-domain" if name.lower() == "public domain" else name.replace(" ", "-"))
        notes += note
    return " and ".join(names), notes


def puzzles_by_photo(path):
    """Photograph file name to the puzzle folders cut from it."""
    cut = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 2 and not line.startswith("#"):
                cut.setdefault(fields[1], []).append(fields[0])
    return cut


def paragraphs(path):
    """The paragraphs of a DEP-5 file, each a dict of field name to its lines (the first line's
    value, then the continuation lines as they stand)."""
    result, current, field = [], {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line.strip():
                if current:
                    result.append(current)
                current, field = {}, None
            elif line[0] in " \t" and field:
                current[field].append(line)
            else:
                field, _, value = line.partition(":")
                current[field] = [value.strip()]
    if current:
        result.append(current)
    return result


def font_terms(copyright_file, file_in_package):
    """Copyright and licence of the font file as its package's DEP-5 file states them (the last
    Files paragraph that matches wins), and the text of that licence."""
    found = None
    texts = {}
    for p in paragraphs(copyright_file):
        if "License" in p and len(p["License"]) > 1:
            texts.setdefault(p["License"][0], p["License"][1:])
        if "Files" in p:
            patterns = " ".join([p["Files"][0]] + [l.strip() for l in p["Files"][1:]]).split()
            if any(fnmatch.fnmatch(file_in_package.lstrip("/"), pat) for pat in patterns):
                found = p
    if not found or "Copyright" not in found or "License" not in found:
        raise CreditsError(f"{copyright_file}: nothing says who holds {file_in_package}")
    holders = [found["Copyright"][0]] + [l.strip() for l in found["Copyright"][1:]]
    licence = found["License"][0]
    if licence not in texts:
        raise CreditsError(f"{copyright_file}: no text of the licence {licence}")
    return [h for h in holders if h], licence, texts[licence]


def field(name, lines):
    """A DEP-5 field: the first line after the name, the rest indented by one space."""
    out = f"{name}: {lines[0]}".rstrip()
    for line in lines[1:]:
        out += "\n " + (line.strip() if line.strip() else ".")
    return out


def indented_text(lines):
    """Licence text lines as DEP-5 continuation lines: empty lines become "."."""
    return [l.strip() if l.strip() else "." for l in lines]


def licence_text(name, repo, font_texts):
    """The continuation lines of the standalone License paragraph for the name."""
    if name in font_texts:
        return [l.strip() for l in font_texts[name]]
    if name == "public-domain":
        return PUBLIC_DOMAIN.splitlines()
    own = os.path.join(repo, "art", "photos", name)
    if os.path.isfile(own):
        with open(own, encoding="utf-8") as f:
            return indented_text(f.read().splitlines())
    if name in COMMON_TEXT and os.path.isfile(os.path.join(COMMON, COMMON_TEXT[name])):
        return [f"On Debian systems, the complete text of this licence is in {COMMON}/{COMMON_TEXT[name]}."]
    raise CreditsError(f"no text for the licence {name}")


def font_rows(repo):
    """The font table of art/fonts/README.md: file in the data folder, font, package, file in the
    package, licence."""
    rows = table_rows(os.path.join(repo, "art", "fonts", "README.md"))
    for row in rows:
        if len(row) < 5:
            raise CreditsError(f"art/fonts/README.md: a row without its five cells: {row}")
    return rows


def main():
    args = sys.argv[1:]
    fonts_only = bool(args) and args[0] == "--fonts"
    if fonts_only:
        args = args[1:]
    repo = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    fonts = font_rows(repo)
    if fonts_only:
        for row in fonts:
            print(" ".join(unquote(row[i]) for i in (0, 3, 2)))
        return
    photos = table_rows(os.path.join(repo, "art", "photos", "CREDITS.md"))
    cut = puzzles_by_photo(os.path.join(repo, "art", "puzzles.txt"))

    out = [field("Format", ["https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"]) + "\n" +
           field("Upstream-Name", ["Kovrune"]) + "\n" +
           field("Comment", ["The game's credits, as the data folder's CREDITS.txt gives them too.",
                             "File patterns name the files as the package installs them. The puzzles of",
                             f"/{DATA}/jigsaws/ are cut by the game's own cutter from the photographs",
                             "named below, which were taken from Debian packages and scaled down."])]
    out.append(field("Files", ["*"]) + "\n" + field("Copyright", ["2026 Kovrune maintainers"]) + "\n" +
               field("License", ["unspecified",
                                 "The game's code, screen pictures and sounds are the Kovrune maintainers'",
                                 "own work; no licence for them has been chosen yet."]))
    used = []
    for row in photos:
        if len(row) < 5:
            raise CreditsError(f"art/photos/CREDITS.md: a row without its five cells: {row}")
        photo, package, where, author, licence_cell = row[:5]
        licence, notes = licence_of(licence_cell)
        folders = cut.get(photo)
        if not folders:
            raise CreditsError(f"art/puzzles.txt cuts no puzzle from {photo}")
        comment = [f"Cut from the photograph {photo} (art/photos/), from the Debian package",
                   f"{package}: {where}."]
        if notes:
            comment.append("The licence as the sources state it: " + licence_cell + ".")
        out.append(field("Files", [f"{DATA}/jigsaws/{folders[0]}/*"] + [f"{DATA}/jigsaws/{f}/*" for f in folders[1:]]) +
                   "\n" + field("Copyright", [author]) + "\n" + field("License", [licence]) + "\n" +
                   field("Comment", comment))
        used += licence.split(" and ")
    font_texts = {}
    for row in fonts:
        in_data, name, package, in_package, licence_cell = (unquote(c) for c in row[:5])
        named = re.findall(r"`([^`]*\.copyright)`", row[4])
        if not named:
            raise CreditsError(f"art/fonts/README.md: no copyright file named for {in_data}")
        holders, licence, text = font_terms(os.path.join(repo, "art", "fonts", named[0]), in_package)
        font_texts[licence] = text
        out.append(field("Files", [f"{DATA}/{in_data}"]) + "\n" + field("Copyright", holders) + "\n" +
                   field("License", [licence]) + "\n" +
                   field("Comment", [f"{name}, from the Debian package {package}", f"({in_package}), which",
                                     "this package depends on: the file installed here links to it."]))
        used.append(licence)
    for name in dict.fromkeys(used):
        out.append(field("License", [name] + licence_text(name, repo, font_texts)))
    print("\n\n".join(out))


if __name__ == "__main__":
    try:
        main()
    except (CreditsError, OSError) as error:
        sys.exit(f"debian_copyright.py: {error}")
