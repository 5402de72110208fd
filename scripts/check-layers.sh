#!/usr/bin/env bash
# Fails when a source in src/ includes a header of a layer above its own.
# The layers, bottom up: platform; serial and the simulated telephone; link;
# ui and the definition-file core (defs); menu and data; editor; app. A
# layer may use those below it and itself, the two of one rank not each
# other; the simulated telephone, ui and defs use only the platform, and
# only app may use the simulated telephone.
#
# Usage: scripts/check-layers.sh [SOURCE_DIR]   (default: the project's src)
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
declare -A rank=([platform]=0 [serial]=1 [sim]=1 [link]=2 [ui]=3 [defs]=3 [menu]=4
    [data]=4 [editor]=5 [app]=6)
status=0
while IFS= read -r file; do
    layer=${file#"$src"/}
    layer=${layer%%/*}
    [[ -v "rank[$layer]" ]] || {
        echo "check-layers: $file is in no known layer ($layer)" >&2
        status=1
        continue
    }
    while IFS=: read -r line used; do
        [[ $used == "$layer" ]] && continue
        why=""
        if [[ ! -v "rank[$used]" ]]; then
            continue  # not one of the program's layers (a tool's or a test's header)
        elif [[ $layer == sim && $used != platform ]]; then
            why="the simulated telephone uses only the platform"
        elif [[ ($layer == ui || $layer == defs) && $used != platform ]]; then
            why="$layer uses only the platform"
        elif [[ $used == sim && $layer != app ]]; then
            why="only app may use the simulated telephone"
        elif ((rank[$used] >= rank[$layer])); then
            why="$used is not below $layer"
        fi
        if [[ -n $why ]]; then
            echo "$file:$line: includes $used/: $why" >&2
            status=1
        fi
    done < <(grep -n -o '^#include "[a-z_]*/' "$file" | sed 's/#include "//; s/\/$//')
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)
((status == 0)) && echo "check-layers: every include points down"
exit "$status"
