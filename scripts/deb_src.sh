#!/bin/sh
# SPDX-FileCopyrightText: 2026 The KALVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the machine's own apt sources again as sources of source packages,
# for a private apt configuration: every "deb" entry (and "deb-src" entry)
# of sources.list and of the *.list and deb822 *.sources files beside it
# becomes a "deb-src" entry with the same address, suites, components and
# options. A school's mirror or proxy, or a local copy of the archive, thus
# serves the source packages as it serves the machine's binary ones.
#   scripts/deb_src.sh OUT_DIR
# OUT_DIR then holds sources.list (the one-line entries) and
# sources.list.d/machine.sources (the deb822 ones); give apt these two as
# Dir::Etc::SourceList and Dir::Etc::SourceParts. APT_CONFIG, as for apt
# itself, names another configuration to read the sources from.
{
set -eu
out=${1:?usage: deb_src.sh OUT_DIR}

# Where this machine's apt reads its sources, as apt itself reckons it.
list=/etc/apt/sources.list parts=/etc/apt/sources.list.d/
eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"

mkdir -p "$out/sources.list.d"
rm -f "$out/sources.list.d/"*
one_line=$out/sources.list
deb822=$out/sources.list.d/machine.sources
: >"$one_line"
: >"$deb822"

# apt reads only these names from the folder (a "*.list.disabled" or
# "*.sources.save" is not a source).
for f in "$list" "$parts"*.list "$parts"*.sources; do
  [ -f "$f" ] || continue
  case "$f" in
    *.sources)
      # Stanzas parted by blank lines; a field's value goes on in lines that
      # start with a space (such as a key written inline in Signed-By).
      awk -v file="$f" '
        function flush() {
          if (src) printf "# from %s\nTypes: deb-src\n%s\n", file, body
          body = ""; src = 0
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        tolower(substr($0, 1, 6)) == "types:" {
          n = split(substr($0, 7), types)
          for (i = 1; i <= n; ++i) if (types[i] == "deb" || types[i] == "deb-src") src = 1
          next
        }
        { body = body $0 "\n" }
        END { flush() }' "$f" >>"$deb822"
      ;;
    *)
      sed -n 's/^[[:space:]]*deb\(-src\)\{0,1\}\([[:space:]]\)/deb-src\2/p' "$f" >>"$one_line"
      ;;
  esac
done
# The same entry twice (a "deb" and its "deb-src") would be read twice.
awk '!seen[$0]++' "$one_line" >"$one_line.new"
mv "$one_line.new" "$one_line"

if [ ! -s "$one_line" ] && [ ! -s "$deb822" ]; then
  echo "deb_src: the machine's apt sources ($list, ${parts}*.list, ${parts}*.sources) have no deb entry" >&2
  exit 1
fi
exit 0
}
