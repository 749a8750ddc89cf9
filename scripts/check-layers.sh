#!/usr/bin/env bash
# Holds the DSP folders of src/ to their layers, so that every include runs one way:
#
#   processor -> engine -> filters, effects -> shared_dsp
#
# shared_dsp includes none of the plug-in's other folders; filters and effects include neither each
# other nor engine or processor; engine takes from processor only the parameter table it routes by;
# none of them includes the editor's folders. An include is resolved as the compiler does: against the
# including file's folder first, then against src/ (the include root), so "engine/X.h", "../engine/X.h"
# and a bare "X.h" are all found. Prints each include that runs against the layers with its file and
# line, and fails if there is any.
#
#   scripts/check-layers.sh [SRC_DIR]      (default: the src/ folder of this checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="$(cd "${1:-$root/src}" && pwd)"

editor_folders="editor panels modulators_gui resources"

# The folders that a file of the given folder must not include, one list a folder.
forbidden_for() {
    case "$1" in
        shared_dsp) echo "processor engine filters effects $editor_folders" ;;
        filters)    echo "processor engine effects $editor_folders" ;;
        effects)    echo "processor engine filters $editor_folders" ;;
        engine)     echo "processor $editor_folders" ;;
        *)          echo "" ;;
    esac
}

# What engine may take from processor all the same.
allowed_exception() {
    [ "$1" = engine ] && [ "$2" = "processor/QvParamTable.h" ]
}

# Makes a/./b/../c into a/c in the variable normalised (no checks against the file system).
normalise() {
    local IFS=/ part out=()
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    normalised="/${out[*]}"
}

failures=0

for folder in shared_dsp filters effects engine; do
    forbidden="$(forbidden_for "$folder")"
    [ -d "$src/$folder" ] || continue

    while IFS= read -r -d '' file; do
        # file:line:text of every include of a quoted or bracketed name
        while IFS= read -r hit; do
            line="${hit%%:*}"
            text="${hit#*:}"
            [[ "$text" =~ include[[:space:]]*([<\"])([^>\"]+) ]] || continue
            quoted=0
            [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
            target="${BASH_REMATCH[2]}"

            resolved=""
            if [ "$quoted" = 1 ] && [ -e "${file%/*}/$target" ]; then
                normalise "${file%/*}/$target"
                resolved="$normalised"
            elif [ -e "$src/$target" ]; then
                normalise "$src/$target"
                resolved="$normalised"
            fi

            # Only what lies in src/ counts; the framework and the system headers are not layers.
            case "$resolved" in
                "$src"/*) ;;
                *) continue ;;
            esac

            relative="${resolved#"$src"/}"
            target_folder="${relative%%/*}"
            [ "$target_folder" = "$relative" ] && continue

            for f in $forbidden; do
                if [ "$target_folder" = "$f" ] && ! allowed_exception "$folder" "$relative"; then
                    echo "${file#"$root"/}:$line: includes \"$target\" ($relative): $folder must not include $f" >&2
                    failures=$((failures + 1))
                fi
            done
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
    done < <(find "$src/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
done

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) against the layers processor -> engine -> filters, effects -> shared_dsp" >&2
    exit 1
fi

echo "check-layers: every include of src/shared_dsp, filters, effects and engine runs with the layers"
