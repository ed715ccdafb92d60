#!/usr/bin/env bash
# Counts the #include lines by which a lower floor of editor/ reaches up into a higher one, for
# every ordered pair of the floors in floors.txt; the includes by which a client outside editor/
# (floors.txt's "client" lines: the plugin) reaches an editor header not on its list, and the
# editor headers that the list's headers include beyond it; and the uses of the global main window
# in the folders below mainwindow/ and dialogs/. Fails when a count rises above its ceiling in
# include_ceilings.txt (a pair not listed has ceiling 0). Ceilings only go down: lower one when
# code moves out of the way.
# An include counts for the file it resolves to, as the compiler finds it: a quoted name beside
# the including file first, then in the include folders (a client's own folder, editor/, the
# source root), so "../document/MapWorld.h" from editor/map/ counts as document/MapWorld.h.
# Usage: check_includes.sh <source root>
set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "${1:-$here/../..}" && pwd)"
floors="$here/floors.txt"
ceilings="$here/include_ceilings.txt"
editor="$root/editor"
[[ -d "$editor" && -f "$ceilings" && -f "$floors" ]] ||
    { echo "no editor/ under $root or no $floors / $ceilings" >&2; exit 2; }

names=()
clients=()
declare -A folders floorOf headerList
while read -r floor list rest; do
    [[ -z "$floor" || "$floor" == \#* ]] && continue
    if [[ "$floor" == client ]]; then # client <folder> <file of the editor headers it may include>
        clients+=("$list")
        headerList["$list"]="$here/$rest"
        continue
    fi
    names+=("$floor")
    folders["$floor"]="$list $rest"
    for folder in $list $rest; do floorOf["$folder"]="$floor"; done
done < "$floors"

# Folders that must reach the window through their hosts, not through g_mainWindow.
window_free=(core render map document gamedata views tools dialogs)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "including file<TAB>included file" (both from the root, the second with its ".." as written)
# for every include under the folder that resolves to a file of the tree.
resolve() { # <folder from the root> <include folders...>
    local top="$1" line file name dir candidate
    shift
    [[ -d "$root/$top" ]] || return 0
    local re='^([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
    { grep -rHE --include='*.h' --include='*.cpp' --include='*.c' \
          '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$root/$top" || true; } |
        while IFS= read -r line; do
            [[ "$line" =~ $re ]] || continue
            file="${BASH_REMATCH[1]}" name="${BASH_REMATCH[3]}"
            dir="${file%/*}"
            candidate=""
            if [[ "${BASH_REMATCH[2]}" == '"' && -f "$dir/$name" ]]; then
                candidate="$dir/$name"
            else
                for dir in "$@"; do
                    if [[ -f "$dir/$name" ]]; then candidate="$dir/$name"; break; fi
                done
            fi
            if [[ -n "$candidate" ]]; then printf '%s\t%s\n' "${file#"$root"/}" "$candidate"; fi
        done
}
# The same lines with the included path from the root without its "..": realpath -s works on
# the names alone.
normalize() { # <file of "from<TAB>to" lines>
    [[ -s "$1" ]] || return 0
    cut -f1 "$1" > "$1.from"
    cut -f2 "$1" | tr '\n' '\0' | xargs -0 realpath -s -m --relative-to="$root" > "$1.to"
    paste "$1.from" "$1.to"
}

resolve editor "$editor" "$root" > "$work/editor"
normalize "$work/editor" > "$work/editor.resolved"
for client in "${clients[@]}"; do
    resolve "$client" "$root/$client" "$editor" "$root" > "$work/client.$client"
done

# Floor of an editor path (editor/<folder>/...), empty outside the floors' folders.
floor_of() {
    [[ "$1" == editor/* ]] || return 0
    local path="${1#editor/}"
    echo "${floorOf["${path%%/*}"]:-}"
}

declare -A count
while IFS=$'\t' read -r from to; do
    a="$(floor_of "$from")" b="$(floor_of "$to")"
    if [[ -n "$a" && -n "$b" && "$a" != "$b" ]]; then count["$a>$b"]=$((${count["$a>$b"]:-0} + 1)); fi
    # Within the application floor the dialogs reach the window through DialogHost.
    if [[ "$from" == editor/dialogs/* && "$to" == editor/mainwindow/* ]]; then
        count["dialogs>mainwindow"]=$((${count["dialogs>mainwindow"]:-0} + 1))
    fi
done < "$work/editor.resolved"

declare -A ceiling
while read -r from to limit; do
    [[ -z "$from" || "$from" == \#* ]] && continue
    ceiling["$from>$to"]=$limit
done < "$ceilings"

count_window() { # <folder>: every mention of the global, code or comment
    { grep -rhow --include='*.h' --include='*.cpp' --include='*.c' g_mainWindow "$editor/$1" || true; } | wc -l
}

status=0
report() { # <from> <to> <count>
    local limit="${ceiling["$1>$2"]:-0}" note=""
    if (($3 > limit)); then
        note="  ABOVE CEILING"
        status=1
    elif (($3 < limit)); then
        note="  (lower the ceiling to $3)"
    fi
    printf '%-10s %-13s %6d %8s%s\n' "$1" "$2" "$3" "$limit" "$note"
}

printf '%-10s %-13s %6s %8s\n' from to count ceiling
for ((a = 0; a < ${#names[@]}; a++)); do
    for ((b = a + 1; b < ${#names[@]}; b++)); do
        report "${names[a]}" "${names[b]}" "${count["${names[a]}>${names[b]}"]:-0}"
    done
done
report dialogs mainwindow "${count["dialogs>mainwindow"]:-0}"
for folder in "${window_free[@]}"; do
    report "$folder" g_mainWindow "$(count_window "$folder")"
done

# A client may include the editor headers on its list and nothing else of editor/; what those
# headers include must be on the list too, or the client would use it unseen ("<client>-list").
for client in "${clients[@]}"; do
    list="${headerList["$client"]}"
    [[ -f "$list" ]] || { echo "no header list $list for $client" >&2; exit 2; }
    grep -vE '^[[:space:]]*(#|$)' "$list" | sed 's|^|editor/|' | sort -u > "$work/allowed.$client"
    while read -r header; do
        [[ -f "$root/$header" ]] || { echo "$header of $list is not in the tree" >&2; status=1; }
    done < "$work/allowed.$client"
    normalize "$work/client.$client" | awk -F'\t' '$2 ~ /^editor\//' > "$work/reached.$client"
    outside=$(awk -F'\t' 'NR == FNR { allowed[$0] = 1; next } !($2 in allowed)' \
                  "$work/allowed.$client" "$work/reached.$client")
    report "$client" editor "$(grep -c . <<< "$outside" || true)"
    if [[ -n "$outside" ]]; then sed 's/^/    /' <<< "$outside" >&2; fi
    beyond=$(awk -F'\t' 'NR == FNR { allowed[$0] = 1; next } ($1 in allowed) && !($2 in allowed)' \
                 "$work/allowed.$client" "$work/editor.resolved")
    report "$client-list" editor "$(grep -c . <<< "$beyond" || true)"
    if [[ -n "$beyond" ]]; then sed 's/^/    /' <<< "$beyond" >&2; fi
done
if ((status)); then
    echo "A floor or a client reaches further than recorded in $ceilings." >&2
fi
exit $status
