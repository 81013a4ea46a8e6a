#!/usr/bin/env bash
# Builds the Debian package kovrune_<version>_amd64.deb: the game and kovrune-cut in /usr/games,
# the data folder in /usr/share/games/kovrune (its fonts linked to Debian's font packages), the
# desktop entry, the icons, the AppStream metainfo, the manual pages, the copyright file made from
# the credits and the changelog; Depends is worked out from the binaries (dpkg-shlibdeps).
#
#   bash scripts/package.sh                 from a clean Release build of its own, in build-package/
#   bash scripts/package.sh --from build    from a build folder already built (the play command's
#                                           or the test command's build/): nothing is built again
#   --out FOLDER                            where the package goes (default: the repository's top)
#
# What goes in is what `cmake --install` installs, moved to Debian's places for games: the game
# finds its data folder from where it runs, so nothing compiled depends on the layout.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
from=""
out="$top"
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from="${2:?--from needs a build folder}"; shift 2 ;;
    --out) out="${2:?--out needs a folder}"; shift 2 ;;
    *) echo "usage: bash scripts/package.sh [--from BUILD-FOLDER] [--out FOLDER]" >&2; exit 2 ;;
  esac
done
for tool in cmake dpkg-deb dpkg-shlibdeps dpkg-gencontrol dpkg-parsechangelog python3 strip; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool is missing: bash scripts/setup.sh installs it" >&2; exit 1; }
done

if [ -z "$from" ]; then
  from="$top/build-package"
  rm -rf "$from"
  cmake -S "$top" -B "$from" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOVRUNE_TESTS=OFF -DKOVRUNE_BENCH=OFF >/dev/null
  cmake --build "$from" --target kovrune data
fi
from="$(cd "$from" && pwd)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

version="$(dpkg-parsechangelog -l "$top/dist/debian/changelog" -SVersion)"
built="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$from/CMakeCache.txt")"
if [ "$version" != "$built" ]; then
  echo "package.sh: dist/debian/changelog says $version, the build $built: add a changelog entry" >&2
  exit 1
fi
if ! grep -q "<release version=\"$version\"" "$top"/dist/*.metainfo.xml; then
  echo "package.sh: the AppStream metainfo in dist/ names no release $version" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
DESTDIR="$root" cmake --install "$from" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log" >&2
  echo "package.sh: $from cannot be installed: build it first (bash scripts/build.sh --target kovrune data)" >&2
  exit 1
}

# Debian's places for games.
mkdir -p "$root/usr/games" "$root/usr/share/games"
mv "$root/usr/bin/"* "$root/usr/games/"
rmdir "$root/usr/bin"
mv "$root/usr/share/kovrune/data" "$root/usr/share/games/kovrune"
rmdir "$root/usr/share/kovrune"
data="$root/usr/share/games/kovrune"

# The fonts come from Debian's font packages, which the package depends on: linked, not copied,
# so that the font packages' updates reach the game.
while read -r in_data in_package package; do
  if ! cmp -s "$data/$in_data" "$in_package"; then
    echo "package.sh: $in_data of the data folder is not $in_package of $package (art/fonts/README.md)" >&2
    exit 1
  fi
  # Relative, as Debian's policy asks of a link within /usr.
  ln -sf "$(realpath -m --relative-to="/usr/share/games/kovrune/$(dirname "$in_data")" "$in_package")" "$data/$in_data"
done < <(python3 "$top/scripts/debian_copyright.py" --fonts "$top")

strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root"/usr/games/*
gzip -9n "$root"/usr/share/man/man6/*.6
doc="$root/usr/share/doc/kovrune"
mkdir -p "$doc"
gzip -9nc "$top/dist/debian/changelog" >"$doc/changelog.gz"
python3 "$top/scripts/debian_copyright.py" "$top" >"$doc/copyright"
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/games/*

# The control file: Depends from the libraries the binaries use, Installed-Size from the tree.
mkdir -p "$work/source/debian" "$root/DEBIAN"
cp "$top/dist/debian/control" "$top/dist/debian/changelog" "$work/source/debian/"
(
  cd "$work/source"
  dpkg-shlibdeps -Tdebian/substvars "$root"/usr/games/* 2>"$work/shlibdeps.log" || { cat "$work/shlibdeps.log" >&2; exit 1; }
  dpkg-gencontrol -pkovrune -P"$root" -Tdebian/substvars
)
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$out/kovrune_${version}_amd64.deb"
# Most of the data is PNG pictures, which compress no further: gzip, which every dpkg reads, makes
# the package in seconds and xz only a twentieth smaller in ten times as long.
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$deb" >/dev/null
echo "$deb"
