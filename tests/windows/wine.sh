#!/usr/bin/env bash
# Runs the Windows test programs under wine in a private prefix, with no display and no wine messages.
#   wine.sh PREFIX start                  creates the prefix afresh and keeps its wine server up for the run
#   wine.sh PREFIX run PROGRAM [ARGS...]  runs a program in it
#   wine.sh PREFIX stop                   shuts the prefix's wine server down
set -euo pipefail
export WINEPREFIX="$(realpath -m "$1")" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
command -v wine > /dev/null || { echo "wine is not installed (scripts/setup.sh installs it)"; exit 1; }

case "$2" in
  start)
    wineserver -k 2> /dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # The server and wine's own services outlive this script: none of them may hold its output open, or
    # whoever reads that output waits for them.
    wineserver -p60 > /dev/null 2>&1     # stays up between the programs, and ends 60 s after the last one
    wineboot -i > /dev/null 2>&1
    # The null graphics driver: the plug-ins' hidden message windows work without an X server.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null 2>&1
    echo "wine prefix ready: $WINEPREFIX"
    ;;
  run)
    shift 2
    exec wine "$@"
    ;;
  stop)
    wineserver -k 2> /dev/null || true
    ;;
  *)
    echo "usage: $0 PREFIX start|run PROGRAM [ARGS...]|stop"
    exit 2
    ;;
esac
