#!/usr/bin/env bash
# Builds lumox and installs it into a temporary prefix, then builds and runs the consumer program
# three ways: the CMake package, pkg-config, and add_subdirectory of the source tree.
# Usage: tests/consumer/run.sh   (extra arguments go to the configuration of lumox)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

echo "--- installing lumox into $prefix"
cmake -S "$source_dir" -B "$work/lumox" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DLUMOX_BUILD_TESTS=OFF -DLUMOX_BUILD_EXAMPLES=OFF "$@"
cmake --build "$work/lumox" -j"$(nproc)"
cmake --install "$work/lumox"

echo "--- find_package(lumox CONFIG REQUIRED)"
cmake -S "$here" -B "$work/package" -DLUMOX_CONSUMER_MODE=package -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$work/package" -j"$(nproc)"
"$work/package/lumox_consumer"

echo "--- pkg-config --cflags --libs lumox"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name lumox.pc)")
libdir=$(pkg-config --variable=libdir lumox)
# shellcheck disable=SC2046 # the flags are meant to split into words
"${CXX:-c++}" -Wall -Wextra -Wpedantic -Werror "$here/main.cpp" \
    $(pkg-config --cflags --libs lumox) -o "$work/pkg-config-consumer"
# The program must depend on the library's SONAME, so that a compatible update replaces it.
readelf -d "$work/pkg-config-consumer" | grep -q 'NEEDED.*\[liblumox_serialization\.so\.0\]'
LD_LIBRARY_PATH=$libdir "$work/pkg-config-consumer"

echo "--- add_subdirectory(lumox)"
cmake -S "$here" -B "$work/subdirectory" -DLUMOX_CONSUMER_MODE=subdirectory \
    -DLUMOX_SOURCE_DIR="$source_dir"
cmake --build "$work/subdirectory" -j"$(nproc)"
"$work/subdirectory/lumox_consumer"
