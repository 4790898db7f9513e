#!/usr/bin/env bash
# scripts/run.sh: without a real keyboard it plugs a simulated one whose memory lives in the
# user's state folder, so what one run writes the next run finds. The program is stood in for
# by moskeralctl, which takes the same --simulate argument.
set -u
ctl=$1
source_dir=$2
source "$(dirname "$0")/../support/ctl_test_lib.sh"

repo=$scratch/repo
mkdir -p "$repo/scripts" "$repo/build/bin"
cp "$source_dir/scripts/run.sh" "$repo/scripts/"
ln -s "$ctl" "$repo/build/bin/moskeralctl"
cat >"$repo/build/bin/dravun-moskeral" <<'PROGRAM'
#!/usr/bin/env bash
if [ "$1" = --help ]; then echo "program help"; exit 0; fi
exec "$(dirname "$0")/moskeralctl" "$@" $RUN_COMMAND
PROGRAM
chmod +x "$repo/build/bin/dravun-moskeral"
export MOSKERAL_RUN_NO_BUILD=1 XDG_STATE_HOME=$scratch/state
state_file=$XDG_STATE_HOME/dravun-moskeral/simulated-keyboard.bin

RUN_COMMAND="lighting set --mode 6 --colour 102030" expect 0 "first run sets the lighting" \
    bash "$repo/scripts/run.sh"
contains "mode: 6" "the first run's change"
[ -s "$state_file" ] || { echo "FAIL: no state file at $state_file"; failures=$((failures + 1)); }
RUN_COMMAND="lighting get" expect 0 "second run" bash "$repo/scripts/run.sh"
contains "mode: 6" "the mode survives the restart"
contains "colour: 102030" "the colour survives the restart"

expect 0 "help" bash "$repo/scripts/run.sh" --help
contains "$state_file" "help names the state file"
contains "program help" "help goes on with the program's"

finish
