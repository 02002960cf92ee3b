#!/usr/bin/env bash
# Installs the build and test dependencies that are missing (Debian packages). With everything
# present it changes nothing and prints one line. Fails loudly when an install fails.
set -euo pipefail

packages=(cmake ninja-build g++ libicu-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    libedit-dev mono-mcs mono-runtime)
# The C# tests also run compiled ahead of time (mono --aot=full assembles and links with binutils)
# and inside an embedding host (Mono's embedding headers and libraries, found with pkg-config).
packages+=(binutils pkgconf libmono-2.0-dev)
# The web build and its browser suite: Debian's emscripten (with its node and node-acorn), and
# three engines: Debian's Chromium (its DevTools pipe), Firefox ESR (its WebDriver BiDi) and
# WebKitGTK (WebKitWebDriver with MiniBrowser, on an Xvfb display).
packages+=(emscripten nodejs chromium firefox-esr webkit2gtk-driver xvfb xauth)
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

# The versions the browser suite relies on: node 20 (the drivers and the module's tests), Firefox's privileged
# context over WebDriver BiDi (--remote-allow-system-access, 138), WebKitGTK's WebDriver with
# MiniBrowser (2.40). Chromium's keyboard geometry override is not in every version (156 has it,
# 150 has not): without it the suite plays the keyboard as the visual viewport, and says so.
check_versions() {
    local failed=0 found
    check() {  # NAME FOUND MINIMUM
        if [[ -z "$2" ]] || ! printf '%s\n%s\n' "$3" "$2" | sort -V -C; then
            echo "setup: $1 ${2:-(not found)} is too old: the browser suite needs $3 or later" >&2
            failed=1
        fi
    }
    found="$(node --version 2>/dev/null | sed 's/^v//')"
    check node "$found" 20
    found="$(firefox-esr --version 2>/dev/null | grep -o '[0-9][0-9.]*' | head -1)"
    check firefox-esr "$found" 138
    found="$(dpkg-query -W -f='${Version}' webkit2gtk-driver 2>/dev/null | grep -o '^[0-9][0-9.]*')"
    check webkit2gtk-driver "$found" 2.40
    return "$failed"
}

if [[ ${#missing[@]} -eq 0 ]]; then
    check_versions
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
check_versions
echo "setup: installed ${missing[*]}"
