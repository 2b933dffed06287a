# Shared by scripts/run and scripts/test: install what is missing, then
# configure and build incrementally into build/.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"
build_dir="${TESSERA_BUILD_DIR:-$top/build}"

ensure_deps() {
    local missing=()
    local package
    while read -r package; do
        case "$package" in '' | '#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done < "$here/packages.txt"
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        "$here/deps"
    fi
}

# TESSERA_CMAKE_ARGS adds options to the configuration (CI: warnings as
# errors, the sanitizer build).
build() {
    if [ ! -f "$build_dir/build.ninja" ] || [ -n "${TESSERA_CMAKE_ARGS:-}" ]; then
        # shellcheck disable=SC2086
        cmake -G Ninja -S "$top" -B "$build_dir" ${TESSERA_CMAKE_ARGS:-}
    fi
    cmake --build "$build_dir"
}
