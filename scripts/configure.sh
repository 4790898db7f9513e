# Sourced by run.sh and test.sh: one way to configure a build folder, so the plain build that
# run.sh makes is the very one test.sh --quick tests (any other cache value rebuilds everything).
configure() { # dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSKERAL_WERROR=ON "$@" >/dev/null
}
