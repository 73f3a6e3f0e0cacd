#!/bin/sh
# The runner's --clock as a user meets it: the texts it refuses (exit status 1, one stderr line,
# nothing run), the moment the wall clock starts at (the first launch's "FirstLoginTimeStamp"),
# the platform's own start without it, the drawn seed's replay line naming the clock, and the
# beginner pack offer followed across three runs on one save dir at three moments: the first
# offer started by the go-home tap of the clear that reaches its open level (level 3), its end
# and the day's pause after it, then the second offer.
#
# usage: runner_clock_test.sh VELMORA   (a path without blanks)
set -u
velmora=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The moments of the runs, in seconds since the epoch (UTC).
start_2030_03_01_1000=1898589600
start_2030_03_04_1100=1898852400
start_2030_03_05_1200=1898942400
offer_seconds=259200   # one run of the offer: three days
pause_seconds=86400    # the pause between the two runs: one day

# A new empty save dir (called in a command substitution, so it keeps no count of its own).
fresh() { mktemp -d "$work/state-XXXXXX"; }

failures=0
fail() {
    failures=$((failures + 1))
    echo "FAIL $1"
}

# run NAME STATUS STDERR ARGS...: runs the runner; its status must be STATUS and its stderr the one
# line "velmora: STDERR" (a grep -E pattern), or empty for "". False when not, which is said; the
# case's other checks follow it, and passed says the case passed once they are done.
run() {
    name=$1 want=$2 errpat=$3
    shift 3
    failures_before=$failures
    "$velmora" "$@" < /dev/null > "$work/out" 2> "$work/err"
    got=$?
    why=""
    [ "$got" = "$want" ] || why="exit status $got, not $want"
    lines=$(wc -l < "$work/err")
    if [ -z "$errpat" ]; then
        [ "$lines" -eq 0 ] || why="$why; stderr is not empty"
    elif [ "$lines" -ne 1 ] || ! grep -Eq "^velmora: $errpat\$" "$work/err"; then
        why="$why; stderr is not the one line expected"
    fi
    if [ -n "$why" ]; then
        fail "$name: ${why#; }"
        echo "  velmora $*"
        sed 's/^/  stderr: /' "$work/err" | head -5
        return 1
    fi
}
# passed: says the last case passed when none of its checks failed.
passed() { [ "$failures" -ne "$failures_before" ] || echo "ok   $name"; }

# saved KEY: the integer the last run's --dump-save lists for KEY ("" when it lists none).
saved() { sed -n "s/^save: $1 = \(-\{0,1\}[0-9]*\) (int)\$/\1/p" "$work/out"; }

# expect_saved NAME KEY VALUE: the last run saved KEY as VALUE.
expect_saved() {
    got=$(saved "$2")
    [ "$got" = "$3" ] || fail "$1: $2 is \"$got\", not $3"
}

# expect_saved_within NAME KEY LOW SECONDS: the last run saved KEY from LOW to LOW + SECONDS.
expect_saved_within() {
    got=$(saved "$2")
    if [ -z "$got" ] || [ "$got" -lt "$3" ] || [ "$got" -gt $(($3 + $4)) ]; then
        fail "$1: $2 is \"$got\", not from $3 to $(($3 + $4))"
    fi
}

# ran_seconds: the whole seconds of game time the last run took, rounded up.
ran_seconds() {
    frames=$(sed -n 's/^velmora: ran \([0-9]*\) frames .*/\1/p' "$work/out")
    echo $(((${frames:-0} + 59) / 60))
}

# ---- refused texts: status 1, one line, nothing run ------------------------------------------
shape='takes "YYYY-MM-DD hh:mm:ss" in UTC, e.g. "2030-03-01 10:00:00"'
while IFS='|' read -r name text reason; do
    run "clock_$name" 1 "--clock \"$text\": $reason" --clock "$text" --dump-save --seed 1 --save-dir "$work/never"
    grep -q "^save: " "$work/out" && fail "clock_$name: the refused run listed a save"
    passed
done << EOF
month_13|2030-13-01 10:00:00|month 13 is not one from 01 to 12
day_32|2030-01-32 10:00:00|2030-01 has no day 32 \(its days are 01 to 31\)
february_30|2030-02-30 10:00:00|2030-02 has no day 30 \(its days are 01 to 28\)
past_2038|2038-01-19 03:14:08|the moment lies past 2038-01-19 03:14:07, the last one the game's 32-bit seconds hold
no_seconds|2030-03-01 10:00|$shape
t_between|2030-03-01T10:00:00|$shape
empty||$shape
EOF
[ -e "$work/never" ] && fail "a refused --clock made the save dir"
run clock_without_value 1 "option --clock needs a value" --clock && passed

# ---- the moment the wall clock starts at ------------------------------------------------------
# A --set run on a fresh save launches once without a frame first: that first launch stores its
# moment, which is the clock's start.
run boot_moment 0 "" --clock "2030-03-01 10:00:00" --set StarCount=1 --seconds 1 --dump-save --seed 1 --save-dir "$(fresh)" &&
    expect_saved boot_moment FirstLoginTimeStamp "$start_2030_03_01_1000" && passed
run boot_last_moment 0 "" --clock "2038-01-19 03:14:07" --set StarCount=1 --seconds 1 --dump-save --seed 1 --save-dir "$(fresh)" &&
    expect_saved boot_last_moment FirstLoginTimeStamp 2147483647 && passed
run boot_platform_start 0 "" --set StarCount=1 --seconds 1 --dump-save --seed 1 --save-dir "$(fresh)" &&
    expect_saved boot_platform_start FirstLoginTimeStamp 1704067200 && passed
# A drawn seed's replay line names the clock too.
run drawn_seed_clock 0 'seed [0-9]+ \(replay this run with --seed [0-9]+ --clock "2030-03-01 10:00:00"\)' \
    --clock "2030-03-01 10:00:00" --seconds 1 --save-dir "$(fresh)" && passed

# ---- the beginner pack offer across three runs on one save dir --------------------------------
dir=$(fresh)
# Level 3, played from home after two clears, reaches the offer's open level: its go-home tap
# starts the first offer, three days from that tap.
if run offer_first 0 "" --save-dir "$dir" --clears 2 --bot --levels 1 --seed 1 --clock "2030-03-01 10:00:00" --dump-save; then
    grep -q "^level 3 — won" "$work/out" || fail "offer_first: level 3 was not the level won"
    expect_saved offer_first BeginnersPackCondition 2
    expect_saved_within offer_first BeginnersPackRemainTimeStamp $((start_2030_03_01_1000 + offer_seconds)) "$(ran_seconds)"
    passed
fi
# Three days and an hour later the first offer has ended: a day's pause, no end moment.
if run offer_ended 0 'seed [0-9]+ \(replay this run with --seed [0-9]+ --clock "2030-03-04 11:00:00"\)' \
    --save-dir "$dir" --clock "2030-03-04 11:00:00" --seconds 3 --dump-save; then
    expect_saved offer_ended BeginnersPackCondition 3
    expect_saved_within offer_ended BeginnersPackReOpenTimeStamp $((start_2030_03_04_1100 + pause_seconds)) 3
    expect_saved offer_ended BeginnersPackRemainTimeStamp 0
    passed
fi
# A day and an hour after that the pause is over: the second offer runs three days.
if run offer_second 0 'seed [0-9]+ \(replay this run with --seed [0-9]+ --clock "2030-03-05 12:00:00"\)' \
    --save-dir "$dir" --clock "2030-03-05 12:00:00" --seconds 3 --dump-save; then
    expect_saved offer_second BeginnersPackCondition 4
    expect_saved_within offer_second BeginnersPackRemainTimeStamp $((start_2030_03_05_1200 + offer_seconds)) 3
    expect_saved offer_second BeginnersPackReOpenTimeStamp 0
    passed
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every case passed"
