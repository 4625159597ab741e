#!/usr/bin/env bash
# Records the spin-arrow control's painting at each size of its picture test
# into tests/data/oracle/spin_arrows/*.trace, then repaints their reference
# pictures with the reference replayer.
# BUILD names the build folder (default build). Needs Debian's mingw-w64 and wine64.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build}
VELKARIS_REMAKE_TRACES=1 "$build/tests/spin_arrows_test" --gtest_filter='*ThePaintingAtEachSizeIsTheKeptTrace' >/dev/null
BUILD=$build "$here/tests/oracle/remake_pictures.sh" spin_arrows
