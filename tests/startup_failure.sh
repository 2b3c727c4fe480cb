#!/bin/sh
# With no display, curvana prints the start-up failure in text mode and exits with status 1,
# without waiting when its input is closed.
out=$(timeout 20 "$1" </dev/null 2>/dev/null)
status=$?
echo "$out"
case "$out" in
  *"Erro (no display found"*") ao inicializar o sistema."*"Pressione qualquer tecla para finalizar o sistema."*) ;;
  *) echo "unexpected output"; exit 1 ;;
esac
[ "$status" = 1 ] || { echo "exit status $status, expected 1"; exit 1; }
