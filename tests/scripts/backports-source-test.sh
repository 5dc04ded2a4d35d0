#!/usr/bin/env bash
# The bookworm-backports apt source that scripts/common.sh adds comes from the Debian source apt
# already has: its URIs and key, from the first enabled bookworm source, in either file format.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
set +e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0

# The fixtures' addresses are variations of one that apt on this machine already has configured, so
# no file here names a package archive of its own.
mirror=$(grep -rhoE 'https?://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | head -n 1)
mirror=${mirror%/}
[ -n "$mirror" ] || { echo "apt has no source configured to take the fixtures' addresses from"; exit 1; }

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

cat > "$work/debian.sources" <<X
Types: deb
# a snapshot note
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $mirror-security
Suites: bookworm-security
Components: main
X
expect "deb822, key file" "$mirror" /usr/share/keyrings/debian-archive-keyring.gpg "$work/debian.sources"

cat > "$work/inline.sources" <<X
Types: deb
URIs: $mirror-off
Suites: bookworm
Enabled: no

Types: deb-src deb
URIs: $mirror-a $mirror-b
Suites: bookworm
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL
 -----END PGP PUBLIC KEY BLOCK-----
X
expect "deb822, disabled one skipped, two URIs, key inline" "$mirror-a $mirror-b" \
  $'\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGPL\n -----END PGP PUBLIC KEY BLOCK-----' "$work/inline.sources"

printf '%s\n' "# deb $mirror-commented bookworm main" \
  "deb-src $mirror-src bookworm main" \
  "deb $mirror-security bookworm-security main" \
  "deb [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] $mirror-one bookworm main" > "$work/sources.list"
expect "one-line, options" "$mirror-one" /etc/apt/keyrings/mirror.gpg "$work/sources.list"

printf '%s\n' "deb [ signed-by=/k.gpg ] $mirror-spaced bookworm main" > "$work/spaced.list"
printf '%s\n' "deb $mirror-plain bookworm main" > "$work/plain.list"
expect "one-line, spaced options" "$mirror-spaced" /k.gpg "$work/spaced.list"
expect "first file with a bookworm source wins" "$mirror-plain" "" "$work/missing.list" \
  "$work/plain.list" "$work/debian.sources"

printf '%s\n' "deb $mirror-security bookworm-security main" > "$work/security.list"
got=$( (backports_source "$work/security.list") 2>&1); status=$?
if [ $status -ne 0 ] && [[ "$got" == *"no Debian bookworm source"* ]]; then passed=$((passed + 1)); else
  failed=$((failed + 1)); echo "FAIL no bookworm source: status $status, said '$got'"; fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
