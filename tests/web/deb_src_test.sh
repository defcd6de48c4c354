#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/deb_src.sh reads a machine's apt sources, one-line and deb822, and
# apt itself then reads what it wrote as the source packages' sources of the
# same places, and nothing else: not the disabled entries, not a file that
# apt does not read, and no binary packages.
#   deb_src_test.sh SOURCE_DIR
set -eu
script=$(cd "$1" && pwd)/scripts/deb_src.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb_src_test: $*" >&2; exit 1; }

etc=$work/etc/apt
mkdir -p "$etc/sources.list.d" "$etc/apt.conf.d" "$work/lists/partial"
echo "Dir::Etc \"$etc\";" >"$work/apt.conf"
cat >"$etc/sources.list" <<'EOF'
# the school's mirror
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] file:/srv/mirror/debian bookworm main contrib
deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] file:/srv/mirror/debian bookworm main contrib
  deb file:/srv/mirror/debian-security bookworm-security main # security
#deb file:/srv/old bookworm main
EOF
cat >"$etc/sources.list.d/school.sources" <<'EOF'
# The archive through the school's proxy, its key written inline.
Types: deb deb-src
URIs: file:/srv/proxy/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ0000000
 -----END PGP PUBLIC KEY BLOCK-----

types: deb
URIs: file:/srv/old/debian
Suites: bullseye
Components: main
Enabled: no
EOF
echo "deb file:/srv/elsewhere bookworm main" >"$etc/sources.list.d/elsewhere.list.disabled"
echo "Types: deb
URIs: file:/srv/elsewhere
Suites: bookworm
Components: main" >"$etc/sources.list.d/elsewhere.sources.save"

APT_CONFIG=$work/apt.conf sh "$script" "$work/out"
targets=$(apt-get -o Dir::Etc::SourceList="$work/out/sources.list" \
  -o Dir::Etc::SourceParts="$work/out/sources.list.d" -o Dir::State::Lists="$work/lists" \
  --no-release-info indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
  2>"$work/apt.err" | sort)
[ ! -s "$work/apt.err" ] || fail "apt complains of what deb_src.sh wrote: $(cat "$work/apt.err")"
want="deb-src file:/srv/mirror/debian-security/ bookworm-security main
deb-src file:/srv/mirror/debian/ bookworm contrib
deb-src file:/srv/mirror/debian/ bookworm main
deb-src file:/srv/proxy/debian/ bookworm main
deb-src file:/srv/proxy/debian/ bookworm-updates main"
[ "$targets" = "$want" ] || fail "apt reads these sources:
$targets
and not:
$want"
grep -q 'mDMEZ0000000' "$work/out/sources.list.d/machine.sources" || fail "the inline key is lost"

# Sources with no deb entry at all are an error that says where it looked.
rm "$etc/sources.list" "$etc/sources.list.d/school.sources"
if APT_CONFIG=$work/apt.conf sh "$script" "$work/out" 2>"$work/err"; then
  fail "no deb entry, and yet no error"
fi
grep -q "$etc/sources.list.*no deb entry" "$work/err" || fail "unclear error: $(cat "$work/err")"
echo "deb_src_test: passed"
