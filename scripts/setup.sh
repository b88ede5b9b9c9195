#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those that are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-serialport-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev clang-format fonts-dejavu-core
          libfluidsynth-dev libsndfile1-dev fluid-soundfont-gm libasound2-dev
          librsvg2-bin dpkg-dev file desktop-file-utils appstream man-db
          avrdude poppler-utils lintian shared-mime-info gettext qt6-translations-l10n
          libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev)
# The test run also reads Debian's own MIDI pieces, to check the rolls of real music, and
# runs the windows under the locales of the translations.
if [ "${1:-}" = "--tests" ]; then
    packages+=(openttd-openmsx planetblupi-music-midi locales)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "${1:-}" = "--tests" ]; then
    wanted=(fr_FR.UTF-8 de_DE.UTF-8 nl_NL.UTF-8)
    absent=()
    for l in "${wanted[@]}"; do
        locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || absent+=("$l")
    done
    if [ ${#absent[@]} -gt 0 ]; then
        echo "Generating the locales: ${absent[*]}"
        sudo_cmd=()
        [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
        for l in "${absent[@]}"; do
            "${sudo_cmd[@]}" sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        done
        "${sudo_cmd[@]}" locale-gen >/dev/null
    fi
fi
