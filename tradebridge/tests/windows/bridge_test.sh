#!/usr/bin/env bash
# Runs the bridge's session tests under Wine against the native simulator with
# the demo data, which the tests also read (QOR_TRADESIM_DATA, as Wine sees it).
#   bridge_test.sh WITH_TRADESIM TRADESIM DATA_DIR WINE_RUN TESTS.exe [GTEST_ARGS...]
set -uo pipefail
with_tradesim=$1 tradesim=$2 data=$3
shift 3
# Wine sees the Unix file system as drive Z:.
QOR_TRADESIM_DATA="Z:${data//\//\\}" exec "$with_tradesim" "$tradesim" --data "$data" -- "$@"
