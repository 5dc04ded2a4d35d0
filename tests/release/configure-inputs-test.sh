#!/usr/bin/env bash
# A release's inputs are checked when the build is configured: a missing or unusable file fails the
# configure step with a message naming the variable and the path.
#   configure-inputs-test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2
rm -rf "$work"
mkdir -p "$work/a folder"
touch "$work/cert.pem"
passed=0 failed=0

# case: the message that must appear, then the configure arguments
expect_failure() {
  local message=$1
  shift
  local out status
  rm -rf "$work/build"
  out=$(cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/i686-mingw.cmake" \
    -DCMAKE_BUILD_TYPE=Release "$@" 2>&1)
  status=$?
  if [ $status -ne 0 ] && grep -qF "$message" <<<"$(tr -s ' \n' ' ' <<<"$out")"; then passed=$((passed + 1)); else
    failed=$((failed + 1)); printf 'FAIL %s (status %s):\n%s\n' "$message" "$status" "$out"; fi
}

expect_failure "NIMBARA_APP_EXE: no such file: '$work/Korvane.exe'" -DNIMBARA_APP_EXE="$work/Korvane.exe"
expect_failure "NIMBARA_UNINSTALL_ICON: a folder, not a file: '$work/a folder'" -DNIMBARA_UNINSTALL_ICON="$work/a folder"
expect_failure "NIMBARA_SIGN_KEY: needed to sign" -DNIMBARA_SIGN_CERT="$work/cert.pem"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
