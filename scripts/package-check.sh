#!/usr/bin/env bash
# Builds the Debian package in a build folder (default build/package, a Release build),
# checks its fields, runs lintian on it, unpacks it into a temporary root and checks the installed tree there.
# With TAMVIK_APT_INSTALL=1 (the default on CI, which runs as root on a throw-away machine)
# it also installs the package with apt, checks the installed tree in /usr and removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAMVIK_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)"
build=$(cd "$build" && pwd)
rm -f "$build"/tamvik_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/tamvik_*.deb)

fail() {
    echo "package-check: $*" >&2
    exit 1
}
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libfluidsynth3 \
    libopencv-core406 libopencv-imgproc406 libopencv-imgcodecs406; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q avrdude <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "avrdude is not recommended"

# Debian's own checks of a package: no error and no warning.
lintian --fail-on error,warning "$deb" ||
    fail "lintian finds faults in $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
appstreamcli validate-tree --no-net "$root"
bash packaging/check-installed-tree.sh "$root/usr"

on_ci=0
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
    on_ci=1
fi
if [ "${TAMVIK_APT_INSTALL:-$on_ci}" = 1 ]; then
    [ "$(id -u)" -eq 0 ] || fail "TAMVIK_APT_INSTALL=1 needs root"
    if dpkg-query -W -f='${Status}' tamvik 2>/dev/null | grep -q "install ok installed"; then
        fail "a tamvik package is already installed"
    fi
    trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tamvik >/dev/null; rm -rf "$root"' EXIT
    # Without the recommended packages: the machine is left as it was once tamvik is removed.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"
    bash packaging/check-installed-tree.sh /usr
fi
echo "package-check: $(basename "$deb") is good"
