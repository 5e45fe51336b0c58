#!/bin/sh
# Dependencies in monitor/ run one way:
#   model <- ledger <- orders <- kernel <- shell <- windows, login <- program
# with bridge/ beside the kernel as the binding it uses. Fails when a file
# includes a header of a room above its own, and when a header of one of
# monitor's rooms is included without its folder ("AccountNode.h" instead of
# "model/AccountNode.h"), in monitor/ and in the tests, benchmarks and fuzz
# targets that use it.
#   include_direction_test.sh SOURCE_DIR
source_dir=${1:?SOURCE_DIR missing}
monitor=$source_dir/monitor
status=0

check() {
  room=$1
  shift
  if [ ! -d "$monitor/$room" ]; then
    echo "monitor/$room is missing" >&2
    status=1
    return
  fi
  for above in "$@"; do
    found=$(grep -rnE "#[[:space:]]*include[[:space:]]*\"$above/" "$monitor/$room" 2>/dev/null)
    if [ -n "$found" ]; then
      echo "monitor/$room must not include $above/:" >&2
      echo "$found" >&2
      status=1
    fi
  done
}
check model ledger orders kernel bridge shell windows login
check ledger orders kernel bridge shell windows login
check orders kernel bridge shell windows login
check bridge ledger orders kernel shell windows login
check kernel shell windows login
check shell windows login
check windows login

# The names of the rooms' headers. Outside monitor/ a name that a header
# elsewhere in the tree also has (another library's) is left to that library.
rooms_headers=$(find "$monitor" -mindepth 2 -name '*.h' -exec basename {} \; | sort -u)
other_headers=$(find "$source_dir" -name '*.h' \
  -not -path "$monitor/*" -not -path "$source_dir/build*" -not -path "$source_dir/.git/*" \
  -exec basename {} \; | sort -u)
bare() {
  names=$1
  shift
  for name in $names; do
    found=$(grep -rnF --include='*.cpp' --include='*.h' --include='*.rc' "\"$name\"" "$@" 2>/dev/null |
      grep -E "#[[:space:]]*include[[:space:]]*\"$name\"")
    if [ -n "$found" ]; then
      echo "include $name with its folder:" >&2
      echo "$found" >&2
      status=1
    fi
  done
}
bare "$rooms_headers" "$monitor"
outside_names=$(printf '%s\n' "$rooms_headers" | grep -vxF "$other_headers")
outside_dirs=""
for dir in tests bench fuzz; do
  [ -d "$source_dir/$dir" ] && outside_dirs="$outside_dirs $source_dir/$dir"
done
# shellcheck disable=SC2086 # the directories are words
bare "$outside_names" $outside_dirs
exit $status
