#!/usr/bin/env bash
# Installs the 32-bit library, builds examples/package against it through find_package alone, and
# runs that host on the sample drawing.
source "$(dirname "$0")/../../scripts/lib/common.sh"
start_wine
scratch=$(mktemp -d "$root/build/package.XXXXXX")
trap 'stop_wine; rm -rf "$scratch"' EXIT

fail() {
  echo "FAILED: $1" >&2
  exit 1
}

build win32 tvnkelp
cmake --install "$root/build/win32" --prefix "$scratch/sdk" >"$scratch/install.log"
[[ -f $scratch/sdk/lib/cmake/TVNKELP/TVNKELPConfigVersion.cmake ]] || fail "no package version file"
i686-w64-mingw32-objdump -h "$scratch/sdk/bin/TVNKELP.dll" | grep -q '\.debug' &&
  fail "the installed DLL keeps its debugging sections"
i686-w64-mingw32-nm "$scratch/sdk/bin/TVNKELP.dll" 2>&1 | grep -q 'no symbols' ||
  fail "the installed DLL keeps its symbols"

cmake -S "$root/examples/package" -B "$scratch/host" -G Ninja --toolchain "$root/cmake/mingw.cmake" \
  -DTVN_ARCH=i686 -DCMAKE_PREFIX_PATH="$scratch/sdk" >"$scratch/configure.log" 2>&1 ||
  fail "the host project does not configure; see $scratch/configure.log"
ninja -C "$scratch/host" >"$scratch/build.log" 2>&1 || fail "the host does not build: $(cat "$scratch/build.log")"
[[ -f $scratch/host/TVNKELP.dll ]] || fail "the DLL was not put beside the host"

[[ -f $root/build/sample.tvn ]] || fail "no sample drawing: run scripts/render first"
cp "$root/build/sample.tvn" "$scratch/host/sample.tvn"
said=$(cd "$scratch/host" && run_program win32 120 ./host.exe sample.tvn | tr -d '\r') ||
  fail "the host failed: $said"
[[ $said == "1 pages, version 10000, drawn" ]] || fail "the host said: $said"
echo "the CMake package: ok"
