#!/usr/bin/env bash
# The main job: starts the stand-in peers on loopback (the update server with the channel list, the
# server list and a small update, a login server, a game server with an account book that answers
# the heartbeat and the login enciphered with a key the peers make fresh for this run and write into
# the deployment file, and a game server of the battle server's own), then the client headless
# against them as an unattended new player (it logs in, creates a character and reaches the hub)
# and the battle server against its game server, which registers it, sends it one recorded battle
# check and prints the reply. It runs until stopped (Ctrl-C or SIGTERM), then stops all three and
# exits with the client's status.
#
#   bash scripts/run.sh [build folder]      (default build/dev)
# Environment: TAVO_RUN_DIR (default build/run: writable folder, deployment, settings, update
# files), TAVO_PEERS (the peers' program; default <build>/tests/stand-in-peers), TAVO_BATTLE_CHECK
# (the recorded check; default tests/peers/battle_check.json).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/dev}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
run=${TAVO_RUN_DIR:-$root/build/run}
peers_program=${TAVO_PEERS:-$build/tests/stand-in-peers}
client_program="$build/src/client"
battle_program="$build/src/battle-server"
battle_check=${TAVO_BATTLE_CHECK:-$root/tests/peers/battle_check.json}
mkdir -p "$run"

if [ ! -x "$client_program" ]; then
    echo "run.sh: no client program at $client_program; build first (make build)" >&2
    exit 1
fi
if [ ! -x "$battle_program" ]; then
    echo "run.sh: no battle-server program at $battle_program; build first (make build)" >&2
    exit 1
fi
if [ ! -x "$peers_program" ] && [ -z "${TAVO_PEERS:-}" ] && [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target stand-in-peers >/dev/null 2>&1 || true
fi
if [ ! -x "$peers_program" ]; then
    echo "run.sh: no stand-in peers at $peers_program; build the tests (TAVO_TESTS=ON)" >&2
    exit 1
fi

deploy="$run/deploy.json"
battle_settings="$run/battleServer.json"
rm -f "$deploy" "$battle_settings"
peers_pid=""
client_pid=""
battle_pid=""
stop() {
    [ -n "$client_pid" ] && kill -TERM "$client_pid" 2>/dev/null || true
}
cleanup() {
    [ -n "$client_pid" ] && kill -TERM "$client_pid" 2>/dev/null || true
    if [ -n "$battle_pid" ]; then
        kill -TERM "$battle_pid" 2>/dev/null || true
        wait "$battle_pid" 2>/dev/null || true
    fi
    if [ -n "$peers_pid" ]; then
        kill -TERM "$peers_pid" 2>/dev/null || true
        wait "$peers_pid" 2>/dev/null || true
    fi
}
trap stop INT TERM
trap cleanup EXIT

"$peers_program" --deploy "$root/res/deploy.json" --deploy-out "$deploy" --folder "$run/peers" \
    --battle-check "$battle_check" --battle-config-out "$battle_settings" &
peers_pid=$!
for _ in $(seq 1 100); do
    [ -s "$deploy" ] && [ -s "$battle_settings" ] && break
    if ! kill -0 "$peers_pid" 2>/dev/null; then
        echo "run.sh: the stand-in peers did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if [ ! -s "$deploy" ] || [ ! -s "$battle_settings" ]; then
    echo "run.sh: the stand-in peers wrote no deployment or battle-server settings file" >&2
    exit 1
fi

"$battle_program" --config "$battle_settings" &
battle_pid=$!

# The desktop build offers no quick login: the unattended new player plays the phone build.
"$client_program" --writable "$run/writable" --res "$root/res" --config "$deploy" \
    --platform Android --autoplay --speed 4 &
client_pid=$!
# A signal interrupts this wait; the trap has passed it on, so wait again for the client's end.
status=0
while true; do
    if wait "$client_pid"; then status=0; else status=$?; fi
    kill -0 "$client_pid" 2>/dev/null || break
done
client_pid=""
exit "$status"
