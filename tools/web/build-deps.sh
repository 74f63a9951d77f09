#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages with Debian's
# emscripten, into a prefix shared by every clone: SDL2, Bullet, SQLite, zlib, libpng,
# FreeType, SDL_ttf, SDL_image, SDL_mixer, and the headers of nlohmann-json, CLI11 and glm.
# emscripten's own ports download from the internet at build time, so they are never used.
#
# The prefix is named by a key over the source package versions, the emscripten version and
# this script, so a second run finds it and returns at once; a run that stopped half way
# leaves no stamp and its prefix is built again. Prints the prefix as its last line.
#
#   RS_WEB_CACHE  cache folder (default ~/.cache/railstrike-web)
#   JOBS          parallel compile jobs (default 4)
set -euo pipefail

script="$(readlink -f "$0")"
cache="${RS_WEB_CACHE:-${HOME:-/nonexistent}/.cache/railstrike-web}"
jobs="${JOBS:-4}"
sources_file=/etc/apt/sources.list.d/railstrike-web-src.sources

say() { echo "web-deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Installs the packages not yet installed; apt-get runs only when one is missing.
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
  fi
}

# deb-src lines for the Debian suites the machine already installs from, in a file of their
# own so the machine's own sources stay as they are.
debian_source_lines() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$sources_file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /(^|\n)URIs:[^\n]*debian/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^deb \(\[[^]]*\] \)\?\(https\?:[^ ]*debian[^ ]*\) \(.*\)$/\2 \3/p' "$f" |
      while read -r uri suite components; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
      done
  done
}

enable_source_packages() {
  local wanted
  wanted="$(debian_source_lines)"
  [ -n "$wanted" ] || die "no Debian suite in the apt sources to take source packages from"
  if [ ! -f "$sources_file" ] || [ "$(cat "$sources_file")" != "$wanted" ]; then
    say "adding deb-src lines in $sources_file"
    printf '%s\n' "$wanted" | "${sudo[@]}" tee "$sources_file" >/dev/null
    "${sudo[@]}" apt-get update -q >&2
  elif ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    "${sudo[@]}" apt-get update -q >&2
  fi
}

# The versions `apt-get source` would fetch (without their epochs, as the .dsc files are
# named), asked in one call: each call reads the whole source index.
find_source_versions() {
  local uris p
  uris="$(apt-get source --print-uris -q --only-source "${packages[@]}" 2>/dev/null)" || true
  for p in "${packages[@]}"; do
    versions[$p]="$(sed -n "s/^'[^']*' ${p//./\\.}_\(.*\)\.dsc .*/\1/p" <<<"$uris" | head -n 1)"
    [ -n "${versions[$p]}" ] || die "no source package $p in the apt sources"
  done
}

# Unpacks a source package (patches applied) once into the cache; prints its folder.
unpack() {
  local pkg="$1" ver="$2" dir="$cache/src/$1_$2" tree
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    say "fetching source $pkg $ver"
    (cd "$dir" && apt-get source -q --only-source "$pkg" >&2) || die "$pkg: apt-get source failed"
    [ -f "$dir/${pkg}_$ver.dsc" ] || die "$pkg: apt-get source fetched another version than $ver"
    touch "$dir/.unpacked"
  fi
  tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  [ -n "$tree" ] || die "$pkg: no source tree in $dir"
  echo "$tree"
}

emcmake_build() {
  local src="$1" name="$2"
  shift 2
  emcmake cmake -S "$src" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    die "$name: configure failed (see $work/$name.log)"
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
    die "$name: build failed (see $work/$name.log)"
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || die "$name: install failed"
}

# Compiles the C files given, JOBS at a time, into one static library of the prefix.
emcc_library() {
  local name="$1" src="$2" flags="$3" objects=() pids=() f i
  shift 3
  mkdir -p "$work/$name"
  for f in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    # shellcheck disable=SC2086
    emcc -O2 $flags -c "$src/$f" -o "$work/$name/${f%.c}.o" &
    pids+=($!)
    objects+=("$work/$name/${f%.c}.o")
  done
  # Each compile's status, once all of them are done.
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || die "$name: ${objects[$i]##*/} does not compile"
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

build_zlib() {
  local src
  src="$(unpack zlib "${versions[zlib]}")"
  # What zlib's configure would find: unistd.h and stdarg.h, set in the installed zconf.h too.
  emcc_library z "$src" "-DHAVE_UNISTD_H -DHAVE_STDARG_H" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
    gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$src/zlib.h" "$prefix/include/"
  sed 's/^#ifdef HAVE_\(UNISTD\|STDARG\)_H\b.*/#if 1/' "$src/zconf.h" >"$prefix/include/zconf.h"
}

build_libpng() {
  local src
  src="$(unpack libpng1.6 "${versions[libpng1.6]}")"
  cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
  emcc_library png "$src" "-I$prefix/include -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0 \
    -DPNG_MIPS_MSA_OPT=0 -DPNG_POWERPC_VSX_OPT=0" png.c pngerror.c pngget.c pngmem.c pngpread.c \
    pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c \
    pngwutil.c
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
}

# The amalgamation is generated with the machine's own compiler and tclsh, then compiled for
# the browser: one thread, no loadable extensions.
build_sqlite() {
  local src out="$work/sqlite"
  src="$(unpack sqlite3 "${versions[sqlite3]}")"
  mkdir -p "$out"
  (cd "$out" && "$src/configure" --disable-tcl >"$out.log" 2>&1 && make sqlite3.c >>"$out.log" 2>&1) ||
    die "sqlite: the amalgamation could not be generated (see $out.log)"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
}

build_sdl2() {
  local src
  src="$(unpack libsdl2 "${versions[libsdl2]}")"
  emcmake_build "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF
}

# Single precision, as the native build links Debian's default Bullet.
build_bullet() {
  local src
  src="$(unpack bullet "${versions[bullet]}")"
  emcmake_build "$src" bullet -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DINSTALL_CMAKE_FILES=ON
}

# With the prefix's zlib: FreeType's own copy would clash with it at link time.
build_freetype() {
  local src
  src="$(unpack freetype "${versions[freetype]}")"
  emcmake_build "$src" freetype -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

build_sdl2_ttf() {
  local src
  src="$(unpack libsdl2-ttf "${versions[libsdl2-ttf]}")"
  emcmake_build "$src" sdl2_ttf -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# PNG through the prefix's libpng rather than the bundled stb_image, as the desktop decodes it.
build_sdl2_image() {
  local src
  src="$(unpack libsdl2-image "${versions[libsdl2-image]}")"
  emcmake_build "$src" sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# The game's sounds are WAV files: no other decoder.
build_sdl2_mixer() {
  local src
  src="$(unpack libsdl2-mixer "${versions[libsdl2-mixer]}")"
  emcmake_build "$src" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# The header-only libraries: their CMake configs would add the host's include folder.
copy_header_libraries() {
  cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/glm "$prefix/include/"
}

# What a build against the prefix needs: the writable emscripten cache, acorn for the JS
# optimizer, and a CMake toolchain that finds the prefix's libraries before emscripten's stubs.
write_environment() {
  cat >"$prefix/web-env.sh" <<EOF
# Sourced by builds against this prefix.
export RS_WEB_PREFIX='$prefix'
export EM_CACHE='$em_cache'
export EM_FROZEN_CACHE=''
export NODE_PATH='/usr/share/nodejs'
EOF
  cat >"$prefix/toolchain.cmake" <<EOF
# emscripten's toolchain, searching this prefix first.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(PREPEND CMAKE_FIND_ROOT_PATH "$prefix")
list(PREPEND CMAKE_PREFIX_PATH "$prefix")
set(SDL2_DIR "$prefix/lib/cmake/SDL2" CACHE PATH "")
set(SDL2_ttf_DIR "$prefix/lib/cmake/SDL2_ttf" CACHE PATH "")
set(SDL2_image_DIR "$prefix/lib/cmake/SDL2_image" CACHE PATH "")
set(SDL2_mixer_DIR "$prefix/lib/cmake/SDL2_mixer" CACHE PATH "")
set(RS_WEB_PREFIX "$prefix" CACHE PATH "")
EOF
}

install_packages emscripten binaryen node-acorn dpkg-dev cmake ninja-build make tcl gzip \
  nlohmann-json3-dev libcli11-dev libglm-dev
enable_source_packages

declare -A versions
packages=(libsdl2 bullet sqlite3 zlib libpng1.6 freetype libsdl2-ttf libsdl2-image libsdl2-mixer)
find_source_versions
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
cli11_version="$(dpkg-query -W -f='${Version}' libcli11-dev)"
glm_version="$(dpkg-query -W -f='${Version}' libglm-dev)"
key="$({
  for p in "${packages[@]}"; do echo "$p=${versions[$p]}"; done
  echo "emscripten=$emscripten_version nlohmann-json3-dev=$json_version"
  echo "libcli11-dev=$cli11_version libglm-dev=$glm_version"
  sha256sum <"$script"
} | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
em_cache="$cache/em-cache-$emscripten_version"

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# What a run that was stopped left behind; no other run is building while the lock is held.
for d in "$cache"/prefix-* "$cache"/build.*; do
  [ -e "$d" ] && [ ! -f "$d/.complete" ] && rm -rf "$d"
done

started=$SECONDS
if [ ! -f "$em_cache/.copied" ]; then
  # Folders of its own with links to the packaged files: emscripten adds its lock, its sanity
  # stamp and any library it builds beside them, and the 749 MB are not copied.
  say "linking emscripten's library cache into $em_cache"
  rm -rf "$em_cache"
  cp -as /usr/share/emscripten/cache "$em_cache"
  touch "$em_cache/.copied"
fi
export EM_CACHE="$em_cache" EM_FROZEN_CACHE='' NODE_PATH=/usr/share/nodejs

rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
work="$(mktemp -d "$cache/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Builds the libraries named, one after the other, each with its time.
build_in_turn() {
  local step start
  for step in "$@"; do
    start=$SECONDS
    say "building $step"
    "build_$step"
    say "built $step in $((SECONDS - start)) s"
  done
}

# Runs each chain of libraries (words of one argument) in the background, side by side, and
# fails when one of them fails. A chain's libraries need only the ones before them in it and
# those of earlier calls: most of a library's time is one configure or compile step that uses
# one core, so chains side by side keep the cores busy.
side_by_side() {
  local chains=("$@") chain pids=() i
  for chain in "${chains[@]}"; do
    # shellcheck disable=SC2086
    build_in_turn $chain &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || die "building ${chains[$i]} failed"
  done
}

side_by_side "zlib libpng freetype" sqlite sdl2 bullet
side_by_side sdl2_ttf sdl2_image sdl2_mixer
copy_header_libraries
write_environment
for p in "${packages[@]}"; do echo "$p ${versions[$p]}"; done >"$prefix/versions.txt"
echo "emscripten $emscripten_version" >>"$prefix/versions.txt"
echo "nlohmann-json3-dev $json_version" >>"$prefix/versions.txt"
echo "libcli11-dev $cli11_version" >>"$prefix/versions.txt"
echo "libglm-dev $glm_version" >>"$prefix/versions.txt"
touch "$prefix/.complete"
say "built in $((SECONDS - started)) s"
echo "$prefix"
