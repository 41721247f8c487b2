#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and tests the Windows and browser ports: the unit and whole-program tests under
# Wine, tapix.exe under Wine in a virtual X server, and the web page in headless chromium.
# The scripted runs they are compared with come from a Linux build in build-ports-host/.
# Each step's output is in build-logs/ports-*.log, shown only when the step fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TAPIX_JOBS:-$(nproc)}
logs=${TAPIX_LOGS:-$root/build-logs}
source "$root/scripts/steps.sh"
started=$SECONDS

step ports-dependencies sh -c '"$0/scripts/install-deps.sh" && "$0/scripts/install-port-deps.sh"' "$root"

host_build() {
  cmake -S "$root" -B "$root/build-ports-host" -DTAPIX_BENCH=OFF &&
    cmake --build "$root/build-ports-host" --target scripted_run -j "$jobs"
}
step ports-host host_build
scripted_run=$root/build-ports-host/tests/scripted_run

# Wine's prefix lives in the cache, outside the tree (one for each clone, whose server this
# script ends), without Mono and Gecko, which nothing here needs. The server and its
# services are started once, before the tests are listed and run in parallel, and kept up
# until the end, so the tests do not race to start them.
export WINEPREFIX=$tapix_cache/wine-$(printf '%s' "$root" | md5sum | cut -c1-12)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start_wine() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  # A server this clone's last run left behind (ended by force) goes first.
  wineserver -k 2>/dev/null || true
  # Without 32-bit Wine, wineboot ends with an error about syswow64 once the prefix is made.
  wineboot --init || true
  # The services Wine starts with the first program (winedevice and the rest) stay as long
  # as the server and keep the output they were given: started here, it is this log, not
  # the pipe of a test's discovery, which would wait for them to close it.
  # The server writes the new prefix's registry as it ends.
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] && wineserver -p && wine cmd /c exit
}
trap 'wineserver -k 2>/dev/null || true' EXIT
step ports-wine start_wine

step ports-windows-build "$root/scripts/build-windows.sh"
# What a port prints names no folder of the machine it was built on.
no_build_folders() {
  ! grep -l -F "$tapix_cache/sources/" "$@"
}
step ports-windows-paths no_build_folders "$root/build-windows/tapix.exe" "$root/build-windows/tapix-convert.exe"
# The soak test's million passes run on Linux, as do the tests whose oracles are programs
# of the Linux machine (ImageMagick, tzxlist, pasmo, z80asm, the C compilers, Fuse's
# snapshot tools, script's terminal, bzip2); everything else,
# tapix-convert.exe as a program included, runs here as well.
linux_oracles='ImageMagick|Tzxlist|Zmakebas|AssemblersAndCompilers|ConvertPalette\.|ConvertPngRoundTrip\.'
linux_oracles+='|ScaledPngRepeatsEachPixel|DashReadsStandardInput|RefusesAPictureThatIsNotAScreen'
linux_oracles+='|APictureIsConvertedAndShown|GivesAnIdentifierTheToolsTake|CompressedScreensDecompress'
linux_oracles+='|FusesToolsRead|TzxHoldsTheTapeBlocks|ProgressOnATerminal|TapPackedWithBzip2'
linux_oracles+='|ConvertPartial\.|CutPictures/|AnEmulatorsWindowGivesBackTheScreen'
step ports-wine-tests run_ctest --test-dir "$root/build-windows/tapix" -j"$jobs" -LE soak \
  -E "$linux_oracles"
wine_tests=$(ctest_count "$logs/ports-wine-tests.log")
# The real program needs a Wine desktop on its own X server: the persistent server, started
# without one, goes first.
wine_smoke() (
  wineserver -k 2>/dev/null; wineserver -w
  cd "$root/tests/windows" && TAPIX_EXE="$root/build-windows/tapix.exe" \
    TAPIX_SCRIPTED_RUN="$scripted_run" PYTHONDONTWRITEBYTECODE=1 python3 -m unittest -v test_wine_smoke
)
step ports-wine-smoke wine_smoke

step ports-web-build "$root/scripts/build-web.sh"
step ports-web-paths no_build_folders "$root/build-web/tapix.wasm"
web_smoke() (
  cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent &&
    node smoke.mjs "$root/build-web" "$scripted_run" "$root/app/tapix.cpp"
)
step ports-web-smoke web_smoke

echo "$(basename "$0"): passed in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s:" \
  "$wine_tests tests under Wine, tapix.exe under Wine in Xvfb, the page in chromium"
