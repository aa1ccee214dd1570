#!/usr/bin/env bash
# Makes ready the Wine test prefix of a display scale (its LogPixels) for the tests that run in
# it, with a warm Wine server and a desktop held for them; CTest runs it as the setup and cleanup
# of the tests' fixture.
#   test-prefix.sh setup <test prefix> <dpi> <build folder>
#   test-prefix.sh cleanup <test prefix> <dpi>
# With PELMORA_TEST_ACCOUNT=standard-user it is the prefix of a user without machine-wide
# rights: its "Program Files" is a read-only bind mount of itself while the tests run, which
# Wine cannot write ("Access denied"). Mounting needs root; without it the folder stays
# writable and the tests skip themselves. The cleanup ends the prefix's Wine server first, so
# that nothing holds the mount, and unmounts it; a mount that an earlier run left is reused.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

action="$1" base="$2" dpi="$3" build="${4:-}"
prefix="$(test_prefix "$base" "$dpi")"
case "$action" in
  setup)
    ensure_wine_prefix "$prefix" test "$([ "$dpi" = 96 ] || echo "$dpi")" || exit 1
    if [ "${PELMORA_TEST_ACCOUNT:-}" = standard-user ]; then
      machine="$prefix/drive_c/Program Files"
      if ! mountpoint -q "$machine"; then
        mount --bind "$machine" "$machine" 2>/dev/null || log "test-prefix: cannot bind-mount $machine (needs root); its tests will be skipped"
      fi
      mountpoint -q "$machine" && ! mount -o remount,ro,bind "$machine" 2>/dev/null && {
        log "test-prefix: cannot make $machine read-only; its tests will be skipped"
        umount "$machine"
      }
    fi
    wine_env "$prefix"
    # Started apart from the test's output: CTest waits for whatever holds that open.
    wineserver -p </dev/null >/dev/null 2>&1
    hold_desktop "$base" "$build" "$dpi"
    ;;
  cleanup)
    wine_env "$prefix"
    wineserver -k 2>/dev/null
    if [ "${PELMORA_TEST_ACCOUNT:-}" = standard-user ]; then
      machine="$prefix/drive_c/Program Files"
      wineserver -w 2>/dev/null
      while mountpoint -q "$machine"; do umount "$machine" 2>/dev/null || umount -l "$machine" || break; done
    fi
    ;;
esac
exit 0
