#!/usr/bin/env bash
# Checks the manual pages against the programs' --help, so that neither can drift: every
# option of tamvik --help and fake-grbl --help is in its page, every command of
# tamvik-cli --help has an entry in tamvik-cli(1) that names every option of its own --help.
#   check-man-pages.sh MAN_FOLDER TAMVIK TAMVIK_CLI FAKE_GRBL
# MAN_FOLDER holds tamvik.1, tamvik-cli.1 and fake-grbl.1 (or the same .1.gz).
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: check-man-pages.sh MAN_FOLDER TAMVIK TAMVIK_CLI FAKE_GRBL" >&2; exit 2; }
man_folder=$1 tamvik=$2 cli=$3 fake_grbl=$4
faults=0
fault() {
    echo "check-man-pages: $*" >&2
    faults=$((faults + 1))
}
page_of() {
    local page=$man_folder/$1.1
    [ -e "$page" ] || page=$page.gz
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l -E ascii --no-hyphenation --no-justification "$page" 2>/dev/null |
        col -bx
}
# The options of a --help: the left column of each line that starts with an option,
# "-v, --verbose" giving -v and --verbose.
options_of() {
    grep -E '^ +-' | sed -E 's/^ +//; s/ {2,}.*//' | tr ',' '\n' | awk '{ print $1 }' | grep -E '^-'
}
# True when the text on standard input holds the option as a word of its own.
names() {
    grep -qE -- "(^|[^a-zA-Z0-9-])$1([^a-zA-Z0-9-]|\$)"
}

for program in tamvik fake-grbl; do
    binary=$tamvik
    [ "$program" = fake-grbl ] && binary=$fake_grbl
    page=$(page_of "$program")
    [ -n "$page" ] || { fault "no manual page $program.1 in $man_folder"; continue; }
    for option in $("$binary" --help | options_of); do
        names "$option" <<<"$page" || fault "$program.1 does not name $option of $program --help"
    done
done

page=$(page_of tamvik-cli)
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk '/^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fault "tamvik-cli --help lists no command"
entries=$(tr '\n' '|' <<<"$commands")
entries=${entries%|}
for command in $commands; do
    # The command's entry: from its line in COMMANDS to the next entry or section.
    entry=$(awk -v start="^       $command( |\$)" -v next_entry="^       ($entries)( |\$)|^[A-Z]" '
        found && $0 ~ next_entry { exit }
        $0 ~ start { found = 1 }
        found { print }' <<<"$page")
    [ -n "$entry" ] || { fault "tamvik-cli.1 has no entry for the command $command"; continue; }
    for option in $("$cli" "$command" --help | options_of); do
        case $option in
        -h | --help) continue ;;
        -?) # a short form is listed once, under OPTIONS
            names "$option" <<<"$page" || fault "tamvik-cli.1 does not name $option" ;;
        *) names "$option" <<<"$entry" || fault "tamvik-cli.1 does not name $option in its entry for $command" ;;
        esac
    done
done
for option in -h --help --version; do
    names "$option" <<<"$page" || fault "tamvik-cli.1 does not name $option"
done
[ "$faults" -eq 0 ] || exit 1
echo "check-man-pages: the manual pages name every command and option of --help"
