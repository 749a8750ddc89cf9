#!/usr/bin/env bash
# Side-by-side cost of two of our effect types against free plug-ins that Linux users run beside ours,
# through the host interface in one process (qvhost bench: alternating repeats, noise in, 44.1 kHz,
# blocks of 512):
#   - our plate reverb against the Dragonfly Plate reverb (Debian: dragonfly-reverb-vst);
#   - our compressor against the LSP stereo compressor (Debian: lsp-plugins-vst).
# Our plug-in is a filter with effects after it, so each comparison times three in one run, in
# alternating repeats: A our plug-in with the effect, B the other plug-in, C our plug-in with its effect
# slot off. A against B is the whole plug-in against the other; A - C is the effect's own cost. The
# summary compares both with the other plug-in.
#
# Usage: scripts/bench-vs.sh [BUILD_DIR] [SECONDS_PER_REPEAT] [REPEATS]
# Needs the two Debian packages (apt-get install dragonfly-reverb-vst lsp-plugins-vst).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-2}"
repeats="${3:-9}"

qvhost="$build/host/qvhost"
ours="$build/QvTarvex_artefacts/Release/VST/QV-Tarvex.so"

find_library() {   # package, file name
    dpkg -L "$1" 2>/dev/null | grep -m1 "/$2\$" || true
}

dragonfly="$(find_library dragonfly-reverb-vst DragonflyPlateReverb-vst.so)"
lsp="$(find_library lsp-plugins-vst compressor-stereo.so)"

for f in "$qvhost" "$ours"; do
    [[ -e "$f" ]] || { echo "missing $f: build first (scripts/build.sh)" >&2; exit 1; }
done
[[ -n "$dragonfly" ]] || { echo "dragonfly-reverb-vst is not installed" >&2; exit 1; }
[[ -n "$lsp" ]] || { echo "lsp-plugins-vst is not installed" >&2; exit 1; }

common=(--rate 44100 --block 512 --seconds "$seconds" --repeats "$repeats")

# Our chain reduced to what the comparison is about: crossover mode fully dry, equaliser and limiter
# off, FX2 off.
neutral=(--set filt_mode=0.5 --set filt_dw=0 --set eq_on=0 --set out_lim=0 --set fx2_on=0)

# Plate: pre-delay 0, decay knob 0.5, damping knob 0.5 (about 1.8 kHz), mix 0.5; Dragonfly's Tank
# algorithm (the same figure-of-eight design), 1.5 s decay, 50 Hz low cut, 8 kHz high cut, damping at
# 1.8 kHz, dry and wet at 50 %, width 100 %.
reverb=(--set fx1_on=1 --set fx1_typ=0.6470588 --set fx1_k1=0 --set fx1_k2=0.5 --set fx1_k3=0.5 --set fx1_k4=0 --set fx1_mix=0.5)
dragonfly_set=(--set "Dry Level=0.5" --set "Wet Level=0.5" --set Algorithm=1 --set Width=0.5 --set Predelay=0
               --set Decay=0.1414 --set "Low Cut=0.25" --set "High Cut=0.4667" --set Dampen=0.054)

# Compressor: peak detection, threshold -17 dB, ratio 8, hard knee, attack 18.5 ms, release 187 ms,
# no make-up gain, fully wet; LSP with its meters off (ours has none).
comp=(--set fx1_on=1 --set fx1_typ=0.7058824 --set fx1_k1=0.5 --set fx1_k2=0.5 --set fx1_k3=0.5 --set fx1_k4=0 --set fx1_mix=1)
lsp_set=(--set cm=0 --set scm=0 --set sct=0 --set scr=0 --set scl=0 --set al=0.7167 --set cr=0.4515 --set kn=1
         --set at=0.7206 --set rt=0.8147 --set mk=0.5
         --set slv=0 --set elv=0 --set grv=0 --set ilv_l=0 --set olv_l=0 --set ilv_r=0 --set olv_r=0)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT

run() {   # title, qvhost bench arguments
    echo "== $1" | tee -a "$log"
    shift
    "$qvhost" bench "$@" | tee -a "$log"
    echo
}

run "plate reverb vs Dragonfly Plate" "$ours" "${neutral[@]}" "${reverb[@]}" --vs "$dragonfly" "${dragonfly_set[@]}" \
    --vs "$ours" "${neutral[@]}" "${reverb[@]}" --set fx1_on=0 "${common[@]}"
run "compressor vs LSP Compressor Stereo" "$ours" "${neutral[@]}" "${comp[@]}" --vs "$lsp" "${lsp_set[@]}" \
    --vs "$ours" "${neutral[@]}" "${comp[@]}" --set fx1_on=0 "${common[@]}"

# Summary from the medians: A whole, B the other plug-in, A - C the effect's own share.
awk '
    /^== / { title = substr ($0, 4); n = 0 }
    /ns per stereo frame \(median/ { value[title, ++n] = $1 }
    /^difference A-C:/ { share[title] = $3 }
    END {
        printf "summary (ns per stereo frame, medians of one run each)\n"
        split ("plate reverb vs Dragonfly Plate|compressor vs LSP Compressor Stereo", titles, "|")
        split ("plate reverb|compressor", names, "|")

        for (i = 1; i <= 2; ++i)
        {
            t = titles[i]
            printf "  our %s: own share %6.2f, whole plug-in %6.2f; %s %6.2f; share/other %.2f, whole/other %.2f\n",
                   names[i], share[t], value[t, 1], substr (t, index (t, "vs ") + 3), value[t, 2],
                   share[t] / value[t, 2], value[t, 1] / value[t, 2]
        }
    }' "$log"
