#!/bin/sh
# The runner as a user meets it: what it refuses, the runs that cannot start, the warnings of a
# run that goes on (a run too short for its --fx calls among them), the bot runs that once
# stalled, the bot's level without --level (a first launch's level 1, the next level started from home, the next level after a win), a stop by signal and the replay of a
# drawn seed. Each case checks the exit status, that stderr holds exactly the one line expected (or
# none) and, where given, a line that stdout must hold (or, after "!", must not hold). Every run
# gets a fresh save dir, so each is a first launch.
#
# usage: runner_refusals_test.sh VELMORA ASSET_DIR SOURCE_DIR   (paths without blanks)
set -u
velmora=$1
assets=$2
src=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# ---- fixtures ---------------------------------------------------------------------------------
mkdir -p "$work/empty-assets" "$work/broken-store"
: > "$work/a-file"
printf '1e300 tap 10 10\n' > "$work/huge-time.txt"
printf '0.5 tap 10 10\n25 key 6\n26 key 6\n' > "$work/late.txt"
# An asset tree whose level 5 holds a plain text where the enciphered file belongs.
cp -R "$assets" "$work/bad-level-assets"
cp "$src/assets/scripts/021_bomb_bomb.txt" "$work/bad-level-assets/maps/005_mid.txt"
# A store file without one readable entry.
printf 'not a store line\n' > "$work/broken-store/store.kv"
# A save dir where no flush can write: the store's temporary file is taken by a directory.
mkdir -p "$work/locked/store.kv.tmp"

# A new empty save dir (called in a command substitution, so it keeps no count of its own).
fresh() { mktemp -d "$work/state-XXXXXX"; }

failures=0
# check NAME STATUS STDERR STDOUT ARGS...: STDERR is the pattern (grep -E) of the one stderr line
# after "velmora: ", "" for none; STDOUT a pattern stdout must match, "!pattern" one it must not,
# "" for no check.
check() {
    name=$1 want=$2 errpat=$3 outpat=$4
    shift 4
    "$velmora" "$@" > "$work/out" 2> "$work/err"
    got=$?
    why=""
    [ "$got" = "$want" ] || why="exit status $got, not $want"
    lines=$(wc -l < "$work/err")
    if [ -z "$errpat" ]; then
        [ "$lines" -eq 0 ] || why="$why; stderr is not empty"
    elif [ "$lines" -ne 1 ] || ! grep -Eq "^velmora: $errpat\$" "$work/err"; then
        why="$why; stderr is not the one line expected"
    fi
    case "$outpat" in
        "") ;;
        !*) ! grep -Eq "${outpat#!}" "$work/out" || why="$why; stdout holds \"${outpat#!}\"" ;;
        *) grep -Eq "$outpat" "$work/out" || why="$why; stdout lacks \"$outpat\"" ;;
    esac
    if [ -n "$why" ]; then
        failures=$((failures + 1))
        echo "FAIL $name: ${why#; }"
        echo "  velmora $*"
        sed 's/^/  stderr: /' "$work/err" | head -5
    else
        echo "ok   $name"
    fi
}
# expect_out NAME PATTERN...: more lines the last run's stdout must hold, each a grep -E pattern.
expect_out() {
    name=$1
    shift
    for pat in "$@"; do
        if ! grep -Eq "$pat" "$work/out"; then
            failures=$((failures + 1))
            echo "FAIL $name: stdout lacks \"$pat\""
        fi
    done
}

# ends_with_outcome NAME: the last run's stdout holds one outcome line, just before the runner's
# closing "velmora: ran" line.
ends_with_outcome() {
    if [ "$(grep -c "^outcome: " "$work/out")" -ne 1 ] || ! tail -n 2 "$work/out" | head -n 1 | grep -q "^outcome: "; then
        failures=$((failures + 1))
        echo "FAIL $1: the outcome line is not the run's one last bot line"
    fi
}

# ---- refused command lines and scripts: status 1 ---------------------------------------------
check unknown_option 1 "unknown option --bogus \(see --help\)" "" --bogus
check huge_seconds 1 "--seconds 1e300 is too long: its frame count does not fit the frame counter" "" --seconds 1e300
check negative_seconds 1 "--seconds takes a non-negative number" "" --seconds -1
check fractional_frames 1 "--frames takes a non-negative whole number" "" --frames 1.5
check big_seed 1 "--seed takes a number from 0 to 4294967295" "" --seed 4294967296
check empty_save_dir 1 "--save-dir takes a directory; an empty path names none" "" --save-dir ""
for frame in 0x720 1280x0 16385x720 1280x16385 -1280x720 +1280x720 1280X720 1280 1280x720x1 1280.5x720 x720 ""; do
    check "frame_${frame:-empty}" 1 "--frame takes WIDTHxHEIGHT in pixels, each side a whole number from 1 to 16384" "" --frame "$frame"
done
for clears in -1 2147483648 1.5 twelve ""; do
    check "clears_${clears:-empty}" 1 "--clears takes a number from 0 to 2147483647" "" --clears "$clears"
done
for boosters in 1,1 1,1,1,1 -1,0,0 0,+1,0 0,0,100 1.5,0,0 " 1,0,0" 1,,1 1,0,0, a,b,c ""; do
    check "boosters_${boosters:-empty}" 1 "--boosters takes three whole counts R,B,S, each from 0 to 99" "" \
        --level 1 --boosters "$boosters"
done
check boosters_without_level 1 "--boosters needs --level N" "" --boosters 1,0,0
check items_three_counts 1 "--items takes four whole counts A,B,C,D, each from 0 to 99" "" --items 1,2,3
check items_too_many 1 "--items takes four whole counts A,B,C,D, each from 0 to 99" "" --items 1,2,3,100
check levels_without_bot 1 "--levels needs --bot" "" --levels 2
check levels_with_level 1 "--levels plays the next levels from where the save stands; it does not take --level" "" \
    --bot --levels 2 --level 3
check levels_zero 1 "--levels takes a count from 1 to 9999" "" --bot --levels 0
check board_png_empty 1 "--board-png takes a file; an empty path names none" "" --board-png ""
for basket in -1 4 1.5 two ""; do
    check "basket_${basket:-empty}" 1 "--basket takes a stack from 0 to 3" "" --basket "$basket"
done
check frame_without_value 1 "option --frame needs a value" "" --frame
# --set: KEY=VALUE with a key; nothing runs.
check set_without_equals 1 "--set StarCount: takes KEY=VALUE \(no \"=\" in it\)" "!^save:" --set StarCount --dump-save
check set_empty_key 1 "--set =3: takes KEY=VALUE \(the key is empty\)" "" --set =3
check set_empty 1 "--set : takes KEY=VALUE \(no \"=\" in it\)" "" --set ""
check set_without_value 1 "option --set needs a value" "" --set
# --fx: an overlay it does not call, a kind outside 0 to 10, a bad number; nothing runs.
fx_overlays="1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15 or 16"
check fx_no_overlay_7 1 "--fx 7: there is no overlay 7 \(--fx takes $fx_overlays\)" "!^fx:" --fx 7
check fx_no_overlay_17 1 "--fx 17:0=1: there is no overlay 17 \(--fx takes $fx_overlays\)" "" --fx 17:0=1
check fx_uncalled_overlay 1 "--fx 4: overlay 4 is not one that --fx calls \($fx_overlays\)" "" --fx 4
check fx_not_a_number 1 "--fx x: takes N\[:ARGS\], N the number of an overlay \($fx_overlays\)" "" --fx x
check fx_kind_11 1 "--fx 1:0=150,11=2: \"11\" is not a reward kind from 0 to 10 \(.*\)" "" --fx 1:0=150,11=2
check fx_bad_count 1 "--fx 6:10=x: \"x\" is not a count from 0 to 1000000 for kind 10 \(.*\)" "" --fx 6:10=x
check fx_home_kind 1 "--fx 3:4: overlay 3 takes K, .*" "" --fx 3:4
check fx_coins 1 "--fx 14:-1: overlay 14 takes AMOUNT, the coins from 0 to 10000 \(e.g. 14:150\)" "" --fx 14:-1
check fx_delay 1 "--fx 11:soon: overlay 11 takes DELAY, seconds from 0 to 3600 \(e.g. 11:0.5\)" "" --fx 11:soon
check fx_streak_no_comma 1 "--fx 13:300: overlay 13 takes X,Y, the streak's start in overlay coordinates, X from 0 to 1560 and Y from 0 to 720 \(e.g. 13:300,200\)" "" --fx 13:300
check fx_box_kind_twice 1 "--fx 12:0=500,0=1: kind 0 is given twice \(overlay 12 takes .*\)" "" --fx 12:0=500,0=1
# A later bad --fx refuses the whole command line, the good one before it included.
check fx_second_bad 1 "--fx 16:0=8000,0=1: kind 0 is given twice \(.*\)" "!^fx:" --fx 1:0=1 --fx 16:0=8000,0=1
check fx_without_value 1 "option --fx needs a value" "" --fx
# --home: an unknown operation, a room outside 1 to 7 or not a number; nothing runs.
home_usage="takes change:N or view:N \(N a room from 1 to 7\), build:ROW \(ROW a row of the current room's task table, from 0\) or cat"
check home_unknown_op 1 "--home built:1: \"built\" is not an operation \($home_usage\)" "!^home:" --home built:1
check home_build_row 1 "--home build:1000: \"1000\" is not a task row from 0 to 999 \($home_usage\)" "!^home:" --home build:1000
check home_cat_arg 1 "--home cat:3: \"cat\" takes nothing after it \($home_usage\)" "!^home:" --home cat:3
check home_op_case 1 "--home View:1: \"View\" is not an operation \($home_usage\)" "!^home:" --home View:1
check home_no_room 1 "--home view: $home_usage" "!^home:" --home view
check home_empty_room 1 "--home change:: \"\" is not a room from 1 to 7 \($home_usage\)" "!^home:" --home change:
for room in 0 8 -1 two 1.5 99999999999999999999; do
    check "home_room_$room" 1 "--home view:$room: \"$room\" is not a room from 1 to 7 \($home_usage\)" "!^home:" --home "view:$room"
done
# A later bad --home refuses the whole command line, the good one before it included.
check home_second_bad 1 "--home change:9: \"9\" is not a room from 1 to 7 \($home_usage\)" "!^home:" --home view:1 --home change:9
check home_without_value 1 "option --home needs a value" "" --home
check script_dir 1 "cannot read script $src/assets/scripts: it is a directory" "" --script "$src/assets/scripts"
check script_missing 1 "cannot read script $work/no-such-script.txt" "" --script "$work/no-such-script.txt"
check script_huge_time 1 "$work/huge-time.txt: line 1: the time 1e300 s is too far off \(its frame count does not fit the frame counter\)" "" \
    --script "$work/huge-time.txt"

# ---- runs that cannot start: status 3 --------------------------------------------------------
check no_asset_tree 3 "the run could not start: no asset tree at /no/such/dir \(not a directory\)" "" \
    --assets /no/such/dir --seed 1 --save-dir "$(fresh)"
check empty_asset_tree 3 "the run could not start: the asset tree $work/empty-assets is empty" "" \
    --assets "$work/empty-assets" --seed 1 --save-dir "$(fresh)"
check missing_level 3 "the run could not start: level 22: maps/022_mid.txt is missing; the level is not read" "!in play" \
    --level 22 --seed 1 --save-dir "$(fresh)"
check missing_level_bot 3 "the run could not start: level 22: maps/022_mid.txt is missing; the level is not read" "!outcome" \
    --level 22 --bot --seed 1 --save-dir "$(fresh)"
# Without --level the level started from home is the one after the clears: level 22 has no files.
check missing_level_from_home 3 "the run could not start: level 22: maps/022_mid.txt is missing; the level is not read" \
    "^bot: tapped start on the level start popup \(level 22\)$" --clears 21 --bot --seed 1 --save-dir "$(fresh)"
check unreadable_level 3 "the run could not start: level 5: maps/005_mid\.txt .*" "!in play" \
    --assets "$work/bad-level-assets" --level 5 --seed 1 --save-dir "$(fresh)"
# A fresh save is launched once before the keys go in; a save file that cannot be written then
# would lose the first-launch values under them.
check set_unwritable_save 3 "the run could not start: the save file $work/locked/store.kv could not be written before the restart" \
    "!^save:" --set StarCount=3 --dump-save --save-dir "$work/locked" --seed 1
check save_dir_under_a_file 3 "the run could not start: bootPlatform: cannot create the writable dir \"$work/a-file/sub\"" "" \
    --save-dir "$work/a-file/sub" --seed 1

# ---- runs that go on with one warning: status 0 ----------------------------------------------
check unwritable_save_file 0 "warning: the save file $work/locked/store.kv could not be written \(.*\); this run's progress is not saved" \
    "^velmora: ran 60 frames" --save-dir "$work/locked" --seconds 1 --seed 1
check unreadable_store 0 "the save file $work/broken-store/store.kv could not be read whole; the original is kept as $work/broken-store/store.kv.corrupt and no entry could be read, so this run starts fresh \(see --log\)" \
    "" --save-dir "$work/broken-store" --seconds 1 --seed 1
check late_script_events 0 "$work/late.txt: 2 event\(s\) from line 2 on \(25.00 s\) fall at or after the run's end \(20.00 s\); no frame runs after them" \
    "^velmora: ran 1200 frames" --script "$work/late.txt" --seconds 20 --seed 1 --save-dir "$(fresh)"
# The boot resets the services' listeners; the journals are set up after it.
check journal_from_the_launch 0 "" "^\[ +0\] java getLocaleInfo " --journal --seconds 1 --seed 1 --save-dir "$(fresh)"
check fx_run_too_short 0 "the run ended before the --fx calls could be made \(give more --seconds\)" "!^fx:" \
    --fx 1:0=150 --seconds 1 --seed 1 --save-dir "$(fresh)"
check home_run_too_short 0 "the run ended before the --home operations could be run \(give more --seconds\)" "!^home:" \
    --home view:1 --seconds 1 --seed 1 --save-dir "$(fresh)"
# --fx 2 and 15: the two "Tap to continue" labels shown at home.
check fx_continue_labels 0 "" '^fx: overlay 2 shows its "Tap to continue" label$' \
    --clears 0 --fx 2 --fx 15 --seconds 3 --seed 1 --save-dir "$(fresh)"
expect_out fx_continue_labels '^fx: overlay 15 shows its "Tap to continue" label$'
# --home at home: one line per operation, in the order given.
check home_lines 0 "" "^home: change:3 makes room 3 the home$" \
    --clears 0 --home change:3 --home view:2 --seconds 3 --seed 1 --save-dir "$(fresh)"
expect_out home_lines "^home: view:2 replays room 2 \(the current room, not saved\)$"
# A row the current room's table does not have is refused when the operation runs; the run goes on.
check home_build_past_table 0 "" "^home: build:5: room 1 has no task row 5 \(its rows are 0 to 4\); nothing done$" \
    --set CurrentTaskLevel=1 --home build:5 --home cat --seconds 3 --seed 1 --save-dir "$(fresh)"
expect_out home_build_past_table "^home: cat: room 1 has no cat task; nothing done$"
check board_without_level 0 "" "^\(no level loaded: the board is empty\)$" --print-board --seconds 1 --seed 1 --save-dir "$(fresh)"
# --clears: the line that says what it did, and a run that starts at home instead of level 1.
check clears_home_start 0 "" "^velmora: 12 levels cleared; 29 features introduced \(unlock table numbers\): 0 1 2 3 4 5 6 7 8 9 10 11 12 19 20 21 22 23 24 25 27 29 30 31 32 35 36 37 38$" \
    --clears 12 --log --seconds 3 --seed 1 --save-dir "$(fresh)"
check clears_no_level_1 0 "" "!HUD_MODE_START_GAME|read maps/001_mid" --clears 12 --log --seconds 3 --seed 1 --save-dir "$(fresh)"
check clears_home_mode 0 "" "\[HudMode\] HUD_MODE_OPEN_APP" --clears 12 --log --seconds 3 --seed 1 --save-dir "$(fresh)"
check first_launch_level_1 0 "" "\[HudMode\] HUD_MODE_START_GAME" --log --seconds 3 --seed 1 --save-dir "$(fresh)"
# --set on a fresh save: the first-launch values, then the keys (an integer, a truth value, a
# text), and the run starts at home; --dump-save lists the store sorted by key.
check set_fresh_home 0 "" "^save: StarCount = 3 \(int\)$" --set StarCount=3 --set A=true --set B=x7 --set C= \
    --dump-save --log --seconds 3 --seed 1 --save-dir "$(fresh)"
expect_out set_fresh_home "^save: NotFirstLogin = true \(bool\)$" "^save: A = true \(bool\)$" \
    '^save: B = "x7" \(string\)$' '^save: C = "" \(string\)$' "^save: HeartCount = 5 \(int\)$" \
    "\[HudMode\] HUD_MODE_OPEN_APP"
if grep -Eq "HUD_MODE_START_GAME|read maps/001_mid" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL set_fresh_home: the run started level 1"
fi
if ! grep "^save: " "$work/out" | sed 's/^save: \(.*\) = .*/\1/' | LC_ALL=C sort -c 2> /dev/null; then
    failures=$((failures + 1))
    echo "FAIL set_fresh_home: the save's keys are not listed in sorted order"
fi
check frame_narrow 0 "" "^velmora: ran 60 frames" --frame 1280x720 --seconds 1 --seed 1 --save-dir "$(fresh)"
check board_in_opening 0 "" "^\(level 3 is still in its opening: play has not begun\)$" \
    --level 3 --print-board --seconds 2.5 --seed 1 --save-dir "$(fresh)"

# --boosters and --basket: the boosters' show runs, and a bot run with boosters begins play itself.
check boosters_show 0 "" "sound play sound/Booster_Set.ogg" \
    --level 3 --boosters 1,1,1 --basket 0 --journal --seconds 14 --seed 1 --save-dir "$(fresh)"
check boosters_bot 0 "" "!did not begin" --level 3 --boosters 0,2,1 --bot --seed 1 --save-dir "$(fresh)"
check basket_stack_kept 0 "" "^velmora: ran 60 frames" --basket 3 --seconds 1 --seed 1 --save-dir "$(fresh)"
# --basket on a save whose previous run started a level: the launch would reset the stack to 0,
# but the level still opens with the baskets of the stack given.
basket_save=$(fresh)
"$velmora" --level 3 --seconds 3 --seed 1 --save-dir "$basket_save" > /dev/null 2>&1
check basket_after_started_level 0 "" "frame=basket_image2_01\.png" \
    --level 3 --basket 2 --seconds 14 --seed 1 --dump-tree --save-dir "$basket_save"

# ---- bot runs that once stalled: status 0 with an outcome ------------------------------------
# Level 16 seed 92: swaps whose first cell a big block covers, dragged from their other cell.
check bot_other_cell 0 "" "^outcome: (success|failure) " --level 16 --bot --seed 92 --save-dir "$(fresh)"
# Level 8 seed 114: an end bonus that runs longer than a turn may.
check bot_long_end_bonus 0 "" "^outcome: success .*turn end: bonus" --level 8 --bot --seed 114 --save-dir "$(fresh)"

# ---- the bot without --level: the level a user would start ------------------------------------
# A fresh save is a first launch: the game starts level 1 itself and the bot plays it.
check bot_first_launch 0 "" "^bot: a first launch: the game started level 1 itself$" --bot --seed 1 --save-dir "$(fresh)"
expect_out bot_first_launch "^outcome: (success|failure) "
# A later launch stays at home: the runner taps its way to level 13, whose introduction plays.
check bot_from_home 0 "" "^outcome: (success|failure) " --clears 12 --bot --journal --log --seed 1 --save-dir "$(fresh)"
expect_out bot_from_home "^bot: tapped the start button at home$" \
    "^bot: tapped start on the level start popup \(level 13\)$" "Start_SelectStage 13$" "Mission_Start"
# The same seed replays the same run (the log's object addresses aside).
grep -v "m_pInstance: " "$work/out" > "$work/home.out"
check bot_from_home_replayed 0 "" "^outcome: " --clears 12 --bot --journal --log --seed 1 --save-dir "$(fresh)"
if ! grep -v "m_pInstance: " "$work/out" | cmp -s "$work/home.out" -; then
    failures=$((failures + 1))
    echo "FAIL bot_from_home replay: --seed 1 played another game from home"
fi
# --seconds caps the steps from home too: the run stalls at the cap instead of waiting on.
check bot_from_home_capped 2 "" "^outcome: stalled: the frame cap of 55 frames was reached before the level started$" \
    --clears 12 --bot --seconds 3 --seed 1 --save-dir "$(fresh)"

# While --seconds leave time, a won level goes on: the booked clear, the go-home tap, the steps from
# home and the next level's turns; the run still ends with one outcome line, and replays from its seed.
check bot_goes_on 0 "" "^won level 1 \(turns [0-9]+, " --bot --seconds 900 --seed 1 --save-dir "$(fresh)"
expect_out bot_goes_on "^cleared: level 1, stars 1, coins [0-9]+, hearts [0-9]+$" \
    "^bot: tapped go-home on the success popup$" "^bot: tapped the start button at home$" \
    "^bot: tapped start on the level start popup \(level 2\)$" "^cleared: level 2, stars 2, "
ends_with_outcome bot_goes_on
if ! awk '/^bot: tapped start on the level start popup \(level 2\)$/ { s = 1 } s && /^turn 1: swap / { t = 1 } END { exit !t }' "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL bot_goes_on: no turn of level 2 after its start from home"
fi
cp "$work/out" "$work/goes-on.out"
check bot_goes_on_replayed 0 "" "^outcome: " --bot --seconds 900 --seed 1 --save-dir "$(fresh)"
if ! cmp -s "$work/goes-on.out" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL bot_goes_on replay: --seed 1 played another run"
fi
# With --level the run ends at the level's outcome, however much time --seconds leaves.
check bot_level_one_outcome 0 "" "!^(cleared:|won level|bot: tapped)" --level 2 --bot --seconds 900 --seed 1 --save-dir "$(fresh)"
expect_out bot_level_one_outcome "^outcome: success "
ends_with_outcome bot_level_one_outcome

# --levels: one block per level end and a closing line, none of the bot's turns or steps; the
# run ends once that many levels are won, and replays byte for byte from its seed; a picture per
# level end. Levels 1 and 2 open with their stage lessons, whose answered steps their blocks list;
# home after level 1 holds the task button and task popup lessons, which level 1's block lists.
# Seed 6 loses level 4 once; the clears of levels 2 to 5 open the win-streak basket and
# the piggy bank, the beginner pack with the magic pass (its guide), the daily ads and the special
# pack, whose popups the bot closes at home (the basket and daily ads pages by their close buttons),
# as it closes the magic pass popup that each filled pass stage opens; the basket's out-of-moves
# warning comes before the retry of level 4.
check levels_blocks 0 "" "^played 6 levels \(5 won, 1 lost\) in [0-9.]+ s of game time$" \
    --bot --levels 5 --seed 6 --board-png "$work/pictures/level.png" --save-dir "$(fresh)"
expect_out levels_blocks "^level 1 " "^level 2 " "popups: .*success, UIBasketPopup " "popups: UIPiggyBankPopup" \
    "^  lesson: step 1 dragged \(4, 5\) to \(4, 4\), step 2 tapped the board's centre$" \
    "^  lesson: step 1 tapped \(4, 4\), step 2 tapped the board's centre$" \
    "^  home lessons: the task button lesson: tapped the task button, the task popup lesson: tapped the add-action button of task row 0$" \
    "^level 3 " "popups: .*UIBeginnersPackPopup" "^level 4 .*lost" "popups: basket warning, .*UIAdsEventPopup " \
    "^level 5 " "popups: .*UISpecialPackPopup" "popups: .*UIMagicPassGuidePopup" "popups: .*UIMagicPassPopup" \
    "board: $work/pictures/level-004-lost-1\.png$"
if grep -Eq "^(turn [0-9]+:|bot:|won level|lost level|outcome:)" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL levels_blocks: the bot's own lines show"
fi
for picture in level-001 level-002 level-003 level-004-lost-1 level-004 level-005; do
    if [ ! -s "$work/pictures/$picture.png" ]; then
        failures=$((failures + 1))
        echo "FAIL levels_blocks: no picture $picture.png"
    fi
done
cp "$work/out" "$work/levels.out"
check levels_replayed 0 "" "^played 6 levels " --bot --levels 5 --seed 6 --board-png "$work/pictures/level.png" \
    --save-dir "$(fresh)"
if ! cmp -s "$work/levels.out" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL levels replay: --seed 6 printed another run"
fi

# ---- a run without --seed prints the seed it drew, and replays from it -----------------------
check drawn_seed 0 "seed [0-9]+ \(replay this run with --seed [0-9]+\)" "^outcome: " --level 1 --bot --save-dir "$(fresh)"
seed=$(sed -n 's/^velmora: seed \([0-9]*\) .*/\1/p' "$work/err")
cp "$work/out" "$work/drawn.out"
check replayed_seed 0 "" "^outcome: " --level 1 --bot --seed "${seed:-0}" --save-dir "$(fresh)"
if ! cmp -s "$work/drawn.out" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL replay: --seed $seed played another game than the run that drew it"
fi

# ---- a stop by signal: status 128 + the signal, the output flushed ---------------------------
"$velmora" --seconds 1000000 --seed 1 --save-dir "$(fresh)" > "$work/out" 2> "$work/err" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"
got=$?
if [ "$got" -ne 130 ] || ! grep -Eq "^velmora: stopped by SIGINT at frame [0-9]+$" "$work/err" ||
    ! grep -Eq "^velmora: ran [0-9]+ frames" "$work/out"; then
    failures=$((failures + 1))
    echo "FAIL sigint: exit status $got"
    sed 's/^/  stderr: /' "$work/err" | head -5
else
    echo "ok   sigint"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every case passed"
