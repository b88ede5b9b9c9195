#!/usr/bin/env bash
# Refreshes the translation catalogues from the sources: po/tamvik.pot from every text
# marked with Tr, Trn, Tr_noop or Qtr, then each language's po/LL.po merged with it (new
# texts come in untranslated, the check in the tests then names them).
set -euo pipefail
cd "$(dirname "$0")/.."
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
bash scripts/extract-texts.sh "$fresh"
# The template changes only when its texts do, not with the date of each run.
if ! diff -q <(grep -v '^"POT-Creation-Date' "$fresh") <(grep -v '^"POT-Creation-Date' po/tamvik.pot 2>/dev/null) >/dev/null; then
    cp "$fresh" po/tamvik.pot
fi
for language in $(cat po/LINGUAS); do
    if [ -f "po/$language.po" ]; then
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap "po/$language.po" po/tamvik.pot
        msgattrib --no-obsolete --no-wrap "po/$language.po" -o "po/$language.po"
    else
        msginit --no-translator --locale="$language.UTF-8" --input=po/tamvik.pot --output="po/$language.po"
    fi
done
