#!/usr/bin/env bash
# The two release builds the release checks compare, made as a vendor makes them: scripts/release in
# two copies of the source tree at different paths, one after the other, each a real build (no
# compiler cache). The first takes the defaults; the second is signed with a certificate made here and
# names its payload inputs on the command line.
#   two-releases.sh SOURCE_DIR WORK_DIR [CONFIGURE_ARGUMENT...]   (arguments for the second build)
set -euo pipefail
src=$1 work=$2
shift 2

rm -rf "$work"
mkdir -p "$work/cert"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Nimbara release check" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/cert/key.pem" -out "$work/cert/cert.pem" 2>/dev/null

# The source tree without what builds leave in it.
copy_source() {
  mkdir -p "$1"
  tar -C "$src" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist -cf - . | tar -C "$1" -xf -
}

unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1 CMAKE_BUILD_PARALLEL_LEVEL=2
copy_source "$work/first/nimbara"
"$work/first/nimbara/scripts/release"
copy_source "$work/second/checkout/at/another/depth/nimbara-setup"
"$work/second/checkout/at/another/depth/nimbara-setup/scripts/release" \
  -DNIMBARA_SIGN_CERT="$work/cert/cert.pem" -DNIMBARA_SIGN_KEY="$work/cert/key.pem" "$@"
