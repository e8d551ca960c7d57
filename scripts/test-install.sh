#!/usr/bin/env bash
# Installs KXFramework from a build folder into a temporary prefix, checks that every
# installed header compiles on its own, builds examples/ against the installed package and
# runs the example on the offscreen platform.
# Usage: scripts/test-install.sh BUILD_DIR [EXTRA_CXX_FLAGS]
set -euo pipefail
build_dir=$(cd "$1" && pwd)
extra_flags=${2:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
generator=$(sed -n 's/^CMAKE_GENERATOR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" --component KXFramework >/dev/null

# A client project: the example, plus one source file that includes every installed header.
mkdir -p "$work/client" "$work/home"
{
    for header in "$prefix"/include/KXFramework/*.h "$prefix"/include/KXFramework/platform/*.h; do
        case $header in
        */platform/*) echo "#include <platform/$(basename "$header")>" ;;
        *) echo "#include <KXFramework/$(basename "$header")>" ;;
        esac
    done
} >"$work/client/headers.cpp"
cat >"$work/client/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(KXFrameworkClient LANGUAGES CXX)
find_package(KXFramework 1.0 REQUIRED)
add_subdirectory("$source_dir/examples" example)
add_library(header_check OBJECT headers.cpp)
target_link_libraries(header_check PRIVATE KXFramework::KXFramework)
target_compile_features(header_check PRIVATE cxx_std_20)
CMAKE

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$work/client" -B "$work/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    "${launcher[@]}" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $extra_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$extra_flags" >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build"

example=$work/build/example/kxframework-example
# The program and the installed libraries find each other in the prefix, not the build tree.
for binary in "$example" "$prefix"/lib/*/libKXFramework.so.1; do
    if ldd "$binary" | grep -E 'lib(KXFramework|VQPlatform)' | grep -v -F "$prefix/" ; then
        echo "$binary loads KXFramework from outside the installed prefix" >&2
        exit 1
    fi
    if ldd "$binary" | grep -E 'lib(KXFramework|VQPlatform).*not found'; then
        exit 1
    fi
done

HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    QT_QPA_PLATFORM=offscreen "$example" --exit-at-once
