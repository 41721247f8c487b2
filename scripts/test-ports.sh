#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and tests the Windows and browser ports: the unit and whole-program tests under
# Wine, tapix.exe under Wine in a virtual X server, and the web page in headless chromium.
# The scripted runs they are compared with come from a Linux build in build-ports-host/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"
"$root/scripts/install-port-deps.sh"

cmake -S "$root" -B "$root/build-ports-host" -DTAPIX_BENCH=OFF >/dev/null
cmake --build "$root/build-ports-host" --target scripted_run -j "$jobs"
scripted_run=$root/build-ports-host/tests/scripted_run

# Wine keeps its prefix in the build folder; test discovery runs the tests under it too.
export WINEPREFIX=$root/build-windows/wine-prefix WINEDEBUG=-all
"$root/scripts/build-windows.sh"
# The soak test's million passes run on Linux, as do the tests whose oracles are programs
# of the Linux machine (ImageMagick, tzxlist, pasmo, z80asm, the C compilers, Fuse's
# snapshot tools, script's terminal, bzip2); everything else,
# tapix-convert.exe as a program included, runs here as well.
linux_oracles='ImageMagick|Tzxlist|AssemblersAndCompilers|ConvertPalette\.|ConvertPngRoundTrip\.'
linux_oracles+='|ScaledPngRepeatsEachPixel|DashReadsStandardInput|RefusesAPictureThatIsNotAScreen'
linux_oracles+='|APictureIsConvertedAndShown|GivesAnIdentifierTheToolsTake|CompressedScreensDecompress'
linux_oracles+='|FusesToolsRead|TzxHoldsTheTapeBlocks|ProgressOnATerminal|TapPackedWithBzip2'
ctest --test-dir "$root/build-windows/tapix" --output-on-failure -j "$jobs" -LE soak \
  -E "$linux_oracles"
(cd "$root/tests/windows" && TAPIX_EXE="$root/build-windows/tapix.exe" \
  TAPIX_SCRIPTED_RUN="$scripted_run" PYTHONDONTWRITEBYTECODE=1 python3 -m unittest -v test_wine_smoke)

"$root/scripts/build-web.sh"
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent &&
  node smoke.mjs "$root/build-web" "$scripted_run" "$root/app/tapix.cpp")
