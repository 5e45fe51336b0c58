#!/bin/sh
# Dependencies in monitor/ run one way: kernel <- shell <- windows, login <- program.
# Fails when a file includes a header of a layer above its own.
#   include_direction_test.sh SOURCE_DIR
monitor=${1:?SOURCE_DIR missing}/monitor
status=0
check() {
  layer=$1
  shift
  for above in "$@"; do
    found=$(grep -rnE "#include \"$above/" "$monitor/$layer" 2>/dev/null)
    if [ -n "$found" ]; then
      echo "monitor/$layer must not include $above/:" >&2
      echo "$found" >&2
      status=1
    fi
  done
}
check kernel shell windows login
check ledger shell windows login
check shell windows login
check windows login
exit $status
