#!/usr/bin/env bash
# Synthesises the game's sound effects and the home music into assets/audio/ as small mono OGG
# files. Needs sox with the ogg format (apt-get install sox libsox-fmt-all).
# Usage: tools/sounds/make_sounds.sh [output-dir]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../assets/audio}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

RATE=22050
# Vorbis quality: low keeps the package small; these are short, simple sounds.
Q=2

# tone FILE SECONDS SYNTH-ARGS... : one mono wav piece
# The synth is taken down 6 dB before the first effect so that filters do not clip.
tone() {
  local f="$1" d="$2"; shift 2
  local args=() placed=0
  for a in "$@"; do
    if [[ $placed == 0 && $a =~ ^(lowpass|highpass|sinc|fade|tremolo|vol)$ ]]; then
      args+=(vol 0.5)
      placed=1
    fi
    args+=("$a")
  done
  [[ $placed == 0 ]] && args+=(vol 0.5)
  sox -q -n -r "$RATE" -c 1 -b 16 "$tmp/$f.wav" synth "$d" "${args[@]}"
}
# join OUT PIECES... : pieces one after the other
join() {
  local o="$1"; shift
  local ins=()
  for p in "$@"; do ins+=("$tmp/$p.wav"); done
  sox -q "${ins[@]}" "$tmp/$o.wav"
}
# mix OUT PIECES... : pieces on top of each other
mix() {
  local o="$1"; shift
  local ins=()
  for p in "$@"; do ins+=("$tmp/$p.wav"); done
  sox -q -m "${ins[@]}" "$tmp/$o.wav"
}
# ogg NAME PIECE [EFFECTS...] : final file, normalised a little below full scale
ogg() {
  local name="$1" p="$2"; shift 2
  sox -q "$tmp/$p.wav" -C "$Q" "$out/$name.ogg" "$@" norm -3
}

# click: a short bright tick
tone click 0.06 sine 1400 fade q 0 0.06 0.05
ogg click click

# car_run: an engine revving up, low saw through a low-pass
tone car_run 0.7 sawtooth 70:150 lowpass 900 fade q 0.03 0.7 0.25 tremolo 28 40
ogg car_run car_run

# car_collider: a dull thud with a knock on top
tone cc_a 0.22 sine 110:55 fade q 0 0.22 0.2
tone cc_b 0.22 brownnoise lowpass 600 fade q 0 0.22 0.2
mix car_collider cc_a cc_b
ogg car_collider car_collider

# role_collider: a falling "oof"
tone rc_a 0.35 triangle 420:140 fade q 0 0.35 0.25
tone rc_b 0.35 pinknoise lowpass 1200 fade q 0 0.35 0.3 vol 0.4
mix role_collider rc_a rc_b
ogg role_collider role_collider

# out_horn: a two-tone horn
tone oh_a 0.4 square 392 lowpass 1500 fade q 0.01 0.4 0.08
tone oh_b 0.4 square 494 lowpass 1500 fade q 0.01 0.4 0.08
mix out_horn oh_a oh_b
ogg out_horn out_horn

# out_gate_pole: the barrier lifting, a rising squeak and a beep
tone gp_a 0.25 square 500:900 lowpass 2000 fade q 0 0.25 0.1 vol 0.6
tone gp_b 0.15 sine 1200 fade q 0 0.15 0.1
join out_gate_pole gp_a gp_b
ogg out_gate_pole out_gate_pole

# get_coin: the classic two-step coin chirp
tone gc_a 0.07 square 988 lowpass 4000 vol 0.6
tone gc_b 0.25 square 1319 lowpass 4000 fade q 0 0.25 0.22 vol 0.6
join get_coin gc_a gc_b
ogg get_coin get_coin

# get_item: a quick rising arpeggio
tone gi_a 0.07 sine 1047 fade q 0 0.07 0.02
tone gi_b 0.07 sine 1319 fade q 0 0.07 0.02
tone gi_c 0.25 sine 1568 fade q 0 0.25 0.2
join get_item gi_a gi_b gi_c
ogg get_item get_item

# lv_generate: a whoosh with a soft chime
tone lg_a 0.6 pinknoise sinc 300-3000 fade q 0.25 0.6 0.3 vol 0.5
tone lg_b 0.6 sine 660:1320 fade q 0.3 0.6 0.25 vol 0.4
mix lv_generate lg_a lg_b
ogg lv_generate lv_generate

# slot_start: the reels spinning, a run of ticks (stopped by the game when the reels land)
tone ss_t 0.07 square 1800 lowpass 3000 fade q 0 0.07 0.06 vol 0.5
sox -q -n -r "$RATE" -c 1 -b 16 "$tmp/ss_gap.wav" trim 0 0.03
ticks=()
for _ in $(seq 1 20); do ticks+=(ss_t ss_gap); done
join slot_start "${ticks[@]}"
ogg slot_start slot_start

# slot_end: a bell
tone slot_end 0.7 pluck 880 fade q 0 0.7 0.6
tone se_b 0.7 pluck 1320 fade q 0 0.7 0.6 vol 0.6
mix slot_end2 slot_end se_b
ogg slot_end slot_end2

# win: a short fanfare
tone w_a 0.14 triangle 523 fade q 0 0.14 0.03
tone w_b 0.14 triangle 659 fade q 0 0.14 0.03
tone w_c 0.14 triangle 784 fade q 0 0.14 0.03
tone w_d 0.8 triangle 1047 fade q 0 0.8 0.6
tone w_e 0.8 triangle 784 fade q 0 0.8 0.6 vol 0.6
mix w_end w_d w_e
join win w_a w_b w_c w_end
ogg win win

# gachawin: rising notes with a sparkle
tone gw_a 0.1 pluck 784
tone gw_b 0.1 pluck 988
tone gw_c 0.1 pluck 1175
tone gw_d 0.7 pluck 1568 fade q 0 0.7 0.6
join gw_run gw_a gw_b gw_c gw_d
tone gw_s 1.0 whitenoise highpass 6000 tremolo 18 90 fade q 0.1 1.0 0.5 vol 0.15
mix gachawin gw_run gw_s
ogg gachawin gachawin

# gachalose: a falling "aww"
tone gl_a 0.22 triangle 392 fade q 0 0.22 0.03
tone gl_b 0.22 triangle 349 fade q 0 0.22 0.03
tone gl_c 0.6 triangle 294:262 fade q 0 0.6 0.45
join gachalose gl_a gl_b gl_c
ogg gachalose gachalose

# levelcoin: several coins landing
tone lc_a 0.09 square 1319 lowpass 4000 fade q 0 0.09 0.07 vol 0.5
tone lc_b 0.09 square 1568 lowpass 4000 fade q 0 0.09 0.07 vol 0.5
tone lc_c 0.3 square 1976 lowpass 4000 fade q 0 0.3 0.26 vol 0.5
join levelcoin lc_a lc_b lc_a lc_b lc_c
ogg levelcoin levelcoin

# levelitem: a plucked arpeggio
tone li_a 0.09 pluck 659
tone li_b 0.09 pluck 880
tone li_c 0.4 pluck 1109 fade q 0 0.4 0.35
join levelitem li_a li_b li_c
ogg levelitem levelitem

# homeUpgrade: a chord swelling up, then a bright ping
tone hu_a 0.8 triangle 262:523 fade q 0.05 0.8 0.3 vol 0.5
tone hu_b 0.8 triangle 330:659 fade q 0.05 0.8 0.3 vol 0.5
tone hu_c 0.8 triangle 392:784 fade q 0.05 0.8 0.3 vol 0.5
mix hu_chord hu_a hu_b hu_c
tone hu_p 0.5 pluck 2093 fade q 0 0.5 0.45
join homeUpgrade hu_chord hu_p
ogg homeUpgrade homeUpgrade

# homebgm: a gentle 24 s loop, twelve bars of 2 s (I-vi-IV-V twice, then IV-V-I-I):
# a soft pad, a plucked bass on the beats and a plucked melody in eighths.
chords=("C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4"
        "C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4"
        "F3 A3 C4" "G3 B3 D4" "C4 E4 G4" "C4 E4 G4")
bass=(C2 A1 F1 G1 C2 A1 F1 G1 F1 G1 C2 C2)
melody=("E5 G5 C6 G5" "E5 A5 C6 A5" "F5 A5 C6 A5" "D5 G5 B5 G5"
        "G5 E5 C5 E5" "A5 E5 C5 E5" "A5 F5 C5 F5" "B5 G5 D5 G5"
        "C6 A5 F5 A5" "B5 G5 D5 B5" "C6 G5 E5 G5" "E5 D5 C5 -")
bars=()
for i in "${!chords[@]}"; do
  read -r n1 n2 n3 <<<"${chords[$i]}"
  tone "pad1" 2 triangle "$n1" fade q 0.3 2 0.4 vol 0.12
  tone "pad2" 2 triangle "$n2" fade q 0.3 2 0.4 vol 0.12
  tone "pad3" 2 triangle "$n3" fade q 0.3 2 0.4 vol 0.12
  beats=()
  for _ in 1 2 3 4; do beats+=(bs); done
  tone bs 0.5 pluck "${bass[$i]}" fade q 0 0.5 0.3 vol 0.5
  join bassbar "${beats[@]}"
  notes=()
  k=0
  for m in ${melody[$i]}; do
    if [[ "$m" == "-" ]]; then
      sox -q -n -r "$RATE" -c 1 -b 16 "$tmp/m$k.wav" trim 0 0.5
    else
      tone "m$k" 0.5 pluck "$m" fade q 0 0.5 0.35 vol 0.35
    fi
    notes+=("m$k")
    k=$((k + 1))
  done
  join melbar "${notes[@]}"
  mix "bar$i" pad1 pad2 pad3 bassbar melbar
  bars+=("bar$i")
done
join homebgm "${bars[@]}"
ogg homebgm homebgm reverb 20 50 60

du -ch "$out"/*.ogg | tail -n 1
