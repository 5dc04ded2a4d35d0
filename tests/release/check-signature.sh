#!/usr/bin/env bash
# The signed release: osslsigncode verifies it against the test's certificate as a SHA-256
# Authenticode signature, and the image digest it stores is the one computed over the unsigned
# release build, so the signature covers exactly the reproducible bytes. The digest computation is
# checked on a file whose length is not a multiple of 8 as well, where signing pads it.
#   check-signature.sh UNSIGNED.exe SIGNED.exe CERT.pem KEY.pem WORK_DIR
set -euo pipefail
unsigned=$1 signed=$2 cert=$3 key=$4 work=$5
digest="/usr/bin/python3 $(dirname "$0")/authenticode_digest.py"  # Debian's interpreter has its pefile
failed=0

# The image digest the signature of $1 holds, after verifying it.
stored_digest() {
  local report
  report=$(osslsigncode verify -CAfile "$cert" -in "$1") || { echo "$report"; echo "FAIL: $1 does not verify" >&2; return 1; }
  grep -q '^Signature verification: ok' <<<"$report" || { echo "$report"; echo "FAIL: $1: no verified signature" >&2; return 1; }
  grep -q '^Message digest algorithm *: SHA256' <<<"$report" || { echo "$report"; echo "FAIL: $1: not SHA-256" >&2; return 1; }
  sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report"
}

expect_same_digest() {  # what, stored, computed
  echo "$1: stored $2, computed over the unsigned bytes $3"
  [ -n "$2" ] && [ "$2" = "$3" ] || { echo "FAIL: $1: digests differ" >&2; failed=1; }
}

osslsigncode verify -CAfile "$cert" -in "$signed"
expect_same_digest "release" "$(stored_digest "$signed")" "$($digest "$unsigned")"

# Three bytes more: signing pads the file to a multiple of 8 before the certificate table.
mkdir -p "$work"
cp "$unsigned" "$work/odd-length.exe"
printf 'odd' >> "$work/odd-length.exe"
rm -f "$work/odd-length-signed.exe"
osslsigncode sign -certs "$cert" -key "$key" -h sha256 -in "$work/odd-length.exe" -out "$work/odd-length-signed.exe" >/dev/null
expect_same_digest "odd length" "$(stored_digest "$work/odd-length-signed.exe")" "$($digest "$work/odd-length.exe")"
exit $failed
