# Sourced by the command-line tests of the program: a scratch folder that
# goes at exit, SDL's headless drivers, and fail/finish that count failures.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=0
fail() {
  failed=$((failed + 1))
  echo "FAIL $*"
}
# finish NAME LOG...: the last lines of each log on failure, then the status.
finish() {
  local name=$1
  shift
  if ((failed)); then
    for log in "$@"; do grep -v '^\[Mod' "$log" | tail -n 20; done
    exit 1
  fi
  echo "$name: all passed"
}
