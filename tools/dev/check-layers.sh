#!/bin/sh
# Fails when a file under Engine/ includes an engine area its level may not
# reach (Engine/Levels.txt): an area includes only lower levels and the
# other areas of its own group; format back-ends (level 5) may also use
# OpenXMLReaderWriter. Every engine target sees the repository root as its
# include directory, so this check, not the compiler, refuses an upward
# include. An area is the first folder under Engine/: the concept folders
# inside it (Engine/Spreadsheet/Functions/Maths) belong to it.
# Usage: check-layers.sh [ROOT] (default: this checkout).
set -eu
root=${1:-"$(dirname "$0")/../.."}
cd "$root"
if [ ! -f Engine/Levels.txt ]; then
  echo "check-layers: Engine/Levels.txt not found under $root" >&2
  exit 1
fi
# One line per include: file, included area, the include as written.
find Engine -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort \
  | xargs -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"Engine/' \
  | awk -v table=Engine/Levels.txt '
    BEGIN {
      while ((getline line < table) > 0) {
        if (line ~ /^[[:space:]]*(#|$)/)
          continue
        n = split(line, f, /[[:space:]]+/)
        for (i = 3; i <= n; ++i) {
          level[f[i]] = f[1]
          group[f[i]] = f[2]
        }
      }
      bad = 0
    }
    {
      # file:line:#include "Engine/Area/..."
      split($0, parts, ":")
      file = parts[1]
      where = parts[1] ":" parts[2]
      split(file, path, "/")
      from = path[2]
      include = $0
      sub(/^[^"]*"/, "", include)
      sub(/".*$/, "", include)
      split(include, target, "/")
      to = target[2]
      if (!(from in level)) {
        print where ": area " from " has no level in " table ": " include
        bad = 1
        next
      }
      if (!(to in level)) {
        print where ": includes " include ", area " to " has no level in " table
        bad = 1
        next
      }
      if (from == to || group[from] == group[to])
        next
      if (level[to] < level[from])
        next
      if (level[from] == 5 && to == "OpenXMLReaderWriter")
        next
      print where ": " from " (level " level[from] ") may not include " include " (" to ", level " level[to] ")"
      bad = 1
    }
    END { exit bad }' >&2 || {
  echo "check-layers: an engine area includes one it may not reach; see the level table in README.md (Layout)" >&2
  exit 1
}
# The command line reaches a format's back-end (level 5) only through its
# per-format printers (tools/kelmo/Printers); every other tool file goes
# through the document service and the models.
backends=$(awk '!/^[[:space:]]*(#|$)/ && $1 == 5 { for (i = 3; i <= NF; ++i) print $i }' Engine/Levels.txt | paste -sd'|' -)
reached=$([ -d tools/kelmo ] && find tools/kelmo -type f \( -name '*.h' -o -name '*.cpp' \) ! -path 'tools/kelmo/Printers/*' | LC_ALL=C sort \
  | xargs -r grep -H -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"Engine/($backends)/" || true)
if [ -n "$reached" ]; then
  echo "$reached" >&2
  echo "check-layers: a tool file outside tools/kelmo/Printers includes a format back-end" >&2
  exit 1
fi
# The app sits on top: nothing in the engine or the platform layers may
# include it (the app's libraries link them, never the reverse).
upward=$(find Engine Platform -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort \
  | xargs -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]App/' || true)
if [ -n "$upward" ]; then
  echo "$upward" >&2
  echo "check-layers: a file under Engine/ or Platform/ includes App/" >&2
  exit 1
fi
# The secure container stands over Foundation alone: the engine, the app's
# layers (Graphics, Text, UI...) and Crypto stay out of it, so the command
# line and the app share one container without the window's libraries.
container=$([ -d Platform/Container ] && find Platform/Container -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort \
  | xargs -r grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Engine|Platform)/' \
  | grep -v -E '#[[:space:]]*include[[:space:]]*[<"]Platform/(Foundation|Container)/' || true)
if [ -n "$container" ]; then
  echo "$container" >&2
  echo "check-layers: Platform/Container may include only Platform/Foundation" >&2
  exit 1
fi
