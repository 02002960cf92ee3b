# Sourced by the web scripts: what Debian's emscripten needs. Its optimiser runs on node and
# loads Debian's node modules (node-acorn); the system's Python starts faster than a
# version-manager shim.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
