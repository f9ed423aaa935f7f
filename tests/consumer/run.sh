#!/usr/bin/env bash
# Builds lumox and installs it into a temporary prefix, then builds and runs the consumer program
# three ways: the CMake package, pkg-config, and add_subdirectory of the source tree, each as
# C++20 so that nothing lumox adds may lower a program's standard. Last, every installed header in
# one program, built with g++ and clang++ under the warnings a strict project turns into errors.
# Usage: tests/consumer/run.sh   (extra arguments go to the configuration of lumox)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# What a strict project builds with; the consumer programs must compile clean under it.
strict=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror)

echo "--- installing lumox into $prefix"
cmake -S "$source_dir" -B "$work/lumox" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DLUMOX_BUILD_TESTS=OFF -DLUMOX_BUILD_EXAMPLES=OFF "$@"
cmake --build "$work/lumox" -j"$(nproc)"
cmake --install "$work/lumox"

echo "--- find_package(lumox CONFIG REQUIRED)"
cmake -S "$here" -B "$work/package" -DLUMOX_CONSUMER_MODE=package -DCMAKE_PREFIX_PATH="$prefix" \
    -DLUMOX_CONSUMER_STANDARD=20
cmake --build "$work/package" -j"$(nproc)"
"$work/package/lumox_consumer"

echo "--- pkg-config --cflags --libs lumox"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name lumox.pc)")
libdir=$(pkg-config --variable=libdir lumox)
# shellcheck disable=SC2046 # the flags are meant to split into words
"${CXX:-c++}" -std=c++20 -DLUMOX_CONSUMER_STANDARD=20 "${strict[@]}" "$here/main.cpp" \
    $(pkg-config --cflags --libs lumox) -o "$work/pkg-config-consumer"
# The program must depend on the library's SONAME, so that a compatible update replaces it.
readelf -d "$work/pkg-config-consumer" | grep -q 'NEEDED.*\[liblumox_serialization\.so\.0\]'
LD_LIBRARY_PATH=$libdir "$work/pkg-config-consumer"

echo "--- add_subdirectory(lumox)"
cmake -S "$here" -B "$work/subdirectory" -DLUMOX_CONSUMER_MODE=subdirectory \
    -DLUMOX_SOURCE_DIR="$source_dir" -DLUMOX_CONSUMER_STANDARD=20
cmake --build "$work/subdirectory" -j"$(nproc)"
"$work/subdirectory/lumox_consumer"

echo "--- every installed header, through plain -I, g++ as C++17 and clang++ as C++20"
mkdir "$work/every-header"
(cd "$prefix/include" && find lumox -name '*.hpp' | LC_ALL=C sort | sed 's/.*/#include "&"/') \
    >"$work/every-header/lumox_every_header.hpp"
for build in g++:c++17 clang++:c++20; do
    compiler=${build%%:*}
    # shellcheck disable=SC2046 # the flags are meant to split into words
    "$compiler" -std="${build#*:}" "${strict[@]}" -I"$work/every-header" "$here/every_header.cpp" \
        $(pkg-config --cflags --libs lumox) -o "$work/every-header/$compiler"
    LD_LIBRARY_PATH=$libdir "$work/every-header/$compiler"
done
