# Shared by the moskeralctl shell tests: sourced after `ctl` is set. Gives a scratch folder
# (removed on exit) with `state` for a simulated keyboard's memory and the data folder, keeps real
# hidraw nodes out of reach, and the `expect` / `contains` checks that count failures; end with `finish`.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
state=$scratch/keyboard.bin
# Real hidraw nodes stay out of reach: the hidraw backend looks at empty trees.
mkdir -p "$scratch/sys" "$scratch/dev"
export MOSKERAL_SYSFS_ROOT=$scratch/sys MOSKERAL_DEV_ROOT=$scratch/dev
# Profiles, macros and device rows go to the scratch folder, never the user's own data folder.
export XDG_DATA_HOME=$scratch/data
failures=0

expect() { # status, description, command...
    local want=$1 what=$2; shift 2
    local out
    out=$("$@" 2>&1)
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, wanted $want"; echo "$out"; failures=$((failures + 1))
    fi
    last="$out"
}
contains() { # text, description
    if ! grep -qF -- "$1" <<<"$last"; then
        echo "FAIL: $2: no '$1' in:"; echo "$last"; failures=$((failures + 1))
    fi
}
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "all passed"
}
