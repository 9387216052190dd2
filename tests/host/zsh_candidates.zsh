#!/usr/bin/zsh -f
# Prints, for each LINE, the candidates zsh's completion system offers at its end, one a line,
# then a line `<end>`; the completion functions of FOLDER come first on fpath. zsh completes
# only in its line editor, so an interactive zsh runs on a pseudo-terminal (zsh/zpty), each LINE
# is typed there with a Tab (after the previous one is wiped), and compadd reports the words
# each call of it adds.
# Usage: zsh_candidates.zsh FOLDER LINE...
emulate -L zsh
zmodload zsh/zpty
folder=$1
shift

zpty shell zsh -f -i
zpty -w shell "PS1= PS2= RPS1=; fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D"
# No listing: a long one would stop to ask whether to show it, and eat what is typed next.
zpty -w shell "zstyle ':completion:*' insert-tab false; unsetopt auto_list"
# A call that only asks which words would match (-O, -A, -D) is passed on untouched; any other
# reports the words that match what is typed, then adds them.
zpty -w shell 'compadd() {
  if [[ " ${@[1,(i)(-|--)]} " == *" -"[OAD]" "* ]]; then builtin compadd "$@"; return; fi
  local -a __matched
  builtin compadd -O __matched "$@"
  (( $#__matched )) && print -rl -- "<candidate>"${^__matched}
  builtin compadd "$@"
}'
# Tab completes, then marks the end of what that completion said.
zpty -w shell '__candidates() { zle complete-word; print -r -- "<end>" }'
zpty -w shell "zle -N __candidates; bindkey '^I' __candidates"
zpty -w shell "print -r -- '<ready>'"

# Reads the shell's output up to the line MARK, within a few seconds.
awaitLine() {
  local mark=$1 chunk text
  integer deadline=$(( SECONDS + 20 ))
  while (( SECONDS < deadline )); do
    if zpty -rt shell chunk; then
      text+=${chunk//$'\r'/}
      if [[ $text == *$mark$'\n'* ]]; then
        REPLY=$text
        return 0
      fi
    else
      sleep 0.02
    fi
  done
  print -ru2 -- "zsh_candidates: no $mark from zsh; it said: $text"
  return 1
}

awaitLine '<ready>' || exit 1
for line; do
  # Control-U wipes what the last completion left on the line.
  zpty -w -n shell $'\C-u'"$line"$'\t'
  awaitLine '<end>' || exit 1
  # What precedes a candidate on its line is the terminal's echo of what was typed.
  print -rl -- ${${(M)${(f)REPLY}:#*<candidate>*}##*<candidate>} '<end>'
done
zpty -d shell
