#!/usr/bin/env bash
# The web build's toolchain: Debian's emscripten, and SDL2, SDL2_image, SDL2_ttf and FreeType
# built for it from Debian's own source packages (emscripten's ports would download them).
# Sourced by scripts/web and scripts/test. The libraries land in one prefix keyed by the compiler's and
# the source packages' versions, under the user's cache folder, so later builds and CI runs on the same
# machine reuse them; CUMULO_WEB_CACHE moves that folder.

CUMULO_WEB_PACKAGES=(emscripten node-acorn dpkg-dev cmake make fonts-dejavu-core gzip python3)
CUMULO_WEB_TEST_PACKAGES=(chromium firefox-esr python3-websocket)
# Source packages, built in this order (each may use the ones before).
CUMULO_WEB_SOURCES=(libsdl2 freetype libsdl2-image libsdl2-ttf)

cumulo_web_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Emscripten's JavaScript tools need Debian's acorn; another node on PATH does not look there.
cumulo_web_env() {
  case ":${NODE_PATH:-}:" in
    *:/usr/share/nodejs:*) ;;
    *) export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" ;;
  esac
}

# apt-get source needs a deb-src entry; add one for this machine's own Debian suites when none exists.
cumulo_web_ensure_deb_src() {
  if grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local out=/etc/apt/sources.list.d/cumulo-deb-src.sources
  local tmp
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Same archives, suites and keys as the binary entries.
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$tmp"
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >"$tmp"
    out=/etc/apt/sources.list.d/cumulo-deb-src.list
  fi
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "error: no Debian apt source found to derive a deb-src entry from" >&2
    return 1
  fi
  echo "Adding source package entries: $out"
  cumulo_web_sudo install -m 0644 "$tmp" "$out"
  rm -f "$tmp"
  cumulo_web_sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

cumulo_web_install_tools() {
  local missing=() p
  for p in "${CUMULO_WEB_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    cumulo_web_sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive cumulo_web_sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
      --no-install-recommends "${missing[@]}"
  fi
}

# Newest version of a source package apt knows.
cumulo_web_src_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}

cumulo_web_cache_root() {
  echo "${CUMULO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cumulo/web}"
}

# Builds (once) and prints the prefix that holds the web libraries.
cumulo_web_libs() {
  cumulo_web_env
  cumulo_web_ensure_deb_src >&2 || return 1
  local emver key="" s v
  emver=$(emcc --version 2>/dev/null | head -n 1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')
  key="emcc-$emver"
  for s in "${CUMULO_WEB_SOURCES[@]}"; do
    v=$(cumulo_web_src_version "$s")
    if [ -z "$v" ]; then
      echo "error: apt knows no source package '$s' (is the deb-src entry fetched? try apt-get update)" >&2
      return 1
    fi
    key="$key $s-$v"
  done
  local root prefix
  root=$(cumulo_web_cache_root)
  prefix="$root/libs-$(echo "$key" | sha1sum | cut -c1-12)"
  # Two builds at once (a test run beside a served page) would each wipe the
  # other's work folder: the second waits for the first, then finds it done.
  # The lock is the caller's subshell's; it goes when that subshell ends.
  mkdir -p "$root"
  exec 9>"$prefix.lock"
  flock 9
  if [ -f "$prefix/.done" ] && [ "$(cat "$prefix/.done")" = "$key" ]; then
    echo "$prefix"
    return 0
  fi
  echo "Building the web libraries ($key) into $prefix" >&2
  local work="$prefix.work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work/src" "$prefix"
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -gt 6 ] && jobs=6
  (
    set -euo pipefail
    cd "$work/src"
    for s in "${CUMULO_WEB_SOURCES[@]}"; do
      apt-get source -qq "$s" >/dev/null
    done
    local common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2")
    b() { # name, source dir glob, extra cmake args...
      local name=$1 dir
      dir=$(ls -d "$work"/src/$2 | head -n 1)
      shift 2
      echo "  $name ($dir)" >&2
      emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
        { echo "error: building $name failed; see $work/$name.log" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
    }
    b SDL2 'libsdl2-2*/' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
    b freetype 'freetype-2*/' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    b SDL2_image 'libsdl2-image-2*/' -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
      -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=ON
    b SDL2_ttf 'libsdl2-ttf-2*/' -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  ) || return 1
  echo "$key" >"$prefix/.done"
  rm -rf "$work"
  echo "$prefix"
}
