# Sourced by run.sh and test.sh: one way to configure a build folder, so the plain build that
# run.sh makes is the very one test.sh --quick tests (any other cache value rebuilds everything).
configure() { # dir, extra cmake args...
    local dir=$1; shift
    # These scripts build the whole tree at once, so every target is compiled in merged batches:
    # parsing each file's headers on its own cost about a third of the build. A folder configured
    # by hand keeps one object per source (test programs excepted), for quick rebuilds while editing.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSKERAL_WERROR=ON \
        -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
}
