#!/usr/bin/env bash
# The main job: installs the dependencies, builds the plug-ins and the host tool, installs the
# plug-ins into ~/.vst3 and ~/.vst, and renders a short demo signal through the VST3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

artefacts="$root/build/QvTarvex_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.vst"
rm -rf "$HOME/.vst3/QV-Tarvex.vst3"
cp -r "$artefacts/VST3/QV-Tarvex.vst3" "$HOME/.vst3/"
cp "$artefacts/VST/QV-Tarvex.so" "$HOME/.vst/QV-Tarvex.so"
echo "installed $HOME/.vst3/QV-Tarvex.vst3 and $HOME/.vst/QV-Tarvex.so"

mkdir -p "$root/build/demo"
cd "$root/build/demo"
"$root/build/host/qvhost" render "$HOME/.vst3/QV-Tarvex.vst3" --signal noise --seconds 4 \
    --tempo 120 --playing --out demo.wav --state-out demo-state.bin
