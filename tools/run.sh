#!/usr/bin/env bash
# Sets up the machine, builds what the start needs, and starts Zorvik with the
# sample test. Tests, fuzzers and benchmarks are built by tools/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The two programs, the help viewer with its reader and the help file, the
# language table and the protocol folder, and the sample test.
ZORVIK_TARGETS="zorvik lexorin hxviewer zorvik_helpfile zorvik_data zorvik_sample"
echo "Building only what starting Zorvik needs: $ZORVIK_TARGETS"
ZORVIK_TARGETS="$ZORVIK_TARGETS" bash tools/build.sh
BIN="${ZORVIK_BUILD_DIR:-build}/bin"
SAMPLE="$BIN/Testy/Ukazka.sst"
echo "Starting $BIN/zorvik; next time start it with: $BIN/zorvik"
if [ -f "$SAMPLE" ]; then
  exec "$BIN/zorvik" "$SAMPLE"
fi
exec "$BIN/zorvik"
