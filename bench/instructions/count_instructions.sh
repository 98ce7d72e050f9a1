#!/bin/bash
# Instructions per record of each measured statement beside its practical limit,
# counted by callgrind: a run of N records less a run of none, divided by N; then
# recio.hpp's calls beside the C protocol, and each newer edit under (1X,I8,x), written
# and read, beside the older edit nearest it. The
# counts do not move with the machine's load, so they show what a change did where
# timings on a shared machine cannot. Needs valgrind and the bench build:
#
#   cmake --preset bench && cmake --build --preset bench && bench/instructions/count_instructions.sh
set -euo pipefail
driver=${RECIO_INSTRUCTIONS:-build/bench/bench/instructions/recio_instructions}
records=${RECIO_RECORDS:-20000}
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

instructions() {  # name count: the instructions of the whole run
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$driver" "$1" "$2" 2>&1 >/dev/null |
        awk '/Collected/ { print $4 }'
}

per_record() {
    local none many
    none=$(instructions "$1" 0)
    many=$(instructions "$1" "$records")
    echo $(((many - none) / records))
}

printf '%-20s %12s %12s %7s\n' statement recio limit ratio
for statement in free_format_write edited_F_write edited_E_write edited_F_read internal_write; do
    layer=$(per_record "$statement")
    limit=$(per_record "${statement}_limit")
    printf '%-20s %12d %12d %7s\n' "$statement" "$layer" "$limit" \
        "$(awk -v a="$layer" -v b="$limit" 'BEGIN { printf "%.2f", a / b }')"
done

# recio.hpp's one call beside the same statement through the C protocol.
printf '\n%-20s %12s %12s %7s\n' statement 'C++ call' 'C protocol' ratio
for pair in cpp_internal_write:internal_write cpp_edited_F_read:edited_F_read; do
    cpp=$(per_record "${pair%%:*}")
    c=$(per_record "${pair##*:}")
    printf '%-20s %12d %12d %7s\n' "${pair##*:}" "$cpp" "$c" \
        "$(awk -v a="$cpp" -v b="$c" 'BEGIN { printf "%.2f", a / b }')"
done

# Each newer edit beside the older edit nearest it.
printf '\n%-20s %12s %-20s %12s %7s\n' edit recio older recio ratio
while read -r newer older; do
    a=$(per_record "$newer")
    b=$(per_record "$older")
    printf '%-20s %12d %-20s %12d %7s\n' "$newer" "$a" "$older" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
done <<'PAIRS'
edit_ES_write edit_E_write
edit_EN_write edit_E_write
edit_G0_write edit_G_write
edit_F0_write edit_F_write
edit_I0_write edit_I_write
edit_B_write edit_Z_write
edit_ES_read edit_E_read
edit_EN_read edit_E_read
edit_ES_plain_read edit_E_plain_read
edit_EN_plain_read edit_E_plain_read
edit_ES_walk_read edit_E_walk_read
edit_EN_walk_read edit_E_walk_read
edit_B_read edit_Z_read
PAIRS
