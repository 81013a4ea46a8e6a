#!/usr/bin/env bash
# Installs what the game needs, builds the game and its data folder, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
bash scripts/build.sh --target kovrune data
exec ./build/kovrune
