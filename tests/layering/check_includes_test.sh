#!/usr/bin/env bash
# Runs check_includes.sh on small source trees made here, one per case: each include below must be
# counted for the floor or the list it resolves to, however it is spelled.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree with every floor's folder, every header of the plugin's list (empty) and one header of
# map/ and document/ that are not on it.
make_tree() { # <root>
    local root="$1" floor folders
    while read -r floor folders _; do
        [[ -z "$floor" || "$floor" == \#* || "$floor" == client ]] && continue
        for folder in $folders; do mkdir -p "$root/editor/$folder"; done
    done < "$here/floors.txt"
    mkdir -p "$root/quake3"
    grep -vE '^[[:space:]]*(#|$)' "$here/plugin_headers.txt" | while read -r header; do
        mkdir -p "$(dirname "$root/editor/$header")"
        : > "$root/editor/$header"
    done
    : > "$root/editor/map/MapOwn.h"
    : > "$root/editor/document/MapDocument.h"
    : > "$root/editor/views/Canvas.h"
}

# name | file to write | its include line | the report row expected ("" when the check passes)
cases=(
    "clean|editor/map/A.cpp|#include \"map/MapOwn.h\"|"
    "floor path|editor/map/A.cpp|#include \"document/MapDocument.h\"|map        document           1        0  ABOVE CEILING"
    "relative path|editor/map/A.cpp|#include \"../document/MapDocument.h\"|map        document           1        0  ABOVE CEILING"
    "relative, spaced|editor/map/sub/A.cpp|#  include \"../../views/Canvas.h\"|map        ui                 1        0  ABOVE CEILING"
    "angle brackets|editor/render/A.cpp|#include <map/MapOwn.h>|render     map                1        0  ABOVE CEILING"
    "plugin, listed|quake3/P.cpp|#include \"map/ObjectRecords.h\"|"
    "plugin, not listed|quake3/P.cpp|#include \"map/MapOwn.h\"|quake3     editor             1        0  ABOVE CEILING"
    "plugin, relative|quake3/P.cpp|#include \"../editor/document/MapDocument.h\"|quake3     editor             1        0  ABOVE CEILING"
    "listed header reaches beyond|editor/map/ObjectRecords.h|#include \"map/MapOwn.h\"|quake3-list editor             1        0  ABOVE CEILING"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name file include expected <<< "$entry"
    root="$work/$(echo "$name" | tr -c 'a-z\n' '_')"
    make_tree "$root"
    mkdir -p "$(dirname "$root/$file")"
    echo "$include" >> "$root/$file"
    status=0
    output=$(bash "$here/check_includes.sh" "$root" 2>/dev/null) || status=$?
    if [[ -z "$expected" ]]; then
        if ((status != 0)); then
            echo "FAIL $name: the check failed on a clean tree"
            echo "$output" | grep ABOVE || true
            failed=$((failed + 1))
        fi
    elif ((status != 1)) || ! grep -qxF "$expected" <<< "$output"; then
        echo "FAIL $name: exit $status, expected the row"
        echo "  $expected"
        { echo "$output" | grep -E 'ABOVE|quake3' || true; } | sed 's/^/  got: /'
        failed=$((failed + 1))
    fi
done
echo "$((${#cases[@]} - failed)) passed, $failed failed"
((failed == 0))
