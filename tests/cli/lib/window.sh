# Sourced by the checks that render in a window, with BIN set: ends the check as skipped (exit 0)
# when there is no virtual X server or the game was built without a window; otherwise makes WORK,
# a scratch folder removed on exit, and fail().
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed"
  exit 0
fi
# grep reads all of ldd: with -q it stops early, ldd dies of SIGPIPE and pipefail reads that as no SDL.
if [ ! -x "$BIN/unpark" ] || ! ldd "$BIN/unpark" | grep libSDL2 >/dev/null; then
  echo "skipped: unpark was built without a window"
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
