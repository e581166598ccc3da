#!/usr/bin/env bash
# The main job: runs the client headless until stopped (Ctrl-C).
set -euo pipefail
build=${1:-build/dev}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/build/run"
exec "$build/src/client" --writable "$root/build/run/writable" --res "$root/res"
