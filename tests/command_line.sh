#!/bin/sh
# The desktop program's answers on the command line: --help, --version and a bad argument give
# their texts and statuses at once, without a display (the caller unsets DISPLAY) and without
# reading their input.
curvana=$1
fail=0

# check NAME EXPECTED-STATUS STREAM PATTERN ARGUMENT...: runs curvana, checks the status and that
# the text on STREAM (out or err) matches the shell pattern, and that the other stream is empty.
check() {
  name=$1 want=$2 stream=$3 pattern=$4
  shift 4
  timeout 10 "$curvana" "$@" </dev/null >out.txt 2>err.txt
  status=$?
  if [ "$stream" = out ]; then text=$(cat out.txt) other=$(cat err.txt); else text=$(cat err.txt) other=$(cat out.txt); fi
  [ "$status" = "$want" ] || { echo "$name: exit status $status, expected $want"; fail=1; }
  case "$text" in
    $pattern) ;;
    *) echo "$name: unexpected $stream: $text"; fail=1 ;;
  esac
  [ -z "$other" ] || { echo "$name: unexpected text on the other stream: $other"; fail=1; }
}

dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
check help 0 out "Uso: curvana*--escala-inteira*--fala*--som*--version*" --help
check help-short 0 out "Uso: curvana*" -h
check help-after-option 0 out "Uso: curvana*" --fala --help
check version 0 out "curvana [0-9]*.[0-9]*" --version
check unknown-option 2 err "curvana: opção desconhecida: --nada*curvana --help*" --nada
check unknown-after-good 2 err "curvana: opção desconhecida: -x*" --som -x
check argument 2 err "curvana: argumento inesperado: equacoes.txt*" equacoes.txt
# A standard output that takes nothing: status 1 and the reason on standard error.
for args in --help --version; do
  timeout 10 "$curvana" $args </dev/null >/dev/full 2>err.txt
  status=$?
  [ "$status" = 1 ] || { echo "$args >/dev/full: exit status $status, expected 1"; fail=1; }
  grep -q "curvana: erro ao escrever" err.txt || { echo "$args >/dev/full: no reason given: $(cat err.txt)"; fail=1; }
  timeout 10 "$curvana" $args </dev/null >&- 2>err.txt
  status=$?
  [ "$status" = 1 ] || { echo "$args with standard output closed: exit status $status, expected 1"; fail=1; }
done
exit $fail
