#!/usr/bin/env bash
# Installs what the build, the tests and the game need on a Debian 12 system.
# Idempotent: a fast no-op when everything is present; `apt-get update` runs only when a
# package is missing. Run as root, or as a user with sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config git
    # sanitizer build of the rules libraries
    clang libclang-rt-14-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # engine layer: window, input, audio device, GL entry points, maths, images, Vorbis,
    # glTF and fonts
    libsdl2-dev libepoxy-dev libglm-dev libstb-dev libtinygltf-dev libfreetype-dev
    # asset generators: Ogg Vorbis encoding of the synthesised sounds and music
    libvorbis-dev
    # headless display and software GL for the tests
    xvfb xauth libgl1-mesa-dri
    # key presses into the running game from the smoke test
    xdotool
    # fallback font face
    fonts-dejavu-core
)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# npm comes with Debian's nodejs package on a bare system; some machines carry a nodejs
# that bundles npm already.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The game's display and body faces come from npm packages; they are not committed.
fonts="$root/assets/fonts"
declare -A font_files=(
    [Cinzel-Bold.ttf]="@expo-google-fonts/cinzel 700Bold/Cinzel_700Bold.ttf"
    [Cinzel-Black.ttf]="@expo-google-fonts/cinzel 900Black/Cinzel_900Black.ttf"
    [Inter-Medium.ttf]="@expo-google-fonts/inter 500Medium/Inter_500Medium.ttf"
    [Inter-Bold.ttf]="@expo-google-fonts/inter 700Bold/Inter_700Bold.ttf"
)
need_fonts=0
for name in "${!font_files[@]}"; do
    [ -s "$fonts/$name" ] || need_fonts=1
done
if [ "$need_fonts" = 1 ]; then
    mkdir -p "$fonts"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    if (cd "$work" && npm pack --silent @expo-google-fonts/cinzel @expo-google-fonts/inter >/dev/null 2>&1); then
        for tgz in "$work"/*.tgz; do
            mkdir -p "$work/$(basename "$tgz" .tgz)"
            tar xzf "$tgz" -C "$work/$(basename "$tgz" .tgz)"
        done
        for name in "${!font_files[@]}"; do
            read -r pkg file <<<"${font_files[$name]}"
            dir="$work/$(echo "$pkg" | sed 's/^@//; s#/#-#')-"*
            # shellcheck disable=SC2086
            src=$(ls $dir/package/$file 2>/dev/null | head -n 1 || true)
            if [ -n "$src" ]; then
                cp "$src" "$fonts/$name"
            fi
        done
    fi
    for name in "${!font_files[@]}"; do
        [ -s "$fonts/$name" ] || echo "setup-deps: warning: could not fetch $name; the fallback face will be used"
    done
fi
exit 0
