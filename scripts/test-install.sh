#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs KXFramework from a build folder into a temporary prefix, checks that only the public
# headers are installed, that every one of them compiles on its own and that no test hook is
# exported, builds examples/ against the installed package, runs the example on the offscreen
# platform and checks that it kept its settings in its own file.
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

# Only the public interface is installed: the framework's own headers, the generated export
# headers and the platform headers that the framework's interface needs.
expected_platform="Bundle.h LegacyStrings.h PlatformExport.h StringSearch.h StyledString.h"
installed_platform=$(cd "$prefix/include/KXFramework/platform" && ls | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$installed_platform" != "$expected_platform" ]; then
    echo "installed platform headers: $installed_platform; expected: $expected_platform" >&2
    exit 1
fi
if ls "$prefix"/include/KXFramework | grep -E '_p\.h$'; then
    echo "private headers are installed" >&2
    exit 1
fi
# Test hooks stay inside the libraries.
for library in "$prefix"/lib/*/libKXFramework.so.1 "$prefix"/lib/*/libVQPlatform.so.1; do
    if nm -D --defined-only "$library" | grep -i 'fortesting'; then
        echo "$library exports test hooks" >&2
        exit 1
    fi
done

# A client project: the example, plus one source file per installed header that includes
# only that header, so each one compiles on its own.
mkdir -p "$work/client" "$work/home"
header_sources=()
for header in "$prefix"/include/KXFramework/*.h "$prefix"/include/KXFramework/platform/*.h; do
    name=$(basename "$header" .h)
    case $header in
    */platform/*) include="platform/$name.h" source="platform_$name.cpp" ;;
    *) include="KXFramework/$name.h" source="$name.cpp" ;;
    esac
    echo "#include <$include>" >"$work/client/$source"
    header_sources+=("$source")
done
cat >"$work/client/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(KXFrameworkClient LANGUAGES CXX)
find_package(KXFramework 1.0 REQUIRED)
add_subdirectory("$source_dir/examples" example)
add_library(header_check OBJECT ${header_sources[*]})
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

# The example's settings went to its own file, not to Vantquill's.
example_settings="$work/home/.config/KXFramework Example/Example.conf"
if ! grep -q '^Panes=' "$example_settings"; then
    echo "the example's split view did not save its frames in $example_settings" >&2
    exit 1
fi
if [ -e "$work/home/.config/Quillmark" ]; then
    echo "the example wrote into Vantquill's settings" >&2
    exit 1
fi
