#!/usr/bin/env bash
# Writes the catalogue template (argument 1) from the texts the sources mark for translation.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -- '*.cpp' '*.h' ':!tests/' ':!bench/' ':!fuzz/' | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --language=C++ --from-code=UTF-8 \
        --keyword=Tr --keyword=Tr_noop --keyword=Qtr --keyword=Trn:1,2 \
        --flag=Tr:1:qt-format --flag=Tr_noop:1:qt-format --flag=Qtr:1:qt-format \
        --flag=Trn:1:qt-format --flag=Trn:2:qt-format \
        --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
        --package-name=Tamvik --force-po --no-wrap
