# Shared by scripts/build, scripts/run and scripts/test: machine set-up, build, and the Wine prefix.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
TEMPLATE="$BUILD/wineprefix-template"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Debian packages: the build's (configuring the tree takes the test framework's sources too), the
# signing of a release, and the Wine test bed's (i386 for the 32-bit Wine loader; openssl and
# pefile for the release checks).
BUILD_PACKAGES=(cmake ninja-build make g++ g++-mingw-w64-i686 libz-mingw-w64-dev mingw-w64-tools
  imagemagick librsvg2-bin googletest zlib1g-dev)
RELEASE_PACKAGES=(osslsigncode)
TEST_PACKAGES=(wine wine32:i386 wine64 xvfb xauth xdotool fonts-wqy-zenhei locales binfmt-support
  x11-utils fonts-wine openssl python3 python3-pefile)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Everything to build, release and test.
ensure_packages() {
  dpkg --print-foreign-architectures | grep -qx i386 || { as_root dpkg --add-architecture i386; as_root apt-get update -q; }
  install_missing "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  ensure_i386_exec
  ensure_locale
}

# Only what a release build needs: no Wine.
ensure_release_packages() {
  install_missing "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
}

# Some kernels (virtual machines without the 32-bit compatibility segment) cannot run i386 code.
# There the 32-bit Wine loader runs under qemu's user-mode emulator; qemu 7.2 of bookworm does not
# honour MAP_FIXED_NOREPLACE and makes every Wine start take a minute, so the backported qemu is used.
ensure_i386_exec() {
  if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then return; fi
  if ! dpkg --compare-versions "$(dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null || echo 0)" ge 1:8; then
    if ! grep -rqs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/; then
      local source
      source=$(backports_source /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
      as_root tee /etc/apt/sources.list.d/bookworm-backports.sources <<<"$source" >/dev/null
    fi
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -t bookworm-backports qemu-user-static
  fi
  [ -e /proc/sys/fs/binfmt_misc/register ] || as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  # The registration keeps the interpreter file open ('F'), so re-register after an upgrade.
  [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && echo -1 | as_root tee /proc/sys/fs/binfmt_misc/qemu-i386 >/dev/null
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    | as_root tee /proc/sys/fs/binfmt_misc/register >/dev/null
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "cannot run i386 programs on this machine" >&2; exit 1; }
}

# The URIs and the signing key of the first enabled bookworm source among the given apt source files
# (one-line .list format or deb822 .sources): the URIs on the first output line, the Signed-By value
# (a key file, or a key block over several lines) after it. Prints nothing when there is none.
debian_source() {
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    case "$file" in
      *.sources)
        awk 'BEGIN { RS = ""; FS = "\n" }
          {
            types = ""; uris = ""; suites = ""; key = ""; enabled = "yes"; field = ""
            for (i = 1; i <= NF; i++) {
              line = $i
              if (line ~ /^#/) continue
              if (line ~ /^[ \t]/) { if (field == "signed-by") key = key "\n" line; continue }
              colon = index(line, ":")
              field = tolower(substr(line, 1, colon - 1))
              value = substr(line, colon + 1); sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
              if (field == "types") types = value
              else if (field == "uris") uris = value
              else if (field == "suites") suites = value
              else if (field == "signed-by") key = value
              else if (field == "enabled") enabled = tolower(value)
            }
            if (enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ / bookworm /) {
              print uris; if (key != "") print key; found = 1; exit
            }
          }
          END { exit found ? 0 : 1 }' "$file" && return
        ;;
      *)
        awk '$1 == "deb" {
            key = ""; i = 2
            if ($2 ~ /^\[/) {
              for (; i <= NF; i++) {
                if ($i ~ /^\[?signed-by=/) { key = $i; sub(/^\[?signed-by=/, "", key); sub(/\]$/, "", key) }
                if ($i ~ /\]$/) { i++; break }
              }
            }
            if ($(i + 1) == "bookworm") { print $i; if (key != "") print key; found = 1; exit }
          }
          END { exit found ? 0 : 1 }' "$file" && return
        ;;
    esac
  done
  return 0
}

# The apt source (deb822) of the backports suite from wherever this machine already takes its Debian
# packages: the URIs and key of the first bookworm source among the given files. Fails when there is none.
backports_source() {
  local source
  source=$(debian_source "$@")
  [ -n "$source" ] || { echo "no Debian bookworm source in apt's configuration to add bookworm-backports beside" >&2; return 1; }
  printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\n' "$(head -n 1 <<<"$source")"
  [ "$(wc -l <<<"$source")" -lt 2 ] || printf 'Signed-By: %s\n' "$(tail -n +2 <<<"$source")"
}

# Wine takes its ANSI code page from the locale: zh_CN.UTF-8 gives code page 936.
ensure_locale() {
  locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$' && return
  as_root sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
}

# Builds the given targets (all when none) in build/.
build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i686-mingw.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" ${1:+--target "$@"}
}

# One prepared prefix; every test and every run works on its own copy of it (tests/wine-run).
prepare_template() {
  [ -f "$TEMPLATE/.ready" ] && return
  rm -rf "$TEMPLATE" "$BUILD/wine-home"
  mkdir -p "$BUILD/wine-home"
  (
    export HOME="$BUILD/wine-home" WINEPREFIX="$TEMPLATE" WINEDEBUG=-all LANG=zh_CN.UTF-8 \
      WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
    unset DISPLAY
    wineboot -i >/dev/null 2>&1
    # reg import reads version-5 files as UTF-16.
    iconv -f UTF-8 -t UTF-16 "$ROOT/tests/prefix.reg" > "$BUILD/prefix.reg"
    wine reg import "$(winepath -w "$BUILD/prefix.reg")" >/dev/null 2>&1
    wineserver -w
  )
  # The new prefix links Desktop, Documents, ... to $HOME; make them real folders of the prefix.
  local u
  for u in "$TEMPLATE"/drive_c/users/*/; do
    for l in "$u"*; do
      if [ -L "$l" ]; then rm "$l"; mkdir "$l"; fi
    done
  done
  touch "$TEMPLATE/.ready"
}
