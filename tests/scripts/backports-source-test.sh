#!/usr/bin/env bash
# The bookworm-backports apt source that scripts/common.sh adds comes from the Debian source apt
# already has: its URIs and key, from the first enabled bookworm source, in either file format.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
set +e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0

# case name, expected stanza lines after "Suites"/"Components" (URIs, then Signed-By if any), files.
expect() {
  local name=$1 uris=$2 key=$3
  shift 3
  local want got
  want=$(printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\n' "$uris"
         [ -z "$key" ] || printf 'Signed-By: %s\n' "$key")
  got=$(backports_source "$@" 2>&1)
  if [ "$got" = "$want" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); printf 'FAIL %s\n--- want\n%s\n--- got\n%s\n' "$name" "$want" "$got"; fi
}

cat > "$work/debian.sources" <<'X'
Types: deb
# a snapshot note
URIs: http://mirror.test/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.test/debian-security
Suites: bookworm-security
Components: main
X
expect "deb822, key file" http://mirror.test/debian /usr/share/keyrings/debian-archive-keyring.gpg "$work/debian.sources"

cat > "$work/inline.sources" <<'X'
Types: deb
URIs: http://off.test/debian
Suites: bookworm
Enabled: no

Types: deb-src deb
URIs: http://a.test/debian http://b.test/debian
Suites: bookworm
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL
 -----END PGP PUBLIC KEY BLOCK-----
X
expect "deb822, disabled one skipped, two URIs, key inline" "http://a.test/debian http://b.test/debian" \
  $'\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGPL\n -----END PGP PUBLIC KEY BLOCK-----' "$work/inline.sources"

printf '%s\n' '# deb http://commented.test/debian bookworm main' \
  'deb-src http://src.test/debian bookworm main' \
  'deb http://security.test/debian-security bookworm-security main' \
  'deb [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://one.test/debian bookworm main' > "$work/sources.list"
expect "one-line, options" http://one.test/debian /etc/apt/keyrings/mirror.gpg "$work/sources.list"

printf '%s\n' 'deb [ signed-by=/k.gpg ] http://spaced.test/debian bookworm main' > "$work/spaced.list"
printf '%s\n' 'deb http://plain.test/debian bookworm main' > "$work/plain.list"
expect "one-line, spaced options" http://spaced.test/debian /k.gpg "$work/spaced.list"
expect "first file with a bookworm source wins" http://plain.test/debian "" "$work/missing.list" \
  "$work/plain.list" "$work/debian.sources"

printf '%s\n' 'deb http://security.test/debian-security bookworm-security main' > "$work/security.list"
got=$( (backports_source "$work/security.list") 2>&1); status=$?
if [ $status -ne 0 ] && [[ "$got" == *"no Debian bookworm source"* ]]; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAIL no bookworm source: status $status, said '$got'"; fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
