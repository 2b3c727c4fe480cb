#!/bin/sh
# The desktop program's answers on the command line: --help, --version, a bad argument, an
# equation it cannot type and a file of equations it cannot read give their texts and statuses at
# once, without a display (the caller unsets DISPLAY: a program that went on to open its window
# would end with status 1 instead).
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
check no-file 2 err "curvana: a opção pede um arquivo de equações: --equacoes*" --equacoes
# Equations: one bad text refuses the whole set, named with the character.
check bad-character 2 err 'curvana: equação "2x\*3=0": "\*" não é um caractere do editor' 2x+4=0 '2x*3=0'
check a-file-name 2 err 'curvana: equação "equacoes.txt": "e" não é um caractere do editor' equacoes.txt
check empty-text 2 err "curvana: equação vazia" ''
check too-long 2 err "curvana: equação \"x+x+x+x+x+x+x+x+x+x+x\": mais de 20 caracteres" x+x+x+x+x+x+x+x+x+x+x
check seven 2 err "curvana: 7 equações: cabem no máximo 6" 1=1 2=2 3=3 4=4 5=5 6=6 7=7
check missing-file 2 err 'curvana: arquivo de equações "nada.txt": não existe' --equacoes nada.txt
check directory 2 err 'curvana: arquivo de equações ".": é uma pasta' --equacoes=.
printf '# aula\n2x+4=0\n\nx**2=4\n' >aula.txt
check bad-line 2 err 'curvana: aula.txt:4: equação "x\*\*2=4": "\*" não é um caractere do editor' --equacoes aula.txt
# "-" reads standard input; the file's name in messages is "entrada padrão".
printf 'x=1\nX=1\n' >stdin.txt
timeout 10 "$curvana" --equacoes - <stdin.txt >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] || { echo "stdin: exit status $status, expected 2"; fail=1; }
grep -qx 'curvana: entrada padrão:2: equação "X=1": "X" não é um caractere do editor' err.txt ||
  { echo "stdin: unexpected err: $(cat err.txt)"; fail=1; }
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
