#!/usr/bin/env bash
# Checks an installed Tamvik: every file in its place, the desktop entry, the metadata and
# the manual pages valid, and the installed tamvik-cli converting the installed demo piece
# in a temporary HOME.
#   check-installed-tree.sh PREFIX          a tree already installed (e.g. ROOT/usr)
#   check-installed-tree.sh --build DIR     installs build folder DIR into a temporary prefix first
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = "--build" ] && [ $# -eq 2 ]; then
    "${CMAKE:-cmake}" --install "$2" --prefix "$work/prefix" >/dev/null
    prefix=$work/prefix
elif [ $# -eq 1 ]; then
    prefix=$(cd "$1" && pwd)
else
    echo "usage: check-installed-tree.sh PREFIX | --build BUILD_DIR" >&2
    exit 2
fi
fail() {
    echo "check-installed-tree: $*" >&2
    exit 1
}

data=$prefix/share/tamvik
for file in bin/tamvik bin/tamvik-cli bin/fake-grbl libexec/tamvik/tamvik-cli-machine libexec/tamvik/tamvik-cli-media \
    libexec/tamvik/tamvik-cli-scan \
    share/tamvik/examples/frere-jacques.mid \
    share/applications/tamvik.desktop share/metainfo/org.tamvik.tamvik.metainfo.xml \
    share/icons/hicolor/scalable/apps/tamvik.svg share/man/man1/tamvik.1.gz share/man/man1/tamvik-cli.1.gz \
    share/man/man1/fake-grbl.1.gz share/doc/tamvik/changelog.gz share/doc/tamvik/copyright; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -d "$data/Tamvik_uploader/Binaire" ] || fail "the uploader folder is not installed"
for language in fr de nl; do
    [ -e "$prefix/share/locale/$language/LC_MESSAGES/tamvik.mo" ] || fail "no $language translation"
    for key in GenericName Comment; do
        grep -q "^$key\[$language\]=" "$prefix/share/applications/tamvik.desktop" ||
            fail "the desktop entry has no $language $key"
    done
done
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tamvik.png
    file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "no $size px icon"
done

desktop-file-validate "$prefix/share/applications/tamvik.desktop"
grep -qx "MimeType=audio/midi;audio/x-midi;application/x-tamvik-resume;" "$prefix/share/applications/tamvik.desktop" ||
    fail "the desktop entry does not offer Tamvik for MIDI and resume files"
# The resume file's type, as the desktop's MIME database reads it.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/tamvik.xml" "$work/mime/packages/" || fail "no MIME type for the resume file"
update-mime-database "$work/mime" 2>"$work/mime.txt" || { cat "$work/mime.txt" >&2; fail "the MIME type does not load"; }
grep -q '<glob pattern="\*.rep"' "$work/mime/application/x-tamvik-resume.xml" 2>/dev/null ||
    fail "the MIME database has no resume file type for *.rep"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tamvik.tamvik.metainfo.xml" >"$work/appstream.txt" ||
    { cat "$work/appstream.txt" >&2; fail "the AppStream metadata do not validate"; }
for page in tamvik tamvik-cli fake-grbl; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$prefix/share/man/man1/$page.1.gz" 2>"$work/man.txt" >/dev/null
    [ ! -s "$work/man.txt" ] || { cat "$work/man.txt" >&2; fail "the manual page of $page has faults"; }
done

bash "$(dirname "$0")/check-man-pages.sh" "$prefix/share/man/man1" "$prefix/bin/tamvik" "$prefix/bin/tamvik-cli" \
    "$prefix/bin/fake-grbl" >/dev/null
"$prefix/bin/tamvik" --version | grep -Eqx "tamvik [0-9]+\.[0-9]+\.[0-9]+" || fail "tamvik --version"
"$prefix/bin/tamvik-cli" --version | grep -Eqx "tamvik-cli [0-9]+\.[0-9]+\.[0-9]+" ||
    fail "tamvik-cli --version"
home=$work/home
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/tamvik-cli" gcode "$data/examples/frere-jacques.mid" >"$work/report.txt" ||
    { cat "$work/report.txt" >&2; fail "the installed tamvik-cli cannot convert the demo piece"; }
grep -q "Ready to punch" "$work/report.txt" || fail "no report from tamvik-cli gcode"
# The installed programs find their translations: an unknown command said in French.
LANGUAGE=fr LC_ALL=C.UTF-8 "$prefix/bin/tamvik-cli" no-such-command >"$work/french.txt" 2>&1 || true
grep -q "commande inconnue" "$work/french.txt" ||
    fail "the installed tamvik-cli does not speak French under LANGUAGE=fr"
head -c 200 "$home/Documents/Tamvik/Temp/frere-jacques.mid.gcode" | grep -q "frere-jacques.mid" ||
    fail "no G-code file written for the demo piece"
# The commands that draw, print and play run in the installed helper, which tamvik-cli finds.
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/tamvik-cli" render "$data/examples/frere-jacques.mid" --output "$work/roll.png" \
    >"$work/render.txt" 2>&1 || { cat "$work/render.txt" >&2; fail "the installed tamvik-cli cannot render"; }
file -b "$work/roll.png" | grep -q "^PNG image data" || fail "tamvik-cli render wrote no PNG"
# The commands that talk to the machine run in the installed machine helper.
HOME=$home XDG_CONFIG_HOME=$home/.config "$prefix/bin/tamvik-cli" probe --device "$work/no-such-port" \
    >"$work/probe.txt" 2>&1 && fail "tamvik-cli probe found a machine on a missing port"
grep -q "tamvik-cli probe:" "$work/probe.txt" || { cat "$work/probe.txt" >&2; fail "the installed tamvik-cli cannot probe"; }
# tamvik-cli itself loads Qt's core library only: not its drawing ones, nor the synthesizer.
loaded=$(LD_DEBUG=libs "$prefix/bin/tamvik-cli" --version 2>&1 >/dev/null)
for library in libQt6Gui libQt6Widgets libQt6SerialPort libfluidsynth libsndfile libasound libX11 libEGL; do
    ! grep -q "$library" <<<"$loaded" || fail "tamvik-cli loads $library"
done
echo "check-installed-tree: $prefix is complete and works"
