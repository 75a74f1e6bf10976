#!/usr/bin/env bash
# Crash safety of the save files: start the real game, let it save all three
# records over and over, kill -9 it at a random moment, and check that every
# file is there, reads cleanly and holds a value that was really written
# (the old one or one of the new ones); the next start must load those
# values and leave no temporary file behind. Then the same with a damaged
# record at each start, and with a daily history holding a bad line, whose
# originals must be kept aside and never lost.
#
#   crash_safety.sh BINARY WORKDIR [ITERATIONS] [SEED]
# A failure prints the seed and the iteration, so it can be replayed.
set -euo pipefail
bin="$1"
work="$2"
iterations="${3:-200}"
seed="${4:-20261224}"
saves=40  # rounds of three saves per start

RANDOM=$seed
dir="$work/crash-safety-data"
rm -rf "$dir"
mkdir -p "$dir"

fail() {
    echo "crash safety: iteration $i (seed $seed): $*" >&2
    exit 1
}

# The value each file may hold: its last checked value or one written since.
field() {  # field FILE NAME -> the number after "NAME": in the dump
    local json
    json="$("$bin" --dump-save "$dir/$1")" || fail "$1 does not read cleanly"
    [[ "$json" =~ \"$2\":([0-9]+) ]] || fail "$1 has no $2: $json"
    echo "${BASH_REMATCH[1]}"
}
# The dates carry the counter as seconds after 2020-01-01T00:00:00 (UTC).
export TZ=UTC
dateOf() {
    local v=$1
    printf '"2020-01-%02dT%02d:%02d:%02d"' $((1 + v / 86400)) $((v % 86400 / 3600)) $((v % 3600 / 60)) $((v % 60))
}
# fechas: the counter back from the dump's local time, and its raw value.
fechasField() {
    local json
    json="$("$bin" --dump-save "$dir/DatosFechas.Zandrel")" || fail "DatosFechas.Zandrel does not read cleanly"
    [[ "$json" =~ \"facebook\":\{\"raw\":([0-9]+),.*\"local\":\"2020-01-([0-9]+)T([0-9]+):([0-9]+):([0-9]+) ]] ||
        fail "DatosFechas.Zandrel has no facebook date of ours: $json"
    local r=("${BASH_REMATCH[@]}")
    echo "$(((10#${r[2]} - 1) * 86400 + 10#${r[3]} * 3600 + 10#${r[4]} * 60 + 10#${r[5]})) ${r[1]}"
}

script="$work/crash-safety.cumulo"
make_script() {  # values base+1 .. base+saves
    local base=$1 k
    {
        echo "frames 1"
        for ((k = 1; k <= saves; k++)); do
            local v=$((base + k))
            echo "set datos.coin $v"
            echo "save datos"
            echo "set fechas.facebook $(dateOf $v)"
            echo "save fechas"
            echo "set evaluador.acciones $v"
            echo "save evaluador"
        done
        echo "quit"
    } >"$script"
}

# A first start that runs to its end, so all three files exist.
i=0
make_script 0
"$bin" --headless --data-dir "$dir" --script "$script" >/dev/null || fail "the first start failed"
coin=$saves facebook=$saves acciones=$saves

SECONDS=0
kills_during=0
for ((i = 1; i <= iterations; i++)); do
    base=$((i * 1000))
    make_script $base
    # 0 to 60 ms: start-up, the first frame and the stretch of saves.
    delay=$((RANDOM % 60))
    "$bin" --headless --data-dir "$dir" --script "$script" >/dev/null 2>&1 &
    pid=$!
    sleep "0.$(printf '%03d' $delay)"
    if kill -9 $pid 2>/dev/null; then kills_during=$((kills_during + 1)); fi
    wait $pid 2>/dev/null || true

    for f in DatosG.Zandrel DatosFechas.Zandrel Evaluador.Zandrel; do
        [ -f "$dir/$f" ] || fail "$f is missing"
    done
    check() {  # check NAME FOUND OLD
        local found=$2 old=$3
        if [ "$found" != "$old" ] && { [ "$found" -le $base ] || [ "$found" -gt $((base + saves)) ]; }; then
            fail "$1 holds $found: neither the old value $old nor one written in this start"
        fi
    }
    c=$(field DatosG.Zandrel coin)
    check coin "$c" $coin
    read -r f raw < <(fechasField)
    check facebook "$f" $facebook
    a=$(field Evaluador.Zandrel acciones)
    check acciones "$a" $acciones
    coin=$c facebook=$f acciones=$a

    # The next start loads exactly those values and clears what a kill left.
    state="$(printf 'frames 1\nstate\nquit\n' | "$bin" --headless --data-dir "$dir" --script -)" ||
        fail "the next start failed"
    for want in "\"coin\":$coin," "\"facebook\":$raw," "\"acciones\":$acciones,"; do
        [[ "$state" == *"$want"* ]] || fail "the next start did not load $want"
    done
    [[ "$state" != *"not loaded"* ]] || fail "the next start refused a file"
    leftovers=$(find "$dir" -name '*.tmp' | wc -l)
    [ "$leftovers" -eq 0 ] || fail "$leftovers temporary file(s) survived the next start"
done

# Refused, then saved: each start finds a damaged DatosG.Zandrel, refuses it,
# and moves it aside (one rename) before its first save over it. A kill at
# any moment must leave the damaged bytes under exactly one of the two names,
# never neither; the file at the name is then the damaged one, a clean new
# one, or none (killed between the move and the first write).
refusals=$((iterations / 4))
moved=0
for ((i = 1; i <= refusals; i++)); do
    rm -f "$dir"/DatosG.Zandrel "$dir"/DatosG.Zandrel.unreadable-*
    damaged="$work/crash-safety-damaged"
    printf 'damaged record %d' $i >"$damaged"
    cp "$damaged" "$dir/DatosG.Zandrel"
    make_script $((i * 1000))
    delay=$((RANDOM % 60))
    "$bin" --headless --data-dir "$dir" --script "$script" >/dev/null 2>&1 &
    pid=$!
    sleep "0.$(printf '%03d' $delay)"
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    copies=0
    for f in "$dir"/DatosG.Zandrel "$dir"/DatosG.Zandrel.unreadable-*; do
        [ -f "$f" ] && cmp -s "$f" "$damaged" && copies=$((copies + 1))
    done
    [ $copies -eq 1 ] || fail "refused then saved: the refused file has $copies copies, not one"
    compgen -G "$dir/DatosG.Zandrel.unreadable-*" >/dev/null && moved=$((moved + 1))
    if [ -f "$dir/DatosG.Zandrel" ] && ! cmp -s "$dir/DatosG.Zandrel" "$damaged"; then
        field DatosG.Zandrel coin >/dev/null
    fi
done
rm -f "$dir"/DatosG.Zandrel.unreadable-*

# The daily history with one bad line: a daily run's end writes the good
# lines and today's, the original going aside first. A kill at any moment
# leaves the original under exactly one name, and a history at the name that
# is not the original keeps both good days and drops the bad line.
history="$work/crash-safety-history"
printf '2026-12-20 10\n2026-12-21 oops\n2026-12-22 30\n' >"$history"
printf 'set datos.hasJugado true\nset datos.corazon 0\nframes 5\ntap BotonDiario\ntap BotonJugarDiario\nwait 15\nquit\n' >"$script"
# The clock of each start: the real day, back to a day between the saved
# ones, back a year, ahead to 2035.
clocks=(2026-12-24T10:00:00 2026-12-21T23:59:50 2025-12-24T10:00:00 2035-01-01T10:00:00)
histories=$((iterations / 4))
rewritten=0
for ((i = 1; i <= histories; i++)); do
    rm -f "$dir"/daily.history "$dir"/daily.history.unreadable-*
    cp "$history" "$dir/daily.history"
    delay=$((RANDOM % 50))
    now=${clocks[$((RANDOM % ${#clocks[@]}))]}
    "$bin" --headless --now "$now" --data-dir "$dir" --script "$script" >/dev/null 2>&1 &
    pid=$!
    sleep "0.$(printf '%03d' $delay)"
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    copies=0
    for f in "$dir"/daily.history "$dir"/daily.history.unreadable-*; do
        [ -f "$f" ] && cmp -s "$f" "$history" && copies=$((copies + 1))
    done
    [ $copies -eq 1 ] || fail "daily history: the original has $copies copies, not one"
    if [ -f "$dir/daily.history" ] && ! cmp -s "$dir/daily.history" "$history"; then
        rewritten=$((rewritten + 1))
        kept="$(cat "$dir/daily.history")"
        [[ "$kept" == *"2026-12-20 10"* && "$kept" == *"2026-12-22 30"* && "$kept" == *"${now:0:10} "* &&
            "$kept" != *oops* ]] || fail "daily history (clock $now): the rewritten file lost a good day: $kept"
    fi
done
rm -f "$dir"/daily.history*
echo "crash safety: $iterations kills ($kills_during while running), $refusals kills with a refused file to keep ($moved after it was moved aside), $histories with a history to mend ($rewritten after its rewrite), seed $seed, all files whole, ${SECONDS} s"
