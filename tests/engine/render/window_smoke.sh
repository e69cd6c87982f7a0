#!/bin/sh
# The game binary end to end:
#   window      opens a window under a virtual X display, draws 30 frames, quits
#   no-display  with no display at all says so in one line and exits with 1
#   screenshot  renders the render test scene to a PNG headless
#   taps        plays a tap list into the window: level 1 from fresh progress, a tap to start, three through
#               the first-play tutorial, then a run into the spikes, which reloads the level; a tap list that
#               cannot be read is refused
# usage: window_smoke.sh MODE QUARRAPIN
mode="$1"
bin="$2"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

case "$mode" in
window)
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped"
        exit 77
    fi
    out=$(xvfb-run -a -s "-screen 0 1600x900x24" "$bin" --scene RenderTest --frames 30 --data-dir "$data" 2>&1)
    status=$?
    echo "$out"
    [ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
    echo "$out" | grep -Eq "ran 30 frames in a 1280x720 window \(software renderer\), [1-9][0-9]* of them showed" ||
        { echo "FAIL: no report of 30 frames run and shown"; exit 1; }
    ;;
no-display)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$data" >"$data/out" 2>"$data/err"
    status=$?
    cat "$data/out" "$data/err"
    [ "$status" -eq 1 ] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
    [ "$(wc -l <"$data/err")" -eq 1 ] || { echo "FAIL: expected exactly one line"; exit 1; }
    grep -q "no display" "$data/err" || { echo "FAIL: does not say there is no display"; exit 1; }
    grep -q "screenshot, verify, replay, level fmt" "$data/err" || { echo "FAIL: headless commands not named"; exit 1; }
    ;;
screenshot)
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" screenshot RenderTest "$data/shot.png" --frame 3 || exit 1
    [ -s "$data/shot.png" ] || { echo "FAIL: no PNG written"; exit 1; }
    # An unknown scene is an error, not a picture.
    if "$bin" screenshot NoSuchScene "$data/none.png" 2>/dev/null; then
        echo "FAIL: an unknown scene succeeded"
        exit 1
    fi
    [ ! -e "$data/none.png" ] || { echo "FAIL: a PNG was written for an unknown scene"; exit 1; }
    ;;
taps)
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped"
        exit 77
    fi
    echo '{"taps":[[30,32],[90,92],[150,152],[210,212]]}' >"$data/taps.json"
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --level 1 --taps "$data/taps.json" --frames 420 \
        --data-dir "$data/play" || { echo "FAIL: the window run failed"; exit 1; }
    plays=$(grep -c '"GamePlay Level 1 - 1"' "$data/play/analytics.jsonl")
    [ "$plays" -eq 2 ] || { echo "FAIL: the level started $plays times, expected 2 (a death reloads it)"; exit 1; }
    env -u DISPLAY "$bin" --level 1 --taps "$data/none.json" >"$data/out" 2>"$data/err"
    status=$?
    cat "$data/err"
    [ "$status" -eq 2 ] || { echo "FAIL: a missing tap list gave status $status, expected 2"; exit 1; }
    grep -q "\-\-taps" "$data/err" || { echo "FAIL: the refusal does not name --taps"; exit 1; }
    ;;
*)
    echo "usage: window_smoke.sh window|no-display|screenshot|taps QUARRAPIN"
    exit 2
    ;;
esac
