#!/bin/sh
# With no display (the caller unsets DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, as under sudo
# or ssh), curvana prints the start-up failure in text mode, naming what failed, and exits with
# status 1, without waiting when its input is closed. Nothing else reaches the terminal: no line
# from the windowing library's probes on stderr.
err=$(mktemp) || exit 1
trap 'rm -f "$err"' EXIT
out=$(timeout 20 "$1" </dev/null 2>"$err")
status=$?
echo "$out"
case "$out" in
  *"Erro (no display found: DISPLAY is not set) ao inicializar o sistema."*"Pressione qualquer tecla para finalizar o sistema.") ;;
  *) echo "unexpected output"; exit 1 ;;
esac
[ "$status" = 1 ] || { echo "exit status $status, expected 1"; exit 1; }
[ ! -s "$err" ] || { echo "unexpected text on stderr:"; cat "$err"; exit 1; }
