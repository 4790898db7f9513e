#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks what a user and a distribution see: the
# file list, the desktop entry and AppStream metadata, the udev rule, the manual pages, the
# installed programs running from a prefix of their own, and the Debian package with lintian.
# usage: install_check.sh BUILD-DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }
id=com.dravun.Moskeral
icon_sizes=(16 22 24 32 48 64 128 256)

# Every file the install must hold, below the prefix.
expected=(
    bin/dravun-moskeral
    bin/moskeralctl
    lib/udev/rules.d/70-dravun-moskeral.rules
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/man/man1/dravun-moskeral.1.gz
    share/man/man1/moskeralctl.1.gz
    share/doc/dravun-moskeral/copyright
    share/doc/dravun-moskeral/changelog.gz
    share/dravun-moskeral/skin/res.xml
    share/dravun-moskeral/skin/lan_en.xml
    share/dravun-moskeral/skin/lan_cn.xml
    share/dravun-moskeral/DefaultData/keyboard.Json
    share/dravun-moskeral/DefaultData/default_light.json
    share/dravun-moskeral/DefaultData/Language.config
    share/dravun-moskeral/Font/arial.ttf
    share/dravun-moskeral/Font/LICENSE-arial.ttf.txt
    share/dravun-moskeral/Font/NotoSansThai-Regular.ttf
    share/dravun-moskeral/Font/LICENSE-NotoSansThai-Regular.ttf.txt
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
# Where installed files may lie at all: anything else (a developer tool, a stray folder) fails.
allowed='^(bin/(dravun-moskeral|moskeralctl)|lib/udev/rules\.d/[^/]+|share/(applications|metainfo|man/man1|doc/dravun-moskeral)/[^/]+|share/icons/hicolor/.+|share/dravun-moskeral/.+)$'

check_file_list() { # root-listing-file label
    local listing=$1 label=$2
    for file in "${expected[@]}"; do
        grep -qxF "$file" "$listing" || fail "$label lacks $file"
    done
    local stray
    stray=$(grep -Ev "$allowed" "$listing" || true)
    [ -z "$stray" ] || fail "$label holds unexpected files:"$'\n'"$stray"
}

step "cmake --install into a scratch prefix"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/installed.txt"
check_file_list "$scratch/installed.txt" "the install"
diff <(cd "$source_dir/data" && find skin DefaultData Font -type f | sort) \
    <(cd "$prefix/share/dravun-moskeral" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the installed data folder differs from data/"
for program in dravun-moskeral moskeralctl; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

step "icons: each PNG has the size its folder names"
for size in "${icon_sizes[@]}"; do
    python3 - "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size" <<'PY' ||
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert width == height == int(sys.argv[2]), f"{width}x{height}"
PY
        fail "icon ${size}x${size} is wrong"
done

step "desktop entry and AppStream metadata"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry starts '$exec_program', not installed"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"

# The programs run from a copy of the prefix somewhere else, with no build tree to fall back on
# and a fresh user: they must find their data relative to themselves.
step "the installed programs find their data from a moved prefix"
moved=$scratch/elsewhere/usr
mkdir -p "$scratch/elsewhere" "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
mv "$prefix" "$moved"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_RUNTIME_DIR=$scratch/run
unset DISPLAY WAYLAND_DISPLAY MOSKERAL_DEBUG
ctl=("$moved/bin/moskeralctl" --simulate keyboard-both)
"${ctl[@]}" lighting get >"$scratch/lighting.txt" || fail "moskeralctl lighting get failed"
grep -Eq '^mode: [0-9]+ \(.+\)$' "$scratch/lighting.txt" ||
    fail "moskeralctl names no lighting effect (no default data?):"$'\n'"$(cat "$scratch/lighting.txt")"
"${ctl[@]}" profile show >"$scratch/profile.txt" || fail "moskeralctl profile show failed"
grep -q 'keyboard_key_Esc' "$scratch/profile.txt" ||
    fail "the new profile has no key list (no default profile?)"
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$moved/bin/dravun-moskeral" --simulate keyboard-both \
    >"$scratch/program.txt" 2>&1 || status=$?
[ "$status" -eq 124 ] ||
    fail "dravun-moskeral ended with $status instead of running:"$'\n'"$(cat "$scratch/program.txt")"

step "the udev rule parses and opens exactly the interfaces the program claims"
rule=$moved/lib/udev/rules.d/70-dravun-moskeral.rules
if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$rule" || fail "udevadm verify rejects the rule"
fi
"${ctl[@]}" list --json >"$scratch/interfaces.json"
python3 - "$rule" "$scratch/interfaces.json" <<'PY' || fail "the udev rule is wrong"
import fnmatch, json, re, sys

# A udev rule line: comma-separated KEY[{attribute}] OPERATOR "value" items.
item = re.compile(r'\s*([A-Z_]+)(\{[^}]+\})?\s*(==|!=|\+=|-=|:=|=)\s*"((?:[^"\\]|\\.)*)"\s*')
match_keys = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SUBSYSTEM", "SUBSYSTEMS",
              "DRIVER", "DRIVERS", "ATTR", "ATTRS", "ENV", "TAG", "TAGS", "TEST", "PROGRAM",
              "RESULT", "SYMLINK", "CONST", "SYSCTL"}
assign_keys = {"TAG", "ENV", "MODE", "OWNER", "GROUP", "SYMLINK", "RUN", "ATTR", "OPTIONS",
               "NAME", "LABEL", "GOTO", "IMPORT", "SECLABEL", "SYSCTL", "PROGRAM"}
rules = []
for number, line in enumerate(open(sys.argv[1]), 1):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    pos, keys = 0, []
    while pos < len(line):
        m = item.match(line, pos)
        assert m, f"line {number}: cannot parse at column {pos + 1}: {line[pos:]}"
        key, attr, op, value = m.groups()
        allowed = match_keys if op in ("==", "!=") else assign_keys
        assert key in allowed, f"line {number}: {key} cannot take {op}"
        keys.append((key, attr, op, value))
        pos = m.end()
        if pos < len(line):
            assert line[pos] == ",", f"line {number}: expected a comma at column {pos + 1}"
            pos += 1
    rules.append(keys)

def opened(modalias):
    for keys in rules:
        if (("SUBSYSTEM", None, "==", "hidraw") in keys and ("TAG", None, "+=", "uaccess") in keys
                and any(k == "ATTRS" and a == "{modalias}" and op == "==" and fnmatch.fnmatchcase(modalias, v)
                        for k, a, op, v in keys)):
            return True
    return False

interfaces = json.load(open(sys.argv[2]))
claimed = {(i["vid"], i["pid"], i["interface"]) for i in interfaces if i["entry"] is not None}
assert claimed, "the simulated keyboard claims no interface"
for vid, pid, number in {(i["vid"], i["pid"], i["interface"]) for i in interfaces}:
    modalias = f"usb:v{vid:04X}p{pid:04X}d0100dc00dsc00dp00ic03isc00ip00in{number:02X}"
    wanted = (vid, pid, number) in claimed
    assert opened(modalias) == wanted, \
        f"{vid:04x}:{pid:04x} interface {number} is {'not ' if wanted else ''}opened"
PY

step "AppStream metadata: release and products"
python3 - "$moved/share/metainfo/$id.metainfo.xml" "$version" "$scratch/interfaces.json" <<'PY' ||
import json, sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
newest = root.find("releases/release").get("version")
assert newest == sys.argv[2], f"newest release {newest}, the project is {sys.argv[2]}"
provided = {m.text for m in root.findall("provides/modalias")}
for i in json.load(open(sys.argv[3])):
    if i["entry"] is not None:
        wanted = f"usb:v{i['vid']:04X}p{i['pid']:04X}d*"
        assert wanted in provided, f"no modalias {wanted}"
PY
    fail "the metainfo file is out of date"

step "manual pages render and cover every option and command"
render() { MANWIDTH=250 man -l "$1" 2>/dev/null; }
for page in dravun-moskeral moskeralctl; do
    file=$moved/share/man/man1/$page.1.gz
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man reports on $page.1:"$'\n'"$warnings"
    render "$file" | grep -q '^NAME' || fail "$page.1 does not render"
done
"$moved/bin/dravun-moskeral" --help >"$scratch/help-program.txt"
"$moved/bin/moskeralctl" help >"$scratch/help-ctl.txt"
for page in dravun-moskeral moskeralctl; do
    help=$scratch/help-program.txt
    [ $page = moskeralctl ] && help=$scratch/help-ctl.txt
    text=$(render "$moved/share/man/man1/$page.1.gz")
    options=$(grep -o -- '--[a-z][a-z-]*' "$help" | sort -u)
    [ -n "$options" ] || fail "no options found in the help of $page"
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || fail "$page.1 does not describe $option"
    done
done
ctl_page=$(render "$moved/share/man/man1/moskeralctl.1.gz")
commands=$(sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' "$scratch/help-ctl.txt")
[ -n "$commands" ] || fail "no commands found in moskeralctl help"
for command in $commands; do
    grep -Eq "^ +$command( |$)" <<<"$ctl_page" ||
        fail "moskeralctl.1 does not describe the command $command"
done

step "the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.txt" 2>&1 ||
    fail "cpack failed:"$'\n'"$(cat "$scratch/cpack.txt")"
deb=$(find "$scratch/deb" -maxdepth 1 -name "dravun-moskeral_${version}_*.deb" -print -quit)
[ -n "$deb" ] || fail "no dravun-moskeral_${version}_*.deb"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed -n 's|^\./usr/||p' | grep -v '/$' |
    sort >"$scratch/packaged.txt"
check_file_list "$scratch/packaged.txt" "the package"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libjsoncpp libqt6widgets6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library (from dpkg-shlibdeps): $depends"
done
dpkg-deb --control "$deb" "$scratch/control"
for script in postinst postrm; do
    [ -x "$scratch/control/$script" ] || fail "the package has no executable $script"
done
grep -q 'udevadm trigger' "$scratch/control/postinst" || fail "postinst does not re-trigger udev"
dpkg-deb --extract "$deb" "$scratch/root"
for program in dravun-moskeral moskeralctl; do
    if readelf -S "$scratch/root/usr/bin/$program" | grep -q '\.debug_info'; then
        fail "usr/bin/$program in the package is not stripped"
    fi
done

step "lintian"
lintian --fail-on error "$deb" | tee "$scratch/lintian.txt" || fail "lintian reports errors"
echo "lintian: $(grep -c '^E:' "$scratch/lintian.txt" || true) errors, $(grep -c '^W:' "$scratch/lintian.txt" || true) warnings"
echo "install and package checks passed"
