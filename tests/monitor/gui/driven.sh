# Shared by the driven tests of QorAdmin against the simulator (sourced after
# src, dir, bin and out are set): the Wine environment, fail (which stops the
# program started as $pid), probe (window_probe.exe on the display) and the
# program directory.
gui="$src/scripts/gui"
source "$src/scripts/wine-env"
qor_wine_env "$dir"

fail() {
  echo "FAIL: $*" >&2
  # The program runs under the starter's shell: stop both, so that nothing
  # stays on the display for the next test.
  [ -n "${pid:-}" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
  exit 1
}
probe() { DISPLAY=$("$src/scripts/wine-display" current "$dir") "$QOR_WINE" "$bin/window_probe.exe" "$@" | tr -d '\r'; }

# make_program DIR PROGRAM GROUP: DIR holds PROGRAM (QorAdmin.exe or a host),
# the libraries, skins and system pages, one server group named GROUP with the
# simulator as its server, and the users' root DIR\users.
make_program() {
  local where=$1 program=$2 group=$3 file
  rm -rf "$where"
  mkdir -p "$where"
  for file in "$program" tradebridge.dll tallylog.dll frontapi.dll; do
    cp "$bin/$file" "$where/" || fail "copy $file"
  done
  cp -r "$bin/skin" "$bin/syspage" "$where/"
  printf '[Kestrel]\r\nGroup1=%s\r\nGroup1s1=tcp://127.0.0.1:%s\r\nGroup2=\r\n' "$group" "$port" |
    iconv -f UTF-8 -t GBK >"$where/qoradmin.ini"
  printf '[Path]\r\nUserPath=%s\r\n' "$(winepath_of "$where")\\users" >"$where/UserPath.ini"
}
