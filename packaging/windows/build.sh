#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds Smistanumi for 64-bit Windows on Debian and packs it twice: a zip
# to unpack anywhere and an installer for one user. Qt for Windows is built
# once (about 40 minutes) into a cache folder outside the tree and reused.
# Usage: packaging/windows/build.sh [--if-qt-cached] [--qtsvg-archive FILE] [output folder]
#   The output folder is build-windows by default.
#   With --if-qt-cached it builds nothing and exits with status 3 when Qt for
#   Windows is not in its cache yet.
#   --qtsvg-archive names Qt SVG 6.4.2's source archive for building Qt for
#   Windows (as SMISTANUMI_QTSVG_ARCHIVE does); see build-qt.sh.
set -euo pipefail

if_cached=false
while [[ ${1:-} == --* ]]; do
    case $1 in
        --if-qt-cached) if_cached=true; shift ;;
        --qtsvg-archive)
            SMISTANUMI_QTSVG_ARCHIVE=$(realpath -m "${2:?--qtsvg-archive needs a file}")
            export SMISTANUMI_QTSVG_ARCHIVE
            shift 2
            ;;
        *) echo "build.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windows=$source_dir/packaging/windows
out=$(mkdir -p "${1:-$source_dir/build-windows}" && cd "${1:-$source_dir/build-windows}" && pwd)
cache=${SMISTANUMI_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/smistanumi/windows}
qt=$cache/qt-6.4.2-mingw64
jobs=${JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

if $if_cached && [[ ! -f $qt/.complete ]]; then
    exit 3
fi
"$source_dir/scripts/install-deps.sh" build windows
if [[ ! -f $qt/.complete ]]; then
    SMISTANUMI_WINDOWS_CACHE=$cache "$windows/build-qt.sh"
fi

# The cue generator and the icon renderer run during the build, so they come
# from a build for this machine.
host=$out/host
"$source_dir/packaging/host-tools.sh" "$host" "$jobs"

cmake -S "$source_dir" -B "$out/target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$windows/mingw-w64-x86_64.cmake" \
    -DSMISTANUMI_HOST_TOOLS="$host/SmistanumiHostTools.cmake"
cmake --build "$out/target" --parallel "$jobs"
rm -rf "$out/stage"
cmake --install "$out/target" --prefix "$out/stage" --strip

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/target/CMakeCache.txt")
app=$out/Smistanumi
rm -rf "$app"
mkdir -p "$app"
cp "$out"/stage/bin/* "$app/"

# Every file that the game does not make itself is listed with where it came
# from, for the notices of its licence and source.
shipped=$out/shipped.tsv
: >"$shipped"
ship() {
    mkdir -p "$app/$(dirname "$2")"
    cp "$1" "$app/$2"
    printf '%s\t%s\n' "$2" "$1" >>"$shipped"
}

# Qt's plugins sit in folders beside the program, where Qt looks for them: the
# Windows platform and the system's native widget style.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    ship "$qt/plugins/$plugin" "$plugin"
done
# The Italian texts of Qt's own dialogs ("Annulla"), the same as the Linux build uses.
ship /usr/share/qt6/translations/qtbase_it.qm translations/qtbase_it.qm
# Qt finds its translations from this folder, not from where Qt was built.
printf '[Paths]\nPrefix = .\nPlugins = .\n' >"$app/qt.conf"

# Every DLL that the program and the plugins load, followed through their own
# imports; Windows' own DLLs are on every system and are not found here.
search=("$qt/bin" "/usr/lib/gcc/$triplet/12-posix" "/usr/$triplet/lib")
pending=("$app"/*.exe "$app"/*.dll "$app"/*/*.dll)
declare -A seen=()
while ((${#pending[@]})); do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    [[ -f $file ]] || continue
    for dll in $("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        key=${dll,,}
        [[ -n ${seen[$key]:-} ]] && continue
        seen[$key]=1
        for dir in "${search[@]}"; do
            if [[ -f $dir/$dll ]]; then
                ship "$dir/$dll" "$dll"
                pending+=("$app/$dll")
                break
            fi
        done
    done
done
# What Debian's MinGW run-time and the Qt built here ship carries symbols.
find "$app" -name '*.dll' -exec "$triplet-strip" --strip-unneeded {} +

# The game's source travels with its build, as the files of the tree it was built from:
# it has no public home yet.
source_archive=$(basename "$("$source_dir/packaging/source-archive.sh" "$version" "$out")")

# The licences of the game and of all it ships, with their notices and where
# their source is, in the folder "licenses".
python3 "$windows/notices.py" "$app" "$shipped" "$cache" "$version" "$source_archive"

zip=$out/smistanumi-$version-windows-x86_64.zip
python3 "$source_dir/packaging/zip-folder.py" "$app" "$zip"

# The installer lists every file it puts down, so that the uninstaller removes
# exactly those and never a folder's other contents (the player's record lies
# elsewhere, in %LOCALAPPDATA%\smistanumi).
# A path below the program's folder, as NSIS writes it below $INSTDIR.
below_instdir() {
    local path=${1#.}
    printf '$INSTDIR%s' "${path//\//\\}"
}
(
    cd "$app"
    find . -type d | sort | while read -r dir; do
        printf 'SetOutPath "%s"\n' "$(below_instdir "$dir")"
        find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
            printf 'File "%s"\n' "$app/${file#./}"
        done
    done >"$out/install-files.nsh"
    {
        find . -type f | sort | while read -r file; do
            printf 'Delete "%s"\n' "$(below_instdir "$file")"
        done
        find . -mindepth 1 -type d | sort -r | while read -r dir; do
            printf 'RMDir "%s"\n' "$(below_instdir "$dir")"
        done
    } >"$out/uninstall-files.nsh"
)
# The installer keeps each file's time: in a release, that of its commit, so that
# every build of the commit makes the same installer.
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    find "$app" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
fi
installer=$out/smistanumi-$version-windows-x86_64-setup.exe
makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DOUTFILE="$installer" -DICON="$out/target/packaging/smistanumi.ico" \
    -DLICENSE="$source_dir/LICENSES/GPL-3.0-or-later.txt" \
    -DINSTALL_FILES="$out/install-files.nsh" -DUNINSTALL_FILES="$out/uninstall-files.nsh" \
    "$windows/smistanumi.nsi"

echo "Windows program: $app"
ls -l "$zip" "$installer" "$out/$source_archive" | awk '{ print $5, $NF }'
