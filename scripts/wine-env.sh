# Sourced by scripts that run Windows programs: starts Xvfb on a free display and a
# wineserver for a prefix inside the build tree, and stops both on exit.
#   source scripts/wine-env.sh <build dir>
# The build dir may be relative: Wine takes only an absolute WINEPREFIX.
# Only what this script started is stopped.
if [[ -z ${1:-} ]]; then echo "wine-env: usage: source scripts/wine-env.sh <build dir>" >&2; return 2; fi
WINE_BUILD_DIR=$(cd "$1" && pwd) || { echo "wine-env: no build folder $1" >&2; return 1; }
export PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$WINE_BUILD_DIR/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINELOADER=/usr/lib/wine/wine64
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

_orvane_display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then _orvane_display=$n; break; fi
done
if [[ -z $_orvane_display ]]; then echo "wine-env: no free X display" >&2; return 1; fi
Xvfb ":$_orvane_display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
_orvane_xvfb_pid=$!
export DISPLAY=":$_orvane_display"
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$_orvane_display ]] && break; sleep 0.1; done

_orvane_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$_orvane_xvfb_pid" >/dev/null 2>&1 || true
  wait "$_orvane_xvfb_pid" 2>/dev/null || true
}
trap _orvane_wine_stop EXIT

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "wine-env: creating prefix $WINEPREFIX"
  wine64 wineboot -i >/dev/null 2>&1
  wine64 winecfg /v win10 >/dev/null 2>&1
  # Without a window manager every window close would wait about two seconds.
  wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # The server those made is still running (a few seconds): let it end, or -p below would
  # find it and fail.
  wineserver -w
fi
wineserver -p
# Start Wine's background services now, detached from our output: a service started by
# the first test would inherit CTest's pipe and keep CTest waiting after the test ended.
wine64 wineboot >/dev/null 2>&1 </dev/null
