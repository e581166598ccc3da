#!/usr/bin/env bash
# Installs the Debian packages the build needs, once; fast when everything is there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev nlohmann-json3-dev libasio-dev libcurl4-openssl-dev libssl-dev
          libcpp-httplib-dev libsimdjson-dev lld python3
          clang-14 libclang-rt-14-dev)  # the last two: the fuzz targets (clang and libFuzzer)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}"
  echo "run: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
