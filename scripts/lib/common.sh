# Shared by the scripts: building, and running a program under this checkout's own headless Wine.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$root/scripts/setup"

# The plain `wine` command picks the 32-bit loader, which some kernels refuse; call the loaders.
wine64=$(dpkg -L wine64 | grep 'lib/wine/wine64$')
wine32=$(dpkg -L wine32:i386 | grep 'lib/wine/wine$')
wineserver=$(dpkg -L wine64 | grep 'wineserver64$')
export WINEPREFIX=$root/build/wine WINELOADER=$wine64 WINESERVER=$wineserver LC_ALL=C.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d' # A crash exits.
# Wine maps the page that it shares with every process at a fixed address. In an address space laid
# out at random, something has taken that address once in some two thousand starts, and the program
# exits with status 1 before it runs, saying why only on Wine's error channel. Every Wine process
# is therefore started without that randomisation, which its children inherit.
# Where the kernel or a sandbox refuses that, they start as before, and the script says so once,
# so that such a failed start is seen for what it is.
fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
if ! "${fixed_layout[@]}" true 2>/dev/null; then
  fixed_layout=()
  echo "Note: setarch is refused here, so Wine starts with a random address layout;" \
    "a program that exits with status 1 before it runs may have met it." >&2
fi

# One script at a time uses a checkout's build folders and its Wine.
mkdir -p "$root/build"
exec 9>"$root/build/lock"
flock 9

# build PRESET [TARGET...]: prints nothing unless it fails.
build() {
  local preset=$1 log=$root/build/$1.log
  shift
  {
    [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset"
    ninja -C "$root/build/$preset" -j "$(nproc)" -l "$(($(nproc) * 3 / 2))" -k 20 "$@"
  } >"$log" 2>&1 9>&- && return
  grep -vE '^\[[0-9]+/[0-9]+\]|^env CCACHE_|^: &&|^-- ' "$log" | cut -c1-400 | head -n 150 >&2 || true
  echo "The $preset build failed; see $log" >&2
  return 1
}

stop_wine() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
}

make_prefix() {
  rm -rf "$WINEPREFIX"
  "${fixed_layout[@]}" "$wine64" wineboot -i
  "${fixed_layout[@]}" "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
  stop_wine
  local i386_dlls
  i386_dlls=$(dpkg -L libwine:i386 | grep 'i386-windows$')
  ln -sf "$i386_dlls"/* "$WINEPREFIX/drive_c/windows/syswow64/"
  touch "$WINEPREFIX/ready"
}

# Starts Wine for the rest of the script. Its background programs get no output of ours, or a pipe
# would never close. A Winelib program cannot start the desktop, so one is kept alive here.
start_wine() {
  trap stop_wine EXIT
  {
    [[ -f $WINEPREFIX/ready ]] || make_prefix
    "$wineserver" -p
    "${fixed_layout[@]}" "$wine64" cmd /c exit
    "${fixed_layout[@]}" "$wine64" notepad &
    # Makes a window, and so returns only when the desktop is up.
    "${fixed_layout[@]}" "$wine64" rundll32 || true
  } </dev/null >"$root/build/wine.log" 2>&1 9>&-
}

# program_path PRESET NAME
program_path() {
  if [[ $1 == asan ]]; then echo "$root/build/$1/$2.exe.so"; else echo "$root/build/$1/$2.exe"; fi
}

# run_program PRESET SECONDS PROGRAM [ARGUMENT...]: stops the program when its time is up.
run_program() {
  local preset=$1 limit=(timeout -k 5 "$2" "${fixed_layout[@]}")
  shift 2
  case $preset in
    win64) "${limit[@]}" "$wine64" "$@" ;;
    win32)
      if "$wine32" --version >/dev/null 2>&1; then
        WINELOADERNOEXEC=1 "${limit[@]}" "$wine32" "$@"
      else
        WINELOADERNOEXEC=1 "${limit[@]}" qemu-i386 -R 0x82000000 "$wine32" "$@"
      fi
      ;;
    *)
      "${limit[@]}" env ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer \
        ASAN_OPTIONS="detect_leaks=0:handle_segv=0:handle_abort=1:use_sigaltstack=0:${ASAN_OPTIONS:-}" \
        UBSAN_OPTIONS=print_stacktrace=1 \
        LD_PRELOAD="$(clang -print-runtime-dir)/libclang_rt.asan-x86_64.so" "$wine64" "$@"
      ;;
  esac </dev/null 9>&-
}

# GDI+ writes a PNG through COM classes, which the prefix has for 64-bit programs only.
register_codecs() {
  [[ ! -f $WINEPREFIX/codecs ]] || return 0
  run_program win32 120 'C:\windows\syswow64\regsvr32.exe' /s windowscodecs.dll \
    >>"$root/build/wine.log" 2>&1
  touch "$WINEPREFIX/codecs"
}
