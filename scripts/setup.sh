#!/usr/bin/env bash
# Installs the build and test dependencies that are missing (Debian packages). With everything
# present it changes nothing and prints one line. Fails loudly when an install fails.
set -euo pipefail

packages=(cmake ninja-build g++ libicu-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    libedit-dev mono-mcs mono-runtime)
# The C# tests also run compiled ahead of time (mono --aot=full assembles and links with binutils)
# and inside an embedding host (Mono's embedding headers and libraries, found with pkg-config).
packages+=(binutils pkgconf libmono-2.0-dev)
# The web build and its browser suite: Debian's emscripten (with its node and node-acorn) and
# Debian's Chromium, driven over its DevTools pipe.
packages+=(emscripten nodejs chromium)
# TypeScript's compiler checks the JavaScript module's declarations.
packages+=(node-typescript)
if [[ "${NKB_WITH_FUZZERS:-0}" == 1 ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all dependencies are installed"
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
if ! $sudo apt-get update -qq; then
    echo "setup: apt-get update failed" >&2
    exit 1
fi
if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: installing ${missing[*]} failed" >&2
    exit 1
fi
echo "setup: installed ${missing[*]}"
